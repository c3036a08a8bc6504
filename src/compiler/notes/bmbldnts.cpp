#include "compiler/notes/bmbldnts.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <map>

#include "compiler/bible/buildmodule.h"
#include "compiler/bible/compiledataset.h"
#include "compiler/bible/makeversion.h"
#include "compiler/bible/refs.h"
#include "compiler/bible/sourceprep.h"
#include "compiler/driver/syslog.h"
#include "compiler/driver/systemtools.h"
#include "engine/catalogue/vocabulary.h"
#include "engine/data/mds.h"
#include "engine/links/dictionary.h"
#include "engine/notes/notecalls.h"
#include "engine/notes/noterich.h"
#include "engine/notes/notes.h"
#include "engine/notes/stringlist.h"
#include "engine/text/callayer.h"
#include "engine/text/engstrings.h"
#include "engine/text/notelines.h"
#include "engine/text/passagelist.h"
#include "engine/text/scripttext.h"
#include "engine/versions/dbcontrol.h"
#include "engine/versions/fontcontrol.h"
#include "platform/rtfreader.h"
#include "foundation/common.h"
#include "foundation/messages/errors.h"
#include "foundation/files/iolib.h"
#include "foundation/files/notefolders.h"
#include "foundation/files/swapjournal.h"
#include "foundation/text/vb.h"
#include "foundation/files/winsys_files.h"
#include "platform/files.h"

namespace {

namespace fs = std::filesystem;

constexpr std::uint8_t kCodeBook = 5, kCodeNotes = 6, kCodeXrefs = 7, kCodeThemes = 21, kCodeNonStdText = 22,
                       kCodeApocryphaText = 23, kCodeKoranText = 24;
constexpr int kMapBytes = 3888;
constexpr std::size_t kMinimumWorkFile = 2048;

struct UnitState {
  TNoteLineContext ctx;
  std::array<long, 256> counts{};
  int blankRun = 0;
  std::uint8_t moduleCode = kCodeNotes;
  TNoteType noteType = ntNTS;
  TInt verses = 0, firstNT = 1;
  bool windowsCharSet = false;  // the definition's WindowsCharSet
  int sourceCodePage = 1252;    // the Windows code page a UTF-8 source is converted into
  std::string outDir;  // the destination, or the work folder of a check
};

UnitState& U() {
  static UnitState state;
  return state;
}

TSystemTools* ST() { return gSystemTools; }

std::string Num(TInt n) { return std::to_string(n); }

bool IsNumeric5(const std::string& line) {
  if (line.size() < 5) return false;
  for (int i = 0; i < 5; ++i)
    if (line[static_cast<std::size_t>(i)] < '0' || line[static_cast<std::size_t>(i)] > '9') return false;
  return true;
}

bool IsHeaderText(const std::string& line) { return !line.empty() && line[0] != ' '; }

bool IsFile(const std::string& path) {
  std::error_code ec;
  return fs::is_regular_file(plat::ResolvePath(path), ec);
}

// The control folder may be the source's own: a file is never copied onto itself.
bool SameFile(const std::string& a, const std::string& b) {
  std::error_code ec;
  return fs::equivalent(plat::ResolvePath(a), plat::ResolvePath(b), ec);
}

// The folder of the work folder that holds what the run makes for the destination, made
// empty; "" when it cannot be made. The destination itself is only changed by the swap that
// puts a whole module (or tool 2's files) in place.
std::string MakeNotesOutput(TSystemTools& st) {
  st.NotesOutput.clear();
  if (st.WorkingDir.empty()) return "";
  const std::string folder = st.WorkingDir + "NotesOut.$$$/";
  std::error_code ec;
  fs::remove_all(plat::ResolvePath(folder), ec);
  fs::create_directories(plat::ResolvePath(folder), ec);
  if (ec || !fs::is_directory(plat::ResolvePath(folder), ec)) return "";
  st.NotesOutput = folder;
  return folder;
}

bool WriteText(std::FILE* out, const std::string& line) {
  return std::fwrite(line.data(), 1, line.size(), out) == line.size() && std::fwrite("\r\n", 1, 2, out) == 2;
}

// Lines of a text file, any line end.
bool ReadLines(const std::string& path, std::vector<std::string>& lines) {
  std::string data;
  std::FILE* f = std::fopen(plat::ResolvePath(path).c_str(), "rb");
  if (!f) return false;
  char buf[65536];
  std::size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) data.append(buf, n);
  const bool ok = !std::ferror(f);
  std::fclose(f);
  lines.clear();
  std::size_t b = 0;
  for (std::size_t i = 0; i < data.size(); ++i) {
    if (data[i] != '\r' && data[i] != '\n') continue;
    lines.push_back(data.substr(b, i - b));
    if (data[i] == '\r' && i + 1 < data.size() && data[i + 1] == '\n') ++i;
    b = i + 1;
  }
  if (b < data.size()) lines.push_back(data.substr(b));
  return ok;
}

