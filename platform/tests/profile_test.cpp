/*
 * Checks that MemoryProfile keeps values apart by section and key and returns the caller's default
 * for an absent key. Text reads as an integer only when it is a whole number, so "COM 3" and "12x"
 * both give the default.
 */
#include "platform/profile.h"

#include <gtest/gtest.h>

namespace {

TEST(MemoryProfileTest, StoresValuesBySectionAndKey) {
  platform::MemoryProfile profile;
  EXPECT_EQ(profile.getString("Dabra", "Com Port", "COM1"), "COM1");
  EXPECT_EQ(profile.getInt("Dabra", "Colour", 7), 7);

  profile.writeString("Dabra", "Com Port", "COM 3");
  profile.writeInt("Dabra", "Colour", -12);
  profile.writeString("Other", "Com Port", "COM 5");
  EXPECT_EQ(profile.getString("Dabra", "Com Port", "COM1"), "COM 3");
  EXPECT_EQ(profile.getString("Other", "Com Port", "COM1"), "COM 5");
  EXPECT_EQ(profile.getInt("Dabra", "Colour", 7), -12);

  // Text that is not a whole number reads as the default.
  EXPECT_EQ(profile.getInt("Dabra", "Com Port", 7), 7);
  profile.writeString("Dabra", "N", "12x");
  EXPECT_EQ(profile.getInt("Dabra", "N", 3), 3);
}

}  // namespace
