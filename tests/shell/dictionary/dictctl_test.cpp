// labels: unit shell dictionaries automation
// The dictionary view routines: paging keys and the wheel over a long word list, the entry
// jump (sorted: nearest place, unsorted: substring), the scroll bar's page events and thumb,
// a list unloaded under the view, and DictionaryExec over a sandbox library with a recording
// window manager: headings passed over, see-also, topic entries, sound items, nested lists.
#include "shell/dictionary/dictctl.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/catalogue/biblectl.h"
#include "engine/links/dictionary.h"
#include "engine/links/mediahooks.h"
#include "shell/documents/childwin.h"
#include "foundation/common.h"
#include "shell/mainwindow/keyrtns.h"
#include "support/librarysandbox.h"

namespace {

// A word list loaded by hand: "word00" .. "wordNN", entry numbers 1.., sorted or not.
void LoadWords(const std::string& key, int count, bool sorted) {
  TLoadedDictionary loaded;
  loaded.Line = key + (sorted ? "\\$" : "\\U");
  for (int i = 0; i < count; ++i) {
    loaded.Items.Add("word" + std::string(i < 10 ? "0" : "") + std::to_string(i));
    SetItemNumber(loaded.Items, i, i + 1);
  }
  LoadedDictionaries->push_back(std::move(loaded));
}

class DictionaryKeys : public ::testing::Test {
 protected:
  TDictCtl& r = DictCtlRoutines();
  TDictionary view;
  void SetUp() override {
    ResetDictionaries();
    LoadWords("0 Words ", 30, true);
    view.DictionaryKey = "0 Words ";
    view.WindowSize = 10;
    view.IsSorted = true;
    DictionaryItems(view);
    view.DisplayList = *view.ItemList;
    r.DictionaryLoad(2, 0, 0, view, 0);
  }
  void TearDown() override {
    ResetDictionaries();
    ResetDictionaryView();
  }
  int Selected() const { return view.ItemsBox.ItemIndex + view.WindowTop; }
};

TEST_F(DictionaryKeys, KeysMoveWindowAndSelection) {
  ASSERT_EQ(view.ItemsBox.Items.size(), 11u);  // one window: WindowSize + 1 rows
  const struct {
    int key, top, selected;
  } steps[] = {
      {kKeyUp, 0, 0},         // Up on item 0 stays
      {kKeyDown, 1, 1},       {kKeyDown, 2, 2},     {kKeyPageDown, 12, 12}, {kKeyPageDown, 22, 22},
      {kKeyPageDown, 29, 29},  // the last window stops on the last item
      {kKeyDown, 29, 29},     {kKeyPageUp, 19, 19}, {kKeyUp, 18, 18},       {kKeyPageUp, 8, 8},
      {kKeyPageUp, 0, 0},
  };
  for (const auto& s : steps) {
    EXPECT_TRUE(r.DictionaryItemsKeyDownRtn(2, 0, s.key, view)) << s.key;
    EXPECT_EQ(view.WindowTop, s.top) << s.key;
    EXPECT_EQ(Selected(), s.selected) << s.key;
    EXPECT_EQ(view.CurrentItem, s.selected);
    EXPECT_EQ(view.ScrollBar.Position, s.selected);
    EXPECT_LE(view.ItemsBox.Items.size(), 11u);
  }
  EXPECT_EQ(view.ScrollBar.Max, 29);
  EXPECT_FALSE(r.DictionaryItemsKeyDownRtn(2, 0, 13, view));  // other keys pass on

  // The wheel: a turn towards the user is Down, away Up; always handled.
  EXPECT_TRUE(r.DictionaryMouseWheel(2, 0, view, -120));
  EXPECT_EQ(Selected(), 1);
  EXPECT_TRUE(r.DictionaryMouseWheel(2, 0, view, 120));
  EXPECT_EQ(Selected(), 0);
}

TEST_F(DictionaryKeys, ScrollBarPagesThroughPostedKeysAndThumb) {
  std::vector<std::function<void()>> queued;
  DictionaryPostedCall() = [&](std::function<void()> call) { queued.push_back(std::move(call)); };
  r.DictionaryScrollBarScrollRtn(2, 0, view, 0, kScrollPageDown);
  EXPECT_TRUE(view.SkipScrollChange);
  ASSERT_EQ(queued.size(), 1u);
  EXPECT_EQ(view.WindowTop, 0);  // nothing moves before the posted key runs
  // The scroll bar's own change event that follows the page event does nothing.
  view.ScrollBar.Position = 10;
  r.DictionaryScrollBarChangeRtn(2, 0, view);
  EXPECT_FALSE(view.SkipScrollChange);
  EXPECT_EQ(view.WindowTop, 0);
  queued[0]();
  EXPECT_EQ(view.WindowTop, 10);
  EXPECT_EQ(Selected(), 10);

  // While a reload runs, scroll events are ignored.
  view.ScrollBusy = true;
  r.DictionaryScrollBarScrollRtn(2, 0, view, 0, kScrollPageUp);
  EXPECT_EQ(queued.size(), 1u);
  view.ScrollBusy = false;

  // The end of a thumb drag reloads with the item at the position on top.
  r.DictionaryScrollBarScrollRtn(2, 0, view, 25, kScrollThumbPosition);
  EXPECT_EQ(view.WindowTop, 25);
  EXPECT_EQ(Selected(), 25);
  EXPECT_EQ(view.ItemsBox.Items.size(), 5u);  // 25 .. 29
  // A change to the position already shown does nothing.
  view.ItemsBox.ItemIndex = 3;
  r.DictionaryScrollBarChangeRtn(2, 0, view);
  EXPECT_EQ(view.ItemsBox.ItemIndex, 3);
}

TEST_F(DictionaryKeys, EntryJumpSortedAndUnsorted) {
  // Sorted: the place of the word, or the nearest place when it is missing.
  EXPECT_EQ(LocateString(2, 0, view.DisplayList.Strings(), "word125"), -13);
  EXPECT_EQ(r.DictionaryEntryChangeRtn(2, 0, "word12", view), 12);
  EXPECT_EQ(view.WindowTop, 12);
  EXPECT_EQ(Selected(), 12);
  EXPECT_EQ(r.DictionaryEntryChangeRtn(2, 0, "word125", view), 13);
  EXPECT_EQ(view.WindowTop, 13);
  EXPECT_EQ(r.DictionaryEntryChangeRtn(2, -1, "word12", view), -1);  // no dictionary chosen

  // Unsorted: the first item holding the text, without case; none keeps the window.
  LoadWords("0 Mixed ", 30, false);
  view.DictionaryKey = "0 Mixed ";
  view.IsSorted = false;
  DictionaryItems(view);
  view.DisplayList = *view.ItemList;
  r.DictionaryLoad(2, 0, 4, view, 4);
  EXPECT_EQ(r.DictionaryEntryChangeRtn(2, 0, "RD2", view), 20);
  EXPECT_EQ(view.WindowTop, 20);
  EXPECT_EQ(r.DictionaryEntryChangeRtn(2, 0, "absent", view), -1);
  EXPECT_EQ(view.WindowTop, 20);
}

TEST_F(DictionaryKeys, ListUnloadedUnderTheViewLeavesItEmpty) {
  UnLoadDictionary("Words", 0);
  EXPECT_FALSE(r.DictionaryItemsKeyDownRtn(2, 0, kKeyDown, view));
  EXPECT_EQ(view.ItemList, nullptr);
  EXPECT_TRUE(DictionaryEmpty(view));
  EXPECT_TRUE(view.ItemsBox.Items.empty());
  EXPECT_EQ(r.DictionaryEntryChangeRtn(2, 0, "word1", view), -1);
  TInt note = 0;
  r.DictionaryExec(2, 0, note, view);  // nothing to open, nothing read
}

TEST(DictionaryHistory, KeyboardListsHistoryFive) {
  InitialKeyRtns();
  KeyPush("first", kDictionaryHistory);
  KeyPush("second", kDictionaryHistory);
  EXPECT_EQ(LoadDictionaryKeyboard(), (TStringList{"second", "first"}));
  EXPECT_EQ(KeyPop(kDictionaryHistory), "second");  // the cursors were reset
  InitialKeyRtns();
}

// ---- DictionaryExec over the sandbox library ----------------------------------------------

class RecordingWindows : public TChildWindows {
 public:
  std::vector<std::string> calls;
  bool TB_Note(const std::string&, TNoteType noteType, TNotePtr notePtr, TInt entry, const std::string& position,
               bool fromDictionary) override {
    calls.push_back("note " + std::to_string(noteType) + " " + std::to_string(notePtr) + " " + std::to_string(entry) +
                    " <" + position + ">" + (fromDictionary ? " dict" : ""));
    return true;
  }
  void TB_Xref(const TVerseListArray& verses, TNotePtr version, TInt, std::uint8_t, const TAltVersion&, bool,
               bool) override {
    calls.push_back("xref " + std::to_string(version) + " " + std::to_string(verses.size() > 1 ? verses[1] : -1));
  }
  void TB_Image(const std::string&, TNotePtr notePtr, TInt number, TNoteType, TNotePtr, bool) override {
    calls.push_back("image " + std::to_string(notePtr) + " " + std::to_string(number));
  }
};

class RecordingForm : public TDictionaryForm {
 public:
  std::vector<std::string> calls;
  void SetOKEnabled(bool on) override { calls.push_back(on ? "ok on" : "ok off"); }
  void DictionariesClick() override { calls.push_back("dictionaries"); }
  void FormStack() override { calls.push_back("stack"); }
  void HideForm() override { calls.push_back("hide"); }
  void ShowFormAgain() override { calls.push_back("show"); }
  void CloseForm() override { calls.push_back("close"); }
};

class DictionaryExecTest : public vrntest::LibrarySandbox {
 protected:
  RecordingWindows windows;
  RecordingForm form;
  TDictCtl& r = DictCtlRoutines();
  TDictionary view;
  std::vector<std::string> played;

