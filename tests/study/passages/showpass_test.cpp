// labels: unit study showpassage partdetails
// The Show Passage dialog's model without widgets, on a standard-versification KJV, a version
// of one book and one of three books: the first book list, book names by module code, the
// chapter and verse lists following the selection, typed references driving the lists, OK's
// range cut and history, the window reuse decision, the step-by-step states, and the mode
// actions' effect on the main window's flags.
#include <gtest/gtest.h>

#include "engine/catalogue/biblectl.h"
#include "engine/text/callayer.h"
#include "foundation/config/configur.h"
#include "foundation/vrntypes.h"
#include "study/links/shellhooks.h"
#include "study/passages/showpass.h"
#include "support/librarysandbox.h"
#include "support/studyrecorder.h"

namespace {

using ShowPass::TModel;

// A version of its own versification: books of the given verses per chapter.
reftest::FixtureModule SmallVersion(const std::vector<std::pair<std::string, std::vector<int>>>& books) {
  reftest::FixtureModule m;
  TDBControl& h = m.header;
  TVersionStd& v = h.VersionStd;
  v.ModuleCode = 1;
  int chapters = 0, verses = 0;
  for (const auto& b : books) {
    chapters += static_cast<int>(b.second.size());
    for (int n : b.second) verses += n;
  }
  v.NumberOfBooks = static_cast<int>(books.size());
  v.NumberOfChapters = chapters;
  v.NumberOfVerses = verses;
  v.FirstNTVerse = 1;
  h.VersionInit();
  int verse = 1, chapter = 1;
  for (std::size_t b = 0; b < books.size(); ++b) {
    h.SetBooks(static_cast<TInt>(b), books[b].first);
    h.SetBookAbr(static_cast<TInt>(b), books[b].first.substr(0, 3));
    h.SetBookIndex(static_cast<TInt>(b), verse);
    h.SetBookChapterIndex(static_cast<TInt>(b), chapter);
    for (int n : books[b].second) {
      h.SetVersesPerChapter(chapter++, n);
      verse += n;
    }
  }
  h.SetBookIndex(static_cast<TInt>(books.size()), verse);
  h.SetBookChapterIndex(static_cast<TInt>(books.size()), chapter);
  for (int i = 1; i < verse; ++i) m.verses.push_back({257 + i % 37});
  return m;
}

class ShowPassModel : public vrntest::LibrarySandbox {
 protected:
  vrntest::StudyRecorder shell;
  TNotePtr oneBook = -1, threeBooks = -1, vnotes = -1, mine = -1;

