// labels: unit dataset
// Module data sets over a real catalogue and hand-built module folders: opening codes, the
// least-used retry, segment masks, use counts, the three SetMdsPtr errors, the change-counter
// fast path, the disk fall-back when memory is refused, and the shut-down.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstddef>
#include <filesystem>

#include "engine/text/callayer.h"
#include "support/catalogue_support.h"
#include "engine/data/datafiles.h"
#include "engine/enginelinks.h"
#include "engine/enginestate.h"
#include "engine/versions/fontcontrol.h"
#include "engine/data/mds.h"
#include "support/modulebytes.h"

using namespace vrntest::modbytes;
using cattest::RaisedText;
using vrntest::PutI32;

namespace {

int OpenDescriptors() {
  int n = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator("/proc/self/fd")) ++n;
  return n;
}

class DataSets : public cattest::CatalogueTest {
 protected:
  void SetUp() override {
    CatalogueTest::SetUp();
    TMessageBodies bodies = vrntest::StandardMessageBodies();
    bodies[126] = {"Damaged Token Cache", "The token cache of %1 cannot be read."};
    ASSERT_EQ(LoadMessages(vrntest::WriteMessageFile(sandbox.root() + "Messages.TST", vrntest::MessageFileLines(bodies))), 0);
    gSearch = TSearch{};
  }
  void TearDown() override {
    ResetDataSets();
    FreeFontControlList();
    ResetEngineLinks();
    gSearch = TSearch{};
    gMainVersion = 0;
    CatalogueTest::TearDown();
  }

  // Writes a fixture module (files changed first) into sandbox/name/.
  std::string Module(const std::string& name, const std::function<void(ModuleFiles&)>& change = nullptr,
                     FixtureModule module = FixtureModule()) {
    module.header.VersionExt.ModuleShortTitle = name;
    ModuleFiles files = module.Files();
    if (change) change(files);
    const std::string folder = sandbox.Dir("modules/" + name);
    EXPECT_TRUE(WriteFolder(folder, files));
    return folder;
  }
  // A Bible version of DB code 1 in that folder, with a module index.
  TInt Version(const std::string& name, const std::string& folder, TInt index = 0) {
    const TInt h = Add(name, 0, folder, 1);
    ctl().SetModuleHandle(h);
    ctl().SetModuleIndex(index);
    ctl().EndAccess();
    return h;
  }
  TMds* SetOf(TInt handle) { return ctl().States[handle].ModuleDatabasePtr; }
  std::vector<std::string> Shown() const {
    std::vector<std::string> texts;
    for (const auto& m : hooks.messages.shown) texts.push_back(m.text);
    return texts;
  }
};

TEST_F(DataSets, OpensSelectsAndCountsUse) {
  // The files in upper case: found without regard to case.
  const std::string folder = Module("Fix");
  for (const auto& e : std::filesystem::directory_iterator(folder)) {
    std::string upper = e.path().filename().string();
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    std::filesystem::rename(e.path(), folder + upper);
  }
  ASSERT_TRUE(std::filesystem::exists(folder + "VERSION.DAT"));
  const TInt h = Version("Fix", folder);
  gSearch.RangeEnd = 31102;
  ASSERT_TRUE(SetMdsPtr(5, 0, 3, 1));
  TMds* set = gCurrentMds;
  ASSERT_NE(set, nullptr);
  EXPECT_EQ(SetOf(h), set);
  EXPECT_EQ(set->ModuleHandle, h);
  EXPECT_EQ(MDSGetMdsID(), h);
  EXPECT_EQ(MDSGet(h), set);
  EXPECT_EQ(MDSGet(-1), nullptr);
  EXPECT_EQ(set->NoteType, 5);
  EXPECT_EQ(set->NotePtr, 0);
  EXPECT_EQ(set->DisplayOptions, 3);
  EXPECT_EQ(set->SegmentMask, 1);
  EXPECT_EQ(set->UseCount, 1);
  EXPECT_EQ(set->DBControl->VersionExt.ModuleShortTitle, "Fix");
  EXPECT_EQ(gSearch.RangeEnd, 31102);  // opening a module leaves the search range alone
  EXPECT_EQ(ctl().GetModuleHandle(), -1);
  TInt length = 0, offset = 0;
  ReadNdx(2, kSlotTextNdx, length, offset);
  EXPECT_GT(length, 0);
  // The pair already current: options and the use count, nothing else.
  ASSERT_TRUE(SetMdsPtr(5, 0, 1, 1));
  ASSERT_TRUE(SetMdsPtr(5, 0, 2, 1));
  EXPECT_EQ(gCurrentMds, set);
  EXPECT_EQ(set->UseCount, 3);
  EXPECT_EQ(set->DisplayOptions, 2);
  EXPECT_TRUE(hooks.messages.shown.empty());
}

