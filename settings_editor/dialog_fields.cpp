/*
 * Small builders and readers shared by the item dialogs: the OK/Cancel row, named text fields,
 * number reading, and the name check on OK. Names pass between the fields and the store as Latin-1
 * bytes.
 */
#include "settings_editor/dialog_fields.h"

#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>

#include "gui_common/latin1_text.h"
#include "platform/prompter.h"
#include "settings_store/dialog_rules.h"
#include "settings_store/store_prompter.h"

namespace sattune {

// The box is returned without a parent; adding it to the dialog's layout reparents it.
QDialogButtonBox* OkCancelButtons(QDialog* dialog) {
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  buttons->button(QDialogButtonBox::Ok)->setDefault(true);
  QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
  return buttons;
}

QLineEdit* MakeField(const char* objectName, const char* text) {
  auto* field = new QLineEdit(text);
  field->setObjectName(objectName);
  return field;
}

// A character outside Latin-1 is no digit either: such a text reads as 0.
int32_t ReadNumber(const QLineEdit* field) {
  return settings::ReadDialogInteger(guicommon::ToLatin1(field->text()).value_or(std::string()));
}

// An exact text match, so typed text that differs from every entry only in case still gives -1.
int ListIndex(const QComboBox* list) { return list->findText(list->currentText(), Qt::MatchExactly); }

std::optional<std::string> AcceptName(QLineEdit* field, size_t limit, platform::Prompter& prompter) {
  const std::optional<std::string> bytes = guicommon::ToLatin1(field->text());
  if (!bytes) {
    prompter.tell(settings::StoreMessageCaption, guicommon::NonLatin1Message(field->text()).toStdString(),
                  platform::MessageKind::Information);
    field->setFocus();
    return std::nullopt;
  }
  const settings::NameCheck check = settings::CheckDialogName(*bytes, limit);
  // The field shows the checked text even when the name is refused, so the user sees what the
  // check made of it.
  field->setText(guicommon::FromLatin1(check.field));
  if (check.verdict != settings::NameCheck::Accepted) {
    field->setFocus();
    return std::nullopt;
  }
  return check.field;
}

std::optional<std::string> FieldName(const QLineEdit* field, size_t limit) {
  // The text is cut to `limit` before conversion, so a non-Latin-1 character beyond the limit does
  // not make the name fail.
  return guicommon::ToLatin1(field->text().left(qsizetype(limit)));
}

}  // namespace sattune
