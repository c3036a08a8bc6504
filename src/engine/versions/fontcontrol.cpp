#include "engine/versions/fontcontrol.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/text/associatedversion.h"
#include "engine/versions/charsetnames.h"
#include "engine/enginelinks.h"
#include "engine/text/engstrings.h"
#include "foundation/dlltypes.h"
#include "foundation/messages/errors.h"
#include "foundation/files/iolib.h"
#include "foundation/text/tools.h"
#include "foundation/text/vb.h"
#include "foundation/vrntypes.h"
#include "foundation/files/winsys_files.h"

namespace {

constexpr const char* kFontsMap = "Fonts.Map";
constexpr const char* kReplaceList = "Replace.Lst";

std::uint8_t U8(int value) { return static_cast<std::uint8_t>(value); }

// The fields of a map line: runs of bytes between blanks. A double quote is a byte like
// any other here, so that a map can name code 34 as a one-character field.
std::vector<std::string> MapFields(const std::string& line) {
  std::vector<std::string> fields;
  std::size_t i = 0;
  while (i < line.size()) {
    if (line[i] == ' ') {
      ++i;
      continue;
    }
    const std::size_t from = i;
    while (i < line.size() && line[i] != ' ') ++i;
    fields.push_back(line.substr(from, i - from));
  }
  return fields;
}

// (capital, small) pairs applied after the code-page 0 defaults.
constexpr std::uint8_t kWindowsPairs[12][2] = {{0x8A, 0x9A}, {0x9A, 0x9C}, {0xB5, 0xB5}, {0xDF, 0xDF},
                                               {0xAA, 0xAA}, {0xB0, 0xBA}, {0x9F, 0xFF}, {0x7F, 0x7F},
                                               {0x26, 0x26}, {0x95, 0x95}, {0xA9, 0xA9}, {0xAE, 0xAE}};
constexpr std::uint8_t kDosPairs[13][2] = {{0x80, 0x87}, {0x9A, 0x81}, {0x90, 0x82}, {0x8E, 0x84}, {0x8F, 0x86},
                                           {0x92, 0x91}, {0x99, 0x94}, {0x8C, 0x9C}, {0xA5, 0xA4}, {0x9D, 0x9B},
                                           {0x9F, 0x98}, {0x5F, 0x5F}, {0x26, 0x26}};

void MapParagraphSign(TFontControl& rec) {
  rec.ModuleToWindows[20] = 182;
  rec.WindowsToModule[182] = 20;
}

void ApplyCodePageDefaults(TFontControl& rec, TNoteType noteType, TNotePtr notePtr, std::uint8_t codePage,
                           std::uint8_t windowsCharSet) {
  switch (codePage) {
    case 0:
      SetDefaultCaseTable(noteType, notePtr);
      if (windowsCharSet != 0) {
        MapParagraphSign(rec);
        for (int c = 128; c <= 191; ++c) rec.ClassTable[c] = kClassOther;
        for (int c = 192; c <= 223; ++c) {
          rec.LowerTable[c] = U8(c + 32);
          rec.ClassTable[c] = kClassCapital;
          rec.UpperTable[c + 32] = U8(c);
          rec.ClassTable[c + 32] = kClassSmall;
        }
        for (const auto& pair : kWindowsPairs) {
          rec.LowerTable[pair[0]] = pair[1];
          rec.ClassTable[pair[0]] = kClassCapital;
          rec.UpperTable[pair[1]] = pair[0];
          rec.ClassTable[pair[1]] = kClassSmall;
        }
      } else {
        rec.KeyboardTable = gDosToWinMap;
        rec.ModuleToWindows = gDosToWinMap;
        rec.WindowsToModule = gWinToDosMap;
        auto own = [&rec](int c) {
          rec.LowerTable[c] = rec.UpperTable[c] = U8(c);
          rec.ClassTable[c] = kClassSmall;
        };
        for (int c = 128; c <= 167; ++c) own(c);
        own(225);
        for (const auto& pair : kDosPairs) {
          rec.LowerTable[pair[0]] = pair[1];
          rec.ClassTable[pair[0]] = kClassCapital;
          rec.UpperTable[pair[1]] = pair[0];
        }
      }
      break;
    case 1:
      rec.FontName = gOpt.FontName;
      rec.FontCharSet = 178;
      MapParagraphSign(rec);
      break;
    case 3:
      rec.FontName = gOpt.FontName;
      rec.FontCharSet = 136;
      break;
    case 4:
      rec.FontName = "VRNGrk";
      rec.FontCharSet = 1;
      SetDefaultCaseTable(noteType, notePtr);
      break;
    case 5:
      rec.FontName = "VRNHeb";
      rec.FontCharSet = 1;
      SetDefaultCaseTable(noteType, notePtr);
      for (char letter : std::string("KMNPUSV")) {
        const std::uint8_t c = static_cast<std::uint8_t>(letter);
        rec.LowerTable[c] = rec.UpperTable[c] = c;
        rec.ClassTable[c] = kClassSmall;
      }
      break;
    case 10:
      rec.FontName = gOpt.FontName;
      rec.FontCharSet = 129;
      break;
    case 11:
      rec.FontName = gOpt.FontName;
      rec.FontCharSet = 222;
      break;
    default:
      break;
  }
}

// One load of a Fonts.Map into a record.
class MapLoader {
 public:
  MapLoader(TFontControl& rec, TNoteType noteType, TNotePtr notePtr, std::uint8_t codePage, std::string file)
      : rec_(rec), noteType_(noteType), notePtr_(notePtr), codePage_(codePage), file_(std::move(file)) {}

