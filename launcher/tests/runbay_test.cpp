// The launcher driven like a user: each button starts its program from the
// current folder (small scripts under the programs' names here), the
// message when one is missing, a second press while the first copy runs,
// the About box, and how a picture button places its parts.
#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTest>
#include <fstream>

#include "common/test_support/test_support.h"
#include "launcher/picture_button.h"
#include "launcher/runbay_dlg.h"
#include "platform/scripted_prompter.h"

namespace {

using runbay::CPictureButton;
using runbay::CRunbayDlg;

// Each test runs with the current folder switched to a fresh temporary folder, because the dialog
// starts programs from the current folder. TearDown puts the previous folder back.
class RunbayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    previous = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(QString::fromStdString(dir.path())));
  }
  void TearDown() override { QDir::setCurrent(previous); }

  // A program under `name` in the current folder that runs `body`.
  void program(const char* name, const std::string& body) {
    const std::string path = dir.file(name);
    // Writes a shell script under the program's name; the .exe name is only a file name, and the
    // script runs through its #! line.
    std::ofstream(path) << "#!/bin/sh\n" << body << "\n";
    // Read, write and execute for the owner only, which is enough for the dialog to run it.
    QFile::setPermissions(QString::fromStdString(path), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  }
  // The lines of a file the programs write ("" each while it is missing).
  QStringList lines(const char* name) {
    QFile file(QString::fromStdString(dir.file(name)));
    if (!file.open(QIODevice::ReadOnly)) return {};
    // SkipEmptyParts drops the empty piece after the last newline. A missing file gives an empty
    // list.
    return QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
  }
  bool waitForLines(const char* name, int count) {
    // Polls while processing events for up to 20 seconds, and returns false on timeout.
    return QTest::qWaitFor([&] { return lines(name).size() >= count; }, 20000);
  }

  testsupport::TempDir dir;
  QString previous;
  platform::ScriptedPrompter prompter;
};

TEST_F(RunbayTest, EachButtonStartsItsProgramFromTheCurrentFolder) {
  struct Case {
    const char* button;
    const char* program;
  };
  const Case cases[] = {{"LoaderButton", "Loader2.3.exe"}, {"SattuneButton", "Sattune3.1.exe"}};
  CRunbayDlg dialog(prompter);
  dialog.show();
  EXPECT_EQ(dialog.windowTitle(), "Vomra PC-Program - 1");
  EXPECT_EQ(dialog.size(), QSize(501, 173));
  // Each script appends two lines per start: its own file name, then the folder it runs in.
  for (const auto& c : cases) program(c.program, "basename \"$0\" >> started; pwd >> started");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.program);
    // Lines already present are counted first, so the second case's lines are read after the first
    // case's.
    const int before = int(lines("started").size());
    QTest::mouseClick(dialog.findChild<QPushButton*>(c.button), Qt::LeftButton);
    ASSERT_TRUE(waitForLines("started", before + 2));
    EXPECT_EQ(lines("started")[before], c.program);
    // Canonical paths are compared, so a temporary folder reached through a symbolic link still
    // matches.
    EXPECT_EQ(QDir(lines("started")[before + 1]).canonicalPath(),
              QDir(QString::fromStdString(dir.path())).canonicalPath());
  }
  // No warning was shown for either button.
  EXPECT_TRUE(prompter.messages().empty());
}

TEST_F(RunbayTest, MissingProgramIsSaidAndTheWindowStaysOpen) {
  CRunbayDlg dialog(prompter);
  dialog.show();
  // No script was written, so starting fails. The warning is recorded before mouseClick returns.
  QTest::mouseClick(dialog.sattuneButton(), Qt::LeftButton);
  ASSERT_EQ(prompter.messages().size(), 1u);
  EXPECT_EQ(prompter.messages()[0], "Cann't find channel editor program!");
  EXPECT_TRUE(dialog.isVisible());
}

