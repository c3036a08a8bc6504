#include "engine/data/datafiles.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>
#include <string_view>

#include "engine/data/cachetable.h"
#include "engine/text/engstrings.h"
#include "engine/versions/fontcontrol.h"
#include "foundation/messages/errors.h"
#include "foundation/files/winsys_files.h"

TWordIndexEntry gWordIndexEntry;

namespace {

std::uint32_t U16(const std::uint8_t* p) { return p[0] | (p[1] << 8); }
std::uint32_t U24(const std::uint8_t* p) { return p[0] | (p[1] << 8) | (static_cast<std::uint32_t>(p[2]) << 16); }
std::int32_t I32(const std::uint8_t* p) {
  std::int32_t v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

TMds& Current(const char* routine) {
  if (gCurrentMds == nullptr) Signal(std::string("DllVrsn:") + routine + " - No Current Data Set");
  return *gCurrentMds;
}

// Whole blocks (the header block and one per 32 entries) for `entries` entries.
std::int64_t BlockedBytes(std::int64_t entries, int size) { return ((entries + 31) / 32 + 1) * size; }

constexpr TInt kLargestVerseNumber = (1 << 23) - 1;
constexpr TInt kMaxTokenWorkBytes = 1024;
constexpr std::int64_t kMaxListBytes = 32767;

}  // namespace

// ---- Index-file header -----------------------------------------------------------------------

TIndexHeader DecodeIndexHeader(const std::uint8_t* bytes) {
  TIndexHeader h;
  h.Kind = bytes[0];
  h.Size1 = bytes[1];
  h.Size2 = bytes[2];
  h.Count16 = static_cast<std::uint16_t>(U16(bytes + 3));
  h.TokenWork = I32(bytes + 5);
  h.Count32 = I32(bytes + 9);
  return h;
}

TIndexHeader ReadIndexHeader(int slot) {
  std::uint8_t bytes[kIndexHeaderSize];
  DRead(slot, kIndexHeaderSize, bytes, 0);
  return DecodeIndexHeader(bytes);
}

bool IsBlockSize(int size) { return size == 35 || size == 51 || size == 67; }

namespace {

std::uint32_t BlockLength(const std::uint8_t* block, int size, int item) {
  switch (size) {
    case 35: return block[3 + item];
    case 51: {
      const std::uint32_t pair = U24(block + 3 + 3 * (item / 2));
      return item % 2 == 0 ? pair & 0xFFF : pair >> 12;
    }
    default: return U16(block + 3 + 2 * item);
  }
}

}  // namespace

bool DecodeBlock(const std::uint8_t* block, int size, int item, std::int64_t& offset, std::int64_t& length) {
  if (!IsBlockSize(size) || item < 0 || item > 31) return false;
  offset = U24(block);  // all 24 bits: bases of 8 MiB and more are stored whole
  for (int i = 0; i < item; ++i) offset += BlockLength(block, size, i);
  length = BlockLength(block, size, item);
  return true;
}

// ---- Geometry --------------------------------------------------------------------------------

bool TextIndexGeometry(TMds& set, const TIndexHeader& header) {
  const TVersionStd& v = set.DBControl->VersionStd;
  const std::int64_t verses = v.NumberOfVerses;
  if (verses < 1 || verses > kLargestVerseNumber) return false;
  const std::int64_t size = set.SlotSize[kSlotTextNdx];
  if (header.Kind == 0) {
    // No header: one offset per verse and a closing one.
    const int record = v.CompileToolsVersion != 0 ? 4 : 3;
    if ((verses + 1) * record > size) return false;
    set.RecordSize[kSlotTextNdx] = record;
    set.DoubledTextIndex = false;
    return true;
  }
  if ((header.Kind != 1 && header.Kind != 2) || !IsBlockSize(header.Size1)) return false;
  if (BlockedBytes(verses, header.Size1) > size) return false;
  set.RecordSize[kSlotTextNdx] = header.Size1;
  set.DoubledTextIndex = header.Kind == 2;
  return true;
}

bool WordIndexGeometry(TMds& set, const TIndexHeader& header) {
  // Kind 0 is the compiler's 7-byte work form, never opened as a module.
  if ((header.Kind != 1 && header.Kind != 2) || header.Size1 != 35 || !IsBlockSize(header.Size2)) return false;
  const std::int64_t words = header.Count16 != 0 ? header.Count16 : header.Count32;
  if (words < 0) return false;
  const int record = header.Size1 + header.Size2;
  if (BlockedBytes(words, record) > set.SlotSize[kSlotXrefNdx]) return false;
  TInt work = 0;
  if (header.Kind == 2) {
    if (static_cast<std::int64_t>(header.TokenWork) * 2 > kMaxTokenWorkBytes)
      Signal("DllVrsn:DoInit - XREFNDX TokenWork > 512 bytes");
    if (header.TokenWork < 0 || (header.TokenWork == 0 && words > 0)) return false;
    work = header.TokenWork * 2;
  }
  set.RecordSize[kSlotXrefNdx] = record;
  set.TokenPartSize = header.Size1;
  set.XrefPartSize = header.Size2;
  set.WordCount = static_cast<TInt>(words);
  set.TokenWorkBytes = work;
  return true;
}

bool StrongsIndexGeometry(TMds& set, const TIndexHeader& header) {
  if (header.Kind == 0) {
    set.RecordSize[kSlotXrefNdxs] = 3;
    return true;
  }
  if (header.Kind != 1 || !IsBlockSize(header.Size1)) return false;
  set.RecordSize[kSlotXrefNdxs] = header.Size1;
  return true;
}

// ---- Whole-file checks of DoInit -------------------------------------------------------------

int TextIndexDamage(TMds& m) {
  const std::int64_t verses = m.DBControl->VersionStd.NumberOfVerses;
  const int record = m.RecordSize[kSlotTextNdx];
  const std::int64_t textSize = m.SlotSize[kSlotText];
  const int unit = m.DoubledTextIndex ? 2 : 1;
  // Verses lie back to back in their order: each starts at or after the end of the one before.
  std::int64_t end = 0;
  bool reaches = true;
  if (record == 3 || record == 4) {
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>((verses + 1) * record));
    DRead(kSlotTextNdx, static_cast<TInt>(bytes.size()), bytes.data(), 0);
    for (std::int64_t v = 0; v <= verses; ++v) {
      const std::uint8_t* p = bytes.data() + v * record;
      const std::int64_t at = record == 4 ? I32(p) : U24(p);
      if (at < end) return kSlotTextNdx;
      end = at;
    }
    reaches = end <= textSize;
  } else if (IsBlockSize(record)) {
    std::uint8_t block[67];
    for (std::int64_t first = 0, b = 1; first < verses; first += 32, ++b) {
      DRead(kSlotTextNdx, record, block, b * record);
      std::int64_t at = 0, length = 0;
      DecodeBlock(block, record, 0, at, length);
      if (at * unit < end) return kSlotTextNdx;
      const int items = static_cast<int>(std::min<std::int64_t>(32, verses - first));
      DecodeBlock(block, record, items - 1, at, length);
      end = (at + length) * unit;
    }
    reaches = end <= textSize;
  }
  return reaches ? -1 : kSlotText;
}

