#include "setup/archives/archive.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "engine/codecs/crc.h"
#include "engine/codecs/crush.h"
#include "engine/search/callsearch.h"
#include "foundation/common.h"
#include "foundation/messages/msgs.h"
#include "foundation/messages/startuplog.h"
#include "foundation/vrntypes.h"
#include "platform/files.h"
#include "platform/hooks.h"

namespace arc {

namespace {

std::uint16_t Word(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }
std::int32_t Long(const std::uint8_t* p) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
                                   (static_cast<std::uint32_t>(p[2]) << 16) |
                                   (static_cast<std::uint32_t>(p[3]) << 24));
}
void PutWordLE(std::uint8_t* p, std::uint16_t v) {
  p[0] = static_cast<std::uint8_t>(v);
  p[1] = static_cast<std::uint8_t>(v >> 8);
}
void PutLongLE(std::uint8_t* p, std::int32_t value) {
  const auto v = static_cast<std::uint32_t>(value);
  for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

TWord Crc(const std::uint8_t* bytes, std::size_t n, TWord start) {
  return crc(bytes, static_cast<int>(n), start);
}

std::string WithSlash(const std::string& folder) {
  return folder.empty() || folder.back() == '/' ? folder : folder + "/";
}

std::string Prefix(const std::string& path) {
  const std::size_t slash = path.find_last_of("/\\");
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  const std::size_t dot = name.rfind('.');
  return dot == std::string::npos ? name : name.substr(0, dot);
}

bool IsDigits(const std::string& s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

int ArchiveTypeToNoteType(int archiveType) {
  switch (archiveType) {
    case 3: return 4;
    case 4: return 5;
    case 5: return 3;
    default: return archiveType;
  }
}

int NoteTypeToArchiveType(int noteType) {
  switch (noteType) {
    case 0: case 1: case 2: return noteType;
    case 4: return 3;
    case 5: case 12: return 4;
    case 3: return 5;
    default: return -1;
  }
}

std::string ArchiveTypeLetter(int archiveType) {
  static const char* const kLetters[] = {"g", "h", "t", "v", "", "i"};
  return archiveType >= 0 && archiveType <= 5 ? kLetters[archiveType] : "";
}

std::string VolumeExtension(int k, bool last) {
  std::string digits = std::to_string(1100 + k).substr(1);
  if (last) digits[0] = '8';
  return digits;
}

std::string VolumePath(const std::string& folder, const std::string& name, int k, bool last) {
  return WithSlash(folder) + name + "." + VolumeExtension(k, last);
}

std::vector<std::string> ExistingVolumes(const std::string& folder, const std::string& name) {
  std::vector<std::string> found;
  const std::string base = WithSlash(folder);
  for (const plat::DirEntry& e : plat::ListFolder(base, name + ".???")) {
    if (e.isDir) continue;
    const std::string ext = e.name.substr(e.name.size() - 3);
    if (ext[0] >= '1' && ext[0] <= '8' && IsDigits(ext)) found.push_back(base + e.name);
  }
  return found;
}

// ---- Records ------------------------------------------------------------------------------

void EncodeTitle(const std::string& title, std::uint8_t* out) {
  std::memset(out, 0, kTitleSize);
  const std::size_t n = std::min<std::size_t>(title.size(), kTitleMax);
  out[0] = kNewFormatMark;
  out[1] = static_cast<std::uint8_t>(n);
  std::memcpy(out + 2, title.data(), n);
}

void EncodeHeader(const THeader& h, std::uint8_t* out) {
  PutLongLE(out, h.id);
  PutWordLE(out + 4, h.attribute);
  PutWordLE(out + 6, h.date);
  PutWordLE(out + 8, h.time);
  PutLongLE(out + 10, h.length);
}

THeader DecodeHeader(const std::uint8_t* in) {
  THeader h;
  h.id = Long(in);
  h.attribute = Word(in + 4);
  h.date = Word(in + 6);
  h.time = Word(in + 8);
  h.length = Long(in + 10);
  return h;
}

THeader DecodeOldHeader(const std::uint8_t* in) {
  THeader h;
  h.id = static_cast<std::int16_t>(Word(in));
  h.attribute = Word(in + 2);
  h.date = Word(in + 4);
  h.time = Word(in + 6);
  h.length = Long(in + 8);
  return h;
}

std::string EntryFileName(const std::string& stored) {
  if (stored.empty() || stored.size() > static_cast<std::size_t>(kMaxNameLength)) return "";
  for (unsigned char c : stored)
    if (c < 0x20 || c == 0x7F || c == '/' || c == '\\' || c == ':') return "";
  if (stored == "." || stored == "..") return "";
  const std::optional<std::string> utf8 = plat::CodePageToUtf8(stored, 1252);
  if (!utf8) return "";
  // The C1 controls that stand for 1252's unassigned bytes are control characters too.
  for (std::size_t i = 0; i + 1 < utf8->size(); ++i)
    if (static_cast<unsigned char>((*utf8)[i]) == 0xC2 && static_cast<unsigned char>((*utf8)[i + 1]) >= 0x80 &&
        static_cast<unsigned char>((*utf8)[i + 1]) <= 0x9F)
      return "";
  return *utf8;
}

// ---- Events -------------------------------------------------------------------------------

std::int64_t TArchiveEvents::FreeKb(const std::string& folder) { return FreeSpace(folder); }

bool TProgramArchiveEvents::Pump() { return stop; }
bool TProgramArchiveEvents::Ask(int message, const std::string& insert) { return QueryMessage(message, insert, 0); }
void TProgramArchiveEvents::Error(int message, const std::string& insert) {
  if (message == 0) {
    MessageBox(insert, kMsgError, kMsgStylePlain, caption);
    return;
  }
  // Before a message file is loaded (the setup's own language archive is being restored) the
  // archive's messages are said in English from here.
  if (GetMessageClass(message) != kClassError) {
    static const std::pair<int, const char*> kEnglish[] = {
        {kMsgCompressionOverflow, "The compressed data of one block of %1 does not fit its buffer; nothing was restored."},
        {kMsgDamaged, "This archive cannot be restored: %1. Nothing was changed."},
        {kMsgBadCrc, "The check sum of %1 does not match its data. Nothing was restored."},
        {kMsgOutOfDiskSpace, "There is not enough free space on the disk for %1; nothing was changed."},
        {kMsgCannotRestore, "The file %1 cannot be created. Nothing was restored."},
    };
    for (const auto& [id, text] : kEnglish)
      if (id == message) {
        MessageBox(ReplaceString(text, "%1", insert), kMsgError, kMsgStylePlain, caption.empty() ? gProductName : caption);
        return;
      }
  }
  std::string shown;
  ErrMsgRtn(message, insert, shown);
}
std::string CopyingStatus(const std::string& name) {
  std::string caption, text;
  GetMessage(kMsgCopying, caption);
  GetMessage(0, text);
  if (text.empty()) text = caption;
  return text.empty() ? name : text + " " + name;
}

void TProgramArchiveEvents::Status(const std::string& text) { plat::hooks().progress->Status(CopyingStatus(text)); }
void TProgramArchiveEvents::Volume(const std::string& path) { plat::hooks().progress->Status(path); }
void TProgramArchiveEvents::Log(const std::string& line) { StartupLog(line); }

// ---- Writer -------------------------------------------------------------------------------

struct TArchiveWriter::Work {
  TCrushWork crush;
  std::uint8_t out[kMaxChunkOutput];
};

TArchiveWriter::TArchiveWriter(TArchiveEvents& events) : events_(events) {}

TArchiveWriter::~TArchiveWriter() {
  if (!ended_) Abort();
}

bool TArchiveWriter::Fail(int message, const std::string& insert) {
  if (!failed_ && message >= 0) events_.Error(message, insert);
  failed_ = true;
  Abort();
  return false;
}

// A volume that could not be flushed: a full disk is message 129 with the volume.
bool TArchiveWriter::VolumeFailed(const std::string& text) {
  const std::string volume = written_.empty() ? folder_ + name_ : written_.back();
  if (closeError_ == ENOSPC || closeError_ == EDQUOT) return Fail(kMsgOutOfDiskSpace, volume);
  return Fail(0, text + volume);
}

bool TArchiveWriter::Init(const std::string& folder, const std::string& name, const std::string& title,
                          std::int64_t nominalVolume, bool compress) {
  folder_ = WithSlash(folder);
  name_ = name;
  title_ = title;
  nominal_ = nominalVolume;
  compress_ = compress;
  titlePending_ = true;
  count_ = nominal_;
  volume_ = 0;
  failed_ = false;
  ended_ = false;
  initialised_ = true;
  written_.clear();
  if (!work_) work_ = std::make_unique<Work>();
  for (const std::string& old : ExistingVolumes(folder_, name_)) {
    if (::unlink(old.c_str()) != 0 && errno != ENOENT)
      return Fail(0, "Backup:ArcInit - Unable to delete old volume: " + old);
  }
  return true;
}

bool TArchiveWriter::CloseVolume() {
  if (fd_ < 0) return true;
  const bool ok = ::fsync(fd_) == 0 && ::close(fd_) == 0;
  fd_ = -1;
  closeError_ = ok ? 0 : errno;
  return ok;
}

bool TArchiveWriter::OpenVolume() {
  if (!CloseVolume()) return VolumeFailed("Backup:ArcWrite - Unable to write volume: ");
  if (volume_ >= kMaxVolumes)
    return Fail(0, "Backup:ArcOpen - An archive cannot have more than " + std::to_string(kMaxVolumes) +
                       " volumes: " + name_);
  ++volume_;
  count_ = 0;
  const std::string path = VolumePath(folder_, name_, volume_, false);
  ::unlink(VolumePath(folder_, name_, volume_, true).c_str());
  ::unlink(path.c_str());
  for (;;) {
    const std::int64_t free = events_.FreeKb(folder_);
    if (free < 0 || free >= kMinFreeKb) break;
    if (!events_.Ask(kMsgDiskFull, folder_)) return Fail(-1, "");
  }
  const std::int64_t free = events_.FreeKb(folder_);
  limit_ = free < 0 || free >= nominal_ / 1024 ? nominal_ : (free - 1) * 1024;
  fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd_ < 0) {
    if (errno == ENOSPC || errno == EDQUOT) return Fail(kMsgOutOfDiskSpace, path);
    return Fail(0, "Backup:ArcOpen - Unable to create volume: " + path + " (" + std::strerror(errno) + ")");
  }
  written_.push_back(path);
  events_.Volume(path);
  if (titlePending_) {
    std::uint8_t title[kTitleSize];
    EncodeTitle(title_, title);
    titlePending_ = false;
    if (!Put(title, kTitleSize)) return false;
  }
  return true;
}

bool TArchiveWriter::Put(const std::uint8_t* bytes, std::int64_t n) {
  while (n > 0) {
    const int fault = plat::InjectedWriteFault(plat::WriteStep::Write, written_.back());
    const ssize_t w = fault ? (errno = fault, -1) : ::write(fd_, bytes, static_cast<std::size_t>(n));
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) {
      if (w == 0 || errno == ENOSPC || errno == EDQUOT) return Fail(kMsgOutOfDiskSpace, written_.back());
      return Fail(0, "Backup:ArcWrite - Unable to write volume: " + written_.back() + " (" + std::strerror(errno) + ")");
    }
    bytes += w;
    n -= w;
  }
  return true;
}

