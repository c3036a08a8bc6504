#include "engine/notes/notetext.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <map>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "engine/text/engstrings.h"
#include "engine/notes/notes.h"
#include "foundation/common.h"
#include "foundation/messages/errors.h"
#include "foundation/files/iolib.h"
#include "foundation/messages/msgs.h"
#include "foundation/messages/startuplog.h"
#include "foundation/text/vb.h"
#include "foundation/vrntypes.h"
#include "foundation/files/winsys_files.h"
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

// The open batch: its swap, each note file's staged copy ("" for a file it removes) and the
// verse-note modules whose maps go with it.
struct TBatch {
  std::unique_ptr<swapj::TSwap> swap;
  std::string prefix;
  std::map<std::string, std::string> staged;
  std::set<std::pair<TNoteType, TNotePtr>> maps;
};
TBatch gBatch;

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

// The staged copy of a note file the batch holds, "" for none. removed: the batch removes it.
std::string StagedCopy(const std::string& path, bool& removed) {
  removed = false;
  if (!gBatch.swap) return "";
  const auto it = gBatch.staged.find(plat::ResolvePath(path));
  if (it == gBatch.staged.end()) return "";
  removed = it->second.empty();
  return it->second;
}

// The bytes written and flushed into a file of the batch's area; the mode of the file it
// replaces, which must be writable, as a save would refuse a read-only one.
bool WriteStaged(const std::string& staged, const std::string& final, const std::string& bytes) {
  struct stat old {};
  const bool hadOld = ::stat(final.c_str(), &old) == 0;
  if (hadOld && (old.st_mode & 0222) == 0) {
    errno = EACCES;
    return false;
  }
  const int fd = ::open(staged.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (fd < 0) return false;
  bool ok = !hadOld || ::fchmod(fd, old.st_mode & 07777) == 0;
  for (std::size_t at = 0; ok && at < bytes.size();) {
    if (const int fault = plat::InjectedWriteFault(plat::WriteStep::Write, final)) {
      errno = fault;
      ok = false;
      break;
    }
    const ssize_t w = ::write(fd, bytes.data() + at, bytes.size() - at);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) {
      ok = false;
      break;
    }
    at += static_cast<std::size_t>(w);
  }
  ok = ok && ::fsync(fd) == 0;
  const int error = errno;
  ok = ::close(fd) == 0 && ok;
  if (!ok) errno = error;
  return ok;
}

