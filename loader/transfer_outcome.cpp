#include "loader/transfer_outcome.h"

namespace loader {

std::string endText(const TransferOutcome& outcome) {
  switch (outcome.end) {
    case TransferEnd::Done:
      return "Done";
    case TransferEnd::ChecksumError1:
      return "Check Sum Error 1";
    case TransferEnd::ChecksumError2:
      return "Check Sum Error 2";
    case TransferEnd::DataCommunicationError:
      return "Data Communication Error";
    case TransferEnd::CommunicationError:
    case TransferEnd::CommunicationWarning:
      return "Communication Error";
    case TransferEnd::InvalidSoftware:
      return "Invalid S/W";
    case TransferEnd::DifferentModel:
      return "Different Model";
    case TransferEnd::PortOpenError:
      return "Port Open Error";
    case TransferEnd::FileOpenError:
      return "File Open Error";
    case TransferEnd::InvalidFile:
      return "Invalid File";
    case TransferEnd::FileWriteError:
    case TransferEnd::PortWriteError:
      return outcome.failure.error;
    case TransferEnd::HungUp:
      return "Receiver Hung Up";
    case TransferEnd::Closed:
      return "Closed";
  }
  return {};
}

}  // namespace loader
