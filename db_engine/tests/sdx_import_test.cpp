#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <iostream>

#include <functional>
#include <set>

#include "common/test_support/test_support.h"
#include "db_engine/database_file.h"
#include "db_engine/database_lists.h"
#include "db_engine/sdx_import.h"
#include "db_engine/test_support/engine_setup.h"
#include "db_engine/test_support/sdx_test_record.h"
#include "db_engine/vrx_database.h"
#include "db_engine/vrx_edit.h"
#include "db_engine/vrx_state.h"

namespace vrx {

namespace {

using sdxtest::patched;

constexpr int32_t kAstra = 13;   // built-in slot at 19.2 E
constexpr int32_t kTurk1C = 77;  // built-in slot at 42.0 E

// The import works on a new database: the built-in satellites and
// transponders, no channels.
class SdxImportTest : public testing::Test {
 protected:
  void SetUp() override {
    vrx::resetEngineState();
    document.newDatabase();
  }

  static int32_t transpondersOf(int32_t sat) {
    int32_t n = 0;
    for (int32_t tp = 0; tp < VRX_GetTransponderCount(); ++tp) n += VRX_GetTransponderSatellite(tp) == sat;
    return n;
  }

  DatabaseFile document;
};

struct ChannelView {
  int32_t slot, satellite, transponder, video, audio, pcr, serviceType, serviceId, tv, cas, scrambled, network;
  std::string name;

