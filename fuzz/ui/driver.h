// What the windows' random-action drivers share: the seeded generator, the
// actions as readable lines (so that a run can be written out and replayed
// exactly), the run loop with its invariant checks after every action, the
// prompter that answers message boxes and file dialogs from the seed, and
// the runner that fills modal dialogs with plausible values instead of
// showing them.
//
// A driver is a program of its own, built with the sanitizers; it never
// waits on a real modal dialog: every dialog goes through the window's
// dialog runner or the prompter, and a watchdog closes (and reports) any
// modal window that slipped past them.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/prompter.h"

class QDialog;
class QWidget;

namespace uidriver {

// splitmix64: the same numbers from the same seed with every compiler and
// standard library, which the standard distributions do not promise.
class Rng {
 public:
  explicit Rng(uint64_t seed = 0) : state_(seed) {}
  uint64_t next();
  // 0 .. n-1 (0 when n <= 0).
  int below(int n);
  // lo .. hi inclusive.
  int64_t between(int64_t lo, int64_t hi);
  bool percent(int p) { return below(100) < p; }
  template <typename T>
  const T& pick(const std::vector<T>& items) {
    return items[size_t(below(int(items.size())))];
  }

 private:
  uint64_t state_;
};

// One user action: a name and its arguments as key=value words, e.g.
// "click list=tv row=4 mod=ctrl seed=812". Every random choice the action
// makes while it runs (dialog values, answers to questions, files chosen)
// comes from its own `seed`, so the line alone replays it.
struct Action {
  Action() = default;
  explicit Action(std::string actionName) : name(std::move(actionName)) {}

  std::string name;
  std::vector<std::pair<std::string, std::string>> args;

  Action& with(const std::string& key, const std::string& value);
  Action& with(const std::string& key, int64_t value) { return with(key, std::to_string(value)); }
  std::string get(const std::string& key, const std::string& fallback = {}) const;
  int64_t num(const std::string& key, int64_t fallback = 0) const;
  bool has(const std::string& key) const;

  // The line form; texts are written with %XX for blanks, '%', '=', '#' and
  // bytes outside printable ASCII.
  std::string line() const;
  // Parses a line; nothing for blank lines and comments ('#' to the end of
  // the line is a comment).
  static std::optional<Action> parse(const std::string& line);
};

std::string EscapeText(const std::string& text);
std::string UnescapeText(const std::string& text);

// Answers message boxes, questions and file dialogs from the running
// action's seed. The scripted prompter of the window tests needs its
// answers queued before the code asks; an action does not know beforehand
// how many questions it will raise, so this one draws each answer when it
// is asked. What was shown and answered is kept as the action's notes.
class DriverPrompter : public platform::Prompter {
 public:
  // The files offered to open and save dialogs.
  std::vector<std::string> openChoices;
  std::vector<std::string> saveChoices;

  // Called after each message box, for whoever waits on one (a transfer
  // that ends by saying why).
  std::function<void()> onMessage;

  void reseed(uint64_t seed) { rng_ = Rng(seed); }
  void tell(const std::string& caption, const std::string& text, platform::MessageKind kind) override;
  platform::Answer ask(const std::string& caption, const std::string& text, platform::Buttons buttons) override;
  std::optional<std::string> chooseOpenFile(const std::string& filter, const std::string& start) override;
  std::optional<std::string> chooseSaveFile(const std::string& filter, const std::string& start) override;

  // Notes of the running action ("ask 'Save changes to x?' -> No").
  std::vector<std::string>& notes() { return notes_; }
  // The files handed to save dialogs during the running action: the driver
  // asked for these to be written.
  std::vector<std::string>& savesAnswered() { return saves_; }
  std::vector<std::string>& opensAnswered() { return opens_; }
  void clearAction();

 private:
  Rng rng_;
  std::vector<std::string> notes_;
  std::vector<std::string> saves_;
  std::vector<std::string> opens_;
};

// Fills a modal dialog as a hurried user would: every line edit, spin box,
// combo box and check box kept or given a random but plausible value, then
// OK or Cancel. A dialog whose checks refuse OK is filled again a few times,
// then cancelled. Returns the dialog's result as exec() would.
int FillAndAnswer(QDialog& dialog, Rng& rng, std::vector<std::string>& notes);

// The duplicates dialog ("DuplicatesDialog") as a user goes through it: a
// few channels of its groups chosen, "Keep the first of each group" pressed
// or not, then closed.
int RunDuplicatesDialog(QDialog& dialog, Rng& rng, std::vector<std::string>& notes);

// A text a user might type: names of several lengths, digits, blanks,
// accented Latin-1 letters, characters outside Latin-1, empty.
std::string RandomText(Rng& rng);

// One window under test. The run loop asks it for actions, performs them
// and checks its invariants after each.
class Window {
 public:
  virtual ~Window() = default;
  // A new action for the window's current state.
  virtual Action next(Rng& rng) = 0;
  // Performs an action (a line from a replay may name rows that are no
  // longer there: nothing happens then).
  virtual void perform(const Action& action) = 0;
  // The invariants; each broken one as "key: explanation". The key names
  // the kind of fault, for --tolerate.
  virtual std::vector<std::string> check() = 0;
  // Counters for the summary ("saves 12, opens 30 ...").
  virtual std::string summary() const { return {}; }
};

struct RunSetup {
  std::string program;  // the driver's name, for messages
  std::string workDir;  // the run's own folder (files pool)
  DriverPrompter* prompter = nullptr;
};

// Makes a fresh window (and a fresh file pool in setup.workDir) for a run;
// called again for each replay while a failing list is shortened.
using WindowFactory = std::function<std::unique_ptr<Window>(const RunSetup& setup)>;

// The driver's main: parses --seed N, --seconds S, --actions N, --replay
// FILE, --log FILE, --out FILE, --work DIR, --tolerate KEY,KEY, --no-reduce,
// --reduce-seconds S.
int RunDriver(int argc, char** argv, const std::string& program, const WindowFactory& factory);

// Lets posted events, deferred deletes and zero timers run.
void Settle();

}  // namespace uidriver
