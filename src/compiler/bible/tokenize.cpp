#include "compiler/bible/tokenize.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <new>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "compiler/bible/bookwork.h"
#include "compiler/bible/buildmodule.h"
#include "compiler/bible/checkverses.h"
#include "compiler/bible/formatline.h"
#include "compiler/bible/makeversion.h"
#include "compiler/bible/refs.h"
#include "compiler/bible/sourceprep.h"
#include "compiler/driver/syslog.h"
#include "compiler/driver/systemtools.h"
#include "engine/versions/dbcontrol.h"
#include "engine/text/engstrings.h"
#include "engine/versions/fontcontrol.h"
#include "engine/text/stripper.h"
#include "engine/versions/versification.h"
#include "engine/catalogue/vocabulary.h"
#include "foundation/dlltypes.h"
#include "foundation/messages/errors.h"
#include "foundation/files/iolib.h"
#include "platform/files.h"

namespace {

constexpr TNoteType kCompileType = 12;
constexpr TNotePtr kCompilePtr = -1;
constexpr std::uint8_t kArabic = 1, kGreek = 4, kHebrew = 5, kSpecial = 7;
constexpr std::uint8_t kFlagCapital = 1, kFlagFootnote = 2, kFlagVariant1 = 4, kFlagVariant2 = 8;
constexpr std::size_t kFlushSize = 64 * 1024;

// One sort file's records not yet handed to its block.
struct SortBuffer {
  TFileRec* block = nullptr;
  std::string data;
};

// Where the book's tokens stand; kept across lines.
struct BookState {
  std::string verseText = kNoVerseYet;
  int footDepth = 0;
  int variantCounter = 0;
  SourcePrep::TVariantCarry variants;
  std::uint8_t flag = 0;
  SourcePrep::TVerseNumberPattern verseNumber;
  bool strayReported = false;
};

// The pass's own state, on the calling thread only: the books' records reach the sort files
// through it in book order.
struct Unit {
  const TDBControl* header = nullptr;  // of the module being tokenised; for ErrorLog's form
  std::array<SortBuffer, 12> buffers;
  bool writeFailed = false;
};

Unit& unit() {
  static Unit u;
  return u;
}

// One book's records, per sort file.
struct TSortRecords {
  std::array<std::string, 12> files;
};

using SourcePrep::AllDigits;
using SourcePrep::IsDigit;
using SourcePrep::IsNotesModule;
using SourcePrep::IsTextModule;

// The compiled module's tables, looked up once per book rather than once per character.
struct Tables {
  const TFontControl& t = *GetTranslateTable(kCompileType, kCompilePtr, 1);
  static std::uint8_t B(char c) { return static_cast<std::uint8_t>(c); }
  std::uint8_t Class(char c) const { return t.ClassTable[B(c)]; }
  bool Upper(char c) const { return t.UpperTable[B(c)] == B(c) && t.LowerTable[B(c)] != B(c); }
  bool Lower(char c) const { return t.LowerTable[B(c)] == B(c) && t.UpperTable[B(c)] != B(c); }
  char ToUpper(char c) const { return static_cast<char>(t.UpperTable[B(c)]); }
  char ToLower(char c) const { return static_cast<char>(t.LowerTable[B(c)]); }
};

using compiler::StandardBookAbbreviation;

std::string VerseReference(const TDBControl& header, TInt verse) {
  TVerseRef ref;
  if (verse < 1 || !VerseToRef(header, verse, ref)) return "";
  return StandardBookAbbreviation(header, ref.Book) + " " + std::to_string(ref.Chapter) + ":" + std::to_string(ref.Verse);
}

// A verse-keyed text module's notes count the New Testament first: notes 1 to T - F + 1 are
// verses F to T, the following ones verses 1 to F - 1, its own books and names. A verse-notes
// module's notes are, once the notes builder ordered them, notes of the run's reference
// version in the engine's numbering. Note 0 (the copyright text) has no reference.
std::string NoteReference(const TDBControl& header, TInt note) {
  if (note < 1) return "";
  if (!IsVerseKeyedTextModule(header)) {
    const TNotePtr version = gSystemTools != nullptr ? gSystemTools->ReferenceVersion : 0;
    return compiler::references().VrsToRef(ntVSN, version, VerseNoteToVerse(note), compiler::kRefStyleStandard);
  }
  const TInt total = header.VersionStd.NumberOfVerses, firstNT = header.VersionStd.FirstNTVerse;
  TInt verse = note;
  if (firstNT > 1 && total >= firstNT)
    verse = note <= total - firstNT + 1 ? note + firstNT - 1 : note - (total - firstNT + 2) + 1;
  return VerseReference(header, verse);
}

// A piece whose text (after its two marker characters) begins with "!!".
bool PieceAllowsInvalid(const std::string& piece) { return piece.size() >= 4 && piece.compare(2, 2, "!!") == 0; }

bool MixedCaseAfterFirst(const Tables& tables, const std::string& word) {
  bool lower = false, upper = false;
  for (std::size_t i = 1; i < word.size(); ++i) {
    if (tables.Lower(word[i])) lower = true;
    if (tables.Upper(word[i])) upper = true;
  }
  return lower && upper;
}

bool OnlyValidNumberCharacters(const std::string& word) {
  static constexpr std::string_view allowed = "0123456789,./-#\x1E\x96\x97";
  return std::all_of(word.begin(), word.end(), [](char c) { return allowed.find(c) != std::string_view::npos; });
}

bool OrphanAllowed(const std::string& suffix) {
  static constexpr std::string_view allowed = "\x14\x1C\x1D\x1E'-.:[]\x96\x97";
  const std::string rest = suffix.substr(2);
  return rest.empty() || allowed.find(rest[0]) != std::string_view::npos || rest == "..." ||
         rest.rfind("!!", 0) == 0 || rest.rfind("\\&", 0) == 0;
}

bool StartsWith(const std::string& text, std::string_view head) { return text.compare(0, head.size(), head) == 0; }

const char* const kMinorErrors[] = {"Token Truncated <",           "Token Starts with $FF <",
                                    "~Mixed Case in Token <",      "~Invalid Token Characters <",
                                    "~Orphan Token Characters <<", "~Trailing Characters After <"};

void ErrorLogIn(compiler::TBookRun& run, const TDBControl& header, const std::string& message);

// Sets the position of a new verse or note after the checks of the previous one.
void StartVerse(const TDBControl& header, compiler::TBookRun& run, BookState& book, TInt bookIndex, TInt verse,
                const std::string& reference, bool& ok) {
  if (bookIndex > 38) SysStatus("Processing Note No. " + reference);
  if (book.footDepth != 0) {
    ErrorLogIn(run, header, "Runaway FootNote ");
    book.footDepth = 0;
    ok = false;
  }
  if (book.variantCounter % 3 != 0 || book.variants.state % 3 != 0) {
    ErrorLogIn(run, header, "Runaway Variant ");
    ok = false;
  }
  book.variantCounter = 0;
  book.variants = SourcePrep::TVariantCarry();
  book.flag = 0;
  run.SetCurrentVerse(verse);
  run.SetVerseLine(run.LineNumber);
  run.Reference = reference;
  book.verseText = FmtDec(verse);
}

void ErrorLogIn(compiler::TBookRun& run, const TDBControl& header, const std::string& message) {
  ++run.Errors;
  for (const char* minor : kMinorErrors)
    if (StartsWith(message, minor)) ++run.Errors;
  const std::int32_t lineInNote = run.LineNumber - run.VerseLine;
  std::string text = message;
  if (!IsTextModule(header)) {
    text += " At - File: " + run.SourceFileName + "-" + std::to_string(run.LineNumber);
    if (!run.Reference.empty()) text += "; " + run.Reference;
  } else if (IsNotesModule(header)) {
    const std::string reference = NoteReference(header, run.CurrentVerse);
    text += " At -  Line: " + std::to_string(lineInNote);
    if (!reference.empty()) {
      text += "; " + reference;
      run.EditError(run.CurrentVerse, lineInNote, message);
    }
  } else {
    text += " At -  Note: " + std::to_string(run.CurrentVerse) + "-" + std::to_string(lineInNote);
    run.EditError(run.CurrentVerse, lineInNote, message);
  }
  run.Log(text, kSysError);
}

// One record into the book's own records, counted in its run.
bool PutRecord(TSortRecords& out, compiler::TBookRun& run, std::uint8_t kind, std::uint8_t flag,
               const std::string& token, const std::string& verseText) {
  if (verseText.size() != 5 || !AllDigits(verseText)) Signal("Inavlid Verse Id - <" + verseText + ">");
  if (token.empty()) return true;
  const std::size_t length = std::min(token.size(), kMaxTokenLength);
  const int n = length > 10 ? 11 : static_cast<int>(length);
  std::string& data = out.files[n];
  data.push_back(static_cast<char>(kind));
  data.append(token, 0, length);
  if (n == 11) data.append(kMaxTokenLength - length, ' ');
  data.append(verseText);
  data.push_back(static_cast<char>(flag));
  ++run.TotalRecords;
  if (kind != kTokenStrongs) ++run.WordRecords;
  return true;
}

// Hands one book's records to the sort files' buffers, which go to the files in large pieces.
bool AppendRecords(TSortRecords& out) {
  if (gSystemTools == nullptr) return false;
  bool ok = true;
  for (int n = 1; n <= 11; ++n) {
    std::string& data = out.files[n];
    if (data.empty()) continue;
    SortBuffer& buffer = unit().buffers[n];
    TFileRec* block = gSystemTools->SortFiles[n];
    if (block == nullptr) {
      ok = false;
      continue;
    }
    if (buffer.block != block) {
      buffer.block = block;
      buffer.data.clear();
      buffer.data.reserve(kFlushSize + 64);
    }
    buffer.data += data;
    std::string().swap(data);
    if (buffer.data.size() >= kFlushSize) {
      const bool written = PutRec(buffer.data.data(), static_cast<int>(buffer.data.size()), block);
      buffer.data.clear();
      if (!written) unit().writeFailed = true;
    }
  }
  return ok && !unit().writeFailed;
}

bool TokenizeBookInto(const TDBControl& header, const std::string& file, TInt bookIndex, compiler::TBookRun& run,
                      TSortRecords& out);

}  // namespace

