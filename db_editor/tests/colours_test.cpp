// The colour settings: the Configuration dialog over the profile, the
// picker's pop-up grid with the pointer and the keys, and the lists redrawn.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>

#include "db_editor/colour_config_dlg.h"
#include "db_editor/colour_picker.h"
#include "db_editor/dabra_doc.h"
#include "db_editor/dabra_view.h"
#include "db_engine/test_support/engine_fixture.h"
#include "platform/profile.h"

namespace {

using namespace vrx;  // the engine's operations by their names

using dabra::CColourPicker;
using dabra::ColourKey;
using dabra::ColourValue;
using dabra::kAutomatic;
using dabra::kAutomaticBox;
using dabra::kCustomBox;

// NavigateGrid treats the 40 boxes, the "More Colors..." box and the "Automatic" box as one ring
// in the order 0..39, custom, automatic, then back to 0. Right and Down go forward along that ring
// and Left and Up go back, skipping a text box that is absent. Up and Down stay inside the grid
// while the row allows it.
TEST(ColourGridNavigation, ArrowKeysMoveThroughTheGridAndTheTextBoxes) {
  // The last box of 40. Its index does not depend on the column count.
  const int last = 39;
  const struct {
    int from;
    Qt::Key key;
    bool automatic, custom;
    int to;
  } cases[] = {
      {0, Qt::Key_Right, true, true, 1},
      {7, Qt::Key_Right, true, true, 8},  // last column to the next row
      {last, Qt::Key_Right, true, true, kCustomBox},
      {last, Qt::Key_Right, true, false, kAutomaticBox},
      {last, Qt::Key_Right, false, false, 0},
      {kAutomaticBox, Qt::Key_Right, true, true, 0},
      {kCustomBox, Qt::Key_Right, true, true, kAutomaticBox},
      {kCustomBox, Qt::Key_Right, false, true, 0},
      {8, Qt::Key_Left, true, true, 7},
      {0, Qt::Key_Left, true, true, kAutomaticBox},
      {0, Qt::Key_Left, false, true, kCustomBox},
      {0, Qt::Key_Left, false, false, last},
      {kAutomaticBox, Qt::Key_Left, true, true, kCustomBox},
      {kAutomaticBox, Qt::Key_Left, true, false, last},
      {kCustomBox, Qt::Key_Left, true, true, last},
      {9, Qt::Key_Up, true, true, 1},
      {3, Qt::Key_Up, true, true, kAutomaticBox},
      {3, Qt::Key_Up, false, true, kCustomBox},
      {3, Qt::Key_Up, false, false, last},
      {kAutomaticBox, Qt::Key_Up, true, true, kCustomBox},
      {kCustomBox, Qt::Key_Up, true, true, last},
      {3, Qt::Key_Down, true, true, 11},
      {35, Qt::Key_Down, true, true, kCustomBox},
      {35, Qt::Key_Down, true, false, kAutomaticBox},
      {35, Qt::Key_Down, false, false, 0},
      {kCustomBox, Qt::Key_Down, true, true, kAutomaticBox},
      {kCustomBox, Qt::Key_Down, false, true, 0},
      {kAutomaticBox, Qt::Key_Down, true, true, 0},
  };
  // 40 boxes in 8 columns make five rows. Down from box 3 is 3 + 8 = 11, and Down from 35 in the
  // bottom row leaves the grid for the first text box present.
  for (const auto& c : cases)
    EXPECT_EQ(dabra::NavigateGrid(c.from, c.key, 40, 8, c.automatic, c.custom), c.to)
        << "from " << c.from << " key " << c.key << " auto " << c.automatic << " custom " << c.custom;
}

TEST(ColourTable, NamedColoursAndTheDefaultsAgree) {
  // Colour values keep red in the low byte. The table's second entry is therefore 0x002AA5, with
  // red 0xA5 and blue 0x00.
  EXPECT_EQ(dabra::kNamedColours[1].value, 0x002AA5u);  // Brown, red in the low byte
  const std::pair<ColourKey, const char*> defaults[] = {
      {ColourKey::Sat, "Brown"},        {ColourKey::Tp, "Blue"},     {ColourKey::Ch, "Light blue"},
      {ColourKey::Cas, "Bright green"}, {ColourKey::Network, "Red"}, {ColourKey::Favourite, "Violet"}};
  for (const auto& [key, name] : defaults) {
    // NamedColourIndex searches the table for the exact value and gives a negative index when
    // there is none. The assertion stops the name lookup from indexing with it.
    const int index = dabra::NamedColourIndex(dabra::SettingOf(key).defaultValue);
    ASSERT_GE(index, 0);
    EXPECT_STREQ(dabra::kNamedColours[size_t(index)].name, name);
  }
  // ToQColor reverses the byte order. 0x002AA5 gives red 0xA5 = 165, green 0x2A = 42 and blue 0.
  EXPECT_EQ(dabra::ToQColor(0x002AA5), QColor(165, 42, 0));
  // Automatic has no RGB, so it converts to an invalid QColor. The lists later read that as "no
  // foreground colour".
  EXPECT_FALSE(dabra::ToQColor(kAutomatic).isValid());
}

// The pointer moved over the grid with no button down. Sent straight to the
// window: the offscreen platform moves no real pointer.
void MoveTo(QWidget* widget, QPoint point) {
  // Both button arguments are NoButton, so the grid sees a hover and not a drag. The global
  // position is derived so that both coordinates agree.
  QMouseEvent move(QEvent::MouseMove, point, widget->mapToGlobal(point), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(widget, &move);
}

class PickerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Only the width is fixed, so the caption and the arrow have room. The picker is shown because
    // the mouse clicks and grab() below need a visible widget.
    picker.resize(140, picker.height());
    picker.show();
  }
  // The colour is set before the click, so the pop-up opens with that colour marked. The EXPECT
  // catches a click that failed to open it before popup() is used.
  dabra::CColourGridPopup* open(ColourValue colour) {
    picker.SetColour(colour);
    QTest::mouseClick(&picker, Qt::LeftButton);
    EXPECT_TRUE(picker.popupOpen());
    return picker.popup();
  }
  // The caption the picker draws. The caption-pixel test below depends on it being non-empty.
  CColourPicker picker{"Satellite"};
};

