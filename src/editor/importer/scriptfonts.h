// Legacy script fonts that put Greek or Hebrew letters on Latin codes, mapped to the program's
// own transliteration (and on to a phonetic spelling), and each text item checked for its script.
#pragma once

#include <string>

#include "foundation/basetypes.h"

// Font numbers of the importer's font table.
enum TScriptFont : int {
  kFontNone = 0, kFontVRNGrk = 1, kFontVRNHeb = 2, kFontKoine = 3, kFontGideon = 4, kFontGreek = 5,
  kFontGreekTl = 6, kFontHebrew = 7, kFontHebrewTl = 8, kFontScholar = 9
};

// The text converted for font and checked for language (0 none, 1 Greek, 2 Hebrew, 3 Latin);
// the first character that fails adds one line to problems.
std::string CheckLanguage(const std::string& text, int language, int font, TStringList& problems);
std::string ConvertKoineToVRNGrk(const std::string& text);
std::string ConvertGideonToVRNHeb(const std::string& text);
std::string ConvertBSCGreekToVRNGrk(const std::string& text);
std::string ConvertBSCHebrewToVRNHeb(const std::string& text);
std::string ConvertVRnGreekToPhonetic(const std::string& text);
std::string ConvertVRnHebrewToPhonetic(const std::string& text);
