// labels: unit popups
// The pop-up menus' window-free rules over the sandbox catalogue: which items a view shows and
// what its module takes away, the version groups, the five sub-menus' entries (captions, tags,
// checks, default entry, digit keys, skipped entries), the module a caption names and the
// keys that open a menu.
#include "shell/documents/poprtns.h"

#include <gtest/gtest.h>

#include <fstream>


#include "engine/catalogue/biblectl.h"
#include "engine/links/modresources.h"
#include "engine/notes/notemaps.h"
#include "foundation/messages/startuplog.h"
#include "foundation/config/windowtabs.h"
#include "shell/documents/mdichildfields.h"
#include "support/librarysandbox.h"

namespace {

class PopRtns : public vrntest::LibrarySandbox {
 protected:
  void SetUp() override {
    LibrarySandbox::SetUp();
    AddStandardModules();
    InitialPopRtns();
    ResetWindowTabModules();
    ASSERT_TRUE(ctl().FindModuleType(5, kjv));
    ctl().SetModuleSelected(true);
    ctl().EndAccess();
  }
  void TearDown() override {
    ResetWindowTabModules();
    LibrarySandbox::TearDown();
  }
  // A Bible version without files of a module code and code page.
  TNotePtr Version(const std::string& abr, std::uint8_t code, std::uint8_t codePage, bool selected = true) {
    const TNotePtr p = AddEntry(abr, code, 0, abr + " Title");
    EXPECT_TRUE(ctl().FindModuleType(5, p));
    ctl().SetModuleCodePage(codePage);
    ctl().SetModuleSelected(selected);
    ctl().EndAccess();
    return p;
  }
  static std::vector<std::string> Captions(const std::vector<TPopEntry>& entries) {
    std::vector<std::string> out;
    for (const TPopEntry& e : entries) out.push_back(e.caption);
    return out;
  }
};

TEST(PopView, TheTableByViewAndTheOverridesOfStepsTwoToSeven) {
  const struct {
    const char* name;
    TPopViewFacts facts;
    std::vector<TPopItem> shown, hidden, checked;
    bool notesBar;
  } cases[] = {
      {"passage, every attribute, themes",
       {pcPassage, true, 1 | 8 | 16, false, true, 1 | 4, false, false, 0},
       {pmStrongs, pmFootnotes, pmVariants, pmThemes, pmCopy, pmCopyAppend, pmNextBook, pmParagraphMode, pmAnnotate},
       {pmUser, pmWordWrap, pmSearch, pmPaste, pmMaximizeRestore, pmReadContinuously, pmWordCount, pmLibrary},
       {pmStrongs, pmVariants},
       true},
      {"passage without attributes or themes",
       {pcPassage, true, 0, false, false, 7, false, false, 0},
       {pmVrsn, pmAltVrsn},
       {pmStrongs, pmFootnotes, pmVariants, pmThemes},
       {pmStrongs, pmFootnotes, pmVariants},
       true},
      {"a code page loses the plain copies",
       {pcXref, true, 1, true, true, 0, false, false, 0},
       {pmCopyRTF, pmCopyWindow, pmReadContinuously, pmWordCount},
       {pmCopy, pmCopyAppend, pmNextBook, pmBookMark},
       {},
       true},
      {"search over a topic module: no version items",
       {pcSearch, false, 1 | 8 | 16, false, true, 0, false, false, 4},
       {pmReadContinuously, pmThemes, pmVerseList, pmRotateCarousel},
       {pmVrsn, pmAltVrsn, pmStrongs, pmFootnotes, pmVariants},
       {},
       true},
      {"note window on notes: word wrap ticked, no separator",
       {pcNotes, false, 0, true, true, 0, true, true, 6},
       {pmContext, pmUser, pmWordWrap, pmCopy, pmSearch},
       {pmThemes, pmVrsn, pmLibrary, pmPronounceWord},
       {pmWordWrap},
       false},
      {"topic window",
       {pcTopics, false, 0, false, false, 0, false, true, 4},
       {pmLibrary, pmBookMark},
       {pmNote, pmRotateCarousel, pmSyncScroll, pmVerseList},
       {},
       false},
      {"lexicon window",
       {pcLexicon, false, 0, false, false, 0, false, true, 2},
       {pmPronounceWord, pmNote, pmRotateCarousel},
       {pmContext, pmLibrary},
       {},
       false},
      {"a non-standard Bible loses versions, carousel and lists",
       {pcPassage, true, 1, false, true, 0, false, false, 1},
       {pmStrongs, pmThemes},
       {pmVrsn, pmAltVrsn, pmRotateCarousel, pmVerseList, pmNote, pmXrefs},
       {},
       true},
      {"a Koran keeps its versions but loses lists",
       {pcPassage, true, 1, false, true, 0, false, false, 14},
       {pmVrsn, pmAltVrsn, pmRotateCarousel},
       {pmVerseList, pmNote, pmXrefs},
       {},
       true},
  };
  for (const auto& c : cases) {
    const TPopViewItems r = PopViewItems(c.facts);
    for (TPopItem i : c.shown) EXPECT_TRUE(r.items[i].visible) << c.name << ": " << PopItemNames()[i];
    for (TPopItem i : c.hidden) EXPECT_FALSE(r.items[i].visible) << c.name << ": " << PopItemNames()[i];
    for (int i = 0; i < kPopItems; ++i) {
      const bool want = std::find(c.checked.begin(), c.checked.end(), i) != c.checked.end();
      EXPECT_EQ(r.items[static_cast<std::size_t>(i)].checked, want) << c.name << ": " << PopItemNames()[i];
    }
    EXPECT_EQ(r.notesBar, c.notesBar) << c.name;
  }
  EXPECT_EQ(PopColumn(0, 5), pcXref);
  EXPECT_EQ(PopColumn(3, 1), pcLexicon);
  EXPECT_EQ(PopColumn(3, 4), pcNotes);
  EXPECT_EQ(PopColumn(4, 3), -1);
  for (std::uint8_t code : {0, 6, 21}) EXPECT_TRUE(PopXrefsAllowed(code));
  for (std::uint8_t code : {1, 11, 14}) EXPECT_FALSE(PopXrefsAllowed(code));
}

TEST(PopRtnsKeys, DigitKeysByTableAndTheKeysThatOpenAMenu) {
  InitialPopRtns();
  EXPECT_EQ(gPopShortCuts[7][pkCtrlShift], "Ctrl+Shift+7");
  EXPECT_EQ(PopShortCut(pkAlt, 0), "Alt+0");
  EXPECT_EQ(PopShortCut(pkShift, 9), "Shift+9");
  EXPECT_EQ(PopShortCut(pkShift, 10), "");
  // Bookmarks leave out 3: nine keys.
  std::vector<std::string> marks;
  for (int n = 0; n < 11; ++n) marks.push_back(PopShortCut(pkCtrlAlt, n));
  EXPECT_EQ(marks, (std::vector<std::string>{"Ctrl+Alt+0", "Ctrl+Alt+1", "Ctrl+Alt+2", "Ctrl+Alt+4", "Ctrl+Alt+5",
                                             "Ctrl+Alt+6", "Ctrl+Alt+7", "Ctrl+Alt+8", "Ctrl+Alt+9", "", ""}));
  const struct {
    int key, modifiers;
    bool opens;
  } keys[] = {{121, kPopShift, true},          {121, kPopShift | kPopCtrl, false}, {121, 0, false},
              {121, kPopShift | kPopAlt, false}, {93, 0, true},                    {93, kPopCtrl, true},
              {93, kPopShift | kPopAlt, true},   {120, kPopShift, false}};
  for (const auto& k : keys) EXPECT_EQ(PopShiftF10Key(k.key, k.modifiers), k.opens) << k.key << " " << k.modifiers;
}

TEST(PopRtnsGroups, CodePagesAndModuleCodesMakeGroupsThatGoTogether) {
  const struct {
    std::uint8_t codePage, code;
    int group;
  } groups[] = {{0, 0, 0}, {0, 1, 9}, {2, 1, 9}, {0, 11, 8}, {0, 14, 12}, {3, 0, 0}, {4, 14, 0},
                {5, 0, 0}, {10, 0, 0}, {7, 0, 7}, {11, 0, 11}, {12, 0, 12}, {8, 11, 8}};
  for (const auto& g : groups) EXPECT_EQ(PopVrsnGroup(g.codePage, g.code), g.group) << int(g.codePage) << "/" << int(g.code);
  EXPECT_TRUE(PopGroupsCompatible(0, 7));
  EXPECT_TRUE(PopGroupsCompatible(10, 11));
  EXPECT_TRUE(PopGroupsCompatible(8, 8));
  EXPECT_TRUE(PopGroupsCompatible(12, 12));
  EXPECT_FALSE(PopGroupsCompatible(9, 9));
  EXPECT_FALSE(PopGroupsCompatible(8, 0));
  EXPECT_FALSE(PopGroupsCompatible(12, 8));
  EXPECT_FALSE(PopGroupsCompatible(0, 9));
}

TEST_F(PopRtns, CheckVersionByCodePageModuleCodeAndSelection) {
  const TNotePtr greek = Version("GrkNT", 0, 7);
  const TNotePtr koran1 = Version("Koran1", 14, 0);
  const TNotePtr koran2 = Version("Koran2", 14, 0);
  const TNotePtr apoc = Version("Apoc", 11, 0);
  const TNotePtr odd = Version("Odd", 1, 0);
  const TNotePtr off = Version("Off", 0, 0, false);
  const struct {
    TNotePtr a, b;
    bool ok;
  } pairs[] = {{kjv, greek, true}, {greek, kjv, true}, {kjv, kjv, false},   {kjv, -1, false},
               {-1, kjv, false},   {koran1, koran2, true}, {koran1, kjv, false}, {apoc, kjv, false},
               {apoc, apoc, false}, {odd, kjv, false},  {kjv, odd, false},   {kjv, off, false},
               {off, kjv, false},  {kjv, 999, false}};
  for (const auto& p : pairs) EXPECT_EQ(PopCheckVersion(p.a, p.b), p.ok) << p.a << " " << p.b;
  EXPECT_EQ(PopAltVrsnCheck(kjv, greek), PopCheckVersion(greek, kjv));
}

TEST_F(PopRtns, VersionEntriesSkipWhatCannotBeSelectedAndMarkTheDefault) {
  const TNotePtr greek = Version("GrkNT", 0, 7);
  Version("Off", 0, 0, false);
  const TNotePtr koran = Version("Koran1", 14, 0);
  const TNotePtr koran2 = Version("Koran2", 14, 0);
  const TNotePtr late = Version("Late", 0, 0);
  AddWindowTabModule("Late", false);
  AddWindowTabModule("GrkNT", false);

  // The window shows KJV: its own version is never listed; the unselectable one is passed over
  // and the later version still comes.
  std::vector<TPopEntry> v = PopVersionEntries(late, false, {}, kjv);
  ASSERT_EQ(Captions(v), (std::vector<std::string>{"GrkNT - GrkNT Title", "Late - Late Title"}));
  EXPECT_EQ(v[0].tag, 0);
  EXPECT_EQ(v[1].tag, 1);
  EXPECT_EQ(v[0].shortCut, "Shift+0");
  EXPECT_EQ(v[1].shortCut, "Shift+1");
  EXPECT_FALSE(v[0].isDefault);
  EXPECT_TRUE(v[1].isDefault && v[1].checked);

  // The default version is not listed in a window showing it.
  v = PopVersionEntries(kjv, false, {}, kjv);
  for (const TPopEntry& e : v) EXPECT_FALSE(e.isDefault);

  // Alternates: checked by the window's list, Alt keys only for window-tab modules.
  v = PopVersionEntries(kjv, true, {late}, kjv);
  ASSERT_EQ(v.size(), 2u);
  EXPECT_FALSE(v[0].checked);
  EXPECT_TRUE(v[1].checked);
  EXPECT_EQ(v[1].shortCut, "Alt+1");

  // A Koran window lists only the other Koran.
  v = PopVersionEntries(kjv, false, {}, koran);
  EXPECT_EQ(Captions(v), std::vector<std::string>{"Koran2 - Koran2 Title"});
  EXPECT_EQ(v[0].shortCut, "") << "not a window-tab module";
  (void)greek;
  (void)koran2;
}

TEST_F(PopRtns, NoteEntriesCheckedByTheirNotesAndTheDefaultModule) {
  // Lexicons: checked by the module's map; the default entry ticked when there is no verse.
  ASSERT_TRUE(ctl().FindModuleType(0, Pointer("Greek")));
  std::string map = ctl().GetModuleIndexPath();
  ctl().EndAccess();
  if (map.rfind("&ud", 0) == 0) map = userData + map.substr(4);
  { std::ofstream(map, std::ios::binary) << std::string(1000, '\0'); }
  ASSERT_TRUE(NoteMSet(0, Pointer("Greek"), 3056, false)) << map;
  ctl().SetModuleDefault(1, Pointer("Hebrew"));
  std::vector<TPopEntry> lex = PopNoteEntries(1, 430);
  auto heb = std::find_if(lex.begin(), lex.end(), [](const TPopEntry& e) { return e.caption.rfind("Hebrew -", 0) == 0; });
  ASSERT_NE(heb, lex.end());
  EXPECT_FALSE(heb->checked) << "the map has no entry 430";
  EXPECT_TRUE(heb->isDefault);
  lex = PopNoteEntries(1, 0);
  heb = std::find_if(lex.begin(), lex.end(), [](const TPopEntry& e) { return e.caption.rfind("Hebrew -", 0) == 0; });
  ASSERT_NE(heb, lex.end());
  EXPECT_TRUE(heb->checked) << "the default is ticked without a verse";
  const std::vector<TPopEntry> g = PopNoteEntries(0, 3056);
  auto greek = std::find_if(g.begin(), g.end(), [](const TPopEntry& e) { return e.caption.rfind("Greek -", 0) == 0; });
  ASSERT_NE(greek, g.end());
  EXPECT_TRUE(greek->checked) << "the map holds entry 3056";

  // An unselected module is left out and the tags stay in list order.
  const TNotePtr hebrew = Pointer("Hebrew");
  ASSERT_TRUE(ctl().FindModuleType(1, hebrew));
  ctl().SetModuleSelected(false);
  ctl().EndAccess();
  for (const TPopEntry& e : PopNoteEntries(1, 430)) EXPECT_NE(e.caption.rfind("Hebrew -", 0), 0u);
  const std::vector<TPopEntry> t = PopNoteEntries(2, 0);
  for (std::size_t i = 0; i < t.size(); ++i) EXPECT_EQ(t[i].tag, static_cast<int>(i));
}

TEST_F(PopRtns, BookMarkAndHistoryEntries) {
  TStringList marks;
  for (int i = 0; i < 11; ++i) {
    marks.push_back("\"Mark" + std::to_string(i) + "\" KJV " + std::to_string(i + 1) + " SelStart=0 ");
    if (i == 2) marks.push_back("\"Gone\" NoSuchModule 1 SelStart=0 ");
  }
  const std::vector<TPopEntry> b = PopBookMarkEntries(marks);
  ASSERT_EQ(b.size(), 11u);
  EXPECT_EQ(b[0].caption, "Mark0");
  EXPECT_EQ(b[3].caption, "Mark3");
  EXPECT_EQ(b[3].tag, 4) << "the tag is the bookmark's own position";
  EXPECT_EQ(b[3].shortCut, "Ctrl+Alt+4");
  EXPECT_EQ(b[8].shortCut, "Ctrl+Alt+9");
  EXPECT_EQ(b[9].shortCut, "");
  EXPECT_EQ(b[10].shortCut, "");

  std::vector<TState> stack(4);
  stack[0].CaptionText = "Oldest";
  stack[2].CaptionText = "Middle";
  stack[3].CaptionText = "Newest";
  const std::vector<TPopEntry> h = PopWindowListEntries(stack);
  ASSERT_EQ(Captions(h), (std::vector<std::string>{"Newest", "Middle", "Oldest"}));
  EXPECT_EQ(h[0].tag, 3);
  EXPECT_EQ(h[1].tag, 2);
  EXPECT_EQ(h[2].tag, 0);
  EXPECT_EQ(h[2].shortCut, "Ctrl+Shift+2");
}

TEST_F(PopRtns, TheModuleOfACaptionWithAndWithoutHotKeyMarks) {
  std::string abr;
  EXPECT_TRUE(PopNoteName("Greek - Greek Lexicon", abr));
  EXPECT_EQ(abr, "Greek");
  EXPECT_TRUE(PopNoteName("&Hebrew - Hebrew Lexicon", abr));
  EXPECT_EQ(abr, "Hebrew");
  EXPECT_EQ(PopNotePtr("K&JV - King James"), kjv);
  gStartupLogList.clear();
  EXPECT_FALSE(PopNoteName("Nothing - here", abr));
  EXPECT_EQ(abr, "");
  EXPECT_EQ(PopNotePtr("Nothing - here"), -1);
  bool logged = false;
  for (const std::string& line : gStartupLogList)
    logged |= line.find("Poprtns:PopNoteName - Module Abbreviation Invalid: <Nothing - here> <Nothing>") !=
              std::string::npos;
  EXPECT_TRUE(logged);

  const TNotePtr late = Version("Late", 0, 0);
  const std::vector<TPopListed> items = {{"KJV - x", true}, {"&Late - y", true}, {"Late - z", false}};
  EXPECT_EQ(PopLookup(late, items), 1);
  EXPECT_EQ(PopLookup(999, items), -1);
  EXPECT_EQ(PopLookups({kjv, late}, items), 1);
  EXPECT_EQ(PopLookups({late, 999}, items), -1);
  EXPECT_EQ(PopLookups({}, items), -1);
}

}  // namespace
