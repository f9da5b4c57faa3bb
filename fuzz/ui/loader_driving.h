// The database editor's firmware loader window used at random against the
// simulated boot loader: its buttons, port and speed lists, Escape and
// closing, at any moment of a transfer. Each action that may reach the
// receiver starts its own `rxsim bootloader` on a pseudo-terminal, with
// fault options drawn from the action's seed, and ends it when the action
// ends, so the action line replays without the runs before it.
//
// What is checked: a transfer ends (and says how) within a generous time
// while the receiver is there, and nothing keeps running once it is gone;
// an upload writes exactly the image the receiver served into the chosen
// file when it says Done and leaves every other file as it was; a download
// hands the receiver the file's bytes and changes no file.
#pragma once

#include <QPointer>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "fuzz/ui/driver.h"
#include "fuzz/ui/file_pool.h"

namespace dabra {
class CLoaderDlg;
class CMainFrame;
}  // namespace dabra

namespace testsupport {
class RxsimProcess;
}

namespace uidriver {

class LoaderDriving {
 public:
  LoaderDriving(FilePool& pool, DriverPrompter& prompter);
  ~LoaderDriving();

  // The loader's own files: a receiver software file, the images the
  // receiver serves (kept beside the pool, out of the editor's reach), and
  // the files offered to the loader's dialogs.
  void BuildPool(const std::vector<std::string>& databases, const std::vector<std::string>& lists);

  // An action on the open loader window ("loader do=... entry=N").
  static Action Next(Rng& rng);

  // Runs `body` (a menu command that opens the window, or a press in it)
  // with a receiver on the line, then waits for the transfer it started to
  // end. `documentPath` is a file the action may upload into besides the
  // ones the loader's dialog offers ("" for none).
  void Run(const Action& action, dabra::CMainFrame& frame, const std::string& documentPath,
           const std::function<void()>& body);
  // A "loader" action: nothing when no loader window is open.
  void Perform(const Action& action, dabra::CMainFrame& frame, const std::string& documentPath);

  // The broken invariants of the last action, and the open window's state.
  std::vector<std::string> Check(dabra::CMainFrame& frame);
  // The files whose changes the last action's checks have judged (the
  // upload targets); the general watch leaves them out.
  const std::set<std::string>& judged() const { return judged_; }
  // The files the last action's upload replaced with the receiver's image.
  const std::set<std::string>& uploaded() const { return uploaded_; }
  // Forgets the last action (an action without the loader).
  void Clear();

  std::string Summary() const;

 private:
  struct Watch;
  std::vector<std::string> Faults(Rng& rng) const;
  void Reconnect(dabra::CLoaderDlg& dialog, Rng& rng);
  void WaitForEnd(QPointer<dabra::CLoaderDlg> dialog, Rng& rng, Watch& watch);
  void EndReceiver(QPointer<dabra::CLoaderDlg> dialog);
  void JudgeFiles(const Watch& watch);

  FilePool& pool_;
  DriverPrompter& prompter_;
  std::string simFolder_;
  std::vector<std::string> served_;
  std::vector<std::string> openChoices_;
  std::vector<std::string> saveChoices_;
  std::unique_ptr<testsupport::RxsimProcess> sim_;

  std::vector<std::string> problems_;
  std::set<std::string> judged_;
  std::set<std::string> uploaded_;
  std::map<std::string, std::optional<std::vector<uint8_t>>> before_;

  int transfers_ = 0, done_ = 0, failed_ = 0, cutShort_ = 0;
};

}  // namespace uidriver