bool TArchiveWriter::Stream(const std::uint8_t* bytes, std::int64_t n) {
  while (count_ + n > limit_) {
    const std::int64_t room = std::max<std::int64_t>(0, limit_ - count_);
    if (!Put(bytes, room)) return false;
    bytes += room;
    n -= room;
    if (!OpenVolume()) return false;
  }
  if (!Put(bytes, n)) return false;
  count_ += n;
  return true;
}

bool TArchiveWriter::Header(const std::string& fileName, std::int64_t length, std::uint32_t dosDateTime, int radix,
                            int noteType, bool powerUserFlag) {
  if (failed_ || !initialised_) return false;
  const int type = NoteTypeToArchiveType(noteType);
  if (type < 0) return Fail(0, "Backup:ArcHeader - No archive type for note type " + std::to_string(noteType));
  if (length > 0x7FFFFFFF) return Fail(0, "Backup:ArcHeader - File too large: " + fileName);
  THeader h;
  h.attribute = static_cast<std::uint16_t>((radix & kAttrRadix) | (type << 8));
  if (compress_) h.attribute |= kAttrCompressed;
  if (powerUserFlag) h.attribute |= kAttrPowerUser;
  h.date = static_cast<std::uint16_t>(dosDateTime >> 16);
  h.time = static_cast<std::uint16_t>(dosDateTime);
  h.length = static_cast<std::int32_t>(length);
  // Numbered only where the reader gives the same name back: the type's own letter, five digits.
  const std::string letter = ArchiveTypeLetter(type);
  bool numbered = type <= 2 && fileName.size() == 6 && !letter.empty() &&
                  (fileName[0] | 0x20) == letter[0] && IsDigits(fileName.substr(1));
  std::string stored = fileName;
  if (numbered) {
    h.id = std::stoi(fileName.substr(1));
    if (h.id > kMaxNumberedId) return Fail(0, "Backup:ArcCHeader - Damaged archive at:" + fileName);
    stored.clear();
  } else {
    if (fileName.empty() || fileName.size() > static_cast<std::size_t>(kMaxNameLength))
      return Fail(0, "Backup:ArcHeader - File name longer than 64 bytes: " + fileName);
    h.id = -static_cast<std::int32_t>(fileName.size());
  }
  const std::int64_t recordSize = kHeaderSize + static_cast<std::int64_t>(stored.size());
  if (count_ + kHeaderSize >= nominal_ || count_ >= limit_) {
    if (!OpenVolume()) return false;
  }
  std::uint8_t record[kHeaderSize];
  EncodeHeader(h, record);
  if (!Put(record, kHeaderSize) || !Put(reinterpret_cast<const std::uint8_t*>(stored.data()), stored.size()))
    return false;
  count_ += recordSize;
  crc_ = 0xFFFF;
  initCrush(work_->crush);
  events_.Status(fileName);
  return true;
}

