#include "db_editor/dabra_app.h"

#include <QFile>

namespace dabra {

CDabraApp::CDabraApp(platform::Profile& profile, platform::Prompter& prompter)
    : profile_(profile), prompter_(prompter) {}

CDabraApp::~CDabraApp() = default;

bool CDabraApp::InitInstance(const QString&, const QStringList& files, std::ostream& errors) {
  frame_ = std::make_unique<CMainFrame>(document_, profile_, prompter_);
  if (files.isEmpty()) {
    frame_->OnFileNew();
    return true;
  }
  // The window has told the user why in a box; the terminal hears it too,
  // since the program then ends.
  // The name in the file system's own encoding.
  const common::Result opened = frame_->OpenDocumentFile(QFile::encodeName(files.first()).toStdString());
  if (!opened) {
    errors << kApplicationTitle << ": cannot open " << opened.error << "\n";
    frame_.reset();
    return false;
  }
  return true;
}

}  // namespace dabra
