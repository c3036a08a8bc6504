#include "platform/hooks.h"

#include <cstdio>

namespace plat {
namespace {

// Defaults: nothing blocks, nothing is shown; the negative answer is given.
class DefaultMessageDialog final : public MessageDialog {
 public:
  int Show(const std::string& text, const std::string& caption, const std::string&, int type) override {
    std::fprintf(stderr, "[message %d] %s: %s\n", type, caption.c_str(), text.c_str());
    return kAnswerNo;
  }
};

class DefaultProgress final : public Progress {
 public:
  void Begin(int, const std::string&) override {}
  void Status(const std::string&) override {}
  void End(int) override {}
};

class DefaultMainWindow final : public MainWindow {
 public:
  bool Exists() const override { return false; }
  bool DebugFlag() const override { return false; }
  void ResetCursor() override {}
  bool PostMessage(unsigned, std::intptr_t, std::intptr_t) override { return false; }
};

class DefaultFolderPicker final : public FolderPicker {
 public:
  bool Pick(std::string&, const std::string&) override { return false; }
};

class DefaultLinePrinter final : public LinePrinter {
 public:
  bool Begin(const std::string&, int, int) override { return false; }
  bool Line(const std::string&) override { return false; }
  bool End() override { return true; }
};

class DefaultWindowList final : public WindowList {
 public:
  std::vector<WindowInfo> Windows() override { return {}; }
  void SetRedraw(std::intptr_t, bool) override {}
};

class DefaultScreen final : public Screen {
 public:
  int Width() const override { return 1280; }
  int Height() const override { return 1024; }
};

class DefaultStatusSink final : public StatusSink {
 public:
  void SetText(std::intptr_t, const std::string&) override {}
};

class DefaultModuleText final : public ModuleTextServices {
 public:
  std::string Reverse(const std::string& text, int, int) override { return text; }
  std::string Lower(const std::string& text, int, int) override {
    // Windows-1252 lower-casing: ASCII plus the Latin-1 capitals.
    std::string out = text;
    for (char& c : out) {
      unsigned char u = static_cast<unsigned char>(c);
      if ((u >= 'A' && u <= 'Z') || (u >= 0xC0 && u <= 0xDE && u != 0xD7))
        c = static_cast<char>(u + 32);
      else if (u == 0x8A || u == 0x8C || u == 0x8E)
        c = static_cast<char>(u + 16);
      else if (u == 0x9F)
        c = static_cast<char>(0xFF);
    }
    return out;
  }
  std::string SystemDictionaryForm(const std::string& line) override { return line; }
  bool IsSystemDictionary(int, int) override { return false; }
};

DefaultMessageDialog gDefMessage;
DefaultProgress gDefProgress;
DefaultMainWindow gDefMain;
DefaultFolderPicker gDefPicker;
DefaultLinePrinter gDefPrinter;
DefaultWindowList gDefWindows;
DefaultScreen gDefScreen;
DefaultStatusSink gDefStatus;
DefaultModuleText gDefModuleText;

Hooks MakeDefaults() {
  return Hooks{&gDefMessage, &gDefProgress, &gDefMain,   &gDefPicker,     &gDefPrinter,
               &gDefWindows, &gDefScreen,   &gDefStatus, &gDefModuleText};
}

}  // namespace

Hooks& hooks() {
  static Hooks h = MakeDefaults();
  return h;
}

void ResetHooks() { hooks() = MakeDefaults(); }

std::vector<std::string> HooksAtDefault() {
  const Hooks d = MakeDefaults();
  const Hooks& h = hooks();
  std::vector<std::string> names;
  const auto check = [&names](const void* slot, const void* def, const char* name) {
    if (slot == def) names.push_back(std::string("hooks.") + name);
  };
  check(h.messageDialog, d.messageDialog, "messageDialog");
  check(h.progress, d.progress, "progress");
  check(h.mainWindow, d.mainWindow, "mainWindow");
  check(h.folderPicker, d.folderPicker, "folderPicker");
  check(h.linePrinter, d.linePrinter, "linePrinter");
  check(h.windowList, d.windowList, "windowList");
  check(h.screen, d.screen, "screen");
  check(h.statusSink, d.statusSink, "statusSink");
  check(h.moduleText, d.moduleText, "moduleText");
  return names;
}

}  // namespace plat