int SortRecordSize(int n) { return n >= 11 ? 38 : n + 7; }

void ErrorLog(const std::string& message) {
  if (unit().header != nullptr) {
    ErrorLog(*unit().header, message);
    return;
  }
  TDBControl bible;
  ErrorLog(bible, message);
}

void ErrorLog(const TDBControl& header, const std::string& message) {
  if (gSystemTools == nullptr) {
    SysLog(message, kSysError);
    return;
  }
  if (compiler::TBookRun* run = compiler::CurrentBookRun()) {
    ErrorLogIn(*run, header, message);
    return;
  }
  compiler::TBookRun direct;  // the System Tools' own positions and counters
  ErrorLogIn(direct, header, message);
}

namespace Tokeniser {

bool WriteToken(std::uint8_t kind, std::uint8_t flag, const std::string& token, const std::string& verseText) {
  if (verseText.size() != 5 || !AllDigits(verseText)) Signal("Inavlid Verse Id - <" + verseText + ">");
  if (token.empty() || gSystemTools == nullptr) return token.empty();
  const std::size_t length = std::min(token.size(), kMaxTokenLength);
  const int n = length > 10 ? 11 : static_cast<int>(length);
  SortBuffer& buffer = unit().buffers[n];
  TFileRec* block = gSystemTools->SortFiles[n];
  if (block == nullptr) return false;
  if (buffer.block != block) {
    buffer.block = block;
    buffer.data.clear();
    buffer.data.reserve(kFlushSize + 64);
  }
  buffer.data.push_back(static_cast<char>(kind));
  buffer.data.append(token, 0, length);
  if (n == 11) buffer.data.append(kMaxTokenLength - length, ' ');
  buffer.data.append(verseText);
  buffer.data.push_back(static_cast<char>(flag));
  ++gSystemTools->TotalRecordCount;
  if (kind != kTokenStrongs) ++gSystemTools->WordRecordCount;
  if (buffer.data.size() >= kFlushSize) {
    const bool written = PutRec(buffer.data.data(), static_cast<int>(buffer.data.size()), block);
    buffer.data.clear();
    if (!written) {
      unit().writeFailed = true;
      return false;
    }
  }
  return true;
}

bool FlushTokens() {
  bool ok = !unit().writeFailed;
  for (int n = 1; n <= 11; ++n) {
    SortBuffer& buffer = unit().buffers[n];
    if (buffer.data.empty()) continue;
    TFileRec* block = gSystemTools != nullptr ? gSystemTools->SortFiles[n] : nullptr;
    if (block == nullptr || block != buffer.block ||
        !PutRec(buffer.data.data(), static_cast<int>(buffer.data.size()), block))
      ok = false;
    buffer.data.clear();
  }
  unit().writeFailed = false;
  return ok;
}

void ResetTokeniser() {
  Unit& u = unit();
  u.header = nullptr;
  for (SortBuffer& b : u.buffers) {
    b.block = nullptr;
    b.data.clear();
    b.data.shrink_to_fit();
  }
  u.writeFailed = false;
}

bool TokenizeBook(const TDBControl& header, const std::string& file, TInt bookIndex) {
  if (gSystemTools == nullptr) return false;
  Unit& u = unit();
  // ErrorLog without a header answers for this book while it is read.
  struct HeaderScope {
    Unit& u;
    const TDBControl* previous;
    ~HeaderScope() { u.header = previous; }
  } scope{u, u.header};
  u.header = &header;
  TSortRecords out;
  bool ok;
  {
    compiler::TBookRun run;
    compiler::TBookRunScope current(run);
    ok = TokenizeBookInto(header, file, bookIndex, run, out);
  }
  return AppendRecords(out) && ok;
}

}  // namespace Tokeniser

