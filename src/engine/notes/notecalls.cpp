#include "engine/notes/notecalls.h"

#include <cstdlib>

#include "engine/catalogue/biblectl.h"
#include "engine/text/callayer.h"
#include "engine/enginestate.h"
#include "engine/text/engstrings.h"
#include "engine/data/mds.h"
#include "engine/notes/notemaps.h"
#include "engine/notes/notes.h"
#include "engine/notes/notetext.h"
#include "engine/text/passagelist.h"
#include "engine/text/references.h"
#include "engine/catalogue/vocabulary.h"
#include "foundation/common.h"
#include "foundation/messages/errors.h"
#include "foundation/files/iolib.h"
#include "foundation/files/winsys_files.h"

namespace {

constexpr TInt kGreekHighest = 5999, kHebrewHighest = 8853, kTopicHighest = 99997;
constexpr TInt kStandardVerses = 31102;
constexpr int kCallerCrossReferences = 13;

// Verses of the module's data set (a text module reads through the main version).
TInt ModuleVerses(TNoteType noteType, TNotePtr notePtr) {
  TCurrentDataSetGuard guard;
  try {
    if (SetMdsPtr(noteType, notePtr, 0, -36) && gCurrentMds != nullptr &&
        gCurrentMds->DBControl->VersionStd.NumberOfVerses > 0)
      return gCurrentMds->DBControl->VersionStd.NumberOfVerses;
  } catch (const VrnError&) {
  }
  return kStandardVerses;
}

struct ModuleKind {
  bool found = false;
  std::uint8_t dbCode = 0;
  TInt radix = 50;
  TInt noteIndex = 0;
};

ModuleKind Kind(TNoteType noteType, TNotePtr notePtr) {
  ModuleKind kind;
  if (gBibleCtl == nullptr) return kind;
  if (gBibleCtl->FindModuleType(noteType, notePtr)) {
    kind.found = true;
    kind.dbCode = gBibleCtl->GetModuleDBCode();
    kind.radix = gBibleCtl->GetModuleRadix();
    kind.noteIndex = gBibleCtl->GetModuleNoteIndex();
  }
  gBibleCtl->EndAccess();
  return kind;
}

// A topic entry for NoteNext with count above 1: the entry itself, or the one its first
// line names with "next <number>".
bool OpenedTopic(TNotePtr notePtr, TInt m, TInt& answer) {
  std::string stamp, line;
  if (!NoteOpen(ntTPC, notePtr, m, stamp)) return false;
  answer = m;
  if (NoteGet(line, true)) {
    const std::string first = DllMisc::Token(line, 1), second = DllMisc::Token(line, 2);
    std::int32_t number = 0;
    if (CompareString(first, "next") == 0 && first.size() == 4 && ReadInt32(second, number)) answer = number;
  }
  NoteCls();
  return true;
}

TInt NextTopic(TNotePtr notePtr, TInt n, bool forward, TInt count, TInt highest, const ModuleKind& kind) {
  const TInt span = kind.dbCode == 0 && kind.noteIndex > 0 ? kind.noteIndex : std::max<TInt>(1, kind.radix);
  TInt m = n, misses = 0;
  while (misses < count) {
    m = NoteIncr(m, forward, highest);
    TInt answer = -1;
    if (OpenedTopic(notePtr, m, answer)) return answer;
    ++misses;
    // At the start of a missing note file the walk passes over the whole file.
    if (kind.dbCode == 0 && m % span == (forward ? 0 : span - 1)) {
      std::string path;
      if (NotePth(ntTPC, notePtr, m, path) && !File_Exists(path)) {
        const TInt first = span * (m / span);
        m = forward ? std::min(highest, first + span - 1) : std::max<TInt>(0, first);
      }
    }
    if (m == n) break;
  }
  const TInt step = NoteIncr(n, forward, highest);
  return step == 0 && highest == 0 ? -1 : step;
}

}  // namespace

bool NoteOpen(TNoteType noteType, TNotePtr notePtr, TInt n, std::string& text) {
  text.clear();
  return _NoteOpen(noteType, notePtr, n, text);
}

void NoteCls() { _NoteCls(); }

bool NoteMTst(TNoteType noteType, TNotePtr notePtr, TInt n) {
  TFileRec* block = nullptr;
  if (!NoteMInt(noteType, notePtr, 0, block)) return false;
  TInt note = std::abs(n);
  if (noteType == ntNTS && Kind(noteType, notePtr).dbCode == 0) note = NoteMap(noteType, notePtr, note);
  if (note < 1) return false;
  const TNoteMap* map = FindLoadedNoteMap(noteType, notePtr);
  return map != nullptr && NoteMapBit(*map, note);
}

