#include "compiler/bible/maketext.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "compiler/bible/bookwork.h"
#include "compiler/bible/buildmodule.h"
#include "compiler/bible/checkverses.h"
#include "compiler/bible/formatline.h"
#include "compiler/bible/makeversion.h"
#include "compiler/bible/sourceprep.h"
#include "compiler/driver/syslog.h"
#include "compiler/driver/systemtools.h"
#include "engine/data/cachetable.h"
#include "engine/data/datafiles.h"
#include "engine/versions/dbcontrol.h"
#include "engine/versions/fontcontrol.h"
#include "engine/text/engstrings.h"
#include "engine/data/mds.h"
#include "engine/data/stagedfiles.h"
#include "engine/text/stripper.h"
#include "engine/catalogue/vocabulary.h"
#include "foundation/dlltypes.h"
#include "foundation/messages/errors.h"

namespace TextMaker {

namespace {

constexpr TNoteType kCompiled = 12;  // the tables of the module being compiled
constexpr TNotePtr kCompiledPtr = -1;
constexpr std::size_t kOutBuffer = 1 << 16;
using SourcePrep::kLongestToken;

enum class TSizeClass { Small, Medium, Large };
TSizeClass SizeClass(const TVersionStd& v) {
  if (v.LargeDataBase != 0) return TSizeClass::Large;
  if (v.HugeDataBase != 0) return TSizeClass::Medium;
  return TSizeClass::Small;
}

// What a token's text stands for: its hot code (HotList's answer) and its word-list entry.
struct TLookup {
  TInt hot = -1;
  bool hotCase = false;
  bool found = false;
  TWordEntry entry;
};

// The pass's tables, made on the calling thread before the books are read and only read
// while they are: the header's facts, the compiled module's character tables and one table
// of every text that is a hot token or in the word list.
struct TPassState {
  const TDBControl* header = nullptr;
  const TFontControl* tables = nullptr;
  TSizeClass sizeClass = TSizeClass::Small;
  bool caseSensitive = false, unsplit = false;
  TInt strongsBase = 0;
  std::unordered_map<std::string, TLookup> tokens;
};
TPassState gPass;

TMds& Set() {
  if (gCurrentMds == nullptr) Signal("BMMkTx - No module data set to compile into");
  return *gCurrentMds;
}

// The header's facts as they stand now (after the merger set the size class).
void PreparePass() {
  TMds& m = Set();
  const TVersionStd& v = m.DBControl->VersionStd;
  gPass.header = m.DBControl.get();
  gPass.tables = GetTranslateTable(kCompiled, kCompiledPtr, 1);
  gPass.sizeClass = SizeClass(v);
  gPass.caseSensitive = v.CaseSensitive != 0;
  gPass.unsplit = SourcePrep::Unsplit(*m.DBControl);
  gPass.strongsBase = v.StrongsBase;
}

const TDBControl& Header() {
  if (gPass.header == nullptr) PreparePass();
  return *gPass.header;
}

std::uint8_t Classes(const std::string& text) {
  if (text.empty()) return kClassOther;
  std::uint8_t classes = 0;
  for (const char c : text) classes |= gPass.tables->ClassTable[static_cast<std::uint8_t>(c)];
  return classes;
}

void CountItem(TBookText& out, int values, bool oneValue) {
  if (out.run == nullptr) return;
  out.run->TotalRecords += values;
  if (oneValue) ++out.run->HotRecords;
}

void PutText(TBookText& out, const std::uint8_t* bytes, std::size_t size) {
  out.text.append(reinterpret_cast<const char*>(bytes), size);
}

// First letter upper, the rest lower, by the compiled module's tables: the form the tokeniser
// gave the word.
std::string Capitalised(std::string word) {
  if (word.empty()) return word;
  const TFontControl& t = *gPass.tables;
  word[0] = static_cast<char>(t.UpperTable[static_cast<std::uint8_t>(word[0])]);
  for (std::size_t i = 1; i < word.size(); ++i) word[i] = static_cast<char>(t.LowerTable[static_cast<std::uint8_t>(word[i])]);
  return word;
}

// Logs the two texts of a token number that does not fit the size class; the pass fails.
bool ClassFailure(TBookText& out, const std::string& statusText, const std::string& errorText, TInt value) {
  SysLog("~" + statusText + std::to_string(value), kSysError);
  SysLog(errorText + std::to_string(value), kSysError);
  out.stop = true;
  return false;
}

// Whether a token number fits the size class; logs and fails the pass when it does not.
bool FitsClass(TBookText& out, TInt value, bool strongs) {
  switch (gPass.sizeClass) {
    case TSizeClass::Small:
      if (value <= 32767) return true;
      return strongs ? ClassFailure(out, "BMMKTX-WriteWord-1, Word >= 32K and Huge database not specified: ",
                                    "BMMkTx:WriteToken1, Word >= 32K and Large database not specified: ", value)
                     : ClassFailure(out, "BMMKTX-WriteWord-2, Word >= 32K and Large database not specified: ",
                                    "BMMkTx-WriteToken-2, Word >= 32K and Large database not specified: ", value);
    case TSizeClass::Medium:
      if (value <= 0xFFFF) return true;
      return ClassFailure(out, "BMMKTX-WriteWord-3, Word >= 64K in a medium database: ",
                          "BMMkTx-WriteToken-3, Word >= 64K in a medium database: ", value);
    case TSizeClass::Large:
      if (value < (1 << 23)) return true;
      return ClassFailure(out, "BMMKTX-WriteWord-4, Word >= 8M in a large database: ",
                          "BMMkTx-WriteToken-4, Word >= 8M in a large database: ", value);
  }
  return false;
}

bool PutIndex(TOutFile& indexFile, std::int64_t offset) {
  std::uint8_t bytes[4];
  const auto value = static_cast<std::uint32_t>(offset);
  for (int i = 0; i < 4; ++i) bytes[i] = static_cast<std::uint8_t>(value >> (8 * i));
  if (offset > 0xFFFFFFFFLL || !indexFile.Put(bytes, 4)) {
    SysLog("Disk Full writing TextNdx.Dat", kSysError);
    return false;
  }
  return true;
}

}  // namespace

// ---- Destination files -----------------------------------------------------------------------

bool TOutFile::Create(const std::string& target) {
  buffer_.clear();
  buffer_.reserve(kOutBuffer);
  failed_ = false;
  return writer_.Open(target, plat::AtomicWriter::ReadOnlyTarget::Replace);
}

bool TOutFile::Flush() {
  if (!buffer_.empty() && !writer_.Write(buffer_)) failed_ = true;
  buffer_.clear();
  return !failed_;
}

bool TOutFile::Put(const void* data, std::size_t size) {
  if (failed_ || !writer_.isOpen()) return false;
  // A large piece (a whole book) goes straight to the file.
  if (size >= kOutBuffer) {
    if (!Flush()) return false;
    if (!writer_.Write(data, size)) failed_ = true;
    return !failed_;
  }
  buffer_.append(static_cast<const char*>(data), size);
  return buffer_.size() < kOutBuffer || Flush();
}

bool TOutFile::Commit() { return Flush() && writer_.Commit(); }

void TOutFile::Abort() {
  buffer_.clear();
  writer_.Abort();
}

// ---- Word list -------------------------------------------------------------------------------

void LoadWordList() {
  TMds& m = Set();
  PreparePass();
  gPass.tokens.clear();
  gPass.tokens.reserve(static_cast<std::size_t>(std::max<TInt>(m.WordCount, 0)) + kLastHotToken);
  for (TInt w = 0; w < m.WordCount; ++w) {
    ReadFil(w);
    if (m.CurrentWord.empty()) continue;
    TLookup& l = gPass.tokens[m.CurrentWord];
    if (l.found) continue;
    l.found = true;
    l.entry = TWordEntry{w + 257, gWordIndexEntry.WordLength > 0};
  }
  // HotList finds only a text that stands in the table; its answer for each such text.
  const TVersionStd& v = m.DBControl->VersionStd;
  for (TInt code = kFirstHotToken; code <= kLastHotToken; ++code) {
    const std::uint8_t* slot = v.HotTokenTexts[code - kFirstHotToken];
    const std::string text(reinterpret_cast<const char*>(slot + 1), std::min<std::size_t>(slot[0], kHotTokenLength));
    if (text.empty()) continue;
    const TInt hot = HotList(text);
    if (hot < 0) continue;
    TLookup& l = gPass.tokens[text];
    l.hot = hot;
    l.hotCase = m.DBControl->GetHotTokensCase(hot);
  }
}

bool FindWord(const std::string& word, TWordEntry& entry) {
  const auto it = gPass.tokens.find(word);
  if (it == gPass.tokens.end() || !it->second.found) return false;
  entry = it->second.entry;
  return true;
}

void ResetTextMaker() { gPass = TPassState(); }

// ---- Items -----------------------------------------------------------------------------------

bool WriteByte(int value, TBookText& out) {
  const std::uint8_t bytes[2] = {static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8)};
  const bool medium = gPass.sizeClass == TSizeClass::Medium;
  PutText(out, bytes, medium ? 2 : 1);
  CountItem(out, 1, true);
  return true;
}

