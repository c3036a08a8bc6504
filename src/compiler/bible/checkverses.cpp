#include "compiler/bible/checkverses.h"

#include "engine/text/versekey.h"

#include <algorithm>
#include <cstdio>

#include <filesystem>
#include <optional>
#include <fstream>
#include <sstream>
#include <vector>

#include "compiler/bible/bookwork.h"
#include "compiler/bible/buildmodule.h"
#include "compiler/bible/makeversion.h"
#include "compiler/bible/refs.h"
#include "compiler/bible/sourceprep.h"
#include "compiler/driver/syslog.h"
#include "compiler/driver/systemtools.h"
#include "compiler/driver/toolhooks.h"
#include "engine/text/scripttext.h"
#include "engine/text/engstrings.h"
#include "engine/catalogue/vocabulary.h"
#include "foundation/files/notefolders.h"
#include "platform/files.h"

namespace {

constexpr std::uint8_t kChineseCodePage = 3;
constexpr std::size_t kBar = 14, kQuote = 8, kFootOpen = 10, kFootClose = 11, kParenOpen = 6, kParenClose = 7;

const std::array<char, 16> kBracketChars = {'<', '>', '\x01', '\x02', '[', ']', '(', ')',
                                            '"', '"', '{', '}', '\xAB', '\xBB', '|', '|'};
const std::array<const char*, 16> kBracketNames = {"<", ">", "[[", "]]", "[", "]", "(", ")",
                                                   "\"", "\"", "{", "}", "\xAB", "\xBB", "|", "|"};
constexpr std::array<bool, 8> kVerseLevel = {false, false, true, false, false, true, false, true};

std::string ReplaceAll(std::string text, const std::string& from, char to) {
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + 1))
    text.replace(at, from.size(), 1, to);
  return text;
}

// The text-module codes whose sources are verse-keyed notes.
constexpr std::uint8_t kBibleText = 20, kApocryphaText = 23, kKoranText = 24;

bool Digits(const std::string& text) {
  for (char c : text)
    if (c < '0' || c > '9') return false;
  return !text.empty();
}

TNotePtr ReferenceVersion() { return gSystemTools != nullptr ? gSystemTools->ReferenceVersion : 0; }

// The note number of a note header line (its first five characters digits); -1 otherwise.
TInt NoteNumber(const std::string& line) {
  if (line.size() < 5 || !Digits(line.substr(0, 5))) return -1;
  return std::stoi(line.substr(0, 5));
}

bool Cancelled() { return gSystemTools != nullptr && gSystemTools->Cancelled; }

}  // namespace

bool IsVerseKeyedTextModule(const TDBControl& header) {
  const std::uint8_t code = header.VersionStd.ModuleCode;
  return code == kBibleText || code == kApocryphaText || code == kKoranText;
}

TInt NoteToVerse(TInt note) {
  const TDBControl* reference = compiler::references().Header(ntVSN, ReferenceVersion());
  if (reference == nullptr) return 0;
  const TInt total = reference->VersionStd.NumberOfVerses;
  const TInt firstNT = reference->VersionStd.FirstNTVerse;
  const TInt newTestament = total - firstNT + 1;  // notes 1 to this are the New Testament
  if (note < 1 || note > total || newTestament < 0) return 0;
  return note <= newTestament ? note + firstNT - 1 : note - newTestament;
}

namespace {

bool ReferenceSpan(TInt& first, TInt& total) {
  const TDBControl* reference = compiler::references().Header(ntVSN, ReferenceVersion());
  if (reference == nullptr || reference->VersionStd.NumberOfVerses < 1) return false;
  total = reference->VersionStd.NumberOfVerses;
  first = reference->BookCount() > 0 ? std::max<TInt>(1, reference->GetBookIndex(0)) : 1;
  if (first > total) first = 1;
  return true;
}

}  // namespace

TInt VerseNoteToVerse(TInt note) {
  TInt first = 1, total = 0;
  if (!ReferenceSpan(first, total) || note < 1 || note > total) return 0;
  const TInt tail = total - first + 1;
  return note <= tail ? note + first - 1 : note - tail;
}

