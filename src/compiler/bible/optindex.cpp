#include "compiler/bible/optindex.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "compiler/driver/syslog.h"
#include "compiler/driver/systemtools.h"
#include "engine/data/datafiles.h"
#include "engine/versions/dbcontrol.h"
#include "engine/text/engstrings.h"
#include "foundation/files/winsys_files.h"

namespace {

constexpr std::uint32_t kLargest24 = 0xFFFFFF;
constexpr int kTokenBlock = 35;  // a token index block: base and 32 length bytes
constexpr int kMaxStoredToken = 31;
constexpr int kMaxSharedPrefix = 7;

std::string Folder(const std::string& path) {
  if (path.empty() || path.back() == '/') return path;
  return path + '/';
}
std::string Dest() { return Folder(gSystemTools ? gSystemTools->DestinationDir : std::string()); }
std::string Work() { return Folder(gSystemTools ? gSystemTools->WorkingDir : std::string()); }

std::uint32_t U24(const std::string& b, std::size_t at) {
  return static_cast<std::uint8_t>(b[at]) | static_cast<std::uint8_t>(b[at + 1]) << 8 |
         static_cast<std::uint32_t>(static_cast<std::uint8_t>(b[at + 2])) << 16;
}
void Put24(std::string& b, std::uint32_t v) {
  b += static_cast<char>(v & 0xFF);
  b += static_cast<char>(v >> 8 & 0xFF);
  b += static_cast<char>(v >> 16 & 0xFF);
}
void Set32(std::string& b, std::size_t at, std::int32_t v) {
  const auto u = static_cast<std::uint32_t>(v);
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<char>(u >> (8 * i) & 0xFF);
}

// The whole file; false when it cannot be opened or read.
bool ReadAll(const std::string& path, std::string& bytes) {
  bytes.clear();
  const int fd = F_Open(path, 0);
  if (fd < 0) return false;
  struct stat st {};
  bool ok = ::fstat(fd, &st) == 0 && st.st_size <= 0x7FFFFFFF;
  if (ok) {
    bytes.resize(static_cast<std::size_t>(st.st_size));
    ok = F_Read(fd, bytes.data(), static_cast<int>(bytes.size())) == static_cast<int>(bytes.size());
  }
  F_Close(fd);
  return ok;
}

// ReadAll that logs the message when the file cannot be read.
bool ReadInput(const std::string& path, std::string& bytes, const std::string& message) {
  if (ReadAll(path, bytes)) return true;
  SysLog(message, kSysError);
  return false;
}

// A new file of that name: whatever stood there (a stale work file, a link) is removed, never
// followed, and the file is created exclusively. -1 when that fails.
int CreateNew(const std::string& path) {
  ::unlink(path.c_str());
  return ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
}

bool WriteAll(int fd, const std::string& bytes) { return F_Write(fd, bytes.data(), static_cast<int>(bytes.size())); }

// Closes and reports whether the data reached the file system.
bool CloseFile(int fd) { return ::close(fd) == 0; }

void Remove(const std::string& path) { ::unlink(path.c_str()); }

bool IsFile(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string Num(std::int64_t n) { return std::to_string(n); }

// ---- Packed offset files ---------------------------------------------------------------------

enum class Packed { Done, TooWide, Failed };

int BlockSize(int width) { return width == 8 ? 35 : width == 12 ? 51 : 67; }

std::string Tag(int width) { return width == 8 ? "Opt 08 - " : width == 12 ? "Opt 12 - " : "Opt 16 - "; }

// One data block: the base, then the 32 differences in the width of the block size.
void AppendBlock(std::string& out, int size, std::uint32_t base, const std::uint32_t (&d)[32]) {
  Put24(out, base);
  for (int i = 0; i < 32; ++i) {
    if (size == 35) out += static_cast<char>(d[i]);
    if (size == 67) {
      out += static_cast<char>(d[i] & 0xFF);
      out += static_cast<char>(d[i] >> 8);
    }
    if (size == 51 && i % 2 == 0) {
      const std::uint32_t d1 = d[i], d2 = d[i + 1];
      out += static_cast<char>(d1 & 0xFF);
      out += static_cast<char>((d1 >> 8 & 0x0F) | (d2 & 0x0F) << 4);
      out += static_cast<char>(d2 >> 4 & 0xFF);
    }
  }
}

Packed Pack(int width, const std::string& input, const std::string& output) {
  const std::string tag = Tag(width);
  std::string bytes;
  if (!ReadAll(input, bytes)) {
    SysLog(tag + "Unable to open input file - " + input, kSysError);
    return Packed::Failed;
  }
  const std::size_t count = bytes.size() / 3;
  std::vector<std::uint32_t> e(count);
  for (std::size_t i = 0; i < count; ++i) e[i] = U24(bytes, 3 * i);

  // A falling entry is an offset that wrapped at 24 bits: no width can store it.
  std::uint32_t spread = 0;
  std::size_t widest = 0;
  for (std::size_t i = 1; i < count; ++i) {
    if (e[i] < e[i - 1]) {
      SysLog(tag + "Sequence Error " + input + " No. " + Num(static_cast<std::int64_t>(i)), kSysError);
      return Packed::Failed;
    }
    if (e[i] - e[i - 1] > spread) {
      spread = e[i] - e[i - 1];
      widest = i;
    }
  }
  const std::uint32_t most = width == 8 ? 0xFF : width == 12 ? 0xFFF : 0xFFFF;
  if (spread > most) {
    if (width == 16) {
      Remove(input);
      Remove(output);
      SysLog(tag + "Index > 64K " + output + " No. " + Num(static_cast<std::int64_t>(widest)), kSysInfo);
    }
    return Packed::TooWide;
  }

  const int size = BlockSize(width);
  const int fd = CreateNew(output);
  if (fd < 0) {
    SysLog(tag + "Unable to open output file - " + output, kSysError);
    return Packed::Failed;
  }
  std::string header(static_cast<std::size_t>(size), '\0');
  header[0] = 1;
  header[1] = static_cast<char>(size);
  if (!WriteAll(fd, header)) {
    ::close(fd);
    Remove(output);
    SysLog(tag + "Disk Full - 1 " + output, kSysError);
    return Packed::Failed;
  }
  // Entry i runs from e[i] to e[i + 1]: one block per 32 of the count - 1 entries.
  const std::size_t items = count > 0 ? count - 1 : 0;
  std::string blocks;
  blocks.reserve((items + 31) / 32 * static_cast<std::size_t>(size));
  for (std::size_t first = 0; first < items; first += 32) {
    std::uint32_t d[32] = {};
    for (std::size_t j = 0; j < 32 && first + j < items; ++j) d[j] = e[first + j + 1] - e[first + j];
    AppendBlock(blocks, size, e[first], d);
  }
  const bool written = WriteAll(fd, blocks);
  if (!CloseFile(fd) || !written) {
    Remove(output);
    SysLog(tag + "Disk full - 2 " + output, kSysError);
    return Packed::Failed;
  }
  SysLog(tag + "Count - " + Num(static_cast<std::int64_t>(count)) + ", Spread - " + Num(spread) + " File " + input,
         kSysInfo);
  return Packed::Done;
}

// ---- Work file names -------------------------------------------------------------------------

const char* const kWorkFiles[] = {"ixa.dat", "ixb.dat", "ixc.dat", "ixa.opt", "ixc.opt", "ixe.opt"};
const char* const kDestinationFiles[] = {"xrefndxs.opt", "tokens.opt", "xrefndx.new", "xrefndx.opt"};

void RemoveWorkFiles() {
  for (const char* name : kWorkFiles) Remove(Work() + name);
}

// Writes bytes to a new file; the three messages name an open failure and a failed write.
bool WriteNew(const std::string& path, const std::string& bytes, const std::string& openMessage,
              const std::string& fullMessage) {
  const int fd = CreateNew(path);
  if (fd < 0) {
    SysLog(openMessage, kSysError);
    return false;
  }
  const bool written = WriteAll(fd, bytes);
  if (!CloseFile(fd) || !written) {
    Remove(path);
    SysLog(fullMessage, kSysError);
    return false;
  }
  return true;
}

bool RenameOver(const std::string& from, const std::string& to) {
  if (::rename(from.c_str(), to.c_str()) == 0) return true;
  SysLog("Unable to Rename " + from + " to " + to, kSysError);
  return false;
}

bool FitsOffsets(const std::string& name) {
  const std::string path = Dest() + name;
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0 && st.st_size > static_cast<off_t>(kLargest24)) {
    SysLog(name + " - Offset > 16 megs", kSysError);
    return false;
  }
  return true;
}

bool XrefSteps(const TDBControl& header) {
  const std::string dest = Dest(), work = Work();
  // Every offset of the word and Strong's indexes lies in Xref.Dat or Tokens.Dat, the end of
  // each file included, and must fit 24 bits.
  if (!FitsOffsets("Xref.Dat") || !FitsOffsets("Tokens.Dat")) return false;
  if (!OptSplit()) return false;
  if (IsFile(dest + "XrefNdxs.Dat") && !OptIndex(true, dest + "XrefNdxs.Dat", dest + "xrefndxs.opt")) {
    SysLog("XrefNdxs.Dat - Not Optimized", kSysError);
    return false;
  }
  if (!OptIndex(false, work + "ixa.dat", work + "ixa.opt")) {
    SysLog("Xref.Dat (ixa.dat) - Not Optimized", kSysError);
    return false;
  }
  if (!OptIndex(true, work + "ixc.dat", work + "ixc.opt")) {
    SysLog("Xref.Dat (ixc.dat) - Not Optimized", kSysError);
    return false;
  }
  if (!OptTokens(header.VersionStd.CaseSensitive != 0)) {
    SysLog("Tokens.Dat - Not Optimized", kSysError);
    return false;
  }
  if (!RenameOver(work + "ixe.opt", work + "ixc.opt")) return false;
  if (!OptJoin()) {
    SysLog("Xref.Dat - Not Optimized", kSysError);
    return false;
  }
  if (IsFile(dest + "xrefndxs.opt") && !RenameOver(dest + "xrefndxs.opt", dest + "XrefNdxs.Dat")) return false;
  if (!RenameOver(dest + "tokens.opt", dest + "Tokens.Dat")) return false;
  return RenameOver(dest + "xrefndx.new", dest + "XrefNdx.Dat");
}

}  // namespace

