// labels: unit compiler builder perf
// The build's per-book work on worker threads: a module of six books built with one thread
// and with four gives the same files, the same log and status lines and the same System Tools
// state, whether it builds, a book fails its check, its tokenising or its text, or the run is
// cancelled; the task queue under it hands out what its tasks did in order and nothing of a
// task after the one that stopped the pass.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <regex>

#include "compiler/bible/bookwork.h"
#include "compiler/bible/buildmodule.h"
#include "compiler/bible/passes.h"
#include "compiler/driver/syslog.h"
#include "compiler/driver/systemtools.h"
#include "compiler/driver/toolhooks.h"
#include "engine/versions/fontcontrol.h"
#include "engine/data/mds.h"
#include "foundation/dlltypes.h"
#include "foundation/messages/errors.h"
#include "support/compilerrecorders.h"
#include "support/toolrun.h"

namespace {

namespace fs = std::filesystem;
using vrntest::Sandbox;

constexpr int kBooks = 6, kVerses = 30;

std::string BookName(int b) { return "B" + std::to_string(b); }

// Six books of one chapter of 30 verses, 8 to 13 words a verse drawn from 400; the last book
// holds a word too long for a token (a minor error in every build).
void WriteTree(const Sandbox& box) {
  std::string definition =
      "ModuleTitle \"Threads\"\r\nModuleShortTitle THR\r\nModuleCode NonStdBible\r\nLanguageCode English\r\n"
      "NumberOfBooks 6 NumberOfChapters 6 NumberOfVerses 180\r\nDefineContents\r\n";
  std::string names;
  for (int b = 1; b <= kBooks; ++b) {
    definition += "Book" + std::to_string(b) + " " + BookName(b) + " 1 30\r\n30\r\n";
    names += "Book" + std::to_string(b) + " " + BookName(b) + "\r\n";
  }
  box.Write("ctl/THR.def", definition);
  box.Write("ctl/NewBkNms.Lst", names);
  box.Write("src/Copyrite.Dat", "Public Domain\r\n");
  unsigned r = 11;
  auto next = [&r](unsigned n) {
    r = r * 1103515245u + 12345u;
    return (r >> 8) % n;
  };
  for (int b = 1; b <= kBooks; ++b) {
    std::string text;
    for (int v = 1; v <= kVerses; ++v) {
      text += "1:" + std::to_string(v);
      const unsigned words = 8 + next(6);
      for (unsigned i = 0; i < words; ++i) {
        const unsigned w = next(2) ? next(400) : next(20);
        std::string word = {static_cast<char>('a' + w % 20), static_cast<char>('a' + w / 20), 'y'};
        if (i == 0) word[0] = static_cast<char>(word[0] - 'a' + 'A');
        text += " " + word;
        if (next(9) == 0) text += ",";
      }
      if (b == kBooks && v == 7) text += " abcdefghijabcdefghijabcdefghijabcdefghij";
      text += ".\r\n";
    }
    box.Write("src/" + BookName(b), text);
  }
}

// Rewrites one verse line of a book's source.
void EditVerse(const Sandbox& box, int book, int verse, const std::function<std::string(const std::string&)>& edit) {
  const std::string path = box.root() + "src/" + BookName(book);
  std::string text = Sandbox::Read(path), out;
  std::size_t start = 0;
  for (int v = 1; start < text.size(); ++v) {
    const std::size_t end = text.find("\r\n", start);
    const std::string line = text.substr(start, end - start);
    const std::string edited = v == verse ? edit(line) : line;
    if (!edited.empty()) out += edited + "\r\n";
    start = end + 2;
  }
  box.Write("src/" + BookName(book), out);
}

// The real passes; before the text maker reads the sources a third time, a hook may change
// them (a word the index never saw).
class Passes : public BuildPasses {
 public:
  explicit Passes(std::function<void()> beforeText) : real_(MakeCompilerPasses()), beforeText_(std::move(beforeText)) {}
  bool Tokenize() override { return real_->Tokenize(); }
  bool FileSort(const std::string& fileName, int recordSize) override { return real_->FileSort(fileName, recordSize); }
  bool Merge() override { return real_->Merge(); }
  bool HotTokens() override { return real_->HotTokens(); }
  bool OptXrefIndex() override { return real_->OptXrefIndex(); }
  bool MakeText() override {
    if (beforeText_) beforeText_();
    return real_->MakeText();
  }
  bool OptTextIndex() override { return real_->OptTextIndex(); }
  bool SortsSideBySide() const override { return real_->SortsSideBySide(); }

