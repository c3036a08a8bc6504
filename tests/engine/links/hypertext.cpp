// labels: unit dictionaries
// The link parser over a sandboxed catalogue: a hand-built Bible version, topic modules
// (among them "Topics", "3Topic"), picture modules ("Image"), lexicons with defaults, and
// word lists and topic indexes served from memory through the loader's note source; the
// cleaning steps, the word tables, the two module look-ups, the word look-up and the rename
// table of old module names.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/links/dictionary.h"
#include "engine/enginestate.h"
#include "engine/links/hypertext.h"
#include "engine/links/media.h"
#include "engine/versions/migrate.h"
#include "engine/notes/notecalls.h"
#include "support/references_support.h"
#include "fuzz/hypertext_fuzz.h"

namespace {

using reftest::RefTest;

class Hypertext : public RefTest {
 protected:
  std::map<std::pair<TNotePtr, TInt>, TStringList> notes;  // (topic note pointer, note) -> lines
  TStringList reading;
  std::size_t readPos = 0;

  void SetUp() override {
    RefTest::SetUp();
    ResetDictionaries();
    ResetMigrate();
    SelectionEntryBuilder() = nullptr;
    gOpt.Language = "ENG";
    AddVersion("KJV");  // version 0, the main version
    // Topic modules 0..3, picture modules 0..1, lexicons 0..1 of each language, notes 0..1.
    for (const char* name : {"Dict", "Topics", "3Topic", "SysDct"}) Plain(name, 8);
    for (const char* name : {"Maps", "Image"}) Plain(name, 10);
    for (const char* name : {"Greek", "Greek2"}) Plain(name, 2);
    for (const char* name : {"Hebrew", "Hebrew2"}) Plain(name, 3);
    for (const char* name : {"Notes", "Notes_"}) Plain(name, 6);
    ctl().SetModuleDefault(0, 1);
    ctl().SetModuleDefault(1, 1);
    ctl().EndAccess();
    ctl().DefaultDictionary = 0;
    DictionaryNoteSource().NoteOpen = [this](TNoteType t, TNotePtr p, TInt n) {
      auto it = notes.find({p, n});
      if (t != 2 || it == notes.end()) return false;
      reading = it->second;
      readPos = 0;
      return true;
    };
    DictionaryNoteSource().NoteGet = [this](std::string& line, bool) {
      if (readPos >= reading.size()) return false;
      line = reading[readPos++];
      return true;
    };
    DictionaryNoteSource().NoteCls = [] {};
    Use(0);
  }
  void TearDown() override {
    SelectionEntryBuilder() = nullptr;
    ResetDictionaries();
    ResetMigrate();
    RefTest::TearDown();
  }