namespace {

// The order the compiler leaves its word list in. It merges the words in the ascending order of
// their bytes (a word after one holding 0x1C may stand lower: the merge lets it), then stores a
// word that is not all capitals with its first letter lowered, by tables the module does not
// record (the code page 0 defaults in their Windows or DOS form, or the module's own). So a
// stored first byte stands for itself or for any byte those tables lower to it; the list is in
// order when each word can be given one of its first bytes so that the words ascend, which
// the smallest choice that still ascends decides word by word.
class TWordOrder {
 public:
  explicit TWordOrder(TMds& m) {
    std::array<std::vector<std::uint8_t>, 256> from;
    for (int c = 0; c < 256; ++c) from[static_cast<std::size_t>(c)].push_back(static_cast<std::uint8_t>(c));
    if (m.DBControl->VersionStd.CaseSensitive == 0) {
      const TCharTable windows = CodePageZeroLowerTable(true), dos = CodePageZeroLowerTable(false);
      for (int u = 0; u < 256; ++u)
        for (const std::uint8_t l : {windows[static_cast<std::size_t>(u)], dos[static_cast<std::size_t>(u)],
                                     static_cast<std::uint8_t>(ToLower(m.NoteType, m.NotePtr, static_cast<char>(u)))})
          if (l != u) from[l].push_back(static_cast<std::uint8_t>(u));
    }
    for (std::size_t c = 0; c < 256; ++c) {
      std::vector<std::uint8_t>& f = from[c];
      std::sort(f.begin(), f.end());
      f.erase(std::unique(f.begin(), f.end()), f.end());
      first_[c] = static_cast<std::uint16_t>(choices_.size());
      choices_.insert(choices_.end(), f.begin(), f.end());
    }
    first_[256] = static_cast<std::uint16_t>(choices_.size());
  }

