// labels: unit dictionaries enginegaps
// Dictionary word lists: entry lines, loading into LoadedDictionaries (kind marks, members and
// their check, the sortedness sample), composite entry numbers, the stored and edited forms
// and the dictionary sort. Index notes are small files written into the sandbox and served
// through the loader's note source.
#include <algorithm>

#include "support/dictionary_support.h"
#include "engine/links/library.h"
#include "engine/notes/notes.h"

namespace {

using dicttest::DictionaryTest;

TEST(DictionaryLine, ParseTable) {
  const struct {
    const char* line;
    TInt number, member;
    const char* key;
  } cases[] = {
      {" 00012 alpha", 12, 0, "alpha"},
      {" 100012 alpha", 100012, 1, "alpha"},
      {" 00012   beta", 12, 0, "  beta"},
      {" 1234567 gamma  ", 1234567, 12, "gamma"},
      {" 123456789 delta", 123456789, 1234, "delta"},
      {" 12345678901234", 123456789, 1234, "1234"},  // nine digits at most
      {" abcde key", 0, 0, "key"},
      {"", 0, 0, ""},
      {" ", 0, 0, ""},
      {" 7", 7, 0, ""},
  };
  for (const auto& c : cases) {
    std::string key = "old";
    TInt number = -1, member = -1;
    ParseDictionaryLine(c.line, key, number, member);
    EXPECT_EQ(number, c.number) << c.line;
    EXPECT_EQ(member, c.member) << c.line;
    EXPECT_EQ(key, c.key) << c.line;
  }
}

TEST(DictionaryLine, KeysAndHeaders) {
  EXPECT_EQ(BuildKey("Dict", 0), "0 Dict ");
  EXPECT_EQ(BuildKey("ABC", 2950), "2950 ABC ");
  EXPECT_TRUE(IsDictionary(" Words $INDEX"));
  EXPECT_FALSE(IsDictionary(" $Library"));
  EXPECT_TRUE(IsIndex(" my $library"));
  EXPECT_TRUE(IsIndex("$index"));
  EXPECT_FALSE(IsIndex(" Index"));
}

TEST_F(DictionaryTest, LoadsKeyItemsAndSortMark) {
  WriteNote("Dict", 0,
            {"Words $Index \\. ", "$Index 1 Topics", "Heading", "00012 alpha", "00013   alpha sub",
             "100012 beta @@ file.pdf", "$Other", "==> gamma"});
  const int index = LoadDictionary("Dict", 0, false, false);
  ASSERT_EQ(index, 0);
  EXPECT_EQ(Loaded(0).Line, "0 Dict  Topics \\$");
  // A header whose text does not begin with "$" is an item (without its " \. ").
  EXPECT_EQ(Texts(Loaded(0).Items),
            (TStringList{" Words $Index", " Heading", "alpha", "  alpha sub", "beta @@ file.pdf", " $Other", " ==> gamma"}));
  EXPECT_EQ(Numbers(Loaded(0).Items), (std::vector<TInt>{0, 0, 12, 13, 100012, 0, 0}));
  EXPECT_EQ(SetDictionaryType(0), 0);
  EXPECT_EQ(closes, 1);
  EXPECT_TRUE(hooks.messages.shown.empty());

  // Loaded once: later calls answer from memory, whatever their member check.
  EXPECT_EQ(LoadDictionary("Dict", 0, true, true), 0);
  EXPECT_EQ(LoadDictionary("Dict", 0, true, false), 0);
  EXPECT_EQ(opens, 1);
}

TEST_F(DictionaryTest, SortSampleAndKinds) {
  const struct {
    TStringList body;
    const char* line;
    std::uint8_t kind;
  } cases[] = {
      {{"$Index", "00001 beta", "00002 alpha"}, "0 Dict  \\U", 0},
      {{"$Index", "00001 a", "00002 b", "00003  sub"}, "0 Dict  \\U", 0},      // nothing sampled
      {{"$Index", "00001 Alpha", "00002 beta", "00003 BETA"}, "0 Dict  \\$", 0},  // upper-cased
      {{"$Index", "00001 alpha", "00002  zz", "00003 alpha2"}, "0 Dict  \\$", 0},  // sub-entry not sampled
      {{"$Index", "00001 al\\~pha", "00002 beta"}, "0 Dict  \\$ \\G", 1},
      {{"$Index", "00001 a\\^lpha\\~", "00002 beta"}, "0 Dict  \\$ \\H", 2},
      {{"$Index", "00001 \\^alpha", "00002 \\~beta"}, "0 Dict  \\$ \\G", 1},  // the last mark decides
  };
  for (const auto& c : cases) {
    ResetDictionaries();
    InstallSource();
    WriteNote("Dict", 0, c.body);
    ASSERT_EQ(LoadDictionary("Dict", 0, false, false), 0) << c.line;
    EXPECT_EQ(Loaded(0).Line, c.line);
    EXPECT_EQ(SetDictionaryType(0), c.kind) << c.line;
    for (const std::string& item : Texts(Loaded(0).Items)) {
      EXPECT_EQ(item.find("\\~"), std::string::npos) << item;
      EXPECT_EQ(item.find("\\^"), std::string::npos) << item;
    }
  }
}

TEST_F(DictionaryTest, SampleEndsAtTwentyKeys) {
  TStringList body{"$Index"};
  for (int i = 0; i < 20; ++i) body.push_back("000" + std::to_string(10 + i) + " k" + std::string(1, 'a' + i));
  body.push_back("00099 aaa");  // a descent after the sample
  WriteNote("Dict", 0, body);
  ASSERT_EQ(LoadDictionary("Dict", 0, false, false), 0);
  EXPECT_EQ(VBRight(Loaded(0).Line, 3), " \\$");
}

TEST_F(DictionaryTest, CheckMembers) {
  // Member 2 ("Gone") is not installed; member 3 has no member line.
  const TStringList body{"$Index", "$Index 1 Topics", "$Index 2 Gone", "00001 own", "100002 topic",
                         "200003 zgone", "300004 zinvalid"};
  WriteNote("Dict", 0, body);
  ASSERT_EQ(LoadDictionary("Dict", 0, true, false), 0);
  EXPECT_EQ(Loaded(0).Line, "0 Dict  Topics Gone \\$");
  EXPECT_EQ(Texts(Loaded(0).Items), (TStringList{"own", "topic"}));
  ASSERT_EQ(hooks.messages.shown.size(), 1u);
  EXPECT_EQ(hooks.messages.shown[0].text, "DictCtl:LoadDictionary - Invalid entry ignored in Dict  300004 zinvalid");

  UnloadDictionaries();
  hooks.messages.shown.clear();
  ASSERT_EQ(LoadDictionary("Dict", 0, false, false), 0);
  EXPECT_EQ(Texts(Loaded(0).Items), (TStringList{"own", "topic", "zgone", "zinvalid"}));
  EXPECT_TRUE(hooks.messages.shown.empty());
}

// The messages about a word list's missing header (the catalogue of these tests has no note
// folders, which the note paths report besides).
std::vector<std::string> MissingHeaderMessages(const vrntest::RecordingHooks& hooks) {
  std::vector<std::string> out;
  for (const auto& m : hooks.messages.shown)
    if (m.text.find("Missing Dictionary") != std::string::npos) out.push_back(m.text);
  return out;
}

// Only the first "$Index" line that begins with "$" is skipped as the header; any other first
// line is read as an item or an entry, and the member lines keep their numbers.
TEST_F(DictionaryTest, WhichFirstLineIsTheHeader) {
  struct Case {
    const char* what;
    TStringList note;
    const char* line;     // the load key
    TStringList items;
    std::size_t messages;  // missing-header messages
  };
  const Case cases[] = {
      {"the header", {"$Index", "$Index 1 Topics", "00012 alpha"}, "0 Dict  Topics \\$", {"alpha"}, 0},
      {"a library header", {"$Library", "00012 alpha"}, "0 Dict  \\$", {" $Library", "alpha"}, 0},
      {"text before the mark", {"Words $Index", "$Index 1 Topics", "00012 alpha"}, "0 Dict  Topics \\$",
       {" Words $Index", "alpha"}, 0},
      {"a heading, then the header", {"Heading", "$Index", "$Index 1 Topics", "00012 alpha"}, "0 Dict  Topics \\$",
       {" Heading", "alpha"}, 1},
      {"an entry", {"00012 alpha", "00013 beta"}, "0 Dict  \\$", {"alpha", "beta"}, 1},
      // A member line where the bare header belongs stays member 1: every entry keeps its module.
      {"a member line without the header", {"$Index 1 Topics", "$Index 2 Glossary", "100012 alpha", "200013 beta"},
       "0 Dict  Topics Glossary \\$", {"alpha", "beta"}, 1},
  };
  for (const Case& c : cases) {
    UnloadDictionaries();
    hooks.messages.shown.clear();
    WriteNote("Dict", 0, c.note);
    ASSERT_EQ(LoadDictionary("Dict", 0, false, false), 0) << c.what;
    EXPECT_EQ(Loaded(0).Line, c.line) << c.what;
    EXPECT_EQ(Texts(Loaded(0).Items), c.items) << c.what;
    EXPECT_EQ(MissingHeaderMessages(hooks).size(), c.messages) << c.what;
  }
}

TEST_F(DictionaryTest, AMissingBareHeaderIsReportedWithTheNotesFile) {
  WriteNote("Dict", 0, {"$Index 1 Topics", "100012 alpha"});
  std::string file;
  if (!NotePth(2, PtrOf("Dict"), 0, file)) file.clear();
  ASSERT_EQ(LoadDictionary("Dict", 0, false, false), 0);
  const std::vector<std::string> missing = MissingHeaderMessages(hooks);
  ASSERT_EQ(missing.size(), 1u);
  EXPECT_EQ(missing[0], "DictCtl:LoadDictionary - Missing Dictionary Header \"$Index\" in Dict " +
                                              file + " note 0 line 1: $Index 1 Topics");
}

TEST_F(DictionaryTest, MissingHeaderAndFailures) {
  WriteNote("Dict", 0, {"00001 alpha", "00002 beta"});
  ASSERT_EQ(LoadDictionary("Dict", 0, false, false), 0);
  ASSERT_EQ(hooks.messages.shown.size(), 1u);
  EXPECT_EQ(hooks.messages.shown[0].text,
            "DictCtl:LoadDictionary - Missing Dictionary/Library Header -  Dictionary Assumed for Dict");
  EXPECT_EQ(Texts(Loaded(0).Items), (TStringList{"alpha", "beta"}));

  EXPECT_EQ(LoadDictionary("Nowhere", 0, false, false), -1);  // unknown module
  EXPECT_EQ(LoadDictionary("Topics", 7, false, false), -1);   // note cannot be opened
  EXPECT_EQ(LoadDictionary("Dict", 5, false, true), -1);      // look only, not loaded
  EXPECT_EQ(LoadedDictionaries->size(), 1u);
  EXPECT_EQ(SetDictionaryType(-1), 0);
  EXPECT_EQ(SetDictionaryType(7), 0);

  LoadedDictionaries = nullptr;
  EXPECT_EQ(LoadDictionary("Dict", 0, false, false), -1);
  UnloadDictionaries();
  UnLoadDictionary("Dict", 0);
  ResetDictionaries();
  EXPECT_TRUE(LoadedDictionaries->empty());
}

TEST_F(DictionaryTest, DamagedLinesStayInBounds) {
  WriteNote("Dict", 0, {"$Index", "", "$", "9", "999999999", "987654321 x", "$Index", "$Index 1"});
  ASSERT_EQ(LoadDictionary("Dict", 0, true, false), 0);
  // The line "9" reads as " 9": entry 9 of member 0; the nine-digit entries name members that
  // have no member line and are dropped (reported once each); nameless member lines hold
  // their places in the key.
  EXPECT_EQ(Loaded(0).Line, "0 Dict  * * \\U");
  EXPECT_EQ(hooks.messages.shown.size(), 2u);
}

TEST_F(DictionaryTest, UnloadOne) {
  WriteNote("Dict", 0, {"$Index", "00001 a1"});
  WriteNote("Dict", 3, {"$Index", "00001 b1"});
  ASSERT_EQ(LoadDictionary("Dict", 0, false, false), 0);
  ASSERT_EQ(LoadDictionary("Dict", 3, false, false), 1);
  UnLoadDictionary("Dict", 0);
  ASSERT_EQ(LoadedDictionaries->size(), 1u);
  EXPECT_EQ(LoadDictionary("Dict", 3, false, true), 0);
}

TEST_F(DictionaryTest, GetDictionaryItemSelectsMember) {
  const std::string key = "0 Dict  Topics Other \\$";
  auto resolve = [&](const std::string& loadKey, TInt number, Tht& link) {
    link.NoteType = 2;
    link.NotePtr = PtrOf("Dict");
    link.NoteNmbr = number;
    return GetDictionaryItem(loadKey, link);
  };
  Tht link;
  EXPECT_TRUE(resolve(key, 200015, link));
  EXPECT_EQ(link.NoteNmbr, 15);
  EXPECT_EQ(link.NotePtr, PtrOf("Other"));
  EXPECT_EQ(link.NoteType, 2);

  EXPECT_TRUE(resolve(key, 15, link));  // member 0: nothing changes
  EXPECT_EQ(link.NoteNmbr, 15);
  EXPECT_EQ(link.NotePtr, PtrOf("Dict"));

  EXPECT_FALSE(resolve(key, 500001, link));  // no fifth member
  EXPECT_EQ(link.NoteNmbr, 1);
  EXPECT_FALSE(resolve("0 Dict  Gone \\$", 100001, link));  // not installed
}

TEST_F(DictionaryTest, ExternalAndInternalRoundTrip) {
  const TStringList internal{"$Index", "$Index 1 Topics", "00007 own", "100012 alpha", "100013   alpha sub",
                             "Heading"};
  TStringList lines = internal;
  EXPECT_EQ(ConvertToExternalDictionary(lines, "Dict"), 1);
  EXPECT_EQ(lines, (TStringList{"$Index", "\"Dict-7\" own", "\"Topics-12\" alpha", "\"Topics-13\"   alpha sub",
                                "Heading"}));
  EXPECT_EQ(ConvertToInternalDictionary(lines, "Dict"), 1);
  // A heading is no entry: it comes back as an error line.
  EXPECT_EQ(lines, (TStringList{"$Index", "$Index 1 Topics", "00007 own", "100012 alpha", "100013   alpha sub",
                                "00000      ERR==>Heading"}));
  EXPECT_EQ(hooks.progress.events.front(), "begin 13 Dict");
  EXPECT_EQ(hooks.progress.events.back(), "end 14");
}

TEST_F(DictionaryTest, ExternalFormCases) {
  const struct {
    const char* in;
    const char* out;
  } cases[] = {
      {"", "\"Dict-0\" "},                          // a blank line: member 0, entry 0
      {"00012", "\"Dict-12\" "},
      {"500012 x", "\"Dict-12\" x"},                // a member without a member line
      {"-200005 neg", "\"Dict--5\" neg"},           // no member below 0
      {"abc 12", "abc 12"},                         // not an entry: unchanged
  };
  for (const auto& c : cases) {
    TStringList lines{"$Index", c.in};
    ConvertToExternalDictionary(lines, "Dict");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1], c.out) << c.in;
  }
  TStringList empty;
  EXPECT_EQ(ConvertToExternalDictionary(empty, "Dict"), 1);
  EXPECT_TRUE(empty.empty());
}

