#include "settings_store/store_prompter.h"

#include <gtest/gtest.h>

#include "platform/scripted_prompter.h"

namespace settings {
namespace {

using platform::ScriptedPrompter;

TEST(StorePrompter, TheStoresMessagesArePlainBoxesTitledWithTheApplication) {
  ScriptedPrompter prompter;
  TSatelliteStore store;
  store.SetMessageReporter(ReporterOnto(prompter));
  store.Clear();
  TTransponderItem* tp = store.AddTransponder(store.AddSatellite("A"));
  TChannelItem* radio = store.AddChannel("Jazz", tp);
  radio->ServiceType = 1;
  store.GetGroup(GroupRadio)->AppendChannel(radio, false);
  // Filing it again under its type group is refused while the operation
  // goes on: the store shows that text itself.
  EXPECT_EQ(store.AddChannelToGroups(radio), nullptr);

  ASSERT_EQ(prompter.shown().size(), 1u);
  const ScriptedPrompter::Shown& box = prompter.shown()[0];
  EXPECT_EQ(box.what, ScriptedPrompter::Shown::What::Message);
  EXPECT_EQ(box.caption, "Sattune");
  EXPECT_EQ(box.text, "a channel already exist in the group");
  EXPECT_EQ(box.kind, platform::MessageKind::Information);
  EXPECT_TRUE(prompter.scriptDone());
}

}  // namespace
}  // namespace settings
