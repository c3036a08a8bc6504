#include "engine/text/notelines.h"

#include <cctype>

#include "engine/search/callsearch.h"
#include "engine/text/scripttext.h"
#include "foundation/messages/errors.h"
#include "foundation/text/vb.h"

namespace {

constexpr std::uint8_t kCapital = 1, kSmall = 2, kDigit = 4, kOther = 8;
constexpr char kJoin = '\x1E';

bool IsCodeCharacter(char c) {
  switch (c) {
    case '!': case '$': case '%': case '&': case '+': case '-': case ';': case '=': case '@': case '\\':
    case '^': case '_': case '~': return true;
    default: return false;
  }
}

bool IsAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsAsciiDigit(char c) { return c >= '0' && c <= '9'; }

bool Contains(const std::string& s, const char* what) { return s.find(what) != std::string::npos; }

std::string ReplaceAll(const std::string& text, const std::string& from, const std::string& to) {
  if (text.find(from) == std::string::npos) return text;
  std::string out;
  out.reserve(text.size() + 8);
  std::size_t i = 0;
  while (i < text.size()) {
    if (text.compare(i, from.size(), from) == 0) {
      out += to;
      i += from.size();
    } else {
      out += text[i++];
    }
  }
  return out;
}

std::string UpperAscii(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

struct TToken {
  int Position;  // 1-based
  std::string Text;
};

// Blank-separated tokens; with quotes protected a double quote opens a token that runs to the
// next double quote.
std::vector<TToken> Tokens(const std::string& line, bool protectQuotes) {
  std::vector<TToken> out;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && line[i] == ' ') ++i;
    if (i >= line.size()) break;
    std::size_t b = i;
    if (protectQuotes && line[i] == '"') {
      std::size_t q = line.find('"', i + 1);
      i = q == std::string::npos ? line.size() : q + 1;
      while (i < line.size() && line[i] != ' ') ++i;
    } else {
      while (i < line.size() && line[i] != ' ') ++i;
    }
    out.push_back({static_cast<int>(b) + 1, line.substr(b, i - b)});
  }
  return out;
}

void Report(TNoteLineContext& ctx, const std::string& message) {
  if (ctx.Report) ctx.Report(message);
}
void Excerpt(TNoteLineContext& ctx, const std::string& text) {
  if (ctx.Excerpt) ctx.Excerpt(text);
}

bool IsNumeric5(const std::string& line) {
  if (line.size() < 5) return false;
  for (int i = 0; i < 5; ++i)
    if (!IsAsciiDigit(line[static_cast<std::size_t>(i)])) return false;
  return true;
}

// One pass: a join mark in front of every position the predicate chooses (0-based, on text).
template <typename Pred>
std::string JoinBefore(const std::string& text, Pred pred) {
  std::string out;
  out.reserve(text.size() + 16);
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (pred(i)) out += kJoinMarkText;
    out += text[i];
  }
  return out;
}

}  // namespace

void SetDefaultClasses(TNoteLineContext& context) {
  for (int b = 0; b < 256; ++b) {
    const char c = static_cast<char>(b);
    std::uint8_t k = kOther;
    if (c >= 'A' && c <= 'Z') k = kCapital;
    else if (c >= 'a' && c <= 'z') k = kSmall;
    else if (IsAsciiDigit(c)) k = kDigit;
    context.Classes[static_cast<std::size_t>(b)] = k;
    context.RefAlphaNumeric[static_cast<std::size_t>(b)] = k != kOther;
  }
}

// ---- checks ----