TEST_F(PickerTest, ThePopUpMarksTheStartingColour) {
  // One case for each way a colour maps to a box: a table colour to its own index, automatic to
  // the automatic box, and any value not in the table to the custom box.
  const std::pair<ColourValue, int> cases[] = {
      {dabra::kNamedColours[13].value, 13}, {kAutomatic, kAutomaticBox}, {dabra::ColourRef(1, 2, 3), kCustomBox}};
  for (const auto& [colour, box] : cases) {
    auto* grid = open(colour);
    EXPECT_EQ(grid->chosenBox(), box);
    // Each pop-up is closed before the next open(), which clicks the picker again.
    QTest::keyClick(grid, Qt::Key_Escape);
  }
}

TEST_F(PickerTest, KeysMoveAndEnterTakesTheColour) {
  QSignalSpy accepted(&picker, &CColourPicker::colourAccepted);
  auto* grid = open(dabra::kNamedColours[0].value);
  // From box 0, Right gives box 1 and Down adds a row of 8, so Return takes box 9.
  QTest::keyClick(grid, Qt::Key_Right);
  QTest::keyClick(grid, Qt::Key_Down);
  QTest::keyClick(grid, Qt::Key_Return);
  EXPECT_FALSE(picker.popupOpen());
  EXPECT_EQ(picker.GetColour(), dabra::kNamedColours[9].value);
  // Exactly one accept signal for one Return. The pop-up closes when a colour is taken.
  ASSERT_EQ(accepted.count(), 1);

  // Up from the first row reaches "Automatic".
  grid = open(dabra::kNamedColours[2].value);
  // Box 2 is in the first row and the automatic box is present, so Up lands on it. Space accepts
  // just as Return does.
  QTest::keyClick(grid, Qt::Key_Up);
  QTest::keyClick(grid, Qt::Key_Space);
  EXPECT_EQ(picker.GetColour(), kAutomatic);
}

