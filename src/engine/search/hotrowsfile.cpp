#include "engine/search/hotrowsfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace hotrows {

std::string gFolder;

namespace {

constexpr char kMagic[8] = {'V', 'R', 'N', 'H', 'R', 'O', 'W', '1'};
constexpr std::size_t kMaxFolder = 4096;

void Put(std::string& out, std::uint64_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out += static_cast<char>(v >> (8 * i) & 0xFF);
}

std::uint64_t Get(const unsigned char* p, int bytes) {
  std::uint64_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = v << 8 | p[i];
  return v;
}

// A checksum of the bytes, eight at a time (the file is mostly rows of 64-bit words).
std::uint64_t Checksum(std::string_view bytes) {
  std::uint64_t h = 0x9E3779B97F4A7C15ull ^ bytes.size();
  std::size_t i = 0;
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  auto mix = [&h](std::uint64_t w) {
    w *= 0xFF51AFD7ED558CCDull;
    w ^= w >> 33;
    h = (h ^ w) * 0xC4CEB9FE1A85EC53ull;
    h ^= h >> 29;
  };
  for (; i + 8 <= bytes.size(); i += 8) {
    std::uint64_t w;
    std::memcpy(&w, p + i, 8);
    mix(w);
  }
  if (i < bytes.size()) mix(Get(p + i, static_cast<int>(bytes.size() - i)) | 1ull << 63);
  return h;
}

// The header's size: magic, folder, the files' stamps, key, verses, row, word flag, count.
std::size_t HeaderSize(std::size_t folder) { return 8 + 4 + folder + kStampFiles * 16 + 4 + 4 + 4 + 1 + 2; }

std::string Hex(std::uint64_t v) {
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(v));
  return text;
}

bool MakeFolder(const std::string& folder) {
  for (std::size_t at = 1; at < folder.size(); ++at) {
    if (folder[at] != '/') continue;
    const std::string part = folder.substr(0, at);
    if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
  }
  struct stat st;
  return ::stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

std::string Encode(const TStamp& stamp, const TRows& rows) {
  const bool word = !rows.word.empty();
  std::string out(kMagic, sizeof kMagic);
  Put(out, stamp.folder.size(), 4);
  out += stamp.folder;
  for (std::size_t f = 0; f < kStampFiles; ++f) {
    Put(out, static_cast<std::uint64_t>(stamp.size[f]), 8);
    Put(out, static_cast<std::uint64_t>(stamp.changed[f]), 8);
  }
  Put(out, static_cast<std::uint32_t>(stamp.key), 4);
  Put(out, static_cast<std::uint32_t>(stamp.verses), 4);
  Put(out, rows.row, 4);
  Put(out, word ? 1 : 0, 1);
  std::vector<std::size_t> used;
  for (std::size_t t = 0; t < kTokens; ++t) {
    bool any = false;
    for (std::size_t k = 0; k < rows.row && !any; ++k) any = rows.any[t * rows.row + k] != 0 || (word && rows.word[t * rows.row + k] != 0);
    if (any) used.push_back(t);
  }
  Put(out, used.size(), 2);
  for (std::size_t t : used) {
    Put(out, t, 1);
    for (std::size_t k = 0; k < rows.row; ++k) Put(out, rows.any[t * rows.row + k], 8);
    if (word)
      for (std::size_t k = 0; k < rows.row; ++k) Put(out, rows.word[t * rows.row + k], 8);
  }
  Put(out, Checksum(out), 8);
  return out;
}

namespace {

bool StampInBounds(const TStamp& stamp) {
  return stamp.folder.size() <= kMaxFolder && stamp.verses >= 0 && stamp.verses <= kMaxVerses;
}
std::size_t RowOf(const TStamp& stamp) { return static_cast<std::size_t>(stamp.verses) / 64 + 1; }
bool WordRowsOf(const TStamp& stamp) { return (stamp.key & 1) != 0; }

// The checks of the whole file: its size, each field of its header against the stamp (of
// bounded size and verse count), its checksum; count is then its number of rows.
bool CheckFile(std::string_view bytes, const TStamp& stamp, std::uint64_t& count) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  const std::size_t head = HeaderSize(stamp.folder.size());
  if (bytes.size() < head + 8 || std::memcmp(p, kMagic, sizeof kMagic) != 0) return false;
  if (Get(p + 8, 4) != stamp.folder.size() || bytes.substr(12, stamp.folder.size()) != stamp.folder) return false;
  const unsigned char* at = p + 12 + stamp.folder.size();
  for (std::size_t f = 0; f < kStampFiles; ++f, at += 16)
    if (static_cast<std::int64_t>(Get(at, 8)) != stamp.size[f] || static_cast<std::int64_t>(Get(at + 8, 8)) != stamp.changed[f])
      return false;
  const std::size_t row = RowOf(stamp);
  if (static_cast<std::int32_t>(Get(at, 4)) != stamp.key || static_cast<std::int32_t>(Get(at + 4, 4)) != stamp.verses ||
      Get(at + 8, 4) != row)
    return false;
  const std::uint64_t word = Get(at + 12, 1);
  count = Get(at + 13, 2);
  // Word rows exactly when the decoding shows Strong's numbers (bit 0 of the key).
  if (word != static_cast<std::uint64_t>(WordRowsOf(stamp)) || count > kTokens) return false;
  const std::size_t each = 1 + row * 8 * (1 + word);
  if (bytes.size() != head + count * each + 8) return false;
  return Get(p + bytes.size() - 8, 8) == Checksum(bytes.substr(0, bytes.size() - 8));
}

// The rows of a checked file into any and word (kTokens * row words each, zero; word only
// with word rows); false when a row breaks the rules.
bool CopyRows(std::string_view bytes, const TStamp& stamp, std::uint64_t count, std::uint64_t* any, std::uint64_t* word) {
  const std::size_t row = RowOf(stamp);
  const bool words = WordRowsOf(stamp);
  // Bits past the last verse are set in no row that was made.
  const std::uint64_t past = ~((std::uint64_t{2} << (stamp.verses % 64)) - 1);
  const unsigned char* at = reinterpret_cast<const unsigned char*>(bytes.data()) + HeaderSize(stamp.folder.size());
  std::int64_t previous = -1;
  for (std::uint64_t n = 0; n < count; ++n) {
    const std::int64_t t = at[0];
    if (t <= previous || t >= static_cast<std::int64_t>(kTokens)) return false;
    previous = t;
    ++at;
    for (int part = 0; part <= static_cast<int>(words); ++part) {
      std::uint64_t* into = (part == 0 ? any : word) + static_cast<std::size_t>(t) * row;
      std::memcpy(into, at, row * 8);  // little-endian, as written
      at += row * 8;
      if ((into[row - 1] & past) != 0) return false;
    }
  }
  return true;
}

}  // namespace

