#include "tools/dabra_cli/database_command.h"

#include <iostream>

#include "tools/common/cli_registry.h"

namespace dabracli {

void fail(const std::string& message) {
  std::cerr << "dabra-cli: " << message << "\n";
  clitool::setExitCode(1);
}

bool openDatabase(vrx::DatabaseFile& document, const std::string& path) {
  const auto result = document.open(path);
  if (!result) fail("cannot open " + result.error);
  return result.ok;
}

bool saveDatabase(vrx::DatabaseFile& document, const std::string& path) {
  const auto result = document.save(path);
  if (!result) fail("cannot save " + result.error);
  return result.ok;
}

}  // namespace dabracli