TEST_F(PickerTest, EscapeAndClosingFromOutsideCancelWithTheStartingColour) {
  QSignalSpy cancelled(&picker, &CColourPicker::colourCancelled);
  const ColourValue start = dabra::kNamedColours[5].value;
  auto* grid = open(start);
  // The move changes only the marked box. Escape then puts back the colour the pop-up opened with.
  QTest::keyClick(grid, Qt::Key_Right);
  QTest::keyClick(grid, Qt::Key_Escape);
  EXPECT_EQ(picker.GetColour(), start);

  // A click outside a pop-up closes it.
  grid = open(start);
  QTest::keyClick(grid, Qt::Key_Right);
  // close() here stands for a click outside the pop-up. It cancels the same way as Escape, so the
  // signal fires once for each path, two in all.
  grid->close();
  EXPECT_EQ(picker.GetColour(), start);
  EXPECT_FALSE(picker.popupOpen());
  EXPECT_EQ(cancelled.count(), 2);
}

TEST_F(PickerTest, ThePointerHoversAndReleasingInsideTakesTheColour) {
  auto* grid = open(kAutomatic);
  // Box 16 is the red entry of the table. Its centre is used both for the tooltip and as the
  // pointer position.
  const QPoint red = grid->BoxRect(16).center();
  EXPECT_EQ(grid->ToolTipAt(red), "Red");
  EXPECT_EQ(grid->ToolTipAt(grid->BoxRect(39).center()), "White");
  // The text boxes have no tooltip, only the colour boxes do.
  EXPECT_TRUE(grid->ToolTipAt(grid->BoxRect(kAutomaticBox).center()).isEmpty());
  MoveTo(grid, red);
  EXPECT_EQ(grid->hoveredBox(), 16);
  // Releasing the button over a box takes its colour, even though no press was sent to the grid.
  QTest::mouseRelease(grid, Qt::LeftButton, {}, red);
  EXPECT_EQ(picker.GetColour(), dabra::ColourRef(255, 0, 0));
}

TEST_F(PickerTest, MoreColorsAsksForAnyColourAndItsCancelKeepsTheStart) {
  const ColourValue start = dabra::kNamedColours[3].value;
  const ColourValue custom = dabra::ColourRef(1, 2, 3);
  std::vector<ColourValue> asked;
  std::optional<ColourValue> answer = custom;
  // The chooser receives the colour the pop-up opened with. It returns nothing to mean the user
  // cancelled.
  picker.setCustomColourChooser([&](ColourValue from) {
    asked.push_back(from);
    return answer;
  });
  auto* grid = open(start);
  // From box 3 the four Downs visit 11, 19, 27 and 35, which is the bottom row.
  for (int i = 0; i < 4; ++i) QTest::keyClick(grid, Qt::Key_Down);  // row 0 to 4, then "More Colors..."
  QTest::keyClick(grid, Qt::Key_Down);
  EXPECT_EQ(grid->hoveredBox(), kCustomBox);
  // Accepting the custom box hands the choice to the chooser, and its answer becomes the colour.
  QTest::keyClick(grid, Qt::Key_Return);
  EXPECT_EQ(picker.GetColour(), custom);

  // An empty answer leaves the starting colour in place, just as Escape does.
  answer = std::nullopt;
  grid = open(start);
  MoveTo(grid, grid->BoxRect(kCustomBox).center());
  EXPECT_EQ(grid->hoveredBox(), kCustomBox);
  QTest::mouseRelease(grid, Qt::LeftButton, {}, grid->BoxRect(kCustomBox).center());
  EXPECT_EQ(picker.GetColour(), start);
  // Both runs start from `start`, so the chooser sees the same colour twice.
  EXPECT_EQ(asked, (std::vector<ColourValue>{start, start}));
}