 private:
  std::unique_ptr<BuildPasses> real_;
  std::function<void()> beforeText_;
};

// Every status line; the first one that ends with the trigger cancels the run.
class CancellingStatus : public compiler::StatusLine {
 public:
  void Set(const std::string& text) override {
    lines.push_back(text);
    if (!trigger.empty() && !fired && text.size() >= trigger.size() &&
        text.compare(text.size() - trigger.size(), trigger.size(), trigger) == 0) {
      fired = true;
      gSystemTools->Cancelled = true;
    }
  }
  std::vector<std::string> lines;
  std::string trigger;
  bool fired = false;
};

// What a build leaves: its result, the log files, the box, the status lines, the state and
// every file of the destination.
struct Outcome {
  bool built = false;
  std::string failedStep, lastError, toolsLog, toolsErr;
  std::vector<std::string> box, status, editErrors;
  std::int32_t errors = 0, words = 0, total = 0, hot = 0, line = 0, verseLine = 0, verse = 0;
  std::string sourceFile;
  std::map<std::string, std::string> destination;
};

// The staging folder's name is made afresh for every build.
std::string Plain(const std::string& text) {
  static const std::regex staging(R"(\.dst\.new\.[A-Za-z0-9]+)");
  return std::regex_replace(text, staging, ".dst.new.*");
}

class BuildThreadsTest : public vrntest::CompilerFixture {
 protected:
  void SetUp() override {
    CompilerFixture::SetUp();
    InitialDLLTypes();
    WriteTree(box);
    auto status = std::make_unique<CancellingStatus>();
    status_ = status.get();
    compiler::toolHooks().statusLine = std::move(status);
  }
  void TearDown() override {
    compiler::SetBuildThreads(0);
    ResetBuildPasses();
    ResetDataSets();
    FreeFontControlList();
    gSystemTools = &tools;
    CompilerFixture::TearDown();
  }

  Outcome Build(int threads, const std::function<void()>& beforeText, const std::string& cancelAt) {
    compiler::SetBuildThreads(threads);
    SetBuildPasses(std::make_unique<Passes>(beforeText));
    status_->lines.clear();
    status_->trigger = cancelAt;
    status_->fired = false;
    const std::string root = box.root();
    fs::remove_all(root + "dst");
    fs::remove(userData + "Tools.Log");
    fs::remove(userData + "Tools.Err");
    TSystemTools run;
    run.SourceDir = root + "src/";
    run.ControlDir = root + "ctl/";
    run.DestinationDir = box.Dir("dst");
    run.WorkingDir = box.Dir("work");
    run.ControlParameters = "THR";
    run.CurrentTool = 1;
    gSystemTools = &run;
    SysLogOpen(false);
    Outcome o;
    o.built = BuildModule();
    SysLogClose();
    FreeFontControlList();
    o.failedStep = run.FailedStep;
    o.lastError = Plain(run.LastError);
    o.toolsLog = Plain(Read(userData + "Tools.Log"));
    o.toolsErr = Plain(Read(userData + "Tools.Err"));
    for (const std::string& l : run.SystemLog) o.box.push_back(Plain(l));
    for (const std::string& l : status_->lines) o.status.push_back(Plain(l));
    o.editErrors = run.EditErrors;
    o.errors = run.ErrorCount;
    o.words = run.WordRecordCount;
    o.total = run.TotalRecordCount;
    o.hot = run.HotRecordCount;
    o.sourceFile = run.SourceFileName;
    o.line = run.LineNumber;
    o.verseLine = run.VerseLine;
    o.verse = run.CurrentVerse;
    o.destination = vrntest::FileTreeImage(root + "dst");
    gSystemTools = &tools;
    return o;
  }

