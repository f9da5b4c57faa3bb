// sattune-cli apply-order: a settings file put back into another one's
// order, with its groups when asked, and refusals that write nothing.
#include <gtest/gtest.h>

#include "common/test_support/test_support.h"
#include "settings_store/channel_item.h"
#include "settings_store/group_item.h"
#include "settings_store/group_kind.h"
#include "settings_store/satellite_item.h"
#include "settings_store/satellite_store.h"
#include "settings_store/settings_file.h"
#include "settings_store/transponder_item.h"

namespace {

// Runs the built sattune-cli from SUITE_BIN_DIR, so the test checks the real exit codes and output
// streams.
testsupport::CommandRun Cli(const std::string& args) {
  return testsupport::runCommand(std::string(SUITE_BIN_DIR) + "/sattune-cli " + args);
}

// The reference: Erste, Zweite (in the group Sport, locked), Dritte. The
// document: the same channels backwards, no group, nothing locked.
void WriteFiles(const std::string& reference, const std::string& document) {
  settings::TSatelliteStore store;
  store.Clear();
  settings::TSatelliteItem* sat = store.AddSatellite("Astra");
  settings::TTransponderItem* tp = store.AddTransponder(sat);
  tp->Frequency = 11778;
  tp->SymbolRate = 27500;
  const char* names[] = {"Erste", "Zweite", "Dritte"};
  // Counting sid down from 3 adds Dritte, Zweite, Erste with service ids 3, 2, 1, so the document
  // holds the channels backwards.
  for (int sid = 3; sid >= 1; --sid) store.AddChannel(names[sid - 1], tp)->ServiceId = sid;
  // The document is saved here, before the reorder, lock and group below. SaveSettingsFile returns
  // an error that is empty on success, hence ASSERT_FALSE.
  ASSERT_FALSE(settings::SaveSettingsFile(store, document));
  // Reversing the three channels gives Erste, Zweite, Dritte, the reference's order.
  std::vector<settings::TChannelItem*> order = {store.GetChannel(2), store.GetChannel(1), store.GetChannel(0)};
  ASSERT_TRUE(store.ReorderChannels(order));
  // After the reorder, index 1 is Zweite, the channel that the reference locks and puts in Sport.
  store.GetChannel(1)->Locked = 1;
  store.AddGroup("Sport", settings::GroupUser)->AppendChannel(store.GetChannel(1), true);
  ASSERT_FALSE(settings::SaveSettingsFile(store, reference));
}

TEST(SattuneCliApplyOrder, TakesTheReferencesOrderAndGroups) {
  testsupport::TempDir dir;
  const std::string reference = dir.file("reference.tcd"), document = dir.file("document.tcd");
  WriteFiles(reference, document);
  const std::string copy = dir.file("copy.tcd");
  const auto plain = Cli("apply-order " + document + " " + reference + " -o " + copy);
  ASSERT_EQ(plain.exitCode, 0) << plain.err;
  // All 3 channels share one transponder and keep their service ids, so all match that way.
  // Reversing three channels leaves the middle one in place, so 2 moved.
  EXPECT_EQ(plain.out, reference + ": 3 matched by transponder and service id, 0 by name, 0 not matched; 2 moved\n" +
                           copy + ": settings file saved in the reference's order\n");

  // Without -o the document itself is rewritten. With --favourites it takes the group and the
  // lock, so its bytes must equal the reference's.
  const auto withGroups = Cli("apply-order " + document + " " + reference + " --favourites");
  ASSERT_EQ(withGroups.exitCode, 0) << withGroups.err;
  EXPECT_TRUE(testsupport::readBytes(document) == testsupport::readBytes(reference))
      << "the group made and the lock taken give the reference's bytes";
}

TEST(SattuneCliApplyOrder, RefusalsWriteNothing) {
  testsupport::TempDir dir;
  const std::string reference = dir.file("reference.tcd"), document = dir.file("document.tcd");
  WriteFiles(reference, document);
  testsupport::writeText(dir.file("list.csv"), "Position,No.,Name,Satellite,Frequency,Polarisation,Service id\r\n");
  testsupport::writeText(dir.file("short.tcd"), "xx");
  const auto before = testsupport::readBytes(document);
  struct Case {
    std::string file;
    std::string args;
    std::string error;
  };
  // The cases are a missing reference, a CSV reference with --favourites, a reference too short to
  // read, and a document too short to read.
  const Case cases[] = {
      {document, dir.file("nothing.tcd"), "nothing.tcd"},
      {document, dir.file("list.csv") + " --favourites", "a settings channel table keeps no favourite groups"},
      {document, dir.file("short.tcd"), "short.tcd"},
      {dir.file("short.tcd"), reference, "short.tcd"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args);
    const auto run = Cli("apply-order " + c.file + " " + c.args);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find(c.error), std::string::npos) << run.err;
    // After each refusal the document's bytes are unchanged, proving that nothing was written.
    EXPECT_TRUE(testsupport::readBytes(document) == before);
  }
}

}  // namespace
