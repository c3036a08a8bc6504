// labels: gui compiler notesbuild
// Create Note Set, Compile Module, Select Tool and the System Tools dialog offscreen, driven
// through the scripted modal runner: captions from their sections, every page pictured in
// <build>/screenshots/notesbuild/, a Notes module made through the form and the refusals that
// keep it open, two modules compiled each in its own auto-run System Tools dialog, and the
// tool list of a power user.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QtTest/QTest>

#include <filesystem>
#include <functional>
#include <map>

#include "compiler/notes/compilemodule.h"
#include "compiler/bible/passes.h"
#include "compiler/driver/systemtools.h"
#include "compiler/driver/toolhooks.h"
#include "compiler/notes/ui/compilemoduleform.h"
#include "compiler/driver/ui/compilerforms.h"
#include "compiler/notes/ui/createnotesform.h"
#include "compiler/driver/ui/systemtoolsdialog.h"
#include "compiler/notes/userlinks.h"
#include "engine/catalogue/biblectl.h"
#include "engine/enginestate.h"
#include "engine/notes/notes.h"
#include "engine/notes/notetext.h"
#include "foundation/config/configur.h"
#include "foundation/ui/formdefaults.h"
#include "foundation/vrntypes.h"
#include "platform/qt/modalrunner.h"
#include "support/sandbox.h"
#include "support/testmain.h"
#include "../usermaterial_support.h"

extern bool gPowerUser;

namespace {

namespace fs = std::filesystem;

QString ShotFolder() {
  QDir build = QDir::current();
  if (build.dirName() == "tests") build.cdUp();
  const QString folder = build.filePath("screenshots/notesbuild");
  QDir().mkpath(folder);
  return folder;
}

void Shoot(QWidget& w, const std::string& name) {
  for (int i = 0; i < 5; ++i) QApplication::processEvents();
  const QImage image = w.grab().toImage();
  ASSERT_FALSE(image.isNull()) << name;
  const QRgb background = image.pixel(image.width() - 2, image.height() - 2);
  int differing = 0;
  for (int y = 0; y < image.height(); y += 2)
    for (int x = 0; x < image.width(); x += 2) differing += image.pixel(x, y) != background;
  EXPECT_GT(differing, 50) << name << " looks blank";
  const QString path = ShotFolder() + "/" + QString::fromStdString(name) + ".png";
  EXPECT_TRUE(image.save(path)) << path.toStdString();
}

// Shows each dialog, runs the script its objectName has (none: nothing) and returns.
class ScriptedRunner : public plat::ModalRunner {
 public:
  std::map<std::string, std::function<void(QDialog&)>> scripts;
  std::vector<std::string> ran;
  int Run(QDialog& d) override {
    ran.push_back(d.objectName().toStdString());
    d.show();
    QApplication::processEvents();
    auto it = scripts.find(d.objectName().toStdString());
    if (it != scripts.end()) it->second(d);
    for (int i = 0; i < 20 && d.isVisible() && d.objectName() == "SystemTools"; ++i) QApplication::processEvents();
    QApplication::processEvents();
    if (d.isVisible()) d.hide();
    return d.result();
  }
};

class FakeFonts : public FontChooser {
 public:
  int asked = 0;
  bool Choose(QWidget*, TFontChoice& font) override {
    ++asked;
    font.name = "DejaVu Serif";
    font.style = 3;
    return true;
  }
};

class NotesForms : public vrntest::LibrarySandbox {
 protected:
  ScriptedRunner runner;
  FakeFonts fonts;
  std::vector<std::string> edited;
  std::vector<std::uintmax_t> bldNoteBytes;