  void SetUp() override {
    LibrarySandbox::SetUp();
    AddStandardModules();
    mine = AddTextModule({"MyNotes", 6, "My Notes", "Me", {100}, 0, 0, {{1, {"mine"}}}});
    vnotes = Pointer("VNotes");
    for (const auto& [name, books] :
         std::vector<std::pair<std::string, std::vector<std::pair<std::string, std::vector<int>>>>>{
             {"Solo", {{"Wisdom", {4, 3, 5}}}},
             {"Trio", {{"Alpha", {3, 2}}, {"Beta", {4}}, {"Gamma", {2, 2, 2}}}}}) {
      const std::string folder = sandbox.Dir("modules/" + name);
      ASSERT_TRUE(vrntest::modbytes::WriteFolder(folder, SmallVersion(books).Files()));
      Add(name, 1, folder, 1);
    }
    oneBook = Pointer("Solo");
    threeBooks = Pointer("Trio");
    for (TInt h = 0; h < gBibleCtl->Count; ++h) gBibleCtl->States[h].ModuleSelected = true;
    TMessageBodies bodies = SandboxMessageBodies();
    bodies[25] = {"Styles", "&Plain", "&Step-by-Step"};
    bodies[264] = {"View Passage", "&Reference:", "&New window", "&Book", "&Chapter", "&Verse", "&Version:",
                   "&Read Me", "&Associated"};
    bodies[263] = {"View Note", "&Reference:", "&New window", "&Book", "&Chapter", "&Verse", "&Notes:", "&Read Me",
                   "&Associated"};
    bodies[179] = {"Save As Note", "&Reference:", "&Append", "&Book", "&Chapter", "&Verse", "&Notes:"};
    bodies[178] = {"Edit Note", "&Reference:", "&New window", "&Book", "&Chapter", "&Verse", "&Notes:"};
    bodies[82] = {"Invalid Range", "%1 is no range."};
    bodies[94] = {"Invalid Reference", "%1 is no verse."};
    bodies[87] = {"Invalid Note", "%1 is no note's verse."};
    LoadSandboxMessages(bodies);
    StudyShell::SetShell(&shell);
    gConfigScreenReader = false;
  }
  void TearDown() override {
    StudyShell::SetShell(nullptr);
    gConfigScreenReader = false;
    LibrarySandbox::TearDown();
  }
  // A passage window active on a version at a verse.
  void ActivePassage(TNotePtr version, TInt verse) {
    shell.windows.push_back({{true, 2, 5, version, version, verse, true, false}, ""});
    shell.active = static_cast<int>(shell.windows.size()) - 1;
  }
};

TEST_F(ShowPassModel, TheFirstBookListAndItsNames) {
  TModel kjvList;
  kjvList.FormInit(nullptr, ShowPass::kViewPassage, nullptr);
  ASSERT_EQ(kjvList.books.items.size(), 66u);
  EXPECT_EQ(kjvList.books.selected, 39);  // the first book of the New Testament
  EXPECT_EQ(kjvList.books.top, 39);
  EXPECT_EQ(kjvList.books.items[39], "Matthew");
  EXPECT_EQ(kjvList.bookVersion, kjv);  // a standard Bible lists the main version's names
  EXPECT_EQ(kjvList.title, "View Passage (Step-by-Step)");
  EXPECT_EQ(kjvList.optionCaption, "&Plain");

  // A version of its own books: its names, and the first of them.
  ActivePassage(threeBooks, 8);
  TModel trio;
  trio.FormInit(nullptr, ShowPass::kViewPassage, nullptr);
  EXPECT_EQ(trio.chosenVersion, threeBooks);
  EXPECT_EQ(trio.bookVersion, threeBooks);
  EXPECT_EQ(trio.books.items, (std::vector<std::string>{"Alpha", "Beta", "Gamma"}));
  EXPECT_EQ(trio.books.selected, 1);  // verse 8 is Beta 1:3
  EXPECT_EQ(trio.verses.selected, 2);
  EXPECT_EQ(trio.referenceText, "Bet 1:3");

  shell.windows.clear();
  shell.active = -1;
  TModel fresh;
  fresh.chosenVersion = threeBooks;
  fresh.FormInit(nullptr, ShowPass::kViewPassage, nullptr);
  fresh.moduleSelected = -1;
  for (int i = 0; i < static_cast<int>(fresh.modules.size()); ++i)
    if (fresh.modules[static_cast<std::size_t>(i)].notePtr == threeBooks) fresh.ModuleListClick(i);
  EXPECT_EQ(fresh.bookVersion, threeBooks);
  EXPECT_EQ(fresh.books.items.size(), 3u);
  EXPECT_LT(fresh.books.selected, 3);
}

TEST_F(ShowPassModel, ChapterAndVerseListsFollowTheSelection) {
  TModel m;
  m.FormInit(nullptr, ShowPass::kViewPassage, nullptr);
  struct Step {
    const char* what;
    int book, chapter, chapterTop, verse, verseTop;
    std::size_t chapters, verses;
    int wantChapter, wantChapterTop, wantVerse, wantVerseTop;
  };
  const Step steps[] = {
      {"Genesis 50", 0, 49, 45, 0, 0, 50, 26, 49, 45, 0, 0},
      {"to Jude: one chapter, clamped", 64, -1, -1, -1, -1, 1, 25, 0, 0, 0, 0},
      {"Psalm 119:176", 18, 118, 110, 175, 170, 150, 176, 118, 110, 175, 170},
      {"to Psalm 117: two verses", 18, 116, 110, -1, -1, 150, 2, 116, 110, 1, 1},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    if (s.book >= 0) m.BookListClick(s.book, s.book);
    if (s.chapter >= 0) m.ChapterListClick(s.chapter, s.chapterTop);
    if (s.verse >= 0) m.VerseListClick(s.verse, s.verseTop);
    EXPECT_EQ(m.chapters.items.size(), s.chapters);
    EXPECT_EQ(m.verses.items.size(), s.verses);
    EXPECT_EQ(m.chapters.selected, s.wantChapter);
    EXPECT_EQ(m.chapters.top, s.wantChapterTop);
    EXPECT_EQ(m.verses.selected, s.wantVerse);
    EXPECT_EQ(m.verses.top, s.wantVerseTop);
    EXPECT_EQ(m.chapters.items.back(), std::to_string(s.chapters));
  }
  EXPECT_EQ(m.referenceText, "Ps 117:2");
}

TEST_F(ShowPassModel, TypedReferencesMoveTheListsButNotForAScreenReader) {
  for (const char* typed : {"John 3:16", "Joh 3:16"}) {
    SCOPED_TRACE(typed);
    TModel m;
    m.FormInit(nullptr, ShowPass::kViewPassage, nullptr);
    m.DLTextChange(typed);
    EXPECT_EQ(m.books.selected, 42);
    EXPECT_EQ(m.chapters.selected, 2);
    EXPECT_EQ(m.verses.selected, 15);
    EXPECT_EQ(m.referenceText, typed);  // the typed text stays as typed
  }
  gConfigScreenReader = true;
  TModel m;
  m.FormInit(nullptr, ShowPass::kViewPassage, nullptr);
  m.DLTextChange("John 3:16");
  EXPECT_EQ(m.books.selected, 39);
  EXPECT_EQ(m.chapters.selected, 0);
}

TEST_F(ShowPassModel, OkCutsARangeOpensThePassageAndRemembersTheReference) {
  TModel m;
  m.FormInit(nullptr, ShowPass::kViewPassage, nullptr);
  EXPECT_TRUE(m.CmdOKClick("Joh 3:16-18"));
  EXPECT_EQ(m.referenceText, "Joh 3:16");
  ASSERT_EQ(shell.opened.size(), 1u);
  EXPECT_EQ(shell.opened[0].opener, "TB_Text");
  EXPECT_EQ(shell.opened[0].entry, 26137);
  ASSERT_FALSE(shell.History(3).empty());
  EXPECT_EQ(shell.History(3).front(), "Joh 3:16");

  // An unknown reference keeps the dialog open with message 94 and pushes nothing.
  TModel bad;
  bad.FormInit(nullptr, ShowPass::kViewPassage, nullptr);
  EXPECT_FALSE(bad.CmdOKClick("Xyz 99:99"));
  EXPECT_TRUE(bad.failed);
  EXPECT_EQ(shell.opened.size(), 1u);
  EXPECT_EQ(shell.History(3).size(), 1u);
  ASSERT_FALSE(hooks.messages.shown.empty());
  EXPECT_NE(hooks.messages.shown.back().text.find("Xyz 99:99"), std::string::npos);

  // The history fills the drop-down of the next dialog, newest first.
  TModel next;
  next.FormInit(nullptr, ShowPass::kViewPassage, nullptr);
  EXPECT_EQ(next.history, (std::vector<std::string>{"Joh 3:16"}));
  next.DLTextKeyDown();
  EXPECT_EQ(next.referenceText, "Joh 3:16");
}

// Every mode reads a reference as one parser does: a dash that is a sign is no range (the
// reference reads as no verse and the dialog stays with its message), and a one-chapter
// book's number is its verse in the note modes as in the passage mode.
TEST_F(ShowPassModel, EveryModeReadsTheReferenceAlike) {
  const TInt jude3 = RefToVrs(5, kjv, "Jude 1:3");
  ASSERT_GT(jude3, 0);
  struct Case {
    int mode;
    const char* typed;
    bool opens;
    TInt entry;
    const char* message;  // the box's text when it does not open
  };
  const Case cases[] = {
      {ShowPass::kViewPassage, "Jude 3", true, jude3, ""},
      {ShowPass::kEditNote, "Jude 3", true, jude3, ""},
      {ShowPass::kEditNote, "Jude 3-5", true, jude3, ""},  // a range is cut to its first verse
      {ShowPass::kViewPassage, "Joh -3:16", false, 0, "Joh -3:16 is no verse."},
      {ShowPass::kViewPassage, "Joh 3:-16", false, 0, "Joh 3:-16 is no verse."},
      {ShowPass::kViewNote, "Joh -3:16", false, 0, "Joh -3:16 is no note's verse."},
      {ShowPass::kEditNote, "Joh -3:16", false, 0, "Joh -3:16 is no range."},
      {ShowPass::kEditNote, "Joh 3:-16", false, 0, "Joh 3:-16 is no range."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.mode) + " " + c.typed);
    shell.opened.clear();
    hooks.messages.shown.clear();
    TModel m;
    m.FormInit(nullptr, c.mode, nullptr);
    m.windowTicked = true;
    EXPECT_EQ(m.CmdOKClick(c.typed), c.opens);
    if (c.opens) {
      ASSERT_EQ(shell.opened.size(), 1u);
      EXPECT_EQ(shell.opened[0].entry, c.entry);
      EXPECT_TRUE(hooks.messages.shown.empty());
    } else {
      EXPECT_TRUE(shell.opened.empty());
      ASSERT_EQ(hooks.messages.shown.size(), 1u);
      EXPECT_EQ(hooks.messages.shown[0].text, c.message);
      EXPECT_EQ(m.referenceText, c.typed);
    }
  }
}

