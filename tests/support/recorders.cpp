#include "support/recorders.h"

namespace vrntest {

int RecordingMessageDialog::Show(const std::string& text, const std::string& caption,
                                 const std::string& helpTopic, int type) {
  shown.push_back({text, caption, helpTopic, type});
  if (answers.empty()) return plat::kAnswerNo;
  int a = answers.front();
  answers.pop_front();
  return a;
}

void RecordingProgress::Begin(int type, const std::string& name) {
  events.push_back("begin " + std::to_string(type) + " " + name);
}
void RecordingProgress::Status(const std::string& text) { events.push_back("status " + text); }
void RecordingProgress::End(int type) { events.push_back("end " + std::to_string(type)); }

bool ScriptedFolderPicker::Pick(std::string& folder, const std::string&) {
  startFolders.push_back(folder);
  if (picks.empty() || picks.front().empty()) {
    if (!picks.empty()) picks.pop_front();
    return false;
  }
  folder = picks.front();
  picks.pop_front();
  return true;
}

RecordingHooks::RecordingHooks() {
  auto& h = plat::hooks();
  h.messageDialog = &messages;
  h.progress = &progress;
  h.mainWindow = &mainWindow;
  h.folderPicker = &folderPicker;
  h.linePrinter = &printer;
  h.windowList = &windows;
  h.screen = &screen;
  h.statusSink = &status;
}

RecordingHooks::~RecordingHooks() { plat::ResetHooks(); }

}  // namespace vrntest