bool WriteWord(TInt value, TBookText& out) {
  const TSizeClass sizeClass = gPass.sizeClass;
  const bool fits = sizeClass == TSizeClass::Medium ? value >= 0 && value <= 0xFFFF
                                                    : value >= 128 && value < (sizeClass == TSizeClass::Small ? 32768 : 1 << 23);
  if (!fits) {
    SysLog("BMMkTx-WriteWord, token number outside its class: " + std::to_string(value), kSysError);
    out.stop = true;
    return false;
  }
  const auto n = static_cast<std::uint32_t>(value);
  std::uint8_t bytes[3];
  std::size_t size;
  if (sizeClass == TSizeClass::Medium) {
    bytes[0] = static_cast<std::uint8_t>(n);
    bytes[1] = static_cast<std::uint8_t>(n >> 8);
    size = 2;
  } else {
    bytes[0] = static_cast<std::uint8_t>(0x80 | (n & 0x7F));
    bytes[1] = static_cast<std::uint8_t>(n >> 7);
    bytes[2] = static_cast<std::uint8_t>(n >> 15);
    size = sizeClass == TSizeClass::Small ? 2 : 3;
  }
  PutText(out, bytes, size);
  CountItem(out, size == 3 ? 2 : 1, false);
  return true;
}

bool WriteToken(const std::string& token, int kind, std::uint8_t classes, TInt verse, TBookText& out) {
  Header();
  if (kind == kStrongs) {
    // Only 1..8853 ever reach the text; 0 stands for no number.
    const std::size_t digits = token.find_first_not_of('0');
    const std::string significant = digits == std::string::npos ? "" : token.substr(digits);
    const TInt number = !SourcePrep::AllDigits(token)          ? -1
                        : significant.empty()     ? 0
                        : significant.size() > 5  ? -1
                                                  : std::stoi(significant);
    if (number == 0) return true;
    if (number < 1 || number > kLastStrongsNumber) {
      SysLog("Invalid Strongs Number <" + token + "> ", kSysError);
      return false;
    }
    const TInt value = gPass.strongsBase + number;
    return FitsClass(out, value, true) && WriteWord(value, out);
  }
  const bool caseSensitive = gPass.caseSensitive;
  const std::string lookup = kind == kWord && !caseSensitive && !gPass.unsplit ? Capitalised(token) : token;
  const auto it = gPass.tokens.find(lookup);
  const TLookup* found = it == gPass.tokens.end() ? nullptr : &it->second;
  if (found != nullptr && found->hot >= 0) {
    if (!caseSensitive && !DoCase(found->hotCase, classes, token, out)) return false;
    return WriteByte(found->hot, out);
  }
  if (found == nullptr || !found->found) {
    SysLog("Token Not Found - \"" + token + "\" VerseCount=" + std::to_string(verse), kSysError);
    return false;
  }
  const TWordEntry entry = found->entry;
  if (!FitsClass(out, entry.Token, false)) return false;
  if (!caseSensitive && !DoCase(entry.AlwaysCapitalised, classes, token, out)) return false;
  return WriteWord(entry.Token, out);
}