bool OptIndex08(const std::string& input, const std::string& output) { return Pack(8, input, output) == Packed::Done; }
bool OptIndex12(const std::string& input, const std::string& output) { return Pack(12, input, output) == Packed::Done; }
bool OptIndex16(const std::string& input, const std::string& output) { return Pack(16, input, output) == Packed::Done; }

bool OptIndex(bool allow8, const std::string& input, const std::string& output) {
  for (int width : {8, 12, 16}) {
    if (width == 8 && !allow8) continue;
    const Packed result = Pack(width, input, output);
    if (result == Packed::Done) return true;
    // A wider block cannot help a file that cannot be read or written or an entry that fell.
    if (result == Packed::Failed) return false;
  }
  return false;
}

// ---- XrefNdx.Dat -----------------------------------------------------------------------------

bool OptSplit() {
  const std::string work = Work();
  std::string records;
  if (!ReadInput(Dest() + "XrefNdx.Dat", records, "Unable to Open file XrefNdx.Dat")) return false;
  const std::size_t count = records.size() / 7;
  std::string a, b, c;
  a.reserve(3 * count);
  b.reserve(count);
  c.reserve(3 * count);
  for (std::size_t r = 0; r < count; ++r) {
    const char* p = records.data() + 7 * r;
    a.append(p, 3);
    b.append(p + 3, 1);
    c.append(p + 4, 3);
  }
  for (auto [name, bytes] : {std::pair<const char*, const std::string*>{"ixa.dat", &a}, {"ixb.dat", &b}, {"ixc.dat", &c}}) {
    if (!WriteNew(work + name, *bytes, std::string("Unable to Open Output file ") + name,
                  std::string("Disk Full for file ") + name))
      return false;
  }
  return true;
}

