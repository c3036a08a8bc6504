// Backup and install archives: one or more volume files (N.101, N.102, ... the last with "8"
// as the first digit of its extension), an optional 50-byte title, then per file a header,
// its name when it is not numbered, its data (stored, or 16-bit length + crush output per
// 4096-byte chunk, one crush stream per file) and the CRC-16 of its bytes.
//
// The writer and the reader know nothing of forms: they report through TArchiveEvents
// (pump-and-stop, the questions for a full disk and a missing volume, numbered messages,
// status and free space), which tests script.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "foundation/basetypes.h"

namespace arc {

inline constexpr int kTitleSize = 50;
inline constexpr int kTitleMax = 48;
inline constexpr std::uint8_t kNewFormatMark = 0x80;
inline constexpr int kHeaderSize = 14;
inline constexpr int kOldHeaderSize = 12;
inline constexpr int kChunk = 4096;
inline constexpr int kMaxChunkOutput = 30720;  // compressor output of one chunk must stay below
inline constexpr int kMaxNameLength = 64;
inline constexpr std::int32_t kMaxNumberedId = 99997;
inline constexpr std::int64_t kFloppyVolume = 1456640;
inline constexpr std::int64_t kInternetVolume = 0x7FFFFBFF;
inline constexpr std::int64_t kMinFreeKb = 32;
// Volume k has the number 1100 + k; from volume 700 on the names cannot be read back.
inline constexpr int kMaxVolumes = 699;

inline constexpr std::uint16_t kAttrRadix = 0x00FF;
inline constexpr std::uint16_t kAttrType = 0x0F00;
inline constexpr std::uint16_t kAttrCompressed = 0x1000;
inline constexpr std::uint16_t kAttrPowerUser = 0x2000;

// Message numbers the archive code reports.
inline constexpr int kMsgCompressionOverflow = 36;
inline constexpr int kMsgNoArchiveChosen = 37;
inline constexpr int kMsgDamaged = 57;
inline constexpr int kMsgBadCrc = 73;
inline constexpr int kMsgOutOfDiskSpace = 129;
inline constexpr int kMsgCannotRestore = 143;
inline constexpr int kMsgDiskFull = 302;
inline constexpr int kMsgNextVolume = 303;
inline constexpr int kMsgCopying = 314;

// Archive type <-> note type: 0, 1, 2 alike; 3 notes (4); 4 version or folder (5); 5 images (3).
int ArchiveTypeToNoteType(int archiveType);
int NoteTypeToArchiveType(int noteType);  // -1 for a type that has none
// The file letter of a numbered entry of an archive type: g, h, t, v, "" (4), i.
std::string ArchiveTypeLetter(int archiveType);

// Extension digits of volume k (1-based): "101" ... and "8xx" for the last.
std::string VolumeExtension(int k, bool last);
std::string VolumePath(const std::string& folder, const std::string& name, int k, bool last);
// Every folder + name + ".1??" to ".8??" (any letter case).
std::vector<std::string> ExistingVolumes(const std::string& folder, const std::string& name);

// ---- Records ------------------------------------------------------------------------------

struct THeader {
  std::int32_t id = 0;
  std::uint16_t attribute = 0;
  std::uint16_t date = 0;  // DOS date of the last write
  std::uint16_t time = 0;  // DOS time
  std::int32_t length = 0;
};

void EncodeTitle(const std::string& title, std::uint8_t* out);  // 50 bytes
void EncodeHeader(const THeader& header, std::uint8_t* out);    // 14 bytes
THeader DecodeHeader(const std::uint8_t* in);                   // 14 bytes
THeader DecodeOldHeader(const std::uint8_t* in);                // 12 bytes

// One file as the reader hands it out.
struct TEntry {
  THeader header;
  int archiveType = 0;
  int noteType = 0;
  int radix = 0;
  bool compressed = false;
  std::string name;  // the stored bytes (code page text); for a numbered file letter + 5 digits
  std::string fileName;  // the name as a path component (UTF-8); empty when not acceptable
};
// The stored name as one path component: cp1252 -> UTF-8, no "/", "\", ":", NUL or control
// characters, not "." or "..", 1 to 64 bytes. Empty when it is not acceptable.
std::string EntryFileName(const std::string& stored);

// ---- Events -------------------------------------------------------------------------------

class TArchiveEvents {
 public:
  virtual ~TArchiveEvents() = default;
  // Lets pending messages run; true when the user asked to stop.
  virtual bool Pump() { return false; }
  // Question 302 (disk full) or 303 (next volume); Yes answers true.
  virtual bool Ask(int message, const std::string& insert) { return false; }
  // A numbered message with its insert; message 0 shows the insert alone.
  virtual void Error(int message, const std::string& insert) {}
  // The file being written or read.
  virtual void Status(const std::string& text) {}
  // A volume opened (for the progress window).
  virtual void Volume(const std::string& path) {}
  // Free kilobytes of the drive holding the folder; -1 when unknown.
  virtual std::int64_t FreeKb(const std::string& folder);
  virtual void Log(const std::string& line) {}
};

// Message 314 + " " + the name: the status line of a file being copied.
std::string CopyingStatus(const std::string& name);

// Events for the program: message boxes, the start-up log, the file system's free space.
class TProgramArchiveEvents : public TArchiveEvents {
 public:
  bool Pump() override;
  bool Ask(int message, const std::string& insert) override;
  void Error(int message, const std::string& insert) override;
  // Message 314 + " " + the file name on the status line.
  void Status(const std::string& text) override;
  void Volume(const std::string& path) override;
  void Log(const std::string& line) override;
  bool stop = false;  // set by a dialog's Exit while a run is going
  std::string caption = "Backup";  // of the plain-text boxes
};

// ---- Writer -------------------------------------------------------------------------------

class TArchiveWriter {
 public:
  explicit TArchiveWriter(TArchiveEvents& events);
  ~TArchiveWriter();
  TArchiveWriter(const TArchiveWriter&) = delete;
  TArchiveWriter& operator=(const TArchiveWriter&) = delete;

