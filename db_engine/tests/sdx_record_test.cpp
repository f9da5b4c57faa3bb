/*
 * Tests the SDX channel-list record parser and the reader that cuts a list file into records. Each
 * table row takes the real 128-byte test record, overwrites bytes at given column offsets through
 * patched(), and passes the result to parseRecord. The row then compares the returned Reject code
 * and, through an optional callback, the decoded Record fields. Further tests cover the opt-in
 * acceptance of MPEG-1 radio and the CA-code table lookup. The last tests check how RecordReader
 * picks its stride from the first line end, counts records and trailing bytes, and pads short
 * lines.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "db_engine/sdx_reader.h"
#include "db_engine/sdx_record.h"
#include "db_engine/test_support/sdx_test_record.h"

namespace vrx {

namespace {

using sdxtest::kRealRecord;
using sdxtest::patched;

// One table row: the patches written over the real record, the Reject code parseRecord must
// return, and a callback run on the filled Record. Rows expecting a rejection leave check null,
// because their fields are not inspected.
struct Case {
  const char* name;
  // Each Patch pairs a byte offset with the text written there, following the record's fixed
  // columns as the rows use them: 0 mark, 7 version, 10 satellite name, 28 service kind, 29 stream
  // kind, 33 frequency, 42 polarisation, 43 and 115 the channel name, 51 orbit, 69 symbol rate,
  // 75/79/83 PIDs, 87 service id, 105 separator, 111 CA code.
  std::vector<sdxtest::Patch> patches;
  vrx::sdx::Reject expected;
  std::function<void(const vrx::sdx::Record&)> check;
};

// The unpatched row pins every field the real record decodes to, so each later row shows only what
// its own patches change.
const Case kCases[] = {
    {"real record as it stands",
     {},
     vrx::sdx::Reject::None,
     [](const vrx::sdx::Record& r) {
       // The satellite name is the 11 bytes from offset 10 taken as they stand; unlike the channel
       // name it is not trimmed, as the last row shows with "Eutel 2F   ".
       EXPECT_EQ(r.satelliteName, "Astra 1 (19");
       EXPECT_EQ(r.orbit, 192);
       EXPECT_EQ(r.serviceType, 1);
       EXPECT_EQ(r.frequency, 11303000);
       EXPECT_EQ(r.polarisation, 1);
       EXPECT_EQ(r.symbolRate, 22000);
       EXPECT_EQ(r.serviceId, 4911);
       // "____" PID fields read as 0, which means no PID.
       EXPECT_EQ(r.videoPid, 8191);
       EXPECT_EQ(r.audioPid, 8191);
       EXPECT_EQ(r.pcrPid, 8191);
       EXPECT_EQ(r.channelName, "ORF1 HD");
       // A mask of 0 together with scrambled false is the free-to-air reading; the CA-code rows
       // show that an unknown code also gives mask 0 but sets scrambled, so the two fields must be
       // checked together.
       EXPECT_EQ(r.casMask, 0);
       EXPECT_FALSE(r.scrambled);
     }},
    {"no mark", {{0, "SATCODY"}}, vrx::sdx::Reject::MarkOrSeparator, nullptr},
    {"no separator", {{105, "X"}}, vrx::sdx::Reject::MarkOrSeparator, nullptr},
    {"radio",
     {{28, "R"}, {75, "0000"}, {79, "0656"}},
     vrx::sdx::Reject::None,
     [](const vrx::sdx::Record& r) {
       // Kind R gives serviceType 0; the patches clear the video PID field to 0000, which reads as
       // 8191, and set the audio field to 0656, read in decimal as 656.
       EXPECT_EQ(r.serviceType, 0);
       EXPECT_EQ(r.videoPid, 8191);
       EXPECT_EQ(r.audioPid, 656);
     }},
    {"package kind counts as television",
     {{28, "_"}},
     vrx::sdx::Reject::None,
     [](const vrx::sdx::Record& r) { EXPECT_EQ(r.serviceType, 1); }},
    {"data service", {{28, "D"}}, vrx::sdx::Reject::ServiceKind, nullptr},
    {"stream kind unknown", {{29, "____"}}, vrx::sdx::Reject::None, nullptr},
    {"stream kind MPG1", {{29, "MPG1"}}, vrx::sdx::Reject::StreamKind, nullptr},
    {"stream kind MPG4", {{29, "MPG4"}}, vrx::sdx::Reject::StreamKind, nullptr},
    {"polarisation 0",
     {{42, "0"}},
     vrx::sdx::Reject::None,
     [](const vrx::sdx::Record& r) { EXPECT_EQ(r.polarisation, 0); }},
    {"polarisation 2",
     {{42, "2"}},
     vrx::sdx::Reject::None,
     [](const vrx::sdx::Record& r) { EXPECT_EQ(r.polarisation, 0); }},
    {"polarisation 3",
     {{42, "3"}},
     vrx::sdx::Reject::None,
     [](const vrx::sdx::Record& r) { EXPECT_EQ(r.polarisation, 1); }},
    {"polarisation 4", {{42, "4"}}, vrx::sdx::Reject::Polarisation, nullptr},
    {"zero frequency", {{33, "000000000"}}, vrx::sdx::Reject::Frequency, nullptr},
    {"frequency with blanks stops at the first non-digit",
     {{33, "  12345_6"}},
     vrx::sdx::Reject::None,
     [](const vrx::sdx::Record& r) { EXPECT_EQ(r.frequency, 12345); }},
    {"zero symbol rate", {{69, "00000"}}, vrx::sdx::Reject::SymbolRate, nullptr},
    {"symbol rate 0 in its low 16 bits", {{69, "65536"}}, vrx::sdx::Reject::SymbolRate, nullptr},
    {"PIDs read in decimal",
     {{75, "0511"}, {79, "0512"}, {83, "8190"}},
     vrx::sdx::Reject::None,
     [](const vrx::sdx::Record& r) {
       // The four-digit PID fields are decimal text: 0511 gives 511, and 8190 is kept as written.
       EXPECT_EQ(r.videoPid, 511);
       EXPECT_EQ(r.audioPid, 512);
       EXPECT_EQ(r.pcrPid, 8190);
     }},
    {"orbit 421", {{51, "0421"}}, vrx::sdx::Reject::None, [](const vrx::sdx::Record& r) { EXPECT_EQ(r.orbit, 420); }},
    {"orbit 2502", {{51, "2502"}}, vrx::sdx::Reject::None, [](const vrx::sdx::Record& r) { EXPECT_EQ(r.orbit, 2500); }},
    {"orbit 2412", {{51, "2412"}}, vrx::sdx::Reject::None, [](const vrx::sdx::Record& r) { EXPECT_EQ(r.orbit, 2410); }},
    {"orbit 2413 as read",
     {{51, "2413"}},
     vrx::sdx::Reject::None,
     [](const vrx::sdx::Record& r) { EXPECT_EQ(r.orbit, 2413); }},
    {"CA code IRDT",
     {{111, "IRDT"}},
     vrx::sdx::Reject::None,
     [](const vrx::sdx::Record& r) {
       // IRDT sets CAS bit 0x0004 and marks the service scrambled. Matching is exact, so the
       // lower-case row below gets no bit while still counting as scrambled.
       EXPECT_EQ(r.casMask, 0x0004);
       EXPECT_TRUE(r.scrambled);
     }},
    {"CA code with a plus",
     {{111, "PVU+"}},
     vrx::sdx::Reject::None,
     [](const vrx::sdx::Record& r) { EXPECT_EQ(r.casMask, 0x0080); }},
    {"CA code unknown",
     {{111, "XXXX"}},
     vrx::sdx::Reject::None,
     [](const vrx::sdx::Record& r) {
       // An unknown code gives no CAS bit yet still sets scrambled, so a filter on casMask alone
       // does not find such services.
       EXPECT_EQ(r.casMask, 0);
       EXPECT_TRUE(r.scrambled);
     }},
    {"CA code in lower case is unknown",
     {{111, "irdt"}},
     vrx::sdx::Reject::None,
     [](const vrx::sdx::Record& r) {
       EXPECT_EQ(r.casMask, 0);
       EXPECT_TRUE(r.scrambled);
     }},
    {"CA code RAS_", {{111, "RAS_"}}, vrx::sdx::Reject::Ras, nullptr},
    {"orbit 3599 is the last position",
     {{51, "3599"}},
     vrx::sdx::Reject::None,
     [](const vrx::sdx::Record& r) { EXPECT_EQ(r.orbit, 3599); }},
    {"orbit 3600", {{51, "3600"}}, vrx::sdx::Reject::Orbit, nullptr},
    {"orbit 3601", {{51, "3601"}}, vrx::sdx::Reject::Orbit, nullptr},
    {"orbit 9999", {{51, "9999"}}, vrx::sdx::Reject::Orbit, nullptr},
    {"orbit -123", {{51, "-123"}}, vrx::sdx::Reject::Orbit, nullptr},
    {"service id 65535",
     {{87, "65535"}},
     vrx::sdx::Reject::None,
     [](const vrx::sdx::Record& r) { EXPECT_EQ(r.serviceId, 65535); }},
    {"service id 66536", {{87, "66536"}}, vrx::sdx::Reject::ServiceId, nullptr},
    {"service id -1000", {{87, "-1000"}}, vrx::sdx::Reject::ServiceId, nullptr},
    {"PIDs keep their rule: 0 is none, 9999 kept",
     {{75, "0000"}, {79, "9999"}},
     vrx::sdx::Reject::None,
     [](const vrx::sdx::Record& r) {
       // The PID rule of the first row holds for each PID field: 0000 becomes 8191, while 9999,
       // above that value, is kept as read rather than rejected.
       EXPECT_EQ(r.videoPid, 8191);
       EXPECT_EQ(r.audioPid, 9999);
     }},
    {"version 105: UTF-8 names in Latin-1",
     {{7, "105"}, {10, "T\xC3\xBCrksat 4A"}, {43, "WDR HD K"}, {115, "\xC3\xB6ln      "}},
     vrx::sdx::Reject::None,
     [](const vrx::sdx::Record& r) {
       // Version 105 in bytes 7..9 makes the name fields UTF-8. The two bytes C3 BC become the
       // single Latin-1 byte FC, so the name shrinks by one byte.
       EXPECT_EQ(r.satelliteName, "T\xFCrksat 4A");
       // The channel name's two fields, 8 bytes at 43 and 11 at 115, are joined before conversion.
       // No blank comes between K and the converted letter, and the trailing blanks are trimmed.
       EXPECT_EQ(r.channelName, "WDR HD K\xF6ln");
     }},
    {"version 105: a character beyond Latin-1 becomes '?'",
     {{7, "105"}, {43, "Kanal \xE2\x82"}, {115, "\xAC         "}},
     vrx::sdx::Reject::None,
     [](const vrx::sdx::Record& r) { EXPECT_EQ(r.channelName, "Kanal ?"); }},
    {"version 105: a sequence cut at the field's end is dropped",
     {{7, "105"}, {115, "ABCDEFGHIJ\xC3"}},
     vrx::sdx::Reject::None,
     [](const vrx::sdx::Record& r) { EXPECT_EQ(r.channelName, "ORF1 HD ABCDEFGHIJ"); }},
    {"version 105: a stray byte becomes '?'",
     {{7, "105"}, {43, "Gold \xD6s"}},
     vrx::sdx::Reject::None,
     [](const vrx::sdx::Record& r) { EXPECT_EQ(r.channelName, "Gold ?s"); }},
    {"version 103: Latin-1 names byte for byte",
     {{43, "Gold \xD6st"}, {115, "erreich    "}},
     vrx::sdx::Reject::None,
     [](const vrx::sdx::Record& r) { EXPECT_EQ(r.channelName, "Gold \xD6sterreich"); }},
    {"version 103: a valid UTF-8 name is converted too",
     {{43, "K\xC3\xB6ln  "}},
     vrx::sdx::Reject::None,
     [](const vrx::sdx::Record& r) { EXPECT_EQ(r.channelName, "K\xF6ln"); }},
    {"version 103: a cut sequence keeps the bytes",
     {{115, "ABCDEFGHIJ\xC3"}},
     vrx::sdx::Reject::None,
     [](const vrx::sdx::Record& r) { EXPECT_EQ(r.channelName, "ORF1 HD ABCDEFGHIJ\xC3"); }},
    {"character-table selector dropped, name converted from ISO 8859-9",
     {{43, "\x05TRT T\xDCR"}, {115, "K \xDE\xFEK    "}},
     vrx::sdx::Reject::None,
     [](const vrx::sdx::Record& r) {
       // Byte 05 before the name is a character-table selector. It is dropped, and the joined name
       // is converted from ISO 8859-9: DC is the same letter in Latin-1, while DE and FE, which
       // Latin-1 lacks, become S and s.
       EXPECT_EQ(r.channelName, "TRT T\xDCRK SsK");
       // tableNames counts the names that carried a selector, and nearestLetters counts the two
       // characters replaced by a nearest Latin-1 letter.
       EXPECT_EQ(r.names.tableNames, 1u);
       EXPECT_EQ(r.names.nearestLetters, 2u);
     }},
    {"character-table selector in the satellite name",
     {{10, "\x05T\xDCRKSAT   "}},
     vrx::sdx::Reject::None,
     [](const vrx::sdx::Record& r) {
       // The satellite name loses its selector too and converts byte for byte here, but its
       // trailing blanks are still kept.
       EXPECT_EQ(r.satelliteName, "T\xDCRKSAT   ");
       EXPECT_EQ(r.names.tableNames, 1u);
     }},
    {"selector before blanks: the name is trimmed after conversion",
     {{43, "\x15  K\xC3\xB6ln"}, {115, "\xC5\x9E         "}},
     vrx::sdx::Reject::None,
     [](const vrx::sdx::Record& r) {
       // Selector 15 marks UTF-8. The blanks that follow it are removed only after conversion, and
       // C5 9E becomes the nearest letter S, counted once.
       EXPECT_EQ(r.channelName, "K\xF6lnS");
       EXPECT_EQ(r.names.nearestLetters, 1u);
     }},
    {"name parts joined and trimmed",
     {{43, " \tAB CD "}, {115, "EFGH   \t   "}},
     vrx::sdx::Reject::None,
     [](const vrx::sdx::Record& r) { EXPECT_EQ(r.channelName, "AB CD EFGH"); }},
    {"name of 19 characters",
     {{43, "ABCDEFGH"}, {115, "IJKLMNOPQRS"}},
     vrx::sdx::Reject::None,
     [](const vrx::sdx::Record& r) { EXPECT_EQ(r.channelName, "ABCDEFGHIJKLMNOPQRS"); }},
    {"satellite name keeps its blanks",
     {{10, "Eutel 2F   "}},
     vrx::sdx::Reject::None,
     [](const vrx::sdx::Record& r) { EXPECT_EQ(r.satelliteName, "Eutel 2F   "); }},
};

// All rows share one test, so SCOPED_TRACE tags each failure with the row name. The callback runs
// even when the Reject code differs, and then reads whatever parseRecord left in the Record.
TEST(SdxRecord, FieldRulesOnPatchedRealRecord) {
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    vrx::sdx::Record record;
    // Each row builds its bytes afresh from its own patch list, so no row sees another row's
    // patches.
    const auto bytes = patched(c.patches);
    EXPECT_EQ(vrx::sdx::parseRecord(bytes, record), c.expected);
    if (c.check) c.check(record);
  }
}

// "MPG1" is taken only when asked for, only for radio records, and then
// as the same radio record marked "MPG2" is.
TEST(SdxRecord, Mpeg1IsTakenOnlyForRadioAndOnlyWhenAsked) {
  // This radio baseline is shared by every row: kind R, video PID cleared, audio PID 0656. with()
  // appends the kind and stream patches after it, and the later patch at offset 28 decides the
  // kind, as the television row's rejection shows.
  const std::vector<sdxtest::Patch> radio = {{28, "R"}, {75, "0000"}, {79, "0656"}};
  // The patches are taken by value, so appending to them leaves the shared radio vector unchanged
  // between rows.
  const auto with = [&](std::vector<sdxtest::Patch> patches, const char* kind, const char* stream) {
    patches.push_back({28, kind});
    patches.push_back({29, stream});
    return patched(patches);
  };
  const struct {
    const char* name;
    const char* kind;
    const char* stream;
    bool asked;
    vrx::sdx::Reject expected;
  } cases[] = {
      {"MPG1 radio, not asked", "R", "MPG1", false, vrx::sdx::Reject::StreamKind},
      {"MPG1 radio, asked", "R", "MPG1", true, vrx::sdx::Reject::None},
      {"MPG1 television, asked", "T", "MPG1", true, vrx::sdx::Reject::StreamKind},
      {"MPG4 radio, asked", "R", "MPG4", true, vrx::sdx::Reject::StreamKind},
      {"MPG2 radio, asked", "R", "MPG2", true, vrx::sdx::Reject::None},
  };
  // This is a reference parse of the same record marked MPG2. Accepted MPEG-1 radio rows are
  // compared with it field by field below.
  vrx::sdx::Record asMpeg2;
  ASSERT_EQ(vrx::sdx::parseRecord(with(radio, "R", "MPG2"), asMpeg2), vrx::sdx::Reject::None);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    vrx::sdx::Record record;
    const auto bytes = with(radio, c.kind, c.stream);
    // acceptMpeg1Radio only widens what is accepted: with it on, kind R with MPG1 passes, while
    // MPG4 radio and MPG1 television stay rejected with StreamKind.
    EXPECT_EQ(vrx::sdx::parseRecord(bytes, record, {.acceptMpeg1Radio = c.asked}), c.expected);
    // isMpeg1Radio looks at the bytes alone and ignores the option, so it is true for both R/MPG1
    // rows, whatever asked says.
    EXPECT_EQ(vrx::sdx::isMpeg1Radio(bytes), std::string(c.kind) == "R" && std::string(c.stream) == "MPG1");
    if (c.expected == vrx::sdx::Reject::None) {
      EXPECT_EQ(record.serviceType, asMpeg2.serviceType);
      EXPECT_EQ(record.audioPid, asMpeg2.audioPid);
      EXPECT_EQ(record.serviceId, asMpeg2.serviceId);
      EXPECT_EQ(record.channelName, asMpeg2.channelName);
    }
  }
}

// known tells a listed code from an unlisted one when both give mask 0: the free-to-air code ____
// is known, LCKD is not. BCNV shows that one code can set two bits.
TEST(SdxRecord, EveryTableCodeIsKnownAndOnlyFreeToAirHasNoBits) {
  bool known = false;
  EXPECT_EQ(vrx::sdx::casMaskOfCode("BCNV", &known), 0x0300);
  EXPECT_TRUE(known);
  EXPECT_EQ(vrx::sdx::casMaskOfCode("____", &known), 0);
  EXPECT_TRUE(known);
  EXPECT_EQ(vrx::sdx::casMaskOfCode("LCKD", &known), 0);
  EXPECT_FALSE(known);
}

std::vector<uint8_t> bytesOf(const std::string& text) { return {text.begin(), text.end()}; }

// Builds a line from the real record's first 127 bytes and pads it with fill beyond 127. line(126,
// ' ') is the first 126 bytes, and line(132, 'x') is 127 record bytes followed by five x.
std::string line(size_t length, char fill) { return kRealRecord.substr(0, std::min<size_t>(length, 127)) + std::string(length > 127 ? length - 127 : 0, fill); }

// The stride is the first line's length including its line end: 132 bytes plus LF give 133, 127
// plus CR LF give 129, 126 plus LF give 127, and no line end at all gives 128. For example, 300
// bytes with no line end give 2 records and 300 - 256 = 44 trailing bytes.
TEST(SdxReader, SplitsRecordsByTheFirstLineEnd) {
  struct ReaderCase {
    const char* name;
    std::string file;
    size_t stride;
    size_t records;
    size_t trailing;
  };
  const std::string r128 = kRealRecord;
  // r133 is 132 bytes plus LF, and r129crlf is 127 bytes plus CR LF. In the trailer row, two r133
  // lines, a NUL and 60 blanks leave 1 + 60 = 61 trailing bytes.
  const std::string r133 = line(132, 'x') + "\n";
  const std::string r129crlf = line(127, ' ') + "\r\n";
  const ReaderCase cases[] = {
      {"records of 128", r128 + r128 + r128, 128, 3, 0},
      {"records of 128 with a short tail", r128 + r128 + "SATCODX", 128, 2, 7},
      {"lines of 133 with a trailer", r133 + r133 + std::string(1, '\0') + std::string(60, ' '), 133, 2, 61},
      {"lines of 133 with a trailer longer than a line", r133 + std::string(1, '\0') + std::string(300, ' '), 133, 1,
       301},
      {"lines of 133, last without line end", r133 + r133 + r133.substr(0, 132), 133, 3, 0},
      {"lines of 129 (CR LF)", r129crlf + r129crlf, 129, 2, 0},
      {"no line end at all", std::string(300, 'S'), 128, 2, 44},
      {"first line one shorter", line(126, ' ') + "\n" + r128 + r128, 127, 3, 0},
      {"first line of 127, then lines of 128", r128 + line(128, ' ') + "\n" + line(128, ' ') + "\n", 128, 3, 0},
      {"LF first, CR LF after", r128 + r129crlf + r129crlf, 128, 3, 0},
      {"CR only", line(127, ' ') + "\r" + line(127, ' ') + "\r", 128, 2, 0},
      {"a CR-only line end inside an LF list", r128 + line(127, ' ') + "\r" + r128 + r128, 128, 4, 0},
      {"empty lines hold no record", r128 + "\n\n" + r128, 128, 2, 0},
      {"empty file", "", 128, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto file = bytesOf(c.file);
    const vrx::sdx::RecordReader reader(file);
    EXPECT_EQ(reader.stride(), c.stride);
    EXPECT_EQ(reader.recordCount(), c.records);
    EXPECT_EQ(reader.trailingBytes(), c.trailing);
  }
}

// A record whose line end was lost cannot be read, but is counted.
TEST(SdxReader, CountsRecordsMergedIntoAnotherLine) {
  // The four 127-byte records sit on three lines, because the second and third share one 254-byte
  // line. The reader gives 3 records and reports the lost one only through mergedRecords.
  const std::string record = kRealRecord.substr(0, 127);
  const auto file = bytesOf(record + "\n" + record + record + "\n" + record + "\n");
  const vrx::sdx::RecordReader reader(file);
  // lineMode is set because line ends were found, so records are taken per line rather than at a
  // fixed 128-byte step.
  EXPECT_TRUE(reader.lineMode());
  EXPECT_EQ(reader.recordCount(), 3u);
  EXPECT_EQ(reader.mergedRecords(), 1u);
}

TEST(SdxReader, LinesKeepTheColumnOffsets) {
  // A 133-byte line: the record holds its first 128 bytes; a 100-byte line
  // is padded with blanks.
  const std::string longLine = line(132, 'x') + "\n";
  const std::string shortLine = kRealRecord.substr(0, 100) + "\n";
  const auto file = bytesOf(longLine + shortLine);
  const vrx::sdx::RecordReader reader(file);
  ASSERT_EQ(reader.recordCount(), 2u);
  // From the 133-byte line the record keeps its first 128 bytes: 127 record bytes and one x. The
  // remaining four x and the LF are dropped.
  const auto first = reader.record(0);
  EXPECT_EQ(std::string(first.begin(), first.begin() + 127), kRealRecord.substr(0, 127));
  EXPECT_EQ(first[127], 'x');
  const auto second = reader.record(1);
  // The 100-byte line is padded with 28 blanks up to 128 bytes, and its LF is not part of the
  // record.
  EXPECT_EQ(std::string(second.begin(), second.begin() + 100), kRealRecord.substr(0, 100));
  EXPECT_EQ(std::string(second.begin() + 100, second.end()), std::string(28, ' '));
  vrx::sdx::Record parsed;
  EXPECT_EQ(vrx::sdx::parseRecord(second, parsed), vrx::sdx::Reject::MarkOrSeparator);  // no '_' at 105
}

}  // namespace

}  // namespace vrx
