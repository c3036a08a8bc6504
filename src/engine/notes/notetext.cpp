#include "engine/notes/notetext.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>

#include "engine/text/engstrings.h"
#include "engine/text/versetextseams.h"
#include "foundation/common.h"
#include "foundation/errors.h"
#include "foundation/iolib.h"
#include "foundation/startuplog.h"
#include "foundation/winsys_files.h"
#include "platform/files.h"

namespace {

constexpr TNoteType kVerseNotes = 4;
constexpr TInt kHighestNote = 99999;  // five digits name a note

TNoteTextSeams gSeams;
// The location NotePth gave last: the header of the note being written comes from it.
TNoteFileLocation gLocation;

bool IsTrimmable(char c) { return static_cast<unsigned char>(c) <= ' '; }

std::string TrimRight(std::string text) {
  while (!text.empty() && IsTrimmable(text.back())) text.pop_back();
  return text;
}

std::string Trim(const std::string& text) {
  std::size_t first = 0;
  while (first < text.size() && IsTrimmable(text[first])) ++first;
  return TrimRight(text.substr(first));
}

std::time_t Now() { return gSeams.Clock ? gSeams.Clock() : std::time(nullptr); }

bool Locate(TNoteType noteType, TNotePtr notePtr, TInt note, TNoteFileLocation& location) {
  location = TNoteFileLocation{};
  if (!gSeams.NotePth || !gSeams.NotePth(noteType, notePtr, note, location) || location.Path.empty()) return false;
  gLocation = location;
  return true;
}

bool ValidNote(TInt note) { return note >= 0 && note <= kHighestNote; }

// The end of the body that starts after line `header`: the next header or the end.
int BodyEnd(const TVerseStringList& lines, int header) {
  int end = header + 1;
  while (end < lines.Count() && !IsHeaderLine(lines[end])) ++end;
  return end;
}

std::time_t ModificationTime(const std::string& path) {
  struct stat st;
  const std::string resolved = plat::ResolvePath(path);
  return !resolved.empty() && ::stat(resolved.c_str(), &st) == 0 ? st.st_mtime : Now();
}

}  // namespace

TNoteTextBuffer gNoteTextBuffer;

TNoteTextSeams& NoteTextSeams() { return gSeams; }
void ResetNoteTextSeams() {
  gSeams = TNoteTextSeams{};
  gLocation = TNoteFileLocation{};
}

// ---- Note file format -----------------------------------------------------------------------

std::string ExtractNoteTimeStampFromHeader(const std::string& header) {
  const std::string line = Trim(header);
  if (line.empty() || line.back() != '>') return {};
  const std::size_t open = line.rfind('<');
  if (open == std::string::npos) return {};
  std::string stamp = line.substr(open);
  if (stamp.size() > 1 && stamp[1] == ' ') stamp.erase(1, 1);
  return stamp;
}

std::string GetDateFromTimeStamp(const std::string& stamp) { return stamp.size() > 1 ? stamp.substr(1, 10) : ""; }

std::string CreateNoteTimeStamp(std::time_t when) {
  std::tm t{};
  localtime_r(&when, &t);
  char text[40];
  std::snprintf(text, sizeof text, "<%04d/%02d/%02d %02d:%02d>", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday,
                t.tm_hour, t.tm_min);
  return text;
}

std::string FormatNoteHeader(TNoteType noteType, const std::string& stamp) {
  std::string header = gLocation.NoteNumber;
  if (noteType == kVerseNotes) header += "-" + gLocation.NoteName;
  return header + " " + (stamp.empty() ? CreateNoteTimeStamp(Now()) : stamp);
}

void FormatDeleteExtraneousBlankLines(TVerseStringList& lines) {
  for (int i = 0; i < lines.Count(); ++i) lines[i] = TrimRight(lines[i]);
  while (!lines.Empty() && lines.Last().empty() && !lines.HasObject(lines.Count() - 1)) lines.Delete(lines.Count() - 1);
  while (!lines.Empty() && lines[0].empty()) lines.Delete(0);
  if (!lines.Empty() && lines.Last() == "\\+") lines.Delete(lines.Count() - 1);
  if (!lines.Empty() && lines[0] == "\\+") lines.Delete(0);
}

// ---- The buffer -----------------------------------------------------------------------------

void NoteTextReset() {
  TNoteTextBuffer& b = gNoteTextBuffer;
  b.Dirty = false;
  b.NoteType = 12;
  b.NotePtr = -1;
  b.LastFound = -1;
  b.ScanPos = -1;
  b.FilePath.clear();
  b.FirstNote = -1;
  b.LastNote = -2;
  b.FileDate = 0;
  b.Lines.Clear();
}

bool NoteTextLoad(TNoteType noteType, TNotePtr notePtr, TInt note) {
  TNoteTextBuffer& b = gNoteTextBuffer;
  if (!b.FilePath.empty() && b.NoteType == noteType && b.NotePtr == notePtr && note >= b.FirstNote &&
      note <= b.LastNote)
    return true;
  // Unsaved edits of the file held now are never dropped for another one.
  if (!NoteTextFlushNoteBuffer()) return false;
  NoteTextReset();
  TNoteFileLocation location;
  if (!ValidNote(note) || !Locate(noteType, notePtr, note, location)) return false;
  if (File_Exists(location.Path)) {
    TStringList lines;
    if (!LoadFromFile(lines, location.Path, false)) {
      // Nothing of an unreadable file stays, so no later flush writes over it.
      NoteTextReset();
      return false;
    }
    b.Lines.Assign(lines);
    b.FileDate = ModificationTime(location.Path);
  } else {
    b.FileDate = Now();
  }
  b.NoteType = noteType;
  b.NotePtr = notePtr;
  b.FilePath = location.Path;
  b.FirstNote = location.FirstNote;
  b.LastNote = location.LastNote;
  b.LastFound = -1;
  b.ScanPos = 0;
  return true;
}

