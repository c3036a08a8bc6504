// Unit DllInit: the engine's shared working state (current reference, search record and
// work area, note state, verse work area with its verse marks, markup table, caches and the
// paragraph map of the standard Bible), its start routines and its release.
//
// The records carry the fields the start routines set; the Parts that use them add the rest.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/versions/dbcontrol.h"
#include "engine/text/markup.h"
#include "engine/data/mds.h"
#include "engine/data/populated.h"
#include "foundation/basetypes.h"

using TNoteType = std::uint8_t;

struct TFontControl;  // a module's character tables
struct TNoteCache;    // one cached long note

// The engine's current reference.
struct TRef {
  TInt VerseNumber = 0;  // -1 when the last reading failed
  TInt Book = 0;         // 0-based
  TInt Chapter = 0;
  TInt Verse = 0;        // within the chapter
  std::string Text;      // the last formatted reference
};

// The word-token cursor shared by the search tokeniser and the text reader.
struct TTokenState {};
struct TNoteMap;
// The note module being read: the file NotePth computed last and the loaded note maps.
struct TNotes {
  TInt FirstNote = 0;
  TInt LastNote = 0;
  std::string NoteNumber;  // five digits
  std::string NoteName;    // suffix letter and five digits, or the verse name
  std::vector<std::shared_ptr<TNoteMap>> NoteMaps;  // most recent first; null = empty entry
};
// The word-sound look-up of the call layer.
struct TWordSound {};

inline constexpr int kSearchAreaSize = 31103;   // integers of the search work area
inline constexpr TInt kSearchAreaFill = 32639;  // value of an unused element
inline constexpr int kVerseSlots = 32768;       // verse data and verse marks at start
inline constexpr int kExegesisBufferSize = 15010;
inline constexpr int kParagraphMapSize = 3888;

// The current search request.
struct TSearch {
  TInt FreeCount = 0;        // free elements of the work area
  std::uint8_t Operator = 0; // pending operator
  std::uint8_t PhraseMode = 0;  // a phrase search runs
  TInt RangeStart = 0;
  TInt RangeEnd = 0;         // last verse of the search range
  TInt VerifyPosition = 0;   // list counters reset with the work area
  TInt NodeListHead = 0;
  TInt* SearchList = nullptr;  // the current list in the work area
  std::uint8_t MarksSet = 0;   // some verse mark is set
  TInt NodeCount = 0;
  std::string ErrorText;       // the engine's last error text (Parserr)
  std::string QueryText;       // the search word text
};

using TVerseData = std::vector<TInt>;
using TVerseMarkers = std::vector<std::uint8_t>;

struct TTextArea {
  TVerseData VerseData;
  TVerseMarkers VerseMarkers;  // 1 marks a verse (a search hit to highlight)
  std::uint8_t Buffer[1024] = {};
};

extern TRef gRef;
extern TTokenState gTokenState;
extern TNotes gNotes;
extern TSearch gSearch;
extern TWordSound gWordSound;
extern TTextArea gTextArea;
extern TNoteCache* gNoteCacheHead;
extern std::string gNoteText;
extern TPopulatedVector<TInt> gSearchArea;           // empty until Initial
extern TFontControl* gFontControlList;
extern std::vector<std::uint8_t> gParagraphMap;  // empty (nil) until ParaMInt finds the map
extern std::vector<std::uint8_t> gExegesisMarks; // two integers, 9001 and 6001 flags
extern TReps gReps;
extern TMds* gCurrentMds;

// The unit start: runs Initial.
void InitialDLLInit();
// Sets up every engine global, first the work-slot data set (MDSCreate(0), made current).
void Initial();
// Resets the search work area and its counters and clears the verse marks.
void ListInit();
// ListInit without filling the area: for a caller that refills what it used itself.
void ListInitRecord();
// Verse marks; a verse outside the marker array is a range error.
void MarkSet(TInt verse);
bool MarkTst(TInt verse);
void MarkRst();
// Loads <program folder>/Paragrap.Map; a missing file leaves the map empty, a short one is
// zero past its end.
void ParaMInt();
// True when the map marks the verse (1-based) as a paragraph start.
bool IsParagraphStart(TInt verse);
// Frees the work area, the exegesis buffer, the paragraph map and the verse arrays, destroys
// the current data set and empties the records (the engine end calls it; tests use it as the
// reset).
void ReleaseEngineState();