  void SetUp() override {
    LibrarySandbox::SetUp();
    LoadSandboxMessages(vrntest::UserMaterialBodies(SandboxMessageBodies()));
    gProgramPath = sandbox.Dir("hd");
    gSharedPath = sandbox.Dir("shared");
    gAdministratorState = 1;
    gOpt.Language = "ENG";
    gOpt.StandardFontName = "DejaVu Sans";
    gOpt.StandardFontSize = 9;
    ResetBuildPasses();
    InstallCompilerLinks();
    TUserModuleLinks& l = userModuleLinks();
    l.IsInstallModule = [](const std::string& n) { return n == "Install1"; };
    l.EditFile = [this](TNoteType, TNotePtr, const std::string& f) { edited.push_back(f); };
    auto real = l.BldNote;
    l.BldNote = [this, real](const std::string& name, TInt value, const std::string& folder) {
      real(name, value, folder);
      std::error_code ec;
      bldNoteBytes.push_back(fs::file_size(folder + name + ".Map", ec));
    };
    ASSERT_TRUE(ctl().FindModule("KJV"));
    ctl().SetModuleSelected(true);  // the preferences offer it
    ctl().EndAccess();
    plat::modalRunner() = &runner;
    fontChooser() = &fonts;
    hooks.messages.shown.clear();
  }
  void TearDown() override {
    plat::ResetModalRunner();
    ResetFontChooser();
    ResetUserModuleLinks();
    ResetSystemTools();
    compiler::ResetToolHooks();
    gPowerUser = false;
    gAdministratorState = 0;
    gSharedPath.clear();
    LibrarySandbox::TearDown();
  }
  void Associate(const std::string& abr) {
    ASSERT_TRUE(ctl().FindModule(abr));
    ctl().SetModuleAssociatedBibleVersion("KJV");
    ctl().EndAccess();
  }
};

template <typename T>
T* Child(QWidget& form, const char* name) {
  T* w = form.findChild<T*>(name);
  EXPECT_NE(w, nullptr) << name;
  return w;
}

TEST_F(NotesForms, CreateNoteSetShowsItsPagesAndMakesANotesModule) {
  bool ran = false;
  runner.scripts["CreateNotes"] = [&](QDialog& d) {
    auto& form = static_cast<TCreateNotes&>(d);
    ran = true;
    EXPECT_EQ(form.windowTitle(), "Create User Material");
    for (const char* name :
         {"BasicOptions", "NoteName", "NoteTitle", "NotePath", "NoteFontName", "NoteFixedFontName", "CmdSetFont",
          "CmdSetFixedFont", "NoteTypes", "CreateInSharedDirectory", "StatusUpDt", "AdvancedOptions", "NoteIndex",
          "NoteIndexSpin", "FontCharSetValues", "AssociatedBibleVersion", "NoteDosAsciiType", "RadixLab", "Radix250",
          "Radix50", "Radix25", "Radix12", "Radix5", "Radix4", "Language", "BibleTextOptions", "BTOVariantReadings",
          "BTOFootnotes", "BTOStrongsNumbers", "BTOLargeDatabase", "BTOCaseSensitive", "BTOReverseDisplay",
          "BTOSmartScrolling", "ModuleDescription", "ModuleCategories", "ModuleAuthor", "ModuleCopyrightHolder",
          "ModuleCreator", "ModuleCreationDatePlace", "UtilityOptions", "RenameNote", "CmdRename", "CmdRebuild",
          "CmdOK", "CmdExit", "CmdHelp"})
      EXPECT_NE(form.findChild<QWidget*>(name), nullptr) << name;
    const QStringList tabs = {"Basic Options", "Advanced Options", "Utilities", "Bible Text Options",
                              "Module Description"};
    // The form layer gives each caption its access key.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(form.PageControl->tabText(i).remove('&'), tabs[i]);
    EXPECT_EQ(form.Radix250->text().remove('&'), "250");
    EXPECT_EQ(form.ModuleCategoriesLab->text().remove('&'), "Categories");
    ASSERT_EQ(form.NoteTypes->count(), 12);
    EXPECT_EQ(form.NoteTypes->currentItem()->text(), "Notes");
    EXPECT_EQ(form.NotePath->text().toStdString(), userData);
    EXPECT_FALSE(form.CreateInSharedDirectory->isVisible()) << "the shared folder is the administrator's";
    EXPECT_FALSE(form.CmdRename->isEnabled());
    EXPECT_FALSE(form.CmdRebuild->isEnabled());
    EXPECT_FALSE(form.BTOStrongsNumbers->isEnabled()) << "Bible-text options only for Bible texts";
    EXPECT_FALSE(form.ModuleCategories->isEnabled());
    EXPECT_EQ(form.ModuleAuthor->currentText(), "Unknown");
    EXPECT_EQ(form.Language->currentText(), "English");
    EXPECT_EQ(form.FontCharSetValues->itemText(0), "Ansi");
    ASSERT_EQ(form.AssociatedBibleVersion->count(), 1);
    EXPECT_EQ(form.AssociatedBibleVersion->item(0)->text(), "KJV - KJV title");
    const char* shots[] = {"createnotes_basic", "createnotes_advanced", "createnotes_utilities",
                           "createnotes_bibletext", "createnotes_description"};
    for (int page = 0; page < 5; ++page) {
      form.PageControl->setCurrentIndex(page);
      Shoot(form, shots[page]);
    }
    form.PageControl->setCurrentIndex(0);

    // A font from the chooser; the character set stays the record's.
    const TFontCharSet set = form.Record.FontCharSet;
    form.CmdSetFont->click();
    EXPECT_EQ(fonts.asked, 1);
    EXPECT_EQ(form.NoteFontName->text(), "DejaVu Serif");
    EXPECT_EQ(form.Record.FontCharSet, set);

    form.NoteName->setEditText("Gui Notes");
    form.NoteTitle->setText("Notes made through the form");
    EXPECT_EQ(form.NotePath->text().toStdString(), userData + "Gui_Notes");
    form.AssociatedBibleVersion->setCurrentRow(0);
    form.CmdOK->click();
  };
  EXPECT_TRUE(ShowCreateNotes(nullptr));
  ASSERT_TRUE(ran);
  EXPECT_TRUE(hooks.messages.shown.empty());
  ASSERT_TRUE(ctl().FindActiveModule("Gui_Notes"));
  EXPECT_EQ(ctl().GetModuleCode(), 6);
  EXPECT_TRUE(ctl().GetModuleSelected());
  const std::string control = ctl().GetModuleNoteControlFile(ntNTS);
  ctl().EndAccess();
  TNoteControl record;
  ASSERT_TRUE(LoadNotesCtl(control, record));
  EXPECT_EQ(record.Title, "Notes made through the form");
  EXPECT_EQ(record.FontName, "DejaVu Serif");
  EXPECT_EQ(record.Author, "Unknown");
  EXPECT_EQ(record.AssociatedBibleVersion, "KJV");
  EXPECT_TRUE(fs::is_directory(userData + "Gui_Notes00"));
  EXPECT_EQ(bldNoteBytes, (std::vector<std::uintmax_t>{3892}));
  const std::string map = vrntest::Sandbox::Read(userData + "Gui_Notes.Map");
  ASSERT_EQ(map.size(), 3890u);
  EXPECT_EQ(static_cast<unsigned char>(map[3888]), 80);
}

// Each character as the window system delivers a typed key to the window.
void TypeToWindow(QWindow* window, const char* text) {
  for (const char* c = text; *c; ++c) QTest::keyClick(window, *c);
}

// The control that has the form's keyboard focus, an editable combo box for its line.
std::string FocusName(QWidget& form) {
  QWidget* w = form.focusWidget();
  if (w && qobject_cast<QComboBox*>(w->parentWidget())) w = w->parentWidget();
  return w ? w->objectName().toStdString() : "(none)";
}

// The form opens with the focus in the name, and Tab, as the window system delivers it to the
// form's window, walks each page in its reading order (top to bottom, left to right, the form's
// buttons and the tab row after them): typing, Tab and typing again fill the name and then the
// title (before, the tab row had the focus first, the first keys were lost, the Tab led into
// the name and the title replaced it there).
TEST_F(NotesForms, TabWalksEachPageOfCreateNoteSetInReadingOrder) {
  struct Page {
    const char* page;
    int kind;                        // the kind row chosen first (-1: as it is)
    std::vector<std::string> order;  // the page's enabled controls, from its first
  };
  const std::vector<std::string> after = {"CmdOK", "CmdExit", "CmdHelp", "qt_tabwidget_tabbar"};
  const Page pages[] = {
      {"BasicOptions", -1,
       {"NoteName", "NoteTitle", "NotePath", "NoteFontName", "CmdSetFont", "NoteFixedFontName", "CmdSetFixedFont",
        "NoteTypes"}},
      {"AdvancedOptions", -1, {"FontCharSetValues", "AssociatedBibleVersion", "Language"}},
      {"UtilityOptions", -1, {"RenameNote"}},
      {"ModuleDescription", -1, {"ModuleAuthor", "ModuleCopyrightHolder", "ModuleCreator", "ModuleCreationDatePlace"}},
      // A Bible text's options are enabled (smart scrolling is not).
      {"BibleTextOptions", 0,
       {"BTOVariantReadings", "BTOFootnotes", "BTOStrongsNumbers", "BTOLargeDatabase", "BTOCaseSensitive",
        "BTOReverseDisplay"}},
  };
  bool ran = false;
  runner.scripts["CreateNotes"] = [&](QDialog& d) {
    auto& form = static_cast<TCreateNotes&>(d);
    ran = true;
    d.activateWindow();
    QApplication::processEvents();
    QWindow* window = d.windowHandle();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(FocusName(form), "NoteName");
    TypeToWindow(window, "Tabbed");
    QTest::keyClick(window, Qt::Key_Tab);
    TypeToWindow(window, "A tabbed title");
    EXPECT_EQ(form.NoteName->currentText().toStdString(), "Tabbed");
    EXPECT_EQ(form.NoteTitle->text().toStdString(), "A tabbed title");
    for (const Page& p : pages) {
      SCOPED_TRACE(p.page);
      if (p.kind >= 0) form.NoteTypes->setCurrentRow(p.kind);
      form.PageControl->setCurrentWidget(form.findChild<QWidget*>(p.page));
      QApplication::processEvents();
      std::vector<std::string> expected = p.order;
      expected.insert(expected.end(), after.begin(), after.end());
      expected.push_back(expected.front());  // round to the page's first control again
      QWidget* first = form.findChild<QWidget*>(QString::fromStdString(p.order.front()));
      ASSERT_NE(first, nullptr);
      first->setFocus(Qt::TabFocusReason);
      QApplication::processEvents();
      std::vector<std::string> seen = {FocusName(form)};
      for (std::size_t i = 1; i < expected.size(); ++i) {
        QTest::keyClick(window, Qt::Key_Tab);
        seen.push_back(FocusName(form));
      }
      EXPECT_EQ(seen, expected);
    }
    form.CmdExit->click();
  };
  ShowCreateNotes(nullptr);
  EXPECT_TRUE(ran);
}

TEST_F(NotesForms, CreateNoteSetStaysOpenOnARefusal) {
  const struct Case {
    const char* what;
    std::function<void(TCreateNotes&)> fill;
    std::string firstLine;  // of the shown message
  } cases[] = {
      {"installation name", [](TCreateNotes& f) { f.NoteName->setEditText("Install1"); }, "Reserved Name"},
      {"no author", [](TCreateNotes& f) {
         f.NoteName->setEditText("NoAuthor");
         f.ModuleAuthor->setEditText("");
       }, ""},
      {"book without categories", [](TCreateNotes& f) {
         f.NoteTypes->setCurrentRow(4);
         f.NoteName->setEditText("NoCats");
       }, ""},
      {"Bible text without a version", [](TCreateNotes& f) {
         f.NoteTypes->setCurrentRow(0);
         f.NoteName->setEditText("NoVersion");
       }, ""},
  };
  const int expected[] = {86, 35, 39, 34};
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].what);
    hooks.messages.shown.clear();
    bool open = false;
    runner.scripts["CreateNotes"] = [&](QDialog& d) {
      auto& form = static_cast<TCreateNotes&>(d);
      cases[i].fill(form);
      if (form.NoteTypes->currentRow() != 4 && form.NoteTypes->currentRow() != 0)
        form.AssociatedBibleVersion->setCurrentRow(0);
      form.CmdOK->click();
      open = form.isVisible() && form.result() == 0;
      if (i == 2) Shoot(form, "createnotes_refused");
    };
    EXPECT_FALSE(ShowCreateNotes(nullptr));
    EXPECT_TRUE(open) << "the dialog stays for a correction";
    ASSERT_EQ(hooks.messages.shown.size(), 1u);
    const std::string text = hooks.messages.shown[0].text + " " + hooks.messages.shown[0].caption;
    const TStringList section = vrntest::ShippedSection(expected[i]);
    EXPECT_NE(text.find(section.front()), std::string::npos) << text << " / " << section.front();
  }
  EXPECT_EQ(ctl().FindActiveModule("NoAuthor") || ctl().FindActiveModule("NoCats") ||
                ctl().FindActiveModule("NoVersion"),
            false);
  ctl().EndAccess();
}

