// labels: unit dataset
// Rewriting an older header in the current form: the result, the token cache it leaves,
// the ".Doc" rename, the refusals, and a failure at each file operation leaving every file
// byte-identical and the module loadable.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "engine/catalogue/biblectl.h"
#include "engine/data/cachetable.h"
#include "engine/versions/fontcontrol.h"
#include "engine/data/mds.h"
#include "engine/versions/migrate.h"
#include "engine/versions/oldheaders.h"
#include "engine/data/stagedfiles.h"
#include "engine/versions/versification.h"
#include "foundation/messages/startuplog.h"
#include "foundation/vrntypes.h"
#include "support/bytehelpers.h"
#include "support/oldheaderfixture.h"
#include "support/categoryfixture.h"
#include "support/modulebytes.h"
#include "support/recorders.h"
#include "support/sandbox.h"

namespace fs = std::filesystem;

namespace {

using namespace vrntest;

// A cache table with two entries.
std::string CacheTable() {
  std::string t(kCacheTableSize, '\x7F');
  PutI32(t, 0, 129);
  for (int e = 128; e <= 129; ++e) {
    PutI32(t, kCacheKeysOffset + 4 * (e - 128), 300 + e);
    PutU8(t, kCacheFlagsOffset + (e - 128), 1);
    PutStr(t, kCacheWordsOffset + 10 * (e - 128), e == 128 ? "and" : "unto", 9);
  }
  return t;
}

using Snapshot = std::map<std::string, std::string>;
Snapshot Files(const std::string& folder) {
  Snapshot s;
  for (const auto& e : fs::directory_iterator(folder)) s[e.path().filename().string()] = Sandbox::Read(e.path().string());
  return s;
}

// The names whose bytes differ, or that only one side has.
std::vector<std::string> Changed(const Snapshot& a, const Snapshot& b) {
  std::vector<std::string> names;
  for (const auto& [name, bytes] : a)
    if (!b.count(name) || b.at(name) != bytes) names.push_back(name);
  for (const auto& [name, bytes] : b)
    if (!a.count(name)) names.push_back(name);
  return names;
}

class Migration : public ::testing::Test {
 protected:
  Sandbox sandbox;
  RecordingHooks hooks;
  std::string folder;
  void SetUp() override {
    LoadCategoryMessages(sandbox.root());
    gProgramPath = sandbox.Dir("program");
    SetStartupLogPath(sandbox.Dir("log"), false);
    ResetBibleCtl();
    gBibleCtl = new TBibleCtl;
    folder = OldModule("kingold", "King");
  }
  void TearDown() override {
    gStagedFilesFault = nullptr;
    ResetBibleCtl();
    ResetCategoryState();
    ResetMigrate();
    SetStartupLogPath("", false);
  }
  // A format-6 module folder in the catalogue under the abbreviation.
  std::string OldModule(const std::string& name, const std::string& abbreviation) {
    sandbox.Write(name + "/Version.Dat", Version6Record());
    sandbox.Write(name + "/Id.Dat", abbreviation + " Old Bible\r\n");
    sandbox.Write(name + "/Text.Dat", "text");
    sandbox.Write(name + "/TextOpt.Dat", std::string(11650, '\x33'));  // the enciphered form
    sandbox.Write(name + "/" + abbreviation + ".Doc", "document");
    const std::string where = sandbox.Dir(name);
    gBibleCtl->AddModuleWithModuleCode(abbreviation, 0);
    gBibleCtl->SetModulePath(where);
    gBibleCtl->SetModuleDBCode(1);
    gBibleCtl->EndAccess();
    return where;
  }
  bool Logged(const std::string& line) const {
    return std::find(gStartupLogList.begin(), gStartupLogList.end(), line) != gStartupLogList.end();
  }
};

TEST_F(Migration, RewritesTheHeaderTheCacheAndTheDocument) {
  EXPECT_TRUE(IsVersion7Module("King"));
  EXPECT_TRUE(IsVersion7Module("king"));
  EXPECT_FALSE(IsVersion7Module("Nothing"));
  gBibleCtl->SetModuleHandle(0);
  ASSERT_TRUE(MigrateToVersion8("King", "KJV"));
  EXPECT_EQ(gBibleCtl->GetModuleHandle(), 0);  // the caller's selection stays
  gBibleCtl->EndAccess();
  EXPECT_FALSE(IsVersion7Module("King"));

  const Snapshot files = Files(folder);
  EXPECT_EQ(files.count("King.Doc"), 0u);
  EXPECT_EQ(files.at("KJV.Doc"), "document");
  EXPECT_EQ(files.at("TextOpt.Dat"), EmptyCacheTable());
  EXPECT_EQ(files.at("Version.Dat").size(), 1424u);
  EXPECT_EQ(files.size(), 6u);  // Version.Dat/.Ext, Id.Dat, Text.Dat, TextOpt.Dat, KJV.Doc

  TDBControl h;
  ASSERT_TRUE(h.VersionLoad(folder, folder));
  EXPECT_EQ(h.HeaderFormat, 8);
  EXPECT_EQ(h.VersionExt.ModuleShortTitle, "KJV");
  EXPECT_EQ(h.VersionExt.ModuleTitle, "King Old Bible (Obsolete Version 6 Module)");
  EXPECT_EQ(h.VersionExt.Author, "Unknown");
  EXPECT_EQ(h.GetHotTokens(5), "the");
  EXPECT_EQ(+h.VersionStd.NumberOfVerses, 31102);
  EXPECT_TRUE(h.VersionExt.BookNames.empty());
}

TEST_F(Migration, AReadableCacheStaysAsItIs) {
  sandbox.Write("kingold/TextOpt.Dat", CacheTable());
  EXPECT_EQ(Version7CacheImage(folder), CacheTable());
  ASSERT_TRUE(MigrateToVersion8("King", "King"));
  EXPECT_EQ(Sandbox::Read(folder + "TextOpt.Dat"), CacheTable());
  EXPECT_EQ(Sandbox::Read(folder + "King.Doc"), "document");

  // Tables that are not readable become the empty one.
  std::string tooMany = CacheTable(), longWord = CacheTable();
  PutI32(tooMany, 0, 1024);
  PutU8(longWord, kCacheWordsOffset + 10, 10);
  for (const std::string& bad : {tooMany, longWord, CacheTable().substr(1), CacheTable() + "x", std::string()}) {
    sandbox.Write("kingold/TextOpt.Dat", bad);
    ASSERT_TRUE(Version7CacheUpdateSave(folder, 7));
    EXPECT_EQ(Sandbox::Read(folder + "TextOpt.Dat"), EmptyCacheTable()) << bad.size();
  }
  const std::string empty = EmptyCacheTable();
  EXPECT_EQ(CacheTableLastEntry(empty), 0);
  EXPECT_EQ(std::count(empty.begin(), empty.end(), '\x7F'), static_cast<long>(kCacheTableSize - 4));
}

TEST_F(Migration, AFailureAtAnyStepChangesNothing) {
  // The operations of one migration, from a twin module.
  const std::string twin = OldModule("twin", "Twin");
  std::vector<std::string> operations;
  gStagedFilesFault = [&](const std::string& op) {
    operations.push_back(op);
    return false;
  };
  ASSERT_TRUE(MigrateToVersion8("Twin", "TwinNew"));
  ASSERT_EQ(operations, (std::vector<std::string>{"write TextOpt.Dat", "write Version.Dat", "write Version.Ext",
                                                    "backup TextOpt.Dat", "replace TextOpt.Dat",
                                                    "backup Version.Dat", "replace Version.Dat", "rename Twin.Doc",
                                                    "replace Version.Ext"}));
  for (std::string& op : operations)
    if (op == "rename Twin.Doc") op = "rename King.Doc";
  const Snapshot before = Files(folder);
  for (const std::string& failing : operations) {
    gStagedFilesFault = [&](const std::string& op) { return op == failing; };
    EXPECT_FALSE(MigrateToVersion8("King", "KJV")) << failing;
    EXPECT_EQ(Changed(Files(folder), before), std::vector<std::string>{}) << failing;
    EXPECT_TRUE(Logged("MigrateToVersion8: Update Failed <" + folder + ">"));
    gStagedFilesFault = nullptr;
    TDBControl h;
    ASSERT_TRUE(h.VersionLoad(folder, folder)) << failing;
    EXPECT_EQ(h.HeaderFormat, 6);
    EXPECT_TRUE(IsVersion7Module("King"));
  }
  ASSERT_TRUE(MigrateToVersion8("King", "KJV"));
  EXPECT_FALSE(IsVersion7Module("King"));
}

// A whole module of the older generation: the data set opens it before and after migration;
// left with its unreadable old cache, the current format would refuse it.
TEST_F(Migration, TheModuleOpensBeforeAndAfter) {
  modbytes::ModuleFiles files = modbytes::FixtureModule().Files();
  TVersionStd current{};
  ASSERT_TRUE(VersionStdFromImage(files["Version.Dat"], current));
  std::string b = Version6Record();
  PutU8(b, oldhdr::Flags, oldhdr::StrongsNumbersBit | oldhdr::WindowsCharSetBit | oldhdr::FoldAllCapsBit);
  PutU16(b, oldhdr::StrongsBase, static_cast<std::uint16_t>(current.StrongsBase));
  PutU16(b, oldhdr::FirstNTVerse, static_cast<std::uint16_t>(current.FirstNTVerse));
  PutU16(b, oldhdr::NumberOfBooks, static_cast<std::uint16_t>(current.NumberOfBooks));
  PutU16(b, oldhdr::NumberOfChapters, static_cast<std::uint16_t>(current.NumberOfChapters));
  PutI32(b, oldhdr::NumberOfVerses, current.NumberOfVerses);
  PutI32(b, oldhdr::CompileToolsVersion, current.CompileToolsVersion);
  b.replace(oldhdr::HotTokenTexts, sizeof current.HotTokenTexts, files["Version.Dat"].substr(13, 1230));
  files["Version.Dat"] = b;
  files.erase("Version.Ext");
  files["TextOpt.Dat"] = std::string(11650, '\x33');
  const std::string module = sandbox.Dir("whole");
  ASSERT_TRUE(modbytes::WriteFolder(module, files));
  gBibleCtl->AddModuleWithModuleCode("Whole", 0);
  gBibleCtl->SetModulePath(module);
  gBibleCtl->SetModuleDBCode(1);
  gBibleCtl->EndAccess();

  auto open = [&module] {
    ResetDataSets();
    gCurrentMds = MDSCreate(-1);
    const int code = DoInit(5, 0, module);
    const int format = gCurrentMds->DBControl->HeaderFormat;
    MDSDestroy(-1);
    FreeFontControlList();
    return std::make_pair(code, format);
  };
  EXPECT_EQ(open(), std::make_pair(0, 6));
  ASSERT_TRUE(MigrateToVersion8("Whole", "Whole"));
  EXPECT_EQ(open(), std::make_pair(0, 8));
  sandbox.Write("whole/TextOpt.Dat", std::string(11650, '\x33'));
  EXPECT_EQ(open().first, 302);
}

TEST_F(Migration, Refusals) {
  const Snapshot before = Files(folder);
  EXPECT_FALSE(MigrateToVersion8("Nothing", "New"));
  EXPECT_TRUE(Logged("MigrateToVersion8: Module not found <Nothing>"));

  // Both names become file names: nothing but letters, digits, "_" and "&".
  for (const char* bad : {"../x", "a/b", "K J", ""}) {
    EXPECT_FALSE(MigrateToVersion8("King", bad)) << bad;
    EXPECT_TRUE(Logged(std::string("MigrateToVersion8: Invalid Module Abbreviation <King> <") + bad + ">"));
  }
  // The new document name is taken.
  sandbox.Write("kingold/KJV.Doc", "someone else's");
  EXPECT_FALSE(MigrateToVersion8("King", "KJV"));
  ::unlink((folder + "KJV.Doc").c_str());
  EXPECT_EQ(Changed(Files(folder), before), std::vector<std::string>{});

  // A header that does not load.
  const std::string damaged = OldModule("damaged", "Dam");
  sandbox.Write("damaged/Version.Dat", "\x06");
  EXPECT_FALSE(MigrateToVersion8("Dam", "Dam2"));
  EXPECT_TRUE(Logged("MigrateToVersion8: VersionLoad Failed <" + damaged + ">"));
  EXPECT_EQ(Sandbox::Read(damaged + "Dam.Doc"), "document");

  // A text module is no compiled module.
  gBibleCtl->AddModuleWithModuleCode("Notes", 4);
  gBibleCtl->SetModulePath(sandbox.Dir("notes"));
  gBibleCtl->SetModuleDBCode(0);
  gBibleCtl->EndAccess();
  EXPECT_FALSE(IsVersion7Module("Notes"));
}

}  // namespace
