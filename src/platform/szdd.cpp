#include "platform/szdd.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cstring>
#include <vector>

#include "platform/files.h"

namespace plat {

namespace {

constexpr std::uint8_t kMagic[8] = {'S', 'Z', 'D', 'D', 0x88, 0xF0, 0x27, 0x33};
constexpr std::size_t kWindow = 4096;
constexpr std::size_t kStart = kWindow - 16;
constexpr std::size_t kBlock = 64 * 1024;

// Reads whole blocks through the caller's read function and hands out bytes one at a time.
class ByteSource {
 public:
  explicit ByteSource(const std::function<long long(std::uint8_t*, std::size_t)>& read) : read_(read) {}
  // False at the end of the data or on a read error (failed() tells them apart).
  bool Next(std::uint8_t& b) {
    if (pos_ == end_) {
      if (done_) return false;
      const long long n = read_(buffer_.data(), buffer_.size());
      if (n <= 0) {
        done_ = true;
        failed_ = n < 0;
        return false;
      }
      pos_ = 0;
      end_ = static_cast<std::size_t>(n);
    }
    b = buffer_[pos_++];
    return true;
  }
  bool failed() const { return failed_; }

 private:
  const std::function<long long(std::uint8_t*, std::size_t)>& read_;
  std::vector<std::uint8_t> buffer_ = std::vector<std::uint8_t>(kBlock);
  std::size_t pos_ = 0, end_ = 0;
  bool done_ = false, failed_ = false;
};

// Collects output and hands it to the sink in blocks.
class ByteSink {
 public:
  explicit ByteSink(const std::function<bool(const std::uint8_t*, std::size_t)>& sink) : sink_(sink) {}
  bool Put(std::uint8_t b) {
    buffer_.push_back(b);
    return buffer_.size() < kBlock || Flush();
  }
  bool Flush() {
    if (buffer_.empty()) return true;
    const bool ok = sink_(buffer_.data(), buffer_.size());
    buffer_.clear();
    return ok;
  }

 private:
  const std::function<bool(const std::uint8_t*, std::size_t)>& sink_;
  std::vector<std::uint8_t> buffer_;
};

}  // namespace

bool IsSzdd(const std::uint8_t* data, std::size_t size) {
  return size >= sizeof kMagic && std::memcmp(data, kMagic, sizeof kMagic) == 0;
}

SzddStatus SzddExpand(const std::function<long long(std::uint8_t*, std::size_t)>& read,
                      const std::function<bool(const std::uint8_t*, std::size_t)>& sink, std::uint32_t maxLength) {
  ByteSource in(read);
  std::uint8_t header[kSzddHeaderSize];
  std::size_t got = 0;
  while (got < kSzddHeaderSize && in.Next(header[got])) ++got;
  if (in.failed()) return SzddStatus::ShortStream;
  if (!IsSzdd(header, got)) return SzddStatus::NotSzdd;
  if (got < kSzddHeaderSize || header[8] != 'A') return SzddStatus::BadHeader;
  const std::uint32_t length = static_cast<std::uint32_t>(header[10]) | static_cast<std::uint32_t>(header[11]) << 8 |
                               static_cast<std::uint32_t>(header[12]) << 16 | static_cast<std::uint32_t>(header[13]) << 24;
  if (length > maxLength) return SzddStatus::BadHeader;

  std::array<std::uint8_t, kWindow> window;
  window.fill(' ');
  std::size_t pos = kStart;
  std::uint32_t produced = 0;
  ByteSink out(sink);
  const auto emit = [&](std::uint8_t c) {
    window[pos] = c;
    pos = (pos + 1) & (kWindow - 1);
    ++produced;
    return out.Put(c);
  };
  while (produced < length) {
    std::uint8_t flags = 0;
    if (!in.Next(flags)) return SzddStatus::ShortStream;
    for (int bit = 0; bit < 8 && produced < length; ++bit) {
      if (flags & (1u << bit)) {
        std::uint8_t c = 0;
        if (!in.Next(c)) return SzddStatus::ShortStream;
        if (!emit(c)) return SzddStatus::OutputFailed;
        continue;
      }
      std::uint8_t b0 = 0, b1 = 0;
      if (!in.Next(b0) || !in.Next(b1)) return SzddStatus::ShortStream;
      std::size_t from = static_cast<std::size_t>(b0) | (static_cast<std::size_t>(b1 & 0xF0) << 4);
      // A match may overlap what it writes: byte by byte through the window.
      for (int n = (b1 & 0x0F) + 3; n > 0 && produced < length; --n) {
        const std::uint8_t c = window[from];
        from = (from + 1) & (kWindow - 1);
        if (!emit(c)) return SzddStatus::OutputFailed;
      }
    }
  }
  return out.Flush() ? SzddStatus::Ok : SzddStatus::OutputFailed;
}

SzddStatus SzddExpandBuffer(const std::uint8_t* data, std::size_t size, std::string& out, std::uint32_t maxLength) {
  out.clear();
  std::size_t at = 0;
  const std::function<long long(std::uint8_t*, std::size_t)> read = [&](std::uint8_t* b, std::size_t n) {
    const std::size_t take = std::min(n, size - at);
    if (take) std::memcpy(b, data + at, take);
    at += take;
    return static_cast<long long>(take);
  };
  const std::function<bool(const std::uint8_t*, std::size_t)> sink = [&](const std::uint8_t* b, std::size_t n) {
    out.append(reinterpret_cast<const char*>(b), n);
    return true;
  };
  return SzddExpand(read, sink, maxLength);
}

CopyStatus ExpandingCopy(const std::string& source, const std::string& target, int mode) {
  const std::string from = ResolvePath(source);
  UniqueFd in(from.empty() ? -1 : OpenLocked(from, O_RDONLY | O_CLOEXEC, Share::DenyWrite));
  struct stat st {};
  if (in.fd < 0 || ::fstat(in.fd, &st) != 0 || !S_ISREG(st.st_mode)) return CopyStatus::SourceFailed;
  AtomicWriter out;
  if (!out.Open(target, AtomicWriter::ReadOnlyTarget::Replace)) return CopyStatus::TargetFailed;
  const std::function<long long(std::uint8_t*, std::size_t)> read = [&](std::uint8_t* b, std::size_t n) {
    return ReadFully(in.fd, b, n);
  };
  const std::function<bool(const std::uint8_t*, std::size_t)> sink = [&](const std::uint8_t* b, std::size_t n) {
    return out.Write(b, n);
  };
  SzddStatus status = SzddExpand(read, sink);
  if (status == SzddStatus::NotSzdd) {
    // A plain file: from its first byte again.
    if (::lseek(in.fd, 0, SEEK_SET) != 0) return CopyStatus::CopyFailed;
    std::vector<std::uint8_t> buffer(kBlock);
    for (;;) {
      const long long n = ReadFully(in.fd, buffer.data(), buffer.size());
      if (n < 0) return CopyStatus::CopyFailed;
      if (n == 0) break;
      if (!out.Write(buffer.data(), static_cast<std::size_t>(n))) return CopyStatus::CopyFailed;
    }
    status = SzddStatus::Ok;
  }
  if (status != SzddStatus::Ok) return CopyStatus::CopyFailed;
  out.SetMode(static_cast<unsigned>(mode >= 0 ? mode : static_cast<int>(st.st_mode & 0777)));
  out.SetModificationTime(st.st_mtim);
  return out.Commit() ? CopyStatus::Ok : CopyStatus::CopyFailed;
}

}  // namespace plat
