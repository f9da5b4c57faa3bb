/*
 * Connects the shared duplicates dialog to the engine and the channel lists. search asks the
 * engine for duplicate groups, keeps them and turns them into display rows. choose maps a picked
 * group and member back to that channel's row in the TV or radio list. keepFirst deletes every
 * channel after the first of each group as one undo step. search and choose share one vector of
 * groups, so choose always refers to what the latest search returned.
 */
#include "db_editor/find_duplicates.h"

#include <memory>
#include <unordered_set>

#include "db_editor/dabra_view.h"
#include "db_editor/main_frame.h"
#include "db_editor/undo_history.h"
#include "db_engine/duplicates.h"
#include "db_engine/vrx_edit.h"
#include "gui_common/duplicates_dialog.h"
#include "gui_common/latin1_text.h"

namespace dabra {

namespace {

namespace dup = vrx::duplicates;

CColourListCtrl& ListOf(CDabraView& view, bool tv) { return view.List(tv ? ListKind::Tv : ListKind::Radio); }

// A linear scan for the row whose item data is the slot. -1 when no row holds it, and then choose
// selects nothing.
int RowOfSlot(const RecordListModel& model, int32_t slot) {
  for (int row = 0; row < model.rowCount(); ++row)
    if (model.ItemData(row) == slot) return row;
  return -1;
}

// Each channel becomes a row with its list name and number, such as a TV list's name followed by
// 12, then its name and satellite converted from Latin-1.
std::vector<guicommon::DuplicateRows> Rows(const std::vector<dup::Group>& groups) {
  std::vector<guicommon::DuplicateRows> out;
  for (const dup::Group& group : groups) {
    guicommon::DuplicateRows rows{group.reason, {}};
    for (const dup::Channel& channel : group.channels)
      rows.channels.push_back({QString("%1 %2").arg(dup::listName(channel.tv)).arg(channel.number),
                               guicommon::FromLatin1(channel.name), guicommon::FromLatin1(channel.satellite)});
    out.push_back(std::move(rows));
  }
  return out;
}

}  // namespace

void FindDuplicates(CDabraView& view, CUndoHistory& history, platform::Prompter& prompter, QWidget* parent) {
  // The groups the dialog shows, for the channel chosen in them.
  auto shown = std::make_shared<std::vector<dup::Group>>();
  guicommon::DuplicatesDialog::Actions actions;
  actions.search = [shown] {
    *shown = dup::findDuplicates();
    return Rows(*shown);
  };
  actions.choose = [shown, &view](int group, int member) {
    // The indices refer to the latest search's groups; at() throws if they are outside them.
    const dup::Channel& channel = shown->at(size_t(group)).channels.at(size_t(member));
    CColourListCtrl& list = ListOf(view, channel.tv);
    const int row = RowOfSlot(list.Model(), channel.slot);
    if (row >= 0) guicommon::SelectShownRow(list, list.Model().index(row));
  };
  // Only the deleted rows go, as with the channel lists' Delete; the other
  // lists keep their rows and colours.
  actions.keepFirst = [&view, &history] {
    history.Perform("Delete Duplicates", [&] {
      // The slots are taken inside Perform, so the row removal and the engine deletes belong to
      // one undo step.
      const std::vector<int32_t> doomed = dup::slotsBeyondFirst();
      const std::unordered_set<int32_t> gone(doomed.begin(), doomed.end());
      for (const bool tv : {true, false}) {
        RecordListModel& model = ListOf(view, tv).Model();
        // Rows are walked from the end, so removing one doesn't shift rows not yet visited.
        for (int row = model.rowCount() - 1; row >= 0; --row)
          if (gone.contains(model.ItemData(row))) model.RemoveRow(row);
      }
      for (const int32_t slot : doomed) vrx::VRX_DeleteChannel(slot, 0);
    });
  };
  guicommon::FindDuplicates(std::move(actions), prompter, kApplicationTitle, view.dialogRunner(), parent);
}

}  // namespace dabra