TEST_F(NotesForms, AnExistingModuleShowsItsSettingsAndIsRenamedFromTheUtilitiesPage) {
  AddTextModule({"Mine", 6, "My verse notes", "Henry", {}, 0, 0, {{1, {"In the beginning."}}}});
  runner.scripts["CreateNotes"] = [&](QDialog& d) {
    auto& form = static_cast<TCreateNotes&>(d);
    ASSERT_GE(form.NoteName->findText("Mine"), 0) << "the Notes kind lists its modules";
    form.NoteName->setCurrentIndex(form.NoteName->findText("Mine"));
    emit form.NoteName->activated(form.NoteName->currentIndex());
    EXPECT_EQ(form.NoteTitle->text(), "My verse notes");
    EXPECT_EQ(form.ModuleAuthor->currentText(), "Henry");
    EXPECT_TRUE(form.NotePath->isReadOnly());
    EXPECT_EQ(form.NotePath->text().toStdString(), userData + "Mine/Mine");
    EXPECT_TRUE(form.Radix50->isChecked());
    EXPECT_TRUE(form.CmdRebuild->isEnabled());
    EXPECT_EQ(form.RenameNote->text(), "Mine");
    form.PageControl->setCurrentWidget(form.UtilityOptions);
    form.RenameNote->setText("Install1");
    form.CmdRename->click();
    ASSERT_EQ(hooks.messages.shown.size(), 1u);  // an installation name: refused
    form.RenameNote->setText("Yours");
    EXPECT_TRUE(form.CmdRename->isEnabled());
    Shoot(form, "createnotes_rename");
    form.CmdRename->click();
    EXPECT_EQ(form.NoteName->currentText(), "Yours");
    EXPECT_FALSE(form.CmdRename->isEnabled());
    form.CmdExit->click();
  };
  EXPECT_FALSE(ShowCreateNotes(nullptr));
  EXPECT_EQ(hooks.messages.shown.size(), 1u);
  EXPECT_FALSE(ctl().FindActiveModule("Mine"));
  ctl().EndAccess();
  ASSERT_TRUE(ctl().FindActiveModule("Yours"));
  ctl().EndAccess();
  NoteTextReset();
  EXPECT_EQ(ReadNote("Yours", 1), (TStringList{"In the beginning."}));
}