bool TArchiveWriter::Data(const std::uint8_t* bytes, int n, bool final) {
  crc_ = Crc(bytes, n, crc_);
  if (!compress_) return Stream(bytes, n);
  int consumed = n, produced = kMaxChunkOutput;
  const int r = crush(bytes, consumed, work_->out, produced, work_->crush, final);
  if (consumed != n || (final && r != kCrushDone) || produced >= kMaxChunkOutput)
    return Fail(kMsgCompressionOverflow, "");
  std::uint8_t length[2];
  PutWordLE(length, static_cast<std::uint16_t>(produced));
  if (!Put(length, 2)) return false;
  count_ += 2;
  return Stream(work_->out, produced);
}

bool TArchiveWriter::WriteCrc() {
  std::uint8_t word[2];
  PutWordLE(word, crc_);
  if (!Put(word, 2)) return false;
  count_ += 2;
  crc_ = 0xFFFF;
  return true;
}

bool TArchiveWriter::AddBytes(const std::string& fileName, const std::string& bytes, std::uint32_t dosDateTime,
                              int radix, int noteType, bool powerUserFlag) {
  if (!Header(fileName, static_cast<std::int64_t>(bytes.size()), dosDateTime, radix, noteType, powerUserFlag))
    return false;
  const auto* p = reinterpret_cast<const std::uint8_t*>(bytes.data());
  std::size_t left = bytes.size();
  while (left > 0) {
    const int n = static_cast<int>(std::min<std::size_t>(left, kChunk));
    left -= n;
    if (!Data(p, n, left == 0)) return false;
    p += n;
  }
  if (!WriteCrc()) return false;
  events_.Pump();
  return true;
}

