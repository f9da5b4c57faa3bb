// Import SDX File and the two exports from the window give the same files
// as dabra-cli on the same database and list.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <sstream>

#include <QAction>
#include <QDialog>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QStatusBar>

#include "common/test_support/channel_table_edit.h"
#include "common/test_support/failing_writes.h"
#include "common/test_support/test_support.h"
#include "db_editor/commands.h"
#include "db_editor/dabra_doc.h"
#include "db_editor/dabra_view.h"
#include "db_editor/import_export_commands.h"
#include "db_editor/list_command_ids.h"
#include "db_editor/list_commands.h"
#include "db_editor/main_frame.h"
#include "db_editor/undo_history.h"
#include "db_engine/test_support/engine_setup.h"
#include "db_engine/test_support/sdx_test_record.h"
#include "db_engine/vrx_edit.h"
#include "db_engine/vrx_state.h"
#include "platform/profile.h"
#include "loader/profile_keys.h"
#include "platform/scripted_prompter.h"

namespace {

namespace cmd = dabra::cmd;

class ImportExportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    vrx::resetEngineState();
    document.OnNewDocument();
    // The question on "MPG1" radio was answered No before, as the lists
    // were imported until it was asked (its own test asks it).
    profile.writeInt(loader::kProfileSection, loader::kMpeg1RadioKey, 0);
    frame = std::make_unique<dabra::CMainFrame>(document, profile, prompter);
    frame->view().OnInitialUpdate();
  }

  testsupport::CommandRun cli(const std::string& args) {
    return testsupport::runCommand(std::string(SUITE_BIN_DIR) + "/dabra-cli " + args);
  }
  void trigger(int id) {
    QAction* action = frame->Command(id);
    ASSERT_NE(action, nullptr) << id;
    ASSERT_TRUE(action->isEnabled()) << id;
    action->trigger();
  }

  testsupport::TempDir dir;
  dabra::CDabraDoc document;
  platform::MemoryProfile profile;
  platform::ScriptedPrompter prompter;
  std::unique_ptr<dabra::CMainFrame> frame;
};

TEST_F(ImportExportTest, ImportingAListGivesTheDatabaseTheCommandLineWrites) {
  const std::string list = vrx::test::sdxSample(vrx::test::kSdxTurksat103);
  if (list.empty()) GTEST_SKIP() << "the shared SatCoDx samples are not there";
  const std::string start = dir.file("start.bin");
  ASSERT_TRUE(document.OnSaveDocument(start));
  ASSERT_EQ(cli("import-sdx " + start + " " + list + " -o " + dir.file("cli.bin")).exitCode, 0);

  const int channelsBefore = frame->view().List(dabra::ListKind::Tv).Model().rowCount();
  prompter.queueFile(list);
  trigger(cmd::ID_IMPORT_SDX);
  ASSERT_EQ(prompter.messages().size(), 1u);
  EXPECT_EQ(prompter.messages()[0].rfind("Import Completed\n\n", 0), 0u) << prompter.messages()[0];
  EXPECT_NE(prompter.messages()[0].find(" used ("), std::string::npos);
  // The list's Turkish names lose their character-table selector.
  EXPECT_NE(prompter.messages()[0].find("\n  18 names in another character table converted to Latin-1"),
            std::string::npos)
      << prompter.messages()[0];
  EXPECT_EQ(prompter.shown()[0].caption, dabra::kSdxFileFilter);
  EXPECT_TRUE(document.IsModified());
  EXPECT_GT(frame->view().List(dabra::ListKind::Tv).Model().rowCount(), channelsBefore);
  // The progress went over every record and left the status bar.
  const int records = frame->importExport().progressShownMaximum();
  EXPECT_NE(prompter.messages()[0].find("\n\n" + std::to_string(records) + " records"), std::string::npos);
  EXPECT_EQ(frame->statusBar()->findChild<QProgressBar*>(), nullptr);

  ASSERT_TRUE(document.OnSaveDocument(dir.file("window.bin")));
  EXPECT_EQ(testsupport::readBytes(dir.file("window.bin")), testsupport::readBytes(dir.file("cli.bin")));
}

