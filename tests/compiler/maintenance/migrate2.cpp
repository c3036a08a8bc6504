// labels: integration compiler modtools
// Migration to version two over a sandboxed catalogue of version-6 modules: renamed modules
// (a case-only rename in place, a rename listed in Module.Lst), one whose new name is installed
// elsewhere sent to the trash, one queued three times, desktops following; each module opens
// through its one entry and the reloaded catalogue agrees. A fault at the folder rename, in the
// header rewrite, at the catalogue save and at a desktop save leaves every module wholly
// migrated or wholly as it was, with no copy left and the failure logged.
#include "compiler/maintenance/migrate2.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <map>

#include "engine/catalogue/biblectl.h"
#include "engine/data/mds.h"
#include "engine/data/stagedfiles.h"
#include "engine/versions/fontcontrol.h"
#include "engine/versions/oldheaders.h"
#include "foundation/messages/startuplog.h"
#include "foundation/files/winsys_files.h"
#include "foundation/vrntypes.h"
#include "platform/files.h"
#include "support/bytehelpers.h"
#include "support/categoryfixture.h"
#include "support/modulebytes.h"
#include "support/oldheaderfixture.h"
#include "support/recorders.h"
#include "support/sandbox.h"

namespace {

namespace fs = std::filesystem;
using namespace vrntest;
using Tree = std::map<std::string, std::string>;

Tree Image(const std::string& root) {
  Tree t;
  for (const auto& e : fs::recursive_directory_iterator(root))
    t[fs::relative(e.path(), root).string()] = e.is_regular_file() ? Sandbox::Read(e.path().string()) : "dir";
  return t;
}

class MigrationRun : public ::testing::Test {
 protected:
  Sandbox sandbox;
  RecordingHooks hooks;
  std::string mods, user, trash;

  void SetUp() override {
    LoadCategoryMessages(sandbox.root());
    gProgramPath = sandbox.Dir("program");
    user = sandbox.Dir("user");
    gUserDataPath = user;
    mods = sandbox.Dir("mods");
    SetStartupLogPath(sandbox.Dir("log"), false);
    ResetBibleCtl();
    ResetMigrate();
    Migrate::ResetMigrateSeams();
    gBibleCtl = new TBibleCtl;
    gBibleCtl->SetPgm("2.00.04");  // a catalogue of this program, not one to rebuild
    OpenMigrateQueue();
    sandbox.Write("program/Module.Lst", "King KJV\r\nOld Current\r\nBad ../escape\r\n");
    const char* xdg = std::getenv("XDG_DATA_HOME");
    trash = std::string(xdg ? xdg : "") + "/Trash/files/";
  }
  void TearDown() override {
    gStagedFilesFault = nullptr;
    gCatalogueSaveFault = nullptr;
    plat::SetWriteFaultHook(nullptr);
    Migrate::ResetMigrateSeams();
    ResetDataSets();
    FreeFontControlList();
    ResetBibleCtl();
    ResetCategoryState();
    ResetMigrate();
    SetStartupLogPath("", false);
    gUserDataPath.clear();
  }

  // A whole version-6 module (the data set opens it) catalogued and queued under the name.
  std::string OldModule(const std::string& folder, const std::string& name, bool current = false) {
    modbytes::FixtureModule fixture;
    modbytes::ModuleFiles files = fixture.Files();
    if (!current) {
      TVersionStd v{};
      EXPECT_TRUE(VersionStdFromImage(files["Version.Dat"], v));
      std::string b = Version6Record();
      PutU8(b, oldhdr::Flags, oldhdr::StrongsNumbersBit | oldhdr::WindowsCharSetBit | oldhdr::FoldAllCapsBit);
      PutU16(b, oldhdr::StrongsBase, static_cast<std::uint16_t>(v.StrongsBase));
      PutU16(b, oldhdr::FirstNTVerse, static_cast<std::uint16_t>(v.FirstNTVerse));
      PutU16(b, oldhdr::NumberOfBooks, static_cast<std::uint16_t>(v.NumberOfBooks));
      PutU16(b, oldhdr::NumberOfChapters, static_cast<std::uint16_t>(v.NumberOfChapters));
      PutI32(b, oldhdr::NumberOfVerses, v.NumberOfVerses);
      PutI32(b, oldhdr::CompileToolsVersion, v.CompileToolsVersion);
      b.replace(oldhdr::HotTokenTexts, sizeof v.HotTokenTexts, files["Version.Dat"].substr(13, 1230));
      files["Version.Dat"] = b;
      files.erase("Version.Ext");
      files["TextOpt.Dat"] = std::string(11650, '\x33');
      files[name + ".Doc"] = "document of " + name;
    }
    const std::string where = mods + folder + "/";
    fs::create_directories(where);
    EXPECT_TRUE(modbytes::WriteFolder(where, files));
    gBibleCtl->AddModuleWithModuleCode(name, 0);
    gBibleCtl->SetModuleCode(0);
    gBibleCtl->SetModulePath(where);
    gBibleCtl->SetModuleDBCode(1);
    gBibleCtl->EndAccess();
    if (!current) AddModuleToMigrate(name);
    return where;
  }

