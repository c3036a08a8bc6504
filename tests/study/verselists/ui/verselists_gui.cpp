// labels: gui verselists
// Verse export and verse lists on the real main window offscreen, over the whole KJV (built
// once by our tools), with the shipped messages and a scripted modal runner, through the menu
// commands: Edit > Verses To Clipboard puts John 3:16 on the clipboard as plain text, and as
// rich text with one paste when the word processor takes it; File > Export > Verse List writes
// the user list (a failed write keeps the file and the dialog), File > Import > Verse List
// reads it back and a cross-reference window shows it; the verse-list editor adds a range by
// Enter and copies the list. Pictures in <build>/screenshots/verselists/.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>

#include "engine/catalogue/biblectl.h"
#include "foundation/dlltypes.h"
#include "foundation/vrntypes.h"
#include "platform/files.h"
#include "platform/qt/clipboard_qt.h"
#include "platform/qt/modalrunner.h"
#include "platform/qt/richbox.h"
#include "shell/documents/childwin.h"
#include "shell/documents/ui/mdichild.h"
#include "shell/links/ui/studyhooks_ui.h"
#include "shell/mainwindow/keyrtns.h"
#include "shell/mainwindow/menutable.h"
#include "shell/mainwindow/ui/mdiform.h"
#include "study/clipboard/clpbrd.h"
#include "study/links/shellhooks.h"
#include "study/passages/ui/setranges_ui.h"
#include "study/verselists/ui/vlform_ui.h"
#include "study/verselists/ui/vrs2cpbd_ui.h"
#include "study/verselists/ui/vrslst_ui.h"
#include "support/formtests.h"
#include "support/kjvwindow.h"
#include "support/modalloop.h"
#include "support/msgfixture.h"
#include "support/testmain.h"

namespace {

using vrntest::Pump;

std::string ShotFolder() { return vrntest::ScreenshotFolder("verselists"); }

std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

const QString kJohn316 =
    QStringLiteral("For God so loved the world, that he gave his only begotten Son, that whosoever believeth in him "
                   "should not perish, but have everlasting life.");

class VerseListsKjv : public vrntest::KjvWindowTest {
 protected:
  vrntest::ScriptedFormRunner runner;
  std::string userData;
  int pastes = 0;