  static void ExpectSame(const Outcome& serial, const Outcome& threaded) {
    EXPECT_EQ(threaded.built, serial.built);
    EXPECT_EQ(threaded.failedStep, serial.failedStep);
    EXPECT_EQ(threaded.lastError, serial.lastError);
    EXPECT_EQ(threaded.toolsLog, serial.toolsLog);
    EXPECT_EQ(threaded.toolsErr, serial.toolsErr);
    EXPECT_EQ(threaded.box, serial.box);
    EXPECT_EQ(threaded.status, serial.status);
    EXPECT_EQ(threaded.editErrors, serial.editErrors);
    EXPECT_EQ(threaded.errors, serial.errors);
    EXPECT_EQ(threaded.words, serial.words);
    EXPECT_EQ(threaded.total, serial.total);
    EXPECT_EQ(threaded.hot, serial.hot);
    EXPECT_EQ(threaded.sourceFile, serial.sourceFile);
    EXPECT_EQ(threaded.line, serial.line);
    EXPECT_EQ(threaded.verseLine, serial.verseLine);
    EXPECT_EQ(threaded.verse, serial.verse);
    EXPECT_EQ(threaded.destination.size(), serial.destination.size());
    for (const auto& [name, bytes] : serial.destination) {
      const auto it = threaded.destination.find(name);
      ASSERT_NE(it, threaded.destination.end()) << name;
      EXPECT_TRUE(it->second == bytes) << name << " differs";
    }
  }

  static int Count(const std::vector<std::string>& lines, const std::string& tail) {
    return static_cast<int>(std::count_if(lines.begin(), lines.end(), [&tail](const std::string& l) {
      return l.size() >= tail.size() && l.compare(l.size() - tail.size(), tail.size(), tail) == 0;
    }));
  }
  static bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