bool CheckLine(TNoteLineContext& ctx, const std::string& paragraph) {
  std::string s = ReplaceAll(Edit_SkipTokens(paragraph), "\\\\", "\\*");
  // A placeholder Greek word is reported through its invalid "j"; the inserted letters are
  // remembered so Latin positions still name the paragraph's own characters.
  std::vector<std::size_t> inserted;
  for (const char* word : {"\\~Greek\\~", "\\~GREEK\\~"}) {
    std::size_t at = s.find(word);
    while (at != std::string::npos) {
      s.insert(at + 7, 1, 'j');
      inserted.push_back(at + 7);
      at = s.find(word, at + 10);
    }
  }
  auto originalPosition = [&](std::size_t i) {
    std::size_t shift = 0;
    for (std::size_t p : inserted)
      if (p <= i) ++shift;
    return static_cast<int>(i - shift) + 1;
  };
  const std::string codes = "*@%_~^;!$";
  std::array<int, 9> count{};
  bool greek = false, hebrew = false, latin = false;
  std::size_t runStart = 0;
  const bool hebrewTested = ctx.ModuleCode != 20 && ctx.ModuleCode != 23 && ctx.ModuleCode != 24;
  auto at = [&](std::size_t i) { return i < s.size() ? s[i] : '\0'; };
  for (std::size_t i = 0; i < s.size(); ++i) {
    const char c = s[i];
    if (c == '\\' && i + 1 < s.size() && (IsCodeCharacter(s[i + 1]) || s[i + 1] == '*')) {
      const std::size_t k = codes.find(s[i + 1]);
      if (k != std::string::npos) {
        ++count[k];
        bool* run = s[i + 1] == '~' ? &greek : s[i + 1] == '^' ? &hebrew : s[i + 1] == ';' ? &latin : nullptr;
        if (run) {
          *run = !*run;
          if (*run) runStart = i;
        }
      }
      ++i;  // a backslash and its code are one
      continue;
    }
    if (!greek && !hebrew && !latin) continue;
    const char prev = i > 0 ? s[i - 1] : '\0';
    const char next = at(i + 1);
    bool ok = true;
    const char* name = "";
    if (greek) {
      ok = IsGreekCharacter(c, next, prev);
      name = "Greek";
    } else if (hebrew && hebrewTested) {
      ok = IsHebrewCharacter(c, prev, next);
      name = "Hebrew";
    } else if (latin) {
      ok = IsLatinCharacter(paragraph, originalPosition(i));
      name = "Latin";
    }
    if (!ok && (greek || hebrew)) {
      const char* code = greek ? "\\~" : "\\^";
      // The first letter of a two-letter run.
      if (i >= 2 && s.compare(i - 2, 2, code) == 0 && i + 2 < s.size() && s.compare(i + 2, 2, code) == 0) ok = true;
    }
    if (!ok) {
      Report(ctx, std::string("~Invalid ") + name + " Character <" + c + ">");
      Excerpt(ctx, s.substr(runStart, i - runStart + 1));
      return false;
    }
  }
  if (TrimBlanks(paragraph) == "\\!") count[7] = 0;
  for (int n : count)
    if (n % 2 != 0) {
      Report(ctx, "~Unmatched Formatting Codes");
      Excerpt(ctx, paragraph);
      return false;
    }
  return true;
}

bool CheckXrefs(TNoteLineContext& ctx, const std::string& paragraph) {
  ctx.WorkList.clear();
  std::vector<std::string> links;
  if (!Contains(paragraph, "\\\\")) {
    const std::size_t h = paragraph.find('#');
    if (h != std::string::npos && !Contains(paragraph, "!!")) {
      std::string link = paragraph.substr(h);
      link = link.substr(0, link.find('*'));
      link = link.substr(0, link.find('|'));
      links.push_back(link);
    }
  } else {
    std::size_t i = paragraph.find("\\\\");
    while (i != std::string::npos) {
      const std::size_t e = paragraph.find("\\\\", i + 2);
      if (e == std::string::npos) break;
      std::string link = paragraph.substr(i + 2, e - i - 2);
      const std::size_t title = link.find(" @@ ");
      if (title != std::string::npos) link = TrimBlanks(link.substr(0, title));
      links.push_back(link);
      i = paragraph.find("\\\\", e + 2);
    }
  }
  for (std::string link : links) {
    if (!Contains(link, "#")) {
      if (Contains(link, "\\\\\"")) continue;
      const std::size_t q = link.find('"');
      if (q != std::string::npos) {
        const std::string head = UpperAscii(link.substr(0, q));
        if (!Contains(head, "EXPLORER") && !Contains(head, "DOCUMENT")) {
          const std::size_t q2 = link.find('"', q + 1);
          if (q2 == std::string::npos) continue;
          const std::string target = link.substr(q + 1, q2 - q - 1);
          if (!Contains(target, ":")) continue;
          link = "\\\\#" + target + "\\\\";
        }
      }
    }
    if (!Contains(link, "#")) continue;
    bool digit = false;
    for (char c : link) digit = digit || IsAsciiDigit(c);
    if (digit) ctx.WorkList.push_back(link);
  }
  bool result = true;
  for (const std::string& link : ctx.WorkList) {
    if (!ctx.ResolveLink || ctx.ResolveLink(link, ctx.ContextVerse)) continue;
    const std::string after = link.substr(link.find('#') + 1);
    const std::vector<TToken> t = Tokens(after, false);
    const std::string first = t.empty() ? "" : t[0].Text;
    bool number = !first.empty();
    for (char c : first) number = number && IsAsciiDigit(c);
    if (!number && !(first.size() > 0 && IsAsciiDigit(first[0]))) {
      Report(ctx, "~Invalid Cross Reference ");
      Excerpt(ctx, link + first);
      result = false;
    }
  }
  return result;
}