bool WriteFileLines(const std::string& path, const std::vector<std::string>& lines) {
  std::FILE* f = std::fopen(plat::ResolvePath(path).c_str(), "wb");
  if (!f) return false;
  bool ok = true;
  for (const std::string& l : lines) ok = ok && WriteText(f, l);
  return std::fclose(f) == 0 && ok;
}

// The associated version's span in note numbering (first verse s, T verses).
void ReferenceSpan(TInt& first, TInt& total) {
  first = 1;
  total = U().verses > 0 ? U().verses : 31102;
  const TDBControl* ref = ST() ? compiler::references().Header(ntVSN, ST()->ReferenceVersion) : nullptr;
  if (ref == nullptr) return;
  if (ref->VersionStd.NumberOfVerses > 0) total = ref->VersionStd.NumberOfVerses;
  if (ref->BookCount() > 0) first = std::max<TInt>(1, ref->GetBookIndex(0));
  if (first > total) first = 1;
}

// The verse of the current (internal) note of a verse-notes module.
TInt CurrentNoteVerse() {
  if (!ST()) return 0;
  return SourceNoteToVerse(ST()->CurrentVerse - 1, U().verses, U().firstNT);
}

bool ResolveLink(const std::string& link, TInt verse) {
  Tht ht;
  try {
    return HTGet(link, ht, U().noteType, ST() ? ST()->ReferenceVersion : 0, verse);
  } catch (const VrnError&) {
    return false;
  }
}

void FillClasses(TNoteLineContext& ctx) {
  SetDefaultClasses(ctx);
  try {
    const TCharTable& classes = GetTranslateTable(12, -1, 0)->ClassTable;
    for (int b = 0; b < 256; ++b) ctx.Classes[static_cast<std::size_t>(b)] = classes[static_cast<std::size_t>(b)];
  } catch (const VrnError&) {
  }
  if (!ST()) return;
  for (int b = 0; b < 256; ++b) {
    try {
      ctx.RefAlphaNumeric[static_cast<std::size_t>(b)] =
          IsAlphaNumeric(ntVSN, ST()->ReferenceVersion, static_cast<char>(b));
    } catch (const VrnError&) {
    }
  }
}

void WireContext(TNoteLineContext& ctx) {
  ctx.Report = [](const std::string& m) { BMBldNts::ErrorLog(m); };
  ctx.Excerpt = [](const std::string& e) { SysLog("~--->" + e + "<---", kSysError); };
  ctx.ResolveLink = ResolveLink;
}

void ConfigureContext(std::uint8_t options) {
  UnitState& u = U();
  TNoteLineContext& c = u.ctx;
  c.ModuleCode = u.moduleCode;
  c.NoteType = u.noteType;
  c.Options = options;
  c.NotALexicon = u.noteType != ntGRK && u.noteType != ntHEB;
  c.NoCheck = ST() && ST()->NoCheck;
  WireContext(c);
}

// Files of the folders prefix + 00, 03, ... 99 that are note files of the type, by name.
std::vector<std::string> NoteFiles(const std::string& parent, const std::string& prefix, TNoteType type) {
  std::vector<std::string> out;
  for (int n = 0; n <= 99; n += 3) {
    const std::string folder = parent + CreateNoteDirectory(prefix, n);
    std::error_code ec;
    const fs::path resolved = plat::ResolvePath(folder);
    if (!fs::is_directory(resolved, ec)) continue;
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(resolved, ec)) {
      const std::string name = e.path().filename().string();
      // The notes control file (letter + "03000" in folder 00) holds no notes.
      if (n == 0 && name.size() == 6 && name.compare(1, 5, "03000") == 0) continue;
      if (e.is_regular_file(ec) && IsNoteTextFile(name, type)) names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) out.push_back(folder + "/" + name);
  }
  return out;
}

// The work file read back as notes: header number and body lines, in file order.
struct WorkNote {
  TInt number;
  std::string header;
  std::vector<std::string> body;
};
bool ReadWork(const std::string& path, std::vector<WorkNote>& notes) {
  std::vector<std::string> lines;
  if (!IsFile(path) || !ReadLines(path, lines)) return false;
  notes.clear();
  for (std::string& l : lines) {
    if (IsHeaderText(l)) {
      notes.push_back({IsNumeric5(l) ? static_cast<TInt>(std::stol(l.substr(0, 5))) : -1, l, {}});
    } else if (!notes.empty()) {
      notes.back().body.push_back(std::move(l));
    }
  }
  return true;
}

