#include "engine/notes/notes.h"

#include <algorithm>

#include "engine/catalogue/biblectl.h"
#include "engine/text/callayer.h"
#include "engine/text/associatedversion.h"
#include "engine/versions/dbcontrol.h"
#include "engine/enginestate.h"
#include "engine/text/engstrings.h"
#include "engine/data/mds.h"
#include "engine/notes/notecalls.h"
#include "engine/notes/notemaps.h"
#include "engine/notes/notetext.h"
#include "engine/notes/noterich.h"
#include "engine/text/passagelist.h"
#include "engine/text/references.h"
#include "engine/catalogue/modulepaths.h"
#include "engine/text/versetext.h"
#include "engine/catalogue/vocabulary.h"
#include "foundation/common.h"
#include "foundation/messages/errors.h"
#include "foundation/files/iolib.h"
#include "foundation/messages/msgs.h"
#include "foundation/files/notefolders.h"
#include "foundation/messages/startuplog.h"
#include "foundation/text/vb.h"
#include "foundation/vrntypes.h"
#include "foundation/files/winsys_files.h"

TFileRec* gNoteFile = nullptr;
TInt gNoteDatabaseHandle = -1;
TInt gNoteTextPos = -1;
std::function<bool(TNoteType, TNotePtr, TInt, std::string&)> gNoteDatabaseDecode;
std::function<std::string(const std::string&)> gNoteFormatter;

namespace {

constexpr TInt kStandardVerses = 31102;
constexpr char kLineSeparator = 31;
constexpr std::size_t kVerseNameLength = 12;
constexpr int kMaxRetries = 8;
constexpr std::size_t kExtractLimit = 300;
constexpr int kHitsExtracted = 4;
constexpr int kMsgLexiconNote = 140, kMsgVerseNote = 141, kMsgTopicNote = 142;

std::string FolderOf(const std::string& path) {
  std::string p = path;
  while (p.size() > 1 && p.back() == '/') p.pop_back();
  const std::size_t slash = p.find_last_of('/');
  return slash == std::string::npos ? std::string() : p.substr(0, slash + 1);
}

bool VersionSpanOf(TNoteType noteType, TNotePtr notePtr, TInt& first, TInt& total) {
  first = 1;
  total = kStandardVerses;
  if (gBibleCtl == nullptr) return false;
  bool substituted = false;
  const TNotePtr version = GetAssociatedBibleVersion(noteType, notePtr, substituted);
  TCurrentDataSetGuard guard;
  try {
    if (!SetMdsPtr(ntVSN, version, 0, -32) || gCurrentMds == nullptr) return false;
    const TDBControl& header = *gCurrentMds->DBControl;
    if (header.VersionStd.NumberOfVerses > 0) total = header.VersionStd.NumberOfVerses;
    if (header.BookCount() > 0) first = std::max<TInt>(1, header.GetBookIndex(0));
  } catch (const VrnError&) {
    return false;
  }
  if (first > total) first = 1;
  return true;
}

TInt MapVerse(TInt verse, TInt first, TInt total) {
  if (verse < 1) return 0;
  return verse >= first ? verse - first + 1 : verse + total - (first - 1);
}

TInt UnmapNote(TInt note, TInt first, TInt total) {
  const TInt tail = total - first + 1;
  return note <= tail ? note + first - 1 : note - tail;
}

// The module's note directory ("<folder><alias>", no trailing delimiter); "" when the module
// or its alias gives no plain name.
std::string NoteDirectory(const std::string& abbreviation) {
  if (!PlainPathName(abbreviation)) return "";
  return CreateNoteDirectoryPath(abbreviation, -1);
}

// The verse name of a verse in the current data set: default abbreviation, chapter, ".",
// verse, at most 12 characters.
std::string VerseName(TInt verse) {
  if (gCurrentMds == nullptr) return "";
  TVerseRef ref;
  if (!VerseToRef(*gCurrentMds->DBControl, verse, ref)) return "";
  std::string name;
  try {
    name = DefaultBookAbbreviation(ref.Book);
  } catch (const VrnError&) {
    return "";
  }
  name += std::to_string(ref.Chapter) + "." + std::to_string(ref.Verse);
  return name.substr(0, std::min(name.size(), kVerseNameLength));
}

bool FindNoteHeader(std::string& timeStamp) {
  std::string line;
  while (gNoteFile != nullptr && GetLine(line, gNoteFile)) {
    if (line.size() >= 5 && line.compare(0, 5, gNotes.NoteNumber) == 0) {
      timeStamp = ExtractNoteTimeStampFromHeader(line);
      return true;
    }
  }
  return false;
}

void CloseNoteFile() {
  if (gNoteFile != nullptr && IsValidFileCB(gNoteFile) >= 0) VBClose(gNoteFile);
  gNoteFile = nullptr;
}

bool DecodeDatabaseNote(TNoteType noteType, TNotePtr notePtr, TInt n, std::string& text) {
  if (gNoteDatabaseDecode) return gNoteDatabaseDecode(noteType, notePtr, n, text);
  TCurrentDataSetGuard guard;
  try {
    if (!SetMdsPtr(noteType, notePtr, 0, -33) || gCurrentMds == nullptr) return false;
    if (gTextArea.VerseData.empty()) return false;
    MarkRst();
    gTextArea.VerseData[0] = 0;
    const TInt verse = noteType == ntNTS ? n : n + 1;
    if (!(noteType == ntNTS && n <= 0)) Getext(verse);
    text.clear();
    return BldVerse(true, noteType, notePtr, verse, gTextArea.VerseData[0], text, "", true, {},
                    gCurrentMds->DisplayOptions) == 0;
  } catch (const VrnError&) {
    return false;
  }
}

bool NoteGetLine(std::string& line) {
  if (gNoteFile != nullptr) {
    if (!GetLine(line, gNoteFile)) return false;
  } else {
    if (gNoteTextPos < 1) return false;
    const std::size_t from = static_cast<std::size_t>(gNoteTextPos - 1);
    const std::size_t end = from <= gNoteText.size() ? gNoteText.find(kLineSeparator, from) : std::string::npos;
    if (end == std::string::npos) {
      gNoteTextPos = -1;
      return false;
    }
    line = " " + TrimWhiteRight(gNoteText.substr(from, end - from));
    gNoteTextPos = static_cast<TInt>(end) + 2;
  }
  line = TrimWhiteRight(line);
  if (line.empty()) line = " ";
  return true;
}

std::string ErrorInsert(const std::string& error, TNoteType noteType, TNotePtr notePtr, TInt n) {
  return error + " NoteType: " + NoteTypeToStr(noteType) + " NotePtr: " + std::to_string(notePtr) +
         " NoteNmbr: " + std::to_string(n);
}

}  // namespace