bool OptTokens(bool caseSensitive) {
  SysLog("Optimizing Tokens", kSysInfo);
  const std::string work = Work(), dest = Dest();
  std::string lengths, index, tokens;
  if (!ReadInput(work + "ixb.dat", lengths, "OptTok Unable to Open file ixb.dat")) return false;
  if (!ReadInput(work + "ixc.opt", index, "OptTok Unable to Open file ixc.opt")) return false;
  if (!ReadInput(dest + "Tokens.Dat", tokens, "OptTok Unable to Open file Tokens.Dat")) return false;
  if (index.size() < 2 || !IsBlockSize(static_cast<std::uint8_t>(index[1])) ||
      index.size() < static_cast<std::uint8_t>(index[1])) {
    SysLog("OptTok End of File Reading ixc.opt", kSysError);
    return false;
  }
  const std::size_t size = static_cast<std::uint8_t>(index[1]);

  std::string packed;                       // tokens.opt
  std::string blocks(kTokenBlock, '\0');    // ixe.opt, its header block first
  std::copy_n(index.begin(), std::min<std::size_t>(kTokenBlock, size), blocks.begin());
  std::int64_t largestGroup = 0;
  std::string previousText;  // the merger's form of the word before, for the order check
  bool havePrevious = false, ended = false;
  std::size_t token = 0;
  for (std::size_t at = size; !ended && at < index.size(); at += size) {
    if (index.size() - at < size) {
      SysLog("OptTok End of File Reading ixc.opt", kSysError);
      return false;
    }
    const auto* block = reinterpret_cast<const std::uint8_t*>(index.data() + at);
    const std::uint32_t base = static_cast<std::uint32_t>(packed.size());
    if (base > kLargest24) {
      SysLog("Tokens.Dat - Offset > 16 megs", kSysError);
      return false;
    }
    std::string out;
    Put24(out, base);
    std::string previous;  // the stored form of the word before, within the group
    for (int j = 0; j < 32; ++j, ++token) {
      std::int64_t offset = 0, length = 0;
      DecodeBlock(block, static_cast<int>(size), j, offset, length);
      if (ended || length == 0) {  // the separator ends the words
        ended = true;
        out += '\0';
        continue;
      }
      if (token >= lengths.size()) {
        SysLog("OptTok End of File Reading ixb.dat", kSysError);
        return false;
      }
      if (offset + length > static_cast<std::int64_t>(tokens.size())) {
        SysLog("OptTok End of File Reading Tokens.Dat", kSysError);
        return false;
      }
      std::string text = tokens.substr(static_cast<std::size_t>(offset), static_cast<std::size_t>(length));
      if (length > kMaxStoredToken) {
        SysLog("OptTok - Token Truncated, Size = " + Num(length), kSysError);
        text.resize(kMaxStoredToken);
      }
      if (havePrevious && text < previousText)
        SysLog("OptTok - Sequence Error at " + text + " " + previousText, kSysError);
      previousText = text;
      havePrevious = true;
      std::string stored = text;
      if (!caseSensitive && static_cast<std::int8_t>(lengths[token]) < 0)
        stored[0] = ToLower(12, -1, stored[0]);
      std::size_t shared = 0;
      const std::size_t limit = std::min<std::size_t>({kMaxSharedPrefix, stored.size(), previous.size()});
      while (shared < limit && stored[shared] == previous[shared]) ++shared;
      packed.append(stored, shared, std::string::npos);
      out += static_cast<char>(shared * 32 + (stored.size() - shared));
      previous = std::move(stored);
    }
    largestGroup = std::max<std::int64_t>(largestGroup, static_cast<std::int64_t>(packed.size() - base));
    blocks += out;
  }

  if (!WriteNew(dest + "tokens.opt", packed, "OptTok Unable to Open file tokens.opt",
                "OptTok Out of Disk Space writing tokens.opt"))
    return false;
  if (!WriteNew(work + "ixe.opt", blocks, "OptTok Unable to Open file ixe.opt",
                "OptTok Out of Disk Space writing ixe.opt"))
    return false;

  // The header block becomes that of a front-coded index: kind 2, size 35 and half the
  // largest group's bytes (rounded up).
  const int fd = ::open((work + "ixe.opt").c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) {
    SysLog("OptTok Unable to Open File ixe.opt", kSysError);
    return false;
  }
  std::string head(9, '\0');
  if (::pread(fd, head.data(), head.size(), 0) != static_cast<ssize_t>(head.size())) {
    ::close(fd);
    SysLog("OptTok End of File Reading ixe.opt", kSysError);
    return false;
  }
  head[0] = 2;
  head[1] = kTokenBlock;
  Set32(head, 5, static_cast<std::int32_t>((largestGroup + 1) / 2));
  const bool updated = ::pwrite(fd, head.data(), head.size(), 0) == static_cast<ssize_t>(head.size());
  if (!CloseFile(fd) || !updated) {
    SysLog("OptTok Unable to update Index for ixe.opt", kSysError);
    return false;
  }
  SysLog("Optimizing Tokens - Finished", kSysInfo);
  return true;
}