bool HasContent(const std::vector<std::string>& body) {
  for (std::string l : body) {
    if (!l.empty() && l.back() == '\x1F') l.pop_back();
    l = TrimBlanksRight(l);
    if (!l.empty()) return true;
  }
  return false;
}

}  // namespace

TInt SourceNoteToVerse(TInt u, TInt verses, TInt firstNT) {
  if (u < 1 || u > verses || firstNT < 1 || firstNT > verses + 1) return 0;
  return NoteUnmapVerse(u, firstNT, verses);
}

void ResetBuildNotes() {
  UnitState& u = U();
  u = UnitState{};
  SetDefaultClasses(u.ctx);
  WireContext(u.ctx);
}

void SetBuildNotesModule(std::uint8_t moduleCode, std::uint8_t noteType, std::uint8_t options, TInt verses,
                         TInt firstNT) {
  UnitState& u = U();
  u.moduleCode = moduleCode;
  u.noteType = noteType;
  u.verses = verses;
  u.firstNT = firstNT;
  if (ST()) u.outDir = ST()->CheckOnly ? ST()->WorkingDir : MakeNotesOutput(*ST());
  ConfigureContext(options);
}

void BMBldNts::ErrorLog(const std::string& message) {
  TSystemTools* st = ST();
  if (!st) return;
  ++st->ErrorCount;
  const TInt offset = st->LineNumber - st->VerseLine;
  std::string text = message + " At - File: " + st->SourceFileName + "-" + Num(st->LineNumber) + "; Note: ";
  if (U().noteType == ntNTS) {
    text += Num(st->CurrentVerse) + "-" + Num(offset);
    const TInt verse = CurrentNoteVerse();
    std::string reference;
    if (verse > 0) {
      TCurrentDataSetGuard guard;
      try {
        reference = compiler::references().VrsToRef(ntVSN, st->ReferenceVersion, verse, compiler::kRefStyleStandard);
      } catch (const VrnError&) {
      }
    }
    if (!reference.empty()) {
      text += "; " + reference;
      TInt first = 1, total = 31102;
      ReferenceSpan(first, total);
      AddEditError(NoteMapVerse(verse, first, total), offset, message);
    }
  } else {
    text += Num(st->CurrentVerse - 1) + "-" + Num(offset);
    AddEditError(st->CurrentVerse - 1, offset, message);
  }
  SysLog(text, kSysError);
}

namespace {

// A source saved as UTF-8 is read in the module's code page, as an editor's own files are; a
// letter the code page lacks stops the file with its line.
bool SourceIntoCodePage(const std::string& fileName, std::vector<std::string>& lines) {
  std::string error;
  if (SourcePrep::SourceIntoCodePage(fileName, U().sourceCodePage, lines, error)) return true;
  SysLog(error, kSysError);
  if (ST()) ST()->CriticalError = true;
  return false;
}

}  // namespace

bool OpenNoteInput(const std::string& fileName, TNoteInput& input) {
  input = TNoteInput{};
  if (!ReadLines(fileName, input.Lines)) return false;
  if (!SourceIntoCodePage(fileName, input.Lines)) return false;
  input.Open = true;
  return true;
}

