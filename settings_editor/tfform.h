// The settings editor's main window: the store shown in five lists, the
// Information panel, and the commands on settings files and items.
//
// The window owns its document and keeps no copy of the store's data: each
// list is a model over the store whose rows are positions, told by the
// commands that change the store how it changed. Messages, questions and
// file dialogs go through the Prompter.
#pragma once

#include <QIcon>
#include <QMainWindow>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "gui_common/dialog_runner.h"
#include "platform/prompter.h"
#include "settings_editor/settings_doc.h"
#include "settings_store/satellite_store.h"
#include "settings_store/settings_file.h"
#include "settings_store/settings_file_error.h"

namespace guicommon {
class PrintCommands;
}  // namespace guicommon

class QAction;
class QCheckBox;
class QDialog;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QTreeView;

namespace guicommon {
class ChannelFilterProxy;
class FilterBox;
class ManualAccess;
class TraceChoice;
}  // namespace guicommon

namespace platform {
class Profile;
}

namespace sattune {

class TClipboardCommands;
class TFavouritesCommands;
class TFavouritesPanel;
class TStoreListModel;

inline constexpr const char* SettingsFileFilter = "Transponder Channel Data(*.tcd)|*.tcd";
// Where the window keeps its choices in the user's profile.
inline constexpr const char* ProfileSection = "Sattune";
// 1 while View > Details shows the channel list as a table.
inline constexpr const char* DetailsKey = "Details";
// The channel list's headings, without and with Details.
QStringList ChannelCaptions(bool details);
// The folder a chosen file is in: where the next file dialog starts.
std::string FolderOf(const std::string& path);

class TFForm : public QMainWindow {
  Q_OBJECT

 public:
  // Dialogs run through `runDialog` (tests fill and answer them).
  explicit TFForm(platform::Prompter& prompter, QWidget* parent = nullptr,
                  guicommon::DialogRunner runDialog = guicommon::ExecDialog);
  ~TFForm() override;

  settings::TSatelliteStore& store() { return doc_.store; }
  int portNumber() const { return portNumber_; }
  const std::string& fileName() const { return doc_.fileName; }
  bool modified() const { return doc_.modified(); }
  const TSettingsDoc& document() const { return doc_; }
  guicommon::PrintCommands& printCommands() const { return *print_; }
  // Drag and drop's state, kept by the favourites commands.
  bool skipNextDrag() const;
  bool dragStarted() const;
  TClipboardCommands& clipboardCommands() { return *clipboard_; }
  // Help > Manual: the manual's window, one for the application.
  guicommon::ManualAccess& manual() { return *manual_; }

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
  // File > Export > CSV... and File > Import > CSV...: the channels as a
  // table for spreadsheets, and a table applied back as one undo step.
  void ExportCsv();
  void ImportCsv();

  // Another way to run the dialogs from now on (a test's next step).
  void setDialogRunner(guicommon::DialogRunner runner) { doc_.runDialog = std::move(runner); }

  // --- filter and Details (tfform_view.cpp)
  // The window's choices (Details) come from and go to `profile`.
  void UseProfile(platform::Profile& profile);
  // Ctrl+F: the favourites' filter box when that list has the focus, the
  // channel list's otherwise.
  void FocusFilter();
  // The channel list shows the channels the text finds.
  void SetChannelFilter(const QString& text);
  // View > Details, and a click on one of its headings: sorts by it, again
  // reversed; the number column is the store's order.
  void SetDetails(bool on);
  void SortChannels(int column);
  // "N of M channels" while a list is filtered, "" otherwise.
  QString FilterCountText() const;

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
  // The duplicates dialog over the channel list (tfform_duplicates.cpp).
  void FindDuplicates();
  // File > Apply Order From (tfform_order.cpp): the channels in the order of
  // another list, the favourites too when the user says so.
  void ApplyOrderFrom();

 protected:
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Building the window (tfform.cpp); the lists' models (tfform_lists.cpp).
  void MakeRowModels();
  void BuildLists();
  void BuildInformation(QGroupBox* box);
  void BuildMenus();
  void BuildPrintCommands(QMenu* file);
  void BuildToolBar();
  void ConnectLists();
  // View > Details and the filter boxes (tfform_view.cpp).
  QMenu* BuildViewMenu();
  void ConnectFilters();
  void LayOutDetailColumns();
  void ShowFilterCount();

