// labels: gui shell popmenus popups
// Five pop-up commands run from real document windows of the main window offscreen, over the
// whole KJV (built once by our tools) catalogued as KJV and KJV2, with the shipped messages
// and the shell's markup rows: Note Search (the next occurrence after the selection, the
// caret at the start when there is none, an empty answer or Exit changing nothing), Paste
// into a display, Append to Clipboard (RTF) (one rich-text group per append with the verse
// and its alternate, greyed while text is selected), Word Count (the dialog over the window's
// verse list) and Annotate Bible Text (the dialog in the colour of the window's box, OK storing
// the marked verse and the window showing it, Clear removing it again).
// Pictures in <build>/screenshots/popcommands/.
#include "shell/documents/ui/popmenus.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QMimeData>
#include <QPushButton>
#include <QTableWidget>

#include <functional>
#include <map>
#include <memory>

#include "engine/catalogue/biblectl.h"
#include "engine/notes/notes.h"
#include "engine/notes/notetext.h"
#include "engine/text/callayer.h"
#include "foundation/dlltypes.h"
#include "foundation/vrntypes.h"
#include "foundation/config/windowtabs.h"
#include "platform/qt/clipboard_qt.h"
#include "platform/qt/modalrunner.h"
#include "platform/qt/richbox.h"
#include "platform/rtfreader.h"
#include "shell/documents/childwin.h"
#include "shell/documents/htstrings.h"
#include "shell/documents/mdictl.h"
#include "shell/documents/poprtns.h"
#include "study/clipboard/clpbrd.h"
#include "shell/documents/ui/mdichild.h"
#include "shell/mainwindow/ui/mdiform.h"
#include "shell/dialogs/ui/smalldialogs.h"
#include "shell/dialogs/ui/viewerforms.h"
#include "study/annotation/annotate.h"
#include "study/annotation/ui/annotate_ui.h"
#include "support/formtests.h"
#include "support/kjvwindow.h"
#include "support/msgfixture.h"
#include "support/testmain.h"

namespace {

using vrntest::Pump;

// Shows each dialog, runs the script given for its objectName (else cancels it) and records
// it; nothing is left waiting.
class ScriptedRunner : public plat::ModalRunner {
 public:
  std::vector<std::string> shown;
  std::map<std::string, std::function<void(QDialog&)>> scripts;
  int Run(QDialog& d) override {
    const std::string name = d.objectName().toStdString();
    shown.push_back(name);
    d.show();
    Pump(30);
    if (auto it = scripts.find(name); it != scripts.end()) it->second(d);
    if (d.isVisible()) d.reject();
    return d.result();
  }
};

QString BoxText(const TMdiChild& c) { return c.MWPBox->modelText(); }
QString Selected(const TMdiChild& c) { return BoxText(c).mid(c.MWPBox->selStart(), c.MWPBox->selLength()); }

class PopCommandsKjv : public vrntest::KjvWindowTest {
 protected:
  ScriptedRunner runner;
  TInt genesis11 = 0;

