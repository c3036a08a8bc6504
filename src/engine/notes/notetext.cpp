#include "engine/notes/notetext.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <vector>

#include "engine/text/engstrings.h"
#include "engine/text/versetextseams.h"
#include "foundation/common.h"
#include "foundation/errors.h"
#include "foundation/iolib.h"
#include "foundation/msgs.h"
#include "foundation/startuplog.h"
#include "foundation/vb.h"
#include "foundation/vrntypes.h"
#include "foundation/winsys_files.h"
#include "platform/files.h"

namespace {

constexpr TNoteType kVerseNotes = 4;
constexpr TInt kHighestNote = 99999;  // five digits name a note

TNoteTextSeams gSeams;
// The location NotePth gave last: the header of the note being written comes from it.
TNoteFileLocation gLocation;

// The notes edited since the buffer's file was last written, each with whether the file on
// disk has a body for it, so that a recovery can put the map bits back; and the module and
// note number of the last edit, which name the recovery file.
struct UnsavedEdit {
  TInt note;
  bool hadBody;
};
std::vector<UnsavedEdit> gUnsaved;
std::string gEditedModule, gEditedNote;

enum class FlushOutcome { Written, FileFailed, MapFailed };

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
  const std::string line = VBTrim(header);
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
  for (int i = 0; i < lines.Count(); ++i) lines[i] = VBTrimRight(lines[i]);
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
  gUnsaved.clear();
  gEditedModule.clear();
  gEditedNote.clear();
}

bool NoteTextLoad(TNoteType noteType, TNotePtr notePtr, TInt note) {
  TNoteTextBuffer& b = gNoteTextBuffer;
  if (!b.FilePath.empty() && b.NoteType == noteType && b.NotePtr == notePtr && note >= b.FirstNote &&
      note <= b.LastNote)
    return true;
  // Unsaved edits of the file held now are never dropped for another one: when they cannot
  // be written they go to a recovery file, and only when that fails too is the load refused.
  if (!NoteTextFlushNoteBuffer()) {
    if (gUnsaved.empty()) {
      // The note file holds every edit; only the map was not written. It stays loaded with
      // the new bits and goes out with the module's next map save.
      StartupLog("NoteText: note map not saved for " + b.FilePath);
    } else if (!RecoverNoteTextBuffer()) {
      return false;
    }
  }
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
  if (!FmtDecFits(note)) return -1;  // five digits of another note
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
  if (header < 0 && removing) return flush ? NoteTextFlushNoteBuffer() : true;  // nothing to remove
  // The first edit of a note since the file was written remembers what the file has.
  if (std::none_of(gUnsaved.begin(), gUnsaved.end(), [n](const UnsavedEdit& e) { return e.note == n; }))
    gUnsaved.push_back({n, header >= 0 && BodyEnd(file, header) > header + 1});
  gEditedModule = location.Module;
  gEditedNote = location.NoteNumber;
  if (header < 0) {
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

namespace {

FlushOutcome WriteBuffer() {
  TNoteTextBuffer& b = gNoteTextBuffer;
  if (!b.Dirty) return FlushOutcome::Written;
  if (!b.FilePath.empty()) {
    MakeDir4File(b.FilePath);
    const bool ok = b.Lines.Empty() ? FileDelete(b.FilePath) : SaveToFile(b.Lines.Strings(), b.FilePath, false);
    if (!ok) return FlushOutcome::FileFailed;
  }
  gUnsaved.clear();  // the file on disk holds the edits now
  // The map follows the note file, so it never marks a note the file did not get.
  if (b.NoteType == kVerseNotes && gSeams.NoteMapSave && !gSeams.NoteMapSave(b.NoteType, b.NotePtr))
    return FlushOutcome::MapFailed;
  b.Dirty = false;
  return FlushOutcome::Written;
}

// Keeps a name to a plain file-name component: letters, digits, "-" and "_".
std::string FileNamePart(const std::string& text) {
  std::string out;
  for (char c : text) {
    const unsigned char u = static_cast<unsigned char>(c);
    out += (std::isalnum(u) && u < 128) || c == '-' || c == '_' ? c : '_';
  }
  return out.empty() ? std::string("Notes") : out;
}

std::string DateTimeForName(std::time_t when) {
  std::tm t{};
  localtime_r(&when, &t);
  char text[32];
  std::snprintf(text, sizeof text, "%04d%02d%02d-%02d%02d%02d", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday,
                t.tm_hour, t.tm_min, t.tm_sec);
  return text;
}

std::string ForMessage(const std::string& path) { return plat::Utf8ToCodePageForDisplay(path); }

}  // namespace

bool NoteTextFlushNoteBuffer() { return WriteBuffer() == FlushOutcome::Written; }

bool RecoverNoteTextBuffer() {
  TNoteTextBuffer& b = gNoteTextBuffer;
  if (!b.Dirty) return true;
  if (gUserDataPath.empty() || b.FilePath.empty()) return false;
  const std::string folder = plat::ResolvePath(gUserDataPath + kRecoveredFolder);
  if (folder.empty()) return false;
  if (::mkdir(folder.c_str(), 0777) != 0 && errno != EEXIST) return false;
  const std::string module = FileNamePart(gEditedModule.empty() ? "Notes" : gEditedModule);
  const std::string note = gEditedNote.empty() ? FmtDec(std::max<TInt>(0, b.FirstNote)) : gEditedNote;
  const std::string stem =
      (folder.back() == '/' ? folder : folder + "/") + module + "-" + note + "-" + DateTimeForName(Now());
  // An earlier recovery is never replaced (File_Exists also sees a case variant).
  std::string path = stem + ".txt";
  for (int i = 2; File_Exists(path); ++i) {
    if (i > 99) return false;
    path = stem + "-" + std::to_string(i) + ".txt";
  }
  std::string text;
  for (int i = 0; i < b.Lines.Count(); ++i) text += b.Lines[i] + "\r\n";
  plat::AtomicWriter out;
  if (!out.Open(path, plat::AtomicWriter::ReadOnlyTarget::Refuse) || !out.Write(text) || !out.Commit()) {
    StartupLog("NoteText: unsaved note file " + b.FilePath + " could not be recovered to " + path);
    return false;
  }
  // The note-map bits go back to what the note file on disk has.
  if (b.NoteType == kVerseNotes && gSeams.NoteMapUpdate)
    for (const UnsavedEdit& e : gUnsaved) gSeams.NoteMapUpdate(b.NoteType, b.NotePtr, e.note, !e.hadBody);
  StartupLog("NoteText: unsaved note file " + b.FilePath + " recovered to " + path);
  MessageBox("The notes could not be saved to " + ForMessage(b.FilePath) + ". They were written to " +
                 ForMessage(path) + ".",
             kMsgWarning, kMsgStylePlain, "Notes");
  gUnsaved.clear();
  b.Dirty = false;
  return true;
}

bool FinalNoteText() {
  const std::string path = gNoteTextBuffer.FilePath;
  const bool ok = NoteTextFlushNoteBuffer() || (!gUnsaved.empty() && RecoverNoteTextBuffer());
  if (!ok) SignalContinue("NoteText:FinalNoteText - Unable to save note file: " + path);
  NoteTextReset();
  return ok;
}