bool CheckFootNotes(TNoteLineContext& ctx, const std::string& line) {
  if (!ctx.Footnotes || ctx.NoCheck) return true;
  for (char c : line) {
    if (c == '{') ++ctx.OpenBraces;
    if (c == '}') ++ctx.CloseBraces;
  }
  if (line.find_first_not_of(' ') != std::string::npos) return true;
  if (ctx.OpenBraces == ctx.CloseBraces) return true;
  ctx.OpenBraces = ctx.CloseBraces = 0;
  Report(ctx, "~Unmatched Footnotes ");
  return false;
}

void NoteEditCheck(TNoteLineContext& ctx, const std::string& line) {
  if ((ctx.Options & kOptAnyCheck) == 0) return;
  if ((ctx.Options & kOptOrphanCheck) && ctx.OrphanState && !IsNumeric5(line)) {
    static const char* const kSkipped[] = {"\\-", "\\+", "\\=", "\\&", "\\!", "@@", "=", "++++", "+", "*", "/", "{~",
                                           "\xA7", "\xB1"};
    for (const TToken& t : Tokens(line, true)) {
      const std::string& w = t.Text;
      if (ctx.Alternates && w == "|") continue;
      std::uint8_t u = 0;
      for (char c : w) u |= ctx.ClassOf(c);
      if (u != kOther) continue;
      bool skip = false;
      for (const char* k : kSkipped) skip = skip || w == k;
      if (skip) continue;
      if (w.size() >= 3 && w.compare(w.size() - 3, 3, "==>") == 0) continue;
      if (w.rfind("!!", 0) == 0) continue;
      const char f = w[0];
      if (f == '-' || f == '_' || f == '\x96' || f == '\x97' || w.rfind("...", 0) == 0) continue;
      Report(ctx, "~Orphan Token <" + w + ">");
    }
  }
  int position = 0;
  std::string message;
  if (ctx.Options & kOptCheckGrammar) {
    DoGrammarCheck(line, position, message);
    if (!message.empty()) Report(ctx, "~" + message);
  }
  if (ctx.Options & kOptCheckAns) {
    DoAnACheck(line, position, message);
    if (!message.empty()) Report(ctx, "~" + message);
  }
}

bool WordRequiresAn(const std::string& word) {
  if (word.empty()) return false;
  auto begins = [&](std::initializer_list<const char*> prefixes) {
    for (const char* p : prefixes)
      if (word.rfind(p, 0) == 0) return true;
    return false;
  };
  switch (word[0]) {
    case 'a': case 'e': case 'i': case 'o': return !begins({"eunu", "euro", "one", "once"});
    case 'h': return begins({"heir", "hones", "hono", "hour"});
    case 'u':
      if (word == "u") return false;
      return !begins({"unanim", "unic", "unif", "unil", "unio", "uniu", "unip", "uniq", "unis", "unif", "unit",
                      "univ", "uran", "urim", "urin", "usag", "use", "usua", "usur", "uten", "util", "uter",
                      "utip", "utop"});
    default: return false;
  }
}

