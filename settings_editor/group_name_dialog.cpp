#include "settings_editor/group_name_dialog.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "gui_common/latin1_text.h"
#include "settings_editor/dialog_fields.h"
#include "settings_store/dialog_rules.h"

namespace sattune {

TGroupNameDlg::TGroupNameDlg(platform::Prompter& prompter, QWidget* parent)
    : QDialog(parent), prompter_(prompter), field_(MakeField("EditName", "")) {
  setObjectName("GroupNameDlg");
  setWindowTitle("Favorite Name");
  auto* row = new QHBoxLayout;
  row->addWidget(new QLabel("Favorite Name"));
  row->addWidget(field_);
  // Enter presses OK (the default button), Escape cancels.
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  buttons->button(QDialogButtonBox::Ok)->setDefault(true);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(row);
  layout->addWidget(buttons);
  resize(269, 94);
}

void TGroupNameDlg::SetName(const std::string& name) { field_->setText(guicommon::FromLatin1(name)); }

void TGroupNameDlg::accept() {
  const std::optional<std::string> name = AcceptName(field_, settings::GroupNameLimit, prompter_);
  if (!name) return;
  name_ = *name;
  QDialog::accept();
}

}  // namespace sattune