bool GetNoteLine(std::string& line, TInt& note, TInt& lineNumber, TNoteInput& in, const std::string& fileName) {
  UnitState& u = U();
  TNoteLineContext& c = u.ctx;
  TSystemTools* st = ST();
  const std::uint8_t options = c.Options;
  for (;;) {
    // 1: the next line, the comment blocks and the markers of earlier runs skipped
    bool got = false;
    while (in.Open && in.Next < in.Lines.size()) {
      line = in.Lines[in.Next++];
      ++lineNumber;
      if (line == " ***Possible Missing Codes") continue;
      if (DllMisc::Token(line, 1) == "&&&") {
        while (in.Next < in.Lines.size()) {
          const std::string& l = in.Lines[in.Next];
          const std::string first = l.empty() ? "" : DllMisc::Token(l, 1);
          if (l.empty() || l[0] != ' ' || (!first.empty() && first[0] == '\\')) break;
          ++in.Next;
          ++lineNumber;
        }
        continue;
      }
      got = true;
      break;
    }
    // 2
    if (!got) {
      in.Open = false;
      return false;
    }
    if (st) st->LineNumber = lineNumber;
    // 3
    line = ConvertFrenchPunctuation(line);
    c.OrphanState = SetOrphanCheck(c.OrphanState ? 1 : 0, line) != 0;
    // 4
    if (options & kOptCharacterMapping) {
      std::string mapped;
      WinMapStr(12, -1, line, mapped, 3);
      line = mapped;
    }
    if (c.CodePage == 0) {
      std::string out;
      out.reserve(line.size());
      for (char ch : line) {
        if (ch == '\x97') out += "--";
        else if (ch == '\x96') out += '-';
        // A typed right quote is the apostrophe a Bible source's lines get (FormatLine), so
        // both compile, join and are searched alike; the display shows it as 0x92 again.
        else if (ch == '\x92' && U().windowsCharSet) out += '\'';
        else if (ch == '\xFF') out += ' ';
        else out += ch;
      }
      line = std::move(out);
    }
    for (char& ch : line) {
      if (ch == '\xFF') ch = '\x7F';
      else if (ch == '\t') ch = ' ';
    }
    line = TrimBlanksRight(line);
    // 5
    if ((options & kOptCheckStrict) && Edit_FormCheckHyphens(line))
      BMBldNts::ErrorLog("~Noteline contains an odd number of dashs. <" + line + ">");
    // 6
    if (line.empty()) {
      if (u.blankRun++ > 0) continue;
      return true;
    }
    if (u.blankRun > 1 && (options & kOptBlankLines))
      SysLog("~Too Many Blank Lines?? - Excess Deleted - " + fileName + " LineNo. " + Num(lineNumber), kSysError);
    u.blankRun = 0;
    // 7
    FixOrphanFormatCodes(line);
    if (IsVerseTextMarker(line)) BMBldNts::ErrorLog("~Unprocessed Note <" + line + ">");
    if (options & kOptAnyCheck) NoteEditCheck(c, line);
    line = FmtMacNotes(line);
    // 8
    if (IsNumeric5(line)) {
      note = static_cast<TInt>(std::stol(line.substr(0, 5))) + 1;
      line = FmtDec(note);
      c.OrphanState = true;
      return true;
    }
    // 9
    if (line[0] != ' ') {
      SysLog("Invalid Note Header " + fileName + " " + Num(note) + " " + line, kSysError);
      if (st) st->CriticalError = true;
      line = " " + line;
      return true;
    }
    // 10
    for (char ch : line) ++u.counts[static_cast<unsigned char>(ch)];
    if (options & kOptCheckStrict) {
      const std::size_t n = line.size();
      const bool single = n >= 1 && line[n - 1] == '-' && !(n >= 2 && (line[n - 2] == '-' || line[n - 2] == '\\'));
      const std::size_t blank = line.find_last_of(' ');
      const std::string lastWord = blank == std::string::npos ? line : line.substr(blank + 1);
      if (single && lastWord.find("!!") == std::string::npos)
        BMBldNts::ErrorLog("~Unformatted text in notes. Line cannot end in a single \"-\". ");
    }
    return true;
  }
}

bool PutNoteLine(const std::string& line, TInt note, TInt& last, std::FILE* out) {
  UnitState& u = U();
  if (u.moduleCode == kCodeBook && last + 1 < note) {
    if (note - last > 2) SysLog("~Empty Book Topics " + Num(last) + "-" + Num(note - 2), kSysWarning);
    else SysLog("~Empty Book Topic " + Num(last), kSysWarning);
  }
  while (last + 1 < note) {
    ++last;
    if (!WriteText(out, FmtDec(last))) return false;
  }
  if (note > last) last = note;
  return WriteText(out, NormaliseNoteLine(u.ctx, line) + " \x1F");
}