  void SetUp() override {
    KjvWindowTest::SetUp();
    ASSERT_TRUE(AddVersions({{"KJV"}, {"KJV2"}}));
    ASSERT_TRUE(SelectVersions({0, 1}));
    ASSERT_EQ(LoadMessages(vrntest::StagedMessageFile()), 0) << "build program_files first";
    InitialDLLTypes();
    InitialDLLNotes();
    gUserDataPath = sandbox.Dir("ud");
    CreateAnnotatedTextControlSet();
    ASSERT_GE(gAnnotatedTextNotePtr, 0);
    gOpt.PrinterFontName = "DejaVu Sans";
    gOpt.PrinterFontSize = 10;
    OpenWindow(&runner, {.popMenus = true, .powerUser = true});
    ASSERT_TRUE(LookUpJohn316());
    genesis11 = RefToVrs(5, 0, "Genesis 1:1");
    ASSERT_EQ(genesis11, 1);
    ClipClr();
  }
  void TearDown() override {
    window.Close();
    ClipClr();
    ResetAnnotation();
    gUserDataPath.clear();
    NoteTextReset();
    ResetNotes();
    ResetNoteTextSeams();
    KjvWindowTest::TearDown();
  }
  bool Run(TMdiChild& c, const char* item) {
    return PopMenuClick(c, item, c.Item(item));
  }
  // The Enter Data dialog answers text with OK (nullptr: Exit).
  void AnswerNoteSearch(const char* text, QString* offered = nullptr) {
    runner.scripts["DialogBox"] = [text, offered](QDialog& d) {
      auto& box = static_cast<TDialogBox&>(d);
      if (offered) *offered = box.DLText->currentText();
      if (!text) {
        box.CmdExit->click();
        return;
      }
      box.DLText->setEditText(QString::fromLatin1(text));
      box.CmdOK->click();
    };
  }

};

TEST_F(PopCommandsKjv, NoteSearchSelectsTheNextOccurrenceAfterTheSelection) {
  TMdiChild* c = OpenPassage(john316);
  ASSERT_NE(c, nullptr);
  const QString text = BoxText(*c);
  ASSERT_TRUE(text.contains("For God so loved the world")) << text.left(200).toStdString();
  const int first = text.indexOf("loved", 0, Qt::CaseInsensitive);
  const int second = text.indexOf("loved", first + 5, Qt::CaseInsensitive);
  ASSERT_GE(second, 0) << "the passage holds the word twice";

  // Without a selection the search starts at the beginning; the word becomes the default.
  c->MWPBox->setSelection(0, 0);
  AnswerNoteSearch("loved");
  ASSERT_TRUE(Run(*c, "PopMenuSearch"));
  EXPECT_EQ(runner.shown, std::vector<std::string>{"DialogBox"});
  EXPECT_EQ(c->f.NoteSearchText, "loved");
  EXPECT_EQ(c->MWPBox->selStart(), first);
  EXPECT_EQ(Selected(*c), "loved");
  // From the end of that selection on: the next one, offered the last text.
  QString offered;
  AnswerNoteSearch("LOVED", &offered);
  ASSERT_TRUE(Run(*c, "PopMenuSearch"));
  EXPECT_EQ(offered, "loved");
  EXPECT_EQ(c->MWPBox->selStart(), second) << "found without case, after the selection";
  EXPECT_EQ(Selected(*c).toLower(), "loved");

  // A selection past the last occurrence, or a word the text lacks: the caret to the start,
  // nothing selected.
  const int last = text.lastIndexOf("loved", -1, Qt::CaseInsensitive);
  c->MWPBox->setSelection(last, 5);
  AnswerNoteSearch("loved");
  ASSERT_TRUE(Run(*c, "PopMenuSearch"));
  EXPECT_EQ(c->MWPBox->selLength(), 0);
  EXPECT_EQ(c->MWPBox->selStart(), 0);
  AnswerNoteSearch("Zerubbabel");
  ASSERT_TRUE(Run(*c, "PopMenuSearch"));
  EXPECT_EQ(c->MWPBox->selLength(), 0);
  EXPECT_EQ(c->f.NoteSearchText, "Zerubbabel");

  // Exit and an empty answer leave the text and the selection as they were.
  c->MWPBox->setSelection(first, 5);
  for (const char* answer : {static_cast<const char*>(nullptr), ""}) {
    AnswerNoteSearch(answer);
    ASSERT_TRUE(Run(*c, "PopMenuSearch"));
    EXPECT_EQ(c->f.NoteSearchText, "Zerubbabel");
    EXPECT_EQ(c->MWPBox->selStart(), first);
    EXPECT_EQ(c->MWPBox->selLength(), 5);
  }
  EXPECT_EQ(BoxText(*c), text);
}

TEST_F(PopCommandsKjv, PasteLeavesADisplayAsItWas) {
  TMdiChild* c = OpenPassage(john316);
  ASSERT_NE(c, nullptr);
  const QString before = BoxText(*c);
  const std::size_t paragraphs = c->f.MwpCntrl.Paragraphs.size();
  QApplication::clipboard()->setText("Pasted words");
  c->MWPBox->setSelStart(10);
  ASSERT_TRUE(Run(*c, "PopMenuPaste"));
  Pump();
  EXPECT_EQ(BoxText(*c), before);
  EXPECT_EQ(c->f.MwpCntrl.Paragraphs.size(), paragraphs);
  EXPECT_EQ(QApplication::clipboard()->text(), "Pasted words");
}

TEST_F(PopCommandsKjv, AppendToClipboardRtfGrowsOneDocumentWithTheVerseAndItsAlternate) {
  TMdiChild* c = OpenPassage(john316, 0, {1});
  ASSERT_NE(c, nullptr);
  ASSERT_EQ(c->f.AltVersions, TAltVersion{1});
  ASSERT_EQ(c->CurrentVerse(), john316);
  const QString verse = "For God so loved the world";

  ASSERT_TRUE(Run(*c, "PopMenuCopyAppendRTF"));
  const QMimeData* mime = QApplication::clipboard()->mimeData();
  ASSERT_NE(mime, nullptr);
  ASSERT_TRUE(mime->hasFormat("text/rtf"));
  const std::string once = mime->data("text/rtf").toStdString();
  EXPECT_EQ(once.rfind("{\\rtf", 0), 0u) << once.substr(0, 80);
  EXPECT_NE(once.find("DejaVu Sans"), std::string::npos) << "the printer font leads the header";
  plat::rtf::Result read = plat::rtf::Read(once);
  ASSERT_TRUE(read.ok) << once;
  QString plain = QString::fromStdU16String(read.document.text());
  EXPECT_EQ(plain.count(verse), 2) << "the verse and its alternate: " << plain.toStdString();
  EXPECT_EQ(mime->text().count(verse), 2) << "plain text beside it";

  // A second append: both groups inside one outer group, an empty paragraph between them.
  ASSERT_TRUE(Run(*c, "PopMenuCopyAppendRTF"));
  const std::string twice = QApplication::clipboard()->mimeData()->data("text/rtf").toStdString();
  EXPECT_EQ(twice, "{" + once + "\\par \\par " + once + "}");
  EXPECT_EQ(QApplication::clipboard()->text().count(verse), 4);

  // Greyed while text is selected; Copy to Clipboard (RTF) then starts the document again.
  c->MWPBox->setSelection(0, 5);
  PopupPopup(*c);
  EXPECT_FALSE(c->Item("PopMenuCopyAppendRTF")->isEnabled());
  c->MWPBox->setSelection(0, 0);
  PopupPopup(*c);
  EXPECT_TRUE(c->Item("PopMenuCopyAppendRTF")->isEnabled());
  ASSERT_TRUE(Run(*c, "PopMenuCopyRTF"));
  EXPECT_EQ(QApplication::clipboard()->mimeData()->data("text/rtf").toStdString(), once);
}

TEST_F(PopCommandsKjv, WordCountOverTheWindowsVerseList) {
  ChildWindows().TB_Xref({2, genesis11, john316}, 0, genesis11, 0, {}, false, false);
  Pump(100);
  TMdiChild* c = LastOpenedChild();
  ASSERT_NE(c, nullptr);
  ASSERT_EQ(c->f.FormId, ctXRF);
  PopupPopup(*c);
  EXPECT_TRUE(c->Item("PopMenuWordCount")->isVisible()) << "a verse list, for a power user";

  const TStringList texts = vrntest::ShippedSection("FormWordCount");
  ASSERT_GE(texts.size(), 4u);
  struct Case {
    const char* word;
    bool caseSensitive;
    const char* counted;
  };
  // Gen 1:1 has "the" three times, John 3:16 once; nothing starts with a capital "The".
  for (const Case& k : {Case{"the", false, "4"}, Case{"The", false, "4"}, Case{"The", true, "0"},
                        Case{"God", true, "2"}, Case{"  ", false, ""}}) {
    SCOPED_TRACE(k.word);
    QString counted = "unset", caption, wordLabel, caseLabel;
    runner.scripts["WordCount"] = [&](QDialog& d) {
      auto& w = static_cast<TWordCount&>(d);
      caption = w.windowTitle();
      wordLabel = w.WordLab->text();
      caseLabel = w.CaseSensitiveSearch->text();
      w.Word->setEditText(QString::fromLatin1(k.word));
      w.CaseSensitiveSearch->setChecked(k.caseSensitive);
      w.CmdOK->click();
      counted = w.Counts->text();
      if (k.caseSensitive && std::string(k.word) == "God")
        vrntest::SaveFormPicture(w, vrntest::ScreenshotFolder("popcommands"), "wordcount");
    };
    runner.shown.clear();
    ASSERT_TRUE(Run(*c, "PopMenuWordCount"));
    EXPECT_EQ(runner.shown, std::vector<std::string>{"WordCount"});
    EXPECT_EQ(caption.toStdString(), texts[0]);
    EXPECT_EQ(wordLabel.toStdString(), texts[1]);
    EXPECT_EQ(caseLabel.toStdString(), texts[3]);
    EXPECT_EQ(counted, k.counted);
  }
}

TEST_F(PopCommandsKjv, AnnotateStoresTheMarkedVerseAndTheWindowShowsIt) {
  // A colour of its own for each kind: the dialog takes the one the window's box shows.
  for (std::size_t k = 0; k < gOpt.BackgroundColour.size(); ++k)
    gOpt.BackgroundColour[k] = 0xE0E0E0u + static_cast<std::uint32_t>(k) * 0x000010u;
  TMdiChild* c = OpenPassage(john316);
  ASSERT_NE(c, nullptr);
  ASSERT_EQ(c->CurrentVerse(), john316);
  const int god = BoxText(*c).indexOf("For God so loved") + 4;
  ASSERT_GE(god, 4);
  const QColor blue(0, 0, 255), before = c->MWPBox->charFormatAt(god).colour.value_or(QColor());
  ASSERT_NE(before, blue);

  QString title, boxText;
  QColor boxColour;
  runner.scripts["Annotate"] = [&](QDialog& d) {
    auto& a = static_cast<TAnnotate&>(d);
    title = a.windowTitle();
    boxColour = a.MwpBox->palette().color(QPalette::Base);
    boxText = a.MwpBox->modelText();
    const int at = boxText.indexOf("God");
    ASSERT_GE(at, 0);
    a.MwpBox->setSelection(at, 3);
    a.EnableControls();
    a.TextColoursClick(12);
    vrntest::SaveFormPicture(a, vrntest::ScreenshotFolder("popcommands"), "annotate");
    a.CmdOK->click();
  };
  ASSERT_TRUE(Run(*c, "PopMenuAnnotate"));
  ASSERT_EQ(runner.shown, std::vector<std::string>{"Annotate"});
  EXPECT_TRUE(title.contains("3:16")) << title.toStdString();
  EXPECT_EQ(boxColour, c->MWPBox->palette().color(QPalette::Base)) << boxColour.name().toStdString();
  for (const auto& m : hooks.messages.shown) ADD_FAILURE() << m.caption << ": " << m.text;
  EXPECT_TRUE(title.endsWith("[KJV]")) << title.toStdString();
  EXPECT_TRUE(boxText.trimmed().startsWith("For God so loved the world")) << boxText.toStdString();

  TStringList stored;
  ASSERT_TRUE(Annotate::ReadAnnotatedText(5, 0, john316, stored));
  ASSERT_EQ(stored.size(), 1u);
  EXPECT_NE(stored[0].find("For ~cf13 God~cf17  so loved"), std::string::npos) << stored[0];

  // The window refreshed at its verse: the word in the grid's blue, the marker after it.
  const QString shown = BoxText(*c);
  const int again = shown.indexOf("For God so loved") + 4;
  ASSERT_GE(again, 4) << shown.toStdString();
  const auto colour = c->MWPBox->charFormatAt(again).colour;
  ASSERT_TRUE(colour.has_value());
  EXPECT_EQ(*colour, blue) << colour->name().toStdString();
  EXPECT_EQ(c->MWPBox->charFormatAt(again + 4).colour.value_or(QColor()), before) << "closed after the word";
  const QString after = shown.mid(again);
  ASSERT_GE(after.indexOf("17"), 0);
  EXPECT_GE(after.indexOf(" {*}"), 0) << "the annotation marker";
  EXPECT_LT(after.indexOf(" {*}"), after.indexOf("For God sent not")) << "behind the annotated verse";
  vrntest::SaveFormPicture(*form, vrntest::ScreenshotFolder("popcommands"), "annotated-passage");

  // Opened again the dialog shows the stored marks; Clear takes them away at once (Cancel
  // after it does not bring them back) and the box holds the plain verse.
  QColor markedInDialog, clearedInDialog;
  runner.scripts["Annotate"] = [&](QDialog& d) {
    auto& a = static_cast<TAnnotate&>(d);
    const int at = a.MwpBox->modelText().indexOf("God");
    ASSERT_GE(at, 0);
    markedInDialog = a.MwpBox->charFormatAt(at).colour.value_or(QColor());
    EXPECT_FALSE(a.CmdUndo->isEnabled());
    a.CmdClear->click();
    EXPECT_TRUE(a.MwpBox->modelText().trimmed().startsWith("For God so loved the world"));
    clearedInDialog = a.MwpBox->charFormatAt(a.MwpBox->modelText().indexOf("God")).colour.value_or(QColor());
    a.CmdCancel->click();
  };
  ASSERT_TRUE(Run(*c, "PopMenuAnnotate"));
  EXPECT_EQ(markedInDialog, blue);
  EXPECT_NE(clearedInDialog, blue);
  EXPECT_FALSE(Annotate::ReadAnnotatedText(5, 0, john316, stored)) << "the block is removed";
  EXPECT_FALSE(BoxText(*c).contains("{*}")) << "the window shows the verse as the module has it";
  EXPECT_EQ(c->MWPBox->charFormatAt(BoxText(*c).indexOf("For God so loved") + 4).colour.value_or(QColor()), before);

  EXPECT_FALSE(Annotate::ReadAnnotatedText(5, 1, john316, stored)) << "one block per version";
}

}  // namespace

VRN_TEST_MAIN({.app = vrntest::TestApp::Gui, .afterApp = [] { plat::InstallQtClipboard(); }});
