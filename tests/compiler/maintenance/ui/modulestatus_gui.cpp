// labels: gui compiler modtools
// The Module Status form offscreen through a scripted modal runner: its captions from the
// shipped message section, the four pages at both user levels, Update showing only the
// allowed link as text (nothing opened, started or shut down), the refusal, Print on the line
// printer, the keys and Help; pictures of the four pages in <build>/screenshots/modtools/.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QKeyEvent>
#include <QListWidget>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>

#include <fstream>
#include <functional>

#include "compiler/maintenance/ui/modulestatus.h"
#include "foundation/messages/help.h"
#include "foundation/messages/msgs.h"
#include "foundation/vrntypes.h"
#include "platform/qt/modalrunner.h"
#include "support/catalogue_support.h"
#include "support/msgfixture.h"
#include "support/resourcerecorders.h"
#include "support/formtests.h"
#include "support/testmain.h"

namespace {

class ScriptedRunner : public plat::ModalRunner {
 public:
  std::function<void(TModuleStatus&)> script;
  int runs = 0;
  int Run(QDialog& d) override {
    ++runs;
    d.show();
    QApplication::processEvents();
    auto* form = qobject_cast<TModuleStatus*>(&d);
    EXPECT_NE(form, nullptr);
    if (form && script) script(*form);
    QApplication::processEvents();
    if (d.isVisible()) d.hide();
    return d.result();
  }
};

QString ShotFolder() {
  QDir build = QDir::current();
  if (build.dirName() == "tests") build.cdUp();
  const QString folder = build.filePath("screenshots/modtools");
  QDir().mkpath(folder);
  return folder;
}

void Shoot(QWidget& w, const char* name) { vrntest::SaveFormPicture(w, ShotFolder().toStdString() + "/", name); }

using vrntest::Press;
using vrntest::Rows;
using vrntest::ShippedSection;

class ModuleStatusForm : public cattest::CatalogueTest {
 protected:
  ScriptedRunner runner;
  vrntest::RecordingLauncher launcher;
  std::string program, user, outside;

  void SetUp() override {
    CatalogueTest::SetUp();
    gOpt.Language = "ENG";
    gOpt.StandardFontName = "DejaVu Sans";
    gOpt.StandardFontSize = 9;
    program = gProgramPath = sandbox.Dir("program");
    user = gUserDataPath = sandbox.Dir("user");
    gSharedPath = sandbox.Dir("shared");
    outside = sandbox.Dir("cdrom");
    TMessageBodies bodies = vrntest::StandardMessageBodies();
    bodies[205] = ShippedSection("FormModuleStatus");
    ASSERT_EQ(bodies[205].size(), 6u);
    ASSERT_EQ(LoadMessages(vrntest::WriteMessageFile(sandbox.root() + "Messages.TST",
                                                     vrntest::MessageFileLines(bodies))),
              0);
    const char* captions[] = {"OK", "Cancel", "Help", "Exit", "Yes", "No", "Browse", "Apply"};
    for (int i = 0; i < 8; ++i) ext.mainFields.captions[static_cast<std::size_t>(i)] = captions[i];
    plat::modalRunner() = &runner;

    AddDated("Older", 1, "2005/01/01");
    AddDated("Same", 1, "2006/03/01");
    AddDated("Newer", 1, "2007/01/01");
    AddDated("Unlisted", 1, "2001/01/01");
    sandbox.Write("program/Internet.Lst",
                  "Older 2006/03/01 \"Older Version\" \"revised 2006\"\r\n"
                  "Same 2006/03/01 \"Same Version\" \"\"\r\n"
                  "Newer 2006/03/01 \"Newer Version\" \"\"\r\n"
                  "\"Brandnew Brand1\" 2006/03/01 \"A New Commentary\" \"new\"\r\n"
                  "Plain 2006/03/01 \"Plain Notes\" \"\" \"http://www.vorlan.test/files/\"\r\n");
    hooks.messages.shown.clear();
  }
  void TearDown() override {
    plat::ResetModalRunner();
    gPowerUser = false;
    gOpt = TOpt();
    CatalogueTest::TearDown();
  }

