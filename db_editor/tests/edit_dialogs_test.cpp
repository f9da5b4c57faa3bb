// The edit dialogs on their own: the orbit shown as an angle and a side and
// back, the checks on OK with their messages, the titles and the fields
// that cannot be typed in.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QSpinBox>

#include "db_editor/edit_dialogs.h"
#include "gui_common/test_support/window_test_support.h"
#include "platform/scripted_prompter.h"

namespace {

using dabra::CEditChannelDlg;
using dabra::CEditSatelliteDlg;
using dabra::CEditTransponderDlg;
using dabra::CFindChannelDlg;

// A short alias for looking up a named child widget of a given type.
template <class Widget>
Widget* Field(QDialog& dialog, const char* name) {
  return guicommon::testing::Child<Widget>(dialog, name);
}

// Presses OK: true when the dialog closed with OK.
bool PressOk(QDialog& dialog) {
  // The result is reset first. An accept() whose check refuses to close leaves Rejected, so the
  // return value reports the refusal.
  dialog.setResult(QDialog::Rejected);
  dialog.accept();
  return dialog.result() == QDialog::Accepted;
}

TEST(EditDialogs, TheSatelliteDialogShowsTheOrbitAsAngleAndSideAndGivesItBack) {
  const struct {
    int orbit;
    QString angle;
    QString side;
  } cases[] = {{192, "19.2", "E"}, {3300, "30", "W"}, {1800, "180", "E"}, {1801, "179.9", "W"}, {0, "0", "E"}};
  platform::ScriptedPrompter prompter;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.orbit);
    CEditSatelliteDlg dialog(prompter);
    dialog.SetOrbit(c.orbit);
    EXPECT_EQ(Field<QLineEdit>(dialog, "EditAngle")->text(), c.angle);
    EXPECT_EQ(Field<QComboBox>(dialog, "ComboEastWest")->currentText(), c.side);
    // OK turns the angle and side back into the same orbit value.
    ASSERT_TRUE(PressOk(dialog));
    EXPECT_EQ(dialog.Orbit(), c.orbit);
  }
  // 180 west is the same place as 180 east.
  CEditSatelliteDlg dialog(prompter);
  Field<QLineEdit>(dialog, "EditAngle")->setText("180");
  Field<QComboBox>(dialog, "ComboEastWest")->setCurrentIndex(1);
  // Index 1 is west. 180 W and 180 E both give 1800.
  ASSERT_TRUE(PressOk(dialog));
  EXPECT_EQ(dialog.Orbit(), 1800);
  EXPECT_TRUE(prompter.messages().empty());
}

TEST(EditDialogs, OkRefusesWhatIsOutOfRangeWithTheMessageAndKeepsTheDialogOpen) {
  using Fill = std::function<void(QDialog&)>;
  const auto text = [](const char* field, const char* value) {
    return Fill([=](QDialog& dialog) { Field<QLineEdit>(dialog, field)->setText(value); });
  };
  const auto spin = [](const char* field, int value) {
    return Fill([=](QDialog& dialog) { Field<QSpinBox>(dialog, field)->setValue(value); });
  };
  const auto satellite = [](platform::Prompter& p) { return std::unique_ptr<QDialog>(new CEditSatelliteDlg(p)); };
  const auto transponder = [](platform::Prompter& p) { return std::unique_ptr<QDialog>(new CEditTransponderDlg(p)); };
  const auto channel = [](platform::Prompter& p) {
    auto dialog = std::make_unique<CEditChannelDlg>(p);
    // Add mode for a TV channel, so that every PID and the service id field are editable.
    dialog->SetFlags(true, false);
    // Every value is in range, so each case fails only on the field it fills.
    dialog->SetValues({"Name", "", "", "", 8191, 8191, 8191, 8191});
    return std::unique_ptr<QDialog>(dialog.release());
  };
  const struct {
    const char* what;
    std::function<std::unique_ptr<QDialog>(platform::Prompter&)> make;
    Fill fill;
    std::string message;  // "" when OK is accepted
  } cases[] = {
      {"angle above 180", satellite, text("EditAngle", "180.5"), "Please enter a number between -180 and 180."},
      {"angle not a number", satellite, text("EditAngle", "east"), "Please enter a number."},
      {"angle at the limit", satellite, text("EditAngle", "-180"), ""},
      {"frequency below", transponder, spin("EditFrequency", 2999), "Please enter an integer between 3000 and 14000."},
      {"frequency above", transponder, spin("EditFrequency", 14001), "Please enter an integer between 3000 and 14000."},
      {"frequency at the limit", transponder, spin("EditFrequency", 14000), ""},
      {"symbol rate below", transponder, spin("EditSymbolRate", 999),
       "Please enter an integer between 1000 and 45000."},
      {"symbol rate above", transponder, spin("EditSymbolRate", 45001),
       "Please enter an integer between 1000 and 45000."},
      {"symbol rate at the limit", transponder, spin("EditSymbolRate", 45000), ""},
      {"audio PID 0", channel, text("EditAudioPid", "0"), "Please enter an integer between 1 and 8191."},
      {"PCR PID not a number", channel, text("EditPcrPid", "1a"), "Please enter an integer."},
      {"video PID above", channel, text("EditVideoPid", "8192"), "Please enter an integer between 1 and 8191."},
      {"service id above", channel, text("EditSid", "65536"), "Please enter an integer between 0 and 65535."},
      {"service id 0", channel, text("EditSid", "0"), ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    platform::ScriptedPrompter prompter;
    std::unique_ptr<QDialog> dialog = c.make(prompter);
    c.fill(*dialog);
    // Each case has its own prompter. A refused OK shows exactly its one message, and a limit
    // value is accepted with no message.
    EXPECT_EQ(PressOk(*dialog), c.message.empty());
    const std::vector<std::string> shown = prompter.messages();
    EXPECT_EQ(shown, c.message.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.message});
  }
}

