/*
 * Tests for the export of the engine's database as C header text: satellite labels, transponder
 * table rows, PID arrays grouped by satellite, and the export calls that write these texts to
 * files. Each fixture test resets the engine, creates a new database, edits it through the VRX_
 * calls and then compares the generated text exactly. The export tests also check the returned row
 * counts, that a written file matches the text, and that a failure reports the path.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "db_engine/database_file.h"
#include "db_engine/header_export.h"
#include "common/test_support/test_support.h"
#include "db_engine/vrx_database.h"
#include "db_engine/vrx_edit.h"
#include "db_engine/vrx_state.h"

namespace vrx {

namespace {

// Slots of built-in satellites in a new database; tests use them to find transponders and to add
// channels.
constexpr int32_t kAstra = 13;     // built-in "Astra1"
constexpr int32_t kEutel = 19;     // built-in "Eutel2F3"
constexpr int32_t kKoreasat = 49;  // built-in "Koreasat3"

// Labels are upper-cased, characters other than letters and digits become '_', and the result is
// padded with spaces or cut to 11 characters: "PanamSat12XY" gives "PANAMSAT12X". A trailing '_'
// from "Sirius_" is dropped, and "?" gives only padding.
TEST(HeaderExportLabel, BuildsIdentifierLikeLabels) {
  struct Case {
    const char* name;
    const char* label;
    const char* trimmed;
  };
  const Case cases[] = {
      {"Eutel 2F/3", "EUTEL_2F_3 ", "EUTEL_2F_3"},
      {"KOREASAT3", "KOREASAT3  ", "KOREASAT3"},
      {"Koreasat3", "KOREASAT3  ", "KOREASAT3"},
      {"?", "           ", ""},
      {"Nss703", "NSS703     ", "NSS703"},
      {"Arab2/3A", "ARAB2_3A   ", "ARAB2_3A"},
      {"A.Bird1", "A_BIRD1    ", "A_BIRD1"},
      {"Sirius_", "SIRIUS     ", "SIRIUS"},
      {"T\xFCrksat 4A", "T_RKSAT_4A ", "T_RKSAT_4A"},
      {"PanamSat12XY", "PANAMSAT12X", "PANAMSAT12X"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(vrx::header_export::satelliteLabel(c.name), c.label);
    // The trimmed form is the padded label without its trailing spaces.
    EXPECT_EQ(vrx::header_export::trimmedSatelliteLabel(c.name), c.trimmed);
  }
}

class HeaderExportTest : public testing::Test {
 protected:
  void SetUp() override {
    // The reset comes before newDatabase so that no test sees state left by an earlier one.
    vrx::resetEngineState();
    document.newDatabase();
  }

  // Returns the lowest transponder slot on the satellite, or -1 when it has none.
  static int32_t firstTransponderOf(int32_t sat) {
    for (int32_t tp = 0; tp < VRX_GetTransponderCount(); ++tp) {
      if (VRX_GetTransponderSatellite(tp) == sat) return tp;
    }
    return -1;
  }

  // Leaves only the given transponders valid.
  static void keepOnlyTransponders(std::initializer_list<int32_t> keep) {
    // An empty list invalidates every transponder.
    for (int32_t tp = 0; tp < VRX_GetTransponderCount(); ++tp) {
      if (std::find(keep.begin(), keep.end(), tp) == keep.end()) VRX_DeleteTransponderServices(tp, 0);
    }
  }

  // PIDs follow the service id: sid 1 gives 101, 201 and 301. A nonzero CA value also marks the
  // channel as scrambled.
  static void addChannel(int32_t sat, int32_t tp, int32_t sid, int32_t cas) {
    ASSERT_GE(VRX_AddChannel(sat, tp, "Channel", 100 + sid, 200 + sid, 300 + sid, 1, sid, cas != 0, cas, "", 1), 0);
  }

  DatabaseFile document;
  testsupport::TempDir dir;
};

// Renaming the Eutel slot changes its label to EUTEL_2F_3. Polarisation 1 is written as
// VRX_polar_H and 0 as VRX_polar_V.
TEST_F(HeaderExportTest, TransponderLinesOfValidTranspondersInSlotOrder) {
  ASSERT_EQ(VRX_EditSatellite(kEutel, 215, "Eutel 2F/3"), 0);
  const int32_t eutel = firstTransponderOf(kEutel);
  const int32_t korea = firstTransponderOf(kKoreasat);
  // The expected text lists Eutel first, so this relies on rows coming in slot order.
  ASSERT_LT(eutel, korea);
  ASSERT_EQ(VRX_EditTransponder(eutel, 12000000, 1, 27500, 0), 0);
  ASSERT_EQ(VRX_EditTransponder(korea, 11862000, 0, 21300, 0), 0);
  keepOnlyTransponders({eutel, korea});

  EXPECT_EQ(vrx::header_export::transponderTableText(),
            "\t{12000000, 27500,  EUTEL_2F_3 ,\tVRX_polar_H, VRX_tuner_satellite, 0, },\r\n"
            "\t{11862000, 21300,  KOREASAT3  ,\tVRX_polar_V, VRX_tuner_satellite, 0, },\r\n");

  // With no valid transponder, the text is empty.
  keepOnlyTransponders({});
  EXPECT_EQ(vrx::header_export::transponderTableText(), "");
}

// A new array opens whenever the satellite changes from one channel to the next. Astra appears
// twice because the Koreasat run splits its channels. Rows show the frequency in MHz: 11862000 /
// 1000 = 11862.
TEST_F(HeaderExportTest, PidArraysFollowRunsOfChannelsOnOneSatellite) {
  const int32_t astra = firstTransponderOf(kAstra);
  const int32_t korea = firstTransponderOf(kKoreasat);
  ASSERT_EQ(VRX_EditTransponder(astra, 11862000, 1, 27500, 0), 0);
  addChannel(kAstra, astra, 1, 0x0012);
  addChannel(kAstra, astra, 2, 0);
  addChannel(kAstra, astra, 3, 0);
  addChannel(kKoreasat, korea, 4, 0);
  addChannel(kKoreasat, korea, 5, 0);
  addChannel(kAstra, astra, 6, 0);
  addChannel(kAstra, astra, 7, 0);
  ASSERT_EQ(VRX_DeleteChannel(6, 0), 0);  // not in use: left out
  // Koreasat's frequency comes from the built-in database, so its rows are formatted at run time.
  const unsigned korea_mhz = VRX_GetTransponderFreq(korea) / 1000;
  char koreaRows[160];
  std::snprintf(koreaRows, sizeof koreaRows,
                "\t{ %5u,     4,  104,  204,  304, 0x0000 },\r\n\t{ %5u,     5,  105,  205,  305, 0x0000 },\r\n",
                korea_mhz, korea_mhz);

  EXPECT_EQ(vrx::header_export::pidTableText(),
            std::string("\r\nconst INIT_CH_PID_BUF init_ch_pid_ASTRA1[] = {\r\n"
                        "\t{ 11862,     1,  101,  201,  301, 0x0012 },\r\n"
                        "\t{ 11862,     2,  102,  202,  302, 0x0000 },\r\n"
                        "\t{ 11862,     3,  103,  203,  303, 0x0000 },\r\n"
                        "};\r\n\r\nconst INIT_CH_PID_BUF init_ch_pid_KOREASAT3[] = {\r\n") +
                koreaRows +
                "};\r\n\r\nconst INIT_CH_PID_BUF init_ch_pid_ASTRA1[] = {\r\n"
                "\t{ 11862,     6,  106,  206,  306, 0x0000 },\r\n"
                "};\r\n");
}

// Channels on satellite slot 99 give an empty array name.
TEST_F(HeaderExportTest, ChannelsOnTheSmatvSlotGetAnEmptyLabel) {
  const int32_t tp = VRX_AddTransponder({99, 1000000, 1, 6900, 0});
  ASSERT_GE(tp, 0);
  addChannel(99, tp, 9, 0);
  EXPECT_THAT(vrx::header_export::pidTableText(), testing::StartsWith("\r\nconst INIT_CH_PID_BUF init_ch_pid_[] = {\r\n"));
}

// The closing line is written even when no array was opened.
TEST_F(HeaderExportTest, NoChannelInUseGivesOnlyTheClosingLine) {
  EXPECT_EQ(vrx::header_export::pidTableText(), "};\r\n");
}

// An export without rows is still written as specified; the row count lets
// the caller say why the file is (nearly) empty.
TEST_F(HeaderExportTest, ExportsTellHowManyRowsTheyWrote) {
  const int32_t astra = firstTransponderOf(kAstra);
  // No rows, although the file still holds the closing line.
  EXPECT_EQ(vrx::header_export::exportPidTable(dir.file("pid.h")).rows, 0u);
  addChannel(kAstra, astra, 1, 0);
  addChannel(kAstra, astra, 2, 0);
  EXPECT_EQ(vrx::header_export::exportPidTable(dir.file("pid.h")).rows, 2u);

  keepOnlyTransponders({astra});
  // One valid transponder gives one row.
  EXPECT_EQ(vrx::header_export::exportTransponderTable(dir.file("tp.h")).rows, 1u);
  keepOnlyTransponders({});
  const auto empty = vrx::header_export::exportTransponderTable(dir.file("tp.h"));
  EXPECT_TRUE(empty.ok);
  EXPECT_EQ(empty.rows, 0u);
}

TEST_F(HeaderExportTest, ExportsAreWrittenWholeOrNotAtAll) {
  ASSERT_TRUE(vrx::header_export::exportPidTable(dir.file("pid.h")).ok);
  // With no channels, the PID file holds only the 4-byte closing line.
  EXPECT_EQ(testsupport::readBytes(dir.file("pid.h")), (std::vector<uint8_t>{'}', ';', '\r', '\n'}));
  ASSERT_TRUE(vrx::header_export::exportTransponderTable(dir.file("tp.h")).ok);
  EXPECT_EQ(testsupport::readBytes(dir.file("tp.h")).size(), vrx::header_export::transponderTableText().size());

  // Writing into a folder that does not exist fails, and the error names the path.
  const auto failed = vrx::header_export::exportTransponderTable(dir.file("missing/tp.h"));
  EXPECT_FALSE(failed.ok);
  EXPECT_THAT(failed.error, testing::HasSubstr(dir.file("missing/tp.h")));
}

}  // namespace

}  // namespace vrx