  // The next stored word; false when no choice of its first byte puts it after the last.
  bool Next(const std::string& stored) {
    // Empty records only close the list (its separator and the rest of its last block).
    if (stored.empty()) return closed_ = true;
    if (closed_) return false;
    const auto c = static_cast<std::uint8_t>(stored[0]);
    const std::string_view rest = std::string_view(stored).substr(1);
    const bool free = !any_ || last_.find('\x1C') != std::string::npos;
    for (std::uint16_t i = first_[c]; i < first_[c + 1]; ++i) {
      const std::uint8_t u = choices_[i];
      if (!free && !After(u, rest)) continue;
      last_.assign(1, static_cast<char>(u));
      last_.append(rest);
      any_ = true;
      return true;
    }
    return false;
  }

 private:
  // Whether u followed by rest comes after the last word in unsigned byte order.
  bool After(std::uint8_t u, std::string_view rest) const {
    const auto head = static_cast<std::uint8_t>(last_[0]);
    if (u != head) return u > head;
    return rest.compare(std::string_view(last_).substr(1)) > 0;
  }

  std::vector<std::uint8_t> choices_;
  std::array<std::uint16_t, 257> first_{};
  std::string last_;
  bool any_ = false, closed_ = false;
};

}  // namespace

bool CheckWordList(TMds& m, int& damagedSlot) {
  const TInt words = m.WordCount;
  const int record = m.RecordSize[kSlotXrefNdx];
  // The compiler's 7-byte work form is never opened as a module.
  if (words <= 0 || record != m.TokenPartSize + m.XrefPartSize || m.TokenPartSize != 35 || !IsBlockSize(m.XrefPartSize))
    return true;
  const std::int64_t tokensSize = m.SlotSize[kSlotTokens], xrefSize = m.SlotSize[kSlotXref];
  const bool front = m.TokenWorkBytes != 0;
  const TInt work = std::min(m.TokenWorkBytes, kMaxTokenWorkBytes);
  std::uint8_t r[35 + 67];
  std::array<std::uint8_t, kMaxTokenWorkBytes> window;
  std::string word;
  TWordOrder order(m);
  std::int64_t listEnd = 0;
  const auto damaged = [&](int slot) {
    damagedSlot = slot;
    return false;
  };
  for (TInt block = 1, first = 0; first < words; ++block, first += 32) {
    DRead(kSlotXrefNdx, record, r, static_cast<std::int64_t>(block) * record);
    const int inBlock = static_cast<int>(std::min<TInt>(32, words - first));
    const std::int64_t base = U24(r);
    if (front) DRead(kSlotTokens, work, window.data(), base);
    std::int64_t used = 0;
    word.clear();
    for (int i = 0; i < inBlock; ++i) {
      std::int64_t xref = 0, xrefLength = 0;
      DecodeBlock(r + 35, m.XrefPartSize, i, xref, xrefLength);
      // The lists lie back to back in word order: one that starts before the last ended is
      // the index's damage, a sound index pointing past the end Xref.Dat's.
      if (xrefLength > kMaxListBytes || xref < listEnd) return damaged(kSlotXrefNdx);
      listEnd = xref + xrefLength;
      if (listEnd > xrefSize) return damaged(kSlotXref);
      const int kept = front ? r[3 + i] >> 5 : 0, added = r[3 + i] & 31;
      if (kept + added > 31 || static_cast<std::size_t>(kept) > word.size() || (front && used + added > work) ||
          base + used + added > tokensSize)
        return damaged(kSlotTokens);
      word.resize(static_cast<std::size_t>(kept));
      if (front) {
        word.append(reinterpret_cast<const char*>(window.data() + used), static_cast<std::size_t>(added));
      } else {
        std::string bytes(static_cast<std::size_t>(added), '\0');
        DRead(kSlotTokens, added, bytes.data(), base + used);
        word = bytes;
      }
      used += added;
      if (!order.Next(word)) return damaged(kSlotTokens);
    }
  }
  return true;
}

