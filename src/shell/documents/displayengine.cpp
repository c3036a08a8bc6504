#include "shell/documents/displayengine.h"

#include "engine/catalogue/biblectl.h"
#include "engine/data/mds.h"
#include "engine/links/htcommon.h"
#include "engine/search/callsearch.h"
#include "engine/text/callayer.h"

namespace {
TDisplayEngine gProduction;
TDisplayEngine* gEngine = nullptr;
}  // namespace

TDisplayEngine& DisplayEngine() { return gEngine ? *gEngine : gProduction; }
void SetDisplayEngine(TDisplayEngine* engine) { gEngine = engine; }

bool TDisplayEngine::SetMdsPtr(TNoteType noteType, TNotePtr notePtr, std::uint8_t options, int caller) {
  return ::SetMdsPtr(noteType, notePtr, options, caller);
}

int TDisplayEngine::VerseTxt(TNoteType noteType, TNotePtr notePtr, TInt verse, std::uint8_t options, std::string& text,
                             int style, bool isAlternate, const TAltVersion& alternates, bool noMarkup) {
  return ::VerseTxt(noteType, notePtr, verse, options, text, style, isAlternate, alternates, noMarkup);
}

std::string TDisplayEngine::VerseTxtFailure() { return ::VerseTxtFailure(); }

bool TDisplayEngine::DoElm(TNoteType noteType, TNotePtr notePtr, TInt words) {
  return ::DoElm(noteType, notePtr, words);
}

void TDisplayEngine::VrsToRef(TNoteType noteType, TNotePtr notePtr, TInt verse, std::string& text, int style) {
  ::VrsToRef(noteType, notePtr, verse, text, style);
}

TInt TDisplayEngine::RefBook(TNoteType noteType, TNotePtr notePtr, TInt verse) {
  return ::RefBook(noteType, notePtr, verse);
}
TInt TDisplayEngine::RefChpr(TNoteType noteType, TNotePtr notePtr, TInt verse) {
  return ::RefChpr(noteType, notePtr, verse);
}
TInt TDisplayEngine::RefVerse(TNoteType noteType, TNotePtr notePtr, TInt verse) {
  return ::RefVerse(noteType, notePtr, verse);
}

std::uint8_t TDisplayEngine::VrsAttr(TNoteType noteType, TNotePtr notePtr) { return ::VrsAttr(noteType, notePtr); }

void TDisplayEngine::WinMapStr(TNoteType noteType, TNotePtr notePtr, const std::string& text, std::string& out,
                               int mode) {
  ::WinMapStr(noteType, notePtr, text, out, mode);
}

TInt TDisplayEngine::CodePage(TNoteType noteType, TNotePtr notePtr) { return ::CodePage(noteType, notePtr); }

int TDisplayEngine::VerseSch(TNoteType noteType, TNotePtr notePtr, TInt verse, std::uint8_t options, std::string& text,
                             const TVerseListArray& search, int style, int mode, bool noMarkup) {
  return ::VerseSch(noteType, notePtr, verse, options, text, search, style, mode, noMarkup);
}

int TDisplayEngine::VerseHit(TNoteType noteType, TNotePtr notePtr, TInt verse, const TVerseListArray& search,
                             std::uint8_t options) {
  return ::VerseHit(noteType, notePtr, verse, search, options);
}

TInt TDisplayEngine::HTXTBOX(TNoteType noteType, TNotePtr notePtr, int displayMode, TInt mask, bool extraBit, TInt size,
                             TInt size2) {
  return ::HTXTBOX(noteType, notePtr, displayMode, mask, extraBit, size, size2);
}

void TDisplayEngine::MapVerseToAnsiFont(TNoteType noteType, TNotePtr notePtr, std::string& text) {
  ::MapVerseToAnsiFont(noteType, notePtr, text);
}

void TDisplayEngine::FmtTitle(TNotePtr versionPtr, TNoteType noteType, TNotePtr notePtr, std::string& title,
                              TInt number) {
  ::FmtTitle(versionPtr, noteType, notePtr, title, number);
}

std::string TDisplayEngine::ModuleName(TNoteType noteType, TNotePtr notePtr) {
  return gBibleCtl ? gBibleCtl->Name(noteType, notePtr) : std::string();
}

bool TDisplayEngine::ModuleInstalled(TNoteType noteType, TNotePtr notePtr) {
  if (!gBibleCtl) return false;
  const TInt saved = gBibleCtl->GetModuleHandle();
  const bool found = gBibleCtl->FindModuleType(noteType, notePtr);
  gBibleCtl->EndAccess();
  if (saved >= 0) gBibleCtl->SetModuleHandle(saved);
  return found;
}

std::uint8_t TDisplayEngine::ModuleCode(TNoteType noteType, TNotePtr notePtr) {
  if (!gBibleCtl) return 0;
  const TInt saved = gBibleCtl->GetModuleHandle();
  std::uint8_t code = 0;
  if (gBibleCtl->FindModuleType(noteType, notePtr)) code = gBibleCtl->GetModuleCode();
  gBibleCtl->EndAccess();
  if (saved >= 0) gBibleCtl->SetModuleHandle(saved);
  return code;
}

std::string TDisplayEngine::ModuleSuffix(TNoteType noteType, TNotePtr notePtr) {
  if (!gBibleCtl) return {};
  const TInt saved = gBibleCtl->GetModuleHandle();
  std::string suffix;
  if (gBibleCtl->FindModuleType(noteType, notePtr)) suffix = gBibleCtl->GetModuleSuffix();
  gBibleCtl->EndAccess();
  if (saved >= 0) gBibleCtl->SetModuleHandle(saved);
  return suffix;
}
