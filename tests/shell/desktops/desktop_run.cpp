// labels: integration shell desktops
// Desktops in the real program, started in a sandbox (HOME, XDG and a copy of the program
// folder with the modules our tools make) with the test hooks: a desktop of the user's with
// the highest run number is the one the start-up loads, every start ended by SIGTERM saves it
// back, and two starts give equal state reports and equal saved files but for line 1. The
// full window set takes a passage window of the Strong's KJV (the plain KJV its alternate,
// Strong's numbers on), a search-result window of a search run here on the same KJV, a
// cross-reference window and a lexicon window with two entries on its topic stack, the
// lexicon placed in the program folder where the start-up's module discovery finds it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <cstdlib>
#include <fstream>

#include "engine/search/callsearch.h"
#include "engine/text/callayer.h"
#include "foundation/vrntypes.h"
#include "shell/desktops/desktopwindow.h"
#include "support/compiledkjv.h"
#include "support/librarysandbox.h"
#include "support/programrun.h"
#include "support/sandbox.h"

namespace {

namespace fs = std::filesystem;
using vrntest::Reap;

const std::string& CompiledKjv() { return vrntest::CompiledKjvNamed("desktop"); }

// The Strong's KJV, compiled once under <build>/tests/desktop-kjvs/ as CompileKjvOnce keeps
// the plain one; "" after a reported failure.
const std::string& CompiledKjvs() {
  static std::string folder;
  if (folder.empty()) {
    const std::string root = vrntest::ProgramBuildFolder() + "tests/desktop-kjvs/";
    if (!fs::exists(root + "KJVS/KJVS/Version.Dat")) {
      fs::remove_all(root);
      fs::create_directories(root);
      const vrntest::KjvModule m = vrntest::BuildKjv(vrntest::KjvPlacesOfThisBuild(), root, "kjv-strongs.tsv", "KJVS", true);
      if (!m.failure.empty()) {
        ADD_FAILURE() << m.failure;
        return folder;
      }
    }
    folder = root + "KJVS/KJVS/";
  }
  return folder;
}

TStringList Lines(const std::string& bytes) {
  TStringList out;
  std::size_t start = 0;
  while (start < bytes.size()) {
    std::size_t end = bytes.find("\r\n", start);
    if (end == std::string::npos) end = bytes.size();
    out.push_back(bytes.substr(start, end - start));
    start = end + 2;
  }
  return out;
}

std::string Joined(const TStringList& lines) {
  std::string bytes;
  for (const std::string& l : lines) bytes += l + "\r\n";
  return bytes;
}

// Starts of the program copied into a folder of the sandbox (the sandbox's root, or a sub-folder
// of it ending in "/"), each up to the ready point and ended by SIGTERM, with their reports and
// output kept beside the copy.
class ProgramStarts {
 public:
  explicit ProgramStarts(const std::string& sandboxRoot, const std::string& sub = "")
      : home_(sandboxRoot + "home"), root_(sandboxRoot + sub), program_(root_ + "vrn/"), ready_(root_ + "ready") {}
  ~ProgramStarts() { vrntest::KillLeftovers(started_); }

  const std::string& program() const { return program_; }
  // The stage folder copied, the KJV in it.
  void CopyProgram() {
    fs::copy(VRN_STAGE_DIR, program_, fs::copy_options::recursive);
    fs::copy(CompiledKjv(), program_ + "KJV", fs::copy_options::recursive);
  }
  // One start; answers the state report.
  std::string Run() {
    fs::remove(ready_);
    const std::string state = root_ + "state" + std::to_string(runs_ + 1) + ".txt";
    vrntest::ProgramProcess r = vrntest::SpawnProgram(
        {program_ + "Vrn"},
        vrntest::ProgramEnvironment({"VRN_TEST_READY_FILE=" + ready_, "VRN_TEST_MODAL=enter", "VRN_TEST_STATE_FILE=" + state}),
        Stderr(++runs_));
    EXPECT_GT(r.pid, 0);
    started_.push_back(r.pid);
    EXPECT_TRUE(vrntest::WaitForFile(r, ready_, 240)) << vrntest::Sandbox::Read(r.err);
    if (!Reap(r, false)) ::kill(r.pid, SIGTERM);
    EXPECT_EQ(vrntest::WaitExit(r, 60), 0) << vrntest::Sandbox::Read(r.err);
    return vrntest::Sandbox::Read(state);
  }
  std::string Stderr(int run) const { return root_ + "stderr" + std::to_string(run) + ".txt"; }
  // The user data folder the first start made (the one holding the catalogue).
  std::string UserData() const {
    for (const auto& e : fs::recursive_directory_iterator(home_))
      if (e.path().filename() == "Zuvur.Evu") return e.path().parent_path().string() + "/";
    return "";
  }

