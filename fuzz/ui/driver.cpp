/*
 * Drives a Qt window through random or replayed user actions and checks it after each one.
 * RunDriver parses the options and builds a QApplication, offscreen unless told otherwise. It then
 * hands a Runner the window factory, and Runner::Run either generates actions from the window with
 * a seeded Rng or takes them from a replay file, logging each before performing it, letting events
 * settle, and gathering the window's checks and the ModalWatchdog's findings. DriverPrompter
 * answers message boxes and file dialogs by chance, reseeded per action from that action's "seed"
 * argument, while FillAndAnswer and RunDuplicatesDialog work dialogs as a user would. On failure
 * the actions are written as text lines that Action::parse reads back, and Reduce shortens them by
 * replaying subsets.
 */
#include "fuzz/ui/driver.h"

#include <unistd.h>
#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QTimer>
#include <QTreeWidget>
#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>
#include <set>
#include <sstream>

namespace uidriver {

namespace fs = std::filesystem;

// ---- generator --------------------------------------------------------------------------

uint64_t Rng::next() {
  // Adds a fixed odd step to the state on each call and scrambles the sum with xor-shifts and
  // multiplies, so the sequence depends only on the starting state: equal seeds give equal draws.
  uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

// Returns 0 when n is zero or negative, else a value in [0, n); below(6) gives 0 to 5.
int Rng::below(int n) { return n <= 0 ? 0 : int(next() % uint64_t(n)); }

// Both ends are inclusive: between(-100, 100000) draws from 100101 values. An empty or
// single-value range gives lo.
int64_t Rng::between(int64_t lo, int64_t hi) {
  if (hi <= lo) return lo;
  return lo + int64_t(next() % uint64_t(hi - lo + 1));
}

// ---- actions ----------------------------------------------------------------------------

Action& Action::with(const std::string& key, const std::string& value) {
  // Replaces the value of an existing key in place, keeping its position, or appends a new pair;
  // returns the action so calls chain.
  for (auto& [k, v] : args)
    if (k == key) {
      v = value;
      return *this;
    }
  args.emplace_back(key, value);
  return *this;
}

// Linear search where the first pair with the key wins; a missing key yields fallback.
std::string Action::get(const std::string& key, const std::string& fallback) const {
  for (const auto& [k, v] : args)
    if (k == key) return v;
  return fallback;
}

// Accepts only a whole decimal number: "12" gives 12, while "12x", an empty value or a missing key
// gives fallback.
int64_t Action::num(const std::string& key, int64_t fallback) const {
  const std::string text = get(key);
  if (text.empty()) return fallback;
  char* end = nullptr;
  const long long value = std::strtoll(text.c_str(), &end, 10);
  return (end && *end == 0) ? int64_t(value) : fallback;
}

// True even when the key's value is empty.
bool Action::has(const std::string& key) const {
  return std::any_of(args.begin(), args.end(), [&](const auto& kv) { return kv.first == key; });
}

// Percent-encodes spaces, control bytes, bytes from 0x7F up and the three characters the line
// format uses ('%', '=', '#'), so a value never splits a word or starts a comment: "a b=c" becomes
// "a%20b%3Dc". Bytes of multi-byte text are encoded one by one.
std::string EscapeText(const std::string& text) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : text) {
    if (c <= ' ' || c >= 0x7F || c == '%' || c == '=' || c == '#') {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    } else {
      out += char(c);
    }
  }
  return out.empty() ? "%" : out;  // a lone '%' stands for the empty text
}

