#include "tools/dabra_cli/database_command.h"

#include <iostream>

#include "tools/common/cli_registry.h"

namespace dabracli {

std::string escapedText(const std::string& text) {
  std::string out;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '\n') {
      out += "\\n";
    } else if (c == '\t') {
      out += "\\t";
    } else if (c == '\r') {
      out += "\\r";
    } else if (byte < 0x20 || byte == 0x7F) {
      static constexpr char kHex[] = "0123456789ABCDEF";
      out += "\\x";
      out += kHex[byte >> 4];
      out += kHex[byte & 0x0F];
    } else {
      out += c;
    }
  }
  return out;
}

void fail(const std::string& message) {
  std::cerr << "dabra-cli: " << message << "\n";
  clitool::setExitCode(1);
}

void warn(const std::string& message) { std::cerr << "dabra-cli: warning: " << message << "\n"; }

bool openDatabase(vrx::DatabaseFile& document, const std::string& path) {
  const auto result = document.open(path);
  if (!result) {
    fail("cannot open " + result.error);
    return false;
  }
  if (document.notes().repaired) {
    warn(path + ": the file had no database marks and was replaced by the factory database with default services");
  }
  if (document.notes().ignoredBytes > 0) {
    warn(path + ": the " + std::to_string(document.notes().ignoredBytes) +
         " bytes after 262144 were ignored (a database file has 262144 bytes)");
  }
  return true;
}

bool saveDatabase(vrx::DatabaseFile& document, const std::string& path) {
  const auto result = document.save(path);
  if (!result) fail("cannot save " + result.error);
  return result.ok;
}

}  // namespace dabracli
