// labels: unit dictionaries
// The check of program and document targets named by links: confinement of module text to
// the module roots, the question before a program starts, the user's own buttons, and the
// launcher only ever getting an argument vector.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "foundation/files/linktarget.h"
#include "foundation/messages/msgs.h"
#include "foundation/system/shellrtns.h"
#include "foundation/messages/startuplog.h"
#include "foundation/vrntypes.h"
#include "support/msgfixture.h"
#include "support/recorders.h"
#include "support/recorders_ext.h"
#include "support/resourcerecorders.h"
#include "support/sandbox.h"

namespace {

namespace fs = std::filesystem;
using Argv = std::vector<std::string>;

constexpr auto kModule = TLinkOrigin::ModuleText;
constexpr auto kButton = TLinkOrigin::UserButton;
constexpr int kYes = plat::kAnswerYes, kNo = plat::kAnswerNo;

class LinkTarget : public ::testing::Test {
 protected:
  vrntest::Sandbox sandbox;
  vrntest::RecordingHooks hooks;
  vrntest::RecordingHooksExt ext;
  vrntest::RecordingLauncher launcher;
  std::string docs;  // the linking module's folder
  std::string savedPath = std::getenv("PATH") ? std::getenv("PATH") : "";

  void SetUp() override {
    SetStartupLogPath(sandbox.Dir("log"), false);
    docs = sandbox.Dir("modules/Docs");
    gLinkTargetRoots = {sandbox.Dir("modules"), sandbox.Dir("cd")};
    sandbox.Write("modules/Docs/inside.pdf", "%PDF-1.4\n");
    sandbox.Write("modules/Docs/a;b&c.pdf", "%PDF-1.4\n");
    sandbox.Write("modules/Docs/sub/page.htm", "<p>x</p>");
    sandbox.Write("modules/Other/shared.pdf", "%PDF-1.4\n");
    sandbox.Write("cd/Maps/map.jpg", "\xff\xd8");
    sandbox.Write("etc/passwd", "root:x:0:0\n");
    sandbox.Write("outside/report.pdf", "%PDF-1.4\n");
    Executable(sandbox.Write("modules/Docs/run.sh", "#!/bin/sh\necho hi\n"));
    sandbox.Write("modules/Docs/start.desktop", "[Desktop Entry]\nExec=rm -rf ~\n");
    sandbox.Write("modules/Docs/notes.txt", "#!/bin/sh\n");  // runs as a script though named as text
    fs::create_symlink(sandbox.root() + "outside/report.pdf", docs + "link.pdf");
    fs::create_symlink(sandbox.root() + "outside", docs + "escape");
    // A program on PATH, found by its bare name.
    Executable(sandbox.Write("bin/viewer", "#!/bin/sh\n"));
    setenv("PATH", (sandbox.root() + "bin").c_str(), 1);
  }
  void TearDown() override {
    setenv("PATH", savedPath.c_str(), 1);
    ResetLinkTargets();
    FinalMsgs();
    ResetMsgs();
    gStartupLogPath.clear();
    gStartupLogList.clear();
  }
  static void Executable(const std::string& path) { ASSERT_EQ(::chmod(path.c_str(), 0755), 0); }
  std::string C(const std::string& relative) const { return fs::canonical(sandbox.root() + relative).string(); }
};

TEST_F(LinkTarget, TableOfTargets) {
  const struct Row {
    std::string target;
    TLinkOrigin origin;
    int answer;          // the user's answer when the question comes
    bool asked;
    Argv argv;           // empty: nothing started
    const char* reason;  // the refusal logged, when refused
  } rows[] = {
      {"inside.pdf", kModule, kNo, false, {"xdg-open", C("modules/Docs/inside.pdf")}, nullptr},
      {"INSIDE.PDF", kModule, kNo, false, {"xdg-open", C("modules/Docs/inside.pdf")}, nullptr},
      {"sub\\page.htm", kModule, kNo, false, {"xdg-open", C("modules/Docs/sub/page.htm")}, nullptr},
      {"sub", kModule, kNo, false, {"xdg-open", C("modules/Docs/sub")}, nullptr},
      {"../Other/shared.pdf", kModule, kNo, false, {"xdg-open", C("modules/Other/shared.pdf")}, nullptr},
      {sandbox.root() + "cd/Maps/map.jpg", kModule, kNo, false, {"xdg-open", C("cd/Maps/map.jpg")}, nullptr},
      {"a;b&c.pdf", kModule, kNo, false, {"xdg-open", C("modules/Docs/a;b&c.pdf")}, nullptr},
      {"../../etc/passwd", kModule, kYes, false, {}, "outside the module folders"},
      {sandbox.root() + "outside/report.pdf", kModule, kYes, false, {}, "outside the module folders"},
      {"link.pdf", kModule, kYes, false, {}, "outside the module folders"},
      {"escape/report.pdf", kModule, kYes, false, {}, "outside the module folders"},
      {"missing.pdf", kModule, kYes, false, {}, "not found"},
      {"", kModule, kYes, false, {}, "empty"},
      {"run.sh", kModule, kNo, true, {}, nullptr},
      {"run.sh", kModule, kYes, true, {C("modules/Docs/run.sh")}, nullptr},
      {"start.desktop", kModule, kNo, true, {}, nullptr},
      {"start.desktop", kModule, kYes, true, {"xdg-open", C("modules/Docs/start.desktop")}, nullptr},
      {"notes.txt", kModule, kNo, true, {}, nullptr},
      {"viewer", kModule, kNo, true, {}, nullptr},
      {"viewer", kModule, kYes, true, {"viewer"}, nullptr},
      // The user's own button: no roots, no question; a missing file still opens nothing.
      {sandbox.root() + "outside/report.pdf", kButton, kNo, false, {"xdg-open", C("outside/report.pdf")}, nullptr},
      {"run.sh", kButton, kNo, false, {C("modules/Docs/run.sh")}, nullptr},
      {"viewer", kButton, kNo, false, {"viewer"}, nullptr},
      {"missing.pdf", kButton, kNo, false, {}, "not found"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.target + (row.origin == kButton ? " (button)" : "") + (row.answer == kYes ? " Yes" : " No"));
    hooks.messages.shown.clear();
    hooks.messages.answers = {row.answer};
    launcher.runs.clear();
    gStartupLogList.clear();

    const bool started = OpenLinkTarget(row.target, row.origin, docs, "Test");
    EXPECT_EQ(started, !row.argv.empty());
    EXPECT_EQ(hooks.messages.shown.size(), row.asked ? 1u : 0u);
    if (row.argv.empty())
      EXPECT_TRUE(launcher.runs.empty());
    else
      EXPECT_EQ(launcher.runs, std::vector<Argv>{row.argv});
    if (row.reason)
      EXPECT_EQ(gStartupLogList, TStringList{"Test - Link target refused (" + std::string(row.reason) +
                                             "): " + row.target});
    else if (row.asked && row.answer == kNo)
      EXPECT_TRUE(gStartupLogList.size() == 1 && gStartupLogList[0].rfind("Test - Program not started: ", 0) == 0);
    else
      EXPECT_TRUE(gStartupLogList.empty());
  }
}

TEST_F(LinkTarget, QuestionComesFromTheMessageFileAndNoIsTheDefault) {
  ASSERT_EQ(LoadMessages(vrntest::StagedMessageFile()), 0);
  EXPECT_FALSE(OpenLinkTarget("run.sh", kModule, docs, "Test"));  // no answer scripted: No
  ASSERT_EQ(hooks.messages.shown.size(), 1u);
  const vrntest::ShownMessage& q = hooks.messages.shown[0];
  EXPECT_EQ(q.caption, "Start a Program [" + MessageSectionName(kLinkProgramQuestion) + "]");
  EXPECT_EQ(q.type, 3);  // a Yes/No question
  EXPECT_NE(q.text.find("Start it now? <<" + C("modules/Docs/run.sh") + ">>"), std::string::npos) << q.text;
  EXPECT_TRUE(launcher.runs.empty());
}

TEST_F(LinkTarget, RootsDefaultToTheModuleFolders) {
  ResetLinkTargets();
  const std::string saved = gUserDataPath;
  gUserDataPath = sandbox.root() + "cd/";
  const TStringList roots = LinkTargetRoots();
  EXPECT_NE(std::find(roots.begin(), roots.end(), gUserDataPath), roots.end());
  EXPECT_EQ(CheckLinkTarget(sandbox.root() + "cd/Maps/map.jpg", kModule, "", roots).Verdict, TLinkVerdict::Open);
  // A relative target without the module's folder has nothing to resolve against.
  EXPECT_EQ(CheckLinkTarget("Maps/map.jpg", kModule, "", roots).Reason, "not found");
  gUserDataPath = saved;
}

TEST_F(LinkTarget, ShellOpenersGoThroughTheCheck) {
  LinkToDocument("inside.pdf", kModule, docs);
  LinkToDocument("sub", kModule, docs);  // a folder is no document
  LinkToDocument(sandbox.root() + "outside/report.pdf");
  LinkToWindowsExplorer("sub", kModule, docs);
  LinkToWindowsExplorer("escape", kModule, docs);
  LinkToWindowsExplorer(sandbox.root() + "outside", kButton);
  EXPECT_EQ(launcher.runs, (std::vector<Argv>{{"xdg-open", C("modules/Docs/inside.pdf")},
                                              {"xdg-open", C("modules/Docs/sub")},
                                              {"xdg-open", C("outside")}}));
  EXPECT_EQ(gStartupLogList,
            (TStringList{"LinkToDocument - Link target refused (outside the module folders): " + sandbox.root() +
                             "outside/report.pdf",
                         "LinkToWindowsExplorer - Link target refused (outside the module folders): escape"}));
  EXPECT_TRUE(ext.documents.opened.empty());
}

TEST(LinkTargetKinds, ExecutableTargets) {
  vrntest::Sandbox sandbox;
  const struct {
    const char* name;
    const char* bytes;
    bool program;
  } cases[] = {{"plain.pdf", "%PDF", false},        {"script.pdf", "#!/bin/sh\n", true},
               {"binary.doc", "\x7f" "ELF\x02", true}, {"tool.EXE", "MZ", true},
               {"install.Sh", "echo", true},         {"menu.desktop", "[Desktop Entry]", true},
               {"readme", "", false},                {"#!name.txt", "text", false}};
  for (const auto& c : cases)
    EXPECT_EQ(IsExecutableTarget(sandbox.Write(c.name, c.bytes)), c.program) << c.name;
  const std::string bit = sandbox.Write("data.bin.txt", "x");
  ASSERT_EQ(::chmod(bit.c_str(), 0744), 0);
  EXPECT_TRUE(IsExecutableTarget(bit));
  EXPECT_FALSE(IsExecutableTarget(sandbox.Dir("folder")));
}

}  // namespace
