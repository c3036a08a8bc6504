// Body of the verse-decoding fuzz target, shared with the unit test that replays inputs made
// from small modules: every verse of a module held in memory whose Text.Dat and TextNdx.Dat
// come from the input is decoded (Getext) and built (BldVerse). False where a fuzzer should
// stop: an exception other than the program's, a result other than 0 or 999, a token count
// outside the token array, or a verse line without its end.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "dataset_fuzz.h"
#include "engine/data/cachetable.h"
#include "engine/text/versetext.h"
#include "foundation/vrntypes.h"
#include "../support/modulebytes.h"

namespace vtfuzz {

// The fixed part of the module: hot tokens 5.. and the word list (tokens 257..).
inline const std::vector<std::string>& HotTokens() {
  static const std::vector<std::string> hot = {"  ,", "  .", " +\x1e", " +\x1f", " +\x14", " +--", " +,", " -(", "And", "the"};
  return hot;
}
inline const std::vector<std::string>& Words() {
  static const std::vector<std::string> words = {"#12", "#ab", "God", "LORD", "gOD", "grace", "logos", "lord", " +;",
                                                 "\xff" "ab", "a\x1c" "b", "wo\x1f", "3:16", "xy!!z"};
  return words;
}

// Input: byte 0 options (bits 0-2 display options, bits 3-5 segment mask, bit 6 case
// sensitive, bit 7 right to left); byte 1 (bits 0-1 size class small/large/huge, bits 2-3 code
// page 0/1/3/2, bits 4-5 language 0/4/5/0, bit 6 not a Bible, bit 7 FoldAllCaps); byte 2 verse
// count - 1 (0..63); bytes 3-4 the length of TextNdx.Dat (u16); then TextNdx.Dat, then Text.Dat.
inline bool DecodeEveryVerse(const std::uint8_t* data, std::size_t size) {
  if (size < 5) return true;
  dsfuzz::MemorySet set;
  TMds& m = *set;
  m.NoteType = 5;
  m.NotePtr = 0;
  m.SeparatorToken = 3;
  m.DisplayOptions = data[0] & 7;
  m.SegmentMask = static_cast<std::uint8_t>((data[0] >> 3) & 7);
  TDBControl& h = *m.DBControl;
  TVersionStd& v = h.VersionStd;
  v.VersionID = 8;
  v.CompileToolsVersion = 800;
  v.CaseSensitive = (data[0] >> 6) & 1;
  v.ReverseDisplay = (data[0] >> 7) & 1;
  v.LargeDataBase = (data[1] & 3) == 1;
  v.HugeDataBase = (data[1] & 3) >= 2;
  static const std::uint8_t codePages[] = {0, 1, 3, 2}, languages[] = {0, 4, 5, 0};
  v.CodePage = codePages[(data[1] >> 2) & 3];
  v.LanguageCode = languages[(data[1] >> 4) & 3];
  v.NoteText = (data[1] >> 6) & 1;
  v.FoldAllCaps = (data[1] >> 7) & 1;
  v.EncodingOffset = 5;
  v.StrongsBase = 23900;
  v.StrongsNumbers = 1;
  v.FirstNTVerse = 9;
  v.NumberOfVerses = 1 + data[2] % 64;
  h.VersionExt.ModuleTitle = "Fuzz";
  for (std::size_t i = 0; i < HotTokens().size(); ++i) h.SetHotTokens(static_cast<TInt>(5 + i), HotTokens()[i]);
  GetTranslateTable(5, 0, 0);
  SetDefaultCaseTable(5, 0);
  m.JoinToken = HotList(std::string(" +") + '\x1f');

  // Plain word records: one 32-word group; the verse lists are all empty.
  std::string tokens, index(70, '\0');
  index[0] = 1;
  index[1] = 35;
  index[2] = 35;
  index[3] = static_cast<char>(Words().size());
  std::string block(70, '\0');
  for (std::size_t i = 0; i < Words().size(); ++i) {
    block[3 + i] = static_cast<char>(Words()[i].size());
    tokens += Words()[i];
  }
  index += block;
  // The images must outlive the set: it copies them.
  set.Attach(kSlotXrefNdx, reinterpret_cast<const std::uint8_t*>(index.data()), index.size());
  set.Attach(kSlotTokens, reinterpret_cast<const std::uint8_t*>(tokens.data()), tokens.size());
  set.Claim(kSlotXref, 0);
  std::string cache = EmptyCacheTable();
  const std::int32_t last = 128, key = 257 + 2;  // "God", case flag 0
  std::memcpy(cache.data(), &last, 4);
  std::memcpy(cache.data() + kCacheKeysOffset, &key, 4);
  cache[kCacheFlagsOffset] = 0;
  cache[kCacheWordsOffset] = 3;
  cache.replace(kCacheWordsOffset + 1, 3, "God");
  LoadCacheTableImage(m, cache);

  const std::size_t ndxLength = std::min<std::size_t>(dsfuzz::Le(data + 3, 2), size - 5);
  set.Attach(kSlotTextNdx, data + 5, ndxLength);
  set.Attach(kSlotText, data + 5 + ndxLength, size - 5 - ndxLength);
  return dsfuzz::Guarded([&] {
    if (!WordIndexGeometry(m, ReadIndexHeader(kSlotXrefNdx))) return false;
    if (!TextIndexGeometry(m, ReadIndexHeader(kSlotTextNdx))) return true;
    const TInt verses = v.NumberOfVerses;
    for (TInt verse = 1; verse <= verses; ++verse) {
      if (!dsfuzz::Decoded(verse)) continue;
      const TVerseData& d = gTextArea.VerseData;
      if (d.empty() || d[0] < 0 || static_cast<std::size_t>(d[0]) >= d.size() ||
          gTextArea.VerseMarkers.size() != d.size())
        return false;
      for (std::size_t i = 1; i <= static_cast<std::size_t>(d[0]); i += 3) gTextArea.VerseMarkers[i] = 1;
      std::string text;
      const TAltVersion alternates = {0};
      const int r = BldVerse(true, 5, 0, verse, d[0], text, "L", verse % 2 == 0, alternates, m.DisplayOptions);
      std::fill(gTextArea.VerseMarkers.begin(), gTextArea.VerseMarkers.end(), 0);
      if (r != 0 && r != kVerseFailed) return false;
      if (r == 0 && (text.size() < 2 || text.compare(text.size() - 2, 2, "||") != 0)) return false;
    }
    return true;
  });
}

// Inputs made by the module writers of the tests (token streams, packed indexes): random
// token streams over every token range (valid and not) in the three size classes and the
// three index block sizes, whole and then cut or with bytes changed. The same every run.
inline std::vector<std::string> Seeds() {
  using namespace vrntest::modbytes;
  std::vector<std::string> out;
  std::mt19937 random(20261215);
  auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  const int words = static_cast<int>(Words().size());
  for (int round = 0; round < 160; ++round) {
    const int sizeClass = round % 3;
    const Coding coding = sizeClass == 0 ? Coding::Small : sizeClass == 1 ? Coding::Large : Coding::Huge;
    const int verses = 1 + pick(12);
    std::string text;
    std::vector<std::uint32_t> starts;
    for (int v = 0; v < verses; ++v) {
      std::vector<int> tokens;
      for (int n = pick(14); n > 0; --n) {
        switch (pick(10)) {
          case 0: tokens.push_back(pick(5)); break;                                    // controls
          case 1: tokens.push_back(5 + pick(10)); break;                               // hot tokens
          case 2: tokens.push_back(23900 + pick(round % 7 == 0 ? 9000 : 8854)); break;  // Strong's
          case 3: tokens.push_back(round % 5 == 0 ? 128 + pick(200) : 257); break;      // out of range
          default: tokens.push_back(257 + pick(words)); break;
        }
      }
      starts.push_back(static_cast<std::uint32_t>(text.size()));
      text += Tokens(tokens, coding);
      if (sizeClass == 2 && text.size() % 2) text += '\0';
    }
    starts.push_back(static_cast<std::uint32_t>(text.size()));
    if (sizeClass == 2)
      for (auto& s : starts) s /= 2;
    const int blockSize = (round / 3) % 3 == 0 ? 35 : (round / 3) % 3 == 1 ? 51 : 67;
    const std::string index = PackedIndex(blockSize, starts, sizeClass == 2 ? 2 : 1);
    std::string head = Bytes({pick(256), sizeClass | (pick(64) << 2), verses - 1});
    u16(head, static_cast<unsigned>(index.size()));
    const std::string input = head + index + text;
    out.push_back(input);
    out.push_back(input.substr(0, input.size() - 1 - static_cast<std::size_t>(pick(4))));
    out.push_back(input.substr(0, head.size() + index.size() / 2));
    std::string changed = input;
    for (int n = 0; n < 3; ++n)
      changed[head.size() + static_cast<std::size_t>(pick(static_cast<int>(changed.size() - head.size())))] ^=
          static_cast<char>(1 << pick(8));
    out.push_back(changed);
  }
  return out;
}

// Ends the state the body leaves (the character tables and the decoding buffers).
inline void Release() {
  FreeFontControlList();
  ResetVerseText();
  gTextArea = TTextArea{};
}

}  // namespace vtfuzz
