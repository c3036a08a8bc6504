// Hand-built version data files for the data-set tests and fuzz seeds: index headers,
// blocks of 8-, 12- and 16-bit lengths, packed offset indexes, front-coded word groups,
// verse lists, token streams and the token cache table, and a small module folder made of
// them. Writers of the test's own, following the file layouts; not the module compiler.
#pragma once

#include <algorithm>
#include <fstream>
#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/data/cachetable.h"
#include "engine/versions/dbcontrol.h"
#include "support/bytehelpers.h"

namespace vrntest::modbytes {

inline void u8(std::string& b, unsigned v) { AddU8(b, static_cast<std::uint8_t>(v)); }
inline void u16(std::string& b, unsigned v) { AddU16(b, static_cast<std::uint16_t>(v)); }
inline void u24(std::string& b, std::uint32_t v) { AddU24(b, v); }
inline void i32(std::string& b, std::int32_t v) { AddI32(b, v); }

inline std::string Bytes(std::initializer_list<int> values) {
  std::string b;
  for (int v : values) u8(b, static_cast<unsigned>(v));
  return b;
}

// The 13-byte index header.
inline std::string IndexHeader(int kind, int size1, int size2 = 0, unsigned count16 = 0, std::int32_t tokenWork = 0,
                               std::int32_t count32 = 0) {
  std::string b;
  u8(b, kind);
  u8(b, size1);
  u8(b, size2);
  u16(b, count16);
  i32(b, tokenWork);
  i32(b, count32);
  return b;
}

inline std::string Padded(std::string b, std::size_t size) {
  if (b.size() > size) throw std::logic_error("block too long");
  b.resize(size, '\0');
  return b;
}

// One block: 24-bit base, then 32 lengths in the width of its size (35, 51 or 67); missing
// lengths are 0. A length that does not fit the width is a fixture error.
inline std::string Block(int size, std::uint32_t base, const std::vector<std::uint32_t>& lengths) {
  const std::uint32_t most = size == 35 ? 0xFF : size == 51 ? 0xFFF : 0xFFFF;
  std::vector<std::uint32_t> l(lengths);
  l.resize(32, 0);
  for (std::uint32_t v : l)
    if (v > most) throw std::logic_error("length does not fit the block width");
  std::string b;
  u24(b, base);
  for (int i = 0; i < 32; ++i) {
    if (size == 35) u8(b, l[i]);
    if (size == 67) u16(b, l[i]);
    if (size == 51 && i % 2 == 0) u24(b, l[i] | l[i + 1] << 12);  // low 12 bits first
  }
  return b;
}

// A packed offset index: a header block (kind, size) and one data block per 32 entries, where
// entry n (from 1) runs from offsets[n - 1] to offsets[n].
inline std::string PackedIndex(int size, const std::vector<std::uint32_t>& offsets, int kind = 1) {
  std::string b = Padded(IndexHeader(kind, size), static_cast<std::size_t>(size));
  const std::size_t entries = offsets.empty() ? 0 : offsets.size() - 1;
  for (std::size_t first = 0; first < entries; first += 32) {
    std::vector<std::uint32_t> lengths;
    for (std::size_t i = first; i < std::min(entries, first + 32); ++i) lengths.push_back(offsets[i + 1] - offsets[i]);
    b += Block(size, offsets[first], lengths);
  }
  return b;
}

// The old form: one 3- or 4-byte offset per entry, no header.
inline std::string PlainIndex(int width, const std::vector<std::uint32_t>& offsets) {
  std::string b;
  for (std::uint32_t v : offsets) width == 4 ? i32(b, static_cast<std::int32_t>(v)) : u24(b, v);
  return b;
}

// Tokens.Dat and the word-text parts (35 bytes each, one per group of 32 words) of
// XrefNdx.Dat. Front-coded: each word keeps up to 7 characters it shares with the one before
// (k x 32 + n); plain: the length alone.
struct WordParts {
  std::string tokens;
  std::vector<std::string> parts;
  int largestGroup = 0;  // bytes of the largest group
};

inline WordParts CodeWords(const std::vector<std::string>& words, bool frontCoded) {
  WordParts w;
  for (std::size_t first = 0; first < words.size(); first += 32) {
    std::string part;
    u24(part, static_cast<std::uint32_t>(w.tokens.size()));
    const std::size_t start = w.tokens.size();
    std::string previous;
    for (std::size_t i = first; i < std::min(words.size(), first + 32); ++i) {
      const std::string& word = words[i];
      std::size_t kept = 0;
      if (frontCoded)
        while (kept < 7 && kept < word.size() && kept < previous.size() && word[kept] == previous[kept]) ++kept;
      const std::string added = word.substr(kept);
      if (added.size() > 31) throw std::logic_error("word too long");
      u8(part, static_cast<unsigned>(kept * 32 + added.size()));
      w.tokens += added;
      previous = word;
    }
    w.parts.push_back(Padded(part, 35));
    w.largestGroup = std::max(w.largestGroup, static_cast<int>(w.tokens.size() - start));
  }
  return w;
}

// XrefNdx.Dat: header block (kind, 35, listSize, count), then per group its word part and a
// list block of listSize bytes from listOffsets (one more than there are words).
inline std::string WordIndex(int kind, int listSize, const WordParts& words, const std::vector<std::uint32_t>& listOffsets,
                             std::int32_t wordCount) {
  const int record = 35 + listSize;
  const std::int32_t tokenWork = kind == 2 ? (words.largestGroup + 1) / 2 : 0;
  std::string header = IndexHeader(kind, 35, listSize, 0, tokenWork, wordCount);
  std::string b = Padded(Padded(header, 35) + Padded(IndexHeader(1, listSize), static_cast<std::size_t>(listSize)),
                         static_cast<std::size_t>(record));
  const std::string lists = PackedIndex(listSize, listOffsets);
  for (std::size_t g = 0; g < words.parts.size(); ++g)
    b += words.parts[g] + lists.substr(static_cast<std::size_t>(listSize) * (g + 1), static_cast<std::size_t>(listSize));
  return b;
}

// A packed verse list: an absolute number first, then differences below 128 as one byte and
// larger steps as absolute numbers (three bytes when wide, else two).
inline std::string PackedList(const std::vector<int>& verses, bool wide) {
  std::string b;
  int previous = -1;
  for (int v : verses) {
    if (previous >= 0 && v - previous >= 1 && v - previous <= 127) {
      u8(b, static_cast<unsigned>(v - previous));
    } else {
      u8(b, 0x80 | (v & 0x7F));
      wide ? u16(b, static_cast<unsigned>(v >> 7)) : u8(b, static_cast<unsigned>(v >> 7));
    }
    previous = v;
  }
  return b;
}

// Text.Dat tokens in the three size classes.
enum class Coding { Small, Large, Huge };
inline std::string Tokens(const std::vector<int>& tokens, Coding coding = Coding::Small) {
  std::string b;
  for (int t : tokens) {
    if (coding == Coding::Huge) {
      u16(b, static_cast<unsigned>(t));
    } else if (t < 0x80) {
      u8(b, static_cast<unsigned>(t));
    } else {
      u8(b, 0x80 | (t & 0x7F));
      coding == Coding::Large ? u16(b, static_cast<unsigned>(t >> 7)) : u8(b, static_cast<unsigned>(t >> 7));
    }
  }
  return b;
}

// TextOpt.Dat: entries from 128 on in the order given, every unused byte 0x7F.
struct CacheEntry {
  std::int32_t token;
  std::uint8_t caseFlag;
  std::string word;
};
inline std::string CacheTable(const std::vector<CacheEntry>& entries, std::int32_t last = -1) {
  std::string t = EmptyCacheTable();
  PutI32(t, 0, last >= 0 ? last : static_cast<std::int32_t>(127 + entries.size()));
  for (std::size_t i = 0; i < entries.size(); ++i) {
    PutI32(t, kCacheKeysOffset + 4 * i, entries[i].token);
    PutU8(t, kCacheFlagsOffset + i, entries[i].caseFlag);
    PutStr(t, kCacheWordsOffset + 10 * i, entries[i].word, 9);
  }
  return t;
}

using ModuleFiles = std::map<std::string, std::string>;

// ---- A small module ----------------------------------------------------------------------

// A Bible version of 40 verses and 37 words in two groups, hot tokens in the compiler's order
// (" +" + character 31 first, then " +" ...), a Strong's index with its closing entry, and a
// token cache of three words. Change the fields, then take Files() or Write() the folder.
struct FixtureModule {
  TDBControl header;
  std::vector<std::string> hotTokens;            // codes 5.. in this order
  std::vector<std::string> words;                // word records, token 257 + index
  std::vector<std::vector<int>> wordVerses;      // per word
  std::map<int, std::vector<int>> strongsVerses; // per Strong's number
  std::vector<std::vector<int>> verses;          // token streams of verses 1..n
  int textIndexSize = 35;   // 35/51/67, or 3/4 for the old form
  int textIndexKind = 1;    // 2: halved units (verse bytes padded to even lengths)
  int wordIndexKind = 2;    // 2 front-coded, 1 plain
  int listSize = 51;        // 35/51/67
  bool strongs = true;
  bool strongsClosingEntry = true;
  std::vector<CacheEntry> cache;

