// Answers the Apply Order dialog as a user would: the favourites check box
// set (where it is offered) and OK, or Cancel.
#pragma once

#include <QCheckBox>
#include <QDialog>
#include <QPushButton>
#include <optional>

#include "gui_common/dialog_runner.h"

namespace guicommon::testing {

// `favourites` none: Cancel. `offered`, when given, tells whether the check
// box could be set.
inline DialogRunner AnswerApplyOrder(std::optional<bool> favourites, bool* offered = nullptr) {
  return [favourites, offered](QDialog& dialog) {
    auto* box = dialog.findChild<QCheckBox*>("ApplyOrderFavourites");
    if (!box) return int(QDialog::Rejected);
    if (offered) *offered = box->isEnabled();
    if (!favourites) {
      dialog.findChild<QPushButton*>("ButtonCancel")->click();
      return dialog.result();
    }
    if (box->isEnabled()) box->setChecked(*favourites);
    dialog.findChild<QPushButton*>("ButtonOk")->click();
    return dialog.result();
  };
}

}  // namespace guicommon::testing
