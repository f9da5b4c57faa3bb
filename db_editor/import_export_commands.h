// The file commands that bring channels in and tables out: File "Import
// SDX File" merges a SatCoDx channel list into the database, with its
// progress in the status bar and a summary of what was used at the end;
// Tool "Export" writes the firmware's transponder or PID table as header
// text; File "Export" and "Import" carry the channel lists to and from a
// spreadsheet's table. The work itself is the engine's.
#pragma once

#include <QObject>
#include <cstdint>
#include <span>
#include <string>

#include "common/result.h"
#include "db_engine/sdx_import.h"

class QStatusBar;

namespace platform {
class Prompter;
class Profile;
}  // namespace platform

namespace dabra {

class CDabraDoc;
class CDabraView;
class CUndoHistory;

inline constexpr const char* kSdxFileFilter = "SatCoDx Files (*.sdx)|*.sdx|All File (*.*)|*.*||";
inline constexpr const char* kHeaderFileFilter = "Header Files (*.h)|*.h|All File (*.*)|*.*||";

class CImportExport : public QObject {
  Q_OBJECT

 public:
  CImportExport(CDabraView& view, CUndoHistory& history, platform::Prompter& prompter, platform::Profile& profile,
                QStatusBar& statusBar, QObject* parent = nullptr);

  void OnImportSdx();
  void OnExportTpTable();
  void OnExportPidTable();
  // File > Export > CSV... and File > Import > CSV...: the channel lists
  // as a table, and a table applied back as one undo step.
  void OnExportCsv();
  void OnImportCsv();

  // Where the progress is shown while importing; tests look at it.
  int progressShownMaximum() const { return progressMaximum_; }

 signals:
  // The user answered whether lists' "MPG1" radio records are taken.
  void mpeg1RadioChoice(bool taken);

 private:
  bool TakeMpeg1Radio(std::span<const uint8_t> list);
  void Export(bool transponders);
  void ShowFileError(const common::Result& failure);
  // Where the table dialogs start: the open database's folder.
  std::string TableFolder() const;

  CDabraView& view_;
  CUndoHistory& history_;
  CDabraDoc& document_;
  platform::Prompter& prompter_;
  platform::Profile& profile_;
  QStatusBar& statusBar_;
  int progressMaximum_ = -1;
};

// "Import Completed" and what the import used and rejected, by reason.
std::string ImportCompletedText(const vrx::sdx::ImportSummary& summary);

}  // namespace dabra