TEST_F(DataSets, OpeningCodes) {
  struct Case {
    const char* name;
    std::function<void(ModuleFiles&)> change;
    bool openFault;  // Text.Dat is there but cannot be opened
    int code;        // VRNOpen
    std::vector<std::string> shown;
    bool errorCleared = false;  // the engine's last error text (Parserr) emptied: a header fault
  } cases[] = {
      {"good", nullptr, false, 0, {}},
      {"no XrefNdxs.Dat", [](ModuleFiles& f) { f.erase("XrefNdxs.Dat"); }, false, 0, {}},
      {"no Xref.Dat", [](ModuleFiles& f) { f.erase("Xref.Dat"); }, false, 4, {}},
      {"no Version.Dat", [](ModuleFiles& f) { f.erase("Version.Dat"); }, false, 4, {}},
      // The missing fields read as zero: no verses.
      {"short Version.Dat", [](ModuleFiles& f) { f["Version.Dat"].resize(100); }, false, 3,
       {"Damaged Module File - {}Version.Dat. Recompile Module."}, true},
      {"Version.Dat cut before its format part", [](ModuleFiles& f) { f["Version.Dat"].resize(10); }, false, 3,
       {"Damaged Version.Dat File - {}. Recompile Module."}, true},
      {"damaged header", [](ModuleFiles& f) { f["Version.Dat"][offsetof(TVersionStd, EncodingOffset)] = 2; }, false, 3,
       {"Damaged Module File - {}Version.Dat. Recompile Module."}, true},
      {"damaged index", [](ModuleFiles& f) { f["TextNdx.Dat"][0] = 3; }, false, 3,
       {"Damaged Module File - {}TextNdx.Dat. Recompile Module."}},
      {"damaged token cache", [](ModuleFiles& f) { f["TextOpt.Dat"].pop_back(); }, false, 3,
       {"The token cache of {} cannot be read."}},
      // An empty or short Text.Dat is named itself, not the index that points into it.
      {"empty Text.Dat", [](ModuleFiles& f) { f["Text.Dat"].clear(); }, false, 3,
       {"Damaged Module File - {}Text.Dat. Recompile Module."}},
      {"Text.Dat cut short", [](ModuleFiles& f) { f["Text.Dat"].pop_back(); }, false, 3,
       {"Damaged Module File - {}Text.Dat. Recompile Module."}},
      // The second block of verses starts before the first ends.
      {"index out of order", [](ModuleFiles& f) { f["TextNdx.Dat"].replace(70, 3, std::string(3, '\0')); }, false, 3,
       {"Damaged Module File - {}TextNdx.Dat. Recompile Module."}},
      // The word list: words whose text lies past the end of Tokens.Dat.
      {"word list cut short", [](ModuleFiles& f) { f["Tokens.Dat"].resize(10); }, false, 3,
       {"Damaged Module File - {}Tokens.Dat. Recompile Module."}},
      {"Xref.Dat cut short", [](ModuleFiles& f) { f["Xref.Dat"].resize(2); }, false, 3,
       {"Damaged Module File - {}Xref.Dat. Recompile Module."}},
      {"Text.Dat cannot be opened", nullptr, true, 1, {"DllVrsn:VRNOpen - Out of resources for module: Fix"}},
  };
  int n = 0;
  for (const Case& c : cases) {
    ResetDataSets();
    ResetBibleCtl();
    gBibleCtl = new TBibleCtl;
    hooks.messages.shown.clear();
    const std::string folder = Module("Fix" + std::to_string(++n), c.change);
    const TInt h = Version("Fix", folder);
    std::vector<std::string> opened;
    gMdsOpenFault = [&](const std::string& path) {
      opened.push_back(path);
      return c.openFault && path == folder + "Text.Dat";
    };
    const int before = OpenDescriptors();
    SetParseError("Gen 99");
    EXPECT_EQ(VRNOpen(5, 0, h), c.code) << c.name;
    std::string error;
    Parserr(error);
    EXPECT_EQ(error, c.errorCleared ? "" : "Gen 99") << c.name;
    std::vector<std::string> expected;
    for (std::string text : c.shown) {
      if (const std::size_t at = text.find("{}"); at != std::string::npos) text.replace(at, 2, folder);
      expected.push_back(text);
    }
    EXPECT_EQ(Shown(), expected) << c.name;
    if (c.code == 0) {
      EXPECT_EQ(SetOf(h), gCurrentMds) << c.name;
    } else {
      // Nothing left behind: no data set, no open file.
      EXPECT_EQ(SetOf(h), nullptr) << c.name;
      EXPECT_EQ(gCurrentMds, nullptr) << c.name;
      EXPECT_EQ(OpenDescriptors(), before) << c.name;
    }
    if (std::string(c.name) == "no Version.Dat") {
      EXPECT_EQ(std::count(opened.begin(), opened.end(), folder + "Version.Dat"), 2);  // tried a second time
    }
  }
}

