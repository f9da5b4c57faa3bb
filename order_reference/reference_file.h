// A reference list for "keep my order on a fresh list", read from whichever
// file the user names: a database (.bin), a SatCoDx list, a channel table
// exported by either editor, or a settings file (.tcd). Both editors and
// both command-line tools take the same kinds, so the reading lives below
// all of them, beside the cores that own the formats.
//
// Reading a database goes through the engine's one set of tables; the
// engine is put back as it was, so that a document open in it is not
// disturbed.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "common/channel_order.h"

namespace order_reference {

enum class Kind { Database, SatCoDx, DatabaseTable, SettingsTable, Settings };

// For messages: "database", "SatCoDx list", ...
std::string_view kindName(Kind kind);

struct ReadOutcome {
  std::optional<common::order::Reference> reference;
  Kind kind = Kind::Database;
  std::string error;  // "<path>: <reason>" when there is no reference
  bool ok() const { return reference.has_value(); }
};

// The kind is told by the content (a table's heading, a SatCoDx record's
// mark), else by the name's ending (.bin, .tcd).
ReadOutcome read(const std::string& path);
// The same for bytes already read; `path` names them and gives the ending.
ReadOutcome readBytes(const std::string& path, std::string_view bytes);

// The file chooser's filter for the kinds (the prompter's "Name|*.ext|...||"
// form): all of them first, then each.
inline constexpr const char* kFileFilter =
    "Channel Lists (*.bin *.sdx *.csv *.tcd)|*.bin;*.sdx;*.csv;*.tcd|Databases (*.bin)|*.bin|"
    "SatCoDx Files (*.sdx)|*.sdx|Channel Tables (*.csv)|*.csv|Settings Files (*.tcd)|*.tcd|All File (*.*)|*.*||";

// The windows' command and its undo step.
inline constexpr const char* kCommandName = "Apply Order From";

}  // namespace order_reference
