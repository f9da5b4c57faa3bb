/*
 * Builds the editor's main window: satellite, transponder and favourite-group lists, a filtered
 * channel list, a favourites panel and a read-only information box in one grid, plus menus, popups
 * and a toolbar. Commands call the window's own methods or the favourites, clipboard and print
 * helpers. The constructor keeps a fixed order: lists first, then the status bar widgets the
 * helpers are handed, then the menus that use those helpers, then the signal connections, and last
 * the first fill of the lists. Selection drives the views: a satellite fills the transponder list,
 * a group is selected by row, and a channel from either list is shown in the information box.
 */
#include "settings_editor/tfform.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>
#include <QTreeView>
#include <QVBoxLayout>

#include "gui_common/channel_filter_proxy.h"
#include "gui_common/filter_box.h"
#include "gui_common/manual_window.h"
#include "gui_common/popup_menu.h"
#include "gui_common/print_commands.h"
#include "gui_common/trace_choice.h"
#include "settings_editor/drag_source.h"
#include "settings_editor/clipboard_commands.h"
#include "settings_editor/favourites_commands.h"
#include "settings_editor/favourites_panel.h"
#include "settings_editor/menu_command.h"
#include "settings_editor/pictures.h"
#include "settings_editor/store_list_model.h"
#include "settings_store/channel_columns.h"
#include "settings_store/channel_report.h"

