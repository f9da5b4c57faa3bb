// The whole editor driven like a user: the start with and without a file,
// the document commands with their question, the recent files, help.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QDialog>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QRegularExpression>
#include <QStatusBar>
#include <QTest>
#include <QTextBrowser>
#include <QToolBar>
#include <QToolButton>
#include <algorithm>
#include <filesystem>
#include <random>
#include <sstream>

#include "common/test_support/failing_writes.h"
#include "common/test_support/test_support.h"
#include "db_editor/commands.h"
#include "db_editor/dabra_app.h"
#include "db_editor/dabra_view.h"
#include "db_engine/sdx_import.h"
#include "db_engine/test_support/engine_setup.h"
#include "db_engine/vrx_database.h"
#include "db_engine/vrx_edit.h"
#include "db_engine/vrx_state.h"
#include "gui_common/manual_window.h"
#include "platform/profile.h"
#include "platform/scripted_prompter.h"

namespace {

namespace cmd = dabra::cmd;
using dabra::ListKind;
using platform::Answer;
using platform::MessageKind;

class FrameTest : public ::testing::Test {
 protected:
  void SetUp() override { vrx::resetEngineState(); }

  // Starts the editor as the command line would.
  bool Start(const QStringList& files = {}) {
    app = std::make_unique<dabra::CDabraApp>(profile, prompter);
    const bool started = app->InitInstance(QString::fromStdString(dir.file("dabra")), files, errors);
    if (started)
      frame()->setDialogRunner([this](QDialog& dialog) {
        dialogsShown << dialog.windowTitle();
        return int(QDialog::Rejected);
      });
    return started;
  }
  dabra::CMainFrame* frame() { return app->frame(); }
  QAction* command(int id) { return frame()->Command(id); }
  int rows(ListKind kind) { return frame()->view().List(kind).Model().rowCount(); }
  QString title() { return frame()->windowTitle(); }

  // A database file with one channel more than a new database.
  std::string WriteDatabase(const std::string& name, const char* channel = "Channel One") {
    dabra::CDabraDoc other;
    other.OnNewDocument();
    vrx::VRX_AddChannel(0, 0, channel, 100, 101, 100, 1, 7, 0, 0, "", 1);
    const std::string path = dir.file(name);
    EXPECT_TRUE(other.OnSaveDocument(path));
    return path;
  }

  QStringList RecentTexts(QMenu* menu) {
    QStringList out;
    for (QAction* action : menu->actions()) {
      if (QRegularExpression("^RecentFile\\d$").match(action->objectName()).hasMatch() && action->isVisible())
        out << action->text() + (action->isEnabled() ? "" : " (disabled)");
    }
    return out;
  }

