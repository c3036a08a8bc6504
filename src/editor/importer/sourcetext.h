// A document to import, read as bytes and decoded by what it declares (a byte-order mark, an
// XML or meta declaration, else UTF-8 when it is valid UTF-8, else Windows-1252), then written
// in a version's code page. A character the code page lacks becomes a character reference,
// which the importer's entity table maps where it knows one (quotes, dashes, bullet, ellipsis).
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <string_view>

#include "foundation/basetypes.h"

namespace importer {

// Larger sources are refused before they are read.
inline constexpr std::uintmax_t kMaxSourceBytes = 64u << 20;
// Lines of each kind of character problem; the rest are counted in one line.
inline constexpr int kMaxCharacterReports = 1000;
// How far into the document a declaration is looked for.
inline constexpr std::size_t kDeclarationWindow = 4096;

struct TSourceText {
  TStringList Lines;     // in the target code page, split on CR LF or LF
  TStringList Problems;  // "Character not in code page ..." and "Invalid UTF-8 byte ..." lines
  // The references written for characters that neither the code page nor the importer's
  // entity table holds; each was reported above, so the importer's "Undefined MetaCode" line
  // for it says nothing new.
  std::set<std::string> Unmapped;
  std::string Encoding;  // what the bytes were read as ("UTF-8", "UTF-16LE", "windows-1252", a label)
};

enum class TLoadResult { Loaded, NotOpened, TooLarge, UnknownEncoding };

// Decodes the bytes for the code page; fileName names the source in problem lines. False, with
// failure set ("Unknown character encoding: <label> in <file> line <n>"), when the declared
// label names no encoding.
bool DecodeSourceText(std::string_view bytes, int codePage, const std::string& fileName, TSourceText& out,
                      std::string& failure);
// Reads the file (resolved case-insensitively) and decodes it; failure holds the unknown label's line.
TLoadResult LoadSourceText(const std::string& path, int codePage, TSourceText& out, std::string& failure);
// The code page text of the version is written in: its character set's, Windows-1252 for the
// default and symbol sets.
int VersionCodePage(TNotePtr version);

}  // namespace importer
