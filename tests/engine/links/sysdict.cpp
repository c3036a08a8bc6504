// labels: unit dictionaries
// The system dictionary and library unit piece by piece: the indentation of repeated keys,
// the build list, the library's languages, purges, by-author lists and templates, the
// selection entry, the rebuild flags, the tests that recognise the generated modules, the
// default dictionary and the editor's loading of a note as editable text.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/links/dictionary.h"
#include "engine/notes/editload.h"
#include "engine/notes/notetext.h"
#include "engine/links/sysdict.h"
#include "foundation/config/configur.h"
#include "platform/hooks.h"
#include "support/librarysandbox.h"

namespace {

using namespace DictLib;

TItem Item(const std::string& abr, const std::string& title, const std::string& author, TCategories categories,
           const std::string& language = "", TInt noteIndex = 0) {
  TItem item;
  item.Abr = abr;
  item.Title = title;
  item.Author = author;
  item.Categories = std::move(categories);
  item.Language = language;
  item.NoteIndex = noteIndex;
  return item;
}

TVerseStringList Items(std::initializer_list<std::pair<std::string, TInt>> entries) {
  TVerseStringList list;
  for (const auto& [text, number] : entries) {
    list.Add(text);
    SetItemNumber(list, list.Count() - 1, number);
  }
  return list;
}

class SysDict : public vrntest::LibrarySandbox {
 protected:
  void TearDown() override {
    ResetSystemDictionary();
    ResetEditLoad();
    LibrarySandbox::TearDown();
  }
  TStringList Shown() const {
    TStringList out;
    for (const vrntest::ShownMessage& m : hooks.messages.shown) out.push_back(m.text);
    return out;
  }
  bool WasShown(const std::string& text) const {
    const TStringList shown = Shown();
    return std::any_of(shown.begin(), shown.end(), [&](const std::string& s) { return s.find(text) != std::string::npos; });
  }
  TNotePtr AddSystemDictionary() {
    return AddTextModule({"SysDct", 8, "All", "Vorlan Bible", {200}, 0, 0, {{0, {"$Index", "00001 x"}}}});
  }
};

TEST(SysDictText, RepeatedKeysBecomeSubEntries) {
  struct Case {
    const char* what;
    TStringList in, out;
  } cases[] = {
      {"key and blank, key and comma, a longer word starts a new key",
       {"$Index", "\"D-1\" Abraham", "\"D-2\" Abraham, call of", "\"D-3\" Abraham the friend", "\"D-4\" Abrahamic",
        "\"D-5\" Abrahamic line"},
       {"$Index", "\"D-1\" Abraham", "\"D-2\"         call of", "\"D-3\"         the friend", "\"D-4\" Abrahamic",
        "\"D-5\"           line"}},
      {"headings are passed over and keep the key; the first line is never a key",
       {"\"D-1\" grace", "\"D-2\" grace note", "Heading", "\"D-3\" grace of God", "\"D-4\" hope"},
       {"\"D-1\" grace", "\"D-2\" grace note", "Heading", "\"D-3\" grace of God", "\"D-4\" hope"}},
      {"an empty key never becomes the key",
       {"$Index", "\"D-1\" faith", "\"D-0\" ", "\"D-2\" faith, works"},
       {"$Index", "\"D-1\" faith", "\"D-0\" ", "\"D-2\"       works"}},
  };
  for (const Case& c : cases) {
    TStringList lines = c.in;
    FixDictionaryEntriesIndentation(lines);
    EXPECT_EQ(lines, c.out) << c.what;
  }
}

TEST(SysDictText, EntryWithoutItsDictionaryMark) {
  const std::pair<std::string, std::string> cases[] = {
      {"grace  [Dict1]", "grace"}, {"grace", "grace"}, {"a [b]", "a [b]"}, {"  [x]", ""}, {"a  [b]  [c]", "a"}};
  for (const auto& [in, out] : cases) EXPECT_EQ(SystemDictionaryEntry(in), out) << in;
}

TEST(SysDictText, LanguagesOfTheLibrary) {
  struct Case {
    std::vector<std::string> languages;
    TStringList expected;
  } cases[] = {
      {{}, {}},
      {{""}, {kConsolidatedLanguageLibrary}},
      {{"German", "German"}, {kConsolidatedLanguageLibrary}},
      {{"Dutch", "", "Dutch"}, {kConsolidatedLanguageLibrary, "", "Dutch"}},
      {{"German", "Dutch", ""}, {kConsolidatedLanguageLibrary, "", "Dutch", "German"}},
  };
  for (const Case& c : cases) {
    TItems items;
    for (const std::string& l : c.languages) items.push_back(Item("M" + std::to_string(items.size()), "t", "a", {}, l));
    items.push_back(TItem{});  // an empty slot speaks no language
    EXPECT_EQ(GetLanguages(items), c.expected) << c.languages.size();
  }
  std::string line = "  Works \\\\See SysLib &1\\\\ &1";
  RelocateBaseIndex(line, "&1", 51);
  EXPECT_EQ(line, "  Works \\\\See SysLib 51\\\\ &1");
  RelocateBaseIndex(line, "&2", 52);
  EXPECT_EQ(line, "  Works \\\\See SysLib 51\\\\ &1");
}

TEST(SysDictText, HeadingsWithoutEntriesArePurged) {
  const TStringList head{"$Library", "Title", "  By author", "  By title"};
  struct Case {
    const char* what;
    TStringList body, kept;
    bool removed;
  } cases[] = {
      {"a heading at the end goes", {"  A", "    x \\\\==> M 0\\\\", "  B"}, {"  A", "    x \\\\==> M 0\\\\"}, true},
      {"a heading followed by one of the same depth goes", {"  A", "  B", "    x \\\\==> M 0\\\\"},
       {"  B", "    x \\\\==> M 0\\\\"}, true},
      {"a parent of a deeper heading with entries stays", {"  A", "    B", "      x \\\\==> M 0\\\\"},
       {"  A", "    B", "      x \\\\==> M 0\\\\"}, false},
      {"a heading followed by a shallower one goes", {"    A", "  B", "    x \\\\==> M 0\\\\"},
       {"  B", "    x \\\\==> M 0\\\\"}, true},
      {"one pass removes one level", {"  A", "    B", "  C", "    x \\\\==> M 0\\\\"}, {"  A", "  C", "    x \\\\==> M 0\\\\"},
       true},
  };
  for (const Case& c : cases) {
    TStringList lines = head;
    lines.insert(lines.end(), c.body.begin(), c.body.end());
    EXPECT_EQ(PurgeHeadings(lines), c.removed) << c.what;
    TStringList expected = head;
    expected.insert(expected.end(), c.kept.begin(), c.kept.end());
    EXPECT_EQ(lines, expected) << c.what;
  }
  TStringList only = head;  // the head itself is never examined
  EXPECT_FALSE(PurgeHeadings(only));
  EXPECT_EQ(only, head);
}

TEST(SysDictText, ByAuthorGroupsTheTitlesOfOneAuthor) {
  const TItems items{Item("B", "Beta", "Smith", {5}),         Item("A", "Alpha", "Smith", {5, 200}, "", 7),
                     Item("C", "Gamma", "Brown", {200}),      Item("D", "Delta", "smith", {5}),
                     Item("N", "Nieuw", "Jansen", {5}, "Dutch"), TItem{}};
  TStringList lines;
  BuildSystemLibraryByAuthor(items, lines, 5, "");
  EXPECT_EQ(lines, (TStringList{"  Smith", "    Alpha \\\\==> A 7\\\\", "    Beta \\\\==> B 0\\\\", "  smith",
                                "    Delta \\\\==> D 0\\\\"}));
  lines.clear();
  BuildSystemLibraryByAuthor(items, lines, -1, kConsolidatedLanguageLibrary);
  EXPECT_EQ(lines, (TStringList{"  Brown", "    Gamma \\\\==> C 0\\\\", "  Jansen", "    Nieuw \\\\==> N 0\\\\",
                                "  Smith", "    Alpha \\\\==> A 7\\\\", "    Beta \\\\==> B 0\\\\", "  smith",
                                "    Delta \\\\==> D 0\\\\"}));
}

TEST_F(SysDict, TemplateLinesOfMissingOrForeignModulesArePurged) {
  AddStandardModules();
  AddDutchModule();
  const TStringList head{"$Library", "Title", "  Author \\\\See NoSuch 1\\\\", "  Title"};
  TStringList body{"  English \\\\==> Dict1 0\\\\", "  Dutch \\\\==> NedBoek 0\\\\", "  Gone \\\\==> NoSuch 0\\\\",
                   "  Heading"};
  struct Case {
    std::string language;
    TStringList kept;
  } cases[] = {
      {"", {body[0], body[3]}},
      {"Dutch", {body[1], body[3]}},
      {kConsolidatedLanguageLibrary, {body[0], body[1], body[3]}},
  };
  for (const Case& c : cases) {
    TStringList lines = head;
    lines.insert(lines.end(), body.begin(), body.end());
    PurgeItems(lines, c.language);
    TStringList expected = head;
    expected.insert(expected.end(), c.kept.begin(), c.kept.end());
    EXPECT_EQ(lines, expected) << c.language;
  }
}

TEST_F(SysDict, ContentsTemplateIsFilledByCategory) {
  const TItems items{Item("A", "Alpha", "Smith", {100}), Item("B", "Beta", "Brown", {100}, "Dutch"),
                     Item("C", "Gamma", "Smith", {5})};
  TStringList lines{"$Library", "Title", "  a", "  b", "  Topics", "    100", "  Books",
                    "      005 WorksByAuthorAndTitle", "  Odd", "    100 Bogus", "  Empty", "    200"};
  BuildSystemLibraryByContent(items, lines, kConsolidatedLanguageLibrary);
  EXPECT_EQ(lines, (TStringList{"$Library", "Title", "  a", "  b", "  Topics", "    Alpha \\\\==> A 0\\\\",
                                "    Beta [Dutch] \\\\==> B 0\\\\", "  Books", "      Smith",
                                "        Gamma \\\\==> C 0\\\\"}));
  EXPECT_TRUE(WasShown("Invalid Modifer <Bogus>"));
  // One language: the other language's item is not listed.
  TStringList dutch{"$Library", "Title", "  a", "  b", "  Topics", "    100"};
  BuildSystemLibraryByContent(items, dutch, "Dutch");
  EXPECT_EQ(dutch, (TStringList{"$Library", "Title", "  a", "  b", "  Topics", "    Beta [Dutch] \\\\==> B 0\\\\"}));
}

TEST_F(SysDict, BuildListOfTopicModules) {
  AddStandardModules();
  AddDutchModule();
  AddTextModule({"_Solo", 5, "Solo Work", "Grey", {5}, 0, 0, {}});  // a text module without a compiled twin
  AddSystemDictionary();
  TItems items;
  GetTopicModules(items);
  TStringList names;
  for (const TItem& i : items) names.push_back(i.Abr);
  EXPECT_EQ(names, (TStringList{"Glossary", "Dict1", "Dict2", "Comp", "NedBoek", "GrkDict", "MyLib", "OldDict",
                                "_Solo", "3Topic", "Topics"}));
  const TItem& dutch = items[4];
  EXPECT_EQ(dutch.Title, "Een Boek (Text)");
  EXPECT_EQ(dutch.Author, "Jansen");
  EXPECT_EQ(dutch.Language, "Dutch");
  EXPECT_EQ(dutch.Categories, (TCategories{5}));
  EXPECT_EQ(dutch.NotePtr, Pointer("NedBoek"));
  EXPECT_EQ(items[0].Author, "***");
  EXPECT_EQ(items[3].Title, "Compiled Book");  // a compiled module carries no " (Text)"
  // A module that has gone leaves an empty slot and a message.
  AddItem(items, "Vanished");
  EXPECT_TRUE(items.back().Abr.empty());
  EXPECT_TRUE(WasShown("DictLib:AddItem Module not found <Vanished>"));
}

TEST_F(SysDict, RebuildFlagsOfTheCurrentModule) {
  AddStandardModules();
  struct Case {
    const char* abr;
    bool answer;
    const char* dictionary;
    const char* library;
  } cases[] = {{"Dict1", true, "1", "1"}, {"Topics", true, "0", "1"}, {"MyLib", false, "0", "0"}, {"KJV", false, "0", "0"}};
  for (const Case& c : cases) {
    IniRegistryWrite(kRebuildSystemDictionary, "0");
    IniRegistryWrite(kRebuildSystemLibrary, "0");
    ASSERT_TRUE(ctl().FindModule(c.abr));
    EXPECT_EQ(UpdateDictionaryAndLibrary(), c.answer) << c.abr;
    ctl().EndAccess();
    EXPECT_EQ(IniRegistryRead(kRebuildSystemDictionary, 1), c.dictionary) << c.abr;
    EXPECT_EQ(IniRegistryRead(kRebuildSystemLibrary, 1), c.library) << c.abr;
  }
  EXPECT_FALSE(UpdateDictionaryAndLibrary());  // no current entry
  // With no flag set nothing is built.
  IniRegistryWrite(kRebuildSystemDictionary, "0");
  IniRegistryWrite(kRebuildSystemLibrary, "0");
  BuildSystemDictionaryAndLibrary();
  EXPECT_FALSE(ctl().FindModule("SysDct"));
  EXPECT_FALSE(ctl().FindModule("SysLib"));
  ctl().EndAccess();
}

TEST_F(SysDict, GeneratedModulesAreRecognised) {
  AddStandardModules();
  EXPECT_EQ(GetSystemDictionaryNotePtr(), -1);
  const TNotePtr dictionary = AddSystemDictionary();
  const TNotePtr library = AddTextModule({"SysLib", 19, "Library", "Vorlan Bible", {200}, 0, 0, {}});
  const TNotePtr dict1 = Pointer("Dict1");
  struct Case {
    TNoteType type;
    TNotePtr ptr;
    bool dictionary, library;
  } cases[] = {{2, dictionary, true, false}, {2, library, false, true}, {2, dict1, false, false},
               {4, dictionary, false, false}, {2, 999, false, false}};
  for (const Case& c : cases) {
    EXPECT_EQ(IsSystemDictionary(c.type, c.ptr), c.dictionary) << int(c.type) << " " << c.ptr;
    EXPECT_EQ(IsSystemLibrary(c.type, c.ptr), c.library) << int(c.type) << " " << c.ptr;
  }
  EXPECT_EQ(GetSystemDictionaryNotePtr(), dictionary);
  EXPECT_TRUE(IsCompositeDictionaryEntry(2, dictionary, kSelectionEntryNote));
  EXPECT_FALSE(IsCompositeDictionaryEntry(2, dictionary, kSelectionEntryNote - 1));
  EXPECT_FALSE(IsCompositeDictionaryEntry(2, dict1, kSelectionEntryNote));
  EXPECT_FALSE(IsCompositeDictionaryEntry(4, dictionary, kSelectionEntryNote));
  // A topic module removed before it moves the system dictionary up: the pointer follows.
  ASSERT_TRUE(ctl().FindModule("Topics"));
  std::string line;
  ctl().DeleteEntry(ctl().GetModuleHandle(), line);
  ctl().EndAccess();
  EXPECT_NE(Pointer("SysDct"), dictionary);
  EXPECT_EQ(GetSystemDictionaryNotePtr(), Pointer("SysDct"));
  EXPECT_TRUE(IsSystemDictionary(2, GetSystemDictionaryNotePtr()));
  // The foundation's entry search reaches the same answers once the services are installed.
  InstallSystemDictionaryTextServices();
  EXPECT_TRUE(plat::hooks().moduleText->IsSystemDictionary(2, Pointer("SysDct")));
  EXPECT_FALSE(plat::hooks().moduleText->IsSystemDictionary(2, Pointer("Dict1")));
  EXPECT_EQ(plat::hooks().moduleText->SystemDictionaryForm("grace  [Dict1]"), "grace");
  ResetSystemDictionary();
  EXPECT_FALSE(plat::hooks().moduleText->IsSystemDictionary(2, Pointer("SysDct")));
}

TEST_F(SysDict, SelectionEntryOfAWordAtSeveralPlaces) {
  AddStandardModules();
  const TNotePtr system = AddSystemDictionary();
  const std::string key = "0 SysDct  Dict1 Dict2 \\$";
  struct Case {
    const char* what;
    TVerseStringList items;
    int position;
    bool written;
    TStringList note;
  } cases[] = {
      {"listed once", Items({{"alpha  [Dict1]", 100001}, {"grace  [Dict1]", 100004}, {"hope  [Dict2]", 200005}}), 1,
       false, {}},
      {"a sub-entry and a heading in the run",
       Items({{"grace  [Dict1]", 100004}, {"   of God  [Dict1]", 100007}, {"Grace  [Dict2]", 200001},
              {"grace", 0}, {"hope  [Dict2]", 200005}}),
       0, true,
       {"\\=", "\\\\==> Dict1 <Grace, of God>     7\\\\", "\\\\==> Dict1 <Grace>     4\\\\",
        "\\\\==> Dict2 <Grace>     1\\\\"}},
      {"the same entry twice is one line", Items({{"grace  [Dict1]", 100004}, {"grace  [Dict1]", 100004}}), 0, false,
       {}},
  };
  for (const Case& c : cases) {
    WriteNote("SysDct", kSelectionEntryNote, {"old"});
    TNotePtr notePtr = system;
    int position = c.position;
    EXPECT_EQ(BuildSelectionDictionaryEntry(2, notePtr, c.items, key, position, "grace"), c.written) << c.what;
    EXPECT_EQ(position, c.written ? kSelectionEntryNote : c.position) << c.what;
    EXPECT_EQ(ReadNote("SysDct", kSelectionEntryNote), c.written ? c.note : TStringList{"old"}) << c.what;
  }
  // A dictionary other than the system one points the link at the system dictionary's entry.
  TNotePtr notePtr = Pointer("Dict1");
  int position = 0;
  const TVerseStringList twice = Items({{"grace", 4}, {"grace", 100002}});
  ASSERT_TRUE(BuildSelectionDictionaryEntry(2, notePtr, twice, "0 Dict1  Topics \\$", position, "grace"));
  EXPECT_EQ(notePtr, system);
  EXPECT_EQ(ReadNote("SysDct", kSelectionEntryNote),
            (TStringList{"\\=", "\\\\==> Dict1 <Grace>     4\\\\", "\\\\==> Topics <Grace>     2\\\\"}));
}

TEST_F(SysDict, DefaultDictionaryLoadsWhenWordLookUpIsOn) {
  AddStandardModules();
  const TNotePtr dict1 = Pointer("Dict1");
  struct Case {
    bool checked;
    TNotePtr defaultDictionary;
    bool loaded;
  } cases[] = {{false, dict1, false}, {true, -1, false}, {true, 999, false}, {true, dict1, true}};
  for (const Case& c : cases) {
    UnloadDictionaries();
    std::string asked;
    SystemDictionaryMenuQuery() = [&](const std::string& item) {
      asked = item;
      return c.checked;
    };
    ctl().DefaultDictionary = c.defaultDictionary;
    LoadDefaultDictionary();
    EXPECT_EQ(asked, "OptionsFloatingWindowWordLookup");
    EXPECT_EQ(LoadedDictionaries->size(), c.loaded ? 1u : 0u) << c.defaultDictionary;
    if (c.loaded) EXPECT_EQ(LoadedDictionaries->front().Line, "0 Dict1  Topics \\U");
  }
  // Without a query installed the menu item reads unchecked.
  ResetSystemDictionary();
  UnloadDictionaries();
  LoadDefaultDictionary();
  EXPECT_TRUE(LoadedDictionaries->empty());
  TNoteControl record;
  record.Radix = 7;
  record.AssociatedBibleVersion = "KJV";
  InitializeNoteControl(record, "SysLib", 19);
  EXPECT_EQ(record.ModuleAbr, "SysLib");
  EXPECT_EQ(record.ModuleCode, 19);
  EXPECT_EQ(record.NoteType, 2);
  EXPECT_EQ(record.Radix, 50);
  EXPECT_EQ(record.AssociatedBibleVersion, "");
}

TEST_F(SysDict, NoteLoadedAsEditableText) {
  AddStandardModules();
  const TNotePtr topics = Pointer("Topics");
  WriteNote("Topics", 7, {"", "first\x07" "bell", "***Possible Missing Codes", "caf\x82", "", ""});
  WriteNote("Topics", 8, {"plain"});
  int tables = 0;
  EditTableBlocksHook() = [&](TVerseStringList&) { ++tables; };
  struct Case {
    const char* what;
    TInt note;
    std::uint8_t fontTranslate;
    bool answer;
    TStringList lines;
  } cases[] = {
      {"control character, missing-codes line, blank lines", 7, 2, true, {"first%bell", "caf\x82"}},
      {"DOS text is mapped to Windows", 7, 1, true, {"first%bell", "caf\xE9"}},
      {"a plain note", 8, 2, true, {"plain"}},
      {"a missing note", 9, 2, false, {}},
  };
  for (const Case& c : cases) {
    TVerseStringList lines;
    EXPECT_EQ(Edit_FormLoadTextFile(lines, "", false, 2, topics, c.note, c.fontTranslate), c.answer) << c.what;
    EXPECT_EQ(lines.Strings(), c.lines) << c.what;
  }
  EXPECT_EQ(tables, 4);
  // A word list comes in its edited form, named by the module.
  TVerseStringList words;
  ASSERT_TRUE(Edit_FormLoadTextFile(words, "", false, 2, Pointer("Dict1"), 0, 2));
  EXPECT_EQ(words.Strings(), (TStringList{"$Index", "\"Dict1-1\" Abraham", "\"Dict1-2\" Abraham, call of",
                                          "\"Dict1-3\" Abraham the friend", "\"Dict1-4\" grace", "\"Topics-5\" mercy"}));
  // A text file that is not there: message 88, nothing read.
  TVerseStringList file;
  EXPECT_FALSE(Edit_FormLoadTextFile(file, "notes.txt", true, 2, topics, 8, 2));
  EXPECT_TRUE(file.Empty());
}

}  // namespace
