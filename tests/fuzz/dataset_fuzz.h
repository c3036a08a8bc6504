// Bodies of the data-set fuzz targets (one per binary reader of the version data files, and
// one over a whole module folder through DoInit), shared with the unit test that replays
// their seeds. Each answers false where a fuzzer should stop with a crash: a reader that
// answered something outside the file it read, or an exception other than the program's.
#pragma once

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "catalogue_fuzz.h"
#include "engine/data/datafiles.h"
#include "engine/enginestate.h"
#include "engine/text/versetext.h"
#include "engine/versions/fontcontrol.h"
#include "foundation/messages/errors.h"
#include "../support/modulebytes.h"

namespace dsfuzz {

// The quiet message dialog and the private folder of the catalogue targets serve here too.
using catfuzz::Folder;
using catfuzz::Silence;

inline std::uint32_t Le(const std::uint8_t* p, int width) {
  std::uint32_t v = 0;
  for (int i = width - 1; i >= 0; --i) v = v << 8 | p[i];
  return v;
}

// A data set whose slots hold the given images in memory (or only claim a size), made current
// for the life of the object.
class MemorySet {
 public:
  MemorySet() {
    Silence();
    MDSDestroy(-1);
    gCurrentMds = MDSCreate(-1);
  }
  ~MemorySet() { MDSDestroy(-1); }
  MemorySet(const MemorySet&) = delete;
  MemorySet& operator=(const MemorySet&) = delete;
  TMds& operator*() { return *gCurrentMds; }
  TMds* operator->() { return gCurrentMds; }
  void Attach(int slot, const std::uint8_t* data, std::size_t size) {
    gCurrentMds->SlotOpen[slot] = true;
    gCurrentMds->SlotHandle[slot] = -1;
    gCurrentMds->SlotCache[slot].assign(data, data + size);
    gCurrentMds->SlotSize[slot] = static_cast<std::int64_t>(size);
  }
  // A slot the readers only check offsets against (nothing is read from it).
  void Claim(int slot, std::int64_t size) {
    Attach(slot, nullptr, 0);
    gCurrentMds->SlotSize[slot] = size;
  }
};

// Runs f; false only for an exception other than the program's own.
template <typename F>
bool Guarded(F&& f) {
  try {
    return f();
  } catch (const VrnError&) {
    return true;
  } catch (...) {
    return false;
  }
}

// ---- Index header and ReadNdx ----------------------------------------------------------------

// Bytes 0-5: CompileToolsVersion flag, verse count (u16, +1), Text.Dat size (u24); the rest is
// TextNdx.Dat, read also as XrefNdxs.Dat. Every entry must lie in its target file.
inline bool IndexAndReadNdx(const std::uint8_t* data, std::size_t size) {
  if (size < 6) return true;
  MemorySet set;
  set->DBControl->VersionStd.CompileToolsVersion = data[0] & 1;
  const TInt verses = 1 + static_cast<TInt>(Le(data + 1, 2) % 4000);
  set->DBControl->VersionStd.NumberOfVerses = verses;
  const std::int64_t textSize = Le(data + 3, 3);
  set.Claim(kSlotText, textSize);
  set.Claim(kSlotXref, textSize);
  set.Attach(kSlotTextNdx, data + 6, size - 6);
  set.Attach(kSlotXrefNdxs, data + 6, size - 6);
  return Guarded([&] {
    if (TextIndexGeometry(*set, ReadIndexHeader(kSlotTextNdx)))
      for (TInt v = 1; v <= verses; ++v) {
        TInt length = -1, offset = -1;
        ReadNdx(v, kSlotTextNdx, length, offset);
        if (length < 0 || offset < 0 || static_cast<std::int64_t>(offset) + length > textSize) return false;
      }
    if (StrongsIndexGeometry(*set, ReadIndexHeader(kSlotXrefNdxs)))
      for (TInt n = 0; n <= kLastStrongsNumber + 1; ++n) {
        TInt length = -1, offset = -1;
        StrongsNdx(n, offset, length);
        if (length < 0 || offset < 0 || static_cast<std::int64_t>(offset) + length > textSize) return false;
      }
    return true;
  });
}

// ---- ReadFil over XrefNdx.Dat and Tokens.Dat -------------------------------------------------

// Bytes 0-5: case-sensitive flag, XrefNdx.Dat length (u16), Xref.Dat size (u24); then
// XrefNdx.Dat, then Tokens.Dat. Every word is at most 31 characters and its list lies in
// Xref.Dat.
inline bool ReadWords(const std::uint8_t* data, std::size_t size) {
  if (size < 6) return true;
  MemorySet set;
  set->DBControl->VersionStd.CaseSensitive = data[0] & 1;
  const std::size_t indexLength = std::min<std::size_t>(Le(data + 1, 2), size - 6);
  const std::int64_t xrefSize = Le(data + 3, 3);
  set.Claim(kSlotXref, xrefSize);
  set.Attach(kSlotXrefNdx, data + 6, indexLength);
  set.Attach(kSlotTokens, data + 6 + indexLength, size - 6 - indexLength);
  return Guarded([&] {
    if (!WordIndexGeometry(*set, ReadIndexHeader(kSlotXrefNdx))) return true;
    const TInt words = std::min<TInt>(set->WordCount, 8192);
    for (TInt w = 0; w < words; ++w) {
      try {
        ReadFil(w);
      } catch (const VrnError&) {
        continue;
      }
      const TWordIndexEntry& e = gWordIndexEntry;
      if (set->CurrentWord.size() > 31 || e.XrefLength < 0 || e.XrefOffset < 0 ||
          static_cast<std::int64_t>(e.XrefOffset) + e.XrefLength > xrefSize)
        return false;
    }
    return true;
  });
}

// ---- Xref.Dat list decoder -------------------------------------------------------------------

// Bytes 0-2: the module's verse count (u24, below 2^23); the rest one verse list. A decoded
// list holds valid verses in ascending order, never more than 31102.
inline bool DecodeList(const std::uint8_t* data, std::size_t size) {
  if (size < 3) return true;
  const TInt verses = static_cast<TInt>(Le(data, 3) & 0x7FFFFF);
  static std::vector<TInt> out(kMaxListVerses);
  return Guarded([&] {
    TInt count = -1;
    const int r = ListXref(data + 3, size - 3, verses, out.data(), kMaxListVerses, count);
    if (r != 0 && r != 5 && r != 6) return false;
    if (count < 0 || count > kMaxListVerses) return false;
    if (r == 0)
      for (TInt i = 0; i < count; ++i)
        if (out[i] < 1 || out[i] > verses || (i > 0 && out[i] <= out[i - 1])) return false;
    return true;
  });
}

// ---- TextOpt.Dat -----------------------------------------------------------------------------

// The input is the table. A table that loads answers words of at most 9 characters for its
// own keys and for tokens around them.
inline bool CacheTable(const std::uint8_t* data, std::size_t size) {
  MemorySet set;
  const bool loaded = LoadCacheTableImage(*set, std::string(reinterpret_cast<const char*>(data), size));
  return Guarded([&] {
    const std::int32_t last = CacheTableLastEntry(std::string(set->CacheTable.begin(), set->CacheTable.begin() + 4));
    if (!loaded && last >= kCacheFirstEntry) return false;
    if (last < kCacheFirstEntry) return true;
    for (int entry = kCacheFirstEntry; entry <= last; entry += 7) {
      std::int32_t key;
      std::memcpy(&key, set->CacheTable.data() + kCacheKeysOffset + 4 * (entry - kCacheFirstEntry), 4);
      // Neighbours in 64 bits: a key at either end of the range has only one.
      for (std::int64_t t = std::int64_t{key} - 1; t <= std::int64_t{key} + 1; ++t) {
        if (t < INT32_MIN || t > INT32_MAX) continue;
        std::uint8_t flag = 0;
        std::string word;
        if (FindCache(static_cast<std::int32_t>(t), flag, word) && word.size() > 9) return false;
      }
    }
    return true;
  });
}

// Getext for one verse; false when it refused the verse with the program's own error.
inline bool Decoded(TInt verse) {
  try {
    Getext(verse);
    return true;
  } catch (const VrnError&) {
    return false;
  }
}

// ---- Text.Dat token stream -------------------------------------------------------------------

// The verse reader over Text.Dat (Getext: the index entry, the bytes, every token read in its
// size class, checked against the module's ranges and filtered by segment, footnote, variant,
// Strong's and join rules). Byte 0: the size class (value mod 3) and, in value / 3, the
// options: bit 0 Strong's numbers, bit 1 Strong's shown, bit 2 footnotes shown, bit 3 the
// second variant, bit 4 a notes module (no join), bits 5-6 one to four verses; the rest is
// Text.Dat, shared out among the verses. The module has 64 words (tokens 257-320), the
// separator 3 and the join token 5. A verse that is read keeps only tokens the module has,
// never a marker, a hidden Strong's number or the join token, and never more than it read.
inline bool TokenStream(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return true;
  const int sizeClass = data[0] % 3, options = data[0] / 3;
  MemorySet set;
  TMds& m = *set;
  m.NoteType = 5;
  m.NotePtr = 0;
  m.SeparatorToken = 3;
  m.JoinToken = 5;
  m.WordCount = 64;
  m.SegmentMask = 7;
  m.DisplayOptions = static_cast<std::uint8_t>((options >> 1) & 7);
  TVersionStd& v = m.DBControl->VersionStd;
  v.VersionID = 8;
  v.CompileToolsVersion = 800;
  v.LargeDataBase = sizeClass == 1;
  v.HugeDataBase = sizeClass == 2;
  v.EncodingOffset = 5;
  v.StrongsBase = 23900;
  v.StrongsNumbers = options & 1;
  v.NoteText = (options >> 4) & 1;
  const TInt verses = 1 + ((options >> 5) & 3);
  v.NumberOfVerses = verses;

  // The index: equal shares, in 16-bit units for the medium class, in blocks of 16-bit lengths.
  const std::size_t unit = sizeClass == 2 ? 2 : 1;
  const std::size_t length = std::min<std::size_t>(size - 1, 65535) / unit * unit;
  std::vector<std::uint32_t> starts;
  for (TInt n = 0; n < verses; ++n)
    starts.push_back(static_cast<std::uint32_t>(length / unit / static_cast<std::size_t>(verses) * static_cast<std::size_t>(n)));
  starts.push_back(static_cast<std::uint32_t>(length / unit));
  const std::string index = vrntest::modbytes::PackedIndex(67, starts, sizeClass == 2 ? 2 : 1);
  set.Attach(kSlotTextNdx, reinterpret_cast<const std::uint8_t*>(index.data()), index.size());
  set.Attach(kSlotText, data + 1, length);
  const bool strongsShown = (m.DisplayOptions & 1) != 0;
  const bool ok = Guarded([&] {
    if (!TextIndexGeometry(m, ReadIndexHeader(kSlotTextNdx))) return false;
    for (TInt verse = 1; verse <= verses; ++verse) {
      if (!Decoded(verse)) continue;
      const TVerseData& d = gTextArea.VerseData;
      const std::size_t read = (starts[static_cast<std::size_t>(verse)] - starts[static_cast<std::size_t>(verse - 1)]) * unit;
      if (d.empty() || d[0] < 0 || static_cast<std::size_t>(d[0]) >= d.size() || static_cast<std::size_t>(d[0]) > read)
        return false;
      for (TInt i = 1; i <= d[0]; ++i) {
        const TInt t = d[static_cast<std::size_t>(i)];
        const bool strongs = v.StrongsNumbers == 1 && t >= v.StrongsBase;
        if (strongs ? !strongsShown || t - v.StrongsBase > kLastStrongsNumber
                    : t < 0 || (t >= 128 && t <= 256) || t - 257 >= m.WordCount)
          return false;
        if (t == 0 || t == 4 || (v.NoteText == 0 && t == m.JoinToken)) return false;
      }
    }
    return true;
  });
  ResetVerseText();
  gTextArea = TTextArea{};
  return ok;
}

// ---- A whole module folder through DoInit ----------------------------------------------------

inline const std::array<const char*, 11>& ContainerNames() {
  static const std::array<const char*, 11> names = {"Text.Dat",    "TextNdx.Dat",  "Tokens.Dat", "Version.Dat",
                                                    "Xref.Dat",    "XrefNdx.Dat",  "XrefNdxs.Dat", "TextOpt.Dat",
                                                    "Version.Ext", "Fonts.Map",    "Replace.Lst"};
  return names;
}

// The container of the module-folder target: per file a name index byte, a u24 length, the
// bytes.
inline std::string PackContainer(const std::vector<std::pair<int, std::string>>& files) {
  std::string b;
  for (const auto& [index, bytes] : files) {
    b += static_cast<char>(index);
    for (int i = 0; i < 3; ++i) b += static_cast<char>((bytes.size() >> (8 * i)) & 0xFF);
    b += bytes;
  }
  return b;
}

// Writes the container's files into the folder (a file given twice: the last one), removing
// the files of the input before.
inline void UnpackContainer(const std::uint8_t* data, std::size_t size, const std::string& folder) {
  for (const char* name : ContainerNames()) ::unlink((folder + name).c_str());
  std::size_t at = 0;
  while (at + 4 <= size) {
    const int index = data[at];
    std::size_t length = Le(data + at + 1, 3);
    at += 4;
    length = std::min(length, size - at);
    if (index < static_cast<int>(ContainerNames().size()))
      std::ofstream(folder + ContainerNames()[static_cast<std::size_t>(index)], std::ios::binary | std::ios::trunc)
          .write(reinterpret_cast<const char*>(data + at), static_cast<std::streamsize>(length));
    at += length;
  }
}

// DoInit over the folder; when it opens, every verse is read and split into tokens, every word
// and its list, every Strong's list, every hot token and cached word is looked up.
inline bool ModuleFolder(const std::uint8_t* data, std::size_t size) {
  Silence();
  const std::string& folder = Folder();
  UnpackContainer(data, size, folder);
  MDSDestroy(-1);
  gCurrentMds = MDSCreate(-1);
  const bool ok = Guarded([&] {
    if (DoInit(5, 0, folder) != kDoInitOk) return true;
    TMds& m = *gCurrentMds;
    const TVersionStd& v = m.DBControl->VersionStd;
    const TTokenCoding coding = TokenCoding(v);
    std::vector<std::uint8_t> bytes;
    static std::vector<TInt> out(kMaxListVerses);
    const TInt totalVerses = v.NumberOfVerses;  // a packed field: copied before std::min binds it
    const TInt verses = std::min<TInt>(totalVerses, 20000);
    for (TInt n = 1; n <= verses; ++n) {
      TInt length = 0, offset = 0;
      ReadNdx(n, kSlotTextNdx, length, offset);
      if (length < 0 || offset < 0 || static_cast<std::int64_t>(offset) + length > m.SlotSize[kSlotText]) return false;
      bytes.assign(static_cast<std::size_t>(length), 0);
      DRead(kSlotText, length, bytes.data(), offset);
      std::size_t at = 0;
      TInt token = 0;
      while (at < bytes.size() && ReadToken(bytes.data(), bytes.size(), at, coding, token)) {
      }
    }
    const TInt words = std::min<TInt>(m.WordCount, 20000);
    for (TInt w = 0; w < words; ++w) {
      try {
        ReadFil(w);
        const TWordIndexEntry e = gWordIndexEntry;
        if (m.CurrentWord.size() > 31 || e.XrefLength < 0 ||
            static_cast<std::int64_t>(e.XrefOffset) + e.XrefLength > m.SlotSize[kSlotXref])
          return false;
        bytes.assign(static_cast<std::size_t>(e.XrefLength), 0);
        ReadXref(e.XrefOffset, e.XrefLength, bytes.data());
        TInt count = 0;
        ListXref(bytes.data(), bytes.size(), totalVerses, out.data(), kMaxListVerses, count);
      } catch (const VrnError&) {
      }
    }
    for (TInt n = 1; n <= kLastStrongsNumber; ++n) {
      try {
        TInt offset = 0, length = 0;
        if (!StrongsNdx(n, offset, length)) break;
        bytes.assign(static_cast<std::size_t>(length), 0);
        ReadXref(offset, length, bytes.data());
        TInt count = 0;
        ListXref(bytes.data(), bytes.size(), totalVerses, out.data(), kMaxListVerses, count);
      } catch (const VrnError&) {
      }
    }
    for (TInt t = 5; t <= 127; ++t) HotList(m.DBControl->GetHotTokens(t));
    std::uint8_t flag = 0;
    std::string word;
    for (TInt t = 0; t < 2000; t += 3) FindCache(t, flag, word);
    return true;
  });
  MDSDestroy(-1);
  FreeFontControlList();
  return ok;
}

}  // namespace dsfuzz