  // Edit > Undo and Redo (tfform_undo.cpp): the undo and redo entries, and
  // the lists kept at the rows they showed while the store is replaced.
  QMenu* BuildEditMenu();
  void RememberRows();
  void ShowRestoredStore();

  // Helpers of the commands (tfform_file.cpp).
  bool AskToSaveChanges();
  void ShowFileError(const settings::SettingsFileError& error);
  void TellNotReadCompletely(const std::string& path, const settings::SettingsReadReport& report);
  void ShowCaption();
  std::optional<std::string> ChooseSaveFile();
  // Hands "Write a trace" to the link library for the transfer about to
  // start; false (told) when its file cannot be written.
  bool StartTrace();

  // The list routines (tfform_lists.cpp).
  // Every list shows the store afresh, after Open and Upload: the first
  // satellite, the first group and the first or last channel selected.
  enum class ChannelShown { First, Last };
  void ShowStore(ChannelShown channel);
  // The lists emptied but for the groups; the last group selected.
  void ResetLists();
  // Every list shown afresh after a change that may have added or removed
  // satellites, transponders, channels or group members.
  void RefreshAllLists();
  // The group at the row becomes the current one, shown by the favourites.
  void SelectGroup(int groupRow);
  // SelectGroup for the selected group row, after deletions.
  void RefreshFavourites();
  void FillFavourites();
  void FillChannelList();
  // The transponders of the satellite at the position (none: -1).
  void FillTransponderList(int satellitePosition);
  void ShowChannel(const settings::TChannelItem* channel);
  // Empties the Information panel: its channel is gone.
  void ClearChannel();
  // The channel list's and the favourites list's Edit: the channel dialog
  // for `channel` (none: only the drag is cancelled), then every list that
  // shows it.
  void EditChannelItem(settings::TChannelItem* channel);
  // The store's item at a list's selected (current) row; none without one.
  settings::TSatelliteItem* SelectedSatellite() const;
  settings::TTransponderItem* SelectedTransponder() const;

  TSettingsDoc doc_;
  // Print, Print Preview and Export PDF of the File menu.
  guicommon::PrintCommands* print_ = nullptr;
  int portNumber_ = 1;
  // "Write a trace": the protocol trace of the transfers, for this session.
  guicommon::TraceChoice* traceChoice_ = nullptr;
  std::string lastFolder_;  // where the file dialogs start, for this session
  // The channel the Information panel shows; none when it is empty.
  const settings::TChannelItem* shownChannel_ = nullptr;
  // The satellite whose transponders the transponder list shows; -1: none.
  int transponderSatellite_ = -1;
  // Where the lists stood before an undo or redo replaced the store: the
  // current row of each list and the shown channel's position (-1: none).
  struct ShownRows {
    int satellite = -1, transponder = -1, group = -1, channel = -1, shownChannel = -1;
  } shownRows_;

  QIcon tvPicture_, radioPicture_;
  QTreeView* satellites_ = nullptr;
  QTreeView* transponders_ = nullptr;
  QTreeView* groups_ = nullptr;
  QTreeView* channels_ = nullptr;
  // What the channel list shows of channelRows_: filtered, and sorted with
  // Details.
  guicommon::ChannelFilterProxy* channelView_ = nullptr;
  guicommon::FilterBox* channelFilter_ = nullptr;
  QLabel* filterPane_ = nullptr;
  QAction* detailsAction_ = nullptr;
  platform::Profile* profile_ = nullptr;
  // The list whose filter changed last: its count is shown.
  QObject* lastFiltered_ = nullptr;
  int sortColumn_ = -1;
  Qt::SortOrder sortOrder_ = Qt::AscendingOrder;
  TStoreListModel* satelliteRows_ = nullptr;
  TStoreListModel* transponderRows_ = nullptr;
  TStoreListModel* groupRows_ = nullptr;
  TStoreListModel* channelRows_ = nullptr;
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
  TClipboardCommands* clipboard_ = nullptr;
  std::unique_ptr<guicommon::ManualAccess> manual_;
};

}  // namespace sattune
