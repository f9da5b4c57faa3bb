/*
 * Runs the editor's import and export commands. These are SDX list import with a progress bar in
 * the status bar, transponder and PID header-table export, and CSV channel export and import. Each
 * import runs inside the undo history's Perform as one step and then refreshes every list in the
 * view. File errors go through ShowFileError, headed "File Open Error". The profile keeps the
 * answer about "MPG1" radio and the folder the header export starts in.
 */
#include "db_editor/import_export_commands.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QStatusBar>
#include <algorithm>

#include "common/file_io.h"
#include "gui_common/csv_file_commands.h"
#include "gui_common/latin1_text.h"
#include "db_editor/dabra_doc.h"
#include "db_editor/dabra_view.h"
#include "db_editor/main_frame.h"
#include "db_editor/undo_history.h"
#include "db_engine/channel_csv.h"
#include "db_engine/header_export.h"
#include "loader/profile_keys.h"
#include "platform/profile.h"
#include "platform/prompter.h"

namespace dabra {

namespace {

constexpr const char* kFileOpenError = "File Open Error";
// The bar takes this share of the pane after its text.
constexpr int kProgressBarPercent = 30;

// The progress of an import in the status bar's message pane, for as long
// as it lives.
class ImportProgress {
 public:
  // The pane goes in at index 0 of the status bar with stretch 1. Inside it come the label, the
  // bar with stretch 30 and then a stretch of 70, so the bar takes 30 percent of the room after
  // the label.
  explicit ImportProgress(QStatusBar& bar) : bar_(bar), pane_(new QWidget) {
    pane_->setObjectName("ImportProgress");
    auto* layout = new QHBoxLayout(pane_);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* text = new QLabel("Importing..");
    progress_ = new QProgressBar;
    progress_->setObjectName("ImportProgressBar");
    progress_->setTextVisible(false);
    layout->addWidget(text);
    layout->addWidget(progress_, kProgressBarPercent);
    layout->addStretch(100 - kProgressBarPercent);
    bar_.insertWidget(0, pane_, 1);
    pane_->show();
  }
  // The pane is removed and deleted when the progress object goes out of scope, whether the import
  // returns or throws.
  ~ImportProgress() {
    bar_.removeWidget(pane_);
    delete pane_;
  }
  ImportProgress(const ImportProgress&) = delete;
  ImportProgress& operator=(const ImportProgress&) = delete;

  // The range is reset only when the total changes. repaint draws at once because the import runs
  // without returning to the event loop.
  void Step(size_t done, size_t total) {
    if (progress_->maximum() != int(total)) progress_->setRange(0, int(total));
    progress_->setValue(int(done));
    progress_->repaint();
  }
  int maximum() const { return progress_->maximum(); }

