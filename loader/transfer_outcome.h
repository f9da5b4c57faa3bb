// How a transfer of the firmware loader ended, as a value: the caller
// decides by `end`, and the window shows endText() in a message box.
#pragma once

#include <cstdint>
#include <string>

#include "common/result.h"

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
  Closed,                  // the window was closed during a transfer
};

struct TransferOutcome {
  TransferEnd end = TransferEnd::Done;
  uint8_t reply = 0;       // the receiver's reply code, 0 when the end was ours
  common::Result failure;  // why, for the ends that have a reason (the file, the port, the counts)
};

// The text the window shows for an end: its own words on the first line
// and, when the end has a reason, that reason ("<file or port>: <why>") on
// the second. A write error is its reason alone.
std::string endText(const TransferOutcome& outcome);

// The first line of endText(): what the window's status line says after
// an end.
std::string endHeadline(const TransferOutcome& outcome);

}  // namespace loader
