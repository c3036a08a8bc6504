#include "study/verselists/versesource.h"

#include <algorithm>
#include <sstream>
#include <vector>

#include "engine/catalogue/biblectl.h"
#include "engine/links/htcommon.h"
#include "engine/text/callayer.h"
#include "engine/text/passagelist.h"
#include "engine/text/references.h"
#include "foundation/messages/errors.h"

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

TInt TVerseSource::RefToVrs(TNotePtr version, const std::string& reference) {
  return ::RefToVrs(kBible, version, reference);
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

std::string TypedReferenceAsLink(TNotePtr version, const std::string& typed) {
  std::vector<std::string> words;
  {
    std::istringstream in(typed);
    for (std::string w; in >> w;) words.push_back(w);
  }
  const auto hasLetter = [](const std::string& w) {
    return std::any_of(w.begin(), w.end(), [](char c) { return !(c >= '0' && c <= '9') && c != ':' && c != '.' &&
                                                                c != ',' && c != '-' && c != ';'; });
  };
  // The longest run of two to four leading words that names a book: its words after the first
  // are words, not numbers, and the reference parser finds a verse of the book for it.
  TVerseSource& src = verseSource();
  for (std::size_t k = std::min<std::size_t>(4, words.size()); k >= 2; --k) {
    if (!std::all_of(words.begin() + 1, words.begin() + static_cast<std::ptrdiff_t>(k), hasLetter)) continue;
    std::string name = words[0];
    for (std::size_t i = 1; i < k; ++i) name += " " + words[i];
    const TInt verse = src.RefToVrs(version, name);
    if (verse <= 0) continue;
    const std::string reference = src.VrsToRef(version, verse, 1);
    const std::size_t blank = reference.find(' ');
    if (blank == std::string::npos || blank == 0) continue;
    std::string link = reference.substr(0, blank);
    for (std::size_t i = k; i < words.size(); ++i) link += " " + words[i];
    return link;
  }
  return typed;
}

namespace {
TVerseSource gOwn;
TVerseSource* gSource = &gOwn;
}  // namespace

TVerseSource& verseSource() { return *gSource; }
void SetVerseSource(TVerseSource* source) { gSource = source ? source : &gOwn; }

}  // namespace Study
