// The profile on Qt's settings store, kept in a temporary INI file.
#include <gtest/gtest.h>

#include "common/test_support/test_support.h"
#include "gui_common/qt_profile.h"

namespace {

// The first profile is destroyed at the end of its block before a second profile is made on the
// same file.
TEST(QtProfileTest, ValuesSurviveANewProfileOnTheSameFile) {
  testsupport::TempDir dir;
  const QString path = QString::fromStdString(dir.file("profile.ini"));
  {
    guicommon::QtProfile profile(path);
    // 0xFF000000 as an int is negative, so this checks that a value with the top bit set comes
    // back unchanged.
    EXPECT_TRUE(profile.writeInt("Dabra", "Color Sat", int(0xFF000000u)));
    // A path containing a space checks that strings come back whole.
    EXPECT_TRUE(profile.writeString("Recent File List", "File1", "/tmp/a b.bin"));
  }
  guicommon::QtProfile again(path);
  EXPECT_EQ(again.getInt("Dabra", "Color Sat", 7), int(0xFF000000u));
  EXPECT_EQ(again.getString("Recent File List", "File1", ""), "/tmp/a b.bin");
}

TEST(QtProfileTest, MissingOrMalformedValuesGiveTheDefault) {
  testsupport::TempDir dir;
  guicommon::QtProfile profile(QString::fromStdString(dir.file("profile.ini")));
  EXPECT_EQ(profile.getInt("Dabra", "Color TP", 0xFF0000), 0xFF0000);
  EXPECT_EQ(profile.getString("Nothing", "Here", "dflt"), "dflt");
  // "12abc" is not a whole number, so reading it as an int gives the default 5 rather than 12.
  profile.writeString("Dabra", "Color Ch", "12abc");
  EXPECT_EQ(profile.getInt("Dabra", "Color Ch", 5), 5);
}

}  // namespace
