// The settings editor's document as its commands see it: the store, whether
// it changed since it was read or written, the file it belongs to, and how
// the commands ask the user and run their dialogs.
#pragma once

#include <functional>
#include <string>

#include "gui_common/dialog_runner.h"
#include "platform/prompter.h"
#include "settings_store/satellite_store.h"

namespace sattune {

inline constexpr const char* ApplicationTitle = "Sattune";

class TSettingsDoc {
 public:
  // The store's messages (refusals while reading a file) go to the prompter.
  TSettingsDoc(platform::Prompter& prompter, guicommon::DialogRunner runDialog);
  TSettingsDoc(const TSettingsDoc&) = delete;
  TSettingsDoc& operator=(const TSettingsDoc&) = delete;

  platform::Prompter& prompter;
  settings::TSatelliteStore store;
  std::string fileName;
  bool modified = false;
  // How the commands run their modal dialogs.
  guicommon::DialogRunner runDialog;

  // A text of the store or of a command, which may hold names (Latin-1), in
  // a plain box.
  void Tell(const std::string& storeText) const;

  // Runs `change` as one undo step named `name` and marks the document
  // modified; true when it was run. (A stand-in until the undo history
  // lands.)
  bool Perform(const std::string& name, const std::function<void()>& change);
};

}  // namespace sattune
