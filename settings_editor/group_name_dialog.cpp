/*
 * Builds the favourite-name dialog on TNamedDialog: a labelled name field above OK and Cancel.
 * Checking the name on OK is left to the base class.
 */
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
    : TNamedDialog(prompter, MakeField("EditName", ""), settings::GroupNameLimit, parent) {
  setObjectName("GroupNameDlg");
  setWindowTitle("Favorite Name");
  auto* row = new QHBoxLayout;
  row->addWidget(new QLabel("Favorite Name"));
  row->addWidget(nameField_);
  auto* buttons = OkCancelButtons(this);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(row);
  layout->addWidget(buttons);
  resize(269, 94);
}

// The store's Latin-1 name is converted for the field.
void TGroupNameDlg::SetName(const std::string& name) { nameField_->setText(guicommon::FromLatin1(name)); }

}  // namespace sattune