void DoAnACheck(const std::string& line, int& position, std::string& message) {
  message.clear();
  position = 0;
  std::string s = SysLower(line);
  for (char& c : s) {
    const bool keep = c == '!' || c == ')' || c == '+' || c == '-' || c == '.' || c == '}' || c == '=' ||
                      IsAsciiDigit(c) || (c >= 'a' && c <= 'z');
    if (!keep) c = ' ';
  }
  bool aFlag = false, anFlag = false;
  for (const TToken& t : Tokens(s, false)) {
    const std::string& w = t.Text;
    const bool word = w[0] >= 'a' && w[0] <= 'z';
    if (Contains(w, "!!")) {
      aFlag = anFlag = false;
    } else if (w == "a") {
      aFlag = true;
    } else if (w == "an") {
      anFlag = true;
    } else if (aFlag) {
      aFlag = false;
      if (word && WordRequiresAn(w)) {
        message = "Word <" + w + "> requires <an> not <a> before it.";
        position = t.Position;
        return;
      }
    } else if (anFlag) {
      anFlag = false;
      if (word && !WordRequiresAn(w)) {
        message = "Word <" + w + "> requires <a> not <an> before it.";
        position = t.Position;
        return;
      }
    } else {
      aFlag = anFlag = false;
    }
  }
}

void DoGrammarCheck(const std::string& line, int& position, std::string& message) {
  message.clear();
  position = 0;
  bool verb = false;
  for (const TToken& t : Tokens(line, true)) {
    const std::string& w = t.Text;
    if (w == "is" || w == "are" || w == "was" || w == "were" || w == "be") {
      verb = true;
    } else if (verb && (w == "when" || w == "where")) {
      message = "Word <" + w + "> must not follow the verb--to be";
      position = t.Position;
      return;
    } else {
      verb = false;
    }
  }
}

// ---- fixers ----

int IsSpecialCharacters(const TNoteLineContext& ctx, const std::string& line, int position, int length,
                        TSpecialDirection direction) {
  const int n = static_cast<int>(line.size());
  auto ch = [&](int p) { return p >= 1 && p <= n ? line[static_cast<std::size_t>(p - 1)] : ' '; };
  auto alnum = [&](int p) { return ctx.RefAlphaNumeric[static_cast<unsigned char>(ch(p))]; };
  if (direction == TSpecialDirection::After) {
    if (position <= 1 || ch(position - 1) == ' ') return -1;
    for (int p = position + length; p <= n && ch(p) != ' '; ++p)
      if (alnum(p)) return p;
    return -1;
  }
  if (ch(position + length) == ' ') return -1;
  for (int p = position - 1; p >= 1 && ch(p) != ' '; --p)
    if (alnum(p)) return p + 1;
  return -1;
}

void FixOrphanFormatCodes(std::string& line) {
  if (line.size() <= 3) return;
  constexpr char kProtected = '\x02';
  std::string s = line;
  const bool lead = s[0] == ' ';
  if (lead) s[0] = kProtected;
  static const std::pair<const char*, const char*> kRules[] = {
      {" . . . ", " ... "}, {"( ", "("}, {" )", ")"}, {"\",", ",\""}, {" (+) ", " !!(+) "}, {" (+ ", " !!(+ "},
      {"# ", "#"}};
  for (const auto& [from, to] : kRules) s = ReplaceAll(s, from, to);
  std::string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] == ' ' && i + 3 < s.size() && s[i + 1] == '\\' && IsCodeCharacter(s[i + 2]) && s[i + 3] == ' ')
      continue;  // the code joins the word before it
    out += s[i];
  }
  if (lead && out.size() >= 4 && out[0] == kProtected && out[1] == '\\' && IsCodeCharacter(out[2]) && out[2] != '&' &&
      out[3] == ' ')
    out.erase(3, 1);
  if (lead) out[0] = ' ';
  line = std::move(out);
}

