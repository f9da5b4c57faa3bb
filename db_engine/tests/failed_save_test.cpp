#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "common/test_support/failing_writes.h"
#include "common/test_support/test_support.h"
#include "db_engine/database_file.h"
#include "db_engine/header_export.h"
#include "db_engine/vrx_database.h"
#include "db_engine/vrx_edit.h"
#include "db_engine/vrx_state.h"

namespace vrx {

namespace {

using testsupport::FailingWrites;

// A new database with a few channels on the first satellite that has a
// transponder, so that every export runs past its first 100 bytes.
void newDatabaseWithChannels(DatabaseFile& document) {
  document.newDatabase();
  ASSERT_GT(VRX_GetTransponderCount(), 0);
  const int32_t sat = VRX_GetTransponderSatellite(0);
  for (int32_t sid = 1; sid <= 4; ++sid)
    ASSERT_GE(VRX_AddChannel(sat, 0, "Channel", 100 + sid, 200 + sid, 300 + sid, 1, sid, false, 0, "", 1), 0);
}

// Every file the engine writes, failing at every step of the write: the
// previous file stays as it was, nothing else is left in its folder, and the
// result names the file and the system's reason.
TEST(FailedSave, EveryEngineSaveKeepsThePreviousFileAndSaysWhy) {
  struct Save {
    const char* what;
    const char* name;
    std::function<common::Result(DatabaseFile&, const std::string&)> save;
  };
  const std::vector<Save> saves = {
      {"database", "db.bin", [](DatabaseFile& d, const std::string& p) { return d.save(p); }},
      {"transponder table", "tp.h",
       [](DatabaseFile&, const std::string& p) -> common::Result { return header_export::exportTransponderTable(p); }},
      {"PID table", "pid.h",
       [](DatabaseFile&, const std::string& p) -> common::Result { return header_export::exportPidTable(p); }},
  };
  const std::vector<uint8_t> previous = {'o', 'l', 'd'};

  for (const auto& save : saves) {
    for (const auto& fault : testsupport::saveFaults()) {
      SCOPED_TRACE(std::string(save.what) + ", failing " + fault.what);
      vrx::resetEngineState();
      DatabaseFile document;
      newDatabaseWithChannels(document);
      testsupport::TempDir dir;
      const std::string path = dir.file(save.name);
      testsupport::writeBytes(path, previous);

      FailingWrites failing(fault.step, fault.afterBytes);
      const common::Result result = save.save(document, path);
      EXPECT_GT(failing.failures(), 0) << "the fault was not reached";
      EXPECT_FALSE(result.ok);
      EXPECT_EQ(result.path, path);
      EXPECT_EQ(result.reason, failing.reason());
      EXPECT_EQ(testsupport::readBytes(path), previous);
      EXPECT_THAT(testsupport::folderEntries(dir.path()), testing::ElementsAre(save.name));
    }
  }
}

}  // namespace

}  // namespace vrx
