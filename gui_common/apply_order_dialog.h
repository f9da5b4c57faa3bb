// Apply Order From, once the reference list is read: which list the channels
// will follow, and a check box for taking its favourite groups and lock and
// skip flags too (offered only for a list that keeps them: a database or a
// settings file). Shared by both editors.
#pragma once

#include <QDialog>
#include <optional>
#include <string>
#include <string_view>

#include "gui_common/dialog_runner.h"

class QCheckBox;

namespace guicommon {

class ApplyOrderDialog : public QDialog {
  Q_OBJECT

 public:
  ApplyOrderDialog(const std::string& path, std::string_view kind, size_t channels, bool carriesFavourites,
                   QWidget* parent = nullptr);

  bool takeFavourites() const;

 private:
  QCheckBox* favourites_ = nullptr;
};

// Runs the dialog: none when cancelled, else whether the favourites come too.
std::optional<bool> AskApplyOrder(const DialogRunner& run, QWidget* parent, const std::string& path,
                                  std::string_view kind, size_t channels, bool carriesFavourites);

}  // namespace guicommon
