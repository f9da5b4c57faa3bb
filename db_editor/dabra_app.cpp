#include "db_editor/dabra_app.h"

#include <QFile>
#include <QFileInfo>

namespace dabra {

CDabraApp::CDabraApp(platform::Profile& profile, platform::Prompter& prompter)
    : profile_(profile), prompter_(prompter) {}

CDabraApp::~CDabraApp() = default;

QString CDabraApp::HelpFileFor(const QString& executable) {
  const QFileInfo program(executable);
  QString name = program.fileName();
  if (name.endsWith(".exe", Qt::CaseInsensitive)) name.chop(4);
  return program.absolutePath() + '/' + name + ".chm";
}

bool CDabraApp::InitInstance(const QString& executable, const QStringList& files, std::ostream& errors) {
  frame_ = std::make_unique<CMainFrame>(document_, profile_, prompter_);
  frame_->SetHelpFile(HelpFileFor(executable));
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
