#include "settings_editor/settings_doc.h"

#include <QDialog>

#include "gui_common/latin1_text.h"

namespace sattune {

TSettingsDoc::TSettingsDoc(platform::Prompter& prompter)
    : prompter(prompter), runDialog([](QDialog& dialog) { return dialog.exec(); }) {
  store.SetMessageReporter([this](const std::string& text) { Tell(text); });
}

void TSettingsDoc::Tell(const std::string& storeText) const {
  prompter.tell(ApplicationTitle, guicommon::FromLatin1(storeText).toStdString(), platform::MessageKind::Information);
}

}  // namespace sattune