  // An active module without data files whose text takes the main version's tables.
  void Plain(const std::string& name, std::uint8_t code) {
    Add(name, code);
    Select(name);
    ctl().SetModuleFontTranslate(2);
    ctl().EndAccess();
  }
  TNotePtr PtrOf(const std::string& name) {
    EXPECT_TRUE(ctl().FindModule(name)) << name;
    const TNotePtr p = ctl().GetModuleNotePtr();
    ctl().EndAccess();
    return p;
  }
  // A note body as read: every line with its one leading blank, the header first.
  void Note(TNotePtr topic, TInt note, const TStringList& lines) {
    TStringList body;
    for (const std::string& l : lines) body.push_back(" " + l);
    notes[{topic, note}] = body;
  }
  void WriteModuleList(const TStringList& lines) {
    std::string text;
    for (const std::string& l : lines) text += l + "\r\n";
    gProgramPath = sandbox.Dir("program");
    sandbox.Write("program/Module.Lst", text);
  }
};

TInt RefVerse(const std::string& reference) { return RefToVrs(5, 0, reference); }

// ---- The link table --------------------------------------------------------------------------

TEST_F(Hypertext, LinkTable) {
  const TNotePtr topics = PtrOf("Topics"), third = PtrOf("3Topic"), image = PtrOf("Image");
  const TInt rom828 = RefVerse("Rom 8:28");
  ASSERT_GT(rom828, 23145);
  WriteModuleList({"OldTop Topics"});
  InitialMigrate();
  struct Case {
    const char* text;
    TNoteType type;  // the caller's module and entry
    TNotePtr ptr;
    TInt nmbr;
    bool resolved;
    const char* lang;
    TNoteType noteType;
    TNotePtr notePtr;
    TInt noteNmbr;
    TNoteType source;
    const char* target;
    int kind;
    TVerseListArray verses;
  };
  const std::vector<Case> cases = {
      {"see_GER topic 123", 2, third, 9, true, "GER", 2, third, 123, 12, "", 0, {-1}},
      {"See 305012", 4, 0, 7, true, "ENG", 2, third, 5012, 12, "", 0, {-1}},
      {"see 105012", 4, 0, 7, true, "ENG", 2, topics, 5012, 12, "", 0, {-1}},
      {"see 99998", 3, 0, 7, true, "ENG", 3, 0, 99998, 12, "", 0, {-1}},
      {"see 99998", 4, 0, 7, true, "ENG", 2, -1, 99998, 12, "", 0, {-1}},  // a note number is a topic
      {"see 205012", 4, 0, 7, true, "ENG", 2, -1, 5012, 12, "", 0, {-1}},  // "2Topic" not installed
      {"see definition 0123", 12, -1, 0, true, "ENG", 1, 1, 123, 12, "", 0, {-1}},
      {"see definition 6020", 12, -1, 0, true, "ENG", 1, 1, 6020, 12, "", 0, {-1}},
      {"see definition 9000", 12, -1, 0, false, "ENG", 12, -1, 0, 12, "", 0, {-1}},
      {"see definition 3056", 12, -1, 0, true, "ENG", 0, 1, 3056, 12, "", 0, {-1}},
      {"see definition G-3056", 12, -1, 0, true, "ENG", 0, 1, 3056, 12, "", 0, {-1}},
      {"see definition G-", 12, -1, 0, false, "ENG", 12, -1, 0, 12, "", 0, {-1}},
      {"voir d\xE9" "finition 0430", 0, 0, 5, true, "ENG", 1, 1, 430, 12, "", 0, {-1}},  // the default Hebrew
      {"see image 1000012 @@ avi", 4, 0, 7, true, "ENG", 6, image, 12, 3, "", 0, {-1}},
      {"see note 12 @@ jpg", 2, 0, 7, true, "ENG", 3, -1, 12, 4, "", 0, {-1}},
      {"exec notepad", 8, -1, 0, true, "ENG", 8, -1, 0, 12, "notepad", 0, {-1}},
      {"exec notepad", 2, 0, 0, false, "ENG", 2, 0, 0, 12, "", 0, {-1}},
      {"", 2, topics, 44, true, "ENG", 2, topics, 44, 12, "", 0, {-1}},
      {"\\*only a comment\\*", 2, topics, 44, true, "ENG", 2, topics, 44, 12, "", 0, {-1}},
      {"see note Gen.1.1", 2, topics, 0, true, "ENG", 4, -1, 1, 12, "", 1, {-1}},
      {"see note 12", 5, 0, 0, true, "ENG", 2, -1, 12, 12, "", 0, {-1}},
      // From the second notes module: a link to another kind that names no module leaves it
      // open (-1, the default module of that kind), a lexicon gets the default lexicon, and
      // only a link within the caller's own kind keeps the caller's module.
      {"see definition 25", 4, 1, 7, true, "ENG", 0, 1, 25, 12, "", 0, {-1}},
      {"see definition G-3056", 4, 1, 7, true, "ENG", 0, 1, 3056, 12, "", 0, {-1}},
      {"see definition 0430", 4, 1, 7, true, "ENG", 1, 1, 430, 12, "", 0, {-1}},
      {"see topic 3", 4, 1, 7, true, "ENG", 2, -1, 3, 12, "", 0, {-1}},
      {"see note 12", 4, 1, 7, true, "ENG", 2, -1, 12, 12, "", 0, {-1}},
      {"See_ger topic 2", 4, 1, 7, true, "ger", 2, -1, 2, 12, "", 0, {-1}},
      {"see figure 1", 4, 1, 7, true, "ENG", 3, -1, 1, 12, "", 0, {-1}},
      {"see note 13 @@ wav", 4, 1, 7, true, "ENG", 7, 1, 13, 4, "", 0, {-1}},
      {"see note Gen.1.1", 4, 1, 7, true, "ENG", 4, 1, 1, 12, "", 1, {-1}},
      {"see 5", 4, 1, 7, true, "ENG", 2, -1, 5, 12, "", 0, {-1}},
      {"see Topics 3", 4, 1, 7, true, "ENG", 2, topics, 3, 12, "", 0, {-1}},
      {"see topic 3", 2, third, 7, true, "ENG", 2, third, 3, 12, "", 0, {-1}},
      {"(#Rom 8:28)", 2, topics, 3, true, "ENG", 5, topics, 3, 12, "", 2, {1, rom828}},
      {"see 12 \\\\#Gen 1:1-3\\\\ later", 2, topics, 3, true, "ENG", 5, topics, 3, 12, "", 2, {3, 1, 0, 3}},
      {"see 77 \\\\see 305012\\\\", 4, 0, 7, true, "ENG", 2, third, 5012, 12, "", 0, {-1}},
      {"see Topics 77", 4, 0, 7, true, "ENG", 2, topics, 77, 12, "", 0, {-1}},
      {"see OldTop 77", 4, 0, 7, true, "ENG", 2, topics, 77, 12, "", 0, {-1}},
      {"see 99999999999", 2, 0, 7, false, "ENG", 2, 0, 7, 12, "", 0, {-1}},
      {"see topic nothing", 2, 0, 7, false, "ENG", 2, 0, 7, 12, "", 0, {-1}},
      {"#Gen 99:1", 2, 0, 7, false, "ENG", 5, 0, 7, 12, "", 2, {-1}},
  };
  for (const Case& c : cases) {
    Use(0);
    Tht link;
    EXPECT_EQ(HTGet(c.text, link, c.type, c.ptr, c.nmbr), c.resolved) << c.text;
    if (!c.resolved) continue;
    EXPECT_EQ(link.NoteLang, c.lang) << c.text;
    EXPECT_EQ(link.NoteType, c.noteType) << c.text;
    EXPECT_EQ(link.NotePtr, c.notePtr) << c.text;
    EXPECT_EQ(link.NoteNmbr, c.noteNmbr) << c.text;
    EXPECT_EQ(link.SourceNoteType, c.source) << c.text;
    EXPECT_EQ(link.Target, c.target) << c.text;
    EXPECT_EQ(link.LinkKind, c.kind) << c.text;
    EXPECT_EQ(link.VerseList, c.verses) << c.text;
  }
}

TEST_F(Hypertext, PassageLinkLeavesTheMainVersionCurrentAndParsesInItsContext) {
  AddVersion("Web");  // version 1
  ASSERT_TRUE(SetMdsPtr(5, 1, 0, 1));
  Tht link;
  // The context verse is the caller's entry: "#5" reads verse 5 of Genesis 3.
  const TInt g3 = RefVerse("Gen 3:1");
  ASSERT_TRUE(HTGetX("#5", link, 4, 0, g3 + 2));
  EXPECT_EQ(link.VerseList, (TVerseListArray{1, g3 + 4}));
  EXPECT_EQ(gCurrentMds->NotePtr, 0);
  // A switch to another version leaves that version current.
  ASSERT_TRUE(HTGetX("#Gen 1:1 /Web Exo 1:1", link, 4, 0, 0));
  EXPECT_EQ(gCurrentMds->NotePtr, 1);
  EXPECT_EQ(link.VerseList[0], 3);
}

// ---- Cleaning ------------------------------------------------------------------------------

TEST_F(Hypertext, CleaningStepsInOrder) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"see 12.", "see 12"},
      {"see 12f.", "see 12"},
      {"see 12ff.", "see 12"},
      {"see 12ff.ff.", "see 12f"},                // the three end rules run once each, in turn
      {"x \\\\#Gen 1:1ff.\\\\ y", "# Gen 1:1"},     // "ff." before the pair goes only in passages
      {"x \\\\see 12ff.\\\\ y", "see 12ff"},
      {"a f.\\\\b\\\\", "b"},
      {std::string("see\x01 1\t2\x1F"), "see 12"},
      {"see \\*old\\* 12", "see   12"},
      {"see *old* 12", "see   12"},
      {"see 12 \\*to the end", "see 12"},
      {"a \\\\b\\\\ c \\\\d", "b"},                 // an unpaired opening keeps nothing after it
      {"(#Rom 8:28)", "# Rom 8:28"},
      {"#Gen 1:1|x", "# Gen 1:1"},
      {"#Gen 1:1) more", "# Gen 1:1"},
      {"See #Gen 1:1\\b", "# Gen 1:1"},
      {"Exo/Gen 1:1 #x", "# Gen 1:1 #x"},           // a "/" before the "#" starts the passage
      {"[see 12]", "see 12"},
      {"{ see 12 }", "see 12"},
      {"(see 12", "(see 12"},
      {"  ", ""},
  };
  for (const auto& [raw, cleaned] : cases) {
    std::string text = raw;
    HTExtrct(text);
    EXPECT_EQ(text, cleaned) << raw;
  }
}