// ---- One source file -------------------------------------------------------------------------

bool TokenizeBookInto(const std::string& file, TInt bookIndex, compiler::TBookRun& run, TBookText& out) {
  const TDBControl& header = Header();
  const TVersionStd& v = header.VersionStd;
  const std::uint8_t options = gSystemTools != nullptr ? gSystemTools->Options : 0;
  out.run = &run;
  bool readable = false;
  std::vector<std::string> lines = ReadTextLines(file, readable);
  if (!readable) {
    SysLog("File Not Found - <" + file + ">", kSysError);
    return false;
  }
  if (std::string error; !SourcePrep::BookSourceIntoCodePage(header, options, file, lines, error)) {
    SysLog(error, kSysError);
    return false;
  }
  run.StartFile(SourcePrep::SourceFileName(file));

  const bool textModule = SourcePrep::IsTextModule(header);
  const bool notesModule = SourcePrep::IsNotesModule(header);
  const SourcePrep::TMarkChars marks = SourcePrep::MarkChars(header);
  const char open = marks.open, close = marks.close, variant = marks.variant;
  const bool unsplit = SourcePrep::Unsplit(header);
  const bool strongs = v.StrongsNumbers != 0;

  bool started = false;  // a verse key or note header was met
  int footnotes = 0, variants = 0;
  SourcePrep::TVariantCarry carry;
  SourcePrep::TVerseNumberPattern verseNumber;
  bool passed = true;
  std::string line;
  std::string word, prefix, suffix;
  for (const std::string& source : lines) {
    line = source;
    ++run.LineNumber;
    const SourcePrep::TPreparedLine prepared = SourcePrep::PrepareLine(header, options, line, carry);
    if (prepared.skip) continue;
    const bool starts = prepared.starts;
    if (textModule) {
      if (prepared.noteHeader) run.SetCurrentVerse(notesModule ? prepared.note : prepared.note - 1);
      if (run.LineNumber % 500 == 0) SysStatus("Processing Note No. " + std::to_string(run.CurrentVerse));
    } else if (starts) {
      run.SetCurrentVerse(SourcePrep::KeyVerse(header, bookIndex, prepared.key));
    }

    if (starts) {
      if (footnotes > 0) {
        SysLog("Runaway FootNote before " + file + " " + std::to_string(run.LineNumber), kSysError);
        passed = false;
      }
      if (variants % 3 != 0) {
        SysLog("Runaway Variant before " + file + " " + std::to_string(run.LineNumber), kSysError);
        passed = false;
      }
      footnotes = variants = 0;
      carry = SourcePrep::TVariantCarry();
      run.SetVerseLine(run.LineNumber);
      started = true;
      out.verses.push_back(static_cast<std::int64_t>(out.text.size()));
    }

    const std::vector<std::string_view> tokens = SourcePrep::SplitTokens(line);
    for (std::size_t i = prepared.firstToken; i < tokens.size(); ++i) {
      if (!started) {
        SysLog("Inavlid Verse Id - <$$$$$>", kSysError);
        return false;
      }
      SourcePrep::StripToken(tokens[i], unsplit, marks, word, prefix, suffix);
      for (std::string* piece : {&prefix, &word, &suffix})
        if (piece->size() > kLongestToken) piece->resize(kLongestToken);

      // An internal verse number such as (1-1) keeps its digits words.
      if (strongs) {
        const bool joinNext = i + 1 < tokens.size() && tokens[i + 1].size() == 1 && tokens[i + 1][0] == kJoinMark;
        verseNumber.Advance(word, prefix, suffix, joinNext);
      }
      const TInt verse = run.CurrentVerse;
      auto written = [&](bool ok) {
        if (!ok) passed = false;
        return !out.stop;
      };
      if (!prefix.empty()) {
        if (prefix.find(open) != std::string::npos) {
          if (!written(WriteByte(0, out))) return false;
          ++footnotes;
        }
        if (!written(WriteToken(prefix, kPiece, Classes(prefix), verse, out))) return false;
      }
      if (!word.empty()) {
        // A number marked with "#" is a reference, not a Strong's number.
        const bool strongsNumber = strongs && verseNumber.StrongsNumber(word, prefix);
        const int kind = strongsNumber ? kStrongs : kWord;
        if (!written(WriteToken(word, kind, Classes(word), verse, out))) return false;
      }
      if (!suffix.empty()) {
        if (suffix.find(variant) != std::string::npos) {
          if (!written(WriteByte(4, out))) return false;
          ++variants;
        } else {
          if (!written(WriteToken(suffix, kPiece, Classes(suffix), verse, out))) return false;
          if (suffix.find(close) != std::string::npos) {
            if (!written(WriteByte(0, out))) return false;
            if (footnotes > 0) --footnotes;
          }
        }
      }
    }
  }
  return passed;
}

