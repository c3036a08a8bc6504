// The merger: the second pass of a Bible-version build. It reads the eleven sorted work files
// together in one ascending sequence of tokens and writes the module's word index: Tokens.Dat,
// Xref.Dat, the 7-byte XrefNdx.Dat records, XrefNdxs.Dat (Strong's modules) into the
// destination, the hot-token candidates Hotokens.Txt into the work folder, and decides the
// size class of the header.
//
// Token numbers: each distinct punctuation piece and word gets the next XrefNdx.Dat record
// (its position is the token number); after the last word one separator record (length 0)
// follows. Strong's numbers get no record; their lists are found through XrefNdxs.Dat.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/versions/dbcontrol.h"
#include "foundation/basetypes.h"

namespace plat {
class AtomicWriter;
}

// Record kinds of the sort work files; the end key sorts after every real token.
inline constexpr std::uint8_t kMergePunctuation = 1, kMergeWord = 2, kMergeStrongs = 3, kMergeEndKind = 4;

// Limits of one verse list: the reader takes a list of at most 31,102 verses whose length
// is a signed 16-bit quantity.
inline constexpr TInt kMergeMaxListBytes = 32767;
inline constexpr TInt kMergeMaxListVerses = 31102;
// XrefNdxs.Dat has an entry for every number up to at least this one, then a closing entry.
inline constexpr TInt kMergeStrongsEntries = 8850;
inline constexpr TInt kMergeLastStrongs = 8853;
// A module needs more tokens than this to compile.
inline constexpr TInt kMergeTooSmall = 253;
// Offsets in the index files are 24-bit.
inline constexpr std::int64_t kMergeLargestOffset = 0xFFFFFF;

// One record of a sort work file: kind, token (file 11: trailing blanks removed), verse
// number and flag byte (bit 1: the word began with a capital letter).
struct TMergeRecord {
  std::uint8_t Kind = kMergeEndKind;
  std::string Token;
  TInt Verse = 0;
  std::uint8_t Flag = 0;
};

// One output file of the merge, written through a buffer. A destination file goes to a
// temporary file and replaces its target by rename on Commit; a work file is created new
// (O_EXCL, no symlink followed) and removed by Abort.
class TMergeFile {
 public:
  TMergeFile();
  ~TMergeFile();
  TMergeFile(const TMergeFile&) = delete;
  TMergeFile& operator=(const TMergeFile&) = delete;

  bool OpenTarget(const std::string& path);
  bool OpenWork(const std::string& path);
  bool Write(const void* data, std::size_t size);
  bool Write(const std::string& bytes) { return Write(bytes.data(), bytes.size()); }
  bool WriteU24(std::int64_t value);
  // Bytes written so far.
  std::int64_t Offset() const { return offset_; }
  bool Failed() const { return failed_; }
  bool IsOpen() const { return open_; }
  // Writes out what the buffer holds; false when a write failed.
  bool Complete();
  // Flushes and puts the file in place; false (and nothing replaced) when a write failed.
  bool Commit();
  void Abort();
  const std::string& Path() const { return path_; }

 private:
  bool Flush();
  std::unique_ptr<plat::AtomicWriter> target_;
  int fd_ = -1;
  bool open_ = false, failed_ = false;
  std::string buffer_, path_;
  std::int64_t offset_ = 0;
};

// The five output files and what the writers keep between tokens.
struct TMergeOutput {
  TMergeFile Tokens, Xref, XrefNdx, XrefNdxs, HotTokens;
  TInt TotalVerses = 0;          // the module's verses: selects the full form of a verse
  TInt LastStrongsEntry = 0;     // XrefNdxs.Dat holds the entries 1..LastStrongsEntry
  bool OffsetOverflow = false;   // an offset passed 24 bits (logged)
};

// One merged token.
struct TMergeToken {
  std::uint8_t Kind = 0;
  std::string Text;
  TVerseListArray Verses{0};   // [0] count, then the distinct verses, ascending
  bool AllCapitals = true;     // every occurrence of the word began with a capital letter
  TInt Occurrences = 0;        // records of the token
};

// The merge pass on the work files of gSystemTools' run for the header being compiled; true
// when every token was merged and the module is large enough. Sets the size class.
bool Merge(TDBControl& header);

// Reads the next record of sort file n (1 to 11) into slot n; the end key at the end of the file.
void LoadNextRecord(int fileNumber, int slot);
// The slot with the smallest key (kind, then token as bytes; ties to the lower file) gives
// its record; its slot is refilled. Kind kMergeEndKind when every file is done.
TMergeRecord GetNextRecord();

// The verse list (element 0 the count) in its packed form, appended to bytes: the first verse
// and every verse more than 127 after the one before in full form (0x80 plus the low seven
// bits, then the rest as one byte, or as a u16 when the module has 32768 verses or more), the
// others as the one-byte difference. A verse above totalVerses is shown on the status line and
// left out (the reader refuses a list that holds one). Answers the byte length.
TInt CompressList(const TVerseListArray& verses, TInt totalVerses, std::string& bytes);

// Writes one token: punctuation its text and index record; a word its text, its list and its
// index record; a Strong's number its list and the XrefNdxs.Dat entries up to its number.
// Punctuation and words also go to WriteHotToken. False when a write failed or an offset
// passed 24 bits.
bool WriteXrefIndex(const TMergeToken& token, TMergeOutput& out);
// The separator record after the last word.
bool WriteSeparator(TMergeOutput& out);
// The Hotokens.Txt record of a token of 1 to 9 characters: six hexadecimal digits of 1048576
// less the occurrences, the text blank-filled to 15 characters, then "*" for a word always
// written with a capital letter, else a blank.
bool WriteHotToken(const std::string& token, TInt occurrences, bool allCapitals, TMergeFile& file);

// The size class after the merge, for tokens written (Strong's numbers included) and the
// Strong's numbers among them; logs the class line. False, with "Merge - Strongs Base
// overlaps token numbers", when Strong's numbers would not lie above every word token or
// would not fit the class.
bool SetSizeClass(TDBControl& header, TInt tokens, TInt strongs);

// Closes what a merge left open and clears the unit's state (tests).
void ResetMerge();