// ---- Numbering and paths -------------------------------------------------------------------

bool NoteNumberValid(TNoteType noteType, TInt n) {
  if (n < 0) return false;
  switch (noteType) {
    case ntGRK: return n <= 5999 && n != 2717 && !(n >= 3203 && n <= 3302);
    case ntHEB: return n <= 8853;
    case ntTPC: return n <= kHighestNoteNumber;
    case ntIMG: return n <= 1999;
    case ntNTS: return n <= kStandardVerses;
    default: return false;
  }
}

bool PlainPathName(const std::string& name) {
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
         name.find('\\') == std::string::npos && name.find('\0') == std::string::npos;
}

bool NoteVersionSpan(TNoteType noteType, TNotePtr notePtr, TInt& first, TInt& total) {
  return VersionSpanOf(noteType, notePtr, first, total);
}

TInt NoteMapVerse(TInt verse, TInt first, TInt total) { return MapVerse(verse, first, total); }
TInt NoteUnmapVerse(TInt note, TInt first, TInt total) { return UnmapNote(note, first, total); }

bool NoteChk(TNoteType noteType, TNotePtr notePtr, TInt n) {
  if (!NoteNumberValid(noteType, n) || gBibleCtl == nullptr) return false;
  const bool found = gBibleCtl->FindModuleType(noteType, notePtr);
  gBibleCtl->EndAccess();
  return found;
}

TInt NoteMap(TNoteType noteType, TNotePtr notePtr, TInt verse) {
  TInt first = 1, total = kStandardVerses;
  if (!VersionSpanOf(noteType, notePtr, first, total)) return verse < 1 ? 0 : verse;
  return MapVerse(verse, first, total);
}

TInt NoteFlnm(TNoteType noteType, TNotePtr notePtr, TInt note) {
  TInt first = 1, total = kStandardVerses;
  VersionSpanOf(noteType, notePtr, first, total);
  return UnmapNote(note, first, total);
}

