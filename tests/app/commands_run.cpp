// labels: slow integration wholeprogram windows
// The shell's commands as a user meets them, in the real program on Xvfb with openbox (one
// desktop session per test): a named desktop after a tool closed every window and the program
// was really exited, a Strong's number double-clicked, the cross references of a verse after a
// search and of one that has none, a module the archive auto-load installed, Edit Note in a
// dictionary's and in a lexicon's window, references the Quick Study panel cannot read, the preferences' colour
// kinds and the tool bar's text colour, an edited tool-bar button, the menus a start shows,
// What's New printed without a printer; and offscreen on a small screen, the texts of the first
// start's boxes and of the reference, range and tab questions, and an exit asked for while the
// editor holds typed text.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "foundation/vrntypes.h"
#include "support/formtests.h"
#include "support/sweepchecks.h"
#include "support/windowsfixture.h"

namespace {

namespace fs = std::filesystem;
using WindowsOnX = vrntest::TWindowsOnX;
using vrntest::ParseWindow;
using vrntest::WindowLines;
using vrntest::Boxes;
using vrntest::Menu;

// The rows a step's form showed in one of its lists.
std::vector<std::string> Rows(const vrntest::TSweepStep& s, const std::string& list) {
  std::vector<std::string> rows;
  for (const std::string& l : s.lists)
    if (l.rfind(list + " | ", 0) == 0) rows.push_back(l.substr(list.size() + 3));
  return rows;
}

// The window of a kind in a state step ("" when there is none).
std::string WindowOf(const vrntest::TSweepStep& s, const std::string& kind, const std::string& module = "") {
  for (const std::string& w : WindowLines(s))
    if (ParseWindow(w).kind == kind && (module.empty() || w.find(" module=" + module + " ") != std::string::npos)) return w;
  return "";
}

// The window kinds a desktop file holds, in its order.
std::vector<std::string> FormIds(const std::string& file) {
  std::vector<std::string> kinds;
  std::istringstream lines(vrntest::Sandbox::Read(file));
  for (std::string l; std::getline(lines, l);) {
    if (!l.empty() && l.back() == '\r') l.pop_back();
    if (l.rfind("FormId=", 0) == 0) kinds.push_back(l.substr(7));
  }
  return kinds;
}

// The desktop file whose title line names the desktop; "" when none does.
std::string DesktopFile(vrntest::TSweepRun& run, const std::string& title) {
  if (!fs::exists(run.DesktopFolder())) return "";
  for (const auto& e : fs::directory_iterator(run.DesktopFolder())) {
    std::istringstream lines(vrntest::Sandbox::Read(e.path().string()));
    for (std::string l; std::getline(lines, l);) {
      if (!l.empty() && l.back() == '\r') l.pop_back();
      if (l == "DeskTop=" + title) return e.path().string();
    }
  }
  return "";
}

// A tool-bar report's button line: "<text> | <caption> | <tool tip> | colour=...".
std::string Button(const vrntest::TSweepStep& s, int index) {
  const std::string tag = std::to_string(index) + " | ";
  for (const std::string& l : vrntest::LinesOf(s, "VRN_TEST_BUTTON: "))
    if (l.rfind(tag, 0) == 0) return l.substr(l.find(" | ", tag.size()) + 3);
  return "";
}

// Closing every window ends the named desktop: a tool that closes them all (System Tools)
// leaves the default desktop current, and the real exit after it saves the empty set there,
// not into the desktop the user had loaded.
TEST_F(WindowsOnX, ADesktopKeepsItsWindowsWhenAToolClosedThemAllAndTheProgramExited) {
  run.PlaceDesktop("Popups.Usr");
  o.shots = vrntest::ScreenshotFolder("windows/closeall");
  const std::vector<std::string> steps = {"desktop:Popups", "named:EditNotesCheck escape keep", "state",
                                          Menu(miFileExit)};
  vrntest::TSweepRules rules;
  rules.closers = {Menu(miFileExit)};
  const std::vector<vrntest::TSweepStep> done = vrntest::RunSweep(run, steps, o, rules);
  ASSERT_EQ(done.size(), steps.size());
  EXPECT_EQ(done[1].opened, "SystemTools");
  EXPECT_EQ(WindowLines(done[2]), std::vector<std::string>{});
  EXPECT_TRUE(done[3].closed);
  EXPECT_EQ(done[3].exitCode, 0);
  const std::string popups = DesktopFile(run, "Popups");
  ASSERT_FALSE(popups.empty());
  EXPECT_EQ(FormIds(popups), (std::vector<std::string>{"ctVSN", "ctXRF", "ctNTS", "ctNTS"}));
  const std::string standard = DesktopFile(run, "Vorlan Bible DeskTop");
  ASSERT_FALSE(standard.empty()) << "the exit saved the default desktop";
  EXPECT_EQ(FormIds(standard), std::vector<std::string>{});
}

// A Strong's number double-clicked in a passage window is looked up in the Greek lexicon
// (the window's own module is no lexicon): one it has (2316) is shown in the lexicon's
// window, with no box; one it lacks (3779) says that the lexicon has no such definition, not
// that no lexicon is installed, and leaves the entry shown where it was.
TEST_F(WindowsOnX, AStrongsNumberIsLookedUpInTheLexicon) {
  run.PlaceDesktop("Popups.Usr");
  o.shots = vrntest::ScreenshotFolder("windows/strongs");
  const std::vector<std::string> steps = {"desktop:Popups", "popup:ctVSN:PopMenuRotateCarousel keep",
                                          Menu(miOptionsStrongs, " keep"), "state", "dblclick:ctVSN:2316", "state",
                                          "dblclick:ctVSN:3779", "state"};
  vrntest::TSweepRules rules;
  // The lexicon's window shows the entry in place of the one it showed.
  rules.inPlace["dblclick:ctVSN:2316"] = "the lexicon's window shows the entry in place";
  const std::vector<vrntest::TSweepStep> done = vrntest::RunSweep(run, steps, o, rules);
  ASSERT_EQ(done.size(), steps.size());
  EXPECT_EQ(ParseWindow(WindowOf(done[3], "ctNTS", "Greek")).caption, "25 (Greek - Greek Module)");
  EXPECT_EQ(Boxes(done[4]), "");
  const std::string greek = WindowOf(done[5], "ctNTS", "Greek");
  EXPECT_EQ(ParseWindow(greek).caption, "2316 (Greek - Greek Module)");
  EXPECT_EQ(ParseWindow(greek).top, "theos: a deity; God. ");
  EXPECT_EQ(WindowLines(done[5]).size(), WindowLines(done[3]).size());
  EXPECT_EQ(Boxes(done[6]),
            "Invalid Definition Number [ErrorInvalidDefinitionNumber] | 3779 (Greek) is not a definition of this "
            "lexicon. Definitions are numbered as in the concordance; for example 25 is a Greek definition.\n");
  EXPECT_EQ(WindowOf(done[7], "ctNTS", "Greek"), greek);
}

// Cross References after a search: the new list is the verse's cross references, not the
// search's hits with them added.
TEST_F(WindowsOnX, CrossReferencesAfterASearchListOnlyTheVersesCrossReferences) {
  run.PlaceDesktop("Popups.Usr");
  o.shots = vrntest::ScreenshotFolder("windows/xrefs");
  const std::vector<std::string> steps = {"desktop:Popups", Menu(miSearchForPhrase, " type=begotten keep"), "state",
                                          "popup:ctVSN:PopMenuXrefs keep", "state"};
  const std::vector<vrntest::TSweepStep> done = vrntest::RunSweep(run, steps, o);
  ASSERT_EQ(done.size(), steps.size());
  const std::string search = WindowOf(done[2], "ctSCH");
  ASSERT_FALSE(search.empty()) << done[2].err;
  EXPECT_GT(std::atoi(search.c_str() + search.find(" list=") + 6), 2) << search;
  EXPECT_EQ(Boxes(done[3]), "");
  const std::string xrefs = WindowOf(done[4], "ctXRF");
  ASSERT_FALSE(xrefs.empty()) << done[4].err;
  EXPECT_NE(xrefs.find(" verse=28056 list=2 "), std::string::npos) << xrefs;
  EXPECT_EQ(ParseWindow(xrefs).caption, "John 3:16<-Romans 5:8 (KJV) (1/2)~");
}

// A verse the cross-reference module has nothing for: the menu's command says that the module
// found nothing there (not that none is installed), and a synchronised cross-reference
// window that follows a passage onto such a verse says nothing at all.
TEST_F(WindowsOnX, AVerseWithoutCrossReferencesSaysSoOnlyWhenAsked) {
  run.PlaceDesktop("Popups.Usr");
  o.shots = vrntest::ScreenshotFolder("windows/noxrefs");
  const std::vector<std::string> steps = {"desktop:Popups", Menu(miWindowSynchroniseScrolling, " keep"),
                                          "popup:ctVSN:PopMenuPrevious keep", "state", "popup:ctVSN:PopMenuXrefs"};
  const std::vector<vrntest::TSweepStep> done = vrntest::RunSweep(run, steps, o);
  ASSERT_EQ(done.size(), steps.size());
  EXPECT_EQ(Boxes(done[2]), "");
  EXPECT_NE(WindowOf(done[3], "ctVSN").find(" verse=26136 "), std::string::npos) << done[3].err;
  // The cross-reference window kept the list of the verse it had.
  EXPECT_NE(WindowOf(done[3], "ctXRF").find(" list=3 "), std::string::npos) << done[3].err;
  EXPECT_EQ(Boxes(done[4]), "Nothing Found [ErrorVersesNotFoundInSearch] | No verses were found for John 3:15 (TSK).\n");
}

// A module installed from AutoLoad.Lst at a start is a new module of that run: the dialogs
// offer it at that start, and after a real exit at the next start too.
TEST_F(WindowsOnX, AModuleTheAutoLoadInstalledIsOfferedAtThatStartAndTheNext) {
  run.RemoveModule("KJVS");
  const std::string cd = run.root() + "cd/";
  fs::create_directories(cd);
  ASSERT_EQ(vrntest::RunWithOutput({vrntest::KjvPlacesOfThisBuild().tools + "/vrntool", "arc-pack",
                                    vrntest::SweepModules::Folder() + "KJVS/", "KJVS", "5", cd, "--title", "KJVS",
                                    "--volume", "2147482623"},
                                   run.root() + "pack.txt", true),
            0)
      << vrntest::Sandbox::Read(run.root() + "pack.txt");
  ASSERT_TRUE(fs::exists(cd + "KJVS.801"));
  fs::create_directories(run.UserDataFolder());
  vrntest::WriteBytes(run.UserDataFolder() + "AutoLoad.Lst", cd + "KJVS.801\r\nSetup 2.0\r\n");
  const std::vector<std::string> steps = {Menu(miViewPassage, " escape"), Menu(miFileExit),
                                          Menu(miViewPassage, " escape")};
  vrntest::TSweepRules rules;
  rules.closers = {Menu(miFileExit)};
  const std::vector<vrntest::TSweepStep> done = vrntest::RunSweep(run, steps, o, rules);
  ASSERT_EQ(done.size(), steps.size());
  EXPECT_TRUE(done[1].closed);
  EXPECT_EQ(done[2].start, 2);
  EXPECT_EQ(Rows(done[2], "ShowPass/ModuleList"), (std::vector<std::string>{"KJV - KJV", "KJVS - KJVS"}));
  const std::string first = vrntest::Sandbox::Read(vrntest::SweepModules::Root() +
                                                   ::testing::UnitTest::GetInstance()->current_test_info()->name() +
                                                   "/start1-stderr.txt");
  EXPECT_NE(first.find("VRN_TEST_BOX: Modules Added [StatusModulesAddedToVorlanBible] | "), std::string::npos) << first;
  EXPECT_EQ(Rows(done[0], "ShowPass/ModuleList"), (std::vector<std::string>{"KJV - KJV", "KJVS - KJVS"}));
}

// File > Edit Note (F10) in a dictionary's window edits that module: the topic chooser of
// Edit Module opens, not the verse-note dialog.
TEST_F(WindowsOnX, EditNoteInADictionarysWindowEditsTheModule) {
  run.PlaceDesktop("NoteScrolled.Usr");
  o.shots = vrntest::ScreenshotFolder("windows/editnote");
  const std::vector<std::string> steps = {"desktop:NoteScrolled", "rightclick:ctNTS", "key:F10 escape",
                                          "rightclick:ctVSN", "key:F10 escape"};
  const std::vector<vrntest::TSweepStep> done = vrntest::RunSweep(run, steps, o);
  ASSERT_EQ(done.size(), steps.size());
  EXPECT_EQ(done[2].modals, std::vector<std::string>{"ShowTopics | Edit Module Entry"});
  EXPECT_EQ(done[4].modals.size(), 1u);
  EXPECT_EQ(done[4].modals.empty() ? "" : done[4].modals[0].substr(0, 11), "ShowPass | ");
}

// Edit Note (F10) in a Greek lexicon's window edits that lexicon's entry, on the window's
// behalf: the topic chooser lists the lexicon beside the topic modules, with its entry typed,
// and its OK goes to that entry of that lexicon (whose file in the program folder can only
// be read, which the box says), never to the same number of another module.
TEST_F(WindowsOnX, EditNoteInALexiconsWindowEditsTheLexiconsEntry) {
  // The lexicon's window alone beside the passage, so a click reaches it.
  std::string desktop = vrntest::Sandbox::Read(std::string(VRN_TEST_DATA_DIR) + "/desktops/Popups.Usr");
  const std::size_t notes = desktop.find("NotePtr=MHC");
  ASSERT_NE(notes, std::string::npos);
  const std::size_t from = desktop.rfind("[MdiChild Form]", notes), to = desktop.find("[MdiChild End]", notes);
  desktop.erase(from, to + std::string("[MdiChild End]").size() - from);
  desktop.replace(desktop.find("DeskTop=Popups"), 14, "DeskTop=Lexicon");
  fs::create_directories(run.DesktopFolder());
  std::ofstream(run.DesktopFolder() + "Lexicon.Usr", std::ios::binary) << desktop;
  o.shots = vrntest::ScreenshotFolder("windows/editlexicon");
  const std::vector<std::string> steps = {"desktop:Lexicon", "click:ctNTS", "key:F10"};
  const std::vector<vrntest::TSweepStep> done = vrntest::RunSweep(run, steps, o);
  ASSERT_EQ(done.size(), steps.size());
  EXPECT_EQ(done[2].modals, (std::vector<std::string>{"ShowTopics | Edit Module Entry",
                                                      "MessageDialog | Read-Only File [ErrorReadonlyFile]"}));
  EXPECT_EQ(Rows(done[2], "ShowTopics/Topics"), (std::vector<std::string>{"Easton - Easton Module", "Greek - Greek Module",
                                                                          "Guide - Guide Module",
                                                                          "SysLib - System Library"}));
  EXPECT_NE(done[2].err.find("VRN_TEST_FIELD: ShowTopics/TopicItem | 25\n"), std::string::npos) << done[2].err;
  EXPECT_EQ(Boxes(done[2]), "Read-Only File [ErrorReadonlyFile] | This file cannot be changed; it is opened for reading "
                            "only: <<" + run.program() + "Greek00/g00000>>\n");
}

// A reference the Quick Study panel cannot read is said as Show Passage says it; one it
// reads opens its passage.
TEST_F(WindowsOnX, TheQuickStudyPanelSaysWhichReferenceItCannotRead) {
  o.shots = vrntest::ScreenshotFolder("windows/quickstudy");
  const std::vector<std::string> steps = {"quickstudy:grace",      "quickstudy:Jhon 3:16", "quickstudy:John 3:99",
                                          "quickstudy:John 99:1", "quickstudy:John 3:16", "state"};
  const std::vector<vrntest::TSweepStep> done = vrntest::RunSweep(run, steps, o);
  ASSERT_EQ(done.size(), steps.size());
  for (std::size_t i = 1; i <= 3; ++i) {
    const std::string typed = steps[i].substr(11);
    EXPECT_EQ(Boxes(done[i]), "Invalid Verse Reference [ErrorInvalidVerseReference] | This is not a valid verse "
                              "reference: " + typed + ". Check the book name, the chapter and the verse.\n");
  }
  EXPECT_EQ(Boxes(done[4]), "");
  EXPECT_NE(WindowOf(done[5], "ctVSN").find(" verse=26137 "), std::string::npos) << done[5].err;
}

// The Colours page names each colour kind for the windows it colours, and the colours it
// applies reach the tool bar's text: Apply to All Windows gives every kind the red text of the
// first, which the buttons then show.
TEST_F(WindowsOnX, ThePreferencesNameTheColourKindsAndColourTheToolBarsText) {
  std::string desktop = vrntest::Sandbox::Read(std::string(VRN_TEST_DATA_DIR) + "/desktops/Popups.Usr");
  const std::string black = "TextColour=0.0.0 0.0.0 0.0.0 0.0.0 0.0.0 0.0.0";
  ASSERT_NE(desktop.find(black), std::string::npos);
  desktop.replace(desktop.find(black), black.size(), "TextColour=0.0.255 0.0.0 0.0.0 0.0.0 0.0.0 0.0.0");
  desktop.replace(desktop.find("DeskTop=Popups"), 14, "DeskTop=Red");
  fs::create_directories(run.DesktopFolder());
  vrntest::WriteBytes(run.DesktopFolder() + "Red.Usr", desktop);
  o.shots = vrntest::ScreenshotFolder("windows/colours");
  const std::vector<std::string> steps = {"desktop:Red", Menu(miToolsCustomise, " press=Colours,CmdApplyToAll"),
                                          "toolbar"};
  const std::vector<vrntest::TSweepStep> done = vrntest::RunSweep(run, steps, o);
  ASSERT_EQ(done.size(), steps.size());
  EXPECT_EQ(Rows(done[1], "Customise/ColourObjects (not shown)"),
            (std::vector<std::string>{"Bible text", "Cross references and search results", "Verse notes",
                                      "Dictionaries and lexicons", "Editor and text boxes", "Floating window"}));
  for (int i = 0; i < 12; ++i) {
    const std::string b = Button(done[2], i);
    EXPECT_EQ(b.substr(b.rfind(" | ") + 3), "colour=#ff0000") << b;
  }
}

// A tool-bar button edited to run the command it ran reads as it did, as every other button
// reads: "F3 - Library".
TEST_F(WindowsOnX, AnEditedToolBarButtonReadsAsTheOthers) {
  o.shots = vrntest::ScreenshotFolder("windows/editbutton");
  // Opening the preferences makes the user a power user, who may edit buttons.
  const std::vector<std::string> steps = {"toolbar", Menu(miToolsCustomise, " escape"), "rightbutton:2", "toolbar"};
  const std::vector<vrntest::TSweepStep> done = vrntest::RunSweep(run, steps, o);
  ASSERT_EQ(done.size(), steps.size());
  EXPECT_EQ(done[2].modals.empty() ? "" : done[2].modals[0], "ToolBar | Configure Button F3");
  const std::string before = Button(done[0], 2), after = Button(done[3], 2);
  EXPECT_EQ(before.substr(0, before.find(" | ")), "F3 - Library");
  EXPECT_EQ(after, before);
}

// What a start shows in the menus: the debug switch and the module tools only to a power
// user, Module Status only with a module list, What's New with its file; and the display
// font for whatever sets none of its own.
TEST_F(WindowsOnX, TheMenusAStartShowsFollowTheUserAndWhatIsInstalled) {
  const std::vector<std::string> steps = {"menus", "state"};
  std::vector<vrntest::TSweepStep> done = vrntest::RunSweep(run, steps, o);
  ASSERT_EQ(done.size(), steps.size());
  const auto menu = [](const vrntest::TSweepStep& s, const std::string& name) {
    for (const std::string& l : vrntest::LinesOf(s, "VRN_TEST_MENU: "))
      if (l.rfind(name + " | ", 0) == 0) return l.substr(name.size() + 3);
    return std::string("(no menu " + name + ")");
  };
  const std::string tools = menu(done[0], "&Tools"), window = menu(done[0], "&Window"), help = menu(done[0], "&Help");
  EXPECT_EQ(tools.find("Module &Status"), std::string::npos) << tools;
  for (const std::string& l : vrntest::LinesOf(done[0], "VRN_TEST_MENU: ")) EXPECT_EQ(l.find("S&ystem Tools"), std::string::npos) << l;
  EXPECT_EQ(window.find("&Debug State"), std::string::npos) << window;
  EXPECT_NE(help.find("&What's New"), std::string::npos) << help;
  const std::vector<std::string> main = vrntest::LinesOf(done[1], "VRN_TEST_STATE: main ");
  ASSERT_EQ(main.size(), 1u);
  EXPECT_EQ(main[0].substr(main[0].find(" font=")), " font=Times New Roman");
  // With the module list of the upgrade service, Module Status is offered.
  vrntest::WriteBytes(run.program() + "Internet.Lst", "KJV\r\n");
  done = vrntest::RunSweep(run, {"menus"}, o);
  ASSERT_EQ(done.size(), 1u);
  EXPECT_NE(menu(done[0], "&Tools").find("Module &Status"), std::string::npos) << menu(done[0], "&Tools");
}

// What's New's Print where the system has no printer: the PDF printer asks for the file, and
// the file holds the text the viewer shows.
TEST_F(WindowsOnX, WhatIsNewPrintsToAPdfFileWithoutAPrinter) {
  if (!std::system("command -v lpstat > /dev/null 2>&1") && !std::system("lpstat -a > /dev/null 2>&1"))
    GTEST_SKIP() << "this system has a printer; the PDF printer is chosen only where there is none";
  if (std::system("command -v pdftotext > /dev/null 2>&1") != 0)
    GTEST_SKIP() << "pdftotext is not installed (scripts/install-deps.sh installs it)";
  o.shots = vrntest::ScreenshotFolder("windows/whatsnew");
  const std::vector<vrntest::TSweepStep> done = vrntest::RunSweep(run, {Menu(miHelpWhatisNew, " press=CmdPrint")}, o);
  ASSERT_EQ(done.size(), 1u);
  ASSERT_EQ(done[0].modals.size(), 2u);
  EXPECT_EQ(done[0].modals[0].substr(0, 26), "SetupReadMe | Vorlan Bible");
  EXPECT_EQ(done[0].modals[1], "PrintToFile | Print to File (PDF)");
  EXPECT_EQ(Boxes(done[0]), "");
  const std::string pdf = run.root() + "home/Vorlan Bible.pdf";
  ASSERT_TRUE(fs::exists(pdf)) << done[0].err;
  const std::string text = run.root() + "printed.txt";
  ASSERT_EQ(std::system(("pdftotext -raw '" + pdf + "' '" + text + "'").c_str()), 0);
  // The words in their order, however the page broke the lines; the page's number last.
  const auto words = [](const std::string& s) {
    std::istringstream in(s);
    std::string all;
    for (std::string w; in >> w;) all += (all.empty() ? "" : " ") + w;
    return all;
  };
  EXPECT_EQ(words(vrntest::Sandbox::Read(text)), words(vrntest::Sandbox::Read(run.program() + "WhatsNew.ENG")) + " 1");
}

// A passage window is captioned and printed by the version whose text it shows, also when
// its desktop block names another version as its VersionId (as a desktop of an earlier build
// may): its caption and Print Window's page title read "(KJV)", not "(KJVS)".
TEST(PrintWindow, APassageWindowsTitleNamesItsOwnVersion) {
  vrntest::TSweepRun run("printtitle");
  const std::string ready = run.Prepare();
  ASSERT_TRUE(ready.empty()) << ready;
  vrntest::TSweepOptions o;
  o.shots = vrntest::ScreenshotFolder("commands/printtitle");
  std::string desktop = vrntest::Sandbox::Read(std::string(VRN_TEST_DATA_DIR) + "/desktops/Popups.Usr");
  const std::size_t at = desktop.find("VersionId=KJV\r\n");
  ASSERT_NE(at, std::string::npos);
  desktop.replace(at, 15, "VersionId=KJVS\r\n");
  fs::create_directories(run.DesktopFolder());
  vrntest::WriteBytes(run.DesktopFolder() + "Popups.Usr", desktop);
  const std::vector<std::string> steps = {"desktop:Popups", "state", "popup:ctVSN:PopMenuPrintWindow escape"};
  const std::vector<vrntest::TSweepStep> done = vrntest::RunSweep(run, steps, o);
  ASSERT_EQ(done.size(), steps.size());
  const std::string passage = WindowOf(done[1], "ctVSN");
  EXPECT_NE(passage.find(" module=KJV "), std::string::npos) << passage;
  EXPECT_EQ(ParseWindow(passage).caption, "<John 3:16> (KJV)");
  std::vector<std::string> titles;
  for (const std::string& l : vrntest::LinesOf(done[2], "VRN_TEST_FIELD: "))
    if (l.rfind("Printer/P_PageTitle | ", 0) == 0) titles.push_back(l.substr(22));
  EXPECT_EQ(titles, std::vector<std::string>{"<John 3:16> (KJV)"});
}

// Exit with the editor open and text typed into it: message 138 says to close the editor
// first and the program goes on with nothing closed; the editor's own close, as the user leaves
// it, saves the typed text (Save and Exit at once, Exit after its question) and closes the
// editor only: the refused Exit left nothing armed, and the program runs on.
TEST(EditorAtExit, ClosingTheEditorAfterARefusedExitKeepsTheTextAndTheProgram) {
  const struct {
    const char* name;
    const char* close;          // the editor's own way out
    const char* question;       // the box it asks first ("" for none)
  } cases[] = {{"saveandexit", "key:Alt+X", ""},
               {"exitasks", "key:Ctrl+Y",
                "Question [QueryEditDataChanged] | Text Changed The text has changed. Save it? <<Verses.Txt>>\n"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    vrntest::TSweepRun run(std::string("editorexit-") + c.name);
    const std::string ready = run.Prepare();
    ASSERT_TRUE(ready.empty()) << ready;
    vrntest::TSweepOptions o;
    o.shots = vrntest::ScreenshotFolder(std::string("commands/editorexit-") + c.name);
    const std::string text = run.program() + "Verses.Txt";
    vrntest::WriteBytes(text, "In the beginning\r\n");
    const std::vector<std::string> steps = {Menu(miEditTextFile, " type=" + text + " keep"), "type:Genesis 1:1 keep",
                                            Menu(miFileExit, " keep"), std::string(c.close) + " keep", "state"};
    vrntest::TSweepRules rules;
    rules.inPlace["type:Genesis 1:1"] = "the text goes into the editor's box";
    const std::vector<vrntest::TSweepStep> done = vrntest::RunSweep(run, steps, o, rules);
    ASSERT_EQ(done.size(), steps.size());
    EXPECT_EQ(done[1].note, "typed in MwpBox");
    EXPECT_EQ(Boxes(done[2]), "Editor Open [ErrorShutDownEditor] | Close the editor before you end the program.\n");
    EXPECT_FALSE(done[2].closed);
    EXPECT_EQ(Boxes(done[3]), c.question);
    EXPECT_FALSE(done[3].closed) << done[3].err;
    EXPECT_FALSE(done[4].closed) << done[4].err;
    EXPECT_TRUE(done[4].ended);
    EXPECT_EQ(done[4].start, 1) << "the program ran on after the editor closed";
    EXPECT_EQ(vrntest::Sandbox::Read(text), "Genesis 1:1In the beginning\r\n");
  }
}

// The texts of a first start on a screen of 800 x 800 and of the messages a typing mistake
// brings: each box says its words with its insert where the sentence needs it, and the menu
// bar behind the first start's boxes shows no placeholder captions.
TEST(CommandTexts, EveryBoxSaysItsWordsWithItsInsert) {
  vrntest::TSweepRun run("commandtexts");
  const std::string ready = run.Prepare();
  ASSERT_TRUE(ready.empty()) << ready;
  vrntest::TSweepOptions o;
  o.screenWidth = o.screenHeight = 800;
  o.shots = vrntest::ScreenshotFolder("commands/texts");
  const std::vector<std::string> steps = {Menu(miViewPassage, " type=Jhon 3:16"), Menu(miPrint),
                                          "popup:ctNTS:PopMenuNote/3"};
  const std::vector<vrntest::TSweepStep> done = vrntest::RunSweep(run, steps, o);
  ASSERT_EQ(done.size(), steps.size());
  const std::string start = vrntest::Sandbox::Read(vrntest::SweepModules::Root() + "commandtexts/start1-stderr.txt");
  const std::string first = start.substr(0, start.find("VRN_TEST_STEP: begin"));
  std::vector<std::string> boxes, bars;
  std::istringstream lines(first);
  for (std::string l; std::getline(lines, l);) {
    if (l.rfind("VRN_TEST_BOX: ", 0) == 0) boxes.push_back(l.substr(14));
    if (l.rfind("VRN_TEST_MENUBAR: ", 0) == 0) bars.push_back(l.substr(18));
  }
  EXPECT_EQ(boxes, std::vector<std::string>{
                       "Screen Resolution [WarningScreenResolution] | This window does not fit on the screen at its "
                       "present resolution: 800 x 800 (T=38, L=38, W=724, H=724, FS=100%). Some controls may be out "
                       "of reach; a larger screen area or smaller fonts help."});
  ASSERT_FALSE(bars.empty());
  for (const std::string& b : bars) EXPECT_EQ(b.find('*'), std::string::npos) << b;
  EXPECT_EQ(Boxes(done[0]), "Invalid Verse Reference [ErrorInvalidVerseReference] | This is not a valid verse "
                            "reference: Jhon 3:16. Check the book name, the chapter and the verse.\n");
  EXPECT_EQ(Boxes(done[1]), "Invalid Print Range [ErrorInvalidPrintRange] | The range to print is not valid. Type a "
                            "reference, or a range such as Gen 1:1-5, or use Set Range.\n");
  EXPECT_EQ(Boxes(done[2]), "Question [QueryAddModuleToShowTabsList] | Show the module TSK in the tab row of its "
                            "windows? Yes adds a tab for it to each window of its kind, so one click switches a "
                            "window to it.\n");
}

}  // namespace
