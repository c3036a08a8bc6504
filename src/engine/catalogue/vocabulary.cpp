#include "engine/catalogue/vocabulary.h"

#include "foundation/common.h"
#include "foundation/messages/errors.h"
#include "foundation/messages/startuplog.h"
#include "platform/files.h"

// Code 13 has never been assigned: it reads and prints as "Undefined" and belongs to no
// note type.
const std::array<std::string_view, kModuleCodeCount> gModuleCodeNames = {
    "Bible",        "NonStdBible", "Greek",        "Hebrew",    "Topics",          "Book",
    "Notes",        "Xrefs",       "Dictionary",   "Undefined", "Image",           "Apocrypha",
    "&Control",     "Undefined",   "Koran",        "MMPlayer",  "SPlayer",         "Explorer",
    "Document",     "LibraryIndex", "BibleText",   "Themes",    "NonStdBibleText", "ApocryphaText",
    "KoranText",    "Latin"};

const std::array<TNoteType, kModuleCodeCount> gModuleCodeNoteTypes = {
    5, 5, 0, 1, 2, 2, 4, 4, 2, 12, 3, 5, 12, 12, 5, 6, 7, 8, 9, 2, 4, 4, 4, 4, 4, 10};

const std::array<std::string_view, 3> gModuleHeaderNames = {"??", "&&", "**"};
const std::array<std::string_view, 13> gCodePageNames = {"English", "Arabic", "*",      "Chinese", "Greek",
                                                         "Hebrew",  "Viet",   "Special", "*",      "*",
                                                         "Korean",  "Thai",   "Koran"};
const std::array<std::string_view, 4> gModuleDBCodeNames = {"Text", "Binary", "*", "Virtual"};
const std::array<std::string_view, 4> gFontTranslateNames = {"*", "XlateOn", "XlateOff", "XlateFM"};

namespace {

const std::array<std::string_view, 13> kNoteTypeNames = {"ntGRK", "ntHEB", "ntTPC", "ntIMG", "ntNTS",
                                                         "ntVSN", "ntMMP", "ntSSP", "ntWWW", "ntDoc",
                                                         "ntLAT", "",      "nt???"};
const char kSuffixLetters[] = "ghtiv";

template <size_t N>
std::string LookUp(const std::array<std::string_view, N>& table, unsigned value, const char* routine) {
  if (value >= N) Signal(std::string("BibleCtl:") + routine + " - Range Error " + std::to_string(value));
  return std::string(table[value]);
}

}  // namespace

std::string NoteTypeToStr(TNoteType noteType) {
  if (noteType >= kNoteTypeNames.size() || kNoteTypeNames[noteType].empty()) return "nt???";
  return std::string(kNoteTypeNames[noteType]);
}

TNoteType StrToNoteType(const std::string& name) {
  for (size_t i = 0; i < kNoteTypeNames.size(); ++i)
    if (!kNoteTypeNames[i].empty() && kNoteTypeNames[i] == name) return static_cast<TNoteType>(i);
  return ntUnassigned;
}

std::string GetModuleSuffix(TNoteType noteType) {
  return noteType < ntVSN ? std::string(1, kSuffixLetters[noteType]) : std::string("*");
}

TNoteType ModuleCodeToNoteType(std::uint8_t moduleCode) {
  const unsigned code = moduleCode & 0x7F;
  return code < kModuleCodeCount ? gModuleCodeNoteTypes[code] : ntUnassigned;
}

std::uint8_t ConvertTextModuleCodeToModuleCode(std::uint8_t moduleCode) {
  switch (moduleCode) {
    case 4: return 5;
    case 20: return 0;
    case 22: return 1;
    case 23: return 11;
    case 24: return 14;
    default: return moduleCode;
  }
}

std::string ConvertFromModuleCode(std::uint8_t moduleCode) {
  if (moduleCode >= kModuleCodeCount) {
    StartupLog("ConvertFromModuleCode - Undefined Module Code: " + std::to_string(moduleCode));
    return "Undefined";
  }
  return std::string(gModuleCodeNames[moduleCode]);
}

std::uint8_t ConvertToModuleCode(const std::string& name) {
  for (size_t code = 0; code < gModuleCodeNames.size(); ++code)
    if (gModuleCodeNames[code] == name) return code == 4 ? kModuleCodeBook : static_cast<std::uint8_t>(code);
  return kModuleCodeUndefined;
}

std::string ConvertFromModuleHeader(std::uint8_t header) {
  return LookUp(gModuleHeaderNames, header, "ConvertFromModuleHeader");
}
std::string ConvertFromModuleDBCode(std::uint8_t dbCode) {
  return LookUp(gModuleDBCodeNames, dbCode, "ConvertFromModuleDBCode");
}
std::string ConvertFromCodePage(std::uint8_t codePage) {
  return LookUp(gCodePageNames, codePage, "ConvertFromCodePage");
}
std::string ConvertFromModuleFontTranslate(std::uint8_t mode) {
  return LookUp(gFontTranslateNames, mode, "ConvertFromModuleFontTranslate");
}
std::string ConvertFromLanguageCode(std::uint8_t languageCode) {
  return LookUp(gLanguageNames, languageCode, "ConvertFromLanguageCode");
}
std::string ConvertFromLanguageCodeAbr(std::uint8_t languageCode) {
  return LookUp(gLanguageAbbreviations, languageCode, "ConvertFromLanguageCodeAbr");
}

std::uint8_t ConvertToCodePage(const std::string& name) {
  for (size_t code = 0; code < gCodePageNames.size(); ++code)
    if (gCodePageNames[code] == name) return static_cast<std::uint8_t>(code);
  Signal("BibleCtl: ConvertToCodePage - Invalid Code Page <" + name + ">");
}

namespace {
constexpr char kStyleLetters[] = "BIUS";
}

std::string FontStyleToStr(std::uint8_t style) {
  std::string text;
  for (int bit = 0; bit < 4; ++bit)
    if (style & (1 << bit)) text += kStyleLetters[bit];
  return text.empty() ? "N" : text;
}

std::uint8_t StrToFontStyle(const std::string& text) {
  std::uint8_t style = 0;
  for (int bit = 0; bit < 4; ++bit)
    if (text.find(kStyleLetters[bit]) != std::string::npos) style |= static_cast<std::uint8_t>(1 << bit);
  return style;
}

std::string BoolToStr(bool value) { return value ? "1" : "0"; }

bool StrToBool(const std::string& text) {
  return !text.empty() && (text[0] == '1' || text[0] == 'T' || text[0] == 't');
}

int NoteFileType(const std::string& fileName) {
  const size_t slash = fileName.find_last_of("/\\");
  const std::string name = slash == std::string::npos ? fileName : fileName.substr(slash + 1);
  const size_t dot = name.find('.');
  const std::string stem = name.substr(0, dot);
  const bool hasExtension = dot != std::string::npos;
  if (stem.size() == 6) {
    static const std::string kLetters = "GHTNIM";
    const char first = static_cast<char>(stem[0] >= 'a' && stem[0] <= 'z' ? stem[0] - 32 : stem[0]);
    const size_t kind = kLetters.find(first);
    const bool digits = stem.find_first_not_of("0123456789-", 1) == std::string::npos;
    if (kind != std::string::npos && digits && (kind >= 4 || !hasExtension)) return static_cast<int>(kind) + 1;
  }
  const std::string folded = plat::FoldName(name);
  if (folded == "fonts.map") return 7;
  if (folded == "replace.lst") return 8;
  if (folded == "fonts.win") return 9;
  return 0;
}
