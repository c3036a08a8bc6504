#include "editor/importer/sourcetext.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <unordered_map>
#include <vector>

#include "engine/versions/fontcontrol.h"
#include "foundation/text/vb.h"
#include "platform/files.h"
#include "platform/rtfreader.h"

namespace importer {
namespace {

std::string Hex(unsigned value, int digits) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%0*X", digits, value);
  return buf;
}

std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  return out;
}

// The references the importer's pair table turns into text: the quotes, dashes, ellipsis and
// "approximately" by their decimal number, the bullet by its hexadecimal one.
std::optional<std::string> PairReference(char32_t cp) {
  switch (cp) {
    case 0x2011: case 0x2013: case 0x2014: case 0x2018: case 0x2019: case 0x201C: case 0x201D:
    case 0x2026: case 0x2248:
      return "&#" + std::to_string(static_cast<unsigned>(cp)) + ";";
    case 0x2022: return std::string("&#x2022;");
    default: return std::nullopt;
  }
}

// Where each character of the code page goes.
class TargetEncoder {
 public:
  explicit TargetEncoder(int codePage) : codePage_(codePage) {
    multiByte_ = codePage == 932 || codePage == 936 || codePage == 949 || codePage == 950 || codePage == 1361;
    if (multiByte_) return;
    bytes_.assign(0x10000, -1);
    for (int b = 0; b < 256; ++b) {
      const char c = static_cast<char>(b);
      const auto u = plat::CodePageToUtf8(std::string_view(&c, 1), codePage);
      std::size_t i = 0;
      char32_t cp;
      if (u && plat::NextUtf8(*u, i, cp) && i == u->size() && cp < 0x10000 && bytes_[cp] < 0) bytes_[cp] = b;
    }
  }

  // Appends the character in the code page; false when the code page lacks it.
  bool Put(char32_t cp, std::string& out) {
    if (cp < 0x80) {
      out += static_cast<char>(cp);
      return true;
    }
    if (!multiByte_) {
      if (cp >= 0x10000 || bytes_[cp] < 0) return false;
      out += static_cast<char>(bytes_[cp]);
      return true;
    }
    auto it = cache_.find(cp);
    if (it == cache_.end()) {
      std::string utf8;
      plat::AppendUtf8(cp, utf8);
      it = cache_.emplace(cp, plat::Utf8ToCodePage(utf8, codePage_)).first;
    }
    if (!it->second) return false;
    out += *it->second;
    return true;
  }

 private:
  int codePage_;
  bool multiByte_ = false;
  std::vector<short> bytes_;
  std::unordered_map<char32_t, std::optional<std::string>> cache_;
};

// Collects the decoded characters in the code page, with the problem lines they raise.
class Writer {
 public:
  Writer(int codePage, const std::string& fileName, TSourceText& out)
      : encoder_(codePage), codePage_(codePage), file_(fileName), out_(out) {}

  void Put(char32_t cp) {
    if (cp == '\n') ++line_;
    if (encoder_.Put(cp, text_)) return;
    if (auto pair = PairReference(cp)) {
      text_ += *pair;
      return;
    }
    // Below 256 the number is written with a leading zero: the importer would read a short
    // number as a byte of the Windows code page, a wrong letter in any other.
    const std::string ref = (cp < 256 ? "&#0" : "&#") + std::to_string(static_cast<unsigned>(cp)) + ";";
    text_ += ref;
    out_.Unmapped.insert(ref);
    if (!ReportedOnThisLine(cp)) return;
    if (++missing_ > kMaxCharacterReports) return;
    out_.Problems.push_back("Character not in code page " + std::to_string(codePage_) + ": U+" + Hex(cp, 4) + " in " +
                            file_ + " line " + std::to_string(line_));
  }

  // A byte that is not UTF-8 in a UTF-8 document: read as Windows-1252.
  void PutInvalidByte(unsigned char b) {
    if (ReportedOnThisLine(0x110000 + b) && ++invalid_ <= kMaxCharacterReports)
      out_.Problems.push_back("Invalid UTF-8 byte 0x" + Hex(b, 2) + " in " + file_ + " line " + std::to_string(line_));
    Put(plat::Cp1252Character(b));
  }

  void Finish() {
    if (missing_ > kMaxCharacterReports)
      out_.Problems.push_back("Characters not in code page " + std::to_string(codePage_) + ": " +
                              std::to_string(missing_ - kMaxCharacterReports) + " more in " + file_);
    if (invalid_ > kMaxCharacterReports)
      out_.Problems.push_back("Invalid UTF-8 bytes: " + std::to_string(invalid_ - kMaxCharacterReports) + " more in " +
                              file_);
  }

  std::string& text() { return text_; }

 private:
  // True the first time the character (an invalid byte above U+10FFFF) is met on this line.
  bool ReportedOnThisLine(char32_t key) {
    if (seenLine_ != line_) {
      seen_.clear();
      seenLine_ = line_;
    }
    return seen_.insert(key).second;
  }

