#include "engine/catalogue/notesctl.h"

#include <sys/stat.h>

#include <algorithm>
#include <array>

#include "engine/catalogue/categories.h"
#include "engine/versions/charsetnames.h"
#include "foundation/common.h"
#include "foundation/messages/errors.h"
#include "foundation/messages/msgs.h"
#include "foundation/messages/startuplog.h"
#include "foundation/vrntypes.h"
#include "foundation/files/winsys_files.h"
#include "platform/files.h"

namespace {

// The keys in the order of the key table; the reader accepts them in any order.
enum Key {
  kModuleAbr, kTitle, kNoteType, kFont, kFontStyle, kFontCharSet, kFixedFont, kRadix, kDosAsciiFormat,
  kTopicBookType, kModuleCode, kModuleNoteIndex, kAssociatedBibleVersion, kCodePage, kStrongsNumbers,
  kFootNotes, kVariants, kLargeDatabase, kCaseSensitive, kReverseDisplay, kAuthor, kCopyRightHolder,
  kCreator, kCreationDatePlace, kCategories, kLanguage, kSmartScrolling, kKeyCount
};

constexpr std::array<const char*, kKeyCount> kKeys = {
    "ModuleAbr=", "Title=", "NoteType=", "Font=", "FontStyle=", "FontCharSet=", "FixedFont=", "Radix=",
    "DosAsciiFormat=", "TopicBookType=", "ModuleCode=", "ModuleNoteIndex=", "AssociatedBibleVersion=",
    "CodePage=", "StrongsNumbers=", "FootNotes=", "Variants=", "LargeDatabase=", "CaseSensitive=",
    "ReverseDisplay=", "Author=", "CopyRightHolder=", "Creator=", "CreationDatePlace=", "Categories=",
    "Language=", "SmartScrolling="};

int KeyIndex(const std::string& key) {
  for (int i = 0; i < kKeyCount; ++i)
    if (key == kKeys[i]) return i;
  return -1;
}

bool Blank(const std::string& line) {
  return std::all_of(line.begin(), line.end(), [](char c) { return c == ' ' || c == '\t'; });
}

std::int32_t WholeNumber(const std::string& text, std::int32_t fallback) {
  std::int32_t value = 0;
  return ReadInt32(text, value) ? value : fallback;
}

std::string FolderOf(const std::string& file) {
  const std::size_t slash = file.find_last_of('/');
  return slash == std::string::npos ? std::string() : file.substr(0, slash + 1);
}

void ForceFolder(const std::string& folder) {
  std::string path;
  for (std::size_t i = 0; i < folder.size(); ++i) {
    path += folder[i];
    if (folder[i] == '/' && path.size() > 1) ::mkdir(path.c_str(), 0777);
  }
}

// A line break inside a value would begin a line of its own.
std::string OneLine(std::string value) {
  std::replace(value.begin(), value.end(), '\r', ' ');
  std::replace(value.begin(), value.end(), '\n', ' ');
  return value;
}

// Converts the values in the fixed order; raises on a code page or charset not in its table.
void Convert(const std::array<std::string, kKeyCount>& v, const std::string& fileName, TNoteControl& r) {
  if (!v[kModuleAbr].empty()) r.ModuleAbr = v[kModuleAbr];
  r.Title = v[kTitle];
  if (!v[kNoteType].empty()) r.NoteType = StrToNoteType(v[kNoteType]);
  if (!v[kFont].empty()) r.FontName = v[kFont];
  r.FontStyle = StrToFontStyle(v[kFontStyle]);
  if (!v[kFontCharSet].empty()) r.FontCharSet = GetFontCharSet(v[kFontCharSet], fileName);
  if (!v[kFixedFont].empty()) r.FixedFontName = v[kFixedFont];
  r.Radix = WholeNumber(v[kRadix], 50);
  if (File_Exists(FolderOf(fileName) + "Fonts.Map"))
    r.FontTranslate = 3;
  else
    r.FontTranslate = StrToBool(v[kDosAsciiFormat]) ? 1 : 2;
  if (!v[kModuleCode].empty()) r.ModuleCode = ConvertToModuleCode(v[kModuleCode]);
  if (r.NoteType == ntTPC)
    r.ModuleCode = v[kTopicBookType].empty() ? ConvertToModuleCode(v[kModuleCode]) : kModuleCodeBook;
  r.ModuleNoteIndex = WholeNumber(v[kModuleNoteIndex], 0);
  r.AssociatedBibleVersion = v[kAssociatedBibleVersion];
  r.CodePage = v[kCodePage].empty() ? 0 : ConvertToCodePage(v[kCodePage]);
  r.StrongsNumbers = StrToBool(v[kStrongsNumbers]);
  r.FootNotes = StrToBool(v[kFootNotes]);
  r.Variants = StrToBool(v[kVariants]);
  r.LargeDatabase = StrToBool(v[kLargeDatabase]);
  r.CaseSensitive = StrToBool(v[kCaseSensitive]);
  r.ReverseDisplay = StrToBool(v[kReverseDisplay]);
  r.SmartScrolling = StrToBool(v[kSmartScrolling]);
  r.Author = v[kAuthor];
  r.CopyRightHolder = v[kCopyRightHolder];
  r.Creator = v[kCreator];
  r.CreationDatePlace = v[kCreationDatePlace];
  const std::uint8_t language = GetLanguageCode(v[kLanguage]);
  r.Language = language == kNoLanguage ? 0 : language;
  r.Categories.clear();
  std::size_t at = 0;
  const std::string& categories = v[kCategories];
  while (at < categories.size()) {
    const std::size_t end = std::min(categories.find(' ', at), categories.size());
    std::int32_t number = 0;
    if (end > at && ReadInt32(categories.substr(at, end - at), number)) r.Categories.push_back(number);
    at = end + 1;
  }
  if (r.ModuleCode == kModuleCodeBook || r.ModuleCode == 8)
    GetModuleAuthorAndCategories(r.ModuleAbr, r.Author, r.Title, r.ModuleCode, r.Language, r.Categories);
}

}  // namespace

