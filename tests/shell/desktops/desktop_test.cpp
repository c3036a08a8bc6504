// labels: unit shell desktops
// The desktop file: codecs and their legacy forms, the input-history section, the writer and
// reader over a fake main window and window manager, saving through a replaced file, damaged
// files, locked desktops, the start-up choice, the daily desktop and the default rebuild.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "foundation/messages/errors.h"
#include "foundation/files/linktarget.h"
#include "foundation/files/winsys_files.h"
#include "shell/desktops/desktop.h"
#include "shell/desktops/desktopfiles.h"
#include "shell/desktops/desktop_support.h"
#include "shell/mainwindow/mainstate.h"
#include "shell/mainwindow/tiling.h"
#include "support/raised.h"

namespace {

using vrntest::DesktopBed;

std::string Raised(const std::function<void()>& f) {
  try {
    f();
  } catch (const VrnError& e) {
    return e.what();
  }
  return "";
}

// ---- codecs ----------------------------------------------------------------------------------

TEST(DesktopCodecs, KeyAndValueSplitAtTheFirstEquals) {
  EXPECT_EQ(GetKeyWord("SearchText=a=b"), "SearchText=");
  EXPECT_EQ(GetModifier("SearchText=a=b"), "a=b");
  EXPECT_EQ(GetKeyWord("NoEquals"), "NoEquals");
  EXPECT_EQ(GetModifier("NoEquals"), "");
}

TEST(DesktopCodecs, WindowKindsByNameAndLegacyNumber) {
  const struct {
    const char* line;
    int kind;
  } rows[] = {{"FormId=ctXRF", 0}, {"FormId=ctSCH", 1}, {"FormId=ctVSN", 2}, {"FormId=ctNTS", 3},
              {"FormId=ctIMG", 4}, {"FormId=3", 4},     {"FormId=4", 3},     {"FormId=5", 2},
              {"FormId=6", 0},     {"FormId=7", 1}};
  for (const auto& r : rows) {
    std::string line = r.line;
    EXPECT_EQ(StrToFormId(line), r.kind) << r.line;
    EXPECT_TRUE(line.empty());
  }
  for (const char* bad : {"FormId=9", "FormId=2", "FormId=x"}) {
    std::string line = bad;
    EXPECT_NE(Raised([&] { StrToFormId(line); }), "") << bad;
  }
  EXPECT_EQ(FormIdToStr(2), "ctVSN");
}

TEST(DesktopCodecs, NoteTypesByNameAndLegacyNumber) {
  const struct {
    const char* line;
    int type;
  } rows[] = {{"NoteType=ntVSN", 5}, {"NoteType=ntNTS", 4}, {"NoteType=nt???", 12}, {"NoteType=0", 0},
              {"NoteType=4", 4},     {"NoteType=5", 5},     {"NoteType=6", 5},      {"NoteType=7", 5},
              {"NoteType=9", 12},    {"NoteType=abc", 12},  {"NoteType=-1", 12}};
  for (const auto& r : rows) {
    std::string line = r.line;
    EXPECT_EQ(StrToNoteTypeInternal(line), r.type) << r.line;
    EXPECT_TRUE(line.empty());
  }
}

TEST(DesktopCodecs, ColoursInBlueGreenRedText) {
  EXPECT_EQ(ExportColour(32768), "0.128.0");
  EXPECT_EQ(ImportColour("0.128.0"), 32768);
  EXPECT_EQ(ExportColour(14811135), "225.255.255");
  EXPECT_EQ(ImportColour("225.255.255"), 14811135);
  EXPECT_EQ(ImportColour("255"), 255);
  EXPECT_EQ(ImportColour("1.2"), 258);
  EXPECT_EQ(ExportColour(-1), "0.0.-1");
  // Large numbers wrap around in 32 bits instead of overflowing.
  EXPECT_EQ(ImportColour("4294967296"), 0);
  EXPECT_EQ(ImportColour("16777216.0.0"), 0);
  EXPECT_EQ(ImportColour("99999999999999999999.1.1"), static_cast<std::int32_t>(
                                                           (static_cast<std::uint32_t>(7766279631452241919ull) * 65536u) + 257u));
  EXPECT_NE(Raised([] { ImportColour("1.x.3"); }), "");
  EXPECT_NE(Raised([] { ImportColour("-"); }), "");

  std::array<std::uint32_t, kColourKinds> c{};
  std::string line = "TextColour=0.0.0 0.0.0";
  EnvGetColours(line, c);
  EXPECT_EQ(c, (std::array<std::uint32_t, kColourKinds>{0, 0, 0, 0, 0, 0}));
  line = "TextColour=0.128.0 0.0.255";
  EnvGetColours(line, c);
  EXPECT_EQ(c, (std::array<std::uint32_t, kColourKinds>{32768, 255, 255, 255, 255, 255}));
  EXPECT_EQ(EnvPutColours(c), "0.128.0 0.0.255 0.0.255 0.0.255 0.0.255 0.0.255");
}

TEST(DesktopCodecs, VerseListsKeepTheNumbersThatAreThere) {
  const struct {
    const char* text;
    TVerseListArray list;
  } rows[] = {{"3 10 20 30", {3, 10, 20, 30}},
              // More numbers than counted: a search window's second run stays.
              {"2 10 20 1 5", {2, 10, 20, 1, 5}},
              // Fewer: the count is what was read.
              {"5 10 20", {2, 10, 20}},
              {"", {0}},
              {"0", {0}}};
  for (const auto& r : rows) {
    TVerseListArray list = {99};
    StrToVerseList(r.text, list);
    EXPECT_EQ(list, r.list) << r.text;
  }
  EXPECT_EQ(VerseListToStr({}), "0");
  EXPECT_EQ(VerseListToStr({2, 7, 9}), "2 7 9");
  EXPECT_NE(Raised([] {
              TVerseListArray l;
              StrToVerseList("2 x", l);
            }),
            "");
}

TEST(DesktopCodecs, ModuleListsAndModuleKeys) {
  EXPECT_EQ(StringsToStr({"KJV ", "A\\B", "MHC"}), "KJV\\A/B\\MHC");
  EXPECT_EQ(StrToStrings("  KJV\\MHC  "), (TStringList{"KJV", "MHC"}));
  EXPECT_TRUE(StrToStrings("  ").empty());
  int count = 0;
  for (const char* k : {"NotePtr=", "NotePtrImage=", "VersionId=", "AltVersionId=", "DefaultDictionary=",
                        "DefaultLibrary=", "TopicPtr=", "Notes=", "GreekLexicon=", "HebrewLexicon=", "Topics=",
                        "Images=", "DefaultNotes=", "Versions=", "DefaultVersion=", "DefaultAltVersion=",
                        "WindowTabModule="}) {
    EXPECT_TRUE(IsModuleAbrKeyword(k)) << k;
    ++count;
  }
  EXPECT_EQ(count, 17);
  for (const char* k : {"notePtr=", "NotePtr", "SearchModules=", "PrinterModules=", "BookMark="})
    EXPECT_FALSE(IsModuleAbrKeyword(k)) << k;
}

TEST(DesktopCodecs, NumbersAndCharacterSets) {
  std::string line = "IconSize=24";
  EXPECT_EQ(EnvNumber(line), 24);
  EXPECT_TRUE(line.empty());
  line = "IconSize=2x";
  EXPECT_EQ(Raised([&] { EnvNumber(line); }), "'2x' is not a valid integer value");
  line = "FontCharSet=0";
  EXPECT_EQ(EnvCharSet(line), 0);
  line = "FontCharSet=Nonsense";
  EXPECT_EQ(Raised([&] { EnvCharSet(line); }), "DllVrsn:GetFontCharSet - Invalid CharSet Value Nonsense in File DeskTop");
}

TEST(DesktopCodecs, HistoryTags) {
  EXPECT_EQ(KeyTypeToStr(0), "SCH");
  EXPECT_EQ(KeyTypeToStr(26), "NIL");
  std::string t = "VSN John 3:16";
  EXPECT_EQ(StrToKeyType(t), 3);
  EXPECT_EQ(t, "John 3:16");
  t = "XYZ whatever";
  EXPECT_EQ(StrToKeyType(t), -1);
  EXPECT_EQ(t, "XYZ whatever");
}

// ---- input histories -------------------------------------------------------------------------

class HistoryTest : public ::testing::Test {
 protected:
  void SetUp() override { InitialKeyRtns(); }
  void TearDown() override { KeyEnd(); }
};

TEST_F(HistoryTest, SectionRoundTripAndItsEdges) {
  KeyPush("older", 0);
  KeyPush("newer", 0);
  KeyPush("Gen 1:1", 3);
  TStringList out;
  KeySave(out);
  EXPECT_EQ(out, (TStringList{"[KeyBoard Stack]", "", "KeyEntry=$$KeyStackType$$", "KeyEntry=SCH newer",
                              "KeyEntry=SCH older", "KeyEntry=VSN Gen 1:1", ""}));
  TStringList lines = out;
  lines.push_back("After=1");
  KeyPush("gone", 5);
  EXPECT_EQ(KeyLoad(lines, 1), 7u);
  EXPECT_EQ(KeyEntries(0), (TStringList{"newer", "older"}));
  EXPECT_EQ(KeyEntries(3), (TStringList{"Gen 1:1"}));
  EXPECT_TRUE(KeyEntries(5).empty());

  // An unknown tag goes whole into list 0.
  TStringList odd = {"[KeyBoard Stack]", "", "KeyEntry=$$KeyStackType$$", "KeyEntry=ZZZ text", ""};
  KeyLoad(odd, 1);
  EXPECT_EQ(KeyEntries(0), (TStringList{"ZZZ text"}));

  // Empty lists still write the header, the marker and the closing line.
  KeyClearAll();
  out.clear();
  KeySave(out);
  EXPECT_EQ(out, (TStringList{"[KeyBoard Stack]", "", "KeyEntry=$$KeyStackType$$", ""}));
}

TEST_F(HistoryTest, OldFormatDealsFiftyAndADamagedSectionRaises) {
  TStringList lines = {"[KeyBoard Stack]", ""};
  for (int i = 0; i < 50; ++i) lines.push_back("KeyEntry=e" + std::to_string(i));
  lines.push_back("");
  KeyLoad(lines, 1);
  EXPECT_EQ(KeyEntries(0).size(), 10u);
  EXPECT_EQ(KeyEntries(0)[0], "e0");
  EXPECT_EQ(KeyEntries(0)[1], "e5");
  EXPECT_EQ(KeyEntries(4)[9], "e49");

  TStringList few = {"[KeyBoard Stack]", "", "KeyEntry=a", ""};
  EXPECT_NE(Raised([&] { KeyLoad(few, 1); }), "");
  TStringList none = {"[KeyBoard Stack]", "", "Other=1"};
  EXPECT_NE(Raised([&] { KeyLoad(none, 1); }), "");
}

// ---- the link check of desktop buttons ----------------------------------------------------------

TEST(DesktopButtonOrigin, ADesktopProgramWaitsForYesWhereTheUsersOwnStarts) {
  vrntest::Sandbox box;
  const std::string program = box.Write("bin/tool", "#!/bin/sh\nexit 0\n");
  ::chmod(program.c_str(), 0755);
  const std::string doc = box.Write("docs/readme.txt", "text");
  EXPECT_EQ(CheckLinkTarget(program, TLinkOrigin::UserButton, "", {}).Verdict, TLinkVerdict::Open);
  EXPECT_EQ(CheckLinkTarget(program, TLinkOrigin::DesktopFile, "", {}).Verdict, TLinkVerdict::Ask);
  // Roots are skipped for both: a document outside every module folder opens.
  EXPECT_EQ(CheckLinkTarget(doc, TLinkOrigin::DesktopFile, "", {}).Verdict, TLinkVerdict::Open);
  EXPECT_EQ(CheckLinkTarget(doc, TLinkOrigin::ModuleText, "", {box.root() + "elsewhere/"}).Verdict,
            TLinkVerdict::Refuse);
}

// ---- titles and paths ------------------------------------------------------------------------

TEST(DesktopNames, ATitleStaysAFileNameInTheDesktopsFolder) {
  vrntest::Sandbox box;
  gUserDataPath = box.Dir("user");
  const std::string folder = gUserDataPath + "Desktops/";
  const struct {
    const char* title;
    const char* path;
  } rows[] = {{"Study", "Study.Usr"},
              {"Study.Usr", "Study.Usr"},
              {"../x", "_._x.Usr"},
              {"a/b\\c:d", "a_b_c_d.Usr"},
              {"  padded  ", "padded.Usr"},
              {".hidden", "_hidden.Usr"},
              {"what?*", "what__.Usr"},
              {"tab\there", "tab_here.Usr"}};
  for (const auto& r : rows) EXPECT_EQ(GetDeskTopPath(r.title), folder + r.path) << r.title;
  EXPECT_EQ(GetDeskTopPath("Daily.DTP"), folder + "Daily.DTP");
  EXPECT_EQ(GetDeskTopPath("daily.dtp"), folder + "Daily.DTP");
  EXPECT_EQ(GetDeskTopPath("*.Usr"), folder + "*.Usr");
  EXPECT_EQ(GetDeskTopPath("   "), "");
  EXPECT_EQ(GetDeskTopPath(std::string(300, 'a')), "");
  std::string name;
  EXPECT_FALSE(DesktopTitleName("Daily.DTP.Usr", name));
  EXPECT_TRUE(IsValidDeskTopFileName("x/Desktop.Idt"));
  EXPECT_FALSE(IsValidDeskTopFileName("x/Daily.DTP"));
  EXPECT_EQ(EnvDeskTopDefaults(), "Vorlan Bible DeskTop");
  gUserDataPath.clear();
}

// ---- writer and reader -------------------------------------------------------------------------

class DesktopFileTest : public DesktopBed {
 protected:
  TDesktopWindow Passage() const {
    TDesktopWindow w;
    w.FormId = Tiling::ctVSN;
    w.NoteType = 5;
    w.NotePtr = 0;
    w.NoteNmbr = 23145;
    w.VersionId = 0;
    w.AltVersions = {1};
    w.NoteTypeImage = 12;
    w.DisplayFlags = kDisplayStrongs;
    w.Rect = {10, 20, 400, 300};
    w.Normal = {10, 20, 400, 300};
    w.HasVerseList = true;
    w.XrefVerseNo = 1;
    w.VerseList = {0};
    return w;
  }
  TDesktopWindow Search() const {
    TDesktopWindow w = Passage();
    w.FormId = Tiling::ctSCH;
    w.DisplayFlags = 0;
    w.AltVersions.clear();
    w.SearchText = "love";
    w.SearchPtr = 2;
    // Three verses, then a second run of two.
    w.VerseList = {3, 100, 200, 300, 2, 7, 8};
    return w;
  }
  TDesktopWindow Notes() const {
    TDesktopWindow w;
    w.FormId = Tiling::ctNTS;
    w.NoteType = 4;
    w.NotePtr = 0;
    w.NoteNmbr = 5;
    w.VersionId = 0;
    w.VertPosn = 40;
    w.Rect = {0, 330, 600, 200};
    w.Normal = {0, 330, 600, 200};
    w.XrefVerseNo = 0;
    TDesktopTopic a;
    a.NoteLang = "ENG";
    a.NoteType = 4;
    a.NotePtr = 0;
    a.NoteNmbr = 3;
    a.Caption = "First";
    a.FormId = 3;
    a.VerseList = {0};
    a.AltVersions = {0, 1};
    TDesktopTopic b = a;
    b.NoteNmbr = 4;
    b.Caption = "Second";
    b.AltVersions = {};
    w.TopicStack = {a, b};
    return w;
  }
  void SetSomeState() {
    host.f.DeskTopName = "Study";
    host.f.RunNumber = 4;
    host.f.WindowMode = 2;
    host.f.DictionaryWidth = 0;
    host.f.ShowTabs = false;
    host.f.MultiLineTabs = true;
    host.f.SearchModules = {"KJV", "KJVS"};
    host.f.BookMarks = {"\"Mark\" KJV 100 SelStart=0 x"};
    host.f.CustomCascade = {"ccVsn 1 2 300 400"};
    host.f.BackupCompression = 2;
    gOpt.TextColour = {255, 0, 0, 0, 0, 0};
    gWindowTabModules = {"MHC", "KJV"};
    gUserVerseList = {2, 11, 12};
    gMainVersion = 0;
    KeyPush("love", 0);
    KeyPush("Gen 1:1", 3);
    host.f.Buttons[2].Action = miHypertext;
    host.f.Buttons[2].Hypertext = "$$VSN KJV 100";
    host.f.Buttons[2].Hint = "Go";
    windows.wins = {Passage(), Search(), Notes()};
    windows.active = 1;
  }
  static std::string BlockText(const TDesktopWindow& w) {
    TStringList out;
    EnvChildSave(w, out);
    std::string s;
    for (const std::string& l : out) s += l + "\n";
    return s;
  }
  // What a save writes, by line.
  TStringList Saved(const std::string& path) { return Lines(vrntest::Sandbox::Read(path)); }
};

TEST_F(DesktopFileTest, SaveWritesTheActiveWindowLastAndImagesAfterIt) {
  SetSomeState();
  TDesktopWindow image;
  image.FormId = Tiling::ctIMG;
  image.NoteType = 3;
  image.NotePtr = 0;
  windows.wins.insert(windows.wins.begin(), image);
  windows.active = 2;  // the search window
  const std::string path = Desk("Study.Usr");
  ASSERT_TRUE(EnvDeskTopSave(path));
  const TStringList lines = Saved(path);
  std::vector<std::string> kinds;
  for (const std::string& l : lines)
    if (l.rfind("FormId=", 0) == 0) kinds.push_back(l.substr(7));
  EXPECT_EQ(kinds, (std::vector<std::string>{"ctVSN", "ctNTS", "ctSCH", "ctIMG"}));
  EXPECT_EQ(lines[0], "RunNumber=5");
  EXPECT_EQ(lines[1], "DeskTop=Study");
  EXPECT_EQ(lines[2], "ProgramVersion=2.00.04 June 21, 2006");
  // CR LF throughout.
  const std::string bytes = vrntest::Sandbox::Read(path);
  EXPECT_EQ(bytes.find("\n"), bytes.find("\r\n") + 1);
}

TEST_F(DesktopFileTest, SaveThenLoadRestoresWindowsAndSettings) {
  SetSomeState();
  const std::vector<TDesktopWindow> before = windows.wins;
  const std::string path = Desk("Study.Usr");
  ASSERT_TRUE(EnvDeskTopSave(path));

  // Change everything, then load.
  host.f.WindowMode = 5;
  host.f.ShowTabs = true;
  host.f.SearchModules.clear();
  host.f.BackupCompression = 0;
  gOpt.TextColour = {1, 1, 1, 1, 1, 1};
  gWindowTabModules.clear();
  KeyClearAll();
  host.f.Buttons[2] = {};
  ASSERT_TRUE(EnvDeskTopLoad(path, false));
  EXPECT_EQ(windows.closeAlls, 1);
  ASSERT_EQ(windows.wins.size(), 3u);
  // Saved in the order passage, notes, search (the active one last).
  EXPECT_EQ(BlockText(windows.wins[0]), BlockText(before[0]));
  EXPECT_EQ(BlockText(windows.wins[1]), BlockText(before[2]));
  EXPECT_EQ(BlockText(windows.wins[2]), BlockText(before[1]));
  EXPECT_EQ(windows.wins[1].TopicStack, before[2].TopicStack);
  EXPECT_EQ(windows.wins[2].VerseList, before[1].VerseList);
  EXPECT_EQ(host.f.WindowMode, 2);
  EXPECT_FALSE(host.f.ShowTabs);
  EXPECT_TRUE(host.f.MultiLineTabs);
  EXPECT_EQ(host.f.SearchModules, (TStringList{"KJV", "KJVS"}));
  EXPECT_EQ(host.f.BackupCompression, 2);
  EXPECT_EQ(host.f.CustomCascade, (TStringList{"ccVsn 1 2 300 400"}));
  EXPECT_EQ(gOpt.TextColour[0], 255u);
  EXPECT_EQ(gWindowTabModules, (TStringList{"KJV", "MHC"}));
  EXPECT_EQ(gUserVerseList, (TVerseListArray{2, 11, 12}));
  EXPECT_EQ(KeyEntries(0), (TStringList{"love"}));
  EXPECT_EQ(KeyEntries(3), (TStringList{"Gen 1:1"}));
  EXPECT_EQ(host.f.Buttons[2].Action, miHypertext);
  EXPECT_EQ(host.f.Buttons[2].Hypertext, "$$VSN KJV 100");
  // A command read from a file is not the user's own until the Configure Button dialog sets it.
  EXPECT_EQ(host.f.Buttons[2].Origin, TLinkOrigin::DesktopFile);
  EXPECT_EQ(host.f.DeskTopName, "Study");

  // From then on loading and saving reproduce the file but for the run number. (The first
  // save came before any load had marked the modules it names as selected.)
  ASSERT_TRUE(EnvDeskTopSave(path));
  const TStringList first = Saved(path);
  ASSERT_TRUE(EnvDeskTopLoad(path, false));
  ASSERT_TRUE(EnvDeskTopSave(path));
  TStringList second = Saved(path);
  ASSERT_EQ(first.size(), second.size());
  EXPECT_NE(first[0], second[0]);
  second[0] = first[0];
  EXPECT_EQ(first, second);
}

TEST_F(DesktopFileTest, AFailedSaveKeepsTheOldFileByteForByte) {
  SetSomeState();
  const std::string path = WriteDesk("Study.Usr", {"RunNumber=1", "DeskTop=Study", "old content"});
  const std::string old = vrntest::Sandbox::Read(path);
  for (plat::WriteStep step : {plat::WriteStep::Write, plat::WriteStep::Sync, plat::WriteStep::Rename}) {
    plat::SetWriteFaultHook([step](plat::WriteStep s, const std::string&) { return s == step ? EIO : 0; });
    hooks.messages.shown.clear();
    EXPECT_FALSE(EnvDeskTopSave(path));
    EXPECT_TRUE(Shown(61));
    EXPECT_EQ(vrntest::Sandbox::Read(path), old);
  }
  plat::SetWriteFaultHook(nullptr);
  // No temporary file is left behind.
  int files = 0;
  for (const auto& e : std::filesystem::directory_iterator(Desk(""))) files += e.is_regular_file();
  EXPECT_EQ(files, 1);
}

TEST_F(DesktopFileTest, ALockedDesktopIsNotWritten) {
  SetSomeState();
  const std::string path = WriteDesk("Study.Usr", {"RunNumber=1", "DeskTop=Study"});
  ASSERT_TRUE(FileReadOnlySet(path));
  struct stat st;
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0222, 0u);
  EXPECT_FALSE(EnvDeskTopSave(path));
  EXPECT_TRUE(Shown(61));
  EXPECT_EQ(Saved(path), (TStringList{"RunNumber=1", "DeskTop=Study"}));
}