void FixGrkHeb(const TNoteLineContext& ctx, std::string& line, bool greek) {
  if (ctx.ModuleCode == 20 || ctx.ModuleCode == 23 || ctx.ModuleCode == 24) return;
  const char code = greek ? '~' : '^';
  if (line.find(std::string("\\") + code) == std::string::npos) return;
  std::string out;
  out.reserve(line.size() * 2);
  bool run = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (line[i] == '\\' && i + 1 < line.size()) {
      if (line[i + 1] == code) run = !run;
      out += line[i];
      out += line[++i];
      continue;
    }
    if (run && IsAsciiLetter(line[i]) && i > 0 && IsAsciiLetter(line[i - 1])) out += kJoinMarkText;
    out += line[i];
  }
  line = std::move(out);
}

void FixAbbreviations(const TNoteLineContext& ctx, std::string& line) {
  auto cls = [&](const std::string& s, std::size_t i) { return ctx.ClassOf(s[i]); };
  auto isAlnum = [&](const std::string& s, std::size_t i) {
    const std::uint8_t k = cls(s, i);
    return k == kCapital || k == kSmall || k == kDigit;
  };
  // 1: a letter or digit after "&", "." or "/" that follow a word.
  line = JoinBefore(line, [&](std::size_t i) {
    if (i < 2 || !isAlnum(line, i)) return false;
    const char m = line[i - 1];
    if (m != '&' && m != '.' && m != '/') return false;
    for (std::size_t k = i - 1; k-- > 0;) {
      if (line[k] == ' ') return false;
      if (isAlnum(line, k)) return true;
    }
    return false;
  });
  // 2: "\@" glued to a word and followed by more text.
  line = JoinBefore(line, [&](std::size_t i) {
    if (i < 1 || line[i] != '\\' || i + 1 >= line.size() || line[i + 1] != '@' || !isAlnum(line, i - 1)) return false;
    if (i + 2 >= line.size()) return false;
    const char f = line[i + 2];
    return f != ' ' && f != '!' && f != ')' && f != ',' && f != '.' && f != '?';
  });
  // 3 and 5: a blank after ";" and after "," that run into the next word.
  std::string out;
  out.reserve(line.size() + 8);
  for (std::size_t i = 0; i < line.size(); ++i) {
    out += line[i];
    if (i + 1 >= line.size()) continue;
    const char f = line[i + 1];
    if (line[i] == ';' && f != ' ' && f != '"' && f != '\'' && f != ')') out += ' ';
    if (line[i] == ',' && !(i > 0 && IsAsciiDigit(line[i - 1]) && IsAsciiDigit(f)) && f != ' ' && f != '"' &&
        f != '\'' && i > 0 && cls(line, i - 1) >= kOther)
      out += ' ';
  }
  line = std::move(out);
  // 4: "=" stands apart unless doubled or already blank-delimited.
  out.clear();
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (line[i] == '=') {
      if (i > 0 && line[i - 1] != ' ' && line[i - 1] != '=') out += kJoinMarkText;
      out += '=';
      if (i + 1 < line.size() && line[i + 1] != ' ' && line[i + 1] != '=') out += kJoinMarkText;
      continue;
    }
    out += line[i];
  }
  line = std::move(out);
  // 6: Hebrew apostrophes and grave accents inside a word.
  if (ctx.ModuleCode == 3) {
    out.clear();
    for (std::size_t i = 0; i < line.size(); ++i) {
      out += line[i];
      if ((line[i] == '\'' || line[i] == '`') && i > 0 && i + 1 < line.size() && line[i - 1] != ' ' &&
          line[i + 1] != ' ')
        out += kJoinMarkText;
    }
    line = std::move(out);
  }
}

