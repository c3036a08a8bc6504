// A recording stand-in for the shell the study dialogs talk to (study/links/shellhooks.h): made-up
// document windows with scripted facts and verse lists, every push, refresh, raise and opener
// recorded; the clipboard kept in memory (by the default) with every call recorded; the word
// processor's and the editor's answers scripted.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "study/links/shellhooks.h"

namespace vrntest {

class StudyRecorder : public StudyShell::TShell {
 public:
  struct Window {
    StudyShell::TChildFacts facts;
    std::string selected;  // the box's selection
    TVerseListArray verseList{0};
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
  // Clipboard calls in order: "clr", "text <t>", "append <t>", "rtf <r>", "paste", "editor paste",
  // "view verse list".
  std::vector<std::string> clip;
  bool wpUsesRtf = false, wpPastes = false;
  bool editorActive = false, editorTarget = false;
  // FormatParagraph: false with this error when set; the lines are the text cut at blanks
  // every `width` characters or so (enough to see the indent and the width it was given).
  std::string formatError;
  std::vector<std::string> formatCalls;  // "<width> <indent length> <text>"
  StudyShell::TCopySettings copy;
  StudyShell::TViewOptions view;
  int shortBookNames = 3;
  bool wordWrap = true;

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
  TVerseListArray VerseList(TMdiChild* c) override {
    const int i = Index(c);
    return i < 0 ? TVerseListArray{0} : windows[static_cast<std::size_t>(i)].verseList;
  }
  void ClipClr() override {
    clip.push_back("clr");
    TShell::ClipClr();
  }
  void ClipPutText(const std::string& t) override {
    clip.push_back("text " + t);
    TShell::ClipPutText(t);
  }
  void ClipAppend(const std::string& t) override {
    clip.push_back("append " + t);
    TShell::ClipAppend(t);
  }
  void ClipAppendRTF(const std::string& r) override {
    clip.push_back("rtf " + r);
    TShell::ClipAppendRTF(r);
  }
  bool ClipWPUsesRTF() override { return wpUsesRtf; }
  bool ClipPasteIntoWordProcessor() override {
    clip.push_back("paste");
    return wpPastes;
  }
  bool IsEditorActive() override { return editorActive; }
  bool IsEditorClipboardTarget() override { return editorTarget; }
  void EditorPasteClipboard() override { clip.push_back("editor paste"); }
  bool FormatParagraph(const std::string& text, const std::string& indent, TStringList& lines, std::string& error,
                       int width, TNotePtr) override {
    formatCalls.push_back(std::to_string(width) + " " + std::to_string(indent.size()) + " " + text);
    lines.push_back(text.substr(0, static_cast<std::size_t>(width)));
    if (text.size() > static_cast<std::size_t>(width)) lines.push_back(indent + text.substr(static_cast<std::size_t>(width)));
    error = formatError;
    return formatError.empty();
  }
  StudyShell::TCopySettings CopySettings() override { return copy; }
  void SetCopySettings(const StudyShell::TCopySettings& s) override { copy = s; }
  StudyShell::TViewOptions ViewOptions() override { return view; }
  int ShortBookNames() override { return shortBookNames; }
  bool WordWrap() override { return wordWrap; }
  void ViewVerseList() override { clip.push_back("view verse list"); }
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
