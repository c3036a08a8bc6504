// Stand-ins for the editor's box and window: a box over a string (no widget) and a window whose
// identity is a widget of the test, for tests that need "the editor is open" without its form.
#pragma once

#include <algorithm>
#include <string>

#include "editor/window/editorwindow.h"
#include "editor/window/workspace.h"

namespace vrntest {

class FakeEditBox : public TEditBox {
 public:
  std::string text;
  int start = 0, length = 0, first = 0, visible = 30;
  bool readOnly = false;
  std::size_t limit = 0x100000;
  std::string Text() const override { return text; }
  bool Load(const std::string& t) override {
    if (t.size() > limit) {
      text.clear();
      return false;
    }
    text = t;
    return true;
  }
  void Clear() override { text.clear(); }
  int LineCount() const override { return static_cast<int>(SplitText(text).size()); }
  std::string Line(int i) const override {
    const TStringList l = SplitText(text);
    return i >= 0 && i < static_cast<int>(l.size()) ? l[static_cast<std::size_t>(i)] : std::string();
  }
  int SelStart() const override { return start; }
  int SelLength() const override { return length; }
  void SetSelection(int s, int l) override {
    start = std::clamp(s, 0, static_cast<int>(text.size()));
    length = std::max(l, 0);
  }
  int FirstVisibleLine() const override { return first; }
  void ScrollToLine(int line) override { first = std::max(line, 0); }
  void ScrollCaret() override {}
  int VisibleLines() const override { return visible; }
  bool ReadOnly() const override { return readOnly; }
  void SetReadOnly(bool on) override { readOnly = on; }
};

class FakeEditorWindow : public TEditorWindow {
 public:
  explicit FakeEditorWindow(const void* identity = nullptr) : identity_(identity) {}
  FakeEditBox box;
  std::vector<std::string> tabs;
  std::string caption;
  TEditBox& Box() override { return box; }
  int TabCount() const override { return static_cast<int>(tabs.size()); }
  void AddTab(const std::string& c) override { tabs.push_back(c); }
  void DeleteTab(int i) override { tabs.erase(tabs.begin() + i); }
  void SetTabCaption(int i, const std::string& c) override { tabs[static_cast<std::size_t>(i)] = c; }
  void SelectTab(int) override {}
  void SetCaption(const std::string& c) override { caption = c; }
  void SetScrollBar(int, int) override {}
  const void* Sender() const override { return identity_ ? identity_ : this; }

 private:
  const void* identity_;
};

}  // namespace vrntest