TEST_F(ShowPassModel, TheReuseDecision) {
  using ShowPass::TReuseCandidate;
  const TReuseCandidate passage0{2, 5, false, 0}, passage1{2, 5, false, 1}, minimised{2, 5, true, 0},
      note{3, 4, false, 6}, search{1, 5, false, 0};
  struct Row {
    const char* what;
    bool ticked;
    int kind;
    TNoteType type;
    std::uint8_t code;
    const TReuseCandidate* active;
    std::vector<TReuseCandidate> windows;
    int want;
  };
  const Row rows[] = {
      {"box ticked", true, 2, 5, 0, &passage0, {passage0}, -1},
      {"active passage of the same code", false, 2, 5, 0, &passage0, {passage1, passage0}, 0},
      {"active passage of another code: the first of the same", false, 2, 5, 0, &passage1, {passage1, passage0}, 2},
      {"minimised windows are passed over", false, 2, 5, 0, &minimised, {minimised, search, passage0}, 3},
      {"only another code", false, 2, 5, 0, nullptr, {passage1}, -1},
      {"a note window of any note module", false, 3, 4, 7, nullptr, {search, note}, 2},
      {"no window", false, 3, 4, 6, nullptr, {}, -1},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    EXPECT_EQ(ShowPass::ReuseChoice(r.ticked, r.kind, r.type, r.code, r.active, r.windows), r.want);
  }
}

