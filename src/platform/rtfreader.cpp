#include "platform/rtfreader.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <map>
#include <mutex>
#include <optional>

#include "platform/files.h"

namespace plat::rtf {
namespace {

constexpr long kParamLimit = 1L << 30;
constexpr std::size_t kWordLimit = 32;
constexpr char16_t kReplacement = 0xFFFD;

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  return (std::tolower(static_cast<unsigned char>(c)) - 'a') + 10;
}

bool IsDoubleByte(int codePage) {
  return codePage == 932 || codePage == 936 || codePage == 949 || codePage == 950 || codePage == 1361;
}

// UTF-8 to UTF-16 for the BMP; anything else (and invalid input) becomes the replacement.
void AppendUtf8(std::string_view utf8, std::u16string& out) {
  for (std::size_t i = 0; i < utf8.size();) {
    const auto c = static_cast<unsigned char>(utf8[i]);
    char32_t cp = kReplacement;
    std::size_t n = 1;
    if (c < 0x80) {
      cp = c;
    } else if ((c & 0xE0) == 0xC0 && i + 1 < utf8.size()) {
      cp = ((c & 0x1F) << 6) | (utf8[i + 1] & 0x3F);
      n = 2;
    } else if ((c & 0xF0) == 0xE0 && i + 2 < utf8.size()) {
      cp = ((c & 0x0F) << 12) | ((utf8[i + 1] & 0x3F) << 6) | (utf8[i + 2] & 0x3F);
      n = 3;
    } else if ((c & 0xF8) == 0xF0) {
      n = 4;
    }
    if (cp > 0xFFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = kReplacement;
    out += static_cast<char16_t>(cp);
    i += n;
  }
}

// One table per single-byte code page: byte -> character (replacement where undefined).
const std::array<char16_t, 256>& ByteTable(int codePage) {
  static std::mutex mutex;
  static std::map<int, std::array<char16_t, 256>> tables;
  std::lock_guard<std::mutex> lock(mutex);
  auto it = tables.find(codePage);
  if (it != tables.end()) return it->second;
  std::array<char16_t, 256> table{};
  for (int b = 0; b < 256; ++b) {
    if (b < 0x80) {
      table[b] = static_cast<char16_t>(b);
      continue;
    }
    const auto utf8 = CodePageToUtf8(std::string(1, static_cast<char>(b)), codePage);
    std::u16string one;
    if (utf8) AppendUtf8(*utf8, one);
    table[b] = one.size() == 1 ? one[0] : kReplacement;
  }
  return tables.emplace(codePage, table).first->second;
}

void DecodeBytes(std::string_view bytes, int charset, std::u16string& out) {
  const int codePage = CharsetCodePage(charset);
  if (codePage == 0) {  // symbol set: the private-use glyph row; the box falls back to U+00xx
    for (char c : bytes) out += static_cast<char16_t>(0xF000 + static_cast<unsigned char>(c));
    return;
  }
  if (IsDoubleByte(codePage)) {
    if (const auto utf8 = CodePageToUtf8(bytes, codePage)) {
      AppendUtf8(*utf8, out);
      return;
    }
    for (char c : bytes) out += static_cast<unsigned char>(c) < 0x80 ? static_cast<char16_t>(c) : kReplacement;
    return;
  }
  const auto& table = ByteTable(codePage);
  for (char c : bytes) out += table[static_cast<unsigned char>(c)];
}

enum class Dest { Text, FontTable, ColourTable, Skip };

struct State {
  CharFormat cf;
  ParaFormat pf;
  Dest dest = Dest::Text;
};

bool IsSkippedDestination(std::string_view word) {
  static constexpr std::string_view kWords[] = {
      "pict",     "object",    "objdata",  "field",   "fldinst", "fldrslt", "stylesheet", "info",
      "header",   "headerl",   "headerr",  "headerf", "footer",  "footerl", "footerr",    "footerf",
      "footnote", "listtable", "listoverridetable", "filetbl", "revtbl", "rsidtbl", "generator",
      "xmlnstbl", "themedata", "colorschememapping", "datastore", "latentstyles", "bkmkstart",
      "bkmkend",  "annotation", "atnid",  "result",  "shp",     "shpinst", "nonshppict"};
  return std::find(std::begin(kWords), std::end(kWords), word) != std::end(kWords);
}

class Reader {
 public:
  Reader(std::string_view in, const Limits& limits) : in_(in), limits_(limits) {}

  Result Parse() {
    Result result;
    // The clipboard's document of several copies is one group of documents.
    std::size_t outer = 0;
    while (outer < in_.size() && in_[outer] == '{') ++outer;
    if (outer == 0 || in_.substr(outer - 1, 5) != "{\\rtf") {
      result.error = "not a rich-text stream";
      return result;
    }
    doc_.paragraphs.emplace_back();
    bool closed = false;
    while (pos_ < in_.size() && error_.empty()) {
      const char c = in_[pos_];
      if (closed) {  // after the document: only a stray closing brace matters
        ++pos_;
        if (c == '\\') ++pos_;
        else if (c == '{') ++after_;
        else if (c == '}' && --after_ < 0) error_ = "group closed below depth 0";
        continue;
      }
      if (c == '{') {
        ++pos_;
        Flush();
        if (static_cast<int>(stack_.size()) >= limits_.maxDepth) {
          error_ = "groups nested too deep";
          break;
        }
        stack_.push_back(state_);
        groupStart_ = true;
        continue;
      }
      if (c == '}') {
        ++pos_;
        Flush();
        EndFontEntry();
        if (stack_.size() == 1) {
          Finish(state_.pf);
          closed = true;
        }
        if (!stack_.empty()) {
          state_ = stack_.back();
          stack_.pop_back();
        }
        groupStart_ = false;
        continue;
      }
      if (c == '\\') {
        ControlWord();
        continue;
      }
      ++pos_;
      groupStart_ = false;
      starred_ = false;
      if (c == '\r' || c == '\n') continue;
      Byte(c);
    }
    Flush();
    if (!closed) Finish(state_.pf);
    if (!error_.empty()) {
      result.error = error_;
      return result;
    }
    result.ok = true;
    result.document = std::move(doc_);
    return result;
  }

 private:
  void Byte(char c) {
    switch (state_.dest) {
      case Dest::Skip:
        return;
      case Dest::ColourTable:
        if (c == ';') {
          if (doc_.colours.size() < limits_.maxTableEntries) doc_.colours.push_back(colour_);
          colour_ = Colour{};
        }
        return;
      case Dest::FontTable:
        if (c == ';') {
          EndFontEntry();
        } else if (fontOpen_ && font_.name.size() < 256) {
          font_.name += c;
        }
        return;
      case Dest::Text:
        if (pendingFormat_ != state_.cf) Flush();
        pendingFormat_ = state_.cf;
        pending_ += c;
        return;
    }
  }

  int FontCharset(int number) const {
    const Font* f = doc_.findFont(number);
    return f ? f->charset : 0;
  }

  void Flush() {
    if (pending_.empty()) return;
    std::u16string chars;
    DecodeBytes(pending_, FontCharset(pendingFormat_.font), chars);
    pending_.clear();
    Append(chars, pendingFormat_);
  }

  void Append(std::u16string_view chars, const CharFormat& format) {
    if (chars.empty() || doc_.truncated) return;  // everything past the cut is dropped
    if (length_ + chars.size() > limits_.maxLength) {
      doc_.truncated = true;
      chars = chars.substr(0, limits_.maxLength - std::min(length_, limits_.maxLength));
      if (chars.empty()) return;
    }
    length_ += chars.size();
    auto& runs = doc_.paragraphs.back().runs;
    if (runs.empty() || runs.back().format != format) runs.push_back(rtf::Run{format, {}});
    runs.back().text += chars;
  }

  void EndParagraph() {
    Flush();
    if (doc_.truncated) return;
    if (length_ + 2 > limits_.maxLength) {
      doc_.truncated = true;
      return;
    }
    length_ += 2;
    Paragraph& p = doc_.paragraphs.back();
    p.format = state_.pf;
    p.ended = true;
    doc_.paragraphs.emplace_back();
  }

  void Finish(const ParaFormat& format) {
    Flush();
    doc_.paragraphs.back().format = format;
  }

  void EndFontEntry() {
    if (!fontOpen_) return;
    fontOpen_ = false;
    auto& name = font_.name;
    const auto first = name.find_first_not_of(" \t\r\n");
    name = first == std::string::npos ? std::string() : name.substr(first, name.find_last_not_of(" \t\r\n") - first + 1);
    for (auto& f : doc_.fonts)
      if (f.number == font_.number) {
        f = font_;
        return;
      }
    if (doc_.fonts.size() < limits_.maxTableEntries) doc_.fonts.push_back(font_);
  }

  void ControlWord() {
    ++pos_;  // the backslash
    if (pos_ >= in_.size()) return;
    const char c = in_[pos_];
    const bool atGroupStart = groupStart_;
    groupStart_ = false;
    if (!std::isalpha(static_cast<unsigned char>(c))) {
      ++pos_;
      if (c == '\\' || c == '{' || c == '}') {
        if (state_.dest == Dest::Text) {
          // An escaped symbol is that ASCII character in every character set (a double-byte
          // code page may read the bare byte 5C as a currency sign).
          Flush();
          const char16_t ch = static_cast<char16_t>(c);
          Append(std::u16string_view(&ch, 1), state_.cf);
        } else {
          Byte(c);
        }
      } else if (c == '*') {
        starred_ = atGroupStart;
        groupStart_ = atGroupStart;  // the destination word follows
      } else if (c == '\'') {
        // A byte of the run's code page written as two hexadecimal digits: read as the byte
        // itself would be. Without both digits it stands for nothing.
        int value = 0, digits = 0;
        for (; digits < 2 && pos_ < in_.size() && std::isxdigit(static_cast<unsigned char>(in_[pos_])); ++digits, ++pos_)
          value = value * 16 + HexValue(in_[pos_]);
        if (digits == 2) Byte(static_cast<char>(value));
      }
      return;
    }
    std::string word;
    while (pos_ < in_.size() && std::isalpha(static_cast<unsigned char>(in_[pos_]))) {
      if (word.size() < kWordLimit) word += in_[pos_];
      ++pos_;
    }
    bool hasParam = false, negative = false;
    long param = 0;
    if (pos_ < in_.size() && in_[pos_] == '-' && pos_ + 1 < in_.size() &&
        std::isdigit(static_cast<unsigned char>(in_[pos_ + 1]))) {
      negative = true;
      ++pos_;
    }
    while (pos_ < in_.size() && std::isdigit(static_cast<unsigned char>(in_[pos_]))) {
      hasParam = true;
      param = std::min(kParamLimit, param * 10 + (in_[pos_] - '0'));
      ++pos_;
    }
    if (negative) param = -param;
    bool blank = false;
    if (pos_ < in_.size() && in_[pos_] == ' ') {
      blank = true;
      ++pos_;
    }
    const bool starred = starred_;
    starred_ = false;
    if (atGroupStart) {
      if (word == "fonttbl") {
        Flush();
        state_.dest = Dest::FontTable;
        return;
      }
      if (word == "colortbl") {
        Flush();
        // A later document's table stands for the colours from there on.
        doc_.colours.clear();
        state_.dest = Dest::ColourTable;
        return;
      }
      if (starred || IsSkippedDestination(word)) {
        Flush();
        state_.dest = Dest::Skip;
        return;
      }
    }
    if (state_.dest == Dest::Skip) return;
    if (state_.dest == Dest::ColourTable) {
      const auto v = static_cast<std::uint8_t>(std::clamp(param, 0L, 255L));
      if (word == "red") colour_.red = v;
      else if (word == "green") colour_.green = v;
      else if (word == "blue") colour_.blue = v;
      return;
    }
    if (state_.dest == Dest::FontTable) {
      const int v = static_cast<int>(param);
      if (word == "f") {
        EndFontEntry();
        font_ = Font{};
        font_.number = v;
        fontOpen_ = true;
      } else if (word == "fcharset") {
        font_.charset = v;
      } else if (word == "fprq") {
        font_.pitch = v;
      } else if (word == "froman" || word == "fswiss" || word == "fmodern" || word == "fscript" ||
                 word == "fdecor" || word == "fnil" || word == "ftech" || word == "fbidi") {
        font_.family = word;
      }
      return;
    }
    Text(word, hasParam, static_cast<int>(param), blank);
  }

  void Text(const std::string& word, bool hasParam, int param, bool blank) {
    const bool on = !hasParam || param != 0;
    CharFormat& cf = state_.cf;
    ParaFormat& pf = state_.pf;
    if (word == "par") {
      EndParagraph();
    } else if (word == "u") {
      Flush();
      int code = param < 0 ? param + 65536 : param;
      if (code < 0 || code > 0xFFFF || (code >= 0xD800 && code <= 0xDFFF)) code = kReplacement;
      const char16_t ch = static_cast<char16_t>(code);
      Append(std::u16string_view(&ch, 1), cf);
      // One fallback character follows: after the word's blank (the program writes two
      // blanks), or a byte escape standing right there.
      if (blank && pos_ < in_.size() && in_[pos_] != '\\' && in_[pos_] != '{' && in_[pos_] != '}')
        ++pos_;
      else if (pos_ + 3 < in_.size() && in_[pos_] == '\\' && in_[pos_ + 1] == '\'' &&
               std::isxdigit(static_cast<unsigned char>(in_[pos_ + 2])) &&
               std::isxdigit(static_cast<unsigned char>(in_[pos_ + 3])))
        pos_ += 4;
    } else if (word == "pard") {
      pf = ParaFormat{};
    } else if (word == "plain") {
      cf = CharFormat{};
    } else if (word == "f") {
      cf.font = param;
    } else if (word == "fs") {
      cf.size = hasParam ? std::clamp(param, 0, 3276) : 24;
    } else if (word == "cf") {
      cf.colour = std::max(param, 0);
    } else if (word == "b") {
      cf.bold = on;
    } else if (word == "i") {
      cf.italic = on;
    } else if (word == "ul") {
      cf.underline = on;
    } else if (word == "ulnone") {
      cf.underline = false;
    } else if (word == "li") {
      pf.leftIndent = param;
    } else if (word == "fi") {
      pf.firstIndent = param;
    } else if (word == "ri") {
      pf.rightIndent = param;
    } else if (word == "qc") {
      pf.align = Align::Centre;
    } else if (word == "qr") {
      pf.align = Align::Right;
    } else if (word == "ql") {
      pf.align = Align::Left;
    } else if (word == "sl") {
      pf.spacing = param;
    } else if (word == "slmult") {
      pf.lineMultiple = on;
    } else if (word == "page") {
      doc_.paragraphs.back().pageBreak = true;
    } else if (word == "margl") {
      doc_.marginLeft = param;
    } else if (word == "margt") {
      doc_.marginTop = param;
    } else if (word == "margr") {
      doc_.marginRight = param;
    } else if (word == "margb") {
      doc_.marginBottom = param;
    } else if (word == "cols") {
      doc_.columns = std::clamp(param, 1, 16);
    }
    // \rtf, \ansi and every other word: no effect.
  }

  std::string_view in_;
  Limits limits_;
  std::size_t pos_ = 0;
  std::vector<State> stack_;
  State state_;
  bool groupStart_ = false;
  bool starred_ = false;
  int after_ = 0;
  std::string error_;
  Document doc_;
  std::size_t length_ = 0;
  std::string pending_;
  CharFormat pendingFormat_;
  Colour colour_;
  Font font_;
  bool fontOpen_ = false;
};

}  // namespace

std::size_t Paragraph::length() const {
  std::size_t n = ended ? 2 : 0;
  for (const auto& r : runs) n += r.text.size();
  return n;
}

const Font* Document::findFont(int number) const {
  for (const auto& f : fonts)
    if (f.number == number) return &f;
  return nullptr;
}

std::u16string Document::text() const {
  std::u16string out;
  for (const auto& p : paragraphs) {
    for (const auto& r : p.runs) out += r.text;
    if (p.ended) out += u"\r\n";
  }
  return out;
}

std::size_t Document::length() const {
  std::size_t n = 0;
  for (const auto& p : paragraphs) n += p.length();
  return n;
}

Result Read(std::string_view rtf, const Limits& limits) {
  Reader reader(rtf, limits);
  Result result = reader.Parse();
  if (result.ok) {
    // The empty first entry of a colour table is the automatic colour.
    auto& colours = result.document.colours;
    if (!colours.empty() && colours[0] == Colour{}) colours[0].automatic = true;
  }
  return result;
}

int CharsetCodePage(int charset) {
  switch (charset) {
    case 2: return 0;
    case 128: return 932;
    case 129: return 949;
    case 130: return 1361;
    case 134: return 936;
    case 136: return 950;
    case 161: return 1253;
    case 162: return 1254;
    case 163: return 1258;
    case 177: return 1255;
    case 178: return 1256;
    case 186: return 1257;
    case 204: return 1251;
    case 222: return 874;
    case 238: return 1250;
    case 255: return 437;
    default: return 1252;
  }
}

std::string EscapeText(std::u16string_view text, int charset) {
  const int codePage = CharsetCodePage(charset);
  std::string out;
  for (char16_t ch : text) {
    int byte = -1;
    if (codePage == 0) {
      if (ch >= 0xF000 && ch <= 0xF0FF) byte = ch - 0xF000;
    } else if (ch < 0x80) {
      byte = ch;
    } else if (!IsDoubleByte(codePage)) {
      const auto& table = ByteTable(codePage);
      const auto it = std::find(table.begin() + 0x80, table.end(), ch);
      if (it != table.end()) byte = static_cast<int>(it - table.begin());
    }
    if (byte == '\r' || byte == '\n') byte = -1;  // the reader drops line ends between words
    if (byte < 0) {
      out += "\\u0" + std::to_string(static_cast<unsigned>(ch)) + "  ";
      continue;
    }
    if (byte == '\\' || byte == '{' || byte == '}') out += '\\';
    // Seven-bit text: a byte beyond ASCII as its hexadecimal escape.
    out += byte >= 0x80 ? SevenBit(std::string(1, static_cast<char>(byte))) : std::string(1, static_cast<char>(byte));
  }
  return out;
}

std::string SevenBit(std::string_view rtf) {
  static const char kHex[] = "0123456789abcdef";
  std::string out;
  out.reserve(rtf.size());
  for (char c : rtf) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x80) {
      out += c;
      continue;
    }
    out += "\\'";
    out += kHex[byte >> 4];
    out += kHex[byte & 15];
  }
  return out;
}

