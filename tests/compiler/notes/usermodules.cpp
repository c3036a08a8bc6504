// labels: unit compiler notesbuild partdetails
// User module creation's core: the cleaned name, the radix choices, and the re-index of a
// verse-notes module into files of another radix, which either completes or leaves every
// note, the catalogue and the control file as they were, whatever step fails.
#include "compiler/notes/usermodules.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "engine/catalogue/biblectl.h"
#include "engine/catalogue/notesctl.h"
#include "engine/notes/notetext.h"
#include "foundation/messages/startuplog.h"
#include "foundation/files/swapjournal.h"
#include "platform/files.h"
#include "support/toolrun.h"
#include "support/librarysandbox.h"

namespace {

namespace fs = std::filesystem;

TEST(UserModules, TheTypedNameIsCleaned) {
  const std::pair<std::string, std::string> cases[] = {
      {"My Notes!", "My_Notes_"}, {"  Abc&1_x  ", "Abc&1_x"}, {"a.b/c", "a_b_c"}, {"caf\xE9", "caf_"}, {"   ", ""}};
  for (const auto& [typed, cleaned] : cases) EXPECT_EQ(GetModuleName(typed), cleaned) << typed;
}

TEST(UserModules, RadixButtonsAndTheirHexadecimalReading) {
  const struct {
    int checked;
    TInt radix, hex;
  } cases[] = {{0, 250, 592}, {1, 50, 80}, {2, 25, 37}, {3, 12, 18}, {4, 5, 5}, {5, 4, 4}, {-1, 50, 80}, {6, 50, 80}};
  for (const auto& c : cases) {
    EXPECT_EQ(GetUserRadix(c.checked), c.radix) << c.checked;
    EXPECT_EQ(GetUserRadixInHex(GetUserRadix(c.checked)), c.hex) << c.checked;
  }
}

class ReIndex : public vrntest::LibrarySandbox {
 protected:
  void SetUp() override {
    LibrarySandbox::SetUp();
    vrntest::SandboxModule m{"VN", 6, "Verse Notes", "Henry", {100}, 0, 0, {}};
    for (TInt n : {1, 2, 49, 50, 51, 120, 249, 250, 1999, 2999, 3000, 3001, 4100})
      m.notes[n] = {"Note " + std::to_string(n) + " first line.", "", "and its second."};
    notes = m.notes;
    AddTextModule(m);
    ASSERT_TRUE(gBibleCtl->FileSave(userData));
    folder = userData + "VN/";
  }
  void TearDown() override {
    plat::SetWriteFaultHook({});
    gCatalogueSaveFault = {};
    LibrarySandbox::TearDown();
  }
  TInt CatalogueRadix() {
    EXPECT_TRUE(ctl().FindActiveModule("VN"));
    const TInt r = ctl().GetModuleRadix();
    ctl().EndAccess();
    return r;
  }
  TInt ControlRadix() {
    EXPECT_TRUE(ctl().FindActiveModule("VN"));
    const std::string control = ctl().GetModuleNoteControlFile(4);
    ctl().EndAccess();
    TNoteControl record;
    EXPECT_TRUE(LoadNotesCtl(control, record)) << control;
    return record.Radix;
  }
  // Every note reads as written, under the radix the catalogue and the control file agree on.
  void ExpectNotesUnder(TInt radix) {
    EXPECT_EQ(CatalogueRadix(), radix);
    EXPECT_EQ(ControlRadix(), radix);
    NoteTextReset();
    for (const auto& [n, lines] : notes) EXPECT_EQ(ReadNote("VN", n), lines) << "note " << n;
  }
  std::vector<std::string> FilesOf(const std::string& digits) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder + "VN" + digits))
      if (e.path().filename().string()[0] == 'v') names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  // A staging folder beside the module, in a note folder or beside the catalogue.
  bool Leftovers() {
    for (const auto& e : fs::recursive_directory_iterator(userData))
      if (e.path().filename().string().rfind(".reindex-", 0) == 0) return true;
    return false;
  }
  std::map<TInt, TStringList> notes;
  std::string folder;
};

