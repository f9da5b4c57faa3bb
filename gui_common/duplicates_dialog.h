// Find Duplicates, shared by both editors: the groups of channels a list
// holds twice (common/duplicates.h), each under a heading with its reason,
// its channels with their number, name and satellite. Choosing a channel
// selects it in the window's list; "Keep the first of each group" deletes
// the others and shows the search again. The dialog knows neither store:
// the editor hands it the rows and does what is chosen.
#pragma once

#include <QDialog>
#include <QString>
#include <functional>
#include <string>
#include <vector>

#include "common/duplicates.h"
#include "gui_common/dialog_runner.h"

class QAbstractItemView;
class QLabel;
class QModelIndex;
class QPushButton;
class QTreeWidget;

namespace platform {
class Prompter;
}

namespace guicommon {

struct DuplicateRow {
  QString number;  // as the editor's list shows it
  QString name;
  QString satellite;
};

struct DuplicateRows {
  common::duplicates::Reason reason;
  std::vector<DuplicateRow> channels;
};

class DuplicatesDialog : public QDialog {
 public:
  static constexpr const char* kTitle = "Find Duplicates";

  struct Actions {
    // The groups as the document holds them now.
    std::function<std::vector<DuplicateRows>()> search;
    // Selects channel `member` of group `group` of the last search.
    std::function<void(int group, int member)> choose;
    // Deletes all but the first of each group, as one undo step.
    std::function<void()> keepFirst;
  };

  explicit DuplicatesDialog(Actions actions, QWidget* parent = nullptr);

  // Fills the tree from a new search.
  void Search();

 private:
  void Choose();
  void KeepFirst();

  Actions actions_;
  QLabel* summary_;
  QTreeWidget* tree_;
  QPushButton* keepFirst_;
};

// The Find Duplicates command: the message that there are none, or the
// dialog run through `runDialog`.
void FindDuplicates(DuplicatesDialog::Actions actions, platform::Prompter& prompter, const std::string& caption,
                    const DialogRunner& runDialog, QWidget* parent);

// Makes the row of `source` (an index of the list's own model or of one a
// proxy shows) the list's current and only selected row, scrolled into
// view; false when the list does not show it (a filter hides it).
bool SelectShownRow(QAbstractItemView& list, const QModelIndex& source);

}  // namespace guicommon