TEST_F(DataSets, SetMdsPtrFailuresRaiseForPositiveCallers) {
  const TInt h = Version("Fix", Module("Fix", [](ModuleFiles& f) { f.erase("Xref.Dat"); }));
  EXPECT_FALSE(SetMdsPtr(5, 0, 0, 0));
  EXPECT_FALSE(SetMdsPtr(5, 0, 0, -4));
  EXPECT_EQ(RaisedText([] { SetMdsPtr(5, 0, 0, 7); }), "DllCalls:SetMdsPtr - Error (3):4007NoteType=ntVSN NotePtr=0 <Fix>");
  EXPECT_EQ(RaisedText([] { SetMdsPtr(5, 9, 0, 1); }), "DllCalls:SetMdsPtr - Error (3):10001NoteType=ntVSN NotePtr=9 <>");
  EXPECT_EQ(SetOf(h), nullptr);
  EXPECT_EQ(gCurrentMds, nullptr);
  EXPECT_EQ(ctl().GetModuleHandle(), -1);
}

TEST_F(DataSets, KeepPairAndErrorsOneAndTwo) {
  const TInt h = Version("Fix", Module("Fix"));
  // (12, -1) with no current set.
  EXPECT_EQ(RaisedText([] { SetMdsPtr(12, -1, 1, 5); }), "DllCalls:SetMdsPtr - Error (1):5NoteType=nt??? NotePtr=-1 <>");
  // With one it only sets the options.
  ASSERT_TRUE(SetMdsPtr(5, 0, 1, 1));
  ASSERT_TRUE(SetMdsPtr(12, -1, 4, 5));
  EXPECT_EQ(gCurrentMds->DisplayOptions, 4);
  EXPECT_EQ(gCurrentMds->NoteType, 5);
  EXPECT_EQ(gCurrentMds->NotePtr, 0);
  EXPECT_EQ(gCurrentMds->UseCount, 1);
  // A current set that claims the handle but is not the entry's own.
  TMds* own = gCurrentMds;
  TMds* stranger = MDSCreate(-1);
  stranger->ModuleHandle = h;
  gCurrentMds = stranger;
  EXPECT_EQ(RaisedText([] { SetMdsPtr(5, 0, 0, 9); }), "DllCalls:SetMdsPtr - Error (2):9NoteType=ntVSN NotePtr=0 <Fix>");
  EXPECT_EQ(SetOf(h), own);
  MDSDestroy(-1);  // the stranger
  EXPECT_EQ(SetOf(h), own);
}

