// labels: unit compiler compilergaps
// The build driver over recording passes: the order of its steps, what a failure, a raised
// error or a cancel at each step leaves behind, the destination it empties, and the error
// budget.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <map>

#include "compiler/driver/batch.h"
#include "compiler/bible/buildmodule.h"
#include "compiler/driver/syslog.h"
#include "engine/versions/dbcontrol.h"
#include "engine/versions/fontcontrol.h"
#include "engine/data/mds.h"
#include "foundation/dlltypes.h"
#include "foundation/messages/errors.h"
#include "foundation/files/iolib.h"
#include "foundation/vrntypes.h"
#include "platform/files.h"
#include "support/compilerrecorders.h"
#include "support/toolrun.h"

namespace {

namespace fs = std::filesystem;

enum class Fault { None, Fail, Raise, Cancel };

// Records every pass; the one named by failAt fails, raises or cancels. Tokenize writes the
// sort files and Hotokens.Txt as the real one would, and may add serious errors.
class RecordingPasses : public BuildPasses {
 public:
  RecordingPasses(std::vector<std::string>& calls, std::string failAt, Fault fault, int errors)
      : calls_(calls), failAt_(std::move(failAt)), fault_(fault), errors_(errors) {}
  bool Tokenize() override {
    if (OpenSortFiles(3)) CloseSortFiles();
    std::FILE* f = std::fopen((gSystemTools->WorkingDir + "Hotokens.Txt").c_str(), "wb");
    if (f) std::fclose(f);
    gSystemTools->ErrorCount += errors_;
    return Call("Tokenize");
  }
  bool FileSort(const std::string& fileName, int recordSize) override {
    return Call("FileSort " + fs::path(fileName).filename().string() + " " + std::to_string(recordSize));
  }
  bool Merge() override { return Call("Merge"); }
  bool HotTokens() override { return Call("HotTokens"); }
  bool OptXrefIndex() override { return Call("OptXrefIndex"); }
  bool MakeText() override { return Call("MakeText"); }
  bool OptTextIndex() override { return Call("OptTextIndex"); }

