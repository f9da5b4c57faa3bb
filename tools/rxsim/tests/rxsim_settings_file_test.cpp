// rxsim link --load: the simulated receiver starts only from a sound
// settings file.
#include <gtest/gtest.h>

#include "common/test_support/test_support.h"

namespace {

TEST(RxsimSettingsFile, ADatabaseImageIsRefusedAsRecordsToLoad) {
  testsupport::TempDir dir;
  const std::string image = dir.file("image.bin");
  testsupport::writeBytes(image, std::vector<uint8_t>(262144, 0xFF));
  // Had it accepted the file, it would wait for a PC; the guard ends it.
  const testsupport::CommandRun run =
      testsupport::runCommand("timeout 60 " + std::string(SUITE_BIN_DIR) + "/rxsim link --load " + image);
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.err.find(image + " is damaged"), std::string::npos) << run.err;
  EXPECT_EQ(run.out, "") << "no path is offered to connect to";
}

}  // namespace