TEST_F(ShowPassModel, AReusedNoteWindowShowsTheModuleAskedForOnlyWhenActive) {
  // The open note window shows MyNotes and is not active; the user asks for VNotes: the walk
  // finds it, and it shows the verse in its own module.
  shell.windows.push_back({{true, 3, 4, mine, kjv, 1, true, false}, ""});
  ActivePassage(kjv, 26137);
  auto askVNotes = [&] {
    TModel m;
    m.FormInit(nullptr, ShowPass::kViewNote, nullptr);
    for (int i = 0; i < static_cast<int>(m.modules.size()); ++i)
      if (m.modules[static_cast<std::size_t>(i)].notePtr == vnotes) m.ModuleListClick(i);
    EXPECT_EQ(m.chosenNote, vnotes);
    EXPECT_TRUE(m.CmdOKClick("Joh 3:16"));
  };
  askVNotes();
  EXPECT_TRUE(shell.opened.empty());
  EXPECT_EQ(shell.calls, (std::vector<std::string>{"push 0", "refresh 0 26137", "front 0"}));
  // Active, the same window is pointed at the module asked for.
  shell.calls.clear();
  shell.active = 0;
  askVNotes();
  EXPECT_TRUE(shell.opened.empty());
  EXPECT_EQ(shell.calls, (std::vector<std::string>{"push 0", "point 0 4 " + std::to_string(vnotes), "refresh 0 26137",
                                                   "front 0"}));
}