  void SetUp() override {
    KjvWindowTest::SetUp();
    ASSERT_TRUE(AddVersions({{"KJV"}}));
    ASSERT_TRUE(SelectVersions({0}));
    ASSERT_EQ(LoadMessages(vrntest::StagedMessageFile()), 0) << "build program_files first";
    InitialDLLTypes();
    InitialKeyRtns();
    userData = sandbox.Dir("ud");
    gUserDataPath = userData;
    gUserVerseList = {0};
    gVerseList = {0};
    gCopyVerseLimit = gVerseListLimit = 200;
    OpenWindow(&runner, {.powerUser = true, .install = [] { InstallStudyShell(); }});
    StudyWordProcessor().Paste = [this] { return ++pastes, true; };
    ClipClr();
  }
  void TearDown() override {
    plat::SetWriteFaultHook(nullptr);
    window.Close();
    ResetStudyWordProcessor();
    RemoveStudyShell();
    KeyEnd();
    gUserDataPath.clear();
    gUserVerseList = {0};
    gVerseList = {0};
    KjvWindowTest::TearDown();
  }
  template <class T>
  static T& Find(QDialog& d, const char* name) {
    T* w = d.findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(w, nullptr) << name;
    return *w;
  }
};

TEST_F(VerseListsKjv, VersesToClipboardPutsThePlainText) {
  runner.scripts["Export2ClipBoard"] = [](QDialog& d) {
    auto& e = static_cast<TExport2ClipBoard&>(d);
    EXPECT_EQ(e.windowTitle(), "Verses To Clipboard");
    EXPECT_TRUE(e.CopyTextMode->isChecked()) << "no word processor takes rich text";
    EXPECT_FALSE(e.CopyUserVerseList->isEnabled());
    ASSERT_EQ(e.SelVersion->count(), 1);
    EXPECT_EQ(e.SelVersion->currentRow(), 0);
    e.VerseReference->setEditText("Joh 3:16");
    vrntest::SaveFormPicture(e, ShotFolder(), "export");
    e.CmdCopy->click();
    EXPECT_TRUE(e.isVisible()) << "the dialog stays for the next copy";
    EXPECT_EQ(e.VerseReference->currentText(), "");
    EXPECT_EQ(e.VerseReference->itemText(0), "Joh 3:16");
  };
  ASSERT_TRUE(form->RunCommand(miExportVerses, nullptr));
  Pump(20);
  EXPECT_EQ(runner.shown, std::vector<std::string>{"Export2ClipBoard"});
  EXPECT_EQ(QApplication::clipboard()->text(),
            QStringLiteral("\u201c") + kJohn316 + QStringLiteral("\u201d (John 3:16 KJV)\r\n\r\n"));
  EXPECT_EQ(pastes, 1);
  EXPECT_FALSE(form->f.CopyRTFMode) << "the plain mode is kept";
}

// Copy with no reference typed leaves the clipboard as it is and says why nothing was copied.
TEST_F(VerseListsKjv, AnEmptyReferenceLeavesTheClipboardAndSaysSo) {
  hooks.messages.shown.clear();
  runner.scripts["Export2ClipBoard"] = [](QDialog& d) {
    auto& e = static_cast<TExport2ClipBoard&>(d);
    QApplication::clipboard()->setText("kept");  // after the opening cleared what was gathered
    e.VerseReference->setEditText("  ");
    e.CmdCopy->click();
    EXPECT_TRUE(e.isVisible());
  };
  ASSERT_TRUE(form->RunCommand(miExportVerses, nullptr));
  Pump(20);
  EXPECT_EQ(QApplication::clipboard()->text(), "kept");
  EXPECT_EQ(pastes, 0);
  ASSERT_EQ(hooks.messages.shown.size(), 1u);
  EXPECT_NE(hooks.messages.shown[0].text.find("the reference box is empty"), std::string::npos)
      << hooks.messages.shown[0].text;
}

TEST_F(VerseListsKjv, ARichTextWordProcessorGetsTheFormattedDocument) {
  StudyWordProcessor().UsesRTF = [] { return true; };
  runner.scripts["Export2ClipBoard"] = [](QDialog& d) {
    auto& e = static_cast<TExport2ClipBoard&>(d);
    EXPECT_TRUE(e.CopyRTFMode->isChecked());
    e.VerseReference->setEditText("Joh 3:16");
    e.CmdCopy->click();
  };
  ASSERT_TRUE(form->RunCommand(miExportVerses, nullptr));
  Pump(20);
  const QMimeData* mime = QApplication::clipboard()->mimeData();
  ASSERT_NE(mime, nullptr);
  ASSERT_TRUE(mime->hasFormat("text/rtf"));
  const std::string rtf = mime->data("text/rtf").toStdString();
  EXPECT_EQ(rtf.rfind("{\\rtf", 0), 0u);
  EXPECT_EQ(rtf, ClipAccumulatedRTF());
  EXPECT_NE(rtf.find("(John 3:16 KJV)\\par \\par }"), std::string::npos) << rtf;
  EXPECT_EQ(mime->text(), QStringLiteral("\u201c") + kJohn316 + QStringLiteral("\u201d (John 3:16 KJV)"));
  EXPECT_EQ(pastes, 1);
  EXPECT_TRUE(form->f.CopyRTFMode);
}

TEST_F(VerseListsKjv, ExportAndImportAVerseList) {
  const std::string file = userData + "Mine.Lst";
  {
    std::ofstream(file, std::ios::binary) << "Old\r\n\r\n# Ex 1:1\r\n";
  }
  gUserVerseList = {3, 26137, 26138, 1};
  // A failed replace keeps the file and the dialog; the next OK writes it.
  runner.scripts["VL"] = [&](QDialog& d) {
    auto& vl = static_cast<TVL&>(d);
    EXPECT_EQ(vl.windowTitle(), "Export Verse List");
    EXPECT_TRUE(vl.VL_Append->isChecked());
    vl.VLFileName->setEditText(QString::fromStdString(file));
    vl.VL_Replace->setChecked(true);
    vrntest::SaveFormPicture(vl, ShotFolder(), "verselist-export");
    plat::SetWriteFaultHook([](plat::WriteStep s, const std::string&) { return s == plat::WriteStep::Rename ? EIO : 0; });
    vl.CmdOk->click();
    plat::SetWriteFaultHook(nullptr);
    EXPECT_TRUE(vl.isVisible());
    EXPECT_EQ(Slurp(file), "Old\r\n\r\n# Ex 1:1\r\n");
    vl.CmdOk->click();
    EXPECT_FALSE(vl.isVisible());
  };
  ASSERT_TRUE(form->RunCommand(miExportVerseList, nullptr));
  Pump(20);
  EXPECT_EQ(runner.shown, std::vector<std::string>{"VL"});
  ASSERT_EQ(hooks.messages.shown.size(), 1u) << "the failure was shown";
  EXPECT_EQ(hooks.messages.shown[0].text,
            "VLForm:VLPut2 - Unable to write line for file: " + file + ": Input/output error");
  EXPECT_EQ(Slurp(file), "User List\r\n\r\n# Joh 3:16,17\r\n# Ge 1:1\r\n");

  // Import with Replace: the lists come back and a cross-reference window shows them.
  gUserVerseList = {1, 5};
  runner.shown.clear();
  runner.scripts["VL"] = [&](QDialog& d) {
    auto& vl = static_cast<TVL&>(d);
    EXPECT_EQ(vl.windowTitle(), "Import Verse List");
    EXPECT_EQ(vl.VLFileName->itemText(0).toStdString(), file) << "the file history";
    vl.VLFileName->setEditText(QString::fromStdString(userData + "None.Lst"));
    EXPECT_FALSE(vl.CmdOk->isEnabled()) << "no such file";
    vl.VLFileName->setEditText(QString::fromStdString(file));
    EXPECT_TRUE(vl.CmdOk->isEnabled());
    vl.VL_Replace->setChecked(true);
    vrntest::SaveFormPicture(vl, ShotFolder(), "verselist-import");
    vl.CmdOk->click();
  };
  ASSERT_TRUE(form->RunCommand(miImportVerseList, form.get()));
  Pump(50);
  EXPECT_EQ(gUserVerseList, (TVerseListArray{3, 26137, 26138, 1}));
  EXPECT_EQ(gVerseList, gUserVerseList);
  int cursor = 0, xrefs = 0;
  TMdiChild* child = nullptr;
  while (ChildWindows().GetChild(cursor, child))
    if (ChildWindows().ChildKind(child) == 0) {
      ++xrefs;
      EXPECT_EQ(child->f.VerseList, gUserVerseList);
    }
  EXPECT_EQ(xrefs, 1);
}

TEST_F(VerseListsKjv, TheEditorAddsARangeByEnterAndCopiesTheList) {
  runner.scripts["VerseLst"] = [](QDialog& d) {
    auto& v = static_cast<TVerseLst&>(d);
    EXPECT_EQ(v.windowTitle().toStdString(), "Verse List: " + gUserDataPath + "Verse.Lst");
    EXPECT_FALSE(v.CmdAdd->isEnabled());
    v.TxtBox->setEditText("Joh 3:16-18");
    EXPECT_TRUE(v.CmdAdd->isEnabled());
    vrntest::Press(*v.TxtBox->lineEdit(), Qt::Key_Return);
    Pump(20);
    EXPECT_EQ(vrntest::Rows(*v.VrsLst), (QStringList{"Joh 3:16", "Joh 3:17", "Joh 3:18"}));
    EXPECT_TRUE(v.isVisible()) << "Enter added the entry";
    EXPECT_EQ(v.TxtBox->currentText(), "");
    EXPECT_NE(v.VrsTxt->text().find("For God so loved the world"), std::string::npos) << v.VrsTxt->text();
    v.CmdSaveClipboard->click();
    EXPECT_EQ(QApplication::clipboard()->text(), "\r\n# Joh 3:16-18\r\n");
    vrntest::SaveFormPicture(v, ShotFolder(), "verselist-editor");
    v.CmdOK->click();
  };
  ASSERT_TRUE(form->RunCommand(miEditVerseList, nullptr));
  Pump(20);
  EXPECT_EQ(runner.leftOpen, std::vector<std::string>{});
  EXPECT_EQ(gUserVerseList, (TVerseListArray{3, 26137, 26138, 26139}));
  EXPECT_EQ(pastes, 1);
}

// Load puts the dialog's list into the user list first, so Append appends to what is shown; a
// Load left without importing leaves both lists as they were.
TEST_F(VerseListsKjv, LoadKeepsWhatTheEditorShows) {
  const std::string file = userData + "Two.Lst";
  {
    std::ofstream(file, std::ios::binary) << "\r\n# Ge 1:1,2\r\n";
  }
  gUserVerseList = {1, 5};
  gVerseList = {1, 9};
  int loads = 0;
  runner.scripts["VL"] = [&](QDialog& d) {
    auto& vl = static_cast<TVL&>(d);
    if (++loads == 1) return;  // left without importing
    vl.VLFileName->setEditText(QString::fromStdString(file));
    vl.VL_Append->setChecked(true);
    vl.CmdOk->click();
  };
  runner.scripts["VerseLst"] = [&](QDialog& d) {
    auto& v = static_cast<TVerseLst&>(d);
    v.TxtBox->setEditText("Joh 3:16");
    v.CmdAdd->click();
    v.CmdLoad->click();
    EXPECT_EQ(gUserVerseList, (TVerseListArray{1, 5}));
    EXPECT_EQ(gVerseList, (TVerseListArray{1, 9}));
    EXPECT_EQ(vrntest::Rows(*v.VrsLst), (QStringList{"Ge 1:5", "Joh 3:16"}));
    v.CmdLoad->click();
    EXPECT_EQ(vrntest::Rows(*v.VrsLst), (QStringList{"Ge 1:5", "Joh 3:16", "Ge 1:1", "Ge 1:2"}));
    EXPECT_EQ(v.windowTitle().toStdString(), "Verse List: " + file);
    EXPECT_FALSE(v.isHidden());
    v.CmdCancel->click();
  };
  ASSERT_TRUE(form->RunCommand(miEditVerseList, nullptr));
  Pump(20);
  EXPECT_EQ(runner.shown, (std::vector<std::string>{"VerseLst", "VL", "VL"}));
  EXPECT_EQ(gUserVerseList, (TVerseListArray{4, 5, 26137, 1, 2})) << "what Load imported";
}

// The forms in their own modal loops, as the program runs them.
class VerseListsInTheirLoops : public VerseListsKjv {
 protected:
  vrntest::ExecFormRunner loop;
  void SetUp() override {
    VerseListsKjv::SetUp();
    plat::modalRunner() = &loop;
  }
  // Typed into the focused box of the form as the window system delivers the keys.
  static void Type(QWidget& form, const QString& text) {
    for (const QChar c : text) QTest::keyClick(form.window()->windowHandle(), c.toLatin1());
    Pump(20);
  }
};

// Set Range comes back with its range: the dialog stays where it stood, shown beneath the
// range dialog, is still running and copies it.
TEST_F(VerseListsInTheirLoops, SetRangeComesBackWithTheRange) {
  std::string chosen;
  loop.scripts["Export2ClipBoard"] = {
      [](QDialog& d) { vrntest::MnemonicToWindow(d, Qt::Key_R); },
      [&](QDialog& d) {
        auto& e = static_cast<TExport2ClipBoard&>(d);
        EXPECT_TRUE(e.isVisible());
        EXPECT_EQ(e.VerseReference->currentText().toStdString(), chosen);
        EXPECT_EQ(e.focusWidget(), e.VerseReference);  // its line edit's keys go through the box
        vrntest::MnemonicToWindow(d, Qt::Key_C);
      },
      [](QDialog& d) { vrntest::KeyToWindow(d, Qt::Key_Escape); }};
  loop.scripts["SetRanges"] = {
      [](QDialog& d) {
        auto& r = static_cast<TSetRanges&>(d);
        for (QWidget* w : QApplication::topLevelWidgets())
          if (w->objectName() == "Export2ClipBoard") EXPECT_TRUE(w->isVisible()) << "it stays beneath";
        vrntest::ClickInWindow(*r.RangeNT, QPoint(6, r.RangeNT->height() / 2));
      },
      [&](QDialog& d) {
        TRangeModel model(static_cast<TSetRanges&>(d).Model());  // OK's text, as OK would take it
        chosen = model.OkText();
        vrntest::KeyToWindow(d, Qt::Key_Return);
      }};
  ASSERT_TRUE(form->RunCommand(miExportVerses, nullptr));
  Pump(20);
  EXPECT_EQ(loop.shown, (std::vector<std::string>{"Export2ClipBoard", "SetRanges"}));
  EXPECT_EQ(loop.stepsRun["Export2ClipBoard"], 3) << "the dialog's own loop ended with Set Range";
  EXPECT_EQ(loop.leftOpen, std::vector<std::string>{});
  EXPECT_EQ(chosen, "Mt 1:1 - Re 22:21");
  // The 200-verse limit of a user below the power-user level: the first 200 verses of Matthew.
  const QString copied = QApplication::clipboard()->text();
  EXPECT_TRUE(copied.startsWith(QStringLiteral("\u201cThe book of the generation of Jesus Christ"))) << copied.left(80).toStdString();
  EXPECT_EQ(pastes, 1);
}

// A reference the engine's parser reads whole is one entry, whatever blanks its book's name has.
TEST_F(VerseListsInTheirLoops, TheEditorTakesEveryReferenceFormWhole) {
  struct Case {
    const char* typed;
    QStringList rows;
  } cases[] = {{"1 John 4:9", {"1Jo 4:9"}},
               {"1 John 4:9-10", {"1Jo 4:9", "1Jo 4:10"}},
               {"1Jo 4:9", {"1Jo 4:9"}},
               {"Song of Solomon 2:1", {"So 2:1"}},
               {"John 3:16", {"Joh 3:16"}},
               {"Joh 3:16,18", {"Joh 3:16", "Joh 3:18"}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    QStringList rows;
    loop.scripts["VerseLst"] = {[&](QDialog& d) { Type(d, c.typed); },
                                [&](QDialog& d) {
                                  vrntest::KeyToWindow(d, Qt::Key_Return);
                                  rows = vrntest::Rows(*static_cast<TVerseLst&>(d).VrsLst);
                                },
                                [](QDialog& d) { vrntest::KeyToWindow(d, Qt::Key_Escape); }};
    gUserVerseList = {0};
    ASSERT_TRUE(form->RunCommand(miEditVerseList, nullptr));
    Pump(20);
    EXPECT_EQ(rows, c.rows);
    EXPECT_EQ(loop.leftOpen, std::vector<std::string>{});
  }
}

// A save that fails says why in its box and leaves the list's file as the editor's caption.
TEST_F(VerseListsInTheirLoops, AFailedSaveSaysWhyAndKeepsTheListsFile) {
  const std::string good = userData + "Good.Lst", folder = userData + "Folder.Lst";
  std::filesystem::create_directories(folder);
  {
    std::ofstream(good, std::ios::binary) << "\r\n# Ge 1:1\r\n";
  }
  StudyShell::shell().KeyPush(good, StudyShell::kVerseListFileHistory);
  gUserVerseList = {1, 26137};
  std::string caption;
  loop.scripts["VerseLst"] = {
      [&](QDialog& d) {
        EXPECT_EQ(d.windowTitle().toStdString(), "Verse List: " + good);
        vrntest::ClickInWindow(*static_cast<TVerseLst&>(d).CmdSave, QPoint(10, 10));
      },
      [&](QDialog& d) {
        caption = d.windowTitle().toStdString();
        vrntest::KeyToWindow(d, Qt::Key_Escape);
      }};
  loop.scripts["VL"] = {[&](QDialog& d) {
                          auto& vl = static_cast<TVL&>(d);
                          vl.VLFileName->setEditText(QString());
                          Type(d, QString::fromStdString(folder));
                          vl.VL_Replace->setChecked(true);
                          vrntest::KeyToWindow(d, Qt::Key_Return);
                        },
                        [](QDialog& d) {
                          EXPECT_TRUE(d.isVisible()) << "the dialog stays for another name";
                          vrntest::KeyToWindow(d, Qt::Key_Escape);
                        }};
  ASSERT_TRUE(form->RunCommand(miEditVerseList, nullptr));
  Pump(20);
  EXPECT_EQ(loop.shown, (std::vector<std::string>{"VerseLst", "VL"}));
  ASSERT_EQ(hooks.messages.shown.size(), 1u);
  EXPECT_EQ(hooks.messages.shown[0].text,
            "VLForm:VLPut2 - Unable to write line for file: " + folder + ": Is a directory");
  EXPECT_EQ(caption, "Verse List: " + good);
  EXPECT_EQ(Slurp(good), "\r\n# Ge 1:1\r\n");
  EXPECT_TRUE(std::filesystem::is_directory(folder));
}

// The browse dialog's filter reads as one pattern.
TEST_F(VerseListsInTheirLoops, TheBrowseFilterNamesThePatternOnce) {
  QStringList filters;
  loop.scripts["VL"] = {[](QDialog& d) { static_cast<TVL&>(d).CmdBrowse->click(); },
                        [](QDialog& d) { vrntest::KeyToWindow(d, Qt::Key_Escape); }};
  loop.scripts["BrowseDialog"] = {[&](QDialog& d) {
    filters = static_cast<QFileDialog&>(d).nameFilters();
    d.reject();
  }};
  ASSERT_TRUE(form->RunCommand(miImportVerseList, nullptr));
  Pump(20);
  EXPECT_EQ(filters, QStringList{"(*.Lst)"});
}

}  // namespace

// As the program does: the copies reach the system clipboard.
VRN_TEST_MAIN({.app = vrntest::TestApp::Gui, .afterApp = [] { plat::InstallQtClipboard(); }});