bool WriteBook(const TBookText& book, std::int64_t& offset, TOutFile& indexFile, TOutFile& textFile) {
  std::size_t written = 0;
  for (const std::int64_t start : book.verses) {
    const std::size_t upTo = static_cast<std::size_t>(start);
    if (upTo > written && !textFile.Put(book.text.data() + written, upTo - written)) {
      SysLog("Disk Full writing Text.Dat", kSysError);
      return false;
    }
    written = upTo;
    if (!PutIndex(indexFile, offset + start)) return false;
  }
  if (book.text.size() > written && !textFile.Put(book.text.data() + written, book.text.size() - written)) {
    SysLog("Disk Full writing Text.Dat", kSysError);
    return false;
  }
  offset += static_cast<std::int64_t>(book.text.size());
  return true;
}

bool TokenizeBook(std::int64_t& offset, const std::string& file, TInt bookIndex, TOutFile& indexFile,
                  TOutFile& textFile) {
  TBookText book;
  bool ok;
  {
    compiler::TBookRun run;
    compiler::TBookRunScope scope(run);
    ok = TokenizeBookInto(file, bookIndex, run, book);
  }
  return WriteBook(book, offset, indexFile, textFile) && ok;
}

}  // namespace TextMaker

using TextMaker::TOutFile;