// Fixture lines around one child block.
TStringList Desktop(const TStringList& body) {
  TStringList lines = {"RunNumber=3", "DeskTop=Fixture", "ProgramVersion=2.00.04 June 21, 2006", "",
                       "[KeyBoard Stack]", "", "KeyEntry=$$KeyStackType$$", ""};
  lines.insert(lines.end(), body.begin(), body.end());
  return lines;
}
TStringList Block(const std::string& formId, const std::string& module, const TStringList& extra = {}) {
  TStringList b = {"[MdiChild Form]", "", "FormId=" + formId, "NoteType=ntVSN", "NotePtr=" + module,
                   "VersionId=" + module, "NoteStack=-1"};
  b.insert(b.end(), extra.begin(), extra.end());
  b.push_back("[MdiChild End]");
  return b;
}
TStringList Join(std::initializer_list<TStringList> parts) {
  TStringList out;
  for (const TStringList& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

TEST_F(DesktopFileTest, ADamagedFileGoesToTheTrashAndTheWindowsBeforeTheErrorStay) {
  const std::string path = WriteDesk("Broken.Usr", Desktop(Join({Block("ctVSN", "KJV"), Block("9", "KJV")})));
  EXPECT_FALSE(EnvDeskTopLoad(path, false));
  EXPECT_EQ(windows.wins.size(), 1u);
  EXPECT_FALSE(std::filesystem::exists(path));
  bool inTrash = false;
  for (const auto& e : std::filesystem::recursive_directory_iterator(box.root()))
    if (e.path().filename() == "Broken.Usr") inTrash = true;
  EXPECT_TRUE(inTrash);
  bool shown = false;
  for (const auto& m : hooks.messages.shown) shown |= m.text.find("Error Loading desktop: " + path) == 0;
  EXPECT_TRUE(shown);
}

TEST_F(DesktopFileTest, ConversionFaultsEndTheLoad) {
  const TStringList faults[] = {
      {"IconSize=big"},
      {"FontCharSet=Nonsense"},
      {"TextColour=1.a.3"},
  };
  int n = 0;
  for (const TStringList& fault : faults) {
    TStringList body = fault;
    const std::string name = "Fault" + std::to_string(n++) + ".Usr";
    const std::string path = WriteDesk(name, Desktop(body));
    EXPECT_FALSE(EnvDeskTopLoad(path, false)) << fault[0];
    EXPECT_FALSE(std::filesystem::exists(path)) << fault[0];
  }
  // A thirteenth DefaultNotes= line is one too; twelve are note types 0 to 11.
  TStringList notes;
  for (int i = 0; i < 12; ++i) notes.push_back("DefaultNotes=-1");
  EXPECT_TRUE(EnvDeskTopLoad(WriteDesk("Twelve.Usr", Desktop(notes)), false));
  notes.push_back("DefaultNotes=-1");
  EXPECT_FALSE(EnvDeskTopLoad(WriteDesk("Notes.Usr", Desktop(notes)), false));
  // A path naming DebugDesktop gets the error and keeps its file.
  const std::string debug = WriteDesk("DebugDesktop.Usr", Desktop({"IconSize=big"}));
  EXPECT_NE(Raised([&] { EnvDeskTopLoad(debug, false); }), "");
  EXPECT_TRUE(std::filesystem::exists(debug));
}

TEST_F(DesktopFileTest, AWindowThatCannotBeMadeIsSkippedAndTheRestLoads) {
  windows.failMake = 0;
  const std::string path =
      WriteDesk("Two.Usr", Desktop(Join({Block("ctVSN", "KJV"), Block("ctVSN", "KJVS"), {"ShowTabs=F"}})));
  EXPECT_TRUE(EnvDeskTopLoad(path, false));
  ASSERT_EQ(windows.wins.size(), 1u);
  EXPECT_EQ(windows.wins[0].NotePtr, 1);
  EXPECT_FALSE(host.f.ShowTabs);
}

TEST_F(DesktopFileTest, AModuleThatIsNotInstalledOpensNoWindow) {
  const std::string path = WriteDesk("Gone.Usr", Desktop(Join({Block("ctVSN", "NOSUCH"), Block("ctVSN", "KJV")})));
  EXPECT_TRUE(EnvDeskTopLoad(path, false));
  ASSERT_EQ(windows.wins.size(), 1u);
  EXPECT_EQ(windows.wins[0].NotePtr, 0);
}

TEST_F(DesktopFileTest, InvalidKeyWordsAreShownAndReadingGoesOn) {
  const std::string path = WriteDesk(
      "Keys.Usr", Desktop({"Window=VerticalHorizontal", "Windows=VerticalHorizontal", "NoEqualsHere", "ShowTabs=F"}));
  EXPECT_TRUE(EnvDeskTopLoad(path, false));
  EXPECT_EQ(host.f.WindowMode, 4);
  EXPECT_FALSE(host.f.ShowTabs);
  std::vector<std::string> boxes;
  for (const auto& m : hooks.messages.shown)
    if (m.caption == "Desktop") boxes.push_back(m.text);
  EXPECT_EQ(boxes, (std::vector<std::string>{
                       "Invalid KeyWord=\"Windows=\"**\"Windows=VerticalHorizontal\" (ignored)",
                       "Invalid KeyWord=\"Windows=\"**\"NoEqualsHere\" (ignored)"}));
}

TEST_F(DesktopFileTest, TopicStackAndVerseListHoldOnlyWhatWasRead) {
  const TStringList topic = {"TopicLang=A", "TopicType=ntNTS", "TopicPtr=MHC", "TopicNmbr=1"};
  TStringList extra = {"NoteStack=0"};
  extra.insert(extra.end(), topic.begin(), topic.end());
  extra.insert(extra.end(), {"TopicLang=B", "TopicNmbr=2", "TopicLang=C", "TopicNmbr=3"});
  extra.insert(extra.end(), {"[Mdi Verse List]", "VL=5", "VL=100", "VL=200"});
  TStringList stray = {"TopicNmbr=9"};
  const std::string path = WriteDesk("Topics.Usr", Desktop(Join({stray, Block("ctXRF", "KJV", extra)})));
  EXPECT_TRUE(EnvDeskTopLoad(path, false));
  ASSERT_EQ(windows.wins.size(), 1u);
  ASSERT_EQ(windows.wins[0].TopicStack.size(), 1u);
  EXPECT_EQ(windows.wins[0].TopicStack[0].NoteLang, "A");
  EXPECT_EQ(windows.wins[0].TopicStack[0].NotePtr, 0);
  EXPECT_EQ(windows.wins[0].VerseList, (TVerseListArray{2, 100, 200}));
  // The topic key outside any entry is an invalid key word.
  bool stayed = false;
  for (const auto& m : hooks.messages.shown) stayed |= m.text.find("\"TopicNmbr=9\"") != std::string::npos;
  EXPECT_TRUE(stayed);
}

TEST_F(DesktopFileTest, ObsoleteButtonsAndOldFilesGetTheDefaultToolBar) {
  TStringList body = {"FunctionKey=ViewPassage", "FunctionKey=UtilitiesNoSuchThing", "FunctionKey=Gone"};
  const std::string path = WriteDesk("Old.Usr", Desktop(body));
  EXPECT_TRUE(EnvDeskTopLoad(path, false));
  // One message for the tool bar, naming the file, however many of its lines are obsolete.
  ASSERT_EQ(hooks.messages.shown.size(), 1u);
  EXPECT_TRUE(Shown(125));
  EXPECT_NE(hooks.messages.shown[0].text.find(path), std::string::npos) << hooks.messages.shown[0].text;
  for (int i = 0; i < 12; ++i) EXPECT_EQ(host.f.Buttons[static_cast<std::size_t>(i)].Action, kDefaultButtonKinds[static_cast<std::size_t>(i)]) << i;
  EXPECT_EQ(host.f.Buttons[1].IconName, "F2");

  // An obsolete button past the twelve is dropped; the message names its line, once.
  hooks.messages.shown.clear();
  TStringList thirteen(12, "FunctionKey=ViewNote");
  thirteen.insert(thirteen.end(), {"FunctionKey=Gone", "FunctionKey=AlsoGone"});
  EXPECT_TRUE(EnvDeskTopLoad(WriteDesk("Thirteen.Usr", Desktop(thirteen)), false));
  ASSERT_EQ(hooks.messages.shown.size(), 1u);
  EXPECT_NE(hooks.messages.shown[0].text.find("FunctionKey=Gone"), std::string::npos) << hooks.messages.shown[0].text;
  EXPECT_EQ(host.f.Buttons.size(), 12u);
  EXPECT_EQ(host.f.Buttons[1].Action, miViewNote);

  // An old file (before 4 July 2000) also gets them.
  hooks.messages.shown.clear();
  const std::string old = WriteDesk("Older.Usr", Desktop({"FunctionKey=ViewNote"}));
  struct timespec times[2] = {{946684800, 0}, {946684800, 0}};  // 1 January 2000
  ASSERT_EQ(::utimensat(AT_FDCWD, old.c_str(), times, 0), 0);
  EXPECT_TRUE(EnvDeskTopLoad(old, false));
  EXPECT_TRUE(Shown(125));
  EXPECT_EQ(host.f.Buttons[0].Action, miViewPassage);

  // The legacy names are rewritten.
  std::string line = "FunctionKey=DeskTopAnything";
  EXPECT_EQ(FunctionKeyNumber(line), miDeskTopLoad);
  line = "FunctionKey=SearchWordorPhrase";
  EXPECT_EQ(FunctionKeyNumber(line), miSearchForPhrase);
  line = "FunctionKey=0";
  EXPECT_EQ(FunctionKeyNumber(line), miUndefined);
  // A command not offered as a tool-bar function is obsolete too.
  host.f.ButtonFunctionIndex[miViewMaps] = -1;
  line = "FunctionKey=ViewMaps";
  EXPECT_EQ(FunctionKeyNumber(line), miUnknown);
  // Before the menu captions give the function list (the early pass), a menu item's name is
  // taken as it stands. The load that read a line reports it, never the look-up itself.
  host.f.ButtonFunctionItems.clear();
  hooks.messages.shown.clear();
  line = "FunctionKey=ViewMaps";
  EXPECT_EQ(FunctionKeyNumber(line), miViewMaps);
  line = "FunctionKey=NoSuchItem";
  EXPECT_EQ(FunctionKeyNumber(line), miUnknown);
  EXPECT_TRUE(hooks.messages.shown.empty());
}

TEST_F(DesktopFileTest, MergeKeepsTheOpenWindowsTheTitleAndTheToolPaths) {
  windows.wins = {Passage()};
  host.f.DeskTopName = "Mine";
  host.f.SourcePath = "/src/";
  const std::string path = WriteDesk("Other.Usr", Desktop(Join({{"SourcePath=/other/"}, Block("ctVSN", "KJVS")})));
  EXPECT_TRUE(EnvDeskTopLoad(path, true));
  EXPECT_EQ(windows.closeAlls, 0);
  EXPECT_EQ(windows.wins.size(), 2u);
  EXPECT_EQ(host.f.DeskTopName, "Mine");
  EXPECT_EQ(host.f.SourcePath, "/src/");
  EXPECT_TRUE(EnvDeskTopLoad(path, false));
  EXPECT_EQ(host.f.SourcePath, "/other/");
  EXPECT_EQ(host.f.DeskTopName, "Other");  // the line-2 title names another file
}

TEST_F(DesktopFileTest, TheEarlyPassStopsAfterTheHighlightColours) {
  host.f.ReadyFlag = false;
  const std::string path = WriteDesk(
      "Early.Usr", Desktop({"ShowTabs=F", "HighlightColour=0.0.255", "Printer=Mine", "[MdiChild Form]", "[MdiChild End]"}));
  EXPECT_TRUE(EnvDeskTopLoad(path, false));
  EXPECT_FALSE(host.f.ShowTabs);
  EXPECT_EQ(gOpt.HighlightColour[0], 255u);
  EXPECT_EQ(gOpt.Printer, "PRN");
  EXPECT_TRUE(windows.wins.empty());
}

TEST_F(DesktopFileTest, ScreenChangeRescalesTheLinesAfterIt) {
  desk.work = {0, 0, 1000, 800};
  const std::string path = WriteDesk(
      "Big.Usr", Desktop(Join({{"ScreenHeight=1600", "ScreenLeft=0", "ScreenTop=0", "ScreenWidth=2000",
                                "EditorWidth=1000", "EditorHeight=400", "CustomCascadeDefault=ccVsn 100 200 300 400"},
                               Block("ctVSN", "KJV", {"Height=600", "Width=800"})})));
  EXPECT_TRUE(EnvDeskTopLoad(path, false));
  EXPECT_EQ(LastDesktopLoadState().WidthPercent, 50);
  EXPECT_EQ(host.f.EditorWidth, 500);
  EXPECT_EQ(host.f.EditorHeight, 200);
  EXPECT_EQ(host.f.CustomCascade, (TStringList{"ccVsn 50 100 150 200"}));
  ASSERT_EQ(windows.wins.size(), 1u);
  EXPECT_EQ(windows.wins[0].Rect.Height, 300);
  EXPECT_EQ(windows.wins[0].Rect.Width, 400);
}

// ---- start-up choice, daily desktop, default rebuild -----------------------------------------

class DesktopSetUpTest : public DesktopFileTest {
 protected:
  void Make(const std::string& name, int run) {
    WriteDesk(name + ".Usr", {"RunNumber=" + std::to_string(run), "DeskTop=" + name, "", "[KeyBoard Stack]", "",
                              "KeyEntry=$$KeyStackType$$", ""});
  }
};

TEST_F(DesktopSetUpTest, TheHighestRunNumberLoadsAndTheNextSaveCountsOn) {
  Make("Seven", 7);
  Make("Nine", 9);
  EnvDeskTopSetUp(true);
  EXPECT_EQ(host.f.DeskTopName, "Nine");
  ASSERT_TRUE(EnvDeskTopSave(GetDeskTopPath("Nine")));
  EXPECT_EQ(Saved(Desk("Nine.Usr"))[0], "RunNumber=10");
  // Equal highest numbers: the file name that sorts last.
  Make("Alpha", 12);
  Make("Beta", 12);
  host.f.DeskTopName.clear();
  EnvDeskTopSetUp(true);
  EXPECT_EQ(host.f.DeskTopName, "Beta");
  // A damaged file is skipped.
  WriteDesk("Zed.Usr", {"RunNumber=x", "DeskTop=Zed"});
  host.f.DeskTopName.clear();
  EnvDeskTopSetUp(true);
  EXPECT_EQ(host.f.DeskTopName, "Beta");
}

TEST_F(DesktopSetUpTest, TheDailyDesktopLoadsOnceADay) {
  Make("Seven", 7);
  Make("Nine", 9);
  ASSERT_TRUE(WriteDailyDesktop("Seven", "0000/00/00"));
  EnvDeskTopSetUp(true);
  EXPECT_EQ(host.f.DeskTopName, "Seven");
  std::string title, date;
  ASSERT_TRUE(ReadDailyDesktop(title, date));
  EXPECT_EQ(date, "2026/03/15");
  // The same day: the highest run number.
  host.f.DeskTopName.clear();
  EnvDeskTopSetUp(true);
  EXPECT_EQ(host.f.DeskTopName, "Nine");
  // A daily desktop that no longer exists is forgotten.
  ASSERT_TRUE(WriteDailyDesktop("Gone", "0000/00/00"));
  host.f.DeskTopName.clear();
  EnvDeskTopSetUp(true);
  EXPECT_EQ(host.f.DeskTopName, "Nine");
  EXPECT_FALSE(std::filesystem::exists(Desk("Daily.DTP")));
}

TEST_F(DesktopSetUpTest, TheTitleFollowsTheFileItIsIn) {
  // A hand-copied file still says the other desktop's title on line 2.
  WriteDesk("Copy.Usr", {"RunNumber=1", "DeskTop=Original"});
  std::string title;
  EXPECT_EQ(EnvDeskTopTitle(Desk("Copy.Usr"), title), 1);
  EXPECT_EQ(title, "Copy");
  WriteDesk("Mine.Usr", {"RunNumber=2", "DeskTop=mine"});
  EXPECT_EQ(EnvDeskTopTitle(Desk("Mine.Usr"), title), 2);
  EXPECT_EQ(title, "mine");
  EXPECT_EQ(EnvDeskTopTitle(Desk("Missing.Usr"), title), -1);
  EnvDeskTopSetTitle(Desk("Copy.Usr"), "Copy");
  EXPECT_EQ(Saved(Desk("Copy.Usr")), (TStringList{"RunNumber=1", "DeskTop=Copy"}));
}

TEST_F(DesktopSetUpTest, TheDefaultDesktopIsRebuiltFromTheShippedTemplate) {
  std::filesystem::copy_file(std::string(VRN_TEST_DATA_DIR) + "/../../data/Desktop.Idt", gProgramPath + "Desktop.Idt");
  RestoreDefaultDesktop(false);
  EXPECT_EQ(host.f.DeskTopName, "Vorlan Bible DeskTop");
  const TStringList lines = Saved(Desk("Vorlan Bible DeskTop.Usr"));
  EXPECT_EQ(lines[1], "DeskTop=Vorlan Bible DeskTop");
  EXPECT_EQ(lines[0], "RunNumber=0");
  for (const std::string& l : lines) EXPECT_NE(l.rfind("//", 0), 0u) << l;
  // The passage window on the KJV and the commentary window both open.
  ASSERT_EQ(windows.wins.size(), 2u);
  EXPECT_EQ(windows.wins[0].FormId, Tiling::ctVSN);
  EXPECT_EQ(windows.wins[1].FormId, Tiling::ctNTS);
  EXPECT_EQ(windows.wins[1].NotePtr, 0);
  for (int i = 0; i < 12; ++i) EXPECT_EQ(host.f.Buttons[static_cast<std::size_t>(i)].Action, kDefaultButtonKinds[static_cast<std::size_t>(i)]);
  EXPECT_FALSE(Shown(125));
}

TEST_F(DesktopSetUpTest, ALockedDesktopAsksBeforeItLoads) {
  Make("Locked", 3);
  ASSERT_TRUE(FileReadOnlySet(Desk("Locked.Usr")));
  host.f.DeskTopName = "Locked";
  hooks.messages.answers = {plat::kAnswerNo};
  EXPECT_FALSE(LoadDesktop("Locked", false));
  EXPECT_TRUE(Shown(297));
  hooks.messages.answers = {plat::kAnswerYes};
  EXPECT_TRUE(LoadDesktop("Locked", false));
}

TEST_F(DesktopSetUpTest, ANonExistentDesktopFallsBackToTheDefault) {
  std::filesystem::copy_file(std::string(VRN_TEST_DATA_DIR) + "/../../data/Desktop.Idt", gProgramPath + "Desktop.Idt");
  EXPECT_FALSE(EnvDeskTopLoad(Desk("Nowhere.Usr"), false));
  EXPECT_EQ(host.f.DeskTopName, "Vorlan Bible DeskTop");
  EXPECT_TRUE(std::filesystem::exists(Desk("Vorlan Bible DeskTop.Usr")));
}

}  // namespace
