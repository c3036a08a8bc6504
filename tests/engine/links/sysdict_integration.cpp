// labels: integration dictionaries
// The system dictionary and library built over the sandbox installation: the joined word
// list with every key marked by its dictionary, the library for one and for two languages,
// a failed note write that keeps the old notes and the flag, and hostile titles and keys
// that must not reach the rich text as control words.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "engine/links/dictionary.h"
#include "engine/links/htcommon.h"
#include "engine/text/markup.h"
#include "engine/notes/noterich.h"
#include "engine/notes/notetext.h"
#include "engine/links/sysdict.h"
#include "foundation/config/configur.h"
#include "foundation/files/winsys_files.h"
#include "platform/files.h"
#include "support/librarysandbox.h"

namespace {

class SystemBuild : public vrntest::LibrarySandbox {
 protected:
  void SetUp() override {
    LibrarySandbox::SetUp();
    AddStandardModules();
    SetFlags("1");
  }
  void TearDown() override {
    plat::SetWriteFaultHook(nullptr);
    ResetSystemDictionary();
    HTClr();
    ResetNoteRichHooks();
    ResetHtCommonHooks();
    LibrarySandbox::TearDown();
  }
  static void SetFlags(const std::string& value) {
    IniRegistryWrite(kRebuildSystemDictionary, value);
    IniRegistryWrite(kRebuildSystemLibrary, value);
  }
  static std::string Flag(const char* key) { return IniRegistryRead(key, 1); }
  bool Installed(const std::string& abr) {
    const bool found = ctl().FindModule(abr);
    ctl().EndAccess();
    return found;
  }
  std::string TitleOf(const std::string& abr) {
    EXPECT_TRUE(ctl().FindModule(abr)) << abr;
    const std::string title = ctl().GetModuleTitle();
    ctl().EndAccess();
    return title;
  }
  // Every write step of these files fails as a full disk would.
  void FailWritesOf(const std::vector<std::string>& paths) {
    plat::SetWriteFaultHook([paths](plat::WriteStep, const std::string& target) {
      const std::string resolved = plat::ResolvePath(target);
      for (const std::string& p : paths)
        if (plat::ResolvePath(p) == resolved) return 28;  // ENOSPC
      return 0;
    });
  }
  static const TStringList& LibraryHead() {
    static const TStringList head{"$Library", "  Works by Author\\\\See SysLib 1\\\\",
                                  "  Works by Title \\\\See SysLib 2\\\\"};
    return head;
  }
};

TEST_F(SystemBuild, DictionaryJoinsTheWordListsAndMarksEveryKey) {
  BuildSystemDictionaryAndLibrary();
  EXPECT_EQ(Flag(kRebuildSystemDictionary), "0");
  EXPECT_EQ(Flag(kRebuildSystemLibrary), "0");
  ASSERT_TRUE(Installed("SysDct"));
  // Glossary is forced in, OldDict excluded, the Greek dictionary left out of entries and title.
  EXPECT_EQ(TitleOf("SysDct"), "All Dictionaries (Glossary Dict1 Dict2)");
  EXPECT_EQ(ReadNote("SysDct", 0),
            (TStringList{"$Index", "$Index 1 Dict1", "$Index 2 VNotes", "$Index 3 Dict2", "$Index 4 Glossary",
                         "$Index 5 Topics", "100001 Abraham  [Dict1]", "100002         call of  [Dict1]",
                         "100003         the friend  [Dict1]", "200001 creation  [Dict2]", "300002 faith  [Dict2]",
                         "100004 grace  [Dict1]", "300001 grace  [Dict2]", "400003 grace  [Glossary]",
                         "400004 hope  [Glossary]", "500005 mercy  [Dict1]"}));
  // Its notes control file names it a dictionary of the user data folder.
  TNoteControl record;
  ASSERT_TRUE(ctl().FindModule("SysDct"));
  const std::string control = ctl().GetModuleNoteControlFile(2);
  ctl().EndAccess();
  ASSERT_TRUE(LoadNotesCtl(control, record));
  EXPECT_EQ(record.ModuleCode, 8);
  EXPECT_EQ(record.Author, "Vorlan Bible");
  EXPECT_EQ(record.Categories, (TCategories{200}));
  EXPECT_EQ(control.rfind(userData, 0), 0u) << control;
  // The built word list loads with its members, and a word under three dictionaries gets a
  // selection entry.
  const int index = LoadDictionary("SysDct", 0, true, false);
  ASSERT_GE(index, 0);
  const TLoadedDictionary& loaded = (*LoadedDictionaries)[static_cast<std::size_t>(index)];
  EXPECT_EQ(loaded.Line, "0 SysDct  Dict1 VNotes Dict2 Glossary Topics \\$");
  TNotePtr notePtr = Pointer("SysDct");
  int position = 5;  // the first "grace"
  ASSERT_EQ(SystemDictionaryEntry(loaded.Items[position]), "grace");
  ASSERT_TRUE(BuildSelectionDictionaryEntry(2, notePtr, loaded.Items, loaded.Line, position, "grace"));
  EXPECT_EQ(position, kSelectionEntryNote);
  EXPECT_EQ(ReadNote("SysDct", kSelectionEntryNote),
            (TStringList{"\\=", "\\\\==> Dict1 <Grace>     4\\\\", "\\\\==> Dict2 <Grace>     1\\\\",
                         "\\\\==> Glossary <Grace>     3\\\\"}));
  EXPECT_TRUE(IsCompositeDictionaryEntry(2, notePtr, position));
}

// Headings, see-also lines and an entry no dictionary resolves are no words: the system
// dictionary lists the entries around them and nothing else.
TEST_F(SystemBuild, HeadingsAndUnresolvedLinesAreNoWordsOfTheSystemDictionary) {
  AddTextModule({"DictH", 8, "Headed Words", "Smith", {200}, 0, 0,
                 {{0, {"$Index", "People of the Bible", "00001 Moses", "==> grace", "00002 Aaron"}},
                  {1, {"The lawgiver."}},
                  {2, {"The priest."}}}});
  BuildSystemDictionaryAndLibrary();
  const TStringList list = ReadNote("SysDct", 0);
  for (const std::string& line : list) {
    EXPECT_EQ(line.find("ERR==>"), std::string::npos) << line;
    EXPECT_EQ(line.find("People"), std::string::npos) << line;
    EXPECT_EQ(line.find("==> grace"), std::string::npos) << line;
  }
  TStringList headed;
  for (const std::string& line : list)
    if (line.find("[DictH]") != std::string::npos) headed.push_back(line.substr(line.find(' ') + 1));
  EXPECT_EQ(headed, (TStringList{"Aaron  [DictH]", "Moses  [DictH]"})) << ::testing::PrintToString(list);
}

TEST_F(SystemBuild, LibraryOfOneLanguageHasOneBlock) {
  BuildSystemDictionaryAndLibrary();
  ASSERT_TRUE(Installed("SysLib"));
  EXPECT_EQ(TitleOf("SysLib"), "Vorlan Library");
  TStringList contents = LibraryHead();
  for (const char* l : {"  Dictionaries", "    Bible Words (Text) \\\\==> Dict1 0\\\\",
                        "    Church Words (Text) \\\\==> Dict2 0\\\\", "    Greek Words (Text) \\\\==> GrkDict 0\\\\",
                        "    Old Words (Text) \\\\==> OldDict 0\\\\", "  Books", "    ***",
                        "      A Glossary (Text) \\\\==> Glossary 0\\\\", "    Vorlan",
                        "      My Library (Text) \\\\==> MyLib 0\\\\", "  Topics",
                        "    Third Topics (Text) \\\\==> 3Topic 0\\\\", "    Topical Index (Text) \\\\==> Topics 0\\\\"})
    contents.push_back(l);
  EXPECT_EQ(ReadNote("SysLib", 0), contents);
  EXPECT_EQ(ReadNote("SysLib", 1),
            (TStringList{"$Library", "Works by Author", "  ***", "    A Glossary (Text) \\\\==> Glossary 0\\\\",
                         "    Compiled Book \\\\==> Comp 0\\\\", "  Brown", "    Old Words (Text) \\\\==> OldDict 0\\\\",
                         "  Liddell", "    Greek Words (Text) \\\\==> GrkDict 0\\\\", "  Nave",
                         "    Topical Index (Text) \\\\==> Topics 0\\\\", "  Smith",
                         "    Bible Words (Text) \\\\==> Dict1 0\\\\", "    Church Words (Text) \\\\==> Dict2 0\\\\",
                         "  Torrey", "    Third Topics (Text) \\\\==> 3Topic 0\\\\", "  Vorlan",
                         "    My Library (Text) \\\\==> MyLib 0\\\\"}));
  const TStringList byTitle = ReadNote("SysLib", 2);
  ASSERT_GE(byTitle.size(), 3u);
  EXPECT_EQ(byTitle[0], "$Index");
  EXPECT_EQ(byTitle[1], "$Index 1 Glossary");
  EXPECT_NE(std::find(byTitle.begin(), byTitle.end(), "100000 A Glossary (Text) - ***"), byTitle.end());
  // The compiled module is listed, its text twin is not.
  const auto twin = std::find_if(byTitle.begin(), byTitle.end(),
                                 [](const std::string& l) { return l.find("_Comp") != std::string::npos; });
  EXPECT_EQ(twin, byTitle.end());
  EXPECT_FALSE(File_Exists(NoteFile("SysLib", 50)));
}

TEST_F(SystemBuild, LibraryOfTwoLanguagesHasAConsolidatedBlockAndOnePerLanguage) {
  AddDutchModule();
  BuildSystemDictionaryAndLibrary();
  const TStringList all = ReadNote("SysLib", 0);
  ASSERT_GE(all.size(), 6u);
  EXPECT_EQ(TStringList(all.begin(), all.begin() + 6),
            (TStringList{"$Library", "Library of Modules", "  English \\\\See SysLib 50\\\\",
                         "  Dutch \\\\See SysLib 100\\\\", "  Works by Author\\\\See SysLib 1\\\\",
                         "  Works by Title \\\\See SysLib 2\\\\"}));
  EXPECT_NE(std::find(all.begin(), all.end(), "      Een Boek (Text) \\\\==> NedBoek 0\\\\"), all.end());
  EXPECT_EQ(ReadNote("SysLib", 100),
            (TStringList{"$Library", "  Works by Author [Dutch] \\\\See SysLib 101\\\\",
                         "  Works by Title \\\\See SysLib 102\\\\", "  Books", "    Jansen",
                         "      Een Boek (Text) \\\\==> NedBoek 0\\\\"}));
  EXPECT_EQ(ReadNote("SysLib", 101),
            (TStringList{"$Library", "Works by Author", "  Jansen", "    Een Boek (Text) \\\\==> NedBoek 0\\\\"}));
  EXPECT_EQ(ReadNote("SysLib", 102), (TStringList{"$Index", "$Index 1 NedBoek", "100000 Een Boek (Text) - Jansen [Dutch]"}));
  const TStringList english = ReadNote("SysLib", 50);
  ASSERT_GE(english.size(), 3u);
  EXPECT_EQ(english[1], "  Works by Author [English] \\\\See SysLib 51\\\\");
  EXPECT_EQ(std::find_if(english.begin(), english.end(),
                         [](const std::string& l) { return l.find("NedBoek") != std::string::npos; }),
            english.end());
  // Back to one language: the old language blocks go once the new block is written.
  ctl().FindModule("NedBoek");
  std::string line;
  ctl().DeleteEntry(ctl().GetModuleHandle(), line);
  ctl().EndAccess();
  SetFlags("1");
  BuildSystemDictionaryAndLibrary();
  EXPECT_EQ(Flag(kRebuildSystemLibrary), "0");
  EXPECT_FALSE(File_Exists(NoteFile("SysLib", 50)));
  EXPECT_FALSE(File_Exists(NoteFile("SysLib", 100)));
  const TStringList one = ReadNote("SysLib", 0);
  ASSERT_GE(one.size(), 3u);
  EXPECT_EQ(TStringList(one.begin(), one.begin() + 3), LibraryHead());
}

TEST_F(SystemBuild, AFailedNoteWriteKeepsTheOldNotesAndTheFlag) {
  BuildSystemDictionaryAndLibrary();
  const std::string dictionaryFile = NoteFile("SysDct", 0), libraryFile = NoteFile("SysLib", 0);
  // Both modules would change: a new word and a new book.
  WriteNote("Dict1", 0, {"$Index", "$Index 1 Topics", "00001 Abraham", "00004 grace", "00009 zeal"});
  AddDutchModule();
  SetFlags("1");
  struct Case {
    const char* name;
    std::vector<std::string> failing;
    const char* dictionaryFlag;
    const char* libraryFlag;
  } cases[] = {
      {"dictionary note", {dictionaryFile}, "1", "0"},
      {"library note", {libraryFile}, "0", "1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetFlags("1");
    const std::string before = Read(c.failing[0]);
    FailWritesOf(c.failing);
    BuildSystemDictionaryAndLibrary();
    plat::SetWriteFaultHook(nullptr);
    EXPECT_EQ(Flag(kRebuildSystemDictionary), c.dictionaryFlag);
    EXPECT_EQ(Flag(kRebuildSystemLibrary), c.libraryFlag);
    EXPECT_EQ(Read(c.failing[0]), before);
    // Nothing of the failed build is written later by a flush of the note buffer.
    EXPECT_TRUE(NoteTextFlushNoteBuffer());
    EXPECT_EQ(Read(c.failing[0]), before);
  }
  // The next build, without the fault, writes both.
  SetFlags("1");
  BuildSystemDictionaryAndLibrary();
  EXPECT_EQ(Flag(kRebuildSystemDictionary), "0");
  EXPECT_EQ(Flag(kRebuildSystemLibrary), "0");
  const TStringList words = ReadNote("SysDct", 0);
  EXPECT_NE(std::find(words.begin(), words.end(), "100009 zeal  [Dict1]"), words.end());
  EXPECT_EQ(ReadNote("SysLib", 0)[2], "  English \\\\See SysLib 50\\\\");
}

TEST_F(SystemBuild, FewerThanTwoDictionariesBuildNoDictionaryButClearTheFlag) {
  BuildSystemDictionaryAndLibrary();
  const std::string before = Read(NoteFile("SysDct", 0));
  // Only Dict1 stays a dictionary (the Greek one and the excluded one still count).
  for (const char* abr : {"Dict2", "GrkDict", "OldDict"}) {
    ASSERT_TRUE(ctl().FindModule(abr));
    ctl().SetModuleCode(5);
    ctl().EndAccess();
  }
  SetFlags("1");
  BuildSystemDictionaryAndLibrary();
  EXPECT_EQ(Flag(kRebuildSystemDictionary), "0");
  EXPECT_EQ(Read(NoteFile("SysDct", 0)), before);  // the older system dictionary stays
}

TEST_F(SystemBuild, HostileTitlesAndKeysStayPlainText) {
  AddTextModule({"Evil", 8, "Evil {\\field{\\*\\fldinst x}}\x1f" "after\x01 end", "Mal\x1f" "lory", {200}, 0, 0,
                 {{0, {"$Index", "00001 \\u0 trick", "00002 {\\field x}\x1f" "key"}}}});
  BuildSystemDictionaryAndLibrary();
  NoteRichHooks().HTStrings = [](TNoteType, TNotePtr, bool) {
    HTClr();
    HTRep(0x08, "\\@", "\\b1 ", "\\b0 ", 0);
    HTRep(0x800, "{", "\\{", "\\{", 0);
    HTRep(0x800, "}", "\\}", "\\}", 0);
  };
  for (const auto& [abr, note] : std::vector<std::pair<std::string, TInt>>{{"SysDct", 0}, {"SysLib", 0}, {"SysLib", 1},
                                                                           {"SysLib", 2}}) {
    SCOPED_TRACE(abr + " " + std::to_string(note));
    const TStringList lines = ReadNote(abr, note);
    const auto evil = std::find_if(lines.begin(), lines.end(),
                                   [](const std::string& l) { return l.find("Evil") != std::string::npos ||
                                                                     l.find("trick") != std::string::npos; });
    EXPECT_NE(evil, lines.end());
    for (const std::string& l : lines)
      EXPECT_TRUE(std::none_of(l.begin(), l.end(), [](char c) { return static_cast<unsigned char>(c) < 32; })) << l;
    TVerseStringList rich;
    for (const std::string& l : lines) rich.Add(" " + l);
    HTXTBOX(2, Pointer(abr), kDisplayEntries, 0, false, -1, -1);
    NoteConvertToRTF(rich, 1, 2, Pointer(abr));
    for (int i = 0; i < rich.Count(); ++i) EXPECT_TRUE(IsInNoteRtfSubset(rich[i])) << rich[i];
  }
  // The title keeps its place in one library item: the link stays on the title's line.
  const TStringList contents = ReadNote("SysLib", 0);
  EXPECT_NE(std::find(contents.begin(), contents.end(),
                      "    Evil {\\field{\\*\\fldinst x}} after  end (Text) \\\\==> Evil 0\\\\"),
            contents.end());
}

}  // namespace