// ---- Word tables ---------------------------------------------------------------------------

TEST_F(Hypertext, CommandAndNoteTypeWords) {
  const std::vector<std::pair<std::string, int>> commands = {
      {"see", 0}, {"Zie", 0}, {"SIEHE", 0}, {"voir", 0}, {"==>", 0}, {"exec", 0}, {"goto", 0},
      {"vide", 0}, {"#", 1},  {"*", 2},     {"seen", -1}, {"", -1},  {"se", -1}};
  for (const auto& [word, code] : commands) EXPECT_EQ(NoteCmd(word), code) << word;

  const std::vector<std::pair<std::string, TNoteType>> types = {
      {"definition", 0},
      {"D\xE9" "finition", 0},
      {"d\x82" "finition", 0},
      {"\xF1\xF2\xE0\xF2\xFC\xFE", 0},
      {"Topic", 2},
      {"th\xE8me", 2},
      {"kaart", 3},
      {"\xF0\xE8\xF1\xF3\xED\xEE\xEA", 3},
      {"\xEA\xE0\xF0\xF2\xF3", 3},
      {"commentaar", 4},
      {"\xEA\xEE\xEC\xEC\xE5\xED\xF2\xE0\xF0\xE8\xE9", 4},
      {"bibelstelle", 5},
      {"\xF1\xF2\xE8\xF5", 5},
      {"hebrew", 12},
      {"thme", 12},
      {"", 12},
  };
  for (const auto& [word, type] : types) EXPECT_EQ(NoteCmdType(word), type) << word;
}

