// The satellite dialog driven through its object names, shown without a
// modal loop.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

#include "gui_common/test_support/window_test_support.h"
#include "platform/scripted_prompter.h"
#include "settings_editor/satellite_dialog.h"
#include "settings_store/satellite_store.h"

namespace {

using sattune::TSatelliteDlg;

// Fixture that builds one TSatelliteDlg on a ScriptedPrompter and reaches its widgets by object
// name, so each test works the controls as a user would, without running the dialog's modal loop.
class TSatelliteDlgTest : public ::testing::Test {
 protected:
  template <class T>
  T* find(const char* name) {
    // Looks the child up in the dialog by type and object name; every test here depends on these
    // names matching the dialog's widgets.
    return guicommon::testing::Child<T>(dialog, name);
  }
  // Enabled state of motor position, DiSEqC port, longitude, East/West.
  std::vector<bool> motorControls() {
    // The order here is the order of every expected vector in the tests: motor position, DiSEqC
    // port, longitude, then East/West.
    return {find<QLineEdit>("EditMotorPos")->isEnabled(), find<QComboBox>("ComboDiseQcPort")->isEnabled(),
            find<QLineEdit>("EditLongitude")->isEnabled(), find<QCheckBox>("CheckEastWest")->isEnabled()};
  }
  // Declared before the dialog so it is constructed first and destroyed last, because the dialog
  // is built from it.
  platform::ScriptedPrompter prompter;
  TSatelliteDlg dialog{prompter};
};

TEST_F(TSatelliteDlgTest, TheMotorListGovernsItsControls) {
  // At creation only the DiSEqC port is enabled, the same state the "disable" entry restores at
  // the end of the table.
  EXPECT_EQ(motorControls(), std::vector<bool>({false, true, false, false}));  // at creation
  const struct {
    QString entry;
    std::vector<bool> enabled;
  } cases[] = {
      {"Diseqc Motor", {true, false, false, false}},
      {"USALS", {false, false, true, true}},
      {"typed text", {false, false, true, true}},  // unchanged
      {"disable", {false, true, false, false}},
  };
  // The cases run in order on one dialog, so each starts from the state the previous one left.
  // "typed text" expects the USALS row before it, which shows that an unknown entry leaves the
  // controls as they were.
  for (const auto& c : cases) {
    find<QComboBox>("ComboDiseQcMotor")->setEditText(c.entry);
    EXPECT_EQ(motorControls(), c.enabled) << c.entry.toStdString();
    // The Use checkbox stays enabled whichever motor entry is chosen.
    EXPECT_TRUE(find<QCheckBox>("CheckUse")->isEnabled());
  }
}

TEST_F(TSatelliteDlgTest, UniversalLnbDisablesAndClears22KhzAndTheFrequencies) {
  // The 22 kHz box and a high frequency are set first, so the test can show that the switch
  // unchecks the box but keeps the frequency text.
  find<QCheckBox>("CheckKhz")->setChecked(true);
  find<QLineEdit>("EditFreqHigh")->setText("10600");
  auto buttons = find<QGroupBox>("RadioGroupLNBType")->findChildren<QRadioButton*>();
  // The LNB type group must hold exactly two radio buttons; button 1 is the universal LNB and
  // button 0 the other type.
  ASSERT_EQ(buttons.size(), 2);
  buttons[1]->click();
  EXPECT_FALSE(find<QCheckBox>("CheckKhz")->isEnabled());
  EXPECT_FALSE(find<QCheckBox>("CheckKhz")->isChecked());
  EXPECT_FALSE(find<QLineEdit>("EditFreqHigh")->isEnabled());
  EXPECT_FALSE(find<QLineEdit>("EditFreqLow")->isEnabled());
  // The disabled high-frequency field still holds "10600": only the 22 kHz box is cleared.
  EXPECT_EQ(find<QLineEdit>("EditFreqHigh")->text(), "10600");
  buttons[0]->click();
  EXPECT_TRUE(find<QCheckBox>("CheckKhz")->isEnabled());
  EXPECT_TRUE(find<QLineEdit>("EditFreqLow")->isEnabled());
}

TEST_F(TSatelliteDlgTest, TheNameIsCheckedOnOk) {
  const struct {
    QString typed;
    QString fieldAfter;
    int result;
  } cases[] = {
      {"", "", QDialog::Rejected},
      {"A name of twenty chars", "A name of twenty", QDialog::Rejected},  // cut: OK again
      {"A name of twenty", "A name of twenty", QDialog::Accepted},
  };
  // The dialog is shown so that Return reaches it as a key press on a visible dialog.
  dialog.show();
  for (const auto& c : cases) {
    // The result is reset every round, so an Accepted result can only come from this round's
    // Return.
    dialog.setResult(QDialog::Rejected);
    find<QLineEdit>("EditSatName")->setText(c.typed);
    // For the 22-character name, Return cuts it to the 16 characters of "A name of twenty" and
    // leaves the result Rejected, so the user has to press OK again. The third case, already 16
    // characters, is accepted.
    QTest::keyClick(&dialog, Qt::Key_Return);
    EXPECT_EQ(find<QLineEdit>("EditSatName")->text(), c.fieldAfter) << c.typed.toStdString();
    EXPECT_EQ(dialog.result(), c.result) << c.typed.toStdString();
  }
  // Name() returns the accepted field text.
  EXPECT_EQ(dialog.Name(), "A name of twenty");
}

TEST_F(TSatelliteDlgTest, EscapeCancels) {
  dialog.show();
  find<QLineEdit>("EditSatName")->setText("Astra");
  QTest::keyClick(&dialog, Qt::Key_Escape);
  EXPECT_EQ(dialog.result(), QDialog::Rejected);
  EXPECT_FALSE(dialog.isVisible());
}

TEST_F(TSatelliteDlgTest, FillsFromASatelliteAndCopiesBackReadingNumbersAsThePlatformDoes) {
  settings::TSatelliteStore store;
  settings::TSatelliteItem& satellite = *store.AddSatellite("Hotbird 13E");
  // MotorMode 2 is expected to give the same enabled controls as the USALS entry in the motor
  // test.
  satellite.MotorMode = 2;
  satellite.DiseqcPort = 3;
  satellite.Longitude = 130;
  satellite.EastWest = 1;
  dialog.FillFromSatellite(satellite);
  // A dialog filled from an existing satellite locks the name field.
  EXPECT_FALSE(find<QLineEdit>("EditSatName")->isEnabled());
  EXPECT_EQ(find<QLineEdit>("EditLongitude")->text(), "130");
  EXPECT_EQ(motorControls(), std::vector<bool>({false, false, true, true}));

  // Each text shows how a number is read: "$1F" is hexadecimal and gives 31, "42 " with a trailing
  // space gives 0, " 42" with a leading space gives 42, and "Port9", not an entry of the port
  // list, gives -1.
  find<QLineEdit>("EditLongitude")->setText("$1F");
  find<QLineEdit>("EditMotorPos")->setText("42 ");
  find<QLineEdit>("EditFreqHigh")->setText(" 42");
  find<QComboBox>("ComboDiseQcPort")->setEditText("Port9");
  settings::TSatelliteItem& copy = *store.AddSatellite("Copy");
  // The copy takes the dialog's name, "Hotbird 13E", over its own. The fields left untouched
  // (motor mode, East/West) carry over the filled values.
  dialog.CopyToSatellite(copy);
  EXPECT_EQ(copy.Name, "Hotbird 13E");
  EXPECT_EQ(copy.Longitude, 31);
  EXPECT_EQ(copy.MotorPosition, 0);
  EXPECT_EQ(copy.LnbFreqHigh, 42);
  EXPECT_EQ(copy.MotorMode, 2);
  EXPECT_EQ(copy.DiseqcPort, -1);
  EXPECT_EQ(copy.EastWest, 1);
}

}  // namespace
