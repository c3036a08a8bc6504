#include "foundation/vrntypes.h"

#include <cstdlib>

#include "foundation/common.h"
#include "foundation/text/tools.h"
#include "foundation/files/winsys_files.h"
#include "foundation/system/winsys_system.h"
#include "platform/hooks.h"

std::string gProgramVersion = "2.00.04";
std::int32_t gProgramVersionNumber = 0;
std::string gProductName = "Vorlan Bible";
TVerseListArray gVerseList{0};
TVerseListArray gUserVerseList{0};
TNotePtr gMainVersion = 0;
TAltVersion gAltVersions;
std::uint8_t gDisplayOptions = 0;
std::string gSetupPath, gCDPath, gProgramPath, gSharedPath, gUserDataPath;
std::uint8_t gProgramDriveFlag = 0;
std::string gLocalPath;
std::string gLanguageFormValue;
std::uint8_t gResetProgram = 0;
std::uint8_t gFontsAdded = 0;
std::int32_t gCDOption = 0;
TOpt gOpt;
std::int32_t gPrintVerseLimit = 0, gCopyVerseLimit = 0, gVerseListLimit = 0;
std::string gDefaultFontName;
std::array<std::string, 13> gFontNames;
bool gPowerUser = false;

namespace {

// The version as a number: "2.00.04" -> "20004" -> padded with "00" past eight digits.
std::int32_t VersionNumber(const std::string& version) {
  std::string digits = ReplaceString(Tools::Token(version, 1), ".", "");
  while (digits.size() <= 8) digits += "00";
  std::int32_t value = 0;
  return ReadInt32(digits, value) ? value : 0;
}

}  // namespace

void InitialVRNTypes() {
  gProgramVersion = "2.00.04";
  gOpt.TranslateNotes = 1;

  SetDefaultFonts();
  gOpt.Language = "***";
  gAltVersions.clear();
  gDisplayOptions = 0;
  gFontsAdded = 0;

  SetLocalPaths();

  gPowerUser = File_Exists(WindowsSystemDirectory() + "Kel27.dll");

  gProgramVersionNumber = VersionNumber(gProgramVersion);
  gProductName = "Vorlan Bible";

  gVerseList.assign(1, 0);
  gUserVerseList.assign(1, 0);

  const std::int32_t limit = Userlevel(1) ? kPowerUserVerseLimit : kUserVerseLimit;
  gPrintVerseLimit = gCopyVerseLimit = gVerseListLimit = limit;
}

void FinalVRNTypes() {
  for (std::string* s : {&gProgramVersion, &gProductName, &gSetupPath, &gCDPath, &gProgramPath, &gSharedPath,
                         &gUserDataPath, &gLocalPath, &gLanguageFormValue, &gDefaultFontName})
    s->clear();
  for (std::string* s : {&gOpt.Language, &gOpt.StandardFontName, &gOpt.StandardFixedFont, &gOpt.FontName,
                         &gOpt.FixedFontName, &gOpt.PrinterFontName, &gOpt.PrinterFixedFontName,
                         &gOpt.EditorFontName, &gOpt.PersonalNotesFontName, &gOpt.Printer})
    s->clear();
  for (std::string& s : gFontNames) s.clear();
  gVerseList.clear();
  gUserVerseList.clear();
  gAltVersions.clear();
}

void ResetVrnTypes() {
  gProgramVersion = "2.00.04";
  gProgramVersionNumber = 0;
  gProductName = "Vorlan Bible";
  gVerseList.assign(1, 0);
  gUserVerseList.assign(1, 0);
  gMainVersion = 0;
  gAltVersions.clear();
  gDisplayOptions = 0;
  gSetupPath.clear();
  gCDPath.clear();
  gProgramPath.clear();
  gSharedPath.clear();
  gUserDataPath.clear();
  gProgramDriveFlag = 0;
  gLocalPath.clear();
  gLanguageFormValue.clear();
  gResetProgram = 0;
  gFontsAdded = 0;
  gCDOption = 0;
  gOpt = TOpt{};
  gPrintVerseLimit = gCopyVerseLimit = gVerseListLimit = 0;
  gDefaultFontName.clear();
  for (std::string& s : gFontNames) s.clear();
  gPowerUser = false;
}

