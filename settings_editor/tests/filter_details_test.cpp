// The settings editor's filter boxes and Details view: the rows shown, the
// commands on a filtered or sorted list acting on the channels shown, and
// neither changing the document or its bytes.
#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QAction>
#include <QDropEvent>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMimeData>
#include <QTest>
#include <QTreeView>

#include "common/test_support/test_support.h"
#include "gui_common/filter_box.h"
#include "gui_common/test_support/window_test_support.h"
#include "platform/profile.h"
#include "platform/scripted_prompter.h"
#include "settings_editor/favourites_commands.h"
#include "settings_editor/favourites_panel.h"
#include "settings_editor/tests/list_reading.h"
#include "settings_editor/tfform.h"
#include "settings_store/settings_file.h"

using namespace sattune::testing;

namespace {

using platform::Answer;

// Channels on two transponders: Das Erste, ZDF and 3sat on 11836 MHz, Radio
// Bremen and Erste Reihe on 12110 MHz; the user group "Mine" holds all but
// 3sat.
void WriteSample(const std::string& path) {
  // Cleared first so the store holds only what is added below; the tests reach the channels by
  // store index, 0 to 4 in the order of the table: Das Erste, ZDF, 3sat, Radio Bremen, Erste
  // Reihe.
  settings::TSatelliteStore store;
  store.Clear();
  auto* satellite = store.AddSatellite("Astra");
  auto* low = store.AddTransponder(satellite);
  low->Frequency = 11836;
  low->SymbolRate = 27500;
  auto* high = store.AddTransponder(satellite);
  high->Frequency = 12110;
  // Polarization 1 is what the Details view later shows as "H", in "12110 H 27500".
  high->Polarization = 1;
  high->SymbolRate = 27500;
  const struct {
    const char* name;
    settings::TTransponderItem* transponder;
    int serviceId;
  } channels[] = {{"Das Erste", low, 28106}, {"ZDF", low, 28006}, {"3sat", low, 28007},
                  {"Radio Bremen", high, 28400}, {"Erste Reihe", high, 28500}};
  for (const auto& c : channels) {
    auto* channel = store.AddChannel(c.name, c.transponder);
    channel->ServiceId = c.serviceId;
    // Only Radio Bremen starts with 'R', so it alone gets ServiceType 1, which the TV/Radio column
    // shows as "Radio"; the other four get 0.
    channel->ServiceType = c.name[0] == 'R' ? 1 : 0;
    store.AddChannelToGroups(channel);
  }
  auto* mine = store.AddGroup("Mine", settings::GroupUser);
  // Indices 0, 1, 3 and 4 skip 3sat at index 2, so "Mine" holds Das Erste, ZDF, Radio Bremen and
  // Erste Reihe in that order.
  for (int i : {0, 1, 3, 4}) mine->AppendChannel(store.GetChannel(i), true);
  // SaveSettingsFile returns false on success, so a true result stops the test before a broken
  // sample is opened.
  ASSERT_FALSE(settings::SaveSettingsFile(store, path));
}

// Each test starts from a freshly written sample file opened in a shown window, so the lists,
// groups and filter boxes begin unfiltered and unsorted.
class SettingsFilterTest : public ::testing::Test {
 protected:
  // Runs after the member initializers, so dir, the sample path and the window already exist here.
  SettingsFilterTest() {
    WriteSample(sample);
    window->OpenFile(sample);
    window->show();
  }

  template <class T>
  T* find(const char* name) {
    return guicommon::testing::Child<T>(*window, name);
  }
  QTreeView* channels() { return find<QTreeView>("ListViewChannel"); }
  QTreeView* groups() { return find<QTreeView>("ListViewGroups"); }
  QListView* favourites() { return find<QListView>("ListViewGroup"); }
  // Column 1 holds the channel name; column 0 holds the store's number.
  QStringList names() { return ColumnTexts(channels(), 1); }
  QStringList favouriteRows() { return ColumnTexts(favourites()); }
  QString countPane() {
    auto* pane = find<QLabel>("FilterCountPane");
    // A hidden pane counts as empty text, which is what the unfiltered case expects.
    return pane && pane->isVisible() ? pane->text() : QString();
  }
  // rows must not be empty, since its first element is dereferenced; the current index moves to
  // that first row with NoUpdate so the selection just built is left as it is.
  void selectRows(QAbstractItemView* list, std::initializer_list<int> rows) {
    list->clearSelection();
    for (int row : rows) AddRowToSelection(list, row);
    list->selectionModel()->setCurrentIndex(RowIndex(list, *rows.begin()), QItemSelectionModel::NoUpdate);
  }
  std::vector<uint8_t> savedBytes() {
    // Saving to a separate file leaves the opened sample untouched; two calls give equal bytes
    // only if the store is unchanged.
    const std::string path = dir.file("check.tcd");
    EXPECT_FALSE(settings::SaveSettingsFile(window->store(), path));
    return testsupport::readBytes(path);
  }

