// The database editor's document: the engine's one database with the path
// of the file it was last loaded from or saved to, and whether it changed
// since. The content lives in the engine; loading and saving are the
// GUI-free database file's.
#pragma once

#include <string>

#include "common/result.h"
#include "db_engine/database_file.h"

namespace dabra {

class CDabraDoc {
 public:
  // New: the factory database, untitled and not modified, so that Save asks
  // for a file instead of writing it over the last one. The loader's path
  // stays as it is.
  void OnNewDocument();
  // Open: a file shorter than a database is refused with its name and size
  // and nothing is loaded. On success the path is the file's full path and
  // the document is not modified; but a file that was repaired or cut on
  // opening (notes().altered()) gives an untitled, modified document, so
  // that no Save writes the changed database over the user's file.
  common::Result OnOpenDocument(const std::string& path);
  // Save and Save As: written through a temporary file, so a failed save
  // leaves the old file whole. On success the path is the file's.
  common::Result OnSaveDocument(const std::string& path);
  // Reset Database: the factory database without touching the path.
  void ResetDatabase();

  // Full path of the document's file: "" until a load or save, after New
  // and after opening an altered file.
  const std::string& GetPathName() const;
  // The file the firmware loader offers: the one last loaded or saved,
  // kept by New; "" until then and after opening an altered file.
  const std::string& LoaderPath() const;
  // Where Save As starts: the path, or for a document opened from an
  // altered file "<name>-repaired.bin" beside that file.
  std::string SuggestedSavePath() const;
  // The file the last open altered (repaired or cut), "" for none.
  const std::string& AlteredFile() const { return alteredFile_; }
  // "Untitled" until the document has a file, then the file's name.
  std::string GetTitle() const;

  bool IsModified() const { return modified_; }
  void SetModifiedFlag(bool modified = true) { modified_ = modified; }

  // What the last open found besides the database (a repair, ignored bytes).
  const vrx::OpenNotes& notes() const { return file_.notes(); }

 private:
  vrx::DatabaseFile file_;
  bool modified_ = false;
  // New was the last thing done to the document: it has no file.
  bool untitled_ = false;
  // The file the database came from was altered on opening; the document
  // has no file until it is saved.
  std::string alteredFile_;
};

}  // namespace dabra
