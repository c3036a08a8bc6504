#include "study/notes/in_notes.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

#include "engine/catalogue/biblectl.h"
#include "engine/notes/notecalls.h"
#include "engine/notes/notes.h"
#include "engine/notes/notetext.h"
#include "engine/search/callsearch.h"
#include "engine/text/associatedversion.h"
#include "engine/text/callayer.h"
#include "foundation/common.h"
#include "foundation/messages/errors.h"
#include "foundation/files/iolib.h"
#include "foundation/messages/msgs.h"
#include "foundation/files/notefolders.h"
#include "foundation/messages/startuplog.h"
#include "foundation/files/swapjournal.h"
#include "foundation/files/trashentry.h"
#include "foundation/vrntypes.h"
#include "foundation/files/winsys_files.h"
#include "platform/files.h"
#include "platform/hooks.h"
#include "study/verselists/vrslst.h"

namespace InNotes {

std::string FromDate = kInitialFromDate;

void ResetInNotes() { FromDate = kInitialFromDate; }

namespace {

constexpr int kMsgInvalidDate = 75, kMsgInvalidRange = 82, kMsgInvalidHeader = 84, kMsgHeaderRange = 85,
              kMsgNoFirstNote = 113, kMsgSequenceOpen = 114, kMsgOutOfSequence = 117, kMsgNoteNotSaved = 121,
              kQueryAppend = 301, kMsgNothingExported = 326, kMsgNothingImported = 327;
constexpr char kSoh = '\x01';

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::string Show(int id, const std::string& insert) {
  std::string shown;
  ErrMsgRtn(id, insert, shown);
  return shown;
}

void NoteNotSaved(TExchange& x, const std::string& name) {
  Show(kMsgNoteNotSaved, name);
  x.Failed = x.KeepOpen = true;
}

void FileFailure(TExchange& x, const std::string& what, const std::string& path, int error) {
  StartupLog("In_notes:" + what + " - " + path + ": " + std::strerror(error != 0 ? error : EIO));
  SignalContinue("In_notes:" + what + " - Unable to write file: " + path);
  x.Failed = x.KeepOpen = true;
}

// One progress entry for a run; every status goes to the range box and the window.
class TRunProgress {
 public:
  TRunProgress(TRunEvents& events, const std::string& name) : events_(events) {
    plat::hooks().progress->Begin(kProgressNotes, name);
  }
  ~TRunProgress() { plat::hooks().progress->End(kProgressNotes); }
  TRunProgress(const TRunProgress&) = delete;
  TRunProgress& operator=(const TRunProgress&) = delete;
  void Status(const std::string& text) {
    events_.Status(text);
    plat::hooks().progress->Status(text);
  }

 private:
  TRunEvents& events_;
};

void MakeDefault(const TExchange& x) {
  if (gBibleCtl != nullptr) gBibleCtl->SetModuleDefault(x.ModuleNoteType, x.ModuleNotePtr);
}

std::string Where(const std::string& path, std::size_t line, const std::string& text) {
  return path + ", line " + std::to_string(line) + ": " + text;
}

// The note as the export writes it: a compiled module's with the module date as its stamp.
bool ReadForExport(const TExchange& x, TInt n, std::string& stamp, TVerseStringList& lines) {
  TNoteStore& store = noteStore();
  if (x.Compiled) {
    stamp = "<" + x.ModuleDate + ">";
    return store.Read(x.ModuleNoteType, x.ModuleNotePtr, n, lines);
  }
  return store.TextRead(x.ModuleNoteType, x.ModuleNotePtr, n, stamp, lines);
}

// A range or header key as one note number; 0 when it resolves, else GetRange's answer.
int Resolve(const TExchange& x, const std::string& text, TInt& first, TInt& last) {
  return GetRange(x.ModuleNoteType, x.ModuleNotePtr, text, last, first);
}

bool IsNotesModule(const TExchange& x) { return x.ModuleNoteType == 4; }

// The export file being written: the old bytes first when appending, then the notes, in
// place of the old file only once all is written.
class TExportWriter {
 public:
  bool Open(const std::string& path, bool append, int& error) {
    path_ = path;
    std::string old;
    if (append && !ReadOld(old, error)) return false;
    if (!out_.Open(path)) {
      error = errno;
      return false;
    }
    if (!old.empty() && old.back() != '\n' && old.back() != '\r') old += "\r\n";
    buffer_ = std::move(old);
    return true;
  }
  bool Line(const std::string& line) {
    buffer_ += line;
    buffer_ += "\r\n";
    return buffer_.size() < kChunk || Drain();
  }
  bool Commit(int& error) {
    if (!Drain() || !out_.Commit()) {
      error = errno;
      return false;
    }
    return true;
  }
  void Abort() { out_.Abort(); }