// Puts the file's new bytes into the batch (an empty buffer removes a file on disk).
bool StageFile(const std::string& path, const std::string& bytes, bool remove) {
  MakeDir4File(path);
  const std::string final = plat::ResolvePath(path);
  if (final.empty()) return false;
  const auto it = gBatch.staged.find(final);
  if (it != gBatch.staged.end() && !it->second.empty()) return WriteStaged(it->second, final, bytes);
  const std::string area = gBatch.swap->Area(FolderOf(final), gBatch.prefix);
  if (area.empty()) return false;
  if (it != gBatch.staged.end() || (remove && !File_Exists(final))) {
    // Removed already, or never there: what it gets now is a new file (or nothing).
    if (remove) return true;
  } else if (remove) {
    gBatch.swap->Remove(final, area);
    gBatch.staged[final] = "";
    return true;
  }
  const std::string staged = gBatch.swap->NewPath(area);
  if (!WriteStaged(staged, final, bytes)) {
    ::unlink(staged.c_str());
    return false;
  }
  gBatch.swap->Replace(staged, final);
  gBatch.staged[final] = staged;
  return true;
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
    // A batch that cannot take the file fails as a whole; nothing goes elsewhere.
    if (gBatch.swap) return false;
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
  bool removed = false;
  const std::string staged = StagedCopy(location.Path, removed);
  const std::string source = staged.empty() ? location.Path : staged;
  if (!removed && File_Exists(source)) {
    TStringList lines;
    if (!LoadFromFile(lines, source, false)) {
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
  // A file written out of order by hand still holds the note: the scans above stop at the
  // first header past it, so every header is looked at before the note counts as missing.
  for (int i = 0; i < lines.Count(); ++i)
    if (IsHeaderLine(lines[i]) && keyOf(i) == key) {
      b.ScanPos = i;
      return b.LastFound = i;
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
  if (gBatch.swap) {
    std::string text;
    for (int i = 0; i < b.Lines.Count(); ++i) text += b.Lines[i] + "\r\n";
    if (!b.FilePath.empty() && !StageFile(b.FilePath, text, b.Lines.Empty())) return FlushOutcome::FileFailed;
    gUnsaved.clear();
    if (b.NoteType == kVerseNotes) gBatch.maps.insert({b.NoteType, b.NotePtr});
    b.Dirty = false;
    return FlushOutcome::Written;
  }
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

std::string ForMessage(const std::string& path) { return plat::Utf8ToCodePageForDisplay(path); }

}  // namespace

bool NoteTextFlushNoteBuffer() { return WriteBuffer() == FlushOutcome::Written; }

namespace {
constexpr const char* kKeptList = "Kept.Lst";
}  // namespace

std::string RecoveredFolder() {
  if (gUserDataPath.empty()) return "";
  const std::string folder = plat::ResolvePath(gUserDataPath + kRecoveredFolder);
  if (folder.empty() || (::mkdir(folder.c_str(), 0777) != 0 && errno != EEXIST)) return "";
  return folder.back() == '/' ? folder : folder + "/";
}

std::string RecoveryStamp(std::time_t when) {
  std::tm t{};
  localtime_r(&when, &t);
  char text[32];
  std::snprintf(text, sizeof text, "%04d%02d%02d-%02d%02d%02d", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday,
                t.tm_hour, t.tm_min, t.tm_sec);
  return text;
}

void NoteKeptWork(const std::string& path) {
  if (path.empty()) return;
  const std::string folder = RecoveredFolder();
  if (folder.empty()) return;
  const std::string list = folder + kKeptList;
  std::string text;
  if (File_Exists(list)) {
    TStringList lines;
    if (LoadFromFile(lines, list, false))
      for (const std::string& l : lines) text += l + "\r\n";
  }
  text += path + "\r\n";
  plat::AtomicWriter out;
  if (!out.Open(list) || !out.Write(text) || !out.Commit()) StartupLog("NoteText: " + path + " not added to " + list);
}

std::vector<std::string> TakeKeptWork() {
  std::vector<std::string> kept;
  if (gUserDataPath.empty()) return kept;
  const std::string list = plat::ResolvePath(gUserDataPath + kRecoveredFolder + kKeptList);
  TStringList lines;
  if (list.empty() || !File_Exists(list) || !LoadFromFile(lines, list, false)) return kept;
  for (const std::string& l : lines)
    if (!VBTrim(l).empty() && kept.size() < 100) kept.push_back(VBTrim(l));
  ::unlink(list.c_str());
  return kept;
}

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
      (folder.back() == '/' ? folder : folder + "/") + module + "-" + note + "-" + RecoveryStamp(Now());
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

// ---- Many notes as one change ---------------------------------------------------------------

bool NoteTextBeginBatch(const std::string& journalFolder, const std::string& prefix) {
  NoteTextAbandonBatch();
  if (!NoteTextFlushNoteBuffer()) return false;
  NoteTextReset();
  gBatch.swap = std::make_unique<swapj::TSwap>();
  gBatch.prefix = prefix;
  // The first area holds the journal: in a folder the next start sweeps.
  if (journalFolder.empty() || gBatch.swap->Area(plat::ResolvePath(journalFolder), prefix).empty()) {
    gBatch = TBatch{};
    return false;
  }
  return true;
}

bool NoteTextBatchOpen() { return gBatch.swap != nullptr; }

swapj::TSwap* NoteTextBatchSwap() { return gBatch.swap.get(); }

bool NoteTextCommitBatch(std::string& failedPath, const std::function<void()>& afterPlacing) {
  if (!gBatch.swap) return false;
  bool ok = WriteBuffer() == FlushOutcome::Written;
  if (!ok) failedPath = gNoteTextBuffer.FilePath;
  for (const auto& [type, pointer] : gBatch.maps) {
    std::string path, bytes;
    if (!ok) break;
    if (!gSeams.NoteMapImage) continue;
    if (!gSeams.NoteMapImage(type, pointer, path, bytes) || !StageFile(path, bytes, false)) {
      failedPath = path;
      ok = false;
    }
  }
  ok = ok && gBatch.swap->Commit(failedPath, afterPlacing);
  if (!ok) {
    StartupLog("NoteText: the notes were not written, nothing changed: " + failedPath);
    NoteTextAbandonBatch();
    return false;
  }
  gBatch = TBatch{};
  return true;
}

void NoteTextAbandonBatch() {
  if (!gBatch.swap) return;
  const auto maps = gBatch.maps;
  const TNoteTextBuffer& b = gNoteTextBuffer;
  const bool heldVerseNotes = b.NoteType == kVerseNotes && !b.FilePath.empty();
  const std::pair<TNoteType, TNotePtr> held{b.NoteType, b.NotePtr};
  gBatch = TBatch{};  // the swap removes its areas
  NoteTextReset();
  if (gSeams.NoteMapForget) {
    for (const auto& [type, pointer] : maps) gSeams.NoteMapForget(type, pointer);
    if (heldVerseNotes) gSeams.NoteMapForget(held.first, held.second);
  }
}
