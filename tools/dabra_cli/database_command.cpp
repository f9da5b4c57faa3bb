#include "database_command.h"

#include <iostream>

#include "cli_registry.h"

namespace dabracli {

void fail(const std::string& message) {
  std::cerr << "dabra-cli: " << message << "\n";
  clitool::setExitCode(1);
}

bool openDatabase(DatabaseFile& document, const std::string& path) {
  const auto result = document.open(path);
  if (!result) fail("cannot open " + result.error);
  return result.ok;
}

bool saveDatabase(DatabaseFile& document, const std::string& path) {
  const auto result = document.save(path);
  if (!result) fail("cannot save " + result.error);
  return result.ok;
}

}  // namespace dabracli