bool CheckLineAndXrefs(std::vector<std::string>& body, TInt note, std::FILE* out, const std::string& fileName) {
  UnitState& u = U();
  TSystemTools* st = ST();
  const bool noCheck = st && st->NoCheck;
  const bool index = !body.empty() && IsIndex(body[0]);
  if (!noCheck && !body.empty() && !index) {
    const TInt before = st ? st->LineNumber : 0;
    const TInt verseLine = st ? st->VerseLine : 0;
    if (st) st->LineNumber = verseLine;
    TVerseStringList list;
    std::size_t total = 0;
    for (const std::string& l : body) {
      list.Add(l);
      total += l.size() + 2;
    }
    std::vector<bool> boundary(body.size(), false);
    std::uint8_t state = 2, previous = 2;
    std::string paragraph;
    bool checking = true;
    int place = 1;
    auto check = [&](std::size_t endIndex) {
      if (checking && !paragraph.empty()) {
        if (paragraph.size() > 16384) {
          SysLog("Breakup Huge Paragraph (> 16384 bytes!) in Note: " + Num(note), kSysError);
          checking = false;
          if (CheckLine(u.ctx, paragraph)) CheckXrefs(u.ctx, paragraph);
        } else if (CheckLine(u.ctx, paragraph)) {
          CheckXrefs(u.ctx, paragraph);
        }
      }
      if (st) st->LineNumber = verseLine + static_cast<TInt>(endIndex) + 2;
      paragraph.clear();
      place = 1;
    };
    for (std::size_t k = 0; k < body.size(); ++k) {
      if (k > 0) {
        previous = state;
        const bool starts = IsParagraph(list, place, static_cast<int>(k), state, 0);
        const bool unit = (previous == 1 || previous == 4) && (state == 1 || state == 4);
        if (starts) boundary[k] = true;
        if (starts && !unit) check(k - 1);
      }
      paragraph += body[k];
      ++place;
    }
    check(body.size() - 1);
    if (st) st->LineNumber = before + 1;
    if (total > 32767)
      for (std::size_t k = 0; k < body.size(); ++k)
        if (boundary[k]) body[k] = body[k].empty() ? std::string(" \x14") : " \x14 " + body[k].substr(1);
  }
  if (!noCheck && index && body.size() > 199) {
    std::vector<std::string> file;
    file.push_back(FmtDec(note - 1));
    file.insert(file.end(), body.begin(), body.end());
    const std::string path = u.outDir + "x" + FmtDec(note - 1);
    if (!WriteFileLines(path, file)) SysLog("Unable to Write " + path, kSysError);
    body.assign(1, " Index Optimised");
  }
  TInt last = note;
  for (const std::string& l : body)
    if (!PutNoteLine(l, note, last, out)) {
      SysLog("Error Writing Note " + fileName, kSysError);
      return false;
    }
  return true;
}

bool ReadFileName(const std::string& fileName, TInt& last, std::FILE* out) {
  TSystemTools* st = ST();
  SysBreak();
  if (st) {
    st->SourceFileName = fileName;
    st->LineNumber = 0;
    if (st->Cancelled) return false;
  }
  SysStatus("Processing " + fileName);
  TNoteInput in;
  if (!OpenNoteInput(fileName, in)) return false;
  const std::uint8_t code = U().moduleCode;
  TInt note = 0, lineNumber = 0;
  if (st) st->CurrentVerse = st->VerseLine = 0;
  std::vector<std::string> buffer;
  bool result = true;
  std::string line;
  while (GetNoteLine(line, note, lineNumber, in, fileName)) {
    if (!IsHeaderText(line)) {
      if (note != last || note < 1) continue;  // text before the first header
      if ((code == kCodeNonStdText || code == kCodeApocryphaText || code == kCodeKoranText) && note < 2) continue;
      buffer.push_back(line);
      continue;
    }
    if (note <= last) {
      SysLog("Note Sequence Error Previous: " + Num(last) + " New: " + Num(note) + " FileName " + fileName +
                 " Line Number: " + Num(lineNumber),
             kSysError);
      if (st) st->CriticalError = true;
      result = false;
      break;
    }
    if (!buffer.empty()) {
      if (buffer[0].rfind(" \\&", 0) == 0) buffer[0] = " " + buffer[0].substr(3);
      if (!CheckLineAndXrefs(buffer, last, out, fileName)) return false;
      buffer.clear();
    }
    if (!PutNoteLine(line, note, last, out)) {
      SysLog("Error Writing Note " + fileName, kSysError);
      if (st) st->CriticalError = true;
      return false;
    }
    if (st) {
      st->CurrentVerse = note;
      st->VerseLine = lineNumber;
    }
  }
  if (!buffer.empty() && !CheckLineAndXrefs(buffer, last, out, fileName)) return false;
  return result;
}

