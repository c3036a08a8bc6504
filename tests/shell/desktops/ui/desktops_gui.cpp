// labels: gui shell desktops dialogs
// The Desktops dialog offscreen through a scripted modal runner over a sandboxed Desktops
// folder: every page's captions, list, selection and OK state, each page's operation (load,
// create, daily, lock and unlock, delete, rename, save over, merge), the refused names, and
// Enter, Esc and F1. Pictures of every page in <build>/screenshots/desktops/page<N>.png.
#include "shell/desktops/ui/desktops.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabBar>

#include <filesystem>
#include <fstream>
#include <functional>

#include "foundation/messages/help.h"
#include "foundation/ui/formdefaults.h"
#include "foundation/files/winsys_files.h"
#include "platform/qt/modalrunner.h"
#include "shell/desktops/desktop_support.h"
#include "shell/mainwindow/mainstate.h"
#include "support/formtests.h"
#include "support/modalloop.h"
#include "support/testmain.h"

namespace {

using vrntest::Press;
using vrntest::Rows;
using vrntest::ShippedSection;

void Shoot(QWidget& w, const std::string& name) { vrntest::SaveFormPicture(w, vrntest::ScreenshotFolder("desktops"), name); }

class ScriptedRunner : public plat::ModalRunner {
 public:
  std::function<void(TDeskTops&)> script;
  int runs = 0;
  int Run(QDialog& d) override {
    ++runs;
    d.show();
    QApplication::processEvents();
    auto* form = qobject_cast<TDeskTops*>(&d);
    EXPECT_NE(form, nullptr);
    if (form && script) script(*form);
    QApplication::processEvents();
    if (d.isVisible()) d.hide();
    return d.result();
  }
};

void Click(TDeskTops& f, int row) {
  f.DeskTopList->setCurrentRow(row);
  emit f.DeskTopList->itemClicked(f.DeskTopList->item(row));
}

class DeskTopsForm : public vrntest::DesktopBed {
 protected:
  ScriptedRunner runner;