// ---- Case bytes ------------------------------------------------------------------------------

bool DoCase(bool alwaysCapitalised, std::uint8_t classes, const std::string& token, TextMaker::TBookText& out) {
  if ((classes & 1) == 0) return true;
  const bool small = (classes & 2) != 0;
  int code;
  if (alwaysCapitalised) {
    if (small || token.size() == 1) return true;
    code = 2;
  } else {
    code = small ? 1 : 2;
  }
  return TextMaker::WriteByte(code, out);
}

// ---- Opening the word index ------------------------------------------------------------------

namespace {

std::int32_t CacheCount(const TMds& m) {
  std::int32_t count;
  std::memcpy(&count, m.CacheTable.data(), 4);
  return count;
}
void SetCacheCount(TMds& m, std::int32_t count) { std::memcpy(m.CacheTable.data(), &count, 4); }

}  // namespace

bool MakeInit() {
  if (gCurrentMds == nullptr || gSystemTools == nullptr) {
    SysLog("BMMkTx:MakeInit - No module data set to compile into", kSysError);
    return false;
  }
  TMds& m = *gCurrentMds;
  const std::string destination = gSystemTools->DestinationDir;
  // The table HotTokens wrote, when the data set no longer holds it.
  std::string table;
  if (ReadFileBytes(destination + "TextOpt.Dat", kCacheTableSize + 1, table) && table.size() == kCacheTableSize)
    std::memcpy(m.CacheTable.data(), table.data(), kCacheTableSize);
  // 1. Not readable while it is rebuilt.
  SetCacheCount(m, -CacheCount(m));

  // 2. The word index, the word list and the verse lists the word reader checks against.
  for (const int slot : {kSlotXrefNdx, kSlotTokens, kSlotXref}) {
    const std::string path = destination + gSlotFileNames[slot];
    if (!DLLOpen(slot, path)) {
      SysLog("Unable to open " + path, kSysError);
      return false;
    }
  }
  // 3. Geometry from the 13-byte header: packed (kind 1 or 2), or the merger's 7-byte records.
  const std::string indexPath = destination + gSlotFileNames[kSlotXrefNdx];
  try {
    const TIndexHeader h = ReadIndexHeader(kSlotXrefNdx);
    if (h.Kind == 0) {
      m.RecordSize[kSlotXrefNdx] = 7;
      m.TokenPartSize = m.XrefPartSize = 0;
      m.TokenWorkBytes = 0;
      m.WordCount = static_cast<TInt>(std::max<std::int64_t>(m.SlotSize[kSlotXrefNdx] / 7 - 1, 0));
    } else {
      if (h.Kind == 2 && static_cast<std::int64_t>(h.TokenWork) * 2 > 1022 && h.TokenWork * 2 != 1024) {
        SysLog("~XREFNDX TokenWork > 512 bytes", kSysError);
        SysLog("BMMkTx:MakeInit - XREFNDX TokenWork > 512 bytes", kSysError);
        return false;
      }
      if (!WordIndexGeometry(m, h)) {
        SysLog("Unable to open " + indexPath, kSysError);
        return false;
      }
    }
    TextMaker::LoadWordList();
  } catch (const VrnError& e) {
    SysLog(e.what(), kSysError);
    return false;
  }
  return true;
}

