// The index packer of the Bible-version builder. The merger writes its indexes as plain
// arrays of 24-bit offsets and the text maker one 32-bit offset per verse; the packer turns
// each into blocks of one full 24-bit base and 32 differences, and front-codes the word list
// in groups of 32 words.
//
// Packed offset file: a header block (byte 0 = 1, byte 1 = the block size, the rest 0), then
// one data block per 32 entries: the 24-bit base (all 24 bits) and 32 differences of 8 bits
// (35-byte blocks), 12 bits in pairs (51) or 16 bits (67); differences after the last entry
// are 0. Input entries must not fall: a falling entry is a wrapped offset and fails the
// packing with a message instead of being written.
//
// Work files (ix*) are created exclusively in gSystemTools' working folder; the packed
// forms are written beside their targets in the destination (xrefndxs.opt, tokens.opt,
// xrefndx.new, textndx.big, textndx.opt), renamed over them on success and removed on any
// failure. Every step reports through SysLog.
#pragma once

#include <string>

class TDBControl;

// Repacks XrefNdx.Dat, XrefNdxs.Dat (when present) and Tokens.Dat of the destination: true
// when all three were repacked. Fails, with the message, when Xref.Dat or Tokens.Dat holds
// offsets beyond 24 bits. The header gives the case-sensitive flag.
bool OptXrefIndex(const TDBControl& header);
// Repacks TextNdx.Dat of the destination; true when it was repacked. A verse of 65536 bytes
// or more, or an offset of 16 MB or more, leaves it in its 4-byte form.
bool OptTextIndex();

// Packs the 24-bit offsets of input into output in the smallest width that holds every
// difference (8 bits only when allowed); true when one width succeeded.
bool OptIndex(bool allow8, const std::string& input, const std::string& output);
bool OptIndex08(const std::string& input, const std::string& output);
bool OptIndex12(const std::string& input, const std::string& output);
bool OptIndex16(const std::string& input, const std::string& output);

// Splits the merger's 7-byte XrefNdx.Dat records into ixa.dat (list offsets), ixb.dat
// (signed lengths) and ixc.dat (token offsets).
bool OptSplit();
// Front-codes Tokens.Dat into tokens.opt (destination) and writes the token index blocks to
// ixe.opt, from ixb.dat and the packed ixc.opt. Words that do not always begin with a
// capital are stored with a lower-case first letter unless caseSensitive. Every word that
// sorts below the one before it is reported (diagnostic only).
bool OptTokens(bool caseSensitive);
// Joins the token blocks of ixc.opt and the list-offset blocks of ixa.opt into xrefndx.new
// with the 13-byte word-index header.
bool OptJoin();