 private:
  QStatusBar& bar_;
  QWidget* pane_;
  QProgressBar* progress_ = nullptr;
};

}  // namespace

// Gives "Import Completed", a blank line and the counts sentence, then each detail line on its own
// line, indented two spaces.
std::string ImportCompletedText(const vrx::sdx::ImportSummary& summary) {
  std::string text = "Import Completed\n\n" + vrx::sdx::countsSentence(summary);
  for (const std::string& line : vrx::sdx::detailLines(summary)) text += "\n  " + line;
  return text;
}

CImportExport::CImportExport(CDabraView& view, CUndoHistory& history, platform::Prompter& prompter,
                             platform::Profile& profile, QStatusBar& statusBar, QObject* parent)
    : QObject(parent),
      view_(view),
      history_(history),
      document_(history.document()),
      prompter_(prompter),
      profile_(profile),
      statusBar_(statusBar) {}

// The program's own text, then which file and why.
void CImportExport::ShowFileError(const common::Result& failure) {
  prompter_.tell(kApplicationTitle, std::string(kFileOpenError) + "\n\n" + failure.error, platform::MessageKind::Error);
}

void CImportExport::OnImportSdx() {
  const std::optional<std::string> path = prompter_.chooseOpenFile(kSdxFileFilter, "");
  if (!path) return;
  std::vector<uint8_t> list;
  // When the file can't be read, nothing is imported and no undo step is made.
  if (const common::Result read = common::fileio::readFile(*path, list); !read) {
    ShowFileError(read);
    return;
  }
  // The question is asked before the bar appears and before the undo step starts.
  const vrx::sdx::ParseOptions options{.acceptMpeg1Radio = TakeMpeg1Radio(list)};
  ImportProgress progress(statusBar_);
  vrx::sdx::ImportSummary summary;
  history_.Perform("Import SDX File", [&] {
    summary = vrx::sdx::importList(
        list, [&progress](size_t done, size_t total) { progress.Step(done, total); }, options);
  });
  // The bar's last maximum is kept before the bar is destroyed at the end of this scope.
  progressMaximum_ = progress.maximum();
  list = {};
  view_.RefreshAll();
  prompter_.tell(kApplicationTitle, ImportCompletedText(summary), platform::MessageKind::Information);
}

// Current lists mark their radio services "MPG1", which the receiver's own
// import never took: the first such list asks whether to take them, and
// the answer stands for the lists after it (File > Take "MPG1" Radio From
// Lists changes it).
bool CImportExport::TakeMpeg1Radio(std::span<const uint8_t> list) {
  // A list with no "MPG1" services returns false without asking or touching the profile.
  const size_t marked = vrx::sdx::countMpeg1Radio(list);
  if (marked == 0) return false;
  // -1 means never answered; the profile otherwise holds 0 or 1.
  int taken = profile_.getInt(loader::kProfileSection, loader::kMpeg1RadioKey, -1);
  if (taken < 0) {
    const platform::Answer answer = prompter_.ask(
        kApplicationTitle,
        std::to_string(marked) +
            " radio services in this list are marked \"MPG1\", as current lists mark radio. Take them too?\n\n"
            "The answer holds for the lists imported after this one; File > Take \"MPG1\" Radio From Lists "
            "changes it.",
        platform::Buttons::YesNo);
    taken = answer == platform::Answer::Yes ? 1 : 0;
    profile_.writeInt(loader::kProfileSection, loader::kMpeg1RadioKey, taken);
    // Emitted only when the answer is new, not when it is read from the profile.
    emit mpeg1RadioChoice(taken == 1);
  }
  return taken == 1;
}

void CImportExport::OnExportTpTable() { Export(true); }
void CImportExport::OnExportPidTable() { Export(false); }

// The table is written only when it is complete; a file that cannot be
// written is left as it was, and so is the open database's own file.
void CImportExport::Export(bool transponders) {
  const std::string folder = profile_.getString(loader::kProfileSection, loader::kFolderKey, "");
  const std::optional<std::string> path = prompter_.chooseSaveFile(kHeaderFileFilter, folder);
  if (!path) return;
  // A database never saved has no path, so the clash check is skipped.
  if (!document_.GetPathName().empty()) {
    if (const common::Result distinct = common::fileio::distinctFiles(document_.GetPathName(), *path); !distinct) {
      ShowFileError(common::Result::failure(distinct.kind, *path,
                                            "this is the open database's file; the table was not written"));
      return;
    }
  }
  const vrx::header_export::ExportResult written =
      transponders ? vrx::header_export::exportTransponderTable(*path) : vrx::header_export::exportPidTable(*path);
  if (!written) {
    ShowFileError(written);
    return;
  }
  prompter_.tell(kApplicationTitle, "Export Done", platform::MessageKind::Information);
}

std::string CImportExport::TableFolder() const {
  const std::string& path = document_.GetPathName();
  // The open database's folder, cut at the last '/'. Empty without a path or a slash. Example:
  // "/data/list.db" gives "/data".
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

void CImportExport::OnExportCsv() {
  size_t channels = 0;
  const std::optional<std::string> path =
      guicommon::ExportCsvFile(prompter_, kApplicationTitle, TableFolder(), document_.GetPathName(), [&] {
        std::string text = vrx::channel_csv::exportText();
        // Newlines minus one for the header line. Example: a header and three channel lines, each
        // ending in a newline, give 4 - 1 = 3.
        channels = size_t(std::count(text.begin(), text.end(), '\n')) - 1;
        return text;
      });
  if (!path) return;
  // Shown only when a file was written, since ExportCsvFile then returns its path.
  statusBar_.showMessage(QString("%1 channels exported to %2").arg(channels).arg(QString::fromStdString(*path)));
}

void CImportExport::OnImportCsv() {
  guicommon::ImportCsvFile(prompter_, kApplicationTitle, TableFolder(), [this](std::string_view text) {
    common::csv::ImportOutcome outcome;
    // The lists are refreshed even after a failed import, while the status message appears only on
    // success. The outcome goes back to the shared helper.
    history_.Perform("Import CSV", [&] { outcome = vrx::channel_csv::importText(text, false); });
    view_.RefreshAll();
    if (outcome.ok) statusBar_.showMessage(guicommon::FromLatin1(outcome.summary()));
    return outcome;
  });
}

}  // namespace dabra
