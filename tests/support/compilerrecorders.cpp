#include "support/compilerrecorders.h"

#include "compiler/driver/syslog.h"
#include "foundation/vrntypes.h"

namespace vrntest {
namespace {

using namespace compiler;

class RecLogBox : public LogBox {
 public:
  explicit RecLogBox(CompilerRecord& r) : r_(r) {}
  void Show(const std::vector<std::string>& lines) override { r_.boxShows.push_back(lines); }
  CompilerRecord& r_;
};
class RecStatus : public StatusLine {
 public:
  explicit RecStatus(CompilerRecord& r) : r_(r) {}
  void Set(const std::string& t) override { r_.status.push_back(t); }
  CompilerRecord& r_;
};
class RecQuestions : public Questions {
 public:
  explicit RecQuestions(CompilerRecord& r) : r_(r) {}
  int Ask(const std::string& text, const std::string& title) override {
    r_.questions.push_back(title + "|" + text);
    std::size_t i = r_.questions.size() - 1;
    return i < r_.answers.size() ? r_.answers[i] : 7;
  }
  CompilerRecord& r_;
};
class RecPaths : public RememberedPaths {
 public:
  explicit RecPaths(CompilerRecord& r) : r_(r) {}
  ToolPaths Get() override { return r_.remembered; }
  void Set(const ToolPaths& p) override { r_.remembered = p; }
  CompilerRecord& r_;
};
class RecHistory : public History {
 public:
  explicit RecHistory(CompilerRecord& r) : r_(r) {}
  std::vector<std::string> Load(int slot) override { return r_.historyLoads[slot]; }
  void Push(int slot, const std::string& t) override { r_.historyPushes.emplace_back(slot, t); }
  CompilerRecord& r_;
};
class RecPump : public MessagePump {
 public:
  explicit RecPump(CompilerRecord& r) : r_(r) {}
  void Pump() override { ++r_.pumps; }
  CompilerRecord& r_;
};
class RecFree : public FreeSpace {
 public:
  explicit RecFree(CompilerRecord& r) : r_(r) {}
  std::int64_t FreeKilobytes(const std::string& path) override {
    std::size_t best = 0;
    std::int64_t kb = r_.defaultFreeKB;
    for (const auto& [prefix, value] : r_.freeKB)
      if (path.compare(0, prefix.size(), prefix) == 0 && prefix.size() >= best) {
        best = prefix.size();
        kb = value;
      }
    return kb;
  }
  CompilerRecord& r_;
};
class RecClock : public Clock {
 public:
  explicit RecClock(CompilerRecord& r) : r_(r) {}
  std::time_t Now() override { return r_.now; }
  CompilerRecord& r_;
};
class RecFonts : public Fonts {
 public:
  explicit RecFonts(CompilerRecord& r) : r_(r) {}
  void FontLoad(const std::string& folder) override { r_.fontLoads.push_back(folder); }
  CompilerRecord& r_;
};
class RecEngine : public ToolEngine {
 public:
  explicit RecEngine(CompilerRecord& r) : r_(r) {}
  void CloseAllModules() override { r_.engineCalls.push_back("CloseAllModules"); }
  void UnloadDictionaries() override { r_.engineCalls.push_back("UnloadDictionaries"); }
  void SelectMainVersion() override { r_.engineCalls.push_back("SelectMainVersion"); }
  void MakeCompileDataSet() override { r_.engineCalls.push_back("MakeCompileDataSet"); }
  void FreeCompileDataSet() override { r_.engineCalls.push_back("FreeCompileDataSet"); }
  void VersionClear() override { r_.engineCalls.push_back("VersionClear"); }
  bool FindActiveModule(const std::string& name) override {
    for (const std::string& m : r_.activeModules)
      if (m == name) return true;
    return false;
  }
  std::vector<std::string> NoteFileNames(const std::string&, const std::string&) override { return r_.noteFiles; }
  CompilerRecord& r_;
};

}  // namespace

CompilerRecorders::CompilerRecorders() {
  ToolHooks& h = toolHooks();
  h.logBox = std::make_unique<RecLogBox>(rec);
  h.statusLine = std::make_unique<RecStatus>(rec);
  h.questions = std::make_unique<RecQuestions>(rec);
  h.rememberedPaths = std::make_unique<RecPaths>(rec);
  h.history = std::make_unique<RecHistory>(rec);
  h.messagePump = std::make_unique<RecPump>(rec);
  h.freeSpace = std::make_unique<RecFree>(rec);
  h.clock = std::make_unique<RecClock>(rec);
  h.fonts = std::make_unique<RecFonts>(rec);
  h.engine = std::make_unique<RecEngine>(rec);
}

CompilerRecorders::~CompilerRecorders() { ResetToolHooks(); }

void CompilerFixture::SetUp() {
  userData = box.Dir("userdata");
  gUserDataPath = userData;
  gSystemTools = &tools;
}

void CompilerFixture::TearDown() {
  ResetSystemTools();
  gUserDataPath.clear();
}

}  // namespace vrntest
