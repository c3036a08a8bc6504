// labels: unit messages
// The editor's check of its command texts, run by the message-file loader.
#include <gtest/gtest.h>

#include "editor/window/editmsgcheck.h"
#include "foundation/messages/msgs.h"
#include "foundation/vrntypes.h"
#include "support/msgfixture.h"
#include "support/recorders.h"
#include "support/recorders_ext.h"
#include "support/sandbox.h"

namespace {

class EditorCheck : public ::testing::Test {
 protected:
  vrntest::Sandbox sandbox;
  vrntest::RecordingHooks hooks;
  vrntest::RecordingHooksExt ext;
  void SetUp() override {
    ResetMsgs();
    gOpt.Language = "ENG";
    InstallEditorMessageFileCheck();
  }
  void TearDown() override {
    ResetMsgs();
    gOpt = TOpt();
  }
};

TEST_F(EditorCheck, ShippedFilePasses) {
  EXPECT_EQ(LoadMessages(vrntest::StagedMessageFile()), 0);
  EXPECT_TRUE(hooks.messages.shown.empty());
}

TEST_F(EditorCheck, WrongItemCountsFail) {
  const struct {
    int group;
    std::string line;
  } cases[] = {
      {0, "File;1;2;3;4;5;6;7;"},                // one item short
      {5, "Paste;extra;"},                       // one too many
      {6, "FontStyle;1;2;3;4;5;6;7;8;9;10;11;12;13;14;15;16;"},
      {13, "Delete;1;2;3;4;5;6;"},
  };
  for (const auto& c : cases) {
    ResetMsgs();
    hooks.messages.shown.clear();
    TMessageBodies bodies = vrntest::StandardMessageBodies();
    bodies[13][1 + c.group] = c.line;
    const std::string file =
        vrntest::WriteMessageFile(sandbox.root() + "Messages.TST", vrntest::MessageFileLines(bodies));
    EXPECT_EQ(LoadMessages(file), 2) << c.line;
    ASSERT_EQ(hooks.messages.shown.size(), 1u) << c.line;
    EXPECT_EQ(hooks.messages.shown[0].text, "Incorrect number of subcommands for Editor command  <" + c.line + ">");
    EXPECT_EQ(hooks.messages.shown[0].caption, "Editor Message Error - ControlEdit");
  }
  // The standard texts pass.
  ResetMsgs();
  hooks.messages.shown.clear();
  EXPECT_EQ(LoadMessages(vrntest::WriteMessageFile(sandbox.root() + "Messages.TST",
                                                   vrntest::MessageFileLines(vrntest::StandardMessageBodies()))),
            0);
  EXPECT_TRUE(hooks.messages.shown.empty());
}

}  // namespace
