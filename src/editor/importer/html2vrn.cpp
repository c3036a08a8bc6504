#include "editor/importer/html2vrn.h"

#include <algorithm>
#include <array>
#include <climits>
#include <deque>
#include <set>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "editor/autoformat/orphans.h"
#include "editor/autoformat/replacestrings.h"
#include "editor/importer/scriptfonts.h"
#include "editor/text/paragraph.h"
#include "editor/text/reflinks.h"
#include "engine/catalogue/vocabulary.h"
#include "engine/links/htcommon.h"
#include "engine/notes/noterich.h"
#include "engine/search/callsearch.h"
#include "engine/text/engstrings.h"
#include "editor/markup/markup.h"
#include "foundation/common.h"
#include "foundation/text/tools.h"
#include "foundation/text/vb.h"

namespace {


// ---- Tables ----

constexpr std::array<std::string_view, 87> kTags{
    "added", "attr", "astyle", "!", "a", "big", "blockquote", "b", "body", "br", "center", "citation", "comments",
    "deleted", "dir", "div", "div1", "div2", "div3", "div4", "div5", "div6", "div7", "electronicedinfo", "em", "font",
    "fn", "foreign", "generalinfo", "gr", "greek", "head", "h1", "h2", "h3", "h4", "h5", "h6", "heb", "hebrew", "html",
    "hr", "index", "img", "insertcontent", "insertindex", "i", "latin", "link", "ln", "meta", "name", "noscript",
    "note", "ol", "li", "object", "o:", "p", "pb", "poetry", "pre", "printsourceinfo", "script", "scripref",
    "scripture", "small", "spacer", "span", "spanstyle", "strong", "sub", "sup", "style", "table", "tbody", "td",
    "thml", "thml.body", "thml.head", "title", "tr", "u", "ul", "v:", "xml", "?xml"};

// Tag numbers (1-based positions in kTags) the interpreter acts on.
enum : int {
  tAdded = 1, tAttr, tAstyle, tBang, tA, tBig, tBlockquote, tB, tBody, tBr, tCenter, tCitation, tComments, tDeleted,
  tDir, tDiv, tDiv1, tDiv2, tDiv3, tDiv4, tDiv5, tDiv6, tDiv7, tElectronicEdInfo, tEm, tFont, tFn, tForeign,
  tGeneralInfo, tGr, tGreek, tHead, tH1, tH2, tH3, tH4, tH5, tH6, tHeb, tHebrew, tHtml, tHr, tIndex, tImg,
  tInsertContent, tInsertIndex, tI, tLatin, tLink, tLn, tMeta, tName, tNoScript, tNote, tOl, tLi, tObject, tO, tP,
  tPb, tPoetry, tPre, tPrintSourceInfo, tScript, tScripRef, tScripture, tSmall, tSpacer, tSpan, tSpanStyle, tStrong,
  tSub, tSup, tStyle, tTable, tTbody, tTd, tThml, tThmlBody, tThmlHead, tTitle, tTr, tU, tUl, tV, tXml, tQXml
};

enum TAttribute : int { aTitle, aClass, aFont, aId, aLang, aN, aPassage, aFace, aText, aDictionary };
constexpr std::array<std::string_view, 10> kAttributes{"title", "class", "font",    "id",   "lang",
                                                       "n",     "passage", "face", "text", "dictionary"};
// Values of these keep their case.
constexpr bool KeepsCase(int a) { return a == aTitle || a == aFont || a == aPassage || a == aText; }

enum : int { cContents = 1, cFootnote, cForeward, cIndexes, cTitlePage, cFootnoteNumber };
constexpr std::array<std::string_view, 6> kClassNames{"contents", "footnote", "foreward",
                                                      "indexes",  "titlepage", "footnotenumber"};

constexpr std::array<std::string_view, 9> kFonts{"VRNGrk", "VRNHeb",  "koine",    "gideon", "greek",
                                                 "greektl", "hebrew", "hebrewtl", "scholar"};
constexpr std::array<std::string_view, 3> kLanguages{"gr", "he", "la"};
enum : int { lNone = 0, lGreek = 1, lHebrew = 2, lLatin = 3 };

// "&iexcl;" to "&yuml;": bytes 0xA1 to 0xFF.
constexpr std::array<std::string_view, 95> kLatin1{
    "iexcl",  "cent",   "pound",  "curren", "yen",    "brvbar", "sect",   "uml",    "copy",   "ordf",   "laquo",
    "not",    "shy",    "reg",    "macr",   "deg",    "plusmn", "sup2",   "sup3",   "acute",  "micro",  "para",
    "middot", "cedil",  "sup1",   "ordm",   "raquo",  "frac14", "frac12", "frac34", "iquest", "Agrave", "Aacute",
    "Acirc",  "Atilde", "Auml",   "Aring",  "AElig",  "Ccedil", "Egrave", "Eacute", "Ecirc",  "Euml",   "Igrave",
    "Iacute", "Icirc",  "Iuml",   "ETH",    "Ntilde", "Ograve", "Oacute", "Ocirc",  "Otilde", "Ouml",   "times",
    "Oslash", "Ugrave", "Uacute", "Ucirc",  "Uuml",   "Yacute", "THORN",  "szlig",  "agrave", "aacute", "acirc",
    "atilde", "auml",   "aring",  "aelig",  "ccedil", "egrave", "eacute", "ecirc",  "euml",   "igrave", "iacute",
    "icirc",  "iuml",   "eth",    "ntilde", "ograve", "oacute", "ocirc",  "otilde", "ouml",   "divide", "oslash",
    "ugrave", "uacute", "ucirc",  "uuml",   "yacute", "thorn",  "yuml"};

struct TPair {
  std::string_view Entity, Replacement;
};
constexpr std::array<TPair, 35> kEntityPairs{{
    {"&quot;", "'"},          {"&laquo;", "`"},        {"&raquo;", "'"},        {"&lt;", "<"},
    {"&gt;", ">"},            {"&amp;", "&"},          {"&mdash;", "\x97"},     {"&ndash;", "\x96"},
    {"&lsquo;", "`"},         {"&rsquo;", "'"},        {"&ldquo;", "``"},       {"&rdquo;", "''"},
    {"&#x00A0;", " "},        {"&#x00BD;", "\x8F"},    {"&#x00E1;", "\xE1"},    {"&#x00E9;", "\xE9"},
    {"&#x00ED;", "\xED"},     {"&#x2013;", "-"},       {"&#x2014;", " -- "},    {"&#x2018;", "`"},
    {"&#x2019;", "'"},        {"&#x201C;", "``"},      {"&#x201D;", "''"},      {"&#x2022;", "\xB7"},
    {"&#x2026;", "..."},      {"&#8209;", "-"},        {"&#8211;", " - "},      {"&#8212;", " -- "},
    {"&#8216;", "`"},         {"&#8217;", "'"},        {"&#8220;", "``"},       {"&#8221;", "''"},
    {"&#8230;", "..."},       {"&#8776;", "\xB1="},    {"&nbsp;", " "},
}};

// No table entity is longer; a longer "&...;" run is an undefined entity without a look-up.
constexpr std::size_t kMaxEntityLength = 10;
// An undefined entity is listed with at most this many characters, and at most this many
// different ones are listed (an "&" with no ";" runs to the end of the text).
constexpr std::size_t kMaxListedEntity = 64, kMaxListedEntities = 1000;
constexpr int kStatusEvery = 1000;
constexpr int kWidth = 75;
constexpr char kLineMark = '\x7F';

constexpr std::array<std::string_view, 7> kOpenCodes{R"(\\)", R"(\@)", R"(\%)", "", R"(\$)", R"(\!)", " {"};
constexpr std::array<std::string_view, 7> kCloseCodes{R"(\\)", R"(\@)", R"(\%)", "", R"(\$)", R"(\!)", "}"};
enum : int { sBold, sItalics, sUnderline, sNormal, sLarge, sSmall, sBrace };

struct TooLong {
  int line;
};
// The indexes division: the rest of the document is not converted.
struct IndexesReached {};

// ---- Unit state ----

struct TUnit {
  TNotePtr Version = -1;
  std::set<std::string> UndefinedEntities, UndefinedTags;
  bool EntitiesCut = false;
  TStringList IndexLines, FootnoteLines;
  int LineNumber = 0;
  std::array<bool, 7> Active{}, Pending{};
  std::array<std::size_t, 7> Pos{};
  // When each slot opened: their codes open in that order and close in the reverse one, so a
  // style opened inside a link or footnote group stays inside its braces.
  std::array<unsigned long long, 7> Opened{};
  unsigned long long OpenCount = 0;
  int Language = lNone, Font = 0, SizeSlot = sNormal;
};
TUnit gUnit;

std::function<void(const std::string&)>& StatusSink() {
  static std::function<void(const std::string&)> sink;
  return sink;
}

void StatusLog(const std::string& text) {
  if (StatusSink()) StatusSink()(text);
}

int Saturated(long long v) { return static_cast<int>(std::clamp<long long>(v, INT_MIN / 2, INT_MAX / 2)); }

std::string AsciiLower(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

bool IsBlankOrMark(char c) { return c == ' ' || c == kLineMark; }

std::string TrimMarksRight(const std::string& s) {
  std::size_t end = s.size();
  while (end > 0 && (IsBlankOrMark(s[end - 1]) || static_cast<unsigned char>(s[end - 1]) <= ' ')) --end;
  return s.substr(0, end);
}
std::string TrimMarks(const std::string& s) {
  const std::string r = TrimMarksRight(s);
  std::size_t start = 0;
  while (start < r.size() && (IsBlankOrMark(r[start]) || static_cast<unsigned char>(r[start]) <= ' ')) ++start;
  return r.substr(start);
}

std::string FirstToken(const std::string& s) {
  const std::size_t start = s.find_first_not_of(' ');
  if (start == std::string::npos) return {};
  const std::size_t end = s.find(' ', start);
  return s.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

int TagNumber(const std::string& name) {
  static const std::unordered_map<std::string_view, int> map = [] {
    std::unordered_map<std::string_view, int> m;
    for (std::size_t k = 0; k < kTags.size(); ++k) m.emplace(kTags[k], static_cast<int>(k) + 1);
    return m;
  }();
  const auto it = map.find(name);
  return it == map.end() ? 0 : it->second;
}

// ---- Characters and entities ----

void AppendAnsiCharacter(std::string& out, unsigned char c) {
  switch (c) {
    case 26: return;
    case 0x85: out += "..."; return;
    case 0x91: out += '`'; return;
    case 0x92: out += '\''; return;
    case 0x93: out += "``"; return;
    case 0x94: out += "''"; return;
    case 0x97: out += "--"; return;
    default: out += static_cast<char>(c);
  }
}

std::string ReplaceAnsiCharacter(unsigned char c) {
  std::string out;
  AppendAnsiCharacter(out, c);
  return out;
}

void RecordEntity(const std::string& entity) {
  std::string name = entity.size() > kMaxListedEntity ? entity.substr(0, kMaxListedEntity) : entity;
  if (gUnit.UndefinedEntities.count(name)) return;
  if (gUnit.UndefinedEntities.size() >= kMaxListedEntities) {
    gUnit.EntitiesCut = true;
    return;
  }
  gUnit.UndefinedEntities.insert(std::move(name));
}

// The replacement of one entity; false when no table knows it.
bool LookUpEntity(const std::string& entity, std::string& out) {
  for (const TPair& p : kEntityPairs)
    if (entity == p.Entity) {
      out = p.Replacement;
      return true;
    }
  // A hexadecimal number may carry leading zeros ("&#x040;"); a long decimal one is the source
  // reader's mark of a character the code page lacks and stays.
  const bool hex = entity.size() > 3 && (entity[2] == 'x' || entity[2] == 'X');
  if ((entity.size() <= 6 || hex) && entity.size() >= 4 && entity.compare(0, 2, "&#") == 0 && entity.back() == ';') {
    std::string digits = entity.substr(2, entity.size() - 3);
    int base = 10;
    if (!digits.empty() && (digits[0] == 'x' || digits[0] == 'X')) {
      base = 16;
      digits.erase(0, 1);
    }
    if (digits.empty()) return false;
    int value = 0;
    for (char c : digits) {
      int d;
      if (c >= '0' && c <= '9') d = c - '0';
      else if (base == 16 && c >= 'a' && c <= 'f') d = c - 'a' + 10;
      else if (base == 16 && c >= 'A' && c <= 'F') d = c - 'A' + 10;
      else return false;
      value = std::min(value * base + d, 0x110000);
    }
    // A number no byte holds (and a NUL) is left for the reader to see; so are the control
    // characters but the three blanks of the markup (tab, line feed, carriage return), which
    // would otherwise end a line inside a line, and 0x7F, the line mark.
    if (value < 1 || value > 255 || value == kLineMark) return false;
    if (value == 9 || value == 10 || value == 13 || value == 0xA0) {
      out = " ";
      return true;
    }
    if (value < 32 && value != 26) return false;
    out = ReplaceAnsiCharacter(static_cast<unsigned char>(value));
    return true;
  }
  if (entity.size() >= 3 && entity.back() == ';') {
    const std::string_view name(entity.data() + 1, entity.size() - 2);
    for (std::size_t k = 0; k < kLatin1.size(); ++k)
      if (name == kLatin1[k]) {
        out = std::string(1, static_cast<char>(0xA1 + k));
        return true;
      }
  }
  return false;
}

// Entities replaced from the end of the text to its start: an entity runs from its "&" to the
// next ";" of the text as replaced so far. Built backwards into a new buffer, with the places
// of its ";" kept, so every "&" costs only its own entity.
std::string ReplaceMetaCharacters(const std::string& text) {
  if (text.find('&') == std::string::npos) return text;
  std::string rev;  // the text right of the scan position, reversed
  rev.reserve(text.size());
  std::vector<std::size_t> semis;  // positions in rev of ';', nearest to the scan last
  auto push = [&](char c) {
    if (c == ';') semis.push_back(rev.size());
    rev.push_back(c);
  };
  const std::size_t n = text.size();
  push(text[n - 1]);
  for (std::size_t i = n - 1; i-- > 0;) {
    const char c = text[i];
    if (c != '&') {
      push(c);
      continue;
    }
    const std::size_t tail = semis.empty() ? rev.size() : rev.size() - semis.back();
    if (tail + 1 > kMaxEntityLength) {
      std::string shown = "&";
      for (std::size_t k = 0; k < std::min(tail, kMaxListedEntity); ++k) shown.push_back(rev[rev.size() - 1 - k]);
      RecordEntity(shown);
      push('&');
      continue;
    }
    std::string entity = "&";
    for (std::size_t k = 0; k < tail; ++k) entity.push_back(rev[rev.size() - 1 - k]);
    std::string out;
    if (!LookUpEntity(entity, out)) {
      RecordEntity(entity);
      push('&');
      continue;
    }
    rev.resize(rev.size() - tail);
    while (!semis.empty() && semis.back() >= rev.size()) semis.pop_back();
    for (std::size_t k = out.size(); k-- > 0;) push(out[k]);
  }
  return std::string(rev.rbegin(), rev.rend());
}

// The next item of line from cursor on: a tag from "<" to ">", else a text run up to the
// next "<" (a "<" with no ">" after it is text).
std::string GetItem(std::string_view line, std::size_t& cursor) {
  std::size_t end;
  if (line[cursor] == '<') {
    const std::size_t close = line.find('>', cursor + 1);
    end = close != std::string_view::npos ? close + 1 : line.find('<', cursor + 1);
  } else {
    end = line.find('<', cursor);
  }
  if (end == std::string_view::npos) end = line.size();
  std::string item;
  item.reserve(end - cursor);
  for (std::size_t k = cursor; k < end; ++k) AppendAnsiCharacter(item, static_cast<unsigned char>(line[k]));
  cursor = end;
  if (item.find(". . .") != std::string::npos) item = ReplaceString(item, ". . .", "...");
  return item;
}

// ---- Attributes ----

// The value of an attribute: "=" read as a blank, quoted runs single tokens, the names at
// the odd places.
std::string ScanForKeyWord(const std::string& tagText, int attribute) {
  std::vector<std::string> tokens;
  std::size_t i = 0;
  const std::size_t n = tagText.size();
  auto sep = [](char c) { return c == ' ' || c == '=' || c == '\t' || c == '\r' || c == '\n'; };
  while (i < n) {
    while (i < n && sep(tagText[i])) ++i;
    if (i >= n) break;
    std::string token;
    if (tagText[i] == '"' || tagText[i] == '\'') {
      const char q = tagText[i++];
      const std::size_t close = tagText.find(q, i);
      const std::size_t stop = close == std::string::npos ? n : close;
      token = tagText.substr(i, stop - i);
      i = close == std::string::npos ? n : close + 1;
    } else {
      const std::size_t start = i;
      while (i < n && !sep(tagText[i])) ++i;
      token = tagText.substr(start, i - start);
    }
    tokens.push_back(std::move(token));
  }
  std::string value;
  bool found = false;
  for (std::size_t k = 0; k < tokens.size(); k += 2)
    if (AsciiLower(tokens[k]) == kAttributes[static_cast<std::size_t>(attribute)]) {
      if (k + 1 < tokens.size()) value = tokens[k + 1];
      found = true;
      break;
    }
  if (!KeepsCase(attribute)) value = Lower(ntVSN, gUnit.Version, value);
  if (attribute == aDictionary && found && value.empty()) value = "True";
  return value;
}

int GetModifier(const std::string& value) {
  for (std::size_t k = 0; k < kClassNames.size(); ++k)
    if (value == kClassNames[k]) return static_cast<int>(k) + 1;
  return 0;
}

int GetFont(const std::string& tagText, int attribute, TStringList& problems) {
  std::string name = ScanForKeyWord(tagText, attribute);
  name = name.substr(0, name.find('-'));
  name = name.substr(0, name.find(','));
  name = TrimBlanks(name);
  if (name.empty()) return 0;
  const std::string lowered = SysLower(name);
  for (std::size_t k = 0; k < kFonts.size(); ++k)
    if (lowered == SysLower(std::string(kFonts[k]))) return static_cast<int>(k) + 1;
  if (lowered != "arial") problems.push_back("Unknown Font: " + name);
  return 0;
}

int GetLanguage(const std::string& tagText) {
  const std::string lang = ScanForKeyWord(tagText, aLang);
  for (std::size_t k = 0; k < kLanguages.size(); ++k)
    if (lang == kLanguages[k]) return static_cast<int>(k) + 1;
  return lNone;
}

// ---- Styles ----

std::string GetFontCodes(bool closing) {
  std::array<std::size_t, 7> slots{};
  std::size_t n = 0;
  for (std::size_t k = 0; k < 7; ++k)
    if (gUnit.Active[k] && gUnit.Pending[k] && (closing ? gUnit.Pos[k] > 0 : gUnit.Pos[k] == 0)) slots[n++] = k;
  std::stable_sort(slots.begin(), slots.begin() + static_cast<std::ptrdiff_t>(n), [closing](std::size_t a, std::size_t b) {
    return closing ? gUnit.Opened[a] > gUnit.Opened[b] : gUnit.Opened[a] < gUnit.Opened[b];
  });
  std::string codes;
  for (std::size_t i = 0; i < n; ++i) {
    const std::size_t k = slots[i];
    if (closing) {
      codes += kCloseCodes[k];
      gUnit.Pos[k] = 0;
    } else {
      codes += kOpenCodes[k];
    }
  }
  return codes;
}

void SetState(std::string& para, int slot, std::string_view code, bool closing) {
  const auto k = static_cast<std::size_t>(slot);
  const bool plain = gUnit.Language == lNone || gUnit.Language == lLatin;
  if (!closing) {
    gUnit.Active[k] = gUnit.Pending[k] = plain;
    gUnit.Pos[k] = 0;
    gUnit.Opened[k] = ++gUnit.OpenCount;
    return;
  }
  if (plain && gUnit.Pos[k] > 0 && !code.empty()) {
    const std::size_t last = para.find_last_not_of(" \x7F");
    para.insert(last == std::string::npos ? 0 : last + 1, code);
  }
  gUnit.Active[k] = gUnit.Pending[k] = false;
  gUnit.Pos[k] = 0;
}

// ---- Before parsing ----

// The document as the interpreter reads it: every tag on a line of its own, each line ended by
// CR LF (the form the replacement list is applied to), all in one buffer. A list of strings
// would cost a string of its own for every tag and text run, many times their bytes.
using TDocument = std::string;

bool IsLineBreak(char c) { return c == '\r' || c == '\n'; }

// The next line of the document from pos on: a run of characters between line breaks, never
// empty (an empty line is no line of the document). False at the end.
bool NextLine(std::string_view doc, std::size_t& pos, std::string_view& line) {
  while (pos < doc.size() && IsLineBreak(doc[pos])) ++pos;
  if (pos >= doc.size()) return false;
  const std::size_t start = pos;
  while (pos < doc.size() && !IsLineBreak(doc[pos])) ++pos;
  line = doc.substr(start, pos - start);
  return true;
}

int CountLines(std::string_view doc) {
  long long count = 0;
  std::string_view line;
  for (std::size_t pos = 0; NextLine(doc, pos, line);) ++count;
  return Saturated(count);
}

// Conditional comments, from the last line up: each opening line pairs with the nearest
// closing line below it that is not yet paired, and both go with everything between them.
void DropConditionalComments(TDocument& doc) {
  struct TMarked {
    std::size_t start, end;  // the line, its line break included
    bool endif;
  };
  std::vector<TMarked> marked;
  std::string_view line;
  for (std::size_t pos = 0; NextLine(doc, pos, line);) {
    const auto start = static_cast<std::size_t>(line.data() - doc.data());
    const std::size_t trimmed = line.find_last_not_of(' ');
    const bool endif = trimmed != std::string_view::npos && line.substr(0, trimmed + 1) == "<![endif]-->";
    if (!endif && line.substr(0, 8) != "<!--[if ") continue;
    std::size_t end = pos;
    while (end < doc.size() && IsLineBreak(doc[end])) ++end;
    marked.push_back({start, end, endif});
  }
  if (marked.empty()) return;
  std::vector<std::pair<std::size_t, std::size_t>> dropped;
  std::vector<std::size_t> endifs;
  for (std::size_t i = marked.size(); i-- > 0;) {
    if (marked[i].endif) {
      endifs.push_back(marked[i].end);
    } else if (!endifs.empty()) {
      dropped.emplace_back(marked[i].start, endifs.back());
      endifs.pop_back();
    }
  }
  if (dropped.empty()) return;
  // Pairs nest or follow each other; found from the bottom up, so sorted by their start they
  // are kept or dropped in one pass.
  std::sort(dropped.begin(), dropped.end());
  std::size_t write = 0, read = 0;
  for (const auto& [from, to] : dropped) {
    if (to <= read) continue;  // inside a pair already dropped
    if (from > read) {
      std::copy(doc.begin() + static_cast<std::ptrdiff_t>(read), doc.begin() + static_cast<std::ptrdiff_t>(from),
                doc.begin() + static_cast<std::ptrdiff_t>(write));
      write += from - read;
    }
    read = std::max(read, to);
  }
  std::copy(doc.begin() + static_cast<std::ptrdiff_t>(read), doc.end(), doc.begin() + static_cast<std::ptrdiff_t>(write));
  write += doc.size() - read;
  doc.resize(write);
}

// The lines as one document, each tag on a line of its own, comments left out.
TDocument FormatCommands(const TStringList& lines) {
  StatusLog("Preparing HTML/XML");
  // Room for the most the document can take, so it is never copied while it grows: a "<" or
  // ">" adds at most a line break, and a line end at most two characters.
  std::size_t bytes = 2;
  for (const std::string& line : lines) {
    bytes += line.size() + 2;
    for (const char c : line)
      if (c == '<' || c == '>' || c == '\r') bytes += 2;
  }
  TDocument doc;
  doc.reserve(bytes);
  std::size_t lineStart = 0;  // where the line being written starts
  bool inTag = false;
  // An empty line is left out here, so the document never holds one.
  auto flush = [&] {
    if (doc.size() > lineStart) doc += "\r\n";
    lineStart = doc.size();
  };
  auto lineEnd = [&] {
    if (inTag) {
      doc.push_back(' ');
      return;
    }
    if (doc.size() == lineStart || doc.back() != ' ') doc.push_back(' ');
    doc.back() = kLineMark;
    doc.push_back(' ');
  };
  // A comment, from "<!--" to "-->" over any number of lines, is left out whole: the tags
  // and text inside it are not the document's.
  bool comment = false;
  int dashes = 0;
  for (const std::string& line : lines) {
    for (std::size_t i = 0; i < line.size(); ++i) {
      const char c = line[i];
      if (comment) {
        if (c == '>' && dashes >= 2) comment = false;
        dashes = c == '-' ? dashes + 1 : 0;
        continue;
      }
      switch (c) {
        case '\r': lineEnd(); break;
        case '\n': break;
        case '\xAD': break;
        case '<':
          if (!inTag && line.compare(i, 4, "<!--") == 0) {
            comment = true;
            dashes = 0;
            i += 3;
            break;
          }
          flush();
          doc.push_back('<');
          inTag = true;
          break;
        case '>':
          doc.push_back('>');
          flush();
          inTag = false;
          break;
        default: doc.push_back(c);
      }
    }
    dashes = 0;
    if (!comment) lineEnd();
  }
  flush();

  StatusLog("Deleting Blank Lines that are of zero length");
  std::replace(doc.begin(), doc.end(), '\xA0', ' ');
  DropConditionalComments(doc);
  return doc;
}

// ---- The module text ----

// Finished lines of the module text: their bytes end to end in blocks, their lengths apart. A
// string of its own for each line would cost more than the line for most lines.
class TLineStore {
 public:
  void Add(std::string_view line) {
    lengths_.push_back(line.size());
    marks_ += static_cast<std::size_t>(std::count(line.begin(), line.end(), kLineMark));
    while (!line.empty()) {
      if (blocks_.empty() || blocks_.back().size() == kBlock) {
        blocks_.emplace_back();
        blocks_.back().reserve(kBlock);
      }
      std::string& block = blocks_.back();
      const std::size_t n = std::min(line.size(), kBlock - block.size());
      block.append(line.data(), n);
      line.remove_prefix(n);
    }
  }
  std::size_t Lines() const { return lengths_.size(); }
  std::size_t Marks() const { return marks_; }
  bool LastEmpty() const { return !lengths_.empty() && lengths_.back() == 0; }
  // Hands each line over in order, giving back each block once it is read.
  template <class F>
  void Drain(F&& take) {
    std::size_t block = 0, at = 0;
    std::string line;
    while (!lengths_.empty()) {
      const std::size_t length = lengths_.front();
      lengths_.pop_front();
      line.clear();
      while (line.size() < length) {
        if (at == blocks_[block].size()) {
          std::string().swap(blocks_[block++]);
          at = 0;
        }
        const std::size_t n = std::min(length - line.size(), blocks_[block].size() - at);
        line.append(blocks_[block], at, n);
        at += n;
      }
      take(std::move(line));
      line = std::string();
    }
    blocks_.clear();
    marks_ = 0;
  }

 private:
  static constexpr std::size_t kBlock = 1u << 20;
  std::vector<std::string> blocks_;
  std::deque<std::size_t> lengths_;
  std::size_t marks_ = 0;
};

// ---- The interpreter ----

class THtml {
 public:
  THtml(const TDocument& doc, TLineStore& text, TStringList& problems) : doc_(doc), text_(text), problems_(problems) {}
  // The module text into text, its lines right-trimmed and runs of empty lines made one.
  void Run();

 private:
  const TDocument& doc_;
  TLineStore& text_;
  TStringList& problems_;
  std::array<int, 88> depth_{}, unmatched_{};
  bool skip_ = false, blockQuote_ = false, poetry_ = false, paragraphOpen_ = false, footnoteParagraph_ = false;
  bool thml_ = false, skipRegion_ = false, titlePage_ = false, numbering_ = false, thmlDictionary_ = false;
  bool scriptCodeOpen_ = false, wordDocument_ = false, footnoteDiv_ = false, footnoteNumberSpan_ = false;
  bool afterLink_ = false, upper_ = false;
  int level_ = 0, listItem_ = -1, page_ = 0, spanDepth_ = 0, redSpanDepth_ = -1, upperSpanDepth_ = -1;
  int footnoteDivDepth_ = 0, entryNumber_ = 0, lastLevel_ = 0;
  // Preformatted text: its open depth, and whether nothing of it was written yet (a line end
  // directly after its opening tag is no line of it).
  int pre_ = 0;
  bool preFresh_ = false;
  std::array<int, 7> counters_{};
  std::string para_, indent_, footnoteNumber_;
  // The lines written and not yet settled into text_: the last one stays while the document
  // is read, for the paragraph end looks at it.
  TStringList output_;
  TBookNameReplacements replacements_;
  TNotePtr apocrypha_ = -1;
  int line_ = 0;  // the line being read, from 1

  void CheckLength(const std::string& text) const {
    if (text.size() > kMaxImportParagraph) throw TooLong{line_};
  }
  void Tag(const std::string& item);
  void Text(std::string item);
  void Boundary(bool closing, const std::string& attrs);
  void ParagraphEnd(bool blockQuote, bool poetry);
  void PreEnd();
  void PreTag(bool closing);
  void DoFootNotes();
  void DoLevel(const std::string& attrs);
  std::string FormatTitle(const std::string& attrs) const;
  void ScriptRun(int tag, bool closing, const std::string& attrs);
  void FontTag(bool closing, const std::string& attrs);
  void SpanTag(bool closing, const std::string& attrs);
  void Formatted(const std::string& text, const std::string& indent);
  void Settle(bool all);
};

void THtml::Settle(bool all) {
  const std::size_t n = all ? output_.size() : output_.size() - std::min<std::size_t>(output_.size(), 1);
  for (std::size_t k = 0; k < n; ++k) {
    std::string_view line = output_[k];
    const std::size_t end = line.find_last_not_of(' ');
    line = line.substr(0, end == std::string_view::npos ? 0 : end + 1);
    if (line.empty() && text_.LastEmpty()) continue;
    text_.Add(line);
  }
  output_.erase(output_.begin(), output_.begin() + static_cast<std::ptrdiff_t>(n));
}

void THtml::Run() {
  LoadBookNameReplacments(ntVSN, gUnit.Version, replacements_);
  apocrypha_ = GetAssociatedApocrypha();
  const int count = CountLines(doc_);
  bool ended = false;
  std::string_view line;
  std::size_t pos = 0;
  for (int i = 0; i < count && !ended && NextLine(doc_, pos, line); ++i) {
    line_ = i + 1;
    if (i % kStatusEvery == 0) StatusLog("Parsing Commands " + std::to_string(count) + "/" + std::to_string(line_));
    std::size_t cursor = 0;
    while (cursor < line.size()) {
      std::string item = GetItem(line, cursor);
      if (item.size() > 2 && item.front() == '<' && item.back() == '>') {
        try {
          Tag(item);
        } catch (const IndexesReached&) {
          ended = true;
          break;
        }
      } else {
        Text(std::move(item));
      }
      if (output_.size() > 1) Settle(false);
    }
  }
  // Text after the last paragraph end (a document without paragraph tags) is a paragraph too;
  // preformatted text left open ends with the document.
  if (pre_ > 0) {
    pre_ = 1;
    PreTag(true);
  }
  if (!TrimMarks(para_).empty()) ParagraphEnd(blockQuote_, poetry_);
  DoFootNotes();
  for (std::size_t k = 1; k <= kTags.size(); ++k)
    if (unmatched_[k] > 0)
      problems_.push_back("Unmatched Html/Xml Command: <" + std::string(kTags[k - 1]) + ">  Count=" +
                          std::to_string(unmatched_[k]));
  Settle(true);
}

void THtml::Text(std::string item) {
  if (skip_) return;
  item = ReplaceMetaCharacters(item);
  if (afterLink_) {
    for (char& c : item)
      if (c == '(' || c == ')' || c == '[' || c == ']') c = ' ';
    // The blank before the next element still parts the words ("the <code>time</code>").
    const bool blankAfter = !item.empty() && IsBlankOrMark(item.back());
    item = " " + TrimBlanks(item);
    if (blankAfter && item.size() > 1) item += ' ';
  }
  // Braces in the document's text are its own, not groups of the module's source: as groups
  // they would be shown as notes, and auto-format would move the text after them. A tab is
  // white space between words, as in the page, never a column in the module's lines.
  // Preformatted text keeps its tabs until its lines are laid out.
  for (char& c : item) {
    if (c == '{') c = '(';
    else if (c == '}') c = ')';
    else if (c == '\t' && pre_ == 0) c = ' ';
  }
  item = CheckLanguage(item, gUnit.Language, gUnit.Font, problems_);
  if (upper_) item = SysUpper(item);
  if (item.empty()) return;
  std::size_t lead = 0;
  while (lead < item.size() && IsBlankOrMark(item[lead])) ++lead;
  para_.append(item, 0, lead);
  if (lead < item.size()) {
    const std::string codes = GetFontCodes(false);
    // A group's opening brings its own blank: the blanks before it in the text go, but an
    // indentation at a line's start stays.
    if (!codes.empty() && codes.front() == ' ') {
      std::size_t end = para_.size();
      while (end > 0 && para_[end - 1] == ' ') --end;
      if (end > 0 && para_[end - 1] != kLineMark && end < para_.size()) para_.resize(end);
    }
    para_ += codes;
    para_.append(item, lead, std::string::npos);
    const std::size_t length = item.size() - lead;
    for (std::size_t k = 0; k < 7; ++k)
      if (gUnit.Pending[k]) gUnit.Pos[k] += length;
  }
  CheckLength(para_);
}

void THtml::Tag(const std::string& item) {
  afterLink_ = false;
  std::string text = TrimBlanks(ReplaceMetaCharacters(item.substr(1, item.size() - 2)));
  bool closing = false;
  if (!text.empty() && text.front() == '/') {
    closing = true;
    text = TrimBlanks(text.substr(1));
  }
  bool selfClosing = false;
  if (!text.empty() && text.back() == '/') {
    selfClosing = true;
    text = TrimBlanks(text.substr(0, text.size() - 1));
  }
  const std::size_t space = text.find_first_of(" \t");
  std::string name = AsciiLower(text.substr(0, space));
  const std::string attrs = space == std::string::npos ? std::string() : TrimBlanks(text.substr(space));
  int tag;
  if (!name.empty() && name[0] == '!') {
    tag = tBang;
  } else {
    name = name.substr(0, name.find('='));
    const std::size_t colon = name.find(':');
    if (colon != std::string::npos) name.resize(colon + 1);
    tag = TagNumber(name);
  }
  if (tag == tBang) return;
  if (tag > 0) {
    auto& d = depth_[static_cast<std::size_t>(tag)];
    if (closing) {
      if (d > 0) --d;
      else unmatched_[static_cast<std::size_t>(tag)] = Saturated(1LL + unmatched_[static_cast<std::size_t>(tag)]);
    } else if (!selfClosing) {
      d = Saturated(1LL + d);
    }
  }
  if (thml_ && skipRegion_ && tag != tDeleted && tag != tDiv) return;  // dropped as text while skipping
  const bool opening = !closing;

  switch (tag) {
    case 0:
      if (!skip_ && !name.empty()) gUnit.UndefinedTags.insert(name);
      // A header cell, a definition's term or its text, a caption: parted from the text before
      // it as a table's cell is, not glued to it.
      if (opening && (name == "th" || name == "dt" || name == "dd" || name == "caption") && !para_.empty() &&
          !IsBlankOrMark(para_.back()))
        para_ += ' ';
      break;
    case tAdded: case tAttr: case tComments: case tElectronicEdInfo: case tGeneralInfo: case tNoScript:
    case tPrintSourceInfo: case tScript: case tSpanStyle: case tStyle: case tXml:
      skip_ = opening;
      break;
    case tA: case tSub: case tSup:
      if (opening) {
        SetState(para_, sBrace, "", false);
        if (tag != tSub) afterLink_ = true;
      } else {
        SetState(para_, sBrace, "} ", true);
      }
      gUnit.Pending[sBold] = false;
      break;
    case tBig: SetState(para_, sLarge, kCloseCodes[sLarge], closing); break;
    case tB: case tStrong: SetState(para_, sBold, kCloseCodes[sBold], closing); break;
    case tEm: case tI: case tScripture: SetState(para_, sItalics, kCloseCodes[sItalics], closing); break;
    case tU: SetState(para_, sUnderline, kCloseCodes[sUnderline], closing); break;
    case tSmall: SetState(para_, sSmall, kCloseCodes[sSmall], closing); break;
    case tBlockquote: case tCitation: blockQuote_ = opening; break;
    case tBody: case tTbody:
      if (closing && paragraphOpen_) ParagraphEnd(blockQuote_, poetry_);
      break;
    case tBr: case tCenter: case tP: Boundary(closing, attrs); break;
    // A table's rows are lines of their own and its cells are parted by a blank.
    case tTr: Boundary(closing, attrs); break;
    case tTd:
      if (opening && !para_.empty() && !IsBlankOrMark(para_.back())) para_ += ' ';
      break;
    case tH1: case tH2: case tH3: case tH4: case tH5: case tH6:
      if (!thml_ || titlePage_) Boundary(closing, attrs);
      else skip_ = opening;
      break;
    case tOl:
      if (closing) {
        listItem_ = -1;
      } else {
        listItem_ = 0;
        Boundary(false, attrs);
      }
      break;
    case tLi:
      if (closing) {
        ParagraphEnd(false, poetry_);
      } else if (listItem_ >= 0) {
        listItem_ = Saturated(1LL + listItem_);
        para_ += std::to_string(listItem_) + ". ";
      }
      break;
    case tPoetry: case tUl:
      ParagraphEnd(blockQuote_, poetry_);
      para_ = opening ? R"(\=)" : R"(\+)";
      poetry_ = opening;
      ParagraphEnd(blockQuote_, poetry_);
      break;
    case tDir: indent_ = opening ? "   " : ""; break;
    case tPre: PreTag(closing); break;
    case tDeleted:
      if (thml_) skip_ = skipRegion_ = opening;
      break;
    case tDiv:
      if (thml_) {
        skip_ = skipRegion_ = opening;
      } else if (opening && !footnoteDiv_ && GetModifier(ScanForKeyWord(attrs, aClass)) == cFootnote) {
        footnoteDiv_ = true;
        footnoteDivDepth_ = depth_[tDiv];
      } else if (closing && footnoteDiv_ && depth_[tDiv] < footnoteDivDepth_) {
        const std::string note = "{" + footnoteNumber_ + "} " + TrimBlanks(para_);
        CheckLength(note);
        gUnit.FootnoteLines.push_back(note);
        para_.clear();
        footnoteDiv_ = false;
      }
      break;
    case tDiv1:
      thml_ = true;
      level_ = 0;
      if (closing) {
        titlePage_ = false;
        if (!TrimMarks(para_).empty()) Boundary(true, attrs);
      } else {
        DoFootNotes();
        numbering_ = !thmlDictionary_;
        const int kind = GetModifier(ScanForKeyWord(attrs, aId));
        if (kind == cTitlePage) {
          titlePage_ = true;
          numbering_ = false;
        } else if (kind == cForeward) {
          numbering_ = false;
        }
        if (kind == cIndexes) throw IndexesReached{};
        if (kind != cContents) DoLevel(attrs);
      }
      break;
    case tDiv2: case tDiv3: case tDiv4: case tDiv5: case tDiv6: case tDiv7:
      level_ = tag - tDiv1;
      if (opening) {
        DoFootNotes();
        DoLevel(attrs);
      } else if (!TrimMarks(para_).empty()) {
        Boundary(true, attrs);
      }
      break;
    case tFn:
      if (opening) {
        std::string id = ScanForKeyWord(attrs, aId);
        for (char& c : id)
          if (c == '[' || c == ']') c = ' ';
        id = TrimBlanks(id);
        para_ = TrimBlanksRight(para_) + " {" + id + "}";
        const std::string note = "{" + id + "} " + ScanForKeyWord(attrs, aText);
        CheckLength(note);
        gUnit.FootnoteLines.push_back(note);
      }
      break;
    case tNote: para_ += opening ? "{" : "}"; break;
    case tFont: FontTag(closing, attrs); break;
    case tForeign: {
      const std::string lang = ScanForKeyWord(attrs, aLang);
      ScriptRun(lang == "gr" ? tGr : lang == "he" ? tHeb : tLatin, closing, attrs);
      break;
    }
    case tGr: case tGreek: case tHeb: case tHebrew: case tLatin: ScriptRun(tag, closing, attrs); break;
    case tLn:
      if (opening) {
        const std::string value = ScanForKeyWord(attrs, aId);
        std::int32_t number = 0;
        gUnit.LineNumber = Saturated(1LL + gUnit.LineNumber);
        if (!ReadInt32(TrimBlanks(value), number)) {
          problems_.push_back("Invalid Ordix Number. <" + value + ">");
          number = 0;
        } else if (number != gUnit.LineNumber && number != 0 && gUnit.LineNumber != 1) {
          problems_.push_back("Sequence Error in Ordix Numbers. <" + value + ">");
        }
        gUnit.LineNumber = Saturated(number);
        if (gUnit.LineNumber != 0)
          para_ = TrimBlanksRight(para_) + " " + R"(\!\@()" + std::to_string(gUnit.LineNumber) + R"()\@\!)";
      }
      break;
    case tPb:
      if (opening) {
        std::string number = TrimBlanks(ScanForKeyWord(attrs, aN));
        if (number.empty()) number = std::to_string(Saturated(1LL + page_));
        std::int32_t value = 0;
        page_ = ReadInt32(number, value) ? Saturated(value) : -1;
        para_ += " " R"(\!\@[p)" + number + R"(]\@\!)" " ";
      }
      break;
    case tMeta:
      if (AsciiLower(attrs).find("microsoft word") != std::string::npos) wordDocument_ = true;
      break;
    case tScripRef:
      if (opening) {
        const std::string passage = ScanForKeyWord(attrs, aPassage);
        std::string link = FormatPassage(passage, gUnit.Version, apocrypha_, replacements_);
        if (link.empty()) link = passage + "???";
        para_ += R"( {\\)" + link + R"(\\} )";
      }
      skip_ = opening && !selfClosing;
      break;
    case tSpan: SpanTag(closing, attrs); break;
    case tThml:
      thml_ = true;
      thmlDictionary_ = AsciiLower(ScanForKeyWord(attrs, aDictionary)) == "true";
      break;
    case tTitle: para_.clear(); break;
    default: break;
  }
  CheckLength(para_);
}

void THtml::ScriptRun(int tag, bool closing, const std::string& attrs) {
  const bool greek = tag == tGr || tag == tGreek, hebrew = tag == tHeb || tag == tHebrew;
  if (tag == tLatin) {
    gUnit.Language = closing ? lNone : lLatin;
    para_ += R"(\;)";
    return;
  }
  para_ += greek ? R"(\~)" : R"(\^)";
  if (closing) {
    gUnit.Language = lNone;
    gUnit.Font = 0;
    return;
  }
  gUnit.Language = greek ? lGreek : lHebrew;
  int font = GetFont(attrs, aFont, problems_);
  if (font == 0) {
    const int lang = GetLanguage(attrs);
    font = lang == lGreek ? kFontKoine : lang == lHebrew ? kFontGideon : greek ? kFontVRNGrk : kFontVRNHeb;
  }
  const std::string line = std::to_string(line_);
  if (greek && font != kFontVRNGrk && font != kFontKoine) {
    problems_.push_back("Invalid Greek Font, Default VrnGrk font used. <" + std::string(kFonts[font - 1]) +
                        "> for line " + line);
    font = kFontVRNGrk;
  } else if (hebrew && font != kFontVRNHeb && font != kFontGideon) {
    problems_.push_back("Invalid Hebrew Font, Default VrnHeb font used. <" + std::string(kFonts[font - 1]) +
                        "> for line " + line);
    font = kFontVRNHeb;
  }
  gUnit.Font = font;
}

void THtml::FontTag(bool closing, const std::string& attrs) {
  int size = sNormal;
  if (!closing) {
    const int font = GetFont(attrs, aFace, problems_);
    if (font != 0) {
      gUnit.Font = font;
      switch (font) {
        case kFontVRNHeb: case kFontGideon: case kFontHebrew:
          gUnit.Language = lHebrew;
          para_ += R"(\^)";
          break;
        case kFontGreekTl: case kFontHebrewTl: case kFontScholar:
          gUnit.Language = lNone;
          para_ += R"(\@)";
          break;
        default:
          gUnit.Language = lGreek;
          para_ += R"(\~)";
      }
      scriptCodeOpen_ = true;
    }
    if (attrs.compare(0, 5, "size=") == 0 && attrs.size() > 5) {
      const char c = attrs[5];
      if (wordDocument_) size = c == '1' ? sSmall : (c >= '4' && c <= '6') ? sLarge : sNormal;
      else size = c == '+' ? sLarge : (c == '-' || c == '2') ? sSmall : (c >= '4' && c <= '6') ? sLarge : sNormal;
    }
  } else {
    if (scriptCodeOpen_) {
      switch (gUnit.Font) {
        case kFontVRNHeb: case kFontGideon: case kFontHebrew: para_ += R"(\^)"; break;
        case kFontGreekTl: case kFontHebrewTl: case kFontScholar: para_ += R"(\@)"; break;
        default: para_ += R"(\~)";
      }
      gUnit.Font = 0;
      gUnit.Language = lNone;
      scriptCodeOpen_ = false;
    }
    size = gUnit.SizeSlot;
  }
  gUnit.Active[sLarge] = gUnit.Active[sSmall] = gUnit.Active[sNormal] = false;
  gUnit.SizeSlot = size;
  SetState(para_, size, kCloseCodes[static_cast<std::size_t>(size)], closing);
}

void THtml::SpanTag(bool closing, const std::string& attrs) {
  const std::string lowered = AsciiLower(attrs);
  if (!closing) {
    spanDepth_ = Saturated(1LL + spanDepth_);
    if (lowered.find("color:red") != std::string::npos && redSpanDepth_ < 0) {
      SetState(para_, sUnderline, kCloseCodes[sUnderline], false);
      redSpanDepth_ = spanDepth_;
    }
    if (lowered.find("uppercase") != std::string::npos && upperSpanDepth_ < 0) {
      upperSpanDepth_ = spanDepth_;
      upper_ = true;
    }
    if (GetModifier(ScanForKeyWord(attrs, aClass)) == cFootnoteNumber) {
      footnoteNumberSpan_ = true;
      para_.clear();
    }
  } else {
    if (spanDepth_ == redSpanDepth_) {
      SetState(para_, sUnderline, kCloseCodes[sUnderline], true);
      redSpanDepth_ = -1;
    }
    if (spanDepth_ == upperSpanDepth_) {
      upperSpanDepth_ = -1;
      upper_ = false;
    }
    if (footnoteNumberSpan_) {
      std::string number = para_;
      for (char& c : number)
        if (c == '.' || c == '[' || c == ']') c = ' ';
      footnoteNumber_ = TrimMarks(number);
      para_.clear();
      footnoteNumberSpan_ = false;
    }
    if (spanDepth_ > 0) --spanDepth_;
  }
  skip_ = false;
}

void THtml::Boundary(bool closing, const std::string& attrs) {
  if (closing) {
    if (!footnoteParagraph_) ParagraphEnd(blockQuote_, poetry_);
    footnoteParagraph_ = false;
    return;
  }
  if (GetModifier(ScanForKeyWord(attrs, aClass)) == cFootnote) {
    footnoteParagraph_ = true;
    return;
  }
  if (paragraphOpen_) ParagraphEnd(blockQuote_, poetry_);
  else paragraphOpen_ = true;
  if (blockQuote_) {
    para_ = "   ``" + TrimMarks(para_) + GetFontCodes(true);
    indent_.clear();
  } else {
    para_ = indent_ + para_ + GetFontCodes(true);
  }
}

void THtml::Formatted(const std::string& text, const std::string& indent) {
  std::string error;
  if (!FormatParagraph(text, indent, output_, static_cast<int>(output_.size()), error, kWidth, gUnit.Version, 1,
                       ntVSN, gUnit.Version, 0))
    problems_.push_back("~Unmatched Format codes: " + error);
}

void THtml::ParagraphEnd(bool blockQuote, bool poetry) {
  if (pre_ > 0) {
    PreEnd();
    return;
  }
  std::string& para = para_;
  CheckLength(para);
  // 1
  if (blockQuote && !TrimMarks(para).empty()) para = TrimMarksRight(para) + "''";
  para += GetFontCodes(true);
  // 2
  if (para.find("---") != std::string::npos && para.find("----") == std::string::npos)
    para = ReplaceString(para, "---", "--");
  para = ReplaceString(para, " '", " `");
  para = ReplaceString(para, "{ ", " {");
  para = ReplaceString(para, "{(", " {");
  para = ReplaceString(para, ")}", "} ");
  para = ReplaceString(para, "  {", " {");
  para = ReplaceString(para, "}  ", "} ");
  para = TrimMarksRight(para);
  // 3
  if (TrimMarks(para).empty()) {
    para.clear();
    return;
  }
  if (para.compare(0, 2, R"(\&)") != 0 && !output_.empty() && !output_.back().empty()) output_.emplace_back();
  // 4
  {
    const std::string first = FirstToken(para);
    std::int32_t n = 0;
    if (first.size() >= 2 && first.back() == '.' && ReadInt32(first.substr(0, first.size() - 1), n)) {
      para = TrimMarks(para);
      para = R"(\!\@)" + first + R"(\@\!)" + para.substr(first.size());
    }
  }
  // 5
  std::string indent;
  const std::string first = FirstToken(para);
  if (IsBlockQuoteParagraph(para)) {
    para = "   " + TrimMarks(para);
    indent = std::string(5, ' ');
  } else if (!first.empty() && NoteHangingIndentCheck(first)) {
    const std::size_t p = para.find(first);
    indent = std::string(p + first.size(), ' ');
  } else if (!first.empty() && IsFootNote(first, ntVSN, gUnit.Version)) {
    indent = "   ";
    para = TrimMarks(para);
    const std::string rest = TrimMarks(para.substr(first.size()));
    if (para.find(R"(\!)") == std::string::npos && !rest.empty()) para = first + " " + R"(\!)" + rest + R"(\!)";
  } else {
    para = TrimMarks(para);
  }
  // 6
  if (poetry) {
    std::string linked = HyperTextVerses(para, gUnit.Version, ntVSN, gUnit.Version, 0);
    std::size_t start = 0;
    for (;;) {
      const std::size_t mark = linked.find(kLineMark, start);
      output_.push_back(linked.substr(start, mark == std::string::npos ? std::string::npos : mark - start));
      if (mark == std::string::npos) break;
      // The blank the source's line end left after its mark goes with it.
      start = mark + 1 < linked.size() && linked[mark + 1] == ' ' ? mark + 2 : mark + 1;
    }
  } else {
    std::replace(para.begin(), para.end(), kLineMark, ' ');
    Formatted(para, indent);
  }
  // 7
  para.clear();
}

// A bold run of a code line that holds "#" and a digit would read as a link ("#define N 1"):
// each "#" of it is taken out of the bold, with the character before it, so that no closing code
// stands before a "#" either. The text stays as it is.
std::string UnlinkBoldRuns(const std::string& line) {
  std::vector<std::size_t> bold;  // where each bold code starts, by the scanning rule
  for (std::size_t i = 0; i + 1 < line.size(); ++i)
    if (line[i] == '\\') {
      if (line[i + 1] == '\\') bold.push_back(i);
      ++i;
    }
  std::string out;
  std::size_t from = 0;
  for (std::size_t k = 0; k + 1 < bold.size(); k += 2) {
    const std::size_t open = bold[k], close = bold[k + 1];
    const std::string_view run(line.data() + open + 2, close - open - 2);
    if (run.find('#') == std::string_view::npos || run.find_first_of("0123456789") == std::string_view::npos) continue;
    out.append(line, from, open - from);
    out += R"(\\)";
    bool plain = false;  // the last thing written is a plain character of the run
    for (std::size_t i = 0; i < run.size(); ++i) {
      const char c = run[i];
      if (c == '\\' && i + 1 < run.size()) {
        out.append(run.substr(i, 2));
        ++i;
        plain = false;
      } else if (c == '#' && out.size() >= 2 && out.compare(out.size() - 2, 2, R"(\\)") == 0) {
        out.insert(out.size() - 2, 1, '#');
        plain = false;
      } else if (c == '#' && plain) {
        const char before = out.back();
        out.back() = '\\';
        out += '\\';
        out += before;
        out += R"(#\\)";
        plain = false;
      } else {
        out += c;
        plain = true;
      }
    }
    // A run that ended with its "#" leaves an empty pair: it goes.
    if (out.size() >= 2 && out.compare(out.size() - 2, 2, R"(\\)") == 0) out.resize(out.size() - 2);
    else out += R"(\\)";
    from = close + 2;
  }
  if (from == 0) return line;
  out.append(line, from, std::string::npos);
  return out;
}

// Preformatted text is tabular text of the module: its own lines between "\-" and "\+" (or
// "\=" back in a list), never reflowed, linked or tidied.
void THtml::PreTag(bool closing) {
  if (!closing) {
    if (pre_ == 0) {
      ParagraphEnd(blockQuote_, poetry_);
      if (!output_.empty() && !output_.back().empty()) output_.emplace_back();
      output_.push_back(R"(\-)");
      preFresh_ = true;
    } else {
      PreEnd();
    }
    pre_ = Saturated(1LL + pre_);
    return;
  }
  if (pre_ == 0) return;
  PreEnd();
  if (--pre_ == 0) output_.push_back(poetry_ ? R"(\=)" : R"(\+)");
}

// The preformatted text read so far as lines, each as the page has it: its blanks, its tabs
// as blanks to the next column of eight, its marks where they stand. A style over several lines
// is closed at the end of each and opened again on the next, so every line pairs its codes.
// The lines go out as one, parted by line marks, for the module text's line keeping to part
// them: so an empty line of the text is kept as the page has it.
void THtml::PreEnd() {
  std::string text = para_ + GetFontCodes(true);
  para_.clear();
  CheckLength(text);
  std::vector<int> open;  // the toggles open, in the order they opened
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (bool first = true;; first = false) {
    const std::size_t mark = text.find(kLineMark, start);
    std::string_view seg(text.data() + start, (mark == std::string::npos ? text.size() : mark) - start);
    // The blank the source's line end left after its mark goes with it.
    if (!first && !seg.empty() && seg.front() == ' ') seg.remove_prefix(1);
    std::string line;
    const std::vector<int> before = open;
    bool visible = false;
    int column = 0;
    for (std::size_t i = 0; i < seg.size(); ++i) {
      const char c = seg[i];
      if (c == '\\' && i + 1 < seg.size()) {
        const int t = ToggleIndex(seg[i + 1]);
        if (t >= 0) {
          const auto at = std::find(open.begin(), open.end(), t);
          if (at != open.end()) open.erase(at);
          else open.push_back(t);
        }
        line.append(seg.substr(i, 2));
        if (!IsMarkupCodeCharacter(seg[i + 1])) column += 2;
        ++i;
        continue;
      }
      if (c == '\t') {
        const int to = (column / 8 + 1) * 8;
        line.append(static_cast<std::size_t>(to - column), ' ');
        column = to;
        continue;
      }
      if (c != ' ') visible = true;
      line.push_back(c);
      ++column;
    }
    const bool last = mark == std::string::npos;
    if (visible) {
      std::string codes, closes;
      for (const int t : before) codes += ToggleCode(t);
      for (auto t = open.rbegin(); t != open.rend(); ++t) closes += ToggleCode(*t);
      line.insert(line.find_first_not_of(' '), codes);
      line.resize(line.find_last_not_of(' ') + 1);
      line = UnlinkBoldRuns(line + closes);
    } else {
      line.clear();  // its codes are carried to the next line that shows something
    }
    // The line end directly after the opening tag, and the one before the closing tag, end
    // no line of the text.
    if (visible || !((first && preFresh_) || last)) lines.push_back(std::move(line));
    if (last) break;
    start = mark + 1;
  }
  preFresh_ = false;
  if (lines.empty()) return;
  std::string joined = lines.front();
  for (std::size_t k = 1; k < lines.size(); ++k) joined += kLineMark + lines[k];
  // A text of empty lines alone is one empty line, the mark its line keeping would part.
  output_.push_back(joined.empty() ? std::string(1, kLineMark) : joined);
}

void THtml::DoFootNotes() {
  if (gUnit.FootnoteLines.empty()) return;
  output_.emplace_back();
  for (const std::string& note : gUnit.FootnoteLines) {
    CheckLength(note);
    std::string line = TrimMarks(note);
    const std::string first = FirstToken(line);
    const std::string rest = TrimMarks(line.substr(first.size()));
    if (IsFootNote(first, ntVSN, gUnit.Version) && line.find(R"(\!)") == std::string::npos && !rest.empty())
      line = first + " " + R"(\!)" + rest + R"(\!)";
    std::replace(line.begin(), line.end(), kLineMark, ' ');
    Formatted(line, "   ");
  }
  gUnit.FootnoteLines.clear();
}

std::string THtml::FormatTitle(const std::string& attrs) const {
  const std::string title = ScanForKeyWord(attrs, aTitle);
  if (!numbering_) return title;
  std::string numbers;
  for (int l = 0; l <= level_; ++l) numbers += std::to_string(counters_[static_cast<std::size_t>(l)]) + ".";
  if (numbers.size() > 2) numbers.pop_back();
  return std::string(3 * static_cast<std::size_t>(level_), ' ') + numbers + " " + title;
}

void THtml::DoLevel(const std::string& attrs) {
  bool entry = true;
  const auto lv = static_cast<std::size_t>(level_);
  if (numbering_) {
    if (level_ > lastLevel_) {
      for (int l = lastLevel_ + 1; l < level_; ++l) ++counters_[static_cast<std::size_t>(l)];
      counters_[lv] = 1;
      entry = false;
    } else {
      for (std::size_t l = lv + 1; l < counters_.size(); ++l) counters_[l] = 0;
      counters_[lv] = Saturated(1LL + counters_[lv]);
    }
  }
  if (entry) entryNumber_ = Saturated(1LL + entryNumber_);
  const std::string title = FormatTitle(attrs);
  gUnit.IndexLines.push_back(FmtDec(entryNumber_) + " " + title);
  if (entry) output_.push_back("$$$ " + std::to_string(entryNumber_));
  else output_.emplace_back();
  output_.push_back(R"(\\)" + TrimBlanks(title) + R"(\\)");
  lastLevel_ = level_;
}

// ---- After parsing ----

// The module text's lines appended to lines: a line mark is a line break inside a code's line
// keeping ("\=" or "\-" up to "\+") and gone elsewhere; a blank line directly before or after
// a code's own line is dropped.
void FixFormatStyles(TLineStore& text, TStringList& lines) {
  StatusLog("Preparing HTML/XML");
  auto isCode = [](std::string_view line) {
    const std::size_t end = line.find_last_not_of(' ');
    line = line.substr(0, end == std::string_view::npos ? 0 : end + 1);
    return line == R"(\=)" || line == R"(\+)" || line == R"(\-)";
  };
  // A line before it is known whether a blank after a code line drops it.
  const std::size_t before = lines.size();
  bool dropBlank = false;
  auto put = [&](std::string&& line) {
    if (dropBlank && line.empty()) {
      dropBlank = false;
      return;
    }
    dropBlank = false;
    if (isCode(line)) {
      if (lines.size() > before && lines.back().empty()) lines.pop_back();
      dropBlank = true;
    }
    lines.push_back(std::move(line));
  };
  bool keep = false;
  text.Drain([&](std::string&& line) {
    if (line.find(kLineMark) == std::string::npos && line.find('\\') == std::string::npos) {
      put(std::move(line));
      return;
    }
    std::string cur;
    for (std::size_t i = 0; i < line.size(); ++i) {
      const char c = line[i];
      if (c == '\\' && i + 1 < line.size()) {
        const char d = line[i + 1];
        if (d == '+') keep = false;
        else if (d == '-' || d == '=') keep = true;
      }
      if (c != kLineMark) {
        cur.push_back(c);
      } else if (keep) {
        put(std::move(cur));
        cur.clear();
      }
    }
    put(std::move(cur));
  });
}

// The user's replacement list over the document as it stands, tags on lines of their own. A
// replacement may leave empty lines or other line breaks; the reader skips them.
void ApplyReplaceList(TDocument& doc) { ReplaceStrings(doc, 12, gUnit.Version); }

}  // namespace

void SetImporterStatus(std::function<void(const std::string&)> status) { StatusSink() = std::move(status); }

bool IsHTML(const TStringList& lines) {
  const std::size_t n = std::min<std::size_t>(lines.size(), 11);
  for (std::size_t k = 0; k < n; ++k) {
    const std::string token = Tools::Token(lines[k], 1);
    if (token.empty() || token[0] != '<') continue;
    const std::size_t close = token.find('>');
    const std::string name = AsciiLower(token.substr(1, close == std::string::npos ? std::string::npos : close - 1));
    if (TagNumber(name) > 0) return true;
  }
  return false;
}

bool ConvertHtml2VrnRoutine(TStringList& lines, TStringList& problems, TNotePtr version) {
  problems.clear();
  gUnit = TUnit{};
  gUnit.Version = version;
  TLineStore text;
  const TBookNameListScope bookNames;
  const TKeepMarksScope marks;
  try {
    // The document lives only while it is read; the lines are not touched before the end.
    TDocument doc = FormatCommands(lines);
    ApplyReplaceList(doc);
    THtml(doc, text, problems).Run();
  } catch (const TooLong& e) {
    problems.push_back("Paragraph too long (over " + std::to_string(kMaxImportParagraph) + " characters) at line " +
                       std::to_string(e.line));
    gUnit = TUnit{};
    return false;
  }
  bool clean = true;
  for (const std::string& e : gUnit.UndefinedEntities) {
    problems.push_back("Undefined MetaCode - " + e);
    clean = false;
  }
  if (gUnit.EntitiesCut)
    problems.push_back("Undefined MetaCode - more than " + std::to_string(kMaxListedEntities) + ", the rest not listed");
  for (const std::string& t : gUnit.UndefinedTags) {
    problems.push_back("Undefined Command - " + t);
    clean = false;
  }
  // The source's lines give way to the module text's; room for all of them at once, so the
  // list is never copied while it grows (a line mark makes at most one more line).
  TStringList().swap(lines);
  lines.reserve(text.Lines() + text.Marks() + (gUnit.IndexLines.empty() ? 0 : gUnit.IndexLines.size() + 2));
  if (!gUnit.IndexLines.empty()) {
    lines.push_back("$$$ 0");
    lines.push_back("$Index");
    for (std::string& l : gUnit.IndexLines) lines.push_back(std::move(l));
  }
  FixFormatStyles(text, lines);
  for (std::string& line : lines)
    if (line.find(R"(\@\@)") != std::string::npos) line = ReplaceString(line, R"(\@\@)", "");
  gUnit = TUnit{};
  return clean;
}
