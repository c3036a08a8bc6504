// labels: gui notesio
// Notes import and export and the selection preferences on the real main window offscreen,
// over the whole KJV (built once by our tools) and a verse-notes module, with the shipped
// messages and a scripted modal runner, through the menu commands: File > Export > Module
// writes the module's export file into the folder; File > Import > Module with that file there
// runs the import by itself, closes and puts the file in the trash, while an OK by click keeps
// it; Exit at the first progress status stops the run and closes with the file kept; with no
// module listed the dialog closes at once; Library > Selection Preferences with a version
// unticked switches a window showing it to the main version. Pictures in
// <build>/screenshots/notesio/.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabBar>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "engine/catalogue/biblectl.h"
#include "engine/notes/notecalls.h"
#include "engine/notes/notetext.h"
#include "foundation/dlltypes.h"
#include "foundation/ui/formdefaults.h"
#include "foundation/vrntypes.h"
#include "platform/hooks.h"
#include "platform/hooks_ext.h"
#include "platform/qt/modalrunner.h"
#include "shell/documents/childwin.h"
#include "shell/documents/mdictl.h"
#include "shell/documents/ui/mdichild.h"
#include "shell/links/ui/studyhooks_ui.h"
#include "shell/mainwindow/keyrtns.h"
#include "shell/mainwindow/menutable.h"
#include "shell/mainwindow/ui/mdiform.h"
#include "study/notes/in_notes.h"
#include "study/notes/ui/in_notes_ui.h"
#include "study/notes/ui/setnotes_ui.h"
#include "study/passages/ui/setranges_ui.h"
#include "support/compiledkjvsandbox.h"
#include "support/formtests.h"
#include "support/mainwindowkjv.h"
#include "support/modalloop.h"
#include "support/msgfixture.h"
#include "support/testmain.h"

