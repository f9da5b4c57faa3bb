#include "settings_editor/dialog_fields.h"

#include <QComboBox>
#include <QLineEdit>

#include "settings_store/dialog_rules.h"

namespace sattune {

QLineEdit* MakeField(const char* objectName, const char* text) {
  auto* field = new QLineEdit(text);
  field->setObjectName(objectName);
  return field;
}

int32_t ReadNumber(const QLineEdit* field) { return settings::ReadDialogInteger(field->text().toStdString()); }

int ListIndex(const QComboBox* list) { return list->findText(list->currentText(), Qt::MatchExactly); }

std::optional<std::string> AcceptName(QLineEdit* field, size_t limit) {
  const settings::NameCheck check = settings::CheckDialogName(field->text().toStdString(), limit);
  field->setText(QString::fromStdString(check.field));
  if (check.verdict != settings::NameCheck::Accepted) {
    field->setFocus();
    return std::nullopt;
  }
  return check.field;
}

}  // namespace sattune
