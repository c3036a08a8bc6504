#include "engine/text/engstrings.h"

#include <algorithm>
#include <array>

#include "engine/enginelinks.h"
#include "engine/enginestate.h"
#include "engine/versions/fontcontrol.h"
#include "foundation/common.h"
#include "foundation/messages/errors.h"
#include "foundation/text/tools.h"
#include "platform/hooks.h"

namespace DllMisc {

std::string Token(const std::string& text, int n) {
  if (n < 1) Signal("DllMisc:Token - Token - Tokenid < 1");
  std::size_t start = 0, length = 0;
  return Tools::TokenSpan(text, n, start, length) ? text.substr(start, length) : std::string();
}

std::string Translate(const std::string& text, const std::string& toSet, const std::string& fromSet) {
  if (toSet.size() != fromSet.size())
    Signal("DllMisc:Translate - Invalid Translate Lengths *" + toSet + "**" + fromSet + "*");
  return Tools::Translate(text, toSet, fromSet);
}

}  // namespace DllMisc

TInt TokenInt(const std::string& text, int n) {
  const std::string token = DllMisc::Token(text, n);
  TInt value = 0;
  if (!ReadInt32(token, value)) Signal("DllMisc:TokenInt - '" + token + "' is not a valid integer value");
  return value;
}

TInt TokenPos(const std::string& text, int n) {
  if (n < 1) Signal("DllMisc:TokenPos - Token - Tokenid < 1");
  std::size_t start = 0, length = 0;
  return Tools::TokenSpan(text, n, start, length) ? static_cast<TInt>(start) + 1 : -1;
}

TInt Verify(const std::string& text, const std::string& set) {
  const std::size_t at = text.find_first_not_of(set);
  return at == std::string::npos ? 0 : static_cast<TInt>(at) + 1;
}

std::string Replace(const std::string& text, const std::string& newText, TInt position) {
  std::string out = text;
  if (position >= 1 && static_cast<std::size_t>(position) <= out.size())
    out.erase(static_cast<std::size_t>(position) - 1, newText.size());
  const std::size_t at = position < 1 ? 0 : std::min(out.size(), static_cast<std::size_t>(position) - 1);
  out.insert(at, newText);
  return out;
}

std::string ReverseString(const std::string& text) { return std::string(text.rbegin(), text.rend()); }

std::string RemoveCharacters(const std::string& text, const std::string& characters) {
  std::string out;
  out.reserve(text.size());
  for (char c : text)
    if (characters.find(c) == std::string::npos) out += c;
  return out;
}

std::string DeleteChar(const std::string& text, char character) {
  std::string out = text;
  out.erase(std::remove(out.begin(), out.end(), character), out.end());
  return out;
}

TInt CountCharacters(const std::string& text, char character) {
  return static_cast<TInt>(std::count(text.begin(), text.end(), character));
}

std::string FmtDec(TInt n) {
  const std::string digits = std::to_string(static_cast<std::int64_t>(n) + 100000);
  return digits.substr(1, 5);
}

std::string FmtMacNotes(const std::string& text) {
  std::string out = text;
  auto pos = [&out](char c) {
    const std::size_t at = out.find(c);
    return at == std::string::npos ? 0 : at + 1;
  };
  std::size_t pipe = pos('|'), hash = pos('#');
  if (hash >= pipe || hash <= 1) return out;
  char close = out[0];
  if (close == '{') close = '}';
  if (close == '(') close = ')';
  if (out.find(close, hash) < pipe) return out;  // from position hash + 1 to pipe
  while (hash != 0 && pipe != 0 && hash < pipe) {
    out.replace(pipe - 1, 1, "\\\\");
    out.replace(hash - 1, 1, "\\\\\\");
    pipe = pos('|');
    hash = pos('#');
  }
  for (std::size_t run = out.find("\\\\\\"); run != std::string::npos; run = out.find("\\\\\\"))
    out[run + 2] = '#';
  return out;
}

