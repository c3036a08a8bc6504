#include "shell/mainwindow/keyrtns.h"

#include <array>
#include <memory>

#include "engine/search/callsearch.h"
#include "foundation/text/vb.h"

namespace {

struct History {
  TStringList entries;
  int cursor = -1;
};
std::unique_ptr<std::array<History, kKeyTypeCount>> gHistories;

History* Find(int type) {
  if (!gHistories || type < 0 || type >= kKeyTypeCount) return nullptr;
  return &(*gHistories)[static_cast<std::size_t>(type)];
}

}  // namespace

void InitialKeyRtns() {
  gHistories = std::make_unique<std::array<History, kKeyTypeCount>>();
  KeyInit();
}

void KeyEnd() { gHistories.reset(); }

void KeyInit() {
  if (!gHistories) return;
  for (History& h : *gHistories) h.cursor = -1;
}

void KeyPush(const std::string& text, int type) {
  History* h = Find(type);
  const std::string t = VBTrim(text);
  if (!h || t.empty() || type == kKeyTypeNone) return;
  for (auto it = h->entries.begin(); it != h->entries.end(); ++it)
    if (SysCompare(*it, t) == 0) {
      h->entries.erase(it);
      break;
    }
  h->entries.insert(h->entries.begin(), t);
  if (h->entries.size() > kKeyHistoryDepth) h->entries.pop_back();
}

std::string KeyPop(int type) {
  History* h = Find(type);
  if (!h || type == kKeyTypeNone) return {};
  std::string result;
  if (h->cursor + 1 < static_cast<int>(h->entries.size())) result = h->entries[static_cast<std::size_t>(h->cursor + 1)];
  h->cursor = result.empty() ? -1 : h->cursor + 1;
  return result;
}

std::string KeyPopWrap(int type) {
  std::string result = KeyPop(type);
  if (result.empty()) result = KeyPop(type);
  return result;
}

std::string KeyGet(int type) {
  const std::string result = KeyPop(type);
  KeyPush(result, type);
  return result;
}

const TStringList& KeyEntries(int type) {
  static const TStringList kNone;
  const History* h = Find(type);
  return h ? h->entries : kNone;
}

void KeyClearAll() {
  if (!gHistories) return;
  for (History& h : *gHistories) {
    h.entries.clear();
    h.cursor = -1;
  }
}

void KeyAppend(const std::string& text, int type) {
  if (History* h = Find(type)) h->entries.push_back(text);
}
