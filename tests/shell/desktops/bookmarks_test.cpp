// labels: unit tiling
// Bookmark strings written and read back, run through a recording opener, and the dialog's
// one sorted list of labels and bookmarks.
#include <gtest/gtest.h>

#include <map>

#include "shell/desktops/bookmarks.h"
#include "shell/documents/childwin.h"

namespace {

struct Module {
  TNoteType type;
  TNotePtr ptr;
};

class FakeModules final : public BookMarkModules {
 public:
  std::map<std::string, Module> active = {{"KJV", {5, 0}}, {"MyNotes", {4, 1}}, {"Pics", {3, 0}}, {"Strong", {0, 2}}};
  std::string NotePtrToStr(TNoteType t, TNotePtr p) override {
    for (const auto& [abr, m] : active)
      if (m.type == t && m.ptr == p) return abr;
    return "-1";
  }
  bool FindActive(const std::string& abr, TNoteType& t, TNotePtr& p) override {
    auto it = active.find(abr);
    if (it == active.end()) return false;
    t = it->second.type;
    p = it->second.ptr;
    return true;
  }
};

class RecordingOpener final : public BookMarkOpener {
 public:
  explicit RecordingOpener(std::vector<std::string>* calls) : calls_(calls) {}
  bool OpenNote(const std::string& text, TNoteType t, TNotePtr p, const std::string& pos, TInt n) override {
    calls_->push_back("note " + text + "|" + std::to_string(t) + " " + std::to_string(p) + " " + pos + " " +
                      std::to_string(n));
    return true;
  }
  bool OpenText(TInt n, TNotePtr p) override {
    calls_->push_back("text " + std::to_string(n) + " " + std::to_string(p));
    return true;
  }

 private:
  std::vector<std::string>* calls_;
};

class BookMarkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetBookMarkModules(std::make_unique<FakeModules>());
    SetBookMarkOpener(std::make_unique<RecordingOpener>(&calls));
  }
  void TearDown() override {
    SetBookMarkModules(nullptr);
    SetBookMarkOpener(nullptr);
  }
  std::vector<std::string> calls;
};

TEST_F(BookMarkTest, StringsReadBackWhole) {
  const struct {
    std::string name, text;
    TNoteType type;
    TNotePtr ptr;
    std::string string, nameBack, textBack;
  } cases[] = {
      {"John 3:16", "", 5, 0, "\"John 3:16\" KJV 26137 SelStart=4 ", "John 3:16", ""},
      {"Note", "Grace", 4, 1, "\"Note\" MyNotes 26137 SelStart=4 Grace", "Note", "Grace"},
      // A note text of several words comes back whole (it was cut to its first word).
      {"Note", "grace and peace", 4, 1, "\"Note\" MyNotes 26137 SelStart=4 \"grace and peace\"", "Note",
       "grace and peace"},
      {"say \"hi\"", "a \"b\"", 4, 1, "\"say 'hi'\" MyNotes 26137 SelStart=4 \"a 'b'\"", "say 'hi'", "a 'b'"},
  };
  for (const auto& c : cases) {
    const std::string b = BookMarkCreate(c.name, c.text, c.type, "SelStart=4", 26137, c.ptr);
    EXPECT_EQ(b, c.string);
    std::string name, text, pos;
    TInt number = 0;
    TNotePtr ptr = -1;
    TNoteType type = 12;
    ASSERT_TRUE(BookMarkExtract(b, name, text, pos, number, ptr, type)) << b;
    EXPECT_EQ(name, c.nameBack);
    EXPECT_EQ(text, c.textBack);
    EXPECT_EQ(pos, "SelStart=4");
    EXPECT_EQ(number, 26137);
    EXPECT_EQ(type, c.type);
    EXPECT_EQ(ptr, c.ptr);
  }
  // Strings written before the quoting read as they always did.
  std::string name, text, pos;
  TInt number = 0;
  TNotePtr ptr = 0;
  TNoteType type = 0;
  ASSERT_TRUE(BookMarkExtract("\"Old\" MyNotes 5 SelStart=0 grace and", name, text, pos, number, ptr, type));
  EXPECT_EQ(text, "grace");
  // A module that is gone, or a damaged number, gives false, note type 12 and pointer -1.
  for (const char* bad : {"\"Gone\" Missing 5 SelStart=0 x", "\"Gone\" -1 5 SelStart=0", "\"Bad\" KJV five SelStart=0"}) {
    EXPECT_FALSE(BookMarkExtract(bad, name, text, pos, number, ptr, type)) << bad;
    EXPECT_EQ(type, 12);
    EXPECT_EQ(ptr, -1);
  }
}

