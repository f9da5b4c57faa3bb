// The settings editor's main window: the store shown in five lists, the
// Information panel, and the commands on settings files and items.
//
// The window owns its store and keeps no copy of its data: every row carries
// the item it stands for, and the lists are refilled by the commands that
// change them. Messages, questions and file dialogs go through the Prompter.
#pragma once

#include <QIcon>
#include <QMainWindow>
#include <functional>
#include <optional>
#include <string>

#include "platform/prompter.h"
#include "settings_store/satellite_store.h"
#include "settings_store/settings_file.h"
#include "settings_store/settings_file_error.h"

class QAction;
class QCheckBox;
class QDialog;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QTreeWidget;
class QTreeWidgetItem;

namespace sattune {

class TFavouritesCommands;
class TFavouritesPanel;

inline constexpr const char* ApplicationTitle = "Sattune";
inline constexpr const char* SettingsFileFilter = "Transponder Channel Data(*.tcd)|*.tcd";

class TFForm : public QMainWindow {
  Q_OBJECT

 public:
  explicit TFForm(platform::Prompter& prompter, QWidget* parent = nullptr);
  ~TFForm() override;

  settings::TSatelliteStore& store() { return store_; }
  int portNumber() const { return portNumber_; }
  const std::string& fileName() const { return fileName_; }
  bool modified() const { return modified_; }
  bool skipNextDrag() const { return skipNextDrag_; }
  bool dragStarted() const { return dragStarted_; }

  // --- file commands
  void New();
  void Open();
  // True when the document was written; false when the file could not be
  // written or the user gave no name.
  bool Save();
  void SaveAs();
  void Exit();
  // Open's steps after the file was chosen; also used for a file named on
  // the command line. A file that could not be read completely leaves the
  // document without a file name.
  void OpenFile(const std::string& path);

  // How the window runs its modal dialogs (QDialog::exec by default). Tests
  // put in a runner that fills the dialog and returns how it ended.
  using DialogRunner = std::function<int(QDialog&)>;
  void setDialogRunner(DialogRunner runner) { runDialog_ = std::move(runner); }

  // --- transfer commands (tfform_transfer.cpp)
  void Download();
  void Upload();

  // --- item commands
  void Config();
  void About();
  void AddSatellite();
  void EditSatellite();
  void DeleteSatellite();
  void AddTransponder();
  void EditTransponder();
  void DeleteTransponder();
  void AddChannel();
  void EditChannel();
  void DeleteChannel();

  // --- the list routines
  void ResetLists();
  void SelectGroup(QTreeWidgetItem* groupRow);
  void FillFavourites();
  void FillChannelList();
  void FillTransponderList(const settings::TSatelliteItem* satellite);
  void ShowChannel(const settings::TChannelItem* channel);

 protected:
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The group list's and favourites list's commands and drag and drop.
  friend class TFavouritesCommands;

  // Building the window (tfform.cpp).
  void BuildLists();
  void BuildInformation(QGroupBox* box);
  void BuildMenus();
  void BuildToolBar();
  QAction* AddCommand(QMenu* menu, const char* objectName, const char* text, std::function<void()> command = {});
  void ConnectLists();

  // Helpers of the commands (tfform_file.cpp).
  bool AskToSaveChanges();
  void ShowFileError(const settings::SettingsFileError& error);
  void TellNotReadCompletely(const std::string& path, const settings::SettingsReadReport& report);
  void ShowCaption();
  // SelectGroup for the selected group row, after deletions.
  void RefreshFavourites();
  void ShowTransponderRow(QTreeWidgetItem* row, const std::string& polarization, const std::string& fec);
  // Rows for the lists, each carrying its item and showing its name.
  QTreeWidgetItem* SatelliteRow(settings::TSatelliteItem* satellite);
  static QTreeWidgetItem* GroupRow(settings::TGroupItem* group);
  // Number, name and picture of the channel the row carries.
  void ShowChannelRow(QTreeWidgetItem* row);
  // Empties the Information panel: its channel is gone.
  void ClearChannel();
  // A text of the store (a refusal, which may hold names) in a plain box.
  void Tell(const std::string& storeText);
  void FillSatelliteList();
  void BindGroupRows();
  std::optional<std::string> ChooseSaveFile();
  // The lists after an upload replaced the store.
  void ShowUploadedStore();

  platform::Prompter& prompter_;
  settings::TSatelliteStore store_;
  int portNumber_ = 1;
  std::string fileName_;
  bool modified_ = false;
  bool skipNextDrag_ = false;  // used by drag and drop
  bool dragStarted_ = false;   // used by drag and drop
  std::string lastFolder_;     // where the file dialogs start, for this session
  // The channel the Information panel shows; none when it is empty.
  const settings::TChannelItem* shownChannel_ = nullptr;
  DialogRunner runDialog_;

  QIcon tvPicture_, radioPicture_;
  QTreeWidget* satellites_ = nullptr;
  QTreeWidget* transponders_ = nullptr;
  QTreeWidget* groups_ = nullptr;
  QTreeWidget* channels_ = nullptr;
  TFavouritesPanel* favourites_ = nullptr;
  QLineEdit* infoName_ = nullptr;
  QLineEdit* infoServiceId_ = nullptr;
  QLineEdit* infoVideoId_ = nullptr;
  QLineEdit* infoAudioPid_ = nullptr;
  QLineEdit* infoPcrPid_ = nullptr;
  QLineEdit* infoPmtPid_ = nullptr;
  QLabel* infoTvRadio_ = nullptr;
  QCheckBox* infoEncrypted_ = nullptr;
  QLabel* statusPanel_ = nullptr;
  QMenu* satellitePopup_ = nullptr;
  QMenu* transponderPopup_ = nullptr;
  QMenu* channelPopup_ = nullptr;
  TFavouritesCommands* favouriteCommands_ = nullptr;
};

}  // namespace sattune