TEST_F(DictionaryTest, InternalFormCases) {
  const struct {
    const char* in;
    const char* out;
  } cases[] = {
      {"\"Topics-12\" alpha", "100012 alpha"},
      {"\"topics-13\" case", "100013 case"},          // member names without case
      {"\"Dict-3\"   sub  ", "00003   sub"},
      {"-44 dash", "00044 dash"},
      {"\"Topics\x96" "9\" en dash", "100009 en dash"},
      {"\"Other-x\" word", "00000      ERR==>\"Other-x\" word"},  // not a number, not a verse module
      {"\"Topics-123456\" big", "00000      ERR==>\"Topics-123456\" big"},  // beyond one member
      {"*star", "*starERR==>1"},
      {"   ", "ERR==>1"},
  };
  for (const auto& c : cases) {
    TStringList lines{"$Index", c.in};
    ConvertToInternalDictionary(lines, "Dict");
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), c.out) << c.in;
  }
  TStringList several{"$Index", "\"Other-1\" o", "\"Topics-2\" t", "\"other-3\" p"};
  ConvertToInternalDictionary(several, "Dict");
  EXPECT_EQ(several, (TStringList{"$Index", "$Index 1 Other", "$Index 2 Topics", "100001 o", "200002 t",
                                  "100003 p"}));
}