 private:
  std::string home_, root_, program_, ready_;
  int runs_ = 0;
  std::vector<pid_t> started_;
};

class DesktopRun : public ::testing::Test {
 protected:
  vrntest::Sandbox box;
  ProgramStarts starts{box.root()};

  void SetUp() override { starts.CopyProgram(); }
  std::string Run() { return starts.Run(); }
  std::string UserData() const { return starts.UserData(); }
};

TEST_F(DesktopRun, TheUsersDesktopLoadsAndTwoStartsSaveItTheSame) {
  ASSERT_FALSE(CompiledKjv().empty());
  // The first start makes the user data folder and the default desktop from the template.
  Run();
  const std::string user = UserData();
  ASSERT_FALSE(user.empty());
  const std::string defaultDesk = user + "Desktops/Vorlan Bible DeskTop.Usr";
  ASSERT_TRUE(fs::exists(defaultDesk));
  const TStringList shipped = Lines(vrntest::Sandbox::Read(defaultDesk));
  ASSERT_GE(shipped.size(), 3u);
  EXPECT_EQ(shipped[1], "DeskTop=Vorlan Bible DeskTop");

  // A desktop of the user's: its run number is the highest, so the start-up takes it.
  TStringList study = shipped;
  study[0] = "RunNumber=100";
  study[1] = "DeskTop=Study";
  for (std::string& l : study)
    if (l == "Windows=Horizontal") l = "Windows=Vertical";
  study.insert(study.begin() + 3, "ShowTabs=F");
  std::string bytes;
  for (const std::string& l : study) bytes += l + "\r\n";
  std::ofstream(user + "Desktops/Study.Usr", std::ios::binary | std::ios::trunc) << bytes;

  const std::string second = Run();
  const TStringList savedSecond = Lines(vrntest::Sandbox::Read(user + "Desktops/Study.Usr"));
  const std::string third = Run();
  TStringList savedThird = Lines(vrntest::Sandbox::Read(user + "Desktops/Study.Usr"));

  EXPECT_NE(second.find("main mode=3 tabs=0"), std::string::npos) << second;
  EXPECT_NE(second.find("window kind=ctVSN module=KJV"), std::string::npos) << second;
  // Everything comes back exactly, the main window's bounds among them.
  EXPECT_EQ(second, third);
  ASSERT_GE(savedSecond.size(), 3u);
  EXPECT_EQ(savedSecond[0], "RunNumber=101");
  EXPECT_EQ(savedSecond[1], "DeskTop=Study");
  ASSERT_EQ(savedSecond.size(), savedThird.size());
  EXPECT_EQ(savedThird[0], "RunNumber=102");
  for (std::size_t i = 1; i < savedSecond.size(); ++i) EXPECT_EQ(savedSecond[i], savedThird[i]) << i;
  // No tool-bar button of the shipped desktop is reported obsolete.
  for (int i = 1; i <= 3; ++i)
    EXPECT_EQ(vrntest::Sandbox::Read(starts.Stderr(i)).find("ErrorObsoleteToolBar"),
              std::string::npos)
        << i;
}

}  // namespace

namespace {

// The window set's desktop: the test's own catalogue (KJV, KJVS and the Greek lexicon, as
// the program's discovery will catalogue them) gives the verses and the search's list.
class DesktopWindowSetRun : public vrntest::LibrarySandbox {
 protected:
  std::unique_ptr<ProgramStarts> starts;
  TNotePtr strongs = -1, greek = -1;

