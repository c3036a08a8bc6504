// A test fixture: a sandbox with recorders installed and the start-up log going to its root.
#pragma once

#include <gtest/gtest.h>

#include "foundation/messages/startuplog.h"
#include "support/recorders.h"
#include "support/sandbox.h"

namespace vrntest {

class LoggedSandboxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    box.Write("Startup.Log", "");
    gStartupLogPath = box.root();
    gStartupLogList.clear();
  }
  void TearDown() override {
    gStartupLogPath.clear();
    gStartupLogList.clear();
  }
  Sandbox box;
  RecordingHooks hooks;
};

}  // namespace vrntest
