// labels: slow integration windows dialogs popmenus desktops
// The small dialogs in the real program on a desktop with a window manager (Xvfb with
// openbox, tests/support/windowsfixture.h), opened as a user opens them: from a window's
// pop-up menu by the mouse, typed into where the focus is. Pictures in
// <build>/screenshots/windows/dialogs/.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <algorithm>
#include <map>
#include <set>

#include "foundation/vrntypes.h"
#include "support/formtests.h"
#include "support/modalloop.h"
#include "support/sandbox.h"
#include "shell/documents/mdichildfields.h"
#include "support/sweepmodules.h"
#include "support/sweepchecks.h"
#include "support/windowsfixture.h"

namespace {

using DialogsOnX = vrntest::TWindowsOnX;
// A larger screen, as a desktop user's: the main window maximised on it.
class DialogsOnALargeScreen : public vrntest::TWindowsOnX {
 protected:
  DialogsOnALargeScreen() : TWindowsOnX(true, 1280, 1024) {}
};
using vrntest::LinesOf;

// The pop-up menus' desktop with the power-user level on, which shows Note Search.
void PlacePowerUserDesktop(vrntest::TSweepRun& run, const std::string& name) {
  std::string text = vrntest::Sandbox::Read(std::string(VRN_TEST_DATA_DIR) + "/desktops/Popups.Usr");
  const std::string was = "DeskTop=Popups\r\n";
  const std::size_t at = text.find(was);
  ASSERT_NE(at, std::string::npos);
  text.replace(at, was.size(), "DeskTop=" + name + "\r\nPowerUser=Y\r\n");
  std::filesystem::create_directories(run.DesktopFolder());
  std::ofstream(run.DesktopFolder() + name + ".Usr", std::ios::binary) << text;
}

// Note Search chosen with the mouse in the notes window's open menu: its box is on the screen
// over the window (not a frame the window behind shows through), the focus in its list, so
// the typed word lands there; Enter finds the word in the note (John 3:16 of the MHC notes),
// and the program ends cleanly (a sanitizer report or a crash fails the run).
TEST_F(DialogsOnX, NoteSearchFromTheMenuIsDrawnTakesTheKeysAndFindsTheWord) {
  PlacePowerUserDesktop(run, "NoteSearch");
  o.shots = vrntest::ScreenshotFolder("windows/dialogs");
  const std::vector<std::string> steps = {"desktop:NoteSearch",
                                          "popupclick:ctNTS:PopMenuSearch do=typed:world|read:DLText",
                                          "selected:ctNTS"};
  const std::vector<vrntest::TSweepStep> done = vrntest::RunSweep(run, steps, o, {});
  ASSERT_EQ(done.size(), steps.size());
  const vrntest::TSweepStep& search = done[1];
  EXPECT_EQ(search.note, "") << search.err;
  ASSERT_EQ(search.modals.size(), 1u) << search.err;
  EXPECT_EQ(search.modals[0], "DialogBox | Enter Search Text");
  EXPECT_EQ(search.formFaults, std::vector<std::string>{});
  EXPECT_EQ(search.undrawn, std::vector<std::string>{}) << "the box is not on the screen";
  EXPECT_EQ(LinesOf(search, "VRN_TEST_ACTION: "), (std::vector<std::string>{"DialogBox | typed:world"}));
  EXPECT_EQ(LinesOf(search, "VRN_TEST_READ: "), std::vector<std::string>{"DialogBox/DLText | fits=1 | world"});
  EXPECT_EQ(LinesOf(done[2], "VRN_TEST_SELECTED: "), std::vector<std::string>{"ctNTS | world"});
}

// Create User Material as a user fills it in: the name typed, Tab, the title typed; each lands
// in its own box (before, the Tab left the focus in the name, and the title replaced it), and
// the focus walks on from the title in the form's reading order.
TEST_F(DialogsOnX, TabFromTheNameOfCreateUserMaterialReachesTheTitle) {
  o.shots = vrntest::ScreenshotFolder("windows/dialogs");
  const std::string steps[] = {"menu:" + std::to_string(miToolsCreateUserMaterial) +
                               " escape do=typed:Tabbed|key:Tab|typed:A tabbed title|key:Tab|typed:x|"
                               "read:NoteName|read:NoteTitle|read:NotePath"};
  const std::vector<vrntest::TSweepStep> done = vrntest::RunSweep(run, {steps[0]}, o, {});
  ASSERT_EQ(done.size(), 1u);
  EXPECT_EQ(done[0].modals, std::vector<std::string>{"CreateNotes | Create User Material"}) << done[0].err;
  const std::vector<std::string> read = LinesOf(done[0], "VRN_TEST_READ: ");
  ASSERT_EQ(read.size(), 3u) << done[0].err;
  EXPECT_EQ(read[0], "CreateNotes/NoteName | fits=1 | Tabbed");
  EXPECT_EQ(read[1], "CreateNotes/NoteTitle | fits=1 | A tabbed title");
  // The path box follows the title: what was typed after the second Tab replaced its text.
  EXPECT_EQ(read[2], "CreateNotes/NotePath | fits=1 | x");
}

// The forms with a tab row open with the focus in the first control of their page, as a
// user starts typing or choosing there, never on the tab row (where the first keys turn
// pages); Preferences on each page it is opened on.
TEST_F(DialogsOnX, FormsWithATabRowOpenInTheirFirstControl) {
  o.shots = vrntest::ScreenshotFolder("windows/dialogs");
  const struct {
    int command;
    const char* form;
    const char* focus;
  } cases[] = {{miToolsCustomise, "Customise", "PreferencesMenuCaptions"},
               {miPrintSetPrinterOptions, "Customise", "POLineSizeSpin"},
               {miToolsModuleStatus, "ModuleStatus", "ModulesToUpdate"},
               {miLibrarySelectionPreferences, "SelectNotes", "NtsList"},
               {miToolsCreateUserMaterial, "CreateNotes", "NoteName"}};
  std::vector<std::string> steps;
  for (const auto& c : cases) steps.push_back("menu:" + std::to_string(c.command) + " escape");
  const std::vector<vrntest::TSweepStep> done = vrntest::RunSweep(run, steps, o, {});
  ASSERT_EQ(done.size(), steps.size());
  for (std::size_t i = 0; i < done.size(); ++i) {
    const std::vector<std::string> focus = LinesOf(done[i], "VRN_TEST_FOCUS: ");
    ASSERT_FALSE(focus.empty()) << steps[i] << "\n" << done[i].err;
    EXPECT_EQ(focus[0], std::string(cases[i].form) + " | " + cases[i].focus) << steps[i];
    EXPECT_EQ(done[i].formFaults, std::vector<std::string>{}) << steps[i];
  }
}

// Each item a document window's menu shows has an Alt letter of its own (with the
// power-user level on, the most items a menu shows): none shared, as N, V, A, P, C, R and H
// were, so that a letter chooses its item and does not only highlight; only where a menu has
// more items than its captions hold letters (the passage window's 24 items and 23 letters) is
// one left without.
TEST_F(DialogsOnX, EveryShownItemOfTheWindowsMenusHasItsOwnLetter) {
  PlacePowerUserDesktop(run, "Letters");
  const std::vector<std::string> steps = {"desktop:Letters", "rightclick:ctVSN", "rightclick:ctXRF", "rightclick:ctNTS"};
  const std::vector<vrntest::TSweepStep> done = vrntest::RunSweep(run, steps, o, {});
  ASSERT_EQ(done.size(), steps.size());
  for (std::size_t i = 1; i < done.size(); ++i) {
    ASSERT_EQ(done[i].popups.size(), 1u) << done[i].text;
    const std::string menu = done[i].popups[0].substr(done[i].popups[0].find(" | ") + 3);
    std::map<QChar, std::string> letters;
    std::set<QChar> offered;  // the letters the captions hold
    int items = 0;
    for (std::size_t at = 0; at != std::string::npos;) {
      const std::size_t end = menu.find(" / ", at);
      const std::string item = menu.substr(at, end == std::string::npos ? std::string::npos : end - at);
      at = end == std::string::npos ? end : end + 3;
      ++items;
      for (const QChar c : QString::fromStdString(item))
        if (c.isLetterOrNumber()) offered.insert(c.toLower());
      const QChar letter = vrntest::MnemonicOf(QString::fromStdString(item));
      if (letter.isNull()) continue;
      EXPECT_TRUE(letters.emplace(letter, item).second)
          << done[i].text << ": " << item << " and " << letters[letter] << " share " << QString(letter).toStdString();
    }
    // Every item has one, but where the captions hold fewer letters than the menu has items.
    EXPECT_EQ(static_cast<int>(letters.size()), std::min(items, static_cast<int>(offered.size())))
        << done[i].text << ": an item without a letter in " << menu;
  }
  EXPECT_NE(done[3].popups[0].find("Note Searc&h"), std::string::npos) << done[3].popups[0];
}

// A desktop of a dictionary note window on a short entry (Easton's "grace", scrolled as a
// longer entry was when saved) and two picture windows: a small one and one taller and wider
// than the document area.
void PlaceRestoredDesktop(vrntest::TSweepRun& run, const std::string& name, bool maximised = false) {
  vrntest::WriteBytes(run.program() + "Image00/i00003.bmp", vrntest::BitmapBytes(1400, 1300));
  std::string text = vrntest::Sandbox::Read(std::string(VRN_TEST_DATA_DIR) + "/desktops/NoteScrolled.Usr");
  const std::size_t first = text.find("[MdiChild Form]");
  ASSERT_NE(first, std::string::npos);
  text = text.substr(0, first);
  const std::string was = "DeskTop=NoteScrolled";
  text.replace(text.find(was), was.size(), "DeskTop=" + name);
  if (maximised) text.replace(text.find("DeskTopWindowState=Normal"), 25, "DeskTopWindowState=Maximized");
  const auto window = [](const std::string& kind, const std::string& type, const std::string& module, int entry,
                         int top, int left, int height, int width, const std::string& extra) {
    const std::string rect = "Top=" + std::to_string(top) + "\r\nLeft=" + std::to_string(left) + "\r\nHeight=" +
                             std::to_string(height) + "\r\nWidth=" + std::to_string(width) + "\r\n";
    return "[MdiChild Form]\r\n\r\nFormId=" + kind + "\r\nNoteLang=ENG\r\nNoteType=" + type + "\r\nNotePtr=" + module +
           "\r\nNoteNmbr=" + std::to_string(entry) +
           "\r\nNoteLine=0\r\nNoteChar=0\r\nNoteStack=-1\r\nVersionId=KJV\r\nNoteTypeImage=nt???\r\nNotePtrImage=-1\r\n" +
           extra + rect + "Normal" + rect.substr(0, rect.find("Left")) + "NormalLeft=" + std::to_string(left) +
           "\r\nNormalHeight=" + std::to_string(height) + "\r\nNormalWidth=" + std::to_string(width) +
           "\r\n[MdiChild End]\r\n";
  };
  text += window("ctNTS", "ntTPC", "Easton", 2, 0, 0, 150, 330, "VertPosn=40\r\n");
  text += window("ctIMG", "ntIMG", "Image", 1, 0, 340, 150, 200, "");
  text += window("ctIMG", "ntIMG", "Image", 3, 160, 0, 400, 400, "");
  std::filesystem::create_directories(run.DesktopFolder());
  std::ofstream(run.DesktopFolder() + name + ".Usr", std::ios::binary) << text;
}

// Restored from a desktop, each window shows what it showed when saved: the dictionary entry
// its text (not a pane scrolled past its end), the pictures drawn, the large one inside the
// document area with its scroll bars there; the program's save then writes the position it
// loaded.
void RestoredWindowsShowTheirTextAndPictures(vrntest::TSweepRun& run, vrntest::TSweepOptions& o, bool maximised) {
  PlaceRestoredDesktop(run, "Restored", maximised);
  o.shots = vrntest::ScreenshotFolder("windows/restored");
  const std::vector<std::string> steps = {"desktop:Restored", "state", "tiles"};
  const std::vector<vrntest::TSweepStep> done = vrntest::RunSweep(run, steps, o, {});
  ASSERT_EQ(done.size(), steps.size());
  std::string note;
  for (const std::string& w : vrntest::WindowLines(done[1]))
    if (vrntest::ParseWindow(w).kind == "ctNTS") note = w;
  ASSERT_FALSE(note.empty()) << done[1].err;
  EXPECT_EQ(vrntest::ParseWindow(note).top, "grace: favour that is not earned. ") << note;
  // The document area and each picture window's frame in it.
  int ax = 0, ay = 0, aw = 0, ah = 0;
  for (const std::string& l : LinesOf(done[2], "VRN_TEST_TILES: bars "))
    std::sscanf(l.c_str(), "%*d %*d %*d %*d %*d %*d %*d %d %d %d %d", &ax, &ay, &aw, &ah);
  ASSERT_GT(ah, 0) << done[2].err;
  int pictures = 0;
  for (const std::string& l : LinesOf(done[2], "VRN_TEST_TILES: window ")) {
    int kind = 0, left = 0, top = 0, width = 0, height = 0;
    std::sscanf(l.c_str(), "%d %*d %*d %*d %*d %*d %d %d %d %d", &kind, &left, &top, &width, &height);
    if (kind != ctIMG) continue;
    ++pictures;
    EXPECT_GE(left, 0) << l;
    EXPECT_GE(top, 0) << l;
    EXPECT_LE(left + width, aw) << l << " in an area of " << aw << " x " << ah;
    EXPECT_LE(top + height, ah) << l << " in an area of " << aw << " x " << ah;
  }
  EXPECT_EQ(pictures, 2);
  const std::vector<std::string> shown = LinesOf(done[2], "VRN_TEST_TILES: picture ");
  ASSERT_EQ(shown.size(), 2u) << done[2].err;
  EXPECT_EQ(shown[0].substr(0, shown[0].find(' ', shown[0].find(' ') + 1)), "160 120") << shown[0];
  const std::string saved = vrntest::Sandbox::Read(run.DesktopFolder() + "Restored.Usr");
  EXPECT_NE(saved.find("NotePtr=Easton\r\nNoteNmbr=2\r\n"), std::string::npos) << saved;
  EXPECT_NE(saved.find("VertPosn=40\r\n"), std::string::npos) << saved;
}

TEST_F(DialogsOnX, RestoredWindowsShowTheirTextAndPictures) { RestoredWindowsShowTheirTextAndPictures(run, o, false); }
TEST_F(DialogsOnALargeScreen, RestoredWindowsShowTheirTextAndPictures) {
  RestoredWindowsShowTheirTextAndPictures(run, o, true);
}

}  // namespace
