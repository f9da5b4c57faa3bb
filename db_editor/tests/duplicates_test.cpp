// Tool > Find Duplicates: the dialog lists the engine's groups, choosing a
// channel selects it in its list, and keeping the first of each group is one
// undo step that gives back the bytes a save writes.
#include <gtest/gtest.h>

#include <QDialog>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include "db_editor/commands.h"
#include "db_editor/dabra_doc.h"
#include "db_editor/dabra_view.h"
#include "db_editor/main_frame.h"
#include "db_editor/undo_history.h"
#include "db_engine/test_support/engine_fixture.h"
#include "gui_common/test_support/window_test_support.h"
#include "platform/profile.h"
#include "platform/scripted_prompter.h"

namespace {

using namespace vrx;
using dabra::ListKind;
using guicommon::testing::Child;

class FindDuplicatesTest : public vrx::test::WestEastTest {
 protected:
  // TV slots 0..2 and radio slots 3..4 of the West/East world, then TV slot 5
  // with TV slot 1's name on East and radio slot 6 with radio slot 3's
  // transponder and service id.
  void SetUp() override {
    WestEastTest::SetUp();
    // Slot 5 is the fourth TV channel, so the lists below show it as "TV 4", list row 3.
    addTv(east, eastTp, "TvEast", 6);
    addRadio(east, eastTp, "Radio 2", 7);
    setField(state().channel(6), ch_rec::serviceId, 4);
    frame = std::make_unique<dabra::CMainFrame>(document, profile, prompter);
    frame->view().OnInitialUpdate();
    // Emptying the history means the setup edits are not undo steps. The undo checks therefore
    // count only the command's own steps.
    frame->history().Clear();
  }

  // Reads every row's display text, so deletions and restorations can be compared in list order.
  QStringList texts(ListKind kind) {
    QStringList out;
    auto& model = frame->view().List(kind).Model();
    for (int row = 0; row < model.rowCount(); ++row) out << model.data(model.index(row), Qt::DisplayRole).toString();
    return out;
  }
  int selectedRow(ListKind kind) {
    const auto rows = frame->view().List(kind).selectionModel()->selectedRows();
    // Gives -1 when no row is selected or when more than one is.
    return rows.size() == 1 ? rows[0].row() : -1;
  }
  // Runs Tool > Find Duplicates with `inDialog` as the user in the dialog.
  void findDuplicates(std::function<void(QDialog&)> inDialog) {
    // Counts dialog runs so a test can tell that no dialog appeared. The runner returns Rejected:
    // anything the dialog does, such as keeping the first of each group, must take effect while it
    // is open.
    int runs = 0;
    frame->setDialogRunner([&](QDialog& dialog) {
      ++runs;
      // Shown so that the tree has item geometry for the clicks below.
      dialog.show();
      inDialog(dialog);
      return int(QDialog::Rejected);
    });
    QAction* command = frame->Command(dabra::cmd::ID_FIND_DUPLICATES);
    ASSERT_NE(command, nullptr);
    // The command must be on the Tool menu, not just exist as an action.
    ASSERT_TRUE(frame->findChild<QMenu*>("MenuTool")->actions().contains(command));
    command->trigger();
    dialogRuns = runs;
  }
  // The three columns are the channel's place in its list, its name and its satellite.
  static QStringList rowTexts(const QTreeWidgetItem* item) { return {item->text(0), item->text(1), item->text(2)}; }
  static void click(QTreeWidget* tree, QTreeWidgetItem* item) {
    // Item clicks go to the viewport, at the centre of the item's visible rectangle.
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(item).center());
  }

  dabra::CDabraDoc document;
  platform::MemoryProfile profile;
  platform::ScriptedPrompter prompter;
  std::unique_ptr<dabra::CMainFrame> frame;
  int dialogRuns = 0;
};