// Reverses EscapeText: "%" alone is the empty text, and a '%' followed by two hex digits becomes
// one byte; any other '%' is kept as it is.
std::string UnescapeText(const std::string& text) {
  if (text == "%") return {};
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 2 < text.size() && std::isxdigit((unsigned char)text[i + 1]) &&
        std::isxdigit((unsigned char)text[i + 2])) {
      out += char(std::stoi(text.substr(i + 1, 2), nullptr, 16));
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

// The name, then " key=value" for each argument in order with the value escaped, e.g. "name
// seed=42".
std::string Action::line() const {
  std::string out = name;
  for (const auto& [k, v] : args) out += " " + k + "=" + EscapeText(v);
  return out;
}

// Drops everything from the first '#', reads the first word as the name, and reads each later word
// that holds '=' as a key and an unescaped value, split at the first '='; words without '=' are
// skipped. Blank or comment-only lines give nullopt, which is how comment lines in logs and files
// are passed over.
std::optional<Action> Action::parse(const std::string& line) {
  std::string text = line.substr(0, line.find('#'));
  std::istringstream words(text);
  Action action;
  if (!(words >> action.name)) return std::nullopt;
  std::string word;
  while (words >> word) {
    const size_t eq = word.find('=');
    if (eq == std::string::npos) continue;
    action.args.emplace_back(word.substr(0, eq), UnescapeText(word.substr(eq + 1)));
  }
  return action;
}

// ---- prompter ---------------------------------------------------------------------------

void DriverPrompter::clearAction() {
  // Called before each action, so notes and chosen paths belong to that action alone.
  notes_.clear();
  saves_.clear();
  opens_.clear();
}

void DriverPrompter::tell(const std::string& caption, const std::string& text, platform::MessageKind) {
  // Keeps the caption and at most the first 120 characters of the text, then calls the onMessage
  // hook if one is set.
  notes_.push_back("tell '" + caption + "': " + text.substr(0, 120));
  if (onMessage) onMessage();
}

platform::Answer DriverPrompter::ask(const std::string&, const std::string& text, platform::Buttons buttons) {
  using platform::Answer;
  // The answer is drawn only from the buttons this call offers, using the prompter's generator,
  // which Run reseeds per action so that a replay gives the same answers.
  std::vector<Answer> offered;
  switch (buttons) {
    case platform::Buttons::YesNo:
      offered = {Answer::Yes, Answer::No};
      break;
    case platform::Buttons::YesNoCancel:
      offered = {Answer::Yes, Answer::No, Answer::Cancel};
      break;
    case platform::Buttons::OkCancel:
      offered = {Answer::Ok, Answer::Cancel};
      break;
  }
  const Answer answer = rng_.pick(offered);
  // Indexed by the Answer's integer value.
  static const char* names[] = {"Yes", "No", "Cancel", "Ok"};
  notes_.push_back("ask '" + text.substr(0, 80) + "' -> " + names[int(answer)]);
  return answer;
}

namespace {

// Mostly a file of the kind the dialog's filter names ("Name|*.ext|..."),
// now and then any file of the pool, as a user who switches the filter.
std::string PickFile(Rng& rng, const std::vector<std::string>& choices, const std::string& filter) {
  // Takes the extension of the first "*." pattern up to the next '|': for "Lists|*.xml|All|*.*"
  // that is ".xml". With no pattern, ext is empty and no choice fits.
  const size_t star = filter.find("*.");
  const std::string ext = star == std::string::npos ? "" : filter.substr(star + 1, filter.find('|', star) - star - 1);
  std::vector<std::string> fitting;
  for (const std::string& c : choices)
    if (!ext.empty() && c.size() >= ext.size() && c.compare(c.size() - ext.size(), ext.size(), ext) == 0)
      fitting.push_back(c);
  // Falls back to the whole pool when no choice ends in the extension.
  if (!fitting.empty() && rng.percent(75)) return rng.pick(fitting);
  return rng.pick(choices);
}

}  // namespace

std::optional<std::string> DriverPrompter::chooseOpenFile(const std::string& filter, const std::string&) {
  // An empty pool or a chance draw gives Cancel, as a user closing the dialog would.
  if (openChoices.empty() || rng_.percent(10)) {
    notes_.push_back("open dialog -> Cancel");
    return std::nullopt;
  }
  const std::string path = PickFile(rng_, openChoices, filter);
  // Only the file name goes into the note; opens_ keeps the full path.
  notes_.push_back("open dialog -> " + fs::path(path).filename().string());
  opens_.push_back(path);
  return path;
}

std::optional<std::string> DriverPrompter::chooseSaveFile(const std::string& filter, const std::string&) {
  if (saveChoices.empty() || rng_.percent(10)) {
    notes_.push_back("save dialog -> Cancel");
    return std::nullopt;
  }
  const std::string path = PickFile(rng_, saveChoices, filter);
  // The full path goes into the note, and saves_ keeps it for this action.
  notes_.push_back("save dialog -> " + path);
  saves_.push_back(path);
  return path;
}

// ---- dialogs ----------------------------------------------------------------------------

std::string RandomText(Rng& rng) {
  // Words with spaces, non-ASCII letters, numbers in several forms and the line format's own
  // escape characters, to try each field's handling of them.
  static const std::vector<std::string> words = {"BBC One",
                                                 "Das Erste",
                                                 "ZDF",
                                                 "RTL",
                                                 "Sat.1",
                                                 "TRT 1",
                                                 "Kanal D",
                                                 "Astra",
                                                 "Hot Bird",
                                                 "Türksat",
                                                 "Zürich",
                                                 "Ölçü",
                                                 "Çağ",
                                                 "ÆØÅ",
                                                 "Ελλάδα",
                                                 "Ω",
                                                 "€uro",
                                                 "x",
                                                 "12",
                                                 "0",
                                                 "-5",
                                                 "19.2",
                                                 "42.0",
                                                 "359.9",
                                                 "1800",
                                                 "99999999",
                                                 "abc def ghi jkl mno",
                                                 "  padded  ",
                                                 "A very long name typed by a hurried user",
                                                 "%=#",
                                                 "tab\there"};
  // Cases 3 to 5 all pick a word, so half the draws come from the list; case 0 is the empty text,
  // case 1 an integer from -100 to 100000, and case 2 up to 23 printable ASCII characters.
  switch (rng.below(6)) {
    case 0:
      return {};
    case 1:
      return std::to_string(rng.between(-100, 100000));
    case 2: {
      std::string out;
      const int n = rng.below(24);
      for (int i = 0; i < n; ++i) out += char(rng.between(0x20, 0x7E));
      return out;
    }
    default:
      return rng.pick(words);
  }
}

namespace {

// Visits each kind of control in turn. Each control may be left alone by chance, or because it is
// disabled or read-only, so some fields keep their defaults.
void FillFields(QDialog& dialog, Rng& rng, std::vector<std::string>& notes) {
  for (QLineEdit* edit : dialog.findChildren<QLineEdit*>()) {
    // The line edits inside spin and combo boxes are theirs to fill.
    if (qobject_cast<QAbstractSpinBox*>(edit->parentWidget()) || qobject_cast<QComboBox*>(edit->parentWidget()))
      continue;
    if (!edit->isEnabled() || edit->isReadOnly() || rng.percent(40)) continue;
    const std::string text = RandomText(rng);
    edit->setText(QString::fromStdString(text));
    notes.push_back("  " + edit->objectName().toStdString() + " = '" + text + "'");
  }
  for (QSpinBox* spin : dialog.findChildren<QSpinBox*>()) {
    if (!spin->isEnabled() || rng.percent(40)) continue;
    // Some draws sit at the minimum or just above it, to try the edges; setValue clamps to the
    // range if minimum plus two passes the maximum.
    const int value =
        rng.percent(20) ? spin->minimum() + rng.below(3) : int(rng.between(spin->minimum(), spin->maximum()));
    spin->setValue(value);
    notes.push_back("  " + spin->objectName().toStdString() + " = " + std::to_string(value));
  }
  for (QDoubleSpinBox* spin : dialog.findChildren<QDoubleSpinBox*>()) {
    if (!spin->isEnabled() || rng.percent(40)) continue;
    // Picks one of 1001 evenly spaced points from minimum to maximum, both ends included; this
    // change is not noted.
    spin->setValue(spin->minimum() + (spin->maximum() - spin->minimum()) * double(rng.below(1001)) / 1000.0);
  }
  for (QComboBox* combo : dialog.findChildren<QComboBox*>()) {
    if (!combo->isEnabled() || combo->count() == 0 || rng.percent(40)) continue;
    const int index = rng.below(combo->count());
    combo->setCurrentIndex(index);
    notes.push_back("  " + combo->objectName().toStdString() + " = #" + std::to_string(index));
  }
  for (QCheckBox* check : dialog.findChildren<QCheckBox*>()) {
    if (!check->isEnabled() || rng.percent(60)) continue;
    // click() rather than setChecked, so the box's clicked and toggled signals run as they would
    // for a user.
    check->click();
    notes.push_back("  " + check->objectName().toStdString() + " toggled");
  }
}

}  // namespace

int FillAndAnswer(QDialog& dialog, Rng& rng, std::vector<std::string>& notes) {
  notes.push_back("dialog '" + dialog.windowTitle().toStdString() + "'");
  // Starting from Rejected makes result() after accept() tell whether the dialog's accept went
  // through or refused.
  dialog.setResult(QDialog::Rejected);
  // Up to three tries, each refilling the fields, before giving up with Cancel.
  for (int attempt = 0; attempt < 3; ++attempt) {
    if (rng.percent(20)) break;  // Cancel
    FillFields(dialog, rng, notes);
    dialog.accept();  // the dialog's own checks may refuse and keep it open
    if (dialog.result() == QDialog::Accepted) {
      notes.push_back("  -> OK");
      return QDialog::Accepted;
    }
    notes.push_back("  OK refused");
  }
  // Reached on a chance Cancel or after three refusals.
  dialog.reject();
  notes.push_back("  -> Cancel");
  return QDialog::Rejected;
}

int RunDuplicatesDialog(QDialog& dialog, Rng& rng, std::vector<std::string>& notes) {
  notes.push_back("dialog '" + dialog.windowTitle().toStdString() + "'");
  // Found by object name; if either is missing, the dialog is closed at once.
  auto* tree = dialog.findChild<QTreeWidget*>("TreeDuplicates");
  auto* keep = dialog.findChild<QAbstractButton*>("ButtonKeepFirst");
  if (!tree || !keep) {
    notes.push_back("  no groups tree or keep button");
    dialog.reject();
    return QDialog::Rejected;
  }
  // Selects zero to three rows, each a random child of a random group, or the group itself when it
  // has no children.
  for (int pick = rng.below(4); pick > 0 && tree->topLevelItemCount() > 0; --pick) {
    QTreeWidgetItem* group = tree->topLevelItem(rng.below(tree->topLevelItemCount()));
    QTreeWidgetItem* item = group->childCount() > 0 ? group->child(rng.below(group->childCount())) : group;
    notes.push_back("  chose " + item->text(0).toStdString() + " " + item->text(1).toStdString());
    tree->setCurrentItem(item);
  }
  if (keep->isEnabled() && rng.percent(50)) {
    notes.push_back("  keep the first of each group");
    keep->click();
  }
  // Always closes with Rejected, whether or not the keep button was clicked.
  dialog.reject();
  notes.push_back("  -> Close");
  return QDialog::Rejected;
}

void Settle() {
  // Several rounds, so that events and deferred deletions posted while earlier ones are handled
  // are delivered too; the ModalWatchdog's timer can fire inside these rounds.
  for (int i = 0; i < 3; ++i) {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents(QEventLoop::AllEvents);
  }
}

// ---- the run ----------------------------------------------------------------------------

namespace {

struct Options {
  // Seeds the generator and goes into the log header; drawn at random when --seed is absent.
  uint64_t seed = 0;
  bool seedGiven = false;
  double seconds = 60;
  long actions = 0;  // 0: as many as the time allows
  std::string replay;
  std::string log;
  std::string out;
  std::string work;
  // Problem keys (text before the first ':') that do not end a run.
  std::set<std::string> tolerate;
  bool reduce = true;
  // Time budget for Reduce, in seconds.
  double reduceSeconds = 120;
};

// Prints the problem and the usage, then exits with status 2.
[[noreturn]] void Usage(const std::string& program, const std::string& problem) {
  std::cerr << program << ": " << problem << "\n"
            << "usage: " << program
            << " [--seed N] [--seconds S] [--actions N] [--replay FILE] [--log FILE] [--out FILE]"
               " [--work DIR] [--tolerate KEY,KEY] [--no-reduce] [--reduce-seconds S]\n";
  std::exit(2);
}

Options ParseOptions(int argc, char** argv, const std::string& program) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // Consumes the next argument as this option's value, or stops with the usage when none is
    // left.
    auto value = [&]() -> std::string {
      if (i + 1 >= argc) Usage(program, arg + " needs a value");
      return argv[++i];
    };
    if (arg == "--seed") {
      o.seed = std::stoull(value());
      o.seedGiven = true;
    } else if (arg == "--seconds") {
      o.seconds = std::stod(value());
    } else if (arg == "--actions") {
      o.actions = std::stol(value());
    } else if (arg == "--replay") {
      o.replay = value();
    } else if (arg == "--log") {
      o.log = value();
    } else if (arg == "--out") {
      o.out = value();
    } else if (arg == "--work") {
      o.work = value();
    } else if (arg == "--tolerate") {
      // A comma-separated list; empty pieces, as in "a,,b", are skipped.
      std::istringstream keys(value());
      for (std::string key; std::getline(keys, key, ',');)
        if (!key.empty()) o.tolerate.insert(key);
    } else if (arg == "--reduce-seconds") {
      o.reduceSeconds = std::stod(value());
    } else if (arg == "--no-reduce") {
      o.reduce = false;
    } else {
      Usage(program, "unknown option " + arg);
    }
  }
  // Kept below 10^9, like the per-action seeds.
  if (!o.seedGiven) o.seed = std::random_device{}() % 1000000000u;
  return o;
}

