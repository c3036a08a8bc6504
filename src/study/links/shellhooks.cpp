#include "study/links/shellhooks.h"
#include "foundation/text/vb.h"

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

void TShell::GetFont(TInt, std::string& name, int& size, int& charSet, bool& bold) {
  name = gOpt.FontName;
  size = gOpt.FontSize;
  charSet = gOpt.FontCharSet;
  bold = (gOpt.FontStyle & 1) != 0;
}

void TShell::ClipClr() {
  clipText_.clear();
  clipRtf_.clear();
}

void TShell::ClipPutText(const std::string& text) {
  clipRtf_.clear();
  clipText_ = text;
}

void TShell::ClipAppend(const std::string& text) {
  clipText_ = VBTrim(clipText_).empty() ? text : clipText_ + "\r\n\r\n" + text;
}

// Every fragment after the first becomes a group of one outer group, an empty paragraph
// between them.
void TShell::ClipAppendRTF(const std::string& rtf) {
  if (rtf.empty()) return;
  if (clipRtf_.empty())
    clipRtf_ = rtf;
  else if (clipRtf_.compare(0, 2, "{{") != 0)
    clipRtf_ = "{" + clipRtf_ + "\\par \\par " + rtf + "}";
  else
    clipRtf_ = clipRtf_.substr(0, clipRtf_.size() - 1) + "\\par \\par " + rtf + "}";
  clipText_.clear();
}

bool TShell::FormatParagraph(const std::string& text, const std::string&, TStringList& lines, std::string& errorText,
                             int, TNotePtr) {
  errorText.clear();
  lines.push_back(text);
  return true;
}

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