void SetDefaultFonts() {
  const int width = plat::hooks().screen->Width();
  if (gOpt.StandardFontChosen == 0) {
    gDefaultFontName = width >= 1024 ? "Times New Roman" : "MS Sans Serif";
    gOpt.StandardFontName = gDefaultFontName;
    gOpt.StandardFixedFont = "Courier New";
    gOpt.StandardFontCharSet = 1;
    gOpt.StandardFontStyle = 0;
  }

  gOpt.FontName = gDefaultFontName;
  gOpt.PrinterFontName = gDefaultFontName;
  gOpt.PersonalNotesFontName = gDefaultFontName;
  gOpt.FixedFontName = "Courier New";
  gOpt.PrinterFixedFontName = "Courier New";
  gOpt.EditorFontName = "Courier New";
  gOpt.FontCharSet = 1;
  gOpt.FixedFontCharSet = 1;
  gOpt.PrinterFontCharSet = 1;
  gOpt.PrinterFixedFontCharSet = 1;
  gOpt.EditorFontCharSet = 1;
  gOpt.PersonalNotesFontCharSet = 1;
  gOpt.FontStyle = 0;
  gOpt.PrinterFontStyle = 0;
  gOpt.EditorFontStyle = kFontBold;
  gOpt.PrinterFontSize = 11;
  gOpt.PrinterFixedFontSize = 10;

  struct Sizes {
    int text, editor, standard;
  };
  Sizes sizes{22, 26, 13};  // below 640 and from 1600 on
  if (width >= 640 && width <= 799)
    sizes = {10, 9, 8};
  else if (width >= 800 && width <= 1023)
    sizes = {10, 12, 8};
  else if (width >= 1024 && width <= 1279)
    sizes = {16, 18, 11};
  else if (width >= 1280 && width <= 1599)
    sizes = {18, 20, 12};
  gOpt.FontSize = sizes.text;
  gOpt.FixedFontSize = sizes.text;
  gOpt.EditorFontSize = sizes.editor;
  gOpt.StandardFontSize = sizes.standard;
}

void SetDefaultUserLanguage(std::string& code) {
  switch (SysGetLanguageId() & 0x3FF) {
    case 7: code = "GER"; break;
    case 9: code = "ENG"; break;
    case 10: code = "SPA"; break;
    case 12: code = "FRE"; break;
    case 16: code = "ITY"; break;
    case 19: code = "DUT"; break;
    case 22: code = "POR"; break;
    case 24: code = "ROM"; break;
    case 25: code = "RUS"; break;
    case 34: code = "UKR"; break;
    case 54: code = "AFR"; break;
    default: code = "***"; break;
  }
}

void SetLocalPaths() {
  std::string documents = WindowsUserDataFilesDirectory();
  if (!documents.empty() && documents.back() != '/') documents += '/';
  gLocalPath = documents + "VRN/";
}

bool Userlevel(std::uint8_t level) { return level == (gPowerUser ? 1 : 0); }

std::string ConvertToFahrenheit(const std::string& celsius) {
  if (celsius.size() == 4 && celsius.find('.') == std::string::npos &&
      (celsius.compare(0, 2, "19") == 0 || celsius.compare(0, 2, "20") == 0))
    return celsius;

  std::string tenths = celsius;
  if (tenths.size() >= 2 && tenths[tenths.size() - 2] == '.')
    tenths.erase(tenths.size() - 2, 1);
  else
    tenths += "0";

  std::int32_t c = 0;
  if (!ReadInt32(tenths, c)) return tenths + "*ERR";

  // F = C * 9 / 5 + 32 degrees, in tenths, rounded half away from zero.
  const std::int64_t scaled = std::int64_t{c} * 9;
  std::int64_t f = scaled / 5;
  const std::int64_t rest = scaled % 5;
  if (std::llabs(rest) >= 3) f += scaled < 0 ? -1 : 1;
  f += 320;

  // Whole part always written, so -0.9..0.9 read "0.5", "-0.2" rather than ".5", "-.2".
  const std::int64_t magnitude = std::llabs(f);
  return std::string(f < 0 ? "-" : "") + std::to_string(magnitude / 10) + "." + std::to_string(magnitude % 10);
}

bool BreakPoint() { return true; }
