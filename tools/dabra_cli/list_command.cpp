// dabra-cli list FILE.bin KIND: the rows of one of the editor's lists, each
// as "<slot>\t<text>", the slot counted from 0 as in `json`. The receiver's
// Latin-1 names are shown in UTF-8 with control characters escaped, so one
// row stays one line.
#include <iostream>
#include <memory>

#include "common/text.h"
#include "db_engine/database_lists.h"
#include "tools/common/cli_registry.h"
#include "tools/dabra_cli/database_command.h"

namespace {

struct Options {
  std::string input;
  std::string kind;
};

void run(const Options& options) {
  vrx::DatabaseFile document;
  if (!dabracli::openDatabase(document, options.input)) return;
  for (const auto& row : vrx::dblists::rows(*vrx::dblists::kindFromName(options.kind))) {
    std::cout << row.slot << "\t" << common::text::terminalText(row.text) << "\n";
  }
}

const clitool::Registration registration(30, [](CLI::App& app) {
  auto options = std::make_shared<Options>();
  auto* cmd = app.add_subcommand("list", "List the rows of one list of a database file, each with its slot");
  cmd->add_option("FILE", options->input, "Database file (.bin)")->required();
  cmd->add_option("KIND", options->kind, "Which list")->required()->check(CLI::IsMember(vrx::dblists::kindNames()));
  cmd->callback([options] { run(*options); });
});

}  // namespace
