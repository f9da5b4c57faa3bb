// dabra-cli apply-order: a database put back into a reference's order, the
// counts printed, and references it refuses without writing anything.
#include <gtest/gtest.h>

#include "common/test_support/test_support.h"
#include "db_engine/channel_csv.h"
#include "db_engine/database_file.h"
#include "db_engine/test_support/engine_setup.h"
#include "db_engine/vrx_database.h"
#include "db_engine/vrx_edit.h"
#include "db_engine/vrx_state.h"

namespace {

// Runs the built dabra-cli from SUITE_BIN_DIR as a separate process, so exit code, standard output
// and standard error are all checked.
testsupport::CommandRun cli(const std::string& args) {
  return testsupport::runCommand(std::string(SUITE_BIN_DIR) + "/dabra-cli " + args);
}

// Three TV channels and a radio channel on one transponder, the reference
// locked on its second channel; the document has the TV list in another
// order and nothing locked.
struct Files {
  // The reference and document files live in the temporary directory, declared first so it exists
  // before they are named.
  testsupport::TempDir dir;
  std::string reference = dir.file("reference.bin");
  std::string document = dir.file("document.bin");

  // Builds the engine state directly, saving the reference and its CSV while channel 1 is locked,
  // then unlocks it and moves slot 2 to slot 0 before saving the document; shifting those three TV
  // channels is what apply-order later reports as "3 moved".
  Files() {
    vrx::resetEngineState();
    vrx::test::blankDatabase();
    vrx::VRX_AppendSatellite(192, "Astra");
    vrx::VRX_SetSatelliteLnb(0, 9750, 10600, 0, 0, 0, 1, 1, 0, 1, 0, 0, 1);
    const int32_t tp = vrx::VRX_AddTransponder({0, 11000000, 1, 27500, 0});
    int32_t sid = 1;
    for (const char* name : {"Erste", "Zweite", "Dritte"})
      vrx::VRX_AddChannel(0, tp, name, 100, 101, 100, 1, sid++, 0, 0, "", 1);
    vrx::VRX_AddChannel(0, tp, "Jazz", 0, 201, 201, 0, sid++, 0, 0, "", 1);
    vrx::VRX_SetChannelLock(1, 1);
    vrx::DatabaseFile file;
    EXPECT_TRUE(file.save(reference).ok);
    testsupport::writeText(dir.file("reference.csv"), vrx::channel_csv::exportText());
    vrx::VRX_SetChannelLock(1, 0);
    vrx::VRX_MoveChannel(2, 0);
    EXPECT_TRUE(file.save(document).ok);
  }
};

// Three runs: to a copy with -o, leaving the document's bytes unchanged; in place with
// --favourites, which makes the document byte-for-byte the reference, lock included; and from the
// CSV export, which matches all four channels but carries no lock.
TEST(DabraCliApplyOrder, TakesTheReferencesOrderAndPrintsTheCounts) {
  Files files;
  const auto before = testsupport::readBytes(files.document);
  const std::string copy = files.dir.file("copy.bin");
  const auto elsewhere = cli("apply-order " + files.document + " " + files.reference + " -o " + copy);
  ASSERT_EQ(elsewhere.exitCode, 0) << elsewhere.err;
  EXPECT_EQ(elsewhere.out, files.reference +
                               ": 4 matched by transponder and service id, 0 by name, 0 not matched; 3 moved\n" + copy +
                               ": database saved in the reference's order\n");
  EXPECT_TRUE(testsupport::readBytes(files.document) == before) << "-o leaves the document as it is";

  // In place, with the favourites: the reference's bytes, lock and all.
  const auto inPlace = cli("apply-order " + files.document + " " + files.reference + " --favourites");
  ASSERT_EQ(inPlace.exitCode, 0) << inPlace.err;
  EXPECT_NE(inPlace.out.find("1 took the reference's favourites and flags"), std::string::npos) << inPlace.out;
  EXPECT_TRUE(testsupport::readBytes(files.document) == testsupport::readBytes(files.reference));

  // The exported table gives the order but not the lock.
  const auto fromTable = cli("apply-order " + files.document + " " + files.dir.file("reference.csv") + " -o " + copy);
  ASSERT_EQ(fromTable.exitCode, 0) << fromTable.err;
  EXPECT_NE(fromTable.out.find("4 matched by transponder and service id"), std::string::npos);
}

// Each refused reference must exit with code 1, name the file in its error and leave the
// document's bytes unchanged; the last case passes the document as its own reference.
TEST(DabraCliApplyOrder, RefusedReferencesWriteNothing) {
  Files files;
  testsupport::writeText(files.dir.file("notes.txt"), "nothing to see\n");
  struct Case {
    std::string args;
    std::string error;
  };
  const Case cases[] = {
      {files.dir.file("missing.bin"), "missing.bin"},
      {files.dir.file("notes.txt"), "notes.txt: is not a database (.bin), a SatCoDx list"},
      {files.dir.file("reference.csv") + " --favourites",
       "reference.csv: a database channel table keeps no favourite groups or flags"},
      {files.document, "document.bin"},
  };
  const auto before = testsupport::readBytes(files.document);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args);
    const auto run = cli("apply-order " + files.document + " " + c.args);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find(c.error), std::string::npos) << run.err;
    EXPECT_TRUE(testsupport::readBytes(files.document) == before);
  }
}

}  // namespace
