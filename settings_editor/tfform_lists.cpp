// The main window's list routines: what each list shows for the store.
#include "settings_editor/tfform.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QTreeView>

#include "gui_common/latin1_text.h"
#include "settings_editor/favourites_panel.h"
#include "settings_editor/store_list_model.h"
#include "gui_common/channel_filter_proxy.h"
#include "settings_store/channel_columns.h"
#include "settings_store/display_tables.h"

namespace sattune {

namespace {

QString Text(std::string_view text) { return QString::fromUtf8(text.data(), qsizetype(text.size())); }

// A list of one column: the names of the items at each position.
template <class Item>
TStoreListModel* NameRows(const char* caption, std::function<int()> count, std::function<Item*(int)> item) {
  return new TStoreListModel({caption}, std::move(count), [item](int row, int, int role) -> QVariant {
    const Item* shown = item(row);
    if (!shown || role != Qt::DisplayRole) return {};
    return guicommon::FromLatin1(shown->Name);
  });
}

}  // namespace

void TFForm::MakeRowModels() {
  const settings::TSatelliteStore& store = doc_.store;
  satelliteRows_ = NameRows<settings::TSatelliteItem>(
      "Sat. Name", [&store] { return store.SatelliteCount(); }, [&store](int row) { return store.GetSatellite(row); });
  groupRows_ = NameRows<settings::TGroupItem>(
      "Group Name", [&store] { return store.GroupCount(); }, [&store](int row) { return store.GetGroup(row); });
  const auto shownSatellite = [this] { return doc_.store.GetSatellite(transponderSatellite_); };
  transponderRows_ = new TStoreListModel(
      {"Freq.", "Polar.", "Symbol", "FEC"},
      [shownSatellite] {
        const settings::TSatelliteItem* satellite = shownSatellite();
        return satellite ? satellite->TransponderCount() : 0;
      },
      [shownSatellite](int row, int column, int role) -> QVariant {
        const settings::TSatelliteItem* satellite = shownSatellite();
        const settings::TTransponderItem* transponder = satellite ? satellite->GetTransponder(row) : nullptr;
        if (!transponder || role != Qt::DisplayRole) return {};
        switch (column) {
          case 0:
            return QString::number(transponder->Frequency);
          case 1:
            return Text(settings::DisplayName(settings::PolarizationNames, transponder->Polarization));
          case 2:
            return QString::number(transponder->SymbolRate);
          default:
            return Text(settings::DisplayName(settings::FecNames, transponder->Fec));
        }
      });
  // The number is the channel's place in the store, which is its number on
  // the receiver.
  // With Details, the store's columns follow (ChannelColumn without its
  // Name); a sort reads the row's position for the number.
  channelRows_ = new TStoreListModel(
      ChannelCaptions(false), [&store] { return store.ChannelCount(); },
      [this, &store](int row, int column, int role) -> QVariant {
        const settings::TChannelItem* channel = store.GetChannel(row);
        if (!channel) return {};
        if (role == Qt::DecorationRole)
          return column == 0 ? QVariant(channel->ServiceType == 0 ? tvPicture_ : radioPicture_) : QVariant();
        const bool sortKey = role == guicommon::ChannelFilterProxy::SortKeyRole;
        if (column == 0) return sortKey ? QVariant(qlonglong(row)) : QVariant(QString::number(channel->Number()));
        if (column == 1) return guicommon::FromLatin1(channel->Name);
        const auto detail = settings::ChannelColumn(column - 1);
        if (sortKey) {
          if (const auto number = settings::ChannelColumnNumber(*channel, detail)) return qlonglong(*number);
        }
        return guicommon::FromLatin1(settings::ChannelColumnText(*channel, detail));
      });
}

void TFForm::RefreshAllLists() {
  satelliteRows_->Refresh();
  transponderRows_->Refresh();
  FillChannelList();
  groupRows_->Refresh();
  RefreshFavourites();
}

void TFForm::ResetLists() {
  // Every item may be gone: the panel must not show one of them.
  ClearChannel();
  transponderSatellite_ = -1;
  for (TStoreListModel* rows : {satelliteRows_, transponderRows_, groupRows_, channelRows_}) rows->Reset();
  favourites_->Clear();
  if (const int groups = groupRows_->rowCount(); groups > 0) SelectRow(groups_, groups - 1);
}

void TFForm::ShowStore(ChannelShown channel) {
  ResetLists();
  if (satelliteRows_->rowCount() > 0) SelectRow(satellites_, 0);
  if (const int rows = channelRows_->rowCount(); rows > 0)
    SelectRow(channels_, channel == ChannelShown::First ? 0 : rows - 1);
  if (groupRows_->rowCount() > 0) {
    // The first row may already be the selected one (with another group
    // behind it before the store was replaced): show its group in any case.
    SelectRow(groups_, 0);
    SelectGroup(0);
  }
}

void TFForm::SelectGroup(int groupRow) {
  settings::TGroupItem* group = doc_.store.GetGroup(groupRow);
  if (!group) return;
  doc_.store.CurrentGroup = group;
  favourites_->ShowTitle(doc_.store);
  FillFavourites();
}

// After a deletion: the panel is filled again also when no group row is
// selected, since its rows must never keep channels that are gone.
void TFForm::RefreshFavourites() {
  const QModelIndexList groupRows = groups_->selectionModel()->selectedRows();
  if (!groupRows.isEmpty()) {
    SelectGroup(groupRows.first().row());
  } else {
    favourites_->ShowTitle(doc_.store);
    FillFavourites();
  }
}

void TFForm::FillFavourites() { favourites_->Fill(doc_.store); }

void TFForm::FillChannelList() {
  channelRows_->Reset();
  // The list is refilled after channels were deleted: the panel keeps a
  // channel only while the store still has it.
  bool shownChannelKept = false;
  for (const auto& channel : doc_.store.Channels())
    shownChannelKept = shownChannelKept || channel.get() == shownChannel_;
  if (!shownChannelKept) ClearChannel();
}

void TFForm::FillTransponderList(int satellitePosition) {
  transponderSatellite_ = satellitePosition;
  transponderRows_->Reset();
}

void TFForm::ShowChannel(const settings::TChannelItem* channel) {
  if (!channel) return;
  shownChannel_ = channel;
  infoName_->setText(guicommon::FromLatin1(channel->Name));
  infoServiceId_->setText(QString::number(channel->ServiceId));
  infoVideoId_->setText(QString::number(channel->VideoPid));
  infoAudioPid_->setText(QString::number(channel->AudioPid));
  infoPmtPid_->setText(QString::number(channel->PmtPid));
  infoPcrPid_->setText(QString::number(channel->PcrPid));
  infoTvRadio_->setText("TV/Radio : " + Text(settings::DisplayName(settings::ServiceTypeNames, channel->ServiceType)));
  infoEncrypted_->setChecked(channel->Encrypted != 0);
}

// The panel as the window starts with it.
void TFForm::ClearChannel() {
  shownChannel_ = nullptr;
  for (QLineEdit* field : {infoName_, infoServiceId_, infoVideoId_, infoAudioPid_, infoPcrPid_, infoPmtPid_})
    field->clear();
  infoTvRadio_->setText("TV/Radio : TV");
  infoEncrypted_->setChecked(true);
}

settings::TSatelliteItem* TFForm::SelectedSatellite() const {
  return doc_.store.GetSatellite(SelectedCurrentRow(satellites_));
}

settings::TTransponderItem* TFForm::SelectedTransponder() const {
  const QModelIndex row = transponders_->currentIndex();
  const settings::TSatelliteItem* satellite = doc_.store.GetSatellite(transponderSatellite_);
  if (!satellite || !row.isValid() || !transponders_->selectionModel()->isRowSelected(row.row())) return nullptr;
  return satellite->GetTransponder(row.row());
}

}  // namespace sattune