  static ChannelView last() {
    ChannelView c{};
    c.slot = VRX_GetLastChannel();
    VRX_GetChannelInfo(c.slot, &c.transponder, &c.serviceId, &c.video, &c.audio, &c.pcr, nullptr, &c.tv, nullptr,
                       nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &c.serviceType, nullptr);
    c.satellite = VRX_GetChannelSatellite(c.slot);
    c.cas = VRX_GetChannelCas(c.slot);
    c.scrambled = VRX_IsChannelScrambled(c.slot);
    c.network = VRX_GetChannelNetwork(c.slot);
    c.name = VRX_GetChannelName(c.slot);
    return c;
  }
};

struct Case {
  const char* name;
  std::vector<sdxtest::Patch> patches;
  vrx::sdx::Reject expected;
  std::function<void(const ChannelView&)> check;
};

const Case kCases[] = {
    {"real record", {}, vrx::sdx::Reject::None,
     [](const ChannelView& c) {
       EXPECT_EQ(c.name, "ORF1 HD");
       EXPECT_EQ(c.satellite, kAstra);
       EXPECT_EQ(VRX_GetTransponderFreq(c.transponder), 11303000u);
       EXPECT_EQ(VRX_GetTransponderPolar(c.transponder), 1);
       EXPECT_EQ(VRX_GetTransponderSymbolRate(c.transponder), 22000);
       EXPECT_EQ(c.serviceId, 4911);
       EXPECT_EQ(c.tv, 1);
       EXPECT_EQ(c.cas, 0);
       EXPECT_EQ(c.scrambled, 0);
       // "NONE" finds the default network "None".
       EXPECT_EQ(c.network, 0);
       EXPECT_EQ(VRX_GetNetworkCount(), 1);
     }},
    {"radio without video", {{28, "R"}, {75, "0000"}, {79, "0656"}}, vrx::sdx::Reject::None,
     [](const ChannelView& c) {
       EXPECT_EQ(c.tv, 0);
       EXPECT_EQ(c.serviceType, 0);
       EXPECT_EQ(c.video, 8191);
       EXPECT_EQ(c.audio, 656);
     }},
    {"television without video and audio", {{75, "0000"}, {79, "0000"}}, vrx::sdx::Reject::None,
     [](const ChannelView& c) {
       EXPECT_EQ(c.tv, 1);
       EXPECT_EQ(c.serviceType, 1);
       EXPECT_EQ(c.video, 8191);
       EXPECT_EQ(c.audio, 8191);
     }},
    {"PIDs", {{75, "0511"}, {79, "0512"}, {83, "0000"}}, vrx::sdx::Reject::None,
     [](const ChannelView& c) {
       EXPECT_EQ(c.video, 511);
       EXPECT_EQ(c.audio, 512);
       EXPECT_EQ(c.pcr, 8191);
     }},
    {"CA code IRDT", {{111, "IRDT"}}, vrx::sdx::Reject::None,
     [](const ChannelView& c) {
       EXPECT_EQ(c.cas, 0x0004);
       EXPECT_EQ(c.scrambled, 1);
     }},
    {"CA code XXXX", {{111, "XXXX"}}, vrx::sdx::Reject::None,
     [](const ChannelView& c) {
       EXPECT_EQ(c.cas, 0);
       EXPECT_EQ(c.scrambled, 1);
     }},
    {"CA code combining systems", {{111, "VINA"}}, vrx::sdx::Reject::None,
     [](const ChannelView& c) { EXPECT_EQ(c.cas, 0x0202); }},
    {"orbit 421 lands on 42.0 E", {{51, "0421"}}, vrx::sdx::Reject::None,
     [](const ChannelView& c) { EXPECT_EQ(c.satellite, kTurk1C); }},
    {"name trimmed", {{43, "  ORF1  "}, {115, "HD\t        "}}, vrx::sdx::Reject::None,
     [](const ChannelView& c) { EXPECT_EQ(c.name, "ORF1  HD"); }},
    {"CA code RAS_", {{111, "RAS_"}}, vrx::sdx::Reject::Ras, nullptr},
    {"stream kind MPG1", {{29, "MPG1"}}, vrx::sdx::Reject::StreamKind, nullptr},
    {"zero frequency", {{33, "000000000"}}, vrx::sdx::Reject::Frequency, nullptr},
    {"zero symbol rate", {{69, "00000"}}, vrx::sdx::Reject::SymbolRate, nullptr},
    {"polarisation 5", {{42, "5"}}, vrx::sdx::Reject::Polarisation, nullptr},
    {"service kind D", {{28, "D"}}, vrx::sdx::Reject::ServiceKind, nullptr},
    {"no separator", {{105, " "}}, vrx::sdx::Reject::MarkOrSeparator, nullptr},
};

TEST_F(SdxImportTest, SingleRecords) {
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    vrx::resetEngineState();
    document.newDatabase();
    const auto record = patched(c.patches);
    EXPECT_EQ(vrx::sdx::importRecord(record), c.expected);
    EXPECT_EQ(VRX_GetChannelCount(), c.expected == vrx::sdx::Reject::None ? 1 : 0);
    EXPECT_EQ(VRX_GetSatelliteCount(0), 81);
    if (c.check && VRX_GetChannelCount() == 1) c.check(ChannelView::last());
  }
}

TEST_F(SdxImportTest, RecordsOnNeighbouringFrequenciesShareATransponder) {
  const int32_t before = VRX_GetTransponderCount();
  ASSERT_EQ(VRX_ImportSdxRecord(patched({{33, "011303000"}, {87, "00001"}}).data()), 0);
  const int32_t tp = ChannelView::last().transponder;
  ASSERT_EQ(VRX_ImportSdxRecord(patched({{33, "011303800"}, {87, "00002"}}).data()), 0);
  EXPECT_EQ(ChannelView::last().transponder, tp);
  EXPECT_EQ(VRX_GetChannelCount(), 2);
  // 1200 kHz away is another transponder.
  ASSERT_EQ(VRX_ImportSdxRecord(patched({{33, "011304500"}, {87, "00003"}}).data()), 0);
  EXPECT_NE(ChannelView::last().transponder, tp);
  EXPECT_LE(VRX_GetTransponderCount(), before + 2);
}

TEST_F(SdxImportTest, NewOrbitCreatesASatelliteWithItsExtraTransponder) {
  ASSERT_EQ(VRX_ImportSdxRecord(patched({{10, "Eutel 2F   "}, {51, "0999"}}).data()), 0);
  ASSERT_EQ(VRX_GetSatelliteCount(0), 82);
  EXPECT_EQ(VRX_GetSatelliteName(81), "Eutel 2F   ");
  EXPECT_EQ(VRX_GetSatelliteOrbit(81), 999);
  std::set<uint32_t> frequencies;
  for (int32_t tp = 0; tp < VRX_GetTransponderCount(); ++tp) {
    if (VRX_GetTransponderSatellite(tp) == 81) frequencies.insert(VRX_GetTransponderFreq(tp));
  }
  EXPECT_EQ(frequencies, (std::set<uint32_t>{4000000, 11303000}));
  EXPECT_EQ(ChannelView::last().satellite, 81);
}

TEST_F(SdxImportTest, MatchingChannelIsUpdatedAndOnlyAPlaceholderNameReplaced) {
  ASSERT_EQ(VRX_ImportSdxRecord(patched({}).data()), 0);
  const int32_t ch = VRX_GetLastChannel();
  const int32_t other = VRX_FindOrAddNetwork("Other");
  VRX_SetChannelNetwork(ch, other);

  // A real name stays; PIDs and the network follow the list.
  ASSERT_EQ(VRX_ImportSdxRecord(patched({{43, "RENAMED "}, {75, "0160"}}).data()), 0);
  EXPECT_EQ(VRX_GetChannelCount(), 1);
  auto c = ChannelView::last();
  EXPECT_EQ(c.slot, ch);
  EXPECT_EQ(c.name, "ORF1 HD");
  EXPECT_EQ(c.video, 160);
  EXPECT_EQ(c.network, 0);

  // The placeholder "CH <service id>" is replaced by the list's name.
  int32_t video, audio, pcr;
  VRX_GetChannelPids(ch, &video, &audio, &pcr);
  ASSERT_EQ(VRX_SetChannelNamePids(ch, "CH 4911", video, audio, pcr), 0);
  ASSERT_EQ(VRX_ImportSdxRecord(patched({{43, "RENAMED "}}).data()), 0);
  EXPECT_EQ(ChannelView::last().name, "RENAMED");
  EXPECT_EQ(VRX_GetChannelCount(), 1);
}

TEST_F(SdxImportTest, FullSatelliteTableRejectsANewOrbit) {
  for (int32_t orbit = 2000; VRX_GetSatelliteCount(0) < 98; ++orbit) ASSERT_EQ(VRX_AppendSatellite(orbit, "Filler"), 0);
  const auto record = patched({{51, "0999"}});
  EXPECT_EQ(vrx::sdx::importRecord(record), vrx::sdx::Reject::TableFull);
  EXPECT_EQ(VRX_ImportSdxRecord(record.data()), -1);
  EXPECT_EQ(VRX_GetChannelCount(), 0);
  // A known orbit still imports.
  EXPECT_EQ(VRX_ImportSdxRecord(patched({}).data()), 0);
}

TEST_F(SdxImportTest, ListReportsProgressAndCountsEveryRecord) {
  std::vector<uint8_t> list;
  for (int sid = 1; sid <= 10; ++sid) {
    char id[6];
    std::snprintf(id, sizeof id, "%05d", sid);
    const auto record = patched({{87, id}, {28, sid == 10 ? "D" : "T"}});
    list.insert(list.end(), record.begin(), record.end());
  }
  ASSERT_EQ(list.size(), 1280u);
  list.insert(list.end(), {'S', 'A', 'T'});  // part of a record
  std::vector<std::pair<size_t, size_t>> steps;
  const auto summary = vrx::sdx::importList(list, [&](size_t done, size_t total) { steps.emplace_back(done, total); });
  EXPECT_EQ(summary.records, 10u);
  EXPECT_EQ(summary.used, 9u);
  EXPECT_EQ(summary.rejected[size_t(vrx::sdx::Reject::ServiceKind)], 1u);
  EXPECT_EQ(summary.rejectedTotal(), 1u);
  EXPECT_EQ(summary.trailingBytes, 3u);
  ASSERT_EQ(steps.size(), 10u);
  EXPECT_EQ(steps.back(), (std::pair<size_t, size_t>{10, 10}));
  EXPECT_EQ(VRX_GetChannelCount(), 9);
}

// Records that cannot be read or that carry values outside their fields are
// counted under their reason; records that match an existing channel are
// told apart from those that added one.
TEST_F(SdxImportTest, SummaryCountsAddedUpdatedAndEveryRejectedRecord) {
  const auto line = [](const std::vector<sdxtest::Patch>& patches) {
    const auto record = patched(patches);
    return std::string(record.begin(), record.begin() + 127);
  };
  const std::string list = line({{87, "00001"}}) + "\n" + line({{87, "00002"}}) + "\n" +
                           line({{87, "00001"}, {43, "Renamed "}}) + "\n" +  // same tp and sid: update
                           line({{51, "9999"}}) + "\n" + line({{51, "-123"}}) + "\n" + line({{87, "66536"}}) +
                           line({{87, "00003"}}) + "\n";  // two records on one line
  const auto summary = vrx::sdx::importList(std::vector<uint8_t>(list.begin(), list.end()));
  EXPECT_EQ(summary.records, 7u);
  EXPECT_EQ(summary.used, 3u);
  EXPECT_EQ(summary.updated, 1u);
  EXPECT_EQ(summary.added(), 2u);
  EXPECT_EQ(summary.rejected[size_t(vrx::sdx::Reject::Orbit)], 2u);
  EXPECT_EQ(summary.rejected[size_t(vrx::sdx::Reject::ServiceId)], 1u);
  EXPECT_EQ(summary.rejected[size_t(vrx::sdx::Reject::Merged)], 1u);
  EXPECT_EQ(summary.used + summary.rejectedTotal(), summary.records);
  EXPECT_EQ(VRX_GetChannelCount(), 2);
  EXPECT_EQ(VRX_GetSatelliteCount(0), 81);  // no satellite from a bad orbit
}

// The version-105 list holds UTF-8 names; the database keeps Latin-1.
TEST_F(SdxImportTest, Utf8NamesOfAVersion105ListAreStoredInLatin1) {
  const std::string path = vrx::test::sdxSample(vrx::test::kSdxAstra105);
  if (path.empty()) GTEST_SKIP() << "real SatCoDx lists not found beside the checkout";
  vrx::sdx::importList(testsupport::readBytes(path));
  std::set<std::string> names;
  for (const auto& row : vrx::dblists::rows(vrx::dblists::ListKind::Tv)) {
    EXPECT_EQ(row.text.find('\xC3'), std::string::npos) << row.text;
    names.insert(row.text);
  }
  EXPECT_TRUE(names.count("WDR K\xF6ln")) << "WDR K\xF6ln";
  EXPECT_TRUE(names.count("MDR Th\xFCringen")) << "MDR Th\xFCringen";
}

// The 103 lists hold single-byte names: they are stored byte for byte.
TEST_F(SdxImportTest, NamesOfVersion103ListsAreStoredByteForByte) {
  const std::string path = vrx::test::sdxSample(vrx::test::kSdxAstra103);
  if (path.empty()) GTEST_SKIP() << "real SatCoDx lists not found beside the checkout";
  vrx::sdx::importList(testsupport::readBytes(path));
  std::set<std::string> names;
  for (const auto& row : vrx::dblists::rows(vrx::dblists::ListKind::Tv)) names.insert(row.text);
  EXPECT_TRUE(names.count("SAT.1 Gold \xD6sterrei")) << "SAT.1 Gold \xD6sterrei";
}

// Line ends mixed by a device or a transfer: a lone CR where an LF belongs
// must neither join two records nor lose one.
TEST_F(SdxImportTest, RealListWithStrayCarriageReturnsLosesNoRecord) {
  const std::string path = vrx::test::sdxSample(vrx::test::kSdxTurksat103);
  if (path.empty()) GTEST_SKIP() << "real SatCoDx lists not found beside the checkout";
  auto list = testsupport::readBytes(path);
  size_t lineEnds = 0;
  for (auto& byte : list) {
    if (byte == '\n' && ++lineEnds % 7 == 0) byte = '\r';
  }
  const auto summary = vrx::sdx::importList(list);
  EXPECT_EQ(summary.records, 534u);
  EXPECT_EQ(summary.used, 222u);
  EXPECT_EQ(summary.rejected[size_t(vrx::sdx::Reject::Merged)], 0u);
  EXPECT_EQ(summary.used + summary.rejectedTotal(), summary.records);
}

// A digest of the database file that `document` saves (64-bit FNV-1a).
uint64_t savedDigest(DatabaseFile& document) {
  testsupport::TempDir dir;
  const std::string path = dir.file("imported.bin");
  EXPECT_TRUE(document.save(path));
  uint64_t digest = 0xcbf29ce484222325u;
  for (const uint8_t byte : testsupport::readBytes(path)) digest = (digest ^ byte) * 0x100000001b3u;
  return digest;
}

// Lists whose names name no character table import byte for byte as they
// always did: the digests are those of the database files saved after
// importing each list into a new database before names were read by their
// character tables.
TEST_F(SdxImportTest, ListsWithoutCharacterTablesGiveTheSameDatabaseAsBefore) {
  const std::pair<const char*, uint64_t> lists[] = {
      {vrx::test::kSdxAstra103, 0xcc5d1820de55831au},
      {vrx::test::kSdxAstra105, 0x26e05b491b7d21e0u},
  };
  for (const auto& [file, digest] : lists) {
    SCOPED_TRACE(file);
    const std::string path = vrx::test::sdxSample(file);
    if (path.empty()) GTEST_SKIP() << "real SatCoDx lists not found beside the checkout";
    vrx::resetEngineState();
    document.newDatabase();
    const auto summary = vrx::sdx::importList(testsupport::readBytes(path));
    EXPECT_EQ(summary.names.tableNames, 0u);
    EXPECT_EQ(savedDigest(document), digest) << std::hex << savedDigest(document);
  }
}

// The channel names of a list as its columns hold them, with the selector of
// the Turkish table (0x05) taken off: the bytes the database must get, since
// the list's names use no letter that ISO 8859-9 and Latin-1 place apart.
std::multiset<std::string> tvNamesWithoutSelector(const std::vector<uint8_t>& list) {
  std::multiset<std::string> names;
  const std::string text(list.begin(), list.end());
  for (size_t start = 0, end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
    const std::string line = text.substr(start, end - start);
    if (line.rfind("SATCODX", 0) != 0 || line[28] != 'T' || line.compare(29, 4, "MPG2") != 0) continue;
    std::string name = line.substr(43, 8) + line.substr(115, 11);
    name = name.substr(0, name.find('\0'));
    if (name[0] == '\x05') name.erase(0, 1);
    name.erase(name.find_last_not_of(' ') + 1);
    const size_t first = name.find_first_not_of(' ');
    names.insert(first == std::string::npos ? std::string() : name.substr(first));
  }
  return names;
}

// The Turkish list's names that start with the selector of ISO 8859-9 lose
// it, so that "TARIM T\xDCRK" is found by its first letters; the list's other
// names are stored as they stand.
TEST_F(SdxImportTest, TurkishNamesLoseTheirCharacterTableSelector) {
  const std::string path = vrx::test::sdxSample(vrx::test::kSdxTurksat103);
  if (path.empty()) GTEST_SKIP() << "real SatCoDx lists not found beside the checkout";
  const auto list = testsupport::readBytes(path);
  const auto summary = vrx::sdx::importList(list);
  std::multiset<std::string> names;
  for (const auto& row : vrx::dblists::rows(vrx::dblists::ListKind::Tv)) {
    EXPECT_EQ(row.text.find_first_of(std::string("\x01\x02\x03\x04\x05\x10\x15\x00", 8)), std::string::npos)
        << row.text;
    names.insert(row.text);
  }
  EXPECT_EQ(names.count("TARIM T\xDCRK"), 1u);
  EXPECT_EQ(names.count("CNN T\xDCRK"), 1u);
  EXPECT_EQ(names, tvNamesWithoutSelector(list));
  EXPECT_EQ(summary.names.tableNames, 18u);  // TV records in MPEG-2 whose name has the selector
  EXPECT_EQ(summary.names.nearestLetters, 0u);
  EXPECT_EQ(summary.names.unknownCharacters, 0u);
  EXPECT_THAT(vrx::sdx::nameConversionNotes(summary),
              testing::ElementsAre("18 names in another character table converted to Latin-1"));
}

// Letters the engine's Latin-1 lacks are counted for the summary, and so are
// characters that become '?'.
TEST_F(SdxImportTest, SummaryCountsLettersStoredAsTheirNearestLatin1Letter) {
  const auto turkish = patched({{43, "\x05\xDE" "AH TV "}, {115, "\xDD\xFD         "}});
  const auto cyrillic = patched({{43, "\x01\xBF\xB5\xE0\xD2\xEB\xD9 "}, {87, "04912"}});
  std::vector<uint8_t> list(turkish.begin(), turkish.end());
  list.insert(list.end(), cyrillic.begin(), cyrillic.end());
  const auto summary = vrx::sdx::importList(list);
  ASSERT_EQ(summary.used, 2u);
  EXPECT_EQ(summary.names.tableNames, 2u);
  EXPECT_EQ(summary.names.nearestLetters, 3u);  // \xDE \xDD \xFD
  EXPECT_EQ(summary.names.unknownCharacters, 6u);
  EXPECT_THAT(vrx::sdx::nameConversionNotes(summary),
              testing::ElementsAre("2 names in another character table converted to Latin-1",
                                   "3 letters that Latin-1 lacks stored as the nearest Latin-1 letter",
                                   "6 characters that Latin-1 cannot hold stored as '?'"));
  std::set<std::string> names;
  for (const auto& row : vrx::dblists::rows(vrx::dblists::ListKind::Tv)) names.insert(row.text);
  EXPECT_THAT(names, testing::ElementsAre("??????", "SAH TV Ii"));
}

struct RealList {
  const char* file;
  size_t stride;
  size_t records;
  size_t used;
  size_t streamKind;
  size_t trailingBytes;
  size_t tvChannels;  // distinct transponder and service id pairs
};

// Expected figures come from reading the lists' columns: service kind at 28,
// stream kind at 29, the line length and the bytes after the last line.
const RealList kRealLists[] = {
    {"sdx/astra-19.2e-silva-schneider-satcodx103.sdx", 128, 1108, 948, 160, 0, 948},
    {"sdx/astra-19.2e-telefunken-satcodx105.sdx", 133, 737, 337, 400, 931, 272},
    {"sdx/turksat-42e-vestel-satcodx103.sdx", 129, 534, 222, 312, 1, 222},
};

TEST_F(SdxImportTest, RealLists) {
  for (const auto& list : kRealLists) {
    SCOPED_TRACE(list.file);
    const std::string path = testsupport::sharedDataFile(list.file);
    if (path.empty()) GTEST_SKIP() << "real SatCoDx lists not found beside the checkout";
    vrx::resetEngineState();
    document.newDatabase();
    const auto summary = vrx::sdx::importList(testsupport::readBytes(path));
    EXPECT_EQ(summary.stride, list.stride);
    EXPECT_EQ(summary.records, list.records);
    EXPECT_EQ(summary.used, list.used);
    EXPECT_EQ(summary.rejected[size_t(vrx::sdx::Reject::StreamKind)], list.streamKind);
    EXPECT_EQ(summary.rejectedTotal(), list.streamKind);
    EXPECT_EQ(summary.trailingBytes, list.trailingBytes);
    EXPECT_EQ(vrx::dblists::rows(vrx::dblists::ListKind::Tv).size(), list.tvChannels);
    EXPECT_EQ(vrx::dblists::rows(vrx::dblists::ListKind::Radio).size(), 0u);
    EXPECT_EQ(VRX_GetSatelliteCount(0), 81);
  }
}

// Every real list marks its radio services "MPG1": asked for, they are
// taken as radio channels, the television channels stay as they were, and
// only the other stream kinds are still rejected.
TEST_F(SdxImportTest, RealListsGiveTheirMpeg1RadioWhenAsked) {
  for (const auto& list : kRealLists) {
    SCOPED_TRACE(list.file);
    const std::string path = testsupport::sharedDataFile(list.file);
    if (path.empty()) GTEST_SKIP() << "real SatCoDx lists not found beside the checkout";
    const std::vector<uint8_t> bytes = testsupport::readBytes(path);
    const size_t marked = vrx::sdx::countMpeg1Radio(bytes);
    EXPECT_GT(marked, 0u);
    vrx::resetEngineState();
    document.newDatabase();
    const auto summary = vrx::sdx::importList(bytes, {}, {.acceptMpeg1Radio = true});
    EXPECT_EQ(summary.used, list.used + marked);
    EXPECT_EQ(summary.rejected[size_t(vrx::sdx::Reject::StreamKind)], list.streamKind - marked);
    EXPECT_EQ(vrx::dblists::rows(vrx::dblists::ListKind::Tv).size(), list.tvChannels);
    EXPECT_EQ(vrx::dblists::rows(vrx::dblists::ListKind::Radio).size() + summary.updated, marked + (list.used - list.tvChannels));
    // The kinds taken are named beside what is still rejected for its kind.
    const std::vector<std::string> details = vrx::sdx::detailLines(summary);
    if (list.streamKind > marked) {
      ASSERT_FALSE(details.empty());
      EXPECT_NE(details[0].find("(stream kinds taken: \"MPG2\", \"____\", \"MPG1\" radio)"), std::string::npos)
          << details[0];
    }
    std::cout << list.file << ": " << marked << " MPG1 radio, " << summary.used << " used, "
              << vrx::dblists::rows(vrx::dblists::ListKind::Radio).size() << " radio channels\n";
  }
}

}  // namespace

}  // namespace vrx
