// The name of a favourite group, asked for when a group is added or renamed.
#pragma once

#include <string>

#include "settings_editor/named_dialog.h"

namespace sattune {

class TGroupNameDlg : public TNamedDialog {
  Q_OBJECT

 public:
  // `prompter` tells why a name is refused.
  explicit TGroupNameDlg(platform::Prompter& prompter, QWidget* parent = nullptr);

  // The text the field starts with (a group's current name when renaming),
  // as the store holds it (Latin-1).
  void SetName(const std::string& name);
  // Name(): 1 to 10 characters, Latin-1.
};

}  // namespace sattune