  TargetEncoder encoder_;
  int codePage_;
  const std::string& file_;
  TSourceText& out_;
  std::string text_;
  long line_ = 1;
  int missing_ = 0, invalid_ = 0;
  long seenLine_ = 0;
  std::set<char32_t> seen_;  // of this line only: the file's lines are met in order
};

// CR LF and LF end a line; a lone CR stays in its line, as the importer's line rules expect.
void SplitSourceLines(std::string_view text, TStringList& lines) {
  lines.clear();
  // Counted first: a list that grows is copied as it grows, beside the text.
  lines.reserve(static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1);
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    const bool last = end == std::string::npos;
    if (last) end = text.size();
    std::size_t cut = end;
    if (!last && cut > start && text[cut - 1] == '\r') --cut;
    lines.emplace_back(text, start, cut - start);
    start = end + 1;
  }
}

void DecodeUtf8(std::string_view bytes, Writer& w) {
  for (std::size_t i = 0; i < bytes.size();) {
    char32_t cp;
    if (plat::NextUtf8(bytes, i, cp)) w.Put(cp);
    else w.PutInvalidByte(static_cast<unsigned char>(bytes[i++]));
  }
}

void DecodeUtf16(std::string_view bytes, bool bigEndian, Writer& w) {
  const auto unit = [&](std::size_t i) {
    const auto a = static_cast<unsigned char>(bytes[i]), b = static_cast<unsigned char>(bytes[i + 1]);
    return static_cast<char32_t>(bigEndian ? (a << 8 | b) : (b << 8 | a));
  };
  std::size_t i = 0;
  for (; i + 1 < bytes.size(); i += 2) {
    const char32_t u = unit(i);
    if (u >= 0xD800 && u <= 0xDBFF && i + 3 < bytes.size()) {
      const char32_t low = unit(i + 2);
      if (low >= 0xDC00 && low <= 0xDFFF) {
        w.Put(0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00));
        i += 2;
        continue;
      }
    }
    w.Put(u >= 0xD800 && u <= 0xDFFF ? 0xFFFD : u);  // a lone surrogate is no character
  }
  if (i < bytes.size()) w.Put(0xFFFD);  // an odd last byte
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f'; }

// The value after "name", blanks, "=" and blanks in the (lowered) text from `from`; quoted or
// up to a blank, ";", ">" or "/" (a quote ends it too).
std::optional<std::string> ValueAfter(const std::string& text, std::size_t from) {
  std::size_t i = from;
  while (i < text.size() && IsBlank(text[i])) ++i;
  if (i >= text.size() || text[i] != '=') return std::nullopt;
  ++i;
  while (i < text.size() && IsBlank(text[i])) ++i;
  char quote = 0;
  if (i < text.size() && (text[i] == '"' || text[i] == '\'')) quote = text[i++];
  const std::size_t start = i;
  while (i < text.size() && text[i] != quote && text[i] != '"' && text[i] != '\'' &&
         (quote || (!IsBlank(text[i]) && text[i] != ';' && text[i] != '>' && text[i] != '/')))
    ++i;
  std::string value = VBTrim(text.substr(start, i - start));
  if (value.empty()) return std::nullopt;
  return value;
}

struct Declaration {
  std::string label;
  long line = 1;
};

// The first encoding declaration among the window's tags: "<?xml ... encoding=", "<meta
// charset=" or a meta whose content names "charset=". Comments are passed over.
std::optional<Declaration> FindDeclaration(std::string_view bytes) {
  const std::string head = Lower(bytes.substr(0, std::min(bytes.size(), kDeclarationWindow)));
  for (std::size_t at = head.find('<'); at != std::string::npos; at = head.find('<', at + 1)) {
    if (head.compare(at, 4, "<!--") == 0) {
      const std::size_t end = head.find("-->", at + 4);
      if (end == std::string::npos) return std::nullopt;
      at = end + 2;
      continue;
    }
    std::optional<std::string> label;
    if (head.compare(at, 5, "<?xml") == 0 && at + 5 < head.size() && IsBlank(head[at + 5])) {
      const std::size_t end = std::min(head.find("?>", at), head.size());
      const std::string tag = head.substr(at, end - at);
      for (std::size_t k = tag.find("encoding"); k != std::string::npos && !label; k = tag.find("encoding", k + 1))
        if (IsBlank(tag[k - 1])) label = ValueAfter(tag, k + 8);
    } else if (head.compare(at, 5, "<meta") == 0 && at + 5 < head.size() && IsBlank(head[at + 5])) {
      const std::size_t end = std::min(head.find('>', at), head.size());
      const std::string tag = head.substr(at, end - at);
      const bool httpEquiv = tag.find("http-equiv") != std::string::npos;
      for (std::size_t k = tag.find("charset"); k != std::string::npos && !label; k = tag.find("charset", k + 1)) {
        const char before = tag[k - 1];
        // The attribute, or inside the content of an http-equiv meta ("text/html; charset=...").
        if (IsBlank(before) || (httpEquiv && (before == ';' || before == '"' || before == '\'')))
          label = ValueAfter(tag, k + 7);
      }
    }
    if (label) return Declaration{*label, 1 + static_cast<long>(std::count(head.begin(), head.begin() + at, '\n'))};
  }
  return std::nullopt;
}

