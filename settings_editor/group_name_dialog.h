// The name of a favourite group, asked for when a group is added or renamed.
#pragma once

#include <QDialog>
#include <string>

class QLineEdit;

namespace platform {
class Prompter;
}

namespace sattune {

class TGroupNameDlg : public QDialog {
  Q_OBJECT

 public:
  // `prompter` tells why a name is refused.
  explicit TGroupNameDlg(platform::Prompter& prompter, QWidget* parent = nullptr);

  // The text the field starts with (a group's current name when renaming),
  // as the store holds it (Latin-1).
  void SetName(const std::string& name);
  // The name kept by OK: 1 to 10 characters, Latin-1.
  const std::string& Name() const { return name_; }

  // OK: ends only with an accepted name (see CheckDialogName).
  void accept() override;

 private:
  platform::Prompter& prompter_;
  std::string name_;
  QLineEdit* field_;
};

}  // namespace sattune
