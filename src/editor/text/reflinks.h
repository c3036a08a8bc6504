// Verse reference linking: finds the Bible references written in a paragraph of module
// source text (book names of a version, of the Apocrypha or of the module's "BookName.Lst";
// chapters and verses with ":" or "."; ranges and lists) and turns each into a hypertext
// link "\\#reference\\". Links of Bible text already in the paragraph are undone first, so
// that a paragraph can be linked again.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/basetypes.h"

using TNoteType = std::uint8_t;

// "BookName.Lst" of a module: a name as texts write it and the book name to use.
struct TBookNameReplacements {
  std::vector<std::string> Names, Replacements;
};

// Word types of a reference candidate.
inline constexpr std::uint8_t kWordNone = 0, kWordNumber = 1, kWordRoman = 2, kWordBook = 3, kWordEmpty = 4;

// The paragraph with its references linked, in the book names of version; the entry
// (noteType, notePtr, noteNumber) gives the module's replacements and a verse note's own
// book and chapter.
std::string HyperTextVerses(const std::string& text, TNotePtr version, TNoteType noteType, TNotePtr notePtr,
                            TInt noteNumber);
// The link text ("#" and the normalised reference) of one candidate; empty when it is none.
std::string FormatPassage(const std::string& text, TNotePtr version, TNotePtr apocrypha,
                          const TBookNameReplacements& replacements);
// Links of Bible text (and links that do not parse) lose their "\\#" ... "\\" delimiters, so
// their references are plain text again; other links (library, dictionary, image, document)
// stay. The associated Apocrypha's names and the old "#reference|" form go too. In a verse
// note a bare chapter or verse number gets the note's book (and chapter).
std::string UnformatReferences(const std::string& text, TNotePtr apocrypha, TNoteType noteType, TNotePtr notePtr,
                               TInt noteNumber);
std::uint8_t WordType(const std::string& word, TNotePtr version, TNotePtr apocrypha,
                      const TBookNameReplacements& replacements);
// The book abbreviation of word, or of previous + word when previous is a digit 1 to 9
// (joinsPrevious then true): the version's first, else the Apocrypha's (isApocrypha true);
// empty when neither knows it.
std::string GetBookName(const std::string& previous, const std::string& word, TNotePtr version, bool& joinsPrevious,
                        bool& isApocrypha);
// The Apocrypha abbreviation of a book name or abbreviation; "Eccl" gives "Sir"; empty for
// none and for names of two characters or fewer.
std::string GetApocryphaBookAbr(const std::string& name);
// The active module "RAPC", else "APC"; -1 for neither.
TNotePtr GetAssociatedApocrypha();
// "/" + the module's abbreviation; "/RAPC" without one.
std::string GetAssociatedApocryphaName(TNotePtr apocrypha);
// The module's "BookName.Lst"; empty lists without the file.
void LoadBookNameReplacments(TNoteType noteType, TNotePtr notePtr, TBookNameReplacements& replacements);
// While one lives, HyperTextVerses reads each module's "BookName.Lst" and the associated
// Apocrypha once rather than per paragraph: for a batch (an import) that changes neither.
class TBookNameListScope {
 public:
  TBookNameListScope();
  ~TBookNameListScope();
  TBookNameListScope(const TBookNameListScope&) = delete;
  TBookNameListScope& operator=(const TBookNameListScope&) = delete;
};
// The replacement of the first name equal to word, else word.
std::string BookNameReplacments(const std::string& word, const TBookNameReplacements& replacements);