TInt VerseToVerseNote(TInt verse) {
  TInt first = 1, total = 0;
  if (!ReferenceSpan(first, total) || verse < 1 || verse > total) return 0;
  return verse >= first ? verse - first + 1 : verse + total - (first - 1);
}

bool CheckVerse(std::string& key, const std::string& line) {
  const TDBControl* compiled = compiler::CompileHeader();
  if (compiled != nullptr && IsVerseKeyedTextModule(*compiled)) {
    const TInt note = NoteNumber(line);
    if (note < 0) return false;
    // A number that names no verse (note 0 holds the copyright text) keeps its digits.
    const std::string reference =
        compiler::references().VrsToRef(ntVSN, ReferenceVersion(), NoteToVerse(note), compiler::kRefStyleKey);
    key = reference.empty() ? line.substr(0, 5) : reference;
    return true;
  }
  return LineVerseKey(line, key);
}

bool CheckBrackets(const TDBControl& header, TBracketCounters& counters, const std::string& key,
                   const std::string& line, const std::string& position) {
  if (header.VersionStd.CodePage == kChineseCodePage) return false;
  if (key.empty()) {
    for (std::size_t i = 0; i < line.size(); ++i) {
      const char c = line[i];
      if (c == ')' && counters[kFootOpen] == counters[kFootClose] + 1 && i >= 1 &&
          counters[kParenClose] == counters[kParenOpen]) {
        const char label = line[i - 1];
        const bool isLabel = (label >= '1' && label <= '9') || (label >= 'a' && label <= 'i');
        const bool standsAlone = i == 1 || line[i - 2] == ' ' || line[i - 2] == '{';
        if (isLabel && standsAlone) continue;  // a list label such as "1)" inside a footnote
      }
      for (std::size_t k = 0; k < kBracketChars.size(); ++k)
        if (kBracketChars[k] == c) ++counters[k];
    }
    return false;
  }
  bool error = false;
  if (counters[kBar] % 3 != 0) {
    SysLog("~Unmatched | ... | ... | at: " + position, kSysError);
    error = true;
  }
  const auto message = [&position](std::size_t pair) {
    return std::string("~Unmatched Punctuation/Brackets ") + kBracketNames[2 * pair] + "..." +
           kBracketNames[2 * pair + 1] + " Before Chapter: " + position;
  };
  for (std::size_t pair = 0; pair < kVerseLevel.size(); ++pair) {
    if (!kVerseLevel[pair]) continue;
    if (counters[2 * pair] != counters[2 * pair + 1]) {
      SysLog(message(pair), kSysError);
      error = true;
    }
    counters[2 * pair] = counters[2 * pair + 1] = 0;
  }
  if (key.size() >= 2 && key.compare(key.size() - 2, 2, ":1") == 0) {
    if (counters[kQuote] % 2 != 0) counters[kQuote] = counters[kQuote + 1] = 0;
    for (std::size_t pair = 0; pair < kVerseLevel.size(); ++pair)
      if (counters[2 * pair] != counters[2 * pair + 1]) SysLog(message(pair), kSysWarning);
    counters.fill(0);
  }
  return error;
}

std::function<bool(std::size_t)> SourceBookStart(const std::vector<TSourceFile>& files, bool& ok) {
  return [&files, &ok](std::size_t b) {
    if (SysBreak()) {
      ok = false;
      return false;
    }
    SysStatus("Processing " + files[b].Shown);
    return true;
  };
}