TEST_F(DataSets, LeastUsedSetsAreClosedWhenFilesRunOut) {
  const TInt a = Version("A", Module("A"));
  const TInt b = Version("B", Module("B"));
  const TInt c = Version("C", Module("C"), 2);
  const std::string cFolder = sandbox.root() + "modules/C/";
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(SetMdsPtr(5, 0, 0, 1));  // A used three times
  ASSERT_TRUE(SetMdsPtr(5, 1, 0, 1));                             // B once
  auto openSets = [&] { return static_cast<int>(SetOf(a) != nullptr) + (SetOf(b) != nullptr) + (SetOf(c) != nullptr); };
  // C's files open only while at most one other set is open (C's own counts too).
  gMdsOpenFault = [&](const std::string& path) { return path.rfind(cFolder, 0) == 0 && openSets() > 2; };
  ASSERT_TRUE(SetMdsPtr(5, 2, 0, 1));
  EXPECT_EQ(SetOf(b), nullptr);  // the least used went first
  EXPECT_NE(SetOf(a), nullptr);
  EXPECT_EQ(SetOf(c), gCurrentMds);
  EXPECT_EQ(gCurrentMds->SegmentMask, 2);  // as after a first-time open
  EXPECT_TRUE(hooks.messages.shown.empty());
  // When closing every other set does not help: out of resources, nothing left open.
  gMdsOpenFault = [&](const std::string& path) { return path.rfind(sandbox.root() + "modules/B/", 0) == 0; };
  EXPECT_FALSE(SetMdsPtr(5, 1, 0, 0));
  EXPECT_EQ(Shown(), std::vector<std::string>{"DllVrsn:VRNOpen - Out of resources for module: B"});
  EXPECT_EQ(SetOf(a), nullptr);
  EXPECT_EQ(SetOf(b), nullptr);
  EXPECT_EQ(SetOf(c), nullptr);
  EXPECT_EQ(gCurrentMds, nullptr);
}

TEST_F(DataSets, SegmentMaskFollowsTheModuleIndex) {
  const std::string folder = Module("Par");
  const TInt expected[] = {1, 1, 2, 4};
  TInt handles[4];
  for (TInt index = 0; index < 4; ++index) handles[index] = Version("P" + std::to_string(index), folder, index);
  for (TInt index = 0; index < 4; ++index) {
    ASSERT_TRUE(SetMdsPtr(5, index, 0, 1));
    EXPECT_EQ(gCurrentMds->SegmentMask, expected[index]) << index;
    EXPECT_EQ(gCurrentMds, SetOf(handles[index]));
  }
  // Four entries, four data sets over the one folder.
  EXPECT_NE(SetOf(handles[2]), SetOf(handles[3]));
}

TEST_F(DataSets, ChangedCatalogueRedirectsAStalePair) {
  Version("A", Module("A"));
  Version("B", Module("B"));
  const TInt c = Version("C", Module("C"));
  ASSERT_TRUE(SetMdsPtr(5, 1, 0, 1));
  TMds* bSet = gCurrentMds;
  EXPECT_EQ(bSet->DBControl->VersionExt.ModuleShortTitle, "B");
  // Deleting the middle version makes (5, 1) name C.
  ctl().InitialFastIndexingEntryDelete("B", 5);
  ASSERT_TRUE(SetMdsPtr(5, 1, 0, 1));
  EXPECT_NE(gCurrentMds, bSet);
  EXPECT_EQ(gCurrentMds, SetOf(c));
  EXPECT_EQ(gCurrentMds->DBControl->VersionExt.ModuleShortTitle, "C");
  // Unchanged since, the same pair takes the fast path.
  ASSERT_TRUE(SetMdsPtr(5, 1, 0, 1));
  EXPECT_EQ(gCurrentMds->UseCount, 2);
}

