// The manual: its pages' links and pictures, where the programs look for it,
// and the window that shows it.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QSet>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextImageFormat>
#include <QUrl>
#include <map>
#include <queue>

#include "common/test_support/test_support.h"
#include "gui_common/manual_window.h"
#include "gui_common/test_support/window_test_support.h"
#include "platform/scripted_prompter.h"

namespace {

using guicommon::testing::Child;

// The source tree's docs folder, set by the build. The pages are in its manual subfolder and the
// pictures in its screenshots subfolder.
const QString kDocs = SUITE_SOURCE_DOCS_DIR;
const QString kManual = kDocs + "/manual";

// A link or picture of a page, as Qt's Markdown reader finds it.
struct Target {
  // The address as the page writes it: a relative path, possibly with a fragment, or a web
  // address.
  QString href;
  // True for an image fragment, false for an anchor.
  bool picture;
};

// Walks every fragment of every block in document order. An image fragment gives a picture, an
// anchor with a non-empty href gives a link, and all other text is skipped.
std::vector<Target> TargetsOf(const QTextDocument& document) {
  std::vector<Target> targets;
  for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      const QTextCharFormat format = it.fragment().charFormat();
      if (format.isImageFormat())
        targets.push_back({format.toImageFormat().name(), true});
      else if (format.isAnchor() && !format.anchorHref().isEmpty())
        targets.push_back({format.anchorHref(), false});
    }
  }
  return targets;
}

// A file that cannot be opened is reported as a failure, and the test goes on.
std::vector<Target> TargetsOfFile(const QString& path) {
  QFile file(path);
  EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
  QTextDocument document;
  document.setMarkdown(QString::fromUtf8(file.readAll()));
  return TargetsOf(document);
}

// The first "# " heading of a page's text.
QString HeadingOfFile(const QString& path) {
  QFile file(path);
  // An unreadable file gives an empty heading, which the caller treats as a page without one.
  if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return {};
  while (!file.atEnd()) {
    const QString line = QString::fromUtf8(file.readLine()).trimmed();
    // Only a level-one heading counts, since "## x" does not start with "# ".
    if (line.startsWith("# ")) return line.mid(2).trimmed();
  }
  return {};
}

// Any href with a scheme counts as a web address and is not followed. A relative path such as
// "import.md#part" has no scheme.
bool IsWebAddress(const QString& href) { return !QUrl(href).scheme().isEmpty(); }

// Where a relative link of a file in `folder` leads (its fragment left out).
QString Resolved(const QString& folder, const QString& href) {
  // For example, folder /d/manual and href "../screenshots/a.png#x" give /d/screenshots/a.png,
  // because the fragment is dropped and cleanPath folds the "..".
  return QDir::cleanPath(folder + '/' + QUrl(href).path());
}

