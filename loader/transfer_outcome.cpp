/*
 * Turns a TransferOutcome into the texts the window shows for it. endText starts from the fixed
 * headline for the end, then adds the failure's error text and the note, each on its own line.
 * Write errors and a failed verify replace that whole text with their reason alone. The other
 * functions build the verify-related texts: the failed offset, the read-back time estimate and why
 * no verify is made.
 */
#include "loader/transfer_outcome.h"

#include <cmath>
#include <cstdio>

namespace loader {

namespace {

// The message box texts the receiver's users know, one per end.
const char* headline(TransferEnd end) {
  // CommunicationError and CommunicationWarning share one text, so the message box does not tell
  // them apart.
  switch (end) {
    case TransferEnd::Done: return "Done";
    case TransferEnd::ChecksumError1: return "Check Sum Error 1";
    case TransferEnd::ChecksumError2: return "Check Sum Error 2";
    case TransferEnd::DataCommunicationError: return "Data Communication Error";
    case TransferEnd::CommunicationError:
    case TransferEnd::CommunicationWarning: return "Communication Error";
    case TransferEnd::InvalidSoftware: return "Invalid S/W";
    case TransferEnd::DifferentModel: return "Different Model";
    case TransferEnd::PortOpenError: return "Port Open Error";
    case TransferEnd::FileOpenError: return "File Open Error";
    case TransferEnd::InvalidFile: return "Invalid File";
    case TransferEnd::FileWriteError: return "File Write Error";
    case TransferEnd::PortWriteError: return "Port Write Error";
    case TransferEnd::HungUp: return "Receiver Hung Up";
    case TransferEnd::StoppedAnswering: return "The receiver stopped answering";
    case TransferEnd::EndedEarly: return "Receiver Ended Early";
    case TransferEnd::VerifyFailed: return "Verify Failed";
    case TransferEnd::Closed: return "Closed";
  }
  // Reached only for a value outside the listed enumerators, which then gets an empty headline.
  return "";
}

bool isWriteError(TransferEnd end) { return end == TransferEnd::FileWriteError || end == TransferEnd::PortWriteError; }

}  // namespace

std::string endText(const TransferOutcome& outcome) {
  // A write error shows only failure.error, with no headline above it.
  if (isWriteError(outcome.end)) return outcome.failure.error;
  // The offset says all there is to say; the file is the one just chosen.
  if (outcome.end == TransferEnd::VerifyFailed) return outcome.failure.reason;
  std::string text = headline(outcome.end);
  // The reason is added only for a failed result that carries an error text; the note then follows
  // on its own line.
  if (!outcome.failure.ok && !outcome.failure.error.empty()) text += "\n" + outcome.failure.error;
  if (!outcome.note.empty()) text += "\n" + outcome.note;
  return text;
}

std::string verifyFailedText(uint32_t offset) {
  char text[64];
  // %04X pads to at least four hex digits: offset 0x1A prints as "0x001A", and a larger offset
  // prints in full.
  std::snprintf(text, sizeof text, "verify failed at offset 0x%04X (file offset)", unsigned(offset));
  return text;
}

std::string readBackTimeText() {
  const double minutes = lineSeconds(kImagePassLineBytes, kBootSpeed) / 60.0;
  char text[64];
  // Doubling, rounding and halving gives the nearest half minute: 4.3 minutes becomes 8.6, then 9,
  // then 4.5. %g drops trailing zeros, so 4.0 prints as "4".
  std::snprintf(text, sizeof text, "about %g minutes at %u baud", std::round(minutes * 2.0) / 2.0,
                unsigned(kBootSpeed));
  return text;
}

std::string notVerifiedText(FileKind kind) {
  switch (kind) {
    case FileKind::Database:
      // An empty text means there is no note to add.
      return "";
    case FileKind::SatCoDx:
      return "not verified: a SatCoDx list cannot be read back from the receiver";
    default:
      return "not verified: receiver software cannot be read back from the receiver";
  }
}

// Unlike endText, this is the headline even for write errors and VerifyFailed, and it never
// carries the reason or the note.
std::string endHeadline(const TransferOutcome& outcome) { return headline(outcome.end); }

}  // namespace loader
