// The refusal of a store operation: carries only the text shown to the user.
// An operation that raises it leaves the store as it was before the call.
#pragma once

#include <stdexcept>
#include <string>

namespace settings {

class TSatelliteException : public std::runtime_error {
 public:
  explicit TSatelliteException(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace settings
