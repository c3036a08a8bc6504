// What the tests of the help service share: recorders for the hooks and the viewer, a start-up
// log of the test's own, and the staged help of the build.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "foundation/messages/help.h"
#include "foundation/messages/startuplog.h"
#include "foundation/vrntypes.h"
#include "support/recorders.h"
#include "support/recorders_ext.h"
#include "support/sandbox.h"

namespace vrntest {

// The help the build stages beside the program.
inline std::string StagedHelpFile() { return std::string(VRN_STAGE_DIR) + "/HelpEng.CHM"; }

class HelpFixture : public ::testing::Test {
 protected:
  Sandbox sandbox;
  RecordingHooks hooks;
  RecordingHooksExt ext;
  void SetUp() override {
    ResetHelp();
    SetStartupLogPath(sandbox.Dir("log"), false);
  }
  void TearDown() override {
    ResetHelp();
    gStartupLogPath.clear();
    gStartupLogList.clear();
    ResetVrnTypes();
  }
};

}  // namespace vrntest
