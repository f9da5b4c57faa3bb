#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "common/file_io.h"
#include "common/test_support/test_support.h"

namespace {

using testsupport::TempDir;

TEST(FileIo, AtomicWriteReplacesTheFileAndLeavesNoTemporary) {
  TempDir dir;
  const auto path = dir.file("out.bin");
  testsupport::writeText(path, "old contents");
  const std::vector<uint8_t> data{1, 2, 3, 0, 255};
  ASSERT_TRUE(common::fileio::writeFileAtomically(path, data));
  EXPECT_EQ(testsupport::readBytes(path), data);
  int files = 0;
  for ([[maybe_unused]] auto& e : std::filesystem::directory_iterator(dir.path())) ++files;
  EXPECT_EQ(files, 1);
}

TEST(FileIo, FailedWriteNamesThePathAndKeepsNothing) {
  TempDir dir;
  const auto path = dir.file("missing-folder/out.bin");
  const auto r = common::fileio::writeFileAtomically(path, std::string("x"));
  EXPECT_FALSE(r.ok);
  EXPECT_NE(r.error.find(path), std::string::npos);
  EXPECT_NE(r.error.find("No such file"), std::string::npos);
}

TEST(FileIo, DiscardedWriterKeepsThePreviousFile) {
  TempDir dir;
  const auto path = dir.file("keep.bin");
  testsupport::writeText(path, "previous");
  {
    common::fileio::AtomicFileWriter writer(path);
    ASSERT_TRUE(writer.open());
    ASSERT_TRUE(writer.write(std::vector<uint8_t>{9, 9, 9}));
  }
  EXPECT_EQ(testsupport::readBytes(path), (std::vector<uint8_t>{'p', 'r', 'e', 'v', 'i', 'o', 'u', 's'}));
}

TEST(FileIo, ReadHonoursTheLimitAndReportsMissingFiles) {
  TempDir dir;
  const auto path = dir.file("in.bin");
  testsupport::writeText(path, "abcdef");
  std::vector<uint8_t> got;
  ASSERT_TRUE(common::fileio::readFile(path, got, 4));
  EXPECT_EQ(got.size(), 4u);
  const auto r = common::fileio::readFile(dir.file("none"), got);
  EXPECT_FALSE(r.ok);
  EXPECT_NE(r.error.find("none"), std::string::npos);
  EXPECT_FALSE(common::fileio::readFile(dir.path(), got).ok);
}

}  // namespace
