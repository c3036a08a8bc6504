// labels: unit messages
// Opening documents and folders, the drive search of "?:" paths, free disk space, the
// default folder and the requests posted to the main window.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <type_traits>

#include "foundation/files/linktarget.h"
#include "foundation/system/shellrtns.h"
#include "foundation/messages/startuplog.h"
#include "platform/drives.h"
#include "platform/hooks_ext.h"
#include "support/recorders.h"
#include "support/recorders_ext.h"
#include "support/resourcerecorders.h"
#include "support/sandbox.h"

namespace {

namespace fs = std::filesystem;

class Shell : public ::testing::Test {
 protected:
  vrntest::Sandbox sandbox;
  vrntest::RecordingHooks hooks;
  vrntest::RecordingHooksExt ext;
  vrntest::RecordingLauncher launcher;
  void SetUp() override {
    SetStartupLogPath(sandbox.Dir("log"), false);
    gLinkTargetRoots = {sandbox.root()};
  }
  void TearDown() override {
    ResetLinkTargets();
    plat::ResetMountsFile();
    gStartupLogPath.clear();
    gStartupLogList.clear();
  }
  // 23 drives d..z, each a folder mNN of the sandbox, in mount-point order.
  void TwentyThreeDrives() {
    std::string mounts = "/dev/root / ext4 rw 0 0\n";
    for (int i = 1; i <= 23; ++i) {
      char name[8];
      std::snprintf(name, sizeof name, "m%02d", i);
      const std::string folder = sandbox.Dir(name);
      mounts += "/dev/x" + std::to_string(i) + " /mnt/.." + folder.substr(0, folder.size() - 1) + " ext4 rw 0 0\n";
    }
    plat::SetMountsFile(sandbox.Write("mounts", mounts));
  }
  static std::string Native(const std::string& p) { return fs::canonical(p).string(); }
  using Argv = std::vector<std::string>;
};

TEST_F(Shell, DriveSearchFindsTheFileOnDriveE) {
  TwentyThreeDrives();
  const std::string file = sandbox.Write("m02/Docs/Guide.pdf", "%PDF-1.4\n");
  LinkToDocument("?:\\Docs\\Guide.pdf");
  EXPECT_EQ(launcher.runs, std::vector<Argv>{(Argv{"xdg-open", Native(file)})});
  EXPECT_EQ(hooks.progress.events, (std::vector<std::string>{"begin 1 ", "status c:\\Docs\\Guide.pdf",
                                                             "status d:\\Docs\\Guide.pdf",
                                                             "status e:\\Docs\\Guide.pdf", "end 1"}));
}

TEST_F(Shell, DriveSearchOrder) {
  TwentyThreeDrives();
  LinkToDocument("?:/none.pdf");
  EXPECT_TRUE(launcher.runs.empty());
  std::string letters;
  for (const std::string& e : hooks.progress.events)
    if (e.rfind("status ", 0) == 0) letters += e[7];
  EXPECT_EQ(letters, "cdefghijklmnoprstuvwxzqy");  // never a or b; q and y after z
}

TEST_F(Shell, DocumentsReachTheOpenerAsOnePath) {
  const std::string odd = sandbox.Write("docs/a;b&c \"d\" $(x).pdf", "%PDF-1.4\n");
  const std::string folder = sandbox.Dir("docs/sub");
  LinkToDocument(odd);
  LinkToWindowsExplorer(folder);
  LinkToDocument(sandbox.root() + "docs/missing.pdf");
  LinkToWindowsExplorer(sandbox.root() + "nowhere/");
  EXPECT_EQ(launcher.runs, (std::vector<Argv>{{"xdg-open", Native(odd)}, {"xdg-open", Native(folder)}}));
  EXPECT_TRUE(hooks.progress.events.empty());
}

TEST_F(Shell, ProgramFilesFromModuleTextAreNotOpenedWithoutYes) {
  const struct {
    const char* name;
    const char* bytes;
  } cases[] = {{"run.desktop", "[Desktop Entry]\nExec=rm -rf ~\n"},
               {"script.pdf", "#!/bin/sh\necho hi\n"},
               {"binary.doc", "\x7f" "ELF\x02\x01\x01"}};
  for (const auto& c : cases) {
    const std::string path = sandbox.Write(std::string("docs/") + c.name, c.bytes);
    LinkToDocument(path);
    LinkToWindowsExplorer(path);
    EXPECT_TRUE(IsProgramFile(path)) << c.name;
  }
  EXPECT_TRUE(launcher.runs.empty());
  EXPECT_EQ(hooks.messages.shown.size(), 6u);  // each asked, each answered No
  ASSERT_EQ(gStartupLogList.size(), 6u);
  EXPECT_EQ(gStartupLogList[0], "LinkToDocument - Program not started: " + Native(sandbox.root() + "docs/run.desktop"));
  EXPECT_EQ(gStartupLogList[1],
            "LinkToWindowsExplorer - Program not started: " + Native(sandbox.root() + "docs/run.desktop"));
  EXPECT_FALSE(IsProgramFile(sandbox.Write("docs/ok.txt", "#just text")));
}

TEST_F(Shell, FreeSpace) {
  static_assert(std::is_same_v<decltype(FreeHardDriveSpace("")), std::int64_t>);
  TwentyThreeDrives();
  EXPECT_GT(FreeHardDriveSpace("q:\\"), 0);  // through the drive table
  EXPECT_GT(FreeHardDriveSpace("c:"), 0);
  EXPECT_EQ(FreeHardDriveSpace("b:\\x"), 0);  // no such drive
  EXPECT_EQ(FreeHardDriveSpace("a:"), 0);
  // A path that does not exist yet is measured on the folder that would hold it.
  EXPECT_GT(FreeHardDriveSpace(sandbox.root() + "not/yet/made.txt"), 0);
}

TEST_F(Shell, DefaultFolder) {
  SaveDefaultDirectory(sandbox.root());
  EXPECT_EQ(ext.mainFields.defaultDirectory, sandbox.root());
  SaveDefaultDirectory("A:\\floppy\\");
  SaveDefaultDirectory("b:/");
  EXPECT_EQ(ext.mainFields.defaultDirectory, sandbox.root());
  const fs::path before = fs::current_path();
  const std::string folder = sandbox.Dir("work");
  ext.mainFields.defaultDirectory = folder;
  SetDefaultDirectory();
  EXPECT_EQ(fs::current_path(), fs::path(folder).parent_path());
  fs::current_path(before);
  hooks.mainWindow.exists = false;
  SaveDefaultDirectory("/elsewhere/");
  EXPECT_EQ(ext.mainFields.defaultDirectory, folder);
}

TEST_F(Shell, Requests) {
  ShutDownProgram();
  DoClick(nullptr);
  ASSERT_EQ(hooks.mainWindow.posted.size(), 2u);
  EXPECT_EQ(hooks.mainWindow.posted[0].message, 0x8000u + 1005);
  EXPECT_EQ(hooks.mainWindow.posted[1].message, 0x8000u + 1002);
  hooks.mainWindow.exists = false;
  ShutDownProgram();
  EXPECT_EQ(hooks.mainWindow.posted.size(), 2u);

  ext.engine.parserr = "  Invalid reference  ";
  WinError("Lookup");
  ASSERT_EQ(hooks.messages.shown.size(), 1u);
  EXPECT_EQ(hooks.messages.shown[0].text, "Lookup - Dll Error Message <Invalid reference>");
  EXPECT_EQ(hooks.messages.shown[0].caption, "Window's Error");
  EXPECT_EQ(hooks.messages.shown[0].type, 0);  // error

  // Without a parse-error text no empty "<>" is shown: the text alone, or nothing at all where
  // the caller's own message follows.
  ext.engine.parserr = "";
  WinError("Search Failure");
  WinError("Passage Reference Display", true);
  ASSERT_EQ(hooks.messages.shown.size(), 2u);
  EXPECT_EQ(hooks.messages.shown[1].text, "Search Failure");
}

}  // namespace