  void Line(const std::string& line, int number) {
    const std::vector<std::string> fields = MapFields(line);
    if (VBTrim(line).empty() || fields.empty()) return;
    const std::string& first = fields[0];
    if (first[0] == '*') return;
    if (first == "DefaultFont") {
      std::string text = line;
      std::replace(text.begin(), text.end(), '"', ' ');
      const int at = Tools::PosText("DefaultFont", text);
      rec_.FontName = VBTrim(VBMid(text, at + 12));
      if (noteType_ == 5 && codePage_ < gFontNames.size()) gFontNames[codePage_] = rec_.FontName;
    } else if (first == "DefaultFontCharSet") {
      rec_.FontCharSet = GetFontCharSet(fields.size() > 1 ? fields[1] : std::string(), file_);
    } else if (first == "SetEuropeanDefaults") {
      rec_.FontName = gOpt.FontName;
      SetDefaultCaseTable(noteType_, notePtr_);
      Mapping("000 020 182 998", MapFields("000 020 182 998"), number);
    } else {
      Mapping(line, fields, number);
    }
  }

 private:
  int GetArg(const std::string& line, const std::vector<std::string>& fields, std::size_t index) const {
    if (index >= fields.size()) return 0;
    const std::string& field = fields[index];
    if (field.empty()) return 0;
    if (index == 3 && field == "*") return 0;
    if (field.size() == 1) return static_cast<std::uint8_t>(field[0]);
    if (field.size() == 3) {
      const bool digits = std::all_of(field.begin(), field.end(), [](char c) { return c >= '0' && c <= '9'; });
      const int value = digits ? std::stoi(field) : -1;
      if ((value >= 0 && value <= 255) || (value >= 995 && value <= 999)) return value;
      Signal("DllVrsn:GetArg1 - Invalid Font Entry *" + line + "<" + field + "> from path: " + file_);
    }
    Signal("DllVrsn:GetArg2 - Invalid Font Entry *" + line + "*" + field + "*");
  }

