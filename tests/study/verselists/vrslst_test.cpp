// labels: unit verselists
// The verse-list editor's rules over the whole KJV without widgets: one table of command
// sequences and what they leave (rows with their entries' indices, the working list, the
// selection, the enabled buttons, the two globals and the messages), the verse text box, the
// current list taken from the document windows, and Save Clipboard.
#include "study/verselists/vrslst.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>

#include "foundation/messages/msgs.h"
#include "foundation/vrntypes.h"
#include "shell/documents/htstrings.h"
#include "study/links/shellhooks.h"
#include "support/kjvmodules.h"
#include "support/compiledkjvsandbox.h"
#include "support/msgfixture.h"
#include "support/sandbox.h"
#include "support/studyrecorder.h"

namespace {

using VrsLst::TVerseListEditor;

TVerseListArray List(std::vector<TInt> verses) {
  verses.insert(verses.begin(), static_cast<TInt>(verses.size()));
  return verses;
}

// The enabled buttons by name.
std::string Enabled(const VrsLst::TButtons& b) {
  std::string s;
  const std::pair<bool, const char*> all[] = {{b.Add, "Add"},       {b.Insert, "Insert"},   {b.OK, "OK"},
                                              {b.Delete, "Delete"}, {b.Change, "Change"},   {b.Sort, "Sort"},
                                              {b.AddList, "AddList"}, {b.Clear, "Clear"}, {b.Context, "Context"},
                                              {b.Save, "Save"}};
  for (const auto& [on, name] : all)
    if (on) s += (s.empty() ? "" : " ") + std::string(name);
  return s;
}

std::string RowsOf(const TVerseListEditor& e) {
  std::string s;
  for (const VrsLst::TRow& r : e.Rows()) s += (s.empty() ? "" : ", ") + r.Text + "@" + std::to_string(r.Index);
  return s;
}

class VerseListEditor : public vrntest::CompiledKjvSandbox {
 protected:

  vrntest::StudyRecorder shell;

  void SetUp() override {
    CompiledKjvSandbox::SetUp();
    ASSERT_EQ(LoadMessages(vrntest::StagedMessageFile()), 0) << "build program_files first";
    StudyShell::SetShell(&shell);
    ResetHTStrings();
    InstallHTStrings();
    gVerseList = {0};
    gUserVerseList = {0};
    gOpt.PrinterLineSize = 65;
  }
  void TearDown() override {
    StudyShell::SetShell(nullptr);
    ResetHTStrings();
    LibrarySandbox::TearDown();
  }

