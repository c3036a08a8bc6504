#include "study/shellhooks.h"
#include "foundation/vb.h"

#include <algorithm>
#include <cctype>
#include <memory>


namespace StudyShell {

namespace {

// Type 26 keeps nothing.
bool Kept(int type) { return type >= 0 && type < 26; }

bool SameWithoutCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

}  // namespace

void TShell::SetMenuItemEnabled(const std::string& itemName, bool on) { menuEnabled_[itemName] = on; }
bool TShell::MenuItemEnabled(const std::string& itemName) {
  const auto it = menuEnabled_.find(itemName);
  return it == menuEnabled_.end() || it->second;
}

TStringList TShell::History(int type) { return Kept(type) ? history_[type] : TStringList{}; }

void TShell::KeyInit() { std::fill(std::begin(read_), std::end(read_), -1); }

std::string TShell::KeyPop(int type) {
  if (!Kept(type)) return {};
  const TStringList& h = history_[type];
  const int next = read_[type] + 1;
  if (next < static_cast<int>(h.size()) && !h[next].empty()) {
    read_[type] = next;
    return h[next];
  }
  read_[type] = -1;
  return {};
}

std::string TShell::KeyPopWrap(int type) {
  if (!Kept(type) || history_[type].empty()) return {};
  std::string s = KeyPop(type);
  return s.empty() ? KeyPop(type) : s;
}

void TShell::KeyPush(const std::string& text, int type) {
  const std::string t = VBTrim(text);
  if (!Kept(type) || t.empty()) return;
  TStringList& h = history_[type];
  const auto same = std::find_if(h.begin(), h.end(), [&](const std::string& e) { return SameWithoutCase(e, t); });
  if (same != h.end()) h.erase(same);
  h.insert(h.begin(), t);
  if (h.size() > 10) h.pop_back();
}

namespace {
std::unique_ptr<TShell> gOwn = std::make_unique<TShell>();
TShell* gShell = gOwn.get();
}  // namespace

TShell& shell() { return *gShell; }

void SetShell(TShell* s) {
  if (s == nullptr) {
    gOwn = std::make_unique<TShell>();
    s = gOwn.get();
  }
  gShell = s;
}

}  // namespace StudyShell