bool NotePth(TNoteType noteType, TNotePtr notePtr, TInt n, std::string& path) {
  path.clear();
  if (gBibleCtl == nullptr || n < 0 || n > kHighestNoteNumber) return false;
  if (!gBibleCtl->FindModuleType(noteType, notePtr)) {
    gBibleCtl->EndAccess();
    return false;
  }
  const TInt radix = std::max<TInt>(1, gBibleCtl->GetModuleRadix());
  const TInt span = std::max<TInt>(1, gBibleCtl->GetModuleSpan());
  const std::string suffix = gBibleCtl->GetModuleSuffix();
  const std::string abbreviation = gBibleCtl->GetModuleAbr();
  gBibleCtl->EndAccess();
  const std::string directory = NoteDirectory(abbreviation);
  if (directory.empty()) return false;
  gNotes.FirstNote = radix * (n / radix);
  gNotes.LastNote = gNotes.FirstNote + radix - 1;
  gNotes.NoteName = suffix + FmtDec(gNotes.FirstNote);
  const std::string fileName = gNotes.NoteName;
  if (noteType != ntNTS) {
    gNotes.NoteName = suffix + FmtDec(n);
  } else if (n > 0) {
    TInt first = 1, total = kStandardVerses;
    VersionSpanOf(noteType, notePtr, first, total);
    bool substituted = false;
    const TNotePtr version = GetAssociatedBibleVersion(noteType, notePtr, substituted);
    TCurrentDataSetGuard guard;
    try {
      if (SetMdsPtr(ntVSN, version, 0, -34)) gNotes.NoteName = VerseName(UnmapNote(n, first, total));
    } catch (const VrnError&) {
      gNotes.NoteName.clear();
    }
  }
  gNotes.NoteNumber = FmtDec(span * (n / span));
  const std::string digits = span < 1000 ? gNotes.NoteNumber.substr(1, 2) : gNotes.NoteNumber.substr(0, 2);
  path = directory + digits + "/" + fileName;
  gNotes.NoteNumber = FmtDec(n);
  return true;
}

TInt NoteIncr(TInt n, bool forward, TInt highest) {
  if (forward) return n >= highest ? 0 : n + 1;
  return n <= 0 ? highest : n - 1;
}

std::string NoteHighLight(const std::string& label, TInt verse) {
  if (gBibleCtl == nullptr || !gBibleCtl->FindModule("Notes")) {
    if (gBibleCtl != nullptr) gBibleCtl->EndAccess();
    return label;
  }
  const TNoteType noteType = gBibleCtl->GetModuleNoteType();
  const TNotePtr notePtr = gBibleCtl->GetModuleNotePtr();
  gBibleCtl->EndAccess();
  return NoteMTst(noteType, notePtr, verse) ? "\\\\" + label + "\\\\" : label;
}

// ---- Reading -------------------------------------------------------------------------------

bool NoteRetry(std::string& path, const std::string& moduleFolder) {
  if (gBibleCtl != nullptr && gBibleCtl->GetCdType() == 7) return false;
  std::string rewritten = path;
  if (!gCDPath.empty() && rewritten.compare(0, gCDPath.size(), gCDPath) == 0 &&
      rewritten.size() > gCDPath.size() + 8 && rewritten[gCDPath.size() + 8] == '/') {
    rewritten.erase(gCDPath.size() + 5, 3);
  } else {
    const std::string language = gOpt.Language;
    // The language rule touches only the module's own components, never the folders above it.
    std::size_t from = 0;
    if (!moduleFolder.empty() && rewritten.compare(0, moduleFolder.size(), moduleFolder) == 0)
      from = moduleFolder.size();
    else if (!moduleFolder.empty())
      return false;
    if (language.size() == 3 && language != "ENG") {
      const int at = PosText(language, rewritten.substr(from));
      if (at > 0) rewritten.replace(from + static_cast<std::size_t>(at - 1), language.size(), "ENG");
    }
  }
  if (rewritten == path) return false;
  path = rewritten;
  return true;
}

