#include "settings_store/store_prompter.h"

namespace settings {

MessageReporter ReporterOnto(platform::Prompter& prompter) {
  // A plain box carries no warning or error sign.
  return [&prompter](const std::string& text) {
    prompter.tell(StoreMessageCaption, text, platform::MessageKind::Information);
  };
}

}  // namespace settings