TEST_F(Hypertext, MediaKindsOfLinkTargets) {
  const struct {
    const char* name;
    int kind;
    int noteType;
  } cases[] = {{"avi", 3, 6},   {".AVI", 3, 6},     {"jpg", 1, 3}, {"vrn", 1, 3},      {"wav", 2, 7},
               {".wav", 2, 7},  {"song.wav", 0, 12}, {"mp3", 2, 6}, {"mpg", 2, 6},     {"doc", 0, 12},
               {"", 0, 12},     {"jpeg", 0, 12}};
  for (const auto& c : cases) {
    EXPECT_EQ(MultiMediaType(c.name), c.kind) << c.name;
    EXPECT_EQ(GetMultiMediaNoteType(c.name), c.noteType) << c.name;
  }
}

// ---- Module look-ups -----------------------------------------------------------------------

TEST_F(Hypertext, TheUnitsModuleLookUpTriesTheTwinFirstTheCataloguesOnlyTheName) {
  EXPECT_EQ(UserCompiledModuleName("Notes"), "Notes_");
  EXPECT_EQ(UserCompiledModuleName("_Notes"), "Notes");
  Plain("_Text", 6);
  Plain("Text", 6);
  Add("Asleep", 6);
  Select("Asleep");
  ctl().SetModuleHeader(0);
  ctl().EndAccess();
  const struct {
    const char* name;
    const char* unitFinds;       // "" none
    const char* catalogueFinds;  // "" none
  } cases[] = {
      {"Notes", "Notes_", "Notes"},   {"notes_", "Notes_", "Notes_"}, {"_Text", "Text", "_Text"},
      {"KJV", "KJV", "KJV"},          {"Asleep", "", ""},            {"Nowhere", "", ""},
      {"", "", ""},
  };
  for (const auto& c : cases) {
    const bool unit = DLLHT::FindActiveModule(c.name);
    EXPECT_EQ(unit, *c.unitFinds != 0) << c.name;
    if (unit) {
      EXPECT_EQ(ctl().GetModuleAbr(), c.unitFinds) << c.name;
    }
    ctl().EndAccess();
    const bool catalogue = ctl().FindActiveModule(c.name);
    EXPECT_EQ(catalogue, *c.catalogueFinds != 0) << c.name;
    if (catalogue) {
      EXPECT_EQ(ctl().GetModuleAbr(), c.catalogueFinds) << c.name;
    }
    ctl().EndAccess();
  }
  EXPECT_EQ(FindModulePtr("Notes"), PtrOf("Notes_"));
  EXPECT_EQ(FindModulePtr("Asleep"), -1);
  EXPECT_EQ(ctl().GetModuleHandle(), -1);

  Tht link;
  link.NoteType = 9;
  link.NotePtr = 4;
  NoteLd("Nowhere", link);  // neither installed nor renamed: unchanged
  EXPECT_EQ(link.NoteType, 9);
  EXPECT_EQ(link.NotePtr, 4);
  NoteLd("Image", link);
  EXPECT_EQ(link.NoteType, 3);
  EXPECT_EQ(link.NotePtr, PtrOf("Image"));
  EXPECT_EQ(ctl().GetModuleHandle(), -1);
}