TEST_F(NotesForms, CompileModuleRunsEachChosenModuleInAnAutoRunSystemToolsDialog) {
  // Enough distinct words and bytes for a compile.
  auto book = [](int first) {
    std::map<TInt, TStringList> notes = {{0, {"Zero"}}};
    for (int n = 1; n <= 40; ++n) {
      std::string line;
      for (int w = 0; w < 9; ++w) {
        const int i = (first + n * 9 + w) % 676;
        line += std::string(1, static_cast<char>('a' + i / 26)) + static_cast<char>('a' + i % 26) + "ing ";
      }
      notes[n] = {"The " + line + "end."};
    }
    return notes;
  };
  std::map<TInt, TStringList> first = book(0);
  first[41] = {"The man\x92s house, and don\x92t go."};  // a word processor's apostrophe
  first[42] = {"The man's house, and don't go."};
  AddTextModule({"BookA", 5, "First Book", "Smith", {5}, 0, 0, first});
  AddTextModule({"BookB", 5, "Second Book", "Jones", {5}, 0, 0, book(300)});
  Associate("BookA");
  Associate("BookB");
  std::vector<std::string> logs;
  int toolsShot = 0;
  runner.scripts["SystemTools"] = [&](QDialog& d) {
    auto& tools = static_cast<TSystemToolsDialog&>(d);
    for (int i = 0; i < 50 && !tools.State().Closed; ++i) QApplication::processEvents();
    EXPECT_TRUE(tools.State().AutoRun);
    EXPECT_FALSE(tools.CmdOK->isVisible());
    EXPECT_FALSE(tools.SourcePath->isVisible());
    EXPECT_EQ(tools.windowTitle(), "System Tools - Compile Notes");
    logs.push_back(tools.SystemLog->toPlainText().toStdString());
    if (toolsShot++ == 0) Shoot(tools, "systemtools_autorun");
  };
  bool shown = false;
  runner.scripts["CompileModule"] = [&](QDialog& d) {
    auto& form = static_cast<TCompileModule&>(d);
    shown = true;
    EXPECT_EQ(form.windowTitle(), "Compile Module");
    EXPECT_FALSE(form.CheckStrict->isVisible());
    EXPECT_TRUE(form.SelectAll->isVisible());
    EXPECT_FALSE(form.CheckOrphans->isVisible());
    EXPECT_FALSE(form.CmdOK->isEnabled());
    EXPECT_EQ(form.ModuleNameLab->text().remove('&'), "Modules");
    std::vector<std::string> rows;
    for (int i = 0; i < form.ModuleName->count(); ++i) rows.push_back(form.ModuleName->item(i)->text().toStdString());
    EXPECT_EQ(rows, (std::vector<std::string>{"BookA - First Book", "BookB - Second Book"}));
    Shoot(form, "compilemodule_compile");
    form.SelectAll->click();
    EXPECT_TRUE(form.CmdOK->isEnabled());
    form.CmdOK->click();
  };
  EXPECT_TRUE(ShowCompileModule(nullptr, 1));
  ASSERT_TRUE(shown);
  EXPECT_EQ(std::count(runner.ran.begin(), runner.ran.end(), "SystemTools"), 2);
  ASSERT_EQ(logs.size(), 2u);
  for (const std::string& log : logs) {
    EXPECT_NE(log.find("Build Notes Module Started"), std::string::npos) << log;
    EXPECT_NE(log.find("Process Completed"), std::string::npos) << log;
  }
  EXPECT_EQ(edited, (std::vector<std::string>{userData + "Tools.Txt"}));
  for (const char* compiled : {"BookA_", "BookB_"}) {
    ASSERT_TRUE(ctl().FindActiveModule(compiled)) << compiled << "\n" << logs[0];
    EXPECT_EQ(ctl().GetModuleDBCode(), 1) << compiled;
    EXPECT_EQ(ctl().GetModuleCode(), 5) << compiled;
    ctl().EndAccess();
    EXPECT_TRUE(fs::exists(userData + compiled + "/Text.Dat")) << compiled;
  }
  // Either apostrophe is stored as the compiler's "'", which the display shows as 0x92 again.
  {
    const TNotePtr compiled = Pointer("BookA_");
    TVerseStringList typed, plain;
    gTextArea.VerseData.assign(kVerseSlots, 0);  // as the program's start sizes them
    gTextArea.VerseMarkers.assign(kVerseSlots, 0);
    ASSERT_TRUE(NoteRead(ntTPC, compiled, 41, typed));
    ASSERT_TRUE(NoteRead(ntTPC, compiled, 42, plain));
    EXPECT_EQ(typed.Strings(), plain.Strings());
    EXPECT_EQ(plain.Strings(), (TStringList{" The man's house, and don't go."}));
  }
  EXPECT_TRUE(gCompileSettingsSaved);
  EXPECT_EQ(gSystemTools, nullptr);

  // Check mode: one row at a time, the strict box instead of Select All and Force.
  runner.scripts["CompileModule"] = [&](QDialog& d) {
    auto& form = static_cast<TCompileModule&>(d);
    EXPECT_EQ(form.windowTitle(), "Check Module");
    EXPECT_TRUE(form.CheckStrict->isVisible());
    EXPECT_FALSE(form.SelectAll->isVisible());
    EXPECT_FALSE(form.ForceCompile->isVisible());
    EXPECT_EQ(form.ModuleName->selectionMode(), QAbstractItemView::SingleSelection);
    Shoot(form, "compilemodule_check");
    form.CmdExit->click();
  };
  EXPECT_FALSE(ShowCompileModule(nullptr, 0));
}