TEST_F(ShowPassModel, EditNoteTurnsTheAssociatedResourcesFlagOffAndOpensTheEditor) {
  shell.SetOpenAssociatedResources(true);
  shell.SetNewWindowFlg(true);
  ActivePassage(kjv, 26137);
  shell.windows.back().selected = "Joh 3:16";
  TModel m;
  int closed = 0;
  m.closeAndPump = [&] { ++closed; };
  m.FormInit(&shell, ShowPass::kEditNote, nullptr);
  EXPECT_FALSE(m.windowVisible);
  EXPECT_FALSE(m.readMeVisible);
  EXPECT_TRUE(m.FormShowEarlyOK());  // a reference taken from the window
  m.windowTicked = false;
  EXPECT_TRUE(m.CmdOKClick(m.referenceText));
  EXPECT_FALSE(shell.OpenAssociatedResources());  // the hidden box was never set
  EXPECT_FALSE(shell.NewWindowFlg());
  EXPECT_EQ(closed, 1);
  ASSERT_EQ(shell.opened.size(), 1u);
  const auto& e = shell.opened[0];
  EXPECT_EQ(e.opener, "TB_Edit");
  EXPECT_EQ(e.caller, &shell);
  EXPECT_EQ(e.editKind, 0);
  EXPECT_EQ(e.noteType, 4);
  EXPECT_EQ(e.notePtr, m.chosenNote);
  EXPECT_EQ(e.entry, 26137);
  EXPECT_EQ(e.fileName, "");
  EXPECT_EQ(e.line, 0);

  // A caller that went away meanwhile is handed on as none.
  TModel gone;
  gone.callerNow = [] { return static_cast<const void*>(nullptr); };
  gone.FormInit(&shell, ShowPass::kEditNote, nullptr);
  EXPECT_TRUE(gone.CmdOKClick("Joh 3:16"));
  ASSERT_EQ(shell.opened.size(), 2u);
  EXPECT_EQ(shell.opened[1].caller, nullptr);
}

// Both note modes run OK as soon as the dialog shows when the reference came from the window.
TEST_F(ShowPassModel, NoteModesRunOKAtOnceOnATakenReference) {
  const TStringList lines{"a note"};
  for (int mode : {ShowPass::kEditNote, ShowPass::kSaveAsNote, ShowPass::kViewNote, ShowPass::kViewPassage}) {
    SCOPED_TRACE(mode);
    shell.windows.clear();
    ActivePassage(kjv, 26137);
    shell.windows.back().selected = "Joh 3:16";
    TModel taken;
    taken.FormInit(&shell, mode, mode == ShowPass::kSaveAsNote ? &lines : nullptr);
    EXPECT_EQ(taken.referenceText, "Joh 3:16");
    EXPECT_EQ(taken.FormShowEarlyOK(), mode == ShowPass::kEditNote || mode == ShowPass::kSaveAsNote);
    // A reference written from the window's verse is no taken text.
    shell.windows.back().selected.clear();
    TModel fromVerse;
    fromVerse.FormInit(&shell, mode, mode == ShowPass::kSaveAsNote ? &lines : nullptr);
    EXPECT_FALSE(fromVerse.referenceText.empty());
    EXPECT_FALSE(fromVerse.FormShowEarlyOK());
  }
}