namespace sattune {

namespace {

// A list over `rows`, which it owns, shown through `shown` when given; the
// model names the columns, the list gives them their starting widths.
QTreeView* MakeList(const char* objectName, TStoreListModel* rows, std::initializer_list<int> widths,
                    QAbstractItemView::SelectionMode mode, QAbstractProxyModel* shown = nullptr) {
  // The TDragSource wrapper is what lets rows leave the list by drag; everything else here is
  // plain QTreeView setup.
  auto* list = new TDragSource<QTreeView>;
  // Reparenting hands the model to the list, so the model is deleted with the list and needs no
  // separate owner.
  rows->setParent(list);
  // With a proxy, the view's rows are the proxy's rows, which may be fewer than, or ordered
  // differently from, those of `rows`.
  if (shown) {
    shown->setParent(list);
    shown->setSourceModel(rows);
    list->setModel(shown);
  } else {
    list->setModel(rows);
  }
  list->setObjectName(objectName);
  // A flat table: no expand arrows, and uniform row heights let Qt skip asking each row for its
  // size.
  list->setRootIsDecorated(false);
  list->setUniformRowHeights(true);
  list->setAllColumnsShowFocus(true);
  list->setSelectionBehavior(QAbstractItemView::SelectRows);
  list->setSelectionMode(mode);
  // Rows change only through the dialogs, never by editing a cell in place.
  list->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // Grid lines between the cells.
  list->setStyleSheet(
      "QTreeView::item { border-right: 1px solid palette(midlight); border-bottom: 1px solid palette(midlight); }"
      "QTreeView::item:selected { background: palette(highlight); color: palette(highlighted-text); }");
  // Widths go to columns 0, 1, 2 and so on, in order: {50, 63, 52, 40} sets columns 0 to 3 and
  // leaves any later column at its default width.
  int i = 0;
  for (const int width : widths) list->setColumnWidth(i++, width);
  return list;
}

// Wraps one widget in a titled box with 4-pixel margins; the box's layout is a QVBoxLayout, which
// BuildLists relies on to add the filter above the channel list.
QGroupBox* Boxed(const char* title, QWidget* content) {
  auto* box = new QGroupBox(title);
  auto* layout = new QVBoxLayout(box);
  layout->setContentsMargins(4, 4, 4, 4);
  layout->addWidget(content);
  return box;
}

// A frameless field that shows a value but can neither be typed into nor tabbed to; the minimum
// width stops the grid from squeezing it below 80 pixels.
QLineEdit* MakeInfoField(const char* objectName) {
  auto* field = new QLineEdit;
  field->setObjectName(objectName);
  field->setReadOnly(true);
  field->setFrame(false);
  field->setFocusPolicy(Qt::NoFocus);
  field->setMinimumWidth(80);
  return field;
}

}  // namespace

// The member initialisers build the document from the prompter and dialog runner, draw the TV and
// radio pictures once for the favourites panel, and set up the manual.
TFForm::TFForm(platform::Prompter& prompter, QWidget* parent, guicommon::DialogRunner runDialog)
    : QMainWindow(parent),
      doc_(prompter, std::move(runDialog)),
      tvPicture_(DrawPicture(Picture::Tv)),
      radioPicture_(DrawPicture(Picture::Radio)),
      manual_(std::make_unique<guicommon::ManualAccess>(prompter, ApplicationTitle)) {
  setObjectName("FForm");
  // BuildLists must come first: the helpers, menus and connections below all take the list
  // pointers it sets.
  BuildLists();
  statusPanel_ = new QLabel;
  statusPanel_->setObjectName("StatusPanel");
  statusPanel_->setFixedWidth(300);
  statusBar()->setObjectName("StatusBar");
  statusBar()->addWidget(statusPanel_);
  // Shown only while a list is filtered.
  filterPane_ = new QLabel;
  filterPane_->setObjectName("FilterCountPane");
  filterPane_->hide();
  statusBar()->addWidget(filterPane_);
  // The favourites commands get the group, channel and favourites views and the status panel, so
  // statusPanel_ must already exist here.
  favouriteCommands_ = new TFavouritesCommands(doc_, {groups_, channels_, favourites_, statusPanel_}, this);
  // A paste may add satellites and transponders (at the ends of their
  // lists) besides channels.
  clipboard_ = new TClipboardCommands(doc_, channels_, favourites_, statusPanel_, [this] { RefreshAllLists(); }, this);
  // An edit request from the favourites side opens the same channel dialog as the channel list
  // does.
  connect(favouriteCommands_, &TFavouritesCommands::editRequested, this,
          [this](settings::TChannelItem* channel) { EditChannelItem(channel); });
  // When deleting favourites also removed channels, the channel list is refilled before the
  // favourites are redrawn, so neither view keeps a removed channel.
  connect(favouriteCommands_, &TFavouritesCommands::favouritesDeleted, this, [this](bool channelsDeleted) {
    if (channelsDeleted) FillChannelList();
    RefreshFavourites();
  });
  // BuildMenus hands clipboard_ and favouriteCommands_ to menu actions, so it runs only after both
  // exist.
  BuildMenus();
  BuildToolBar();
  ConnectLists();
  ConnectFilters();
  // ResetLists runs after every signal is connected, so any selection it makes reaches the
  // handlers in ConnectLists.
  ResetLists();
  setWindowTitle(ApplicationTitle);
  // Only the menu bar's share of the height is measured; the rest are fixed pixel amounts.
  resize(751, 500 + menuBar()->sizeHint().height() + 29 + 19);
}

TFForm::~TFForm() {
  // The lists read the document whenever Qt lays them out, and closing the
  // window (which the widget base does, after this object's members are
  // gone) lays them out once more: the lists go while the document is here.
  // The clipboard commands, which follow the lists' focus, go before them.
  delete clipboard_;
  // The central widget owns every list, the models MakeList gave them, the filter box and the
  // favourites panel, so this one delete removes them all.
  delete centralWidget();
}

// Both drag queries are forwarded to the favourites commands; the window keeps no drag state of
// its own.
bool TFForm::skipNextDrag() const { return favouriteCommands_->skipNextDrag(); }

bool TFForm::dragStarted() const { return favouriteCommands_->dragStarted(); }

// Creates the row models, wraps each in a list and places everything in a grid of four rows and
// three columns.
void TFForm::BuildLists() {
  MakeRowModels();
  satellites_ = MakeList("ListViewSat", satelliteRows_, {190}, QAbstractItemView::SingleSelection);
  transponders_ = MakeList("ListViewTP", transponderRows_, {50, 63, 52, 40}, QAbstractItemView::SingleSelection);
  groups_ = MakeList("ListViewGroups", groupRows_, {155}, QAbstractItemView::SingleSelection);
  // The proxy asks for a channel's fields by store row; a row the store returns no channel for
  // yields default-constructed fields.
  channelView_ = new guicommon::ChannelFilterProxy([this](int row) {
    const settings::TChannelItem* channel = doc_.store.GetChannel(row);
    return channel ? settings::ChannelFilterFields(*channel) : common::filter::ChannelFields{};
  });
  channels_ =
      MakeList("ListViewChannel", channelRows_, {58, 115}, QAbstractItemView::ExtendedSelection, channelView_);
  // The filter box is tied to the channel list and is later put above it inside the same group
  // box.
  channelFilter_ = new guicommon::FilterBox("FilterChannel", channels_);
  favourites_ = new TFavouritesPanel(doc_.store, tvPicture_, radioPicture_);
  // Rows can be dragged out of the transponder list; a drop changes nothing.
  // Channel rows are dragged onto the favourites list.
  for (QTreeView* list : {transponders_, channels_}) {
    list->setDragEnabled(true);
    list->setDragDropMode(QAbstractItemView::DragOnly);
  }

  auto* information = new QGroupBox("Information");
  information->setObjectName("GroupBoxInformation");
  BuildInformation(information);

  auto* central = new QWidget;
  auto* grid = new QGridLayout(central);
  grid->setContentsMargins(7, 5, 5, 5);
  // Column 0 stacks satellites (rows 0-1) over transponders (rows 2-3); column 1 has groups in row
  // 0 over channels in rows 1-3; column 2 has favourites in rows 0-2 over the information box in
  // row 3.
  grid->addWidget(Boxed("Satellites ----------------- Mouse Right Button", satellites_), 0, 0, 2, 1);
  grid->addWidget(Boxed("Transponders ---------- Mouse Right Button", transponders_), 2, 0, 2, 1);
  grid->addWidget(Boxed("Favorite Groups - Mouse Right Button", groups_), 0, 1, 1, 1);
  QGroupBox* channelBox = Boxed("All Channels ------ Mouse Right Button", channels_);
  // The cast holds because Boxed always gives its box a QVBoxLayout; index 0 puts the filter above
  // the list.
  static_cast<QVBoxLayout*>(channelBox->layout())->insertWidget(0, channelFilter_);
  grid->addWidget(channelBox, 1, 1, 3, 1);
  grid->addWidget(favourites_, 0, 2, 3, 1);
  grid->addWidget(information, 3, 2, 1, 1);
  // The starting proportions of the columns and rows; all grow with the window.
  grid->setColumnStretch(0, 223);
  grid->setColumnStretch(1, 193);
  grid->setColumnStretch(2, 315);
  grid->setRowStretch(0, 172);
  grid->setRowStretch(1, 55);
  grid->setRowStretch(2, 132);
  grid->setRowStretch(3, 84);
  setCentralWidget(central);
}

// Creates the read-only fields and arranges them in four columns, with labels in columns 0 and 2
// and values in columns 1 and 3.
void TFForm::BuildInformation(QGroupBox* box) {
  infoName_ = MakeInfoField("InfoName");
  infoServiceId_ = MakeInfoField("InfoServiceId");
  infoVideoId_ = MakeInfoField("InfoVideoId");
  infoAudioPid_ = MakeInfoField("InfoAudioPid");
  infoPcrPid_ = MakeInfoField("InfoPcrPid");
  infoPmtPid_ = MakeInfoField("InfoPmtPid");
  // The text and the check mark are only starting states.
  infoTvRadio_ = new QLabel("TV/Radio : TV");
  infoTvRadio_->setObjectName("InfoTvRadio");
  infoEncrypted_ = new QCheckBox("Encrypted");
  infoEncrypted_->setObjectName("InfoEncrypted");
  infoEncrypted_->setChecked(true);
  // Shows a value only: the user cannot change it.
  infoEncrypted_->setAttribute(Qt::WA_TransparentForMouseEvents);
  infoEncrypted_->setFocusPolicy(Qt::NoFocus);

  // The name takes a row of its own, wide enough for the longest name a
  // channel keeps; the numbers follow two to a row, in the order of the
  // list of fields.
  auto* grid = new QGridLayout(box);
  grid->setContentsMargins(6, 2, 6, 2);
  grid->setVerticalSpacing(0);
  grid->addWidget(new QLabel("Name"), 0, 0);
  grid->addWidget(infoName_, 0, 1, 1, 3);
  const std::pair<const char*, QLineEdit*> numbers[] = {{"Service ID", infoServiceId_}, {"Video ID", infoVideoId_},
                                                        {"Audio PID", infoAudioPid_},   {"PCR PID", infoPcrPid_},
                                                        {"PMT PID", infoPmtPid_}};
  // i / 2 picks the row and i % 2 the column pair: i = 3 (PCR PID) lands in row 2, label in column
  // 2 and field in column 3; i = 4 (PMT PID) sits alone in row 3, columns 0 and 1. The count 5
  // must match the array.
  for (int i = 0; i < 5; ++i) {
    grid->addWidget(new QLabel(numbers[i].first), 1 + i / 2, (i % 2) * 2);
    grid->addWidget(numbers[i].second, 1 + i / 2, (i % 2) * 2 + 1);
  }
  // Only the value columns stretch, so the labels keep their natural width.
  grid->setColumnStretch(1, 1);
  grid->setColumnStretch(3, 1);
  auto* type = new QHBoxLayout;
  type->addWidget(infoTvRadio_);
  type->addWidget(infoEncrypted_);
  // The type row fills the right half of row 3, beside PMT PID, which the loop leaves free.
  grid->addLayout(type, 3, 2, 1, 2);
}

// The channel lists on paper or in a PDF.
void TFForm::BuildPrintCommands(QMenu* file) {
  // The report is built again on each call from the store, the base of the current file name and
  // today's date, so it follows later edits and renames.
  print_ = new guicommon::PrintCommands(
      [this] {
        return settings::ChannelReport(doc_.store, common::report::baseName(doc_.fileName), common::report::today());
      },
      [this] { return doc_.fileName; }, doc_.prompter,
      [this](QDialog& dialog) { return doc_.runDialog(dialog); }, this);
  // The menu lambdas capture this local copy of the helper pointer instead of `this`.
  guicommon::PrintCommands* print = print_;
  file->addSeparator();
  AddCommand(file, "MenuPrint", "&Print...", [print] { print->Print(); })
      ->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
  AddCommand(file, "MenuPrintPreview", "Print Pre&view...", [print] { print->PrintPreview(); });
  AddCommand(file, "MenuExportPdf", "Export P&DF...", [print] { print->ExportPdf(); });
}

// Besides building the menu bar, creates the three list popups and attaches them; the helpers from
// the constructor must exist before this runs.
void TFForm::BuildMenus() {
  QMenuBar* bar = menuBar();
  bar->setObjectName("MainMenu");
  QMenu* file = bar->addMenu("&File");
  file->setObjectName("MenuFile");
  AddCommand(file, "MenuNew", "&New", [this] { New(); })->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
  AddCommand(file, "MenuOpen", "&Open...", [this] { Open(); })->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
  AddCommand(file, "MenuSave", "&Save", [this] { Save(); })->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
  AddCommand(file, "MenuSaveAs", "Save &As...", [this] { SaveAs(); })
      ->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
  // Keeping one's own order on a fresh list; the channels as a table for
  // spreadsheets, and such a table back.
  file->addSeparator();
  AddCommand(file, "MenuApplyOrder", "Apply &Order From...", [this] { ApplyOrderFrom(); });
  QMenu* fileExport = file->addMenu("&Export");
  fileExport->setObjectName("MenuFileExport");
  AddCommand(fileExport, "MenuExportCsv", "&CSV...", [this] { ExportCsv(); });
  QMenu* fileImport = file->addMenu("&Import");
  fileImport->setObjectName("MenuFileImport");
  AddCommand(fileImport, "MenuImportCsv", "&CSV...", [this] { ImportCsv(); });
  BuildPrintCommands(file);
  file->addSeparator();
  AddCommand(file, "MenuExit", "E&xit", [this] { Exit(); });
  // The clipboard items follow the edit menu's own items, after a separator.
  QMenu* edit = BuildEditMenu();
  edit->addSeparator();
  clipboard_->AddClipboardItems(edit);
  BuildViewMenu();

  // The item commands come with the item dialogs.
  QMenu* satellite = bar->addMenu("&Satellite");
  satellite->setObjectName("MenuSatellite");
  AddCommand(satellite, "MenuAddSatellite", "&Add Satellite", [this] { AddSatellite(); });
  AddCommand(satellite, "MenuDeleteSatellite", "&Delete Satellite", [this] { DeleteSatellite(); });
  // Enter on a list opens its row's dialog, as a double click does.
  guicommon::ShowEnterKey(AddCommand(satellite, "MenuEditSatellite", "&Edit Satellite", [this] { EditSatellite(); }));
  QMenu* transponder = bar->addMenu("&Transponder");
  transponder->setObjectName("MenuTransponder");
  AddCommand(transponder, "MenuAddTransponder", "&Add Transponder", [this] { AddTransponder(); });
  AddCommand(transponder, "MenuDeleteTransponder", "&Delete Transponder", [this] { DeleteTransponder(); });
  guicommon::ShowEnterKey(
      AddCommand(transponder, "MenuEditTransponder", "&Edit Transponder", [this] { EditTransponder(); }));
  QMenu* channel = bar->addMenu("&Channel");
  channel->setObjectName("MenuChannel");
  AddCommand(channel, "MenuAddChannel", "&Add Channel", [this] { AddChannel(); });
  AddCommand(channel, "MenuDeleteChannel", "&Delete Channel", [this] { DeleteChannel(); });
  guicommon::ShowEnterKey(AddCommand(channel, "MenuEditChannel", "&Edit Channel", [this] { EditChannel(); }));
  channel->addSeparator();
  AddCommand(channel, "MenuFindDuplicates", "&Find Duplicates...", [this] { FindDuplicates(); });
  QMenu* group = bar->addMenu("&Group");
  group->setObjectName("MenuGroup");
  // Group commands go straight to the favourites helper, whose pointer the lambdas capture.
  TFavouritesCommands* favourites = favouriteCommands_;
  AddCommand(group, "MenuAddGroup", "&Add Favorite Grop", [favourites] { favourites->AddGroup(); });
  AddCommand(group, "MenuDeleteGroup", "&Delete Favorite Group", [favourites] { favourites->DeleteGroup(); });
  guicommon::ShowEnterKey(
      AddCommand(group, "MenuEditGroup", "&Edit Favorite Group", [favourites] { favourites->EditGroup(); }));
  group->addSeparator();
  AddCommand(group, "MenuAddFavorites", "Add &Favorite Channels", [favourites] { favourites->AddFavourites(); });
  AddCommand(group, "MenuDeleteFavorites", "Delete Fa&vorite Channels",
             [favourites] { favourites->DeleteFavourites(); });
  guicommon::ShowEnterKey(AddCommand(group, "MenuEditFavorites", "Edit Fav&orite Channels",
                                     [favourites] { favourites->EditFavourites(); }));
  QMenu* communicate = bar->addMenu("C&ommunicate");
  communicate->setObjectName("MenuCommunicate");
  AddCommand(communicate, "MenuConfig", "&Config...", [this] { Config(); });
  communicate->addSeparator();
  AddCommand(communicate, "MenuDownload", "&Download...", [this] { Download(); });
  AddCommand(communicate, "MenuUpload", "&Upload...", [this] { Upload(); });
  communicate->addSeparator();
  // Taken up by each transfer as it starts (tfform_transfer.cpp).
  traceChoice_ = new guicommon::TraceChoice(communicate, doc_.prompter, {});
  QMenu* help = bar->addMenu("&Help");
  help->setObjectName("MenuHelp");
  AddCommand(help, "MenuManual", "&Manual", [this] { manual_->Show(); })->setShortcut(Qt::Key_F1);
  help->addSeparator();
  AddCommand(help, "MenuAbout", "&About...", [this] { About(); });

  // The popups repeat the menus' item commands and are parented to the window, which deletes them.
  satellitePopup_ = new QMenu(this);
  satellitePopup_->setObjectName("PopupSatellite");
  AddCommand(satellitePopup_, "PopupAddSatellite", "Add Satellite", [this] { AddSatellite(); });
  AddCommand(satellitePopup_, "PopupDeleteSatellite", "Delete Satellite", [this] { DeleteSatellite(); });
  AddCommand(satellitePopup_, "PopupEditSatellite", "Edit Satellite", [this] { EditSatellite(); });
  transponderPopup_ = new QMenu(this);
  transponderPopup_->setObjectName("PopupTransponder");
  AddCommand(transponderPopup_, "PopupAddTransponder", "Add Transponder", [this] { AddTransponder(); });
  AddCommand(transponderPopup_, "PopupDeleteTransponder", "Delete Transponder", [this] { DeleteTransponder(); });
  AddCommand(transponderPopup_, "PopupEditTransponder", "Edit Transponder", [this] { EditTransponder(); });
  channelPopup_ = new QMenu(this);
  channelPopup_->setObjectName("PopupChannel");
  AddCommand(channelPopup_, "PopupAddChannel", "&Add Channel", [this] { AddChannel(); });
  AddCommand(channelPopup_, "PopupDeleteChannel", "&Delete Channel", [this] { DeleteChannel(); });
  AddCommand(channelPopup_, "PopupEditChannel", "&Edit Channel", [this] { EditChannel(); });
  channelPopup_->addSeparator();
  // The channel popup also offers adding the selected channels to favourites, as the Group menu
  // does.
  AddCommand(channelPopup_, "PopupAddFavorites", "Add Favorite Channels (Enabled Drag&Drop)",
             [favourites] { favourites->AddFavourites(); });
  const std::pair<QTreeView*, QMenu*> popups[] = {
      {satellites_, satellitePopup_}, {transponders_, transponderPopup_}, {channels_, channelPopup_}};
  // Only these three lists get popups here; groups and favourites are not given one.
  for (const auto& [list, popup] : popups) guicommon::AttachPopup(list, popup);
}

// Each button runs the same method as its menu item and draws its picture when the toolbar is
// built.
void TFForm::BuildToolBar() {
  QToolBar* bar = addToolBar("Tools");
  bar->setObjectName("ToolBar");
  bar->setMovable(false);
  bar->setIconSize(QSize(16, 16));
  const struct {
    const char* objectName;
    const char* hint;
    Picture picture;
    std::function<void()> command;
    bool separatorBefore;
  } buttons[] = {
      {"ToolButtonNew", "New", Picture::New, [this] { New(); }, true},
      {"ToolButtonOpen", "Open", Picture::Open, [this] { Open(); }, true},
      {"ToolButtonSave", "Save", Picture::Save, [this] { Save(); }, false},
      {"ToolButtonDownload", "Download", Picture::Download, [this] { Download(); }, true},
      {"ToolButtonUpload", "Upload", Picture::Upload, [this] { Upload(); }, false},
  };
  // separatorBefore puts a separator before New, Open and Download, so Save and Upload sit beside
  // the button before them.
  for (const auto& b : buttons) {
    if (b.separatorBefore) bar->addSeparator();
    QAction* action = bar->addAction(DrawPicture(b.picture), b.hint);
    action->setObjectName(b.objectName);
    action->setToolTip(b.hint);
    // A button with no command is added but not connected.
    if (b.command) connect(action, &QAction::triggered, this, b.command);
  }
}

void TFForm::ConnectLists() {
  // Only the first selected row counts; an empty selection leaves the transponder list as it was.
  connect(satellites_->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
    const QModelIndexList selected = satellites_->selectionModel()->selectedRows();
    if (!selected.isEmpty()) FillTransponderList(selected.first().row());
  });
  connect(satellites_, &QAbstractItemView::doubleClicked, this, [this] { EditSatellite(); });
  connect(transponders_, &QAbstractItemView::doubleClicked, this, [this] { EditTransponder(); });
  connect(channels_, &QAbstractItemView::doubleClicked, this, [this] { EditChannel(); });
  // Enter opens the current row's dialog in all five lists, the favourites list included.
  for (QAbstractItemView* list :
       std::initializer_list<QAbstractItemView*>{satellites_, transponders_, channels_, groups_, favourites_->list()})
    guicommon::OpenWithEnter(list);
  connect(groups_->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
    const QModelIndexList selected = groups_->selectionModel()->selectedRows();
    if (!selected.isEmpty()) SelectGroup(selected.first().row());
  });
  connect(channels_->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
    // Nothing is shown when SelectedCurrentRow returns a negative row; otherwise the store is read
    // at that row.
    if (const int row = SelectedCurrentRow(channels_); row >= 0) ShowChannel(doc_.store.GetChannel(row));
  });
  // The window filters the events of the three item lists, so it sees each event before the list
  // does.
  for (QTreeView* list : {satellites_, transponders_, channels_}) list->installEventFilter(this);
  // A channel picked in the favourites panel fills the same information box as one picked in the
  // channel list.
  connect(favourites_, &TFavouritesPanel::channelSelected, this,
          [this](settings::TChannelItem* channel) { ShowChannel(channel); });
}

// AskToSaveChanges alone decides: true lets the window close, false keeps it open with everything
// as it was.
void TFForm::closeEvent(QCloseEvent* event) {
  // Unsaved changes are lost only when the user says so.
  if (AskToSaveChanges())
    event->accept();
  else
    event->ignore();
}

}  // namespace sattune