// A caption must be readable on its button's colour: white on the dark
// defaults (blue, violet, brown), black on the light ones.
TEST(ColourCaption, BlackOrWhiteByContrastWithTheColour) {
  const QColor black(Qt::black), white(Qt::white);
  const struct {
    const char* name;
    ColourValue colour;
    QColor caption;
  } cases[] = {
      {"Blue, the transponders' default", 0xFF0000, white},
      {"Violet, the favourites' default", 0x800080, white},
      {"Brown, the satellites' default", 0x002AA5, white},
      {"Light blue, the channels' default", 0xC09E7D, black},
      {"Bright green, the CAS default", 0x00FF00, black},
      {"Red, the networks' default", 0x0000FF, black},
      {"Black", dabra::ColourRef(0, 0, 0), white},
      {"White", dabra::ColourRef(255, 255, 255), black},
      {"Dark blue", dabra::ColourRef(0, 0, 139), white},
      {"Plum", dabra::ColourRef(72, 0, 72), white},
      {"Grey - 50", dabra::ColourRef(127, 127, 127), black},
      {"Yellow", dabra::ColourRef(255, 255, 0), black},
      {"Dark grey", dabra::ColourRef(40, 40, 40), white},
      {"Pale blue", dabra::ColourRef(104, 131, 139), black},
  };
  // Colour values are read through ToQColor, so 0xFF0000 is blue and 0x0000FF is red. The expected
  // caption is reached by way of that conversion.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(dabra::CaptionColourOn(dabra::ToQColor(c.colour)), c.caption);
  }
}

// Light and dark pixels where a picker draws its colour and its caption.
struct CaptionPixels {
  int light = 0, dark = 0;
};
// grab() paints the picker as it is now. The counts below therefore reflect the last SetColour.
CaptionPixels PixelsOfColourArea(CColourPicker& picker) {
  const QImage image = picker.grab().toImage();
  CaptionPixels pixels;
  // Inside the sunken edge, left of the drop-down arrow.
  for (int y = 4; y < image.height() - 4; ++y) {
    // The 4-pixel margin skips the sunken edge, and the right 30% skips the drop-down arrow. Only
    // the colour fill and the caption are left.
    for (int x = 4; x < image.width() * 7 / 10; ++x) {
      // Pixels with qGray between 20 and 200 fall into neither count. qGray weights red, green and
      // blue as 11, 16 and 5 over 32, so pure blue gives 255 * 5 / 32 = 39, which counts as
      // neither.
      const int grey = qGray(image.pixel(x, y));
      pixels.light += grey > 200;
      pixels.dark += grey < 20;
    }
  }
  return pixels;
}

TEST_F(PickerTest, TheCaptionIsDrawnInTheColourThatReadsOnTheButton) {
  picker.SetColour(dabra::SettingOf(ColourKey::Tp).defaultValue);  // blue
  const CaptionPixels onBlue = PixelsOfColourArea(picker);
  // The blue fill is neither light nor dark, so any light pixels come from a white caption. Zero
  // dark pixels rules out a black one.
  EXPECT_GT(onBlue.light, 20);
  EXPECT_EQ(onBlue.dark, 0);
  picker.SetColour(dabra::SettingOf(ColourKey::Ch).defaultValue);  // light blue
  const CaptionPixels onLightBlue = PixelsOfColourArea(picker);
  // The light-blue fill gives qGray 151, so only a black caption can produce dark pixels here.
  EXPECT_GT(onLightBlue.dark, 20);
  EXPECT_EQ(onLightBlue.light, 0);
}

// The dialog through the view's command, with the profile in memory.
class ColourConfigurationTest : public vrx::test::BlankEngineTest {
 protected:
  void SetUp() override {
    BlankEngineTest::SetUp();
    // One satellite, transponder and TV channel, so that each list has a row 0 whose colour can be
    // read.
    const int sat = addSatellite(192, "East");
    addTv(sat, addTransponder(sat, 12000000), "Tv", 1);
    // The view reads and writes colours through `profile`, which lives only in memory, so nothing
    // reaches a real profile.
    view = std::make_unique<dabra::CDabraView>(document, profile);
    view->OnInitialUpdate();
  }

  // Runs the command; `fill` works the dialog, which then ends as it says.
  void Configure(const std::function<int(dabra::CColourConfigDlg&)>& fill) {
    // The runner replaces the modal run. The dialog the command opens is handed to `fill` as the
    // colour dialog, and the int `fill` returns becomes its result.
    view->setDialogRunner([&](QDialog& dialog) { return fill(static_cast<dabra::CColourConfigDlg&>(dialog)); });
    view->OnColourConfiguration();
  }

