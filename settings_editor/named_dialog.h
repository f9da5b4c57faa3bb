// What the satellite, channel and group name dialogs share: OK ends them
// only with a name the store can keep (AcceptName), and the name field has
// the focus when they open, where it can be edited.
#pragma once

#include <QDialog>
#include <cstddef>
#include <string>

class QLineEdit;

namespace platform {
class Prompter;
}

namespace sattune {

class TNamedDialog : public QDialog {
  Q_OBJECT

 public:
  // `prompter` tells why a name is refused; `limit` is the store's.
  TNamedDialog(platform::Prompter& prompter, QLineEdit* nameField, size_t limit, QWidget* parent);

  // The name kept by OK, as the store holds it (Latin-1).
  const std::string& Name() const { return name_; }

  // OK: ends only with an accepted name (see CheckDialogName).
  void accept() override;

 protected:
  void showEvent(QShowEvent* event) override;

  QLineEdit* const nameField_;

 private:
  platform::Prompter& prompter_;
  const size_t limit_;
  std::string name_;
};

}  // namespace sattune