std::string Write(const Document& document) {
  std::string out = "{\\rtf\\ansi\r\n{\\colortbl;";
  for (std::size_t i = 0; i < document.colours.size(); ++i) {
    const Colour& c = document.colours[i];
    if (i == 0 && c.automatic) continue;
    out += "\\red" + std::to_string(c.red) + "\\green" + std::to_string(c.green) + "\\blue" + std::to_string(c.blue) + ";";
  }
  out += "}\r\n{\\fonttbl";
  for (const Font& f : document.fonts) {
    std::string name;
    for (char c : f.name)
      if (c != ';' && c != '{' && c != '}' && c != '\\') name += c;
    out += "\r\n{\\f" + std::to_string(f.number);
    if (!f.family.empty()) out += "\\" + f.family;
    out += "\\fcharset" + std::to_string(f.charset) + "\\fprq" + std::to_string(f.pitch) + " " + name + ";}";
  }
  out += "}\r\n";
  if (document.marginLeft || document.marginTop || document.marginRight || document.marginBottom)
    out += "\\margl" + std::to_string(document.marginLeft) + " \\margt" + std::to_string(document.marginTop) +
           " \\margr" + std::to_string(document.marginRight) + " \\margb" + std::to_string(document.marginBottom) +
           "\r\n";
  if (document.columns > 1) out += "\\cols" + std::to_string(document.columns) + "\r\n";
  for (const Paragraph& p : document.paragraphs) {
    const ParaFormat& f = p.format;
    out += "\\pard";
    if (f.leftIndent) out += "\\li" + std::to_string(f.leftIndent);
    if (f.firstIndent) out += "\\fi" + std::to_string(f.firstIndent);
    if (f.rightIndent) out += "\\ri" + std::to_string(f.rightIndent);
    if (f.align == Align::Centre) out += "\\qc";
    if (f.align == Align::Right) out += "\\qr";
    if (f.spacing) out += "\\sl" + std::to_string(f.spacing) + (f.lineMultiple ? "\\slmult1" : "");
    out += ' ';
    for (const Run& r : p.runs) {
      const CharFormat& c = r.format;
      out += "\\plain\\f" + std::to_string(c.font) + "\\fs" + std::to_string(c.size);
      if (c.bold) out += "\\b1";
      if (c.italic) out += "\\i1";
      if (c.underline) out += "\\ul1";
      if (c.colour) out += "\\cf" + std::to_string(c.colour);
      out += ' ';
      const Font* font = document.findFont(c.font);
      out += EscapeText(r.text, font ? font->charset : 0);
    }
    if (p.pageBreak) out += "\\page ";
    if (p.ended) out += "\\par\r\n";
  }
  out += "}";
  return out;
}

}  // namespace plat::rtf