// The tools run both headless on the user data folder's catalogue: a re-index, a rename, and a
// refusal said in one line that changes nothing.
TEST_F(ReIndex, TheToolsReIndexAndRenameHeadless) {
  const std::string tools = (fs::path(VRN_STAGE_DIR).parent_path() / "tools" / "vrn-tools").string();
  const std::string out = userData + "../tool.txt";
  ASSERT_EQ(vrntest::RunWithOutput({tools, "ReIndexNote", "VN", "250", "--user-data", userData}, out, true), 0)
      << vrntest::Sandbox::Read(out);
  EXPECT_EQ(ControlRadix(), 250);
  EXPECT_EQ(FilesOf("00"), (std::vector<std::string>{"v00000", "v00250", "v01750", "v02750", "v03000"}))
      << "repacked under the new radix";
  EXPECT_EQ(vrntest::RunWithOutput({tools, "ReIndexNote", "VN", "0", "--user-data", userData}, out, true), 2);
  const int refused = vrntest::RunWithOutput({tools, "ReIndexNote", "NoSuch", "50", "--user-data", userData}, out, true);
  EXPECT_EQ(refused, 1);
  const std::string said = vrntest::Sandbox::Read(out);
  EXPECT_EQ(said.rfind("vrn-tools: ReIndexNote NoSuch 50 did not complete, nothing was changed: ", 0), 0u) << said;
  EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
  ASSERT_EQ(vrntest::RunWithOutput({tools, "RenameNoteModule", "VN", "VX", "--user-data", userData}, out, true), 0)
      << vrntest::Sandbox::Read(out);
  EXPECT_TRUE(fs::is_directory(folder + "VX00"));
  EXPECT_FALSE(fs::exists(folder + "VN00"));
}

TEST_F(ReIndex, NotesAreRepackedForTheNewRadixAndRadixIsRecordedEverywhere) {
  const TInt start = CatalogueRadix();
  ExpectNotesUnder(start);
  std::vector<std::string> shown;
  ASSERT_TRUE(ReIndexNote("VN", 250, [&](const std::string& f) { shown.push_back(f); }, userData)) << ::testing::PrintToString(gStartupLogList);
  ExpectNotesUnder(250);
  EXPECT_EQ(FilesOf("00"), (std::vector<std::string>{"v00000", "v00250", "v01750", "v02750", "v03000"}));  // and the control file
  EXPECT_FALSE(shown.empty());
  EXPECT_FALSE(Leftovers());
  // The saved catalogue says so too.
  TBibleCtl saved;
  saved.FileLoad(userData);
  ASSERT_TRUE(saved.FindActiveModule("VN"));
  EXPECT_EQ(saved.GetModuleRadix(), 250);
  saved.EndAccess();
  ASSERT_TRUE(ReIndexNote("VN", 4, {}, userData));
  ExpectNotesUnder(4);  // folders of 1000 notes now
  EXPECT_EQ(FilesOf("01"), (std::vector<std::string>{"v01996"}));
  EXPECT_EQ(FilesOf("04"), (std::vector<std::string>{"v04100"}));
  EXPECT_FALSE(Leftovers());
}