namespace {

bool TokenizeBookInto(const TDBControl& header, const std::string& file, TInt bookIndex, compiler::TBookRun& run,
                      TSortRecords& out) {
  const std::uint8_t options = gSystemTools != nullptr ? gSystemTools->Options : 0;
  run.Reference.clear();
  run.StartFile(SourcePrep::SourceFileName(file));
  run.SetVerseLine(0);
  bool readable = false;
  std::vector<std::string> lines = ReadTextLines(file, readable);
  if (!readable) {
    ErrorLogIn(run, header, "File Not Found - <" + file + ">");
    return false;
  }
  if (std::string error; !SourcePrep::BookSourceIntoCodePage(header, options, file, lines, error)) {
    ErrorLogIn(run, header, error);
    return false;
  }
  const TVersionStd& v = header.VersionStd;
  const bool text = IsTextModule(header);
  const bool strongs = v.StrongsNumbers != 0;
  const bool unsplit = SourcePrep::Unsplit(header);
  const SourcePrep::TMarkChars marks = SourcePrep::MarkChars(header);
  const char openChar = marks.open, closeChar = marks.close, variantChar = marks.variant;
  const std::string join(1, kJoinMark);
  const Tables tables;
  BookState book;
  bool ok = true;

  for (const std::string& raw : lines) {
    ++run.LineNumber;
    std::string line = raw;
    const SourcePrep::TPreparedLine prepared = SourcePrep::PrepareLine(header, options, line, book.variants);
    if (prepared.skip) continue;
    const bool starts = prepared.starts;
    TInt verse = 0;
    std::string reference;
    if (text) {
      if (prepared.noteHeader) {
        if (IsNotesModule(header)) {
          verse = prepared.note;
          reference = NoteReference(header, prepared.note);
        } else {
          verse = prepared.note - 1;
          reference = std::to_string(prepared.note);
        }
      }
      if (run.LineNumber % 500 == 0) SysStatus("Processing Note No. " + (starts ? reference : run.Reference));
    } else {
      if (!prepared.deleteLine.empty())
        ErrorLogIn(run, header, "DataLine contains with $7F <" + prepared.deleteLine + "> ");
      if (starts) {
        reference = StandardBookAbbreviation(header, bookIndex) + " " + prepared.key;
        verse = SourcePrep::KeyVerse(header, bookIndex, prepared.key);
      }
    }

    if (starts) {
      StartVerse(header, run, book, bookIndex, verse, reference, ok);
      if (!text && verse == 0) {
        ErrorLogIn(run, header, "~Invalid Verse " + reference);
        ok = false;
      }
    }

    const std::vector<std::string_view> tokens = SourcePrep::SplitTokens(line);
    const std::size_t first = prepared.firstToken;
    if (first >= tokens.size()) continue;
    if (book.verseText == kNoVerseYet) {
      // Text before the first verse key or note header has no verse to be filed under.
      if (!book.strayReported) ErrorLogIn(run, header, std::string("Inavlid Verse Id - <") + kNoVerseYet + ">");
      book.strayReported = true;
      ok = false;
      continue;
    }
    bool previousJoin = false;
    for (std::size_t t = first; t < tokens.size(); ++t) {
      std::string rawToken(tokens[t]);
      std::replace(rawToken.begin(), rawToken.end(), SourcePrep::kQuoteStandIn, '"');
      std::string token, prefix, suffix;
      SourcePrep::StripToken(rawToken, unsplit, marks, token, prefix, suffix);
      if (!unsplit) {
        if (!token.empty() && tables.Class(token[0]) > 7 && token != "@@" && !SourcePrep::IsMarkedNumber(token))
          ErrorLogIn(run, header, "Invalid Token from Stripper: <" + token + "> from <" + rawToken + ">");
        if (!prefix.empty() && prefix[0] != ' ')
          ErrorLogIn(run, header, "Invalid FirstChars from Stripper: <" + prefix + "> from <" + rawToken + ">");
        if (!suffix.empty() && suffix[0] != ' ')
          ErrorLogIn(run, header, "Invalid LastChars from Stripper: <" + suffix + "> from <" + rawToken + ">");
      }
      std::string& word = token;
      for (std::string* piece : {&word, &prefix, &suffix}) {
        if (piece->size() > kMaxTokenLength) {
          ErrorLogIn(run, header, "Token Truncated <" + *piece + "> ");
          piece->resize(kMaxTokenLength);
        }
      }

      if (strongs) {
        const bool nextIsJoin = t + 1 < tokens.size() && tokens[t + 1] == join;
        if (const int failed = book.verseNumber.Advance(word, prefix, suffix, nextIsJoin); failed != 0) {
          ErrorLogIn(run, header, "Invalid (" + std::to_string(failed) + ") Internal Verse Number Format eg. (1-1): <" +
                               word + "> ");
          ok = false;
        }
      }

      if (!prefix.empty()) {
        PutRecord(out, run, kTokenPunctuation, 0, prefix, book.verseText);
        if (prefix.find(openChar) != std::string::npos) {
          ++book.footDepth;
          book.flag |= kFlagFootnote;
        }
      }

      // "#" marks reference numbers (#3:#16): those stay words.
      if (strongs && book.verseNumber.StrongsNumber(word, prefix)) {
        const std::size_t digits = word.find_first_not_of('0');
        const std::string value = digits == std::string::npos ? "" : word.substr(digits);
        const TInt number = value.empty() ? 0 : value.size() > 5 ? kHighestStrongsNumber + 1 : std::stoi(value);
        if (number >= 1 && number <= kHighestStrongsNumber) {
          PutRecord(out, run, kTokenStrongs, 0, FmtDec(number).substr(1), book.verseText);
        } else if (number != 0) {
          ErrorLogIn(run, header, "Invalid Strongs Number <" + word + "> ");
          ok = false;
        }
      } else if (!word.empty()) {
        book.flag &= static_cast<std::uint8_t>(~kFlagCapital);
        if (!unsplit) {
          if (text && word[0] == '\xFF' && word.size() > 1) ErrorLogIn(run, header, "Token Starts with $FF <" + word + "> ");
          if (v.CodePage != kHebrew && v.CodePage != kSpecial && word.find('#') == std::string::npos &&
              MixedCaseAfterFirst(tables, word))
            ErrorLogIn(run, header, "~Mixed Case in Token <" + word + ">");
          const bool capital = tables.Upper(word[0]);
          if (!v.CaseSensitive) {
            word[0] = tables.ToUpper(word[0]);
            for (std::size_t i = 1; i < word.size(); ++i) word[i] = tables.ToLower(word[i]);
          }
          if (capital) book.flag |= kFlagCapital;
          const bool hasOther = std::any_of(word.begin(), word.end(), [&tables](char c) { return tables.Class(c) == kClassOther; });
          if (hasOther && !previousJoin && !PieceAllowsInvalid(prefix) && !PieceAllowsInvalid(suffix) && !text) {
            const bool strayKey = t == 0 && !starts && AllDigits(std::string(1, rawToken[0])) &&
                                  rawToken.find_first_not_of("0123456789:.") == std::string::npos;
            if (!strayKey && !OnlyValidNumberCharacters(word) && word.find('@') == std::string::npos)
              ErrorLogIn(run, header, "~Invalid Token Characters <" + word + ">");
          }
        }
        if (static_cast<std::uint8_t>(word[0]) < static_cast<std::uint8_t>(kJoinMark)) {
          ErrorLogIn(run, header, "Token Contains System Control Codes - <" + word + ">");
          ok = false;
        }
        PutRecord(out, run, kTokenWord, book.flag, word, book.verseText);
      }

      if (!suffix.empty()) {
        if (suffix.find(variantChar) != std::string::npos) {
          book.variantCounter = (book.variantCounter + 1) % 3;
          book.flag &= static_cast<std::uint8_t>(~(kFlagVariant1 | kFlagVariant2));
          if (book.variantCounter == 1) book.flag |= kFlagVariant1;
          if (book.variantCounter == 2) book.flag |= kFlagVariant2;
        } else {
          if (!text && v.CodePage != kArabic && v.CodePage != kGreek && v.CodePage != kHebrew &&
              StartsWith(suffix, " +") && !OrphanAllowed(suffix)) {
            ErrorLogIn(run, header, "~Orphan Token Characters <<" + suffix + ">>");
            SysLog("~<<" + raw + ">>", kSysError);
          }
          const std::size_t close = suffix.find(closeChar);
          if (close != std::string::npos) {
            --book.footDepth;
            book.flag &= static_cast<std::uint8_t>(~kFlagFootnote);
            if (close + 1 != suffix.size()) {
              ErrorLogIn(run, header, "~Trailing Characters After <" + suffix + ">");
              ok = false;
            }
          }
          PutRecord(out, run, kTokenPunctuation, 0, suffix, book.verseText);
        }
      }
      previousJoin = rawToken == join;
    }
  }
  return ok;
}

}  // namespace