TEST(EditDialogs, TheTransponderSpinsReachFarBeyondWhatOkAccepts) {
  platform::ScriptedPrompter prompter;
  CEditTransponderDlg dialog(prompter);
  // The spin boxes allow huge values, so an out-of-range number reaches OK and gets the message,
  // instead of being clamped as it is typed.
  EXPECT_EQ(Field<QSpinBox>(dialog, "EditFrequency")->maximum(), 1000000000);
  EXPECT_EQ(Field<QSpinBox>(dialog, "EditSymbolRate")->maximum(), 100000000);
  // Both spins start at the lowest value OK accepts.
  EXPECT_EQ(Field<QSpinBox>(dialog, "EditFrequency")->value(), 3000);
  EXPECT_EQ(Field<QSpinBox>(dialog, "EditSymbolRate")->value(), 1000);
  EXPECT_EQ(dialog.windowTitle(), "Edit Transponder");
  dialog.SetAddFlag(true);
  EXPECT_EQ(dialog.windowTitle(), "Add Transponder");
  // Only choosing an entry changes the polarisation, not typing.
  Field<QComboBox>(dialog, "ComboPolarity")->setEditText("Horizontal");
  ASSERT_TRUE(PressOk(dialog));
  EXPECT_EQ(dialog.Polarisation(), 0);
}

TEST(EditDialogs, TheChannelDialogsTitleAndLockedFieldsFollowItsFlags) {
  const struct {
    bool add, radio;
    QString title;
    bool sidEnabled, videoEnabled;
  } cases[] = {
      {true, true, "Add Radio Channel", true, false},
      {true, false, "Add TV Channel", true, true},
      {false, true, "Edit Radio Channel", false, false},
      {false, false, "Edit TV Channel", false, true},
  };
  platform::ScriptedPrompter prompter;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.title.toStdString());
    CEditChannelDlg dialog(prompter);
    // Radio disables the video PID field, and edit mode disables the service id field.
    dialog.SetFlags(c.add, c.radio);
    dialog.SetValues({"Name", "Sat", "Tp", "Net", 100, 101, 102, 7});
    EXPECT_EQ(dialog.windowTitle(), c.title);
    EXPECT_EQ(Field<QLineEdit>(dialog, "EditSid")->isEnabled(), c.sidEnabled);
    EXPECT_EQ(Field<QLineEdit>(dialog, "EditVideoPid")->isEnabled(), c.videoEnabled);
    ASSERT_TRUE(PressOk(dialog));
    // Disabled fields still give back the values they were set to.
    EXPECT_EQ(dialog.values().videoPid, 100);
    EXPECT_EQ(dialog.values().serviceId, 7);
  }
}

// The name fields take what the engine keeps, so nothing typed is lost.
TEST(EditDialogs, TextFieldsTakeNoMoreThanTheirLimit) {
  platform::ScriptedPrompter prompter;
  CEditChannelDlg channel(prompter);
  // The channel name keeps 19 characters.
  Field<QLineEdit>(channel, "EditChannelName")->setText(QString(30, 'x'));
  EXPECT_EQ(Field<QLineEdit>(channel, "EditChannelName")->text().size(), 19);
  CEditSatelliteDlg satellite(prompter);
  satellite.SetName("A name of twenty chars");
  // The satellite name is cut to 11 characters even when set from code.
  EXPECT_EQ(Field<QLineEdit>(satellite, "EditSatName")->text(), "A name of t");
  CFindChannelDlg find(prompter);
  Field<QLineEdit>(find, "EditFindName")->setText(QString(40, 'y'));
  ASSERT_TRUE(PressOk(find));
  // The search text keeps at most 32 characters.
  EXPECT_EQ(find.Text().size(), 32);
  // The find dialog has no Cancel button under that name.
  EXPECT_EQ(find.findChild<QWidget*>("ButtonCancel"), nullptr);
}

}  // namespace