  FixtureModule() {
    TVersionStd& v = header.VersionStd;
    v.VersionID = 8;
    v.CompileToolsVersion = 800;
    v.FirstNTVerse = 21;
    v.EncodingOffset = 5;
    v.LanguageCode = 0;
    v.FoldAllCaps = 1;
    v.ModuleCode = 0;
    v.StrongsBase = 23900;
    v.StrongsNumbers = 1;
    v.NumberOfBooks = 2;
    v.NumberOfChapters = 4;
    v.NumberOfVerses = 40;
    v.WindowsCharSet = 1;
    header.VersionExt.ModuleShortTitle = "Fix";
    header.VersionExt.ModuleTitle = "Fixture Version";
    hotTokens = {std::string(" +") + '\x1f', " +", " +,", " +.", "and", "in", "the"};
    words = {"beginning", "God", "grace", "gracious", "grain", "light", "said", "was"};
    wordVerses = {{1}, {1, 3, 33}, {2, 40}, {3}, {}, {3, 4, 5}, {3}, {2, 3}};
    for (int i = 8; i < 37; ++i) {
      words.push_back("x" + std::to_string(10 + i));
      wordVerses.push_back(i % 5 == 0 ? std::vector<int>{i} : std::vector<int>{});
    }
    strongsVerses = {{1, {1}}, {430, {1, 2}}, {8850, {40}}};
    // In the beginning God said, grace was light.
    verses.push_back({1, 10, 11, 257, 258, 263, 7, 259, 264, 262, 8});
    verses.push_back({259, 264, 9, 23900 + 430});
    for (int v = 3; v <= 40; ++v) verses.push_back({257 + (v % 37), 9, v % 2 ? 11 : 10});
    cache = {{257 + 5, 0, "light"}, {257 + 6, 0, "said"}, {257 + 7, 0, "was"}};
  }