TEST_F(BookMarkTest, RunningABookMark) {
  std::string present;
  EXPECT_TRUE(BookMarkExec("\"Verse\" KJV 100 SelStart=7 ", present));
  EXPECT_EQ(present, "\"*\" KJV 100 SelStart=7 ");
  EXPECT_TRUE(BookMarkExec("\"N\" MyNotes 9 SelStart=2 \"two words\"", present));
  EXPECT_TRUE(BookMarkExec("\"G\" Strong 1234 SelStart=0 agape", present));
  EXPECT_EQ(calls, (std::vector<std::string>{"text 100 0", "note two words|4 1 SelStart=2 9", "note agape|0 2 SelStart=0 1234"}));
  // An image bookmark and one of a missing module open nothing.
  present = "unchanged";
  EXPECT_FALSE(BookMarkExec("\"P\" Pics 3 SelStart=0 ", present));
  EXPECT_FALSE(BookMarkExec("\"M\" Missing 3 SelStart=0 ", present));
  EXPECT_EQ(calls.size(), 3u);
  // The default opener goes through the document-window manager's openers.
  SetBookMarkOpener(nullptr);
  struct Windows final : TChildWindows {
    std::vector<std::string> opened;
    void TB_Text(TInt verse, TNotePtr version, const TAltVersion&, std::uint8_t) override {
      opened.push_back("text " + std::to_string(verse) + " " + std::to_string(version));
    }
    bool TB_Note(const std::string& lang, TNoteType t, TNotePtr p, TInt entry, const std::string& pos,
                 bool fromDictionary) override {
      opened.push_back("note " + lang + "|" + std::to_string(t) + " " + std::to_string(p) + " " +
                       std::to_string(entry) + " " + pos + (fromDictionary ? " dict" : ""));
      return false;  // handed to the dictionary view: nothing opened here
    }
  } windows;
  SetChildWindows(&windows);
  EXPECT_TRUE(BookMarkExec("\"Verse\" KJV 100 SelStart=7 ", present));
  EXPECT_FALSE(BookMarkExec("\"N\" MyNotes 9 SelStart=2 \"two words\"", present));
  SetChildWindows(nullptr);
  EXPECT_EQ(windows.opened, (std::vector<std::string>{"text 100 0", "note two words|4 1 9 SelStart=2"}));
}

TEST_F(BookMarkTest, OneSortedListOfLabelsAndBookMarks) {
  TStringList marks;
  for (int i = 11; i >= 0; --i) marks.push_back(BookMarkCreate("Mark " + std::string(1, char('a' + i)), "", 5, "SelStart=0", i, 0));
  marks.push_back("\"Hidden\" Missing 1 SelStart=0 ");
  std::vector<TBookMarkEntry> list = BookMarkList(marks);
  ASSERT_EQ(list.size(), 12u);  // the bookmark of a missing module is not shown
  const TStringList labels = BookMarkLabels(list);
  EXPECT_EQ(labels[0], "0-Mark a");
  EXPECT_EQ(labels[9], "9-Mark j");
  EXPECT_EQ(labels[10], "Mark k");
  EXPECT_EQ(labels[11], "Mark l");
  EXPECT_EQ(ShortCutRemove(labels[5]), "Mark f");
  EXPECT_EQ(ShortCutRemove("Mark"), "Mark");
  // Key 5 runs the sixth entry: the label and the bookmark at a position belong together.
  std::string present;
  ASSERT_TRUE(BookMarkExec(list[5].bookmark, present));
  EXPECT_EQ(calls.back(), "text 5 0");

  // Adding sorts the pair in; adding an existing name replaces its place.
  const std::string here = BookMarkCreate("*", "", 5, "SelStart=3", 777, 0);
  const int at = BookMarkAddEntry(list, here, BookMarkTypedName("  Aaa \"first\" "));
  EXPECT_EQ(at, 0);
  EXPECT_EQ(list[0].label, "Aaa 'first'");
  EXPECT_EQ(list[0].bookmark, "\"Aaa 'first'\" KJV 777 SelStart=3 ");
  EXPECT_EQ(list[1].label, "Mark a");
  EXPECT_EQ(BookMarkAddEntry(list, here, "Mark c"), 3);
  EXPECT_EQ(list[3].bookmark, "\"Mark c\" KJV 777 SelStart=3 ");
  EXPECT_EQ(list.size(), 13u);
  // Exit keeps the shown bookmarks only.
  const TStringList kept = BookMarkStrings(list);
  EXPECT_EQ(kept.size(), 13u);
  EXPECT_EQ(std::count(kept.begin(), kept.end(), "\"Hidden\" Missing 1 SelStart=0 "), 0);
}

}  // namespace