  // Opens the module through its catalogue entry: DoInit's answer, -1 without an entry.
  int Open(const std::string& name) {
    if (!gBibleCtl->FindModule(name)) {
      gBibleCtl->EndAccess();
      return -1;
    }
    const std::string path = gBibleCtl->GetModulePath();
    gBibleCtl->EndAccess();
    ResetDataSets();
    gCurrentMds = MDSCreate(-1);
    const int code = DoInit(5, 0, MakePath(path));
    MDSDestroy(-1);
    FreeFontControlList();
    return code;
  }
  std::string PathOf(const std::string& name) {
    const bool found = gBibleCtl->FindModule(name);
    const std::string path = found ? gBibleCtl->GetModulePath() : std::string();
    gBibleCtl->EndAccess();
    return path;
  }
  int Entries(const std::string& name) {
    int n = 0;
    for (TInt h = 0; h < gBibleCtl->Count; ++h)
      if (gBibleCtl->Entries[h].ModuleHeader != 0 && CompareModuleAbr(gBibleCtl->Strings[h].ModuleAbr, name) == 0) ++n;
    return n;
  }
  bool Logged(const std::string& line) const {
    return std::find(gStartupLogList.begin(), gStartupLogList.end(), line) != gStartupLogList.end();
  }
  int HeaderFormat(const std::string& folder) {
    TDBControl h;
    return h.VersionLoad(folder, folder) ? h.HeaderFormat : -1;
  }
};

TEST_F(MigrationRun, QueuedModulesAreRenamedTrashedOrKeptAndDesktopsFollow) {
  OldModule("asv", "asv");
  OldModule("King", "King");
  AddModuleToMigrate("king");
  AddModuleToMigrate("King");  // three times in all
  const std::string old = OldModule("Old", "Old");
  OldModule("current", "Current", true);
  sandbox.Write("user/Desktops/Main.Usr",
                "VersionId=King\r\nAltVersionId=asv\r\nTitle=King\r\nNotes=Other\r\n=King\r\n");
  sandbox.Write("user/Desktops/Other.Usr", "Title=nothing to change\r\nVersionId=Current\r\n");
  const std::string otherBefore = Sandbox::Read(user + "Desktops/Other.Usr");

  Migrate::MigrateModulesToVersionTwo();

  // "asv" is not listed: a case-only rename in place; "King" is listed as "KJV".
  EXPECT_TRUE(gMigrateQueue.empty());
  EXPECT_TRUE(gMigrateQueueOpen);
  EXPECT_EQ(Entries("Old"), 0);  // its new name was installed elsewhere: trashed, entry gone
  EXPECT_FALSE(fs::exists(old));
  EXPECT_TRUE(Logged("MigrateBinaryModule: To Recycle Bin <" + old + ">"));
  EXPECT_TRUE(fs::exists(trash + "Old"));
  EXPECT_EQ(Open("Current"), 0);

  // The reloaded catalogue: one entry per module, each opening where it points.
  EXPECT_EQ(Entries("KJV"), 1);
  EXPECT_EQ(std::count_if(gStartupLogList.begin(), gStartupLogList.end(),
                          [](const std::string& l) { return l.rfind("MigrateBinaryModule: Renamed <", 0) == 0; }),
            2);  // asv and King, King once
  const std::string kjvPath = PathOf("KJV");
  ASSERT_FALSE(kjvPath.empty());
  EXPECT_EQ(Open("KJV"), 0);
  EXPECT_EQ(HeaderFormat(MakePath(kjvPath)), 8);
  TBibleCtl reread;
  reread.FileLoad(user);
  EXPECT_TRUE(reread.FindModule("KJV"));
  EXPECT_EQ(reread.GetModulePath(), kjvPath);
  reread.EndAccess();

  const std::string main = Sandbox::Read(user + "Desktops/Main.Usr");
  EXPECT_NE(main.find("VersionId=KJV\r\n"), std::string::npos) << main;
  EXPECT_NE(main.find("AltVersionId=Asv\r\n"), std::string::npos);
  EXPECT_EQ(Open("Asv"), 0);
  EXPECT_EQ(MakePath(PathOf("KJV")), mods + "KJV/");
  EXPECT_NE(main.find("Title=King\r\n"), std::string::npos);  // not a module key
  EXPECT_NE(main.find("Notes=Other\r\n"), std::string::npos);
  EXPECT_NE(main.find("=King\r\n"), std::string::npos);        // "=" first: no key
  EXPECT_EQ(Sandbox::Read(user + "Desktops/Other.Usr"), otherBefore);
  EXPECT_TRUE(Logged("MigrateDesktops: Updated <" + user + "Desktops/Main.Usr>"));
  EXPECT_FALSE(Logged("MigrateDesktops: Updated <" + user + "Desktops/Other.Usr>"));
  // The line whose new name is no module name was refused.
  EXPECT_TRUE(std::any_of(hooks.messages.shown.begin(), hooks.messages.shown.end(), [](const ShownMessage& m) {
    return m.text == "Migrate:SetupModules Module Corrupted Bad ../escape";
  }));
}

TEST_F(MigrationRun, ACaseOnlyRenameStaysInItsFolder) {
  const std::string folder = OldModule("kjv", "kjv");
  sandbox.Write("user/Desktops/D.Usr", "VersionId=kjv\r\n");
  Migrate::MigrateModulesToVersionTwo();
  EXPECT_EQ(Entries("Kjv"), 1);
  ASSERT_TRUE(gBibleCtl->FindModule("Kjv"));
  EXPECT_EQ(gBibleCtl->GetModuleAbr(), "Kjv");
  gBibleCtl->EndAccess();
  EXPECT_EQ(MakePath(PathOf("Kjv")), mods + "Kjv/");
  EXPECT_TRUE(fs::exists(mods + "Kjv/Version.Ext"));
  EXPECT_EQ(Open("Kjv"), 0);
  EXPECT_EQ(Sandbox::Read(user + "Desktops/D.Usr"), "VersionId=Kjv\r\n");
  EXPECT_FALSE(fs::exists(trash + "kjv"));
  (void)folder;
}

TEST_F(MigrationRun, AFaultAtAnyStepLeavesEachModuleWholeEitherWay) {
  struct Case {
    const char* name;
    std::function<void()> arm;
    bool migrated;  // King's files and entry end up migrated
    const char* logged;
  } cases[] = {
      {"folder rename", [] { Migrate::MigrateSeams().Fault = [](const std::string& s) { return s.rfind("rename ", 0) == 0; }; }, false,
       "MigrateBinaryModule: Renamed failed"},
      {"header save", [] { gStagedFilesFault = [](const std::string& op) { return op == "replace Version.Ext"; }; }, false,
       "MigrateBinaryModule: Header not migrated <"},
      {"catalogue save", [] { gCatalogueSaveFault = [](const std::string& step) { return step == "Bible.Ctl"; }; }, true,
       "Migrate:MigrateModulesToVersionTwo - Module catalogue not saved: "},
      {"desktop save", [] {
         plat::SetWriteFaultHook([](plat::WriteStep step, const std::string& target) {
           return step == plat::WriteStep::Rename && target.find(".Usr") != std::string::npos ? EIO : 0;
         });
       }, true, "Migrate:MigrateDesktops - Unable to save "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    fs::remove_all(mods);
    fs::remove_all(user);
    SetUp();
    const std::string king = OldModule("King", "King");
    sandbox.Write("user/Desktops/D.Usr", "VersionId=King\r\n");
    const Tree before = Image(king);
    gStartupLogList.clear();
    c.arm();
    Migrate::MigrateModulesToVersionTwo();
    gStagedFilesFault = nullptr;
    gCatalogueSaveFault = nullptr;
    plat::SetWriteFaultHook(nullptr);
    Migrate::ResetMigrateSeams();
    if (c.migrated) {
      EXPECT_FALSE(fs::exists(king));
      EXPECT_EQ(Entries("KJV"), 1);
      EXPECT_EQ(Entries("King"), 0);
      EXPECT_EQ(MakePath(PathOf("KJV")), mods + "KJV/");
      EXPECT_EQ(HeaderFormat(mods + "KJV/"), 8);
      EXPECT_EQ(Open("KJV"), 0);
    } else {
      EXPECT_EQ(Image(king), before);
      EXPECT_FALSE(fs::exists(mods + "KJV"));
      EXPECT_EQ(Entries("King"), 1);
      EXPECT_EQ(MakePath(PathOf("King")), king);
      EXPECT_EQ(Open("King"), 0);
      EXPECT_EQ(Sandbox::Read(user + "Desktops/D.Usr"), "VersionId=King\r\n");
    }
    // Nothing left beside the modules: no staging or backup copies.
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(mods)) names.push_back(e.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{c.migrated ? "KJV" : "King"});
    for (const auto& e : fs::directory_iterator(c.migrated ? mods + "KJV" : king))
      EXPECT_EQ(e.path().filename().string().find('.'), e.path().filename().string().rfind('.')) << e.path();
    EXPECT_TRUE(std::any_of(gStartupLogList.begin(), gStartupLogList.end(),
                            [&](const std::string& l) { return l.rfind(c.logged, 0) == 0; }))
        << ::testing::PrintToString(gStartupLogList);
  }
}

TEST_F(MigrationRun, EveryQueuedNameIsCheckedTheFirstToo) {
  AddModuleToMigrate("Aaa");  // first in order, not in the catalogue: dropped, not a failure
  const std::string king = OldModule("King", "King");
  std::string locked;
  if (::geteuid() != 0) {  // a folder that is not writable (root writes anywhere)
    locked = OldModule("Ro", "Ro");
    ::chmod(locked.c_str(), 0555);
  }
  TStringList results;
  EXPECT_TRUE(Migrate::MigrateBinaryModules(results));
  EXPECT_EQ(results, TStringList{"King KJV"});
  if (!locked.empty()) {
    ::chmod(locked.c_str(), 0755);
    EXPECT_EQ(Entries("Ro"), 1);
    EXPECT_EQ(HeaderFormat(locked), 6);
  }
  (void)king;
}

TEST_F(MigrationRun, TextTwinsFollowThroughTheRenameRoutine) {
  for (const char* name : {"_King", "_Old", "_Taken", "_KJV2"}) {
    gBibleCtl->AddModuleWithModuleCode(name, 4);
    gBibleCtl->SetModuleCode(4);
    gBibleCtl->SetModuleDBCode(std::string(name) == "_Old" ? 1 : 0);  // _Old is no text module
    gBibleCtl->SetModulePath(sandbox.Dir(std::string("notes/") + name) + name);
    gBibleCtl->EndAccess();
  }
  const TModules table = {{"King", "KJV"}, {"Old", "Older"}, {"Taken", "KJV2"}, {"Gone", "Here"}};
  TStringList results;
  Migrate::MigrateSeams().RenameNoteModule = nullptr;
  EXPECT_FALSE(Migrate::MigrateTextModules(table, results));  // no rename routine
  EXPECT_TRUE(results.empty());
  EXPECT_TRUE(Logged("Migrate: text module kept under its old name, no rename routine: _King"));

  std::vector<std::string> calls;
  Migrate::MigrateSeams().RenameNoteModule = [&](const std::string& from, const std::string& to) {
    calls.push_back(from + ">" + to);
    return true;
  };
  EXPECT_TRUE(Migrate::MigrateTextModules(table, results));
  // _Old is compiled, _KJV2 is installed already, _Gone does not exist.
  EXPECT_EQ(calls, std::vector<std::string>{"_King>_KJV"});
  EXPECT_EQ(results, TStringList{"_King _KJV"});
}

}  // namespace