namespace {

namespace fs = std::filesystem;
using vrntest::Pump;

std::string ShotFolder() { return vrntest::ScreenshotFolder("notesio"); }

std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void Spit(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

// The progress window: the first status runs a callback (a click on Exit).
class ClickingProgress : public plat::Progress {
 public:
  std::vector<std::string> statuses;
  std::function<void()> atFirst;
  void Begin(int, const std::string&) override {}
  void Status(const std::string& text) override {
    statuses.push_back(text);
    if (statuses.size() == 1 && atFirst) atFirst();
  }
  void End(int) override {}
};

class NotesIoWindow : public vrntest::CompiledKjvSandbox {
 protected:
  vrntest::MainWindowKjv window;
  std::unique_ptr<TMdiForm>& form = window.form;
  vrntest::ScriptedFormRunner runner;
  std::string folder, trash;
  TNotePtr vnotes = -1;
  std::string oldXdg;
  bool hadXdg = false;
  plat::MainWindowFields* savedFields = nullptr;

  void SetUp() override {
    CompiledKjvSandbox::SetUp();
    ctl().FindModuleType(5, kjv);
    ctl().SetModuleSelected(true);
    ctl().EndAccess();
    vnotes = AddTextModule({"VNotes", 6, "Verse Notes", "Henry", {}, 0, 0, {}});
    ctl().SetModuleDefault(4, vnotes);
    for (const auto& [n, stamp, lines] :
         {std::tuple{TInt{1}, "<2020/01/02 03:04>", TStringList{"In the beginning: a note.", "$$$ not a header"}},
          std::tuple{TInt{26137}, "<2021/05/06 07:08>", TStringList{"For God so loved."}}})
      ASSERT_TRUE(NoteTextWrite(4, vnotes, n, TVerseStringList(lines), stamp, false, true));
    ASSERT_EQ(LoadMessages(vrntest::StagedMessageFile()), 0) << "build program_files first";
    InitialDLLTypes();
    InitialKeyRtns();
    folder = sandbox.Dir("transfer");
    // The trash of this run is the sandbox's.
    if (const char* x = std::getenv("XDG_DATA_HOME")) hadXdg = true, oldXdg = x;
    setenv("XDG_DATA_HOME", sandbox.Dir("xdg").c_str(), 1);
    trash = sandbox.root() + "xdg/Trash/files/";
    gUserVerseList = {0};
    gVerseList = {0};
    InNotes::ResetInNotes();
    plat::modalRunner() = &runner;
    window.Open({.powerUser = true, .install = [] { InstallStudyShell(); }});
    // The main window's fields, as the program installs them.
    savedFields = plat::hooksExt().mainFields;
    plat::hooksExt().mainFields = form.get();
    form->SetDefaultDirectory(folder);
    hooks.messages.shown.clear();
  }
  void TearDown() override {
    plat::hooksExt().mainFields = savedFields;
    window.Close();
    RemoveStudyShell();
    KeyEnd();
    if (hadXdg)
      setenv("XDG_DATA_HOME", oldXdg.c_str(), 1);
    else
      unsetenv("XDG_DATA_HOME");
    gUserVerseList = {0};
    gVerseList = {0};
    LibrarySandbox::TearDown();
  }
  std::string Exp() const { return folder + "VNotes.Exp"; }
  TStringList Note(TInt n) {
    std::string stamp;
    TVerseStringList lines;
    EXPECT_TRUE(NoteTextRead(4, vnotes, n, stamp, lines));
    return lines.Strings();
  }
  std::vector<std::string> Shown() const {
    std::vector<std::string> texts;
    for (const vrntest::ShownMessage& m : hooks.messages.shown) texts.push_back(m.text);
    return texts;
  }
};

const char* const kExported =
    "$$$ Ge 1:1 <2020/01/02 03:04>\r\nIn the beginning: a note.\r\n\x01$$$ not a header\r\n"
    "$$$ Joh 3:16 <2021/05/06 07:08>\r\nFor God so loved.\r\n";

TEST_F(NotesIoWindow, ExportModuleWritesTheExportFile) {
  runner.scripts["ImportNotes"] = [&](QDialog& d) {
    auto& n = static_cast<TImportNotes&>(d);
    EXPECT_FALSE(n.ImportMode());
    EXPECT_EQ(n.windowTitle(), "Export Notes");
    ASSERT_EQ(n.IN_Name->count(), 1);
    EXPECT_EQ(n.IN_Name->currentRow(), 0);
    EXPECT_EQ(n.In_Directory->currentText().toStdString(), folder);
    EXPECT_TRUE(n.IN_Append->isChecked());
    EXPECT_FALSE(n.IN_Sequence->isVisible());
    EXPECT_TRUE(n.In_FromDate->isVisible());
    EXPECT_EQ(n.In_FromDate->text(), "1990/01/01");
    EXPECT_FALSE(n.In_VerseList->isEnabled()) << "no user verse list";
    EXPECT_FALSE(n.CmdOK->isEnabled()) << "no range yet";
    n.IN_BatchMode->click();
    n.IN_Append->setChecked(false);
    n.IN_Range->setText("ge - re");
    n.IN_NameClick();
    EXPECT_TRUE(n.CmdOK->isEnabled());
    EXPECT_TRUE(n.CmdSetRange->isEnabled());
    vrntest::SaveFormPicture(n, ShotFolder(), "notes-export");
    n.CmdOK->click();
    EXPECT_FALSE(n.isVisible());
  };
  ASSERT_TRUE(form->RunCommand(miExportModule, nullptr));
  Pump(20);
  EXPECT_EQ(runner.shown, std::vector<std::string>{"ImportNotes"});
  EXPECT_EQ(runner.leftOpen, std::vector<std::string>{});
  EXPECT_EQ(Shown(), std::vector<std::string>{});
  EXPECT_EQ(Slurp(Exp()), kExported);
  EXPECT_EQ(form->DefaultDirectory(), folder);
}

TEST_F(NotesIoWindow, ImportRunsByItselfWhenTheFileIsThereAndTrashesIt) {
  Spit(Exp(), "$$$ Ge 1:3 <2022/01/01 00:00>\r\nLet there be light.\r\n$$$ Ge 1:4\r\nAnd it was good.\r\n");
  ASSERT_TRUE(form->RunCommand(miImportModule, nullptr));
  Pump(50);
  EXPECT_EQ(runner.shown, std::vector<std::string>{"ImportNotes"});
  EXPECT_EQ(runner.leftOpen, std::vector<std::string>{}) << "it closed by itself";
  EXPECT_EQ(Shown(), std::vector<std::string>{});
  EXPECT_EQ(Note(3), TStringList{"Let there be light."});
  EXPECT_EQ(Note(4), TStringList{"And it was good."});
  EXPECT_EQ(Note(1), (TStringList{"In the beginning: a note.", "$$$ not a header"}));
  EXPECT_FALSE(fs::exists(Exp()));
  EXPECT_EQ(Slurp(trash + "VNotes.Exp"),
            "$$$ Ge 1:3 <2022/01/01 00:00>\r\nLet there be light.\r\n$$$ Ge 1:4\r\nAnd it was good.\r\n");
}

TEST_F(NotesIoWindow, AnImportStartedByAClickKeepsTheFile) {
  const std::string bytes = "$$$ Ge 1:5 <2022/01/01 00:00>\r\nDay and night.\r\n";
  runner.scripts["ImportNotes"] = [&](QDialog& d) {
    auto& n = static_cast<TImportNotes&>(d);
    EXPECT_TRUE(n.ImportMode());
    EXPECT_EQ(n.windowTitle(), "Import Notes");
    EXPECT_FALSE(n.AutoStart());
    EXPECT_FALSE(n.IN_BatchMode->isChecked()) << "no export file yet";
    EXPECT_FALSE(n.In_FromDate->isVisible());
    EXPECT_FALSE(n.In_VerseList->isVisible());
    Spit(Exp(), bytes);
    n.IN_BatchMode->click();
    EXPECT_TRUE(n.CmdOK->isEnabled()) << "the file is there";
    EXPECT_TRUE(n.IN_Sequence->isChecked());
    EXPECT_FALSE(n.IN_Range->isEnabled());
    vrntest::SaveFormPicture(n, ShotFolder(), "notes-import");
    n.CmdOK->click();
    EXPECT_FALSE(n.isVisible());
  };
  ASSERT_TRUE(form->RunCommand(miImportModule, nullptr));
  Pump(20);
  EXPECT_EQ(runner.leftOpen, std::vector<std::string>{});
  EXPECT_EQ(Shown(), std::vector<std::string>{});
  EXPECT_EQ(Note(5), TStringList{"Day and night."});
  EXPECT_EQ(Slurp(Exp()), bytes);
  EXPECT_FALSE(fs::exists(trash + "VNotes.Exp"));
}

TEST_F(NotesIoWindow, ExitAtTheFirstStatusStopsTheRunAndKeepsTheFile) {
  // 150 notes: the check pass shows its first status at the 100th header.
  std::string bytes = "$$$ Ge 2:1\r\nfirst\r\n";
  for (int v = 1; v <= 150; ++v) bytes += "$$$\r\nnext\r\n";
  Spit(Exp(), bytes);
  ClickingProgress progress;
  plat::Progress* saved = plat::hooks().progress;
  plat::hooks().progress = &progress;
  bool wasRunning = false;
  progress.atFirst = [&] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* n = qobject_cast<TImportNotes*>(w); n != nullptr && n->isVisible()) {
        wasRunning = n->Running();
        n->CmdExit->click();
        n->CmdOK->click();  // inert during a run
      }
  };
  ASSERT_TRUE(form->RunCommand(miImportModule, nullptr));
  Pump(50);
  plat::hooks().progress = saved;
  EXPECT_TRUE(wasRunning);
  ASSERT_FALSE(progress.statuses.empty());
  EXPECT_EQ(progress.statuses.front(), "Chk Hdr: 131");
  EXPECT_EQ(runner.leftOpen, std::vector<std::string>{}) << "Exit closed it after the run";
  EXPECT_EQ(Shown(), std::vector<std::string>{});
  EXPECT_EQ(Slurp(Exp()), bytes);
  EXPECT_TRUE(Note(32).empty()) << "nothing was imported";
  EXPECT_FALSE(fs::exists(trash + "VNotes.Exp"));
}

