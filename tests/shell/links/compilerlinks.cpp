// labels: unit shell notesbuild
// What the shell lends the module compiler: a renamed user module's name in the tool-bar
// commands, the System Tools' paths kept on the main window, and the engine over the catalogue.
#include "shell/links/compilerlinks.h"

#include <gtest/gtest.h>

#include "compiler/driver/toolhooks.h"
#include "compiler/notes/userlinks.h"
#include "compiler/notes/usermodules.h"
#include "shell/mainwindow/mainstate.h"

namespace {

class Host : public TMainWindowHost {
 public:
  void CloseWindow() override {}
  int ClientWidth() const override { return 800; }
  int WindowWidth() const override { return 800; }
  int WindowHeight() const override { return 600; }
  void PostInitialization() override {}
  void SetBusyCursor(bool) override {}
  void FocusWindow() override {}
};

class CompilerLinks : public ::testing::Test {
 protected:
  Host host;
  void SetUp() override {
    MdiForm = &host;
    InstallCompilerLinks();
  }
  void TearDown() override {
    MdiForm = nullptr;
    gRenameToolBarCommands = nullptr;
    ResetUserModuleLinks();
    compiler::ResetToolHooks();
  }
};

TEST(RenameInCommand, TheFirstBlankDelimitedNameInAnyCase) {
  const struct {
    const char* command;
    const char* want;
  } cases[] = {
      {"\\\\==> Old 12\\\\", "\\\\==> New 12\\\\"},
      {"ViewNote old 5 Old", "ViewNote New 5 Old"},  // the first only
      {"OLD 3", "New 3"},                           // at the start
      {"ViewNote 4 old", "ViewNote 4 New"},         // at the end
      {"ViewNote Older 5", "ViewNote Older 5"},     // part of another name
      {"ViewNote xOld 5", "ViewNote xOld 5"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(RenameInCommand(c.command, "Old", "New"), c.want) << c.command;
}

TEST_F(CompilerLinks, ARenameReachesEveryToolBarButton) {
  host.f.Buttons.resize(3);
  host.f.Buttons[0].Hypertext = "ViewNote Old 1";
  host.f.Buttons[1].Hypertext = "ViewNote Other 1";
  host.f.Buttons[2].Hypertext = "Search old grace";
  ASSERT_TRUE(gRenameToolBarCommands);
  gRenameToolBarCommands("Old", "New");
  EXPECT_EQ(host.f.Buttons[0].Hypertext, "ViewNote New 1");
  EXPECT_EQ(host.f.Buttons[1].Hypertext, "ViewNote Other 1");
  EXPECT_EQ(host.f.Buttons[2].Hypertext, "Search New grace");
}

TEST_F(CompilerLinks, TheSystemToolsPathsAreTheMainWindowsOwn) {
  compiler::toolHooks().rememberedPaths->Set({"/src/", "/dst/", "/work/", "Mod", "/ctl/"});
  EXPECT_EQ(host.f.SourcePath, "/src/");
  EXPECT_EQ(host.f.DestinationPath, "/dst/");
  EXPECT_EQ(host.f.WorkingPath, "/work/");
  EXPECT_EQ(host.f.ControlParm, "Mod");
  EXPECT_EQ(host.f.ControlPath, "/ctl/");
  host.f.ControlParm = "Other";  // as a desktop load sets it
  EXPECT_EQ(compiler::toolHooks().rememberedPaths->Get().controlParms, "Other");
}

}  // namespace
