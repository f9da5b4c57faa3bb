// The Prompter shown with Qt: message boxes and the desktop's file dialogs,
// each modal over the window given.
#pragma once

#include <QMessageBox>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <memory>

#include "platform/prompter.h"

namespace guicommon {

class QtPrompter : public platform::Prompter {
 public:
  // `parent` may be set later (the window is made after its prompter).
  explicit QtPrompter(QWidget* parent = nullptr) : parent_(parent) {}
  void setParent(QWidget* parent) { parent_ = parent; }

  void tell(const std::string& caption, const std::string& text, platform::MessageKind kind) override;
  platform::Answer ask(const std::string& caption, const std::string& text, platform::Buttons buttons) override;
  std::optional<std::string> chooseOpenFile(const std::string& filter, const std::string& start) override;
  std::optional<std::string> chooseSaveFile(const std::string& filter, const std::string& start) override;

 private:
  QPointer<QWidget> parent_;
};

// The width a window needs to show `caption` whole in its title bar: the
// caption in the title font, and room for the frame's icon and buttons.
int TitleBarWidth(const QString& caption);

// A message box as the prompter shows it: at least as wide as its caption
// needs, since a box sized to a short text cuts its caption
// ("SoftWar… r V0.95").
std::unique_ptr<QMessageBox> MakeMessageBox(QMessageBox::Icon icon, const QString& caption, const QString& text,
                                            QMessageBox::StandardButtons buttons, QWidget* parent);

// "Name|*.ext|Other|*.a;*.b||" as Qt's file dialogs take it:
// "Name (*.ext);;Other (*.a *.b)". A name that already shows its patterns in
// parentheses keeps them as they are.
QString QtFileFilter(const std::string& filter);

}  // namespace guicommon