TEST_F(FindDuplicatesTest, TheDialogListsTheGroupsAndSelectsTheChosenChannel) {
  findDuplicates([&](QDialog& dialog) {
    auto* tree = Child<QTreeWidget>(dialog, "TreeDuplicates");
    ASSERT_NE(tree, nullptr);
    // One group for each rule that matched: names on the TV side, transponder plus service id on
    // the radio side.
    ASSERT_EQ(tree->topLevelItemCount(), 2);
    // The TV list first: TvEast's name group starts at its second row.
    QTreeWidgetItem* names = tree->topLevelItem(0);
    QTreeWidgetItem* service = tree->topLevelItem(1);
    EXPECT_EQ(names->text(0), "Group 1: same name on one satellite");
    EXPECT_EQ(service->text(0), "Group 2: same transponder and service id");
    ASSERT_EQ(names->childCount(), 2);
    // The first column numbers channels from 1 within their own list: "TV 2" is TV list row 1, and
    // "TV 4" is row 3.
    EXPECT_EQ(rowTexts(names->child(0)), (QStringList{"TV 2", "TvEast", "East"}));
    EXPECT_EQ(rowTexts(names->child(1)), (QStringList{"TV 4", "TvEast", "East"}));
    ASSERT_EQ(service->childCount(), 2);
    EXPECT_EQ(rowTexts(service->child(0)), (QStringList{"Radio 1", "RadioEast", "East"}));
    EXPECT_EQ(rowTexts(service->child(1)), (QStringList{"Radio 3", "Radio 2", "East"}));
    EXPECT_EQ(Child<QLabel>(dialog, "LabelDuplicates")->text(),
              "2 groups, 4 channels. Choose a channel to select it in its list.");

    click(tree, service->child(1));
    // "Radio 3" is radio list row 2. Choosing it selects that row in the radio list only.
    EXPECT_EQ(selectedRow(ListKind::Radio), 2);
    click(tree, names->child(1));
    EXPECT_EQ(selectedRow(ListKind::Tv), 3);
    EXPECT_EQ(selectedRow(ListKind::Radio), 2) << "the other list keeps its selection";
    // A heading chooses nothing.
    click(tree, names);
    EXPECT_EQ(selectedRow(ListKind::Tv), 3);
  });
  EXPECT_EQ(dialogRuns, 1);
  EXPECT_FALSE(document.IsModified()) << "a search changes nothing";
  EXPECT_FALSE(frame->history().CanUndo());
}

TEST_F(FindDuplicatesTest, KeepingTheFirstOfEachGroupIsOneStepThatUndoes) {
  // The saved bytes are the ground truth for undo and redo, not just the lists.
  const std::vector<uint8_t> before = vrx::test::savedImage();
  findDuplicates([&](QDialog& dialog) {
    auto* keep = Child<QPushButton>(dialog, "ButtonKeepFirst");
    ASSERT_NE(keep, nullptr);
    EXPECT_EQ(keep->text(), "Keep the first of each group");
    QTest::mouseClick(keep, Qt::LeftButton);
    // The search again: nothing left.
    EXPECT_EQ(Child<QTreeWidget>(dialog, "TreeDuplicates")->topLevelItemCount(), 0);
    EXPECT_EQ(Child<QLabel>(dialog, "LabelDuplicates")->text(), "No duplicate channels.");
    EXPECT_FALSE(keep->isEnabled());
  });
  // Only the later member of each group is deleted, so "TV 4" and "Radio 3" go.
  EXPECT_EQ(texts(ListKind::Tv), (QStringList{"TvWest", "TvEast", "TvEast2"}));
  EXPECT_EQ(texts(ListKind::Radio), (QStringList{"RadioEast", "RadioWest"}));
  EXPECT_TRUE(document.IsModified());
  const std::vector<uint8_t> after = vrx::test::savedImage();
  EXPECT_NE(after, before);

  EXPECT_EQ(frame->history().UndoMenuText(), "&Undo Delete Duplicates\tCtrl+Z");
  // One undo step brings back both deleted channels. The bytes equal the first save and the
  // modified flag clears.
  frame->OnEditUndo();
  EXPECT_FALSE(frame->history().CanUndo()) << "one step";
  EXPECT_EQ(vrx::test::savedImage(), before);
  // The restored channels reappear at the end of their lists.
  EXPECT_EQ(texts(ListKind::Tv), (QStringList{"TvWest", "TvEast", "TvEast2", "TvEast"}));
  EXPECT_EQ(texts(ListKind::Radio), (QStringList{"RadioEast", "RadioWest", "Radio 2"}));
  EXPECT_FALSE(document.IsModified());
  // Redo reproduces the exact bytes of the first delete.
  frame->OnEditRedo();
  EXPECT_EQ(vrx::test::savedImage(), after);
}

TEST_F(FindDuplicatesTest, WithoutDuplicatesAMessageAndNoDialog) {
  // Deleting the two added slots leaves no duplicates. RefreshAll then redraws the lists from the
  // engine.
  VRX_DeleteChannel(5, 0);
  VRX_DeleteChannel(6, 0);
  frame->view().RefreshAll();
  findDuplicates([](QDialog&) {});
  EXPECT_EQ(dialogRuns, 0);
  // With nothing found, the command only shows one message box and never runs the dialog.
  EXPECT_EQ(prompter.messages(), std::vector<std::string>{"No duplicate channels."});
  EXPECT_EQ(prompter.shown().at(0).caption, "Tornel");
}

}  // namespace
