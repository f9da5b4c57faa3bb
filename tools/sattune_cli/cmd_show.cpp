// sattune-cli show FILE.tcd: the content of a settings file as text. Items
// are numbered by their positions from 0, as the JSON output and the file
// refer to them; names are shown for the terminal (Latin-1 in UTF-8, control
// characters escaped).
#include <iomanip>
#include <iostream>
#include <sstream>

#include "common/text.h"
#include "settings_store/display_tables.h"
#include "settings_store/item_positions.h"
#include "tools/common/cli_registry.h"
#include "tools/sattune_cli/settings_loading.h"

namespace {

using namespace settings;

// The table's text, or the plain number when the table has none.
template <size_t N>
std::string named(const std::array<std::string_view, N>& table, int64_t value) {
  // DisplayName gives an empty view when the table has no text for the value. The plain number is
  // then printed, so an unknown value such as 9 shows as "9".
  const std::string_view name = DisplayName(table, value);
  return name.empty() ? std::to_string(value) : std::string(name);
}

// A name in quotes, fit for the terminal.
std::string quotedName(const std::string& name) { return "\"" + common::text::terminalText(name) + "\""; }

// A UTF-8 text padded with spaces to `width` characters: std::setw counts
// bytes, which would shift the columns after a name with a non-ASCII letter.
std::string padded(const std::string& utf8, size_t width) {
  // Counts characters, not bytes: every byte that is not a UTF-8 continuation byte (10xxxxxx)
  // starts a character. "\"Müde\"" is 7 bytes but 6 characters, so a width of 18 adds 12 spaces. A
  // longer text is returned whole and is not cut, which shifts the columns after it.
  size_t characters = 0;
  for (unsigned char c : utf8) characters += (c & 0xC0) != 0x80;
  return characters >= width ? utf8 : utf8 + std::string(width - characters, ' ');
}

void showSatellites(const TSatelliteStore& store, std::ostream& out) {
  out << "Satellites: " << store.SatelliteCount() << "\n";
  // The transponder positions are found once, before the loop, for all satellites.
  const ItemPositions tpPositions(store.Transponders());
  std::vector<ListEntry<TTransponderItem>> transponders;
  int satPosition = 0;
  for (const auto& sat : store.Satellites()) {
    // The int() casts print these byte-sized fields as numbers rather than as characters. A
    // satellite without a group shows "none" instead of a name.
    out << "  " << satPosition++ << ": " << quotedName(sat->Name) << "\n"
        << "     use " << int(sat->UseFlag) << ", LNB " << named(LnbTypeNames, sat->LnbType) << " high "
        << sat->LnbFreqHigh << " low " << sat->LnbFreqLow << ", 22KHz " << int(sat->Tone22k) << ", DiSEqC "
        << named(DiseqcPortNames, sat->DiseqcPort) << "\n"
        << "     motor " << named(MotorModeNames, sat->MotorMode) << " position " << sat->MotorPosition
        << ", longitude " << sat->Longitude << " east/west " << int(sat->EastWest) << ", group "
        << (sat->SatGroup ? quotedName(sat->SatGroup->Name) : std::string("none")) << "\n";
    sat->ListTransponders(transponders);
    out << "     transponders: " << transponders.size() << "\n";
    // Each transponder is shown by its position in the store's transponder list, not by its index
    // within this satellite.
    for (const auto& entry : transponders)
      out << "       " << tpPositions.Of(entry.Item) << ": " << entry.Text << "  (symbol rate " << entry.Item->SymbolRate
          << ")\n";
  }
}

void showChannels(const TSatelliteStore& store, std::ostream& out) {
  out << "Channels: " << store.ChannelCount() << "\n";
  // With no channels, only the count is printed; the column head is left out.
  if (store.ChannelCount() == 0) return;
  // The Name column is 18 wide, which is the width padded() uses below, so head and rows line up.
  out << "  " << std::left << std::setw(6) << "Pos." << std::setw(18) << "Name" << std::setw(7) << "Type" << std::right
      << std::setw(7) << "SID" << std::setw(7) << "Video" << std::setw(7) << "Audio" << std::setw(7) << "PCR"
      << std::setw(7) << "PMT" << std::setw(5) << "Age"
      << "  TP     Flags\n";
  const ItemPositions tpPositions(store.Transponders());
  int position = 0;
  for (const auto& ch : store.Channels()) {
    std::string flags;
    if (ch->Locked) flags += "locked";
    // The flags are joined by one space, so a channel that is both locked and encrypted shows
    // "locked encrypted".
    if (ch->Encrypted) flags += flags.empty() ? "encrypted" : " encrypted";
    // The name goes through padded() rather than setw, because setw counts bytes. std::left and
    // std::right are switched per column and reset to right at the end of the row.
    out << "  " << std::left << std::setw(6) << position++ << padded(quotedName(ch->Name), 18) << std::setw(7)
        << named(ServiceTypeNames, ch->ServiceType) << std::right << std::setw(7) << ch->ServiceId << std::setw(7)
        << ch->VideoPid << std::setw(7) << ch->AudioPid << std::setw(7) << ch->PcrPid << std::setw(7) << ch->PmtPid
        << std::setw(5) << ch->AgeLimit << "  " << std::left << std::setw(6) << tpPositions.Of(ch->Transponder) << " "
        << flags << std::right << "\n";
  }
}

void showGroups(const TSatelliteStore& store, std::ostream& out) {
  out << "Groups: " << store.GroupCount() << "\n";
  const ItemPositions chPositions(store.Channels());
  int groupPosition = 0;
  for (const auto& group : store.Groups()) {
    out << "  " << groupPosition++ << ": " << quotedName(group->Name) << " (" << named(GroupKindNames, group->Kind)
        << "), channels:";
    // An empty group prints "none", so the line never ends with a bare "channels:".
    if (group->ChannelCount() == 0) out << " none";
    for (const TChannelItem* ch : group->Channels()) out << " " << chPositions.Of(ch);
    out << "\n";
  }
}

const clitool::Registration registration(20, [](CLI::App& app) {
  auto* cmd = app.add_subcommand("show", "Print the satellites, transponders, channels and groups of a settings file");
  auto file = std::make_shared<std::string>();
  cmd->add_option("FILE", *file, "settings file (.tcd); - reads standard input")->required();
  cmd->callback([file] {
    TSatelliteStore store;
    const auto outcome = sattunecli::loadSettings(*file, store);
    if (outcome == sattunecli::LoadOutcome::Unreadable) {
      clitool::setExitCode(1);
      return;
    }
    // The whole text is built first and written in one go, after the load has been judged.
    std::ostringstream out;
    // The header line names the input as messages do: the path, or the standard-input name.
    out << "Settings file " << sattunecli::inputName(*file) << " (header " << store.Header << ")\n";
    showSatellites(store, out);
    showChannels(store, out);
    showGroups(store, out);
    std::cout << out.str();
    clitool::setExitCode(outcome == sattunecli::LoadOutcome::Complete ? 0 : 1);
  });
});

}  // namespace
