/*
 * Gives the name dialogs a shared OK: AcceptName reads and checks the name, and the name is kept
 * only when accepted.
 */
#include "settings_editor/named_dialog.h"

#include <QLineEdit>

#include "settings_editor/dialog_fields.h"

namespace sattune {

TNamedDialog::TNamedDialog(platform::Prompter& prompter, QLineEdit* nameField, size_t limit, QWidget* parent)
    : QDialog(parent), nameField_(nameField), prompter_(prompter), limit_(limit) {}

void TNamedDialog::accept() {
  const std::optional<std::string> name = AcceptName(nameField_, limit_, prompter_);
  // A refused name leaves the dialog open.
  if (!name) return;
  name_ = *name;
  QDialog::accept();
}

void TNamedDialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // A disabled field, such as a satellite's locked name, is not given the focus.
  if (nameField_->isEnabled()) nameField_->setFocus();
}

}  // namespace sattune
