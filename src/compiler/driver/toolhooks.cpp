#include "compiler/driver/toolhooks.h"

#include "foundation/system/shellrtns.h"

namespace compiler {
namespace {

class NullLogBox : public LogBox {
 public:
  void Show(const std::vector<std::string>&) override {}
};
class NullStatusLine : public StatusLine {
 public:
  void Set(const std::string&) override {}
};
class NoQuestions : public Questions {
 public:
  int Ask(const std::string&, const std::string&) override { return 7; }
};
class MemoryPaths : public RememberedPaths {
 public:
  ToolPaths Get() override { return paths_; }
  void Set(const ToolPaths& paths) override { paths_ = paths; }

 private:
  ToolPaths paths_;
};
class NullHistory : public History {
 public:
  std::vector<std::string> Load(int) override { return {}; }
  void Push(int, const std::string&) override {}
};
class NullPump : public MessagePump {
 public:
  void Pump() override {}
};
class DiskFreeSpace : public FreeSpace {
 public:
  std::int64_t FreeKilobytes(const std::string& path) override { return FreeHardDriveSpace(path); }
};
class SystemClock : public Clock {
 public:
  std::time_t Now() override { return std::time(nullptr); }
};
class NullFonts : public Fonts {
 public:
  void FontLoad(const std::string&) override {}
};
class NullEngine : public ToolEngine {
 public:
  void CloseAllModules() override {}
  void UnloadDictionaries() override {}
  void SelectMainVersion() override {}
  void MakeCompileDataSet() override {}
  void FreeCompileDataSet() override {}
  void VersionClear() override {}
  bool FindActiveModule(const std::string&) override { return false; }
  std::vector<std::string> NoteFileNames(const std::string&, const std::string&) override { return {}; }
};

void FillDefaults(ToolHooks& h) {
  if (!h.logBox) h.logBox = std::make_unique<NullLogBox>();
  if (!h.statusLine) h.statusLine = std::make_unique<NullStatusLine>();
  if (!h.questions) h.questions = std::make_unique<NoQuestions>();
  if (!h.rememberedPaths) h.rememberedPaths = std::make_unique<MemoryPaths>();
  if (!h.history) h.history = std::make_unique<NullHistory>();
  if (!h.messagePump) h.messagePump = std::make_unique<NullPump>();
  if (!h.freeSpace) h.freeSpace = std::make_unique<DiskFreeSpace>();
  if (!h.clock) h.clock = std::make_unique<SystemClock>();
  if (!h.fonts) h.fonts = std::make_unique<NullFonts>();
  if (!h.engine) h.engine = std::make_unique<NullEngine>();
}

ToolHooks& Storage() {
  static ToolHooks hooks;
  return hooks;
}

}  // namespace

ToolHooks& toolHooks() {
  ToolHooks& h = Storage();
  FillDefaults(h);
  return h;
}

void ResetToolHooks() {
  Storage() = ToolHooks{};
  FillDefaults(Storage());
}

}  // namespace compiler
