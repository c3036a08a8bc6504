// labels: unit notesio
// The note-set selection over the sandbox catalogue (KJV, a second and a combined version, an
// installation entry, the annotation module, the standard topic, lexicon and notes modules):
// which tabs show and how tab and kind map, what each tab lists, and what leaving a tab
// saves per kind (selected flags, defaults and default notes, the main and alternate
// versions, the search range, the window-tab list), message 328, and Exit saving the tab
// before the windows follow.
#include "study/notes/setnotes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "engine/catalogue/biblectl.h"
#include "foundation/messages/msgs.h"
#include "foundation/vrntypes.h"
#include "foundation/config/windowtabs.h"
#include "study/search/searchhooks.h"
#include "study/links/shellhooks.h"
#include "support/librarysandbox.h"
#include "support/msgfixture.h"

namespace {

using namespace SetNotes;

// The shell's side: every call in order; at the window update, whether each version is
// still selected.
class Shell : public StudyShell::TShell {
 public:
  std::vector<std::string> calls;
  bool tabs = false;
  std::function<std::string()> atUpdate;
  void MdiUpdateChildren() override { calls.push_back("update " + (atUpdate ? atUpdate() : std::string())); }
  void OptSave() override { calls.push_back("save"); }
  void CreateNewDesktop() override { calls.push_back("desktop"); }
  void QuickStudyUpdateLibraries() override { calls.push_back("libraries"); }
  void QuickStudyUpdateDictionaries() override { calls.push_back("dictionaries"); }
  bool ShowTabs() override { return tabs; }
};

class Search : public Srch::TSearchShell {
 public:
  std::vector<std::pair<TNotePtr, std::string>> ranges;
  int status = 0;
  void SetRng(TNotePtr version, const std::string& text) override { ranges.emplace_back(version, text); }
  void StatusUpDt() override { ++status; }
};

class NoteSets : public vrntest::LibrarySandbox {
 protected:
  Shell shell;
  Search search;
  TNotePtr asv = -1, old = -1;

