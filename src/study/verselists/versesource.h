// What verse export, the verse-list files and the verse-list editor ask of the engine: verse
// text, references and their parts, the paragraph map, the character mapping, the markup
// translation and the link parser, all for Bible versions (note type 5). The default answers
// from the engine; tests install one that fails chosen verses.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/basetypes.h"
#include "foundation/vrntypes.h"

struct Tht;
using TNoteType = std::uint8_t;

namespace Study {

// The count of a verse list as far as the array holds it (0 for an empty array).
inline TInt ListCount(const TVerseListArray& list) {
  if (list.empty() || list[0] < 1) return 0;
  return list[0] < static_cast<TInt>(list.size()) ? list[0] : static_cast<TInt>(list.size()) - 1;
}

class TVerseSource {
 public:
  virtual ~TVerseSource() = default;
  // VerseTxt of a Bible version: 0 done, otherwise the verse cannot be given (a version the
  // engine cannot select is shown and logged, and gives 999).
  virtual int VerseTxt(TNotePtr version, TInt verse, std::uint8_t options, std::string& text, int style,
                       bool isAlternate, const TAltVersion& alternates);
  // The reference in a style; empty for a number the version has no verse of.
  virtual std::string VrsToRef(TNotePtr version, TInt verse, int style);
  // The verse a typed reference names, as the engine's reference parser reads it; 0 none.
  virtual TInt RefToVrs(TNotePtr version, const std::string& reference);
  virtual TInt RefBook(TNotePtr version, TInt verse);
  virtual TInt RefChpr(TNotePtr version, TInt verse);
  virtual TInt RefVerse(TNotePtr version, TInt verse);
  virtual TInt CodePage(TNotePtr version);
  // The display options (bit 0 Strong's numbers, 1 footnotes, 2 variants) the version has:
  // VerseTxt refuses the version with an option it lacks.
  virtual std::uint8_t DisplayOptionsOf(TNotePtr version);
  // Module text as Windows display text (WinMapStr mode 0).
  virtual std::string ToDisplay(TNotePtr version, const std::string& text);
  virtual bool IsNewParagraph(TInt verse);
  // The markup translation of the next VerseTxt: rich text at the printer font sizes (rich)
  // or plain text.
  virtual void HTXTBOX(TNotePtr version);
  virtual void HTPRT(TNotePtr version);
  virtual bool HTPARSE(const std::string& text, Tht& link, TNoteType noteType, TInt verse, TNotePtr notePtr);
  virtual std::string Parserr();
  // The version's abbreviation; empty when the catalogue has none.
  virtual std::string Name(TNotePtr version);
};

// A typed reference made ready for the link parser, where a blank ends a reference: a book
// name the reference parser reads whole ("1 John 4:9", "Song of Solomon 2:1") is written as
// the version's abbreviation ("1Jo 4:9"); anything else stays as typed.
std::string TypedReferenceAsLink(TNotePtr version, const std::string& typed);

// The installed source; never null.
TVerseSource& verseSource();
// nullptr puts the engine's own back.
void SetVerseSource(TVerseSource* source);

}  // namespace Study
