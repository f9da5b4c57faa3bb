// How a transfer of the firmware loader ended, as a value: the caller
// decides by `end`, and the window shows endText() in a message box.
#pragma once

#include <cstdint>
#include <string>

#include "common/result.h"
#include "loader/loader_protocol.h"

namespace loader {

enum class TransferEnd {
  Done,                    // reply 20 after the last block, a raw list sent, or a whole upload stored
  ChecksumError1,          // reply 26
  ChecksumError2,          // reply 42
  DataCommunicationError,  // reply 54
  CommunicationError,      // replies 51 and 96
  CommunicationWarning,    // reply 65: shown, but the transfer goes on
  InvalidSoftware,         // reply 81
  DifferentModel,          // reply 112
  PortOpenError,           // the port could not be opened
  FileOpenError,           // the chosen file could not be opened or created
  InvalidFile,             // the chosen file is of no known kind
  FileWriteError,          // the uploaded image could not be stored
  PortWriteError,          // a raw list could not be written to the port
  HungUp,                  // the receiver's side closed the line during a transfer
  StoppedAnswering,        // the receiver went quiet in the middle of a transfer
  EndedEarly,              // reply 20 before the last block went out or the whole image came in
  VerifyFailed,            // the image read back after a download differs from the one sent
  Closed,                  // the window was closed during a transfer
};

struct TransferOutcome {
  TransferEnd end = TransferEnd::Done;
  uint8_t reply = 0;       // the receiver's reply code, 0 when the end was ours
  common::Result failure;  // why, for the ends that have a reason (the file, the port, the counts)
  // What else the user learns of a transfer that went well: whether the
  // image was verified, or why it could not be.
  std::string note;
};

// The text the window shows for an end: its own words on the first line
// and, when the end has a reason, that reason ("<file or port>: <why>") on
// the second. A write error is its reason alone.
std::string endText(const TransferOutcome& outcome);

// The flash's verify: after a database image has gone out, the loader reads
// it back from the receiver and compares. Offsets count from the start of
// the image file, which is where the user looks for them.
std::string verifyFailedText(uint32_t offset);
inline constexpr const char* kVerifiedText = "verified: the image read back from the receiver matches the file";
// Why a verify that was asked for is not made for a file of this kind (""
// for a database image): the receiver hands back only its database image.
std::string notVerifiedText(loader::FileKind kind);
// How long the read-back takes on a real line, to the half minute:
// "about 4.5 minutes at 9600 baud".
std::string readBackTimeText();

// The first line of endText(): what the window's status line says after
// an end.
std::string endHeadline(const TransferOutcome& outcome);

}  // namespace loader