// A list with radio records marked "MPG1" asks once whether to take them;
// the answer is kept, shown in the File menu, and the next list is imported
// by it without a question. Taken, the window imports what the tool's
// --accept-mpeg1-radio does.
TEST_F(ImportExportTest, TheFirstListWithMpeg1RadioAsksOnceAndTheAnswerIsKept) {
  const std::string list = vrx::test::sdxSample(vrx::test::kSdxTurksat103);
  if (list.empty()) GTEST_SKIP() << "the shared SatCoDx samples are not there";
  const std::string start = dir.file("start.bin");
  ASSERT_TRUE(document.OnSaveDocument(start));
  ASSERT_EQ(cli("import-sdx --accept-mpeg1-radio " + start + " " + list + " -o " + dir.file("cli.bin")).exitCode, 0);
  EXPECT_NE(cli("info " + dir.file("cli.bin")).out.find("166 radio"), std::string::npos);

  profile.writeInt(loader::kProfileSection, loader::kMpeg1RadioKey, -1);  // never asked
  QAction* taken = frame->Command(cmd::ID_TAKE_MPEG1_RADIO);
  EXPECT_FALSE(taken->isChecked());
  prompter.queueFile(list);
  prompter.queueAnswer(platform::Answer::Yes);
  trigger(cmd::ID_IMPORT_SDX);
  ASSERT_EQ(prompter.shown().size(), 3u);  // the file, the question, the summary
  EXPECT_EQ(prompter.shown()[1].text.rfind("166 radio services in this list are marked \"MPG1\"", 0), 0u)
      << prompter.shown()[1].text;
  EXPECT_TRUE(taken->isChecked());
  EXPECT_EQ(profile.getInt(loader::kProfileSection, loader::kMpeg1RadioKey, -1), 1);
  EXPECT_EQ(frame->view().List(dabra::ListKind::Radio).Model().rowCount(), 166);
  ASSERT_TRUE(document.OnSaveDocument(dir.file("window.bin")));
  EXPECT_EQ(testsupport::readBytes(dir.file("window.bin")), testsupport::readBytes(dir.file("cli.bin")));

  // Unchecked in the menu: the next import takes none, without a question.
  taken->trigger();
  EXPECT_EQ(profile.getInt(loader::kProfileSection, loader::kMpeg1RadioKey, -1), 0);
  SetUp();
  prompter.queueFile(list);
  trigger(cmd::ID_IMPORT_SDX);
  EXPECT_EQ(frame->view().List(dabra::ListKind::Radio).Model().rowCount(), 0);
  EXPECT_TRUE(prompter.scriptDone());
}

// The window and the tool tell the same import the same way below their
// counts: each reason records were rejected for, the bytes skipped at the
// end of the list and the converted names, line for line.
TEST_F(ImportExportTest, TheWindowAndTheCommandLineDetailAnImportAlike) {
  std::vector<uint8_t> list;
  for (const auto& record : {sdxtest::patched({}), sdxtest::patched({{29, "MPG1"}}), sdxtest::patched({{28, "D"}})})
    list.insert(list.end(), record.begin(), record.end());
  list.insert(list.end(), {'S', 'A', 'T'});  // part of a record
  testsupport::writeBytes(dir.file("mixed.sdx"), list);
  const std::string start = dir.file("start.bin");
  ASSERT_TRUE(document.OnSaveDocument(start));
  const auto run = cli("import-sdx " + start + " " + dir.file("mixed.sdx") + " -o " + dir.file("cli.bin"));
  ASSERT_EQ(run.exitCode, 0) << run.err;

  prompter.queueFile(dir.file("mixed.sdx"));
  trigger(cmd::ID_IMPORT_SDX);
  ASSERT_EQ(prompter.messages().size(), 1u);

  const auto lines = [](const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
  };
  // The tool: the counts on two lines, the details, the file written.
  const std::vector<std::string> tool = lines(run.out);
  ASSERT_GE(tool.size(), 3u) << run.out;
  const std::vector<std::string> toolDetails(tool.begin() + 2, tool.end() - 1);
  // The window: its title, a blank line, the counts in one sentence, the
  // details.
  const std::vector<std::string> window = lines(prompter.messages()[0]);
  ASSERT_GE(window.size(), 3u) << prompter.messages()[0];
  const std::vector<std::string> windowDetails(window.begin() + 3, window.end());
  EXPECT_EQ(windowDetails, toolDetails) << prompter.messages()[0] << "\n---\n" << run.out;
  EXPECT_EQ(windowDetails, (std::vector<std::string>{"  rejected, service kind: 1",
                                                      "  rejected, services this receiver cannot decode: 1 (stream kinds taken: \"MPG2\", \"____\")",
                                                      "  skipped 3 bytes after the last whole record"}));
  EXPECT_EQ(window[2], "3 records: 1 used (1 new channels, 0 updated), 2 rejected");
}