bool Decode(std::string_view bytes, const TStamp& stamp, TRows& rows) {
  std::uint64_t count = 0;
  if (!StampInBounds(stamp) || !CheckFile(bytes, stamp, count)) return false;
  TRows got;
  got.row = RowOf(stamp);
  got.any.assign(kTokens * got.row, 0);
  if (WordRowsOf(stamp)) got.word.assign(kTokens * got.row, 0);
  if (!CopyRows(bytes, stamp, count, got.any.data(), got.word.data())) return false;
  rows = std::move(got);
  return true;
}

std::string PathOf(const TStamp& stamp) {
  std::uint64_t h = 0xCBF29CE484222325ull;
  for (unsigned char c : stamp.folder) h = (h ^ c) * 0x100000001B3ull;
  return gFolder + Hex(h) + "-" + Hex(static_cast<std::uint32_t>(stamp.key)).substr(8) + ".rows";
}

bool Load(const TStamp& stamp, TRows& rows) {
  if (gFolder.empty() || !StampInBounds(stamp)) return false;
  const int fd = ::open(PathOf(stamp).c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return false;
  struct stat st;
  const std::size_t row = RowOf(stamp), cells = kTokens * row;
  const std::size_t limit = HeaderSize(stamp.folder.size()) + kTokens * (1 + 16 * row) + 8;
  bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0 && static_cast<std::uint64_t>(st.st_size) <= limit;
  // The file is read behind the rows it fills, in the same storage: its bytes are touched
  // once, and the rows need no buffer of their own.
  TRows got;
  got.row = row;
  const std::size_t size = ok ? static_cast<std::size_t>(st.st_size) : 0;
  if (ok) {
    got.any.assign(cells + (size + 7) / 8, 0);
    char* file = reinterpret_cast<char*>(got.any.data() + cells);
    std::size_t read = 0;
    while (read < size) {
      const ssize_t n = ::pread(fd, file + read, size - read, static_cast<off_t>(read));
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      read += static_cast<std::size_t>(n);
    }
    ok = read == size;
  }
  ::close(fd);
  if (!ok) return false;
  const std::string_view bytes(reinterpret_cast<const char*>(got.any.data() + cells), size);
  std::uint64_t count = 0;
  if (!CheckFile(bytes, stamp, count)) return false;
  if (WordRowsOf(stamp)) got.word.assign(cells, 0);
  if (!CopyRows(bytes, stamp, count, got.any.data(), got.word.data())) return false;
  got.any.resize(cells);  // the file's bytes go; the storage stays the rows'
  rows = std::move(got);
  return true;
}

void Save(const TStamp& stamp, const TRows& rows) {
  if (gFolder.empty() || !MakeFolder(gFolder)) return;
  const std::string path = PathOf(stamp);
  std::string temp = path + ".XXXXXX";
  const int fd = ::mkstemp(temp.data());
  if (fd < 0) return;
  const std::string bytes = Encode(stamp, rows);
  std::size_t put = 0;
  while (put < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + put, bytes.size() - put);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    put += static_cast<std::size_t>(n);
  }
  const bool ok = ::close(fd) == 0 && put == bytes.size();
  if (!ok || ::rename(temp.c_str(), path.c_str()) != 0) ::unlink(temp.c_str());
}

}  // namespace hotrows
