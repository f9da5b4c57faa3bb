// One way for the programs to tell the user something, to ask a question
// and to let the user choose a file: message boxes, yes/no/cancel questions
// and open/save dialogs. The windows implement it with Qt; the command-line
// tools answer on the terminal; tests use ScriptedPrompter, which answers
// from a queue and records what was shown, so no test waits on a dialog.
#pragma once

#include <optional>
#include <string>

namespace platform {

enum class MessageKind { Information, Warning, Error };

enum class Answer { Yes, No, Cancel, Ok };

// Which buttons a question offers.
enum class Buttons { YesNo, YesNoCancel, OkCancel };

class Prompter {
 public:
  virtual ~Prompter() = default;

  // A message box with an OK button; returns when the user has closed it.
  virtual void tell(const std::string& caption, const std::string& text, MessageKind kind) = 0;

  // A question; Cancel (or closing the box) when the user declines to choose.
  virtual Answer ask(const std::string& caption, const std::string& text, Buttons buttons) = 0;

  // Open and save dialogs. `filter` has the "Name|*.ext|Name|*.ext||" form;
  // `start` is the folder or file the dialog starts in (may be empty).
  // Nothing when the user cancels.
  virtual std::optional<std::string> chooseOpenFile(const std::string& filter, const std::string& start) = 0;
  virtual std::optional<std::string> chooseSaveFile(const std::string& filter, const std::string& start) = 0;
};

}  // namespace platform