// Exchange files end their lines in CR LF: a CR alone inside a line keeps the line whole, as a
// blank (a note's own file would read it as a line end).
TEST_F(NotesIoWindow, ACarriageReturnInsideALineKeepsTheLineWhole) {
  // The export file: imported by itself.
  Spit(Exp(), "$$$ Ge 1:3\r\nLet there\rbe light.\r\nAnd there was light.\n");
  ASSERT_TRUE(form->RunCommand(miImportModule, nullptr));
  Pump(50);
  EXPECT_EQ(Shown(), std::vector<std::string>{});
  EXPECT_EQ(Note(3), (TStringList{"Let there be light.", "And there was light."}));
  // One file per note.
  std::string name;
  NoteFl(4, vnotes, 6, name);
  ASSERT_FALSE(name.empty());
  Spit(folder + name, "And God said,\rLet there be a firmament.\r\n");
  runner.scripts["ImportNotes"] = [&](QDialog& d) {
    auto& n = static_cast<TImportNotes&>(d);
    EXPECT_FALSE(n.IN_BatchMode->isChecked());
    n.IN_Range->setText("ge 1:6");
    n.IN_NameClick();
    n.CmdOK->click();
  };
  ASSERT_TRUE(form->RunCommand(miImportModule, nullptr));
  Pump(20);
  EXPECT_EQ(Shown(), std::vector<std::string>{});
  EXPECT_EQ(Note(6), TStringList{"And God said, Let there be a firmament."});
}

