#include "engine/codecs/crushfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/codecs/crush.h"
#include "platform/files.h"

namespace {

using plat::ReadFully;
using Fd = plat::UniqueFd;

// Expands the records of a crushed file into sink; false for a read error, a damaged stream
// or a sink that refuses.
bool ExpandRecords(int fd, const std::function<bool(const std::uint8_t*, int)>& sink) {
  auto work = std::make_unique<TExpandWork>();
  initExpandCrush(*work);
  std::vector<std::uint8_t> record(65535), out(65536);
  bool any = false;
  for (;;) {
    std::uint8_t lengthBytes[2];
    const long got = ReadFully(fd, lengthBytes, 2);
    if (got < 0 || got == 1) return false;
    const bool last = got == 0;
    int length = 0;
    if (!last) {
      length = lengthBytes[0] | (lengthBytes[1] << 8);
      if (ReadFully(fd, record.data(), length) != length) return false;
      any = true;
    } else if (!any) {
      return true;  // an empty file stands for an empty source
    }
    int at = 0;
    for (;;) {
      int n = length - at, room = static_cast<int>(out.size());
      const int r = expandCrush(record.data() + at, n, out.data(), room, *work, last);
      at += n;
      if (room > 0 && !sink(out.data(), room)) return false;
      if (r == kCrushCorrupt) return false;
      if (r == kCrushDone) return true;
      if (at == length && room == 0) break;  // this record is used up
    }
    if (last) return false;
  }
}

std::timespec ModificationTime(const struct stat& st) { return st.st_mtim; }

}  // namespace

bool CrushFile(const std::string& source, const std::string& target) {
  Fd in(::open(source.c_str(), O_RDONLY | O_CLOEXEC));
  struct stat st {};
  if (in.fd < 0 || ::fstat(in.fd, &st) != 0 || !S_ISREG(st.st_mode)) return false;

  plat::AtomicWriter writer;
  if (!writer.Open(target)) return false;
  auto work = std::make_unique<TCrushWork>();
  initCrush(*work);
  std::vector<std::uint8_t> block(kCrushFileBlock), packed(kCrushFileBuffer);
  const long long size = st.st_size;
  long long offset = 0;
  while (offset < size) {
    const long want = static_cast<long>(std::min<long long>(kCrushFileBlock, size - offset));
    if (ReadFully(in.fd, block.data(), want) != want) return false;  // writer's destructor drops the temp
    offset += want;
    int consumed = static_cast<int>(want), written = kCrushFileBuffer;
    const bool final = offset == size;
    const int r = crush(block.data(), consumed, packed.data(), written, *work, final);
    if (consumed != want || (final && r != kCrushDone)) return false;  // the buffer filled up
    const std::uint8_t lengthBytes[2] = {static_cast<std::uint8_t>(written),
                                         static_cast<std::uint8_t>(written >> 8)};
    if (!writer.Write(lengthBytes, 2) || !writer.Write(packed.data(), written)) return false;
  }

  // Verify: the temp file must expand to exactly the source.
  {
    Fd check(::open(writer.tempPath().c_str(), O_RDONLY | O_CLOEXEC));
    if (check.fd < 0 || ::lseek(in.fd, 0, SEEK_SET) != 0) return false;
    long long compared = 0;
    std::vector<std::uint8_t> original(65536);
    const bool same = ExpandRecords(check.fd, [&](const std::uint8_t* data, int n) {
      if (ReadFully(in.fd, original.data(), n) != n) return false;
      compared += n;
      return std::equal(data, data + n, original.begin());
    });
    if (!same || compared != size) return false;
  }

  if (!writer.SetModificationTime(ModificationTime(st)) || !writer.Commit()) return false;
  return ::unlink(source.c_str()) == 0;
}

bool ExpandCrushedFile(const std::string& source, const std::string& target) {
  Fd in(::open(source.c_str(), O_RDONLY | O_CLOEXEC));
  if (in.fd < 0) return false;
  plat::AtomicWriter writer;
  if (!writer.Open(target)) return false;
  if (!ExpandRecords(in.fd, [&](const std::uint8_t* data, int n) { return writer.Write(data, n); })) return false;
  return writer.Commit();
}

bool ExpandCrushedBytes(const std::string& source, std::string& bytes, std::size_t maxBytes) {
  bytes.clear();
  Fd in(::open(source.c_str(), O_RDONLY | O_CLOEXEC));
  if (in.fd < 0) return false;
  const bool ok = ExpandRecords(in.fd, [&](const std::uint8_t* data, int n) {
    if (bytes.size() + static_cast<std::size_t>(n) > maxBytes) return false;
    bytes.append(reinterpret_cast<const char*>(data), static_cast<std::size_t>(n));
    return true;
  });
  if (!ok) bytes.clear();
  return ok;
}

bool CompressImages(const std::string& folder, TCrushLog& log) {
  log.Log("Compress Images Starting", false);
  const std::string base = folder.empty() || folder.back() == '/' ? folder : folder + "/";
  for (const plat::DirEntry& entry : plat::ListFolder(base, "*.BMP")) {
    if (entry.isDir) continue;
    const std::string path = base + entry.name;
    const size_t dot = entry.name.rfind('.');
    const std::string target = base + entry.name.substr(0, dot) + ".VRN";
    log.Status("Crushing " + path);
    if (!CrushFile(path, target)) {
      log.Log("Conversion failed for " + path, true);
      return false;
    }
  }
  log.Log("Compress Images Finished", false);
  return true;
}