// The text before the first ':', or the whole text if there is none: "real-modal: ..." gives
// "real-modal".
std::string KeyOf(const std::string& problem) { return problem.substr(0, problem.find(':')); }

// Closes (and reports) modal windows and pop-ups that the runners did not
// catch, so that a slip never leaves the driver waiting.
class ModalWatchdog : public QObject {
 public:
  // Fires every 50 ms whenever events are processed; Run also calls Sweep directly after each
  // action.
  ModalWatchdog() {
    timer_.setInterval(50);
    connect(&timer_, &QTimer::timeout, this, [this] { Sweep(); });
    timer_.start();
  }
  void Sweep() {
    // Each finding is recorded and the window closed (a dialog is rejected), so the driver does
    // not block on it.
    if (QWidget* modal = QApplication::activeModalWidget()) {
      problems.push_back("real-modal: a modal window was shown past the runners: '" +
                         modal->windowTitle().toStdString() + "' (" + modal->metaObject()->className() + ")");
      if (auto* dialog = qobject_cast<QDialog*>(modal))
        dialog->reject();
      else
        modal->close();
    }
    if (QWidget* popup = QApplication::activePopupWidget()) {
      problems.push_back(std::string("real-popup: a pop-up menu was shown past the runners (") +
                         popup->metaObject()->className() + ")");
      popup->close();
    }
  }
  // Collected here and drained by Run after each action.
  std::vector<std::string> problems;