TEST_F(RunbayTest, SecondPressWhileTheFirstCopyRunsStartsAnotherCopy) {
  // Each copy runs until the test lets it go (or its folder is gone).
  program("Loader2.3.exe",
          "echo $$ >> started; while [ ! -e release ] && [ -e started ]; do sleep 0.05; done; echo $$ >> ended");
  CRunbayDlg dialog(prompter);
  dialog.show();
  QTest::mouseClick(dialog.loaderButton(), Qt::LeftButton);
  ASSERT_TRUE(waitForLines("started", 1));
  QTest::mouseClick(dialog.loaderButton(), Qt::LeftButton);
  // The result is kept rather than asserted here, so release is still written and the running
  // copies are let go even when the second copy never started.
  const bool both = waitForLines("started", 2);
  std::ofstream(dir.file("release")) << "";
  // Waits for one ended line for each started line, so no copy outlives the test.
  EXPECT_TRUE(waitForLines("ended", int(lines("started").size())));
  ASSERT_TRUE(both);
  // $$ differs between the two lines only if two separate processes ran.
  EXPECT_NE(lines("started")[0], lines("started")[1]) << "two processes";
}

TEST_F(RunbayTest, AboutBoxFromTheWindowsMenuEntry) {
  CRunbayDlg dialog(prompter);
  QStringList shown;
  // The runner records the box's title and version text and returns Accepted instead of showing
  // the box.
  dialog.setDialogRunner([&](QDialog& about) {
    shown << about.windowTitle() << about.findChild<QLabel*>("VersionText")->text();
    return int(QDialog::Accepted);
  });
  auto* entry = dialog.findChild<QAction*>("AboutEntry");
  ASSERT_NE(entry, nullptr);
  EXPECT_TRUE(dialog.actions().contains(entry)) << "offered in the window's context menu";
  entry->trigger();
  EXPECT_EQ(shown, QStringList({"Info \u00fcber Runbay", "Runbay Version 1.0"}));

  // Any command from 16 to 31 is the About box; others are not.
  dialog.OnSysCommand(31);
  dialog.OnSysCommand(32);
  // The entry adds two strings and command 31 adds two more, giving 4. Command 32 adds nothing.
  EXPECT_EQ(shown.size(), 4);
}

TEST_F(RunbayTest, PictureButtonPlacesItsPartsAndMovesThemWhileHeld) {
  struct Case {
    QSize size;
    int focusInset;
  };
  // Worked cases: 40 x 9 has a smaller side of 9, which is at most 15, so 9 / 4 = 2. 12 x 40 gives
  // 12 / 4 = 3 and 15 x 15 gives 3. Both 120 x 70 and 16 x 16 are above 15, so they get the fixed
  // 3.
  const Case cases[] = {{{120, 70}, 3}, {{40, 15}, 3}, {{12, 40}, 3}, {{40, 9}, 2}, {{15, 15}, 3}, {{16, 16}, 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.size.width() << "x" << c.size.height());
    CPictureButton button("Loader 2.3");
    button.resize(c.size);
    EXPECT_EQ(button.FocusRect(),
              QRect(QPoint(0, 0), c.size).adjusted(c.focusInset, c.focusInset, -c.focusInset, -c.focusInset));
  }

  CPictureButton button("Loader 2.3");
  button.resize(121, 73);
  const QRect icon = button.IconRect();
  const QRect text = button.TextRect();
  // (121 - 31) / 2 = 45, with the icon's default top of 10.
  EXPECT_EQ(icon, QRect(45, 10, 31, 31));
  EXPECT_EQ(text.left(), (121 - text.width()) / 2);
  EXPECT_EQ(text.top(), 50);
  // While held, both rectangles move by exactly one pixel right and down.
  button.setDown(true);
  EXPECT_EQ(button.IconRect(), icon.translated(1, 1));
  EXPECT_EQ(button.TextRect(), text.translated(1, 1));
}

}  // namespace