  void Mapping(const std::string& line, const std::vector<std::string>& fields, int number) {
    int code[3];
    for (std::size_t f = 0; f < 3; ++f) {
      code[f] = GetArg(line, fields, f);
      if (code[f] > 255)
        Signal("DllVrsn:LoadTrTables - Range Error " + std::to_string(code[f]) + " at line " +
               std::to_string(number) + " for File " + file_);
    }
    const int c = GetArg(line, fields, 3);
    const int k = code[0], i = code[1], w = code[2];
    if (mapped_[i])
      Signal("DllVrsn:LoadTrTables - Duplicate Font Mapping at line " + std::to_string(number) +
             " for Internal Code " + std::to_string(i) + " for File " + file_);
    mapped_[i] = true;
    rec_.WindowsToModule[w] = U8(i);
    rec_.ModuleToWindows[i] = U8(w);
    if (k > 0) rec_.KeyboardTable[k] = U8(w);
    switch (c) {
      case 0:
      case 995: rec_.ClassTable[i] = kClassCapital; break;
      case 996: rec_.ClassTable[i] = kClassWordChar; break;
      case 997: rec_.ClassTable[i] = kClassSmall; break;
      case 998: rec_.ClassTable[i] = kClassOther; break;
      case 999: rec_.ClassTable[i] = kClassDigit; break;
      default:  // the capital partner of i
        rec_.LowerTable[c] = U8(i);
        rec_.UpperTable[i] = U8(c);
        rec_.UpperTable[c] = U8(c);
        rec_.ClassTable[c] = kClassCapital;
        rec_.ClassTable[i] = kClassSmall;
        break;
    }
  }

  TFontControl& rec_;
  TNoteType noteType_;
  TNotePtr notePtr_;
  std::uint8_t codePage_;
  std::string file_;
  std::array<bool, 256> mapped_{};
};

// A record that no load has filled yet: every load gives every code a class.
bool IsLoaded(const TFontControl& rec) { return rec.ClassTable[0] != 0; }

struct BlockCloser {
  TFileRec*& block;
  ~BlockCloser() {
    if (block != nullptr) VBClose(block);
  }
};

}  // namespace

namespace {
thread_local TFontControl* tPinnedTable = nullptr;
}  // namespace

TTranslateTablePin::TTranslateTablePin(TFontControl* record) : previous_(tPinnedTable) { tPinnedTable = record; }
TTranslateTablePin::~TTranslateTablePin() { tPinnedTable = previous_; }

TFontControl* GetTranslateTable(TNoteType noteType, TNotePtr notePtr, int load) {
  if (tPinnedTable != nullptr && tPinnedTable->NoteType == noteType && tPinnedTable->NotePtr == notePtr)
    return tPinnedTable;
  TFontControl* previous = nullptr;
  for (TFontControl* rec = gFontControlList; rec != nullptr; previous = rec, rec = rec->Next) {
    if (rec->NotePtr != notePtr || rec->NoteType != noteType) continue;
    if (previous != nullptr) {
      previous->Next = rec->Next;
      rec->Next = gFontControlList;
      gFontControlList = rec;
    }
    return rec;
  }
  TFontControl* rec = new TFontControl{};
  rec->NoteType = noteType;
  rec->NotePtr = notePtr;
  rec->Next = gFontControlList;
  gFontControlList = rec;
  if (load != 1) return rec;

  TCatalogueQueries& catalogue = *engineLinks().catalogue;
  std::string folder;
  std::uint8_t windowsCharSet = 1;
  std::uint8_t codePage = 0;
  auto withMap = [](const std::string& candidate) {
    return !candidate.empty() && File_Exists(candidate + kFontsMap) ? candidate : std::string();
  };
  if (noteType != 12 && notePtr != -1 && catalogue.FindModuleType(noteType, notePtr)) {
    rec->ModuleAbr = catalogue.GetModuleAbr();
    folder = withMap(catalogue.GetModuleNoteControlPath());
  }
  if (folder.empty()) {
    bool substituted = true;
    const TNotePtr bible = GetAssociatedBibleVersion(noteType, notePtr, substituted);
    if (!substituted && catalogue.FindModuleType(5, bible)) {
      folder = withMap(catalogue.GetModuleNoteControlPath());
      codePage = catalogue.GetModuleCodePage();
    }
  }
  catalogue.EndAccess();

  // The catalogue's font of a module without a map; the load below starts from an empty
  // font, so it is put back afterwards unless the map or the code page named one.
  std::string catalogueFont;
  TFontCharSet catalogueCharSet = 1;
  if (catalogue.FindModuleType(noteType, notePtr)) {
    if (folder.empty()) {
      catalogueFont = rec->FontName = catalogue.GetModuleFontName();
      catalogueCharSet = rec->FontCharSet = catalogue.GetModuleFontCharSet();
    }
    bool found = true;
    if (catalogue.GetModuleDBCode() == 1) {
      // Opening the data set builds the tables from the module's own header.
      try {
        engineLinks().dataSets->SetMdsPtr(noteType, notePtr, 0, 34);
      } catch (...) {
        catalogue.EndAccess();
        if (!IsLoaded(*rec)) LoadTrTables(noteType, notePtr, codePage, folder, windowsCharSet);
        throw;
      }
      catalogue.EndAccess();
      if (IsLoaded(*rec)) return rec;
      // The data set could not be opened: the defaults below stand in for its tables.
      found = catalogue.FindModuleType(noteType, notePtr);
    }
    if (found && catalogue.GetModuleFontTranslate() == 1) windowsCharSet = 0;
    catalogue.EndAccess();
  }
  LoadTrTables(noteType, notePtr, codePage, folder, windowsCharSet);
  if (rec->FontName.empty() && !catalogueFont.empty()) {
    rec->FontName = catalogueFont;
    rec->FontCharSet = catalogueCharSet;
  }
  if (rec->FontName.empty()) {
    rec->FontName = gOpt.FontName;
    rec->FontCharSet = gOpt.FontCharSet;
  }
  return rec;
}

