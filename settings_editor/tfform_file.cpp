// The main window's file commands: New, Open, Save, Save As, Exit.
#include <QApplication>
#include <QFileInfo>
#include <QTreeWidget>

#include "settings_editor/busy_cursor.h"
#include "settings_editor/tfform.h"
#include "settings_store/settings_file.h"

namespace sattune {

namespace {

std::string FolderOf(const std::string& path) {
  return QFileInfo(QString::fromStdString(path)).absolutePath().toStdString();
}

}  // namespace

void TFForm::New() {
  AskToSaveChanges();
  store_.Clear();
  ResetLists();
  fileName_.clear();
  modified_ = false;
  ShowCaption();
}

void TFForm::Open() {
  AskToSaveChanges();
  modified_ = false;
  const std::optional<std::string> path = prompter_.chooseOpenFile(SettingsFileFilter, lastFolder_);
  if (!path) return;
  lastFolder_ = FolderOf(*path);
  OpenFile(*path);
}

void TFForm::OpenFile(const std::string& path) {
  BusyCursor busy;
  store_.Clear();
  ResetLists();
  fileName_ = path;
  try {
    store_.LoadFromFile(path);
  } catch (const settings::SettingsFileError& error) {
    ShowFileError(error);
    // A damaged file keeps what was read before the damage: show it.
    if (error.Kind() != settings::SettingsFileProblem::Damaged) return;
  }
  FillSatelliteList();
  if (satellites_->topLevelItemCount() > 0) satellites_->setCurrentItem(satellites_->topLevelItem(0));
  FillChannelList();
  if (const int rows = channels_->topLevelItemCount(); rows > 0)
    channels_->setCurrentItem(channels_->topLevelItem(rows - 1));
  BindGroupRows();
  if (store_.GroupCount() > 0 && groups_->topLevelItemCount() > 0) {
    // The first row may already be the selected one (with another group
    // behind it before the file was read): show its group in any case.
    groups_->setCurrentItem(groups_->topLevelItem(0));
    SelectGroup(groups_->topLevelItem(0));
  }
  ShowCaption();
}

bool TFForm::Save() {
  std::string path = fileName_;
  if (path.empty()) {
    const std::optional<std::string> chosen = ChooseSaveFile();
    if (!chosen) {
      modified_ = false;
      return true;
    }
    path = *chosen;
  }
  if (const auto error = settings::SaveSettingsFile(store_, path)) {
    ShowFileError(*error);
    return false;
  }
  if (fileName_ != path) {
    fileName_ = path;
    ShowCaption();
  }
  modified_ = false;
  return true;
}

void TFForm::SaveAs() {
  if (const std::optional<std::string> path = ChooseSaveFile()) {
    if (const auto error = settings::SaveSettingsFile(store_, *path)) {
      ShowFileError(*error);
      return;
    }
    fileName_ = *path;
  }
  ShowCaption();
  modified_ = false;
}

void TFForm::Exit() { close(); }

// The question before the document is replaced: OK saves it first.
void TFForm::AskToSaveChanges() {
  if (modified_ &&
      prompter_.ask(ApplicationTitle, "Do you want save?", platform::Buttons::OkCancel) == platform::Answer::Ok) {
    Save();
  }
}

// The program's own text, then why: the system's reason or what is wrong
// with the file's content.
void TFForm::ShowFileError(const settings::SettingsFileError& error) {
  const std::string& reason = error.Reason();
  prompter_.tell(ApplicationTitle, reason.empty() ? error.Message() : error.Message() + "\n\n" + reason,
                 platform::MessageKind::Error);
}

void TFForm::ShowCaption() { setWindowTitle(QString(ApplicationTitle) + " : " + QString::fromStdString(fileName_)); }

std::optional<std::string> TFForm::ChooseSaveFile() {
  std::optional<std::string> path = prompter_.chooseSaveFile(SettingsFileFilter, lastFolder_);
  if (path) lastFolder_ = FolderOf(*path);
  return path;
}

}  // namespace sattune