  void AddDated(const std::string& name, std::uint8_t code, const std::string& date) {
    Add(name, code, outside + name, 1);
    Select(name);
    ctl().SetModuleDate(date);
    ctl().EndAccess();
  }

  // Runs the form with the script; answers what ShowModuleStatus answered.
  bool Run(const std::function<void(TModuleStatus&)>& script) {
    runner.script = script;
    return ShowModuleStatus(nullptr);
  }

  void SelectRow(TModuleStatus& f, int page, int row) {
    f.PageControl->setCurrentIndex(page);
    QApplication::processEvents();
    auto* list = f.PageControl->widget(page)->findChild<QListWidget*>();
    ASSERT_NE(list, nullptr);
    list->setCurrentRow(row);
  }
};

TEST_F(ModuleStatusForm, ShowsTheCaptionsAndTheFourPagesAtBothUserLevels) {
  for (bool power : {false, true}) {
    SCOPED_TRACE(power ? "power user" : "ordinary user");
    gPowerUser = power;
    bool ran = false;
    EXPECT_TRUE(Run([&](TModuleStatus& f) {
      ran = true;
      EXPECT_EQ(f.objectName(), "ModuleStatus");
      EXPECT_EQ(f.windowTitle(), "Module Status");
      for (const char* name : {"PageControl", "ModulesToUpdateTab", "NewModulesTab", "InternetModulesToUpdateTab",
                               "UnusedBibleCtlModulesTab", "ModulesToUpdate", "NewModules", "InternetModulesToUpdate",
                               "UnusedBibleCtlModules", "CmdPrint", "CmdUpdate", "CmdExit", "CmdHelp"})
        EXPECT_NE(f.findChild<QWidget*>(name), nullptr) << name;
      EXPECT_EQ(f.PageControl->tabText(0), "Modules To Update");
      EXPECT_EQ(f.PageControl->tabText(1), "New Modules");
      EXPECT_EQ(f.PageControl->tabText(2), "Internet Modules To Update");
      EXPECT_EQ(f.PageControl->tabText(3), "Unused BibleCtl Modules");
      EXPECT_EQ(f.CmdPrint->text(), "&Print");
      EXPECT_EQ(f.CmdUpdate->text(), "&Update");
      EXPECT_EQ(f.CmdExit->text(), "Exit");
      EXPECT_EQ(f.PageControl->currentIndex(), 0);
      EXPECT_TRUE(f.CmdUpdate->isEnabled());

      ASSERT_EQ(f.ModulesToUpdate->count(), 1);
      EXPECT_TRUE(f.ModulesToUpdate->item(0)->text().contains("revised 2006"));
      EXPECT_TRUE(f.ModulesToUpdate->item(0)->text().endsWith(QString::fromStdString(outside + "Older")));
      EXPECT_EQ(Rows(*f.NewModules),
                (QStringList{"<Brand1>  Brandnew - A New Commentary new", " Plain - Plain Notes "}));
      EXPECT_EQ(f.PageControl->isTabVisible(2), power);
      EXPECT_EQ(f.PageControl->isTabVisible(3), power);
      if (power) {
        ASSERT_EQ(f.InternetModulesToUpdate->count(), 1);
        EXPECT_TRUE(f.InternetModulesToUpdate->item(0)->text().contains("Newer"));
        EXPECT_EQ(Rows(*f.UnusedBibleCtlModules),
                  QStringList{QString::fromStdString("Unlisted Unlisted title " + outside + "Unlisted")});
        // All four captions fit the page control without scrolling.
        int tabs = 0;
        for (int page = 0; page < 4; ++page) tabs += f.PageControl->tabBar()->tabRect(page).width();
        EXPECT_LE(tabs, f.PageControl->width());
        const char* shots[] = {"modulestatus-update", "modulestatus-new", "modulestatus-internet",
                               "modulestatus-unused"};
        for (int page = 0; page < 4; ++page) {
          f.PageControl->setCurrentIndex(page);
          // Update fetches only what the first two pages list.
          EXPECT_EQ(f.CmdUpdate->isEnabled(), page != kInternetModulesToUpdate) << page;
          Shoot(f, shots[page]);
        }
      }
      f.CmdExit->click();
      EXPECT_EQ(f.result(), QDialog::Accepted);
      EXPECT_TRUE(f.Status.Listed.empty());  // the loaded list is dropped on Exit
    }));
    EXPECT_TRUE(ran);
    // Modules.Lst only at the power-user level.
    EXPECT_EQ(Exists(user + "Modules.Lst"), power);
  }
  EXPECT_TRUE(hooks.messages.shown.empty());
}

TEST_F(ModuleStatusForm, UpdateShowsOnlyTheAllowedLinkAsTextAndOpensNothing) {
  ext.documents.opened.clear();
  gPowerUser = true;
  Run([&](TModuleStatus& f) {
    // The allowed row: exactly the URL, lower-cased, without a program suffix.
    SelectRow(f, kNewModules, 0);
    f.CmdUpdate->click();
    ASSERT_EQ(hooks.messages.shown.size(), 1u);
    EXPECT_EQ(hooks.messages.shown[0].text, "https://www.vorlan.test/vorlanbible/files/brand1");
    // A double click on a row does the same.
    SelectRow(f, kModulesToUpdate, 0);
    emit f.ModulesToUpdate->itemDoubleClicked(f.ModulesToUpdate->item(0));
    ASSERT_EQ(hooks.messages.shown.size(), 2u);
    EXPECT_EQ(hooks.messages.shown[1].text, "https://www.vorlan.test/vorlanbible/files/older");
    // A plain http location is refused, shown and logged.
    SelectRow(f, kNewModules, 1);
    emit f.NewModules->itemDoubleClicked(f.NewModules->item(1));
    ASSERT_EQ(hooks.messages.shown.size(), 3u);
    EXPECT_EQ(hooks.messages.shown[2].text, "Download location not allowed: <http://www.vorlan.test/files/plain>");
    EXPECT_EQ(LogCount("Download location not allowed: <http://www.vorlan.test/files/plain>"), 1);
    // The Internet and unused pages offer nothing, whatever is selected; no row, nothing.
    SelectRow(f, kInternetModulesToUpdate, 0);
    f.CmdUpdateClick();
    emit f.InternetModulesToUpdate->itemClicked(f.InternetModulesToUpdate->item(0));
    SelectRow(f, kUnusedBibleCtlModules, 0);
    f.CmdUpdateClick();
    f.PageControl->setCurrentIndex(kNewModules);
    f.NewModules->setCurrentRow(-1);
    f.CmdUpdateClick();
    EXPECT_EQ(hooks.messages.shown.size(), 3u);
    EXPECT_TRUE(f.isVisible());  // the form stays; the program goes on
    f.CmdExit->click();
  });
  EXPECT_TRUE(launcher.runs.empty());
  EXPECT_TRUE(ext.documents.opened.empty());
  EXPECT_TRUE(hooks.mainWindow.posted.empty());  // no shutdown posted
}

TEST_F(ModuleStatusForm, PrintSendsTheCaptionsAndRowsToTheLinePrinter) {
  for (bool power : {false, true}) {
    SCOPED_TRACE(power ? "power user" : "ordinary user");
    gPowerUser = power;
    hooks.printer.lines.clear();
    hooks.printer.ended = false;
    std::vector<std::string> older, fresh, internet;
    Run([&](TModuleStatus& f) {
      for (const TStatusRow& r : f.Status.Pages[kModulesToUpdate]) older.push_back(r.Text);
      for (const TStatusRow& r : f.Status.Pages[kNewModules]) fresh.push_back(r.Text);
      for (const TStatusRow& r : f.Status.Pages[kInternetModulesToUpdate]) internet.push_back(r.Text);
      f.CmdPrint->click();
      f.CmdExit->click();
    });
    ASSERT_EQ(older.size(), 1u);
    ASSERT_EQ(fresh.size(), 2u);
    std::vector<std::string> expected = {"Module Status", "", "", "Modules To Update", "", older[0], "",
                                         "New Modules", "", fresh[0], fresh[1], ""};
    if (power) {
      ASSERT_EQ(internet.size(), 1u);
      for (const std::string& l : {std::string("Internet Modules To Update"), std::string(), internet[0]})
        expected.push_back(l);
    }
    EXPECT_EQ(hooks.printer.lines, expected);
    EXPECT_TRUE(hooks.printer.ended);
  }
  EXPECT_TRUE(hooks.messages.shown.empty());
}

TEST_F(ModuleStatusForm, PrintSkipsEmptyPagesAndAFailedPrinterIsReported) {
  sandbox.Write("program/Internet.Lst", "Same 2006/03/01 \"Same Version\" \"\"\r\n");
  hooks.printer.lines.clear();
  Run([&](TModuleStatus& f) {
    f.CmdPrint->click();
    f.CmdExit->click();
  });
  EXPECT_EQ(hooks.printer.lines, (std::vector<std::string>{"Module Status", "", ""}));
  EXPECT_TRUE(hooks.messages.shown.empty());

  // No printer: said so, nothing printed.
  struct NoPrinter : plat::LinePrinter {
    bool Begin(const std::string&, int, int) override { return false; }
    bool Line(const std::string&) override { return false; }
    bool End() override { return false; }
  } none;
  plat::hooks().linePrinter = &none;
  Run([&](TModuleStatus& f) {
    f.CmdPrint->click();
    f.CmdExit->click();
  });
  plat::hooks().linePrinter = &hooks.printer;
  ASSERT_EQ(hooks.messages.shown.size(), 1u);
  EXPECT_EQ(hooks.messages.shown[0].text, "ModStat:CmdPrintClick - Unable to open the printer PRN");
}

TEST_F(ModuleStatusForm, EnterAndEscapeExitAndF1OpensItsHelpPage) {
  // A help map naming the form's context and its page.
  const std::string help = sandbox.Dir("help") + "HelpEng.CHM";
  sandbox.Write("help/HelpEng/Context076.html", "<html><head><title>Module Status</title></head><body>Module Status</body></html>");
  sandbox.Write("help/HelpEng.CHM", "0 Contents.html\r\n76 Context076.html\r\n");
  gHelpPath = help;
  for (int key : {Qt::Key_Return, Qt::Key_Escape}) {
    bool closed = false;
    Run([&](TModuleStatus& f) {
      // From the focused list, as a user presses them.
      f.ModulesToUpdate->setCurrentRow(0);
      Press(*f.ModulesToUpdate, key);
      closed = !f.isVisible() && f.result() == QDialog::Accepted;
    });
    EXPECT_TRUE(closed) << key;
  }
  EXPECT_TRUE(hooks.messages.shown.empty());  // Enter is Exit here, never Update
  ext.helpViewer.shown.clear();
  Run([&](TModuleStatus& f) {
    Press(*f.ModulesToUpdate, Qt::Key_F1);
    EXPECT_TRUE(f.isVisible());
    f.CmdExit->click();
  });
  ASSERT_EQ(ext.helpViewer.shown.size(), 1u);
  EXPECT_NE(ext.helpViewer.shown[0].page.find("Context076.html"), std::string::npos);
  EXPECT_EQ(ext.helpViewer.shown[0].title, "Module Status");
  gHelpPath.clear();
}

TEST_F(ModuleStatusForm, WithoutTheListTheFormShowsEmptyPages) {
  std::filesystem::remove(program + "Internet.Lst");
  bool empty = false;
  EXPECT_FALSE(Run([&](TModuleStatus& f) {
    empty = f.ModulesToUpdate->count() == 0 && f.NewModules->count() == 0 && !f.PageControl->isTabVisible(2) &&
            !f.PageControl->isTabVisible(3);
    f.CmdExit->click();
  }));
  EXPECT_TRUE(empty);
  EXPECT_EQ(runner.runs, 1);
}

}  // namespace

VRN_TEST_MAIN({.app = vrntest::TestApp::Gui});