TEST_F(DataSets, TextModulesReadThroughTheMainVersion) {
  const TInt v = Version("KJV", Module("KJV"));
  Add("MyNotes", 6, "*", 0);  // a notes module without data files
  gMainVersion = 0;
  const TNoteType notes = ModuleCodeToNoteType(6);
  ASSERT_TRUE(SetMdsPtr(notes, 0, 0, 1));
  EXPECT_EQ(gCurrentMds, SetOf(v));
  EXPECT_EQ(gCurrentMds->NoteType, 5);
  EXPECT_EQ(gCurrentMds->NotePtr, 0);
}

TEST_F(DataSets, RefusedMemoryReadsFromDisk) {
  const TInt h = Version("Fix", Module("Fix"));
  ASSERT_TRUE(SetMdsPtr(5, 0, 0, 1));
  std::vector<std::string> words, verses;
  auto collect = [](std::vector<std::string>& w, std::vector<std::string>& v) {
    for (TInt i = 0; i < 37; ++i) {
      ReadFil(i);
      w.push_back(gCurrentMds->CurrentWord + "/" + std::to_string(gWordIndexEntry.XrefOffset) + "/" +
                  std::to_string(gWordIndexEntry.XrefLength));
    }
    for (TInt n = 1; n <= 40; ++n) {
      TInt length = 0, offset = 0;
      ReadNdx(n, kSlotTextNdx, length, offset);
      v.push_back(std::to_string(offset) + "/" + std::to_string(length));
    }
  };
  collect(words, verses);
  VrnCls(h);
  std::vector<std::pair<int, std::int64_t>> asked;
  gMdsAllocate = [&](int slot, std::int64_t bytes) {
    asked.emplace_back(slot, bytes);
    return false;
  };
  ASSERT_TRUE(SetMdsPtr(5, 0, 0, 1));
  for (int slot : {kSlotTextNdx, kSlotTokens, kSlotXrefNdx, kSlotXrefNdxs}) {
    EXPECT_FALSE(gCurrentMds->SlotCached(slot)) << slot;
    EXPECT_GE(gCurrentMds->SlotHandle[slot], 0) << slot;
  }
  EXPECT_EQ(asked.size(), 4u);
  std::vector<std::string> diskWords, diskVerses;
  collect(diskWords, diskVerses);
  EXPECT_EQ(diskWords, words);
  EXPECT_EQ(diskVerses, verses);
}

TEST_F(DataSets, ReadingPastTheEndGivesZeros) {
  const std::string folder = Module("Fix");
  gCurrentMds = MDSCreate(-1);
  gMdsAllocate = [](int slot, std::int64_t) { return slot != kSlotText; };
  ASSERT_TRUE(DLLOpen(kSlotTokens, folder + "Tokens.Dat"));  // cached
  ASSERT_TRUE(DLLOpen(kSlotText, folder + "Text.Dat"));      // from disk
  for (int slot : {kSlotTokens, kSlotText}) {
    const std::int64_t size = gCurrentMds->SlotSize[slot];
    const std::string file = vrntest::Sandbox::Read(folder + gSlotFileNames[slot]);
    std::string buffer(5, 'x');
    DRead(slot, 5, buffer.data(), size - 2);
    EXPECT_EQ(buffer, file.substr(file.size() - 2) + std::string(3, '\0')) << slot;
    buffer.assign(5, 'x');
    DRead(slot, 5, buffer.data(), size + 100);
    EXPECT_EQ(buffer, std::string(5, '\0')) << slot;
    EXPECT_EQ(RaisedText([&] { DRead(slot, 5, buffer.data(), -1); }), "DllVrsn:F_Seek - Seek Error");
  }
  // A file that shrinks before it is copied to memory.
  gMdsAllocate = nullptr;
  const std::int64_t size = gCurrentMds->SlotSize[kSlotText];
  ASSERT_EQ(::truncate((folder + "Text.Dat").c_str(), size / 2), 0);
  EXPECT_EQ(RaisedText([&] { Cache(kSlotText, size); }), "DllVrsn:Cache - Cache Read I/O Error. Clean your CD");
  DoEnd();
  for (int slot = 0; slot < kMdsSlots; ++slot) EXPECT_FALSE(gCurrentMds->SlotOpen[slot]);
}