 private:
  bool Call(const std::string& what) {
    calls_.push_back(what);
    if (what != failAt_) return true;
    if (fault_ == Fault::Raise) Signal("Raised in " + what);
    if (fault_ == Fault::Cancel) gSystemTools->Cancelled = true;
    return fault_ != Fault::Fail;
  }
  std::vector<std::string>& calls_;
  std::string failAt_;
  Fault fault_;
  int errors_;
};

// Lets messages run; once the log box ends with the trigger line it raises or cancels.
class TriggerPump : public compiler::MessagePump {
 public:
  void Pump() override {
    if (fired || trigger.empty() || !gSystemTools || gSystemTools->SystemLog.empty()) return;
    if (gSystemTools->SystemLog.back().rfind(trigger, 0) != 0) return;
    fired = true;
    if (fault == Fault::Raise) Signal("Raised at " + trigger);
    gSystemTools->Cancelled = true;
  }
  std::string trigger;
  Fault fault = Fault::None;
  bool fired = false;
};

class TriggerFonts : public compiler::Fonts {
 public:
  void FontLoad(const std::string& folder) override {
    loads.push_back(folder);
    if (fault == Fault::Raise) Signal("Raised in FontLoad");
    if (fault == Fault::Cancel) gSystemTools->Cancelled = true;
  }
  Fault fault = Fault::None;
  std::vector<std::string> loads;
};

// Every file and link of a tree with its content, for before-and-after comparisons.
std::map<std::string, std::string> TreeImage(const std::string& root) {
  std::map<std::string, std::string> image;
  for (const auto& e : fs::recursive_directory_iterator(root)) {
    const std::string rel = fs::relative(e.path(), root).string();
    if (e.is_symlink()) image[rel] = "link " + fs::read_symlink(e.path()).string();
    else if (e.is_regular_file()) image[rel] = vrntest::Sandbox::Read(e.path().string());
    else image[rel] = "folder";
  }
  return image;
}

const char kDefinition[] =
    "ModuleTitle \"Test Module\"\r\nModuleShortTitle TST\r\nModuleCode NonStdBible\r\nLanguageCode English\r\n"
    "NumberOfBooks 2 NumberOfChapters 2 NumberOfVerses 5\r\nDefineContents\r\nFirst Fst 1 3\r\n3\r\n"
    "Second Snd 1 2\r\n2\r\n";

class BuildTest : public vrntest::CompilerFixture {
 protected:
  void SetUp() override {
    CompilerFixture::SetUp();
    InitialDLLTypes();  // the DOS character map of definition files
    src = box.Dir("src");
    dst = box.Dir("dst");
    work = box.Dir("work");
    ctl = box.Dir("ctl");
    box.Write("ctl/TST.def", kDefinition);
    box.Write("ctl/Fonts.Win", "fonts");
    box.Write("ctl/NewBkNms.Lst", "First Fst\r\nSecond Snd\r\n");
    box.Write("src/Fst", "1:1 In the beginning\r\n1:2 was\r\n1:3 the word\r\n");
    box.Write("src/Snd", "1:1 and the word\r\n1:2 was with\r\n");
    box.Write("src/Fonts.Win", "fonts");
    tools.SourceDir = src;
    tools.DestinationDir = dst;
    tools.ControlDir = ctl;
    tools.WorkingDir = work;
    tools.ControlParameters = "TST";
    tools.CurrentTool = 1;
    auto pump = std::make_unique<TriggerPump>();
    pump_ = pump.get();
    compiler::toolHooks().messagePump = std::move(pump);
    auto fonts = std::make_unique<TriggerFonts>();
    fonts_ = fonts.get();
    compiler::toolHooks().fonts = std::move(fonts);
  }
  void TearDown() override {
    ResetBuildPasses();
    ResetDataSets();
    FreeFontControlList();
    gPowerUser = false;
    CompilerFixture::TearDown();
  }
  void Passes(const std::string& failAt = "", Fault fault = Fault::None, int errors = 0) {
    SetBuildPasses(std::make_unique<RecordingPasses>(calls, failAt, fault, errors));
  }
  bool BoxHas(const std::string& line) const {
    return std::find(tools.SystemLog.begin(), tools.SystemLog.end(), line) != tools.SystemLog.end();
  }
  // Work files an earlier step could have left; the clean-up removes every one.
  void SeedWorkFiles() {
    for (int n = 1; n <= 11; ++n) box.Write("work/SortWork." + std::to_string(n), "x");
    for (const char* name : {"Hotokens.Txt", "TST"}) box.Write(std::string("work/") + name, "x");
  }
  std::vector<std::string> WorkFilesLeft() const {
    std::vector<std::string> left;
    for (const auto& e : fs::directory_iterator(work)) left.push_back(e.path().filename().string());
    return left;
  }
  std::string src, dst, work, ctl;
  std::vector<std::string> calls;
  TriggerPump* pump_ = nullptr;
  TriggerFonts* fonts_ = nullptr;
};

const std::vector<std::string> kAllPasses = {
    "Tokenize",         "FileSort SortWork.1 8",   "FileSort SortWork.2 9",   "FileSort SortWork.3 10",
    "FileSort SortWork.4 11", "FileSort SortWork.5 12", "FileSort SortWork.6 13", "FileSort SortWork.7 14",
    "FileSort SortWork.8 15", "FileSort SortWork.9 16", "FileSort SortWork.10 17", "FileSort SortWork.11 38",
    "Merge",            "FileSort Hotokens.Txt 16", "HotTokens",              "OptXrefIndex",
    "MakeText",         "OptTextIndex"};

TEST_F(BuildTest, ASuccessfulBuildRunsEveryPassInOrderSavesTheHeaderAndCleansUp) {
  Passes();
  box.Write("dst/Index.Dat", "old index");
  EXPECT_TRUE(BuildModule()) << ::testing::PrintToString(tools.SystemLog) << ::testing::PrintToString(hooks.rec.status);
  EXPECT_EQ(calls, kAllPasses);
  EXPECT_EQ(tools.ModuleName, "TST");
  EXPECT_TRUE(WorkFilesLeft().empty());
  TDBControl saved;
  ASSERT_TRUE(saved.VersionLoad(dst, dst));
  EXPECT_EQ(saved.VersionExt.ModuleShortTitle, "TST");
  EXPECT_EQ(saved.VersionExt.ModuleTitle, "Test Module");
  EXPECT_EQ(saved.VersionStd.ModuleCode, 1);
  EXPECT_EQ(TInt{saved.VersionStd.NumberOfVerses}, 5);
  EXPECT_FALSE(fs::exists(dst + "Index.Dat"));  // a Bible version's search index is stale
  EXPECT_EQ(Read(dst + "Fonts.Win"), "fonts");
  // The fonts come from the folder the new module is made in, beside the destination.
  ASSERT_EQ(fonts_->loads.size(), 1u);
  EXPECT_EQ(fonts_->loads[0].rfind(box.root() + ".dst.new.", 0), 0u) << fonts_->loads[0];
  EXPECT_FALSE(fs::exists(fonts_->loads[0]));  // it became the destination
  EXPECT_TRUE(BoxHas("Unable to Copy " + src + "Copyrite.Dat"));  // logged, the build went on
  EXPECT_EQ(gCurrentMds, nullptr);  // the build's own data set is gone again
}

// A failure, a raised error or a cancel at any step ends the build: the clean-up still
// runs and the inputs are as they were.
TEST_F(BuildTest, EveryFaultAtEveryStepEndsInTheCleanUpWithTheInputsUntouched) {
  struct Case {
    int step;
    Fault fault;
    std::string pass;     // the recording pass that fails, raises or cancels
    std::string trigger;  // or the log line at which the pump raises or cancels
    std::function<void()> arrange;
    std::string lastPass;  // the last pass that ran; "" none
  };
  const auto noDefinition = [this] { ::unlink((ctl + "TST.def").c_str()); };
  const auto missingVerse = [this] { box.Write("src/Fst", "1:1 In\r\n1:3 the word\r\n"); };
  const auto blockedFontsWin = [this] { fs::create_directory(dst + "Fonts.Win"); };
  const auto none = [] {};
  const std::vector<Case> cases = {
      {3, Fault::Fail, "", "", noDefinition, ""},
      {3, Fault::Raise, "", "MakeVersion Starting", none, ""},
      {3, Fault::Cancel, "", "MakeVersion Starting", none, ""},
      {4, Fault::Raise, "", "Unable to Copy " , blockedFontsWin, ""},
      {4, Fault::Cancel, "", "Unable to Copy ", blockedFontsWin, ""},
      {5, Fault::Raise, "", "Unable to Copy ", none, ""},
      {5, Fault::Cancel, "", "Unable to Copy ", none, ""},
      {6, Fault::Raise, "", "", none, ""},  // FontLoad raises
      {6, Fault::Cancel, "", "", none, ""},
      {7, Fault::Fail, "", "", missingVerse, ""},
      {7, Fault::Raise, "", "CheckVerses Started", none, ""},
      {7, Fault::Cancel, "", "CheckVerses Started", none, ""},
      {8, Fault::Fail, "Tokenize", "", none, "Tokenize"},
      {8, Fault::Raise, "Tokenize", "", none, "Tokenize"},
      {8, Fault::Cancel, "Tokenize", "", none, "Tokenize"},
      {9, Fault::Fail, "", "", none, "Tokenize"},  // too many errors, the answer is No
      {10, Fault::Fail, "FileSort SortWork.4 11", "", none, "FileSort SortWork.4 11"},
      {10, Fault::Raise, "FileSort SortWork.11 38", "", none, "FileSort SortWork.11 38"},
      {10, Fault::Cancel, "FileSort SortWork.1 8", "", none, "FileSort SortWork.1 8"},
      {11, Fault::Fail, "Merge", "", none, "Merge"},
      {11, Fault::Fail, "FileSort Hotokens.Txt 16", "", none, "FileSort Hotokens.Txt 16"},
      {11, Fault::Fail, "HotTokens", "", none, "HotTokens"},
      {11, Fault::Raise, "OptXrefIndex", "", none, "OptXrefIndex"},
      {11, Fault::Fail, "MakeText", "", none, "MakeText"},
      {11, Fault::Cancel, "MakeText", "", none, "MakeText"},
      {11, Fault::Cancel, "Merge", "", none, "Merge"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("step " + std::to_string(c.step) + " fault " + std::to_string(static_cast<int>(c.fault)) + " " +
                 c.pass + c.trigger);
    calls.clear();
    tools.SystemLog.clear();
    tools.Cancelled = false;
    tools.ErrorCount = 0;
    fs::remove_all(dst);
    fs::create_directories(dst);
    box.Write("ctl/TST.def", kDefinition);
    box.Write("src/Fst", "1:1 In the beginning\r\n1:2 was\r\n1:3 the word\r\n");
    c.arrange();
    pump_->trigger = c.trigger;
    pump_->fault = c.trigger.empty() ? Fault::None : c.fault;
    pump_->fired = false;
    fonts_->fault = c.step == 6 ? c.fault : Fault::None;
    Passes(c.pass, c.pass.empty() ? Fault::None : c.fault, c.step == 9 ? 11 : 0);
    SeedWorkFiles();
    const auto srcBefore = TreeImage(src), ctlBefore = TreeImage(ctl);

    EXPECT_FALSE(BuildModule());

    EXPECT_TRUE(WorkFilesLeft().empty()) << ::testing::PrintToString(WorkFilesLeft());
    EXPECT_EQ(TreeImage(src), srcBefore);
    EXPECT_EQ(TreeImage(ctl), ctlBefore);
    EXPECT_EQ(calls.empty() ? std::string() : calls.back(), c.lastPass) << ::testing::PrintToString(tools.SystemLog);
    EXPECT_FALSE(fs::exists(dst + "Version.Dat"));
    if (c.fault == Fault::Raise) {
      const bool logged = std::any_of(tools.SystemLog.begin(), tools.SystemLog.end(),
                                      [](const std::string& l) { return l.rfind("Raised ", 0) == 0; });
      EXPECT_TRUE(logged);
    }
    if (c.step == 9) {
      EXPECT_EQ(hooks.rec.questions.back(),
                "Compile|Module has 11 serious formatting errors which should be corrected first. "
                "Do you wish to continue?");
    }
    EXPECT_EQ(gCurrentMds, nullptr);
  }
}

TEST_F(BuildTest, TheErrorBudgetIsAskedInEveryRunButNotAtThePowerUserLevel) {
  struct Case {
    bool batch, powerUser;
    int errors;
    int answer;
    bool asked, built;
    int savedErrors;
  };
  const std::vector<Case> cases = {
      {false, false, 10, 7, false, true, 10},  // ten errors are within the budget
      {false, false, 11, 6, true, true, 11},   // Yes goes on
      {true, false, 15, 6, true, true, 15},    // a batch is asked too
      {true, false, 15, 7, true, false, 15},   // and No stops it, the previous module kept
      {false, true, 15, 7, false, true, 0},    // the power user tolerates them
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "batch " << c.batch << " power " << c.powerUser << " errors " << c.errors);
    calls.clear();
    hooks.rec.questions.clear();
    hooks.rec.answers = {c.answer};
    tools.BatchRun = c.batch;
    tools.ErrorCount = 0;
    gPowerUser = c.powerUser;
    Passes("", Fault::None, c.errors);
    EXPECT_EQ(BuildModule(), c.built);
    EXPECT_EQ(!hooks.rec.questions.empty(), c.asked);
    TDBControl saved;
    ASSERT_TRUE(saved.VersionStdLoad(dst));
    EXPECT_EQ(TInt{saved.VersionStd.ErrorCount}, c.savedErrors);
  }
}

TEST_F(BuildTest, ACheckStopsAfterTokenisingAndKeepsTheDestination) {
  tools.CheckOnly = true;
  tools.CurrentTool = 9;
  box.Write("dst/Text.Dat", "text of the last build");
  Passes();
  EXPECT_TRUE(BuildModule());
  EXPECT_EQ(calls, std::vector<std::string>{"Tokenize"});
  EXPECT_EQ(Read(dst + "Text.Dat"), "text of the last build");
  EXPECT_FALSE(fs::exists(dst + "Version.Dat"));
  EXPECT_EQ(Read(dst + "Fonts.Win"), "fonts");  // the companion files are still copied
  EXPECT_TRUE(WorkFilesLeft().empty());
}

// The new module is made beside the destination: a build that fails at any pass leaves the
// previous module byte for byte; one that succeeds replaces the previous build's files and
// keeps (and reports) the others.
TEST_F(BuildTest, ARebuildReplacesThePreviousModuleOnlyWhenItIsComplete) {
  for (const char* name : {"text.dat", "Version.Dat", "VERSION.EXT", "TST", "TST.Doc", "Version.$$$"})
    box.Write(std::string("dst/") + name, "old");
  for (const char* name : {"map.Jpg", "photo.jpeg", "Index.Dat", "xnotes.txt", "stray.txt", "sub/kept.txt"})
    box.Write(std::string("dst/") + name, "keep");
  box.Write("outside/Tokens.Dat", "not the destination's");
  ASSERT_EQ(::symlink((box.root() + "outside/Tokens.Dat").c_str(), (dst + "Tokens.Dat").c_str()), 0);
  const auto before = vrntest::FileTreeImage(dst);
  const auto staging = [this] {
    std::vector<std::string> left;
    for (const auto& e : fs::directory_iterator(box.root()))
      if (e.path().filename().string().rfind(".dst", 0) == 0) left.push_back(e.path().string());
    return left;
  };
  // A pass that fails, or a cancel half way through the passes.
  const std::pair<const char*, Fault> faults[] = {{"Tokenize", Fault::Fail}, {"Merge", Fault::Fail},
                                                  {"MakeText", Fault::Fail}, {"Merge", Fault::Cancel},
                                                  {"OptXrefIndex", Fault::Cancel}};
  for (const auto& [pass, fault] : faults) {
    SCOPED_TRACE(std::string(pass) + (fault == Fault::Cancel ? " cancelled" : " failed"));
    tools.Cancelled = false;
    Passes(pass, fault);
    EXPECT_FALSE(BuildModule());
    EXPECT_EQ(vrntest::FileTreeImage(dst), before);
    EXPECT_TRUE(staging().empty());
  }
  tools.SystemLog.clear();
  tools.Cancelled = false;
  Passes();
  EXPECT_TRUE(BuildModule()) << ::testing::PrintToString(tools.SystemLog);
  std::vector<std::string> left;
  for (const auto& e : fs::directory_iterator(dst)) left.push_back(e.path().filename().string());
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{"Fonts.Win", "Version.Dat", "Version.Ext", "map.Jpg", "photo.jpeg",
                                            "stray.txt", "sub", "xnotes.txt"}));
  EXPECT_EQ(Read(dst + "sub/kept.txt"), "keep");
  EXPECT_EQ(Read(box.root() + "outside/Tokens.Dat"), "not the destination's");
  EXPECT_TRUE(staging().empty());
  std::vector<std::string> reported;
  for (const std::string& l : tools.SystemLog)
    if (l.rfind("File not deleted: ", 0) == 0) reported.push_back(l);
  EXPECT_EQ(reported, std::vector<std::string>{"File not deleted: stray.txt"});
}