bool OptJoin() {
  const std::string work = Work(), dest = Dest();
  std::string lists, words;
  if (!ReadInput(work + "ixa.opt", lists, "Unable to Open Output file ixa.opt")) return false;
  if (!ReadInput(work + "ixc.opt", words, "Unable to Open Output file ixc.opt")) return false;
  if (lists.size() < 2) {
    SysLog("Premature EndofFile on ixa.opt", kSysError);
    return false;
  }
  const std::size_t x = static_cast<std::uint8_t>(lists[1]);
  if (x <= 50) {
    SysLog("OPTJOIN - Index Cross Reference List too Small " + Num(static_cast<std::int64_t>(x)), kSysError);
    return false;
  }
  if (lists.size() < x) {
    SysLog("Premature EndofFile on ixa.opt", kSysError);
    return false;
  }
  if (words.size() < kTokenBlock) {
    SysLog("Premature EndofFile on ixc.opt", kSysError);
    return false;
  }
  std::int64_t records = 0;
  struct stat st {};
  if (::stat((dest + "XrefNdx.Dat").c_str(), &st) == 0) records = std::max<std::int64_t>(st.st_size / 7 - 1, 0);

  std::string out = words.substr(0, kTokenBlock);
  out[0] = 2;
  out[1] = kTokenBlock;
  out[2] = static_cast<char>(x);
  out[3] = out[4] = '\0';
  Set32(out, 9, static_cast<std::int32_t>(records));
  out.append(lists, 0, x);
  std::size_t w = kTokenBlock;
  for (std::size_t at = x; at < lists.size(); at += x, w += kTokenBlock) {
    if (lists.size() - at < x) {
      SysLog("Premature EndofFile on ixa.opt", kSysError);
      return false;
    }
    if (words.size() < w + kTokenBlock) {
      SysLog("Premature EndofFile on ixc.opt", kSysError);
      return false;
    }
    out.append(words, w, kTokenBlock);
    out.append(lists, at, x);
  }
  return WriteNew(dest + "xrefndx.new", out, "Unable to Open Output file xrefndx.new",
                  "Disk File Writing File xrefndx.new");
}

