/*
 * Records every message, question and file dialog in shown_ in call order, and answers them from
 * two separate queues. answers_ serves ask, and files_ serves both file dialogs, so a test queues
 * its answers and its file choices each in the order the code will ask for them. scriptDone then
 * checks that both queues were used up and that no record was marked unanswered.
 */
#include "platform/scripted_prompter.h"

#include <algorithm>

namespace platform {

void ScriptedPrompter::tell(const std::string& caption, const std::string& text, MessageKind kind) {
  // Takes nothing from the queues. onMessage runs after the record is pushed, so a callback that
  // reads messages() already sees this text.
  shown_.push_back({Shown::What::Message, caption, text, kind, false});
  if (onMessage) onMessage();
}

namespace {

// Which answers a box with these buttons can give. Cancel is not offered by YesNo, and Ok is
// offered only by OkCancel.
bool Offers(Buttons buttons, Answer answer) {
  switch (buttons) {
    case Buttons::YesNo:
      return answer == Answer::Yes || answer == Answer::No;
    case Buttons::YesNoCancel:
      return answer == Answer::Yes || answer == Answer::No || answer == Answer::Cancel;
    case Buttons::OkCancel:
      return answer == Answer::Ok || answer == Answer::Cancel;
  }
  return false;
}

}  // namespace

// An answer the box does not offer is a fault of the test, recorded like a
// missing one.
Answer ScriptedPrompter::ask(const std::string& caption, const std::string& text, Buttons buttons) {
  // unanswered starts true only when the queue is empty. A queued answer is used up even when the
  // box does not offer it, so each later answer still goes to the next question.
  Shown shown{Shown::What::Question, caption, text, MessageKind::Information, answers_.empty()};
  Answer answer = Answer::Cancel;
  if (!answers_.empty()) {
    answer = answers_.front();
    answers_.pop_front();
    if (!Offers(buttons, answer)) {
      shown.unanswered = true;
      answer = Answer::Cancel;
    }
  }
  shown_.push_back(shown);
  return answer;
}

std::optional<std::string> ScriptedPrompter::chooseOpenFile(const std::string& filter, const std::string& start) {
  return nextFile(Shown::What::OpenFile, filter, start);
}

std::optional<std::string> ScriptedPrompter::chooseSaveFile(const std::string& filter, const std::string& start) {
  return nextFile(Shown::What::SaveFile, filter, start);
}

std::optional<std::string> ScriptedPrompter::nextFile(Shown::What what, const std::string& filter,
                                                      const std::string& start) {
  // For file choices the filter goes into caption and the start into text. A queued nullopt is a
  // deliberate cancel and is not marked unanswered, unlike an empty queue.
  shown_.push_back({what, filter, start, MessageKind::Information, files_.empty()});
  if (files_.empty()) return std::nullopt;
  std::optional<std::string> file = std::move(files_.front());
  files_.pop_front();
  return file;
}

std::vector<std::string> ScriptedPrompter::messages() const {
  std::vector<std::string> texts;
  for (const Shown& s : shown_) {
    if (s.what == Shown::What::Message) texts.push_back(s.text);
  }
  return texts;
}

bool ScriptedPrompter::scriptDone() const {
  return answers_.empty() && files_.empty() &&
         std::none_of(shown_.begin(), shown_.end(), [](const Shown& s) { return s.unanswered; });
}

}  // namespace platform
