// What the search dialog, the word wheel and the range dialog ask of the engine: the searches,
// the range parser, the sound-alike lister, the module's character facts and the engine's
// search range. The default answers from the engine; unit tests install a fake.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/basetypes.h"

using TNoteType = std::uint8_t;

namespace Srch {

class TSearchEngine {
 public:
  virtual ~TSearchEngine() = default;
  virtual int SearchWd(TNoteType noteType, TNotePtr notePtr, std::uint8_t options, const std::string& query,
                       TVerseListArray& list);
  virtual int SearchPh(TNoteType noteType, TNotePtr notePtr, std::uint8_t options, const std::string& query,
                       TVerseListArray& list);
  virtual bool SearchRg(TNoteType noteType, TNotePtr notePtr, const std::string& rangeText,
                        const std::string& keywords, TInt& first, TInt& last);
  virtual int WordSX(TNoteType noteType, TNotePtr notePtr, std::string& word, bool first);
  virtual std::string Parserr();
  virtual int CodePage(TNoteType noteType, TNotePtr notePtr);
  virtual std::uint8_t VrsAttr(TNoteType noteType, TNotePtr notePtr);
  virtual std::string WinMapStr(TNoteType noteType, TNotePtr notePtr, const std::string& text, int mode);
  virtual char WinMapChar(TNoteType noteType, TNotePtr notePtr, char character, int mode);
  virtual char WinMapKeyboardToAnsi(TNoteType noteType, TNotePtr notePtr, char character);
  // The engine's search range (first and last verse).
  virtual void SetRange(TInt first, TInt last);
  virtual TInt RangeStart();
  virtual TInt RangeEnd();
};

// The installed engine; never null.
TSearchEngine& searchEngine();
// nullptr puts the engine's own back.
void SetSearchEngine(TSearchEngine* engine);

}  // namespace Srch