bool CheckBook(const TDBControl& header, const std::string& file, TInt bookIndex, TBracketCounters& counters) {
  // Books checked side by side share the scope CheckVerses holds.
  std::optional<compiler::CompileHeaderScope> compiling;
  if (compiler::CompileHeader() != &header) compiling.emplace(header);
  compiler::TBookRun* run = compiler::CurrentBookRun();
  bool ok = false;
  std::vector<std::string> lines = ReadTextLines(file, ok);
  if (!ok) {
    SysLog("File Not Found - <" + file + ">", kSysError);
    return false;
  }
  const std::uint8_t options = gSystemTools != nullptr ? gSystemTools->Options : 0;
  if (std::string error; !SourcePrep::BookSourceIntoCodePage(header, options, file, lines, error)) {
    SysLog(error, kSysError);
    return false;
  }
  const bool notes = IsVerseKeyedTextModule(header);
  if (!notes) counters.fill(0);
  TInt previous = header.GetBookIndex(bookIndex) - 1;
  const TInt expected = header.GetBookIndex(bookIndex + 1) - header.GetBookIndex(bookIndex);
  // Notes have no book of their own: the file names them in the messages.
  const std::string abbreviation = notes ? file : compiler::StandardBookAbbreviation(header, bookIndex);
  std::string position = file + " FirstLine";
  TInt counted = 0;
  bool passed = true;
  for (std::size_t n = 0; n < lines.size(); ++n) {
    if (run != nullptr) {
      run->Pump();
      if (run->Stopped()) return false;
    } else {
      compiler::toolHooks().messagePump->Pump();
      if (Cancelled()) return false;
    }
    // Bytes 0 to 8 are the module format's own markers (placeholders of the line formatting,
    // the note converter's): a source that holds one would be read back as something else.
    const auto marker = std::find_if(lines[n].begin(), lines[n].end(),
                                     [](char c) { return static_cast<unsigned char>(c) <= 8; });
    if (marker != lines[n].end()) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "$%02X", static_cast<unsigned char>(*marker));
      SysLog("Invalid Control Character " + std::string(hex) + " At - File: " + file + "-" + std::to_string(n + 1),
             kSysError);
      passed = false;
      continue;
    }
    const std::string line = ReplaceAll(ReplaceAll(lines[n], "[[", '\x01'), "]]", '\x02');
    std::string key;
    if (CheckVerse(key, line)) {
      // Brackets are reported; they fail no book (only the notes' closing comparison counts).
      CheckBrackets(header, counters, key, "", position);
      CheckBrackets(header, counters, "", line, position);
      if (notes) {
        // Later messages name the note they follow.
        const std::string reference = compiler::references().VrsToRef(
            ntVSN, ReferenceVersion(), NoteToVerse(NoteNumber(line)), compiler::kRefStyleStandard);
        position = reference.empty() ? file + " " + key : reference;
        continue;
      }
      ++counted;
      position = abbreviation + " " + key;
      TInt verse = compiler::references().RefToVrs(compiler::kCompileNoteType, compiler::kCompileNotePtr, position);
      if (verse == 0) {
        SysLog("~Invalid Verse " + position, kSysError);
        passed = false;
        verse = previous + 1;
      } else if (verse != previous + 1) {
        SysLog("~Missing Before Verse " + position, kSysError);
        passed = false;
      }
      previous = verse;
    } else {
      CheckBrackets(header, counters, "", line, position);
      if (n == 0) {
        SysLog("~Invalid text before first verse in Book " + abbreviation, kSysError);
        passed = false;
      }
    }
  }
  if (notes) return passed;
  CheckBrackets(header, counters, "1:1", "", position);
  if (counted == expected) {
    SysStatus("Correct Verse Count for " + abbreviation);
  } else if (passed) {
    SysLog("~Incorrect Total Verse Count " + abbreviation + " " + std::to_string(expected) + " " +
               std::to_string(counted),
           kSysError);
    passed = false;
  }
  return passed;
}

std::string BooksInputPath() {
  std::error_code ec;
  if (gSystemTools != nullptr)
    for (const std::string& folder : {gSystemTools->WorkingDir, gSystemTools->ControlDir})
      if (!folder.empty() && std::filesystem::exists(folder + "books.inp", ec)) return folder + "books.inp";
  return {};
}

