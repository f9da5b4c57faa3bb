// Cut, Copy and Paste of channels through the window: both clipboard forms,
// pasting with missing satellite and transponder, duplicates, spreadsheet
// text, channels from the settings editor, and refusals.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QStatusBar>

#include "common/channel_transfer.h"
#include "db_editor/clipboard_commands.h"
#include "db_editor/commands.h"
#include "db_editor/dabra_doc.h"
#include "db_editor/dabra_view.h"
#include "db_editor/main_frame.h"
#include "db_engine/channel_transfer.h"
#include "db_engine/test_support/engine_fixture.h"
#include "gui_common/channel_mime.h"
#include "db_editor/undo_history.h"
#include "platform/profile.h"
#include "platform/scripted_prompter.h"

namespace {

using namespace vrx;
namespace cmd = dabra::cmd;
using common::channels::Channel;
using dabra::CColourListCtrl;
using dabra::ListKind;

// The clipboard MIME type of the form that carries the full channel data.
const char* kSuiteType = common::channels::kMimeType;

// Each test starts with one satellite at orbit 192, one transponder at 12000000 and three TV
// channels with service ids 1 to 3. The clipboard is cleared so that older contents cannot enable
// Paste, and the modified flag is reset so each test sees only its own changes.
class ClipboardTest : public vrx::test::BlankEngineTest {
 protected:
  void SetUp() override {
    BlankEngineTest::SetUp();
    QGuiApplication::clipboard()->clear();
    east = addSatellite(192, "East");
    eastTp = addTransponder(east, 12000000);
    addTv(east, eastTp, "TvOne", 1);
    addTv(east, eastTp, "TvTwo", 2);
    addTv(east, eastTp, "TvThree", 3);
    frame = std::make_unique<dabra::CMainFrame>(document, profile, prompter);
    frame->view().OnInitialUpdate();
    document.SetModifiedFlag(false);
  }

  CColourListCtrl& list(ListKind kind) { return frame->view().List(kind); }
  QStringList texts(ListKind kind) {
    QStringList out;
    auto& model = list(kind).Model();
    for (int row = 0; row < model.rowCount(); ++row) out << model.data(model.index(row), Qt::DisplayRole).toString();
    return out;
  }
  // The current index is set with NoUpdate, so it moves to the first listed row without changing
  // the selection. An empty list only clears the selection.
  void select(ListKind kind, std::initializer_list<int> rows) {
    list(kind).clearSelection();
    for (int row : rows)
      list(kind).selectionModel()->select(list(kind).Model().index(row),
                                          QItemSelectionModel::Select | QItemSelectionModel::Rows);
    if (rows.size() > 0)
      list(kind).selectionModel()->setCurrentIndex(list(kind).Model().index(*rows.begin()),
                                                   QItemSelectionModel::NoUpdate);
  }
  bool enabled(int id) { return frame->Command(id)->isEnabled(); }
  void trigger(int id) { frame->Command(id)->trigger(); }
  QString status() { return frame->statusBar()->currentMessage(); }