  // ArcInit: deletes every old volume of the name; the first file opens volume 1.
  bool Init(const std::string& folder, const std::string& name, const std::string& title,
            std::int64_t nominalVolume, bool compress);
  // ArcHeader + ArcCopy of folder + fileName (numbered when the name allows it).
  bool AddFile(const std::string& folder, const std::string& fileName, int radix, int noteType,
               bool powerUserFlag);
  // The same from bytes in memory (tests, the tool); dosDateTime: date high, time low.
  bool AddBytes(const std::string& fileName, const std::string& bytes, std::uint32_t dosDateTime, int radix,
                int noteType, bool powerUserFlag);
  // ArcEnd: closes and renames the last volume to ".8xx". A writer that failed (or was never
  // ended) removes its volumes.
  bool End();
  void Abort();

  bool failed() const { return failed_; }
  int volumeCount() const { return volume_; }
  const std::vector<std::string>& volumes() const { return written_; }

 private:
  bool Header(const std::string& fileName, std::int64_t length, std::uint32_t dosDateTime, int radix,
              int noteType, bool powerUserFlag);
  bool Data(const std::uint8_t* bytes, int n, bool final);
  bool Put(const std::uint8_t* bytes, std::int64_t n);  // to the current volume
  bool Stream(const std::uint8_t* bytes, std::int64_t n);  // across volumes
  bool WriteCrc();
  bool OpenVolume();
  bool CloseVolume();
  bool VolumeFailed(const std::string& text);
  bool Fail(int message, const std::string& insert);

  TArchiveEvents& events_;
  std::string folder_, name_, title_;
  int closeError_ = 0;
  bool compress_ = false;
  bool titlePending_ = false;
  std::int64_t nominal_ = kFloppyVolume;
  std::int64_t limit_ = 0;
  std::int64_t count_ = 0;
  int volume_ = 0;
  int fd_ = -1;
  bool failed_ = false;
  bool ended_ = false;
  bool initialised_ = false;
  TWord crc_ = 0xFFFF;
  struct Work;
  std::unique_ptr<Work> work_;
  std::vector<std::string> written_;
};

// ---- Reader -------------------------------------------------------------------------------

class TArchiveReader {
 public:
  explicit TArchiveReader(TArchiveEvents& events);
  ~TArchiveReader();
  TArchiveReader(const TArchiveReader&) = delete;
  TArchiveReader& operator=(const TArchiveReader&) = delete;

  // Opens volume 1 of the archive whose first volume the path names (".101" or ".801").
  bool Open(const std::string& firstVolume);
  bool newFormat() const { return newFormat_; }
  const std::string& title() const { return title_; }
  // The next header: true with the entry; false at the end of the archive (failed() false)
  // or on an error (failed() true, the message already reported). A name that an earlier
  // entry has (letter case aside: both would land in one file) makes the archive damaged.
  bool Next(TEntry& entry);
  // The current entry's bytes into the sink (false from the sink stops with failure); checks
  // the CRC. Every byte is handed out before the CRC is known: the caller keeps them apart.
  bool ReadData(const std::function<bool(const std::uint8_t*, std::size_t)>& sink);
  // Skips the current entry's data (still checks it).
  bool SkipData();

  bool failed() const { return failed_; }
  int errorMessage() const { return errorMessage_; }
  const std::string& errorInsert() const { return errorInsert_; }
  // What the failure found wrong: "name", "length", "crc", "data" (the bytes themselves) or
  // "header"; empty before a failure.
  const std::string& failedPart() const { return failedPart_; }
  int volumeCount() const { return volume_ - 1100 > 800 ? volume_ - 1900 : volume_ - 1100; }
  // Limits the bytes of one entry (the fuzz target's guard against expansion bombs); 0: none.
  std::int64_t maxEntryLength = 0;
  // Quiet: errors are recorded, not reported (title reads, listings).
  bool quiet = false;
  // What a sink that returns false reports: message 143 with the entry's name unless the
  // sink set another (129 with the file for a full disk) before it returned.
  int sinkMessage = 0;
  std::string sinkInsert;

 private:
  bool NextVolume();
  bool ReadVolume(std::uint8_t* out, std::int64_t n);  // from the current volume only
  bool ReadStream(std::uint8_t* out, std::int64_t n);  // across volumes
  bool Fail(int message, const std::string& insert, const char* part = "data");

  TArchiveEvents& events_;
  std::string path_;  // the current volume
  int fd_ = -1;
  int volume_ = 1100;
  bool last_ = false;
  std::int64_t left_ = 0;
  bool newFormat_ = false;
  std::string title_;
  bool failed_ = false;
  int errorMessage_ = 0;
  std::string errorInsert_;
  std::string failedPart_;
  TEntry current_;
  std::set<std::string> names_;  // folded names of the entries read so far
  bool dataPending_ = false;
  struct Work;
  std::unique_ptr<Work> work_;
};

// The title of an archive: empty unless the extension is ".101" or ".801" and the file
// opens; a title length of 0 gives the file-name prefix, 1 to 48 the title, more is empty;
// an old-format archive gives the file-name prefix.
std::string GetModuleTitle(const std::string& fileName);

}  // namespace arc