// Every relative link and picture leads to a file, and one that is installed
// with the manual (its pages and the screenshots beside them), since the
// window reads the installed copy; each page has a heading for the window's
// title and can be reached from the first page. The README's links are
// checked too: it leads to the manual.
TEST(ManualPages, EveryLinkAndPictureLeadsToAnInstalledFileAndEveryPageIsReached) {
  // Only Markdown files lying directly in the manual folder count as pages.
  const QStringList pages = QDir(kManual).entryList({"*.md"}, QDir::Files, QDir::Name);
  ASSERT_TRUE(pages.contains(guicommon::kManualFirstPage)) << kManual.toStdString();
  // At least five pages are required, so a misplaced or emptied folder fails here instead of
  // passing with nothing to check.
  ASSERT_GE(pages.size(), 5);

  std::map<QString, QStringList> linksOf;  // page -> the pages it links to
  for (const QString& page : pages) {
    SCOPED_TRACE(page.toStdString());
    EXPECT_FALSE(HeadingOfFile(kManual + '/' + page).isEmpty()) << "no first heading";
    for (const Target& target : TargetsOfFile(kManual + '/' + page)) {
      if (IsWebAddress(target.href)) continue;
      SCOPED_TRACE(target.href.toStdString());
      // An href such as "#part" has an empty path and points into the same page, so there is no
      // file to check.
      if (QUrl(target.href).path().isEmpty()) continue;  // a place on the same page
      const QString file = Resolved(kManual, target.href);
      EXPECT_TRUE(QFileInfo(file).isFile()) << "leads nowhere";
      // The folder the target resolved into, compared below with the only folder each kind may
      // use.
      const QString folder = QFileInfo(file).absolutePath();
      if (target.picture) {
        EXPECT_EQ(folder, QDir::cleanPath(kDocs + "/screenshots")) << "a picture that is not installed";
      } else {
        EXPECT_EQ(folder, QDir::cleanPath(kManual)) << "a link out of the manual, which is installed alone";
        EXPECT_TRUE(file.endsWith(".md"));
        // Each link is kept by file name alone. That is enough because the line above has just
        // required every page link to stay in the manual folder.
        linksOf[page] << QFileInfo(file).fileName();
      }
    }
  }

  // A breadth-first walk over linksOf, starting from the first page. A page is queued only when
  // first reached, so links that form a cycle still end the walk.
  QSet<QString> reached{guicommon::kManualFirstPage};
  std::queue<QString> next;
  next.push(guicommon::kManualFirstPage);
  while (!next.empty()) {
    // operator[] gives an empty list for a page that links nowhere, so such a page adds nothing.
    for (const QString& page : linksOf[next.front()])
      if (!reached.contains(page)) {
        reached.insert(page);
        next.push(page);
      }
    next.pop();
  }
  for (const QString& page : pages) EXPECT_TRUE(reached.contains(page)) << page.toStdString() << " is never linked to";

  // The README sits one folder above docs.
  const QString readme = QDir::cleanPath(kDocs + "/../README.md");
  bool linksToManual = false;
  for (const Target& target : TargetsOfFile(readme)) {
    if (IsWebAddress(target.href)) continue;
    // README links resolve against the README's own folder. Unlike the manual's links they may
    // lead to any existing file or folder, which is why exists is used here rather than isFile.
    const QString file = Resolved(QFileInfo(readme).absolutePath(), target.href);
    EXPECT_TRUE(QFileInfo(file).exists()) << "README: " << target.href.toStdString();
    // Both sides pass through cleanPath, so a link written with "./" or ".." still matches.
    linksToManual |= file == QDir::cleanPath(kManual + '/' + guicommon::kManualFirstPage);
  }
  EXPECT_TRUE(linksToManual) << "the README does not link the manual";
}

// --- where the manual is looked for ------------------------------------------------

TEST(ManualFolders, AnInstalledProgramLooksBesideItselfAndOnlyAProgramOfThisBuildInTheSourceTree) {
  // The expected folder is the program folder's parent joined with share/receiver-suite/manual,
  // whether or not the program folder ends in a slash.
  EXPECT_EQ(guicommon::ManualFolders("/opt/suite/bin"), QStringList{"/opt/suite/share/receiver-suite/manual"});
  EXPECT_EQ(guicommon::ManualFolders("/usr/bin/"), QStringList{"/usr/share/receiver-suite/manual"});
  // The test program is one of this build's programs.
  const QStringList here = guicommon::ManualFolders();
  ASSERT_EQ(here.size(), 2);
  EXPECT_EQ(here[0], QDir::cleanPath(QString(SUITE_BIN_DIR) + "/../share/receiver-suite/manual"));
  EXPECT_EQ(here[1], QDir::cleanPath(kManual));
  // The source copy is expected here, so the build's share path must not hold the first page while
  // this runs.
  EXPECT_EQ(guicommon::FindManual(here), QDir::cleanPath(kManual));
}

