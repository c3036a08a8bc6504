// labels: gui tiling
// The Bookmarks dialog offscreen through a scripted modal runner over the sandbox library
// (KJV, notes, lexicons, pictures): the list of active modules' bookmarks sorted and numbered
// by position, digit keys and double clicks running the entry, the name box prefilled by note
// type, Add under a new and an existing name, the missing name, Delete, Go To of a picture,
// the keys and Help; Exit hands back only what was shown. Pictures in
// <build>/screenshots/bookmarks/.
#include "shell/desktops/ui/bookmarksform.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include <filesystem>
#include <fstream>
#include <functional>

#include "foundation/messages/help.h"
#include "foundation/ui/formdefaults.h"
#include "foundation/messages/msgs.h"
#include "foundation/vrntypes.h"
#include "platform/qt/modalrunner.h"
#include "shell/documents/childwin.h"
#include "shell/mainwindow/mainstate.h"
#include "support/librarysandbox.h"
#include "support/msgfixture.h"
#include "support/formtests.h"
#include "support/testmain.h"

namespace {

using vrntest::Press;
using vrntest::Rows;
using vrntest::ShippedSection;

void Shoot(QWidget& w, const std::string& name) { vrntest::SaveFormPicture(w, vrntest::ScreenshotFolder("bookmarks"), name); }

class ScriptedRunner : public plat::ModalRunner {
 public:
  std::function<void(TBookMarks&)> script;
  int Run(QDialog& d) override {
    d.show();
    QApplication::processEvents();
    auto* form = qobject_cast<TBookMarks*>(&d);
    EXPECT_NE(form, nullptr);
    if (form && script) script(*form);
    QApplication::processEvents();
    if (d.isVisible()) d.hide();
    return d.result();
  }
};

struct Host : TMainWindowHost {
  void CloseWindow() override {}
  int ClientWidth() const override { return 800; }
  int WindowWidth() const override { return 800; }
  int WindowHeight() const override { return 600; }
  void PostInitialization() override {}
  void SetBusyCursor(bool) override {}
  void FocusWindow() override {}
};

class RecordingWindows : public TChildWindows {
 public:
  std::vector<std::string> opened;
  void TB_Text(TInt verse, TNotePtr version, const TAltVersion&, std::uint8_t) override {
    opened.push_back("text " + std::to_string(verse) + " " + std::to_string(version));
  }
  bool TB_Note(const std::string& lang, TNoteType t, TNotePtr p, TInt entry, const std::string& pos,
               bool fromDictionary) override {
    opened.push_back("note " + lang + "|" + std::to_string(t) + " " + std::to_string(p) + " " +
                     std::to_string(entry) + " " + pos + (fromDictionary ? " dict" : ""));
    return true;
  }
};

std::string Mark(const std::string& name, const std::string& abr, TInt number, const std::string& pos = "SelStart=0",
                 const std::string& text = "") {
  return "\"" + name + "\" " + abr + " " + std::to_string(number) + " " + pos + " " + text;
}

class BookMarksForm : public vrntest::LibrarySandbox {
 protected:
  ScriptedRunner runner;
  Host host;
  RecordingWindows windows;

  void SetUp() override {
    LibrarySandbox::SetUp();
    AddStandardModules();
    TMessageBodies bodies = SandboxMessageBodies();
    bodies[153] = ShippedSection("FormBookMarks");
    bodies[38] = ShippedSection("ErrorBookMarkName");
    ASSERT_EQ(bodies[153].size(), 6u);
    LoadSandboxMessages(bodies);
    const char* captions[] = {"OK", "Cancel", "Help", "Exit", "Yes", "No", "Browse", "Apply"};
    for (int i = 0; i < 8; ++i) ext.mainFields.captions[static_cast<std::size_t>(i)] = captions[i];
    gOpt.StandardFontName = "DejaVu Sans";
    gOpt.StandardFontSize = 9;
    plat::modalRunner() = &runner;
    MdiForm = &host;
    SetChildWindows(&windows);
    hooks.messages.shown.clear();
  }
  void TearDown() override {
    SetChildWindows(nullptr);
    MdiForm = nullptr;
    plat::ResetModalRunner();
    gOpt = TOpt();
    LibrarySandbox::TearDown();
  }