 private:
  static constexpr std::size_t kChunk = 1 << 20;
  bool Drain() {
    const bool ok = out_.Write(buffer_);
    buffer_.clear();
    return ok;
  }
  // The old file's bytes, never through a link (a link in the folder is replaced, not read).
  bool ReadOld(std::string& old, int& error) {
    const std::string existing = plat::ResolvePath(path_);
    const int fd = ::open(existing.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
      if (errno == ENOENT) return true;
      if (errno == ELOOP) {
        StartupLog("In_notes:IN_BatchOUT - not a file, replaced: " + path_);
        return true;
      }
      error = errno;
      return false;
    }
    plat::UniqueFd guard(fd);
    char block[65536];
    for (;;) {
      const long long got = plat::ReadFully(fd, block, sizeof block);
      if (got < 0) {
        error = errno;
        return false;
      }
      old.append(block, static_cast<std::size_t>(got));
      if (static_cast<std::int64_t>(old.size()) > kMaxExportFileBytes) {
        error = EFBIG;
        return false;
      }
      if (got < static_cast<long long>(sizeof block)) return true;
    }
  }

  std::string path_, buffer_;
  plat::AtomicWriter out_;
};

// The remap list of the module: read, normalised and written back; false (shown) when the
// file is there but cannot be read.
bool ReadRemap(const TExchange& x, TStringList& remap) {
  remap.clear();
  const std::string path = FileInFolder(x, x.ModuleAbr + ".RMP");
  if (path.empty() || !File_Exists(path)) return true;
  const std::int64_t length = FileLength(path);
  if (length < 0 || length > kMaxRemapFileBytes || !LoadFromFile(remap, path, false)) {
    StartupLog("In_notes:IN_BatchIN - remap file of " + std::to_string(length) + " bytes not read: " + path);
    SignalContinue("In_notes:IN_BatchIN - Unable to read the remap file: " + path);
    return false;
  }
  if (remap.empty()) return true;
  NormaliseRemapLines(remap);
  if (!SaveToFile(remap, path, false)) StartupLog("In_notes:IN_BatchIN - remap file not rewritten: " + path);
  return true;
}

// A line of the export file as both passes see it.
struct TReadLine {
  std::string text;     // converted (Mac variant), as read otherwise
  std::string trimmed;  // blanks removed
  bool header = false;
};

class TExportReader {
 public:
  TExportReader(const TExchange& x, std::unique_ptr<TLineSource> source)
      : notes_(IsNotesModule(x)), source_(std::move(source)) {}
  bool Next(TReadLine& line) {
    std::string raw;
    if (!source_->Next(raw, error_)) return false;
    if (++number_ == 1) mac_ = IsMacVariant(raw);
    line.text = mac_ ? MacLine(raw, notes_) : raw;
    line.trimmed = TrimBlanks(line.text);
    line.header = IsExportHeader(line.trimmed);
    return true;
  }
  bool Error() const { return error_; }
  std::size_t Number() const { return number_; }