  CancellingStatus* status_ = nullptr;
};

TEST_F(BuildThreadsTest, OneThreadAndFourGiveTheSameBuildWhateverStopsIt) {
  struct Case {
    const char* name;
    std::function<void()> arrange;     // the sources before the build
    std::function<void()> beforeText;  // the sources changed before the text maker
    std::string cancelAt;              // the status line that cancels
    bool built;
    std::string failedStep;
    std::function<void(const Outcome&)> check;  // on the serial build
  };
  const Sandbox& b = box;
  const std::vector<Case> cases = {
      {"clean build", nullptr, nullptr, "", true, "",
       [](const Outcome& o) {
         EXPECT_TRUE(Has(o.toolsErr, "Token Truncated <abcdefghijabcdefghijabcdefghijabcdefghij>  At - File: B6-7; B6 1:7"));
         EXPECT_EQ(o.errors, 2);
         EXPECT_EQ(o.sourceFile, "B6");
         EXPECT_EQ(o.line, 30);
         EXPECT_EQ(o.destination.count("Text.Dat"), 1u);
       }},
      // Every book is checked: the second's gap and the fifth's heading are both reported.
      {"books failing their check",
       [&b] {
         EditVerse(b, 2, 5, [](const std::string&) { return std::string(); });
         EditVerse(b, 5, 1, [](const std::string& l) { return "Heading\r\n" + l; });
       },
       nullptr, "", false, "CheckVerses",
       [](const Outcome& o) {
         EXPECT_TRUE(Has(o.toolsErr, "Missing Before Verse B2 1:6"));
         EXPECT_TRUE(Has(o.toolsErr, "Invalid text before first verse in Book B5"));
       }},
      // The tokeniser goes on after a failed book: the later books' findings are logged too.
      {"a book failing its tokenising",
       [&b] {
         EditVerse(b, 3, 4, [](const std::string& l) { return l + " {open"; });
         EditVerse(b, 5, 2, [](const std::string& l) { return l + " McDonaldX"; });
       },
       nullptr, "", false, "Tokenize",
       [](const Outcome& o) {
         EXPECT_TRUE(Has(o.toolsErr, "Runaway FootNote  At - File: B3-5; B3 1:4"));
         EXPECT_TRUE(Has(o.toolsErr, "Mixed Case in Token <McDonaldX>"));
         EXPECT_EQ(o.sourceFile, "B6");
       }},
      // The text maker stops at the failed book: nothing of a later one is read or logged.
      {"a book failing its text", nullptr,
       [&b] {
         EditVerse(b, 3, 2, [](const std::string& l) { return l + " Zzqx"; });
         EditVerse(b, 5, 1, [](const std::string& l) { return l + " Qqzx"; });
       },
       "", false, "MakeText",
       [](const Outcome& o) {
         EXPECT_TRUE(Has(o.toolsErr, "Token Not Found - \"Zzqx\" VerseCount=62"));
         EXPECT_FALSE(Has(o.toolsErr, "Qqzx"));
         EXPECT_EQ(Count(o.status, "Processing B3"), 2);  // tokeniser and text maker
         EXPECT_EQ(Count(o.status, "Processing B4"), 1);  // the tokeniser's only
         EXPECT_EQ(o.sourceFile, "B3");
         EXPECT_EQ(o.destination.count("Text.Dat"), 0u);
       }},
      // A cancel while the fourth book is tokenised: the fifth is never taken.
      {"a cancel", nullptr, nullptr, "Processing B4", false, "Tokenize",
       [](const Outcome& o) {
         EXPECT_EQ(Count(o.status, "Processing B4"), 1);
         EXPECT_EQ(Count(o.status, "Processing B5"), 0);
         EXPECT_EQ(o.sourceFile, "B4");
       }},
  };
  const std::string pristine = box.root() + "pristine";
  fs::copy(box.root() + "src", pristine, fs::copy_options::recursive);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Outcome outcomes[2];
    const int threads[2] = {1, 4};
    for (int i = 0; i < 2; ++i) {
      fs::remove_all(box.root() + "src");
      fs::copy(pristine, box.root() + "src", fs::copy_options::recursive);
      if (c.arrange) c.arrange();
      outcomes[i] = Build(threads[i], c.beforeText, c.cancelAt);
    }
    const Outcome& serial = outcomes[0];
    EXPECT_EQ(serial.built, c.built) << ::testing::PrintToString(serial.box);
    EXPECT_EQ(serial.failedStep, c.failedStep);
    if (c.check) c.check(serial);
    ExpectSame(serial, outcomes[1]);
  }
}

TEST(BuildThreadsSetting, ThePoolHasOneToEightThreads) {
  compiler::SetBuildThreads(3);
  EXPECT_EQ(compiler::BuildThreads(), 3);
  EXPECT_EQ(compiler::BooksInFlight(), 6u);
  compiler::SetBuildThreads(20);
  EXPECT_EQ(compiler::BuildThreads(), 8);
  compiler::SetBuildThreads(0);
  EXPECT_GE(compiler::BuildThreads(), 1);
  EXPECT_LE(compiler::BuildThreads(), 8);
}

