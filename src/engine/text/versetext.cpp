#include "engine/text/versetext.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <vector>

#include "engine/data/datafiles.h"
#include "engine/text/engstrings.h"
#include "engine/enginestate.h"
#include "engine/data/mds.h"
#include "foundation/messages/errors.h"

namespace {

// The verse's bytes as read from Text.Dat (kept between verses, like the token array).
std::vector<std::uint8_t> gVerseBytes;
// Per token position of gTextArea: 1 when a hidden Strong's number stood before the token.
std::vector<std::uint8_t> gHiddenNumberBefore;

constexpr TInt kLastHebrewNumber = 9000, kLastGreekNumber = 6000;
constexpr std::size_t kExegesisHebrewFlags = 8, kExegesisGreekFlags = kExegesisHebrewFlags + kLastHebrewNumber + 1;

TMds& DecodingSet(const char* routine) {
  if (gCurrentMds == nullptr) Signal(std::string("DllVrsn:") + routine + " - No Current Data Set");
  return *gCurrentMds;
}

bool IsStrongsNumberToken(const TVersionStd& v, TInt token) {
  return v.StrongsNumbers == 1 && static_cast<std::int64_t>(token) >= v.StrongsBase;
}

// Lowers the first letter unless the word is empty or begins with character 127 or 255.
void LowerFirst(const TMds& m, std::string& word) {
  if (word.empty()) return;
  const auto c = static_cast<unsigned char>(word[0]);
  if (c == 127 || c == 255) return;
  word[0] = ToLower(m.NoteType, m.NotePtr, word[0]);
}

// Token checks: Strong's tokens up to the last number, words within the word list, no token
// in 128..256 (256 would be word record -1), none negative.
void CheckToken(const TMds& m, TInt token, TInt verse) {
  const TVersionStd& v = m.DBControl->VersionStd;
  if (IsStrongsNumberToken(v, token)) {
    if (static_cast<std::int64_t>(token) - v.StrongsBase > kLastStrongsNumber)
      Signal("DLLVrsn:Getext4 - Strongs number > " + std::to_string(kLastStrongsNumber) + "at " + std::to_string(verse));
    return;
  }
  if (token < 0) Signal("DLLVrsn:Getext3 - Word Number < 0");
  if (token >= 128 && token <= 255) Signal("DLLVrsn:Getext2 - Word Number > 127 & < 256 at " + std::to_string(verse));
  if (token == 256 || static_cast<std::int64_t>(token) - 257 >= m.WordCount)
    Signal("DLLVrsn:Getext1 - Word Number too large at " + std::to_string(verse));
}

// The old "4Topics" module whose index lost bit 23 of the offsets after verse 1856.
bool IsShiftedTopicsModule(const TDBControl& header) {
  const TVersionStd& v = header.VersionStd;
  const std::size_t dateLength = std::min<std::size_t>(v.CompileDate[0], 8);
  const std::string date(reinterpret_cast<const char*>(v.CompileDate + 1), dateLength);
  return header.HeaderFormat == 7 && header.VersionExt.ModuleShortTitle == "4Topics" && date == "19980429" &&
         v.LanguageCode == 0;
}

// Whether text at this point of the verse shows: FootNote's answer for an ordinary token,
// without its state changes.
bool InShownText(const TMds& m) {
  if (m.VariantState != 0 && m.VariantState != ((m.DisplayOptions & 4) != 0 ? 2 : 1)) return false;
  return m.FootnoteState == 0 || (m.DisplayOptions & 2) != 0;
}

// Sizes the token and marker arrays for a verse of length bytes.
void SizeTextArea(TInt length) {
  TVerseData& data = gTextArea.VerseData;
  const std::size_t need = 2 * static_cast<std::size_t>(length);
  if (data.size() < need)
    data.resize(need, 0);
  else if (need < 32767 && data.size() > 32769)
    data.resize(kVerseSlots);
  if (data.empty()) data.resize(kVerseSlots, 0);
  gTextArea.VerseMarkers.resize(data.size(), 0);
}

}  // namespace

// ---- Filters -------------------------------------------------------------------------------

