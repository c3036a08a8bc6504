// References as the compiler reads and writes them: "abbreviation c:v" of a source file into
// a verse of the module being compiled (note type 12, note pointer -1), and a verse of the
// reference version into reference text. The compiler goes through one installable
// interface; the stand-in works on the version headers alone, the engine's call layer can
// be installed in its place.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "foundation/basetypes.h"

class TDBControl;
using TNoteType = std::uint8_t;

namespace compiler {

// The module being compiled.
inline constexpr TNoteType kCompileNoteType = 12;
inline constexpr TNotePtr kCompileNotePtr = -1;

// Reference styles: 1 the module's book abbreviation, 2 the standard one, 3 the full name,
// 10 chapter ":" verse alone.
inline constexpr int kRefStyleModule = 1, kRefStyleStandard = 2, kRefStyleName = 3, kRefStyleKey = 10;

class References {
 public:
  virtual ~References() = default;
  // The verse of a reference in the module's book naming; 0 when it is no reference of the
  // module (unknown book, chapter or verse out of range, parts that are not numbers).
  virtual TInt RefToVrs(TNoteType noteType, TNotePtr notePtr, const std::string& reference) = 0;
  // The reference of a verse in a style; "" for a verse the module does not have.
  virtual std::string VrsToRef(TNoteType noteType, TNotePtr notePtr, TInt verse, int style) = 0;
  // The module's header (its versification); null when there is none. The stand-in answers the
  // compile header for note type 12, pointer -1, the header saved in a catalogued compiled
  // module's folder for any other, and the standard Bible when the catalogue has no such module.
  virtual const TDBControl* Header(TNoteType noteType, TNotePtr notePtr) = 0;
};

// The installed interface (the stand-in until another is installed).
References& references();
void SetReferences(std::unique_ptr<References> references);
void ResetReferences();

// The header the stand-in answers for the module being compiled. Without one it takes the
// current data set when that is the compile set (note type 12, note pointer -1).
void SetCompileHeader(const TDBControl* header);
const TDBControl* CompileHeader();
// Makes a header the compile header for a scope and puts the previous one back after it.
class CompileHeaderScope {
 public:
  explicit CompileHeaderScope(const TDBControl& header);
  ~CompileHeaderScope();
  CompileHeaderScope(const CompileHeaderScope&) = delete;
  CompileHeaderScope& operator=(const CompileHeaderScope&) = delete;

 private:
  const TDBControl* previous_;
};

// The standard abbreviation of book n of a header: its versification's built-in one, else the
// header's own.
std::string StandardBookAbbreviation(const TDBControl& header, TInt book);

// The stand-in's readings on one header, with the module's character tables for case:
// RefToVrs reads book by standard abbreviation (Bible versions), own abbreviation, the
// further abbreviations of Bible versions and any prefix of the full name, a Roman chapter,
// "jude 5" as chapter 1 verse 5 of a one-chapter book. Book -1 when not found.
TInt HeaderBookId(const TDBControl& header, TNoteType noteType, TNotePtr notePtr, const std::string& bookText);
TInt HeaderRefToVrs(const TDBControl& header, TNoteType noteType, TNotePtr notePtr, const std::string& reference);
std::string HeaderVrsToRef(const TDBControl& header, TInt verse, int style);

}  // namespace compiler
