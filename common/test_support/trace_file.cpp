/*
 * Parses a protocol trace into TraceLines, one text line at a time. A regex takes the time and
 * direction; after it, leading upper-case hex pairs become bytes and every later word becomes a
 * name. A line is kept only if rebuilding it from those parts gives back its exact text and it has
 * at least one byte; any other line goes to malformed unchanged. Among kept lines, one whose time
 * is below the previous kept line's is also listed in backwards. bytes and names then walk the
 * kept lines of one direction in file order.
 */
#include "common/test_support/trace_file.h"

#include <fstream>
#include <regex>
#include <sstream>

namespace testsupport {

namespace {

bool isUpperHex(char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'); }

bool parseLine(const std::string& text, TraceLine& line) {
  // The whole part has no leading zero unless it is 0, exactly three decimals follow, and one
  // blank ends the head: "12.345 > " matches, while "012.345 > " and "12.34 > " do not.
  static const std::regex kHead(R"(^(0|[1-9][0-9]*)\.([0-9]{3}) ([<>]) )");
  std::smatch head;
  if (!std::regex_search(text, head, kHead)) return false;
  line.text = text;
  // The two captures are joined back into a decimal, so "12.345" gives 12.345.
  line.milliseconds = std::stod(head[1].str() + "." + head[2].str());
  line.direction = head[3].str()[0];
  // The rest begins after the head's closing blank; the stream splits on any run of whitespace, so
  // the rebuild below is what catches extra or odd blanks.
  std::istringstream rest(text.substr(size_t(head.length(0))));
  std::string word;
  bool inNames = false;
  while (rest >> word) {
    const bool hex = word.size() == 2 && isUpperHex(word[0]) && isUpperHex(word[1]);
    // Once a word is not a hex pair, every later word is a name, even a pair such as "2C": "0A 1B
    // PING 2C" gives bytes 0A, 1B and names PING, 2C.
    if (hex && !inNames) {
      line.bytes.push_back(uint8_t(std::stoi(word, nullptr, 16)));
      continue;
    }
    inNames = true;
    line.names.push_back(word);
  }
  // Exactly one blank between fields, none at the end, at least one byte.
  std::string rebuilt = text.substr(0, size_t(head.length(0)) - 1);
  // The rebuild starts from the head minus its closing blank and puts one blank before each byte
  // and name, so it equals the text only when single blanks were used and none trail.
  for (uint8_t b : line.bytes) {
    static const char digits[] = "0123456789ABCDEF";
    rebuilt += ' ';
    rebuilt += digits[b >> 4];
    rebuilt += digits[b & 15];
  }
  for (const auto& name : line.names) rebuilt += " " + name;
  return !line.bytes.empty() && rebuilt == text;
}

}  // namespace

std::vector<uint8_t> TraceFile::bytes(char direction) const {
  std::vector<uint8_t> out;
  for (const auto& line : lines)
    if (line.direction == direction) out.insert(out.end(), line.bytes.begin(), line.bytes.end());
  return out;
}

std::vector<std::string> TraceFile::names(char direction) const {
  std::vector<std::string> out;
  for (const auto& line : lines) {
    if (line.direction != direction) continue;
    std::string joined;
    for (const auto& name : line.names) joined += (joined.empty() ? "" : " ") + name;
    out.push_back(joined);
  }
  return out;
}

TraceFile readTraceFile(const std::string& path) {
  TraceFile file;
  std::ifstream in(path);
  double last = 0;
  for (std::string text; std::getline(in, text);) {
    TraceLine line;
    if (!parseLine(text, line)) {
      file.malformed.push_back(text);
      continue;
    }
    // Only kept lines move last, so a malformed line between two kept ones does not affect this
    // check; a backwards line is still kept in lines.
    if (line.milliseconds < last) file.backwards.push_back(text);
    last = line.milliseconds;
    file.lines.push_back(std::move(line));
  }
  return file;
}

}  // namespace testsupport
