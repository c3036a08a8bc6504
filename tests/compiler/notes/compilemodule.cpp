// labels: unit compiler notesbuild
// The Compile Module run without its window: what each chosen module's System Tools are
// prepared with, the refusals (86, 39, 34, 65 for a compiled name another kind of module
// holds, 118 which stops the run), an up-to-date module left alone, the definition file made
// for the run and removed after it, "Tools.Err" handed to the editor as "Tools.Txt"; and the
// rows of Select Tool.
#include "compiler/notes/compilemodule.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "compiler/driver/systemtools.h"
#include "compiler/driver/toolhooks.h"
#include "compiler/notes/userlinks.h"
#include "engine/catalogue/biblectl.h"
#include "foundation/vrntypes.h"
#include "support/sandbox.h"
#include "usermaterial_support.h"

namespace {

namespace fs = std::filesystem;

struct Prepared {
  std::string source, destination, parms, control;
  int tool;
  bool autoRun, dialogRun, defPresent;
  std::string def;
};

class CompileModule : public vrntest::LibrarySandbox {
 protected:
  std::vector<Prepared> runs;
  std::vector<std::string> edited;
  TSystemToolsRunner runner = [this](TSystemTools& st) {
    ASSERT_EQ(gSystemTools, &st) << "the run's tools are shown before their dialog";
    const std::string def = st.SourcePath + st.ControlParms + ".def";
    runs.push_back({st.SourcePath, st.DestinationPath, st.ControlParms, st.ControlPath, st.RequestedTool,
                    st.AutoRun, st.CompileDialogRun, fs::exists(def), vrntest::Sandbox::Read(def)});
  };

  void SetUp() override {
    LibrarySandbox::SetUp();
    LoadSandboxMessages(vrntest::UserMaterialBodies(SandboxMessageBodies()));
    gProgramPath = sandbox.Dir("hd");
    gOpt.Language = "ENG";
    InstallCompilerLinks();
    userModuleLinks().IsInstallModule = [](const std::string& n) { return n == "Install1"; };
    userModuleLinks().EditFile = [this](TNoteType, TNotePtr, const std::string& f) {
      edited.push_back(f + "\n" + vrntest::Sandbox::Read(f));
    };
    hooks.messages.shown.clear();
  }
  void TearDown() override {
    ResetUserModuleLinks();
    ResetSystemTools();
    compiler::ResetToolHooks();
    LibrarySandbox::TearDown();
  }
  // A text module whose catalogue entry names KJV as its associated version.
  void Module(const vrntest::SandboxModule& m, bool associated = true) {
    AddTextModule(m);
    if (!associated) return;
    ASSERT_TRUE(ctl().FindModule(m.abr));
    ctl().SetModuleAssociatedBibleVersion("KJV");
    ctl().EndAccess();
  }
  std::vector<int> Messages(const TCompileReport& r) {
    std::vector<int> ids;
    for (const auto& [id, insert] : r.messages) ids.push_back(id);
    return ids;
  }
};

TEST_F(CompileModule, EachModuleRunsInItsOwnAutoRunToolsWithItsDefinitionFile) {
  Module({"Bk1", 5, "First Book", "Smith", {5}, 0, 0, {{0, {"Zero"}}, {1, {"One."}}}});
  Module({"Bk2", 5, "Second Book", "Jones", {5}, 0, 0, {{0, {"Zero"}}, {41, {"Forty-one."}}}});
  TCompileRequest request;
  request.abbreviations = {"Bk1", "Bk2"};
  const TCompileReport report = CompileModules(request, runner);
  EXPECT_TRUE(report.messages.empty());
  EXPECT_FALSE(report.stopped);
  ASSERT_EQ(runs.size(), 2u);
  for (std::size_t i = 0; i < 2; ++i) {
    const std::string a = i == 0 ? "Bk1" : "Bk2";
    SCOPED_TRACE(a);
    EXPECT_EQ(runs[i].tool, 4);
    EXPECT_TRUE(runs[i].autoRun);
    EXPECT_TRUE(runs[i].dialogRun);
    EXPECT_EQ(runs[i].source, userData + a + "/");
    EXPECT_EQ(runs[i].control, userData + a + "/");
    EXPECT_EQ(runs[i].parms, a + "_");
    EXPECT_EQ(runs[i].destination, userData + a + "_");
    EXPECT_TRUE(fs::is_directory(userData + a + "_"));
    EXPECT_TRUE(runs[i].defPresent);
    EXPECT_FALSE(fs::exists(userData + a + "/" + a + "_.def")) << "the dialog's definition file goes after the run";
  }
  EXPECT_NE(runs[1].def.find("NumberOfVerses 42"), std::string::npos) << runs[1].def;
  EXPECT_NE(runs[0].def.find("OrphanCheck"), std::string::npos);
  EXPECT_EQ(runs[0].def.find("CheckStrict"), std::string::npos) << "no strict checks when compiling";
  ASSERT_EQ(edited.size(), 1u);
  EXPECT_EQ(edited[0].rfind(userData + "Tools.Txt\n", 0), 0u);
  EXPECT_NE(edited[0].find("Processing Module: Bk1"), std::string::npos);
  EXPECT_NE(edited[0].find("Processing Module: Bk2"), std::string::npos);
  EXPECT_FALSE(fs::exists(userData + "Tools.Log"));
  EXPECT_FALSE(fs::exists(userData + "Tools.Err"));

  // Check mode: tool 10 and the strict checks in the definition.
  runs.clear();
  request.mode = 0;
  request.abbreviations = {"Bk1"};
  CompileModules(request, runner);
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0].tool, 10);
  EXPECT_NE(runs[0].def.find("CheckStrict"), std::string::npos);
}

