// Channel > Find Duplicates: the dialog lists the store's groups, choosing a
// channel selects it with its satellite and transponder, and keeping the
// first of each group is one undo step back to the same store.
#include <gtest/gtest.h>

#include <QAction>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTreeView>
#include <QTreeWidget>
#include <functional>
#include <memory>

#include "common/test_support/test_support.h"
#include "gui_common/test_support/window_test_support.h"
#include "platform/scripted_prompter.h"
#include "settings_editor/tests/list_reading.h"
#include "settings_editor/tfform.h"
#include "settings_store/settings_file.h"
#include "settings_store/store_snapshot.h"

using namespace sattune::testing;

namespace {

using guicommon::testing::Child;

// Astra (11836, 12188) and Hotbird (10719). Positions 0 and 2 are one
// service on Astra's second transponder, 3 and 4 one name on Hotbird; 5 has
// 0's name on Hotbird. The user group "Mine" holds 2 and 4.
void WriteSampleFile(const std::string& path) {
  // The store is emptied before anything is added, so the saved file holds only the satellites,
  // transponders, channels and group built below.
  settings::TSatelliteStore store;
  store.Clear();
  settings::TSatelliteItem* astra = store.AddSatellite("Astra");
  settings::TSatelliteItem* hotbird = store.AddSatellite("Hotbird");
  // 11836 carries no channel; it only makes Astra's second transponder row 1 of the transponder
  // list, the row the first test expects selected for ZDF HD.
  store.AddTransponder(astra)->Frequency = 11836;
  settings::TTransponderItem* astra2 = store.AddTransponder(astra);
  astra2->Frequency = 12188;
  settings::TTransponderItem* hotbird1 = store.AddTransponder(hotbird);
  hotbird1->Frequency = 10719;
  // Rows become store positions 0 to 5 in this order, and only Radio X has type 1. ZDF and ZDF HD
  // share astra2 and service id 1; the two Sport rows share a name on Hotbird but not an id; the
  // last ZDF shares only a name with position 0, across satellites, so it joins no group.
  const struct {
    const char* name;
    settings::TTransponderItem* transponder;
    int32_t serviceId;
    uint8_t type;
  } channels[] = {{"ZDF", astra2, 1, 0},     {"Radio X", astra2, 2, 1}, {"ZDF HD", astra2, 1, 0},
                  {"Sport", hotbird1, 3, 0}, {"Sport", hotbird1, 4, 0}, {"ZDF", hotbird1, 5, 0}};
  for (const auto& c : channels) {
    settings::TChannelItem* channel = store.AddChannel(c.name, c.transponder);
    channel->ServiceId = c.serviceId;
    channel->ServiceType = c.type;
    store.AddChannelToGroups(channel);
  }
  settings::TGroupItem* mine = store.AddGroup("Mine", settings::GroupUser);
  // 2 and 4 are the second members of the two duplicate groups, so keeping the first removes
  // channels Mine lists as well, and the undo has to put them back into it for the snapshots to
  // match.
  for (int i : {2, 4}) mine->AppendChannel(store.GetChannel(i), true);
  // A false return is taken as success. ASSERT in a void helper only returns from the helper, so
  // the fixture still goes on to open the path.
  ASSERT_FALSE(settings::SaveSettingsFile(store, path));
}

class FindDuplicatesTest : public ::testing::Test {
 protected:
  FindDuplicatesTest() {
    WriteSampleFile(sample);
    window->OpenFile(sample);
    window->show();
  }

  // Lists are looked up by object name in the main window each time they are asked for.
  QTreeView* list(const char* name) { return Child<QTreeView>(*window, name); }
  // Runs Channel > Find Duplicates with `inDialog` as the user in the dialog.
  void findDuplicates(std::function<void(QDialog&)> inDialog) {
    int runs = 0;
    // The runner takes the place of running the dialog modally: it shows it so clicks land on
    // laid-out widgets, lets inDialog act, and always answers Rejected, so whatever Keep First
    // does must happen inside the dialog, not through its result.
    window->setDialogRunner([&](QDialog& dialog) {
      ++runs;
      dialog.show();
      inDialog(dialog);
      return int(QDialog::Rejected);
    });
    auto* command = Child<QAction>(*window, "MenuFindDuplicates");
    ASSERT_NE(command, nullptr);
    // The command must be reachable from the Channel menu, not only exist as an action.
    ASSERT_TRUE(Child<QMenu>(*window, "MenuChannel")->actions().contains(command));
    command->trigger();
    // Stored after the trigger so a test can see that no dialog ran at all.
    dialogRuns = runs;
  }
  static void click(QTreeWidget* tree, QTreeWidgetItem* item) {
    // Clicks go to the viewport at the centre of the item's visual rectangle, which is given in
    // viewport coordinates.
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(item).center());
  }

  // Members initialise in this order: the directory before the path inside it, the prompter before
  // the window built with it.
  testsupport::TempDir dir;
  std::string sample = dir.file("sample.tcd");
  platform::ScriptedPrompter prompter;
  std::unique_ptr<sattune::TFForm> window = std::make_unique<sattune::TFForm>(prompter);
  int dialogRuns = 0;
};

