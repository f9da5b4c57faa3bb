// The user's manual, shown in a window of its own by both editors: the
// Markdown pages of docs/manual (installed with the package) in a text
// browser whose links lead from page to page, with Back, Forward and Home.
#pragma once

#include <QHash>
#include <QMainWindow>
#include <QPointer>
#include <QSize>
#include <QString>
#include <QStringList>
#include <string>

class QAction;
class QTextBrowser;

namespace platform {
class Prompter;
}

namespace guicommon {

// The page every folder of the manual starts with.
inline constexpr const char* kManualFirstPage = "index.md";

// Where a program in `programFolder` looks for the manual, in order: the
// folder an install puts it in, relative to the program (so every prefix and
// the package find it), and, for a program of this build tree, the source
// tree's own pages (so the manual read while working is the one edited).
QStringList ManualFolders(const QString& programFolder);
// The folders for the running program.
QStringList ManualFolders();
// The first of `folders` that holds the first page; "" when none does.
QString FindManual(const QStringList& folders);
// What the user is told when no folder holds the manual.
std::string ManualMissingText(const QStringList& folders);

class ManualWindow : public QMainWindow {
 public:
  // Shows the first page of the manual in `folder`.
  explicit ManualWindow(const QString& folder, QWidget* parent = nullptr);

  QTextBrowser& browser() const { return *browser_; }
  // The first heading of the page shown ("" for none); the title shows it.
  QString PageHeading() const;
  // Shows a page of the manual by its file name ("loader.md").
  void ShowPage(const QString& name);

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void AfterPageChanged();
  // Screenshots wider than the page are shown as wide as the page, so that
  // the text beside them never needs the horizontal scroll bar.
  void FitImages();

  QString folder_;
  QTextBrowser* browser_ = nullptr;
  QAction* back_ = nullptr;
  QAction* forward_ = nullptr;
  QAction* home_ = nullptr;
  QHash<QString, QSize> imageSizes_;  // the pictures' own sizes, by name
};

// One application's manual window: made on the first request and brought
// to the front on the next ones. A closed window is kept and shown again at
// the page it was left on.
class ManualAccess {
 public:
  // Messages go through `prompter` under `caption`.
  ManualAccess(platform::Prompter& prompter, std::string caption);
  ~ManualAccess();
  ManualAccess(const ManualAccess&) = delete;
  ManualAccess& operator=(const ManualAccess&) = delete;

  // Where to look (ManualFolders() until set).
  void setFolders(QStringList folders) { folders_ = std::move(folders); }
  const QStringList& folders() const { return folders_; }

  // Shows the window, raised and active; nullptr after telling the user,
  // with the folders looked in, that no manual was found.
  ManualWindow* Show();
  // The window, once made; nullptr before.
  ManualWindow* window() const { return window_; }

 private:
  platform::Prompter& prompter_;
  std::string caption_;
  QStringList folders_;
  QPointer<ManualWindow> window_;
};

}  // namespace guicommon