bool Variants(TInt token) {
  TMds& m = DecodingSet("Variants");
  if (token == 4) {
    m.VariantState = static_cast<std::uint8_t>((m.VariantState + 1) % 3);
    return false;
  }
  if (m.VariantState == 0) return true;
  const bool second = (m.DisplayOptions & 4) != 0;
  return second ? m.VariantState == 2 : m.VariantState == 1;
}

bool FootNote(TInt token) {
  TMds& m = DecodingSet("FootNote");
  if (!Variants(token)) return false;
  if (token == 0) {
    m.FootnoteState = m.FootnoteState == 0 ? 1 : 0;
    return false;
  }
  return m.FootnoteState == 0 || (m.DisplayOptions & 2) != 0;
}

// ---- Getext --------------------------------------------------------------------------------

void Getext(TInt verse) {
  TMds& m = DecodingSet("Getext");
  const TDBControl& header = *m.DBControl;
  const TVersionStd& v = header.VersionStd;
  gRef.VerseNumber = verse;
  if (verse < 1 || verse > v.NumberOfVerses) Signal("DLLVrsn:Getext - Verse out of range " + std::to_string(verse));

  // 1. Where the verse lies (kind-2 indexes come back doubled already).
  TInt length = 0, offset = 0;
  ReadNdx(verse, kSlotTextNdx, length, offset);
  std::int64_t at = offset;
  if (verse > 1856 && IsShiftedTopicsModule(header)) at += 8388608;
  if (length < 0 || at < 0 || at + length > m.SlotSize[kSlotText]) DamagedModuleFile("Getext", kSlotText);

  // 2. The arrays, then the bytes.
  SizeTextArea(length);
  gVerseBytes.resize(static_cast<std::size_t>(length));
  if (length > 0) DRead(kSlotText, length, gVerseBytes.data(), at);

  // 3. Segments kept by the mask.
  const bool keep[3] = {(m.SegmentMask & 1) != 0, (m.SegmentMask & 2) != 0, (m.SegmentMask & 4) != 0};
  m.FootnoteState = 0;
  m.VariantState = 0;
  TVerseData& tokens = gTextArea.VerseData;
  TInt count = 0;
  int segment = 0;
  TInt segmentStart = 0;
  const TTokenCoding coding = TokenCoding(v);
  const TInt separator = m.SeparatorToken;
  const bool strongsShown = (m.DisplayOptions & 1) != 0;
  if (gHiddenNumberBefore.size() < tokens.size()) gHiddenNumberBefore.resize(tokens.size(), 0);
  bool hidden = false;

  // 4. Token by token.
  std::size_t position = 0;
  while (position < gVerseBytes.size()) {
    TInt t = 0;
    if (!ReadToken(gVerseBytes.data(), gVerseBytes.size(), position, coding, t)) DamagedModuleFile("Getext", kSlotText);
    CheckToken(m, t, verse);
    if (segment > 2) Signal("DLLVrsn:Getext - More than three segments at " + std::to_string(verse));
    if (IsStrongsNumberToken(v, t) && !strongsShown) {
      hidden = hidden || InShownText(m);
      continue;
    }
    if (FootNote(t)) {
      tokens[static_cast<std::size_t>(++count)] = t;
      gHiddenNumberBefore[static_cast<std::size_t>(count)] = hidden ? 1 : 0;
      hidden = false;
      if (t == separator && t < v.EncodingOffset) {
        if (!keep[segment]) count = segmentStart;
        segmentStart = count;
        ++segment;
      }
    }
  }

  // 5. The open segment, a trailing separator.
  if (segment <= 2 && !keep[segment]) count = segmentStart;
  if (count > 0 && tokens[static_cast<std::size_t>(count)] == separator) --count;

  // 6. Join tokens of Bible modules.
  if (v.NoteText == 0 && m.JoinToken >= 0) {
    TInt kept = 0;
    bool carried = false;
    for (TInt i = 1; i <= count; ++i) {
      const std::size_t from = static_cast<std::size_t>(i);
      carried = carried || gHiddenNumberBefore[from] != 0;
      if (tokens[from] == m.JoinToken) continue;
      tokens[static_cast<std::size_t>(++kept)] = tokens[from];
      gHiddenNumberBefore[static_cast<std::size_t>(kept)] = carried ? 1 : 0;
      carried = false;
    }
    count = kept;
  }
  tokens[0] = count;
}