// ---- The cache table -------------------------------------------------------------------------

bool DoCache() {
  TMds& m = *gCurrentMds;
  // 1. Readable again.
  const std::int32_t count = -CacheCount(m);
  SetCacheCount(m, count);
  if (count > kCacheLastEntry) {
    SysLog("Damaged cache table - " + gSystemTools->DestinationDir + "TextOpt.Dat", kSysError);
    return false;
  }
  bool ok = true;
  struct Entry {
    std::int32_t token;
    std::uint8_t caseFlag;
    std::array<std::uint8_t, 10> text;
  };
  std::vector<Entry> entries;
  std::uint8_t* t = m.CacheTable.data();
  for (int place = kCacheFirstEntry; place <= count; ++place) {
    const std::size_t i = static_cast<std::size_t>(place - kCacheFirstEntry);
    Entry e{0, t[kCacheFlagsOffset + i], {}};
    std::memcpy(e.text.data(), t + kCacheWordsOffset + 10 * i, 10);
    // 2. The token number of each text.
    const std::string word(reinterpret_cast<const char*>(e.text.data() + 1), std::min<std::size_t>(e.text[0], 9));
    TextMaker::TWordEntry found;
    if (TextMaker::FindWord(word, found)) {
      e.token = found.Token;
    } else {
      SysLog("Cache Token Not Found - \"" + word + "\"", kSysError);
      ok = false;
    }
    entries.push_back(e);
  }
  // 3. In token order, 4. rising strictly for the reader's halving.
  std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.token < b.token; });
  for (std::size_t i = 0; i < entries.size(); ++i) {
    if (i > 0 && entries[i].token <= entries[i - 1].token) {
      SysLog("Sequence Error in auxilary cache at " + std::to_string(kCacheFirstEntry + static_cast<int>(i)), kSysError);
      ok = false;
    }
    std::memcpy(t + kCacheKeysOffset + 4 * i, &entries[i].token, 4);
    t[kCacheFlagsOffset + i] = entries[i].caseFlag;
    std::memcpy(t + kCacheWordsOffset + 10 * i, entries[i].text.data(), 10);
  }
  // 5. Rewritten by rename.
  const std::string target = gSystemTools->DestinationDir + "TextOpt.Dat";
  plat::AtomicWriter out;
  if (!(out.Open(target, plat::AtomicWriter::ReadOnlyTarget::Replace) && out.Write(t, kCacheTableSize) && out.Commit())) {
    SysLog("Unable to Open File " + target, kSysError);
    ok = false;
  }
  return ok;
}

