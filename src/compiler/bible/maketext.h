// The text maker, last pass of the Bible-version builder: reads the sources a third time with
// the tokeniser's line preparation and token splitting and writes every verse as a stream of
// items into Text.Dat (one 32-bit start offset per verse and the final length in TextNdx.Dat);
// before the text it completes the token cache table TextOpt.Dat.
//
// Items by size class (header flags of the merger): small (neither flag) one byte for the
// values below 128 (footnote marker 0, case bytes 1 and 2, variant separator 4, hot codes
// 5..127) and two bytes for a token number n (0x80 + low 7 bits, then n >> 7, n < 32768);
// large (LargeDataBase) the same with three-byte tokens (0x80 + low 7 bits, then n >> 7 as a
// u16); medium (HugeDataBase) every item one u16.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "foundation/basetypes.h"
#include "platform/files.h"

namespace compiler {
class TBookRun;
}

namespace TextMaker {

// A destination file written through a buffer into a temporary file beside its target, which
// it replaces by rename at Commit; without Commit the temporary file goes.
class TOutFile {
 public:
  bool Create(const std::string& target);
  bool Put(const void* data, std::size_t size);
  bool Commit();
  void Abort();

 private:
  bool Flush();
  plat::AtomicWriter writer_;
  std::string buffer_;
  bool failed_ = false;
};

// One word of the compile data set's word list, as the word reader reports it.
struct TWordEntry {
  TInt Token = 0;                  // record index + 257
  bool AlwaysCapitalised = false;  // the reader's length is positive
};

// The word list of the compile data set decoded once through ReadFil: text (CurrentWord) to
// its entry; the first record of a text wins, the separator (empty text) is left out. The
// header's hot tokens join the same table with HotList's answer for each, so the books look
// a token up once; the header's facts and character tables are taken for the pass too.
void LoadWordList();
// Find's exact hit: the token number and sign of the word; false when the list lacks it.
bool FindWord(const std::string& word, TWordEntry& entry);
// Forgets the word list and the pass state (tests).
void ResetTextMaker();

// Item kinds of WriteToken.
inline constexpr int kPiece = 1, kWord = 2, kStrongs = 3;

// One book's items: its Text.Dat bytes and the start of each verse in them, both counted
// from the book's own start. The items are counted in run.
struct TBookText {
  std::string text;
  std::vector<std::int64_t> verses;
  bool stop = false;  // a class failure ends the book
  compiler::TBookRun* run = nullptr;
};

// Writes the items of one source file (bookIndex resolves verse keys); false when the file
// failed. indexFile gets the Text.Dat offset of every verse key or note header met.
bool TokenizeBook(std::int64_t& offset, const std::string& file, TInt bookIndex, TOutFile& indexFile,
                  TOutFile& textFile);
// The same into the book's own items, for a run of its own (on any thread).
bool TokenizeBookInto(const std::string& file, TInt bookIndex, compiler::TBookRun& run, TBookText& out);
// Appends a book's items to Text.Dat and its verse offsets, moved by offset (the length of
// Text.Dat so far, which grows by the book), to TextNdx.Dat; false (logged) when a write failed.
bool WriteBook(const TBookText& book, std::int64_t& offset, TOutFile& indexFile, TOutFile& textFile);
// One token: a punctuation piece or word as its hot code or token number after its case byte,
// a Strong's number (text of digits) as the number plus the Strong's base. classes are the
// character classes of the token's source form. False when it could not be written.
bool WriteToken(const std::string& token, int kind, std::uint8_t classes, TInt verse, TBookText& out);
// A one-value item (marker, case byte, variant separator, hot code).
bool WriteByte(int value, TBookText& out);
// A token-number item in the coding of the size class; false (logged) when it does not fit.
bool WriteWord(TInt value, TBookText& out);

}  // namespace TextMaker

// True when the text and its index were written.
bool MakeText();
// Makes the destination's XrefNdx.Dat, Tokens.Dat and Xref.Dat readable through the compile
// data set (the packed form, or the merger's 7-byte form) and takes the word-index geometry
// from the XrefNdx.Dat header; the cache table's count is negated meanwhile. False (logged)
// when a file cannot be opened or the header is refused.
bool MakeInit();
// Makes the cache count positive again, gives every entry 128..count its token number, sorts
// the entries by it and rewrites TextOpt.Dat; false (logged) when an entry's token is missing,
// the numbers do not rise strictly or the file cannot be written.
bool DoCache();
// The case byte a token needs before it: none for a source form without a capital; for an
// always-capitalised token none when the form holds a small letter or is one character, else 2;
// for others 1 when the form also holds a small letter, else 2.
bool DoCase(bool alwaysCapitalised, std::uint8_t classes, const std::string& token, TextMaker::TBookText& out);
