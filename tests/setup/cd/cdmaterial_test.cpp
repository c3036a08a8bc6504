// labels: unit cdtools
// Supplementary CD, CD options, copying CD modules and deleting modules, over read-only CDs
// made at test time: an archive's volumes summed into one entry; the CD options' answers; a
// failing copy that leaves the old module, the CD path and no staging folder; the space
// estimate refusing before anything is copied; a compiled module's old folders going only
// after its copy; and the folders a deletion refuses.
#include <gtest/gtest.h>

#include "cdtools_support.h"
#include "engine/catalogue/biblectl.h"
#include "foundation/config/configur.h"
#include "foundation/config/inifile.h"
#include "foundation/files/iolib.h"
#include "foundation/files/winsys_files.h"
#include "foundation/system/winsys_system.h"
#include "setup/cd/addcd.h"
#include "setup/cd/cdopt.h"
#include "setup/cd/copy2hd.h"
#include "setup/cd/deletehd.h"

namespace {

namespace fs = std::filesystem;
using cdtest::MakeFile;

// A first volume's title record: the new-format mark, the length and the text.
std::string TitleRecord(const std::string& title) {
  std::string r(50, '\0');
  r[0] = '\x80';
  r[1] = static_cast<char>(title.size());
  r.replace(2, title.size(), title);
  return r;
}

class CdMaterialTest : public cdtest::CdToolsTest {
 protected:
  std::string cd;  // the program CD's drive; gCDPath is its vrn/ folder
  void SetUp() override {
    CdToolsTest::SetUp();
    cd = sandbox.Dir("cd");
    gCDPath = cd + "vrn/";
    gProgramDriveFlag = true;
  }
  void TearDown() override {
    gAdministratorState = 0;
    addcd::FinalAddCD();
    CdToolsTest::TearDown();
  }
  // A compiled module on the CD, registered there.
  void CompiledOnCd(const std::string& name, const std::string& text) {
    MakeFile(gCDPath + "BibleENG/" + name + "/Version.Dat", std::string(1424, '\0'));
    MakeFile(gCDPath + "BibleENG/" + name + "/Text.Dat", text);
    Add(name, 0, gCDPath + "BibleENG/" + name, 1);
  }
  // A notes module on the CD: its map and note folders 00 and 03.
  void NotesOnCd(const std::string& name, std::int64_t fileBytes = 0) {
    const std::string base = gCDPath + "BibleENG/";
    MakeFile(base + name + ".Map", std::string(3892, '\0'));
    for (const char* n : {"00", "03"}) {
      MakeFile(base + name + n + "/v" + n + "001", "note text");
      if (fileBytes > 0)
        for (int i = 0; i < 4; ++i) cdtest::MakeSparse(base + name + n + "/big" + std::to_string(i), fileBytes);
    }
    Add(name, 6, base + name, 0);
  }
  std::string PathOf(const std::string& name) {
    EXPECT_TRUE(ctl().FindModule(name)) << name;
    const std::string p = ctl().GetModulePath();
    ctl().EndAccess();
    return p;
  }
  std::vector<std::string> Hidden(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder))
      if (e.path().filename().string()[0] == '.') names.push_back(e.path().filename().string());
    return names;
  }
};

TEST_F(CdMaterialTest, AnArchivesVolumesAreOneEntryOfTheirSummedSize) {
  const std::string supplement = sandbox.Dir("supplement");
  MakeFile(supplement + "KJV.101", TitleRecord("KJV - King James Version") + std::string(950, 'k'));
  MakeFile(supplement + "KJV.102", std::string(2000, 'k'));
  MakeFile(supplement + "kjv.803", std::string(30, 'k'));
  MakeFile(supplement + "Lone.801", "old-format archive without a title");
  MakeFile(supplement + "Lone.txt", "not a volume");
  MakeFile(supplement + "NIV.5", "a volume of no archive before it");
  MakeFile(supplement + "VrnOwner.Id", "{\\rtf1\\ansi Owner}\r\n");
  cdtest::ReadOnlyTree readOnly(supplement);
  if (!readOnly.reason().empty()) GTEST_SKIP() << readOnly.reason();
  addcd::gSupplementaryFolder = supplement;
  addcd::TAddCDForm form;
  addcd::FormShow(form);
  EXPECT_EQ(form.caption, "Add Supplementary CD Material");
  ASSERT_EQ(form.items.size(), 2u);
  EXPECT_EQ(form.items[0].text, "KJV - King James Version");
  EXPECT_EQ(form.items[0].name, "KJV");
  EXPECT_EQ(form.items[0].size, 1000 + 2000 + 30);
  EXPECT_EQ(form.items[1].text, "Lone");
  EXPECT_EQ(form.items[1].size, 34);
  EXPECT_FALSE(form.browseEnabled);
  EXPECT_FALSE(form.copyEnabled);
  EXPECT_EQ(form.description, "{\\rtf1\\ansi Owner}") << "a rich-text description is shown as it is";
}