std::string FixNumericPunctuation(const TNoteLineContext& ctx, const std::string& line) {
  std::string out;
  std::vector<bool> added;  // parallel to out: a "#" this step put in
  out.reserve(line.size() + 16);
  auto put = [&](char c, bool mark) {
    out += c;
    added.push_back(mark);
  };
  auto putJoin = [&] {
    for (char c : kJoinMarkText) put(c, false);
  };
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (c == '#' && i + 2 < line.size() && IsAsciiDigit(line[i + 1]) && ctx.ClassOf(line[i + 2]) == kCapital) {
      put('#', false);
      put('#', true);
      continue;
    }
    const bool mark = c == ',' || c == '-' || c == '.' || c == ':';
    if (mark && i > 0 && i + 1 < line.size() && IsAsciiDigit(line[i + 1])) {
      const char b = line[i - 1];
      const bool letter = b == 'c' || b == 'i' || b == 'l' || b == 'v' || b == 'x';
      if (IsAsciiDigit(b) || letter) {
        if (!letter) {
          std::size_t d = out.size();
          while (d > 0 && IsAsciiDigit(out[d - 1])) --d;
          std::string digits = out.substr(d);
          std::vector<bool> marks(added.begin() + static_cast<long>(d), added.end());
          if (d > 0 && added[d - 1]) {
            // already numbered
          } else {
            out.resize(d);
            added.resize(d);
            if (d > 0 && out[d - 1] != ' ') putJoin();
            put('#', true);
            for (std::size_t k = 0; k < digits.size(); ++k) put(digits[k], marks[k]);
          }
        }
        put(c, false);
        putJoin();
        put('#', true);
        put(line[i + 1], false);
        ++i;
        continue;
      }
    }
    put(c, false);
  }
  return out;
}

void FixPunctuationImbedded(const TNoteLineContext& ctx, std::string& line, char bracket, bool after) {
  auto alnum = [&](std::size_t i) {
    const std::uint8_t k = ctx.ClassOf(line[i]);
    return k == kCapital || k == kSmall || k == kDigit;
  };
  std::string out;
  out.reserve(line.size() + 8);
  for (std::size_t i = 0; i < line.size(); ++i) {
    const bool hit = line[i] == bracket && i > 0 && i + 1 < line.size() && alnum(i - 1) && alnum(i + 1);
    if (hit && !after) out += kJoinMarkText;
    out += line[i];
    if (hit && after) out += kJoinMarkText;
  }
  line = std::move(out);
}

void FixXref(std::string& line) { line = ReplaceAll(line, "# ", "#"); }

void FixCase(const TNoteLineContext& ctx, std::string& line) {
  if (ctx.CodePage == 0) {
    line = ReplaceAll(line, " AE", " \xC6");
    if (Contains(line, "OED")) line = ReplaceAll(line, " OE", " \x8C");
  }
  const std::string a = line;
  line = JoinBefore(a, [&](std::size_t i) {
    return i > 0 && ctx.ClassOf(a[i]) == kCapital && (ctx.ClassOf(a[i - 1]) & ~(kCapital | kOther)) != 0;
  });
  const std::string b = line;
  line = JoinBefore(b, [&](std::size_t i) {
    if (i == 0 || ctx.ClassOf(b[i]) != kDigit || ctx.ClassOf(b[i - 1]) < kOther || b[i - 1] == '#') return false;
    for (std::size_t k = i; k-- > 0 && b[k] != ' ';)
      if (ctx.ClassOf(b[k]) != kOther) return true;
    return false;
  });
  const std::string c = line;
  line = JoinBefore(c, [&](std::size_t i) {
    if (i < 1 || i + 1 >= c.size()) return false;
    const std::uint8_t before = ctx.ClassOf(c[i - 1]);
    return ctx.ClassOf(c[i]) == kCapital && ctx.ClassOf(c[i + 1]) == kSmall &&
           (before == kCapital || before == kSmall || before == kDigit);
  });
}

void FixLongToken(std::string& line) {
  std::string out;
  out.reserve(line.size() + 8);
  int run = 0;
  for (char c : line) {
    if (c == ' ' || c == '-') {
      run = 0;
    } else if (++run > 29 && (run - 30) % 29 == 0) {
      out += kJoinMarkText;
    }
    out += c;
  }
  line = std::move(out);
}