// The queue on its own: twenty tasks that log, set the status line, add edit errors, count
// and move the positions, with the pass stopped before a task, after one, or by one that raises.
class BookQueueTest : public vrntest::CompilerFixture {
 protected:
  void TearDown() override {
    compiler::SetBuildThreads(0);
    CompilerFixture::TearDown();
  }
  struct Run {
    std::vector<std::string> box, status, editErrors;
    std::int32_t errors = 0, line = 0;
    std::string sourceFile, raised;
    bool cancelled = false;
  };
  Run Tasks(int threads, int stopBefore, int stopAfter, int raiseAt) {
    compiler::SetBuildThreads(threads);
    TSystemTools state;
    gSystemTools = &state;
    hooks.rec.status.clear();
    Run r;
    try {
      compiler::RunBooks<std::string>(
          20, true, compiler::BooksInFlight(),
          [raiseAt](std::size_t n, compiler::TBookRun& run, std::string& out) {
            SysLog("task " + std::to_string(n), kSysInfo);
            SysLog("~minor " + std::to_string(n), kSysError);
            SysStatus("inside " + std::to_string(n));
            AddEditError(static_cast<std::int32_t>(n), 1, "edit");
            run.Errors += 2;
            run.StartFile("file" + std::to_string(n));
            run.LineNumber = static_cast<std::int32_t>(n) * 10;
            if (n == 13) run.Cancel();
            out = "out" + std::to_string(n);
            if (static_cast<int>(n) == raiseAt) Signal("raised at " + std::to_string(n));
            return n % 4 != 3;
          },
          [stopBefore](std::size_t n) {
            SysStatus("before " + std::to_string(n));
            return static_cast<int>(n) != stopBefore;
          },
          [stopAfter](std::size_t n, std::string& out, bool ok) {
            SysLog("after " + out + (ok ? " ok" : " failed"), kSysInfo);
            return static_cast<int>(n) != stopAfter;
          });
    } catch (const VrnError& e) {
      r.raised = e.what();
    }
    r.box = state.SystemLog;
    r.status = hooks.rec.status;
    r.editErrors = state.EditErrors;
    r.errors = state.ErrorCount;
    r.line = state.LineNumber;
    r.sourceFile = state.SourceFileName;
    r.cancelled = state.Cancelled;
    gSystemTools = &tools;
    return r;
  }
};

TEST_F(BookQueueTest, TasksAreHandedOutInOrderAndNothingAfterAStopIsSeen) {
  struct Case {
    int stopBefore, stopAfter, raiseAt;
    std::string lastBox;  // the last line of the log box
    std::int32_t errors;
    std::string sourceFile, raised;
    bool cancelled;
  };
  const std::vector<Case> cases = {
      {-1, -1, -1, "after out19 failed", 40, "file19", "", true},
      {-1, 7, -1, "after out7 failed", 16, "file7", "", false},
      {9, -1, -1, "after out8 ok", 18, "file8", "", false},
      {-1, -1, 5, "task 5", 12, "file5", "raised at 5", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.stopBefore << " " << c.stopAfter << " " << c.raiseAt);
    const Run serial = Tasks(1, c.stopBefore, c.stopAfter, c.raiseAt);
    ASSERT_FALSE(serial.box.empty());
    EXPECT_EQ(serial.box.back(), c.lastBox);
    EXPECT_EQ(serial.errors, c.errors);
    EXPECT_EQ(serial.sourceFile, c.sourceFile);
    EXPECT_EQ(serial.raised, c.raised);
    EXPECT_EQ(serial.cancelled, c.cancelled);
    for (const int threads : {2, 4, 8}) {
      SCOPED_TRACE(threads);
      const Run threaded = Tasks(threads, c.stopBefore, c.stopAfter, c.raiseAt);
      EXPECT_EQ(threaded.box, serial.box);
      EXPECT_EQ(threaded.status, serial.status);
      EXPECT_EQ(threaded.editErrors, serial.editErrors);
      EXPECT_EQ(threaded.errors, serial.errors);
      EXPECT_EQ(threaded.line, serial.line);
      EXPECT_EQ(threaded.sourceFile, serial.sourceFile);
      EXPECT_EQ(threaded.raised, serial.raised);
      EXPECT_EQ(threaded.cancelled, serial.cancelled);
    }
  }
}

}  // namespace
