// labels: gui compiler notes notesbuild
// A user's own verse notes made into a module as a user makes one: notes written through the
// program's note writer at Genesis 1:1, John 3:16, Revelation 22:21 and the first verse of every
// book of the whole KJV, compiled through the Compile Module dialog and its auto-run System Tools,
// and every compiled note read back at the verse it was written for, in the program and by
// vrn-verse; the compiled module's map holds those verses and no other.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTabWidget>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <set>

#include "compiler/bible/passes.h"
#include "compiler/driver/systemtools.h"
#include "compiler/driver/toolhooks.h"
#include "compiler/driver/ui/compilerforms.h"
#include "compiler/driver/ui/systemtoolsdialog.h"
#include "compiler/notes/ui/compilemoduleform.h"
#include "compiler/notes/ui/createnotesform.h"
#include "engine/links/dictionary.h"
#include "engine/links/hypertext.h"
#include "foundation/ui/formdefaults.h"
#include "compiler/notes/userlinks.h"
#include "engine/catalogue/biblectl.h"
#include "engine/data/mds.h"
#include "engine/enginestate.h"
#include "engine/notes/notes.h"
#include "engine/notes/notetext.h"
#include "engine/text/callayer.h"
#include "foundation/config/configur.h"
#include "foundation/vrntypes.h"
#include "platform/qt/modalrunner.h"
#include "support/compiledkjvsandbox.h"
#include "support/sandbox.h"
#include "support/testmain.h"
#include "support/toolrun.h"
#include "../usermaterial_support.h"

namespace {

namespace fs = std::filesystem;

const std::string kTools = (fs::path(VRN_STAGE_DIR).parent_path() / "tools").string();

class Runner : public plat::ModalRunner {
 public:
  std::map<std::string, std::function<void(QDialog&)>> scripts;
  std::vector<std::string> logs;
  int Run(QDialog& d) override {
    d.show();
    QApplication::processEvents();
    if (auto it = scripts.find(d.objectName().toStdString()); it != scripts.end()) it->second(d);
    if (d.objectName() == "SystemTools") {
      auto& tools = static_cast<TSystemToolsDialog&>(d);
      for (int i = 0; i < 50 && !tools.State().Closed; ++i) QApplication::processEvents();
      logs.push_back(tools.SystemLog->toPlainText().toStdString());
    }
    QApplication::processEvents();
    if (d.isVisible()) d.hide();
    return d.result();
  }
};

class UserNotes : public vrntest::CompiledKjvSandbox {
 protected:
  Runner runner;

  void SetUp() override {
    CompiledKjvSandbox::SetUp();
    if (HasFatalFailure()) return;
    LoadSandboxMessages(vrntest::UserMaterialBodies(SandboxMessageBodies()));
    gProgramPath = sandbox.Dir("hd");
    gSharedPath = sandbox.Dir("shared");
    gOpt.Language = "ENG";
    ResetBuildPasses();
    InstallCompilerLinks();
    userModuleLinks().EditFile = [](TNoteType, TNotePtr, const std::string&) {};
    ASSERT_TRUE(ctl().FindModule("KJV"));
    ctl().SetModuleSelected(true);
    ctl().EndAccess();
    plat::modalRunner() = &runner;
  }
  void TearDown() override {
    plat::ResetModalRunner();
    ResetUserModuleLinks();
    ResetSystemTools();
    compiler::ResetToolHooks();
    gSharedPath.clear();
    LibrarySandbox::TearDown();
  }