bool OptXrefIndex(const TDBControl& header) {
  const bool ok = XrefSteps(header);
  const std::string dest = Dest();
  // What is left of the packing goes: on success only work files, on failure also the
  // packed forms that did not replace their targets.
  for (const char* name : kDestinationFiles) Remove(dest + name);
  RemoveWorkFiles();
  return ok;
}

// ---- TextNdx.Dat -----------------------------------------------------------------------------

bool OptTextIndex() {
  const std::string dest = Dest();
  const std::string index = dest + "TextNdx.Dat", big = dest + "textndx.big", opt = dest + "textndx.opt";
  if (!IsFile(index)) return false;
  std::string bytes;
  if (!ReadInput(index, bytes, "TextNdx.Dat - File Note Found")) return false;
  // 3-byte entries, each verse below 64 KB: otherwise the 4-byte form stays.
  std::string three;
  three.reserve(bytes.size() / 4 * 3);
  bool fits = bytes.size() % 4 == 0;
  std::uint32_t previous = 0;
  for (std::size_t at = 0; fits && at < bytes.size(); at += 4) {
    const std::uint32_t v = static_cast<std::uint8_t>(bytes[at]) | static_cast<std::uint8_t>(bytes[at + 1]) << 8 |
                            static_cast<std::uint8_t>(bytes[at + 2]) << 16 |
                            static_cast<std::uint32_t>(static_cast<std::uint8_t>(bytes[at + 3])) << 24;
    if (v > kLargest24) {
      SysLog("TextNdx.Dat - Entry > 16 megs", kSysError);
      fits = false;
    } else if (at > 0 && (v < previous || v - previous >= 65536)) {
      fits = false;
    }
    previous = v;
    Put24(three, v);
  }
  if (!fits) {
    Remove(big);
    SysLog("TextNdx.Dat:a - Not Optimized", kSysError);
    return false;
  }
  if (!WriteNew(big, three, "TextNdx.Big - Unable to create file", "TextNdx.Dat - Out of Disk Space")) return false;
  const bool packed = OptIndex(true, big, opt);
  Remove(big);
  if (packed && ::rename(opt.c_str(), index.c_str()) == 0) return true;
  SysLog("TextNdx.Dat:b - Not Optimized", kSysError);
  Remove(opt);
  return false;
}