bool TArchiveWriter::AddFile(const std::string& folder, const std::string& fileName, int radix, int noteType,
                             bool powerUserFlag) {
  if (failed_) return false;
  const std::string path = WithSlash(folder) + fileName;
  const int in = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  struct stat st {};
  if (in < 0 || ::fstat(in, &st) != 0 || !S_ISREG(st.st_mode)) {
    if (in >= 0) ::close(in);
    return Fail(0, "Backup:ArcCopy - Unable to open file:" + path);
  }
  const std::uint32_t dt = plat::DosDateTimeFromTime(st.st_mtime);
  if (!Header(fileName, st.st_size, dt, radix, noteType, powerUserFlag)) {
    ::close(in);
    return false;
  }
  std::vector<std::uint8_t> buffer(kChunk);
  std::int64_t left = st.st_size;
  while (left > 0) {
    const int want = static_cast<int>(std::min<std::int64_t>(left, kChunk));
    int got = 0;
    while (got < want) {
      const ssize_t r = ::read(in, buffer.data() + got, want - got);
      if (r < 0 && errno == EINTR) continue;
      if (r <= 0) break;
      got += static_cast<int>(r);
    }
    if (got != want) {
      ::close(in);
      return Fail(0, "Backup:ArcCopy - Unable to read file:" + path);
    }
    left -= want;
    if (!Data(buffer.data(), want, left == 0)) {
      ::close(in);
      return false;
    }
  }
  ::close(in);
  if (!WriteCrc()) return false;
  events_.Pump();
  return true;
}

