#include "editor/importer/scriptfonts.h"

#include <array>
#include <string_view>

#include "engine/text/scripttext.h"

namespace {

// One byte per byte of the font; kDrop where the font's letter has no counterpart. The whole
// map is one table so each character is mapped exactly once: a substitution's result is never
// taken up by another (koine "q" and "y" change places, a BSC Hebrew "u" stays "e").
constexpr int kDrop = -1;
using FontTable = std::array<int, 256>;

struct TableBuilder {
  FontTable t{};
  TableBuilder() { t.fill(kDrop); }
  TableBuilder& Keep(std::string_view chars) {
    for (char c : chars) t[static_cast<unsigned char>(c)] = static_cast<unsigned char>(c);
    return *this;
  }
  TableBuilder& KeepRange(char from, char to) {
    for (int c = static_cast<unsigned char>(from); c <= static_cast<unsigned char>(to); ++c) t[c] = c;
    return *this;
  }
  // Each of chars becomes to (a first substitution overrides what a later list keeps).
  TableBuilder& Map(std::string_view chars, char to) {
    for (char c : chars) t[static_cast<unsigned char>(c)] = static_cast<unsigned char>(to);
    return *this;
  }
  TableBuilder& Drop(std::string_view chars) {
    for (char c : chars) t[static_cast<unsigned char>(c)] = kDrop;
    return *this;
  }
};

FontTable KoineTable() {
  TableBuilder b;
  b.Keep(" !").KeepRange('\'', '*').KeepRange(',', '.').KeepRange('0', '9').Keep(":;@").KeepRange('A', 'Z').Keep("_");
  b.KeepRange('a', 'z');
  b.Map("\x83", '#').Map("\xA1", '~').Map("\xA2", '{').Map("\xA7", '<').Map("\xAA", '[').Map("\xAE", '|');
  b.Map("\xB6", '>').Map("\xBA", ']').Map("\xDF", '/');
  // The font's own substitutions win over the list above.
  b.Drop("&Jj").Map("^", ' ').Map("q", 'y').Map("y", 'q');
  return b.t;
}

FontTable BSCGreekTable() {
  TableBuilder b;
  b.Keep(" ()").KeepRange('+', '.').KeepRange('0', '9').Keep(";").KeepRange('A', 'Z').Keep("_").KeepRange('a', 'z');
  b.Keep("~\xB6");
  b.Map("\x83", '/').Map("\x87", '(').Map("\x88", ')').Map("\xAA", '[').Map("\xAF\xBF", '}').Map("\xBA\xBC\xED", ']');
  b.Map("\"", 'v').Drop("&JVjv").Map("q", 'y').Map("y", 'q');
  return b.t;
}

FontTable GideonTable() {
  TableBuilder b;
  b.Keep(" abdghklmnpqrtvwyz");
  b.Map("/Ww", 'w').Map("A", '-').Map("B", 'b').Map("Cc\xE7", 's').Map("D", 'd').Map("Ff", 'j').Map("G", 'g');
  b.Map("H", 'h').Map("K", 'k').Map("L", 'l').Map("M", 'm').Map("N", 'n').Map("P", 'p').Map("Q", 'q').Map("R", 'r');
  b.Map("Ss", 'o').Map("T", 't').Map("V", 'v').Map("Xx", 'u').Map("Y", 'y').Map("Z", 'z').Map("[", 'e').Map("j", 'x');
  b.Map("\x88", 'N').Map("\x89\xAF\xC6\xCB\xDA", 'K').Map("\xB5", 'M').Map("\xC3", 'U').Map("\xC5", 'a');
  b.Map("\xE3", 'P');
  b.Drop("EIOUeiou");
  b.Map("$&(*?J~", ' ');
  return b.t;
}

FontTable BSCHebrewTable() {
  TableBuilder b;
  b.Keep(" ").KeepRange('0', '9').Keep("_abdghklmnpqrtwyz\x93\x94\xB6");
  b.Map("':;EIe", 'K').Map("/", 'N').Map("<", 'M').Map("?Vv\x82\x95\xA0\xAD\xAF", 's').Map("A", 'a').Map("B", 'b');
  b.Map("Cc", 'v').Map("D", 'd').Map("Ff", 'j').Map("G", 'g').Map("H", 'h').Map("J", 'U').Map("Ki", 'k');
  b.Map("LO\xFD", 'l').Map("M", 'm').Map("N", 'n').Map("P", 'p').Map("Q", 'q').Map("R", 'r').Map("Ss", 'o');
  b.Map("T", 't').Map("Uu", 'e').Map("Wo", 'w').Map("Xx", 'u').Map("Y", 'y').Map("Z", 'z').Map("[\x8A", 'P');
  b.Map("j", 'x').Map("\x83", ';').Map("\x8D", '[').Map("\x8E", ']').Map("\x8F", '{').Map("\x90", '}');
  b.Map("\x91", '`').Map("\x92", '\'').Map("\x96", ')').Map("\x98", '(').Map("\x9A", '<').Map("\x9B", '>');
  return b.t;
}

std::string Apply(const FontTable& table, const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text)
    if (const int m = table[static_cast<unsigned char>(c)]; m != kDrop) out += static_cast<char>(m);
  return out;
}

