#include "editor/window/groups.h"

#include <cctype>

#include "foundation/text/vb.h"

namespace {

constexpr const char* kButtons[kGroupCount] = {"CmdFile",  "CmdModule", "CmdSearch",    "CmdPrint", "CmdCut",
                                               "CmdPaste", "CmdFontStyle", "CmdStyle",  "CmdText",  "CmdQuit",
                                               "CmdClipboard", "CmdCheck", "CmdCursor", "CmdDelete"};

struct TKeyName {
  const char* name;
  int code;
};
constexpr TKeyName kKeyNames[] = {{"BACKSPACE", 8}, {"DELETE", 46}, {"DOWN", 40}, {"END", 35},   {"HOME", 36},
                                  {"LEFT", 37},     {"PGDN", 34},   {"PGUP", 33}, {"RIGHT", 39}, {"UP", 38},
                                  {"-", 189},       {"+", 187}};

std::string Parameters(const std::string& item, const std::vector<std::string>& parameters) {
  std::string out;
  for (std::size_t i = 0; i < item.size(); ++i) {
    if (item[i] == '%' && i + 1 < item.size() && std::isdigit(static_cast<unsigned char>(item[i + 1]))) {
      const std::size_t d = static_cast<std::size_t>(item[i + 1] - '0');
      if (d < parameters.size()) out += parameters[d];
      ++i;
      continue;
    }
    out += item[i];
  }
  return out;
}

}  // namespace

const char* GroupButtonName(int group) { return group >= 0 && group < kGroupCount ? kButtons[group] : ""; }

int KeyNameCode(const std::string& name) {
  for (const TKeyName& k : kKeyNames)
    if (name == k.name) return k.code;
  return 0;
}

TGroupText ParseGroupText(const std::string& line, const std::vector<std::string>& parameters) {
  TGroupText g;
  std::vector<std::string> items;
  std::size_t start = 0;
  for (std::size_t end = line.find(';'); end != std::string::npos; end = line.find(';', start)) {
    items.push_back(VBTrim(line.substr(start, end - start)));
    start = end + 1;
  }
  int row = 0;
  for (std::size_t i = 0; i < items.size() && g.Labels.size() < kMaxLabels; ++i) {
    std::string item = items[i];
    if (item.compare(0, 2, "\\n") == 0) {
      item.erase(0, std::min<std::size_t>(3, item.size()));
      row = 1;
    }
    item = Parameters(item, parameters);
    TGroupLabel label;
    label.Row = row;
    if (i == 0) {
      label.Text = item + ":";
      g.Labels.push_back(label);
      continue;
    }
    label.Text = item;
    std::vector<int> keys;
    const std::size_t amp = item.find('&');
    if (amp != std::string::npos && amp + 1 < item.size()) {
      keys.push_back(std::toupper(static_cast<unsigned char>(item[amp + 1])));
    } else if (amp == std::string::npos) {
      const std::string word = item.substr(0, item.find(' '));
      const std::size_t slash = word.find('/');
      for (const std::string& name :
           {word.substr(0, slash), slash == std::string::npos ? std::string() : word.substr(slash + 1)}) {
        if (name.empty()) continue;
        if (const int code = KeyNameCode(name)) keys.push_back(code);
      }
    }
    if (!keys.empty()) {
      label.KeyPosition = static_cast<int>(g.KeyCodes.size());
      label.KeyCount = static_cast<int>(keys.size());
      g.KeyCodes.insert(g.KeyCodes.end(), keys.begin(), keys.end());
    }
    g.Labels.push_back(label);
  }
  return g;
}

std::string QuotedLabel(const std::string& labelText, const std::string& text) {
  const std::size_t quote = labelText.find('"');
  if (quote == std::string::npos) return labelText;
  return labelText.substr(0, quote + 1) + text + "\"";
}

std::string FirstLabelWord(const std::string& labelText) {
  std::string word = labelText.substr(0, labelText.find(' '));
  const std::size_t amp = word.find('&');
  if (amp != std::string::npos) word.erase(amp, 1);
  return word;
}