void LoadTrTables(TNoteType noteType, TNotePtr notePtr, std::uint8_t codePage, const std::string& folder,
                  std::uint8_t windowsCharSet) {
  TFontControl& rec = *GetTranslateTable(noteType, notePtr, 0);
  for (int c = 0; c < 256; ++c) {
    rec.LowerTable[c] = rec.UpperTable[c] = rec.KeyboardTable[c] = U8(c);
    rec.ModuleToWindows[c] = rec.WindowsToModule[c] = U8(c);
    rec.ClassTable[c] = kClassOther;
  }
  for (int c = '0'; c <= '9'; ++c) rec.ClassTable[c] = kClassDigit;
  rec.FontName.clear();
  rec.FontCharSet = kCharSetNotSet;
  rec.MapFolder = folder;

  bool mapOpened = false;
  // An empty folder means "no map": it must not find a Fonts.Map in the working folder.
  if (codePage != 4 && codePage != 5 && !folder.empty()) {
    const std::string file = folder + kFontsMap;
    TFileRec* block = nullptr;
    if (VBOpen(file, 0, block)) {
      mapOpened = true;
      BlockCloser closer{block};
      MapLoader loader(rec, noteType, notePtr, codePage, file);
      std::string line;
      int number = 0;
      while (GetLine(line, block)) loader.Line(line, ++number);
    }
  }
  if (!mapOpened) ApplyCodePageDefaults(rec, noteType, notePtr, codePage, windowsCharSet);
  if (rec.FontCharSet == kCharSetNotSet) SetCharSet(codePage, &rec);
}

void SetDefaultCaseTable(TNoteType noteType, TNotePtr notePtr) {
  TFontControl& rec = *GetTranslateTable(noteType, notePtr, 0);
  for (int c = 0; c < 256; ++c) {
    rec.ClassTable[c] = kClassOther;
    int lower = c, upper = c;
    if (c >= 'A' && c <= 'Z') lower = c + 32;
    if (c >= 'a' && c <= 'z') upper = c - 32;
    rec.LowerTable[c] = U8(lower);
    rec.UpperTable[c] = U8(upper);
  }
  for (int c = '0'; c <= '9'; ++c) rec.ClassTable[c] = kClassDigit;
  for (int c = 'A'; c <= 'Z'; ++c) rec.ClassTable[c] = kClassCapital;
  for (int c = 'a'; c <= 'z'; ++c) rec.ClassTable[c] = kClassSmall;
  rec.ClassTable['#'] = rec.ClassTable['&'] = kClassCapital;
}