void DamagedModuleFile(const std::string& routine, int slot) {
  const std::string path = gCurrentMds != nullptr ? gCurrentMds->SlotPath(slot) : gSlotFileNames[slot];
  Signal("DllVrsn:" + routine + " - Damaged Module File " + path);
}

// ---- ReadNdx ---------------------------------------------------------------------------------

void ReadNdx(TInt n, int slot, TInt& length, TInt& offset) {
  TMds& m = Current("ReadNdx");
  if (slot != kSlotTextNdx && slot != kSlotXrefNdxs) Signal("DllVrsn:ReadNdx - Invalid Slot " + std::to_string(slot));
  const int record = m.RecordSize[slot];
  if (record < 1 || record > 67) Signal("DLLVrsn:ReadNdx - Invalid Recsize");
  if (n < 1) Signal("DllVrsn:ReadNdx - Range Error " + std::to_string(n));
  // A Strong's number the file has no entry for has an empty list.
  const bool lackingIsEmpty = slot == kSlotXrefNdxs;
  const int target = slot == kSlotTextNdx ? kSlotText : kSlotXref;
  const std::int64_t size = m.SlotSize[slot];
  std::int64_t at = 0, len = 0;
  if (record == 3 || record == 4) {
    // Records n and n + 1: the entry's start and the next one's.
    const std::int64_t pos = static_cast<std::int64_t>(n - 1) * record;
    if (pos + 2 * record > size) {
      if (lackingIsEmpty) {
        length = offset = 0;
        return;
      }
      DamagedModuleFile("ReadNdx", slot);
    }
    std::uint8_t pair[8];
    DRead(slot, 2 * record, pair, pos);
    const std::int64_t start = record == 4 ? I32(pair) : U24(pair);
    const std::int64_t end = record == 4 ? I32(pair + 4) : U24(pair + 3);
    if (start < 0 || end < start) DamagedModuleFile("ReadNdx", slot);
    at = start;
    len = end - start;
  } else {
    if (!IsBlockSize(record))
      Signal("DLLVrsn:ReadNdxB - Invalid Indexsize for " + std::to_string(m.ModuleHandle) + "/" + std::to_string(record));
    const std::int64_t block = (static_cast<std::int64_t>(n) + 31) / 32;
    if ((block + 1) * record > size) {
      if (lackingIsEmpty) {
        length = offset = 0;
        return;
      }
      DamagedModuleFile("ReadNdxB", slot);
    }
    std::uint8_t bytes[67];
    DRead(slot, record, bytes, block * record);
    DecodeBlock(bytes, record, (n - 1) % 32, at, len);
  }
  if (slot == kSlotTextNdx && m.DoubledTextIndex) {
    at *= 2;
    len *= 2;
  }
  if (at + len > m.SlotSize[target]) DamagedModuleFile("ReadNdx", slot);
  offset = static_cast<TInt>(at);
  length = static_cast<TInt>(len);
}

// ---- ReadFil ---------------------------------------------------------------------------------

namespace {

// The compiler's unpacked 7-byte records: both offsets from records w and w + 1; the sign of
// the length from byte 3 (negative: stored with a lower-case first letter).
void ReadWorkRecord(TMds& m, TInt w, std::string& word, TWordIndexEntry& entry) {
  const std::int64_t pos = static_cast<std::int64_t>(w) * 7;
  if (pos + 14 > m.SlotSize[kSlotXrefNdx]) DamagedModuleFile("ReadFil", kSlotXrefNdx);
  std::uint8_t r[14];
  DRead(kSlotXrefNdx, 14, r, pos);
  const std::int64_t xref = U24(r), xrefEnd = U24(r + 7), text = U24(r + 4), textEnd = U24(r + 11);
  if (xrefEnd < xref || xrefEnd - xref > kMaxListBytes || xrefEnd > m.SlotSize[kSlotXref] || textEnd < text ||
      textEnd - text > 31 || textEnd > m.SlotSize[kSlotTokens])
    DamagedModuleFile("ReadFil", kSlotXrefNdx);
  word.assign(static_cast<std::size_t>(textEnd - text), '\0');
  DRead(kSlotTokens, static_cast<TInt>(word.size()), word.data(), text);
  entry.XrefOffset = static_cast<TInt>(xref);
  entry.XrefLength = static_cast<TInt>(xrefEnd - xref);
  entry.TokenOffset = static_cast<TInt>(text);
  const TInt length = static_cast<TInt>(word.size());
  entry.WordLength = static_cast<std::int8_t>(r[3]) < 0 ? -length : length;
}

}  // namespace

