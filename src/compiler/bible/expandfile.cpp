#include "compiler/bible/expandfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/codecs/crush.h"
#include "foundation/files/iolib.h"
#include "foundation/messages/msgs.h"
#include "foundation/files/winsys_files.h"
#include "platform/files.h"

namespace {

using plat::ReadFully;
using Fd = plat::UniqueFd;

constexpr int kMessageBlockOverflow = 137;

}  // namespace

bool ExpandFile(const std::string& source, const std::string& destination) {
  if (source.empty() || destination.empty()) return false;
  Fd in(::open(source.c_str(), O_RDONLY | O_CLOEXEC));
  struct stat st {};
  if (in.fd < 0 || ::fstat(in.fd, &st) != 0 || !S_ISREG(st.st_mode)) return false;
  if (!MakeDir4File(destination)) return false;

  plat::AtomicWriter writer;
  if (!writer.Open(destination, plat::AtomicWriter::ReadOnlyTarget::Replace)) return false;
  auto work = std::make_unique<TExpandWork>();
  initExpandCrush(*work);
  std::vector<std::uint8_t> block(65535), out(kExpandBlockRoom);
  long long remaining = st.st_size;
  bool ended = remaining == 0;  // an empty file stands for an empty picture
  while (remaining > 0) {
    if (ended) return false;  // bytes after the end mark: not the whole source was used
    std::uint8_t lengthBytes[2];
    if (remaining < 2 || ReadFully(in.fd, lengthBytes, 2) != 2) return false;
    const long length = lengthBytes[0] | (lengthBytes[1] << 8);
    if (length > remaining - 2 || ReadFully(in.fd, block.data(), length) != length) return false;
    remaining -= length + 2;
    const bool last = remaining == 0;
    int at = 0, produced = 0;
    for (;;) {
      int n = static_cast<int>(length) - at, room = kExpandBlockRoom - produced;
      const int r = expandCrush(block.data() + at, n, out.data() + produced, room, *work, last);
      at += n;
      produced += room;
      if (r == kCrushCorrupt) return false;
      if (produced >= kExpandBlockRoom) {
        std::string shown;
        ErrMsgRtn(kMessageBlockOverflow, source, shown);
        return false;
      }
      if (r == kCrushDone) {
        ended = true;
        break;
      }
      if (at == length) break;  // the record is used up; the stream goes on in the next
    }
    if (produced > 0 && !writer.Write(out.data(), static_cast<std::size_t>(produced))) return false;
    if (last && !ended) return false;
  }
  if (!writer.SetModificationTime(st.st_mtim) || !writer.Commit()) return false;
  FileSetArchived(destination);
  return true;
}