// The Turkish list's names began with a character-table byte, shown as a box
// before the name, so Find by the name's first letters did not match.
TEST_F(ImportExportTest, AnImportedNameIsFoundByItsFirstLetters) {
  const std::string list = vrx::test::sdxSample(vrx::test::kSdxTurksat103);
  if (list.empty()) GTEST_SKIP() << "the shared SatCoDx samples are not there";
  prompter.queueFile(list);
  trigger(cmd::ID_IMPORT_SDX);
  frame->setDialogRunner([](QDialog& dialog) {
    auto* name = dialog.findChild<QLineEdit*>("EditFindName");
    if (!name) return int(QDialog::Rejected);
    name->setText("tarim t");
    dialog.accept();
    return dialog.result();
  });
  const size_t shownBefore = prompter.messages().size();
  frame->listCommands().OnListCommand(cmd::ID_FIND_CHANNEL, 0, 1);
  EXPECT_EQ(prompter.messages().size(), shownBefore) << prompter.messages().back();
  auto& tv = frame->view().List(dabra::ListKind::Tv);
  const int found = tv.FirstSelectedRow();
  ASSERT_GE(found, 0);
  EXPECT_EQ(tv.Model().data(tv.Model().index(found), Qt::DisplayRole).toString(), QString::fromUtf8("TARIM T\u00DCRK"));
}

TEST_F(ImportExportTest, AListThatCannotBeReadIsAFileOpenError) {
  prompter.queueFile(dir.file("missing.sdx"));
  trigger(cmd::ID_IMPORT_SDX);
  EXPECT_EQ(prompter.messages(),
            std::vector<std::string>{"File Open Error\n\n" + dir.file("missing.sdx") + ": " + std::strerror(ENOENT)});
  // Cancelling the file choice ends the command quietly.
  prompter.queueFile(std::nullopt);
  trigger(cmd::ID_IMPORT_SDX);
  EXPECT_EQ(prompter.messages().size(), 1u);
}

TEST_F(ImportExportTest, TheExportsWriteWhatTheCommandLineWrites) {
  const std::string list = vrx::test::sdxSample(vrx::test::kSdxAstra103);
  if (!list.empty()) {
    prompter.queueFile(list);
    trigger(cmd::ID_IMPORT_SDX);
  }
  const std::string database = dir.file("db.bin");
  ASSERT_TRUE(document.OnSaveDocument(database));
  profile.writeString("Dabra", "Folder", dir.path());
  const struct {
    int command;
    const char* cliCommand;
  } cases[] = {{cmd::ID_EXPORT_TP_TABLE, "export-tp"}, {cmd::ID_EXPORT_PID_TABLE, "export-pid"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cliCommand);
    const std::string window = dir.file(std::string("window-") + c.cliCommand + ".h");
    const std::string fromCli = dir.file(std::string("cli-") + c.cliCommand + ".h");
    ASSERT_EQ(cli(std::string(c.cliCommand) + " " + database + " " + fromCli).exitCode, 0);
    prompter.queueFile(window);
    trigger(c.command);
    EXPECT_EQ(prompter.messages().back(), "Export Done");
    EXPECT_EQ(prompter.shown().back().what, platform::ScriptedPrompter::Shown::What::Message);
    EXPECT_EQ(testsupport::readBytes(window), testsupport::readBytes(fromCli));
  }
  // The file choice starts in the remembered folder.
  EXPECT_EQ(prompter.shown()[prompter.shown().size() - 2].caption, dabra::kHeaderFileFilter);
  EXPECT_EQ(prompter.shown()[prompter.shown().size() - 2].text, dir.path());
  // The Tool menu offers both under "Export".
  QMenu* exports = frame->findChild<QMenu*>("MenuExport");
  ASSERT_NE(exports, nullptr);
  EXPECT_EQ(exports->title(), "Export");
  // A file that cannot be written.
  prompter.queueFile(dir.file("no-such-folder/out.h"));
  trigger(cmd::ID_EXPORT_TP_TABLE);
  EXPECT_EQ(prompter.messages().back(), "File Open Error\n\n" + dir.file("no-such-folder/out.h") + ": " + std::strerror(ENOENT));

  // Nor is a table written over the open database's own file, by any
  // spelling of its name: the document would be left with no file behind it.
  const auto databaseBytes = testsupport::readBytes(database);
  const std::string spelledOtherwise = dir.path() + "/./db.bin";
  for (const auto& c : cases) {
    prompter.queueFile(spelledOtherwise);
    trigger(c.command);
    EXPECT_EQ(prompter.messages().back(),
              "File Open Error\n\n" + spelledOtherwise + ": this is the open database's file; the table was not written");
    EXPECT_EQ(testsupport::readBytes(database), databaseBytes);
  }
  EXPECT_FALSE(document.IsModified());
  EXPECT_TRUE(prompter.scriptDone());
}

