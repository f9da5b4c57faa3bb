// Names in the store, the settings file and the link records are Latin-1, one
// byte a character. Every widget that shows a name and every dialog that
// takes one goes through the Latin-1 seam: a name comes back byte for byte,
// the limits count characters, and a character Latin-1 cannot hold is refused
// with a message that names it.
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLineEdit>
#include <QListView>
#include <QTest>
#include <QTreeView>
#include <memory>
#include <utility>

#include "common/test_support/test_support.h"
#include "gui_common/latin1_text.h"
#include "gui_common/test_support/window_test_support.h"
#include "platform/scripted_prompter.h"
#include "settings_editor/tests/list_reading.h"
#include "settings_editor/tfform.h"
#include "settings_store/dialog_rules.h"
#include "settings_store/settings_file.h"

using namespace sattune::testing;

namespace {

using guicommon::FromLatin1;
using platform::ScriptedPrompter;
using sattune::TFForm;

// The letters 0xC4 to 0xFF (accented capitals and small letters) in names of
// at most `length` characters, and a name of as many "ä" as the limit allows.
std::vector<std::string> LetterNames(size_t length) {
  std::vector<std::string> names;
  std::string name;
  for (int byte = 0xC4; byte <= 0xFF; ++byte) {
    name += char(byte);
    if (name.size() == length) names.push_back(std::exchange(name, std::string()));
  }
  if (!name.empty()) names.push_back(name);
  names.push_back(std::string(length, '\xE4'));
  return names;
}

// A runner that types `text` into the dialog's name field (whichever it has)
// and presses Enter; what the dialog showed is kept for the test.
struct TypingRunner {
  QString text;
  QStringList seenSatelliteNames;  // the satellite as the transponder and channel dialogs show it
  int frequency = 10700;           // each transponder another, so none is a duplicate

  guicommon::DialogRunner runner() {
    return [this](QDialog& dialog) {
      dialog.show();
      if (auto* satellite = dialog.findChild<QLineEdit*>("EditSatName"); satellite && !satellite->isEnabled())
        seenSatelliteNames << satellite->text();
      if (auto* satellite = dialog.findChild<QLineEdit*>("EditSatName"); satellite && satellite->isReadOnly())
        seenSatelliteNames << satellite->text();
      if (auto* list = dialog.findChild<QComboBox*>("ComboSatellite")) seenSatelliteNames << list->currentText();
      for (const char* field : {"EditSatName", "EditName"})
        if (auto* name = dialog.findChild<QLineEdit*>(field); name && name->isEnabled() && !name->isReadOnly())
          name->setText(text);
      if (auto* frequency = dialog.findChild<QLineEdit*>("EditFreq")) frequency->setText(QString::number(++this->frequency));
      QTest::keyClick(&dialog, Qt::Key_Return);
      return dialog.result();
    };
  }
};

class Latin1NamesTest : public ::testing::Test {
 protected:
  template <class T>
  T* find(const char* name) {
    return guicommon::testing::Child<T>(*window, name);
  }
  QTreeView* list(const char* name) { return find<QTreeView>(name); }
  void trigger(const char* action) { find<QAction>(action)->trigger(); }
  void select(const char* listName, int row) { ChooseRow(list(listName), row); }
  QString lastRow(const char* listName, int column = 0) {
    QTreeView* tree = list(listName);
    return RowText(tree, RowCount(tree) - 1, column);
  }

