#include "compiler/maintenance/converters.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <vector>

#include "compiler/bible/checkverses.h"
#include "compiler/maintenance/moduletools.h"
#include "compiler/driver/syslog.h"
#include "compiler/driver/systemtools.h"
#include "engine/catalogue/biblectl.h"
#include "engine/catalogue/notesctl.h"
#include "engine/catalogue/vocabulary.h"
#include "engine/data/mds.h"
#include "engine/links/htcommon.h"
#include "engine/links/modresources.h"
#include "engine/notes/notes.h"
#include "engine/notes/notetext.h"
#include "engine/text/associatedversion.h"
#include "engine/text/callayer.h"
#include "engine/text/engstrings.h"
#include "engine/versions/dbcontrol.h"
#include "foundation/common.h"
#include "foundation/files/iolib.h"
#include "foundation/messages/msgs.h"
#include "foundation/files/notefolders.h"
#include "foundation/text/tools.h"
#include "foundation/text/vb.h"
#include "foundation/vrntypes.h"
#include "foundation/files/winsys_files.h"
#include "platform/drives.h"
#include "platform/files.h"

namespace {

constexpr int kErrorLimit = 100;
constexpr int kMessageInvalidDirectory = 78;

std::string Folder(std::string path) {
  if (!path.empty() && path.back() != '/') path += '/';
  return path;
}

std::string Caption() { return gSystemTools ? gSystemTools->Caption : std::string(); }
std::string Source() { return gSystemTools ? ToolField(gSystemTools->SourcePath) : std::string(); }
std::string Destination() { return gSystemTools ? ToolField(gSystemTools->DestinationPath) : std::string(); }

std::vector<std::string> Words(const std::string& text) {
  std::vector<std::string> words;
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && text[i] == ' ') ++i;
    const std::size_t start = i;
    while (i < text.size() && text[i] != ' ') ++i;
    if (i > start) words.push_back(text.substr(start, i - start));
  }
  return words;
}

// The header of a Bible version, or nullptr when its data set cannot be selected.
const TVersionStd* VersionOf(TNotePtr version) {
  if (!SetMdsPtr(ntVSN, version, 0, 0) || !gCurrentMds || !gCurrentMds->DBControl) return nullptr;
  return &gCurrentMds->DBControl->VersionStd;
}

// The bytes of a file, opened as the file layer opens a file to read it (a file an exclusive
// opener holds cannot be read).
bool ReadWhole(const std::string& path, std::string& bytes) {
  const int fd = plat::OpenLocked(plat::ResolvePath(path), O_RDONLY | O_CLOEXEC, plat::Share::DenyWrite);
  if (fd < 0) return false;
  bytes.clear();
  char buffer[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      ::close(fd);
      return false;
    }
    if (n == 0) break;
    bytes.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return true;
}

// The default abbreviations of the current data set's books.
std::vector<std::string> BookAbbreviations(TInt books) {
  std::vector<std::string> out;
  for (TInt b = 0; b < books; ++b) out.push_back(DefaultBookAbbreviation(b));
  return out;
}

// One run of a converter's error count.
struct TErrors {
  int count = 0;
  void Log(const std::string& text) {
    SysLog(text, kSysError);
    ++count;
  }
};

}  // namespace

// ---- Text fixes ----------------------------------------------------------------------------------

std::string FixEnglishText(const std::string& text) {
  std::string out = text;
  int depth = 0;  // footnotes, met from their end
  for (std::size_t i = out.size(); i-- > 0;) {
    const char c = out[i];
    if (c == '}') {
      ++depth;
    } else if (c == '{') {
      if (depth > 0) --depth;
    } else if (depth == 0) {
      if ((c == '(' || c == '<') && i + 1 < out.size() && IsNumber(out[i + 1])) {
        out.insert(i, "\\!");
      } else if ((c == ')' || c == '>') && i > 0 && IsNumber(out[i - 1])) {
        out.insert(i + 1, "\\!");
      }
    }
  }
  return ReplaceString(out, "\\!\\!", "");
}