bool TArchiveWriter::End() {
  if (failed_) return false;
  ended_ = true;
  if (fd_ < 0 && written_.empty()) return true;  // nothing was stored: no archive
  if (!CloseVolume()) {
    ended_ = false;
    return VolumeFailed("Backup:ArcEnd - Unable to write volume: ");
  }
  const std::string last = VolumePath(folder_, name_, volume_, true);
  if (::rename(written_.back().c_str(), last.c_str()) != 0) {
    ended_ = false;
    return Fail(0, "Backup:ArcEnd - Unable to rename volume: " + written_.back());
  }
  written_.back() = last;
  return true;
}

void TArchiveWriter::Abort() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  for (const std::string& v : written_) ::unlink(v.c_str());
  written_.clear();
  ended_ = true;
}

// ---- Reader -------------------------------------------------------------------------------

struct TArchiveReader::Work {
  TExpandWork expand;
  std::uint8_t in[65536];
  std::uint8_t out[65536];
};

TArchiveReader::TArchiveReader(TArchiveEvents& events) : events_(events), work_(std::make_unique<Work>()) {}

TArchiveReader::~TArchiveReader() {
  if (fd_ >= 0) ::close(fd_);
}

bool TArchiveReader::Fail(int message, const std::string& insert, const char* part) {
  if (!failed_) {
    errorMessage_ = message;
    errorInsert_ = insert;
    // The user is told the archive with what is wrong in it.
    std::string shown = insert;
    if (message == kMsgBadCrc && !path_.empty())
      shown = insert + " in " + path_;
    else if (message == kMsgDamaged && !path_.empty() && insert.compare(0, path_.size(), path_) != 0)
      shown = path_ + " (" + insert + ")";
    failedPart_ = part;
    if (!quiet && message > 0) events_.Error(message, shown);
  }
  failed_ = true;
  return false;
}

bool TArchiveReader::Open(const std::string& firstVolume) {
  const std::size_t dot = firstVolume.rfind('.');
  if (dot == std::string::npos || firstVolume.size() - dot != 4) return Fail(kMsgDamaged, firstVolume);
  path_ = firstVolume;
  volume_ = 1100;
  last_ = false;
  newFormat_ = false;
  title_.clear();
  failed_ = false;
  dataPending_ = false;
  names_.clear();
  if (!NextVolume()) return false;
  std::uint8_t title[kTitleSize];
  if (left_ >= 1) {
    if (::pread(fd_, title, 1, 0) != 1) return Fail(kMsgDamaged, path_);
    if (title[0] == kNewFormatMark) {
      if (!ReadVolume(title, kTitleSize)) return Fail(kMsgDamaged, path_);
      newFormat_ = true;
      const int n = title[1];
      title_ = n == 0 ? Prefix(path_) : n <= kTitleMax ? std::string(reinterpret_cast<char*>(title + 2), n) : "";
      return true;
    }
  }
  title_ = Prefix(path_);
  return true;
}

