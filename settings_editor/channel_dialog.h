// The channel dialog: a channel's name, numbers and flags, and for a new
// channel the satellite and transponder it goes on.
#pragma once

#include <string>
#include <vector>

#include "settings_editor/named_dialog.h"
#include "settings_store/satellite_item.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLineEdit;

namespace platform {
class Prompter;
}
namespace settings {
class TChannelItem;
class TSatelliteStore;
class TTransponderItem;
}  // namespace settings

namespace sattune {

class TChannelDialog : public TNamedDialog {
  Q_OBJECT

 public:
  // `prompter` tells why a name is refused.
  explicit TChannelDialog(platform::Prompter& prompter, QWidget* parent = nullptr);

  // For a new channel: lists the store's satellites with `satellite` chosen
  // (the first when none) and its transponders with `transponder` chosen
  // (the first when none).
  void FillLists(const settings::TSatelliteStore& store, settings::TSatelliteItem* satellite,
                 settings::TTransponderItem* transponder);
  // Shows the channel on its satellite and transponder, which cannot change.
  void FillFromChannel(const settings::TSatelliteStore& store, const settings::TChannelItem& channel);
  void CopyToChannel(settings::TChannelItem& channel) const;

  settings::TSatelliteItem* Satellite() const { return satellite_; }
  // None when the chosen satellite has no transponders.
  settings::TTransponderItem* Transponder() const { return transponder_; }

 private:
  void ChooseSatellite(int entry);

  std::vector<settings::ListEntry<settings::TSatelliteItem>> satelliteEntries_;
  std::vector<settings::ListEntry<settings::TTransponderItem>> transponderEntries_;
  settings::TSatelliteItem* satellite_ = nullptr;
  settings::TTransponderItem* transponder_ = nullptr;

  QComboBox* satelliteList_;
  QComboBox* transponderList_;
  QLineEdit* serviceId_;
  QLineEdit* videoId_;
  QLineEdit* audioPid_;
  QLineEdit* pcrPid_;
  QLineEdit* pmtPid_;
  QLineEdit* ageLimit_;
  QButtonGroup* type_;
  QCheckBox* lock_;
  QCheckBox* encrypted_;
};

}  // namespace sattune