// ---- The pass --------------------------------------------------------------------------------

namespace {

void CloseWordIndex() {
  for (const int slot : {kSlotXrefNdx, kSlotTokens, kSlotXref}) DLLClose(slot);
}

}  // namespace

bool MakeText() {
  if (gCurrentMds == nullptr || gSystemTools == nullptr) {
    SysLog("BMMkTx - No module data set to compile into", kSysError);
    return false;
  }
  TSystemTools& st = *gSystemTools;
  // 1.
  st.TotalRecordCount = st.HotRecordCount = 0;
  TextMaker::ResetTextMaker();
  SysLog("Creating Text Module", kSysInfo);
  // 2.
  TOutFile indexFile, textFile;
  if (!indexFile.Create(st.DestinationDir + "TextNdx.Dat")) {
    SysLog("Unable to create file - TextNdx.Dat", kSysError);
    return false;
  }
  if (!textFile.Create(st.DestinationDir + "Text.Dat")) {
    SysLog("Unable to create file - Text", kSysError);
    return false;
  }
  // 3.
  if (!MakeInit()) {
    CloseWordIndex();
    return false;
  }
  bool ok = DoCache();

  // 4. The books of a Bible version side by side; a text module's notes in turn, as they
  // carry their current note from file to file.
  std::int64_t offset = 0;
  bool sources = true;
  try {
    // The files the verse checker and the tokeniser read, each the book of its place.
    const std::vector<TSourceFile> files = RunSourceFiles(*gCurrentMds->DBControl, sources);
    if (sources)
      compiler::RunBooks<TextMaker::TBookText>(
          files.size(), !SourcePrep::IsTextModule(*gCurrentMds->DBControl),
          compiler::BooksInFlight(),
          [&](std::size_t b, compiler::TBookRun& run, TextMaker::TBookText& out) {
            return TextMaker::TokenizeBookInto(files[b].Path, static_cast<TInt>(b), run, out);
          },
          SourceBookStart(files, sources),
          [&](std::size_t, TextMaker::TBookText& out, bool ok) {
            sources = TextMaker::WriteBook(out, offset, indexFile, textFile) && ok;
            return sources;
          });
  } catch (const VrnError& e) {
    SysLog(e.what(), kSysError);
    sources = false;
  }

  // 5.
  CloseWordIndex();
  if (sources && !TextMaker::PutIndex(indexFile, offset)) sources = false;
  SysLog("Text Module Created - Records Count - " + std::to_string(st.TotalRecordCount), kSysInfo);
  SysLog("Text Module Created - Hot Records Count - " + std::to_string(st.HotRecordCount), kSysInfo);
  // Both files replace their targets only when the whole text was written.
  if (!ok || !sources) return false;
  if (!textFile.Commit()) {
    SysLog("Disk Full writing Text.Dat", kSysError);
    return false;
  }
  if (!indexFile.Commit()) {
    SysLog("Disk Full writing TextNdx.Dat", kSysError);
    return false;
  }
  return true;
}
