#include "study/search/searchhooks.h"

#include <algorithm>
#include <memory>

#include "engine/text/callayer.h"
#include "foundation/messages/msgs.h"
#include "study/search/searchengine.h"
#include "foundation/text/vb.h"

namespace Srch {

namespace {

bool ValidType(int type) { return type >= 0 && type < 26; }

}  // namespace

void TSearchShell::SetRng(TNotePtr version, const std::string& rangeText) {
  TSearchSettings& s = Settings();
  TSearchEngine& e = searchEngine();
  std::string words;
  GetMessage(11, words);
  TInt first = 0, last = 0;
  std::string text = rangeText;
  s.DefaultRange.clear();
  s.SearchRangeDisplay.clear();
  // Only an empty text falls back to the whole version; a text that fails leaves no range.
  if (VBTrim(text).empty()) text = "ge - re";
  if (!e.SearchRg(5, version, text, words, first, last)) return;
  s.SearchRangeFirst = first;
  s.SearchRangeLast = last;
  std::string a, b;
  VrsToRef(5, version, first, a, 1);
  VrsToRef(5, version, last, b, 1);
  s.DefaultRange = a + " - " + b;
  s.SearchRangeDisplay = s.DefaultRange;
}

TStringList TSearchShell::History(int type) { return ValidType(type) ? history_[type] : TStringList{}; }

void TSearchShell::KeyPush(const std::string& text, int type) {
  if (!ValidType(type)) return;
  const std::string t = VBTrim(text);
  if (t.empty()) return;
  TStringList& h = history_[type];
  h.erase(std::remove(h.begin(), h.end(), t), h.end());
  h.insert(h.begin(), t);
  if (h.size() > 10) h.resize(10);
  read_[type] = 0;
}

std::string TSearchShell::KeyPop(int type) {
  if (!ValidType(type)) return {};
  TStringList& h = history_[type];
  if (read_[type] >= h.size()) {
    read_[type] = 0;
    return {};
  }
  return h[read_[type]++];
}

std::string TSearchShell::KeyPopWrap(int type) {
  if (!ValidType(type) || history_[type].empty()) return {};
  if (read_[type] >= history_[type].size()) read_[type] = 0;
  return history_[type][read_[type]++];
}

void TSearchShell::KeyInit() {
  for (auto& r : read_) r = 0;
}

namespace {
std::unique_ptr<TSearchShell> gOwn = std::make_unique<TSearchShell>();
TSearchShell* gShell = gOwn.get();
}  // namespace

TSearchShell& searchShell() { return *gShell; }
void SetSearchShell(TSearchShell* shell) {
  if (shell == nullptr) {
    gOwn = std::make_unique<TSearchShell>();
    shell = gOwn.get();
  }
  gShell = shell;
}

}  // namespace Srch