  // Runs "entry <text>", "select <row>", "click <row>", "double <row>", "enter", "ok", and
  // the commands by name.
  void Run(TVerseListEditor& e, const std::vector<std::string>& steps, bool* closed = nullptr) {
    for (const std::string& step : steps) {
      const std::size_t blank = step.find(' ');
      const std::string word = step.substr(0, blank), arg = blank == std::string::npos ? "" : step.substr(blank + 1);
      if (word == "entry") e.EntryChange(arg);
      else if (word == "select") e.Select(std::stoi(arg));
      else if (word == "click") e.Click(std::stoi(arg));
      else if (word == "double") e.DoubleClick(std::stoi(arg));
      else if (word == "enter") e.EnterAddsEntry();
      else if (word == "ok") {
        const bool c = e.OK();
        if (closed) *closed = c;
      } else if (word == "add") e.Add();
      else if (word == "insert") e.Insert();
      else if (word == "addlist") e.AddList();
      else if (word == "change") e.Change();
      else if (word == "delete") e.Delete();
      else if (word == "clear") e.Clear();
      else if (word == "sort") e.Sort();
      else if (word == "context") e.Context();
      else ADD_FAILURE() << "no step " << step;
    }
  }
};

TEST_F(VerseListEditor, CommandSequences) {
  const TInt j16 = 26137, j17 = 26138, j18 = 26139, sw = 31103;
  const struct {
    const char* name;
    TVerseListArray user, current;
    std::vector<std::string> steps;
    std::string rows;
    TVerseListArray working;
    int selected;
    std::string buttons, entry;
    TVerseListArray userAfter, currentAfter;
    int messages;
    bool closed;
  } cases[] = {
      {"opening an empty list", List({}), List({}), {}, "", List({}), -1, "OK", "", List({}), List({}), 0, false},
      {"a range adds one entry per verse", List({}), List({}), {"entry Joh 3:16-18", "add"},
       "Joh 3:16@1, Joh 3:17@2, Joh 3:18@3", List({j16, j17, j18}), 0,
       "OK Delete Change Sort Clear Context Save", "", List({}), List({}), 0, false},
      {"typing a range enables Add and Insert", List({1}), List({5}), {"entry Joh 3:16-18"}, "Ge 1:1@1", List({1}), 0,
       "Add Insert OK Delete Change AddList Clear Context Save", "Joh 3:16-18", List({1}), List({5}), 0, false},
      {"an entry that is no passage disables Add, Insert and OK", List({1}), List({}), {"entry Nowhere 9"},
       "Ge 1:1@1", List({1}), 0, "Delete Change Clear Context Save", "Nowhere 9", List({1}), List({}), 0, false},
      {"Add with an entry that is no passage shows 93", List({1}), List({}), {"entry Nowhere 9", "add"}, "Ge 1:1@1",
       List({1}), 0, "Delete Change Clear Context Save", "Nowhere 9", List({1}), List({}), 1, false},
      {"inserting into an empty list appends", List({}), List({}), {"entry Ge 1:1", "insert"}, "Ge 1:1@1", List({1}), 0,
       "OK Delete Change Clear Context Save", "", List({}), List({}), 0, false},
      {"inserting goes before the selected entry", List({1, 3}), List({}), {"select 1", "entry Ge 1:2", "insert"},
       "Ge 1:1@1, Ge 1:2@2, Ge 1:3@3", List({1, 2, 3}), 1, "OK Delete Change Sort Clear Context Save", "", List({1, 3}),
       List({}), 0, false},
      {"sorting 5, 3, 5, 1 gives 1, 3, 5", List({5, 3, 5, 1}), List({}), {"sort"}, "Ge 1:1@1, Ge 1:3@2, Ge 1:5@3",
       List({1, 3, 5}), 0, "OK Delete Change Sort Clear Context Save", "", List({5, 3, 5, 1}), List({}), 0, false},
      {"deleting the last entry selects the new last", List({1, 2, 3}), List({}), {"select 2", "delete"},
       "Ge 1:1@1, Ge 1:2@2", List({1, 2}), 1, "OK Delete Change Sort Clear Context Save", "", List({1, 2, 3}),
       List({}), 0, false},
      {"deleting in the middle keeps the row's place", List({1, 2, 3}), List({}), {"select 1", "delete"},
       "Ge 1:1@1, Ge 1:3@2", List({1, 3}), 1, "OK Delete Change Sort Clear Context Save", "", List({1, 2, 3}),
       List({}), 0, false},
      {"deleting the only entry", List({1}), List({}), {"delete"}, "", List({}), -1, "OK", "", List({1}), List({}), 0,
       false},
      {"change moves the entry into the box", List({1, 2}), List({}), {"select 1", "change"}, "Ge 1:1@1", List({1}),
       0, "Add Insert OK Delete Change Clear Context Save", "Ge 1:2", List({1, 2}), List({}), 0, false},
      {"double click copies the text into the box", List({1, 2}), List({}), {"double 1"}, "Ge 1:1@1, Ge 1:2@2",
       List({1, 2}), 1, "Add Insert OK Delete Change Sort Clear Context Save", "Ge 1:2", List({1, 2}), List({}), 0,
       false},
      {"clear empties the user list at once", List({1, 2}), List({7}), {"entry Ge 1:5", "clear"}, "", List({}), -1,
       "OK AddList", "", List({}), List({7}), 0, false},
      {"add list appends the current list without a duplicate check", List({1}), List({1, j16}), {"addlist"},
       "Ge 1:1@1, Ge 1:1@2, Joh 3:16@3", List({1, 1, j16}), 0, "OK Delete Change Sort AddList Clear Context Save", "",
       List({1}), List({1, j16}), 0, false},
      {"OK with an entry not yet added adds it and stays", List({}), List({}), {"entry Joh 3:16", "ok"}, "Joh 3:16@1",
       List({j16}), 0, "OK Delete Change Clear Context Save", "", List({}), List({}), 0, false},
      {"OK writes both globals and closes", List({1}), List({9}), {"entry Joh 3:16", "add", "ok"},
       "Ge 1:1@1, Joh 3:16@2", List({1, j16}), 1, "OK Delete Change Sort AddList Clear Context Save", "",
       List({1, j16}), List({1, j16}), 0, true},
      {"Enter adds the entry", List({}), List({}), {"entry Ge 1:1", "enter", "enter"}, "Ge 1:1@1", List({1}), 0,
       "OK Delete Change Clear Context Save", "", List({}), List({}), 0, false},
      // Entries without a reference (a version switch) are not listed but stay; each row acts
      // on its own entry.
      {"a hidden entry stays when the one after it goes", List({1, sw, 3}), List({}), {"select 1", "delete"},
       "Ge 1:1@1", List({1, sw}), 0, "OK Delete Change Clear Context Save", "", List({1, sw, 3}), List({}), 0, false},
      {"change acts on the row's own entry", List({1, sw, 3}), List({}), {"select 1", "change"}, "Ge 1:1@1",
       List({1, sw}), 0, "Add Insert OK Delete Change Clear Context Save", "Ge 1:3", List({1, sw, 3}), List({}), 0,
       false},
      {"insert goes before the row's own entry", List({1, sw, 3}), List({}), {"select 1", "entry Ge 1:2", "insert"},
       "Ge 1:1@1, Ge 1:2@3, Ge 1:3@4", List({1, sw, 2, 3}), 1, "OK Delete Change Sort Clear Context Save", "",
       List({1, sw, 3}), List({}), 0, false},
  };
  for (const auto& c : cases) {
    gUserVerseList = c.user;
    gVerseList = c.current;
    hooks.messages.shown.clear();
    TVerseListEditor e;
    e.Show();
    bool closed = false;
    Run(e, c.steps, &closed);
    EXPECT_EQ(RowsOf(e), c.rows) << c.name;
    EXPECT_EQ(e.Working(), c.working) << c.name;
    EXPECT_EQ(e.Selected(), c.selected) << c.name;
    EXPECT_EQ(Enabled(e.Buttons()), c.buttons) << c.name;
    EXPECT_EQ(e.Entry(), c.entry) << c.name;
    EXPECT_EQ(gUserVerseList, c.userAfter) << c.name;
    EXPECT_EQ(gVerseList, c.currentAfter) << c.name;
    EXPECT_EQ(static_cast<int>(hooks.messages.shown.size()), c.messages) << c.name;
    EXPECT_EQ(closed, c.closed) << c.name;
  }
}

TEST_F(VerseListEditor, TheVerseTextBox) {
  gUserVerseList = List({3, 26137});
  TVerseListEditor e;
  e.Show();
  // Show Context on verse 3 shows verses 1 to 8, the caret at verse 3.
  e.Context();
  ASSERT_EQ(e.Text().Lines.size(), 8u);
  EXPECT_EQ(e.Text().Lines[0].rfind("1:1 In the beginning God created the heaven and the earth.", 0), 0u)
      << e.Text().Lines[0];
  const int caret = e.Text().CaretOffset;
  EXPECT_EQ(caret, static_cast<int>(e.Text().Lines[0].size() + e.Text().Lines[1].size() + 4));
  // A click shows the row's verse alone.
  e.Click(1);
  ASSERT_EQ(e.Text().Lines.size(), 1u);
  EXPECT_NE(e.Text().Lines[0].find("For God so loved the world"), std::string::npos) << e.Text().Lines[0];
  // Context near the Bible's end stops at its last verse.
  gUserVerseList = List({31100});
  e.Show();
  e.Context();
  EXPECT_EQ(e.Text().Lines.size(), 8u) << "31095 to 31102";
}

TEST_F(VerseListEditor, TheCurrentListComesFromTheLastWindowThatHasOne) {
  shell.windows.resize(3);
  shell.windows[0].verseList = List({5});
  shell.windows[2].verseList = List({7, 8});
  TVerseListEditor e;
  e.Show();
  EXPECT_EQ(gVerseList, List({7, 8}));
  EXPECT_TRUE(e.Buttons().AddList);
  // A current list of its own is kept.
  gVerseList = List({9});
  e.Show();
  EXPECT_EQ(gVerseList, List({9}));
}

TEST_F(VerseListEditor, SaveClipboardPutsTheFileLinesAndPastes) {
  gUserVerseList = List({26137, 26138, 26139, 1});
  TVerseListEditor e;
  e.Show();
  e.SaveClipboard();
  EXPECT_EQ(shell.clip, (std::vector<std::string>{"text \r\n# Joh 3:16-18\r\n# Ge 1:1\r\n", "paste"}))
      << testing::PrintToString(shell.clip);
  // The editor as the target: the printer line size wraps, the editor pastes.
  shell.clip.clear();
  shell.editorTarget = true;
  gOpt.PrinterLineSize = 10;
  gUserVerseList = List({1, 3, 5, 7});
  e.Show();
  e.SaveClipboard();
  EXPECT_EQ(shell.clip, (std::vector<std::string>{"text \r\n# Ge 1:1,3,5\r\n# Ge 1:7\r\n", "editor paste"}))
      << testing::PrintToString(shell.clip);
}

}  // namespace