// ---- Token texts ---------------------------------------------------------------------------

std::string HotToken(TInt n) {
  const TMds& m = DecodingSet("HotToken");
  if (n < kFirstHotToken) return {};
  const TDBControl& header = *m.DBControl;
  std::string text = header.GetHotTokens(n);
  if (header.VersionStd.CaseSensitive == 0 && !header.GetHotTokensCase(n)) LowerFirst(m, text);
  return text;
}

void FindTok(TInt token, bool useCache) {
  TMds& m = DecodingSet("FindTok");
  const TDBControl& header = *m.DBControl;
  const TVersionStd& v = header.VersionStd;
  // A Strong's token's form depends on the testament of the current verse: never kept.
  const bool strongs = IsStrongsNumberToken(v, token);
  if (!strongs && token == m.LastToken) return;
  if (strongs) {
    TInt d = static_cast<TInt>(static_cast<std::int64_t>(token) - v.StrongsBase);
    const bool hebrew = gRef.VerseNumber < v.FirstNTVerse;
    Exegesis(d, hebrew ? 3 : 4);
    const bool bracketed = d <= (hebrew ? 8674 : 5624);
    char form[32] = {'\\', '!', bracketed ? '<' : '('};
    char* at = form + 3;
    if (bracketed && hebrew) *at++ = '0';
    at = std::to_chars(at, form + sizeof form - 3, d).ptr;
    *at++ = bracketed ? '>' : ')';
    *at++ = '\\';
    *at++ = '!';
    m.CurrentWord.assign(form, static_cast<std::size_t>(at - form));
    m.LastToken = token;
    return;
  }
  // Until the new text is complete the old one is gone: a failed look-up keeps no shortcut.
  m.LastToken = 0;
  m.CurrentWord.clear();
  const bool caseFolded = v.CaseSensitive == 0;
  if (token < 128) {
    // HotToken's text, put straight into the current word; kept behind the word texts.
    if (token >= kFirstHotToken) {
      const std::size_t at = static_cast<std::size_t>(std::max<TInt>(m.WordCount, 0)) + static_cast<std::size_t>(token);
      if (m.WordTexts.size() != at - static_cast<std::size_t>(token) + 128) {
        m.WordTexts.assign(at - static_cast<std::size_t>(token) + 128, TMds::TWordText{});
        m.WordTextPool.clear();
      }
      TMds::TWordText& kept = m.WordTexts[at];
      if (kept.Source != 0) {
        m.CurrentWord.assign(m.WordTextPool, kept.Offset, kept.Length);
      } else {
        const std::uint8_t* slot = v.HotTokenTexts[token - kFirstHotToken];
        m.CurrentWord.assign(reinterpret_cast<const char*>(slot + 1), std::min<std::size_t>(slot[0], kHotTokenLength));
        if (caseFolded && !header.GetHotTokensCase(token)) LowerFirst(m, m.CurrentWord);
        kept.Offset = static_cast<std::uint32_t>(m.WordTextPool.size());
        kept.Length = static_cast<std::uint8_t>(m.CurrentWord.size());
        kept.Source = 3;
        kept.BlankMark = m.CurrentWord.find('\x1c') != std::string::npos;
        m.WordTextPool += m.CurrentWord;
      }
    }
  } else {
    // A word token's text depends only on the set's cache table, word list and character
    // tables: made once, then copied (a whole Bible shows each word thousands of times).
    TMds::TWordText* kept = nullptr;
    if (useCache && token >= 257 && token - 257 < m.WordCount) {
      if (m.WordTexts.size() != static_cast<std::size_t>(m.WordCount) + 128) {
        m.WordTexts.assign(static_cast<std::size_t>(m.WordCount) + 128, TMds::TWordText{});
        m.WordTextPool.clear();
      }
      kept = &m.WordTexts[static_cast<std::size_t>(token - 257)];
      if (kept->Source != 0) {
        m.CurrentWord.assign(m.WordTextPool, kept->Offset, kept->Length);
        if (kept->Source == 2)
          gWordIndexEntry = TWordIndexEntry{kept->XrefOffset, kept->XrefLength, kept->WordLength, kept->TokenOffset};
        m.LastToken = token;
        return;
      }
    }
    std::uint8_t caseFlag = 0;
    std::uint8_t source = 1;
    if (useCache && FindCache(token, caseFlag, m.CurrentWord)) {
      if (caseFolded && caseFlag == 0) LowerFirst(m, m.CurrentWord);
    } else {
      source = 2;
      ReadFil(static_cast<TInt>(static_cast<std::int64_t>(token) - 257));
      if (caseFolded && gWordIndexEntry.WordLength < 0) {
        gWordIndexEntry.WordLength = -gWordIndexEntry.WordLength;
        const std::string& w = m.CurrentWord;
        if (v.FoldAllCaps == 1 || (w != "LORD" && w != "GOD")) LowerFirst(m, m.CurrentWord);
      }
    }
    if (kept != nullptr && m.CurrentWord.size() <= 255) {
      kept->Offset = static_cast<std::uint32_t>(m.WordTextPool.size());
      kept->Length = static_cast<std::uint8_t>(m.CurrentWord.size());
      kept->Source = source;
      kept->BlankMark = m.CurrentWord.find('\x1c') != std::string::npos;
      if (source == 2) {
        kept->XrefOffset = gWordIndexEntry.XrefOffset;
        kept->XrefLength = gWordIndexEntry.XrefLength;
        kept->WordLength = gWordIndexEntry.WordLength;
        kept->TokenOffset = gWordIndexEntry.TokenOffset;
      }
      m.WordTextPool += m.CurrentWord;
    }
  }
  m.LastToken = token;
}

