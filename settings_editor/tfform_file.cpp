// The main window's file commands: New, Open, Save, Save As, the channel
// tables out and in, Exit.
#include "settings_editor/tfform.h"

#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <algorithm>

#include "gui_common/csv_file_commands.h"
#include "gui_common/latin1_text.h"
#include "settings_editor/busy_cursor.h"
#include "settings_store/channel_csv.h"
#include "settings_store/settings_file.h"

namespace sattune {

std::string FolderOf(const std::string& path) {
  return QFileInfo(QString::fromStdString(path)).absolutePath().toStdString();
}

void TFForm::New() {
  if (!AskToSaveChanges()) return;
  doc_.store.Clear();
  doc_.ForgetHistory();
  ResetLists();
  doc_.fileName.clear();
  ShowCaption();
}

void TFForm::Open() {
  if (!AskToSaveChanges()) return;
  const std::optional<std::string> path = doc_.prompter.chooseOpenFile(SettingsFileFilter, lastFolder_);
  // Nothing was replaced: a document the user chose not to save is still
  // here, and closing must still ask before losing it.
  if (!path) return;
  lastFolder_ = FolderOf(*path);
  OpenFile(*path);
}

void TFForm::OpenFile(const std::string& path) {
  BusyCursor busy;
  doc_.store.Clear();
  ResetLists();
  doc_.fileName = path;
  const settings::SettingsLoadOutcome outcome = settings::LoadSettingsFile(doc_.store, path);
  if (outcome.error) ShowFileError(*outcome.error);
  if (!outcome.Complete()) {
    // The store holds less than the file, or nothing of it: saving under the
    // file's name would write that loss over the user's file. The document
    // goes on without a name, so Save asks for one.
    doc_.fileName.clear();
    if (!outcome.error || outcome.error->Kind() != settings::SettingsFileProblem::CannotOpen)
      TellNotReadCompletely(path, outcome.report);
  }
  // Also a file read in part: what the store holds now is the document.
  doc_.ForgetHistory();
  ShowStore(ChannelShown::Last);
  ShowCaption();
}

void TFForm::ExportCsv() {
  size_t channels = 0;
  const std::optional<std::string> path =
      guicommon::ExportCsvFile(doc_.prompter, ApplicationTitle, lastFolder_, doc_.fileName, [&] {
        std::string text = settings::ExportChannelCsv(doc_.store);
        channels = size_t(std::count(text.begin(), text.end(), '\n')) - 1;
        return text;
      });
  if (!path) return;
  lastFolder_ = FolderOf(*path);
  statusPanel_->setText(QString("%1 channels exported to %2").arg(channels).arg(QString::fromStdString(*path)));
}

void TFForm::ImportCsv() {
  const std::optional<std::string> path =
      guicommon::ImportCsvFile(doc_.prompter, ApplicationTitle, lastFolder_, [this](std::string_view text) {
        common::csv::ImportOutcome outcome;
        doc_.Perform("Import CSV", [&] { outcome = settings::ImportChannelCsv(doc_.store, text, false); });
        RefreshAllLists();
        if (outcome.ok) statusPanel_->setText(guicommon::FromLatin1(outcome.summary()));
        return outcome;
      });
  if (path) lastFolder_ = FolderOf(*path);
}

bool TFForm::Save() {
  std::string path = doc_.fileName;
  if (path.empty()) {
    const std::optional<std::string> chosen = ChooseSaveFile();
    if (!chosen) return false;  // nothing saved: the document stays modified
    path = *chosen;
  }
  if (const auto error = settings::SaveSettingsFile(doc_.store, path)) {
    ShowFileError(*error);
    return false;
  }
  if (doc_.fileName != path) {
    doc_.fileName = path;
    ShowCaption();
  }
  doc_.MarkSaved();
  return true;
}

void TFForm::SaveAs() {
  const std::optional<std::string> path = ChooseSaveFile();
  if (!path) return;  // nothing saved: the document stays modified
  if (const auto error = settings::SaveSettingsFile(doc_.store, *path)) {
    ShowFileError(*error);
    return;
  }
  doc_.fileName = *path;
  ShowCaption();
  doc_.MarkSaved();
}

void TFForm::Exit() { close(); }

// The question before the document is replaced or the window closes: Yes
// saves first, No lets the changes go, Cancel (also Escape and the close
// box) stays. A save that was cancelled or failed stays too. True when the
// command may go on.
bool TFForm::AskToSaveChanges() {
  if (!doc_.modified()) return true;
  switch (doc_.prompter.ask(ApplicationTitle, "Do you want save?", platform::Buttons::YesNoCancel)) {
    case platform::Answer::Yes:
      return Save();
    case platform::Answer::No:
      return true;
    default:
      return false;
  }
}

// The program's own text, then why: the system's reason or what is wrong
// with the file's content.
void TFForm::ShowFileError(const settings::SettingsFileError& error) {
  const std::string& reason = error.Reason();
  doc_.prompter.tell(ApplicationTitle, reason.empty() ? error.Message() : error.Message() + "\n\n" + reason,
                     platform::MessageKind::Error);
}

void TFForm::TellNotReadCompletely(const std::string& path, const settings::SettingsReadReport& report) {
  const std::string notRead = report.NotReadSummary();
  doc_.prompter.tell(ApplicationTitle,
                     path + " was not read completely" + (notRead.empty() ? "" : "; not read: " + notRead) +
                         ".\n\nThe document has no file name now, so that saving it cannot write over the file.",
                     platform::MessageKind::Warning);
}

void TFForm::ShowCaption() {
  setWindowTitle(QString(ApplicationTitle) + " : " + QString::fromStdString(doc_.fileName));
}

std::optional<std::string> TFForm::ChooseSaveFile() {
  std::optional<std::string> path = doc_.prompter.chooseSaveFile(SettingsFileFilter, lastFolder_);
  if (path) lastFolder_ = FolderOf(*path);
  return path;
}

}  // namespace sattune