TEST_F(FindDuplicatesTest, TheDialogListsTheGroupsAndSelectsTheChannelWithItsSatelliteAndTransponder) {
  findDuplicates([&](QDialog& dialog) {
    auto* tree = Child<QTreeWidget>(dialog, "TreeDuplicates");
    ASSERT_NE(tree, nullptr);
    ASSERT_EQ(tree->topLevelItemCount(), 2);
    QTreeWidgetItem* service = tree->topLevelItem(0);
    QTreeWidgetItem* names = tree->topLevelItem(1);
    EXPECT_EQ(service->text(0), "Group 1: same transponder and service id");
    EXPECT_EQ(names->text(0), "Group 2: same name on one satellite");
    ASSERT_EQ(service->childCount(), 2);
    // Children show the store position counted from 1 (ZDF HD is position 2), the name and the
    // satellite.
    EXPECT_EQ(service->child(1)->text(0), "3");
    EXPECT_EQ(service->child(1)->text(1), "ZDF HD");
    EXPECT_EQ(service->child(1)->text(2), "Astra");
    ASSERT_EQ(names->childCount(), 2);
    EXPECT_EQ(names->child(0)->text(0), "4");

    // Choosing the second Sport, position 4, moves all three lists: Hotbird is satellite row 1,
    // its single transponder row 0.
    click(tree, names->child(1));
    EXPECT_EQ(SelectedRows(list("ListViewSat")), QList<int>{1});
    EXPECT_EQ(SelectedRows(list("ListViewTP")), QList<int>{0});
    EXPECT_EQ(SelectedRows(list("ListViewChannel")), QList<int>{4});
    EXPECT_EQ(Child<QLineEdit>(*window, "InfoServiceId")->text(), "4") << "the Information panel shows it";
    // Back on Astra, ZDF HD sits on the second transponder, row 1, and the Information panel
    // follows again.
    click(tree, service->child(1));
    EXPECT_EQ(SelectedRows(list("ListViewSat")), QList<int>{0});
    EXPECT_EQ(SelectedRows(list("ListViewTP")), QList<int>{1});
    EXPECT_EQ(SelectedRows(list("ListViewChannel")), QList<int>{2});
    EXPECT_EQ(Child<QLineEdit>(*window, "InfoName")->text(), "ZDF HD");
  });
  EXPECT_EQ(dialogRuns, 1);
  EXPECT_FALSE(window->modified()) << "a search changes nothing";
}

TEST_F(FindDuplicatesTest, KeepingTheFirstOfEachGroupIsOneStepThatUndoes) {
  // A byte snapshot of the whole store; equality after the undo means the store is as it was,
  // Mine's members included.
  const std::vector<uint8_t> before = settings::TakeSnapshot(window->store());
  findDuplicates([&](QDialog& dialog) {
    auto* keep = Child<QPushButton>(dialog, "ButtonKeepFirst");
    ASSERT_NE(keep, nullptr);
    QTest::mouseClick(keep, Qt::LeftButton);
    EXPECT_EQ(Child<QTreeWidget>(dialog, "TreeDuplicates")->topLevelItemCount(), 0);
    EXPECT_EQ(Child<QLabel>(dialog, "LabelDuplicates")->text(), "No duplicate channels.");
  });
  // Positions 2 and 4 are gone; the Hotbird ZDF stays, as it belongs to no group.
  EXPECT_EQ(ColumnTexts(list("ListViewChannel"), 1), (QStringList{"ZDF", "Radio X", "Sport", "ZDF"}));
  EXPECT_TRUE(window->modified());
  const std::vector<uint8_t> after = settings::TakeSnapshot(window->store());
  QAction* undo = Child<QAction>(*window, "MenuUndo");
  ASSERT_NE(undo, nullptr);
  EXPECT_EQ(undo->text(), "&Undo Delete Duplicates");
  undo->trigger();
  EXPECT_EQ(settings::TakeSnapshot(window->store()), before);
  // Nothing is left to undo after one undo, so the deletion was pushed as a single step.
  EXPECT_FALSE(window->document().undoStack().canUndo()) << "one step";
  // Undoing back to the opened state clears the modified flag.
  EXPECT_FALSE(window->modified());
  EXPECT_EQ(ColumnTexts(list("ListViewChannel"), 1),
            (QStringList{"ZDF", "Radio X", "ZDF HD", "Sport", "Sport", "ZDF"}));
  Child<QAction>(*window, "MenuRedo")->trigger();
  // Redo reproduces exactly the store the deletion left.
  EXPECT_EQ(settings::TakeSnapshot(window->store()), after);
}

TEST_F(FindDuplicatesTest, WithoutDuplicatesAMessageAndNoDialog) {
  // New leaves a store with no channels, so the search finds nothing.
  window->New();
  findDuplicates([](QDialog&) {});
  EXPECT_EQ(dialogRuns, 0);
  // The result is told through the prompter instead of opening the dialog.
  EXPECT_EQ(prompter.messages(), std::vector<std::string>{"No duplicate channels."});
  EXPECT_EQ(prompter.shown().at(0).caption, "Sattune");
}

}  // namespace
