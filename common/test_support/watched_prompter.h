// A scripted prompter that also wakes a waiting test when a message is
// shown, so the test waits for the message itself instead of polling.
#pragma once

#include <functional>
#include <string>

#include "platform/scripted_prompter.h"

namespace testsupport {

class WatchedPrompter : public platform::ScriptedPrompter {
 public:
  std::function<void()> onMessage;
  void tell(const std::string& caption, const std::string& text, platform::MessageKind kind) override {
    ScriptedPrompter::tell(caption, text, kind);
    if (onMessage) onMessage();
  }
};

}  // namespace testsupport
