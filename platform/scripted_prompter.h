// A Prompter for tests: answers come from queues the test fills beforehand,
// and everything shown is recorded in order. A question or file choice with
// no queued answer is a fault of the test: it is recorded and answered with
// Cancel (or nothing), so the code under test never blocks.
#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/prompter.h"

namespace platform {

class ScriptedPrompter : public Prompter {
 public:
  struct Shown {
    enum class What { Message, Question, OpenFile, SaveFile } what;
    std::string caption;  // the filter for file choices
    std::string text;     // the start folder or file for file choices
    MessageKind kind = MessageKind::Information;
    bool unanswered = false;  // a question or choice with nothing queued
  };

  // Called after each message box is recorded, so that a test can wait for
  // the message itself (quit an event loop) instead of polling for it.
  std::function<void()> onMessage;

  void queueAnswer(Answer answer) { answers_.push_back(answer); }
  // A file choice; nothing stands for the user cancelling the dialog.
  void queueFile(std::optional<std::string> path) { files_.push_back(std::move(path)); }

  void tell(const std::string& caption, const std::string& text, MessageKind kind) override;
  Answer ask(const std::string& caption, const std::string& text, Buttons buttons) override;
  std::optional<std::string> chooseOpenFile(const std::string& filter, const std::string& start) override;
  std::optional<std::string> chooseSaveFile(const std::string& filter, const std::string& start) override;

  const std::vector<Shown>& shown() const { return shown_; }
  // The texts of the message boxes shown, in order.
  std::vector<std::string> messages() const;
  // True when every queued answer was used and nothing went unanswered.
  bool scriptDone() const;

 private:
  std::optional<std::string> nextFile(Shown::What what, const std::string& filter, const std::string& start);

  std::deque<Answer> answers_;
  std::deque<std::optional<std::string>> files_;
  std::vector<Shown> shown_;
};

}  // namespace platform
