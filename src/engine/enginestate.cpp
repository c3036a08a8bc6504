#include "engine/enginestate.h"

#include <algorithm>

#include "engine/codecs/cipher.h"
#include "foundation/messages/errors.h"
#include "foundation/files/iolib.h"
#include "foundation/vrntypes.h"

TRef gRef;
TTokenState gTokenState;
TNotes gNotes;
TSearch gSearch;
TWordSound gWordSound;
TTextArea gTextArea;
TNoteCache* gNoteCacheHead = nullptr;
std::string gNoteText;
TPopulatedVector<TInt> gSearchArea;
TFontControl* gFontControlList = nullptr;
std::vector<std::uint8_t> gParagraphMap;
std::vector<std::uint8_t> gExegesisMarks;
TReps gReps;
TMds* gCurrentMds = nullptr;

void InitialDLLInit() { Initial(); }

void Initial() {
  InitialRandom();  // the record cipher's generator, before any record is read
  gCurrentMds = MDSCreate(0);  // the work-slot data set (entry 0's when there is a catalogue)
  MDSKeepStartSet(gCurrentMds);
  gRef = TRef{};
  gTokenState = TTokenState{};
  gNotes = TNotes{};
  gSearch = TSearch{};
  gWordSound = TWordSound{};
  gTextArea = TTextArea{};
  gReps = TReps{};
  gTextArea.VerseData.assign(kVerseSlots, 0);
  gTextArea.VerseMarkers.assign(kVerseSlots, 0);
  gSearchArea.assign(kSearchAreaSize, 0);
  gExegesisMarks.assign(kExegesisBufferSize, 0);
  gNoteCacheHead = nullptr;
  gFontControlList = nullptr;
  gParagraphMap.clear();
  gSearch.MarksSet = 1;  // so that the reset below clears the marks
  ListInit();
  gSearch.QueryText.clear();
}

void ListInit() {
  // The search sizes the area for the module it searches; never below the standard size.
  if (gSearchArea.size() < kSearchAreaSize) gSearchArea.assign(kSearchAreaSize, 0);
  std::fill(gSearchArea.begin() + 1, gSearchArea.end(), kSearchAreaFill);
  ListInitRecord();
}

void ListInitRecord() {
  if (gSearchArea.size() < kSearchAreaSize) gSearchArea.assign(kSearchAreaSize, kSearchAreaFill);
  gSearch.SearchList = gSearchArea.data();
  gSearch.FreeCount = static_cast<TInt>(gSearchArea.size()) - 1;
  gSearchArea[0] = -1;
  gSearch.Operator = 0;
  gSearch.VerifyPosition = 0;
  gSearch.NodeListHead = 0;
  MarkRst();
  gSearch.NodeCount = 0;
  gTokenState = TTokenState{};
}

namespace {
void CheckVerse(TInt verse, const char* routine) {
  if (verse < 0 || verse >= static_cast<TInt>(gTextArea.VerseMarkers.size()))
    Signal(std::string("DllInit:") + routine + " - Range Error " + std::to_string(verse));
}
}  // namespace

void MarkSet(TInt verse) {
  CheckVerse(verse, "MarkSet");
  gTextArea.VerseMarkers[verse] = 1;
  gSearch.MarksSet = 1;
}

bool MarkTst(TInt verse) {
  CheckVerse(verse, "MarkTst");
  return gTextArea.VerseMarkers[verse] == 1;
}

void MarkRst() {
  if (!gSearch.MarksSet) return;
  std::fill(gTextArea.VerseMarkers.begin(), gTextArea.VerseMarkers.end(), 0);
  gSearch.MarksSet = 0;
}

void ParaMInt() {
  TFileRec* block = nullptr;
  gParagraphMap.clear();
  if (!VBOpen(gProgramPath + "Paragrap.Map", 1, block)) return;
  gParagraphMap.assign(kParagraphMapSize, 0);
  int done = 0;
  while (done < kParagraphMapSize) {
    int count = kParagraphMapSize - done;
    if (!GetRec(gParagraphMap.data() + done, count, block) || count == 0) break;
    done += count;
  }
  VBClose(block);
}

bool IsParagraphStart(TInt verse) {
  if (gParagraphMap.empty() || verse < 1 || verse > kParagraphMapSize * 8) return false;
  const TInt bit = verse - 1;
  return (gParagraphMap[bit / 8] & (0x80 >> (bit % 8))) != 0;
}

void ReleaseEngineState() {
  gSearchArea = {};
  gExegesisMarks = {};
  gParagraphMap = {};
  gTextArea = TTextArea{};
  gRef = TRef{};
  gNotes = TNotes{};
  gSearch = TSearch{};
  gReps = TReps{};
  gNoteText.clear();
  gTokenState = TTokenState{};
  gWordSound = TWordSound{};
  // MDSDestroy also clears the catalogue entry that holds the set.
  if (gCurrentMds != nullptr) MDSDestroy(-1);
  MDSFreeStartSet();
}