// One request (a list's selection and then OK, a desktop's windows) reports a damaged module
// once: a module that failed is not opened again until the request is over or a file of it
// changed; the answer, or the exception, is the same without its message.
TEST_F(DataSets, AFailedOpenIsReportedOncePerRequest) {
  const std::string folder = Module("Fix", [](ModuleFiles& f) { f["TextNdx.Dat"][0] = 3; });
  const TInt h = Version("Fix", folder);
  int opens = 0;
  gMdsOpenFault = [&](const std::string&) {
    ++opens;
    return false;
  };
  EXPECT_EQ(VRNOpen(5, 0, h), 3);
  ASSERT_EQ(Shown().size(), 1u);
  const int tried = opens;
  EXPECT_EQ(VRNOpen(5, 0, h), 3);
  EXPECT_FALSE(SetMdsPtr(5, 0, 0, 0));
  EXPECT_EQ(RaisedText([] { SetMdsPtr(5, 0, 0, 1); }), "DllCalls:SetMdsPtr - Error (3):3001NoteType=ntVSN NotePtr=0 <Fix>");
  EXPECT_EQ(Shown().size(), 1u);
  EXPECT_EQ(opens, tried);  // not opened again
  EXPECT_EQ(gCurrentMds, nullptr);
  // The next request tries again, and says so again.
  ForgetFailedOpens();
  EXPECT_EQ(VRNOpen(5, 0, h), 3);
  EXPECT_EQ(Shown().size(), 2u);
  // A module mended meanwhile opens at once.
  ASSERT_TRUE(WriteFolder(folder, [] {
    FixtureModule m;
    m.header.VersionExt.ModuleShortTitle = "Fix";
    return m.Files();
  }()));
  EXPECT_EQ(VRNOpen(5, 0, h), 0);
  EXPECT_EQ(Shown().size(), 2u);

  // An exception while opening comes back the same, without opening again.
  const TInt g = Version("Raise", Module("Raise", [](ModuleFiles& f) { PutI32(f["XrefNdx.Dat"], 5, 600); }));
  EXPECT_EQ(RaisedText([] { SetMdsPtr(5, 1, 0, 1); }), "DllVrsn:DoInit - XREFNDX TokenWork > 512 bytes");
  const int raisedAfter = opens;
  EXPECT_EQ(RaisedText([] { SetMdsPtr(5, 1, 0, 1); }), "DllVrsn:DoInit - XREFNDX TokenWork > 512 bytes");
  EXPECT_EQ(opens, raisedAfter);
  EXPECT_EQ(SetOf(g), nullptr);
}

TEST_F(DataSets, AnExceptionWhileOpeningLeavesNoSet) {
  const TInt h = Version("Fix", Module("Fix", [](ModuleFiles& f) { PutI32(f["XrefNdx.Dat"], 5, 600); }));
  const int before = OpenDescriptors();
  EXPECT_EQ(RaisedText([] { SetMdsPtr(5, 0, 0, 1); }), "DllVrsn:DoInit - XREFNDX TokenWork > 512 bytes");
  EXPECT_EQ(SetOf(h), nullptr);
  EXPECT_EQ(gCurrentMds, nullptr);
  EXPECT_EQ(OpenDescriptors(), before);
}