  std::string MainVersionFolder() const override { return CompiledKjv(); }
  void SetUp() override {
    ASSERT_FALSE(CompiledKjv().empty());
    ASSERT_FALSE(CompiledKjvs().empty());
    LibrarySandbox::SetUp();
    strongs = ctl().States[Add("KJVS", 0, CompiledKjvs(), 1)].NotePtr;
    TStringList six;
    for (int i = 1; i <= 6; ++i) six.push_back("line " + std::to_string(i));
    greek = AddTextModule({"Greek", 2, "Greek Lexicon", "Strong", {200}, 0, 0,
                           {{4014, {"before"}}, {4015, six}, {4016, {"after"}}, {4017, {"last"}}}});
    starts = std::make_unique<ProgramStarts>(sandbox.root(), "run/");
    starts->CopyProgram();
    fs::copy(CompiledKjvs(), starts->program() + "KJVS", fs::copy_options::recursive);
    // The lexicon's note folders go beside the program's modules, where a basic module's
    // folders are looked for.
    for (const auto& e : fs::directory_iterator(userData + "Greek"))
      fs::copy(e.path(), starts->program() + e.path().filename().string(), fs::copy_options::recursive);
  }
  void TearDown() override {
    starts.reset();
    LibrarySandbox::TearDown();
  }
  TInt Verse(const std::string& reference) { return RefToVrs(5, kjv, reference); }
};

// One child block as a user's desktop holds it: the block's own lines between the form and
// end lines, the rectangle after them.
TStringList ChildBlock(const TStringList& body, const TDesktopRect& r) {
  TStringList out = {"[MdiChild Form]", ""};
  out.insert(out.end(), body.begin(), body.end());
  for (const auto& [key, value] : {std::pair<const char*, TInt>{"Top=", r.Top},
                                   {"Left=", r.Left},
                                   {"Height=", r.Height},
                                   {"Width=", r.Width},
                                   {"NormalTop=", r.Top},
                                   {"NormalLeft=", r.Left},
                                   {"NormalHeight=", r.Height},
                                   {"NormalWidth=", r.Width}})
    out.push_back(key + std::to_string(value));
  return out;
}

// The block of a saved desktop whose "FormId=" line is that, or empty.
TStringList SavedBlock(const TStringList& desktop, const std::string& formId) {
  TStringList block;
  bool in = false;
  for (const std::string& l : desktop) {
    if (l == "[MdiChild Form]") block.clear(), in = true;
    if (!in) continue;
    block.push_back(l);
    if (l == "[MdiChild End]") {
      if (std::find(block.begin(), block.end(), "FormId=" + formId) != block.end()) return block;
      in = false;
    }
  }
  return {};
}

TStringList WithKey(const TStringList& lines, const std::string& key) {
  TStringList out;
  for (const std::string& l : lines)
    if (l.rfind(key, 0) == 0) out.push_back(l);
  return out;
}

TEST_F(DesktopWindowSetRun, TheFullWindowSetComesBackFromTwoStarts) {
  // The first start makes the user data folder, catalogues the modules and saves the default
  // desktop, whose settings the user's desktop keeps.
  starts->Run();
  const std::string user = starts->UserData();
  ASSERT_FALSE(user.empty());
  const TStringList shipped = Lines(vrntest::Sandbox::Read(user + "Desktops/Vorlan Bible DeskTop.Usr"));
  const auto firstChild = std::find(shipped.begin(), shipped.end(), "[MdiChild Form]");
  TStringList desk(shipped.begin(), firstChild);
  ASSERT_GE(desk.size(), 3u);
  desk[0] = "RunNumber=100";
  desk[1] = "DeskTop=WindowSet";
  // The custom cascade leaves every window where the file puts it.
  for (std::string& l : desk)
    if (l.rfind("Windows=", 0) == 0 || l.rfind("Window=", 0) == 0) l = "Windows=CustomCascade";

  // The search's list as the engine gives it, its second run behind the verses.
  gMainVersion = kjv;
  gSearch.RangeStart = 1;
  gSearch.RangeEnd = 31102;
  TVerseListArray found(1, 0);
  ASSERT_EQ(SearchWd(5, kjv, 0, "love & world", found), 0);
  ASSERT_GT(found[0], 3);
  const std::size_t second = static_cast<std::size_t>(found[0]) + 1;
  ASSERT_GT(found.size(), second + 1) << "a search's list has a second run";
  const std::size_t stored = std::min(found.size(), second + 1 + static_cast<std::size_t>(std::max<TInt>(found[second], 0)));
  TStringList searchList = {"SearchPtr=1", "SearchText=love & world", "XrefVerseNo=0", "[Mdi Verse List]", ""};
  for (std::size_t i = 0; i < stored; ++i) searchList.push_back("VL=" + std::to_string(found[i]));
  searchList.push_back("");

  const TInt john316 = Verse("John 3:16");
  const TInt xrefs[] = {john316, Verse("Romans 5:8"), Verse("1 John 4:9")};
  ASSERT_GT(john316, 0);
  TStringList xrefList = {"SearchPtr=1", "SearchText=", "XrefVerseNo=" + std::to_string(john316), "[Mdi Verse List]",
                          "", "VL=3"};
  for (TInt v : xrefs) {
    ASSERT_GT(v, 0);
    xrefList.push_back("VL=" + std::to_string(v));
  }
  xrefList.push_back("");

  // Inside the main window's area as the first start left it. The custom cascade brings the
  // smallest window to the front after a load: the lexicon window, the file's active one.
  const TDesktopRect rects[] = {{10, 12, 340, 220}, {360, 14, 340, 210}, {12, 240, 330, 200}, {350, 250, 320, 190}};
  const auto add = [&desk](TStringList block) {
    block.push_back("[MdiChild End]");
    desk.insert(desk.end(), block.begin(), block.end());
  };
  // A passage of the Strong's KJV with the plain KJV beside it and Strong's numbers shown.
  add(ChildBlock({"FormId=ctVSN", "NoteType=ntVSN", "NotePtr=KJVS", "NoteNmbr=" + std::to_string(john316),
                  "VersionId=KJVS", "AltVersionId=KJV", "StrongsFlg=T"},
                 rects[0]));
  TStringList search = ChildBlock(
      {"FormId=ctSCH", "NoteType=ntVSN", "NotePtr=KJV", "NoteNmbr=" + std::to_string(found[1]), "VersionId=KJV"},
      rects[1]);
  search.insert(search.end(), searchList.begin(), searchList.end());
  add(search);
  TStringList xref = ChildBlock(
      {"FormId=ctXRF", "NoteType=ntVSN", "NotePtr=KJV", "NoteNmbr=" + std::to_string(john316), "VersionId=KJV"},
      rects[2]);
  xref.insert(xref.end(), xrefList.begin(), xrefList.end());
  add(xref);
  // The lexicon at 4016, stepped there from 4014: the stack's highest entry is written first.
  TStringList note = ChildBlock({"FormId=ctNTS", "NoteLang=ENG", "NoteType=ntGRK", "NotePtr=Greek", "NoteNmbr=4016",
                                 "NoteStack=1", "VersionId=KJV"},
                                rects[3]);
  note.push_back("[Mdi Topic Stack]");
  for (int n : {4015, 4014})
    for (const std::string& l : {std::string("TopicLang=ENG"), std::string("TopicType=ntGRK"), std::string("TopicPtr=Greek"),
                                 "TopicNmbr=" + std::to_string(n), std::string("TopicLine=0"),
                                 "TopicCaption=Greek " + std::to_string(n), std::string("TopicFormId=ctNTS")})
      note.push_back(l);
  add(note);
  std::ofstream(user + "Desktops/WindowSet.Usr", std::ios::binary | std::ios::trunc) << Joined(desk);

  const std::string firstReport = starts->Run();
  const TStringList savedFirst = Lines(vrntest::Sandbox::Read(user + "Desktops/WindowSet.Usr"));
  const std::string secondReport = starts->Run();
  const TStringList savedSecond = Lines(vrntest::Sandbox::Read(user + "Desktops/WindowSet.Usr"));

  // Every window came back, with its module, verse and list.
  const auto windowLine = [&](const std::string& kind) {
    const std::size_t at = firstReport.find("window kind=" + kind + " ");
    return at == std::string::npos ? std::string() : firstReport.substr(at, firstReport.find('\n', at) - at);
  };
  EXPECT_EQ(std::count(firstReport.begin(), firstReport.end(), '\n'), 5) << firstReport;
  EXPECT_NE(firstReport.find("main mode=7 "), std::string::npos) << firstReport;
  const char* kinds[] = {"ctVSN", "ctSCH", "ctXRF", "ctNTS"};
  for (int i = 0; i < 4; ++i) {
    const TDesktopRect& r = rects[i];
    EXPECT_NE(windowLine(kinds[i]).find(" rect=" + std::to_string(r.Left) + "," + std::to_string(r.Top) + "," +
                                        std::to_string(r.Width) + "," + std::to_string(r.Height) + " "),
              std::string::npos)
        << firstReport;
  }
  EXPECT_NE(windowLine("ctVSN").find("module=KJVS verse=" + std::to_string(john316) + " list=0"), std::string::npos)
      << firstReport;
  EXPECT_NE(windowLine("ctSCH").find("module=KJV verse="), std::string::npos) << firstReport;
  EXPECT_NE(windowLine("ctSCH").find(" list=" + std::to_string(found[0]) + " "), std::string::npos) << firstReport;
  EXPECT_NE(windowLine("ctXRF").find("module=KJV verse="), std::string::npos) << firstReport;
  EXPECT_NE(windowLine("ctXRF").find(" list=3 "), std::string::npos) << firstReport;
  EXPECT_NE(windowLine("ctNTS").find("module=Greek "), std::string::npos) << firstReport;
  EXPECT_EQ(firstReport, secondReport);
  for (int run = 1; run <= 3; ++run) {
    const std::string err = vrntest::Sandbox::Read(starts->Stderr(run));
    EXPECT_EQ(err.find("not restored"), std::string::npos) << run << err;
    EXPECT_EQ(err.find("MdiMake failed"), std::string::npos) << run << err;
  }

  // The saves: the same file but for the run number, every window's block as loaded.
  ASSERT_GE(savedFirst.size(), 3u);
  EXPECT_EQ(savedFirst[0], "RunNumber=101");
  EXPECT_EQ(savedFirst[1], "DeskTop=WindowSet");
  ASSERT_EQ(savedSecond.size(), savedFirst.size());
  EXPECT_EQ(savedSecond[0], "RunNumber=102");
  for (std::size_t i = 1; i < savedFirst.size(); ++i) EXPECT_EQ(savedSecond[i], savedFirst[i]) << i;
  EXPECT_EQ(std::count(savedFirst.begin(), savedFirst.end(), "[MdiChild Form]"), 4);

  // Every window is saved where the file put it, the first one made too (a start-up load
  // must not give it the whole area as a new window gets it).
  for (int i = 0; i < 4; ++i) {
    const TStringList block = SavedBlock(savedFirst, kinds[i]);
    const TDesktopRect& r = rects[i];
    for (const std::string& l : {"Top=" + std::to_string(r.Top), "Left=" + std::to_string(r.Left),
                                 "Height=" + std::to_string(r.Height), "Width=" + std::to_string(r.Width),
                                 "NormalTop=" + std::to_string(r.Top), "NormalLeft=" + std::to_string(r.Left),
                                 "NormalHeight=" + std::to_string(r.Height), "NormalWidth=" + std::to_string(r.Width)})
      EXPECT_EQ(std::count(block.begin(), block.end(), l), 1) << kinds[i] << " " << l;
    for (const char* l : {"WindowState=Maximized", "WindowMaximized=Y"})
      EXPECT_EQ(std::count(block.begin(), block.end(), l), 0) << kinds[i] << " " << l;
  }
  const TStringList passage = SavedBlock(savedFirst, "ctVSN");
  for (const char* l : {"NotePtr=KJVS", "VersionId=KJVS", "AltVersionId=KJV", "StrongsFlg=T"})
    EXPECT_NE(std::find(passage.begin(), passage.end(), l), passage.end()) << l;
  // The search window keeps its list whole, the second run too.
  TStringList wantedVl = WithKey(searchList, "VL=");
  EXPECT_EQ(WithKey(SavedBlock(savedFirst, "ctSCH"), "VL="), wantedVl);
  EXPECT_EQ(WithKey(SavedBlock(savedFirst, "ctXRF"), "VL="), WithKey(xrefList, "VL="));
  const TStringList lexicon = SavedBlock(savedFirst, "ctNTS");
  EXPECT_EQ(WithKey(lexicon, "NoteNmbr="), TStringList{"NoteNmbr=4016"});
  EXPECT_EQ(WithKey(lexicon, "NoteStack="), TStringList{"NoteStack=1"});
  EXPECT_EQ(WithKey(lexicon, "TopicNmbr="), (TStringList{"TopicNmbr=4015", "TopicNmbr=4014"}));
  EXPECT_EQ(WithKey(lexicon, "TopicPtr="), (TStringList{"TopicPtr=Greek", "TopicPtr=Greek"}));
}

}  // namespace