  void SetUp() override {
    LibrarySandbox::SetUp();
    AddStandardModules();
    AddTextModule({"Nested", 8, "Nested Words", "Smith", {200}, 0, 0,
                   {{0,
                     {"$Index", "$Index 1 Topics", "$Index 2 Nested", "Letters", "==> grace", "00001 Abraham",
                      "200007 more words", "100006 hope", "100005 mercy @@ psalm.wav", "100005 plain @@ \"a b.txt\" x"}},
                    {7, {"$Index", "00001 inner word"}}}});
    SetChildWindows(&windows);
    MediaHooks().AsyncSoundPlayer = [this](const std::string& path) {
      played.push_back(path);
      return true;
    };
    view.WindowSize = 20;
  }
  void TearDown() override {
    SetChildWindows(nullptr);
    ResetMediaHooks();
    ResetDictionaryView();
    LibrarySandbox::TearDown();
  }
  TInt Show(const std::string& abr) {
    TNoteType type = 12;
    r.ShowDictionary(type, Pointer(abr), view);
    const auto at = std::find_if(view.ModulesBox.Items.begin(), view.ModulesBox.Items.end(),
                                 [&](const std::string& l) { return l.rfind(abr + " ", 0) == 0; });
    view.ModulesBox.ItemIndex = static_cast<int>(at - view.ModulesBox.Items.begin());
    TInt note = -1;
    EXPECT_GE(r.ShowDictionaryForModule(type, Pointer(abr), abr, view, note), 0) << abr;
    return note;
  }
  void Select(int item) {
    r.DictionaryLoad(2, Pointer("Nested"), item, view, item);
  }
};

TEST_F(DictionaryExecTest, ShowDictionaryListsSelectedDictionaries) {
  TNoteType type = 12;
  r.ShowDictionary(type, Pointer("Dict2"), view);
  EXPECT_EQ(type, 2);
  std::vector<std::string> abrs;
  for (const std::string& line : view.ModulesBox.Items) abrs.push_back(line.substr(0, line.find(' ')));
  for (const char* abr : {"Dict1", "Dict2", "OldDict", "GrkDict", "Nested"})
    EXPECT_NE(std::find(abrs.begin(), abrs.end(), abr), abrs.end()) << abr;
  EXPECT_EQ(std::find(abrs.begin(), abrs.end(), "Topics"), abrs.end());  // a topic module is no dictionary
  ASSERT_GE(view.ModulesBox.ItemIndex, 0);
  EXPECT_EQ(view.ModulesBox.Items[static_cast<std::size_t>(view.ModulesBox.ItemIndex)].rfind("Dict2 ", 0), 0u);
}

TEST_F(DictionaryExecTest, ItemsOpenByKind) {
  TInt note = Show("Nested");
  ASSERT_EQ(view.DisplayList.Count(), 7);
  EXPECT_EQ(view.DisplayList[5], "mercy");  // the display copy is cut before " @@ "
  const TNotePtr topics = Pointer("Topics"), nested = Pointer("Nested");

  // A heading passes to the first entry below it (a see-also line counts as an item).
  Select(0);
  view.EntryText.clear();
  r.DictionaryExecForm(2, nested, note, view, &form);
  EXPECT_EQ(view.EntryText, "grace");
  // Unsorted: the first item holding the text, here the see-also line itself; nothing opens.
  EXPECT_EQ(form.calls, (std::vector<std::string>{"ok on"}));
  EXPECT_EQ(view.WindowTop, 1);
  EXPECT_TRUE(windows.calls.empty());

  // A topic entry of a member opens a note window and closes the form.
  form.calls.clear();
  Select(4);
  view.EntryText = "hop";
  r.DictionaryExecForm(2, nested, note, view, &form);
  EXPECT_EQ(windows.calls, (std::vector<std::string>{"note 2 " + std::to_string(topics) + " 6 <> dict"}));
  EXPECT_EQ(form.calls, (std::vector<std::string>{"close"}));
  EXPECT_EQ(KeyGet(kDictionaryHistory), "hop");  // remembered with a form

  // A sound file of the dictionary plays; the form hides, comes back and stays.
  windows.calls.clear();
  form.calls.clear();
  Select(5);
  r.DictionaryExecForm(2, nested, note, view, &form);
  EXPECT_EQ(form.calls, (std::vector<std::string>{"hide", "show"}));
  EXPECT_TRUE(windows.calls.empty());

  // A quoted target: its first token is the text to position at.
  form.calls.clear();
  Select(6);
  r.DictionaryExec(2, nested, note, view);  // the Quick Study panel: no form
  EXPECT_EQ(windows.calls, (std::vector<std::string>{"note 2 " + std::to_string(topics) + " 5 <a b.txt>"}));
  EXPECT_TRUE(form.calls.empty());
}

TEST_F(DictionaryExecTest, NestedWordListWithFormOnly) {
  TInt note = Show("Nested");
  const TNotePtr nested = Pointer("Nested");
  Select(3);  // "more words": member 2 (Nested itself) entry 7, a word list
  r.DictionaryExecForm(2, nested, note, view, &form);
  EXPECT_EQ(form.calls, (std::vector<std::string>{"dictionaries", "stack"}));
  EXPECT_EQ(note, 7);
  ASSERT_EQ(view.ModulesBox.Items.size(), 1u);
  EXPECT_EQ(view.ModulesBox.Items[0].rfind("Nested ", 0), 0u);
  EXPECT_TRUE(windows.calls.empty());

  // Without a form (the panel) the same item opens as a note.
  TInt panelNote = Show("Nested");
  Select(3);
  r.DictionaryExec(2, nested, panelNote, view);
  EXPECT_EQ(windows.calls, (std::vector<std::string>{"note 2 " + std::to_string(nested) + " 7 <>"}));
}

TEST_F(DictionaryExecTest, PlainEntryOfTheDictionaryIsNoNestedList) {
  TInt note = Show("Dict1");
  // "Abraham" (entry 1 of Dict1 itself) is a plain note: it opens, it is not loaded as a list.
  r.DictionaryLoad(2, Pointer("Dict1"), 0, view, 0);
  const std::size_t loaded = LoadedDictionaries->size();
  r.DictionaryExecForm(2, Pointer("Dict1"), note, view, &form);
  EXPECT_EQ(windows.calls, (std::vector<std::string>{"note 2 " + std::to_string(Pointer("Dict1")) + " 1 <> dict"}));
  EXPECT_EQ(LoadedDictionaries->size(), loaded);
}

}  // namespace