// Set Range steps aside for the range dialog, in the dialog's own loop, and comes back with
// the range.
TEST_F(NotesIoWindow, SetRangeComesBackWithTheRange) {
  vrntest::ExecFormRunner loop;
  plat::modalRunner() = &loop;
  std::string chosen;
  loop.scripts["ImportNotes"] = {
      [](QDialog& d) {
        QPushButton* set = static_cast<TImportNotes&>(d).CmdSetRange;
        ASSERT_TRUE(set->isEnabled());
        vrntest::ClickInWindow(*set, QPoint(10, 10));
      },
      [&](QDialog& d) {
        auto& n = static_cast<TImportNotes&>(d);
        EXPECT_TRUE(n.isVisible());
        EXPECT_EQ(n.IN_Range->text().toStdString(), chosen);
        EXPECT_TRUE(n.CmdOK->isEnabled());
        vrntest::KeyToWindow(d, Qt::Key_Escape);
      }};
  loop.scripts["SetRanges"] = {[&](QDialog& d) {
    auto& r = static_cast<TSetRanges&>(d);
    vrntest::ClickInWindow(*r.RangeOT, QPoint(6, r.RangeOT->height() / 2));
    TRangeModel model(r.Model());  // OK's text, as OK would take it
    chosen = model.OkText();
    vrntest::KeyToWindow(d, Qt::Key_Return);
  }};
  ASSERT_TRUE(form->RunCommand(miExportModule, nullptr));
  Pump(20);
  plat::modalRunner() = &runner;
  EXPECT_EQ(loop.shown, (std::vector<std::string>{"ImportNotes", "SetRanges"}));
  EXPECT_EQ(loop.stepsRun["ImportNotes"], 2) << "the dialog's own loop ended with Set Range";
  EXPECT_EQ(loop.leftOpen, std::vector<std::string>{});
  EXPECT_EQ(chosen, "Ge 1:1 - Mal 4:6");
}

// The range's lists follow the keyboard: a click on To Book "Joshua", then Down twice in the
// list that has the focus: the end is Ruth's last verse, its chapters and verses listed.
TEST_F(NotesIoWindow, TheRangeListsFollowTheArrowKeys) {
  vrntest::ExecFormRunner loop;
  plat::modalRunner() = &loop;
  std::string chosen;
  int chapters = 0, verses = 0;
  loop.scripts["ImportNotes"] = {
      [](QDialog& d) { vrntest::ClickInWindow(*static_cast<TImportNotes&>(d).CmdSetRange, QPoint(10, 10)); },
      [&](QDialog& d) { vrntest::KeyToWindow(d, Qt::Key_Escape); }};
  loop.scripts["SetRanges"] = {[&](QDialog& d) {
    auto& r = static_cast<TSetRanges&>(d);
    QListWidgetItem* joshua = r.ToBook->item(5);
    ASSERT_EQ(joshua->text().toStdString(), "Joshua");
    r.ToBook->scrollToItem(joshua);
    vrntest::ClickInWindow(*r.ToBook->viewport(), r.ToBook->visualItemRect(joshua).center());
    ASSERT_EQ(r.ToChapter->count(), 24);
    vrntest::KeyToWindow(d, Qt::Key_Down);
    vrntest::KeyToWindow(d, Qt::Key_Down);
    chapters = r.ToChapter->count();
    verses = r.ToVerse->count();
    chosen = TRangeModel(r.Model()).OkText();
    vrntest::KeyToWindow(d, Qt::Key_Return);
  }};
  ASSERT_TRUE(form->RunCommand(miExportModule, nullptr));
  Pump(20);
  plat::modalRunner() = &runner;
  EXPECT_EQ(loop.shown, (std::vector<std::string>{"ImportNotes", "SetRanges"}));
  EXPECT_EQ(chapters, 4);
  EXPECT_EQ(verses, 22);
  EXPECT_EQ(chosen, "Ge 1:1 - Ru 4:22");
}

