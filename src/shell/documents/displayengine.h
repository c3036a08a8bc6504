// The engine routines the verse-list displays call (passages, search results, cross
// references), behind one small interface: production goes straight to the engine's call
// layer and catalogue; tests install a fake, or a wrapper that makes chosen verses fail.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/basetypes.h"

using TNoteType = std::uint8_t;

class TDisplayEngine {
 public:
  virtual ~TDisplayEngine() = default;

  // engine/data/mds.h
  virtual bool SetMdsPtr(TNoteType noteType, TNotePtr notePtr, std::uint8_t options, int caller);
  // engine/text/callayer.h
  virtual int VerseTxt(TNoteType noteType, TNotePtr notePtr, TInt verse, std::uint8_t options, std::string& text,
                       int style, bool isAlternate, const TAltVersion& alternates, bool noMarkup);
  virtual std::string VerseTxtFailure();
  virtual bool DoElm(TNoteType noteType, TNotePtr notePtr, TInt words);
  virtual void VrsToRef(TNoteType noteType, TNotePtr notePtr, TInt verse, std::string& text, int style);
  virtual TInt RefBook(TNoteType noteType, TNotePtr notePtr, TInt verse);
  virtual TInt RefChpr(TNoteType noteType, TNotePtr notePtr, TInt verse);
  virtual TInt RefVerse(TNoteType noteType, TNotePtr notePtr, TInt verse);
  virtual std::uint8_t VrsAttr(TNoteType noteType, TNotePtr notePtr);
  virtual void WinMapStr(TNoteType noteType, TNotePtr notePtr, const std::string& text, std::string& out, int mode);
  virtual TInt CodePage(TNoteType noteType, TNotePtr notePtr);
  // engine/search/callsearch.h
  virtual int VerseSch(TNoteType noteType, TNotePtr notePtr, TInt verse, std::uint8_t options, std::string& text,
                       const TVerseListArray& search, int style, int mode, bool noMarkup);
  virtual int VerseHit(TNoteType noteType, TNotePtr notePtr, TInt verse, const TVerseListArray& search,
                       std::uint8_t options);
  // engine/links/htcommon.h: the markup translation of a display, the display font, titles.
  virtual TInt HTXTBOX(TNoteType noteType, TNotePtr notePtr, int displayMode, TInt mask, bool extraBit, TInt size,
                       TInt size2);
  virtual void MapVerseToAnsiFont(TNoteType noteType, TNotePtr notePtr, std::string& text);
  virtual void FmtTitle(TNotePtr versionPtr, TNoteType noteType, TNotePtr notePtr, std::string& title, TInt number);
  // The catalogue (gBibleCtl): a module's name, module code and suffix letter; empty and 0
  // when it is not found. The catalogue's current entry stays as it was.
  virtual std::string ModuleName(TNoteType noteType, TNotePtr notePtr);
  // Whether the catalogue holds the module (the catalogue's current entry is kept).
  virtual bool ModuleInstalled(TNoteType noteType, TNotePtr notePtr);
  virtual std::uint8_t ModuleCode(TNoteType noteType, TNotePtr notePtr);
  virtual std::string ModuleSuffix(TNoteType noteType, TNotePtr notePtr);
};

// The engine in use; null puts production back.
TDisplayEngine& DisplayEngine();
void SetDisplayEngine(TDisplayEngine* engine);