TEST_F(CdMaterialTest, ACopyWithTooLittleSpaceOnTheTargetsDriveIsRefusedFirst) {
  const std::string supplement = sandbox.Dir("supplement");
  MakeFile(supplement + "KJV.101", TitleRecord("KJV - King James Version") + std::string(2 * 1024 * 1024, 'k'));
  addcd::gSupplementaryFolder = supplement;
  addcd::TAddCDForm form;
  addcd::FormShow(form);
  host.freeKb = [&](const std::string& folder) { return folder.rfind(ud, 0) == 0 ? 1024 : 1 << 30; };
  addcd::ItemClick(form, 0);
  EXPECT_FALSE(addcd::CmdCopyItem(form, 0));
  EXPECT_EQ(Shown(), std::vector<std::string>{"ErrorOutOfDiskSpace"});
  EXPECT_EQ(host.freeKbAsked.back(), ud + "KJV/") << "the space of the user data folder's drive, not the program's";
  EXPECT_FALSE(fs::exists(ud + "KJV"));
  ASSERT_EQ(form.items.size(), 1u);
}

TEST_F(CdMaterialTest, TheCdOptions) {
  for (const char* set : {"BibleENG", "BibleGER", "BibleFRE"}) fs::create_directories(gCDPath + set);
  struct Case {
    const char* name;
    bool administrator;
    std::vector<std::string> folders;  // on the CD
    std::map<std::string, bool> saved;
    std::string language;
    bool autoOK;
    TStringList ordered;
  } cases[] = {
      {"English only: closes itself", true, {"BibleENG"}, {}, "ENG", true, {"BibleENG"}},
      {"German user, English and German", true, {"BibleENG", "BibleGER"}, {}, "GER", false,
       {"BibleGER", "BibleENG"}},
      {"none ticked", true, {"BibleENG", "BibleGER"}, {{"CDOptEnglish", false}, {"CDOptGerman", false}}, "ENG",
       false, {"BibleENG"}},
      {"a user who is not the administrator", false, {"BibleENG", "BibleFRE"}, {{"CDOptEnglish", false}}, "ENG",
       true, {"BibleFRE"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(gCDPath);
    for (const std::string& f : c.folders) fs::create_directories(gCDPath + f);
    fs::remove(UserConfigurationFileName());
    TIniFile ini(UserConfigurationFileName());
    for (const auto& [key, on] : c.saved) ini.WriteBool("CDOption", key, on);
    gAdministratorState = c.administrator ? 2 : 1;
    gOpt.Language = c.language;
    cdopt::TCDOptionForm form = cdopt::RunCDOptions();
    EXPECT_EQ(form.caption, "CD Options");
    EXPECT_EQ(form.autoOK, c.autoOK);
    EXPECT_EQ(form.ordered, c.ordered);
    EXPECT_EQ(form.count, static_cast<int>(c.ordered.size()));
    EXPECT_EQ(gCDOption, form.count);
    // Every enabled box is saved, the others left as they were.
    const TIniFile saved(UserConfigurationFileName());
    EXPECT_EQ(saved.ValueExists("CDOption", "CDOptDutch"), false);
    EXPECT_TRUE(saved.ValueExists("CDOption", "CDOptEnglish"));
  }
}

TEST_F(CdMaterialTest, AFailingCopyLeavesTheOldModuleItsCdPathAndNoStaging) {
  CompiledOnCd("KJV", "new text");
  MakeFile(hd + "KJV/Text.Dat", "old text");
  MakeFile(hd + "KJV00/old.txt", "old layout");
  NotesOnCd("Nts");
  cdtest::ReadOnlyTree readOnly(cd);
  if (!readOnly.reason().empty()) GTEST_SKIP() << readOnly.reason();
  const auto before = cdtest::Listing(hd);
  plat::SetWriteFaultHook([](plat::WriteStep step, const std::string& target) {
    return step == plat::WriteStep::Write && (target.find("Text.Dat") != std::string::npos ||
                                              target.find("v03001") != std::string::npos)
               ? ENOSPC
               : 0;
  });
  copy2hd::TCopyCDForm form;
  copy2hd::FormInit(form, true);
  copy2hd::FormShow(form);
  ASSERT_EQ(form.items, (std::vector<std::string>{"KJV - KJV title", "Nts - Nts title"}));
  copy2hd::CmdCopyClick(form);
  plat::SetWriteFaultHook({});
  // The notes (copied first: the list runs from its end) stop at their file; the version
  // shows its file and then its kind's message.
  EXPECT_EQ(Shown(), (std::vector<std::string>{"ErrorCopyingFile", "ErrorCopyingFile", "ErrorCopyingBibleVersion"}));
  EXPECT_EQ(cdtest::Listing(hd), before) << "the old module and its old folders stay byte for byte";
  EXPECT_TRUE(Hidden(hd).empty()) << "no staging folder is left";
  EXPECT_EQ(PathOf("KJV"), gCDPath + "BibleENG/KJV");
  EXPECT_EQ(PathOf("Nts"), gCDPath + "BibleENG/Nts");
  EXPECT_EQ(IniRegistryRead("ScanForVrnCD", 1), "true") << "modules are still read from the CD";
  EXPECT_TRUE(form.items.empty()) << "a failed item still leaves the list";
}

TEST_F(CdMaterialTest, TheEstimateRefusesATextModuleThatDoesNotFit) {
  NotesOnCd("Nts", 20LL * 1024 * 1024);  // 2 folders x 4 files x 20 MB: 160 MB
  cdtest::ReadOnlyTree readOnly(cd);
  if (!readOnly.reason().empty()) GTEST_SKIP() << readOnly.reason();
  host.freeKb = [](const std::string&) { return 150LL * 1024; };
  const auto before = cdtest::Listing(hd);
  copy2hd::TCopyCDForm form;
  copy2hd::FormInit(form, true);
  copy2hd::FormShow(form);
  copy2hd::CmdCopyClick(form);
  EXPECT_EQ(Shown(), std::vector<std::string>{"ErrorOutOfDiskSpace"}) << "before anything is copied";
  EXPECT_EQ(cdtest::Listing(hd), before);
  EXPECT_EQ(PathOf("Nts"), gCDPath + "BibleENG/Nts");

  // With 160 MB free and more the copy goes ahead: folders, map and the new path.
  hooks.messages.shown.clear();
  host.freeKb = [](const std::string&) { return 170LL * 1024; };
  copy2hd::TCopyCDForm again;
  copy2hd::FormInit(again, true);
  copy2hd::FormShow(again);
  copy2hd::CmdCopyClick(again);
  EXPECT_TRUE(Shown().empty());
  EXPECT_EQ(vrntest::Sandbox::Read(hd + "Nts03/v03001"), "note text");
  EXPECT_EQ(fs::file_size(hd + "Nts00/big3"), 20u * 1024 * 1024);
  EXPECT_TRUE(fs::exists(hd + "Nts.Map"));
  EXPECT_EQ(PathOf("Nts"), hd + "Nts");
  EXPECT_TRUE(Hidden(hd).empty());
}

TEST_F(CdMaterialTest, ACompiledModulesOldFoldersGoOnlyAfterItsCopy) {
  CompiledOnCd("KJV", "new text");
  MakeFile(hd + "KJV/Text.Dat", "old text");
  MakeFile(hd + "KJV00/a.txt", "old layout");
  MakeFile(hd + "KJV03/b.txt", "old layout");
  cdtest::ReadOnlyTree readOnly(cd);
  if (!readOnly.reason().empty()) GTEST_SKIP() << readOnly.reason();
  const auto cdBefore = cdtest::Listing(cd);
  // While the new copy is written the old folders are all still there.
  bool oldFoldersDuringCopy = true;
  plat::SetWriteFaultHook([&](plat::WriteStep step, const std::string& target) {
    if (step == plat::WriteStep::Write && target.find("Text.Dat") != std::string::npos)
      oldFoldersDuringCopy = oldFoldersDuringCopy && fs::exists(hd + "KJV00") && fs::exists(hd + "KJV03");
    return 0;
  });
  copy2hd::TCopyCDForm form;
  copy2hd::FormShow(form);  // not copy-all: the selected modules only
  ASSERT_EQ(form.items.size(), 0u) << "nothing is selected in the library preferences";
  ctl().FindModule("KJV");
  ctl().SetModuleSelected(true);
  ctl().EndAccess();
  copy2hd::FormShow(form);
  ASSERT_EQ(form.items.size(), 1u);
  form.selected = 0;
  copy2hd::CmdCopyClick(form);
  plat::SetWriteFaultHook({});
  EXPECT_TRUE(oldFoldersDuringCopy);
  EXPECT_TRUE(Shown().empty());
  EXPECT_EQ(vrntest::Sandbox::Read(hd + "KJV/Text.Dat"), "new text");
  EXPECT_FALSE(fs::exists(hd + "KJV00"));
  EXPECT_FALSE(fs::exists(hd + "KJV03"));
  const std::string trash = cdtest::TrashFiles();
  EXPECT_EQ(vrntest::Sandbox::Read(trash + "KJV00/a.txt"), "old layout");
  EXPECT_EQ(vrntest::Sandbox::Read(trash + "KJV/Text.Dat"), "old text") << "the replaced folder, under its own name";
  EXPECT_EQ(PathOf("KJV"), hd + "KJV");
  EXPECT_TRUE(Hidden(hd).empty());
  EXPECT_EQ(cdtest::Listing(cd), cdBefore);
}

TEST_F(CdMaterialTest, TheFoldersADeletionRefuses) {
  const std::string home = std::getenv("HOME");
  const std::vector<std::pair<std::string, bool>> folders = {
      {"/", true},
      {"/home/someone", true},
      {"/root", true},
      {home, true},
      {home + "/", true},
      {std::string(std::getenv("XDG_DATA_HOME")), true},
      {UserFolders().back(), true},
      {hd, true},
      {hd.substr(0, hd.size() - 1), true},
      {ud, true},
      {gCDPath, true},
      {"relative/folder", true},
      {hd + "KJV", false},
      {hd + "sub/../KJV", false},
      {hd + "sub/..", true},
  };
  for (const auto& [folder, refused] : folders) EXPECT_EQ(!deletehd::RefusalOf(folder).empty(), refused) << folder;

  // A module whose folder lacks its own files is not offered (there is nothing of it to
  // delete), and nothing moves; the first real one is.
  MakeFile(ud + "Fake/readme.txt", "not a module");
  Add("Fake", 0, ud + "Fake", 1);
  MakeFile(ud + "Empty.txt", "x");
  Add("Empty", 6, ud + "Empty", 0);  // a text module without map or note folders
  deletehd::TDeleteHDForm none;
  deletehd::FormShow(none);
  EXPECT_EQ(none.items, std::vector<std::string>{});
  EXPECT_TRUE(none.closed);
  MakeFile(ud + "Own/Version.Dat", std::string(1424, '\0'));
  Add("Own", 0, ud + "Own", 1);
  MakeFile(ud + "Mine00/v00001", "a note");
  Add("Mine", 6, ud + "Mine", 0);
  deletehd::TDeleteHDForm form;
  deletehd::FormShow(form);
  ASSERT_EQ(form.items, (std::vector<std::string>{"Mine - Mine title", "Own - Own title"}));
  EXPECT_TRUE(Shown().empty());
  EXPECT_TRUE(fs::exists(ud + "Fake/readme.txt"));
  EXPECT_FALSE(form.changed);
  // Clicking the selected line again deselects it.
  deletehd::ItemClick(form, 1);
  EXPECT_TRUE(form.deleteEnabled);
  deletehd::ItemClick(form, 1);
  EXPECT_FALSE(form.deleteEnabled);
  EXPECT_EQ(form.selected, -1);
}

TEST_F(CdMaterialTest, DeletingAModuleAlsoOnTheCdKeepsItsEntryAtTheCd) {
  CompiledOnCd("KJV", "cd text");
  // Copied to the disk earlier: its path is the program folder's, its CD path the CD's.
  MakeFile(hd + "KJV/Version.Dat", std::string(1424, '\0'));
  MakeFile(hd + "KJV/Text.Dat", "disk text");
  ASSERT_TRUE(ctl().FindModule("KJV"));
  ctl().SetModulePath(hd + "KJV");
  ctl().EndAccess();
  MakeFile(ud + "Own/Version.Dat", std::string(1424, '\0'));
  Add("Own", 0, ud + "Own", 1);
  deletehd::TDeleteHDForm form;
  deletehd::FormShow(form);
  ASSERT_EQ(form.items, (std::vector<std::string>{"KJV - KJV title", "Own - Own title"}));
  for (int i : {1, 0}) {
    deletehd::ItemClick(form, i);
    ASSERT_TRUE(deletehd::CmdDeleteClick(form)) << i;
  }
  EXPECT_TRUE(form.closed) << "an empty list ends the dialog";
  EXPECT_EQ(Shown(), std::vector<std::string>{"WarningDeleteItemsFromHardDrive"});
  EXPECT_EQ(hooks.mainWindow.posted.size(), 1u) << "the program is asked to shut down";
  EXPECT_FALSE(fs::exists(hd + "KJV"));
  EXPECT_EQ(vrntest::Sandbox::Read(cdtest::TrashFiles() + "KJV/Text.Dat"), "disk text");
  EXPECT_EQ(PathOf("KJV"), gCDPath + "BibleENG/KJV");
  EXPECT_FALSE(ctl().FindModule("Own")) << "a module only on the disk is dropped";
  ctl().EndAccess();
}

}  // namespace
