#include "db_editor/dabra_doc.h"

#include <filesystem>

namespace dabra {

void CDabraDoc::OnNewDocument() {
  file_.newDatabase();
  modified_ = false;
}

common::Result CDabraDoc::OnOpenDocument(const std::string& path) {
  common::Result result = file_.open(path);
  if (result) modified_ = false;
  return result;
}

common::Result CDabraDoc::OnSaveDocument(const std::string& path) {
  common::Result result = file_.save(path);
  if (result) modified_ = false;
  return result;
}

void CDabraDoc::ResetDatabase() { vrx::DatabaseFile::resetDatabase(); }

std::string CDabraDoc::GetTitle() const {
  if (file_.path().empty()) return "Untitled";
  return std::filesystem::path(file_.path()).filename().string();
}

}  // namespace dabra
