#include "compiler/maketext.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "compiler/buildmodule.h"
#include "compiler/checkverses.h"
#include "compiler/formatline.h"
#include "compiler/makeversion.h"
#include "compiler/sourceprep.h"
#include "compiler/syslog.h"
#include "compiler/systemtools.h"
#include "engine/data/cachetable.h"
#include "engine/data/datafiles.h"
#include "engine/versions/dbcontrol.h"
#include "engine/text/engstrings.h"
#include "engine/data/mds.h"
#include "engine/data/stagedfiles.h"
#include "engine/text/stripper.h"
#include "engine/catalogue/vocabulary.h"
#include "foundation/dlltypes.h"
#include "foundation/errors.h"

namespace TextMaker {

namespace {

constexpr TNoteType kCompiled = 12;  // the tables of the module being compiled
constexpr TNotePtr kCompiledPtr = -1;
constexpr std::size_t kOutBuffer = 1 << 16;
using SourcePrep::kLongestToken;

struct TPassState {
  std::unordered_map<std::string, TWordEntry> words;
  bool stop = false;  // a write or class failure ends the file
};
TPassState gPass;

TMds& Set() {
  if (gCurrentMds == nullptr) Signal("BMMkTx - No module data set to compile into");
  return *gCurrentMds;
}
TDBControl& Header() { return *Set().DBControl; }

enum class TSizeClass { Small, Medium, Large };
TSizeClass SizeClass(const TVersionStd& v) {
  if (v.LargeDataBase != 0) return TSizeClass::Large;
  if (v.HugeDataBase != 0) return TSizeClass::Medium;
  return TSizeClass::Small;
}

void CountItem(int values, bool oneValue) {
  if (gSystemTools == nullptr) return;
  gSystemTools->TotalRecordCount += values;
  if (oneValue) ++gSystemTools->HotRecordCount;
}

bool PutText(std::int64_t& offset, const std::uint8_t* bytes, std::size_t size, TOutFile& textFile) {
  if (!textFile.Put(bytes, size)) {
    SysLog("Disk Full writing Text.Dat", kSysError);
    gPass.stop = true;
    return false;
  }
  offset += static_cast<std::int64_t>(size);
  return true;
}

// First letter upper, the rest lower, by the compiled module's tables: the form the tokeniser
// gave the word.
std::string Capitalised(std::string word) {
  if (word.empty()) return word;
  word[0] = ToUpper(kCompiled, kCompiledPtr, word[0]);
  for (std::size_t i = 1; i < word.size(); ++i) word[i] = ToLower(kCompiled, kCompiledPtr, word[i]);
  return word;
}

// Logs the two texts of a token number that does not fit the size class; the pass fails.
bool ClassFailure(const std::string& statusText, const std::string& errorText, TInt value) {
  SysLog("~" + statusText + std::to_string(value), kSysError);
  SysLog(errorText + std::to_string(value), kSysError);
  gPass.stop = true;
  return false;
}

// Whether a token number fits the size class; logs and fails the pass when it does not.
bool FitsClass(TInt value, bool strongs) {
  switch (SizeClass(Header().VersionStd)) {
    case TSizeClass::Small:
      if (value <= 32767) return true;
      return strongs ? ClassFailure("BMMKTX-WriteWord-1, Word >= 32K and Huge database not specified: ",
                                    "BMMkTx:WriteToken1, Word >= 32K and Large database not specified: ", value)
                     : ClassFailure("BMMKTX-WriteWord-2, Word >= 32K and Large database not specified: ",
                                    "BMMkTx-WriteToken-2, Word >= 32K and Large database not specified: ", value);
    case TSizeClass::Medium:
      if (value <= 0xFFFF) return true;
      return ClassFailure("BMMKTX-WriteWord-3, Word >= 64K in a medium database: ",
                          "BMMkTx-WriteToken-3, Word >= 64K in a medium database: ", value);
    case TSizeClass::Large:
      if (value < (1 << 23)) return true;
      return ClassFailure("BMMKTX-WriteWord-4, Word >= 8M in a large database: ",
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
  gPass.words.clear();
  gPass.words.reserve(static_cast<std::size_t>(std::max<TInt>(m.WordCount, 0)));
  for (TInt w = 0; w < m.WordCount; ++w) {
    ReadFil(w);
    if (m.CurrentWord.empty()) continue;
    gPass.words.emplace(m.CurrentWord, TWordEntry{w + 257, gWordIndexEntry.WordLength > 0});
  }
}

bool FindWord(const std::string& word, TWordEntry& entry) {
  const auto it = gPass.words.find(word);
  if (it == gPass.words.end()) return false;
  entry = it->second;
  return true;
}

void ResetTextMaker() { gPass = TPassState(); }

// ---- Items -----------------------------------------------------------------------------------

bool WriteByte(std::int64_t& offset, int value, TOutFile& textFile) {
  const std::uint8_t bytes[2] = {static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8)};
  const bool medium = SizeClass(Header().VersionStd) == TSizeClass::Medium;
  if (!PutText(offset, bytes, medium ? 2 : 1, textFile)) return false;
  CountItem(1, true);
  return true;
}

bool WriteWord(std::int64_t& offset, TInt value, TOutFile& textFile) {
  const TSizeClass sizeClass = SizeClass(Header().VersionStd);
  const bool fits = sizeClass == TSizeClass::Medium ? value >= 0 && value <= 0xFFFF
                                                    : value >= 128 && value < (sizeClass == TSizeClass::Small ? 32768 : 1 << 23);
  if (!fits) {
    SysLog("BMMkTx-WriteWord, token number outside its class: " + std::to_string(value), kSysError);
    gPass.stop = true;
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
  if (!PutText(offset, bytes, size, textFile)) return false;
  CountItem(size == 3 ? 2 : 1, false);
  return true;
}

bool WriteToken(const std::string& token, int kind, std::uint8_t classes, TInt verse, std::int64_t& offset,
                TOutFile& textFile) {
  TDBControl& header = Header();
  const TVersionStd& v = header.VersionStd;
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
    const TInt value = v.StrongsBase + number;
    return FitsClass(value, true) && WriteWord(offset, value, textFile);
  }
  const bool caseSensitive = v.CaseSensitive != 0;
  const bool unsplit = SourcePrep::Unsplit(header);
  const std::string lookup = kind == kWord && !caseSensitive && !unsplit ? Capitalised(token) : token;
  const TInt hot = HotList(lookup);
  if (hot >= 0) {
    if (!caseSensitive && !DoCase(header.GetHotTokensCase(hot), classes, token, textFile, offset)) return false;
    return WriteByte(offset, hot, textFile);
  }
  TWordEntry entry;
  if (!FindWord(lookup, entry)) {
    SysLog("Token Not Found - \"" + token + "\" VerseCount=" + std::to_string(verse), kSysError);
    return false;
  }
  if (!FitsClass(entry.Token, false)) return false;
  if (!caseSensitive && !DoCase(entry.AlwaysCapitalised, classes, token, textFile, offset)) return false;
  return WriteWord(offset, entry.Token, textFile);
}

// ---- One source file -------------------------------------------------------------------------

bool TokenizeBook(std::int64_t& offset, const std::string& file, TInt bookIndex, TOutFile& indexFile,
                  TOutFile& textFile) {
  TSystemTools& st = *gSystemTools;
  TDBControl& header = Header();
  const TVersionStd& v = header.VersionStd;
  bool readable = false;
  const std::vector<std::string> lines = ReadTextLines(file, readable);
  if (!readable) {
    SysLog("File Not Found - <" + file + ">", kSysError);
    return false;
  }
  st.SourceFileName = SourcePrep::SourceFileName(file);
  st.LineNumber = 0;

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
  for (std::string line : lines) {
    ++st.LineNumber;
    const SourcePrep::TPreparedLine prepared = SourcePrep::PrepareLine(header, st.Options, line, carry);
    if (prepared.skip) continue;
    const bool starts = prepared.starts;
    if (textModule) {
      if (prepared.noteHeader) st.CurrentVerse = notesModule ? prepared.note : prepared.note - 1;
      if (st.LineNumber % 500 == 0) SysStatus("Processing Note No. " + std::to_string(st.CurrentVerse));
    } else if (starts) {
      st.CurrentVerse = SourcePrep::KeyVerse(header, bookIndex, prepared.key);
    }

    if (starts) {
      if (footnotes > 0) {
        SysLog("Runaway FootNote before " + file + " " + std::to_string(st.LineNumber), kSysError);
        passed = false;
      }
      if (variants % 3 != 0) {
        SysLog("Runaway Variant before " + file + " " + std::to_string(st.LineNumber), kSysError);
        passed = false;
      }
      footnotes = variants = 0;
      carry = SourcePrep::TVariantCarry();
      st.VerseLine = st.LineNumber;
      started = true;
      if (!PutIndex(indexFile, offset)) return false;
    }

    const std::vector<std::string_view> tokens = SourcePrep::SplitTokens(line);
    for (std::size_t i = prepared.firstToken; i < tokens.size(); ++i) {
      if (!started) {
        SysLog("Inavlid Verse Id - <$$$$$>", kSysError);
        return false;
      }
      std::string word, prefix, suffix;
      SourcePrep::StripToken(tokens[i], unsplit, marks, word, prefix, suffix);
      for (std::string* piece : {&prefix, &word, &suffix})
        if (piece->size() > kLongestToken) piece->resize(kLongestToken);

      // An internal verse number such as (1-1) keeps its digits words.
      if (strongs) {
        const bool joinNext = i + 1 < tokens.size() && tokens[i + 1].size() == 1 && tokens[i + 1][0] == kJoinMark;
        verseNumber.Advance(word, prefix, suffix, joinNext);
      }
      const TInt verse = st.CurrentVerse;
      auto written = [&](bool ok) {
        if (!ok) passed = false;
        return !gPass.stop;
      };
      if (!prefix.empty()) {
        if (prefix.find(open) != std::string::npos) {
          if (!written(WriteByte(offset, 0, textFile))) return false;
          ++footnotes;
        }
        if (!written(WriteToken(prefix, kPiece, IsType(prefix, kCompiled, kCompiledPtr), verse, offset, textFile)))
          return false;
      }
      if (!word.empty()) {
        // A number marked with "#" is a reference, not a Strong's number.
        const bool strongsNumber = strongs && verseNumber.StrongsNumber(word, prefix);
        const int kind = strongsNumber ? kStrongs : kWord;
        if (!written(WriteToken(word, kind, IsType(word, kCompiled, kCompiledPtr), verse, offset, textFile)))
          return false;
      }
      if (!suffix.empty()) {
        if (suffix.find(variant) != std::string::npos) {
          if (!written(WriteByte(offset, 4, textFile))) return false;
          ++variants;
        } else {
          if (!written(WriteToken(suffix, kPiece, IsType(suffix, kCompiled, kCompiledPtr), verse, offset, textFile)))
            return false;
          if (suffix.find(close) != std::string::npos) {
            if (!written(WriteByte(offset, 0, textFile))) return false;
            if (footnotes > 0) --footnotes;
          }
        }
      }
    }
  }
  return passed;
}

}  // namespace TextMaker

using TextMaker::TOutFile;

// ---- Case bytes ------------------------------------------------------------------------------

bool DoCase(bool alwaysCapitalised, std::uint8_t classes, const std::string& token, TOutFile& textFile,
            std::int64_t& offset) {
  if ((classes & 1) == 0) return true;
  const bool small = (classes & 2) != 0;
  int code;
  if (alwaysCapitalised) {
    if (small || token.size() == 1) return true;
    code = 2;
  } else {
    code = small ? 1 : 2;
  }
  return TextMaker::WriteByte(offset, code, textFile);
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

  // 4.
  std::int64_t offset = 0;
  auto book = [&](const std::string& file, TInt index, const std::string& shown) {
    if (SysBreak()) return false;
    SysStatus("Processing " + shown);
    return TextMaker::TokenizeBook(offset, file, index, indexFile, textFile);
  };
  bool sources = true;
  try {
    // The files the verse checker and the tokeniser read, each the book of its place.
    const std::vector<TSourceFile> files = RunSourceFiles(*gCurrentMds->DBControl, sources);
    for (std::size_t b = 0; sources && b < files.size(); ++b)
      sources = book(files[b].Path, static_cast<TInt>(b), files[b].Shown);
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