namespace {

TFontControl& Tables(TNoteType noteType, TNotePtr notePtr) { return *GetTranslateTable(noteType, notePtr, 1); }

std::string MapText(const TCharTable& table, const std::string& text) {
  std::string out = text;
  for (char& c : out) c = static_cast<char>(table[static_cast<std::uint8_t>(c)]);
  return out;
}

std::uint8_t Byte(char c) { return static_cast<std::uint8_t>(c); }

}  // namespace

std::string Upper(TNoteType noteType, TNotePtr notePtr, const std::string& text) {
  return MapText(Tables(noteType, notePtr).UpperTable, text);
}

std::string Lower(TNoteType noteType, TNotePtr notePtr, const std::string& text) {
  return MapText(Tables(noteType, notePtr).LowerTable, text);
}

char ToUpper(TNoteType noteType, TNotePtr notePtr, char character) {
  return static_cast<char>(Tables(noteType, notePtr).UpperTable[Byte(character)]);
}

char ToLower(TNoteType noteType, TNotePtr notePtr, char character) {
  return static_cast<char>(Tables(noteType, notePtr).LowerTable[Byte(character)]);
}

bool IsUpper(TNoteType noteType, TNotePtr notePtr, char character) {
  const TFontControl& t = Tables(noteType, notePtr);
  const std::uint8_t c = Byte(character);
  return t.UpperTable[c] == c && t.LowerTable[c] != c;
}

bool IsLower(TNoteType noteType, TNotePtr notePtr, char character) {
  const TFontControl& t = Tables(noteType, notePtr);
  const std::uint8_t c = Byte(character);
  return t.LowerTable[c] == c && t.UpperTable[c] != c;
}

bool IsAlpha(TNoteType noteType, TNotePtr notePtr, char character) {
  return (IsType(std::string(1, character), noteType, notePtr) & ~(kClassCapital | kClassSmall)) == 0;
}

bool IsAlphaNumeric(TNoteType noteType, TNotePtr notePtr, char character) {
  return (IsType(std::string(1, character), noteType, notePtr) & ~(kClassCapital | kClassSmall | kClassDigit)) ==
         0;
}

bool IsTokenCharacter(TNoteType noteType, TNotePtr notePtr, char character) {
  engineLinks().dataSets->SetMdsPtr(noteType, notePtr, 0, 75);
  constexpr int word = kClassCapital | kClassSmall | kClassDigit | kClassWordChar;
  return (IsCharType(character, noteType, notePtr) & ~word) == 0;
}

bool IsGreek() { return gCurrentMds != nullptr && gCurrentMds->DBControl->VersionStd.CodePage == 4; }
bool IsHebrew() { return gCurrentMds != nullptr && gCurrentMds->DBControl->VersionStd.CodePage == 5; }

std::uint8_t IsCharType(char character, TNoteType noteType, TNotePtr notePtr) {
  return Tables(noteType, notePtr).ClassTable[Byte(character)];
}

std::uint8_t IsType(const std::string& text, TNoteType noteType, TNotePtr notePtr) {
  if (text.empty()) return kClassOther;
  const TFontControl& t = Tables(noteType, notePtr);
  std::uint8_t classes = 0;
  for (char c : text) classes |= t.ClassTable[Byte(c)];
  return classes;
}

bool ChkStrng(TInt number, TInt hebrew) {
  if (hebrew == 0) return number >= 0 && number <= 5999 && number != 2717 && (number < 3203 || number > 3302);
  if (hebrew == 1) return number >= 0 && number <= 8853;
  return false;
}