bool NotePath(TNoteType noteType, TNotePtr notePtr, TInt n, std::string& path) {
  path.clear();
  const TInt note = noteType == ntNTS ? NoteMap(noteType, notePtr, n) : n;
  if (!NoteChk(noteType, notePtr, note)) return false;
  return NotePth(noteType, notePtr, note, path) && !path.empty();
}

void NoteFl(TNoteType noteType, TNotePtr notePtr, TInt n, std::string& name) {
  name.clear();
  if (!NoteChk(noteType, notePtr, n)) return;
  std::string path;
  if (NotePth(noteType, notePtr, n, path)) name = gNotes.NoteName;
}

TInt NoteNext(TNoteType noteType, TNotePtr notePtr, TInt n, bool forward, TInt count) {
  if (noteType != ntVSN && !NoteChk(noteType, notePtr, n)) return -1;
  switch (noteType) {
    case ntGRK: {
      TInt m = NoteIncr(n, forward, kGreekHighest);
      while (!NoteNumberValid(ntGRK, m)) m = NoteIncr(m, forward, kGreekHighest);
      return m;
    }
    case ntHEB: return NoteIncr(n, forward, kHebrewHighest);
    case ntTPC: {
      const ModuleKind kind = Kind(noteType, notePtr);
      const TInt highest = kind.dbCode == 1 ? ModuleVerses(noteType, notePtr) - 1 : kTopicHighest;
      if (count > 1) return NextTopic(notePtr, n, forward, count, highest, kind);
      const TInt step = NoteIncr(n, forward, highest);
      return step == 0 && highest == 0 ? -1 : step;
    }
    case ntNTS: {
      const TInt highest = ModuleVerses(noteType, notePtr);
      // NoteMTst for every verse of the cycle, with the map and the numbering looked up once.
      TFileRec* block = nullptr;
      if (!NoteMInt(noteType, notePtr, 0, block)) return n;
      const TNoteMap* map = FindLoadedNoteMap(noteType, notePtr);
      if (map == nullptr) return n;
      TInt first = 1, total = kStandardVerses;
      const bool mapped = Kind(noteType, notePtr).dbCode == 0;
      if (mapped) NoteVersionSpan(noteType, notePtr, first, total);
      TInt m = n;
      for (TInt i = 0; i <= highest; ++i) {
        m = NoteIncr(m, forward, highest);
        if (m == n) break;
        const TInt note = mapped ? NoteMapVerse(m, first, total) : m;
        if (note >= 1 && NoteMapBit(*map, note)) return m;
      }
      return n;
    }
    case ntVSN: return NoteIncr(n, forward, ModuleVerses(noteType, notePtr));
    default: return -1;
  }
}

int GetCXref(TNotePtr notePtr, std::uint8_t options, Tht& link) {
  link.VerseList = {0};
  TCurrentDataSetGuard guard;
  if (!SetMdsPtr(ntVSN, notePtr, options, kCallerCrossReferences)) return 0;
  if (!VerseChk(link.NoteNmbr)) return 0;
  return NoteCxref(link) ? 1 : 0;
}

void InstallNoteTextLinks() {
  TNoteTextSeams& seams = NoteTextSeams();
  seams.NotePth = [](TNoteType noteType, TNotePtr notePtr, TInt note, TNoteFileLocation& location) {
    location = TNoteFileLocation{};
    if (!NotePth(noteType, notePtr, note, location.Path)) return false;
    location.FirstNote = gNotes.FirstNote;
    location.LastNote = gNotes.LastNote;
    location.NoteNumber = gNotes.NoteNumber;
    location.NoteName = gNotes.NoteName;
    if (gBibleCtl != nullptr && gBibleCtl->FindModuleType(noteType, notePtr))
      location.Module = gBibleCtl->GetModuleAbr();
    if (gBibleCtl != nullptr) gBibleCtl->EndAccess();
    return true;
  };
  seams.NoteMapUpdate = NoteMapUpdateInMemory;
  seams.NoteMapSave = NoteMapSave;
  seams.NoteMapImage = NoteMapImage;
  seams.NoteMapForget = ForgetNoteMap;
}

#include "engine/links/hypertext.h"

bool HTGet(const std::string& text, Tht& link, TNoteType noteType, TNotePtr notePtr, TInt noteNmbr) {
  return HTGetX(text, link, noteType, notePtr, noteNmbr);
}