 private:
  QTimer timer_;
};

void WriteActions(const std::string& path, const std::string& program, uint64_t seed,
                  const std::vector<Action>& actions);

class Runner {
 public:
  // Keeps references to the options and the factory, so both must outlive the runner.
  Runner(const Options& options, const std::string& program, const WindowFactory& factory)
      : o_(options), program_(program), factory_(factory) {}

  struct Outcome {
    std::vector<Action> done;           // the actions performed, the failing one last
    std::vector<std::string> problems;  // empty when every check held
  };

  // Runs a fixed list (replay) or generates actions until time or count
  // ends. Writes every action to `log` before performing it, so that even
  // a sanitizer's abort leaves the list behind.
  Outcome Run(const std::vector<Action>* fixed, bool verbose) {
    // Each run starts from an empty work folder and a fresh window, so a replay during Reduce
    // starts from the same state as the first run.
    ResetWork();
    DriverPrompter prompter;
    RunSetup setup{program_, work_, &prompter};
    std::unique_ptr<Window> window = factory_(setup);
    ModalWatchdog watchdog;
    Outcome outcome;
    std::ofstream log;
    // Only the verbose run writes the log; Reduce's runs leave it alone.
    if (verbose && !o_.log.empty()) {
      log.open(o_.log, std::ios::trunc);
      log << "# " << program_ << " --seed " << o_.seed << "\n";
      log.flush();
    }
    // Seeded from the options, so a run's draws repeat for the same seed; a replay draws nothing
    // from it.
    Rng rng(o_.seed);
    const auto start = std::chrono::steady_clock::now();
    auto timeLeft = [&] {
      return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() < o_.seconds;
    };
    for (size_t i = 0;; ++i) {
      Action action;
      if (fixed) {
        if (i >= fixed->size()) break;
        action = (*fixed)[i];
      } else {
        // Stops at the count when --actions is positive, else when the time is up.
        if ((o_.actions > 0 && long(i) >= o_.actions) || (o_.actions == 0 && !timeLeft())) break;
        action = window->next(rng);
        // Every generated action gets its own seed, so the prompter's answers during it do not
        // depend on earlier actions. This lets Reduce drop actions without changing the answers of
        // the rest.
        if (!action.has("seed")) action.with("seed", int64_t(rng.next() % 1000000000u));
      }
      if (log.is_open()) {
        // Flushed before perform, so a crash inside it still leaves this action in the log.
        log << action.line() << "\n";
        log.flush();
      }
      prompter.clearAction();
      // An action without a seed, as in a hand-written list, reseeds with 0.
      prompter.reseed(uint64_t(action.num("seed")));
      window->perform(action);
      // Events posted by the action are delivered before the checks run.
      Settle();
      watchdog.Sweep();
      std::vector<std::string> problems = window->check();
      problems.insert(problems.end(), watchdog.problems.begin(), watchdog.problems.end());
      // Cleared so that findings are reported only for the action that caused them.
      watchdog.problems.clear();
      if (verbose && log.is_open())
        for (const std::string& note : prompter.notes()) log << "#   " << note << "\n";
      outcome.done.push_back(action);
      std::vector<std::string> open;
      for (const std::string& p : problems) {
        // Tolerated problems never end the run; in verbose runs they are counted per key and the
        // first of each key is reported.
        if (o_.tolerate.count(KeyOf(p))) {
          if (verbose && tolerated_[KeyOf(p)]++ == 0)
            std::cerr << program_ << ": tolerated (first seen after action " << i + 1 << "): " << p << "\n";
        } else {
          open.push_back(p);
        }
      }
      // The first action with an open problem ends the run and stays last in done.
      if (!open.empty()) {
        outcome.problems = open;
        if (verbose)
          for (const std::string& note : prompter.notes()) std::cerr << "    " << note << "\n";
        break;
      }
    }
    if (verbose) summary_ = window->summary();
    // The window is destroyed before a final Settle, so its deferred deletions happen within this
    // run.
    window.reset();
    Settle();
    return outcome;
  }

