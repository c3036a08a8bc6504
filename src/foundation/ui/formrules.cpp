#include "foundation/ui/formrules.h"

#include <algorithm>
#include <cctype>

#include "foundation/text/tools.h"
#include "platform/files.h"

std::int32_t gOkButtonWidth = 75;
std::int32_t gScreenWarningsLeft = 3;

void ResetFormRules() {
  gOkButtonWidth = 75;
  gScreenWarningsLeft = 3;
}

namespace {

unsigned char Upper(unsigned char c) { return static_cast<unsigned char>(Tools::FoldUpperChar(static_cast<char>(c))); }

bool Candidate(unsigned char c) { return std::isalnum(c) || c > 127; }

}  // namespace

void AddHotKey(THotKeys& hotKeys, const std::string& caption, int page, std::string& result) {
  if (page < 0) page = 0;
  while (hotKeys.size() <= static_cast<std::size_t>(page)) hotKeys.push_back(THotKeyPage{});
  THotKeyPage& used = hotKeys[static_cast<std::size_t>(page)];
  result = caption;
  const std::size_t amp = caption.find('&');
  if (amp != std::string::npos) {
    if (amp + 1 < caption.size()) {
      const auto c = static_cast<unsigned char>(caption[amp + 1]);
      used[c] = 1;
      used[Upper(c)] = 1;
    }
    return;
  }
  if (caption.size() < 2) return;
  for (std::size_t i = 0; i + 1 < caption.size(); ++i) {
    const auto c = static_cast<unsigned char>(caption[i]);
    if (!Candidate(c)) continue;
    const unsigned char u = Upper(c);
    if (used[u]) continue;
    used[u] = 1;
    result = caption.substr(0, i) + "&" + caption.substr(i);
    return;
  }
}

FontFit AutoFontSizeFit(int size, int width, int height, const std::function<TextExtent(int)>& measure) {
  FontFit fit{size, false};
  TextExtent e = measure(size);
  if (e.height <= height) return fit;
  while (e.width > width && fit.size >= 7) e = measure(--fit.size);
  while (e.height > height && fit.size >= 7) e = measure(--fit.size);
  fit.tooLarge = e.width > width || e.height > height;
  return fit;
}

void ExtendDomain(FormDomain& d, int left, int top, int width, int height) {
  d.right = std::max(d.right, left + width);
  d.bottom = std::max(d.bottom, top + height);
  d.smallestLeft = std::min(d.smallestLeft, left);
  d.smallestTop = std::min(d.smallestTop, top);
  d.any = true;
}

void RememberPanel(FormDomain& d, int width, int height, int bevelWidth, int borderWidth) {
  if (width > d.panelWidth && height > d.panelHeight) {
    d.panelWidth = width;
    d.panelHeight = height;
    d.panelBevel = bevelWidth;
    d.panelBorder = borderWidth;
  }
}

FormSize FittedFormSize(const FormDomain& d, FormSize current, int clientHeight, int screenWidth, int screenHeight) {
  const int smallestLeft = d.any ? d.smallestLeft : 0;
  const int margin = std::clamp(smallestLeft, 10, 15);
  const int nonClient = current.height - clientHeight;
  FormSize s;
  s.height = std::max(d.bottom + margin + nonClient - d.panelBevel - d.panelBorder, current.height);
  s.width = std::max(d.right + smallestLeft, current.width);
  s.width = std::min(s.width, screenWidth);
  s.height = std::min(s.height, screenHeight);
  return s;
}

FormRect CentredRect(const FormRect& area, int width, int height) {
  FormRect r;
  r.width = width;
  r.height = height;
  r.top = area.top + (9 * area.height) / 20 - height / 2;
  r.left = area.left + area.width / 2 - width / 2;
  return r;
}

FormRect KeptInArea(const FormRect& r, const FormRect& work) {
  FormRect out = r;
  out.left = std::max(std::min(out.left, work.left + work.width - out.width), work.left);
  out.top = std::max(std::min(out.top, work.top + work.height - out.height), work.top);
  return out;
}

namespace {

struct KeyName {
  std::uint16_t key;
  const char* name;
};
constexpr KeyName kKeyNames[] = {{8, "BkSp"},   {9, "Tab"},   {13, "Enter"}, {27, "Esc"},   {32, "Space"},
                                 {33, "PgUp"},  {34, "PgDn"}, {35, "End"},   {36, "Home"},  {37, "Left"},
                                 {38, "Up"},    {39, "Right"}, {40, "Down"}, {45, "Ins"},   {46, "Del"}};

std::string KeyText(std::uint16_t key) {
  for (const KeyName& k : kKeyNames)
    if (k.key == key) return k.name;
  if ((key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z')) return std::string(1, static_cast<char>(key));
  if (key >= 112 && key <= 135) return "F" + std::to_string(key - 111);
  return {};
}

bool EqualNoCase(const std::string& a, const std::string& b) { return Tools::FoldUpper(a) == Tools::FoldUpper(b); }

}  // namespace

std::string ShortCutToText(std::uint16_t shortCut) {
  const std::string key = KeyText(static_cast<std::uint16_t>(shortCut & 0xFF));
  if (key.empty()) return {};
  std::string text;
  if (shortCut & kShortCutShift) text += "Shift+";
  if (shortCut & kShortCutCtrl) text += "Ctrl+";
  if (shortCut & kShortCutAlt) text += "Alt+";
  return text + key;
}

std::uint16_t TextToShortCut(const std::string& text) {
  static const struct {
    const char* prefix;
    std::uint16_t bit;
  } kModifiers[] = {{"Shift+", kShortCutShift}, {"Ctrl+", kShortCutCtrl}, {"Alt+", kShortCutAlt}};
  std::string rest = text;
  std::uint16_t mods = 0;
  for (bool found = true; found;) {
    found = false;
    for (const auto& m : kModifiers) {
      const std::size_t n = std::char_traits<char>::length(m.prefix);
      if (rest.size() > n && EqualNoCase(rest.substr(0, n), m.prefix)) {
        mods |= m.bit;
        rest.erase(0, n);
        found = true;
      }
    }
  }
  for (std::uint16_t key = 1; key < 256; ++key) {
    const std::string name = KeyText(key);
    if (!name.empty() && EqualNoCase(name, rest)) return static_cast<std::uint16_t>(key | mods);
  }
  return 0;
}

std::string IconPath(const std::string& iconsFolder, const std::string& name, const std::string& extension,
                     int iconSize, const std::function<bool(const std::string&)>& exists) {
  std::string base = name;
  if (!base.empty() && base.back() == '_') base.pop_back();
  if (base.empty()) return {};
  // Icon names come from desktop files: they stay inside the icons folder.
  const std::string plain = plat::ConfinedPath(iconsFolder, base + "." + extension);
  const std::string small = plat::ConfinedPath(iconsFolder, base + "_." + extension);
  if (plain.empty() || small.empty()) return {};
  if (exists(plain)) return iconSize == 16 && exists(small) ? small : plain;
  return small;
}

MessageTextBox MessageTextSize(int textWidth, int boxWidth, int helpButtonWidth) {
  MessageTextBox b;
  const int scaled = helpButtonWidth * 100 / 75;
  b.lineHeight = scaled <= 100 ? 20 : scaled * 20 / 100 + 1;
  const int w = std::max(boxWidth, 1);
  const int scaledText = textWidth * 125 / 100;
  b.lines = std::max((scaledText + w - 1) / w + 1, 2);
  b.height = b.lineHeight * b.lines;
  b.grow = b.height - 2 * b.lineHeight;
  return b;
}
