// The channel dialog: a channel's name, numbers and flags, and for a new
// channel the satellite and transponder it goes on.
#pragma once

#include <QDialog>
#include <string>
#include <vector>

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

class TChannelDialog : public QDialog {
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

  // The name kept by OK, as the store holds it (Latin-1).
  const std::string& Name() const { return name_; }
  settings::TSatelliteItem* Satellite() const { return satellite_; }
  // None when the chosen satellite has no transponders.
  settings::TTransponderItem* Transponder() const { return transponder_; }

  void accept() override;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void ChooseSatellite(int entry);

  platform::Prompter& prompter_;
  std::vector<settings::ListEntry<settings::TSatelliteItem>> satelliteEntries_;
  std::vector<settings::ListEntry<settings::TTransponderItem>> transponderEntries_;
  settings::TSatelliteItem* satellite_ = nullptr;
  settings::TTransponderItem* transponder_ = nullptr;
  std::string name_;

  QComboBox* satelliteList_;
  QComboBox* transponderList_;
  QLineEdit* nameField_;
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
