// labels: gui shell showpassage
// Note windows in the real main window offscreen over sandbox note modules: verse notes with
// "\break" lines, a footnote marker and its text and links of every kind; a topic module with
// an "$Index" entry; Greek and Hebrew lexicons (a 12-line entry numbered 4015); a cross-
// reference module whose "#" lines run over several paragraphs. Escape, Left and Right; the
// debug caption; the hand-over to the dictionary view; the double click's footnote jump,
// collected verse lists and link openers (programs and documents through the link check);
// a window closed while the double click waits. Picture in <build>/screenshots/showpassage/.
#include "shell/documents/ui/dispnote_ui.h"

#include <gtest/gtest.h>

#include <tuple>

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QMdiSubWindow>
#include <QScrollBar>
#include <QTimer>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/catalogue/biblectl.h"
#include "engine/notes/noterich.h"
#include "foundation/vrntypes.h"
#include "foundation/system/winsys_gui.h"
#include "platform/hooks_ext.h"
#include "platform/qt/modalrunner.h"
#include "platform/qt/richbox.h"
#include "shell/documents/childwin.h"
#include "shell/documents/htstrings.h"
#include "shell/documents/mdictl.h"
#include "shell/mainwindow/arrange.h"
#include "shell/mainwindow/menus.h"
#include "shell/documents/ui/mdichild.h"
#include "shell/mainwindow/ui/mdiform.h"
#include "shell/documents/ui/mwpbox_ui.h"
#include "shell/documents/ui/popmenus.h"
#include "support/formtests.h"
#include "support/librarysandbox.h"
#include "support/resourcerecorders.h"
#include "support/testmain.h"

namespace {

using vrntest::Pump;
using vrntest::SaveFormPicture;

std::string ShotFolder() { return vrntest::ScreenshotFolder("showpassage"); }

class RejectingRunner : public plat::ModalRunner {
 public:
  int Run(QDialog& d) override {
    d.reject();
    return d.result();
  }
};

// Stands in for the window manager while a double click runs: the openers are recorded,
// everything else goes to the manager that was installed.
class RecordingOpeners : public TChildWindows {
 public:
  struct Call {
    std::string opener;
    std::string lang;
    TInt type = -1, ptr = -1, number = -1, holdingType = -1, holdingPtr = -1;
    TVerseListArray verses;
    std::string target;
  };
  std::vector<Call> calls;
  TChildWindows* previous = &ChildWindows();
  RecordingOpeners() { SetChildWindows(this); }
  ~RecordingOpeners() override { SetChildWindows(previous); }

  void TB_Text(TInt verse, TNotePtr version, const TAltVersion&, std::uint8_t) override {
    calls.push_back({"TB_Text", "", 5, version, verse});
  }
  void TB_Xref(const TVerseListArray& verses, TNotePtr version, TInt verse, std::uint8_t, const TAltVersion&, bool,
               bool) override {
    Call c{"TB_Xref", "", 5, version, verse};
    c.verses = verses;
    calls.push_back(c);
  }
  bool TB_Note(const std::string& lang, TNoteType type, TNotePtr ptr, TInt entry, const std::string& target,
               bool) override {
    Call c{"TB_Note", lang, type, ptr, entry};
    c.target = target;
    calls.push_back(c);
    return true;
  }
  void TB_Image(const std::string& lang, TNotePtr ptr, TInt number, TNoteType holdingType, TNotePtr holdingPtr,
                bool) override {
    calls.push_back({"TB_Image", lang, 3, ptr, number, holdingType, holdingPtr});
  }
};

class NoteWindows : public vrntest::LibrarySandbox {
 protected:
  std::unique_ptr<TMdiForm> form;
  RejectingRunner runner;
  TNotePtr greek = -1, hebrew = -1, topics = -1, vnotes = -1, xrefs = -1;

  static TStringList Lexicon4015() {
    TStringList lines;
    for (int i = 1; i <= 12; ++i) lines.push_back("line " + std::to_string(i) + " of the entry");
    return lines;
  }