TCharTable CodePageZeroLowerTable(bool windows) {
  TCharTable lower;
  for (int c = 0; c < 256; ++c) lower[c] = U8(c >= 'A' && c <= 'Z' ? c + 32 : c);
  if (windows) {
    for (int c = 192; c <= 223; ++c) lower[c] = U8(c + 32);
    for (const auto& pair : kWindowsPairs) lower[pair[0]] = pair[1];
  } else {
    for (int c = 128; c <= 167; ++c) lower[c] = U8(c);
    lower[225] = 225;
    for (const auto& pair : kDosPairs) lower[pair[0]] = pair[1];
  }
  return lower;
}

void SetCharSet(std::uint8_t codePage, TFontControl* record) {
  switch (codePage) {
    case 1: record->FontCharSet = 178; break;
    case 3: record->FontCharSet = 136; break;
    case 10: record->FontCharSet = 129; break;
    case 11: record->FontCharSet = 222; break;
    default: record->FontCharSet = 1; break;
  }
}

void FreeFontControlList() {
  while (gFontControlList != nullptr) {
    TFontControl* next = gFontControlList->Next;
    delete gFontControlList;
    gFontControlList = next;
  }
}

namespace {

int CompareLines(const std::string& a, const std::string& b) {
  const std::size_t n = std::max(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    const int x = i < a.size() ? static_cast<unsigned char>(a[i]) : ' ';
    const int y = i < b.size() ? static_cast<unsigned char>(b[i]) : ' ';
    if (x != y) return x - y;
  }
  return 0;
}

}  // namespace

int SortCompare(const TStringList& list, int index1, int index2) {
  return CompareLines(list.at(static_cast<std::size_t>(index1)), list.at(static_cast<std::size_t>(index2)));
}

void LoadReplaceList(const std::string& folder) {
  if (gCurrentMds == nullptr) return;
  gCurrentMds->ReplaceList.reset();
  const std::string file = folder + kReplaceList;
  if (folder.empty() || !File_Exists(file)) return;
  auto list = std::make_unique<TStringList>();
  if (!LoadFromFile(*list, file, false)) return;
  // Sorted in memory only: the file may lie in a shared or read-only folder, and rewriting
  // it on every open would let a planted link there redirect the write.
  std::stable_sort(list->begin(), list->end(),
                   [](const std::string& a, const std::string& b) { return CompareLines(a, b) < 0; });
  gCurrentMds->ReplaceList = std::move(list);
}

void ReplaceWord(const std::string& word, int flag, std::string& result) {
  result = word;
  if (gCurrentMds == nullptr || gCurrentMds->ReplaceList == nullptr) return;
  const TStringList& list = *gCurrentMds->ReplaceList;
  if (list.empty()) return;
  int lo = 0, hi = static_cast<int>(list.size()) - 1;
  while (hi - lo > 1) {
    const int mid = (lo + hi) / 2;
    if (word < DllMisc::Token(list[static_cast<std::size_t>(mid)], 1))
      hi = mid;
    else
      lo = mid;
  }
  std::string found;
  const auto lineAt = [&list](int i) -> const std::string& { return list[static_cast<std::size_t>(i)]; };
  if (DllMisc::Token(lineAt(lo), 1) == word)
    found = DllMisc::Token(lineAt(lo), 2);
  else if (lo + 1 < static_cast<int>(list.size()) && DllMisc::Token(lineAt(lo + 1), 1) == word)
    found = DllMisc::Token(lineAt(lo + 1), 2);
  else
    found = word;
  if (found.empty()) {
    result = word;
    return;
  }
  result = found;
  if (flag == 1 && list.front() == "*") result += '*';
}