TEST_F(DataSets, ShutDownClosesEverySetThenTheNoteSteps) {
  const TInt a = Version("A", Module("A"));
  const TInt b = Version("B", Module("B"));
  ASSERT_TRUE(SetMdsPtr(5, 0, 0, 1));
  ASSERT_TRUE(SetMdsPtr(5, 1, 0, 1));
  ASSERT_NE(gFontControlList, nullptr);
  std::vector<std::string> steps;
  ShutDownSteps().FreeNoteCache = [&] {
    steps.push_back(SetOf(a) == nullptr && SetOf(b) == nullptr ? "cache after sets" : "cache");
  };
  ShutDownSteps().FreeNoteMaps = [&] { steps.push_back("maps"); };
  ShutDownSteps().NoteCls = [&] { steps.push_back("note file"); };
  ShutDownAllDatabases();
  EXPECT_EQ(steps, (std::vector<std::string>{"cache after sets", "maps", "note file"}));
  EXPECT_EQ(gCurrentMds, nullptr);
  EXPECT_EQ(gFontControlList, nullptr);
}

TEST_F(DataSets, SmartScrollingFlagAndTheSelectorLink) {
  const TInt h = Version("Fix", Module("Fix"));
  ctl().SetModuleHandle(h);
  ctl().SetModuleSmartScrolling(true);
  ctl().EndAccess();
  EXPECT_EQ(SmartScrollingFlag(5, 0), 1);
  EXPECT_EQ(SmartScrollingFlag(5, 1), 0);
  EXPECT_EQ(SmartScrollingFlag(4, 0), 0);
  InstallDataSetSelector();
  EXPECT_TRUE(engineLinks().dataSets->SetMdsPtr(5, 0, 2, 1));
  EXPECT_EQ(gCurrentMds, SetOf(h));
  EXPECT_EQ(gCurrentMds->DisplayOptions, 2);
}

TEST(DataSetNames, ModifyModuleAbr) {
  const std::string savedLanguage = gOpt.Language;
  struct Case {
    const char* abr;
    std::uint8_t language;
    const char* folder;
    const char* user;
    const char* result;
  } cases[] = {
      {"Greek", 2, "", "ENG", "GrkGER"},
      {"greek", 2, "", "ENG", "GrkGER"},
      {"Greek", 0, "", "ENG", "Greek"},
      {"GrkGER", 2, "", "GER", "Greek"},
      {"GrkGER", 2, "", "ENG", "GrkGER"},
      {"4Topics", 1, "", "ENG", "4TpDUT"},
      {"Image", 14, "", "ENG", "ImgPOL"},
      {"KJV", 2, "", "ENG", "KJV"},
      {"Hebrew", 15, "/cd/VRN/BibleGER/heb/", "ENG", "HebGER"},
      {"Hebrew", 15, "c:\\vrn\\bibleFRE\\heb\\", "ENG", "HebFRE"},
      {"Hebrew", 15, "/cd/vrn/bible/heb/", "GER", "HebENG"},
      {"Hebrew", 15, "/cd/vrn/bible", "ENG", "Hebrew"},
      {"Hebrew", 15, "/cd/vrn/bibleGE", "ENG", "HebGE"},
      {"Topics", 15, "/home/user/modules/topics/", "ENG", "Topics"},
      {"TpcENG", 15, "/home/user/modules/topics/", "ENG", "Topics"},
  };
  for (const Case& c : cases) {
    gOpt.Language = c.user;
    EXPECT_EQ(ModifyModuleAbr(c.abr, c.language, c.folder), c.result) << c.abr << " " << int(c.language) << " " << c.folder;
  }
  gOpt.Language = savedLanguage;
}

}  // namespace