namespace {

// Flushes and forgets the collected records whatever way the pass ends.
struct TokeniserRun {
  explicit TokeniserRun(const TDBControl& header) { unit().header = &header; }
  ~TokeniserRun() { Tokeniser::ResetTokeniser(); }
};

}  // namespace

bool Tokenize(const TDBControl& header) {
  if (gSystemTools == nullptr) return false;
  TSystemTools& st = *gSystemTools;
  SysLog("Tokenizing Starting", kSysInfo);
  TokeniserRun run(header);
  if (!OpenSortFiles(3)) {
    CloseSortFiles();
    return false;
  }
  bool ok = true;
  const std::vector<TSourceFile> files = RunSourceFiles(header, ok);
  // The books of a Bible version are independent; a text module's notes carry their
  // current note from file to file.
  compiler::RunBooks<TSortRecords>(
      files.size(), !IsTextModule(header), compiler::BooksInFlight(),
      [&](std::size_t b, compiler::TBookRun& book, TSortRecords& out) {
        return TokenizeBookInto(header, files[b].Path, static_cast<TInt>(b), book, out);
      },
      SourceBookStart(files, ok),
      [&](std::size_t, TSortRecords& out, bool bookOk) {
        if (!AppendRecords(out) || !bookOk) ok = false;
        return true;
      });
  if (!Tokeniser::FlushTokens()) {
    SysLog("Out of Disk Space", kSysError);
    ok = false;
  }
  CloseSortFiles();
  SysLog("Word  Record Count - " + std::to_string(st.WordRecordCount), kSysInfo);
  SysLog("Total Record Count - " + std::to_string(st.TotalRecordCount), kSysInfo);
  if (st.WordRecordCount == 0) {
    SysLog("No Tokens written", kSysError);
    return false;
  }
  SysLog("Tokenizing Finished", kSysInfo);
  return ok;
}

