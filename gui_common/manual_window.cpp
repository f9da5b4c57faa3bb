/*
 * Finds the manual's folder among the candidate folders and shows its Markdown pages in a text
 * browser with Back, Forward and Contents actions. Each new page retitles the window from its
 * first heading, sets page and table spacing, forgets the cached picture sizes and narrows wide
 * pictures; a resize narrows them again. `ManualAccess` builds the window only on a successful
 * `Show`, reports the folders looked in when none holds the first page, and deletes the parentless
 * window when it is destroyed.
 */
#include "gui_common/manual_window.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPixmap>
#include <QStyle>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextImageFormat>
#include <QTextTable>
#include <QToolBar>
#include <QUrl>
#include <vector>

#include "platform/prompter.h"

namespace guicommon {

namespace {

// The window's first size: a screenshot beside the page's margins.
constexpr QSize kStartSize(900, 700);
// The page's text keeps this much room on either side of a picture.
constexpr int kPictureMargin = 24;
// Room around the page and inside a table's cells: the message tables are
// read cell by cell.
constexpr int kPageMargin = 12;
constexpr int kCellPadding = 4;

}  // namespace

QStringList ManualFolders(const QString& programFolder) {
  // The installed folder, relative to the program's folder, always comes first; `cleanPath` folds
  // any ".." in the result.
  QStringList folders{QDir::cleanPath(programFolder + '/' + SUITE_MANUAL_FROM_PROGRAM)};
  // Only a program built here may read the source tree: an installed one
  // shows the manual installed with it, never a build machine's files.
  const QFileInfo program(programFolder), buildBin(SUITE_BUILD_PROGRAM_DIR);
  // Canonical paths are empty for missing paths, so both must exist: two missing folders would
  // otherwise compare equal.
  if (program.exists() && buildBin.exists() && program.canonicalFilePath() == buildBin.canonicalFilePath())
    folders << QDir::cleanPath(SUITE_SOURCE_MANUAL_DIR);
  return folders;
}

QStringList ManualFolders() { return ManualFolders(QCoreApplication::applicationDirPath()); }

// The first folder with the first page as a file wins, so an installed manual comes before the
// source tree's.
QString FindManual(const QStringList& folders) {
  for (const QString& folder : folders)
    if (QFileInfo(folder + '/' + kManualFirstPage).isFile()) return folder;
  return {};
}

std::string ManualMissingText(const QStringList& folders) {
  std::string text =
      "The manual was not found. Its first page, " + std::string(kManualFirstPage) + ", was looked for in:";
  // One folder per line after the sentence.
  for (const QString& folder : folders) text += "\n" + folder.toStdString();
  return text;
}

// --- the window -----------------------------------------------------------------

ManualWindow::ManualWindow(const QString& folder, QWidget* parent) : QMainWindow(parent), folder_(folder) {
  setObjectName("ManualWindow");
  browser_ = new QTextBrowser;
  browser_->setObjectName("ManualBrowser");
  browser_->setUndoRedoEnabled(false);
  // A link out of the manual (a web address) belongs in the desktop's browser.
  browser_->setOpenExternalLinks(true);
  setCentralWidget(browser_);

  QToolBar* bar = addToolBar("Navigation");
  bar->setObjectName("ManualToolBar");
  bar->setMovable(false);
  bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  const auto addAction = [&](const char* objectName, QStyle::StandardPixmap icon, const QString& text,
                             const QKeySequence& key) {
    QAction* action = bar->addAction(style()->standardIcon(icon), text);
    action->setObjectName(objectName);
    action->setShortcut(key);
    // The tooltip drops the mnemonic and adds the platform's text for the key, as in "Back (key)".
    action->setToolTip(QString("%1 (%2)").arg(QString(text).remove('&'), key.toString(QKeySequence::NativeText)));
    return action;
  };
  back_ = addAction("ManualBack", QStyle::SP_ArrowBack, "&Back", QKeySequence::Back);
  forward_ = addAction("ManualForward", QStyle::SP_ArrowForward, "&Forward", QKeySequence::Forward);
  home_ = addAction("ManualHome", QStyle::SP_DirHomeIcon, "&Contents", QKeySequence(Qt::ALT | Qt::Key_Home));
  // Both start disabled; the browser enables them through `backwardAvailable` and
  // `forwardAvailable` as its history grows.
  back_->setEnabled(false);
  forward_->setEnabled(false);
  connect(back_, &QAction::triggered, browser_, &QTextBrowser::backward);
  connect(forward_, &QAction::triggered, browser_, &QTextBrowser::forward);
  connect(home_, &QAction::triggered, browser_, &QTextBrowser::home);
  connect(browser_, &QTextBrowser::backwardAvailable, back_, &QAction::setEnabled);
  connect(browser_, &QTextBrowser::forwardAvailable, forward_, &QAction::setEnabled);
  // Fires for every page shown, including the first and those reached by Back, Forward or a link.
  connect(browser_, &QTextBrowser::sourceChanged, this, [this] { AfterPageChanged(); });

  resize(kStartSize);
  // The first source set is also the page that `home` returns to.
  ShowPage(kManualFirstPage);
}

void ManualWindow::ShowPage(const QString& name) {
  // Loaded as Markdown from a local file, so relative links resolve against this page's folder.
  browser_->setSource(QUrl::fromLocalFile(folder_ + '/' + name), QTextDocument::MarkdownResource);
}

QString ManualWindow::PageHeading() const {
  for (QTextBlock block = browser_->document()->begin(); block.isValid(); block = block.next())
    if (block.blockFormat().headingLevel() > 0) return block.text();
  return {};
}

void ManualWindow::AfterPageChanged() {
  const QString heading = PageHeading();
  setWindowTitle(heading.isEmpty() ? QString("Manual") : heading + " - Manual");
  QTextDocument* document = browser_->document();
  // Spacing is set again after each load because each page's document is built anew.
  document->setDocumentMargin(kPageMargin);
  // Only tables directly under the root frame are reformatted; a table nested in another one keeps
  // its own format.
  for (QTextFrame* frame : document->rootFrame()->childFrames()) {
    if (auto* table = qobject_cast<QTextTable*>(frame)) {
      QTextTableFormat format = table->format();
      format.setCellPadding(kCellPadding);
      format.setCellSpacing(0);
      format.setBorderCollapse(true);
      table->setFormat(format);
    }
  }
  // Sizes are kept only for the page shown: cleared here and filled again by `FitImages`.
  imageSizes_.clear();
  FitImages();
}

void ManualWindow::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  FitImages();
}