  dabra::CDabraDoc document;
  platform::MemoryProfile profile;
  std::unique_ptr<dabra::CDabraView> view;
};

TEST_F(ColourConfigurationTest, TheDialogShowsTheDefaultsInItsOrderAndCancelStoresNothing) {
  Configure([](dabra::CColourConfigDlg& dialog) -> int {
    EXPECT_EQ(dialog.windowTitle(), "Configuration");
    const struct {
      const char* objectName;
      const char* caption;
      const char* colour;
    } shown[] = {{"PickerSatellite", "Satellite", "Brown"},  {"PickerTransponder", "Transponder", "Blue"},
                 {"PickerChannel", "Channel", "Light blue"}, {"PickerNetwork", "Network", "Red"},
                 {"PickerCas", "CAS", "Bright green"},       {"PickerFavourite", "Favorate", "Violet"}};
    // Starts below any real y, so the first picker always passes the ordering check.
    int lastY = -1;
    for (const auto& c : shown) {
      auto* picker = dialog.findChild<CColourPicker*>(c.objectName);
      EXPECT_NE(picker, nullptr) << c.objectName;
      // A missing picker is reported, and the other entries are still checked.
      if (!picker) continue;
      EXPECT_EQ(picker->text(), c.caption);
      const int named = dabra::NamedColourIndex(picker->GetColour());
      EXPECT_GE(named, 0) << c.caption;
      if (named < 0) continue;
      EXPECT_STREQ(dabra::kNamedColours[size_t(named)].name, c.colour);
      // Pickers must be laid out top to bottom in this array's order.
      EXPECT_GT(picker->y(), lastY);  // top to bottom in this order
      lastY = picker->y();
    }
    return int(QDialog::Rejected);
  });
  // A rejected dialog writes no key. The satellite key is checked as a sample.
  EXPECT_FALSE(profile.contains("Dabra", "Color Sat"));
}

TEST_F(ColourConfigurationTest, OkStoresAllSixAndTheListsTakeTheColoursAtOnce) {
  // A value already stored in the profile is what the dialog starts from, instead of the default.
  profile.writeInt("Dabra", "Color TP", int(dabra::ColourRef(1, 2, 3)));
  document.SetModifiedFlag(false);
  Configure([](dabra::CColourConfigDlg& dialog) -> int {
    EXPECT_EQ(dialog.Colour(ColourKey::Tp), dabra::ColourRef(1, 2, 3));
    dialog.Picker(ColourKey::Ch).SetColour(kAutomatic);
    return int(QDialog::Accepted);
  });
  // OK writes every setting, including those left at their stored value or default.
  for (const auto& setting : dabra::kColourSettings) EXPECT_TRUE(profile.contains("Dabra", setting.profileKey));
  // Automatic goes into the profile as this value, so a later read can tell it apart from any RGB
  // value.
  EXPECT_EQ(profile.getInt("Dabra", "Color Ch", 0), int(0xFF000000u));
  EXPECT_EQ(profile.getInt("Dabra", "Color TP", 0), int(dabra::ColourRef(1, 2, 3)));

  // The channel setting drives the TV list's normal and highlight colours. After it was set to
  // automatic, both report automatic.
  auto& tv = view->List(dabra::ListKind::Tv);
  EXPECT_EQ(tv.HighlightColour(), kAutomatic);
  EXPECT_EQ(tv.NormalColour(), kAutomatic);
  // With automatic, the model gives no foreground colour, so the list uses its default.
  EXPECT_FALSE(tv.Model().index(0).data(Qt::ForegroundRole).isValid());
  // The transponder list takes the stored RGB straight away, without a reload.
  EXPECT_EQ(view->List(dabra::ListKind::Transponders).Model().index(0).data(Qt::ForegroundRole).value<QColor>(),
            QColor(1, 2, 3));
  EXPECT_FALSE(document.IsModified());
}

}  // namespace