bool BuildNotesMap(const std::string& moduleName) {
  TSystemTools* st = ST();
  if (!st) return false;
  const std::string work = st->WorkingDir + moduleName;
  std::vector<WorkNote> notes;
  if (!ReadWork(work, notes)) {
    SysLog("Unable to Open Notes File " + work, kSysError);
    return false;
  }
  std::string map(kMapBytes, '\0');
  for (const WorkNote& n : notes) {
    if (n.number > 0 && n.number % 1000 == 0) SysStatus("Build Map Processing " + Num(n.number));
    if (n.number < 1 || n.number > U().verses || n.number > kMapBytes * 8 || !HasContent(n.body)) continue;
    const TInt bit = n.number - 1;
    map[static_cast<std::size_t>(bit / 8)] = static_cast<char>(map[static_cast<std::size_t>(bit / 8)] | (0x80 >> (bit % 8)));
  }
  const std::string mapPath = work + ".Map";
  std::FILE* f = std::fopen(plat::ResolvePath(mapPath).c_str(), "wb");
  const bool written = f && std::fwrite(map.data(), 1, map.size(), f) == map.size();
  if (f && std::fclose(f) != 0) f = nullptr;
  if (!written || !f) {
    SysLog("Unable to Open Notes Map File " + mapPath, kSysError);
    return false;
  }
  const std::uint8_t code = U().moduleCode;
  if (code == kCodeNotes || code == kCodeXrefs || code == kCodeThemes) {
    const std::string target = U().outDir + "Index.Dat";
    plat::AtomicWriter writer;
    if (!writer.Open(target) || !writer.Write(map) || !writer.Commit()) {
      SysLog("Unable to Write " + target, kSysError);
      return false;
    }
    ::unlink(plat::ResolvePath(mapPath).c_str());
  }
  return true;
}

int CheckSequence(const std::string& moduleName) {
  TSystemTools* st = ST();
  if (!st) return 0;
  const std::string work = st->WorkingDir + moduleName;
  std::vector<WorkNote> notes;
  if (!ReadWork(work, notes)) {
    SysLog("Unable to Open Notes File " + work, kSysError);
    return 0;
  }
  int result = 1;
  TInt expected = 1;
  for (const WorkNote& n : notes) {
    if (n.number > 0 && n.number % 1000 == 0) SysStatus("Sequence Check Processing " + Num(n.number));
    if (n.number != expected) {
      SysLog("Sequence Error before note number: " + Num(n.number) +
                 ". Manually edit note with external text editor to correct.",
             kSysError);
      st->CriticalError = true;
      result = 0;
    }
    expected = n.number + 1;
  }
  return result;
}

int FmtNotes(const std::string& moduleName) {
  TSystemTools* st = ST();
  if (!st) return 0;
  UnitState& u = U();
  const std::string work = st->WorkingDir + moduleName;
  std::vector<WorkNote> notes;
  if (!ReadWork(work, notes)) {
    SysLog("Unable to Open Notes File " + work, kSysError);
    return 0;
  }
  // Source numbering (New Testament first) to verses, then verses to the built module's notes.
  TInt first = 1, total = u.verses;
  ReferenceSpan(first, total);
  const TInt verses = u.verses;
  std::vector<const WorkNote*> byNote(static_cast<std::size_t>(std::max<TInt>(verses, 0)) + 1, nullptr);
  std::vector<std::string> copyright;
  for (const WorkNote& n : notes) {
    const TInt source = n.number - 1;
    if (source > 0 && source % 1000 == 0) SysStatus("Format Note Processing " + Num(source));
    if (source == 0) {
      for (const std::string& l : n.body)
        if (l.empty() || l[0] != '0') copyright.push_back(l);
      continue;
    }
    const TInt verse = source > verses ? 0 : u.firstNT == 1 ? source : SourceNoteToVerse(source, verses, u.firstNT);
    const TInt target = verse < 1 ? 0 : NoteMapVerse(verse, first, total);
    if (target >= 1 && target <= verses) {
      byNote[static_cast<std::size_t>(target)] = &n;
      continue;
    }
    if (n.body.empty()) continue;  // a bare header holds no note
    // A note past the version's last verse has no verse to go to: it breaks the sequence.
    SysLog("Sequence Error before note number: " + Num(source) +
               ". Manually edit note with external text editor to correct.",
           kSysError);
    st->CriticalError = true;
    return 0;
  }
  const std::string tmp = work + ".Tmp";
  std::FILE* out = std::fopen(plat::ResolvePath(tmp).c_str(), "wb");
  if (!out) {
    SysLog("Unable to Open Notes File " + tmp, kSysError);
    return 0;
  }
  bool ok = true;
  for (TInt k = 1; k <= verses && ok; ++k) {
    ok = WriteText(out, FmtDec(k));
    if (const WorkNote* n = byNote[static_cast<std::size_t>(k)])
      for (const std::string& l : n->body) ok = ok && WriteText(out, l);
  }
  ok = std::fclose(out) == 0 && ok;
  if (!ok || !FileRename(tmp, work)) {
    SysLog("Unable to Open Notes File " + tmp, kSysError);
    return 0;
  }
  if (u.moduleCode != kCodeNonStdText && !copyright.empty()) {
    const std::string path = u.outDir + "Copyrite.Dat";
    if (!WriteFileLines(path, copyright)) SysLog("Unable to Write " + path, kSysError);
    else if (!st->CheckOnly) st->NotesCopyright = true;
  }
  return 1;
}