TEST(ManualFolders, TheFirstFolderHoldingTheFirstPageIsTaken) {
  testsupport::TempDir dir;
  // Folder a stays empty, while b and c each get a first page. b is listed before c, so b wins.
  QDir(QString::fromStdString(dir.path())).mkpath("a");
  QDir(QString::fromStdString(dir.path())).mkpath("b");
  QDir(QString::fromStdString(dir.path())).mkpath("c");
  testsupport::writeText(dir.file("b/index.md"), "# B\n");
  testsupport::writeText(dir.file("c/index.md"), "# C\n");
  const auto folder = [&](const char* name) { return QString::fromStdString(dir.file(name)); };
  EXPECT_EQ(guicommon::FindManual({folder("a"), folder("b"), folder("c")}), folder("b"));
  // A folder without the page and a folder that does not exist both give an empty string, and so
  // does an empty list.
  EXPECT_EQ(guicommon::FindManual({folder("a"), folder("missing")}), QString());
  EXPECT_EQ(guicommon::FindManual({}), QString());
}

// --- the window ----------------------------------------------------------------------

class ManualWindowTest : public ::testing::Test {
 protected:
  // The middle of the first link on the page shown that leads to `page`.
  static QPoint LinkPlace(const QTextBrowser& browser, const QString& page) {
    // Returns the middle of the first fragment whose href equals page exactly, in viewport
    // coordinates as given by cursorRect, so a click there lands on the link. Returns {-1, -1}
    // when there is no such fragment.
    const QTextDocument& document = *browser.document();
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
      for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        if (fragment.charFormat().anchorHref() != page) continue;
        // QTextCursor needs a non-const document; this cursor only sets a position and edits
        // nothing.
        QTextCursor cursor(const_cast<QTextDocument*>(&document));
        // The middle of the fragment rather than its start keeps the point inside the link text,
        // away from its edge.
        cursor.setPosition(fragment.position() + fragment.length() / 2);
        return browser.cursorRect(cursor).center();
      }
    return {-1, -1};
  }
  static QString PageOf(const QTextBrowser& browser) { return QFileInfo(browser.source().toLocalFile()).fileName(); }
  // The expected title: the page's first heading followed by " - Manual".
  static QString TitleOf(const QString& page) { return HeadingOfFile(kManual + '/' + page) + " - Manual"; }
};

TEST_F(ManualWindowTest, OpensOnTheFirstPageFollowsALinkAndGoesBackForwardAndHome) {
  guicommon::ManualWindow window(kManual);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  QTextBrowser& browser = window.browser();
  EXPECT_EQ(PageOf(browser), "index.md");
  EXPECT_EQ(window.windowTitle(), TitleOf("index.md"));
  // A "](" left in the plain text would be Markdown link syntax that was never rendered.
  EXPECT_FALSE(browser.toPlainText().contains("](")) << "the page is shown as plain text, not as Markdown";

  auto* back = Child<QAction>(window, "ManualBack");
  auto* forward = Child<QAction>(window, "ManualForward");
  auto* home = Child<QAction>(window, "ManualHome");
  ASSERT_TRUE(back && forward && home);
  // With a single page in the history, neither back nor forward has anything to do.
  EXPECT_FALSE(back->isEnabled());
  EXPECT_FALSE(forward->isEnabled());

  // A click on a link, as the user makes it.
  const QString target = "import.md";
  const QPoint place = LinkPlace(browser, target);
  ASSERT_NE(place, QPoint(-1, -1)) << "the first page has no link to " << target.toStdString();
  // A real mouse click on the viewport, so the browser's own link handling is tested rather than a
  // direct setSource.
  QTest::mouseClick(browser.viewport(), Qt::LeftButton, {}, place);
  EXPECT_EQ(PageOf(browser), target);
  EXPECT_EQ(window.windowTitle(), TitleOf(target));
  EXPECT_FALSE(browser.toPlainText().contains("](")) << "a linked page is shown as plain text";
  EXPECT_TRUE(back->isEnabled());

  // Back returns to the first page, which in turn makes forward available.
  back->trigger();
  EXPECT_EQ(PageOf(browser), "index.md");
  EXPECT_EQ(window.windowTitle(), TitleOf("index.md"));
  EXPECT_TRUE(forward->isEnabled());
  forward->trigger();
  EXPECT_EQ(PageOf(browser), target);
  // Home returns to the first page from wherever the browser is.
  home->trigger();
  EXPECT_EQ(PageOf(browser), "index.md");
}