void ReadFil(TInt w) {
  TMds& m = Current("ReadFil");
  if (w < 0 || w >= m.WordCount) DamagedModuleFile("ReadFil", kSlotXrefNdx);
  TWordIndexEntry entry;
  std::string word;
  const int record = m.RecordSize[kSlotXrefNdx];
  if (record == 7) {
    ReadWorkRecord(m, w, word, entry);
  } else {
    if (m.TokenPartSize != 35 || !IsBlockSize(m.XrefPartSize) || record != m.TokenPartSize + m.XrefPartSize)
      Signal("DLLVrsn:ReadNdx - Invalid Recsize");
    const std::int64_t pos = (static_cast<std::int64_t>(w) + 32) / 32 * record;
    if (pos + record > m.SlotSize[kSlotXrefNdx]) DamagedModuleFile("ReadFil", kSlotXrefNdx);
    std::uint8_t r[35 + 67];
    DRead(kSlotXrefNdx, record, r, pos);
    const int j = w % 32;
    std::int64_t xref = 0, xrefLength = 0;
    DecodeBlock(r + 35, m.XrefPartSize, j, xref, xrefLength);
    if (xrefLength > kMaxListBytes || xref + xrefLength > m.SlotSize[kSlotXref])
      DamagedModuleFile("ReadFil", kSlotXrefNdx);
    const std::int64_t base = U24(r);
    std::int64_t text = base;
    if (m.TokenWorkBytes == 0) {
      for (int i = 0; i < j; ++i) text += r[3 + i] & 31;
      const int n = r[3 + j] & 31;
      if (text + n > m.SlotSize[kSlotTokens]) DamagedModuleFile("ReadFil", kSlotTokens);
      word.assign(static_cast<std::size_t>(n), '\0');
      DRead(kSlotTokens, n, word.data(), text);
    } else {
      // Front coding: each word keeps k characters of the one before and adds n bytes. The
      // window may pass the end of the file (zeros there); the bytes used may not.
      const TInt work = std::min(m.TokenWorkBytes, kMaxTokenWorkBytes);
      std::array<std::uint8_t, kMaxTokenWorkBytes> window;
      DRead(kSlotTokens, work, window.data(), base);
      std::int64_t used = 0;
      for (int i = 0; i <= j; ++i) {
        const int kept = r[3 + i] >> 5, added = r[3 + i] & 31;
        if (kept + added > 31) Signal("DLLVrsn:RdToken - Overflow");
        if (static_cast<std::size_t>(kept) > word.size() || used + added > work ||
            base + used + added > m.SlotSize[kSlotTokens])
          DamagedModuleFile("RdToken", kSlotTokens);
        text = base + used;
        word.resize(static_cast<std::size_t>(kept));
        word.append(reinterpret_cast<const char*>(window.data() + used), static_cast<std::size_t>(added));
        used += added;
      }
    }
    entry.XrefOffset = static_cast<TInt>(xref);
    entry.XrefLength = static_cast<TInt>(xrefLength);
    entry.TokenOffset = static_cast<TInt>(text);
    TInt length = static_cast<TInt>(word.size());
    if (!word.empty() && IsLower(m.NoteType, m.NotePtr, word[0])) {
      length = -length;
      if (m.DBControl->VersionStd.CaseSensitive == 0) word[0] = ToUpper(m.NoteType, m.NotePtr, word[0]);
    }
    entry.WordLength = length;
  }
  gWordIndexEntry = entry;
  m.CurrentWord = word;
  m.LastToken = 0;
}

// ---- Token cache table -----------------------------------------------------------------------