std::vector<TSourceFile> RunSourceFiles(const TDBControl& header, bool& ok) {
  ok = true;
  std::vector<TSourceFile> files;
  if (const std::string list = BooksInputPath(); !list.empty()) {
    for (std::string& path : ReadTextLines(list, ok)) files.push_back({path, path});
    if (!ok) SysLog("Unable to Open " + list, kSysError);
    return files;
  }
  const std::string source = gSystemTools != nullptr ? gSystemTools->SourceDir : std::string();
  for (TInt b = 0; b < header.VersionStd.NumberOfBooks; ++b) {
    const std::string abbreviation = compiler::StandardBookAbbreviation(header, b);
    files.push_back({source + abbreviation, abbreviation});
  }
  return files;
}

bool BuildInputFile(const TDBControl& header) {
  if (!IsVerseKeyedTextModule(header)) return true;
  if (gSystemTools == nullptr || gSystemTools->WorkingDir.empty()) return false;
  const std::string list = gSystemTools->WorkingDir + "books.inp";
  const std::string prefix = gSystemTools->SourceDir + CreateNoteDirectory(gSystemTools->ModuleName, -1);
  std::string text, file;
  bool first = true;
  int folder = 0;
  while (GetNextFileName(first, "v?????", file, folder, prefix)) text += file + "\r\n";
  plat::AtomicWriter out;
  if (!out.Open(list) || !out.Write(text) || !out.Commit()) {
    SysLog("Unable to Create " + list, kSysError);
    return false;
  }
  return true;
}

namespace {

// Keeps the work folder's books.inp (the build's own list) aside while the check's list
// stands in its place, and puts it back on every way out.
class BooksInputAside {
 public:
  BooksInputAside() {
    if (gSystemTools == nullptr || gSystemTools->WorkingDir.empty()) return;
    list_ = gSystemTools->WorkingDir + "books.inp";
    aside_ = gSystemTools->WorkingDir + "books.tmp";
    std::error_code ec;
    moved_ = std::filesystem::exists(list_, ec) && (std::filesystem::rename(list_, aside_, ec), !ec);
  }
  ~BooksInputAside() {
    if (list_.empty()) return;
    std::error_code ec;
    std::filesystem::remove(list_, ec);
    if (moved_) std::filesystem::rename(aside_, list_, ec);
  }
  BooksInputAside(const BooksInputAside&) = delete;
  BooksInputAside& operator=(const BooksInputAside&) = delete;

 private:
  std::string list_, aside_;
  bool moved_ = false;
};

}  // namespace

bool CheckVerses(const TDBControl& header) {
  const compiler::CompileHeaderScope compiling(header);
  SysLog("CheckVerses Started", kSysInfo);
  const bool notes = IsVerseKeyedTextModule(header);
  std::optional<BooksInputAside> aside;
  TBracketCounters counters{};
  bool passed = true;
  if (notes) {
    aside.emplace();
    if (!BuildInputFile(header)) passed = false;
  }
  // The notes of a verse-keyed text module are checked only as BuildInputFile listed them.
  bool listed = true;
  const std::vector<TSourceFile> files =
      notes && BooksInputPath().empty() ? std::vector<TSourceFile>() : RunSourceFiles(header, listed);
  if (!listed) passed = false;
  // A Bible version's books each start their counters afresh and can be checked side by
  // side; the notes of a text module carry theirs from file to file.
  const bool parallel = !notes;
  compiler::RunBooks<char>(
      files.size(), parallel, compiler::BooksInFlight(),
      [&](std::size_t b, compiler::TBookRun&, char&) {
        TBracketCounters own{};
        return CheckBook(header, files[b].Path, static_cast<TInt>(b), parallel ? own : counters);
      },
      [](std::size_t) { return !Cancelled(); },
      [&](std::size_t, char&, bool ok) {
        if (!ok) passed = false;
        return true;
      });
  if (notes && CheckBrackets(header, counters, "1:1", "", "Mal 4:6")) passed = false;
  SysLog("CheckVerses Completed", kSysInfo);
  return passed && !Cancelled();
}
