// A recording stand-in for the shell the study dialogs talk to (study/shellhooks.h): made-up
// document windows with scripted facts, and every push, refresh, raise and opener recorded.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "study/shellhooks.h"

namespace vrntest {

class StudyRecorder : public StudyShell::TShell {
 public:
  struct Window {
    StudyShell::TChildFacts facts;
    std::string selected;  // the box's selection
  };
  struct Opened {
    std::string opener;  // "TB_Text", "TB_Note" or "TB_Edit"
    TNoteType noteType = 12;
    TNotePtr notePtr = -1;
    TInt entry = 0;
    const void* caller = nullptr;
    int editKind = -1;
    std::string fileName;
    TInt line = -1;
  };
  std::vector<Window> windows;  // in creation order
  int active = -1;              // index into windows, -1 none
  std::vector<Opened> opened;
  std::vector<std::string> calls;  // "push 0", "point 0 4 2", "refresh 0 26137", "front 0"

  TMdiChild* Child(int i) { return reinterpret_cast<TMdiChild*>(static_cast<std::uintptr_t>(0x1000 + 16 * i)); }
  int Index(TMdiChild* c) {
    for (int i = 0; i < static_cast<int>(windows.size()); ++i)
      if (Child(i) == c) return i;
    return -1;
  }

  TMdiChild* GetActiveChild() override { return active >= 0 ? Child(active) : nullptr; }
  bool GetChild(int& cursor, TMdiChild*& child) override {
    if (cursor >= static_cast<int>(windows.size())) {
      child = nullptr;
      return false;
    }
    child = Child(cursor++);
    return true;
  }
  StudyShell::TChildFacts Facts(TMdiChild* c) override {
    const int i = Index(c);
    return i < 0 ? StudyShell::TChildFacts{} : windows[static_cast<std::size_t>(i)].facts;
  }
  std::string TakeSelText(TMdiChild* c) override {
    const int i = Index(c);
    if (i < 0) return {};
    std::string s = windows[static_cast<std::size_t>(i)].selected;
    windows[static_cast<std::size_t>(i)].selected.clear();
    return s;
  }
  void DispNote_PushItem(TMdiChild* c) override { calls.push_back("push " + std::to_string(Index(c))); }
  void PointAt(TMdiChild* c, TNoteType t, TNotePtr p) override {
    const int i = Index(c);
    calls.push_back("point " + std::to_string(i) + " " + std::to_string(t) + " " + std::to_string(p));
    if (i >= 0) windows[static_cast<std::size_t>(i)].facts.notePtr = p;
  }
  void FormRefresh(TMdiChild* c, TInt e) override {
    calls.push_back("refresh " + std::to_string(Index(c)) + " " + std::to_string(e));
  }
  void ChildBringToFront(TMdiChild* c) override { calls.push_back("front " + std::to_string(Index(c))); }
  void TB_Text(TInt verse, TNotePtr version, const TAltVersion&, std::uint8_t) override {
    opened.push_back({"TB_Text", 5, version, verse});
  }
  bool TB_Note(const std::string&, TNoteType t, TNotePtr p, TInt entry, const std::string&, bool) override {
    opened.push_back({"TB_Note", t, p, entry});
    return true;
  }
  void TB_Edit(const void* caller, int editKind, TNoteType t, TNotePtr p, TInt entry, const std::string& fileName,
               TInt line) override {
    opened.push_back({"TB_Edit", t, p, entry, caller, editKind, fileName, line});
  }
};

}  // namespace vrntest

namespace vrntest {

// The main window's menu as the audio unit sets it: every change of File > Exit in order.
// Installed for its lifetime.
class StudyRecorderShell : public StudyShell::TShell {
 public:
  std::vector<bool> exit;
  StudyRecorderShell() { StudyShell::SetShell(this); }
  ~StudyRecorderShell() override { StudyShell::SetShell(nullptr); }
  void SetMenuItemEnabled(const std::string& itemName, bool on) override {
    if (itemName == "FileExit") exit.push_back(on);
    StudyShell::TShell::SetMenuItemEnabled(itemName, on);
  }
};

}  // namespace vrntest