  void SetUp() override {
    LibrarySandbox::SetUp();
    TMessageBodies bodies = SandboxMessageBodies();
    for (const auto& [number, name] : {std::pair<int, const char*>{290, "PopMenuForChildWindow"},
                                       {291, "PopMenuImages"},
                                       {94, "ErrorInvalidVerseReference"},
                                       {142, "ErrorUnableToAccessTopics"}}) {
      std::ifstream in(std::string(VRN_SOURCE_DIR) + "/data/messages/ENG/" + name + ".txt");
      for (std::string line; std::getline(in, line);) bodies[number].push_back(line);
    }
    LoadSandboxMessages(bodies);
    greek = AddTextModule({"Greek", 2, "Greek Lexicon", "Strong", {200}, 0, 0,
                           {{4014, {"before"}}, {4015, Lexicon4015()}, {4016, {"after"}}}});
    hebrew = AddTextModule({"Hebrew", 3, "Hebrew Lexicon", "Strong", {200}, 0, 0, {{430, {"elohim: God"}}}});
    topics = AddTextModule({"Topics", 4, "Topical Index", "Nave", {100}, 0, 0,
                            {{1, {"On mercy."}}, {2, {"$Index", "00001 mercy"}}, {3, {"On hope."}}}});
    vnotes = AddTextModule({"VNotes", 6, "Verse Notes", "Henry", {100}, 0, 0, {}});
    xrefs = AddTextModule({"XRefs", 7, "Cross References", "Torrey", {100}, 0, 0, {}});
    AddEntry("EXPLORER", 17, 0, "File Explorer");
    AddEntry("DOCUMENT", 18, 0, "Documents");
    ResetMdiCtl();
    InstallHTStrings();
    InstallPopMenus();
    InstallDispNote();
    plat::modalRunner() = &runner;
    gOpt.FontSize = 14;
    gOpt.FixedFontSize = 12;
    gOpt.FontName = "DejaVu Serif";
    form = std::make_unique<TMdiForm>(nullptr, false);
    MdiForm = form.get();
    MenuInit();
    form->f.ProcessMessagesFlag = true;  // the start-up has finished
    form->resize(1000, 700);
    form->show();
    Pump(100);
    // The start-up sizes the VRN-style panes from the shown main window before any window
    // opens; without it the note pane is 0 wide and a note window has no width.
    TileVrnStyleInitial();
    hooks.messages.shown.clear();
  }
  void TearDown() override {
    if (form) {
      MdiCloseAll();
      Pump();
      form.reset();
    }
    MdiForm = nullptr;
    RemoveDispNote();
    RemovePopMenus();
    ResetNoteRichHooks();
    plat::ResetModalRunner();
    ResetMdiCtl();
    LibrarySandbox::TearDown();
  }

