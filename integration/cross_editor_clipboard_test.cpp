// Channels copied in one editor's window and pasted in the other's: the
// fields both have arrive, the satellite and transponder are made where
// missing, and a second paste skips what is already there.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QStatusBar>

#include "common/test_support/test_support.h"
#include "db_editor/commands.h"
#include "db_editor/dabra_doc.h"
#include "db_editor/dabra_view.h"
#include "db_editor/main_frame.h"
#include "db_engine/test_support/engine_fixture.h"
#include "platform/profile.h"
#include "platform/scripted_prompter.h"
#include "settings_editor/tfform.h"
#include "settings_store/settings_file.h"

namespace {

using namespace vrx;
namespace cmd = dabra::cmd;
using dabra::ListKind;

// The fixture has two editors. The database editor runs over a blank engine holding satellite
// East, a transponder at 12000000 and TV channel TvOne. The settings editor form opens a file
// written here with Hot Bird, a transponder at 11034 and channel Rai 1. Each editor has its own
// scripted prompter.
class CrossEditorClipboardTest : public vrx::test::BlankEngineTest {
 protected:
  void SetUp() override {
    BlankEngineTest::SetUp();
    // The clipboard is shared by the whole process, so it is emptied first; otherwise a copy left
    // by an earlier test could be pasted.
    QGuiApplication::clipboard()->clear();
    const int east = addSatellite(192, "East");
    addTv(east, addTransponder(east, 12000000), "TvOne", 1);
    frame = std::make_unique<dabra::CMainFrame>(document, profile, prompter);
    frame->view().OnInitialUpdate();
    // Cleared so that building the window does not count as an edit of the document.
    document.SetModifiedFlag(false);

    settings::TSatelliteStore store;
    store.Clear();
    settings::TSatelliteItem* hotBird = store.AddSatellite("Hot Bird");
    hotBird->Longitude = 130;
    settings::TTransponderItem* tp = store.AddTransponder(hotBird);
    tp->Frequency = 11034;
    tp->SymbolRate = 27500;
    settings::TChannelItem* rai = store.AddChannel("Rai 1", tp);
    rai->ServiceId = 3401;
    rai->VideoPid = 160;
    rai->AudioPid = 80;
    store.AddChannelToGroups(rai);
    // A false result from SaveSettingsFile is taken as success; only after that is the written
    // file opened in the form.
    ASSERT_FALSE(settings::SaveSettingsFile(store, settingsPath));
    form.OpenFile(settingsPath);
  }

  // Reads the display text of each row of the TV list's model, in row order.
  QStringList tvNames() {
    QStringList out;
    auto& model = frame->view().List(ListKind::Tv).Model();
    for (int row = 0; row < model.rowCount(); ++row) out << model.data(model.index(row), Qt::DisplayRole).toString();
    return out;
  }
  // The list gets focus first. The row is then made current with ClearAndSelect and Rows, so it is
  // the only row selected.
  void selectOnly(QAbstractItemView* list, int row) {
    list->setFocus();
    list->selectionModel()->setCurrentIndex(list->model()->index(row, 0),
                                            QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  }

  dabra::CDabraDoc document;
  platform::MemoryProfile profile;
  platform::ScriptedPrompter prompter;
  std::unique_ptr<dabra::CMainFrame> frame;
  // dir must stay declared before settingsPath, because settingsPath is initialised from dir.file
  // and members are built in declaration order.
  testsupport::TempDir dir;
  std::string settingsPath = dir.file("settings.tcd");
  platform::ScriptedPrompter settingsPrompter;
  // The form is built from settingsPrompter, so settingsPrompter must be declared before it.
  sattune::TFForm form{settingsPrompter};
};

TEST_F(CrossEditorClipboardTest, ChannelsCopiedInOneEditorPasteInTheOther) {
  // Settings editor to database editor: Hot Bird and its transponder are made.
  selectOnly(form.findChild<QAbstractItemView*>("ListViewChannel"), 0);
  form.findChild<QAction*>("MenuCopy")->trigger();
  dabra::CColourListCtrl& tv = frame->view().List(ListKind::Tv);
  selectOnly(&tv, 0);
  frame->Command(cmd::ID_EDIT_PASTE)->trigger();
  // The pasted channel is added after TvOne rather than replacing the selected row.
  EXPECT_EQ(tvNames(), (QStringList{"TvOne", "Rai 1"}));
  const int32_t rai = tv.Model().ItemData(1);
  EXPECT_EQ(VRX_GetSatelliteName(VRX_GetChannelSatellite(rai)), "Hot Bird");
  // The settings store keeps 11034 and the database keeps 11034000, a factor of 1000 between their
  // frequency units.
  EXPECT_EQ(VRX_GetTransponderFreq(VRX_GetChannelTransponder(rai)), 11034000u);
  int32_t video = 0, audio = 0, pcr = 0;
  VRX_GetChannelPids(rai, &video, &audio, &pcr);
  EXPECT_EQ(video, 160);
  EXPECT_EQ(audio, 80);
  EXPECT_EQ(VRX_GetChannelServiceId(rai), 3401);
  // The same clipboard is pasted again. The channel is skipped because its transponder and service
  // id already match one in the database.
  frame->Command(cmd::ID_EDIT_PASTE)->trigger();
  EXPECT_EQ(tvNames(), (QStringList{"TvOne", "Rai 1"}));
  EXPECT_EQ(frame->statusBar()->currentMessage(),
            "0 channels pasted, 1 skipped (already there: same transponder and service id)");

  // Database editor to settings editor: East and its transponder are made.
  selectOnly(&tv, 0);
  // TvOne, selected in row 0, is copied this time.
  frame->Command(cmd::ID_EDIT_COPY)->trigger();
  form.findChild<QAction*>("MenuPaste")->trigger();
  const settings::TSatelliteStore& store = form.store();
  // Rai 1 stays at index 0 and the pasted TvOne lands at index 1.
  ASSERT_EQ(store.ChannelCount(), 2);
  const settings::TChannelItem* one = store.GetChannel(1);
  EXPECT_EQ(one->Name, "TvOne");
  EXPECT_EQ(one->ServiceId, 1);
  EXPECT_EQ(one->Transponder->Satellite->Name, "East");
  // The database's 12000000 comes back as 12000, the same factor of 1000 in the other direction.
  EXPECT_EQ(one->Transponder->Frequency, 12000);
  EXPECT_TRUE(form.modified());
}

}  // namespace