void InitNotesCtl(TNoteControl& record) {
  TNoteControl defaults;
  defaults.ModuleAbr = record.ModuleAbr;
  defaults.FontName = gOpt.FontName;
  defaults.FontCharSet = gOpt.FontCharSet;
  defaults.FixedFontName = gOpt.FixedFontName;
  record = defaults;
}

bool LoadNotesCtl(const std::string& fileName, TNoteControl& record) {
  TStringList lines;
  if (fileName.empty() || !LoadFromFile(lines, fileName, false)) return false;
  std::array<std::string, kKeyCount> values;
  for (const std::string& line : lines) {
    if (Blank(line)) continue;
    const std::size_t equals = line.find('=');
    if (equals == std::string::npos) {
      SignalContinue("Damaged Notes Control File: " + fileName + " Line: " + line);
      break;
    }
    const int key = KeyIndex(line.substr(0, equals + 1));
    if (key < 0) return false;
    values[key] = line.substr(equals + 1);
  }
  InitNotesCtl(record);
  try {
    Convert(values, fileName, record);
  } catch (const VrnError&) {
    std::string shown;
    ErrMsgRtn(83, fileName, shown);
    StartupLog("BibleCtl: Invalid Note Control Record :" + fileName);
    return false;
  }
  return true;
}

TStringList NotesCtlLines(const TNoteControl& r) {
  return {"ModuleAbr=" + r.ModuleAbr,
          "Title=" + r.Title,
          "NoteType=" + NoteTypeToStr(r.NoteType),
          "Font=" + r.FontName,
          "FontStyle=" + FontStyleToStr(r.FontStyle),
          "FontCharSet=" + GetFontCharSetStr(r.FontCharSet),
          "FixedFont=" + r.FixedFontName,
          "Radix=" + std::to_string(r.Radix),
          std::string("DosAsciiFormat=") + (r.FontTranslate == 1 ? "1" : "0"),
          "ModuleCode=" + ConvertFromModuleCode(r.ModuleCode),
          "ModuleNoteIndex=" + std::to_string(r.ModuleNoteIndex),
          "AssociatedBibleVersion=" + r.AssociatedBibleVersion,
          "CodePage=" + ConvertFromCodePage(r.CodePage),
          "StrongsNumbers=" + BoolToStr(r.StrongsNumbers),
          "Variants=" + BoolToStr(r.Variants),
          "LargeDatabase=" + BoolToStr(r.LargeDatabase),
          "FootNotes=" + BoolToStr(r.FootNotes),
          "CaseSensitive=" + BoolToStr(r.CaseSensitive),
          "SmartScrolling=" + BoolToStr(r.SmartScrolling),
          "ReverseDisplay=" + BoolToStr(r.ReverseDisplay),
          "Language=" + ConvertFromLanguageCodeAbr(r.Language),
          "Author=" + r.Author,
          "CopyRightHolder=" + r.CopyRightHolder,
          "Creator=" + r.Creator,
          "CreationDatePlace=" + r.CreationDatePlace,
          "Categories=" + ConvertToExternalCategories(r.Categories, r.ModuleAbr)};
          }

bool SaveNotesCtl(const std::string& fileName, const TNoteControl& r) {
  TStringList lines;
  try {
    lines = NotesCtlLines(r);
  } catch (const VrnError&) {
    return false;
  }
  std::string text;
  for (const std::string& line : lines) text += OneLine(line) + "\r\n";
  ForceFolder(FolderOf(fileName));
  plat::AtomicWriter out;
  return out.Open(fileName) && out.Write(text) && out.Commit();
}