 private:
  bool notes_, mac_ = false, error_ = false;
  std::size_t number_ = 0;
  std::unique_ptr<TLineSource> source_;
};

std::unique_ptr<TLineSource> OpenExport(const std::string& path) {
  const std::int64_t length = FileLength(path);
  if (length < 0 || length > kMaxExportFileBytes) {
    if (length > kMaxExportFileBytes) StartupLog("In_notes:IN_BatchIN - more than the bound of bytes: " + path);
    return nullptr;
  }
  return noteStore().OpenText(path);
}

void ReadFailure(const std::string& path, std::size_t line) {
  StartupLog("In_notes:IN_BatchIN - read error: " + Where(path, line, std::strerror(errno != 0 ? errno : EIO)));
  SignalContinue("In_notes:IN_BatchIN - Unable to read " + path + ", line " + std::to_string(line));
}

// What killed imports left: in the module's note folders and the export file's folder (the
// journal's folder is swept at every start).
void SweepModuleFolders(const TExchange& x) {
  if (gBibleCtl != nullptr && gBibleCtl->FindModuleType(x.ModuleNoteType, x.ModuleNotePtr)) {
    std::string path = gBibleCtl->GetModulePath();
    const std::string alias = gBibleCtl->GetModuleAlias();
    gBibleCtl->EndAccess();
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    const std::size_t slash = path.find_last_of('/');
    if (slash != std::string::npos && PlainPathName(alias)) SweepNoteFolders(path.substr(0, slash + 1) + alias);
  } else if (gBibleCtl != nullptr) {
    gBibleCtl->EndAccess();
  }
  if (!x.WorkDirectory.empty()) swapj::Sweep(x.WorkDirectory, {});
}

// What the check pass found.
struct TCheck {
  std::vector<TInt> notes;  // each counted header's note, in file order
  TStringList errors;
  int headers = 0, existing = 0;
  bool abort = false;
};

void CheckPass(TExchange& x, const std::string& path, std::unique_ptr<TLineSource> source, const TStringList& remap,
               TRunEvents& events, TRunProgress& progress, TCheck& c) {
  TNoteStore& store = noteStore();
  TExportReader reader(x, std::move(source));
  TInt previous = -1;
  bool expectSequence = true;
  int seen = 0;
  const auto error = [&](int id, const std::string& insert) {
    c.errors.push_back(Show(id, insert));
    events.Repaint();
    c.abort = true;
  };
  const auto count = [&](TInt n) {
    ++c.headers;
    c.notes.push_back(n);
    if (x.AppendMode && store.Exists(x.ModuleNoteType, x.ModuleNotePtr, n)) ++c.existing;
  };
  TReadLine line;
  // A header with nothing after it: the file ended where a note began (an exported note
  // always has lines), so the file was cut.
  std::string openHeader;
  std::size_t openHeaderLine = 0;
  while (c.errors.size() < kMaxCheckErrors && reader.Next(line)) {
    // A NUL is no part of a note's text: the file is damaged and nothing is stored.
    if (line.text.find('\0') != std::string::npos) {
      error(kMsgNothingImported, path + ", line " + std::to_string(reader.Number()) + " (a NUL byte)");
      continue;
    }
    if (!line.header) {
      openHeader.clear();
      continue;
    }
    openHeader = line.trimmed;
    openHeaderLine = reader.Number();
    const TExportHeader h = ParseExportHeader(line.trimmed);
    // A stamp begun and not ended is a header cut short.
    if (h.stamp.empty() && h.key.find('<') != std::string::npos) {
      error(kMsgInvalidHeader, Where(path, reader.Number(), line.trimmed));
      expectSequence = false;
      openHeader.clear();  // said once
      continue;
    }
    const bool show = ++seen % 100 == 0;
    if (h.keyless) {
      expectSequence = true;
      if (previous < 0) error(kMsgNoFirstNote, Where(path, reader.Number(), line.trimmed));
      ++previous;
      if (show) progress.Status("Chk Hdr: " + std::to_string(previous));
      count(previous);
    } else {
      const std::string key = RemapVerses(h.key, remap);
      if (show) progress.Status("Chk Hdr: " + key);
      TInt first = -1, last = -2;
      const bool resolves = Resolve(x, key, first, last) == 0;
      const bool valid = resolves && (c.headers > 0 || reader.Number() == 1) &&
                         h.key.compare(0, h.secondToken.size(), h.secondToken) == 0;
      if (!valid) {
        error(kMsgInvalidHeader, Where(path, reader.Number(), line.trimmed));
        expectSequence = false;
      } else if (first != last) {
        error(kMsgHeaderRange, Where(path, reader.Number(), line.trimmed));
      } else {
        if (x.Sequence && expectSequence && previous >= 0 && first != previous + 1)
          error(kMsgOutOfSequence, Where(path, reader.Number(), line.trimmed));
        count(first);
        previous = first;
        expectSequence = false;
      }
    }
    if (events.Pump()) {
      x.Stopped = c.abort = true;
      return;
    }
  }
  if (reader.Error()) {
    ReadFailure(path, reader.Number() + 1);
    c.abort = true;
    return;
  }
  if (c.errors.size() < kMaxCheckErrors && !openHeader.empty()) error(kMsgInvalidHeader, Where(path, openHeaderLine, openHeader));
  if (c.errors.size() < kMaxCheckErrors && x.Sequence && expectSequence) error(kMsgSequenceOpen, path);
}

}  // namespace

// ---- Dates and module kinds -------------------------------------------------------------------

bool IsValidDate(const std::string& d) {
  if (d.size() != 10 || d[4] != '/' || d[7] != '/') return false;
  const std::string year = d.substr(0, 4), month = d.substr(5, 2), day = d.substr(8, 2);
  for (char c : year + month + day)
    if (!IsDigit(c)) return false;
  return year >= "1990" && month <= "12" && day <= "31";
}

bool IsTextBibleModule(std::uint8_t moduleCode) { return moduleCode == 20 || moduleCode == 23 || moduleCode == 24; }

// ---- The export file --------------------------------------------------------------------------

std::string BlankToken(const std::string& text, int n) {
  std::size_t p = 0;
  for (int i = 1;; ++i) {
    p = text.find_first_not_of(' ', p);
    if (p == std::string::npos) return {};
    const std::size_t e = std::min(text.find(' ', p), text.size());
    if (i == n) return text.substr(p, e - p);
    p = e;
  }
}

bool IsExportHeader(const std::string& line) { return BlankToken(line, 1).compare(0, 3, "$$$") == 0; }

std::string ExportHeader(const std::string& key, const std::string& stamp) { return "$$$ " + key + " " + stamp; }

std::string ExportBodyLine(const std::string& line) {
  return IsExportHeader(line) || (!line.empty() && line[0] == kSoh) ? kSoh + line : line;
}

std::string ImportBodyLine(const std::string& line) {
  return !line.empty() && line[0] == kSoh ? line.substr(1) : line;
}

std::string InsertKeyBlank(const std::string& key) {
  std::size_t i = 0;
  while (i < key.size() && IsDigit(key[i])) ++i;
  if (i == key.size()) return key;
  const std::size_t digit = key.find_first_of("0123456789", i + 1);
  if (digit == std::string::npos || key[digit - 1] == ' ' || key[digit - 1] == '<') return key;
  return key.substr(0, digit) + " " + key.substr(digit);
}

TExportHeader ParseExportHeader(const std::string& line) {
  TExportHeader h;
  const std::string t = TrimBlanks(line);
  h.secondToken = BlankToken(t, 2);
  const std::string key = InsertKeyBlank(TrimBlanks(t.size() > 3 ? t.substr(3) : std::string()));
  h.keyless = key.empty();
  h.stamp = ExtractNoteTimeStampFromHeader(key);
  const std::size_t open = key.rfind('<');
  h.key = !h.stamp.empty() && open != std::string::npos ? TrimBlanks(key.substr(0, open)) : key;
  return h;
}

bool IsMacVariant(const std::string& firstLine) { return firstLine.find('\f') != std::string::npos; }

std::string MacLine(const std::string& line, bool notesModule) {
  std::string s = line;
  if (!s.empty() && s[0] == '\f') {
    const std::size_t from = notesModule ? 1 : 2;
    s = "$$$ " + (s.size() > from ? s.substr(from) : std::string());
  }
  std::string out;
  out.reserve(s.size() + 8);
  for (char c : s) {
    if (c == '#')
      out += "\\#";
    else
      out += c == '|' ? '\\' : c;
  }
  return out;
}

// ---- The remap file ---------------------------------------------------------------------------

std::string NormaliseRemapLine(const std::string& line) {
  std::string s = line;
  for (char& c : s) {
    if (c == '.') c = ':';
    if (c == ',') c = ' ';
  }
  return RemoveExcessBlanks(s);
}

void NormaliseRemapLines(TStringList& lines) {
  TStringList out;
  for (const std::string& l : lines)
    if (std::string n = NormaliseRemapLine(l); !n.empty()) out.push_back(std::move(n));
  std::stable_sort(out.begin(), out.end(), [](const std::string& a, const std::string& b) { return SysCompare(a, b) < 0; });
  lines = std::move(out);
}

std::string RemapVerses(const std::string& key, const TStringList& sorted) {
  if (sorted.empty()) return key;
  const std::string search = RemoveExcessBlanks(key) + " ";
  std::size_t lo = 0, hi = sorted.size();
  while (lo < hi) {
    const std::size_t mid = lo + (hi - lo) / 2;
    const int d = SysCompare(search, sorted[mid].substr(0, search.size()));
    if (d == 0) return sorted[mid].substr(search.size());
    if (d < 0)
      hi = mid;
    else
      lo = mid + 1;
  }
  return key;
}

// ---- The note store ---------------------------------------------------------------------------

namespace {

class TFileLines : public TLineSource {
 public:
  explicit TFileLines(TFileRec* block) : block_(block) {}
  ~TFileLines() override { VBClose(block_); }
  // Exchange files end their lines in CR LF: a CR alone is no line end (a note's file would
  // take it for one), and becomes a blank.
  bool Next(std::string& line, bool& error) override {
    if (GetLineLF(line, block_)) {
      std::replace(line.begin(), line.end(), '\r', ' ');
      return true;
    }
    error = block_->IOStatus != 0;
    if (error) errno = block_->IOStatus;
    return false;
  }