namespace {

void DeleteIndexFiles(const std::string& folder) {
  std::error_code ec;
  const fs::path resolved = plat::ResolvePath(folder);
  if (folder.empty() || !fs::is_directory(resolved, ec)) return;
  std::vector<fs::path> doomed;
  for (const auto& e : fs::directory_iterator(resolved, ec)) {
    const std::string name = e.path().filename().string();
    if (name.size() == 6 && (name[0] == 'x' || name[0] == 'X') && e.is_regular_file(ec)) doomed.push_back(e.path());
  }
  for (const fs::path& p : doomed) ::unlink(p.c_str());
}

std::string LastComponent(std::string path) {
  while (!path.empty() && path.back() == '/') path.pop_back();
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

bool BuildNotes() {
  TSystemTools* stp = ST();
  if (stp == nullptr) return false;
  TSystemTools& st = *stp;
  ResetBuildNotes();
  UnitState& u = U();
  // 1
  std::string name = st.ModuleName;
  if (name.empty()) name = DllMisc::Token(st.ControlParameters, 1);
  if (name.empty()) {
    SysLog("Missing Module Name", kSysError);
    return false;
  }
  st.ModuleName = name;
  std::string sourceName = name;
  if (sourceName.size() > 1 && sourceName.back() == '_') sourceName.pop_back();
  // Nothing is written into the destination: a check run keeps its files in the work folder,
  // a build its files for the destination in a folder of it (the module build that follows
  // takes them into the module it swaps in whole, tool 2 swaps them in alone), so a failure or
  // a kill at any step leaves the compiled module as it was.
  st.NotesCopyright = false;
  u.outDir = st.CheckOnly ? st.WorkingDir : MakeNotesOutput(st);
  if (u.outDir.empty()) {
    SysLog("Unable to Open Notes Destination " + st.WorkingDir, kSysError);
    return false;
  }
  ::unlink(plat::ResolvePath(st.ControlDir + name + ".Log").c_str());
  DeleteIndexFiles(u.outDir);
  SysLog("Build Notes Module Started", kSysInfo);
  st.CriticalError = false;
  // 2: the source's character map and book names go with the module's control files
  const std::string control = ModuleControlPath(st.SourceDir, sourceName);
  for (const char* file : {"Fonts.Map", "NewBkNms.Lst"})
    if (IsFile(control + file) && !SameFile(control + file, st.ControlDir + file))
      FileCopy(control + file, st.ControlDir + file);
  // 3
  CompileDataSet working;
  if (!CreateVersionFile(working.Select(), st.ControlDir, name)) return false;
  TDBControl& header = working.Select();
  u.moduleCode = header.VersionStd.ModuleCode;
  u.noteType = ModuleCodeToNoteType(u.moduleCode);
  u.verses = header.VersionStd.NumberOfVerses;
  u.firstNT = header.VersionStd.FirstNTVerse > 0 ? header.VersionStd.FirstNTVerse : 1;
  u.ctx.CodePage = header.VersionStd.CodePage;
  u.windowsCharSet = header.VersionStd.WindowsCharSet != 0;
  u.sourceCodePage = plat::rtf::CharsetCodePage(header.VersionExt.FontCharSet);
  u.ctx.Footnotes = header.VersionStd.FootnotesFlag != 0;
  u.ctx.Alternates = header.VersionStd.AlternateFlag != 0;
  // 4: the same control folder as step 2 names the note files and holds the tables
  std::string prefix = LastComponent(control);
  if (prefix.size() > 2) prefix.resize(prefix.size() - 2);
  if (IsFile(control + "Fonts.Map")) {
    try {
      LoadTrTables(12, -1, header.VersionStd.CodePage, control, header.VersionStd.WindowsCharSet);
      LoadReplaceList(control);
    } catch (const VrnError& e) {
      SysLog(e.what(), kSysError);
      return false;
    }
  }
  ConfigureContext(st.Options);
  FillClasses(u.ctx);
  // 5
  const std::string work = st.WorkingDir + name;
  std::FILE* out = std::fopen(plat::ResolvePath(work).c_str(), "wb");
  if (out == nullptr) {
    SysLog("Unable to Open Notes Destination " + work, kSysError);
    return false;
  }
  static thread_local std::vector<char> buffer(1 << 20);
  std::setvbuf(out, buffer.data(), _IOFBF, buffer.size());
  SysLog("Create Module in " + work, kSysInfo);
  bool result = true;
  TInt last = 0;
  u.blankRun = 0;
  u.counts.fill(0);
  // 6
  for (const std::string& file : NoteFiles(st.SourceDir, prefix, u.noteType)) {
    if (st.Cancelled) {
      result = false;
      break;
    }
    if (!ReadFileName(file, last, out)) result = false;
    if (st.Cancelled) {
      result = false;
      break;
    }
  }
  // 7
  bool writeOk = true;
  while (last < u.verses && writeOk) writeOk = WriteText(out, FmtDec(++last));
  if (std::fclose(out) != 0) writeOk = false;
  if (!writeOk) {
    SysLog("Error Writing Note Output File " + st.WorkingDir, kSysError);
    result = false;
  }
  // 8
  // Only this module's own map: the control folder holds it after step 2.
  if (IsFile(st.ControlDir + "Fonts.Map")) {
    std::vector<std::string> letters;
    for (int b = 0; b < 256; ++b)
      if (u.counts[static_cast<std::size_t>(b)] > 0)
        letters.push_back(std::string("<") + static_cast<char>(b) + "> " + Num(b) + " " +
                          std::to_string(u.counts[static_cast<std::size_t>(b)]));
    const std::string path = (st.CheckOnly ? st.WorkingDir : st.ControlDir) + "Letters.Lst";
    if (!WriteFileLines(path, letters)) SysLog("Unable to Write " + path, kSysError);
  }
  if (st.CriticalError) result = false;
  // 9
  if (result && u.noteType == ntNTS) result = FmtNotes(name) == 1 && BuildNotesMap(name);
  if (result) result = CheckSequence(name) == 1;
  // 10
  working.Select().VersionStd.ModuleCode = ConvertTextModuleCodeToModuleCode(u.moduleCode);
  // 11
  std::error_code ec;
  const auto size = fs::file_size(plat::ResolvePath(work), ec);
  SysLog("Build Note Module Finished - Module Size - " + std::to_string(ec ? 0 : size), kSysInfo);
  if (IsFile(st.ControlDir + "SysLog.Fil")) FileRename(st.ControlDir + "SysLog.Fil", st.ControlDir + name + ".Log");
  if (!ec && size < kMinimumWorkFile) {
    SysLog("Module too Small to Compile " + name, kSysError);
    return false;
  }
  return result;
}

bool PlaceNotesOutput() {
  TSystemTools* st = ST();
  if (st == nullptr || st->NotesOutput.empty()) return true;
  const std::string output = st->NotesOutput;
  st->NotesOutput.clear();
  st->NotesCopyright = false;
  std::string destination = plat::ResolvePath(st->DestinationDir);
  while (destination.size() > 1 && destination.back() == '/') destination.pop_back();
  const fs::path place(destination);
  const std::string parent = place.parent_path().string(), prefix = "." + place.filename().string() + ".new.";
  // What a killed placement of this module left is finished or undone first.
  swapj::Sweep(parent, {prefix});
  swapj::TSwap swap;
  const std::string area = swap.Area(parent, prefix);
  if (area.empty()) {
    SysLog("Unable to Write " + st->DestinationDir, kSysError);
    return false;
  }
  // The destination's own spelling of a name is kept: a file is replaced, never doubled.
  std::map<std::string, std::string> present;  // folded name -> name in the destination
  for (const plat::DirEntry& e : plat::ListFolder(destination + "/"))
    if (!e.isDir) present[plat::FoldName(e.name)] = e.name;
  std::map<std::string, std::string> placed;
  for (const plat::DirEntry& e : plat::ListFolder(output)) {
    if (e.isDir || e.isSymlink) continue;
    const std::string staged = swap.NewPath(area);
    if (!FileCopyAlways(output + e.name, staged)) {
      SysLog("Unable to Write " + staged, kSysError);
      return false;
    }
    const std::string folded = plat::FoldName(e.name);
    const auto there = present.find(folded);
    swap.Replace(staged, destination + "/" + (there == present.end() ? e.name : there->second));
    placed[folded] = e.name;
  }
  // The note map and index notes of the previous build go with it.
  for (const auto& [folded, name] : present)
    if (!placed.count(folded) && (folded == "index.dat" || (folded.size() == 6 && folded[0] == 'x')))
      swap.Remove(destination + "/" + name, area);
  std::string failed;
  if (!swap.empty() && !swap.Commit(failed)) {
    SysLog("Unable to Replace " + failed, kSysError);
    return false;
  }
  return true;
}