  // Shortens a failing list while the same kind of fault remains: drops
  // ever smaller chunks of actions (the last action, which shows the
  // fault, stays last as long as it is needed).
  std::vector<Action> Reduce(std::vector<Action> actions, const std::string& key, double seconds) {
    const auto start = std::chrono::steady_clock::now();
    // A candidate counts as failing only when a problem with the same key appears.
    auto stillFails = [&](const std::vector<Action>& candidate) {
      // A sanitizer's abort while a shorter list runs leaves that list
      // behind, so it replays.
      if (!trying_.empty()) WriteActions(trying_, program_, o_.seed, candidate);
      const Outcome out = Run(&candidate, false);
      return std::any_of(out.problems.begin(), out.problems.end(),
                         [&](const std::string& p) { return KeyOf(p) == key; });
    };
    // Example with 8 actions: chunk 4 tries dropping actions 0-3, then 4-7; a pass that removes
    // nothing halves the chunk to 2, then 1.
    size_t chunk = std::max<size_t>(1, actions.size() / 2);
    while (true) {
      bool removed = false;
      // After a removal, at stays put because later actions have moved into that place; at least
      // one action is always kept.
      for (size_t at = 0; at < actions.size() && actions.size() > 1;) {
        // On timeout, the shortest list found so far is returned.
        if (std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() > seconds) return actions;
        std::vector<Action> candidate(actions.begin(), actions.begin() + long(at));
        const size_t end = std::min(actions.size(), at + chunk);
        candidate.insert(candidate.end(), actions.begin() + long(end), actions.end());
        // Each try is a full non-verbose Run from a fresh window and work folder.
        if (!candidate.empty() && stillFails(candidate)) {
          actions = candidate;
          removed = true;
        } else {
          at += chunk;
        }
      }
      // Stops only when single-action removals no longer help; after any removal, the same chunk
      // size is tried again.
      if (chunk == 1 && !removed) return actions;
      if (!removed) chunk = std::max<size_t>(1, chunk / 2);
    }
  }

