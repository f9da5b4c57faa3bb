/*
 * Keeps the document's flags in step with the engine's database file: New sets untitled_, an open
 * that altered the data sets alteredFile_, and a successful save clears both; together they decide
 * what GetPathName, LoaderPath and the title show.
 */
#include "db_editor/dabra_doc.h"

#include <filesystem>

namespace dabra {

void CDabraDoc::OnNewDocument() {
  file_.newDatabase();
  modified_ = false;
  untitled_ = true;
}

common::Result CDabraDoc::OnOpenDocument(const std::string& path) {
  common::Result result = file_.open(path);
  if (!result) return result;
  untitled_ = false;
  // A repaired or cut file counts as a change, so the user is asked to save it; the altered path
  // is kept only to suggest the repaired name.
  alteredFile_ = file_.notes().altered() ? file_.path() : std::string();
  modified_ = !alteredFile_.empty();
  return result;
}

common::Result CDabraDoc::OnSaveDocument(const std::string& path) {
  common::Result result = file_.save(path);
  if (result) {
    modified_ = false;
    untitled_ = false;
    alteredFile_.clear();
  }
  return result;
}

namespace {
// It outlives every call, so the path getters can return a reference even when there is no file.
const std::string kNoFile;
}

const std::string& CDabraDoc::GetPathName() const { return untitled_ ? kNoFile : LoaderPath(); }

const std::string& CDabraDoc::LoaderPath() const { return alteredFile_.empty() ? file_.path() : kNoFile; }

std::string CDabraDoc::SuggestedSavePath() const {
  if (!alteredFile_.empty()) return vrx::repairedFileName(alteredFile_);
  return GetPathName();
}

void CDabraDoc::ResetDatabase() { vrx::DatabaseFile::resetDatabase(); }

std::string CDabraDoc::GetTitle() const {
  if (GetPathName().empty()) return "Untitled";
  return std::filesystem::path(GetPathName()).filename().string();
}

}  // namespace dabra
