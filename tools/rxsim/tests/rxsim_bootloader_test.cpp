// rxsim bootloader driven by the loader: a finished transfer ends with one
// line saying so, as with rxsim link.
#include <gmock/gmock.h>

#include "loader/test_support/loader_fixture.h"

namespace loader::test {
namespace {

TEST_F(LoaderFixture, AFinishedDownloadEndsWithOneLine) {
  startSim({"--store", dir.file("received.bin")});
  openLoader();
  const auto image = patternBytes(262144, 5);
  ASSERT_EQ(download(image, "db.bin"), "Done");
  EXPECT_EQ(testsupport::readBytes(dir.file("received.bin")), image);
  // Written before the receiver's last reply, so it is there once the loader says Done.
  EXPECT_THAT(sim->linesStartingWith("download finished"), ::testing::ElementsAre("download finished"));
}

}  // namespace
}  // namespace loader::test