  std::uint8_t HotCode(const std::string& text) const {
    return static_cast<std::uint8_t>(5 + (std::find(hotTokens.begin(), hotTokens.end(), text) - hotTokens.begin()));
  }

  ModuleFiles Files() const {
    ModuleFiles files;
    TDBControl h = header;
    for (std::size_t i = 0; i < hotTokens.size(); ++i) h.SetHotTokens(static_cast<TInt>(5 + i), hotTokens[i]);
    const Coding coding = h.VersionStd.LargeDataBase ? Coding::Large : h.VersionStd.HugeDataBase ? Coding::Huge : Coding::Small;

    std::string text;
    std::vector<std::uint32_t> starts;
    for (const auto& verse : verses) {
      starts.push_back(static_cast<std::uint32_t>(text.size()));
      text += Tokens(verse, coding);
      if (textIndexKind == 2 && text.size() % 2) text += '\0';
    }
    starts.push_back(static_cast<std::uint32_t>(text.size()));
    files["Text.Dat"] = text;
    if (textIndexKind == 2)
      for (auto& s : starts) s /= 2;
    files["TextNdx.Dat"] = textIndexSize <= 4 ? PlainIndex(textIndexSize, starts) : PackedIndex(textIndexSize, starts, textIndexKind);
    if (textIndexSize == 3) h.VersionStd.CompileToolsVersion = 0;

    const bool wide = h.VersionStd.NumberOfVerses > 32767;
    std::string xref;
    std::vector<std::uint32_t> listOffsets;
    for (const auto& list : wordVerses) {
      listOffsets.push_back(static_cast<std::uint32_t>(xref.size()));
      xref += PackedList(list, wide);
    }
    listOffsets.push_back(static_cast<std::uint32_t>(xref.size()));
    std::vector<std::uint32_t> strongsOffsets;
    const int top = std::max(8850, strongsVerses.empty() ? 0 : strongsVerses.rbegin()->first);
    for (int n = 1; n <= top; ++n) {
      strongsOffsets.push_back(static_cast<std::uint32_t>(xref.size()));
      if (auto it = strongsVerses.find(n); it != strongsVerses.end()) xref += PackedList(it->second, wide);
    }
    if (strongsClosingEntry) strongsOffsets.push_back(static_cast<std::uint32_t>(xref.size()));
    files["Xref.Dat"] = xref;

    const WordParts parts = CodeWords(words, wordIndexKind == 2);
    files["Tokens.Dat"] = parts.tokens;
    files["XrefNdx.Dat"] = WordIndex(wordIndexKind, listSize, parts, listOffsets, static_cast<std::int32_t>(words.size()));
    if (strongs) files["XrefNdxs.Dat"] = PackedIndex(35, strongsOffsets);
    files["TextOpt.Dat"] = CacheTable(cache);

    files["Version.Dat"] = VersionStdImage(h.VersionStd);
    std::string ext;
    for (const std::string& line : h.VersionExtLines()) ext += line + "\r\n";
    files["Version.Ext"] = ext;
    return files;
  }
};

// Writes the files into an existing folder (ending in '/'); false when one cannot be written.
inline bool WriteFolder(const std::string& folder, const ModuleFiles& files) {
  for (const auto& [name, bytes] : files) {
    std::ofstream out(folder + name, std::ios::binary | std::ios::trunc);
    out << bytes;
    if (!out) return false;
  }
  return true;
}

}  // namespace vrntest::modbytes
