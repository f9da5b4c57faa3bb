// The launcher used at random: its two buttons (by mouse, by keyboard),
// the context menu's About entry, the window menu's commands, the keys the
// window answers, with the programs present in the current folder or not,
// and closing. The programs are not started for real: the launcher's
// starter is replaced by one that records what it was asked to start and
// succeeds when the file is there and executable, as starting it would.
//
// After every action: each press asked to start exactly its own program
// from the current folder, the "not found" message came exactly when the
// start failed, the About box came exactly for the About commands, and
// nothing is left waiting.
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "fuzz/ui/driver.h"
#include "launcher/picture_button.h"
#include "launcher/runbay_dlg.h"

namespace {

namespace fs = std::filesystem;
using runbay::CRunbayDlg;
using uidriver::Action;
using uidriver::Rng;

class RunbayWindow : public uidriver::Window {
 public:
  explicit RunbayWindow(const uidriver::RunSetup& setup) : prompter_(*setup.prompter), folder_(setup.workDir) {
    previous_ = QDir::currentPath();
    QDir::setCurrent(QString::fromStdString(folder_));
    Start();
  }
  ~RunbayWindow() override {
    window_.reset();
    QDir::setCurrent(previous_);
  }

  Action next(Rng& rng) override {
    static const std::vector<std::string> programs = {runbay::kLoaderProgram, runbay::kSattuneProgram};
    switch (rng.below(10)) {
      case 0:
      case 1:
        return Action{"press"}.with("button", rng.percent(50) ? "loader" : "sattune").with("how", rng.below(3));
      case 2:
        return Action{"program"}.with("name", rng.pick(programs)).with("state", rng.below(3));
      case 3:
        return Action{"about"};
      case 4:
        return Action{"syscommand"}.with("id", rng.between(0, 40));
      case 5:
      case 6: {
        static const std::vector<std::string> keys = {"Tab",  "Space", "Return", "Escape",
                                                      "Left", "Right", "Up",     "Down"};
        return Action{"key"}.with("key", rng.pick(keys));
      }
      case 7:
        return Action{"context"}.with("choose", rng.percent(70));
      case 8:
        return Action{"focus"}.with("button", rng.percent(50) ? "loader" : "sattune");
      default:
        return rng.percent(30) ? Action{"close"} : Action{"press"}.with("button", "loader").with("how", 0);
    }
  }

  void perform(const Action& a) override {
    dialogRng_ = Rng(uint64_t(a.num("seed")) ^ 0x5eedull);
    expectedStarts_.clear();
    expectAbout_ = 0;
    starts_.clear();
    abouts_.clear();
    if (a.name == "press") {
      const bool loader = a.get("button") == "loader";
      QPushButton* button = loader ? static_cast<QPushButton*>(window_->loaderButton())
                                   : static_cast<QPushButton*>(window_->sattuneButton());
      expectedStarts_.push_back(loader ? runbay::kLoaderProgram : runbay::kSattuneProgram);
      switch (a.num("how")) {
        case 0:
          QTest::mouseClick(button, Qt::LeftButton);
          break;
        case 1:
          button->setFocus();
          QTest::keyClick(button, Qt::Key_Space);
          break;
        default:
          button->click();
      }
    } else if (a.name == "program") {
      // The program in the current folder: missing, present and
      // executable, or present but not executable.
      const QString path = QDir::current().filePath(QString::fromStdString(a.get("name")));
      QFile::remove(path);
      if (a.num("state") != 0) {
        std::ofstream(path.toStdString()) << "#!/bin/sh\n";
        QFile::Permissions perms = QFile::ReadOwner | QFile::WriteOwner;
        if (a.num("state") == 1) perms |= QFile::ExeOwner;
        QFile::setPermissions(path, perms);
      }
    } else if (a.name == "about") {
      expectAbout_ = 1;
      window_->findChild<QAction*>("AboutEntry")->trigger();
    } else if (a.name == "syscommand") {
      const int id = int(a.num("id"));
      expectAbout_ = id >= 16 && id <= 31 ? 1 : 0;
      window_->OnSysCommand(id);
    } else if (a.name == "key") {
      QWidget* focus = QApplication::focusWidget();
      QWidget* target = focus && window_->isAncestorOf(focus) ? focus : window_.get();
      const std::string key = a.get("key");
      static const std::map<std::string, Qt::Key> keys = {
          {"Tab", Qt::Key_Tab},   {"Space", Qt::Key_Space}, {"Return", Qt::Key_Return}, {"Escape", Qt::Key_Escape},
          {"Left", Qt::Key_Left}, {"Right", Qt::Key_Right}, {"Up", Qt::Key_Up},         {"Down", Qt::Key_Down}};
      // Space on a focused button presses it.
      if (key == "Space" && target == window_->loaderButton()) expectedStarts_.push_back(runbay::kLoaderProgram);
      if (key == "Space" && target == window_->sattuneButton()) expectedStarts_.push_back(runbay::kSattuneProgram);
      expectAnyStart_ = key == "Return";  // the default button, if any
      QTest::keyClick(target, keys.at(key));
    } else if (a.name == "context") {
      // The window's context menu holds its actions; choosing one is
      // triggering it (the menu itself is not shown).
      QList<QAction*> actions = window_->actions();
      if (a.num("choose"))
        for (QAction* action : actions)
          if (!action->isSeparator()) {
            expectAbout_ = 1;
            action->trigger();
          }
    } else if (a.name == "focus") {
      (a.get("button") == "loader" ? static_cast<QWidget*>(window_->loaderButton()) : window_->sattuneButton())
          ->setFocus();
    } else if (a.name == "close") {
      window_->close();
    }
    uidriver::Settle();
    if (!window_->isVisible()) {
      ++restarts_;
      Start();
    }
  }