std::string At(const std::string& text, std::size_t i) { return std::string(1, text[i]); }

}  // namespace

std::string ConvertKoineToVRNGrk(const std::string& text) {
  static const FontTable table = KoineTable();
  return Apply(table, text);
}

std::string ConvertGideonToVRNHeb(const std::string& text) {
  static const FontTable table = GideonTable();
  return Apply(table, text);
}

std::string ConvertBSCGreekToVRNGrk(const std::string& text) {
  static const FontTable table = BSCGreekTable();
  return Apply(table, text);
}

std::string ConvertBSCHebrewToVRNHeb(const std::string& text) {
  static const FontTable table = BSCHebrewTable();
  return Apply(table, text);
}

std::string ConvertVRnGreekToPhonetic(const std::string& text) {
  static const std::array<const char*, 256> spelling = [] {
    std::array<const char*, 256> s{};
    const std::pair<char, const char*> pairs[] = {{'C', "Ch"}, {'F', "Ph"}, {'H', "E"},  {'Q', "Ps"},
                                                  {'V', "S"},  {'Y', "Th"}, {'c', "ch"}, {'f', "ph"},
                                                  {'h', "e"},  {'q', "ps"}, {'v', "s"},  {'y', "th"}};
    for (const auto& [c, to] : pairs) s[static_cast<unsigned char>(c)] = to;
    return s;
  }();
  std::string out;
  out.reserve(text.size() + text.size() / 4);
  for (char c : text)
    if (const char* to = spelling[static_cast<unsigned char>(c)]) out += to;
    else out += c;
  return out;
}

std::string ConvertVRnHebrewToPhonetic(const std::string& text) { return text; }

std::string CheckLanguage(const std::string& text, int language, int font, TStringList& problems) {
  std::string converted;
  switch (font) {
    case kFontKoine: converted = ConvertKoineToVRNGrk(text); break;
    case kFontGideon: converted = ConvertGideonToVRNHeb(text); break;
    case kFontGreek: converted = ConvertBSCGreekToVRNGrk(text); break;
    case kFontGreekTl: converted = ConvertVRnGreekToPhonetic(ConvertBSCGreekToVRNGrk(text)); break;
    case kFontHebrew: converted = ConvertBSCHebrewToVRNHeb(text); break;
    case kFontHebrewTl: converted = ConvertVRnHebrewToPhonetic(ConvertBSCHebrewToVRNHeb(text)); break;
    default: converted = text; break;
  }
  // Outside the text the neighbours are blanks.
  const auto near = [](const std::string& s, std::size_t i, int step) {
    const std::size_t j = i + static_cast<std::size_t>(step);
    return (step < 0 && i == 0) || j >= s.size() ? ' ' : s[j];
  };
  switch (language) {
    case 1:
      for (std::size_t i = 0; i < converted.size(); ++i)
        if (!IsGreekCharacter(converted[i], near(converted, i, 1), near(converted, i, -1))) {
          problems.push_back("Invalid Greek Character <" + At(converted, i) + ">");
          break;
        }
      break;
    case 2:
      for (std::size_t i = 0; i < converted.size(); ++i)
        if (!IsHebrewCharacter(converted[i], near(converted, i, -1), near(converted, i, 1))) {
          problems.push_back("Invalid Hebrew Character <" + At(converted, i) + ">");
          break;
        }
      break;
    case 3:
      for (std::size_t i = 0; i < text.size(); ++i)
        if (!IsLatinCharacter(text, static_cast<int>(i) + 1)) {
          problems.push_back("Invalid Latin Character <" + At(text, i) + ">");
          break;
        }
      break;
    default: break;
  }
  return converted;
}