bool _NoteOpen(TNoteType noteType, TNotePtr notePtr, TInt n, std::string& timeStamp) {
  _NoteCls();
  timeStamp.clear();
  if (!NoteChk(noteType, notePtr, n)) return false;
  if (!gBibleCtl->FindModuleType(noteType, notePtr)) return false;
  const bool barred = gBibleCtl->GetModuleTitle() == kInstallFilesTitle;
  const std::string control = gBibleCtl->GetModuleNoteControlPath();
  const std::string modulePath = gBibleCtl->GetModulePath();
  gBibleCtl->EndAccess();
  if (barred) return false;
  const std::string single = control.empty() ? std::string() : control + "x" + FmtDec(n);
  gNoteTextPos = -1;
  const TInt mapped = noteType == ntNTS ? NoteMap(noteType, notePtr, n) : n;
  std::string path;
  const bool havePath = NotePth(noteType, notePtr, mapped, path);
  bool fromFile = false;
  if (!single.empty() && File_Exists(single)) {
    path = single;
    fromFile = true;
    gNoteDatabaseHandle = -1;
  } else {
    gNoteDatabaseHandle = GetDataBaseHandle(noteType, notePtr);
    fromFile = gNoteDatabaseHandle < 0;
  }
  if (fromFile) {
    if (path.empty() || (!havePath && path != single)) return false;
    const std::string moduleFolder = FolderOf(modulePath);
    for (int attempt = 0; attempt <= kMaxRetries; ++attempt) {
      if (VBOpen(path, 0, gNoteFile) && FindNoteHeader(timeStamp)) return true;
      CloseNoteFile();
      if (!NoteRetry(path, moduleFolder)) break;
    }
    return false;
  }
  std::string text;
  if (NoteCacheLookup(noteType, notePtr, n, text)) {
    gNoteText = std::move(text);
  } else {
    if (!DecodeDatabaseNote(noteType, notePtr, mapped, text)) {
      gNoteDatabaseHandle = -1;
      return false;
    }
    gNoteText = std::move(text);
    NoteCacheAdd(noteType, notePtr, n, gNoteText);
  }
  gNoteTextPos = 1;
  return true;
}

bool NoteGet(std::string& line, bool raw) {
  if (!NoteGetLine(line)) {
    _NoteCls();
    return false;
  }
  if (line[0] != ' ') {
    if (IsHeader(line)) {
      _NoteCls();
      return false;
    }
    if (IsDebugMode()) SignalContinue("NoteGet: Invalid Note Text data in first column of note");
  }
  if (!raw) {
    line = "||" + line + "||";
    if (gNoteFormatter)
      line = gNoteFormatter(line);
    else
      NoteFmt(line);
  }
  return true;
}

void _NoteCls() {
  CloseNoteFile();
  gNoteDatabaseHandle = -1;
  gNoteTextPos = -1;
}

namespace {

// Why a compiled module's entry did not open: the module holds no such entry, or its text
// or its files cannot be read.
std::string CompiledEntryProblem(TNoteType noteType, TNotePtr notePtr, TInt n) {
  TCurrentDataSetGuard guard;
  try {
    if (SetMdsPtr(noteType, notePtr, 0, -33) && gCurrentMds != nullptr && gCurrentMds->DBControl != nullptr) {
      const TInt records = gCurrentMds->DBControl->VersionStd.NumberOfVerses;
      const TInt record = noteType == ntNTS ? n : n + 1;
      if (!NoteChk(noteType, notePtr, n) || (records > 0 && (record < 1 || record > records)))
        return "its module has no such entry";
      return "its text in the module cannot be read";
    }
  } catch (const VrnError&) {
  }
  return "its module's file cannot be opened";
}

bool ReadNote(TNoteType noteType, TNotePtr notePtr, TInt n, TVerseStringList& list, bool report) {
  list.Clear();
  std::string error;
  bool known = gBibleCtl != nullptr && gBibleCtl->FindModuleType(noteType, notePtr);
  std::uint8_t dbCode = 0;
  std::string abbreviation;
  if (known) {
    dbCode = gBibleCtl->GetModuleDBCode();
    abbreviation = gBibleCtl->GetModuleAbr();
    known = gBibleCtl->GetModuleTitle() != kInstallFilesTitle;
  }
  if (gBibleCtl != nullptr) gBibleCtl->EndAccess();
  if (!known) {
    error = "Unknown";
  } else if (dbCode != 0) {
    std::string stamp, line;
    if (NoteOpen(noteType, notePtr, n, stamp)) {
      while (NoteGet(line, true)) list.Add(line);
      NoteCls();
    } else {
      error = abbreviation + " (NoteOpen Failed)";
    }
  } else {
    std::string stamp;
    if (!NoteTextRead(noteType, notePtr, n, stamp, list)) error = abbreviation + " (NoteTextRead Failed)";
  }
  if (error.empty()) return !list.Empty();  // a note without lines is no failure to report
  if (!report) return false;
  const std::string text = ErrorInsert(error, noteType, notePtr, n);
  const int message = noteType == ntGRK || noteType == ntHEB ? kMsgLexiconNote
                      : noteType == ntTPC                    ? kMsgTopicNote
                      : noteType == ntNTS                    ? kMsgVerseNote
                                                             : 0;
  // The box names the entry and the reason in words; the log keeps the note's coordinates.
  if (message != 0) {
    const std::string why = !known ? "its module is not installed"
                            : dbCode != 0 ? CompiledEntryProblem(noteType, notePtr, n)
                                          : "its file cannot be read";
    std::string shown;
    ErrMsgRtn(message, (known ? abbreviation + " " : std::string()) + "entry " + std::to_string(n) + ": " + why, shown);
  }
  StartupLog("NoteRead Error: " + text);
  return false;
}

}  // namespace