  const std::map<std::string, int>& tolerated() const { return tolerated_; }
  const std::string& summary() const { return summary_; }
  const std::string& work() const { return work_; }
  // Where each list tried while shortening is written before it runs.
  void setTryingFile(std::string path) { trying_ = std::move(path); }

 private:
  void ResetWork() {
    // Without --work, a folder in the system temp directory named after the program and the
    // process id.
    work_ =
        o_.work.empty() ? (fs::temp_directory_path() / (program_ + "-" + std::to_string(getpid()))).string() : o_.work;
    // Absolute, as the windows make the paths they keep: the driver compares
    // its pool's paths with theirs.
    work_ = fs::absolute(work_).lexically_normal().string();
    // Drops a trailing slash, so "/tmp/w/" becomes "/tmp/w", while "/" stays as it is.
    if (work_.size() > 1 && work_.back() == '/') work_.pop_back();
    std::error_code ec;
    // The pool may hold folders the previous run made read-only.
    if (fs::exists(work_, ec))
      for (const auto& entry : fs::recursive_directory_iterator(work_, ec))
        fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add, ec);
    // Errors here are ignored through ec; create_directories below takes no error code, so failing
    // to make the folder throws.
    fs::remove_all(work_, ec);
    fs::create_directories(work_);
  }

  const Options& o_;
  std::string program_;
  const WindowFactory& factory_;
  std::string work_;
  // Per-key counts of tolerated problems, kept across runs.
  std::map<std::string, int> tolerated_;
  std::string summary_;
  std::string trying_;
};