bool IsValidUtf8WithHighByte(std::string_view bytes) {
  bool high = false;
  for (std::size_t i = 0; i < bytes.size();) {
    if (static_cast<unsigned char>(bytes[i]) >= 0x80) high = true;
    char32_t cp;
    if (!plat::NextUtf8(bytes, i, cp)) return false;
  }
  return high;
}

// The Windows code page a label names ("windows-1251", "cp1251", "x-cp1251"), 0 for others.
int LabelCodePage(const std::string& label) {
  for (const char* prefix : {"windows-", "x-cp", "cp"}) {
    const std::string p = prefix;
    if (label.compare(0, p.size(), p) != 0 || label.size() == p.size() || label.size() > p.size() + 5) continue;
    const std::string digits = label.substr(p.size());
    if (std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) return std::stoi(digits);
  }
  return 0;
}

bool IsCp1252Label(const std::string& label) {
  static const char* const kNames[] = {"windows-1252", "cp1252", "iso-8859-1", "latin1", "us-ascii", "ascii"};
  return std::any_of(std::begin(kNames), std::end(kNames), [&](const char* n) { return label == n; });
}

// The decoding; release is called once the bytes are no longer read, before the lines are made.
bool Decode(std::string_view bytes, int codePage, const std::string& fileName, TSourceText& out, std::string& failure,
            const std::function<void()>& release) {
  out = TSourceText{};
  failure.clear();
  Writer w(codePage, fileName, out);
  // Most characters take one byte in the code page: the text is not copied as it grows.
  w.text().reserve(bytes.size());
  const auto starts = [&](std::string_view mark) { return bytes.substr(0, mark.size()) == mark; };
  const auto passThrough = [&] {
    SplitSourceLines(bytes, out.Lines);
    return true;
  };
  if (starts("\xEF\xBB\xBF")) {
    out.Encoding = "UTF-8";
    DecodeUtf8(bytes.substr(3), w);
  } else if (starts("\xFF\xFE") || starts("\xFE\xFF")) {
    const bool big = bytes[0] == '\xFE';
    out.Encoding = big ? "UTF-16BE" : "UTF-16LE";
    DecodeUtf16(bytes.substr(2), big, w);
  } else {
    const std::optional<Declaration> declared = FindDeclaration(bytes);
    std::string label = declared ? declared->label : std::string();
    if (!declared) label = IsValidUtf8WithHighByte(bytes) ? "utf-8" : "windows-1252";
    // A declaration readable as ASCII is no UTF-16 document, whatever it says; browsers read it as UTF-8.
    if (label == "utf8" || label.compare(0, 6, "utf-16") == 0) label = "utf-8";
    if (IsCp1252Label(label)) label = "windows-1252";
    out.Encoding = label;
    if (label == "utf-8") {
      DecodeUtf8(bytes, w);
    } else if (label == "windows-1252") {
      if (codePage == 1252) return passThrough();
      for (char c : bytes) w.Put(plat::Cp1252Character(static_cast<unsigned char>(c)));
    } else if (LabelCodePage(label) == codePage) {
      return passThrough();
    } else {
      const std::optional<std::string> utf8 = plat::DecodeToUtf8(bytes, label);
      if (!utf8) {
        failure = "Unknown character encoding: " + label + " in " + fileName + " line " + std::to_string(declared->line);
        out.Encoding.clear();
        return false;
      }
      DecodeUtf8(*utf8, w);
    }
  }
  w.Finish();
  release();
  SplitSourceLines(w.text(), out.Lines);
  return true;
}

}  // namespace

bool DecodeSourceText(std::string_view bytes, int codePage, const std::string& fileName, TSourceText& out,
                      std::string& failure) {
  return Decode(bytes, codePage, fileName, out, failure, [] {});
}

TLoadResult LoadSourceText(const std::string& path, int codePage, TSourceText& out, std::string& failure) {
  out = TSourceText{};
  failure.clear();
  const std::string resolved = plat::ResolvePath(path);
  struct stat st;
  if (resolved.empty() || ::stat(resolved.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return TLoadResult::NotOpened;
  if (static_cast<std::uintmax_t>(st.st_size) > kMaxSourceBytes) return TLoadResult::TooLarge;
  std::ifstream in(resolved, std::ios::binary);
  if (!in) return TLoadResult::NotOpened;
  std::string bytes(static_cast<std::size_t>(st.st_size), '\0');
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  bytes.resize(static_cast<std::size_t>(in.gcount()));
  // The file may have grown since it was measured: only what was measured is read. The bytes go
  // once decoded, before the lines are made.
  return Decode(bytes, codePage, path, out, failure, [&bytes] { std::string().swap(bytes); })
             ? TLoadResult::Loaded
             : TLoadResult::UnknownEncoding;
}

int VersionCodePage(TNotePtr version) {
  const TFontControl* record = GetTranslateTable(5, version, 1);
  const int codePage = plat::rtf::CharsetCodePage(record->FontCharSet);
  return codePage == 0 ? 1252 : codePage;
}

}  // namespace importer