bool NoteRead(TNoteType noteType, TNotePtr notePtr, TInt n, TVerseStringList& list) {
  return ReadNote(noteType, notePtr, n, list, true);
}

bool NoteLookUp(TNoteType noteType, TNotePtr notePtr, TInt n, TVerseStringList& list) {
  return ReadNote(noteType, notePtr, n, list, false);
}

bool NoteCxref(Tht& ht) {
  if (ht.VerseList.empty() || ht.VerseList[0] < 0) ht.VerseList = {0};
  const TInt verse = ht.NoteNmbr;
  TCurrentDataSetGuard guard;
  auto atNoteVerse = [verse]() {
    std::string reference;
    try {
      if (SetMdsPtr(ntVSN, gMainVersion, 0, -35)) Vrs2Ref(verse, 1, reference);
    } catch (const VrnError&) {
    }
  };
  atNoteVerse();
  TVerseStringList lines;
  if (!NoteRead(ht.NoteType, ht.NotePtr, verse, lines)) {
    if (ht.NoteType == ntNTS) ht.VerseList = {1, verse};
    return false;
  }
  atNoteVerse();
  for (int i = 0; i < lines.Count(); ++i) {
    if (lines[i].find('#') != std::string::npos)
      SetRange(lines[i], ht);
    else
      atNoteVerse();
  }
  return true;
}

void NoteSearchExtract(TVerseListArray& tokens, std::vector<std::uint8_t>& marks, TInt separator) {
  if (tokens.empty()) return;
  const TInt count = std::min<TInt>(tokens[0], static_cast<TInt>(tokens.size()) - 1);
  if (marks.size() < tokens.size()) marks.resize(tokens.size(), 0);
  std::vector<bool> keep(static_cast<std::size_t>(count) + 1, true);
  TInt lastEnd = 0;  // last token of the last kept line; 0 before the first
  int hits = 0;
  for (TInt i = 1; i <= count && hits < kHitsExtracted; ++i) {
    if (marks[static_cast<std::size_t>(i)] != 1) continue;
    ++hits;
    if (i <= lastEnd) continue;  // inside a line already kept
    TInt start = lastEnd + 1;
    for (TInt j = i - 1; j > lastEnd; --j)
      if (tokens[static_cast<std::size_t>(j)] == separator) {
        start = j;
        break;
      }
    TInt end = count;
    for (TInt j = i + 1; j <= count; ++j)
      if (tokens[static_cast<std::size_t>(j)] == separator) {
        end = j;
        break;
      }
    for (TInt j = lastEnd + 1; j < start; ++j) keep[static_cast<std::size_t>(j)] = false;
    // Lines cut out between two kept ones leave one separator, not two.
    if (start > lastEnd + 1 && lastEnd > 0 && tokens[static_cast<std::size_t>(lastEnd)] == separator)
      keep[static_cast<std::size_t>(start)] = false;
    lastEnd = end;
  }
  TVerseListArray outTokens{0};
  std::vector<std::uint8_t> outMarks{0};
  for (TInt i = 1; i <= count; ++i) {
    if (!keep[static_cast<std::size_t>(i)]) continue;
    outTokens.push_back(tokens[static_cast<std::size_t>(i)]);
    outMarks.push_back(marks[static_cast<std::size_t>(i)]);
  }
  if (outTokens.size() == 1 || outTokens[1] != separator) {
    outTokens.insert(outTokens.begin() + 1, separator);
    outMarks.insert(outMarks.begin() + 1, 0);
  }
  if (outTokens.size() > kExtractLimit + 1) {
    outTokens.resize(kExtractLimit + 1);
    outMarks.resize(kExtractLimit + 1);
  }
  if (outTokens.back() != separator) {
    outTokens.back() = separator;
    outMarks.back() = 0;
  }
  outTokens[0] = static_cast<TInt>(outTokens.size()) - 1;
  // In place: the arrays keep their size (the verse work area is fixed).
  if (tokens.size() < outTokens.size()) tokens.resize(outTokens.size(), 0);
  if (marks.size() < outMarks.size()) marks.resize(outMarks.size(), 0);
  std::copy(outTokens.begin(), outTokens.end(), tokens.begin());
  std::copy(outMarks.begin() + 1, outMarks.end(), marks.begin() + 1);
}