  TMdiChild* Open(TNoteType type, TNotePtr ptr, TInt number) {
    const int before = Count();
    ChildWindows().TB_Note("ENG", type, ptr, number, "", false);
    Pump(100);
    int cursor = 0;
    TMdiChild* found = nullptr;
    for (TMdiChild* c = nullptr; GetChild(cursor, c);)
      if (c->f.FormId == ctNTS) found = c;
    EXPECT_GE(Count(), before);
    return found;
  }
  int Count() {
    int n = 0, cursor = 0;
    for (TMdiChild* c = nullptr; GetChild(cursor, c);) ++n;
    return n;
  }
  std::vector<std::string> Texts() {
    std::vector<std::string> out;
    for (const auto& m : hooks.messages.shown) out.push_back(m.text);
    return out;
  }
  static std::vector<std::string> Paragraphs(TMdiChild& c) {
    std::vector<std::string> out;
    for (const TMwpParagraph& p : c.f.MwpCntrl.Paragraphs) out.push_back(p.Text);
    return out;
  }
  // The caret into the first occurrence of text, `into` characters on.
  static void CaretAt(TMdiChild& c, const std::string& text, int into = 1) {
    const int at = c.MWPBox->findText(text, 0, -1);
    ASSERT_GE(at, 0) << text << "\n" << c.MWPBox->text();
    c.MWPBox->setSelStart(at + into);
    c.f.MwpCntrl.CaretPos = at + into;
  }
  static std::string Caption(TMdiChild& c) { return c.f.CaptionText; }
};

// Escape, Left and Right as one walk through a lexicon (every number is an entry of a
// lexicon): Right pushes, Left never does, Escape pops and with an empty history steps back;
// keys with Shift are not taken.
TEST_F(NoteWindows, EscapeLeftAndRightStepAndGoBack) {
  hooks.mainWindow.debug = true;
  TMdiChild* c = Open(0, greek, 4015);
  ASSERT_NE(c, nullptr) << ::testing::PrintToString(Texts());
  EXPECT_EQ(c->f.NoteNmbr, 4015);
  const std::string base = c->f.NoteTitle;
  EXPECT_NE(Caption(*c).find(base + "(1 / 12 - 4015)"), std::string::npos) << Caption(*c);
  EXPECT_NE(c->MWPBox->text().find("line 12 of the entry"), std::string::npos);
  const struct {
    const char* what;
    int key;
    bool shift;
    TInt number;
    std::vector<TInt> stack;
  } steps[] = {
      {"Right pushes and moves on", vk::VK_RIGHT, false, 4016, {4015}},
      {"Left moves back without a push", vk::VK_LEFT, false, 4015, {4015}},
      {"Left again", vk::VK_LEFT, false, 4014, {4015}},
      {"Escape pops", vk::VK_ESCAPE, false, 4015, {}},
      {"Escape on an empty history steps back", vk::VK_ESCAPE, false, 4014, {}},
      {"Shift+Right is not taken", vk::VK_RIGHT, true, 4014, {}},
  };
  for (const auto& s : steps) {
    int key = s.key;
    DispNote_FormKeyDown(*c, key, s.shift, false, false);
    EXPECT_EQ(key, s.shift ? s.key : 0) << s.what;
    EXPECT_EQ(c->f.NoteNmbr, s.number) << s.what;
    std::vector<TInt> stack;
    for (const TState& st : c->f.NoteStack) stack.push_back(st.NoteNmbr);
    EXPECT_EQ(stack, s.stack) << s.what;
    const std::string lines = s.number == 4015 ? "12" : "1";
    EXPECT_EQ(Caption(*c), c->f.NoteTitle + "(1 / " + lines + " - " + std::to_string(s.number) + ")") << s.what;
  }
  EXPECT_NE(c->MWPBox->text().find("before"), std::string::npos) << c->MWPBox->text();
  EXPECT_EQ(Caption(*c), c->f.NoteTitle + "(1 / 1 - 4014)");
}

// The history keeps the offset of the first visible line, and Escape brings the caret back
// there.
TEST_F(NoteWindows, PushKeepsTheFirstVisibleLineAndEscapeReturnsToIt) {
  TStringList lines;
  for (int i = 1; i <= 80; ++i) {
    lines.push_back("row " + std::to_string(i));
    lines.push_back("");
  }
  WriteNote("Greek", 4020, lines);
  TMdiChild* c = Open(0, greek, 4020);
  ASSERT_NE(c, nullptr);
  const int row = c->MWPBox->findText("row 40", 0, -1);
  ASSERT_GT(row, 0);
  MWPBox_MSetPosn(c, *c->MWPBox, row);
  Pump();
  int key = vk::VK_RIGHT;
  DispNote_FormKeyDown(*c, key, false, false, false);
  ASSERT_EQ(c->f.NoteStack.size(), 1u);
  EXPECT_EQ(c->f.NoteStack[0].LinePosition, row);
  key = vk::VK_ESCAPE;
  DispNote_FormKeyDown(*c, key, false, false, false);
  EXPECT_EQ(c->f.NoteNmbr, 4020);
  EXPECT_EQ(c->MWPBox->selStart(), row);
}

TEST_F(NoteWindows, VerseNotesStepOverMissingVersesWithoutPushing) {
  WriteNote("VNotes", 1, {"In the beginning."});
  WriteNote("VNotes", 500, {"Far on."});
  TMdiChild* c = Open(4, vnotes, 1);
  ASSERT_NE(c, nullptr) << ::testing::PrintToString(Texts());
  int key = vk::VK_RIGHT;
  DispNote_FormKeyDown(*c, key, false, false, false);
  EXPECT_EQ(c->f.NoteNmbr, 500);
  EXPECT_TRUE(c->f.NoteStack.empty()) << "verse notes do not push on Right";
  key = vk::VK_LEFT;
  DispNote_FormKeyDown(*c, key, false, false, false);
  EXPECT_EQ(c->f.NoteNmbr, 1);
}

TEST_F(NoteWindows, AnIndexEntryGoesToTheDictionaryView) {
  TMdiChild* c = Open(2, topics, 1);
  ASSERT_NE(c, nullptr) << ::testing::PrintToString(Texts());
  const std::string shown = c->MWPBox->text();
  ASSERT_NE(shown.find("On mercy."), std::string::npos);
  hooks.mainWindow.posted.clear();
  form->f.PendingDictionaryBlock = {};
  int key = vk::VK_RIGHT;
  DispNote_FormKeyDown(*c, key, false, false, false);
  EXPECT_EQ(c->MWPBox->text(), shown) << "the window shows nothing new";
  const TMdiFormFields::TPendingDictionary& p = form->f.PendingDictionaryBlock;
  EXPECT_EQ(p.NoteType, 2);
  EXPECT_EQ(p.NotePtr, topics);
  EXPECT_EQ(p.Entry, 2);
  EXPECT_EQ(p.Library, 0);
  bool posted = false;
  for (const auto& m : hooks.mainWindow.posted) posted = posted || m.message == plat::CMExecuteDictionary;
  EXPECT_TRUE(posted);
}

// "#" lines of a cross-reference module are collected from the caret's paragraph down into
// one verse list; a notes module takes only the caret's line.
TEST_F(NoteWindows, CrossReferenceLinesBecomeOneVerseList) {
  const TStringList lines = {"#Gen 1:1", "#Gen 1:3", "#Gen 1:6-8", "After"};
  WriteNote("XRefs", 5, lines);
  WriteNote("VNotes", 5, lines);
  const struct {
    const char* what;
    TNotePtr module;
    const char* caretOn;
    TVerseListArray verses;
  } cases[] = {
      {"from the first line", xrefs, "Gen 1:1", {5, 1, 3, 6, 7, 8}},
      {"from the second line", xrefs, "Gen 1:3", {4, 3, 6, 7, 8}},
      {"a notes module reads one line", vnotes, "Gen 1:1", {1, 1}},
  };
  for (const auto& k : cases) {
    TMdiChild* c = Open(4, k.module, 5);
    ASSERT_NE(c, nullptr) << k.what;
    CaretAt(*c, k.caretOn, 2);
    RecordingOpeners openers;
    EXPECT_TRUE(DispNote_TxtBoxDblClick(*c)) << k.what;
    ASSERT_EQ(openers.calls.size(), 1u) << k.what;
    EXPECT_EQ(openers.calls[0].opener, "TB_Xref") << k.what;
    EXPECT_EQ(openers.calls[0].verses, k.verses) << k.what;
    EXPECT_EQ(openers.calls[0].number, 5) << "the verse of a verse-note window is the context";
    MdiCloseAll();
    Pump();
  }
}

TEST_F(NoteWindows, FootnoteJumpSelectsTheFootnote) {
  WriteNote("VNotes", 3, {"\\break", "A marker {a} here.", "\\break page", "", "{a} The footnote."});
  TMdiChild* c = Open(4, vnotes, 3);
  ASSERT_NE(c, nullptr);
  const std::string text = c->MWPBox->text();
  EXPECT_EQ(text.find("break"), std::string::npos) << "\\break lines are not shown: " << text;
  EXPECT_EQ(c->f.NoteCount, 3);
  const std::size_t first = text.find("{a}"), second = text.find("{a}", first + 1);
  ASSERT_NE(second, std::string::npos) << text;
  form->SetSyncScrolling(true);
  ASSERT_TRUE(form->GetSyncScrolling());
  CaretAt(*c, "{a}", 1);
  RecordingOpeners openers;
  EXPECT_TRUE(DispNote_TxtBoxDblClick(*c));
  EXPECT_EQ(c->MWPBox->selStart(), static_cast<int>(second));
  EXPECT_EQ(c->MWPBox->selLength(), 3);
  EXPECT_TRUE(openers.calls.empty());
  EXPECT_TRUE(form->GetSyncScrolling()) << "synchronised scrolling comes back";
}

// One line per link type, each its own paragraph; programs and documents only through the
// link check, confined to the module roots.
TEST_F(NoteWindows, LinksReachTheirOpeners) {
  ASSERT_TRUE(ctl().FindModuleType(4, vnotes));
  const std::string folder = ctl().GetModuleNoteControlPath();
  ctl().EndAccess();
  std::filesystem::create_directories(folder + "pics");
  std::ofstream(folder + "readme.txt") << "read me";
  std::ofstream(folder + "m00012.avi") << "avi";
  std::ofstream(folder + "m00013.wav") << "wav";
  const struct {
    const char* line;
    const char* opener;  // an opener of the window manager, "media", "sound", "launch", "" none
    bool result;
    TInt number = -1;  // the entry or verse the opener gets
  } cases[] = {
      {"see note 12 @@ jpg", "TB_Image", true, 12},
      {"see KJV Gen.1.1", "TB_Text", true, 1},
      {"see Topics 3", "TB_Note", true, 3},
      {"see image 1000012 @@ avi", "media", true},
      {"see note 13 @@ .wav", "sound", true},
      {"see EXPLORER pics", "launch", true},
      {"see DOCUMENT readme.txt", "launch", true},
      {"see EXPLORER /etc", "", true},
      {"see DOCUMENT ../../../../etc/passwd", "", true},
      {"just words", "", false},
  };
  TStringList lines;
  for (const auto& k : cases) {
    lines.push_back(k.line);
    lines.push_back("");
  }
  WriteNote("VNotes", 7, lines);
  TMdiChild* c = Open(4, vnotes, 7);
  ASSERT_NE(c, nullptr);
  // The picture shows the window: placed by the window mode inside the document area, in a
  // size its text can be read at (before, it stood at the area's right edge 0 wide).
  ASSERT_NE(c->SubWindow(), nullptr);
  const QRect frame = c->SubWindow()->geometry();
  const QRect area = form->mdiArea()->viewport()->rect();
  EXPECT_TRUE(area.contains(frame)) << frame.x() << "," << frame.y() << " " << frame.width() << "x" << frame.height();
  EXPECT_GE(frame.width(), area.width() / 3);
  EXPECT_GE(frame.height(), area.height() / 3);
  SaveFormPicture(*form, ShotFolder(), "note-window");
  for (const auto& k : cases) {
    CaretAt(*c, k.line, static_cast<int>(std::string(k.line).size()) - 1);
    RecordingOpeners openers;
    vrntest::RecordingMedia media;
    vrntest::RecordingLauncher launcher;
    EXPECT_EQ(DispNote_TxtBoxDblClick(*c), k.result) << k.line;
    const std::string want = k.opener;
    if (want == "media") {
      ASSERT_EQ(media.shown.size(), 1u) << k.line;
      EXPECT_NE(media.shown[0].first.find("m00012.avi"), std::string::npos);
    } else if (want == "sound") {
      ASSERT_EQ(media.played.size(), 1u) << k.line;
      EXPECT_NE(media.played[0].find("m00013.wav"), std::string::npos);
    } else if (want == "launch") {
      ASSERT_EQ(launcher.runs.size(), 1u) << k.line;
      EXPECT_EQ(launcher.runs[0].front(), "xdg-open") << k.line;
      const std::string line = k.line;
      EXPECT_EQ(launcher.runs[0].back(), std::filesystem::canonical(folder + line.substr(line.rfind(' ') + 1)).string())
          << k.line;
    } else if (!want.empty()) {
      ASSERT_EQ(openers.calls.size(), 1u) << k.line;
      EXPECT_EQ(openers.calls[0].opener, want) << k.line;
      EXPECT_EQ(openers.calls[0].number, k.number) << k.line;
      if (want == "TB_Note") EXPECT_EQ(openers.calls[0].ptr, topics);
      if (want == "TB_Image") {
        EXPECT_EQ(openers.calls[0].holdingType, 4) << "the window's own module refers to the picture";
        EXPECT_EQ(openers.calls[0].holdingPtr, vnotes);
      }
    }
    if (want.empty()) {
      EXPECT_TRUE(openers.calls.empty()) << k.line;
      EXPECT_TRUE(launcher.runs.empty()) << k.line << " must not open";
    }
    EXPECT_TRUE(media.shown.empty() || want == "media") << k.line;
  }
}

// The same links from a second notes module: a link to another kind that names no module
// opens the default module of that kind (here each kind's first), never the module that
// shares the notes module's place in its own kind's list; a link that leads nowhere says so.
TEST_F(NoteWindows, LinksFromASecondNotesModuleGoWhereTheySay) {
  const TNotePtr second = AddTextModule({"MyNotes", 6, "My Notes", "Me", {100}, 0, 0, {}});
  ASSERT_GT(second, vnotes);
  AddTextModule({"Topics2", 4, "Second Topics", "Nave", {100}, 0, 0, {{3, {"Not this one."}}}});
  const struct {
    const char* line;
    const char* opener;  // "TB_Note", "TB_Image", "TB_Text", "here", "message"
    TInt type = -1, ptr = -1, number = -1;
    const char* lang = nullptr;  // the link's own language, when it names one
  } cases[] = {
      {"see definition 25", "TB_Note", 0, greek, 25},
      {"see definition G-3056", "TB_Note", 0, greek, 3056},
      {"see definition 0430", "TB_Note", 1, hebrew, 430},
      {"see topic 3", "TB_Note", 2, topics, 3},
      {"see note 12", "TB_Note", 2, topics, 12},
      {"See_ger topic 2", "TB_Note", 2, topics, 2, "ger"},
      {"see figure 1", "TB_Image", 3, 0, 1},
      {"see KJV Gen.1.1", "TB_Text", 5, kjv, 1},
      {"see note Gen.1.2", "here", 4, second, 2},
      {"see definition 9000", "message"},
      {"exec notepad", "message"},
      {"@@ avi", "message"},
      {"see note 14 @@ wav", "message"},  // its sound file is missing
  };
  TStringList lines;
  for (const auto& k : cases) {
    lines.push_back(k.line);
    lines.push_back("");
  }
  WriteNote("MyNotes", 7, lines);
  for (const auto& k : cases) {
    TMdiChild* c = Open(4, second, 7);
    ASSERT_NE(c, nullptr);
    CaretAt(*c, k.line, static_cast<int>(std::string(k.line).size()) - 1);
    RecordingOpeners openers;
    vrntest::RecordingMedia media;
    hooks.messages.shown.clear();
    EXPECT_TRUE(DispNote_TxtBoxDblClick(*c)) << k.line;
    const std::string want = k.opener;
    if (want == "message") {
      EXPECT_TRUE(openers.calls.empty()) << k.line;
      EXPECT_TRUE(media.played.empty() && media.shown.empty()) << k.line;
      ASSERT_EQ(hooks.messages.shown.size(), 1u) << k.line;
      EXPECT_NE(hooks.messages.shown[0].text.find("cannot be shown"), std::string::npos) << k.line;
    } else if (want == "here") {
      EXPECT_TRUE(openers.calls.empty()) << k.line;
      EXPECT_EQ(c->f.NotePtr, second) << k.line;
      EXPECT_EQ(c->f.NoteNmbr, k.number) << k.line;
    } else {
      EXPECT_TRUE(hooks.messages.shown.empty()) << k.line << ": " << (Texts().empty() ? "" : Texts()[0]);
      ASSERT_EQ(openers.calls.size(), 1u) << k.line;
      const RecordingOpeners::Call& call = openers.calls[0];
      EXPECT_EQ(call.opener, want) << k.line;
      EXPECT_EQ(call.type, k.type) << k.line;
      EXPECT_EQ(call.ptr, k.ptr) << k.line;
      EXPECT_EQ(call.number, k.number) << k.line;
      if (k.lang) EXPECT_EQ(call.lang, k.lang) << k.line;
      if (want == "TB_Image") {
        EXPECT_EQ(call.holdingType, 4) << k.line;
        EXPECT_EQ(call.holdingPtr, second) << k.line;
      }
    }
    MdiCloseAll();
    Pump();
  }

  // A double click on a link's number follows the link, as the window's double click gets it
  // (the number selected), instead of looking the number up as a Strong's number.
  WriteNote("MyNotes", 8, {"see definition 25", "", "compare #5"});
  for (const auto& [word, line, opener] : {std::tuple<const char*, const char*, const char*>{"25", "see definition 25", "TB_Note"},
                                          {"5", "compare #5", "TB_Xref"}}) {
    TMdiChild* c = Open(4, second, 8);
    ASSERT_NE(c, nullptr);
    CaretAt(*c, line, static_cast<int>(std::string(line).find(word)));
    c->MWPBox->setSelection(static_cast<int>(c->f.MwpCntrl.CaretPos), static_cast<int>(std::string(word).size()));
    RecordingOpeners openers;
    hooks.messages.shown.clear();
    c->TxtBoxDblClick();
    Pump();
    EXPECT_TRUE(hooks.messages.shown.empty()) << line << ": " << (Texts().empty() ? "" : Texts()[0]);
    ASSERT_EQ(openers.calls.size(), 1u) << line;
    EXPECT_EQ(openers.calls[0].opener, opener) << line;
    if (std::string(opener) == "TB_Note") {
      EXPECT_EQ(openers.calls[0].type, 0);
      EXPECT_EQ(openers.calls[0].ptr, greek);
      EXPECT_EQ(openers.calls[0].number, 25);
    } else {
      EXPECT_EQ(openers.calls[0].verses, (TVerseListArray{1, 5})) << line;
    }
    MdiCloseAll();
    Pump();
  }
}

// A link whose first word is "*" is one its author marked as leading nowhere: following it
// says so, wherever the caret stands in it, in the personal notes and in a notes module.
// A "*" inside a word is no such mark, and the word goes on to the word look-up.
TEST_F(NoteWindows, ALinkMarkedAsLeadingNowhereSaysSo) {
  const TNotePtr second = AddTextModule({"MyNotes", 6, "My Notes", "Me", {100}, 0, 0, {}});
  const std::string box = "This entry cannot be shown: the link \"* nothing\" is marked as leading to no entry";
  const struct {
    const char* line;  // as written in the note
    const char* at;    // the caret at the first character of this text
    const char* box;   // the message's text, empty for none
  } cases[] = {
      {"\\\\* nothing\\\\", "nothing", box.c_str()},
      {"\\\\* nothing\\\\", "* nothing", box.c_str()},
      {"Grace, \\\\* nothing\\\\", "nothing", box.c_str()},
      {"a *starred* word", "word", ""},
      {"\\\\* nothing\\\\ more words", "nothing", box.c_str()},
  };
  for (const TNotePtr module : {vnotes, second}) {
    for (const auto& k : cases) {
      WriteNote(module == vnotes ? "VNotes" : "MyNotes", 7, {k.line});
      TMdiChild* c = Open(4, module, 7);
      ASSERT_NE(c, nullptr);
      CaretAt(*c, k.at, 0);
      RecordingOpeners openers;
      hooks.messages.shown.clear();
      const bool handled = DispNote_TxtBoxDblClick(*c);
      EXPECT_TRUE(openers.calls.empty()) << k.line;
      std::string shown;
      for (const auto& m : hooks.messages.shown) shown += m.text + "\n";
      EXPECT_EQ(shown, *k.box ? std::string(k.box) + "\n" : "") << k.line << " at " << k.at;
      EXPECT_EQ(handled, *k.box != 0) << k.line << " at " << k.at;
      MdiCloseAll();
      Pump();
    }
  }
}

TEST_F(NoteWindows, LinkIntoTheSameModuleLoadsHereAndPushes) {
  WriteNote("Topics", 3, {"On hope.", "", "see Topics 1"});
  TMdiChild* c = Open(2, topics, 3);
  ASSERT_NE(c, nullptr);
  CaretAt(*c, "see Topics 1", 5);
  RecordingOpeners openers;
  EXPECT_TRUE(DispNote_TxtBoxDblClick(*c));
  EXPECT_TRUE(openers.calls.empty());
  EXPECT_EQ(c->f.NoteNmbr, 1);
  ASSERT_EQ(c->f.NoteStack.size(), 1u);
  EXPECT_EQ(c->f.NoteStack[0].NoteNmbr, 3);
  EXPECT_NE(c->MWPBox->text().find("On mercy."), std::string::npos);
}

// A personal-notes module builds its entry in its own font; the option record gets its
// fonts back afterwards.
TEST_F(NoteWindows, PersonalNotesFontWhileTheEntryIsBuilt) {
  ASSERT_TRUE(ctl().FindModuleType(4, vnotes));
  ctl().SetModuleFontName("DejaVu Sans Mono");
  ctl().EndAccess();
  WriteNote("VNotes", 4, {"In my own font."});
  TMdiChild* c = Open(4, vnotes, 4);
  ASSERT_NE(c, nullptr);
  ASSERT_FALSE(c->f.MwpCntrl.Paragraphs.empty());
  EXPECT_NE(c->f.MwpCntrl.Paragraphs[0].Text.find("DejaVu Sans Mono"), std::string::npos)
      << c->f.MwpCntrl.Paragraphs[0].Text;
  EXPECT_EQ(gOpt.FontName, "DejaVu Serif");
}

// Synchronised windows follow a verse or entry: verse notes, Greek and Hebrew lexicons do,
// topics do not; a verse of 0 or below becomes 1.
TEST_F(NoteWindows, FormSyncMovesVerseNotesAndLexicons) {
  WriteNote("VNotes", 1, {"First verse."});
  WriteNote("VNotes", 9, {"Ninth verse."});
  const struct {
    const char* what;
    TNoteType type;
    TNotePtr* module;
    TInt start, verse, after;
  } cases[] = {
      {"Greek follows", 0, &greek, 4015, 4016, 4016},
      {"Hebrew follows", 1, &hebrew, 430, 431, 431},
      {"verse notes follow", 4, &vnotes, 1, 9, 9},
      {"verse 0 becomes 1", 4, &vnotes, 9, 0, 1},
      {"topics stay", 2, &topics, 1, 3, 1},
  };
  for (const auto& k : cases) {
    TMdiChild* c = Open(k.type, *k.module, k.start);
    ASSERT_NE(c, nullptr) << k.what;
    DispNote_FormSync(*c, k.verse);
    EXPECT_EQ(c->f.NoteNmbr, k.after) << k.what;
    MdiCloseAll();
    Pump();
  }
}

TEST_F(NoteWindows, UnparsedReferenceShowsMessage94) {
  WriteNote("VNotes", 9, {"#Gen 99:1"});
  TMdiChild* c = Open(4, vnotes, 9);
  ASSERT_NE(c, nullptr);
  CaretAt(*c, "Gen 99", 2);
  RecordingOpeners openers;
  hooks.messages.shown.clear();
  EXPECT_TRUE(DispNote_TxtBoxDblClick(*c));
  EXPECT_TRUE(openers.calls.empty());
  ASSERT_EQ(hooks.messages.shown.size(), 1u);
  std::ifstream in(std::string(VRN_SOURCE_DIR) + "/data/messages/ENG/ErrorInvalidVerseReference.txt");
  std::string caption;
  std::getline(in, caption);
  EXPECT_EQ(hooks.messages.shown[0].caption.rfind(caption, 0), 0u) << hooks.messages.shown[0].caption;
}

TEST_F(NoteWindows, WindowClosedWhileTheDoubleClickWaitsStopsWithSyncRestored) {
  WriteNote("VNotes", 5, {"#Gen 1:1"});
  TMdiChild* c = Open(4, vnotes, 5);
  ASSERT_NE(c, nullptr);
  CaretAt(*c, "Gen 1:1", 2);
  form->SetSyncScrolling(true);
  QPointer<QMdiSubWindow> sub = c->SubWindow();
  ASSERT_TRUE(sub);
  QTimer::singleShot(0, sub, [sub] { sub->close(); });
  RecordingOpeners openers;
  EXPECT_FALSE(DispNote_TxtBoxDblClick(*c));
  EXPECT_TRUE(openers.calls.empty());
  EXPECT_TRUE(form->GetSyncScrolling());
  Pump();
  EXPECT_EQ(Count(), 0);
}

}  // namespace

VRN_TEST_MAIN({.app = vrntest::TestApp::Gui});