// ---- FileSort ------------------------------------------------------------------------------

namespace {

bool ReadWhole(int fd, char* data, std::size_t size) {
  std::size_t done = 0;
  while (done < size) {
    const ssize_t n = ::read(fd, data + done, size - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

bool FileSort(const std::string& fileName, int recordSize) {
  struct stat st {};
  if (::lstat(fileName.c_str(), &st) != 0 && errno == ENOENT) return true;
  SysLog("Sort Starting - Record Size " + std::to_string(recordSize), kSysInfo);
  // Work files are plain files of the run's own folder: a link there is not followed.
  const int fd = ::open(fileName.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0 || ::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || recordSize < 1) {
    if (fd >= 0) ::close(fd);
    SysLog("Sort File Not Found " + fileName, kSysError);
    return false;
  }
  const std::size_t size = static_cast<std::size_t>(st.st_size);
  const std::size_t record = static_cast<std::size_t>(recordSize);
  const std::size_t count = size / record;
  if (size % record != 0) {
    ::close(fd);
    SysLog("Sort Read Failed for " + fileName, kSysError);
    return false;
  }
  if (count < 2) {
    ::close(fd);
    SysLog("Sort Ending - Record Count - " + std::to_string(count), kSysInfo);
    return true;
  }
  // Records that share their leading bytes (kind and token in the work files) are grouped in
  // the order they came, the groups put in byte order and each group ordered by its last six
  // bytes (verse number and flag), which the tokeniser writes nearly in order: together the
  // byte order of whole records, without comparing whole records a million times. Records
  // of a group with equal last bytes are equal throughout, so their order does not matter.
  // Beside the file's own bytes the sort holds two numbers per record: sorts run side by side.
  const std::size_t suffixBytes = std::min<std::size_t>(record, 6);
  const std::size_t prefixBytes = record - suffixBytes;
  std::vector<char> data;
  std::vector<std::uint32_t> order;
  std::vector<std::uint32_t> groupOf;
  try {
    data.resize(size);
    order.resize(count);
    groupOf.resize(count);
  } catch (const std::bad_alloc&) {
    ::close(fd);
    SysLog("Sort Memory Failed for " + std::to_string(size) + " Bytes", kSysError);
    return false;
  }
  const bool read = count <= UINT32_MAX && ReadWhole(fd, data.data(), size);
  ::close(fd);
  if (!read) {
    SysLog("Sort Read Failed for " + fileName, kSysError);
    return false;
  }
  struct Group {
    std::string_view prefix;
    std::size_t count = 0, start = 0;
  };
  std::vector<Group> groups;
  {
    std::unordered_map<std::string_view, std::uint32_t> groupIds;
    for (std::size_t i = 0; i < count; ++i) {
      const char* r = data.data() + i * record;
      const std::string_view prefix(r, prefixBytes);
      const auto [at, added] = groupIds.try_emplace(prefix, static_cast<std::uint32_t>(groups.size()));
      if (added) groups.push_back(Group{prefix});
      ++groups[at->second].count;
      groupOf[i] = at->second;
    }
  }
  // std::string_view compares as memcmp does: unsigned bytes.
  std::vector<std::uint32_t> byPrefix(groups.size());
  for (std::size_t g = 0; g < groups.size(); ++g) byPrefix[g] = static_cast<std::uint32_t>(g);
  std::sort(byPrefix.begin(), byPrefix.end(),
            [&groups](std::uint32_t a, std::uint32_t b) { return groups[a].prefix < groups[b].prefix; });
  std::size_t next = 0;
  for (const std::uint32_t g : byPrefix) {
    groups[g].start = next;
    next += groups[g].count;
  }
  for (std::size_t i = 0; i < count; ++i) order[groups[groupOf[i]].start++] = static_cast<std::uint32_t>(i);
  std::vector<std::uint32_t>().swap(groupOf);
  const char* base = data.data();
  const auto bySuffix = [base, record, prefixBytes, suffixBytes](std::uint32_t a, std::uint32_t b) {
    return std::memcmp(base + a * record + prefixBytes, base + b * record + prefixBytes, suffixBytes) < 0;
  };
  for (const Group& g : groups) {
    // start now stands at the group's end.
    const auto last = order.begin() + static_cast<std::ptrdiff_t>(g.start);
    const auto first = last - static_cast<std::ptrdiff_t>(g.count);
    if (!std::is_sorted(first, last, bySuffix)) std::sort(first, last, bySuffix);
  }
  for (std::size_t i = 0; i + 1 < count; ++i) {
    if (std::memcmp(base + static_cast<std::size_t>(order[i]) * record,
                    base + static_cast<std::size_t>(order[i + 1]) * record, record) > 0) {
      SysLog("Sort: Sort Sequence Error At Record" + std::to_string(i + 2), kSysError);
      if (compiler::TBookRun* run = compiler::CurrentBookRun())
        run->Cancel();
      else if (gSystemTools != nullptr)
        gSystemTools->Cancelled = true;
      return false;
    }
  }
  plat::AtomicWriter writer;
  if (!writer.Open(fileName, plat::AtomicWriter::ReadOnlyTarget::Refuse)) {
    SysLog("Unable to Write Sorted File " + fileName, kSysError);
    return false;
  }
  std::string piece;
  piece.reserve(kFlushSize + record);
  bool written = true;
  for (std::size_t i = 0; i < count && written; ++i) {
    piece.append(base + static_cast<std::size_t>(order[i]) * record, record);
    if (piece.size() >= kFlushSize || i + 1 == count) {
      written = writer.Write(piece.data(), piece.size());
      piece.clear();
    }
  }
  if (!written || !writer.Commit()) {
    writer.Abort();
    SysLog("Sort Write Failed for " + fileName, kSysError);
    return false;
  }
  SysLog("Sort Ending - Record Count - " + std::to_string(count), kSysInfo);
  return true;
}
