// The block compressor ("crush") and its expander.
//
// Two stages: a run-length stage (runs of 4..255 equal bytes become X 0x90 n, a 0x90 byte
// becomes 0x90 0x00) and an adaptive dictionary coder of the LZW family with codes 1..7935,
// a variable code width, two item forms chosen from the last 500 items, and recycling of the
// least recently used entries once the dictionary is full. Both directions are resumable: all
// state lives in a work record the caller owns, and nothing is allocated while coding.
//
// Departures from the historic coder, all invisible on streams where it worked:
//  - the code width is raised while the last code does not fit, wherever the limit is
//    recomputed (after the form choice and after each new entry), on both sides;
//  - recycling never picks the previous item or an entry on its prefix chain (that made a
//    cycle); when every visited entry is excluded the item makes no entry;
//  - the expander reports a code above the last one assigned, an unwind longer than its
//    stack, or a final piece that ends before the end mark as a corrupt stream, and never
//    writes past the output length it was given.
#pragma once

#include <cstdint>

inline constexpr int kCrushMaxCode = 7935;    // highest dictionary code; 0 is the end mark
inline constexpr int kCrushCodes = 7936;      // per-code table size (index 0 unused)
inline constexpr int kCrushHistory = 500;     // items in the form-choice history
inline constexpr int kCrushFormBHits = 375;   // codes among the last 500 items that select form B
inline constexpr int kCrushStackSize = 7936;  // longest string the expander unwinds
inline constexpr int kCrushChains = 4096;

// Results of crush and expandCrush.
inline constexpr int kCrushMore = 0;      // state saved; call again with more input or output room
inline constexpr int kCrushDone = 1;      // end mark written (crush) or met (expandCrush)
inline constexpr int kCrushCorrupt = -1;  // expander only: the stream is damaged

// ---- Run-length stage ----

struct TRleEncoder {
  std::uint8_t runByte;
  std::uint16_t runLength;  // 0 = no run pending
};
// Longest output of one push or flush.
inline constexpr int kRleMaxOutput = 5;
// Feeds one byte; writes the bytes that became final to out and answers their count.
int RleEncodePush(TRleEncoder& rle, std::uint8_t byte, std::uint8_t* out);
// Ends the input: writes the pending run.
int RleEncodeFlush(TRleEncoder& rle, std::uint8_t* out);

struct TRleDecoder {
  std::uint8_t last;     // the byte a run repeats
  std::uint8_t escape;   // a 0x90 was read, its count byte is next
  std::uint8_t pending;  // repeats of `last` still to write
};
// Decodes from in into out while both last; answers with the counts used. A run that does
// not fit is kept and finished by the next call.
void RleDecode(TRleDecoder& rle, const std::uint8_t* in, int inLength, int& inUsed, std::uint8_t* out,
               int outLength, int& outUsed);

// ---- Dictionary state shared by both sides ----

// An item is a code 1..7935 or a single byte b written as -b - 1.
struct TCrushDict {
  std::int32_t width;      // W: bits of a code (form A) or of a value (form B)
  std::int32_t limit;      // L: 2^W, less 256 in form B; the last code must stay below it
  std::int32_t lastCode;   // M: last code assigned
  std::int32_t recycle;    // R: where the next recycling visit starts
  std::int32_t hits;       // H: codes among the last 500 items
  std::int32_t historyAt;  // J
  std::uint8_t formB;      // 0 form A (flag bit + byte or code), 1 form B (one value)
  std::uint8_t history[kCrushHistory];
  std::uint8_t age[kCrushCodes];
  std::uint8_t suffix[kCrushCodes];
  std::uint8_t onChain[kCrushCodes];  // scratch: entries on the previous item's chain
  std::int16_t prefix[kCrushCodes];
};

// Hash chains the compressor keeps beside the dictionary to find (string, byte) pairs.
struct TCrushChains {
  std::uint16_t head[kCrushChains];
  std::uint16_t next[kCrushCodes];
};

void DictInit(TCrushDict& dict);
// The state change after every item but the first: history, form choice, new or recycled
// entry (prefix prev, suffix the item's first byte, age 2). chains is null on the expander
// side. Answers the entry that was made, 0 when none.
int DictAfterItem(TCrushDict& dict, int item, int prev, std::uint8_t firstByte, TCrushChains* chains);
// Step d alone: the entry the next item gets (raising the width as needed), 0 for none.
int DictChooseEntry(TCrushDict& dict, int prev);

// ---- Work records (caller-owned; both fit in the engine's 31,103-integer work area) ----

struct TCrushWork {
  TCrushDict dict;
  TCrushChains chains;
  TRleEncoder rle;
  std::uint8_t queue[8];  // run-length output not yet coded
  std::uint8_t queueHead, queueLength;
  std::uint8_t started;   // the first byte was written
  std::uint8_t hasCurrent;
  std::uint8_t rleFlushed;
  std::uint8_t finished;  // end mark written
  std::int32_t current;   // item being matched
  std::uint8_t currentFirst;
  std::int32_t previous;  // last item written
  std::uint32_t bits;     // pending output bits (fewer than 8 between calls)
  std::int32_t bitCount;
};

struct TExpandWork {
  TCrushDict dict;
  std::uint8_t stack[kCrushStackSize];
  std::int32_t stackTop;
  TRleDecoder rle;
  std::uint8_t started, finished, corrupt;
  std::int32_t previous;
  std::uint32_t bits;  // input bits read but not used
  std::int32_t bitCount;
};

static_assert(sizeof(TCrushWork) <= 31103 * 4, "compressor work record must fit the search work area");
static_assert(sizeof(TExpandWork) <= 31103 * 4, "expander work record must fit the search work area");

void initCrush(TCrushWork& work);
// Compresses source into dest. On return sourceLength holds the bytes consumed and
// destLength the bytes written; a partly filled last byte is not counted but kept and
// written again at the start of the next piece. It stops when the input runs out (without
// final), when fewer than 3 bytes of room remain before an item, or fewer than 4 before the
// end mark. Answers kCrushDone once the end mark is written (final set, input used up).
int crush(const std::uint8_t* source, int& sourceLength, std::uint8_t* dest, int& destLength, TCrushWork& work,
          bool final);

void initExpandCrush(TExpandWork& work);
// Expands source into dest with the same length conventions; it stops when the input or the
// room runs out and continues where it left off. kCrushDone at the end mark (the rest of the
// input is ignored); kCrushCorrupt for a damaged stream, also when final is set and the input
// ends before the end mark.
int expandCrush(const std::uint8_t* source, int& sourceLength, std::uint8_t* dest, int& destLength,
                TExpandWork& work, bool final);