TEST_F(BuildTest, ADestinationThatIsTheSourceOrControlFolderStopsBeforeAnythingIsDeleted) {
  Passes();
  box.Write("src/Fonts.Map", "map");
  fs::create_directory_symlink(src, box.root() + "srclink");
  for (const std::string& destination : {src, box.root() + "srclink/", ctl, box.root() + "ctl/./"}) {
    SCOPED_TRACE(destination);
    tools.SystemLog.clear();
    tools.DestinationDir = destination;
    const auto srcBefore = TreeImage(src), ctlBefore = TreeImage(ctl);
    EXPECT_FALSE(BuildModule());
    EXPECT_EQ(tools.SystemLog,
              std::vector<std::string>{"Destination Directory must differ from Source and Control Paths: " + destination});
    EXPECT_EQ(TreeImage(src), srcBefore);
    EXPECT_EQ(TreeImage(ctl), ctlBefore);
    EXPECT_TRUE(calls.empty());
  }
}

TEST_F(BuildTest, TheModuleNameComesFromTheDestinationWhenNoParametersAreGiven) {
  Passes("Tokenize", Fault::Fail);
  tools.ControlParameters = "";
  tools.DestinationDir = box.Dir("TST");
  EXPECT_FALSE(BuildModule());
  EXPECT_EQ(tools.ModuleName, "TST");
  EXPECT_EQ(calls, std::vector<std::string>{"Tokenize"});
  // A prefix that is no module name never reaches a path.
  tools.DestinationDir = box.Dir("bad name");
  tools.SystemLog.clear();
  EXPECT_FALSE(BuildModule());
  EXPECT_EQ(tools.SystemLog, std::vector<std::string>{"Invalid Module Name: bad name"});
  // Neither names a module: the check says the name is missing, not that "" is invalid.
  tools.DestinationDir = "";
  tools.SystemLog.clear();
  calls.clear();
  EXPECT_FALSE(BuildModule());
  EXPECT_EQ(tools.SystemLog, std::vector<std::string>{"Missing Module Name"});
  EXPECT_TRUE(calls.empty());
}

