#include "foundation/system/ttfname.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <vector>

#include "platform/files.h"

namespace {

// Longest name text read, in bytes; a full font name is far shorter.
constexpr std::uint32_t kMaxNameBytes = 1024;
// Most table records and name records looked at.
constexpr std::uint32_t kMaxTables = 1024;
constexpr std::uint32_t kMaxNameRecords = 8192;

// Reads n bytes at an offset; false when they do not all lie inside the file.
using ReadAt = std::function<bool(std::uint64_t offset, void* buffer, std::size_t n)>;

std::uint16_t Be16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] << 8 | p[1]); }
std::uint32_t Be32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) << 24 | static_cast<std::uint32_t>(p[1]) << 16 |
         static_cast<std::uint32_t>(p[2]) << 8 | p[3];
}

void AppendUtf8(std::string& out, std::uint32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | cp >> 6);
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | cp >> 12);
    out += static_cast<char>(0x80 | (cp >> 6 & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | cp >> 18);
    out += static_cast<char>(0x80 | (cp >> 12 & 0x3F));
    out += static_cast<char>(0x80 | (cp >> 6 & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// Little-endian UTF-16 units up to a zero unit, at most maxChars characters, to the
// program's code page.
std::string WideToCodePage(const std::uint16_t* units, std::size_t count, std::size_t maxChars) {
  std::string utf8;
  std::size_t chars = 0;
  for (std::size_t i = 0; i < count && chars < maxChars; ++i, ++chars) {
    std::uint32_t u = units[i];
    if (u == 0) break;
    if (u >= 0xD800 && u <= 0xDBFF && i + 1 < count && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF) {
      u = 0x10000 + ((u - 0xD800) << 10) + (units[i + 1] - 0xDC00);
      ++i;
    } else if (u >= 0xD800 && u <= 0xDFFF) {
      u = '?';
    }
    AppendUtf8(utf8, u);
  }
  return plat::Utf8ToCodePageForDisplay(utf8, 1252);
}

std::string ReadName(const ReadAt& read) {
  std::uint8_t head[12];
  if (!read(0, head, sizeof head)) return {};
  const std::uint32_t tables = std::min<std::uint32_t>(Be16(head + 4), kMaxTables);
  std::uint64_t nameTable = 0;
  bool found = false;
  for (std::uint32_t t = 0; t < tables && !found; ++t) {
    std::uint8_t rec[16];
    if (!read(12 + 16ull * t, rec, sizeof rec)) return {};
    if (std::memcmp(rec, "name", 4) == 0) {
      nameTable = Be32(rec + 8);
      found = true;
    }
  }
  if (!found) return {};
  std::uint8_t naming[6];
  if (!read(nameTable, naming, sizeof naming)) return {};
  const std::uint32_t count = std::min<std::uint32_t>(Be16(naming + 2), kMaxNameRecords);
  const std::uint64_t storage = nameTable + Be16(naming + 4);
  for (std::uint32_t r = 0; r < count; ++r) {
    std::uint8_t rec[12];
    if (!read(nameTable + 6 + 12ull * r, rec, sizeof rec)) return {};
    const std::uint16_t platform = Be16(rec), language = Be16(rec + 4), nameId = Be16(rec + 6);
    if (platform != 3 || language != 0x0409 || nameId != 4) continue;
    const std::uint32_t length = Be16(rec + 8);
    if (length > kMaxNameBytes) return {};
    std::vector<std::uint16_t> units(length / 2 + 1, 0);
    if (length > 0 && !read(storage + Be16(rec + 10), units.data(), length)) return {};
    Wide2String(units.data(), (length / 2) * 2);
    // The units are now in the machine's order only on a little-endian machine; read them
    // as little-endian bytes so the result does not depend on it.
    std::vector<std::uint16_t> le(length / 2);
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(units.data());
    for (std::size_t i = 0; i < le.size(); ++i)
      le[i] = static_cast<std::uint16_t>(bytes[2 * i] | bytes[2 * i + 1] << 8);
    return WideToCodePage(le.data(), le.size(), length / 2);
  }
  return {};
}

}  // namespace

std::uint32_t Reverse(std::uint32_t value) {
  return (value & 0xFF) << 24 | (value & 0xFF00) << 8 | (value >> 8 & 0xFF00) | value >> 24;
}

std::uint16_t ReverseWord(std::uint16_t value) { return static_cast<std::uint16_t>(value << 8 | value >> 8); }

void Wide2String(void* buffer, std::size_t byteCount) {
  auto* p = static_cast<std::uint8_t*>(buffer);
  for (std::size_t i = 0; i + 1 < byteCount; i += 2) std::swap(p[i], p[i + 1]);
}

std::string GetTTFNameFromBytes(const std::uint8_t* data, std::size_t size) {
  try {
    return ReadName([&](std::uint64_t offset, void* buffer, std::size_t n) {
      if (offset > size || n > size - offset) return false;
      std::memcpy(buffer, data + offset, n);
      return true;
    });
  } catch (...) {
    return {};
  }
}

std::string GetTTFName(const std::string& path) {
  const std::string native = plat::ResolvePath(path);
  if (native.empty()) return {};
  const int fd = ::open(native.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return {};
  struct stat st;
  std::string name;
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
    const std::uint64_t size = static_cast<std::uint64_t>(st.st_size);
    try {
      name = ReadName([&](std::uint64_t offset, void* buffer, std::size_t n) {
        if (offset > size || n > size - offset) return false;
        return ::pread(fd, buffer, n, static_cast<off_t>(offset)) == static_cast<ssize_t>(n);
      });
    } catch (...) {
      name.clear();
    }
  }
  ::close(fd);
  return name;
}