// Lines the editor would not write are kept byte for byte: an empty body line, a line in
// column 1 that is no header; headers out of order refuse the run and change nothing.
TEST_F(ReIndex, OddBodyLinesAreKeptAndFallingHeadersRefuse) {
  ASSERT_TRUE(ReIndexNote("VN", 250, {}, userData));
  const std::string file = folder + "VN00/v00000";
  const std::string odd = "00005\r\n odd note\r\n\r\nCOLUMN ONE text\r\n";
  std::string bytes = vrntest::Sandbox::Read(file);
  const std::size_t at = bytes.find("00049");
  ASSERT_NE(at, std::string::npos);
  bytes.insert(at, odd);
  sandbox.Write(file.substr(sandbox.root().size()), bytes);
  ASSERT_TRUE(ReIndexNote("VN", 4, {}, userData));
  EXPECT_EQ(vrntest::Sandbox::Read(folder + "VN00/v00004"), odd);

  sandbox.Write((folder + "VN00/v00008").substr(sandbox.root().size()), "00003\r\n back in time\r\n");
  const auto before = vrntest::FileTreeImage(folder);
  EXPECT_FALSE(ReIndexNote("VN", 50, {}, userData));
  EXPECT_EQ(vrntest::FileTreeImage(folder), before);
  EXPECT_EQ(CatalogueRadix(), 4);
}

TEST_F(ReIndex, AFolderAnInterruptedRunLeftRefusesTheNext) {
  const TInt start = CatalogueRadix();
  for (const std::string& left : {folder + ".reindex-backup-VN.abc123", folder + "VN00/.reindex-stage-VN.abc123"}) {
    SCOPED_TRACE(left);
    fs::create_directories(left);
    EXPECT_EQ(LeftoverReIndexFolder(folder + "VN"), left);
    EXPECT_FALSE(ReIndexNote("VN", 250, {}, userData));
    ExpectNotesUnder(start);
    EXPECT_TRUE(fs::exists(left));
    fs::remove(left);
  }
}

// The new files are staged under their "$" names in the note folder of the files read, and
// swapped in from there; a note folder the new radix adds is staged whole beside the module.
TEST_F(ReIndex, TheNewFilesAreStagedInTheFolderOfTheFilesRead) {
  using TStaged = std::map<std::string, std::vector<std::string>>;  // folder -> staged names
  auto reIndex = [&](TInt radix) {
    TStaged staged;
    swapj::SetStepHook([&](const std::string& step, const std::string&) {
      if (step != "journal" || !staged.empty()) return;
      // What the areas hold when the swap commits, but their own lock and journal files.
      for (const auto& e : fs::recursive_directory_iterator(userData)) {
        const fs::path area = e.path().parent_path();
        if (area.filename().string().rfind(".reindex-stage-VN.", 0) != 0) continue;
        const std::string name = e.path().filename().string();
        if (name[0] == '.' || name.rfind("journal", 0) == 0) continue;
        staged[area.parent_path().string().substr(userData.size() - 1) + "/"].push_back(e.path().filename().string());
      }
    });
    EXPECT_TRUE(ReIndexNote("VN", radix, {}, userData));
    swapj::SetStepHook({});
    for (auto& [where, names] : staged) std::sort(names.begin(), names.end());
    EXPECT_FALSE(Leftovers());
    return staged;
  };
  // The control file is v03000 of folder 00.
  EXPECT_EQ(reIndex(250), (TStaged{{"/", {"catalogue"}},
                                   {"/VN/VN00/", {"$00000", "$00250", "$01750", "$02750", "control"}},
                                   {"/VN/VN03/", {"$03000", "$04000"}}}));
  ExpectNotesUnder(250);
  // Folders of 1000 notes: 01, 02 and 04 are new; note 4100 leaves folder 03 for 04.
  EXPECT_EQ(reIndex(4), (TStaged{{"/", {"catalogue"}},
                                 {"/VN/", {"VN01", "VN02", "VN04"}},
                                 {"/VN/VN00/", {"$00000", "$00048", "$00120", "$00248", "control"}},
                                 {"/VN/VN03/", {"$03000"}}}));
  ExpectNotesUnder(4);
}