// The book list and the reference box take the default font of the version's code page.
TEST_F(ShowPassModel, TheBookNamesTakeTheFontOfTheVersionsCodePage) {
  // Slot 1 is the Arabic font; Greek (4) and Hebrew (5) names are written in Latin letters and
  // show in slot 0's font, never in the module's own Greek or Hebrew font.
  const auto savedFonts = gFontNames;
  const std::string savedFont = gOpt.FontName;
  gOpt.FontName.clear();
  gFontNames = {};
  gFontNames[0] = "Program Font";
  gFontNames[1] = "Arabic Font";
  struct Case {
    const char* name;
    std::uint8_t codePage;
    const char* font;
  };
  const Case cases[] = {{"Arabic", 1, "Arabic Font"}, {"Greek", 4, "Program Font"}, {"Hebrew", 5, "Program Font"},
                        {"Plain", 0, "Program Font"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    reftest::FixtureModule m = SmallVersion({{"Alpha", {3, 2}}, {"Beta", {4}}});
    m.header.VersionStd.CodePage = c.codePage;
    const std::string folder = sandbox.Dir(std::string("modules/") + c.name);
    ASSERT_TRUE(vrntest::modbytes::WriteFolder(folder, m.Files()));
    Add(c.name, 1, folder, 1);
    gBibleCtl->States[gBibleCtl->Count - 1].ModuleSelected = true;
    TModel model;
    model.chosenVersion = Pointer(c.name);
    shell.windows.clear();
    ActivePassage(Pointer(c.name), 2);
    model.FormInit(nullptr, ShowPass::kViewPassage, nullptr);
    EXPECT_EQ(model.bookVersion, Pointer(c.name));
    EXPECT_EQ(model.bookCodePage, c.codePage);
    EXPECT_EQ(model.bookFontName, c.font);
  }
  gFontNames = savedFonts;
  gOpt.FontName = savedFont;
}

TEST_F(ShowPassModel, AssociatedResourcesOpenEachCounterpartOnce) {
  shell.SetOpenAssociatedResources(true);
  TModel m;
  m.FormInit(nullptr, ShowPass::kViewPassage, nullptr);
  EXPECT_TRUE(m.associatedTicked);
  EXPECT_FALSE(m.associatedVisible);
  EXPECT_TRUE(m.CmdOKClick("John 3:16"));
  ASSERT_EQ(shell.opened.size(), 2u);
  EXPECT_EQ(shell.opened[0].opener, "TB_Text");
  EXPECT_EQ(shell.opened[1].opener, "TB_Note");
  EXPECT_EQ(shell.opened[1].entry, 26137);
}

TEST_F(ShowPassModel, WindowModeFiveClearsTheNewWindowBoxAndOkSwitchesTheFlagOff) {
  shell.SetWindowMode(5);
  shell.SetNewWindowFlg(true);
  TModel m;
  m.FormInit(nullptr, ShowPass::kViewPassage, nullptr);
  EXPECT_FALSE(m.windowTicked);
  EXPECT_FALSE(m.windowEnabled);
  EXPECT_TRUE(m.CmdOKClick("Ge 1:1"));
  EXPECT_FALSE(shell.NewWindowFlg());
}

TEST_F(ShowPassModel, StepByStepStates) {
  shell.SetAdvancedShowPassageStyle(true);
  TModel m;
  m.FormInit(nullptr, ShowPass::kViewPassage, nullptr);
  EXPECT_EQ(m.stepState, 1);
  EXPECT_TRUE(m.books.visible);
  EXPECT_EQ(m.books.columns, 5);
  EXPECT_FALSE(m.chapters.visible);
  EXPECT_FALSE(m.moduleListVisible);
  EXPECT_TRUE(m.referenceMoved);
  EXPECT_FALSE(m.BookListClick(42, 39));
  EXPECT_EQ(m.stepState, 2);
  EXPECT_TRUE(m.chapters.visible);
  EXPECT_FALSE(m.books.visible);
  EXPECT_EQ(m.chapters.columns, 11);
  EXPECT_FALSE(m.ChapterListClick(2, 0));
  EXPECT_EQ(m.stepState, 3);
  EXPECT_TRUE(m.verses.visible);
  EXPECT_TRUE(m.VerseListClick(15, 0));  // the verse click is OK
  EXPECT_EQ(m.referenceText, "Joh 3:16");

  // Jude has one chapter: the book click goes straight to the verses.
  TModel jude;
  jude.FormInit(nullptr, ShowPass::kViewPassage, nullptr);
  EXPECT_FALSE(jude.BookListClick(64, 60));
  EXPECT_EQ(jude.stepState, 3);
  EXPECT_TRUE(jude.verses.visible);

  // A version of one book starts at its chapters.
  ActivePassage(oneBook, 2);
  TModel solo;
  solo.FormInit(nullptr, ShowPass::kViewPassage, nullptr);
  EXPECT_EQ(solo.books.items, (std::vector<std::string>{"Wisdom"}));
  EXPECT_EQ(solo.stepState, 2);
  EXPECT_TRUE(solo.chapters.visible);
  EXPECT_FALSE(solo.books.visible);

  // Switching the style off gives every list back.
  EXPECT_FALSE(solo.FormOptionClick());
  EXPECT_FALSE(shell.AdvancedShowPassageStyle());
  EXPECT_EQ(solo.stepState, 0);
  EXPECT_TRUE(solo.books.visible && solo.chapters.visible && solo.verses.visible && solo.moduleListVisible);
  EXPECT_EQ(solo.books.columns, 1);
  EXPECT_EQ(solo.title, "View Passage (Step-by-Step)");
}

// Edit Note over a read-only compiled commentary offers the user's own notes at the
// commentary's verse; at the commentary's introduction (note 0, no verse) it offers them
// without a verse and without a box (before: "Invalid Zero NoteNumber for Comm").
TEST_F(ShowPassModel, EditNoteOverACompiledCommentaryOffersTheUsersNotes) {
  const TNotePtr comm = AddEntry("Comm", 6, 1, "Compiled Commentary");
  ActivePassage(kjv, 26137);
  TModel passage;
  passage.FormInit(&shell, ShowPass::kEditNote, nullptr);
  ASSERT_FALSE(passage.referenceText.empty());
  const struct {
    TInt note;
    std::string reference;
  } cases[] = {{26137, passage.referenceText}, {0, ""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.note);
    shell.windows.clear();
    shell.windows.push_back({{true, 3, 4, comm, kjv, c.note, true, false}, ""});
    shell.active = 0;
    hooks.messages.shown.clear();
    TModel m;
    m.FormInit(&shell, ShowPass::kEditNote, nullptr);
    EXPECT_TRUE(hooks.messages.shown.empty()) << hooks.messages.shown.front().text;
    EXPECT_EQ(m.referenceText, c.reference);
    std::vector<std::string> offered;
    for (const auto& item : m.modules) offered.push_back(item.title);
    EXPECT_EQ(offered, (std::vector<std::string>{"MyNotes - My Notes", "VNotes - Verse Notes"}));
    ASSERT_GE(m.moduleSelected, 0);
    EXPECT_NE(m.modules[static_cast<std::size_t>(m.moduleSelected)].notePtr, comm);
    EXPECT_TRUE(m.okEnabled);
  }
}

}  // namespace
