#include "tools/common/cli_registry.h"

#include <algorithm>
#include <exception>
#include <iostream>
#include <utility>
#include <vector>

namespace clitool {

namespace {

std::vector<std::pair<int, Installer>>& installers() {
  static std::vector<std::pair<int, Installer>> list;
  return list;
}

int& exitCodeSlot() {
  static int code = 0;
  return code;
}

}  // namespace

Registration::Registration(int order, Installer installer) { installers().emplace_back(order, std::move(installer)); }

void installAll(CLI::App& app) {
  auto list = installers();
  std::stable_sort(list.begin(), list.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (auto& [order, install] : list) install(app);
}

void setExitCode(int code) { exitCodeSlot() = code; }
int exitCode() { return exitCodeSlot(); }

int runTool(CLI::App& app, int argc, char** argv) {
  app.require_subcommand(1);
  installAll(app);
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    return app.exit(e);
  } catch (const std::exception& e) {
    std::cerr << app.get_name() << ": " << e.what() << "\n";
    return 1;
  }
  return exitCode();
}

}  // namespace clitool