// An export whose save fails at any step shows the error, keeps the file it
// was to replace as it was with no temporary file beside it; once the fault
// is gone, the same export writes the file.
TEST_F(ImportExportTest, AFailedExportKeepsThePreviousFile) {
  // Two channels, so that both tables run past the first 100 bytes.
  vrx::VRX_AddChannel(0, 0, "Channel One", 100, 101, 100, 1, 7, 0, 0, "", 1);
  vrx::VRX_AddChannel(0, 0, "Channel Two", 200, 201, 200, 1, 8, 0, 0, "", 1);
  const std::string target = dir.file("kept.h");
  const std::vector<uint8_t> previous = {'/', '/', ' ', 'o', 'l', 'd', '\n'};
  const struct {
    int command;
    const char* name;
  } exports[] = {{cmd::ID_EXPORT_TP_TABLE, "transponder table"}, {cmd::ID_EXPORT_PID_TABLE, "PID table"}};
  for (const auto& e : exports) {
    testsupport::writeBytes(target, previous);
    const auto entries = testsupport::folderEntries(dir.path());
    for (const auto& fault : testsupport::saveFaults()) {
      SCOPED_TRACE(std::string(e.name) + ", failing " + fault.what);
      prompter = platform::ScriptedPrompter();
      prompter.queueFile(target);
      testsupport::FailingWrites failing(fault.step, fault.afterBytes);
      trigger(e.command);
      EXPECT_GT(failing.failures(), 0) << "the fault was not reached";
      ASSERT_EQ(prompter.shown().size(), 2u);
      EXPECT_EQ(prompter.shown().back().caption, "Tornel");
      EXPECT_EQ(prompter.shown().back().text, "File Open Error\n\n" + target + ": " + failing.reason());
      EXPECT_EQ(prompter.shown().back().kind, platform::MessageKind::Error);
      EXPECT_EQ(testsupport::readBytes(target), previous);
      EXPECT_EQ(testsupport::folderEntries(dir.path()), entries);
    }
    prompter = platform::ScriptedPrompter();
    prompter.queueFile(target);
    trigger(e.command);
    EXPECT_EQ(prompter.messages(), std::vector<std::string>{"Export Done"});
    EXPECT_GT(testsupport::readBytes(target).size(), 100u);
  }
}

}  // namespace

namespace {

std::string textOf(const std::string& path) {
  const std::vector<uint8_t> bytes = testsupport::readBytes(path);
  return std::string(bytes.begin(), bytes.end());
}

void addThreeChannels() {
  vrx::VRX_AddChannel(0, 0, "Channel One", 100, 101, 100, 1, 7, 0, 0, "", 1);
  vrx::VRX_AddChannel(0, 0, "Channel Two", 200, 201, 200, 1, 8, 0, 0, "", 1);
  vrx::VRX_AddChannel(0, 0, "Channel Three", 300, 301, 300, 1, 9, 0, 0, "", 1);
}

}  // namespace

// File > Export > CSV... writes the table dabra-cli export-csv writes, and
// File > Import > CSV... applies an edited table as dabra-cli import-csv
// does, telling the counts it prints.
TEST_F(ImportExportTest, TheCsvItemsWriteAndApplyTablesAsTheCommandLineDoes) {
  addThreeChannels();
  frame->view().RefreshAll();
  const std::string database = dir.file("db.bin");
  ASSERT_TRUE(document.OnSaveDocument(database));
  ASSERT_EQ(cli("export-csv " + database + " " + dir.file("cli.csv")).exitCode, 0);

  prompter.queueFile(dir.file("window.csv"));
  frame->findChild<QMenu*>("MenuFileExport")->actions().at(0)->trigger();
  EXPECT_EQ(textOf(dir.file("window.csv")), textOf(dir.file("cli.csv")));
  EXPECT_TRUE(prompter.messages().empty());
  EXPECT_EQ(frame->statusBar()->currentMessage(),
            "3 channels exported to " + QString::fromStdString(dir.file("window.csv")));
  // The file choice starts beside the database.
  EXPECT_EQ(prompter.shown().back().text, dir.path());

  const std::string edited = dir.file("edited.csv");
  testsupport::writeText(edited, testsupport::renamedAndSwapped(textOf(dir.file("cli.csv")), "Renamed"));
  const testsupport::CommandRun applied = cli("import-csv " + database + " " + edited + " -o " + dir.file("cli.bin"));
  ASSERT_EQ(applied.exitCode, 0) << applied.err;
  prompter.queueFile(edited);
  trigger(cmd::ID_IMPORT_CSV);
  ASSERT_EQ(prompter.messages().size(), 1u);
  // The command line prints "<table>: <counts>".
  const std::string counts = applied.out.substr(0, applied.out.find('\n')).substr(edited.size() + 2);
  EXPECT_EQ(prompter.messages()[0], edited + "\n\n" + counts);
  EXPECT_NE(prompter.messages()[0].find("3 matched, 1 changed, 2 moved"), std::string::npos) << prompter.messages()[0];
  EXPECT_EQ(prompter.shown().back().kind, platform::MessageKind::Information);
  auto& tv = frame->view().List(dabra::ListKind::Tv).Model();
  EXPECT_TRUE(tv.data(tv.index(1), Qt::DisplayRole).toString().contains("Renamed")) << "the list shows the table";
  ASSERT_TRUE(document.OnSaveDocument(dir.file("window.bin")));
  EXPECT_EQ(testsupport::readBytes(dir.file("window.bin")), testsupport::readBytes(dir.file("cli.bin")));
  EXPECT_TRUE(prompter.scriptDone());
}