bool TArchiveReader::NextVolume() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  left_ = 0;
  if (last_ || volume_ >= 1100 + kMaxVolumes) return false;
  ++volume_;
  const std::string stem = path_.substr(0, path_.size() - 3);
  const std::string digits = std::to_string(volume_).substr(1);
  for (;;) {
    const std::string middle = plat::ResolvePath(stem + digits);
    const std::string final = plat::ResolvePath(stem + "8" + digits.substr(1));
    struct stat st {};
    if (::stat(middle.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
      path_ = middle;
      break;
    }
    if (::stat(final.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
      path_ = final;
      last_ = true;
      break;
    }
    if (!events_.Ask(kMsgNextVolume, stem + digits)) return Fail(-1, stem + digits);
  }
  fd_ = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC);
  struct stat st {};
  if (fd_ < 0 || ::fstat(fd_, &st) != 0) return Fail(kMsgDamaged, "Restore:ArcNext1 - Unable to open file: " + path_);
  left_ = st.st_size;
  events_.Volume(path_);
  return true;
}

bool TArchiveReader::ReadVolume(std::uint8_t* out, std::int64_t n) {
  if (n > left_) return false;
  while (n > 0) {
    const ssize_t r = ::read(fd_, out, static_cast<std::size_t>(n));
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) return false;
    out += r;
    n -= r;
    left_ -= r;
  }
  return true;
}

bool TArchiveReader::ReadStream(std::uint8_t* out, std::int64_t n) {
  while (n > 0) {
    if (left_ == 0) {
      if (last_ || !NextVolume()) return false;
      continue;
    }
    const std::int64_t take = std::min(n, left_);
    if (!ReadVolume(out, take)) return false;
    out += take;
    n -= take;
  }
  return true;
}

bool TArchiveReader::Next(TEntry& entry) {
  if (failed_) return false;
  if (dataPending_ && !SkipData()) return false;
  if (events_.Pump()) return Fail(-1, "stopped");
  if (left_ == 0) {
    if (last_) return false;  // the end of the archive
    if (!NextVolume()) return failed_ ? false : Fail(kMsgDamaged, path_);
  }
  const int size = newFormat_ ? kHeaderSize : kOldHeaderSize;
  std::uint8_t record[kHeaderSize];
  if (!ReadVolume(record, size)) return Fail(kMsgDamaged, path_ + ": cut header", "header");
  TEntry e;
  e.header = newFormat_ ? DecodeHeader(record) : DecodeOldHeader(record);
  const THeader& h = e.header;
  e.archiveType = (h.attribute & kAttrType) >> 8;
  e.compressed = (h.attribute & kAttrCompressed) != 0;
  e.radix = h.attribute & kAttrRadix;
  if (e.archiveType > 5) return Fail(kMsgDamaged, path_ + ": archive type " + std::to_string(e.archiveType), "header");
  e.noteType = ArchiveTypeToNoteType(e.archiveType);
  if (h.id >= 0) {
    if (h.id > kMaxNumberedId || e.archiveType == 4)
      return Fail(kMsgDamaged, path_ + ": file number " + std::to_string(h.id), "header");
    std::string digits = std::to_string(100000 + h.id).substr(1);
    e.name = ArchiveTypeLetter(e.archiveType) + digits;
  } else {
    if (h.id < -kMaxNameLength) return Fail(kMsgDamaged, path_ + ": name length " + std::to_string(-static_cast<std::int64_t>(h.id)), "name");
    std::string name(static_cast<std::size_t>(-h.id), '\0');
    if (!ReadVolume(reinterpret_cast<std::uint8_t*>(name.data()), -h.id)) return Fail(kMsgDamaged, path_ + ": cut name", "name");
    e.name = name;
  }
  e.fileName = EntryFileName(e.name);
  if (e.fileName.empty()) return Fail(kMsgDamaged, e.name, "name");
  if (!names_.insert(plat::FoldName(e.fileName)).second)
    return Fail(kMsgDamaged, path_ + ": " + e.fileName + " is stored twice", "name");
  if (h.length < 0) return Fail(kMsgDamaged, e.fileName + ": length " + std::to_string(h.length), "length");
  if (maxEntryLength > 0 && h.length > maxEntryLength) return Fail(kMsgDamaged, e.fileName + ": too long", "length");
  events_.Status(e.fileName);
  current_ = e;
  entry = e;
  dataPending_ = true;
  return true;
}