TEST_F(DictionaryTest, ProgressEveryThousandLines) {
  TStringList lines{"$Index"};
  for (int i = 0; i < 2500; ++i) lines.push_back(std::to_string(10000 + i) + " k");
  ConvertToExternalDictionary(lines, "Dict");
  const auto& ev = hooks.progress.events;
  EXPECT_EQ(std::count_if(ev.begin(), ev.end(), [](const std::string& e) { return e.rfind("status", 0) == 0; }), 3);
  EXPECT_NE(std::find(ev.begin(), ev.end(), "status 2000/2500"), ev.end());
}

TEST_F(DictionaryTest, SortDictionary) {
  WriteNote("Dict", 0, {"$Index", "00001 x"});
  ASSERT_EQ(LoadDictionary("Dict", 0, false, false), 0);
  TStringList lines{"$Index",
                    "\"Topics-5\" gamma",
                    "\"Dict-2\" Beta",
                    "\"Dict-3\"   beta sub2",
                    "\"Dict-4\"   beta sub1",
                    "[Heading]",
                    "==> see also",
                    "\"Dict-1\" alpha",
                    "\"Other-9\" ALPHA"};
  EXPECT_EQ(SortDictionary(lines, "Dict", 0), 1);
  EXPECT_EQ(lines, (TStringList{"$Index", "\"Dict-1\" alpha", "\"Other-9\" ALPHA", "\"Dict-2\" Beta",
                                "\"Dict-3\"   beta sub2", "\"Dict-4\"   beta sub1", "\"Topics-5\" gamma"}));
  EXPECT_TRUE(LoadedDictionaries->empty());  // the loaded copy was unloaded
  for (auto& m : hooks.messages.shown) ADD_FAILURE() << m.text;
  const auto& ev = hooks.progress.events;
  EXPECT_NE(std::find(ev.begin(), ev.end(), "begin 16 Dict"), ev.end());
  EXPECT_NE(std::find(ev.begin(), ev.end(), "end 16"), ev.end());
}

TEST_F(DictionaryTest, SortItemsUsesUpperTable) {
  TVerseStringList list(TStringList{"b", "B", "a", "ab", "a "});
  SetItemNumber(list, 0, 7);
  EXPECT_TRUE(SortItemsAndCheckSort(2, PtrOf("Dict"), list));
  EXPECT_EQ(Texts(list), (TStringList{"a", "a ", "ab", "b", "B"}));
  EXPECT_EQ(ItemNumber(list, 3), 7);  // the object moves with its line
  EXPECT_EQ(DictCtl::SortCompare(list, 0, 1), 0);  // a missing character reads as a blank
  EXPECT_LT(DictCtl::SortCompare(list, 1, 2), 0);
  EXPECT_EQ(DictCtl::SortCompare(list, 3, 4), 0);
  EXPECT_TRUE(hooks.messages.shown.empty());
}

}  // namespace