void ManualWindow::FitImages() {
  QTextDocument* document = browser_->document();
  // For example, a viewport 900 wide with the 12 margin gives 900 - 24 - 24 = 852; never less than
  // 1.
  const int room = std::max(1, browser_->viewport()->width() - 2 * int(document->documentMargin()) - kPictureMargin);
  struct Picture {
    int position, length;
    QTextImageFormat format;
  };
  // Pictures are collected before any is changed, so the walk does not run over fragments being
  // reformatted.
  std::vector<Picture> pictures;
  for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      const QTextFragment fragment = it.fragment();
      if (fragment.charFormat().isImageFormat())
        pictures.push_back({fragment.position(), fragment.length(), fragment.charFormat().toImageFormat()});
    }
  }
  for (Picture& picture : pictures) {
    const QString name = picture.format.name();
    if (!imageSizes_.contains(name)) {
      // The resource may come back as an image, a pixmap or raw bytes, handled case by case below.
      const QVariant loaded = document->resource(QTextDocument::ImageResource, QUrl(name));
      QSize size;
      switch (loaded.typeId()) {
        case QMetaType::QImage:
          size = loaded.value<QImage>().size();
          break;
        case QMetaType::QPixmap:
          size = loaded.value<QPixmap>().size();
          break;
        default:
          // Bytes that do not decode give an empty size, which leaves the picture as it is.
          size = QImage::fromData(loaded.toByteArray()).size();
          break;
      }
      imageSizes_.insert(name, size);
    }
    const QSize own = imageSizes_.value(name);
    if (own.isEmpty()) continue;  // a missing picture keeps Qt's own mark
    // Never enlarged: 1200x800 in a room of 852 becomes 852x568, while a picture of 600 keeps 600.
    const int width = std::min(own.width(), room);
    // Skipped when already that wide, so a resize that changes nothing does not rewrite the
    // document.
    if (int(picture.format.width()) == width) continue;
    picture.format.setWidth(width);
    picture.format.setHeight(double(own.height()) * width / own.width());
    QTextCursor cursor(document);
    cursor.setPosition(picture.position);
    // Selects exactly the picture's fragment, so only its format changes.
    cursor.setPosition(picture.position + picture.length, QTextCursor::KeepAnchor);
    cursor.setCharFormat(picture.format);
  }
}

// --- one per application -------------------------------------------------------------

ManualAccess::ManualAccess(platform::Prompter& prompter, std::string caption)
    : prompter_(prompter), caption_(std::move(caption)), folders_(ManualFolders()) {}

// The window has no parent, so that it never stays above the editor; it
// goes with the editor's window that owns this.
ManualAccess::~ManualAccess() { delete window_.data(); }

ManualWindow* ManualAccess::Show() {
  // Made only when there is none yet; the `QPointer` also reads null once the window object is
  // destroyed.
  if (!window_) {
    // Looked up again on each request until a window exists, so a later `setFolders` or install
    // takes effect.
    const QString folder = FindManual(folders_);
    if (folder.isEmpty()) {
      prompter_.tell(caption_, ManualMissingText(folders_), platform::MessageKind::Error);
      return nullptr;
    }
    window_ = new ManualWindow(folder);
  }
  window_->show();
  window_->raise();
  window_->activateWindow();
  return window_;
}

}  // namespace guicommon