bool TArchiveReader::ReadData(const std::function<bool(const std::uint8_t*, std::size_t)>& sink) {
  if (failed_ || !dataPending_) return false;
  dataPending_ = false;
  const std::string& name = current_.fileName;
  std::int64_t left = current_.header.length;
  TWord crcValue = 0xFFFF;
  sinkMessage = 0;
  sinkInsert.clear();
  auto give = [&](const std::uint8_t* p, std::size_t n) {
    crcValue = Crc(p, n, crcValue);
    if (sink(p, n)) return true;
    if (sinkMessage == 0) sinkMessage = kMsgCannotRestore;
    if (sinkInsert.empty()) sinkInsert = name;
    return false;
  };
  if (!current_.compressed) {
    while (left > 0) {
      const int n = static_cast<int>(std::min<std::int64_t>(left, kChunk));
      // The archive ends before the entry's length.
      if (!ReadStream(work_->in, n)) return Fail(kMsgDamaged, name, "length");
      if (!give(work_->in, n)) return Fail(sinkMessage, sinkInsert);
      left -= n;
    }
  } else {
    initExpandCrush(work_->expand);
    std::int64_t chunks = (left + kChunk - 1) / kChunk;
    std::int64_t produced = 0;
    const std::int64_t length = current_.header.length;
    for (std::int64_t c = 1; c <= chunks; ++c) {
      const bool final = c == chunks;
      std::uint8_t word[2];
      if (!ReadStream(word, 2)) return Fail(kMsgDamaged, name);
      const int n = Word(word);
      if (n > kMaxChunkOutput) return Fail(kMsgDamaged, name + ": chunk of " + std::to_string(n) + " bytes", "length");
      if (!ReadStream(work_->in, n)) return Fail(kMsgDamaged, name);
      int at = 0;
      for (;;) {
        int used = n - at, room = static_cast<int>(sizeof work_->out);
        const int r = expandCrush(work_->in + at, used, work_->out, room, work_->expand, final);
        at += used;
        if (r == kCrushCorrupt) return Fail(kMsgDamaged, name);
        if (produced + room > length) return Fail(kMsgDamaged, name + ": data past the end of the file", "length");
        produced += room;
        if (room > 0 && !give(work_->out, room)) return Fail(sinkMessage, sinkInsert);
        if (r == kCrushDone) break;
        if (at == n && room == 0) break;
      }
      if (final && produced != length) return Fail(kMsgDamaged, name + ": data short of the file's length", "length");
      if (events_.Pump()) return Fail(-1, "stopped");
    }
  }
  std::uint8_t word[2];
  if (!ReadStream(word, 2)) return Fail(kMsgDamaged, name);
  if (Word(word) != crcValue) return Fail(kMsgBadCrc, name, "crc");
  return true;
}

bool TArchiveReader::SkipData() {
  return ReadData([](const std::uint8_t*, std::size_t) { return true; });
}

std::string GetModuleTitle(const std::string& fileName) {
  const std::size_t dot = fileName.rfind('.');
  if (dot == std::string::npos) return "";
  const std::string ext = fileName.substr(dot);
  if (ext != ".101" && ext != ".801") return "";
  const int fd = ::open(plat::ResolvePath(fileName).c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return "";
  std::uint8_t title[kTitleSize] = {};
  const ssize_t got = ::read(fd, title, kTitleSize);
  ::close(fd);
  if (got < 0) return "";
  if (got >= 1 && title[0] == kNewFormatMark) {
    if (got < 2) return "";
    const int n = title[1];
    if (n == 0) return Prefix(fileName);
    if (n > kTitleMax || got < 2 + n) return "";
    return std::string(reinterpret_cast<char*>(title + 2), n);
  }
  return Prefix(fileName);
}

}  // namespace arc