  void SetUp() override {
    DesktopBed::SetUp();
    TMessageBodies bodies = vrntest::StandardMessageBodies();
    bodies[11] = {"All OldTestament NewTestament"};
    const std::pair<int, const char*> sections[] = {
        {12, "ControlDesktops"},       {61, "ErrorDesktopLocked"},     {62, "ErrorDesktopNameAlreadyExists"},
        {125, "ErrorObsoleteToolBar"}, {163, "FormCreateNewDeskTop"},  {172, "FormDefineDailyDeskTop"},
        {173, "FormDeleteDeskTop"},    {187, "FormLoadDeskTop"},       {188, "FormLockDeskTop"},
        {203, "FormMergeDeskTops"},    {223, "FormRenameDeskTop"},     {225, "FormSaveDeskTopAs"},
        {297, "QueryDeskTopLocked"}};
    for (const auto& [id, name] : sections) {
      bodies[id] = ShippedSection(name);
      ASSERT_FALSE(bodies[id].empty()) << name;
    }
    ASSERT_EQ(LoadMessages(vrntest::WriteMessageFile(box.root() + "Messages.TST", vrntest::MessageFileLines(bodies))), 0);
    const char* captions[] = {"OK", "Cancel", "Help", "Exit", "Yes", "No", "Browse", "Apply"};
    for (int i = 0; i < 8; ++i) ext.mainFields.captions[static_cast<std::size_t>(i)] = captions[i];
    gOpt.StandardFontName = "DejaVu Sans";
    gOpt.StandardFontSize = 9;
    plat::modalRunner() = &runner;
    hooks.messages.shown.clear();
    // Three desktops: the current one, another, and the default one.
    Make("Study", 3);
    Make("Prayer", 5);
    Make("Vorlan Bible DeskTop", 1);
    host.f.DeskTopName = "Study";
  }
  void TearDown() override {
    plat::ResetModalRunner();
    DesktopBed::TearDown();
  }
  void Make(const std::string& name, int run) {
    WriteDesk(name + ".Usr", {"RunNumber=" + std::to_string(run), "DeskTop=" + name, "", "[KeyBoard Stack]", "",
                              "KeyEntry=$$KeyStackType$$", "", "ShowTabs=F"});
  }
  void Run(int page, const std::function<void(TDeskTops&)>& script) {
    runner.script = script;
    ShowDeskTops(page);
  }
};

TEST_F(DeskTopsForm, EveryPageListsCaptionsAndEnablesAsItsRulesSay) {
  ASSERT_TRUE(FileReadOnlySet(Desk("Prayer.Usr")));
  const QStringList all = {"Prayer", "Study", "Vorlan Bible DeskTop"};
  const struct {
    int page;
    QString caption;
    QStringList rows;
    int selected;
    bool ok, list, name, loadDefault;
  } pages[] = {
      {dpLoad, "Load a Desktop", all, 1, true, true, false, true},
      {dpCreate, "Create a New Desktop", all, -1, false, false, true, false},
      {dpDaily, "Daily Desktop", all, -1, true, true, false, false},
      {dpLock, "Lock or Unlock a Desktop", {"Prayer (locked)", "Study"}, -1, false, true, false, false},
      {dpDelete, "Delete a Desktop", {"Vorlan Bible DeskTop"}, -1, false, true, false, false},
      {dpRename, "Rename a Desktop", {"Study", "Vorlan Bible DeskTop"}, -1, false, true, true, false},
      {dpSaveAs, "Save the Desktop Over Another", {"Study", "Vorlan Bible DeskTop"}, -1, false, true, false, false},
      {dpMerge, "Merge a Desktop", {"Study", "Vorlan Bible DeskTop"}, -1, false, true, false, false},
  };
  for (const auto& p : pages) {
    Run(p.page, [&](TDeskTops& f) {
      EXPECT_EQ(f.windowTitle(), p.caption) << p.page;
      EXPECT_EQ(f.TabControl->count(), 8);
      EXPECT_EQ(f.TabControl->tabText(0), "&Load");
      EXPECT_EQ(f.TabControl->tabText(7), "&Merge");
      EXPECT_EQ(f.TabControl->currentIndex(), p.page);
      EXPECT_EQ(Rows(*f.DeskTopList), p.rows) << p.page;
      EXPECT_EQ(f.DeskTopList->currentRow(), p.selected) << p.page;
      EXPECT_EQ(f.CmdOK->isEnabled(), p.ok) << p.page;
      EXPECT_EQ(f.DeskTopList->isVisible(), p.list) << p.page;
      EXPECT_EQ(f.NewDeskTopName->isVisible(), p.name) << p.page;
      EXPECT_EQ(f.NewDesktopNameLab->isVisible(), p.name) << p.page;
      EXPECT_EQ(f.CmdDefault->isVisible(), p.loadDefault) << p.page;
      if (p.page == dpLoad) EXPECT_EQ(f.CmdDefault->text(), "Load &Default");
      if (p.page == dpCreate) EXPECT_EQ(f.NewDesktopNameLab->text(), "Desktop &name:");
      Shoot(f, "page" + std::to_string(p.page));
      Press(*f.DeskTopList, Qt::Key_Escape);
      EXPECT_FALSE(f.isVisible());
    });
  }
  EXPECT_EQ(runner.runs, 8);
  // The pages read single lines of their sections and end each read: no section is reported
  // as having too many lines.
  EXPECT_TRUE(hooks.messages.shown.empty()) << hooks.messages.shown.front().text;
  // Changing the tab lays the new page out.
  Run(dpLoad, [&](TDeskTops& f) {
    f.TabControl->setCurrentIndex(dpDelete);
    EXPECT_EQ(f.Page(), dpDelete);
    EXPECT_EQ(Rows(*f.DeskTopList), QStringList{"Vorlan Bible DeskTop"});
    f.reject();
  });
}

TEST_F(DeskTopsForm, LoadAndMergeTheSelectedDesktop) {
  Run(dpLoad, [&](TDeskTops& f) {
    Click(f, 0);
    Press(*f.DeskTopList, Qt::Key_Return);
    EXPECT_FALSE(f.isVisible());
  });
  EXPECT_EQ(host.f.DeskTopName, "Prayer");
  EXPECT_FALSE(host.f.ShowTabs);
  EXPECT_TRUE(host.f.DeskTopLoaded);
  // The desktop left was saved first.
  EXPECT_EQ(Lines(vrntest::Sandbox::Read(Desk("Study.Usr")))[0], "RunNumber=1");

  windows.wins.push_back(TDesktopWindow{});
  const std::size_t before = windows.wins.size();
  Run(dpMerge, [&](TDeskTops& f) {
    Click(f, 1);
    emit f.DeskTopList->itemDoubleClicked(f.DeskTopList->item(1));
  });
  EXPECT_EQ(windows.wins.size(), before);  // kept: a merge closes nothing
  EXPECT_EQ(windows.closeAlls, 1);
}

TEST_F(DeskTopsForm, CreateAcceptsOnlyANewName) {
  Run(dpCreate, [&](TDeskTops& f) {
    EXPECT_FALSE(f.CmdOK->isEnabled());
    f.NewDeskTopName->setFocus();
    f.NewDeskTopName->setText("   ");
    emit f.NewDeskTopName->textEdited(f.NewDeskTopName->text());
    EXPECT_FALSE(f.CmdOK->isEnabled());
    // Another desktop's name would overwrite it: refused, the dialog stays.
    f.NewDeskTopName->setText("prayer");
    emit f.NewDeskTopName->textEdited(f.NewDeskTopName->text());
    EXPECT_TRUE(f.CmdOK->isEnabled());
    f.CmdOK->click();
    EXPECT_TRUE(f.isVisible());
    EXPECT_TRUE(Shown(62));
    f.NewDeskTopName->setText("My: new/one");
    emit f.NewDeskTopName->textEdited(f.NewDeskTopName->text());
    f.CmdOK->click();
    EXPECT_FALSE(f.isVisible());
  });
  EXPECT_TRUE(std::filesystem::exists(Desk("My_ new_one.Usr")));
  EXPECT_EQ(host.f.DeskTopName, "My_ new_one");
}

// A page chosen by a click on its tab or by its Alt letter hands the keyboard to what the
// user fills first: Create's name box (the typed name lands there, and a blank typed into it
// does not press Exit), Rename's list. Keys and clicks as the window system delivers them.
TEST_F(DeskTopsForm, APageShownHandsTheKeysToItsFirstBox) {
  vrntest::ExecFormRunner exec;
  plat::modalRunner() = &exec;
  std::vector<std::string> focus;
  const auto focused = [&](QDialog& d) {
    auto& f = static_cast<TDeskTops&>(d);
    QWidget* w = d.focusWidget();
    focus.push_back(w == f.NewDeskTopName ? "name" : w == f.DeskTopList ? "list" : w ? w->objectName().toStdString() : "none");
  };
  const auto type = [](QDialog& d, const char* text) {
    for (const char* c = text; *c; ++c) QTest::keyClick(d.windowHandle(), *c);
    vrntest::Pump(20);
  };
  exec.scripts["DeskTops"] = {
      [&](QDialog& d) {
        auto& f = static_cast<TDeskTops&>(d);
        vrntest::ClickInWindow(*f.TabControl, f.TabControl->tabRect(dpCreate).center());
        focused(d);
        type(d, "Evening one");
        EXPECT_TRUE(f.isVisible()) << "the blank pressed a button";
        EXPECT_EQ(f.NewDeskTopName->text().toStdString(), "Evening one");
        EXPECT_TRUE(f.CmdOK->isEnabled());
      },
      [&](QDialog& d) {
        vrntest::KeyToWindow(d, Qt::Key_R, Qt::AltModifier);
        focused(d);
        vrntest::KeyToWindow(d, Qt::Key_L, Qt::AltModifier);
        focused(d);
        vrntest::KeyToWindow(d, Qt::Key_C, Qt::AltModifier);
        focused(d);
        type(d, "Night");
        EXPECT_EQ(static_cast<TDeskTops&>(d).NewDeskTopName->text().toStdString(), "Night");
        vrntest::KeyToWindow(d, Qt::Key_Escape);
      }};
  ShowDeskTops(dpLoad);
  EXPECT_EQ(exec.stepsRun["DeskTops"], 2);
  EXPECT_EQ(exec.leftOpen, std::vector<std::string>{});
  // Load's OK is enabled (the current desktop is selected): the focus is there.
  EXPECT_EQ(focus, (std::vector<std::string>{"name", "list", "CmdOK", "name"}));
}

TEST_F(DeskTopsForm, DailyWritesAndRemovesTheDailyDesktop) {
  Run(dpDaily, [&](TDeskTops& f) {
    Click(f, 0);
    f.CmdOK->click();
  });
  std::string title, date;
  ASSERT_TRUE(ReadDailyDesktop(title, date));
  EXPECT_EQ(title, "Prayer");
  EXPECT_EQ(date, "0000/00/00");
  Run(dpDaily, [&](TDeskTops& f) {
    EXPECT_EQ(f.DeskTopList->currentRow(), 0);
    // The selected entry clicked again: OK removes the daily desktop.
    Click(f, 0);
    f.CmdOK->click();
  });
  EXPECT_FALSE(std::filesystem::exists(Desk("Daily.DTP")));
}

TEST_F(DeskTopsForm, LockingTheCurrentDesktopSavesItAndMakesTheDefaultCurrent) {
  Run(dpLock, [&](TDeskTops& f) {
    Click(f, 1);  // Study, the current one
    EXPECT_EQ(f.DeskTopList->item(1)->text(), "Study (locked)");
    f.CmdOK->click();
  });
  EXPECT_TRUE(IsFileReadOnly(Desk("Study.Usr")));
  EXPECT_EQ(Lines(vrntest::Sandbox::Read(Desk("Study.Usr")))[0], "RunNumber=1");
  EXPECT_EQ(host.f.DeskTopName, "Vorlan Bible DeskTop");
  // Locked desktops are not offered for delete, rename, save over or merge.
  Run(dpRename, [&](TDeskTops& f) {
    EXPECT_EQ(Rows(*f.DeskTopList), (QStringList{"Prayer", "Vorlan Bible DeskTop"}));
    f.reject();
  });
  Run(dpLock, [&](TDeskTops& f) {
    Click(f, 1);
    EXPECT_EQ(f.DeskTopList->item(1)->text(), "Study");
    f.reject();
  });
  EXPECT_FALSE(IsFileReadOnly(Desk("Study.Usr")));
}

TEST_F(DeskTopsForm, DeleteMovesToTheTrashAndTheLastOneClosesTheDialog) {
  host.f.DeskTopName = "Vorlan Bible DeskTop";
  Run(dpDelete, [&](TDeskTops& f) {
    ASSERT_EQ(Rows(*f.DeskTopList), (QStringList{"Prayer", "Study"}));
    Click(f, 0);
    f.CmdOK->click();
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(Rows(*f.DeskTopList), (QStringList{"Study"}));
    Click(f, 0);
    f.CmdOK->click();
    EXPECT_FALSE(f.isVisible());
  });
  EXPECT_FALSE(std::filesystem::exists(Desk("Prayer.Usr")));
  EXPECT_FALSE(std::filesystem::exists(Desk("Study.Usr")));
}

TEST_F(DeskTopsForm, RenameRefusesAnotherDesktopsNameAndAllowsACaseChange) {
  Run(dpRename, [&](TDeskTops& f) {
    Click(f, 1);  // Study
    EXPECT_EQ(f.NewDeskTopName->text(), "Study");
    f.NewDeskTopName->setText("PRAYER");
    f.CmdOK->click();
    EXPECT_TRUE(f.isVisible());
    EXPECT_TRUE(Shown(62));
    // A refused name clears the selection and OK until an entry is chosen again.
    EXPECT_FALSE(f.CmdOK->isEnabled());
    Click(f, 1);
    f.NewDeskTopName->setText("Daily.DTP");
    f.CmdOK->click();
    EXPECT_TRUE(f.isVisible());
    Click(f, 1);
    f.NewDeskTopName->setText("STUDY");
    f.CmdOK->click();
    EXPECT_FALSE(f.isVisible());
  });
  EXPECT_TRUE(std::filesystem::exists(Desk("Prayer.Usr")));
  EXPECT_TRUE(std::filesystem::exists(Desk("STUDY.Usr")));
  EXPECT_FALSE(std::filesystem::exists(Desk("Study.Usr")));
  EXPECT_EQ(host.f.DeskTopName, "STUDY");
  const TStringList renamed = Lines(vrntest::Sandbox::Read(Desk("STUDY.Usr")));
  ASSERT_GE(renamed.size(), 2u);
  EXPECT_EQ(renamed[1], "DeskTop=STUDY");
  Run(dpRename, [&](TDeskTops& f) {
    Click(f, 0);  // Prayer
    f.NewDeskTopName->setText("Evening");
    f.CmdOK->click();
  });
  EXPECT_TRUE(std::filesystem::exists(Desk("Evening.Usr")));
  EXPECT_FALSE(std::filesystem::exists(Desk("Prayer.Usr")));
}

TEST_F(DeskTopsForm, SaveOverReplacesTheChosenDesktop) {
  host.f.ShowTabs = true;
  Run(dpSaveAs, [&](TDeskTops& f) {
    Click(f, 0);  // Prayer
    f.CmdOK->click();
  });
  EXPECT_EQ(host.f.DeskTopName, "Prayer");
  const TStringList lines = Lines(vrntest::Sandbox::Read(Desk("Prayer.Usr")));
  EXPECT_EQ(lines[1], "DeskTop=Prayer");
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "ShowTabs=F"), 0);
}

TEST_F(DeskTopsForm, LoadDefaultRebuildsTheDefaultDesktop) {
  std::filesystem::copy_file(std::string(VRN_SOURCE_DIR) + "/data/Desktop.Idt", gProgramPath + "Desktop.Idt");
  Run(dpLoad, [&](TDeskTops& f) { f.CmdDefault->click(); });
  EXPECT_EQ(host.f.DeskTopName, "Vorlan Bible DeskTop");
  EXPECT_EQ(windows.wins.size(), 2u);
}

}  // namespace

VRN_TEST_MAIN({.app = vrntest::TestApp::Gui});