// Each step that can fail is failed in turn: folder making, each write, each move, the
// control file's replacement, then each step of the catalogue save.
TEST_F(ReIndex, AFailureAtAnyStepLeavesTheModuleAsItWas) {
  const TInt start = CatalogueRadix();
  int failures = 0;
  for (int k = 1;; ++k) {
    SCOPED_TRACE(k);
    int asked = 0;
    plat::SetWriteFaultHook([&](plat::WriteStep, const std::string&) { return ++asked == k ? 5 : 0; });
    const bool done = ReIndexNote("VN", 250, {}, userData);
    plat::SetWriteFaultHook({});
    if (asked < k) {
      ASSERT_TRUE(done);  // no step was left to fail
      ExpectNotesUnder(250);
      break;
    }
    ++failures;
    ASSERT_FALSE(done);
    ExpectNotesUnder(start);
    EXPECT_FALSE(Leftovers());
    ASSERT_LT(k, 400);
  }
  EXPECT_GT(failures, 10);
  ASSERT_TRUE(ReIndexNote("VN", start, {}, userData));
  for (const std::string step : {"Bible.Ctl.new", "Bible.Ctl"}) {
    SCOPED_TRACE(step);
    gCatalogueSaveFault = [&](const std::string& s) { return s == step; };
    EXPECT_FALSE(ReIndexNote("VN", 250, {}, userData));
    gCatalogueSaveFault = {};
    ExpectNotesUnder(start);
    EXPECT_FALSE(Leftovers());
  }
}

class Rename : public ReIndex {
 protected:
  // Every note reads under the name; the catalogue, saved and in memory, and the control
  // file hold it; no folder of the other name is left.
  void ExpectModuleNamed(const std::string& name, const std::string& other) {
    NoteTextReset();
    for (const auto& [n, lines] : notes) EXPECT_EQ(ReadNote(name, n), lines) << name << " note " << n;
    if (!SameCase(name, other)) EXPECT_FALSE(ctl().FindActiveModule(other));
    ctl().EndAccess();
    ASSERT_TRUE(ctl().FindActiveModule(name));
    const std::string control = ctl().GetModuleNoteControlFile(4);
    ctl().EndAccess();
    TNoteControl record;
    ASSERT_TRUE(LoadNotesCtl(control, record)) << control;
    EXPECT_EQ(record.ModuleAbr, name);
    TBibleCtl saved;
    saved.FileLoad(userData);
    EXPECT_TRUE(saved.FindActiveModule(name));
    saved.EndAccess();
    EXPECT_TRUE(fs::exists(folder + name + ".Map"));
    if (!SameCase(name, other)) {
      EXPECT_FALSE(fs::exists(folder + other + "00"));
      EXPECT_FALSE(fs::exists(folder + other + ".Map"));
    }
  }
  static bool SameCase(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
             return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
  }
};

TEST_F(Rename, EveryFolderTheMapAndTheEntryTakeTheNewName) {
  fs::create_directories(folder + "VN01");  // a folder the old rule skipped
  sandbox.Write((folder + "VN00/VN_.Doc").substr(sandbox.root().size()), "doc");  // the compiled twin's document
  std::vector<std::pair<std::string, std::string>> toolBar;
  gRenameToolBarCommands = [&](const std::string& a, const std::string& b) { toolBar.emplace_back(a, b); };
  ASSERT_TRUE(RenameNoteModule("VN", "Henry", userData));
  gRenameToolBarCommands = {};
  ExpectModuleNamed("Henry", "VN");
  EXPECT_TRUE(fs::exists(folder + "Henry01"));
  EXPECT_TRUE(fs::exists(folder + "Henry00/Henry_.Doc"));
  EXPECT_EQ(toolBar, (std::vector<std::pair<std::string, std::string>>{{"VN", "Henry"}}));
  // Only the letter case changing is a rename too.
  ASSERT_TRUE(RenameNoteModule("Henry", "HENRY", userData)) << ::testing::PrintToString(gStartupLogList);
  ExpectModuleNamed("HENRY", "Henry");
  EXPECT_TRUE(fs::exists(folder + "HENRY00"));
}