  // Compiles the module through the Compile Module dialog, the module's row chosen.
  void Compile(const std::string& row) {
    bool chosen = false;
    runner.scripts["CompileModule"] = [&](QDialog& d) {
      auto& form = static_cast<TCompileModule&>(d);
      for (int i = 0; i < form.ModuleName->count(); ++i)
        if (form.ModuleName->item(i)->text().toStdString() == row) {
          form.ModuleName->item(i)->setSelected(true);
          form.ModuleName->setCurrentRow(i);
          chosen = true;
        }
      form.CmdOK->setEnabled(true);
      form.CmdOK->click();
    };
    ShowCompileModule(nullptr, 1);
    ASSERT_TRUE(chosen) << row;
    ASSERT_EQ(runner.logs.size(), 1u);
    ASSERT_NE(runner.logs[0].find("Process Completed"), std::string::npos) << runner.logs[0];
  }
};

// A note's text: words of its own, so that each note can be told from the others.
std::string NoteText(TInt verse) {
  std::string text = "The note written for this verse:";
  for (TInt k = 0; k < 5; ++k) {
    std::string word;
    for (TInt v = verse * 5 + k; v > 0 || word.empty(); v /= 26) word += static_cast<char>('a' + v % 26);
    text += " " + word + "ing";
  }
  return text + " and more.";
}

TEST_F(UserNotes, CompiledVerseNotesOpenAtTheVersesTheyWereWrittenFor) {
  AddTextModule({"MyNts", 6, "My Notes", "Me", {}, 0, 0, {}});
  TInt genesis = 0, john316 = 0, revelation = 0;
  std::set<TInt> verses;
  {
    ASSERT_TRUE(SetMdsPtr(ntVSN, kjv, 0, -1));
    const TDBControl& k = *gCurrentMds->DBControl;
    ASSERT_EQ(k.BookCount(), 66);
    for (TInt b = 0; b < 66; ++b) verses.insert(k.GetBookIndex(b));
    genesis = k.GetBookIndex(0);
    revelation = k.VersionStd.NumberOfVerses;
  }
  john316 = RefToVrs(ntVSN, kjv, "John 3:16");
  ASSERT_EQ(genesis, 1);
  ASSERT_EQ(john316, 26137);
  ASSERT_EQ(revelation, 31102);
  verses.insert(john316);
  verses.insert(revelation);
  const TNotePtr mine = Pointer("MyNts");
  for (TInt v : verses) {
    const TInt note = NoteMap(ntNTS, mine, v);
    ASSERT_EQ(note, v);  // the whole Bible: a note is its verse
    WriteNote("MyNts", note, {NoteText(v)});
  }
  // A note the checks report: its message names the verse it was written at.
  WriteNote("MyNts", 3, {"A note left ?? unfinished."});
  verses.insert(3);

  Compile("MyNts - My Notes");
  const std::string& log = runner.logs[0];
  ASSERT_TRUE(ctl().FindActiveModule("MyNts_")) << log;
  const TNotePtr compiled = ctl().GetModuleNotePtr();
  ctl().EndAccess();
  gTextArea.VerseData.assign(kVerseSlots, 0);
  gTextArea.VerseMarkers.assign(kVerseSlots, 0);
  {
    // The errors the editor is offered afterwards.
    const std::string errors = vrntest::Sandbox::Read(userData + "Tools.Txt");
    TStringList reported;
    for (const char* what : {"Unprocessed Note"})
      for (std::size_t at = errors.find(what); at != std::string::npos; at = errors.find(what, at + 1)) {
        const std::string line = errors.substr(at, errors.find_first_of("\r\n", at) - at);
        reported.push_back(line.substr(line.rfind(';') + 1));
      }
    EXPECT_EQ(reported, (TStringList{" Ge 1:3"})) << errors;
  }
  for (TInt v : verses) {
    if (v == 3) continue;
    TVerseStringList read;
    ASSERT_TRUE(NoteRead(ntNTS, compiled, NoteMap(ntNTS, compiled, v), read)) << v << "\n" << log;
    EXPECT_EQ(read.Strings(), (TStringList{" " + NoteText(v)})) << "verse " << v;
  }
  // The map marks the verses written and no other.
  const std::string map = vrntest::Sandbox::Read(userData + "MyNts_/Index.Dat");
  std::set<TInt> marked;
  for (TInt v = 1; v <= 31102; ++v)
    if (static_cast<std::size_t>(v - 1) / 8 < map.size() &&
        (static_cast<unsigned char>(map[static_cast<std::size_t>(v - 1) / 8]) & (0x80 >> ((v - 1) % 8))) != 0)
      marked.insert(v);
  EXPECT_EQ(marked, verses);

  // The command-line reader finds them at the same verses.
  const std::string out = sandbox.Dir("out") + "verse.txt";
  auto tool = [&](const std::string& what) {
    const int code = vrntest::RunWithOutput({kTools + "/vrn-verse", "note", userData + "MyNts_", what}, out, true);
    return std::to_string(code) + " " + vrntest::Sandbox::Read(out);
  };
  EXPECT_EQ(tool("Genesis 1:1"), "0 " + NoteText(1) + "\n");
  EXPECT_EQ(tool("John 3:16"), "0 " + NoteText(john316) + "\n");
  EXPECT_EQ(tool("Revelation 22:21"), "0 " + NoteText(31102) + "\n");
  EXPECT_EQ(tool("Matthew 1:1"), "0 " + NoteText(23146) + "\n");  // the first verse of its book
  EXPECT_EQ(tool("Malachi 4:6"), "1 vrn-verse: no note at Malachi 4:6 in the module\n");
}

// A dictionary as a user makes one: Create User Material with the Dictionary kind and a
// category, its word list and entries written through the program's note writer, Compile
// Module, and a word looked up in the compiled module as a double click looks it up.
TEST_F(UserNotes, ADictionaryMadeThroughCreateUserMaterialCompilesAndLooksAWordUp) {
  bool made = false;
  runner.scripts["CreateNotes"] = [&](QDialog& d) {
    auto& form = static_cast<TCreateNotes&>(d);
    const QList<QListWidgetItem*> kinds = form.NoteTypes->findItems("Dictionary", Qt::MatchExactly);
    ASSERT_EQ(kinds.size(), 1);
    form.NoteTypes->setCurrentItem(kinds[0]);
    form.NoteName->setEditText("Word Book");
    form.NoteTitle->setText("My Word Book");
    ASSERT_TRUE(form.ModuleCategories->isEnabled());
    for (int i = 0; i < form.ModuleCategories->count(); ++i)
      if (form.ModuleCategories->item(i)->text().contains("Dictionaries")) form.ModuleCategories->SetChecked(i, true);
    form.AssociatedBibleVersion->setCurrentRow(0);
    form.CmdOK->click();
    made = true;
  };
  ASSERT_TRUE(ShowCreateNotes(nullptr));
  ASSERT_TRUE(made);
  ASSERT_TRUE(ctl().FindActiveModule("Word_Book"));
  EXPECT_EQ(ctl().GetModuleCode(), 8);
  const TNoteType type = ctl().GetModuleNoteType();
  const TInt index = ctl().GetModuleNoteIndex();
  ctl().EndAccess();
  ASSERT_EQ(type, ntTPC);

  // The word list (its stored form) and one entry per word, each of words of its own.
  TStringList words = {"$Index"};
  std::map<TInt, std::string> entries;
  for (TInt n = 1; n <= 60; ++n) {
    std::string word;
    for (TInt v = n; v > 0; v /= 26) word += static_cast<char>('a' + v % 26);
    word += "ness";
    entries[n] = NoteText(n);
    words.push_back(std::to_string(100000 + n).substr(1) + " " + word);
  }
  words.push_back("00061 grace");
  entries[61] = "Favour not deserved.";
  std::sort(words.begin() + 1, words.end(), [](const std::string& a, const std::string& b) {
    return a.substr(6) < b.substr(6);
  });
  WriteNote("Word_Book", index, words);
  for (const auto& [n, text] : entries) WriteNote("Word_Book", n, {text});

  Compile("Word_Book - My Word Book");
  ASSERT_TRUE(ctl().FindActiveModule("Word_Book_")) << runner.logs[0];
  EXPECT_EQ(ctl().GetModuleDBCode(), 1);
  const TNotePtr compiled = ctl().GetModuleNotePtr();
  ctl().EndAccess();
  gBibleCtl->DefaultDictionary = compiled;
  gTextArea.VerseData.assign(kVerseSlots, 0);
  gTextArea.VerseMarkers.assign(kVerseSlots, 0);
  UnloadDictionaries();
  Tht link;
  ASSERT_TRUE(HTGetX("see definition Grace", link, ntVSN, kjv, 1)) << runner.logs[0];
  EXPECT_EQ(link.NoteType, ntTPC);
  EXPECT_EQ(link.NotePtr, compiled);
  EXPECT_EQ(link.NoteNmbr, 61);
  TVerseStringList read;
  ASSERT_TRUE(NoteRead(ntTPC, compiled, link.NoteNmbr, read));
  EXPECT_EQ(read.Strings(), (TStringList{" Favour not deserved."}));
}

}  // namespace

VRN_TEST_MAIN({.app = vrntest::TestApp::Gui});
