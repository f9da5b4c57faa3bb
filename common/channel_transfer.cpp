/*
 * Converts channel lists to and from two clipboard forms: a JSON document tagged with a format
 * name and version, and tab-separated text whose first row names the columns. Encoding turns the
 * Latin-1 names into UTF-8. Decoding checks each field's presence, type and range and turns names
 * back into Latin-1. Any failure is thrown as a Refusal from deep inside and caught once in
 * fromJson or fromText, which then return no channels with the message, so a decode gives the
 * whole list or nothing. pasteSummary words the counts of a paste.
 */
#include "common/channel_transfer.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "common/text.h"

namespace common::channels {

namespace {

using nlohmann::json;

// fromJson refuses any clipboard whose format or version differs from these exactly.
constexpr const char* kFormatName = "receiver-suite-channels";
constexpr int kFormatVersion = 1;

// The enum order is both the order toText writes cells and the index into cellOfColumn; kColumns
// counts the columns and must agree with textHeadings, entry for entry.
enum Column { Name, Satellite, Frequency, Polarisation, SymbolRate, ServiceId, VideoPid, AudioPid, PcrPid, Kind, Lock,
              Scrambled, kColumns };

// A refusal while decoding; caught once at the top and turned into the text.
struct Refusal : std::runtime_error {
  using std::runtime_error::runtime_error;
};

std::string utf8(const std::string& latin1) { return text::latin1ToUtf8(latin1); }

// what names the field in the message, e.g. "The channel name ... has a character that Latin-1
// cannot hold."
std::string latin1(std::string_view utf8Text, std::string_view what) {
  std::optional<std::string> bytes = text::utf8ToLatin1(utf8Text);
  if (!bytes) throw Refusal("The " + std::string(what) + " \"" + std::string(utf8Text) +
                            "\" has a character that Latin-1 cannot hold.");
  return *std::move(bytes);
}

std::string lower(std::string_view s) {
  std::string out(s);
  // Each byte goes through unsigned char so that bytes above 0x7F reach std::tolower as
  // non-negative values.
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return out;
}

std::string_view trimmed(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\r')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

void checkRange(int64_t value, int64_t low, int64_t high, const std::string& what) {
  // Both bounds are inclusive.
  if (value < low || value > high)
    throw Refusal("The " + what + " " + std::to_string(value) + " is outside " + std::to_string(low) + ".." +
                  std::to_string(high) + ".");
}

// ---- JSON -------------------------------------------------------------------------

const json& member(const json& object, const char* key) {
  const auto it = object.find(key);
  if (it == object.end()) throw Refusal(std::string("A channel has no \"") + key + "\".");
  return *it;
}

int64_t integer(const json& object, const char* key, int64_t low, int64_t high) {
  const json& value = member(object, key);
  if (!value.is_number_integer()) throw Refusal(std::string("A channel's \"") + key + "\" is not a whole number.");
  // An unsigned value above INT64_MAX is clamped to INT64_MAX, so checkRange refuses it instead of
  // it turning negative through get<int64_t>.
  const int64_t number = value.is_number_unsigned() && value.get<uint64_t>() > uint64_t(INT64_MAX)
                             ? INT64_MAX
                             : value.get<int64_t>();
  checkRange(number, low, high, std::string("value of \"") + key + "\"");
  return number;
}

bool flag(const json& object, const char* key) {
  const json& value = member(object, key);
  if (!value.is_boolean()) throw Refusal(std::string("A channel's \"") + key + "\" is not true or false.");
  return value.get<bool>();
}

std::string name(const json& object, const char* key, std::string_view what) {
  const json& value = member(object, key);
  if (!value.is_string()) throw Refusal(std::string("A channel's \"") + key + "\" is not a text.");
  return latin1(value.get_ref<const std::string&>(), what);
}

Channel channelFromJson(const json& item) {
  if (!item.is_object()) throw Refusal("A channel is not a JSON object.");
  Channel c;
  c.name = name(item, "name", "channel name");
  const json& satellite = member(item, "satellite");
  if (!satellite.is_object()) throw Refusal("A channel's \"satellite\" is not a JSON object.");
  c.satelliteName = name(satellite, "name", "satellite name");
  // An absent or null orbit leaves it unknown; a present one must be a whole number from 0 to
  // kOrbitLimit - 1.
  if (satellite.contains("orbit") && !satellite["orbit"].is_null())
    c.orbit = int32_t(integer(satellite, "orbit", 0, kOrbitLimit - 1));
  const json& tp = member(item, "transponder");
  if (!tp.is_object()) throw Refusal("A channel's \"transponder\" is not a JSON object.");
  c.frequency = int32_t(integer(tp, "frequencyKHz", 1, INT32_MAX));
  const json& polarisation = member(tp, "polarisation");
  // A polarisation that is not a string compares unequal to both and is refused too.
  if (polarisation != "H" && polarisation != "V") throw Refusal("A channel's polarisation is not \"H\" or \"V\".");
  c.horizontal = polarisation == "H";
  c.symbolRate = int32_t(integer(tp, "symbolRate", 0, kMaxSymbolRate));
  c.serviceId = int32_t(integer(item, "serviceId", 0, kMaxServiceId));
  c.videoPid = int32_t(integer(item, "videoPid", 0, kMaxPid));
  c.audioPid = int32_t(integer(item, "audioPid", 0, kMaxPid));
  c.pcrPid = int32_t(integer(item, "pcrPid", 0, kMaxPid));
  const json& kind = member(item, "kind");
  if (kind != "TV" && kind != "Radio") throw Refusal("A channel's kind is not \"TV\" or \"Radio\".");
  c.tv = kind == "TV";
  c.locked = flag(item, "locked");
  c.scrambled = flag(item, "scrambled");
  // casMask and network are optional, but a key that is present must hold the right type; a null
  // casMask is refused as not a whole number.
  if (item.contains("casMask")) c.casMask = uint16_t(integer(item, "casMask", 0, 0xFFFF));
  if (item.contains("network")) c.network = name(item, "network", "network name");
  return c;
}

// ---- text -------------------------------------------------------------------------

std::string cell(const std::string& latin1Name) {
  std::string out = utf8(latin1Name);
  // Tabs and line breaks in a name become spaces so they cannot split a cell or a row.
  std::replace_if(out.begin(), out.end(), [](char ch) { return ch == '\t' || ch == '\n' || ch == '\r'; }, ' ');
  return out;
}

std::string frequencyText(int32_t kHz) {
  std::string out = std::to_string(kHz / 1000);
  if (int32_t rest = kHz % 1000; rest != 0) {
    // Adding 1000 keeps the leading zeros. Example: 10700050 kHz gives "10700", rest 50, "1050" →
    // "050" → "05", so "10700.05"; 11778500 gives "11778.5".
    std::string fraction = std::to_string(1000 + rest).substr(1);
    while (fraction.back() == '0') fraction.pop_back();
    out += "." + fraction;
  }
  return out;
}

std::vector<std::string_view> split(std::string_view line) {
  std::vector<std::string_view> cells;
  size_t start = 0;
  // A line with n tabs gives n + 1 cells; empty cells, including one after a trailing tab, are
  // kept.
  for (size_t tab = line.find('\t'); tab != std::string_view::npos; tab = line.find('\t', start)) {
    cells.push_back(line.substr(start, tab - start));
    start = tab + 1;
  }
  cells.push_back(line.substr(start));
  return cells;
}

// A spreadsheet puts a cell in quotes when it holds a quote (doubled).
std::string unquoted(std::string_view raw) {
  std::string_view s = trimmed(raw);
  // The text is trimmed first; only a cell both starting and ending with a quote is unquoted, and
  // inside it each doubled quote becomes one.
  if (s.size() < 2 || s.front() != '"' || s.back() != '"') return std::string(s);
  std::string out;
  s = s.substr(1, s.size() - 2);
  for (size_t i = 0; i < s.size(); ++i) {
    out += s[i];
    if (s[i] == '"' && i + 1 < s.size() && s[i + 1] == '"') ++i;
  }
  return out;
}

int64_t number(const std::string& cellText, const std::string& what, int64_t low, int64_t high) {
  int64_t value = 0;
  const char* end = cellText.data() + cellText.size();
  const auto [ptr, ec] = std::from_chars(cellText.data(), end, value);
  // The whole cell must be used: "12a" and an empty cell are refused. from_chars accepts a leading
  // minus, which checkRange then judges.
  if (cellText.empty() || ec != std::errc() || ptr != end)
    throw Refusal("The " + what + " \"" + cellText + "\" is not a whole number.");
  checkRange(value, low, high, what);
  return value;
}

// MHz with up to three decimals.
int32_t frequencyOfText(const std::string& cellText) {
  const size_t dot = cellText.find('.');
  const std::string whole = cellText.substr(0, dot);
  std::string fraction = dot == std::string::npos ? "" : cellText.substr(dot + 1);
  const auto notDigits = [](const std::string& s) {
    return std::any_of(s.begin(), s.end(), [](unsigned char ch) { return !std::isdigit(ch); });
  };
  // At most seven whole digits keep the kHz value, at most 9999999999, within int64_t before
  // checkRange compares it with INT32_MAX; "11778." is refused for its empty fraction.
  if (whole.empty() || whole.size() > 7 || fraction.size() > 3 || notDigits(whole) || notDigits(fraction) ||
      (dot != std::string::npos && fraction.empty()))
    throw Refusal("The frequency \"" + cellText + "\" is not a number of MHz.");
  // Padding the fraction to three digits makes it kHz: "11778.5" → "500" → 11778500.
  fraction.resize(3, '0');
  const int64_t kHz = std::stoll(whole) * 1000 + std::stoll(fraction);
  checkRange(kHz, 1, INT32_MAX, "frequency in kHz");
  return int32_t(kHz);
}

bool yesNo(const std::string& cellText, const std::string& what) {
  const std::string v = lower(cellText);
  if (v == "yes" || v == "1" || v == "true") return true;
  // An empty cell counts as no.
  if (v == "no" || v == "0" || v == "false" || v.empty()) return false;
  throw Refusal("The " + what + " value \"" + cellText + "\" is not yes or no.");
}

Channel channelFromRow(const std::vector<std::string_view>& cells, const std::vector<int>& cellOfColumn) {
  const auto at = [&](Column column) {
    // fromText has checked that every column was found; a short row gives empty texts for its
    // missing cells, which then fail the frequency and number checks and read as no for Lock and
    // Scrambled.
    const size_t i = size_t(cellOfColumn[column]);
    return i < cells.size() ? unquoted(cells[i]) : std::string();
  };
  Channel c;
  c.name = latin1(at(Name), "channel name");
  c.satelliteName = latin1(at(Satellite), "satellite name");
  c.frequency = frequencyOfText(at(Frequency));
  const std::string polarisation = lower(at(Polarisation));
  if (polarisation != "h" && polarisation != "v")
    throw Refusal("The polarisation \"" + at(Polarisation) + "\" is not H or V.");
  c.horizontal = polarisation == "h";
  c.symbolRate = int32_t(number(at(SymbolRate), "symbol rate", 0, kMaxSymbolRate));
  c.serviceId = int32_t(number(at(ServiceId), "service id", 0, kMaxServiceId));
  c.videoPid = int32_t(number(at(VideoPid), "video PID", 0, kMaxPid));
  c.audioPid = int32_t(number(at(AudioPid), "audio PID", 0, kMaxPid));
  c.pcrPid = int32_t(number(at(PcrPid), "PCR PID", 0, kMaxPid));
  const std::string kind = lower(at(Kind));
  if (kind != "tv" && kind != "radio") throw Refusal("The kind \"" + at(Kind) + "\" is not TV or Radio.");
  c.tv = kind == "tv";
  c.locked = yesNo(at(Lock), "Lock");
  c.scrambled = yesNo(at(Scrambled), "Scrambled");
  return c;
}

std::vector<std::string_view> lines(std::string_view text) {
  std::vector<std::string_view> out;
  size_t start = 0;
  while (start < text.size()) {
    // Lines split on '\n' only; a final newline adds no empty line, and a '\r' left at a line's
    // end is removed by trimmed or unquoted.
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    out.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return out;
}

}  // namespace

const std::vector<std::string>& textHeadings() {
  // Same order as the Column enum; fromText matches these headings in any letter case.
  static const std::vector<std::string> headings{"Name",      "Satellite", "Frequency", "Polarisation",
                                                 "Symbol rate", "Service id", "Video PID", "Audio PID",
                                                 "PCR PID",   "TV/Radio",  "Lock",      "Scrambled"};
  return headings;
}

std::string toJson(const std::vector<Channel>& channels) {
  json list = json::array();
  for (const Channel& c : channels) {
    json satellite{{"name", utf8(c.satelliteName)}};
    // The orbit is written only when known, which fromJson reads back as unknown.
    if (c.orbit) satellite["orbit"] = *c.orbit;
    json item{{"name", utf8(c.name)},
              {"satellite", satellite},
              {"transponder",
               {{"frequencyKHz", c.frequency}, {"polarisation", c.horizontal ? "H" : "V"}, {"symbolRate", c.symbolRate}}},
              {"serviceId", c.serviceId},
              {"videoPid", c.videoPid},
              {"audioPid", c.audioPid},
              {"pcrPid", c.pcrPid},
              {"kind", c.tv ? "TV" : "Radio"},
              {"locked", c.locked},
              {"scrambled", c.scrambled}};
    if (c.casMask) item["casMask"] = *c.casMask;
    if (c.network) item["network"] = utf8(*c.network);
    list.push_back(std::move(item));
  }
  // The list sits under "channels" beside the format name and version that fromJson checks first.
  return json{{"format", kFormatName}, {"version", kFormatVersion}, {"channels", list}}.dump();
}

std::string toText(const std::vector<Channel>& channels) {
  std::string out;
  for (const std::string& heading : textHeadings()) out += (out.empty() ? "" : "\t") + heading;
  out += "\n";
  for (const Channel& c : channels) {
    const std::string cells[kColumns] = {cell(c.name),
                                         cell(c.satelliteName),
                                         frequencyText(c.frequency),
                                         c.horizontal ? "H" : "V",
                                         std::to_string(c.symbolRate),
                                         std::to_string(c.serviceId),
                                         std::to_string(c.videoPid),
                                         std::to_string(c.audioPid),
                                         std::to_string(c.pcrPid),
                                         c.tv ? "TV" : "Radio",
                                         c.locked ? "yes" : "no",
                                         c.scrambled ? "yes" : "no"};
    for (int i = 0; i < kColumns; ++i) out += (i ? "\t" : "") + cells[i];
    out += "\n";
  }
  return out;
}

Decoded fromJson(std::string_view text) {
  Decoded out;
  // Parsing with exceptions off gives a discarded value for bad JSON, checked here because it is
  // not a Refusal.
  const json document = json::parse(text.begin(), text.end(), nullptr, false);
  if (document.is_discarded()) return {{}, "The clipboard's channels are not valid JSON."};
  try {
    // The object check must come first: the library's value() throws its own exception on a
    // non-object, which the catch below would not take.
    if (!document.is_object() || document.value("format", json()) != kFormatName)
      throw Refusal("The clipboard does not hold channels of this suite.");
    const json version = document.value("version", json());
    // The version must be an integer equal to kFormatVersion; 1.0 is refused because it is not
    // stored as an integer.
    if (!version.is_number_integer() || version.get<int64_t>() != kFormatVersion)
      throw Refusal("The clipboard's channels are of another version of this suite.");
    const auto list = document.find("channels");
    if (list == document.end() || !list->is_array()) throw Refusal("The clipboard's channel list is missing.");
    // The first bad channel ends the decode; the channels read so far are dropped, since the catch
    // returns a fresh result.
    for (const json& item : *list) out.channels.push_back(channelFromJson(item));
  } catch (const Refusal& refusal) {
    return {{}, refusal.what()};
  }
  return out;
}

Decoded fromText(std::string_view text) {
  Decoded out;
  const std::vector<std::string_view> rows = lines(text);
  try {
    size_t first = 0;
    while (first < rows.size() && trimmed(rows[first]).empty()) ++first;
    if (first == rows.size()) throw Refusal("The clipboard holds no channels.");
    // Each column's place in the rows, found by its heading.
    std::vector<int> cellOfColumn(kColumns, -1);
    const std::vector<std::string_view> headings = split(rows[first]);
    for (size_t i = 0; i < headings.size(); ++i) {
      const std::string heading = lower(unquoted(headings[i]));
      for (int column = 0; column < kColumns; ++column)
        if (heading == lower(textHeadings()[size_t(column)]) && cellOfColumn[size_t(column)] < 0)
          cellOfColumn[size_t(column)] = int(i);
    }
    for (int column = 0; column < kColumns; ++column) {
      if (cellOfColumn[size_t(column)] < 0)
        throw Refusal("The clipboard's text has no column \"" + textHeadings()[size_t(column)] +
                      "\" in its first row.");
    }
    for (size_t row = first + 1; row < rows.size(); ++row) {
      if (trimmed(rows[row]).empty()) continue;
      try {
        out.channels.push_back(channelFromRow(split(rows[row]), cellOfColumn));
      } catch (const Refusal& refusal) {
        // The number counts every line of the text from 1, blank and heading lines included: an
        // error on the third line reads "Row 3: ...".
        throw Refusal("Row " + std::to_string(row + 1) + ": " + refusal.what());
      }
    }
  } catch (const Refusal& refusal) {
    return {{}, refusal.what()};
  }
  return out;
}

std::string pasteSummary(const PasteCount& count) {
  // The noun follows added alone; the skipped and refused parts appear only when above zero.
  std::string out = std::to_string(count.added) + (count.added == 1 ? " channel" : " channels") + " pasted";
  if (count.skipped > 0)
    out += ", " + std::to_string(count.skipped) + " skipped (already there: same transponder and service id)";
  if (count.refused > 0) out += ", " + std::to_string(count.refused) + " not pasted: a table is full";
  return out;
}

}  // namespace common::channels
