// The compressed install files of the distribution ("Vrn.Ex_", the manuals "??????.PD_"): the
// SZDD format of the Windows LZ expansion. A file that does not begin with its magic is taken
// as it is, so the one copy routine serves compressed and plain files alike.
//
// Layout: "SZDD" 88 F0 27 33, the mode byte 'A', the last character of the original name, the
// expanded length (u32, little-endian), then LZSS: a flag byte whose bits, lowest first, each
// announce a literal byte (1) or a two-byte match (0): position = b0 | (b1 & 0xF0) << 4,
// length = (b1 & 0x0F) + 3, in a 4096-byte window that starts as blanks with the write
// position at 4080.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace plat {

inline constexpr std::size_t kSzddHeaderSize = 14;
inline constexpr std::uint32_t kSzddMaxLength = 0x7FFFFFFF;

// True when the bytes begin with the SZDD magic.
bool IsSzdd(const std::uint8_t* data, std::size_t size);

enum class SzddStatus {
  Ok,
  NotSzdd,      // no magic: a plain file
  BadHeader,    // magic, but a mode other than 'A', a short header or a length above the bound
  ShortStream,  // the data ended before the header's length was produced
  OutputFailed  // the sink refused bytes
};

// Expands an SZDD stream read through `read` (which fills up to n bytes and answers how many,
// 0 at the end, -1 on an error) into `sink`, producing exactly the header's length and never
// more: bytes after it are ignored. `maxLength` bounds the header's length.
SzddStatus SzddExpand(const std::function<long long(std::uint8_t*, std::size_t)>& read,
                      const std::function<bool(const std::uint8_t*, std::size_t)>& sink,
                      std::uint32_t maxLength = kSzddMaxLength);
// The same over a buffer; `out` holds what was produced.
SzddStatus SzddExpandBuffer(const std::uint8_t* data, std::size_t size, std::string& out,
                            std::uint32_t maxLength = kSzddMaxLength);

// Copies source to target, expanding an SZDD source (a plain source is copied as it is). The
// target is written beside itself and swapped in only when whole, so a damaged or short stream
// leaves no target (and an old one as it was). `mode` is the new file's permission bits; -1
// takes the source's. The answer says which side failed.
enum class CopyStatus { Ok, SourceFailed, TargetFailed, CopyFailed };
CopyStatus ExpandingCopy(const std::string& source, const std::string& target, int mode = -1);

}  // namespace plat