TEST_F(BuildTest, ATextModuleGetsItsFileListInTheWorkFolderAndItsFilesFromTheControlFolder) {
  box.Write("ctl/TST.def",
            "ModuleTitle Topics\r\nModuleShortTitle TST\r\nModuleCode Book\r\nLanguageCode English\r\n");
  ::unlink((ctl + "NewBkNms.Lst").c_str());
  box.Write("ctl/books.inp", "the user's own list\r\n");
  box.Write("src/TST00/i00001.Jpg", "picture");
  box.Write("src/TST00/m00001.Txt", "map");
  box.Write("src/TST00/Copyrite.Dat", "(c)");
  box.Write("src/TST00/other.txt", "not copied");
  std::string list;
  // The list is read while the tokeniser runs.
  struct ListReader : RecordingPasses {
    ListReader(std::vector<std::string>& c, std::string& l) : RecordingPasses(c, "", Fault::None, 0), list(l) {}
    bool Tokenize() override {
      list = vrntest::Sandbox::Read(gSystemTools->WorkingDir + "books.inp");
      return RecordingPasses::Tokenize();
    }
    std::string& list;
  };
  SetBuildPasses(std::make_unique<ListReader>(calls, list));
  EXPECT_TRUE(BuildModule()) << ::testing::PrintToString(tools.SystemLog);
  EXPECT_EQ(list, work + "TST\r\n");
  EXPECT_EQ(Read(ctl + "books.inp"), "the user's own list\r\n");  // an input, read and kept
  EXPECT_EQ(Read(dst + "i00001.Jpg"), "picture");
  EXPECT_EQ(Read(dst + "m00001.Txt"), "map");
  EXPECT_EQ(Read(dst + "Copyrite.Dat"), "(c)");
  EXPECT_FALSE(fs::exists(dst + "other.txt"));
  EXPECT_TRUE(WorkFilesLeft().empty());
}