  dabra::CDabraDoc document;
  platform::MemoryProfile profile;
  platform::ScriptedPrompter prompter;
  std::unique_ptr<dabra::CMainFrame> frame;
  int east = 0, eastTp = 0;
};

// A channel as the settings editor copies it: an orbit, no CA systems or
// network.
Channel FromSettingsEditor(const char* name, int serviceId) {
  Channel c;
  c.name = name;
  c.satelliteName = "Hot Bird";
  c.orbit = 130;
  c.frequency = 11034000;
  c.horizontal = false;
  c.symbolRate = 27500;
  c.serviceId = serviceId;
  c.videoPid = 160;
  c.audioPid = 80;
  c.pcrPid = 160;
  c.locked = true;
  return c;
}

TEST_F(ClipboardTest, CopyPutsBothFormsOnTheClipboardAndTheItemsFollowTheSelection) {
  // Copy and Cut need a selection, and Paste needs clipboard contents, which SetUp cleared.
  EXPECT_FALSE(enabled(cmd::ID_EDIT_COPY));
  EXPECT_FALSE(enabled(cmd::ID_EDIT_CUT));
  EXPECT_FALSE(enabled(cmd::ID_EDIT_PASTE));
  select(ListKind::Tv, {1});
  EXPECT_TRUE(enabled(cmd::ID_EDIT_COPY));
  EXPECT_TRUE(enabled(cmd::ID_EDIT_CUT));
  EXPECT_FALSE(enabled(cmd::ID_EDIT_PASTE));

  trigger(cmd::ID_EDIT_COPY);
  const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
  ASSERT_TRUE(mime);
  // The text form is a heading row followed by one tab-separated row per channel. The transponder
  // frequency 12000000 shows as 12000.
  EXPECT_EQ(mime->text().toStdString(),
            "Name\tSatellite\tFrequency\tPolarisation\tSymbol rate\tService id\tVideo PID\tAudio PID\tPCR PID\t"
            "TV/Radio\tLock\tScrambled\n"
            "TvTwo\tEast\t12000\tH\t27500\t2\t100\t101\t100\tTV\tno\tno\n");
  const common::channels::Decoded suite = common::channels::fromJson(mime->data(kSuiteType).toStdString());
  ASSERT_TRUE(suite.ok()) << suite.error;
  ASSERT_EQ(suite.channels.size(), 1u);
  // The JSON form keeps the orbit and the network, which the text form does not carry.
  EXPECT_EQ(suite.channels[0].orbit, 192);
  EXPECT_EQ(suite.channels[0].network, "None");
  EXPECT_TRUE(enabled(cmd::ID_EDIT_PASTE));
  // Copying changes nothing in the document.
  EXPECT_FALSE(document.IsModified());
}

TEST_F(ClipboardTest, PasteFromTheSettingsEditorMakesSatelliteAndTransponderAfterTheCurrentRow) {
  QGuiApplication::clipboard()->setMimeData(
      guicommon::ChannelsToMime({FromSettingsEditor("Rai 1", 3401), FromSettingsEditor("Rai 2", 3402)}).release());
  select(ListKind::Tv, {0});
  trigger(cmd::ID_EDIT_PASTE);
  // With row 0 current, the pasted channels go in after it, in clipboard order.
  EXPECT_EQ(texts(ListKind::Tv), (QStringList{"TvOne", "Rai 1", "Rai 2", "TvTwo", "TvThree"}));
  // A second satellite now exists, so Hot Bird was created and not matched.
  EXPECT_EQ(VRX_GetSatelliteCount(0), 2);
  EXPECT_EQ(status(), "2 channels pasted");
  EXPECT_TRUE(document.IsModified());
  const int32_t ch = list(ListKind::Tv).Model().ItemData(1);
  EXPECT_EQ(VRX_GetSatelliteName(VRX_GetChannelSatellite(ch)), "Hot Bird");
  EXPECT_EQ(VRX_GetTransponderFreq(VRX_GetChannelTransponder(ch)), 11034000u);
  EXPECT_EQ(VRX_IsChannelLocked(ch), 1);
  // Fields the settings editor lacks take the database's defaults.
  EXPECT_EQ(VRX_GetChannelCas(ch), 0);
  EXPECT_EQ(VRX_GetNetworkName(VRX_GetChannelNetwork(ch)), "None");
}

// Rows 0 and 2 are copied and a new channel is added to them. The selection stays, row 0 is
// current, and only the new channel lands after TvOne.
TEST_F(ClipboardTest, ChannelsAlreadyThereAreSkippedAndCounted) {
  select(ListKind::Tv, {0, 2});
  trigger(cmd::ID_EDIT_COPY);
  std::vector<Channel> copied = guicommon::ChannelsFromMime(QGuiApplication::clipboard()->mimeData()).channels;
  ASSERT_EQ(copied.size(), 2u);
  copied.push_back(FromSettingsEditor("New", 9));
  QGuiApplication::clipboard()->setMimeData(guicommon::ChannelsToMime(copied).release());
  trigger(cmd::ID_EDIT_PASTE);
  EXPECT_EQ(status(), "1 channel pasted, 2 skipped (already there: same transponder and service id)");
  EXPECT_EQ(texts(ListKind::Tv), (QStringList{"TvOne", "New", "TvTwo", "TvThree"}));
}

TEST_F(ClipboardTest, TextFromASpreadsheetPastesAtTheEndWithoutACurrentRow) {
  // This is spreadsheet text with CRLF line ends and UTF-8 accented letters. With no current row,
  // the radio channel is pasted at the end.
  QGuiApplication::clipboard()->setText(
      "Name\tSatellite\tFrequency\tPolarisation\tSymbol rate\tService id\tVideo PID\tAudio PID\tPCR PID\tTV/Radio"
      "\tLock\tScrambled\r\n"
      "Radio \xC3\xA9t\xC3\xA9\tEast\t12000\tH\t27500\t50\t8191\t600\t600\tRadio\tno\tyes\r\n");
  ASSERT_TRUE(enabled(cmd::ID_EDIT_PASTE));
  trigger(cmd::ID_EDIT_PASTE);
  EXPECT_EQ(texts(ListKind::Radio), (QStringList{QString::fromUtf8("Radio \xC3\xA9t\xC3\xA9")}));
  EXPECT_EQ(VRX_GetSatelliteCount(0), 1);  // found by name
  // The engine holds the name in Latin-1, so the name's bytes differ from the UTF-8 text on the
  // clipboard.
  EXPECT_EQ(VRX_GetChannelName(list(ListKind::Radio).Model().ItemData(0)), "Radio \xE9t\xE9");
}

TEST_F(ClipboardTest, MalformedClipboardIsRefusedWithAMessageAndChangesNothing) {
  // The heading has no Frequency column, so the paste is refused with one message and changes
  // nothing.
  QGuiApplication::clipboard()->setText("Name\tSatellite\nA\tB\n");
  trigger(cmd::ID_EDIT_PASTE);
  ASSERT_EQ(prompter.messages().size(), 1u);
  EXPECT_NE(prompter.messages()[0].find("no column \"Frequency\""), std::string::npos) << prompter.messages()[0];
  EXPECT_EQ(texts(ListKind::Tv).size(), 3);
  EXPECT_FALSE(document.IsModified());
}

TEST_F(ClipboardTest, CutCopiesThenDeletesTheSelectedChannels) {
  // Rows 0 and 2 are cut, which leaves only TvTwo.
  select(ListKind::Tv, {0, 2});
  trigger(cmd::ID_EDIT_CUT);
  EXPECT_EQ(texts(ListKind::Tv), (QStringList{"TvTwo"}));
  EXPECT_TRUE(document.IsModified());
  const common::channels::Decoded cut = guicommon::ChannelsFromMime(QGuiApplication::clipboard()->mimeData());
  ASSERT_EQ(cut.channels.size(), 2u);
  EXPECT_EQ(cut.channels[0].name, "TvOne");
  EXPECT_EQ(cut.channels[1].name, "TvThree");
  // The cut is one step: undone, both channels are back where they were.
  QUndoStack& steps = frame->history().stack();
  EXPECT_EQ(steps.count(), 1);
  EXPECT_EQ(steps.undoText(), "Cut");
  // Undo also clears the modified flag, because it returns to the saved state.
  steps.undo();
  EXPECT_EQ(texts(ListKind::Tv), (QStringList{"TvOne", "TvTwo", "TvThree"}));
  EXPECT_FALSE(document.IsModified());
  // Redo removes both channels again, so TvTwo is the only row when the paste follows.
  steps.redo();
  // Pasted back, they are new again: the paste is a step of its own.
  select(ListKind::Tv, {0});
  // Both cut channels go in after TvTwo in their cut order, which gives TvTwo, TvOne, TvThree.
  trigger(cmd::ID_EDIT_PASTE);
  EXPECT_EQ(texts(ListKind::Tv), (QStringList{"TvTwo", "TvOne", "TvThree"}));
  EXPECT_EQ(steps.count(), 2);
  EXPECT_EQ(steps.undoText(), "Paste");
}

}  // namespace
