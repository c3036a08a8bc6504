#include "foundation/text/mailrtns.h"

#include "foundation/text/tools.h"
#include "foundation/text/vb.h"

namespace {

bool IsCode(char c) { return (c >= '1' && c <= '6') || (c >= 'a' && c <= 'j'); }

}  // namespace

void MailSoundex(const std::string& word, std::string& key) {
  const std::string w = Tools::FoldLower(VBTrim(word));
  if (w.empty()) {
    key = "0000";
    return;
  }
  static const std::string kFrom = "aehiouy bfpvcgjkqsxzdtlmnr0123456789";
  static const std::string kTo = "        111122222222334556abcdefghij";
  const std::string coded = Tools::Translate(w, kTo, kFrom);
  key = w.substr(0, 1);
  for (std::size_t i = 1; i < w.size() && key.size() < 4; ++i)
    if (w[i] != w[i - 1] && coded[i] != w[i] && IsCode(coded[i])) key += coded[i];
  key.resize(4, '0');
}

void PadL(const std::string& text, int width, std::string& result) {
  const std::size_t n = width > 0 ? static_cast<std::size_t>(width) : 0;
  result = text.size() < n ? std::string(n - text.size(), ' ') + text : text;
  result.resize(n);
}

void StringsToStr(const TStringList& strings, std::string& text) {
  text.clear();
  for (std::size_t i = 0; i < strings.size(); ++i) {
    std::string line = strings[i];
    for (char& c : line)
      if (c == '\\') c = '/';
    line = TrimBlanksRight(line);
    if (i > 0) text += '\\';
    text += line;
  }
}

void StrToStrings(const std::string& text, TStringList& strings, const std::string& separator) {
  const std::string t = VBTrim(text);
  if (t.empty() || separator.empty()) return;
  const std::string s = t + separator;
  std::size_t start = 0;
  for (std::size_t p = s.find(separator); p != std::string::npos; p = s.find(separator, start)) {
    strings.push_back(s.substr(start, p - start));
    start = p + separator.size();
  }
}