void FixBlanks(std::string& line) {
  if (line.find("  ") == std::string::npos) return;
  std::string out;
  out.reserve(line.size());
  for (std::size_t i = 0; i < line.size();) {
    if (line[i] != ' ') {
      out += line[i++];
      continue;
    }
    std::size_t e = i;
    while (e < line.size() && line[e] == ' ') ++e;
    const std::size_t n = e - i;
    if (n == 1) {
      out += ' ';
    } else if (n == 2) {
      out += " \x1C";
    } else {
      // Inner blanks are kept visible as 0xFF, with a real blank every few so lines still break.
      std::string inner(n - 2, '\xFF');
      int counted = 0;
      for (std::size_t k = 0; k < inner.size(); ++k) {
        if (++counted < 3) continue;
        if (k + 1 < inner.size()) inner[k] = ' ';
        else inner[k - 1] = ' ';
        counted = 0;
      }
      out += ' ';
      out += inner;
      out += ' ';
    }
    i = e;
  }
  line = std::move(out);
  if (line.find("  ") != std::string::npos) SignalContinue("Formatting Error <" + line + ">");
}

void FixSpecialCharacters(const TNoteLineContext& ctx, std::string& line) {
  const std::string copy = line + " ";
  const int n = static_cast<int>(copy.size());
  auto cp = [&](int p) { return p >= 1 && p <= n ? copy[static_cast<std::size_t>(p - 1)] : '\0'; };
  auto insertAt = [&](int p) {  // a join mark in front of position p of the line as it stands
    if (p < 1) return;
    const std::size_t at = std::min(static_cast<std::size_t>(p - 1), line.size());
    line.insert(at, kJoinMarkText);
  };
  auto marks = [&](int p, int length) {
    int at = IsSpecialCharacters(ctx, line, p, length, TSpecialDirection::After);
    if (at > 0) insertAt(at);
    at = IsSpecialCharacters(ctx, line, p, length, TSpecialDirection::Before);
    if (at > 0) insertAt(at);
  };
  if (line.find('-') != std::string::npos)
    for (int p = n - 2; p >= 2; --p)
      if (cp(p) == '-' && cp(p + 1) == '-') {
        marks(p, 2);
        if (p + 3 <= static_cast<int>(line.size()) && line[static_cast<std::size_t>(p + 2)] == '-') insertAt(p + 2);
      }
  if (line.find('-') != std::string::npos || line.find('\'') != std::string::npos)
    for (int p = n - 1; p >= 2; --p) {
      const char c = cp(p);
      if (c == '\'' || (c == '-' && cp(p - 1) != '-' && cp(p + 1) != '-')) marks(p, 1);
    }
  if (line.find("...") != std::string::npos)
    for (int p = n - 3; p >= 2; --p)
      if (cp(p) == '.' && cp(p + 1) == '.' && cp(p + 2) == '.') marks(p, 3);
  if (line.find(kJoin) != std::string::npos) {
    line = ReplaceAll(line, "\x1E  \x1E", "\x1E");
    std::string out;
    out.reserve(line.size());
    for (char c : line)
      if (!(c == kJoin && !out.empty() && out.back() == kJoin)) out += c;
    line = std::move(out);
  }
  line = TrimBlanksRight(line);
}

std::string NormaliseNoteLine(TNoteLineContext& ctx, const std::string& input) {
  std::string line = input;
  if (ctx.Footnotes && !ctx.NoCheck) CheckFootNotes(ctx, line);
  if (ctx.NotALexicon) {
    FixGrkHeb(ctx, line, true);
    FixGrkHeb(ctx, line, false);
  }
  FixAbbreviations(ctx, line);
  if (ctx.NoteType == 5 || ctx.ModuleCode == 20 || ctx.ModuleCode == 23 || ctx.ModuleCode == 24)
    line = FixNumericPunctuation(ctx, line);
  if (ctx.Options & kOptImbeddedBrackets) {
    FixPunctuationImbedded(ctx, line, '(', false);
    FixPunctuationImbedded(ctx, line, ')', true);
  }
  FixXref(line);
  FixCase(ctx, line);
  FixLongToken(line);
  if (line.empty() || line.back() != '\x14') line = TrimBlanksRight(line);
  FixBlanks(line);
  FixSpecialCharacters(ctx, line);
  return line;
}