  testsupport::TempDir dir;
  platform::MemoryProfile profile;
  platform::ScriptedPrompter prompter;
  std::ostringstream errors;
  std::unique_ptr<dabra::CDabraApp> app;
  QStringList dialogsShown;
};

TEST_F(FrameTest, StartingWithoutAFileShowsANewModifiedDatabase) {
  ASSERT_TRUE(Start());
  EXPECT_EQ(title(), "Untitled - Tornel");
  EXPECT_TRUE(app->document().IsModified());
  EXPECT_EQ(rows(ListKind::Satellites), vrx::VRX_GetSatelliteCount(0));
  EXPECT_GT(rows(ListKind::Transponders), 900);
  EXPECT_EQ(rows(ListKind::Tv), 0);
  EXPECT_EQ(rows(ListKind::Networks), 1);
  EXPECT_EQ(rows(ListKind::Cas), 11);
  EXPECT_EQ(rows(ListKind::TvFavourites), 8);
  EXPECT_EQ(rows(ListKind::RadioFavourites), 8);
  EXPECT_EQ(frame()->statusMessage(), "Ready");
  EXPECT_TRUE(prompter.shown().empty());

  // Closing at once asks about "Untitled"; Cancel keeps the window.
  prompter.queueAnswer(Answer::Cancel);
  frame()->show();
  EXPECT_FALSE(frame()->close());
  ASSERT_EQ(prompter.shown().size(), 1u);
  EXPECT_EQ(prompter.shown()[0].text, "Save changes to Untitled?");
  EXPECT_TRUE(prompter.scriptDone());
}

TEST_F(FrameTest, TheMenusShowTheirCommandsAndTheEditCommandsWaitForASelection) {
  // Cut, Copy and Paste wait for a selected channel or channels on the
  // clipboard (another test may have left some there).
  QGuiApplication::clipboard()->clear();
  ASSERT_TRUE(Start());
  const struct {
    int id;
    const char* text;
    bool enabled;
  } commands[] = {
      {cmd::ID_FILE_NEW, "&New\tCtrl+N", true},
      {cmd::ID_FILE_OPEN, "&Open...\tCtrl+O", true},
      {cmd::ID_FILE_SAVE, "&Save\tCtrl+S", true},
      {cmd::ID_FILE_SAVE_AS, "Save &As...", true},
      {cmd::ID_APP_EXIT, "E&xit", true},
      {cmd::ID_EDIT_UNDO, "&Undo\tCtrl+Z", false},
      {cmd::ID_EDIT_CUT, "Cu&t\tCtrl+X", false},
      {cmd::ID_EDIT_COPY, "&Copy\tCtrl+C", false},
      {cmd::ID_EDIT_PASTE, "&Paste\tCtrl+V", false},
      {cmd::ID_FILE_PRINT, "&Print...\tCtrl+P", true},
      {cmd::ID_FILE_PRINT_PREVIEW, "Print Pre&view...", true},
      {cmd::ID_EXPORT_PDF, "Export P&DF...", true},
      {cmd::ID_VIEW_TOOLBAR, "&Toolbar", true},
      {cmd::ID_RESET_DATABASE, "&Reset Database", true},
      {cmd::ID_COLOUR_CONFIGURATION, "&Color Configuration", true},
      {cmd::ID_HELP_FINDER, "&Help Topics", true},
      {cmd::ID_APP_ABOUT, "&About Tornel...", true},
  };
  for (const auto& c : commands) {
    QAction* action = command(c.id);
    ASSERT_NE(action, nullptr) << c.id;
    EXPECT_EQ(action->text(), c.text);
    EXPECT_EQ(action->isEnabled(), c.enabled) << c.text;
  }
  // The toolbar's buttons, left to right.
  QStringList buttons;
  for (QAction* action : frame()->findChild<QToolBar*>("ToolBar")->actions())
    buttons << (action->isSeparator() ? "|" : QString::number(action->property("commandId").toInt()));
  EXPECT_EQ(buttons.join(' '), "57600 57601 57603 | 57635 57634 57637 | 57607 | 57664");
}

TEST_F(FrameTest, TheStatusBarShowsReadyOrTheHighlightedCommandsPrompt) {
  ASSERT_TRUE(Start());
  QAction* open = command(cmd::ID_FILE_OPEN);
  EXPECT_EQ(open->toolTip(), "Open");
  open->showStatusText(frame());
  EXPECT_EQ(frame()->statusMessage(), "Open an existing document");
  frame()->statusBar()->clearMessage();
  EXPECT_EQ(frame()->statusMessage(), "Ready");
  // The program's own commands have no prompt.
  EXPECT_TRUE(command(cmd::ID_RESET_DATABASE)->statusTip().isEmpty());
  for (const char* indicator : {"IndicatorCAP", "IndicatorNUM", "IndicatorSCRL"})
    EXPECT_NE(frame()->findChild<QLabel*>(indicator), nullptr) << indicator;
}

TEST_F(FrameTest, TheToolbarCommandShowsAndHidesTheToolbar) {
  ASSERT_TRUE(Start());
  frame()->show();
  auto* bar = frame()->findChild<QToolBar*>("ToolBar");
  command(cmd::ID_VIEW_TOOLBAR)->trigger();
  EXPECT_FALSE(bar->isVisible());
  EXPECT_FALSE(command(cmd::ID_VIEW_TOOLBAR)->isChecked());
  command(cmd::ID_VIEW_TOOLBAR)->trigger();
  EXPECT_TRUE(bar->isVisible());
}

TEST_F(FrameTest, NewAsksToSaveAModifiedDocumentAndCancelKeepsIt) {
  ASSERT_TRUE(Start());
  prompter.queueAnswer(Answer::Cancel);
  command(cmd::ID_FILE_NEW)->trigger();
  EXPECT_TRUE(app->document().IsModified());

  // Yes on an untitled document asks for a name; cancelling that keeps it too.
  prompter.queueAnswer(Answer::Yes);
  prompter.queueFile(std::nullopt);
  command(cmd::ID_FILE_NEW)->trigger();
  EXPECT_TRUE(app->document().IsModified());

  prompter.queueAnswer(Answer::No);
  command(cmd::ID_FILE_NEW)->trigger();
  EXPECT_FALSE(app->document().IsModified());
  EXPECT_EQ(title(), "Untitled - Tornel");
  EXPECT_TRUE(prompter.scriptDone());
}

// New leaves the last file behind: the window says "Untitled", Save asks for
// a name and never writes the new database over that file. The loader still
// offers the file last loaded or saved.
TEST_F(FrameTest, NewIsUntitledAndSaveNeverWritesItOverTheLastFile) {
  const std::string path = WriteDatabase("one.bin");
  ASSERT_TRUE(Start({QString::fromStdString(path)}));
  const auto before = testsupport::readBytes(path);
  std::vector<dabra::CMainFrame::LoaderRequest> loaders;
  frame()->setLoaderOpener([&](const dabra::CMainFrame::LoaderRequest& request) { loaders.push_back(request); });

  command(cmd::ID_FILE_NEW)->trigger();
  EXPECT_EQ(title(), "Untitled - Tornel");
  EXPECT_EQ(app->document().GetPathName(), "");
  EXPECT_FALSE(app->document().IsModified());
  frame()->OnDownload();
  ASSERT_EQ(loaders.size(), 1u);
  EXPECT_EQ(loaders[0].path, path);

  prompter.queueFile(std::nullopt);
  command(cmd::ID_FILE_SAVE)->trigger();
  EXPECT_EQ(testsupport::readBytes(path), before);
  const std::string other = dir.file("two.bin");
  prompter.queueFile(other);
  command(cmd::ID_FILE_SAVE)->trigger();
  EXPECT_EQ(testsupport::readBytes(path), before);
  EXPECT_EQ(title(), "two.bin - Tornel");
  EXPECT_NE(testsupport::readBytes(other), before) << "the new database was saved";
  EXPECT_TRUE(prompter.scriptDone());
}

TEST_F(FrameTest, NewShrinksAnEnlargedWindowBackToTheFormButNeverGrowsIt) {
  ASSERT_TRUE(Start());
  app->document().SetModifiedFlag(false);
  frame()->show();
  const QSize form = frame()->view().FormSize();
  frame()->resize(frame()->width() + 200, frame()->height() - 100);
  command(cmd::ID_FILE_NEW)->trigger();
  EXPECT_EQ(frame()->view().width(), form.width());
  EXPECT_EQ(frame()->view().height(), form.height() - 100);
}

// At the size the window starts with, every row of the factory database is
// shown whole: its widest text fits the list and the list's column. The
// default services give the channel lists rows too.
TEST_F(FrameTest, TheStartSizeShowsEveryFactoryRowWhole) {
  testsupport::writeBytes(dir.file("erased.bin"), std::vector<uint8_t>(262144, 0xFF));
  for (const QStringList& files : {QStringList(), QStringList(QString::fromStdString(dir.file("erased.bin")))}) {
    SCOPED_TRACE(files.isEmpty() ? "new database" : "default services");
    ASSERT_TRUE(Start(files));
    frame()->show();
    for (ListKind kind : {ListKind::Satellites, ListKind::Transponders, ListKind::Tv, ListKind::Radio,
                          ListKind::Networks, ListKind::Cas, ListKind::TvFavourites, ListKind::RadioFavourites}) {
      const dabra::CColourListCtrl& list = frame()->view().List(kind);
      int widest = 0;
      QString widestText;
      for (int row = 0; row < list.Model().rowCount(); ++row) {
        const QModelIndex index = list.Model().index(row);
        if (list.sizeHintForIndex(index).width() > widest) {
          widest = list.sizeHintForIndex(index).width();
          widestText = index.data().toString();
        }
      }
      SCOPED_TRACE(widestText.toStdString());
      if (!files.isEmpty() || (kind != ListKind::Tv && kind != ListKind::Radio)) {
        EXPECT_GT(widest, 0);
      }
      EXPECT_LE(widest, list.columnWidth(0));
      EXPECT_LE(widest, list.viewport()->width());
      // Nor a half row at the bottom.
      if (list.Model().rowCount() > 0) {
        EXPECT_EQ(list.viewport()->height() % list.sizeHintForRow(0), 0)
            << list.viewport()->height() << " for rows of " << list.sizeHintForRow(0);
      }
    }
  }
}

TEST_F(FrameTest, SaveAsWritesTheDatabaseAndNamesTheWindow) {
  ASSERT_TRUE(Start());
  const std::string path = dir.file("mine.bin");
  prompter.queueFile(path);
  command(cmd::ID_FILE_SAVE)->trigger();  // untitled: Save asks for a name
  EXPECT_EQ(std::filesystem::file_size(path), 262144u);
  EXPECT_EQ(title(), "mine.bin - Tornel");
  EXPECT_FALSE(app->document().IsModified());
  EXPECT_EQ(app->document().GetPathName(), path);
  EXPECT_EQ(profile.getString("Recent File List", "File1", ""), path);

  // Closing now asks nothing.
  frame()->show();
  EXPECT_TRUE(frame()->close());
  EXPECT_TRUE(prompter.scriptDone());
}

TEST_F(FrameTest, AFailedSaveIsReportedAndTheDocumentStaysModified) {
  ASSERT_TRUE(Start());
  std::filesystem::create_directory(dir.file("folder.bin"));
  prompter.queueFile(dir.file("folder.bin"));
  command(cmd::ID_FILE_SAVE_AS)->trigger();
  ASSERT_EQ(prompter.messages().size(), 1u);
  EXPECT_NE(prompter.messages()[0].find("folder.bin"), std::string::npos);
  EXPECT_TRUE(app->document().IsModified());
  EXPECT_EQ(title(), "Untitled - Tornel");
}

// A save that fails at any step, to the document's own file or to another
// one, says which file and why, keeps both files as they were with no
// temporary file beside them, and leaves the document modified under its
// name; once the fault is gone, Save writes the document.
TEST_F(FrameTest, AFailedSaveKeepsTheFilesAndTheDocumentModified) {
  const std::string own = WriteDatabase("one.bin");
  const std::string other = WriteDatabase("other.bin", "Channel Two");
  ASSERT_TRUE(Start({QString::fromStdString(own)}));
  vrx::VRX_AddChannel(0, 0, "Channel Three", 200, 201, 200, 1, 7, 0, 0, "", 1);
  app->document().SetModifiedFlag();
  const auto ownBefore = testsupport::readBytes(own);
  const auto otherBefore = testsupport::readBytes(other);
  const auto entries = testsupport::folderEntries(dir.path());
  const struct {
    int command;
    std::optional<std::string> chosen;
    std::string named;
  } commands[] = {
      {cmd::ID_FILE_SAVE, std::nullopt, own},
      {cmd::ID_FILE_SAVE_AS, own, own},
      {cmd::ID_FILE_SAVE_AS, other, other},
  };
  for (const auto& c : commands) {
    for (const auto& fault : testsupport::saveFaults()) {
      SCOPED_TRACE(c.named + (c.chosen ? " (Save As)" : " (Save)") + ", failing " + fault.what);
      prompter = platform::ScriptedPrompter();
      if (c.chosen) prompter.queueFile(*c.chosen);
      testsupport::FailingWrites failing(fault.step, fault.afterBytes);
      command(c.command)->trigger();
      EXPECT_GT(failing.failures(), 0) << "the fault was not reached";
      ASSERT_EQ(prompter.shown().size(), c.chosen ? 2u : 1u);
      EXPECT_EQ(prompter.shown().back().caption, "Tornel");
      EXPECT_EQ(prompter.shown().back().text, c.named + ": " + failing.reason());
      EXPECT_EQ(prompter.shown().back().kind, MessageKind::Error);
      EXPECT_TRUE(app->document().IsModified());
      EXPECT_EQ(app->document().GetPathName(), own);
      EXPECT_EQ(title(), "one.bin - Tornel");
      EXPECT_EQ(testsupport::readBytes(own), ownBefore);
      EXPECT_EQ(testsupport::readBytes(other), otherBefore);
      EXPECT_EQ(testsupport::folderEntries(dir.path()), entries);
    }
  }
  prompter = platform::ScriptedPrompter();
  command(cmd::ID_FILE_SAVE)->trigger();
  EXPECT_TRUE(prompter.shown().empty());
  EXPECT_FALSE(app->document().IsModified());
  EXPECT_NE(testsupport::readBytes(own), ownBefore);
}

TEST_F(FrameTest, OpenAsksAboutTheModifiedDocumentAndShowsTheFile) {
  const std::string path = WriteDatabase("one.bin");
  ASSERT_TRUE(Start());
  prompter.queueFile(path);
  prompter.queueAnswer(Answer::No);
  command(cmd::ID_FILE_OPEN)->trigger();
  EXPECT_EQ(title(), "one.bin - Tornel");
  EXPECT_FALSE(app->document().IsModified());
  EXPECT_EQ(rows(ListKind::Tv), 1);
  EXPECT_EQ(prompter.shown()[0].caption, "Database Files (*.bin)|*.bin|All Files (*.*)|*||");
  EXPECT_TRUE(prompter.scriptDone());
}

TEST_F(FrameTest, AShortFileIsRefusedWithItsNameAndSizeAndTheOldDocumentStays) {
  testsupport::writeBytes(dir.file("short.bin"), std::vector<uint8_t>(1000, 0));
  ASSERT_TRUE(Start());
  prompter.queueFile(dir.file("short.bin"));
  prompter.queueAnswer(Answer::No);
  command(cmd::ID_FILE_OPEN)->trigger();
  ASSERT_EQ(prompter.messages().size(), 1u);
  EXPECT_NE(prompter.messages()[0].find("short.bin"), std::string::npos);
  EXPECT_NE(prompter.messages()[0].find("1000 bytes"), std::string::npos);
  EXPECT_EQ(title(), "Untitled - Tornel");
  EXPECT_GT(rows(ListKind::Satellites), 0);
}

TEST_F(FrameTest, RecentFilesKeepTheSixNewestFirstInTheMenuAndTheDropDown) {
  std::vector<std::string> paths;
  for (int i = 1; i <= 7; ++i) paths.push_back(WriteDatabase("db" + std::to_string(i) + ".bin"));
  ASSERT_TRUE(Start());
  app->document().SetModifiedFlag(false);
  QMenu* popup = frame()->RecentFilesPopup();
  // With no files both show the greyed placeholder.
  EXPECT_TRUE(RecentTexts(frame()->FileMenu()).isEmpty());
  auto* placeholder = frame()->findChild<QAction*>("RecentFilePlaceholder");
  EXPECT_TRUE(placeholder->isVisible());
  EXPECT_FALSE(placeholder->isEnabled());
  EXPECT_EQ(placeholder->text(), "Recent File");
  ASSERT_EQ(popup->actions().size(), 1);
  EXPECT_EQ(popup->actions()[0]->text(), "Recent File");
  EXPECT_FALSE(popup->actions()[0]->isEnabled());

  for (const std::string& path : paths) ASSERT_TRUE(frame()->OpenDocumentFile(path));
  ASSERT_TRUE(frame()->OpenDocumentFile(paths[3]));  // moves to the top
  const QStringList expected = {"&1 " + QString::fromStdString(paths[3]), "&2 " + QString::fromStdString(paths[6]),
                                "&3 " + QString::fromStdString(paths[5]), "&4 " + QString::fromStdString(paths[4]),
                                "&5 " + QString::fromStdString(paths[2]), "&6 " + QString::fromStdString(paths[1])};
  EXPECT_EQ(RecentTexts(frame()->FileMenu()), expected);
  EXPECT_EQ(RecentTexts(popup), expected);
  EXPECT_FALSE(placeholder->isVisible());
  EXPECT_EQ(profile.getString("Recent File List", "File6", ""), paths[1]);

  // The Open button carries the drop-down.
  auto* open = frame()->findChild<QToolButton*>("OpenButton");
  ASSERT_NE(open, nullptr);
  EXPECT_EQ(open->menu(), popup);

  // A new start reads the list back.
  Start();
  EXPECT_EQ(RecentTexts(frame()->FileMenu()), expected);
}

TEST_F(FrameTest, ARecentFileThatCannotBeOpenedLeavesTheList) {
  const std::string gone = WriteDatabase("gone.bin");
  const std::string kept = WriteDatabase("kept.bin");
  ASSERT_TRUE(Start());
  app->document().SetModifiedFlag(false);
  ASSERT_TRUE(frame()->OpenDocumentFile(kept));
  ASSERT_TRUE(frame()->OpenDocumentFile(gone));
  std::filesystem::remove(gone);
  frame()->FileMenu()->findChild<QAction*>("RecentFile1")->trigger();
  EXPECT_EQ(prompter.messages().size(), 1u);
  ASSERT_EQ(frame()->recentFiles().entries(), std::vector<std::string>{kept});
}

// A real channel list imported and saved, then named on the command line.
TEST_F(FrameTest, TheCommandLineOpensARealDatabase) {
  const std::string sample = vrx::test::sdxSample(vrx::test::kSdxTurksat103);
  if (sample.empty()) GTEST_SKIP() << "the shared sample folder with the SatCoDx lists is not beside the checkout";
  const std::string path = dir.file("turksat.bin");
  {
    dabra::CDabraDoc document;
    document.OnNewDocument();
    const auto list = testsupport::readBytes(sample);
    ASSERT_GT(vrx::sdx::importList(list).used, 100u);
    ASSERT_TRUE(document.OnSaveDocument(path));
  }
  vrx::resetEngineState();
  ASSERT_TRUE(Start({QString::fromStdString(path)}));
  EXPECT_EQ(title(), "turksat.bin - Tornel");
  EXPECT_GT(rows(ListKind::Tv) + rows(ListKind::Radio), 100);
  // The user's file as it is: nothing to save until something changes.
  EXPECT_FALSE(app->document().IsModified());
  EXPECT_TRUE(prompter.messages().empty());
  EXPECT_TRUE(errors.str().empty());
}

TEST_F(FrameTest, ACommandLineFileThatCannotBeOpenedEndsTheProgramSayingWhy) {
  const struct {
    const char* name;
    std::vector<uint8_t> bytes;
    bool create;
    const char* reason;
  } cases[] = {
      {"damaged.bin", std::vector<uint8_t>(4096, 0xFF), true, "4096 bytes"},
      {"missing.bin", {}, false, "missing.bin"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = dir.file(c.name);
    if (c.create) testsupport::writeBytes(path, c.bytes);
    errors.str("");
    prompter = platform::ScriptedPrompter();
    EXPECT_FALSE(Start({QString::fromStdString(path)}));
    EXPECT_EQ(app->frame(), nullptr);
    EXPECT_NE(errors.str().find(path), std::string::npos) << errors.str();
    EXPECT_NE(errors.str().find(c.reason), std::string::npos) << errors.str();
    ASSERT_EQ(prompter.messages().size(), 1u);
    EXPECT_NE(prompter.messages()[0].find(path), std::string::npos);
    EXPECT_EQ(prompter.shown()[0].kind, MessageKind::Error);
  }
}

// Files that load, but not as they are: the user is told, as the
// command-line tool tells.
TEST_F(FrameTest, OpeningARepairedImageOrALongFileWarns) {
  const std::string database = WriteDatabase("base.bin");
  std::vector<uint8_t> longer = testsupport::readBytes(database);
  longer.resize(longer.size() + 10, 0);
  testsupport::writeBytes(dir.file("long.bin"), longer);
  testsupport::writeBytes(dir.file("erased.bin"), std::vector<uint8_t>(262144, 0xFF));
  const std::pair<const char*, const char*> cases[] = {{"erased.bin", "no database marks"},
                                                       {"long.bin", "the 10 bytes after 262144 were ignored"}};
  for (const auto& [name, warning] : cases) {
    SCOPED_TRACE(name);
    prompter = platform::ScriptedPrompter();
    ASSERT_TRUE(Start({QString::fromStdString(dir.file(name))}));
    ASSERT_EQ(prompter.messages().size(), 1u);
    EXPECT_NE(prompter.messages()[0].find(warning), std::string::npos) << prompter.messages()[0];
    EXPECT_EQ(prompter.shown()[0].kind, MessageKind::Warning);
  }
}

// A name given on the command line reaches the file system as the bytes it
// names there, letters beyond ASCII included.
TEST_F(FrameTest, AFileNamedAtTheStartWithLettersBeyondAsciiOpens) {
  const std::string path = WriteDatabase("Stra\xC3\x9F" "e-\xC3\xA9t\xC3\xA9.bin");  // UTF-8, as the terminal gives it
  ASSERT_TRUE(Start({QFile::decodeName(QByteArray::fromStdString(path))})) << errors.str();
  EXPECT_EQ(title(), QString::fromUtf8("Stra\u00DFe-\u00E9t\u00E9.bin - Tornel"));
  EXPECT_EQ(app->document().GetPathName(), path);
}

// Only the program's own new database starts modified; a file named at the
// start is the user's as it is, and closing asks nothing.
TEST_F(FrameTest, AFileNamedAtTheStartIsNotModifiedUntilChanged) {
  const std::string path = WriteDatabase("one.bin");
  ASSERT_TRUE(Start({QString::fromStdString(path)}));
  EXPECT_EQ(title(), "one.bin - Tornel");
  EXPECT_FALSE(app->document().IsModified());
  frame()->show();
  EXPECT_TRUE(frame()->close());
  EXPECT_TRUE(prompter.shown().empty());
}

// A file repaired on opening (no database marks) or cut (longer than a
// database) is not what the window shows: it opens as an untitled, modified
// document, so that neither Exit's question nor Save can write the shown
// database over the user's file.
TEST_F(FrameTest, ARepairedOrCutFileOpensUntitledAndIsNeverWrittenOver) {
  std::vector<uint8_t> noise(262144);
  std::mt19937 random(24);
  for (uint8_t& byte : noise) byte = uint8_t(random());
  noise[0xE100] = noise[0xE110] = 0;  // no database marks
  testsupport::writeBytes(dir.file("random.bin"), noise);
  std::vector<uint8_t> longer = testsupport::readBytes(WriteDatabase("base.bin"));
  longer.resize(longer.size() + 10, 0);
  testsupport::writeBytes(dir.file("long.bin"), longer);
  const struct {
    const char* name;
    const char* proposed;
    const char* why;
  } cases[] = {{"random.bin", "random-repaired.bin", "no database marks"},
               {"long.bin", "long-repaired.bin", "the 10 bytes after 262144 were ignored"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string file = dir.file(c.name);
    const std::vector<uint8_t> original = testsupport::readBytes(file);
    prompter = platform::ScriptedPrompter();
    ASSERT_TRUE(Start({QString::fromStdString(file)}));
    EXPECT_EQ(title(), "Untitled - Tornel");
    EXPECT_TRUE(app->document().IsModified());
    EXPECT_EQ(app->document().GetPathName(), "");
    ASSERT_EQ(prompter.messages().size(), 1u);
    EXPECT_NE(prompter.messages()[0].find(c.why), std::string::npos) << prompter.messages()[0];
    EXPECT_NE(prompter.messages()[0].find("leaves " + file + " as it is"), std::string::npos);
    const auto& recent = frame()->recentFiles().entries();
    EXPECT_EQ(std::find(recent.begin(), recent.end(), file), recent.end());

    // Exit, Yes (the default): a save dialog beside the file, never the file.
    frame()->show();
    prompter.queueAnswer(Answer::Yes);
    prompter.queueFile(std::nullopt);
    EXPECT_FALSE(frame()->close());
    ASSERT_EQ(prompter.shown().size(), 3u);
    EXPECT_EQ(prompter.shown()[1].text, "Save changes to Untitled?");
    EXPECT_EQ(prompter.shown()[2].what, platform::ScriptedPrompter::Shown::What::SaveFile);
    EXPECT_EQ(prompter.shown()[2].text, dir.file(c.proposed));

    // Save asks for a name too; the new file holds the shown database.
    prompter.queueFile(dir.file(c.proposed));
    command(cmd::ID_FILE_SAVE)->trigger();
    EXPECT_EQ(title(), QString(c.proposed) + " - Tornel");
    EXPECT_FALSE(app->document().IsModified());
    EXPECT_EQ(std::filesystem::file_size(dir.file(c.proposed)), 262144u);
    EXPECT_EQ(testsupport::readBytes(file), original);
    EXPECT_TRUE(prompter.scriptDone());
  }
}

// Help Topics opens the manual (there is no help-file viewer to call on
// this system): one window, on its first page, brought back by the next
// request; without the manual the user learns where it was looked for.
TEST_F(FrameTest, HelpTopicsOpensOneManualWindowOnItsFirstPageOrSaysWhereItLooked) {
  ASSERT_TRUE(Start());
  frame()->show();
  QApplication::setActiveWindow(frame());
  EXPECT_EQ(frame()->manual().window(), nullptr);
  QTest::keyClick(frame(), Qt::Key_F1);
  QPointer<guicommon::ManualWindow> manual = frame()->manual().window();
  ASSERT_TRUE(manual) << "F1 opened no manual";
  EXPECT_TRUE(manual->isVisible());
  EXPECT_EQ(QFileInfo(manual->browser().source().toLocalFile()).fileName(), "index.md");
  EXPECT_FALSE(manual->PageHeading().isEmpty());
  EXPECT_EQ(manual->windowTitle(), manual->PageHeading() + " - Manual");

  manual->close();
  command(cmd::ID_HELP_FINDER)->trigger();
  EXPECT_EQ(frame()->manual().window(), manual.data());
  EXPECT_TRUE(manual->isVisible());
  int windows = 0;
  for (QWidget* widget : QApplication::topLevelWidgets())
    windows += dynamic_cast<guicommon::ManualWindow*>(widget) != nullptr;
  EXPECT_EQ(windows, 1);
  EXPECT_TRUE(prompter.shown().empty());

  ASSERT_TRUE(Start());
  EXPECT_TRUE(manual.isNull()) << "the manual outlived its editor";
  frame()->manual().setFolders({QString::fromStdString(dir.file("no-manual"))});
  command(cmd::ID_HELP_FINDER)->trigger();
  EXPECT_EQ(frame()->manual().window(), nullptr);
  ASSERT_EQ(prompter.shown().size(), 1u);
  EXPECT_EQ(prompter.shown()[0].caption, "Tornel");
  EXPECT_EQ(prompter.shown()[0].kind, MessageKind::Error);
  EXPECT_NE(prompter.shown()[0].text.find(dir.file("no-manual")), std::string::npos) << prompter.shown()[0].text;
}

TEST_F(FrameTest, AboutShowsItsBox) {
  ASSERT_TRUE(Start());
  command(cmd::ID_APP_ABOUT)->trigger();
  EXPECT_EQ(dialogsShown, QStringList{"About Tornel"});
}

}  // namespace