std::string FixGreekText(const std::string& text, std::uint8_t noteType, TNotePtr notePtr) {
  std::string clean = text;
  for (char& c : clean)
    if (c == '\\' || c == '~') c = ' ';
  std::string out;
  for (const std::string& word : Words(clean)) {
    std::uint8_t classes = 0;
    for (char c : word) classes |= IsCharType(c, noteType, notePtr);
    if (classes == 2)
      out += " \\~" + word + "\\~\r\n";
    else
      out += " " + word;
  }
  return out;
}

std::string FixHebrewText(const std::string& text) {
  std::string clean = text;
  for (char& c : clean)
    if (c == '\\' || c == '^') c = ' ';
  const std::vector<std::string> words = Words(clean);
  std::string out;
  for (auto w = words.rbegin(); w != words.rend(); ++w) out += "\r\n \\^" + *w + "\\^ ";
  out = ReplaceString(out, "\\^<", "<");
  return ReplaceString(out, ">\\^", ">");
}

// ---- Tool 11 -------------------------------------------------------------------------------------

bool ConvertThemeIndex() { return ConvertThemeIndex(plat::MapDrivePath("r:\\")); }

bool ConvertThemeIndex(const std::string& driveRoot) {
  const std::string themesName = "r:\\Themeindex.txt", exportName = "r:\\_ThemeIndex.Exp", newName = "r:\\_ThemeIndex.New";
  const std::string root = driveRoot.empty() ? std::string() : Folder(driveRoot);
  const std::string themesPath = root.empty() ? root : root + "Themeindex.txt";
  const std::string exportPath = root.empty() ? root : root + "_ThemeIndex.Exp";
  const std::string newPath = root.empty() ? root : root + "_ThemeIndex.New";
  TStringList themes, lines;
  if (themesPath.empty() || !LoadFromFile(themes, themesPath, false)) {
    SysLog("Unable to Open " + themesName, kSysError);
    return false;
  }
  if (exportPath.empty() || !LoadFromFile(lines, exportPath, false)) {
    SysLog("Unable to Open " + exportName, kSysError);
    return false;
  }
  int counter = 0;
  for (std::string& line : lines) {
    const std::size_t mark = line.find("{\\\\See Themes");
    if (mark != std::string::npos) {
      std::string rest = line.substr(mark);
      for (char& c : rest)
        if (c == '{' || c == '}' || c == '\\') c = ' ';
      const std::string token = Tools::Token(rest, 4);
      std::int32_t k = 0;
      if (!ReadInt32(token, k) || k < 1 || k > static_cast<std::int32_t>(themes.size())) {
        SysLog("Range Error 1 <= Index <= 4288 Index = " + token, kSysError);
        return false;
      }
      const std::string& theme = themes[static_cast<std::size_t>(k - 1)];
      const std::string name = theme.size() > 7 ? theme.substr(7) : std::string();
      line = TrimWhite(name + " " + ReplaceString(rest, "See Themes", "==> ThemesIty"));
      continue;
    }
    if (line.rfind("\\\\", 0) == 0) line += " ???";
    if (line.rfind("{", 0) == 0) line += " ???";
    if (line.find("BC") != std::string::npos &&
        line.find_first_not_of("0123456789BC ") != std::string::npos)
      line += " ???";
    if (line.find("???") != std::string::npos) ++counter;
  }
  lines.push_back(std::to_string(counter));
  if (newPath.empty() || !SaveToFile(lines, newPath, false)) {
    SysLog("File not saved: " + newName, kSysError);
    return false;
  }
  return true;
}

int ConvertText() { return ConvertThemeIndex() ? 1 : 0; }

// ---- Tool 13 -------------------------------------------------------------------------------------