  void Run(const std::function<void(TBookMarks&)>& script, TNoteType type = kNoBookMarkPlace, TNotePtr ptr = -1,
           TInt number = 0, TInt selStart = 0, const std::string& text = "") {
    runner.script = script;
    ShowBookMarks(nullptr, text, selStart, number, ptr, type);
  }
};

TEST_F(BookMarksForm, TwelveBookmarksNumberedByPositionAndADigitRunsItsEntry) {
  for (int i = 11; i >= 0; --i) {
    char name[8];
    std::snprintf(name, sizeof name, "B%02d", i);
    host.f.BookMarks.push_back(Mark(name, "KJV", 100 + i));
    if (i == 6) host.f.BookMarks.push_back(Mark("Lost", "NoSuchModule", 1));
  }
  bool closed = false;
  Run([&](TBookMarks& f) {
    EXPECT_EQ(f.windowTitle(), "Bookmarks");
    EXPECT_EQ(f.BookMarkDescriptionsLab->text(), "&Bookmarks");
    EXPECT_EQ(f.CmdDelete->text(), "&Delete");
    EXPECT_EQ(f.CmdGoTo->text(), "&Go To");
    // Without a place there is nothing to add: no name box, the list reaches down instead.
    EXPECT_FALSE(f.CmdAdd->isEnabled());
    EXPECT_FALSE(f.BookMarkName->isVisible());
    EXPECT_FALSE(f.BookMarkNameLab->isVisible());
    EXPECT_EQ(f.BookMarkDescriptions->geometry().bottom() + 1, f.BookMarkName->geometry().bottom() + 1);
    const QStringList rows = Rows(*f.BookMarkDescriptions);
    ASSERT_EQ(rows.size(), 12);
    EXPECT_EQ(rows[0], "0-B00");
    EXPECT_EQ(rows[9], "9-B09");
    EXPECT_EQ(rows[10], "B10");
    EXPECT_EQ(rows[11], "B11");
    EXPECT_FALSE(f.CmdDelete->isEnabled());
    EXPECT_FALSE(f.CmdGoTo->isEnabled());
    Shoot(f, "bookmarks-list");
    // From the focused list, as a user presses it: the sixth entry.
    Press(*f.BookMarkDescriptions, Qt::Key_5);
    closed = !f.isVisible() && f.result() == QDialog::Accepted;
  });
  EXPECT_TRUE(closed);
  EXPECT_EQ(windows.opened, std::vector<std::string>{"text 105 " + std::to_string(kjv)});
  // The bookmark of the missing module was not shown and is gone; the rest in list order.
  ASSERT_EQ(host.f.BookMarks.size(), 12u);
  EXPECT_EQ(host.f.BookMarks[0], Mark("B00", "KJV", 100));
  EXPECT_EQ(host.f.BookMarks[11], Mark("B11", "KJV", 111));
}

TEST_F(BookMarksForm, TheNameBoxIsPrefilledByNoteType) {
  const struct {
    const char* abr;
    TInt number;
    std::string name;
  } cases[] = {
      {"KJV", 26137, "KJV - KJV title <John 3:16>"},
      {"VNotes", 26137, "VNotes - Verse Notes <John 3:16>"},
      {"Greek", 3056, "Greek - Greek Lexicon 3056"},
      {"Topics", 2, "Topics - Topical Index 2"},
      {"Image", 4, ""},
  };
  for (const auto& c : cases) {
    TBookMarks form;
    const TNotePtr p = std::string(c.abr) == "KJV" ? kjv : Pointer(c.abr);
    const TNoteType t = std::string(c.abr) == "KJV" ? TNoteType{5} : TypeOf(c.abr);
    form.CreateFormInit("word", 4, c.number, p, t);
    EXPECT_EQ(form.BookMarkName->text().toStdString(), c.name) << c.abr;
    EXPECT_EQ(form.PresentPlace, Mark("*", c.abr, c.number, "SelStart=4", "word")) << c.abr;
    EXPECT_TRUE(form.CmdAdd->isEnabled());
  }
}

TEST_F(BookMarksForm, AddNewAndExistingNamesDeleteAndExit) {
  host.f.BookMarks = {Mark("Zeta", "VNotes", 1), Mark("Alpha", "KJV", 1)};
  bool closed = false;
  Run(
      [&](TBookMarks& f) {
        EXPECT_EQ(f.BookMarkName->text(), "KJV - KJV title <John 3:16>");
        EXPECT_EQ(f.BookMarkNameLab->text(), "Bookmark &name");
        EXPECT_EQ(Rows(*f.BookMarkDescriptions), (QStringList{"0-Alpha", "1-Zeta"}));
        // A blank name is refused with message 38.
        f.BookMarkName->setText("   ");
        f.CmdAdd->click();
        ASSERT_EQ(hooks.messages.shown.size(), 1u);
        EXPECT_NE(hooks.messages.shown[0].caption.find("Bookmark Name Missing"), std::string::npos);
        EXPECT_EQ(f.BookMarkDescriptions->count(), 2);
        // A new name, trimmed, its quotes made apostrophes, sorted into place.
        f.BookMarkName->setText("  My \"place\" ");
        f.CmdAdd->click();
        EXPECT_EQ(f.BookMarkName->text(), "My 'place'");
        EXPECT_EQ(Rows(*f.BookMarkDescriptions), (QStringList{"0-Alpha", "1-My 'place'", "2-Zeta"}));
        EXPECT_EQ(f.BookMarkDescriptions->currentRow(), 1);
        EXPECT_TRUE(f.CmdGoTo->isEnabled());
        // An existing name takes the new place.
        f.BookMarkName->setText("Alpha");
        f.CmdAdd->click();
        EXPECT_EQ(f.BookMarkDescriptions->count(), 3);
        EXPECT_EQ(f.BookMarkDescriptions->currentRow(), 0);
        Shoot(f, "bookmarks");
        // Delete the chosen entry: the numbers follow the positions again.
        f.BookMarkDescriptions->setCurrentRow(2);
        f.BookMarkDescriptionsClick();
        ASSERT_TRUE(f.CmdDelete->isEnabled());
        f.CmdDelete->click();
        EXPECT_EQ(Rows(*f.BookMarkDescriptions), (QStringList{"0-Alpha", "1-My 'place'"}));
        EXPECT_FALSE(f.CmdDelete->isEnabled());
        EXPECT_FALSE(f.CmdGoTo->isEnabled());
        Press(*f.BookMarkDescriptions, Qt::Key_Escape);
        closed = !f.isVisible() && f.result() == QDialog::Accepted;
      },
      5, kjv, 26137, 4);
  EXPECT_TRUE(closed);
  EXPECT_EQ(host.f.BookMarks,
            (TStringList{Mark("Alpha", "KJV", 26137, "SelStart=4"), Mark("My 'place'", "KJV", 26137, "SelStart=4")}));
  EXPECT_TRUE(windows.opened.empty());
}

TEST_F(BookMarksForm, GoToRunsNotesNotPicturesAndTheKeysExitOrHelp) {
  const TNotePtr notes = Pointer("VNotes");
  host.f.BookMarks = {Mark("Pic", "Image", 4), Mark("Note", "VNotes", 1, "SelStart=9", "\"grace and peace\"")};
  bool closed = false;
  Run([&](TBookMarks& f) {
    ASSERT_EQ(Rows(*f.BookMarkDescriptions), (QStringList{"0-Note", "1-Pic"}));
    // A picture's bookmark runs to false: nothing opens, the dialog stays.
    f.BookMarkDescriptions->setCurrentRow(1);
    f.BookMarkDescriptionsClick();
    f.CmdGoTo->click();
    EXPECT_TRUE(f.isVisible());
    EXPECT_TRUE(windows.opened.empty());
    // A double click runs the note with its whole text and position.
    f.BookMarkDescriptions->setCurrentRow(0);
    emit f.BookMarkDescriptions->itemDoubleClicked(f.BookMarkDescriptions->item(0));
    closed = !f.isVisible() && f.result() == QDialog::Accepted;
  });
  EXPECT_TRUE(closed);
  EXPECT_EQ(windows.opened, std::vector<std::string>{"note grace and peace|4 " + std::to_string(notes) + " 1 SelStart=9"});

  // Enter is Exit; F1 opens the dialog's help page and leaves it open.
  const std::string help = sandbox.Dir("help") + "HelpEng.CHM";
  const std::string page = "Context0" + std::to_string(HelpContextIds[11]) + ".html";
  sandbox.Write("help/HelpEng/" + page, "<html><head><title>Bookmarks</title></head><body>Bookmarks</body></html>");
  sandbox.Write("help/HelpEng.CHM", "0 Contents.html\r\n" + std::to_string(HelpContextIds[11]) + " " + page + "\r\n");
  gHelpPath = help;
  Run([&](TBookMarks& f) {
    Press(*f.BookMarkDescriptions, Qt::Key_F1);
    EXPECT_TRUE(f.isVisible());
    Press(*f.CmdExit, Qt::Key_Return);
    closed = !f.isVisible() && f.result() == QDialog::Accepted;
  });
  EXPECT_TRUE(closed);
  ASSERT_EQ(ext.helpViewer.shown.size(), 1u);
  EXPECT_EQ(ext.helpViewer.shown[0].title, "Bookmarks");
  EXPECT_NE(ext.helpViewer.shown[0].page.find(page), std::string::npos);
  gHelpPath.clear();
  // Exit with nothing changed keeps both, in list order.
  EXPECT_EQ(host.f.BookMarks.size(), 2u);
}

}  // namespace

VRN_TEST_MAIN({.app = vrntest::TestApp::Gui});