// Every picture of every page is found and read, and is shown no wider than
// the page.
TEST_F(ManualWindowTest, EveryPictureIsShownNoWiderThanThePage) {
  guicommon::ManualWindow window(kManual);
  // A fixed window size gives a definite viewport width to check every picture against.
  window.resize(700, 600);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  QTextBrowser& browser = window.browser();
  int pictures = 0;
  for (const QString& page : QDir(kManual).entryList({"*.md"}, QDir::Files)) {
    SCOPED_TRACE(page.toStdString());
    window.ShowPage(page);
    ASSERT_EQ(PageOf(browser), page);
    for (const Target& target : TargetsOf(*browser.document())) {
      if (!target.picture) continue;
      SCOPED_TRACE(target.href.toStdString());
      ++pictures;
      // Asks the browser for the picture the way the page asks for it, so the browser's path
      // resolution is tested and not only the file on disk.
      const QVariant loaded = browser.loadResource(QTextDocument::ImageResource, QUrl(target.href));
      EXPECT_FALSE(QImage::fromData(loaded.toByteArray()).isNull()) << "missing picture";
    }
    for (QTextBlock block = browser.document()->begin(); block.isValid(); block = block.next()) {
      for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextCharFormat format = it.fragment().charFormat();
        if (format.isImageFormat()) {
          // The width the image format lays out must fit the viewport, not merely the window
          // around it.
          EXPECT_LE(format.toImageFormat().width(), browser.viewport()->width());
        }
      }
    }
  }
  // More than three pictures in all, so a manual whose pictures stopped being recognised fails
  // instead of checking nothing.
  EXPECT_GT(pictures, 3);
}

TEST(ManualAccess, OpensOneWindowAndRaisesItAgainOrSaysWhereItLooked) {
  platform::ScriptedPrompter prompter;
  {
    guicommon::ManualAccess manual(prompter, "Tornel");
    // Neither folder exists, so Show finds no manual.
    manual.setFolders({"/nowhere/a", "/nowhere/b"});
    // With no manual found, Show returns null and one message goes to the prompter. Its caption is
    // the name given to ManualAccess, and each folder tried appears on its own line.
    EXPECT_EQ(manual.Show(), nullptr);
    ASSERT_EQ(prompter.messages().size(), 1u);
    EXPECT_EQ(prompter.shown()[0].caption, "Tornel");
    const std::string text = prompter.messages()[0];
    EXPECT_NE(text.find("manual was not found"), std::string::npos) << text;
    EXPECT_NE(text.find("\n/nowhere/a"), std::string::npos) << text;
    EXPECT_NE(text.find("\n/nowhere/b"), std::string::npos) << text;
  }
  // QPointer turns null when the window is destroyed, which lets the last check see whether the
  // window outlived its ManualAccess.
  QPointer<guicommon::ManualWindow> shown;
  {
    guicommon::ManualAccess manual(prompter, "Tornel");
    // The first folder is missing, so the window is opened from the second.
    manual.setFolders({"/nowhere", kManual});
    shown = manual.Show();
    ASSERT_TRUE(shown);
    EXPECT_TRUE(shown->isVisible());
    // The page is changed before closing, to show that a reopened window is the same one, still on
    // that page.
    shown->browser().setSource(QUrl::fromLocalFile(kManual + "/loader.md"));
    shown->close();
    // Calling Show after close must return the same window and show it again, not build a new one.
    EXPECT_EQ(manual.Show(), shown.data()) << "a second window";
    EXPECT_TRUE(shown->isVisible());
    EXPECT_EQ(QFileInfo(shown->browser().source().toLocalFile()).fileName(), "loader.md")
        << "the page left is shown again";
    EXPECT_EQ(prompter.messages().size(), 1u);
  }
  // By this point the ManualAccess block has ended, and the window must have been destroyed with
  // it.
  EXPECT_TRUE(shown.isNull()) << "the window outlives its application's window";
}

}  // namespace