// ---- The word look-up ----------------------------------------------------------------------

TEST_F(Hypertext, WordLookUpInTheDefaultDictionary) {
  const TNotePtr topics = PtrOf("Topics"), sysdct = PtrOf("SysDct");
  Note(0, 0,
       {"$Index", "$Index 1 Topics", "$Index 2 Gone", "00012 alpha", "00013 Beta", "00016 delta",
        "100020 epsilon", "00014 gamma", "00015 gamma", "200021 zeta"});
  struct Recorded {
    std::string word, loadKey;
    int position;
  };
  std::vector<Recorded> calls;
  bool answer = false;
  SelectionEntryBuilder() = [&](TNoteType, TNotePtr& notePtr, const TVerseStringList&, const std::string& key,
                                int& position, const std::string& word) {
    calls.push_back({word, key, position});
    if (answer) notePtr = sysdct;
    return answer;
  };
  const struct {
    const char* word;
    bool several;  // the builder answers true
    bool found;
    TNotePtr notePtr;
    TInt noteNmbr;
  } cases[] = {
      {"alpha", false, true, 0, 12},       {"ALPHA", false, true, 0, 12},
      {"-al-pha,", false, true, 0, 12},    {"beta", false, true, 0, 13},
      {"delta's", false, true, 0, 16},     {"deltas", false, true, 0, 16},
      {"gamma", false, true, 0, 14},       {"gamma", true, true, sysdct, kSelectionEntry},
      {"epsilon", false, true, topics, 20}, {"zeta", false, false, 0, 0},
      {"omega", false, false, 0, 0},       {"''", false, false, 0, 0},
  };
  for (const auto& c : cases) {
    answer = c.several;
    calls.clear();
    Tht link;
    link.NoteType = 0;
    link.NotePtr = -1;
    EXPECT_EQ(NoteDictionary(link, c.word), c.found) << c.word;
    if (!c.found) continue;
    EXPECT_EQ(link.NoteType, 2) << c.word;
    EXPECT_EQ(link.NotePtr, c.notePtr) << c.word;
    EXPECT_EQ(link.NoteNmbr, c.noteNmbr) << c.word;
  }
  // Only a word found after the first position asks for a selection entry.
  answer = false;
  calls.clear();
  Tht link;
  ASSERT_TRUE(NoteDictionary(link, "gamma"));
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].word, "gamma");
  EXPECT_EQ(calls[0].position, 4);
  EXPECT_EQ(calls[0].loadKey, (*LoadedDictionaries)[0].Line);
  calls.clear();
  ASSERT_TRUE(NoteDictionary(link, "alpha"));
  EXPECT_TRUE(calls.empty());

  // Through a link: a word after "definition" is looked up.
  Tht viaLink;
  ASSERT_TRUE(HTGetX("see definition Beta", viaLink, 5, 0, 1));
  EXPECT_EQ(viaLink.NoteType, 2);
  EXPECT_EQ(viaLink.NoteNmbr, 13);

  // The system dictionary's own builder finds no system dictionary entries to write here.
  SelectionEntryBuilder() = nullptr;
  Tht stub;
  ASSERT_TRUE(NoteDictionary(stub, "gamma"));
  EXPECT_EQ(stub.NoteNmbr, 14);
}