  testsupport::TempDir dir;
  ScriptedPrompter prompter;
  std::unique_ptr<TFForm> window = std::make_unique<TFForm>(prompter);
  TypingRunner typing;
};

// Each name typed into each dialog is stored as its Latin-1 bytes (so a
// limit of 16 takes 16 umlauts) and shown again as typed in every list, the
// Information panel, the favourites panel and the other dialogs.
TEST_F(Latin1NamesTest, NamesTypedIntoEveryDialogAreStoredAndShownByteForByte) {
  window->setDialogRunner(typing.runner());
  for (const std::string& name : LetterNames(settings::SatelliteNameLimit)) {
    SCOPED_TRACE("satellite " + FromLatin1(name).toStdString());
    typing.text = FromLatin1(name);
    typing.seenSatelliteNames.clear();
    trigger("MenuAddSatellite");
    settings::TSatelliteItem* satellite = window->store().FindSatellite(name);
    ASSERT_NE(satellite, nullptr);
    EXPECT_EQ(lastRow("ListViewSat"), typing.text);

    trigger("MenuEditSatellite");  // the name field is disabled: the name stays
    EXPECT_EQ(satellite->Name, name);
    EXPECT_EQ(typing.seenSatelliteNames, QStringList{typing.text});

    typing.seenSatelliteNames.clear();
    trigger("MenuAddTransponder");
    EXPECT_EQ(typing.seenSatelliteNames, QStringList{typing.text}) << "the transponder dialog";
  }

  const std::vector<std::string> satelliteNames = LetterNames(settings::SatelliteNameLimit);
  select("ListViewSat", 0);
  for (const std::string& name : LetterNames(settings::ChannelNameLimit)) {
    SCOPED_TRACE("channel " + FromLatin1(name).toStdString());
    typing.text = FromLatin1(name);
    typing.seenSatelliteNames.clear();
    trigger("MenuAddChannel");
    EXPECT_EQ(typing.seenSatelliteNames, QStringList{FromLatin1(satelliteNames.front())}) << "the channel dialog";
    const settings::TChannelItem* channel = window->store().GetChannel(window->store().ChannelCount() - 1);
    ASSERT_NE(channel, nullptr);
    EXPECT_EQ(channel->Name, name);
    EXPECT_EQ(lastRow("ListViewChannel", 1), typing.text);
    EXPECT_EQ(find<QLineEdit>("InfoName")->text(), typing.text);
  }
  // The satellite's group is named after it.
  EXPECT_EQ(RowText(list("ListViewGroups"), 3, 0), FromLatin1(satelliteNames.front()));
  select("ListViewGroups", 3);
  EXPECT_EQ(find<QGroupBox>("GroupBoxFavorites")->title(), FromLatin1(satelliteNames.front()) + " Favorite Channels");
  select("ListViewGroups", 0);
  EXPECT_EQ(RowText(find<QListView>("ListViewGroup"), 0),
            "1 " + FromLatin1(LetterNames(settings::ChannelNameLimit).front()));

  for (const std::string& name : LetterNames(settings::GroupNameLimit)) {
    SCOPED_TRACE("group " + FromLatin1(name).toStdString());
    typing.text = FromLatin1(name);
    trigger("MenuAddGroup");
    ASSERT_NE(window->store().FindGroup(name), nullptr);
    EXPECT_EQ(lastRow("ListViewGroups"), typing.text);
    // Renamed to the name reversed, through the same dialog.
    const std::string reversed(name.rbegin(), name.rend());
    typing.text = FromLatin1(reversed);
    trigger("MenuEditGroup");
    EXPECT_NE(window->store().FindGroup(reversed), nullptr);
    EXPECT_EQ(lastRow("ListViewGroups"), typing.text);
  }
  EXPECT_TRUE(prompter.messages().empty());
}

// A character that Latin-1 cannot hold is never changed into another: the
// dialog says which one it refuses and stays open, and nothing is stored.
TEST_F(Latin1NamesTest, ACharacterLatin1CannotHoldIsRefusedByNameAndTheDialogStaysOpen) {
  window->store().AddTransponder(window->store().AddSatellite("Astra"));
  const struct {
    QString typed;
    QString named;
  } characters[] = {
      {QString::fromUtf8("Euro \u20AC"), QString::fromUtf8("\u20AC")},
      {QString::fromUtf8("\u0416ar"), QString::fromUtf8("\u0416")},
      {QString::fromUtf8("Smile \U0001F600"), QString::fromUtf8("\U0001F600")},
  };
  const char* commands[] = {"MenuAddSatellite", "MenuAddChannel", "MenuAddGroup"};
  for (const char* command : commands) {
    for (const auto& c : characters) {
      SCOPED_TRACE(std::string(command) + " " + c.typed.toStdString());
      prompter = ScriptedPrompter();
      bool stayedOpen = false;
      QString fieldAfter;
      window->setDialogRunner([&](QDialog& dialog) {
        dialog.show();
        QLineEdit* name = dialog.findChild<QLineEdit*>("EditSatName");
        if (!name) name = dialog.findChild<QLineEdit*>("EditName");
        name->setText(c.typed);
        QTest::keyClick(&dialog, Qt::Key_Return);
        stayedOpen = dialog.isVisible();
        fieldAfter = name->text();
        QTest::keyClick(&dialog, Qt::Key_Escape);
        return dialog.result();
      });
      const int satellites = window->store().SatelliteCount();
      const int channels = window->store().ChannelCount();
      const int groups = window->store().GroupCount();
      trigger(command);
      EXPECT_TRUE(stayedOpen);
      EXPECT_EQ(fieldAfter, c.typed) << "the text stays as typed";
      ASSERT_EQ(prompter.messages().size(), 1u);
      EXPECT_EQ(prompter.messages()[0], guicommon::NonLatin1Message(c.typed).toStdString());
      EXPECT_NE(prompter.messages()[0].find(c.named.toStdString()), std::string::npos) << prompter.messages()[0];
      EXPECT_EQ(window->store().SatelliteCount(), satellites);
      EXPECT_EQ(window->store().ChannelCount(), channels);
      EXPECT_EQ(window->store().GroupCount(), groups);
      EXPECT_FALSE(window->modified());
    }
  }
}

// A file whose names use every letter from 0xC4 to 0xFF: opened, every item
// edited with OK and nothing changed, and saved, it keeps every byte.
TEST_F(Latin1NamesTest, EditingEveryItemWithoutAChangeSavesTheFileByteForByte) {
  settings::TSatelliteStore store;
  store.Clear();
  // Full names, and short ones whose UTF-8 form would still fit the limit.
  std::vector<std::string> channelNames = LetterNames(settings::ChannelNameLimit);
  channelNames.push_back("Bayern \xE4");
  std::vector<std::string> satelliteNames = LetterNames(settings::SatelliteNameLimit);
  satelliteNames.push_back("T\xFCrksat 42E");
  size_t next = 0;
  for (const std::string& satName : satelliteNames) {
    settings::TTransponderItem* tp = store.AddTransponder(store.AddSatellite(satName));
    tp->Frequency = 10700 + store.TransponderCount();
    tp->SymbolRate = 27500;
    settings::TChannelItem* channel = store.AddChannel(channelNames[next++ % channelNames.size()], tp);
    channel->ServiceType = uint8_t(next % 2);
    channel->ServiceId = int32_t(next);
    store.AddChannelToGroups(channel);
  }
  std::vector<std::string> groupNames = LetterNames(settings::GroupNameLimit);
  groupNames.push_back("F\xFCr mich");
  for (const std::string& groupName : groupNames) {
    settings::TGroupItem* group = store.AddGroup(groupName, settings::GroupUser);
    group->AppendChannel(store.GetChannel(int(store.GroupCount()) % store.ChannelCount()), true);
  }
  const std::string path = dir.file("latin1.tcd");
  ASSERT_FALSE(settings::SaveSettingsFile(store, path));
  const std::vector<uint8_t> original = testsupport::readBytes(path);

  window->OpenFile(path);
  ASSERT_TRUE(prompter.messages().empty());
  int dialogs = 0, accepted = 0;
  window->setDialogRunner([&](QDialog& dialog) {
    ++dialogs;
    dialog.show();
    QTest::keyClick(&dialog, Qt::Key_Return);
    accepted += dialog.result() == QDialog::Accepted ? 1 : 0;
    return dialog.result();
  });
  for (int s = 0; s < RowCount(list("ListViewSat")); ++s) {
    select("ListViewSat", s);
    window->EditSatellite();
    for (int t = 0; t < RowCount(list("ListViewTP")); ++t) {
      select("ListViewTP", t);
      window->EditTransponder();
    }
  }
  for (int c = 0; c < RowCount(list("ListViewChannel")); ++c) {
    select("ListViewChannel", c);
    window->EditChannel();
  }
  auto* favourites = find<QListView>("ListViewGroup");
  for (int g = 0; g < RowCount(list("ListViewGroups")); ++g) {
    select("ListViewGroups", g);
    trigger("MenuEditGroup");  // All and user groups; the others are left alone
    for (int f = 0; f < RowCount(favourites); ++f) {
      favourites->clearSelection();
      AddRowToSelection(favourites, f);
      trigger("MenuEditFavorites");
    }
  }
  EXPECT_GT(dialogs, 40);
  EXPECT_EQ(accepted, dialogs) << "every dialog took its name back as it was";
  EXPECT_TRUE(prompter.messages().empty());
  // Nothing changed, so no step was taken and the document is not modified.
  EXPECT_FALSE(window->modified());
  EXPECT_FALSE(find<QAction>("MenuUndo")->isEnabled());
  trigger("MenuSave");
  EXPECT_EQ(window->fileName(), path);
  EXPECT_EQ(testsupport::readBytes(path), original);
}

}  // namespace
