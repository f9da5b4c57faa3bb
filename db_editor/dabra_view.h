// The database editor's view: the whole database in eight lists at once,
// satellites, transponders, TV and radio channels above, networks, CAS
// systems and the TV and radio favourite groups below. A click in one list
// colours the related rows of the others; a click on the satellite heading
// switches the satellites between the default and the orbit order.
//
// The view reads the engine only through its operations and keeps no copy:
// every row holds the slot (or display position) of its record.
#pragma once

#include <QWidget>
#include <array>
#include <functional>

#include "db_editor/child_resizer.h"
#include "db_editor/colour_list_ctrl.h"
#include "db_editor/colours.h"
#include "db_engine/database_lists.h"
#include "gui_common/dialog_runner.h"

class QDialog;

namespace platform {
class Profile;
}

namespace guicommon {
class FilterBox;
}

namespace dabra {

class CDabraDoc;
using vrx::dblists::LinkKind;

inline constexpr const char* kHeadingSatelliteDefault = "Satellite [Default]";
inline constexpr const char* kHeadingSatellitePosition = "Satellite [Position]";
// Why a sorted channel list refuses a move.
inline constexpr const char* kMoveNeedsReceiverOrder =
    "Channels move only in the receiver's order: click the \"No.\" heading first";

class CDabraView : public QWidget {
  Q_OBJECT

 public:
  CDabraView(CDabraDoc& document, platform::Profile& profile, QWidget* parent = nullptr,
             guicommon::DialogRunner runDialog = guicommon::ExecDialog);

  CColourListCtrl& List(ListKind kind) const { return *lists_[size_t(kind)]; }

  // After every New and Open: the first time also sets the lists up and
  // marks an untitled document modified (never one opened from a file);
  // then refills every list.
  void OnInitialUpdate();
  // Rebuilds every list from the database and forgets the last click.
  void RefreshAll();
  // RefreshAll after an undo or redo: each list's current row stays where
  // the list still has that row.
  void RefreshKeepingCurrent();
  // Colours the rows related to the last clicked item.
  void ShowRelated();
  // Default order <-> orbit order of the satellite list.
  void ToggleSatelliteOrder();

  // A click on a row of a list, as the user makes it.
  void OnRowClicked(ListKind kind, int row);

  // --- filter boxes and Details (dabra_view_filter.cpp)
  // The filter box above a channel or favourite list (nullptr for the
  // others); hidden until Ctrl+F shows it.
  guicommon::FilterBox* FilterBox(ListKind kind) const { return filterBoxes_[size_t(kind)]; }
  // Ctrl+F: the box of the list that has the focus, or the TV list's.
  void FocusFilter();
  // The list's box shows `text`, which filters the list.
  void SetFilter(ListKind kind, const QString& text);
  // "N of M channels" for the list filtered last, "" while none is.
  QString FilterCountText() const;
  // View > Details on the channel lists.
  void SetDetails(bool on);
  bool details() const { return details_; }
  // False, and the status bar says why, when the list is sorted by a
  // Details column: moves need the receiver's order.
  bool MayMoveChannels(const CColourListCtrl& list);

  // Menu commands handled by the view.
  void OnResetDatabase();
  void OnColourConfiguration();

  // Another way to run the dialogs from now on (a test's next step).
  void setDialogRunner(guicommon::DialogRunner runner) { runDialog_ = std::move(runner); }

  LinkKind linkKind() const { return linkKind_; }
  bool initialised() const { return initialised_; }
  bool satelliteOrderFlag() const { return satelliteOrder_ != 0; }
  // The rows last clicked in the bottom lists; the membership commands of
  // the channel lists act on them.
  int32_t linkedCas() const { return linkedCas_; }
  int32_t linkedNetwork() const { return linkedNetwork_; }
  int32_t linkedTvGroup() const { return linkedTvGroup_; }
  int32_t linkedRadioGroup() const { return linkedRadioGroup_; }
  const guicommon::DialogRunner& dialogRunner() const { return runDialog_; }

  // The size of the form the lists are placed on; the window starts there.
  // It is the form's layout, widened where the lists' font needs it so that
  // every row of the factory database is shown whole.
  QSize FormSize() const;
  QSize sizeHint() const override { return FormSize(); }
  // The column width for a view `clientWidth` pixels wide.
  int ColumnWidthFor(int clientWidth) const;

 signals:
  // The list commands take these up: a double click asks to edit the row's
  // record (`tvSource` as the list's IsTvList); a name edited in place asks
  // to rename it.
  void editRequested(ListKind kind, int row, int tvSource);
  void renameRequested(ListKind kind, int row, const QString& name);
  // A text for the status bar's message pane, and the filter count changed.
  void statusText(const QString& text);
  void filterCountChanged();

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void BuildLists();
  void BuildFilterBoxes();
  // The boxes shown take the top of their lists' places.
  void PlaceFilterBoxes();
  void Relayout();
  void SetUpLists();
  void FillSatellites();
  void FitWholeRows();
  void ScrollToCurrent();
  void ApplyColumnWidth();
  ColourValue Colour(ColourKey key) const;
  ColourKey ColourKeyOf(ListKind kind) const;
  void MarkChannelLists(const vrx::dblists::Relation& relation);
  // The width a list's row needs to show its text whole (picture and
  // margins included), for the widest row of the factory database.
  int WidestFactoryRow() const;

  CDabraDoc& document_;
  platform::Profile& profile_;
  std::array<CColourListCtrl*, 8> lists_{};
  CChildResizer resizer_;
  guicommon::DialogRunner runDialog_;

  LinkKind linkKind_ = LinkKind::None;
  int32_t linkedSatellite_ = 0;
  int32_t linkedTransponder_ = 0;
  int32_t linkedCas_ = 0;
  int32_t linkedNetwork_ = 0;
  int32_t linkedTvGroup_ = 0;
  int32_t linkedRadioGroup_ = 0;
  int satelliteOrder_ = 0;
  bool initialised_ = false;
  bool firstUpdateDone_ = false;
  std::array<guicommon::FilterBox*, 8> filterBoxes_{};
  ListKind lastFiltered_ = ListKind::Tv;
  bool details_ = false;
};

}  // namespace dabra