bool LoadCacheTableImage(TMds& set, const std::string& bytes) {
  ForgetWordTexts(set);
  const bool valid = IsValidCacheTable(bytes);
  const std::string image = valid ? bytes : EmptyCacheTable();
  std::memcpy(set.CacheTable.data(), image.data(), kCacheTableSize);
  return valid;
}

bool LoadCacheTable(const std::string& folder) {
  TMds& m = Current("LoadCacheTable");
  std::string bytes;
  const int fd = F_Open(folder + "TextOpt.Dat", 0);
  if (fd >= 0) {
    // One byte more than the table: a longer file is not the table.
    bytes.resize(kCacheTableSize + 1);
    const int n = F_Read(fd, bytes.data(), static_cast<int>(bytes.size()));
    F_Close(fd);
    bytes.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
  }
  return LoadCacheTableImage(m, bytes) && fd >= 0;
}

bool FindCache(TInt token, std::uint8_t& caseFlag, std::string& word) {
  const TMds& m = Current("FindCache");
  const std::uint8_t* t = m.CacheTable.data();
  const TInt last = I32(t);
  if (last < kCacheFirstEntry || last > kCacheLastEntry) return false;
  auto key = [t](TInt entry) { return I32(t + kCacheKeysOffset + 4 * static_cast<std::size_t>(entry - kCacheFirstEntry)); };
  TInt low = kCacheFirstEntry, high = last, hit = -1;
  while (high - low > 1) {
    const TInt mid = (low + high) / 2;
    const TInt k = key(mid);
    if (k == token) {
      hit = mid;
      break;
    }
    if (k < token)
      low = mid;
    else
      high = mid;
  }
  if (hit < 0 && key(low) == token) hit = low;
  if (hit < 0 && key(high) == token) hit = high;
  if (hit < 0) return false;
  const std::size_t index = static_cast<std::size_t>(hit - kCacheFirstEntry);
  caseFlag = t[kCacheFlagsOffset + index];
  const std::uint8_t* text = t + kCacheWordsOffset + 10 * index;
  word.assign(reinterpret_cast<const char*>(text + 1), std::min<std::size_t>(text[0], 9));
  return true;
}

// ---- Token stream ----------------------------------------------------------------------------

TTokenCoding TokenCoding(const TVersionStd& header) {
  if (header.LargeDataBase != 0) return TTokenCoding::Large;
  if (header.HugeDataBase != 0) return TTokenCoding::Huge;
  return TTokenCoding::Small;
}

bool ReadToken(const std::uint8_t* bytes, std::size_t length, std::size_t& position, TTokenCoding coding,
               TInt& token) {
  if (position >= length) return false;
  const std::size_t left = length - position;
  const std::uint8_t* p = bytes + position;
  if (coding == TTokenCoding::Huge) {
    if (left < 2) return false;
    token = static_cast<TInt>(U16(p));
    position += 2;
    return true;
  }
  if (p[0] < 0x80) {
    token = p[0];
    position += 1;
    return true;
  }
  if (coding == TTokenCoding::Large) {
    if (left < 3) return false;
    token = static_cast<TInt>((p[0] & 0x7F) + 128 * U16(p + 1));
    position += 3;
    return true;
  }
  if (left < 2) return false;
  token = (p[0] & 0x7F) + 128 * p[1];
  position += 2;
  return true;
}

// ---- Verse lists -----------------------------------------------------------------------------

