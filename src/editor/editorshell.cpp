#include "editor/editorshell.h"

#include <algorithm>
#include <memory>

#include "foundation/text/vb.h"

namespace EditorShell {

namespace {
std::unique_ptr<TShell> gDefault;
TShell* gShell = nullptr;
constexpr int kKinds = 27, kHistoryDepth = 10;
}  // namespace

TShell::TShell() = default;

TStringList TShell::History(int kind) {
  if (kind < 0 || kind >= kKinds) return {};
  return history_[kind];
}

// Newest first, at most ten, an equal entry moved up; kind 26 keeps nothing.
void TShell::KeyPush(const std::string& text, int kind) {
  if (kind < 0 || kind >= kKinds - 1) return;
  const std::string t = VBTrim(text);
  if (t.empty()) return;
  TStringList& h = history_[kind];
  h.erase(std::remove(h.begin(), h.end(), t), h.end());
  h.insert(h.begin(), t);
  if (h.size() > kHistoryDepth) h.resize(kHistoryDepth);
}

TShell& shell() {
  if (gShell) return *gShell;
  if (!gDefault) gDefault = std::make_unique<TShell>();
  return *gDefault;
}

bool ShellInstalled() { return gShell != nullptr; }

void SetShell(TShell* s) {
  gShell = s;
  if (!s) gDefault.reset();
}

}  // namespace EditorShell
