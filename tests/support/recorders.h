// Recorders for the up-call interfaces: they remember every call and give scripted answers,
// so no test ever waits on a dialog.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "platform/hooks.h"

namespace vrntest {

struct ShownMessage {
  std::string text, caption, helpTopic;
  int type = 0;
};

class RecordingMessageDialog : public plat::MessageDialog {
 public:
  std::vector<ShownMessage> shown;
  std::deque<int> answers;  // answers given in turn; kAnswerNo once used up
  int Show(const std::string& text, const std::string& caption, const std::string& helpTopic,
           int type) override;
};

class RecordingProgress : public plat::Progress {
 public:
  std::vector<std::string> events;  // "begin <type> <name>", "status <text>", "end <type>"
  void Begin(int type, const std::string& name) override;
  void Status(const std::string& text) override;
  void End(int type) override;
};

class RecordingMainWindow : public plat::MainWindow {
 public:
  bool exists = true;
  bool debug = false;
  int cursorResets = 0;
  struct Posted {
    unsigned message;
    std::intptr_t wParam, lParam;
  };
  std::vector<Posted> posted;
  bool Exists() const override { return exists; }
  bool DebugFlag() const override { return debug; }
  void ResetCursor() override { ++cursorResets; }
  bool PostMessage(unsigned m, std::intptr_t w, std::intptr_t l) override {
    posted.push_back({m, w, l});
    return exists;
  }
};

class ScriptedFolderPicker : public plat::FolderPicker {
 public:
  std::deque<std::string> picks;  // an empty string stands for Cancel
  std::vector<std::string> startFolders;
  bool Pick(std::string& folder, const std::string& caption) override;
};

class RecordingLinePrinter : public plat::LinePrinter {
 public:
  std::string fontName;
  int fontSize = 0, charSet = 0;
  std::vector<std::string> lines;
  bool ended = false;
  bool Begin(const std::string& f, int s, int c) override {
    fontName = f;
    fontSize = s;
    charSet = c;
    return true;
  }
  bool Line(const std::string& t) override {
    lines.push_back(t);
    return true;
  }
  bool End() override { return ended = true; }
};

class FakeWindowList : public plat::WindowList {
 public:
  std::vector<plat::WindowInfo> windows;
  std::vector<std::pair<std::intptr_t, bool>> redraws;
  bool otherPrograms = true;  // the display lets us see other programs' windows
  std::vector<plat::WindowInfo> Windows() override { return windows; }
  bool OtherPrograms() const override { return otherPrograms; }
  void SetRedraw(std::intptr_t w, bool on) override { redraws.emplace_back(w, on); }
};

class FakeScreen : public plat::Screen {
 public:
  int width = 1280, height = 1024;
  int Width() const override { return width; }
  int Height() const override { return height; }
};

class RecordingStatusSink : public plat::StatusSink {
 public:
  std::vector<std::string> texts;
  void SetText(std::intptr_t, const std::string& t) override { texts.push_back(t); }
};

// Installs a full set of recorders for the lifetime of the object and puts the defaults back after.
struct RecordingHooks {
  RecordingMessageDialog messages;
  RecordingProgress progress;
  RecordingMainWindow mainWindow;
  ScriptedFolderPicker folderPicker;
  RecordingLinePrinter printer;
  FakeWindowList windows;
  FakeScreen screen;
  RecordingStatusSink status;
  RecordingHooks();
  ~RecordingHooks();
};

}  // namespace vrntest
