// Unit DllVrsn, character tables: one TFontControl record per module (font, case maps,
// character classes, keyboard map and the maps between module and Windows codes), kept in
// most-recently-used order in gFontControlList, built from the module's Fonts.Map or from
// the defaults of its code page; and the module's word replacement list Replace.Lst.
// The character-set names (GetFontCharSet, GetFontCharSetStr) are in charsetnames.h.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "engine/enginestate.h"
#include "foundation/basetypes.h"

using TCharTable = std::array<std::uint8_t, 256>;

// Character classes, tested as bits.
inline constexpr std::uint8_t kClassCapital = 1;
inline constexpr std::uint8_t kClassSmall = 2;
inline constexpr std::uint8_t kClassDigit = 4;
inline constexpr std::uint8_t kClassOther = 8;       // not part of a word
inline constexpr std::uint8_t kClassWordChar = 16;   // in words, though neither letter nor digit

// FontCharSet while no map or code page has set one.
inline constexpr TFontCharSet kCharSetNotSet = 127;

struct TFontControl {
  TFontControl* Next = nullptr;
  TNoteType NoteType = 0;
  TNotePtr NotePtr = 0;
  std::string FontName;
  TFontCharSet FontCharSet = 0;
  std::string MapFolder;  // folder in which Fonts.Map was sought; empty when none
  std::string ModuleAbr;
  TCharTable LowerTable{};
  TCharTable UpperTable{};
  TCharTable ClassTable{};
  TCharTable KeyboardTable{};    // Windows character produced by a typed key code
  TCharTable ModuleToWindows{};  // Windows code that shows a module code
  TCharTable WindowsToModule{};  // module code stored for a Windows code
};

// The module's record, moved to the head of the list; created when missing. With load = 1
// a new record is filled at once from the catalogue's facts; otherwise the caller fills it
// (LoadTrTables). Never null.
TFontControl* GetTranslateTable(TNoteType noteType, TNotePtr notePtr, int load);
// While one is alive on a thread, GetTranslateTable on that thread answers the pinned record
// for its module without walking or reordering the shared list: worker threads of the module
// compiler read the compiled module's tables while the calling thread may look up others.
// The record must outlive the pin.
class TTranslateTablePin {
 public:
  explicit TTranslateTablePin(TFontControl* record);
  ~TTranslateTablePin();
  TTranslateTablePin(const TTranslateTablePin&) = delete;
  TTranslateTablePin& operator=(const TTranslateTablePin&) = delete;

 private:
  TFontControl* previous_;
};
// (Re)builds the module's tables from folder + "Fonts.Map" (not for code pages 4 and 5) or
// from the code page's defaults. A bad map line raises; the file is closed in every case.
void LoadTrTables(TNoteType noteType, TNotePtr notePtr, std::uint8_t codePage, const std::string& folder,
                  std::uint8_t windowsCharSet);
// Plain Latin case maps and classes; the keyboard and Windows maps are not touched.
void SetDefaultCaseTable(TNoteType noteType, TNotePtr notePtr);
// The lower-case map the defaults of code page 0 give (ApplyCodePageDefaults): the Windows
// form, else the DOS one.
TCharTable CodePageZeroLowerTable(bool windows);
// FontCharSet by code page: 1 -> 178, 3 -> 136, 10 -> 129, 11 -> 222, others 1.
void SetCharSet(std::uint8_t codePage, TFontControl* record);
// Frees every record (the engine end; tests use it as the reset).
void FreeFontControlList();

// Loads folder + "Replace.Lst" into the current data set's ReplaceList, sorted in memory by
// SortCompare (the file is only read); no file, or one that cannot be read, leaves it null.
void LoadReplaceList(const std::string& folder);
// Compares two lines byte by byte over the longer length, a blank past a line's end; the
// difference of the first unequal (unsigned) bytes, 0 when none differ.
int SortCompare(const TStringList& list, int index1, int index2);
// The current data set's replacement of a word; the word itself when it has none. With
// flag 1 and a list whose first line is "*", a "*" is appended.
void ReplaceWord(const std::string& word, int flag, std::string& result);