  // Declaration order matters: sample needs dir and window needs prompter, and members are
  // destroyed in reverse, so the window goes before the prompter and the temporary directory.
  testsupport::TempDir dir;
  std::string sample = dir.file("sample.tcd");
  platform::ScriptedPrompter prompter;
  std::unique_ptr<sattune::TFForm> window = std::make_unique<sattune::TFForm>(prompter);
};

TEST_F(SettingsFilterTest, TypingShowsTheMatchingChannelsCountsThemAndChangesNothing) {
  // Taken before any filtering, as the baseline for the byte comparison at the end.
  const std::vector<uint8_t> before = savedBytes();
  // The fatal tester checks the model's consistency on every change the filter causes, not only in
  // the end results.
  QAbstractItemModelTester tester(channels()->model(), QAbstractItemModelTester::FailureReportingMode::Fatal);
  const struct {
    const char* typed;
    QStringList rows;
    QString count;
  } cases[] = {
      {"erste", {"Das Erste", "Erste Reihe"}, "2 of 5 channels"},
      {"ZDF", {"ZDF"}, "1 of 5 channels"},
      {"28007", {"3sat"}, "1 of 5 channels"},  // the service id
      {"12110", {"Radio Bremen", "Erste Reihe"}, "2 of 5 channels"},  // the frequency
      {"3", {"3sat"}, "1 of 5 channels"},
      {"", {"Das Erste", "ZDF", "3sat", "Radio Bremen", "Erste Reihe"}, ""},
  };
  // "erste" and "zdf" match regardless of case. "3" shows only 3sat even though 11836 contains a
  // 3, so these cases require a typed number to match a frequency or service id as a whole.
  for (const auto& c : cases) {
    window->SetChannelFilter(c.typed);
    EXPECT_EQ(names(), c.rows) << c.typed;
    EXPECT_EQ(countPane(), c.count) << c.typed;
  }
  // The numbers stay the store's.
  window->SetChannelFilter("erste");
  // Numbers are the store positions plus one, so the two rows read 1 and 5, not 1 and 2.
  EXPECT_EQ(ColumnTexts(channels(), 0), QStringList({"1", "5"}));
  EXPECT_FALSE(window->modified());
  EXPECT_TRUE(savedBytes() == before);
}

TEST_F(SettingsFilterTest, CtrlFOpensTheFocusedListsBoxAndEscClosesIt) {
  // Focus and visibility are only meaningful once the window is actually on screen.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
  auto* filter = find<QAction>("MenuFilter");
  EXPECT_EQ(filter->shortcut(), QKeySequence("Ctrl+F"));
  auto* channelBox = find<guicommon::FilterBox>("FilterChannel");
  auto* favouriteBox = find<guicommon::FilterBox>("FilterFavorites");
  EXPECT_FALSE(channelBox->isVisible());
  EXPECT_FALSE(favouriteBox->isVisible());
  // Recorded while both boxes are hidden, to check at the end that a closed box leaves the channel
  // list where it was.
  const QRect listPlace = channels()->geometry();

  // The All group puts all five channels into the favourites list.
  ChooseRow(groups(), 0);  // All
  favourites()->setFocus();
  // The filter action opens the box belonging to the focused list: here the favourites box.
  filter->trigger();
  ASSERT_TRUE(favouriteBox->isVisible());
  EXPECT_TRUE(favouriteBox->hasFocus());
  QTest::keyClicks(favouriteBox, "erste");
  // Favourite rows read "position name", and the positions stay those of the group under the
  // filter.
  EXPECT_EQ(favouriteRows(), QStringList({"1 Das Erste", "5 Erste Reihe"}));
  QTest::keyClick(favouriteBox, Qt::Key_Escape);
  EXPECT_FALSE(favouriteBox->isVisible());
  EXPECT_TRUE(favourites()->hasFocus());
  // Escape clears the filter as well as hiding the box, so all five rows return.
  EXPECT_EQ(favouriteRows().size(), 5);

  // With the groups list focused, it is the channel list's box that opens.
  groups()->setFocus();
  filter->trigger();
  ASSERT_TRUE(channelBox->isVisible());
  EXPECT_TRUE(channelBox->hasFocus());
  QTest::keyClicks(channelBox, "zdf");
  EXPECT_EQ(names(), QStringList({"ZDF"}));
  QTest::keyClick(channelBox, Qt::Key_Escape);
  EXPECT_FALSE(channelBox->isVisible());
  EXPECT_EQ(names().size(), 5);
  // Lets the layout settle after the box is hidden before the geometry is compared.
  QApplication::processEvents();
  EXPECT_EQ(channels()->geometry(), listPlace);
}

// Each command on a filtered list acts on the channels its rows show.
TEST_F(SettingsFilterTest, CommandsOnAFilteredListActOnTheChannelsShown) {
  window->SetChannelFilter("erste");  // Das Erste (1), Erste Reihe (5)

  // Edit: the second row shown is Erste Reihe, not ZDF.
  ChooseRow(channels(), 1);
  EXPECT_EQ(find<QLineEdit>("InfoName")->text(), "Erste Reihe");
  window->setDialogRunner(guicommon::testing::Typing({{"EditName", "Erste Reihe HD"}}, Qt::Key_Return));
  window->EditChannel();
  EXPECT_EQ(window->store().GetChannel(4)->Name, "Erste Reihe HD");
  // ZDF, the store's second channel, keeps its name, so the edit went to the channel shown and not
  // to the row number.
  EXPECT_EQ(window->store().GetChannel(1)->Name, "ZDF");

  // Add to a group: the row shown first is 3sat, the store's third.
  ChooseRow(groups(), 4);  // Mine
  // "3" leaves only 3sat, store index 2, as shown row 0.
  window->SetChannelFilter("3");
  selectRows(channels(), {0});
  find<QAction>("PopupAddFavorites")->trigger();
  ASSERT_EQ(window->store().CurrentGroup->ChannelCount(), 5);
  // 3sat is appended at position 4, after Mine's four channels.
  EXPECT_EQ(window->store().CurrentGroup->GetChannel(4)->Name, "3sat");

  // Delete: only the shown rows selected go.
  window->SetChannelFilter("r");
  // "r" matches, regardless of case, every name except ZDF and 3sat.
  ASSERT_EQ(names(), QStringList({"Das Erste", "Radio Bremen", "Erste Reihe HD"}));
  selectRows(channels(), {1});
  // The queued Ok answers the delete confirmation; shown row 1 is Radio Bremen, which is the only
  // channel removed.
  prompter.queueAnswer(Answer::Ok);
  window->DeleteChannel();
  window->SetChannelFilter("");
  EXPECT_EQ(names(), QStringList({"Das Erste", "ZDF", "3sat", "Erste Reihe HD"}));
}

// Favourites shown through a filter: a drop lands before the row shown, a
// move takes the rows shown, a delete deletes them.
TEST_F(SettingsFilterTest, FavouritesOnAFilteredListActOnTheChannelsShown) {
  // Mine is the current group, so the favourites list shows its four channels.
  ChooseRow(groups(), 4);  // Mine: Das Erste, ZDF, Radio Bremen, Erste Reihe
  auto* commands = find<sattune::TFavouritesCommands>("FavouritesCommands");
  auto* panel = find<sattune::TFavouritesPanel>("GroupBoxFavorites");
  // The drop lands at the centre of the shown row with empty mime data; source tells the panel
  // which list the selected rows come from, and DragBegins and DragEnds bracket the Drop as a real
  // drag would.
  const auto dropOn = [&](QObject* source, int shownRow) {
    QMimeData data;
    QDropEvent event(RowRect(favourites(), shownRow).center(), Qt::CopyAction | Qt::MoveAction, &data,
                     Qt::LeftButton, Qt::NoModifier);
    commands->DragBegins();
    panel->Drop(&event, source);
    commands->DragEnds();
  };
  panel->filterBox()->setText("erste");
  // Under the filter, shown row 1 is Erste Reihe at group position 4.
  ASSERT_EQ(favouriteRows(), QStringList({"1 Das Erste", "4 Erste Reihe"}));

  // 3sat from the filtered channel list goes before Erste Reihe.
  window->SetChannelFilter("3");
  selectRows(channels(), {0});
  // Dropping on shown row 1 places 3sat at position 4, ahead of Erste Reihe, which moves to 5.
  dropOn(channels(), 1);
  panel->filterBox()->setText("");
  EXPECT_EQ(favouriteRows(), QStringList({"1 Das Erste", "2 ZDF", "3 Radio Bremen", "4 3sat", "5 Erste Reihe"}));

  // A move within the filtered favourites: Erste Reihe before Das Erste.
  panel->filterBox()->setText("erste");
  selectRows(favourites(), {1});
  // Shown row 1 is Erste Reihe at position 5; dropping it on shown row 0, Das Erste, moves it to
  // position 1.
  dropOn(favourites(), 0);
  panel->filterBox()->setText("");
  EXPECT_EQ(favouriteRows(), QStringList({"1 Erste Reihe", "2 Das Erste", "3 ZDF", "4 Radio Bremen", "5 3sat"}));

  panel->filterBox()->setText("radio");
  // "radio" shows only Radio Bremen, now at position 4.
  selectRows(favourites(), {0});
  prompter.queueAnswer(Answer::Ok);
  find<QAction>("PopupDeleteFavorites")->trigger();
  panel->filterBox()->setText("");
  EXPECT_EQ(favouriteRows(), QStringList({"1 Erste Reihe", "2 Das Erste", "3 ZDF", "4 3sat"}));
  // The delete removes the channel from the group only; the store keeps all five.
  EXPECT_EQ(window->store().ChannelCount(), 5);
}

TEST_F(SettingsFilterTest, DetailsShowTheStoresColumnsSortAndAreRemembered) {
  // The profile lives in memory and is shared with a second window below.
  platform::MemoryProfile profile;
  window->UseProfile(profile);
  const std::vector<uint8_t> before = savedBytes();
  auto* details = find<QAction>("MenuDetails");
  ASSERT_TRUE(details->isCheckable());
  EXPECT_EQ(Captions(channels()), QStringList({"", "Channel Name"}));
  details->trigger();
  EXPECT_EQ(Captions(channels()),
            QStringList({"No.", "Channel Name", "Satellite", "Transponder", "Service ID", "Video PID", "Audio PID",
                         "PCR PID", "PMT PID", "TV/Radio", "Lock", "Encrypted"}));
  QStringList row;
  // Row 3 is Radio Bremen; all 12 columns are read at once.
  for (int column = 0; column < 12; ++column) row << RowText(channels(), 3, column);
  EXPECT_EQ(row.mid(0, 5), QStringList({"4", "Radio Bremen", "Astra", "12110 H 27500", "28400"}));
  EXPECT_EQ(row[9], "Radio");
  // Checking Details writes 1; the default 0 would mean nothing was written.
  EXPECT_EQ(profile.getInt(sattune::ProfileSection, sattune::DetailsKey, 0), 1);

  QAbstractItemModelTester tester(channels()->model(), QAbstractItemModelTester::FailureReportingMode::Fatal);
  const auto click = [&](int column) {
    QHeaderView* header = channels()->header();
    // The point is the centre of the column's header section, in the header viewport's
    // coordinates.
    const QPoint at(header->sectionViewportPosition(column) + header->sectionSize(column) / 2, header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
  };
  // The first click sorts ascending: "3sat" comes first because a digit sorts before letters.
  click(1);
  EXPECT_EQ(names(), QStringList({"3sat", "Das Erste", "Erste Reihe", "Radio Bremen", "ZDF"}));
  click(1);
  EXPECT_EQ(names(), QStringList({"ZDF", "Radio Bremen", "Erste Reihe", "Das Erste", "3sat"}));
  click(4);
  // Sorting by service id puts ZDF's 28006 first.
  EXPECT_EQ(ColumnTexts(channels(), 4), QStringList({"28006", "28007", "28106", "28400", "28500"}));
  // Commands on a sorted list act on the rows shown too.
  ChooseRow(channels(), 0);
  // Shown row 0 of the sorted list is ZDF, store index 1, so the Information panel follows the row
  // shown.
  EXPECT_EQ(find<QLineEdit>("InfoName")->text(), "ZDF");
  click(0);
  // Sorting on the No. column brings back the store's order.
  EXPECT_EQ(names(), QStringList({"Das Erste", "ZDF", "3sat", "Radio Bremen", "Erste Reihe"}));
  EXPECT_FALSE(window->modified());
  EXPECT_TRUE(savedBytes() == before);

  platform::ScriptedPrompter otherPrompter;
  // A second window with its own prompter reads the same profile and so starts with Details
  // checked.
  sattune::TFForm again(otherPrompter);
  again.UseProfile(profile);
  EXPECT_TRUE(guicommon::testing::Child<QAction>(again, "MenuDetails")->isChecked());
  details->trigger();
  EXPECT_EQ(Captions(channels()), QStringList({"", "Channel Name"}));
  // The default of 1 makes the read value 0 proof that unchecking wrote it.
  EXPECT_EQ(profile.getInt(sattune::ProfileSection, sattune::DetailsKey, 1), 0);
}

}  // namespace