int ListXref(const std::uint8_t* bytes, std::size_t length, TInt numberOfVerses, TInt* out, TInt capacity,
             TInt& count, TInt lowest) {
  count = 0;
  if (length == 0) return 0;
  const TInt most = std::min(capacity, kMaxListVerses);
  TInt previous = 0;
  auto add = [&](std::int64_t verse) {
    if (verse < lowest || verse > numberOfVerses || (count > 0 && verse <= previous)) return 5;
    if (count >= most) return 6;
    out[count++] = static_cast<TInt>(verse);
    previous = static_cast<TInt>(verse);
    return 0;
  };
  if (bytes[0] < 0x80) {
    // Plain 32-bit numbers: as many as whole ones fit the stored length.
    for (std::size_t i = 0; i + 4 <= length; i += 4)
      if (const int r = add(I32(bytes + i))) return r;
    return 0;
  }
  const std::size_t wide = numberOfVerses > 32767 ? 3 : 2;
  // No list of fewer bytes than the room can overflow it (every verse takes a byte or more).
  const bool roomy = length <= static_cast<std::size_t>(std::max<TInt>(most, 0));
  for (std::size_t i = 0; i < length;) {
    if (count > 0 && roomy) {
      // A run of one-byte steps, the bulk of a common word's list: after the first verse,
      // previous >= lowest, so a step of 0 or past the last verse is all that can fail.
      TInt at = previous;
      std::size_t k = i;
      for (; k < length && bytes[k] < 0x80; ++k) {
        const TInt step = bytes[k];
        at += step;
        if (step == 0 || at > numberOfVerses) {
          count += static_cast<TInt>(k - i);
          return 5;
        }
        out[count + static_cast<TInt>(k - i)] = at;
      }
      count += static_cast<TInt>(k - i);
      previous = at;
      i = k;
      if (i >= length) break;
    }
    std::int64_t verse;
    if (bytes[i] < 0x80) {
      verse = static_cast<std::int64_t>(previous) + bytes[i];
      i += 1;
    } else {
      if (i + wide > length) DamagedModuleFile("ListXref", kSlotXref);
      verse = (bytes[i] & 0x7F) + 128 * static_cast<std::int64_t>(wide == 3 ? U16(bytes + i + 1) : bytes[i + 1]);
      i += wide;
    }
    if (const int r = add(verse)) return r;
  }
  return 0;
}

void ReadXref(TInt offset, TInt length, std::uint8_t* buffer) {
  const TMds& m = Current("ReadXref");
  if (offset < 0 || length < 0 || static_cast<std::int64_t>(offset) + length > m.SlotSize[kSlotXref])
    DamagedModuleFile("ReadXref", kSlotXref);
  DRead(kSlotXref, length, buffer, offset);
}

bool StrongsNdx(TInt n, TInt& offset, TInt& length) {
  const TMds& m = Current("StrongsNdx");
  offset = length = 0;
  if (!m.SlotOpen[kSlotXrefNdxs]) return false;
  if (n >= 1 && n <= kLastStrongsNumber) ReadNdx(n, kSlotXrefNdxs, length, offset);
  return true;
}

// ---- Hot tokens ------------------------------------------------------------------------------

int HotTokenCompare(const std::string& a, const std::string& b) {
  for (std::size_t i = 0; i < 9; ++i) {
    const int ca = i < a.size() ? static_cast<std::uint8_t>(a[i]) : ' ';
    const int cb = i < b.size() ? static_cast<std::uint8_t>(b[i]) : ' ';
    if (ca != cb) return ca - cb;
  }
  return 0;
}

TInt HotList(const std::string& word) {
  const TMds& m = Current("HotList");
  const TVersionStd& v = m.DBControl->VersionStd;
  if (word.empty() || word.size() > 9) return -1;
  // The header's slots read in place: the compiler looks up every token of the Bible here.
  const auto text = [&v](TInt n) {
    const std::uint8_t* slot = v.HotTokenTexts[n - kFirstHotToken];
    return std::string_view(reinterpret_cast<const char*>(slot + 1), std::min<std::size_t>(slot[0], kHotTokenLength));
  };
  const auto compare = [&word](std::string_view b) {
    for (std::size_t i = 0; i < 9; ++i) {
      const int ca = i < word.size() ? static_cast<std::uint8_t>(word[i]) : ' ';
      const int cb = i < b.size() ? static_cast<std::uint8_t>(b[i]) : ' ';
      if (ca != cb) return ca - cb;
    }
    return 0;
  };
  // A copy: the header field is packed and may not bind a reference.
  const TInt encodingOffset = v.EncodingOffset;
  TInt low = std::max<TInt>(encodingOffset, kFirstHotToken);
  TInt high = kLastHotToken;
  // The codes after the last hot token are left empty by the compiler.
  while (high >= low && text(high).empty()) --high;
  while (low <= high) {
    const TInt mid = low + (high - low) / 2;
    const std::string_view t = text(mid);
    const int c = compare(t);
    if (c == 0) return t == word ? mid : -1;
    if (c < 0)
      high = mid - 1;
    else
      low = mid + 1;
  }
  return -1;
}