namespace {

// The verse being gathered in book-file mode.
struct TGathered {
  TInt verse = 0;  // 0: none (before the first key, or under a key that names no verse)
  std::string position;
  TVerseStringList lines;
};

bool WriteVerse(TNotePtr target, TGathered& g, TErrors& errors) {
  bool ok = true;
  if (g.verse > 0 && !NoteTextWrite(ntNTS, target, NoteMap(ntNTS, target, g.verse), g.lines, "", false, false)) {
    errors.Log("Unable to write note: " + g.position);
    ok = false;
  }
  g.lines.Clear();
  return ok;
}

void ConvertBookFiles(TNotePtr target, TNotePtr version, TErrors& errors, std::string& lastPosition) {
  std::vector<std::string> abbreviations;
  {
    TCurrentDataSetGuard guard;
    const TVersionStd* header = VersionOf(version);
    if (!header) {
      errors.Log("Note Module not defined: associated Bible version");
      return;
    }
    abbreviations = BookAbbreviations(header->NumberOfBooks);
  }
  const TInt books = static_cast<TInt>(abbreviations.size());
  const std::string source = gSystemTools ? Folder(gSystemTools->SourcePath) : std::string();
  TInt previous = 0;
  std::string previousPosition;
  for (TInt b = 0; b < books && errors.count <= kErrorLimit; ++b) {
    const std::string& book = abbreviations[static_cast<std::size_t>(b)];
    SysStatus("Processing Book: " + book);
    TStringList lines;
    if (!LoadFromFile(lines, source + book, false)) {
      errors.Log("Missing Bible File: " + source + book);
      continue;
    }
    TGathered g;
    bool keyed = false;
    for (std::size_t i = 0; i < lines.size(); ++i) {
      std::string line = lines[i];
      if (TrimWhite(line).empty()) continue;
      std::string key;
      if (CheckVerse(key, line)) {
        if (!keyed && !g.lines.Empty()) errors.Log("~Invalid text before first verse in Book " + book);
        WriteVerse(target, g, errors);
        keyed = true;
        std::size_t start = 0, length = 0;
        Tools::TokenSpan(line, 1, start, length);
        line = line.substr(std::min(line.size(), start + length));
        const std::string position = book + " " + key + " (" + std::to_string(i + 1) + ")";
        const TInt verse = RefToVrs(ntVSN, version, book + " " + key);
        if (verse < 1) {
          errors.Log("Invalid Verse Reference: " + position);
          g.verse = 0;
        } else {
          if (verse != previous + 1)
            errors.Log("Missing Verse at: " + position + " Previous: " + previousPosition);
          previous = verse;
          previousPosition = position;
          g.verse = verse;
          g.position = position;
          lastPosition = position;
        }
      }
      const std::string text = TrimWhite(line);
      if (!text.empty()) g.lines.Add(text);
    }
    if (!keyed && !g.lines.Empty()) errors.Log("~Invalid text before first verse in Book " + book);
    WriteVerse(target, g, errors);
  }
}

void ConvertVersions(TNotePtr target, const std::vector<std::pair<TNotePtr, std::uint8_t>>& versions, TErrors& errors) {
  TInt count = 0;
  {
    TCurrentDataSetGuard guard;
    const TVersionStd* header = VersionOf(versions.front().first);
    if (header) count = header->NumberOfVerses;
  }
  HTPRT(ntVSN, versions.front().first);
  const bool power = Userlevel(1);
  for (TInt n = 1; n <= count; ++n) {
    std::string reference;
    VrsToRef(ntVSN, versions.front().first, n, reference, 1);
    if (n % 500 == 0) SysLog("Processing: " + reference, kSysInfo);
    TVerseStringList note;
    bool skipped = false;
    for (const auto& [version, codePage] : versions) {
      std::string text;
      if (VerseTxt(ntVSN, version, n, power ? 7 : 0, text, 4, false, {}, false) != 0) {
        errors.Log("Unable to retrieve text for " + reference);
        skipped = true;
        break;
      }
      MapVerseToAnsiFont(ntVSN, version, text);
      text = TrimWhite(text);
      if (codePage == 4)
        text = FixGreekText(text, ntVSN, version);
      else if (codePage == 5)
        text = FixHebrewText(text);
      else if (codePage == 0 && power)
        text = FixEnglishText(text);
      if (TrimWhite(text).empty()) {
        skipped = true;
        break;
      }
      if (!note.Empty()) note.Add(" ");
      if (text.find('\n') != std::string::npos || text.find('\r') != std::string::npos) {
        note.Add(text);
      } else {
        while (!text.empty()) {
          std::string piece;
          BufChop(text, 72, 80, piece);
          note.Add(TrimWhite(piece));
        }
      }
    }
    if (skipped) continue;
    if (!NoteTextWrite(ntNTS, target, NoteMap(ntNTS, target, n), note, "", false, false))
      errors.Log("Unable to Write note: " + reference);
  }
}

}  // namespace

