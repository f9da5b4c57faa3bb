// The database editor as a whole: the document, its window and the start.
#pragma once

#include <QString>
#include <QStringList>
#include <memory>
#include <ostream>

#include "db_editor/dabra_doc.h"
#include "db_editor/main_frame.h"

namespace platform {
class Profile;
class Prompter;
}  // namespace platform

namespace dabra {

// Where the profile is kept: the company and the program's name.
inline constexpr const char* kProfileCompany = "Local AppWizard-Generated Applications";
inline constexpr const char* kProfileApplication = "Tornel";

class CDabraApp {
 public:
  CDabraApp(platform::Profile& profile, platform::Prompter& prompter);
  ~CDabraApp();

  // Makes the window and the first document: a new database, or the file
  // named by `files` (the command line's arguments after the options).
  // False when the program should end: the file could not be opened; the
  // reason then went to `errors` and to a message box naming the file.
  // `executable` is the program's path as started (the manual is found from
  // the running program's own folder instead, which links do not hide).
  bool InitInstance(const QString& executable, const QStringList& files, std::ostream& errors);

  CMainFrame* frame() const { return frame_.get(); }
  CDabraDoc& document() { return document_; }

 private:
  platform::Profile& profile_;
  platform::Prompter& prompter_;
  CDabraDoc document_;
  std::unique_ptr<CMainFrame> frame_;
};

}  // namespace dabra