// Stops the program with status 2 if the file cannot be read.
std::vector<Action> ReadActions(const std::string& path, uint64_t& seed) {
  std::ifstream in(path);
  if (!in) {
    std::cerr << "cannot read " << path << "\n";
    std::exit(2);
  }
  std::vector<Action> actions;
  for (std::string line; std::getline(in, line);) {
    const size_t at = line.find("--seed ");
    // A comment line holding "--seed " sets the seed from the number after it; parse then yields
    // nothing for such lines.
    if (line.rfind("#", 0) == 0 && at != std::string::npos) seed = std::stoull(line.substr(at + 7));
    if (auto action = Action::parse(line)) actions.push_back(*action);
  }
  return actions;
}

void WriteActions(const std::string& path, const std::string& program, uint64_t seed,
                  const std::vector<Action>& actions) {
  // Uses the same header as Run's log, so ReadActions recovers the seed from either file.
  std::ofstream out(path, std::ios::trunc);
  out << "# " << program << " --seed " << seed << "\n";
  for (const Action& action : actions) out << action.line() << "\n";
}

}  // namespace

// The offscreen platform's remarks on what it cannot do (raise a window,
// grab the mouse) say nothing about the program.
QtMessageHandler previousHandler = nullptr;

// Drops messages that start with that text and passes every other one to the handler installed
// before.
void QuietOffscreen(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (message.startsWith("This plugin does not support")) return;
  if (previousHandler) previousHandler(type, context, message);
}