int ConvertBibleText() {
  TToolDataSet keepDataSet;
  SysLog("Bible Conversion Text Started", kSysInfo);
  std::vector<std::pair<TNotePtr, std::uint8_t>> versions;
  const std::string sourceField = gSystemTools ? gSystemTools->SourcePath : std::string();
  for (const std::string& name : Words(ToolField(sourceField))) {
    if (gBibleCtl && gBibleCtl->FindActiveModule(name) && gBibleCtl->GetModuleNoteType() == ntVSN)
      versions.push_back({gBibleCtl->GetModuleNotePtr(), gBibleCtl->GetModuleCodePage()});
    if (gBibleCtl) gBibleCtl->EndAccess();
  }
  const std::string name = Destination();
  if (!gBibleCtl || !gBibleCtl->FindActiveModule(name)) {
    if (gBibleCtl) gBibleCtl->EndAccess();
    SysLog("Note Module not defined: " + name, kSysError);
    return 0;
  }
  const std::uint8_t code = gBibleCtl->GetModuleCode();
  const TNotePtr target = gBibleCtl->GetModuleNotePtr();
  const TNoteType type = gBibleCtl->GetModuleNoteType();
  const std::string abbreviation = gBibleCtl->GetModuleAbr();
  const std::string path = gBibleCtl->GetModulePath();
  const std::string alias = gBibleCtl->GetModuleAlias();
  gBibleCtl->EndAccess();
  if ((code != 20 && code != 23 && code != 24) || type != ntNTS) {
    SysLog("Note Module not defined as \"BibleText\" or NonStdBibleText <" + name + ">", kSysError);
    return 0;
  }
  if (!FlushAndResetNoteBuffer()) return 0;
  TErrors errors;
  std::string lastPosition;
  if (versions.empty()) {
    bool substituted = false;
    ConvertBookFiles(target, GetAssociatedBibleVersion(ntNTS, target, substituted), errors, lastPosition);
  } else {
    ConvertVersions(target, versions, errors);
  }
  if (!NoteTextFlushNoteBuffer()) {
    SysLog("Unable to write note: " + lastPosition, kSysError);
    NoteTextReset();
    return 0;
  }
  NoteTextReset();
  const std::string folder = path.substr(0, path.find_last_of('/') + 1);
  BldNoteMap(alias.empty() ? abbreviation : alias, 0, 0, folder);
  SysLog("Bible Conversion Text Ended", kSysInfo);
  return errors.count == 0 ? 1 : 0;
}

// ---- Tool 19 -------------------------------------------------------------------------------------

