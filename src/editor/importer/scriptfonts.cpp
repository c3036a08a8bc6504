#include "editor/importer/scriptfonts.h"

std::string CheckLanguage(const std::string& text, int, int, TStringList&) { return text; }
std::string ConvertKoineToVRNGrk(const std::string& text) { return text; }
std::string ConvertGideonToVRNHeb(const std::string& text) { return text; }
std::string ConvertBSCGreekToVRNGrk(const std::string& text) { return text; }
std::string ConvertBSCHebrewToVRNHeb(const std::string& text) { return text; }
std::string ConvertVRnGreekToPhonetic(const std::string& text) { return text; }
std::string ConvertVRnHebrewToPhonetic(const std::string& text) { return text; }