TInt Soundex(const std::string& word) {
  const auto first = std::find_if(word.begin(), word.end(), [](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
  });
  if (first == word.end()) return 0;
  const TNoteType noteType = gCurrentMds != nullptr ? gCurrentMds->NoteType : 12;
  const TNotePtr notePtr = gCurrentMds != nullptr ? gCurrentMds->NotePtr : -1;
  const std::string lowered = Lower(noteType, notePtr, std::string(first, word.end()));
  if (Byte(lowered[0]) < 'a') return 0;
  TInt key = Byte(lowered[0]) - 96;
  static const std::string kFrom = "':-aeiouhwy bfpv cgjkqszx dt l mn r";
  static const std::string kTo = "            1111 22222222 33 4 55 6";
  const std::string coded = DllMisc::Translate(lowered, kTo, kFrom);
  int digits = 0;
  for (std::size_t i = 1; i < coded.size() && digits < 3; ++i) {
    if (coded[i] != coded[i - 1] && coded[i] != lowered[i] && coded[i] != ' ') {
      key = key * 8 + (coded[i] - '0');
      ++digits;
    }
  }
  for (; digits < 3; ++digits) key *= 8;
  return key;
}

namespace {

std::array<std::string, 151> MakeRomanNumerals() {
  std::array<std::string, 151> table;
  static const int kValues[] = {100, 90, 50, 40, 10, 9, 5, 4, 1};
  static const char* const kSymbols[] = {"c", "xc", "l", "xl", "x", "ix", "v", "iv", "i"};
  for (int k = 1; k <= 150; ++k) {
    int rest = k;
    for (int s = 0; s < 9; ++s)
      for (; rest >= kValues[s]; rest -= kValues[s]) table[static_cast<std::size_t>(k)] += kSymbols[s];
  }
  return table;
}

// Entry k (1..150) of the numeral table, 0 when the lowered text is none of them.
int RomanNumeralValue(const std::string& lowered) {
  static const std::array<std::string, 151> kNumerals = MakeRomanNumerals();
  if (lowered.empty() || std::string("cilvx").find(lowered[0]) == std::string::npos) return 0;
  for (int k = 1; k <= 150; ++k)
    if (kNumerals[static_cast<std::size_t>(k)] == lowered) return k;
  return 0;
}

}  // namespace

std::string CovertRomanNumeralToLowercase(const std::string& text) {
  return Tools::FoldUpper(text) == text ? Tools::FoldLower(text) : text;
}

bool IsRomanNumeral(const std::string& text) {
  return !text.empty() && RomanNumeralValue(CovertRomanNumeralToLowercase(text)) != 0;
}

std::string RomanNumeralsToArabic(const std::string& text) {
  const int k = RomanNumeralValue(CovertRomanNumeralToLowercase(text));
  return k != 0 ? std::to_string(k) : text;
}

namespace {

// The module text hook served by the modules' own tables; the system-dictionary questions
// stay with the service that was installed before.
class EngineModuleText final : public plat::ModuleTextServices {
 public:
  plat::ModuleTextServices* before = nullptr;
  std::string Reverse(const std::string& text, int noteType, int notePtr) override {
    // The display-attribute query of the call layer: quiet when the module cannot be selected.
    if (!engineLinks().dataSets->SetMdsPtr(static_cast<TNoteType>(noteType), notePtr, 0, -28)) return text;
    const bool rightToLeft = gCurrentMds != nullptr && gCurrentMds->DBControl->VersionStd.ReverseDisplay != 0;
    return rightToLeft ? ReverseString(text) : text;
  }
  std::string Lower(const std::string& text, int noteType, int notePtr) override {
    return ::Lower(static_cast<TNoteType>(noteType), notePtr, text);
  }
  std::string SystemDictionaryForm(const std::string& line) override { return before->SystemDictionaryForm(line); }
  bool IsSystemDictionary(int noteType, int notePtr) override {
    return before->IsSystemDictionary(noteType, notePtr);
  }
};

EngineModuleText gEngineModuleText;

}  // namespace

void InstallEngineModuleTextServices() {
  plat::ModuleTextServices*& slot = plat::hooks().moduleText;
  if (slot == &gEngineModuleText) return;
  gEngineModuleText.before = slot;
  slot = &gEngineModuleText;
}