TInt NoteTextFind(TInt note) {
  TNoteTextBuffer& b = gNoteTextBuffer;
  const TVerseStringList& lines = b.Lines;
  if (lines.Empty()) return -1;
  const std::string key = FmtDec(note);
  auto keyOf = [&lines](int i) { return lines[i].substr(0, 5); };
  if (b.LastFound >= 0 && b.LastFound < lines.Count() - 1 && IsHeaderLine(lines[b.LastFound]) &&
      keyOf(b.LastFound) == key)
    return b.LastFound;
  b.LastFound = -1;
  if (b.ScanPos < 0) b.ScanPos = 0;
  for (int i = b.ScanPos; i < lines.Count(); ++i) {
    if (!IsHeaderLine(lines[i])) continue;
    b.ScanPos = i;
    const int c = keyOf(i).compare(key);
    if (c == 0) return b.LastFound = i;
    if (c > 0) break;
  }
  for (int i = std::min<int>(b.ScanPos, lines.Count() - 1); i >= 0; --i) {
    if (!IsHeaderLine(lines[i])) continue;
    const int c = keyOf(i).compare(key);
    if (c == 0) {
      b.ScanPos = i;
      return b.LastFound = i;
    }
    if (c < 0) break;
  }
  return -1;
}

bool NoteTextRead(TNoteType noteType, TNotePtr notePtr, TInt note, std::string& stamp, TVerseStringList& lines) {
  lines.Clear();
  stamp.clear();
  const TInt n = noteType == kVerseNotes ? NoteMap(noteType, notePtr, note) : note;
  if (!NoteTextLoad(noteType, notePtr, n)) return false;
  const int header = NoteTextFind(n);
  if (header < 0) return true;
  TNoteTextBuffer& b = gNoteTextBuffer;
  const int end = BodyEnd(b.Lines, header);
  for (int i = header + 1; i < end; ++i) {
    const std::string& line = b.Lines[i];
    lines.Add(!line.empty() && line[0] == ' ' ? line.substr(1) : line, b.Lines.Object(i));
  }
  b.ScanPos = end < b.Lines.Count() ? end : header;
  stamp = ExtractNoteTimeStampFromHeader(b.Lines[header]);
  if (stamp.empty() && !lines.Empty()) stamp = CreateNoteTimeStamp(b.FileDate);
  return true;
}

bool NoteTextWrite(TNoteType noteType, TNotePtr notePtr, TInt note, const TVerseStringList& lines,
                   const std::string& stamp, bool append, bool flush) {
  const TInt n = noteType == kVerseNotes ? NoteMap(noteType, notePtr, note) : note;
  if (!NoteTextLoad(noteType, notePtr, n)) return false;
  TNoteFileLocation location;
  if (!Locate(noteType, notePtr, n, location)) return false;
  TNoteTextBuffer& b = gNoteTextBuffer;
  TVerseStringList& file = b.Lines;
  const bool removing = lines.Empty() && !append;

  int header = NoteTextFind(n);
  if (header < 0) {
    if (removing) return flush ? NoteTextFlushNoteBuffer() : true;  // nothing to remove
    // Only headers decide the place: a body line never splits another note.
    header = file.Count();
    for (int i = 0; i < file.Count(); ++i) {
      if (IsHeaderLine(file[i]) && file[i].compare(0, 5, location.NoteNumber) > 0) {
        header = i;
        break;
      }
    }
    file.Insert(header, "");
  }
  int end = BodyEnd(file, header);

  TVerseStringList fresh = lines;
  FormatDeleteExtraneousBlankLines(fresh);
  bool hasBody;
  if (removing) {
    for (int i = end - 1; i >= header; --i) file.Delete(i);
    hasBody = false;
  } else {
    file[header] = FormatNoteHeader(noteType, stamp);
    if (!append) {
      for (int i = end - 1; i > header; --i) file.Delete(i);
      end = header + 1;
    }
    for (int i = 0; i < fresh.Count(); ++i) file.Insert(end + i, " " + fresh[i], fresh.Object(i));
    hasBody = BodyEnd(file, header) > header + 1;
  }
  b.Dirty = true;
  b.LastFound = -1;
  b.ScanPos = 0;

  bool ok = true;
  if (noteType == kVerseNotes && gSeams.NoteMapUpdate && !gSeams.NoteMapUpdate(noteType, notePtr, n, !hasBody)) {
    StartupLog("NoteText: note map not updated for note " + location.NoteNumber + " of " + b.FilePath);
    ok = false;
  }
  if (flush) ok = NoteTextFlushNoteBuffer() && ok;
  return ok;
}

bool NoteTextFlushNoteBuffer() {
  TNoteTextBuffer& b = gNoteTextBuffer;
  if (!b.Dirty) return true;
  bool ok = true;
  if (!b.FilePath.empty()) {
    MakeDir4File(b.FilePath);
    ok = b.Lines.Empty() ? FileDelete(b.FilePath) : SaveToFile(b.Lines.Strings(), b.FilePath, false);
  }
  // The map follows the note file, so it never marks a note the file did not get.
  if (ok && b.NoteType == kVerseNotes && gSeams.NoteMapSave) ok = gSeams.NoteMapSave(b.NoteType, b.NotePtr);
  if (ok) b.Dirty = false;
  return ok;
}

bool FinalNoteText() {
  const std::string path = gNoteTextBuffer.FilePath;
  const bool ok = NoteTextFlushNoteBuffer();
  if (!ok) SignalContinue("NoteText:FinalNoteText - Unable to save note file: " + path);
  NoteTextReset();
  return ok;
}