TEST_F(CompileModule, RefusedModulesAreSkippedWithTheirMessageAndTheRunGoesOn) {
  Module({"_Install1", 5, "Named like the installation's", "Smith", {5}, 0, 0, {{0, {"Zero"}}}});
  Module({"NoCat", 4, "No categories", "Smith", {}, 0, 0, {{0, {"Zero"}}}});
  // A version the module names must be installed; a module that names none reads its
  // references in the main version and compiles.
  Module({"NoVersion", 5, "Its version gone", "Smith", {5}, 0, 0, {{0, {"Zero"}}}}, false);
  ASSERT_TRUE(ctl().FindModule("NoVersion"));
  ctl().SetModuleAssociatedBibleVersion("Gone");
  ctl().EndAccess();
  Module({"Unnamed", 5, "Names no version", "Smith", {5}, 0, 0, {{0, {"Zero"}}, {3, {"Three."}}}}, false);
  Module({"Taken", 5, "Compiled name taken", "Smith", {5}, 0, 0, {{0, {"Zero"}}}});
  AddEntry("Taken_", 6, 0, "A notes module of that name");
  Module({"Good", 5, "Compiles", "Smith", {5}, 0, 0, {{0, {"Zero"}}, {3, {"Three."}}}});
  // The control file's reader gives a topic module it can read an author and a category, so
  // only one it cannot read lacks them.
  ASSERT_TRUE(ctl().FindModule("NoCat"));
  fs::remove(ctl().GetModuleNoteControlFile(ctl().GetModuleNoteType()));
  ctl().EndAccess();
  TCompileRequest request;
  request.abbreviations = {"_Install1", "NoCat", "NoVersion", "Taken", "Good", "Unnamed"};
  const TCompileReport report = CompileModules(request, runner);
  const std::vector<std::pair<int, std::string>> expected = {
      {86, "Install1"}, {39, "NoCat"}, {34, "NoVersion"}, {65, "Taken_"}};
  EXPECT_EQ(report.messages, expected);
  EXPECT_EQ(hooks.messages.shown.size(), expected.size());
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_EQ(runs[0].parms, "Good_");
  EXPECT_EQ(runs[1].parms, "Unnamed_");
  EXPECT_FALSE(fs::exists(userData + "Taken/Taken_.def"));
  EXPECT_FALSE(fs::exists(userData + "Taken_")) << "nothing is made in the way of the other module";
}

TEST_F(CompileModule, AMissingDefinitionStopsTheRunAndAnUpToDateModuleIsLeftAlone) {
  Module({"Done", 5, "Compiled already", "Smith", {5}, 0, 0, {{0, {"Zero"}}}});
  Module({"NoDef", 5, "No definition", "Smith", {5}, 0, 0, {{0, {"Zero"}}}});
  Module({"Later", 5, "Never reached", "Smith", {5}, 0, 0, {{0, {"Zero"}}}});
  // Done_ is compiled into its own folder, newer than its sources.
  const std::string compiled = sandbox.Dir("modules/Done_");
  Add("Done_", 5, compiled, 1);
  sandbox.Write("modules/Done_/Text.Dat", "text");
  fs::last_write_time(compiled + "Text.Dat", fs::file_time_type::clock::now() + std::chrono::hours(1));
  sandbox.Write("ud/Done/Done_.def", "ModuleTitle \"Done\"\r\n");
  TCompileRequest request;
  request.checks.CreateControlFile = false;  // the user's own definition files
  request.abbreviations = {"Done", "NoDef", "Later"};
  const TCompileReport report = CompileModules(request, runner);
  EXPECT_TRUE(runs.empty());
  EXPECT_TRUE(report.stopped);
  EXPECT_EQ(report.messages, (std::vector<std::pair<int, std::string>>{{118, "NoDef"}}));
  EXPECT_TRUE(fs::exists(userData + "Done/Done_.def")) << "a definition file the dialog did not write stays";
  ASSERT_EQ(edited.size(), 1u);
  EXPECT_NE(edited[0].find("Module Done not compiled. Already updated."), std::string::npos) << edited[0];
  EXPECT_EQ(edited[0].find("Processing Module: Later"), std::string::npos);

  // Forced, it runs into the compiled module's own folder.
  request.forceCompile = true;
  request.abbreviations = {"Done"};
  CompileModules(request, runner);
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(fs::path(runs[0].destination), fs::path(compiled).parent_path());
}

TEST(CompileModuleSettings, ProgramStartForgetsTheLastUse) {
  TCompileSettings s;
  s.CheckBlanks = false;
  SaveCompileSettings(s);
  EXPECT_TRUE(gCompileSettingsSaved);
  EXPECT_FALSE(gCompileSettings.CheckBlanks);
  InitialCompileModule();
  EXPECT_FALSE(gCompileSettingsSaved);
}

TEST(SelectTool, SeventeenToolsForAPowerUserWithCompileNotesSelected) {
  int selected = 0;
  const std::vector<std::string> rows = SelectToolRows(true, selected);
  ASSERT_EQ(rows.size(), 17u);
  EXPECT_EQ(rows.front(), "1 Build Module");
  EXPECT_EQ(rows[static_cast<std::size_t>(selected)], "4 Compile Notes");
  EXPECT_NE(std::find(rows.begin(), rows.end(), "9 Check Module"), rows.end()) << "the leading * is dropped";
  EXPECT_EQ(std::find(rows.begin(), rows.end(), "6 "), rows.end());
  EXPECT_EQ(rows.back(), "19 Convent Bible Text to Old Format");
  EXPECT_TRUE(SelectToolRows(false, selected).empty());
  EXPECT_EQ(selected, -1);
}

}  // namespace