 private:
  TFileRec* block_;
};

// Whether the buffer holds the note file of the note.
bool InBuffer(TNoteType noteType, TNotePtr notePtr, TInt n) {
  const TNoteTextBuffer& b = gNoteTextBuffer;
  if (b.NoteType != noteType || b.NotePtr != notePtr || b.FilePath.empty()) return false;
  const TInt note = noteType == 4 ? NoteMap(noteType, notePtr, n) : n;
  return note >= b.FirstNote && note <= b.LastNote;
}

TNoteStore gEngineStore;
TNoteStore* gStore = &gEngineStore;

}  // namespace

bool TNoteStore::TextRead(TNoteType noteType, TNotePtr notePtr, TInt n, std::string& stamp, TVerseStringList& lines) {
  return NoteTextRead(noteType, notePtr, n, stamp, lines);
}

bool TNoteStore::Read(TNoteType noteType, TNotePtr notePtr, TInt n, TVerseStringList& lines) {
  lines.Clear();
  std::string stamp, line;
  if (!NoteOpen(noteType, notePtr, n, stamp)) return false;
  while (NoteGet(line, true)) lines.Add(line.empty() ? line : line.substr(1));
  NoteCls();
  return true;
}

bool TNoteStore::TextWrite(TNoteType noteType, TNotePtr notePtr, TInt n, const TVerseStringList& lines,
                           const std::string& stamp, bool append, bool flush) {
  if (gNoteTextBuffer.Dirty && !InBuffer(noteType, notePtr, n) && !NoteTextFlushNoteBuffer()) return false;
  return NoteTextWrite(noteType, notePtr, n, lines, stamp, append, flush);
}

bool TNoteStore::Flush() { return NoteTextFlushNoteBuffer(); }

bool TNoteStore::Exists(TNoteType noteType, TNotePtr notePtr, TInt n) {
  if (noteType == 4) return NoteMTst(noteType, notePtr, n);
  std::string stamp;
  const bool open = NoteOpen(noteType, notePtr, n, stamp);
  NoteCls();
  return open;
}

TInt TNoteStore::Next(TNoteType noteType, TNotePtr notePtr, TInt n, TInt count) {
  return NoteNext(noteType, notePtr, n, true, count);
}

std::string TNoteStore::FileName(TNoteType noteType, TNotePtr notePtr, TInt n) {
  std::string name;
  NoteFl(noteType, notePtr, n, name);
  return name;
}

std::unique_ptr<TLineSource> TNoteStore::OpenText(const std::string& path) {
  TFileRec* block = nullptr;
  if (!VBOpen(path, 0, block)) return nullptr;
  return std::make_unique<TFileLines>(block);
}

bool TNoteStore::BeginBatch(const std::string& journalFolder) {
  return NoteTextBeginBatch(journalFolder, std::string(swapj::kStagePrefix) + "notes.");
}

bool TNoteStore::CommitBatch(const std::string& removedFile, std::string& failedPath, bool& trashed) {
  trashed = false;
  swapj::TSwap* swap = NoteTextBatchSwap();
  if (swap == nullptr) return false;
  if (removedFile.empty()) return NoteTextCommitBatch(failedPath);
  const std::string final = plat::ResolvePath(removedFile);
  const std::size_t slash = final.find_last_of('/');
  const std::string area =
      slash == std::string::npos ? "" : swap->Area(final.substr(0, slash), std::string(swapj::kStagePrefix) + "notes.");
  if (area.empty()) {
    failedPath = removedFile;
    NoteTextAbandonBatch();
    return false;
  }
  swap->Remove(final, area, true);
  return NoteTextCommitBatch(failedPath, [&] {
    const std::string aside = swap->Aside(final);
    trashed = !aside.empty() && SendToRecycleBinAs(aside, final);
  });
}

void TNoteStore::AbandonBatch() { NoteTextAbandonBatch(); }

TNoteStore& noteStore() { return *gStore; }
void SetNoteStore(TNoteStore* store) { gStore = store != nullptr ? store : &gEngineStore; }

// ---- A run ------------------------------------------------------------------------------------

namespace {

// A note's file of single-file mode, line by line as the export file is read.
bool ReadNoteFile(const std::string& path, TStringList& lines) {
  const std::unique_ptr<TLineSource> source = noteStore().OpenText(path);
  if (!source) return false;
  bool error = false;
  for (std::string line; source->Next(line, error);) lines.push_back(line);
  return !error;
}

}  // namespace

bool TakeModule(TExchange& x, const std::string& abbreviation) {
  if (gBibleCtl == nullptr || !gBibleCtl->FindModule(abbreviation)) {
    if (gBibleCtl != nullptr) gBibleCtl->EndAccess();
    return false;
  }
  x.ModuleAbr = gBibleCtl->GetModuleAbr();
  x.ExpFileName = x.ModuleAbr + ".Exp";
  x.ModuleNoteType = gBibleCtl->GetModuleNoteType();
  x.ModuleNotePtr = gBibleCtl->GetModuleNotePtr();
  x.TextBibleModule = IsTextBibleModule(gBibleCtl->GetModuleCode());
  x.Compiled = gBibleCtl->GetModuleDBCode() == 1;
  x.ModuleDate = gBibleCtl->GetModuleDate();
  gBibleCtl->EndAccess();
  return true;
}

std::string FileInFolder(const TExchange& x, const std::string& name) {
  const bool plain = !name.empty() && name.find_first_of("/\\") == std::string::npos && name != "." && name != "..";
  const std::string path = plain && !x.WorkDirectory.empty() ? plat::ConfinedPath(x.WorkDirectory, name) : "";
  if (path.empty()) StartupLog("In_notes: no file of that name in " + x.WorkDirectory + ": " + name);
  return path;
}

void IN_Module(TExchange& x, bool importMode, const std::string& rangeText, TRunEvents& events) {
  TInt first = -1, last = -2;
  if (Resolve(x, rangeText, first, last) != 0) {
    Show(kMsgInvalidRange, rangeText);
    x.KeepOpen = true;
    return;
  }
  x.FirstNote = first;
  x.LastNote = last;
  MakeDefault(x);
  TRunProgress progress(events, x.ModuleAbr);
  TNoteStore& store = noteStore();
  for (TInt i = first; i <= last;) {
    const std::string name = store.FileName(x.ModuleNoteType, x.ModuleNotePtr, i);
    const std::string path = name.empty() ? std::string() : FileInFolder(x, name);
    if (importMode) {
      progress.Status("Impt " + name);
      if (!path.empty() && File_Exists(path)) {
        TStringList lines;
        const std::int64_t length = FileLength(path);
        if (length < 0 || length > kMaxNoteFileBytes || !ReadNoteFile(path, lines)) {
          StartupLog("In_notes:IN_Module - " + std::to_string(length) + " bytes not read: " + path);
          SignalContinue("In_notes:IN_Module - Unable to read file: " + path);
          x.Failed = x.KeepOpen = true;
          return;
        }
        if (!store.TextWrite(x.ModuleNoteType, x.ModuleNotePtr, i, TVerseStringList(lines), "", x.AppendMode, true)) {
          NoteNotSaved(x, name);
          return;
        }
        ++x.Count;
        // Only a note written through gives up its file.
        if (!FileDelete(path)) StartupLog("In_notes:IN_Module - imported file not deleted: " + path);
      }
      if (events.Pump()) {
        x.Stopped = true;
        return;
      }
      ++i;
      continue;
    }
    progress.Status("Expt " + name);
    std::string stamp;
    TVerseStringList lines;
    if (!path.empty() && ReadForExport(x, i, stamp, lines) && !lines.Empty()) {
      if (!SaveToFile(lines.Strings(), path, false)) {
        FileFailure(x, "IN_Module", path, errno);
        return;
      }
      ++x.Count;
    }
    if (events.Pump()) {
      x.Stopped = true;
      return;
    }
    const TInt next = store.Next(x.ModuleNoteType, x.ModuleNotePtr, i, last - first);
    if (next == -1 || next <= i) break;
    i = next;  // beyond LastNote ends the loop
  }
  if (x.Count == 0) {
    if (importMode)
      Show(kMsgNothingImported, x.WorkDirectory);
    else
      Show(kMsgNothingExported, x.ModuleAbr);
    x.KeepOpen = true;
  }
}

void IN_BatchOUT(TExchange& x, const std::string& rangeText, TRunEvents& events) {
  TInt first = -1, last = -2;
  if (!x.VerseList && Resolve(x, rangeText, first, last) != 0) {
    Show(kMsgInvalidRange, rangeText);
    x.KeepOpen = true;
    return;
  }
  if (!IsValidDate(x.FromDateText)) {
    Show(kMsgInvalidDate, x.FromDateText);
    x.KeepOpen = true;
    return;
  }
  x.FirstNote = first;
  x.LastNote = last;
  bool substituted = true;
  const TNotePtr bible = GetAssociatedBibleVersion(x.ModuleNoteType, x.ModuleNotePtr, substituted);
  MakeDefault(x);
  const std::string path = FileInFolder(x, x.ExpFileName);
  if (path.empty()) {
    FileFailure(x, "IN_BatchOUT", x.WorkDirectory + x.ExpFileName, EINVAL);
    return;
  }
  if (x.VerseList) {
    TVerseListArray list = gUserVerseList;
    if (list.empty()) list = {0};
    list.resize(static_cast<std::size_t>(std::clamp<TInt>(list[0], 0, static_cast<TInt>(list.size()) - 1)) + 1);
    list[0] = static_cast<TInt>(list.size()) - 1;
    SSort(list);
    const auto end = std::unique(list.begin() + 1, list.end());
    list.erase(end, list.end());
    list[0] = static_cast<TInt>(list.size()) - 1;
    gVerseList = list;
  } else {
    gVerseList.assign(1, last - first + 1);
    for (TInt n = first; n <= last; ++n) gVerseList.push_back(n);
  }
  TExportWriter out;
  int error = 0;
  if (!out.Open(path, x.AppendMode, error)) {
    FileFailure(x, "IN_BatchOUT", path, error);
    return;
  }
  TRunProgress progress(events, x.ModuleAbr);
  TNoteStore& store = noteStore();
  bool written = true;
  for (std::size_t j = 1; j < gVerseList.size() && written; ++j) {
    const TInt n = gVerseList[j];
    if (j % 1000 == 0) progress.Status("Expt " + store.FileName(x.ModuleNoteType, x.ModuleNotePtr, n));
    std::string stamp;
    TVerseStringList lines;
    if (ReadForExport(x, n, stamp, lines) && !lines.Empty() && x.FromDateText <= GetDateFromTimeStamp(stamp)) {
      std::string key = std::to_string(n);
      if (IsNotesModule(x)) VrsToRef(5, bible, n, key, 2);
      written = out.Line(ExportHeader(key, stamp));
      for (int k = 0; k < lines.Count() && written; ++k) written = out.Line(ExportBodyLine(lines[k]));
      ++x.Count;
    }
    if (events.Pump()) {
      // A stopped export leaves the file as it was.
      out.Abort();
      StartupLog("In_notes:IN_BatchOUT - stopped, " + path + " unchanged");
      x.Stopped = true;
      return;
    }
  }
  if (!written || !out.Commit(error)) FileFailure(x, "IN_BatchOUT", path, written ? error : errno);
}

void IN_BatchIN(TExchange& x, TRunEvents& events) {
  x.KeepOpen = true;
  const std::string path = FileInFolder(x, x.ExpFileName);
  std::unique_ptr<TLineSource> source = path.empty() ? nullptr : OpenExport(path);
  if (!source) {
    Show(kMsgNothingImported, x.ExpFileName);
    return;
  }
  TStringList remap;
  if (!ReadRemap(x, remap)) return;
  TRunProgress progress(events, x.ModuleAbr);

  // The check pass reads the whole file before anything is written.
  TCheck check;
  CheckPass(x, path, std::move(source), remap, events, progress, check);
  if (!check.abort && check.existing > 1 &&
      !QueryMessage(kQueryAppend, std::to_string(check.existing) + "/" + std::to_string(check.headers), 0))
    check.abort = true;
  if (!check.errors.empty() && !SaveToFile(check.errors, gUserDataPath + kErrorFile, false))
    StartupLog("In_notes:IN_BatchIN - " + std::string(kErrorFile) + " not written in " + gUserDataPath);
  if (check.abort) return;

  // The import pass reads the file again; a note is written when the next header is met.
  // All of it is one change of the module: what a killed run left is finished or undone
  // first, and this run's notes go in together or not at all.
  TNoteStore& store = noteStore();
  source = OpenExport(path);
  if (!source) {
    ReadFailure(path, 1);
    x.Failed = true;
    return;
  }
  SweepModuleFolders(x);
  const std::string journal = gUserDataPath.empty() ? x.WorkDirectory : gUserDataPath;
  if (!store.BeginBatch(journal)) {
    FileFailure(x, "IN_BatchIN", journal, errno);
    return;
  }
  TExportReader reader(x, std::move(source));
  TVerseStringList lines;
  std::string stamp;
  TInt current = -1;
  std::size_t index = 0;
  bool writeFailed = false, ended = false;
  TReadLine line;
  while (!ended) {
    if (!reader.Next(line)) {
      if (reader.Error()) {
        // The note being collected is not written.
        ReadFailure(path, reader.Number() + 1);
        x.Failed = true;
        break;
      }
      ended = true;  // one more header without key, so the last note is written
    } else if (!line.header) {
      lines.Add(ImportBodyLine(line.text));
      continue;
    }
    if (index > 0 && !lines.Empty()) {
      if (!store.TextWrite(x.ModuleNoteType, x.ModuleNotePtr, current, lines, stamp, x.AppendMode, false)) {
        NoteNotSaved(x, store.FileName(x.ModuleNoteType, x.ModuleNotePtr, current));
        writeFailed = true;
        break;
      }
      ++x.Count;
    }
    lines.Clear();
    stamp.clear();
    if (ended) break;
    if (events.Pump()) {
      x.Stopped = true;
      break;
    }
    const TExportHeader h = ParseExportHeader(line.trimmed);
    TInt n = current + 1;
    std::string key = h.key;
    if (!h.keyless) {
      key = RemapVerses(h.key, remap);
      TInt last = -2;
      n = -1;
      if (Resolve(x, key, n, last) != 0) n = -1;
    }
    // The file changed since the check: what is left is not imported.
    if (index >= check.notes.size() || check.notes[index] != n) {
      StartupLog("In_notes:IN_BatchIN - changed since the check: " + Where(path, reader.Number(), line.trimmed));
      SignalContinue("In_notes:IN_BatchIN - The file changed while it was imported: " + path + ", line " +
                     std::to_string(reader.Number()));
      x.Failed = true;
      break;
    }
    ++index;
    current = n;
    stamp = h.stamp;
    if (x.TextBibleModule && key != h.key) lines.Add("(" + BlankToken(h.key, 2) + ")");
    if (index % 100 == 0) progress.Status("Impt " + store.FileName(x.ModuleNoteType, x.ModuleNotePtr, current));
  }
  // A failure or a stop leaves the module as it was; otherwise every note goes in at once,
  // and the export file of an automatic run leaves with them.
  if (writeFailed || x.Failed || x.Stopped) {
    store.AbandonBatch();
    x.Count = 0;
    StartupLog("In_notes:IN_BatchIN - nothing imported from " + path);
    return;
  }
  std::string failed;
  bool trashed = false;
  if (!store.CommitBatch(x.OkByKey ? path : std::string(), failed, trashed)) {
    x.Count = 0;
    NoteNotSaved(x, failed.empty() ? x.ModuleAbr : failed);
    return;
  }
  if (x.OkByKey) {
    if (!trashed) StartupLog("In_notes:IN_BatchIN - deleted, the trash did not take it: " + path);
    x.Trashed = true;
  }
  x.KeepOpen = false;
}

void FinishRun(TExchange& x) {
  if (!x.Failed && !noteStore().Flush()) NoteNotSaved(x, x.ModuleAbr);
}

}  // namespace InNotes