int RevertBibleText() {
  TToolDataSet keepDataSet;
  SysLog("Bible Conversion Text to Old Format Started", kSysInfo);
  const std::string name = Source();
  if (!gBibleCtl || !gBibleCtl->FindModule(name)) {
    if (gBibleCtl) gBibleCtl->EndAccess();
    return 0;
  }
  const bool text = gBibleCtl->GetModuleDBCode() == 0;
  const TNoteType type = gBibleCtl->GetModuleNoteType();
  const TNotePtr ptr = gBibleCtl->GetModuleNotePtr();
  gBibleCtl->EndAccess();
  const std::string destination = Folder(Destination());
  if (destination.empty() || !MakeDir(destination)) {
    std::string shown;
    ErrMsgRtn(kMessageInvalidDirectory, " <" + destination + ">", shown);
    return 0;
  }
  if (!text || type != ntNTS) return 0;
  if (!FlushAndResetNoteBuffer()) return 0;
  bool substituted = false;
  const TNotePtr version = GetAssociatedBibleVersion(ntNTS, ptr, substituted);
  TInt count = 0;
  std::vector<std::string> abbreviations;
  {
    TCurrentDataSetGuard guard;
    const TVersionStd* header = VersionOf(version);
    if (header) {
      count = header->NumberOfVerses;
      abbreviations = BookAbbreviations(header->NumberOfBooks);
    }
  }
  bool ok = true;
  TStringList book;
  TInt currentBook = 0;
  auto save = [&] {
    if (currentBook < 1 || currentBook > static_cast<TInt>(abbreviations.size())) return;
    const std::string& abbreviation = abbreviations[static_cast<std::size_t>(currentBook - 1)];
    if (!SaveToFile(book, destination + abbreviation, false)) {
      SysLog("File not saved: " + destination + abbreviation, kSysError);
      ok = false;
    }
    SysLog(abbreviation, kSysInfo);
    book.clear();
  };
  for (TInt v = 1; v <= count; ++v) {
    const TInt b = RefBook(ntVSN, version, v);
    if (b != currentBook) {
      save();
      currentBook = b;
    }
    std::string stamp;
    TVerseStringList lines;
    if (!NoteTextRead(ntNTS, ptr, NoteMap(ntNTS, ptr, v), stamp, lines)) continue;
    if (lines.Empty()) lines.Add("");
    std::string reference;
    VrsToRef(ntVSN, version, v, reference, 10);
    lines[0] = TrimWhite(reference + " " + lines[0]);
    for (int i = 0; i < lines.Count(); ++i) book.push_back(lines[i]);
  }
  save();
  NoteTextReset();
  return ok ? 1 : 0;
}

// ---- Tool 15 -------------------------------------------------------------------------------------

int ConvertAscii2Ansi() {
  TToolDataSet keepDataSet;
  const std::string caption = Caption();
  SysLog(caption + " - Started", kSysInfo);
  const std::string name = Source();
  if (!gBibleCtl || !gBibleCtl->FindActiveModule(name)) {
    if (gBibleCtl) gBibleCtl->EndAccess();
    SysLog("Note Module not defined: " + name, kSysError);
    return 0;
  }
  const bool text = gBibleCtl->GetModuleDBCode() == 0;
  const std::string abbreviation = gBibleCtl->GetModuleAbr();
  gBibleCtl->EndAccess();
  if (!text) {
    SysLog("Module not in text format " + name, kSysError);
    return 0;
  }
  if (!FlushAndResetNoteBuffer()) return 0;
  TFileNames files;
  GetNoteFileNames(abbreviation, files);
  const std::string control = files.empty() ? std::string() : files[0];
  TNoteControl record;
  if (control.empty() || !LoadNotesCtl(control, record)) {
    SysLog("Note Module Control File not found: " + control, kSysError);
    return 0;
  }
  // Every file is converted beside itself before any is replaced.
  std::vector<std::unique_ptr<plat::AtomicWriter>> staged;
  for (std::size_t i = 1; i < files.size(); ++i) {
    const std::string& file = files[i];
    std::string bytes;
    if (!ReadWhole(file, bytes)) {
      SysLog("Unable to Open " + file, kSysError);
      return 0;
    }
    const std::string converted = ConvertString2Ansi(bytes);
    if (converted == bytes) continue;
    SysStatus("Converting " + file);
    auto writer = std::make_unique<plat::AtomicWriter>();
    if (!writer->Open(file) || !writer->Write(converted)) {
      SysLog("File not saved: " + file, kSysError);
      return 0;
    }
    staged.push_back(std::move(writer));
  }
  for (auto& writer : staged)
    if (!writer->Commit()) {
      SysLog("File not saved: " + writer->target(), kSysError);
      return 0;
    }
  record.FontTranslate = 2;
  if (!SaveNotesCtl(control, record)) {
    SysLog("File not saved: " + control, kSysError);
    return 0;
  }
  if (gBibleCtl->FindModule(abbreviation)) gBibleCtl->SetModuleFontTranslate(2);
  gBibleCtl->EndAccess();
  SysLog(caption + " - Ended", kSysInfo);
  return 1;
}