// Every Alt letter reaches one control: a letter two controls claim presses neither.
TEST_F(NotesIoWindow, EachAltLetterBelongsToOneControl) {
  for (const int command : {miImportModule, miExportModule}) {
    SCOPED_TRACE(command);
    std::vector<std::string> duplicates{"not shown"};
    runner.scripts["ImportNotes"] = [&](QDialog& d) { duplicates = vrntest::DuplicateMnemonics(d); };
    ASSERT_TRUE(form->RunCommand(command, nullptr));
    Pump(20);
    EXPECT_EQ(duplicates, std::vector<std::string>{});
  }
}

TEST_F(NotesIoWindow, WithNoModuleListedTheDialogClosesAtOnce) {
  ASSERT_TRUE(ctl().FindModule("VNotes"));
  ctl().SetModuleSelected(false);
  ctl().EndAccess();
  ASSERT_TRUE(form->RunCommand(miExportModule, nullptr));
  Pump(50);
  EXPECT_EQ(runner.shown, std::vector<std::string>{"ImportNotes"});
  EXPECT_EQ(runner.leftOpen, std::vector<std::string>{});
  EXPECT_FALSE(fs::exists(Exp()));
}

TEST_F(NotesIoWindow, UntickingAVersionSwitchesItsWindowToTheMainVersion) {
  // The KJV catalogued a second time, shown in a window.
  ctl().SetModuleHandle(Add("KJV2", 0, CompiledKjv().folder, 1));
  const TNotePtr kjv2 = ctl().GetModuleNotePtr();
  ctl().SetModuleSelected(true);
  ctl().EndAccess();
  TB_Text(26137, kjv2, {}, 0);
  Pump(50);
  TMdiChild* child = nullptr;
  int cursor = 0;
  ASSERT_TRUE(ChildWindows().GetChild(cursor, child));
  ASSERT_EQ(child->f.NotePtr, kjv2);
  runner.scripts["SelectNotes"] = [&](QDialog& d) {
    auto& s = static_cast<TSelectNotes&>(d);
    EXPECT_EQ(s.windowTitle(), "Selection Preferences - Versions");
    ASSERT_GE(s.SelectItem->count(), 3);
    EXPECT_EQ(s.SelectItem->tabText(0), "Versions");
    EXPECT_EQ(s.SelectItem->tabText(1), "Alternate");
    EXPECT_EQ(s.SelectItem->tabText(2), "Notes");
    int row = -1;
    for (int i = 0; i < s.NtsList->count(); ++i)
      if (s.NtsList->item(i)->text().startsWith("KJV2")) row = i;
    ASSERT_GE(row, 0);
    EXPECT_TRUE(s.NtsList->Checked(row));
    s.NtsList->setCurrentRow(row);
    vrntest::Press(*s.NtsList, Qt::Key_Space);
    EXPECT_FALSE(s.NtsList->Checked(row));
    vrntest::SaveFormPicture(s, ShotFolder(), "selectnotes");
    s.CmdExit->click();
    EXPECT_FALSE(s.isVisible());
  };
  ASSERT_TRUE(form->RunCommand(miLibrarySelectionPreferences, nullptr));
  Pump(50);
  EXPECT_EQ(runner.shown, std::vector<std::string>{"SelectNotes"});
  EXPECT_EQ(runner.leftOpen, std::vector<std::string>{});
  ASSERT_TRUE(ctl().FindModule("KJV2"));
  EXPECT_FALSE(ctl().GetModuleSelected());
  ctl().EndAccess();
  EXPECT_EQ(child->f.NotePtr, gMainVersion);
  EXPECT_EQ(gMainVersion, kjv);
}

}  // namespace

VRN_TEST_MAIN({.app = vrntest::TestApp::Gui});