void NoteSearchExtract() {
  if (gCurrentMds == nullptr || gTextArea.VerseData.empty()) return;
  // A note's lines end in the line mark (the hot token " +" + character 31, kept in note
  // modules); the segment separator never survives decoding. Without the mark the note is
  // one line.
  const TInt lineMark = gCurrentMds->JoinToken;
  if (lineMark < 0) {
    gTextArea.VerseData[0] = std::min(gTextArea.VerseData[0], static_cast<TInt>(kExtractLimit));
    return;
  }
  NoteSearchExtract(gTextArea.VerseData, gTextArea.VerseMarkers, lineMark);
}

// ---- Long-note cache -----------------------------------------------------------------------

void NoteCacheAdd(TNoteType noteType, TNotePtr notePtr, TInt n, const std::string& text) {
  if (text.size() <= kNoteCacheMinimum) return;
  if (NoteCacheCount() >= kNoteCacheEntries) {
    TNoteCache** link = &gNoteCacheHead;
    while ((*link)->Next != nullptr) link = &(*link)->Next;
    delete *link;
    *link = nullptr;
  }
  auto* entry = new TNoteCache;
  entry->NoteType = noteType;
  entry->NotePtr = notePtr;
  entry->NoteNmbr = n;
  entry->Text = text;
  entry->Next = gNoteCacheHead;
  gNoteCacheHead = entry;
}

bool NoteCacheLookup(TNoteType noteType, TNotePtr notePtr, TInt n, std::string& text) {
  for (TNoteCache** link = &gNoteCacheHead; *link != nullptr; link = &(*link)->Next) {
    TNoteCache* entry = *link;
    if (entry->NoteNmbr != n || entry->NotePtr != notePtr || entry->NoteType != noteType) continue;
    *link = entry->Next;
    entry->Next = gNoteCacheHead;
    gNoteCacheHead = entry;
    text = entry->Text;
    return true;
  }
  return false;
}

int NoteCacheCount() {
  int count = 0;
  for (TNoteCache* e = gNoteCacheHead; e != nullptr; e = e->Next) ++count;
  return count;
}

void FreeNoteCache() {
  while (gNoteCacheHead != nullptr) {
    TNoteCache* next = gNoteCacheHead->Next;
    delete gNoteCacheHead;
    gNoteCacheHead = next;
  }
}

// ---- Unit ----------------------------------------------------------------------------------

void InitialDLLNotes() {
  gNoteFile = nullptr;
  gNoteDatabaseHandle = -1;
  gNoteTextPos = -1;
  gNoteText.clear();
  TShutDownSteps& steps = ShutDownSteps();
  steps.FreeNoteCache = FreeNoteCache;
  steps.FreeNoteMaps = FreeNoteMaps;
  steps.NoteCls = _NoteCls;
  InstallNoteTextLinks();
  // The note folders of a module lie beside it, named by its alias.
  if (!gNoteModuleLookup)
    gNoteModuleLookup = [](const std::string& abbreviation, std::string& folder, std::string& alias) {
      if (gBibleCtl == nullptr) return false;
      bool found = gBibleCtl->FindActiveModule(abbreviation);
      if (found) {
        const std::string path = gBibleCtl->GetModulePath();
        found = !path.empty() && path != "*";
        folder = FolderOf(path);
        alias = gBibleCtl->GetModuleAlias();
      }
      gBibleCtl->EndAccess();
      return found;
    };
}

void ResetBuffer() { gNoteText.clear(); }

void ResetNotes() {
  _NoteCls();
  FreeNoteCache();
  FreeNoteMaps();
  gNoteText.clear();
  gNoteDatabaseDecode = nullptr;
  gNoteFormatter = nullptr;
  gNotes.FirstNote = gNotes.LastNote = 0;
  gNotes.NoteNumber.clear();
  gNotes.NoteName.clear();
}