TEST_F(NotesForms, SelectToolListsTheToolsOfAPowerUserAndOpensTheChosenOne) {
  gPowerUser = true;
  std::string caption;
  runner.scripts["SystemTools"] = [&](QDialog& d) {
    auto& tools = static_cast<TSystemToolsDialog&>(d);
    caption = tools.windowTitle().toStdString();
    EXPECT_TRUE(tools.CmdOK->isVisible());
    EXPECT_FALSE(tools.State().AutoRun);
    Shoot(tools, "systemtools");
    tools.CmdExit->click();
  };
  runner.scripts["SelectTool"] = [&](QDialog& d) {
    auto& form = static_cast<TSelectTool&>(d);
    EXPECT_EQ(form.ToolList->count(), 17);
    ASSERT_NE(form.ToolList->currentItem(), nullptr);
    EXPECT_EQ(form.ToolList->currentItem()->text(), "4 Compile Notes");
    Shoot(form, "selecttool");
    form.CmdOK->click();
  };
  EXPECT_TRUE(ShowSelectTool(nullptr));
  EXPECT_EQ(caption, "System Tools - Compile Notes");
  EXPECT_EQ(gSystemTools, nullptr);

  gPowerUser = false;
  runner.scripts["SelectTool"] = [&](QDialog& d) {
    auto& form = static_cast<TSelectTool&>(d);
    EXPECT_EQ(form.ToolList->count(), 0);
    form.CmdOK->click();
  };
  EXPECT_FALSE(ShowSelectTool(nullptr));
}

}  // namespace

VRN_TEST_MAIN({.app = vrntest::TestApp::Gui});