  std::vector<std::string> check() override {
    std::vector<std::string> problems;
    std::vector<std::string> expected = expectedStarts_;
    const bool looseReturn = expectAnyStart_;
    expectAnyStart_ = false;
    std::vector<std::string> asked;
    for (const auto& [path, ok] : starts_) {
      if (QFileInfo(QString::fromStdString(path)).absolutePath() != QDir::currentPath())
        problems.push_back("start-folder: asked to start " + path + ", not from the current folder");
      asked.push_back(fs::path(path).filename().string());
    }
    if (asked != expected && !(looseReturn && asked.size() <= 1))
      problems.push_back("start-count: the action asked to start " + std::to_string(asked.size()) +
                         " programs, the user pressed for " + std::to_string(expected.size()));
    size_t failed = 0;
    for (const auto& start : starts_) failed += start.second ? 0 : 1;
    size_t told = 0;
    for (const std::string& note : prompter_.notes())
      if (note.find(runbay::kNotFound) != std::string::npos) ++told;
    if (told != failed)
      problems.push_back("not-found: " + std::to_string(failed) + " starts failed, the message came " +
                         std::to_string(told) + " times");
    if (int(abouts_.size()) != expectAbout_)
      problems.push_back("about: the About box came " + std::to_string(abouts_.size()) + " times, expected " +
                         std::to_string(expectAbout_));
    for (const std::string& text : abouts_)
      if (text != runbay::kVersionText) problems.push_back("about-text: the About box says '" + text + "'");
    return problems;
  }

  std::string summary() const override {
    std::ostringstream out;
    out << "starts " << totalStarts_ << ", restarts " << restarts_;
    return out.str();
  }

 private:
  void Start() {
    window_ = std::make_unique<CRunbayDlg>(prompter_);
    window_->setProgramStarter([this](const QString& path) {
      const QFileInfo file(path);
      const bool ok = file.isFile() && file.isExecutable();
      starts_.emplace_back(path.toStdString(), ok);
      ++totalStarts_;
      return ok;
    });
    window_->setDialogRunner([this](QDialog& dialog) {
      const QLabel* text = dialog.findChild<QLabel*>("VersionText");
      abouts_.push_back(text ? text->text().toStdString() : std::string());
      return uidriver::FillAndAnswer(dialog, dialogRng_, prompter_.notes());
    });
    window_->show();
    window_->activateWindow();
    uidriver::Settle();
  }

  uidriver::DriverPrompter& prompter_;
  std::string folder_;
  QString previous_;
  std::unique_ptr<CRunbayDlg> window_;
  Rng dialogRng_;
  std::vector<std::pair<std::string, bool>> starts_;
  std::vector<std::string> expectedStarts_;
  bool expectAnyStart_ = false;
  int expectAbout_ = 0;
  std::vector<std::string> abouts_;
  int restarts_ = 0;
  int totalStarts_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
  return uidriver::RunDriver(argc, argv, "runbay_driver",
                             [](const uidriver::RunSetup& setup) { return std::make_unique<RunbayWindow>(setup); });
}