// A table that is not one, or names a channel the receiver cannot store,
// says which line and changes nothing; rows that match no channel are
// listed with their lines while the others apply.
TEST_F(ImportExportTest, ACsvTableThatCannotApplyChangesNothingAndSaysWhichLine) {
  addThreeChannels();
  frame->view().RefreshAll();
  frame->history().Clear();
  prompter.queueFile(dir.file("good.csv"));
  trigger(cmd::ID_EXPORT_CSV);
  const std::string good = textOf(dir.file("good.csv"));
  const size_t secondRow = good.find("\r\n") + 2;
  const std::vector<uint8_t> before = vrx::test::savedImage();

  const struct {
    const char* what;
    std::string table;
    const char* expected;
  } broken[] = {
      {"unclosed quote", good + "\"7,", "line 5: "},
      {"a field too many", good.substr(0, secondRow) + "x," + good.substr(secondRow), "line 2: "},
      {"a name outside Latin-1", std::string(good).replace(good.find("Channel One"), 11, "Canal \xE2\x82\xAC"),
       "line 2: the name"},
  };
  for (const auto& c : broken) {
    SCOPED_TRACE(c.what);
    prompter = platform::ScriptedPrompter();
    const std::string path = dir.file("broken.csv");
    testsupport::writeText(path, c.table);
    prompter.queueFile(path);
    trigger(cmd::ID_IMPORT_CSV);
    ASSERT_EQ(prompter.messages().size(), 1u);
    EXPECT_EQ(prompter.messages()[0].rfind(path + ": " + c.expected, 0), 0u) << prompter.messages()[0];
    EXPECT_NE(prompter.messages()[0].find("Nothing was changed."), std::string::npos);
    EXPECT_EQ(prompter.shown().back().kind, platform::MessageKind::Error);
    EXPECT_TRUE(vrx::test::savedImage() == before);
    EXPECT_FALSE(frame->history().CanUndo());
  }

  // A row for a slot that holds no channel is skipped and named.
  prompter = platform::ScriptedPrompter();
  common::csv::Table table = common::csv::parse(good);
  std::vector<std::string> stray = table.rows[0].fields;
  stray[0] = "99";
  testsupport::writeText(dir.file("stray.csv"), good + common::csv::formatRow(stray));
  prompter.queueFile(dir.file("stray.csv"));
  trigger(cmd::ID_IMPORT_CSV);
  ASSERT_EQ(prompter.messages().size(), 1u);
  EXPECT_NE(prompter.messages()[0].find("1 unmatched\nline 5: "), std::string::npos) << prompter.messages()[0];
  EXPECT_EQ(prompter.shown().back().kind, platform::MessageKind::Warning);

  // Cancelled file choices do nothing; the open database's own file is
  // never written over with a table.
  prompter = platform::ScriptedPrompter();
  prompter.queueFile(std::nullopt);
  trigger(cmd::ID_IMPORT_CSV);
  prompter.queueFile(std::nullopt);
  trigger(cmd::ID_EXPORT_CSV);
  EXPECT_TRUE(prompter.messages().empty());
  const std::string database = dir.file("db.bin");
  ASSERT_TRUE(document.OnSaveDocument(database));
  const auto databaseBytes = testsupport::readBytes(database);
  prompter.queueFile(dir.path() + "/./db.bin");
  trigger(cmd::ID_EXPORT_CSV);
  ASSERT_EQ(prompter.messages().size(), 1u);
  EXPECT_NE(prompter.messages()[0].find("the open document's own file"), std::string::npos);
  EXPECT_EQ(testsupport::readBytes(database), databaseBytes);
}
