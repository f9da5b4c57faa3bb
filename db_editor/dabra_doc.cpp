#include "db_editor/dabra_doc.h"

#include <filesystem>

namespace dabra {

void CDabraDoc::OnNewDocument() {
  file_.newDatabase();
  modified_ = false;
}

common::Result CDabraDoc::OnOpenDocument(const std::string& path) {
  common::Result result = file_.open(path);
  if (!result) return result;
  alteredFile_ = file_.notes().altered() ? file_.path() : std::string();
  modified_ = !alteredFile_.empty();
  return result;
}

common::Result CDabraDoc::OnSaveDocument(const std::string& path) {
  common::Result result = file_.save(path);
  if (result) {
    modified_ = false;
    alteredFile_.clear();
  }
  return result;
}

const std::string& CDabraDoc::GetPathName() const {
  static const std::string untitled;
  return alteredFile_.empty() ? file_.path() : untitled;
}

std::string CDabraDoc::SuggestedSavePath() const {
  return alteredFile_.empty() ? file_.path() : vrx::repairedFileName(alteredFile_);
}

void CDabraDoc::ResetDatabase() { vrx::DatabaseFile::resetDatabase(); }

std::string CDabraDoc::GetTitle() const {
  if (GetPathName().empty()) return "Untitled";
  return std::filesystem::path(GetPathName()).filename().string();
}

}  // namespace dabra