  void SetUp() override {
    LibrarySandbox::SetUp();
    ASSERT_EQ(LoadMessages(vrntest::StagedMessageFile()), 0) << "build program_files first";
    StudyShell::SetShell(&shell);
    Srch::SetSearchShell(&search);
    gAltVersions.clear();
    gWindowTabModules.clear();
    Select("KJV", true);
  }
  void TearDown() override {
    StudyShell::SetShell(nullptr);
    Srch::SetSearchShell(nullptr);
    gAltVersions.clear();
    gWindowTabModules.clear();
    LibrarySandbox::TearDown();
  }
  // The full catalogue: the standard modules, ASV, the combined OLD, an installation entry
  // and the annotation module.
  void AddAll() {
    AddStandardModules();
    ctl().SetModuleHandle(AddVersion("ASV"));
    asv = ctl().GetModuleNotePtr();
    ctl().EndAccess();
    ctl().SetModuleHandle(AddVersion("OLD"));
    old = ctl().GetModuleNotePtr();
    ctl().SetModuleIndex(1);
    ctl().EndAccess();
    AddEntry("&Setup", 0, 0, "Installation");
    AddTextModule({"SysMrk", 6, "Annotations", "", {}, 0, 0, {}});
    for (const char* v : {"KJV", "ASV", "OLD"}) Select(v, true);
    ctl().SetModuleDefault(5, kjv);
    // The dictionary is default note 0 of the topic type, the topics default note 1.
    ctl().AddDefaultNote(2, 0, "Dict1");
    ctl().AddDefaultNote(2, 1, "Topics");
    hooks.messages.shown.clear();  // the sandbox's category checks
  }
  bool Selected(const std::string& abr) {
    EXPECT_TRUE(ctl().FindModule(abr)) << abr;
    const bool on = ctl().GetModuleSelected();
    ctl().EndAccess();
    return on;
  }
  void Select(const std::string& abr, bool on) {
    ASSERT_TRUE(ctl().FindModule(abr)) << abr;
    ctl().SetModuleSelected(on);
    ctl().EndAccess();
  }
  static std::vector<std::string> Modules(const std::vector<TItem>& items) {
    std::vector<std::string> out;
    for (const TItem& i : items) out.push_back(TSelectNotesModel::ModuleOf(i.text) + (i.checked ? "+" : ""));
    return out;
  }
  static std::vector<std::string> Modules(const std::vector<std::string>& entries) {
    std::vector<std::string> out;
    for (const std::string& e : entries) out.push_back(TSelectNotesModel::ModuleOf(e));
    return out;
  }
  static int Row(const TSelectNotesModel& m, const std::string& abr) {
    for (std::size_t i = 0; i < m.Nts.size(); ++i)
      if (TSelectNotesModel::ModuleOf(m.Nts[i].text) == abr) return static_cast<int>(i);
    return -1;
  }
  static int DefaultRow(const TSelectNotesModel& m, const std::string& abr) {
    for (std::size_t i = 0; i < m.Defaults.size(); ++i)
      if (TSelectNotesModel::ModuleOf(m.Defaults[i]) == abr) return static_cast<int>(i);
    return -1;
  }
  std::vector<std::string> Shown() const {
    std::vector<std::string> texts;
    for (const vrntest::ShownMessage& m : hooks.messages.shown) texts.push_back(m.text);
    return texts;
  }
};

TEST_F(NoteSets, TabsShowForTheKindsThereAreAndMapBothWays) {
  // KJV alone: one tab.
  TSelectNotesModel one;
  one.FormShow();
  EXPECT_EQ(one.TabCaptions, (std::vector<std::string>{"Versions"}));
  EXPECT_EQ(one.Caption, "Selection Preferences - Versions");
  EXPECT_EQ(one.CmdSelectAll, "Select &All");
  EXPECT_EQ(Modules(one.Nts), (std::vector<std::string>{"KJV+"}));
  EXPECT_EQ(Modules(one.Defaults), (std::vector<std::string>{"KJV"}));
  EXPECT_EQ(one.DefaultSelected, 0);

  // A notes module and a Greek lexicon: the captions shift.
  AddTextModule({"VNotes", 6, "Verse Notes", "", {}, 0, 0, {}});
  AddTextModule({"Greek", 2, "Greek Lexicon", "", {}, 0, 0, {}});
  TSelectNotesModel some;
  some.FormShow();
  EXPECT_EQ(some.TabCaptions, (std::vector<std::string>{"Versions", "Notes", "Greek"}));
  const struct {
    int tab, kind;
  } tabs[] = {{0, kVersions}, {1, kNotes}, {2, kGreek}, {3, -1}, {-1, -1}};
  for (const auto& t : tabs) EXPECT_EQ(some.Map2TabIndex(t.tab), t.kind) << t.tab;
  const struct {
    int kind, tab;
  } kinds[] = {{kVersions, 0}, {kAlternate, 0}, {kNotes, 1}, {kGreek, 2}, {kHebrew, 0}, {kTabSelect, 0}};
  for (const auto& k : kinds) EXPECT_EQ(some.Map2IndexTab(k.kind), k.tab) << k.kind;

  // Everything, with module tabs shown: nine tabs in table order.
  AddAll();
  shell.tabs = true;
  TSelectNotesModel all;
  all.FormShow();
  EXPECT_EQ(all.TabCaptions, (std::vector<std::string>{"Versions", "Alternate", "Notes", "Topics/Books", "Library",
                                                       "Dictionaries", "Greek", "Hebrew", "Tab Select"}));
  for (int k = 0; k < kKinds; ++k) {
    EXPECT_EQ(all.Map2TabIndex(k), k);
    EXPECT_EQ(all.Map2IndexTab(k), k);
  }
}

TEST_F(NoteSets, EachTabListsItsModules) {
  AddAll();
  shell.tabs = true;
  Select("3Topic", false);
  gAltVersions = {asv};
  gWindowTabModules = {"VNotes", "KJV"};
  TSelectNotesModel m;
  m.FormShow();
  const struct {
    int kind;
    std::vector<std::string> listed, defaults;
    bool defaultShown;
  } tabs[] = {
      // The installation entry is a version here; the annotation module is on no tab.
      {kVersions, {"&Setup+", "ASV+", "KJV+", "OLD+"}, {"&Setup", "ASV", "KJV", "OLD"}, true},
      {kAlternate, {"&Setup", "ASV+", "KJV", "OLD"}, {}, false},
      {kNotes, {"VNotes+"}, {"VNotes"}, true},
      {kTopicsBooks, {"3Topic", "_Comp+", "Comp+", "Glossary+", "Topics+"}, {"3Topic", "_Comp", "Comp", "Glossary", "Topics"}, true},
      {kLibrary, {"MyLib+"}, {"MyLib"}, true},
      {kDictionaries, {"Dict1+", "Dict2+", "GrkDict+", "OldDict+"}, {"Dict1", "Dict2", "GrkDict", "OldDict"}, true},
      {kGreek, {"Greek+"}, {"Greek"}, true},
      {kHebrew, {"Hebrew+"}, {"Hebrew"}, true},
      // Added after the sorted load: versions, then notes modules, in catalogue order.
      {kTabSelect, {"KJV+", "ASV", "OLD", "VNotes+"}, {}, false},
  };
  for (const auto& t : tabs) {
    SCOPED_TRACE(t.kind);
    m.SelectItemChange(m.Map2IndexTab(t.kind));
    std::vector<std::string> listed = Modules(m.Nts);
    EXPECT_EQ(listed, t.listed);
    EXPECT_EQ(Modules(m.Defaults), t.defaults);
    EXPECT_EQ(m.DefaultShown, t.defaultShown);
    EXPECT_EQ(m.ExitEnabled(), true);
  }
}

TEST_F(NoteSets, LeavingTheVersionsTabSavesTheVersionsAndTheRange) {
  AddAll();
  gAltVersions = {asv, old};
  TSelectNotesModel m;
  m.FormShow();
  ASSERT_EQ(m.CurrentKind(), kVersions);
  // Untick ASV; OLD, a combined module (328), becomes the main version.
  m.SetChecked(Row(m, "ASV"), false);
  m.DefaultSelected = DefaultRow(m, "OLD");
  m.SelectItemChange(m.Map2IndexTab(kNotes));
  EXPECT_FALSE(Selected("ASV"));
  EXPECT_TRUE(Selected("OLD"));
  EXPECT_EQ(gMainVersion, old);
  EXPECT_EQ(ctl().GetModuleDefault(5), old);
  EXPECT_EQ(ctl().FindDefaultNote(5, 0), "OLD");
  // ASV is no longer selected, OLD is the main version: neither stays an alternate.
  EXPECT_TRUE(gAltVersions.empty());
  EXPECT_EQ(search.ranges, (std::vector<std::pair<TNotePtr, std::string>>{{old, "ge - re"}}));
  EXPECT_EQ(search.status, 1);
  EXPECT_EQ(shell.calls, (std::vector<std::string>{"save"}));
  std::string combined;
  ErrMsgRtn(kCombinedWarning, "OLD", combined);
  hooks.messages.shown.pop_back();
  EXPECT_EQ(Shown(), (std::vector<std::string>{combined}));

  // Back on Versions with no default entry: the main version stays, the range is reset.
  m.SelectItemChange(m.Map2IndexTab(kVersions));
  m.DefaultSelected = -1;
  m.SelectItemChange(m.Map2IndexTab(kNotes));
  EXPECT_EQ(gMainVersion, old);
  ASSERT_EQ(search.ranges.size(), 2u);
  EXPECT_EQ(search.ranges.back(), (std::pair<TNotePtr, std::string>{old, "ge - re"}));

  // A chosen default that was unticked is ticked again.
  m.SelectItemChange(m.Map2IndexTab(kVersions));
  m.SetChecked(Row(m, "KJV"), false);
  m.DefaultSelected = DefaultRow(m, "KJV");
  m.SelectItemChange(m.Map2IndexTab(kNotes));
  EXPECT_TRUE(Selected("KJV"));
  EXPECT_EQ(gMainVersion, kjv);
}

TEST_F(NoteSets, TheAlternateTabKeepsTheMainVersionOut) {
  AddAll();
  ctl().AddDefaultNote(5, 0, "KJV");
  ctl().AddDefaultNote(5, 1, "OLD");
  TSelectNotesModel m;
  m.FormShow();
  m.SelectItemChange(m.Map2IndexTab(kAlternate));
  ASSERT_EQ(m.CurrentKind(), kAlternate);
  m.SetChecked(Row(m, "KJV"), true);
  m.SetChecked(Row(m, "ASV"), true);
  m.SelectItemChange(m.Map2IndexTab(kNotes));
  EXPECT_EQ(gAltVersions, (std::vector<TNotePtr>{asv}));
  EXPECT_EQ(ctl().FindDefaultNote(5, 0), "KJV");
  EXPECT_EQ(ctl().FindDefaultNote(5, 1), "ASV");
  EXPECT_EQ(ctl().FindDefaultNote(5, 2), "");
  // The Alternate tab leaves the selected flags alone; ticking added to the window tabs.
  EXPECT_TRUE(Selected("OLD"));
  EXPECT_EQ(gWindowTabModules, (TStringList{"KJV", "ASV"}));
  // Only leaving Versions warned about OLD; the Alternate tab lists no combined module ticked.
  EXPECT_EQ(Shown().size(), 1u);
}

TEST_F(NoteSets, LeavingAModuleTabSavesItsDefault) {
  AddAll();
  Select("VNotes", false);
  TSelectNotesModel m;
  m.FormShow();
  const struct {
    int kind;
    std::string tick, chosen;
    TNoteType noteType;
    TInt defaultNote;  // -1: none is written
    std::vector<std::string> calls;
  } tabs[] = {
      {kNotes, "VNotes", "VNotes", 4, 0, {"save"}},
      {kTopicsBooks, "", "Glossary", 2, 1, {"save"}},
      {kGreek, "", "Greek", 0, 0, {"save"}},
      {kHebrew, "", "Hebrew", 1, 0, {"save"}},
      {kLibrary, "", "MyLib", 2, -1, {"libraries", "save"}},
      {kDictionaries, "", "Dict2", 2, 0, {"dictionaries", "save"}},
  };
  for (const auto& t : tabs) {
    SCOPED_TRACE(t.kind);
    m.SelectItemChange(m.Map2IndexTab(t.kind));
    shell.calls.clear();
    if (!t.tick.empty()) m.SetChecked(Row(m, t.tick), true);
    m.DefaultSelected = DefaultRow(m, t.chosen);
    m.SelectItemChange(m.Map2IndexTab(kVersions));
    EXPECT_EQ(shell.calls, t.calls);
    const TNotePtr p = Pointer(t.chosen);
    if (t.kind == kLibrary) {
      EXPECT_EQ(ctl().DefaultLibrary, p);
    } else if (t.kind == kDictionaries) {
      EXPECT_EQ(ctl().DefaultDictionary, p);
    } else {
      EXPECT_EQ(ctl().GetModuleDefault(t.noteType), p);
    }
    if (t.defaultNote >= 0) EXPECT_EQ(ctl().FindDefaultNote(t.noteType, t.defaultNote), t.chosen);
    EXPECT_TRUE(Selected(t.chosen));
  }
  // Ticking a notes module put it among the window tabs.
  EXPECT_EQ(gWindowTabModules, (TStringList{"VNotes"}));
  // Clear All on a tab unselects all of its modules, and only those.
  m.SelectItemChange(m.Map2IndexTab(kGreek));
  m.CheckAll(false);
  m.DefaultSelected = -1;
  m.SelectItemChange(m.Map2IndexTab(kVersions));
  EXPECT_FALSE(Selected("Greek"));
  EXPECT_TRUE(Selected("Hebrew"));
}

TEST_F(NoteSets, TheTabSelectTabReplacesTheWindowTabList) {
  AddAll();
  shell.tabs = true;
  gWindowTabModules = {"KJV", "Gone"};
  TSelectNotesModel m;
  m.FormShow();
  m.SelectItemChange(m.Map2IndexTab(kTabSelect));
  ASSERT_EQ(m.CurrentKind(), kTabSelect);
  m.SetChecked(Row(m, "KJV"), false);
  m.SetChecked(Row(m, "VNotes"), true);
  m.CmdExitClick();
  EXPECT_EQ(gWindowTabModules, (TStringList{"VNotes"}));
  // The flags stay as they were.
  EXPECT_TRUE(Selected("KJV"));
}

TEST_F(NoteSets, ExitSavesTheTabBeforeTheWindowsFollow) {
  AddAll();
  shell.atUpdate = [this] { return std::string(Selected("ASV") ? "ASV on" : "ASV off"); };
  TSelectNotesModel m;
  m.FormShow();
  m.SetChecked(Row(m, "ASV"), false);
  m.CmdExitClick();
  EXPECT_EQ(shell.calls, (std::vector<std::string>{"save", "update ASV off"}));
  EXPECT_FALSE(Selected("ASV"));
}

}  // namespace
