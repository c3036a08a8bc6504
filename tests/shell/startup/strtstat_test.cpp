// labels: unit forms shell
#include "shell/startup/strtstat.h"

#include <gtest/gtest.h>

#include "foundation/messages/msgs.h"
#include "foundation/vrntypes.h"
#include "platform/hooks_shell.h"
#include "support/msgfixture.h"
#include "support/recorders.h"
#include "support/sandbox.h"

namespace {

// Remembers what the window was told, one line per call that shows.
class RecordingWindow : public plat::ProgressWindow {
 public:
  bool exists = false;
  std::string caption, status;
  std::vector<std::string> events;
  bool Exists() const override { return exists; }
  void Create() override {
    exists = true;
    events.push_back("create");
  }
  void Destroy() override {
    exists = false;
    events.push_back("destroy");
  }
  void SetCaption(const std::string& t) override { caption = t; }
  void ShowInFront() override {}
  void SetStatus(const std::string& t) override {
    status = t;
    events.push_back("status " + t);
  }
  void SetVisible(bool v) override { events.push_back(v ? "visible" : "hidden"); }
  void SetBusyCursor(bool) override {}
};

class Progress : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetMsgs();
    ResetStartupStatus();
    gOpt.Language = "ENG";
    plat::hooksShell().progressWindow = &window;
  }
  void TearDown() override {
    ResetStartupStatus();
    plat::ResetHooksShell();
    ResetMsgs();
    gOpt = TOpt();
  }
  void LoadTitles() {
    TMessageBodies bodies = vrntest::StandardMessageBodies();
    TStringList titles;
    for (int i = 1; i <= 21; ++i) titles.push_back("Title " + std::to_string(i));
    bodies[16] = titles;
    ASSERT_EQ(LoadMessages(vrntest::WriteMessageFile(sandbox.root() + "Messages.TST",
                                                     vrntest::MessageFileLines(bodies))),
              0);
    InitialStartupStatus();
  }
  vrntest::Sandbox sandbox;
  vrntest::RecordingHooks hooks;
  RecordingWindow window;
};

TEST_F(Progress, BeforeTheMessageFileOnlyDriveScansShow) {
  ProgressFormBegin(19, "");
  ProgressFormStatus("Program Unit Initialization Phase");
  EXPECT_TRUE(window.events.empty());
  ProgressFormEnd(19);
  ProgressFormBegin(7, "");
  EXPECT_FALSE(window.exists);
  ProgressFormBegin(1, "D:\\");
  EXPECT_EQ(window.caption, "Scanning Drives <D:\\>");
  EXPECT_EQ(window.status, "Scanning Drives <D:\\>");
  ProgressFormEnd(1);
  EXPECT_FALSE(window.exists);
}

TEST_F(Progress, NestedEntriesShowTheInnermost) {
  LoadTitles();
  ProgressFormBegin(7, "");
  ProgressFormStatus("looking");
  ProgressFormBegin(6, "Kjv.Zip");
  EXPECT_EQ(window.caption, "Title 6 <Kjv.Zip>");
  ProgressFormStatus("unpacking");
  ProgressFormEnd(7);  // only the innermost entry can be closed
  EXPECT_EQ(window.caption, "Title 6 <Kjv.Zip>");
  EXPECT_EQ(ProgressTitles.size(), 2u);
  ProgressFormEnd(6);
  EXPECT_EQ(window.caption, "Title 7");
  EXPECT_EQ(window.status, "looking");
  ProgressFormEnd(7);
  EXPECT_FALSE(window.exists);
  EXPECT_TRUE(ProgressTitles.empty());
}

TEST_F(Progress, SilentTypesAndTheFlagAfterASilentEnd) {
  LoadTitles();
  for (int t = 1; t <= 21; ++t)
    EXPECT_EQ(ProgressSkip(static_cast<std::uint8_t>(t)), t == 13 || t == 14 || t == 19 || t == 20 || t == 21) << t;
  ProgressFormBegin(7, "");
  ProgressFormBegin(20, "");
  ProgressFormStatus("catalogue");
  EXPECT_NE(window.status, "catalogue");
  ProgressFormBegin(21, "");
  ProgressFormEnd(21);
  ProgressFormStatus("still inside 20");
  EXPECT_NE(window.status, "still inside 20");
  ProgressFormEnd(20);
  EXPECT_FALSE(ProgressSkipFlag);
  ProgressFormStatus("found Kjv");
  EXPECT_EQ(window.status, "found Kjv");
  ProgressFormEnd(7);
}

TEST_F(Progress, HookRoutesAndVisibilityNeedsAWindow) {
  LoadTitles();
  InstallProgressHook();
  ProgressFormVisible(false);
  EXPECT_TRUE(window.events.empty());
  plat::hooks().progress->Begin(9, "");
  plat::hooks().progress->Status("restoring");
  ProgressFormVisible(false);
  ProgressFormVisible(true);
  plat::hooks().progress->End(9);
  EXPECT_EQ(window.events, (std::vector<std::string>{"create", "status Title 9", "status restoring", "hidden",
                                                     "visible", "destroy"}));
  plat::hooks().progress->Begin(300, "");  // not a type
  EXPECT_FALSE(window.exists);
}

}  // namespace
