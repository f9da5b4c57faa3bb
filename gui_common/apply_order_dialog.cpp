/*
 * Builds the Apply Order From dialog and runs it. The dialog names the reference list and its kind
 * and channel count, and offers a check box for also taking that list's favourite groups and lock
 * and skip flags. The check box is turned off when the list carries none. AskApplyOrder builds the
 * dialog, runs it through the given runner, and answers no value on cancel, or else the check
 * box's answer. Each control gets a fixed object name, so it can be looked up by name.
 */
#include "gui_common/apply_order_dialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace guicommon {

ApplyOrderDialog::ApplyOrderDialog(const std::string& path, std::string_view kind, size_t channels,
                                   bool carriesFavourites, QWidget* parent)
    : QDialog(parent) {
  setObjectName("ApplyOrderDialog");
  setWindowTitle("Apply Order From");
  // Path, kind and count go on separate lines; for example, kind "database" with 1200 channels
  // ends the text with "(database, 1200 channels)".
  auto* reference = new QLabel(QString("The TV and radio channels take the order of:\n%1\n(%2, %3 channels)")
                                   .arg(QString::fromStdString(path))
                                   .arg(QString::fromUtf8(kind.data(), qsizetype(kind.size())))
                                   .arg(channels));
  reference->setObjectName("ApplyOrderReference");
  // Mouse selection lets the user copy the long path out of the label.
  reference->setTextInteractionFlags(Qt::TextSelectableByMouse);
  favourites_ = new QCheckBox("&Take favourite groups, lock and skip flags from this list too");
  favourites_->setObjectName("ApplyOrderFavourites");
  // The box is disabled rather than hidden, so the choice stays visible, and the tooltip says why
  // it is greyed.
  favourites_->setEnabled(carriesFavourites);
  if (!carriesFavourites) favourites_->setToolTip("Only a database or a settings file keeps favourites.");
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  buttons->setObjectName("ApplyOrderButtons");
  buttons->button(QDialogButtonBox::Ok)->setObjectName("ButtonOk");
  buttons->button(QDialogButtonBox::Cancel)->setObjectName("ButtonCancel");
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(reference);
  layout->addWidget(favourites_);
  layout->addWidget(buttons);
}

// Both conditions must hold, so a disabled box answers false whatever its check state.
bool ApplyOrderDialog::takeFavourites() const { return favourites_->isEnabled() && favourites_->isChecked(); }

std::optional<bool> AskApplyOrder(const DialogRunner& run, QWidget* parent, const std::string& path,
                                  std::string_view kind, size_t channels, bool carriesFavourites) {
  ApplyOrderDialog dialog(path, kind, channels, carriesFavourites, parent);
  // Any result other than Accepted counts as cancelled, including other codes a runner returns.
  if (run(dialog) != QDialog::Accepted) return std::nullopt;
  return dialog.takeFavourites();
}

}  // namespace guicommon
