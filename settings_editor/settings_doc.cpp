#include "settings_editor/settings_doc.h"

#include "gui_common/latin1_text.h"

namespace sattune {

TSettingsDoc::TSettingsDoc(platform::Prompter& prompter, guicommon::DialogRunner runDialog)
    : prompter(prompter), runDialog(std::move(runDialog)) {
  store.SetMessageReporter([this](const std::string& text) { Tell(text); });
}

void TSettingsDoc::Tell(const std::string& storeText) const {
  prompter.tell(ApplicationTitle, guicommon::FromLatin1(storeText).toStdString(), platform::MessageKind::Information);
}

bool TSettingsDoc::Perform(const std::string&, const std::function<void()>& change) {
  change();
  modified = true;
  return true;
}

}  // namespace sattune