// ---- Exegesis sets -------------------------------------------------------------------------

namespace {

TInt ExegesisCursor(int set) {
  TInt v;
  std::memcpy(&v, gExegesisMarks.data() + 4 * set, 4);
  return v;
}
void SetExegesisCursor(int set, TInt v) { std::memcpy(gExegesisMarks.data() + 4 * set, &v, 4); }

void EmptyExegesis() {
  gExegesisMarks.assign(kExegesisBufferSize, 0);
  SetExegesisCursor(0, -1);
  SetExegesisCursor(1, -1);
}

}  // namespace

bool Exegesis(TInt& number, int op) {
  if (gExegesisMarks.size() != kExegesisBufferSize) EmptyExegesis();
  switch (op) {
    case 2: EmptyExegesis(); return true;
    case 3:
    case 4: {
      const TInt last = op == 3 ? kLastHebrewNumber : kLastGreekNumber;
      if (number < 0 || number > last) return false;
      const std::size_t base = op == 3 ? kExegesisHebrewFlags : kExegesisGreekFlags;
      gExegesisMarks[base + static_cast<std::size_t>(number)] = 1;
      return true;
    }
    case 0:
    case 1: {
      const int set = op;
      const TInt last = op == 0 ? kLastHebrewNumber : kLastGreekNumber;
      const std::size_t base = op == 0 ? kExegesisHebrewFlags : kExegesisGreekFlags;
      for (TInt n = std::max<TInt>(ExegesisCursor(set) + 1, 0); n <= last; ++n)
        if (gExegesisMarks[base + static_cast<std::size_t>(n)] != 0) {
          SetExegesisCursor(set, n);
          number = n;
          return true;
        }
      SetExegesisCursor(set, last);
      return false;
    }
    default: return false;
  }
}

bool HiddenNumberBefore(TInt position) {
  return position >= 0 && static_cast<std::size_t>(position) < gHiddenNumberBefore.size() &&
         gHiddenNumberBefore[static_cast<std::size_t>(position)] != 0;
}

void ResetVerseText() {
  std::vector<std::uint8_t>().swap(gVerseBytes);
  std::vector<std::uint8_t>().swap(gHiddenNumberBefore);
  EmptyExegesis();
}