int RunDriver(int argc, char** argv, const std::string& program, const WindowFactory& factory) {
  // Installed before the application exists, so messages from its creation are filtered too.
  previousHandler = qInstallMessageHandler(QuietOffscreen);
  // The drivers run without a display unless told otherwise.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  Options options = ParseOptions(argc, argv, program);
  // Qt sees only the program name, not the driver's options; qtArgc lives as long as app, which
  // keeps a reference to it.
  int qtArgc = 1;
  QApplication app(qtArgc, argv);

  std::vector<Action> fixed;
  // A replay takes its seed from the file's header, overriding any --seed.
  if (!options.replay.empty()) fixed = ReadActions(options.replay, options.seed);
  if (options.out.empty()) options.out = program + "-failure.txt";
  std::cout << program << ": seed " << options.seed;
  if (!options.replay.empty())
    std::cout << ", replaying " << fixed.size() << " actions from " << options.replay;
  else if (options.actions > 0)
    std::cout << ", " << options.actions << " actions";
  else
    std::cout << ", " << options.seconds << " s";
  std::cout << std::endl;

  Runner runner(options, program, factory);
  const auto start = std::chrono::steady_clock::now();
  // Only this run is verbose: it writes the log, reports tolerated problems and fetches the
  // summary.
  const Runner::Outcome outcome = runner.Run(options.replay.empty() ? nullptr : &fixed, true);
  const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

  for (const auto& [key, count] : runner.tolerated())
    std::cout << program << ": tolerated " << key << " " << count << " times" << std::endl;
  if (outcome.problems.empty()) {
    std::cout << program << ": " << outcome.done.size() << " actions in " << int(took) << " s, every check held";
    if (!runner.summary().empty()) std::cout << " (" << runner.summary() << ")";
    std::cout << std::endl;
    std::error_code ec;
    // Only a default temp folder is removed; a folder given with --work is left in place.
    if (options.work.empty()) fs::remove_all(runner.work(), ec);
    return 0;
  }

  std::cout << program << ": FAILED after " << outcome.done.size() << " actions (seed " << options.seed << ")\n";
  for (const std::string& p : outcome.problems) std::cout << "  " << p << "\n";
  // The full list, failing action last, can be replayed with --replay.
  WriteActions(options.out, program, options.seed, outcome.done);
  std::cout << "The actions are in " << options.out << "; replay with:\n  " << argv[0] << " --replay " << options.out
            << std::endl;
  // Shortening targets only the key of the first open problem; the .trying file holds the
  // candidate being run, and .min holds the result.
  if (options.reduce && outcome.done.size() > 1) {
    runner.setTryingFile(options.out + ".trying");
    const std::vector<Action> shortest =
        runner.Reduce(outcome.done, KeyOf(outcome.problems.front()), options.reduceSeconds);
    const std::string reduced = options.out + ".min";
    WriteActions(reduced, program, options.seed, shortest);
    std::cout << "Shortest list found (" << shortest.size() << " actions), in " << reduced << ":\n";
    for (const Action& action : shortest) std::cout << "  " << action.line() << "\n";
    std::cout << "replay with:\n  " << argv[0] << " --replay " << reduced << std::endl;
  }
  // Status 1 for a failure, 0 for success, and 2 for usage or read errors.
  return 1;
}

}  // namespace uidriver