TEST_F(Hypertext, WordLookUpInTheTopicIndexWithoutADefaultDictionary) {
  ctl().DefaultDictionary = -1;
  Note(0, kTopicIndexNote, {"Topic index", "a \\\\100001\\\\", "b \\\\200002\\\\", "d \\\\100003\\\\",
                            "e \\\\100004\\\\"});
  Note(0, 1, {"A", "apple \\\\555\\\\", "Apri-cot \\\\556\\\\", "avocado \\\\x\\\\"});
  Note(1, 2, {"B", "banana \\\\777\\\\"});
  Note(0, 3, {"D", "date \\\\888\\\\"});
  const struct {
    const char* word;
    bool found;
    TInt noteNmbr;
  } cases[] = {
      {"apple", true, 555},   {"apricot", true, 556}, {"apples", true, 555}, {"banana", true, 777},
      {"avocado", false, 0},  {"cherry", false, 0},   {"date", true, 888},   {"elder", false, 0},
  };
  for (const auto& c : cases) {
    Tht link;
    EXPECT_EQ(NoteDictionary(link, c.word), c.found) << c.word;
    if (!c.found) continue;
    EXPECT_EQ(link.NoteType, 2) << c.word;
    EXPECT_EQ(link.NotePtr, 0) << c.word;
    EXPECT_EQ(link.NoteNmbr, c.noteNmbr) << c.word;
  }
  // Without a topic module 0 there is nothing to look in.
  ctl().InitialBibleCtl();
  Tht link;
  EXPECT_FALSE(NoteDictionary(link, "apple"));
}

// ---- The rename table ----------------------------------------------------------------------

TEST_F(Hypertext, RenameTableOfOldModuleNames) {
  EXPECT_EQ(MigrateLookup("OldTop"), "");  // no table yet
  WriteModuleList({"zeta Zeta2", "OldTop Topics", "oldtop Topics", "kjv1 KJV", "Same SAME", "Broken", "",
                   "alpha Alpha2", "mid Mid2"});
  InitialMigrate();
  ASSERT_EQ(hooks.messages.shown.size(), 1u);
  EXPECT_EQ(hooks.messages.shown[0].text, "Migrate:SetupModules Module Corrupted Broken");
  EXPECT_EQ(gModules.size(), 6u);  // the corrupted line is left out
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"OldTop", "Topics"}, {"oldTop", "Topics"}, {"Kjv1", "KJV"}, {"kjv1", "KJV"}, {"Zeta", "Zeta2"},
      {"alpha", "Alpha2"},  {"Mid", "Mid2"},      {"Same", ""},    {"Broken", ""},  {"Unknown", ""},
      {"unknown", ""},      {"", ""},
  };
  for (const auto& [name, renamed] : cases) EXPECT_EQ(MigrateLookup(name), renamed) << name;
  EXPECT_EQ(LookupModuleName("unknown", gModules), "Unknown");

  ResetMigrate();
  gProgramPath = sandbox.Dir("empty");
  InitialMigrate();  // no Module.Lst: no renames
  EXPECT_TRUE(gModules.empty());
  EXPECT_EQ(MigrateLookup("OldTop"), "");
}

// ---- The fuzz target's body over its seeds ---------------------------------------------------

TEST_F(Hypertext, FuzzBodyOverItsSeeds) {
  catfuzz::UseFolder(sandbox.Dir("fuzz"));
  for (const std::string& input : htfuzz::Seeds())
    EXPECT_TRUE(htfuzz::ParseArbitrary(reinterpret_cast<const std::uint8_t*>(input.data()), input.size()))
        << int(static_cast<std::uint8_t>(input[0])) << " " << input.substr(4);
  // The world it builds resolves links: a word of the word list and a topic-index word.
  const std::string word = std::string("\x80\x00\x00\x00") + "see definition gamma";
  EXPECT_TRUE(htfuzz::ParseArbitrary(reinterpret_cast<const std::uint8_t*>(word.data()), word.size()));
  htfuzz::MakeWorld(false);
  Tht link;
  EXPECT_TRUE(HTGetX("see definition love", link, 0, -1, 0));
  EXPECT_EQ(link.NoteNmbr, 777);
  htfuzz::MakeWorld(true);
  EXPECT_TRUE(HTGetX("see definition loves", link, 0, -1, 0));
  EXPECT_EQ(link.NoteNmbr, 20);
  EXPECT_TRUE(HTGetX("#Gen 1:1 /KJV Exo 2", link, 2, 0, 0));
  EXPECT_EQ(link.VerseList[0], 5);
}

}  // namespace