TEST_F(Rename, BadOrTakenNamesAndLeftoversAreRefused) {
  AddTextModule({"Taken", 6, "Other Notes", "Henry", {100}, 0, 0, {{1, {"x"}}}});
  fs::create_directories(folder + "Free00");  // a target folder in the way
  for (const std::string name : {"a b", "", "..", "Taken", "taken", "Free"}) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(RenameNoteModule("VN", name, userData));
    ExpectModuleNamed("VN", "x");
  }
  fs::create_directories(folder + ".reindex-stage-VN.zz");
  EXPECT_FALSE(RenameNoteModule("VN", "Fresh", userData));
  ExpectModuleNamed("VN", "Fresh");
}

TEST_F(Rename, AFailureAtAnyStepLeavesTheOldName) {
  fs::create_directories(folder + "VN01");
  int failures = 0;
  for (int k = 1;; ++k) {
    SCOPED_TRACE(k);
    int asked = 0;
    plat::SetWriteFaultHook([&](plat::WriteStep, const std::string&) { return ++asked == k ? 5 : 0; });
    const bool done = RenameNoteModule("VN", "Henry", userData);
    plat::SetWriteFaultHook({});
    if (asked < k) {
      ASSERT_TRUE(done);
      ExpectModuleNamed("Henry", "VN");
      break;
    }
    ++failures;
    ASSERT_FALSE(done);
    ExpectModuleNamed("VN", "Henry");
    EXPECT_TRUE(fs::exists(folder + "VN01"));
    ASSERT_LT(k, 200);
  }
  EXPECT_GT(failures, 3);
  gCatalogueSaveFault = [](const std::string& s) { return s == "Bible.Ctl"; };
  EXPECT_FALSE(RenameNoteModule("Henry", "VN", userData));
  gCatalogueSaveFault = {};
  ExpectModuleNamed("Henry", "VN");
}

TEST(UserModules, LanguagesAndThePathsLastComponent) {
  const std::vector<std::string> languages = LoadLanguages();
  ASSERT_EQ(languages.size(), 15u);
  EXPECT_EQ(languages.front(), "English");
  EXPECT_EQ(languages.back(), "Polish");
  const struct {
    const char* path;
    const char* name;
    bool ends;
  } cases[] = {{"/home/u/MyNotes", "Notes", false}, {"/home/u/Notes", "Notes", true}, {"/home/u/Notes/", "Notes", true},
               {"Notes", "Notes", true},            {"/home/u/notes", "Notes", false}, {"/home/u/", "", false}};
  for (const auto& c : cases) EXPECT_EQ(PathEndsInName(c.path, c.name), c.ends) << c.path;
}

TEST_F(ReIndex, RebuildReIndexesWhenTheRadixChangesAndWritesTheMap) {
  std::filesystem::remove(folder + "VN.Map");
  EXPECT_EQ(RebuildNoteModule("VN", 250, userData), 0);
  ExpectNotesUnder(250);
  const std::string map = vrntest::Sandbox::Read(folder + "VN.Map");
  ASSERT_EQ(map.size(), 3890u);  // the map builder's 16-bit code word
  EXPECT_EQ(static_cast<unsigned char>(map[0]), 0xC0);  // verses 1 and 2
  EXPECT_EQ(map.substr(3888), std::string("\x50\x02", 2));  // 592, radix 250 in its hexadecimal reading
  // Refused with 53: a book, an unknown module, a module that cannot be written.
  AddTextModule({"BK", 5, "Book", "Smith", {5}, 0, 0, {{1, {"One."}}}});
  EXPECT_EQ(RebuildNoteModule("BK", 50, userData), 53);
  EXPECT_EQ(RebuildNoteModule("NoSuch", 50, userData), 53);
  if (::geteuid() != 0) {  // permissions bind everyone but root
    std::filesystem::permissions(folder, std::filesystem::perms::owner_write, std::filesystem::perm_options::remove);
    EXPECT_EQ(RebuildNoteModule("VN", 50, userData), 53);
    std::filesystem::permissions(folder, std::filesystem::perms::owner_write, std::filesystem::perm_options::add);
  }
  ExpectNotesUnder(250);
}

}  // namespace