TEST_F(BuildTest, ModuleControlPathFallsBackToTheUserCompiledTwin) {
  EXPECT_EQ(ModuleControlPath(src, "TST"), src + "_TST00/");
  box.Dir("src/TST00");
  EXPECT_EQ(ModuleControlPath(src, "TST"), src + "TST00/");
  EXPECT_EQ(ModuleControlPath(src, "_TST"), src + "_TST00/");
}

TEST_F(BuildTest, NotesTranslateTableByModuleKind) {
  SetDefaultCaseTable(12, -1);
  const TCharTable& classes = GetTranslateTable(12, -1, 0)->ClassTable;
  NotesTranslateTable(true);
  EXPECT_EQ(classes['#'], kClassOther);
  EXPECT_EQ(classes['&'], kClassSmall);
  EXPECT_EQ(classes[0xFF], kClassSmall);
  NotesTranslateTable(false);
  EXPECT_EQ(classes['#'], kClassCapital);
  EXPECT_EQ(classes['&'], kClassOther);
  EXPECT_EQ(classes[0xFF], kClassOther);
}

// Through the driver: a build whose pass fails still ends with the work folder removed.
TEST_F(BuildTest, ARunOfToolOneRemovesItsWorkFolderWhateverTheBuildDid) {
  gPowerUser = true;
  std::vector<std::string> workDirs;
  struct Watch : RecordingPasses {
    Watch(std::vector<std::string>& c, std::vector<std::string>& w) : RecordingPasses(c, "Merge", Fault::Fail, 0), dirs(w) {}
    bool Tokenize() override {
      dirs.push_back(gSystemTools->WorkingDir);
      return RecordingPasses::Tokenize();
    }
    std::vector<std::string>& dirs;
  };
  SetBuildPasses(std::make_unique<Watch>(calls, workDirs));
  hooks.rec.remembered = {src, dst, "", "TST", ctl};
  Prepare(tools, 1, 0, false);
  Show(tools);
  tools.WorkingPath = work;
  const auto srcBefore = TreeImage(src), ctlBefore = TreeImage(ctl);
  EXPECT_FALSE(::Run());
  ASSERT_EQ(workDirs.size(), 1u);
  EXPECT_NE(workDirs[0], work);
  EXPECT_FALSE(fs::exists(workDirs[0]));
  EXPECT_EQ(calls.back(), "Merge");
  EXPECT_EQ(TreeImage(src), srcBefore);
  EXPECT_EQ(TreeImage(ctl), ctlBefore);
  EXPECT_EQ(tools.SystemLog.back(), "Process Completed");
}

}  // namespace
