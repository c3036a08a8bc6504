#include "study/verselists/versesource.h"

#include "engine/catalogue/biblectl.h"
#include "engine/links/htcommon.h"
#include "engine/text/callayer.h"
#include "engine/text/passagelist.h"
#include "engine/text/references.h"
#include "foundation/errors.h"

namespace Study {

namespace {
constexpr TNoteType kBible = 5;
}  // namespace

int TVerseSource::VerseTxt(TNotePtr version, TInt verse, std::uint8_t options, std::string& text, int style,
                           bool isAlternate, const TAltVersion& alternates) {
  text.clear();
  // A version the engine cannot select is shown and logged; the verse is then not given.
  try {
    return ::VerseTxt(kBible, version, verse, options, text, style, isAlternate, alternates, false);
  } catch (const VrnError& e) {
    SignalContinue(e.what());
    text.clear();
    return 999;
  }
}

std::string TVerseSource::VrsToRef(TNotePtr version, TInt verse, int style) {
  std::string text;
  ::VrsToRef(kBible, version, verse, text, style);
  return text;
}

TInt TVerseSource::RefBook(TNotePtr version, TInt verse) { return ::RefBook(kBible, version, verse); }
TInt TVerseSource::RefChpr(TNotePtr version, TInt verse) { return ::RefChpr(kBible, version, verse); }
TInt TVerseSource::RefVerse(TNotePtr version, TInt verse) { return ::RefVerse(kBible, version, verse); }
TInt TVerseSource::CodePage(TNotePtr version) { return ::CodePage(kBible, version); }

std::uint8_t TVerseSource::DisplayOptionsOf(TNotePtr version) {
  const std::uint8_t a = ::VrsAttr(kBible, version);
  return static_cast<std::uint8_t>((a & 1) | ((a >> 3 & 1) << 1) | ((a >> 4 & 1) << 2));
}

std::string TVerseSource::ToDisplay(TNotePtr version, const std::string& text) {
  std::string out;
  ::WinMapStr(kBible, version, text, out, 0);
  return out;
}

bool TVerseSource::IsNewParagraph(TInt verse) { return ::IsNewParagraph(kBible, verse); }

void TVerseSource::HTXTBOX(TNotePtr version) {
  ::HTXTBOX(kBible, version, kDisplayRichCopy, 0, true, gOpt.PrinterFontSize, gOpt.PrinterFixedFontSize);
}

void TVerseSource::HTPRT(TNotePtr version) { ::HTPRT(kBible, version); }

bool TVerseSource::HTPARSE(const std::string& text, Tht& link, TNoteType noteType, TInt verse, TNotePtr notePtr) {
  return ::HTPARSE(text, link, noteType, verse, notePtr);
}

std::string TVerseSource::Parserr() {
  std::string text;
  ::Parserr(text);
  return text;
}

std::string TVerseSource::Name(TNotePtr version) { return gBibleCtl ? gBibleCtl->Name(kBible, version) : std::string(); }

namespace {
TVerseSource gOwn;
TVerseSource* gSource = &gOwn;
}  // namespace

TVerseSource& verseSource() { return *gSource; }
void SetVerseSource(TVerseSource* source) { gSource = source ? source : &gOwn; }

}  // namespace Study
