// labels: slow integration wholeprogram windows notes
// The user's own notes in the real program on Xvfb with openbox, from the user folder the
// program made at its first start: notes written with Edit Note (F10), compiled with Compile
// Module and opened at their verses; F10 over the read-only compiled commentary; the
// commentary's window after the editor; bold text with a reference, auto-formatted, in the
// note window and its link followed. Skipped when Xvfb, openbox, xprop or xwininfo is
// missing. Pictures in <build>/screenshots/usernotes/<test>/.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/vrntypes.h"
#include "support/formtests.h"
#include "support/kjvmodules.h"
#include "support/toolrun.h"
#include "support/windowsfixture.h"

namespace {

using vrntest::LinesOf;
using vrntest::ParseWindow;
using vrntest::WindowLines;
using vrntest::Boxes;
using vrntest::Menu;

// The note windows of a state step: "module | first paragraph shown", each.
std::vector<std::string> NoteWindows(const vrntest::TSweepStep& s) {
  std::vector<std::string> out;
  for (const std::string& w : WindowLines(s)) {
    if (ParseWindow(w).kind != "ctNTS") continue;
    const std::size_t m = w.find(" module=");
    out.push_back(w.substr(m + 8, w.find(' ', m + 8) - m - 8) + " | " + ParseWindow(w).top);
  }
  return out;
}

// Words enough for the compiler (a module of fewer than 254 words is refused as too small),
// each note's own, typed line by line as a user types them.
std::vector<std::string> NoteLines(const std::string& opening, int from) {
  static const char* syllables[] = {"ba", "de", "ki", "lo", "mu", "na", "pe", "ri", "so", "tu"};
  std::vector<std::string> out = {opening};
  for (int w = from; w < from + 96; ++w) {
    if (w % 8 == 0) out.emplace_back();
    out.back() += std::string(out.back().empty() ? "" : " ") + syllables[w % 10] + syllables[w / 10 % 10] +
                  syllables[w / 100 % 10] + "n";
  }
  out.back() += ".";
  return out;
}

// The steps that write a note with F10 at a verse, a Return between its lines, and save it
// with Alt+X; the rules take its typing and Returns as going into the editor's box.
void WriteNoteSteps(const std::string& verse, const std::vector<std::string>& lines, std::vector<std::string>& steps,
                    vrntest::TSweepRules& rules) {
  steps.push_back("key:F10 type=" + verse + " keep");
  rules.inPlace["key:Return"] = "a new line in the editor's box";
  for (const std::string& line : lines) {
    if (&line != &lines.front()) steps.push_back("key:Return keep");
    steps.push_back("type:" + line + " keep");
    rules.inPlace["type:" + line] = "the text goes into the editor's box";
  }
  steps.push_back("key:Alt+X keep");
}

class UserNotesRun : public vrntest::TWindowsOnX {
 protected:
  void SetUp() override {
    TWindowsOnX::SetUp();
    if (IsSkipped()) return;
    o.shots = vrntest::ScreenshotFolder(std::string("usernotes/") +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
  }
};

// A new user (no commentary: the personal notes the first start made are the only notes
// module) writes notes at the Bible's first and last verses and at John 3:16 with F10,
// compiles them with Compile Module (Select all, OK) and opens each compiled note at its
// verse. Before, the compile refused with "The module Notes needs an associated Bible
// version": the first start's notes name none, and they read their verses in the main version.
TEST_F(UserNotesRun, ANewUsersNotesCompileOntoTheirVerses) {
  run.RemoveModule("MHC");
  const std::vector<std::pair<std::string, std::vector<std::string>>> notes = {
      {"Ge 1:1", NoteLines("In the beginning, my first note:", 0)},
      {"Joh 3:16", NoteLines("God so loved the world, my second note:", 96)},
      {"Re 22:21", NoteLines("The grace of our Lord, my last note:", 192)}};
  std::vector<std::string> steps;
  vrntest::TSweepRules rules;
  for (const auto& [verse, text] : notes) WriteNoteSteps(verse, text, steps, rules);
  const std::size_t compile = steps.size();
  steps.push_back(Menu(miEditCompileModule, " do=click:SelectAll keep"));
  const std::size_t first = steps.size();
  for (const auto& [verse, text] : notes) {
    steps.push_back(Menu(miViewNote, " do=pick:ModuleList:Notes_|type:DLText:" + verse + " keep"));
    steps.push_back("state");
  }
  const std::vector<vrntest::TSweepStep> done = vrntest::RunSweep(run, steps, o, rules);
  ASSERT_EQ(done.size(), steps.size());
  for (std::size_t i = 0; i < compile; ++i) EXPECT_EQ(Boxes(done[i]), "") << steps[i];
  // The compile ran and handed no error list to the editor.
  EXPECT_EQ(Boxes(done[compile]), "") << done[compile].err;
  EXPECT_EQ(done[compile].opened, "CompileModule SystemTools") << done[compile].err;
  EXPECT_EQ(vrntest::Sandbox::Read(run.UserDataFolder() + "Tools.Txt").find("Error"), std::string::npos)
      << vrntest::Sandbox::Read(run.UserDataFolder() + "Tools.Txt");
  for (std::size_t i = 0; i < notes.size(); ++i) {
    std::string text;  // the note's paragraph as the window shows it
    for (const std::string& line : notes[i].second) text += (text.empty() ? "" : " ") + line;
    EXPECT_EQ(Boxes(done[first + 2 * i]), "") << steps[first + 2 * i];
    // The window shows the compiled module at the verse, its note from its first word on.
    const std::vector<std::string> shown = NoteWindows(done[first + 2 * i + 1]);
    ASSERT_EQ(shown.size(), 1u) << done[first + 2 * i + 1].err;
    const std::string top = shown[0].substr(shown[0].find(" | ") + 3);
    EXPECT_EQ(shown[0].substr(0, shown[0].find(" | ")), "Notes_");
    EXPECT_GT(top.size(), notes[i].second.front().size()) << shown[0];
    EXPECT_EQ(text.substr(0, top.size()), top) << notes[i].first;
  }
  // Each compiled note whole, as the command-line reader reads it at its verse.
  const std::string tools = vrntest::KjvPlacesOfThisBuild().tools;
  const std::string out = run.root() + "verse.txt";
  for (const auto& [verse, text] : notes) {
    std::string whole;
    for (const std::string& line : text) whole += line + "\n";
    const int code = vrntest::RunWithOutput({tools + "/vrn-verse", "note", run.UserDataFolder() + "Notes_", verse}, out, true);
    EXPECT_EQ(std::to_string(code) + " " + vrntest::Sandbox::Read(out), "0 " + whole) << verse;
  }
}

// A link its author marked as leading nowhere ("*" as its first word), written with F10 in
// the personal notes, says so when it is double-clicked there and in the module compiled from
// them. Before, the double click did nothing and said nothing: the "*" was dropped as the
// link's opening mark and the word after it went to the word look-up, which found nothing.
TEST_F(UserNotesRun, ALinkMarkedAsLeadingNowhereSaysSo) {
  run.RemoveModule("MHC");
  // The link stands first, where the window shows it, on a line of its own.
  std::vector<std::string> text = {"\\\\* nothing\\\\"};
  for (int from : {0, 96, 192}) {
    const std::vector<std::string> more = NoteLines("", from);
    text.insert(text.end(), more.begin() + 1, more.end());
  }
  std::vector<std::string> steps;
  vrntest::TSweepRules rules;
  WriteNoteSteps("Ge 1:1", text, steps, rules);
  const std::size_t compile = steps.size();
  steps.push_back(Menu(miEditCompileModule, " do=click:SelectAll keep"));
  const std::size_t first = steps.size();
  for (const char* module : {"Notes", "Notes_"}) {
    steps.push_back(Menu(miViewNote, std::string(" do=pick:ModuleList:") + module + "|type:DLText:Ge 1:1 keep"));
    steps.push_back("state");
    steps.push_back("dblclick:ctNTS:nothing");
  }
  rules.inPlace["dblclick:ctNTS:nothing"] = "a message box; the note window stays as it is";
  const std::vector<vrntest::TSweepStep> done = vrntest::RunSweep(run, steps, o, rules);
  ASSERT_EQ(done.size(), steps.size());
  for (std::size_t i = 0; i < first; ++i) EXPECT_EQ(Boxes(done[i]), "") << steps[i];
  EXPECT_EQ(done[compile].opened, "CompileModule SystemTools") << done[compile].err;
  for (std::size_t i = first; i < steps.size(); i += 3) {
    EXPECT_EQ(Boxes(done[i]), "") << steps[i];
    // The one note window shows the module's note at the verse, the link first (the first
    // 40 characters of its paragraph, the lines after the link joined to it).
    const std::string module = i == first ? "Notes" : "Notes_";
    EXPECT_EQ(NoteWindows(done[i + 1]), std::vector<std::string>{module + " | * nothing bababan debaban kibaban lobaba"})
        << done[i + 1].err;
    EXPECT_EQ(done[i + 2].note, "") << steps[i];
    EXPECT_EQ(Boxes(done[i + 2]),
              "Entry Not Available [ErrorUnableToAccessTopics] | This entry cannot be shown: the link \"* nothing\" is "
              "marked as leading to no entry\n")
        << module << "\n"
        << done[i + 2].err;
  }
}

// F10 over the read-only compiled commentary (the default desktop's MHC window) offers the
// user's own notes at the commentary's verse, and the note written there is theirs. Before,
// the default desktop named only the commentary, the personal notes were left unselected and
// F10 said "No Notes module is installed".
TEST_F(UserNotesRun, F10OverTheCommentaryOffersThePersonalNotesAtItsVerse) {
  const std::string note = "My own note on the commentary verse.";
  const std::vector<std::string> steps = {Menu(miViewNote, " do=pick:ModuleList:MHC|type:DLText:Joh 3:16 keep"),
                                          "key:F10 keep",
                                          "type:" + note + " keep",
                                          "key:Alt+X keep",
                                          Menu(miViewNote, " do=pick:ModuleList:Notes|type:DLText:Joh 3:16|click:DLWindow keep"),
                                          "state"};
  vrntest::TSweepRules rules;
  rules.inPlace["type:" + note] = "the text goes into the editor's box";
  const std::vector<vrntest::TSweepStep> done = vrntest::RunSweep(run, steps, o, rules);
  ASSERT_EQ(done.size(), steps.size());
  for (const vrntest::TSweepStep& d : done) EXPECT_EQ(Boxes(d), "") << d.text;
  EXPECT_EQ(LinesOf(done[1], "VRN_TEST_LIST: ShowPass/ModuleList | "), std::vector<std::string>{"Notes - My Personal Notes"})
      << done[1].err;
  EXPECT_EQ(LinesOf(done[1], "VRN_TEST_FIELD: ShowPass/DLText | "), std::vector<std::string>{"Joh 3:16"});
  EXPECT_EQ(done[2].note, "typed in MwpBox");
  EXPECT_EQ(NoteWindows(done[5]),
            (std::vector<std::string>{"MHC | God so loved the world: see #Ro 5:8 and ", "Notes | " + note + " "}))
      << done[5].err;
  // The commentary's window keeps its caption and its tab strip after the editor.
  for (const std::string& w : WindowLines(done[5]))
    if (w.find(" module=MHC ") != std::string::npos) {
      EXPECT_EQ(ParseWindow(w).caption.rfind("John 3:16 (MHC - MHC Module)", 0), 0u) << w;
      EXPECT_GT(ParseWindow(w).tabs, 0) << w;
    }
}

// Bold text holding a verse reference, written with F10 at John 3:16 and linked by the
// editor's auto-format (Ctrl+Q, from the top), in the personal notes' window: the paragraph as
// written, and the reference a working link: a double click on it shows Isaiah 53:5. How it
// looks (the bold words bold, only the reference in the link colour) is in the pictures; the
// colours are compared in editor.text.editorsave_gui.
TEST_F(UserNotesRun, ABoldReferenceWrittenWithF10IsALinkInTheNoteWindow) {
  run.RemoveModule("MHC");
  const std::string typed = R"(\\read Isa 53:5 aloud\\ and see Joh 3:16.)";
  const std::vector<std::string> steps = {"key:F10 type=Joh 3:16 keep",
                                          "type:" + typed + " keep",
                                          "key:Ctrl+Home keep",
                                          "key:Ctrl+Q keep",
                                          "key:Alt+X keep",
                                          Menu(miViewNote, " do=pick:ModuleList:Notes|type:DLText:Joh 3:16 keep"),
                                          "state",
                                          "dblclick:ctNTS:Isa 53:5 keep",
                                          "state"};
  vrntest::TSweepRules rules;
  rules.inPlace["type:" + typed] = "the text goes into the editor's box";
  rules.inPlace["key:Ctrl+Home"] = "the caret goes to the editor's first line";
  rules.inPlace["key:Ctrl+Q"] = "the editor's text is formatted in place";
  const std::vector<vrntest::TSweepStep> done = vrntest::RunSweep(run, steps, o, rules);
  ASSERT_EQ(done.size(), steps.size());
  // The auto-format says once that without an Apocrypha its books are not linked.
  for (const vrntest::TSweepStep& d : done)
    EXPECT_EQ(Boxes(d), &d == &done[3] ? "No Apocrypha Module [WarningAutoFormatApocrypha] | No Apocrypha module "
                                         "(\"RAPC\" or \"APC\") is installed, so references to its books are not "
                                         "linked. Formatting goes on.\n"
                                       : "")
        << d.text;
  EXPECT_EQ(NoteWindows(done[6]), (std::vector<std::string>{"Notes | read #Isa 53:5 aloud and see #Joh 3:16. "}))
      << done[6].err;
  std::vector<std::string> passages;
  for (const std::string& w : WindowLines(done[8]))
    if (ParseWindow(w).kind == "ctXRF") passages.push_back(ParseWindow(w).caption);
  EXPECT_EQ(passages, (std::vector<std::string>{"John 3:16<-Isaiah 53:5 (KJV) (1/1)~"})) << done[8].err;
}

}  // namespace
