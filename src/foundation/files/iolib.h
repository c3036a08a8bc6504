// Unit iolib: file control blocks, the folder iterator and folder operations.
//
// A file control block is opened by VBOpen in one of six modes and stays registered in
// gOpenFiles until VBClose; VBCloseAll closes whatever is left at shutdown.
//   0 read text          1 read binary          2 write text ("PRN": the line printer)
//   3 write binary       4 read and write binary 5 append text
// Modes 2 and 3 write to a temporary file beside the target and replace the target only
// when VBClose finds every write complete; a failed write keeps the old file. Writers
// (modes 2 to 5) hold an exclusive advisory lock; readers may share the file with them.
// Text is written with CR LF; GetLine accepts CR LF, LF and CR.
#pragma once

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/basetypes.h"
#include "foundation/messages/errors.h"

namespace plat {
class AtomicWriter;
}

inline constexpr std::uint8_t kTextBlock = 1;
inline constexpr std::uint8_t kBinaryBlock = 0;
inline constexpr std::size_t kTextBufferSize = 4096;
// IOStatus of a read that the end of the file cut off inside a value (GetWord with one byte
// left): the answer is 0 as at the end, but the file is truncated.
inline constexpr std::int32_t kIOPartialValue = EIO;

// One file control block, made by VBOpen and freed by VBClose.
struct TFileRec {
  // Text stream (modes 0, 2, 5): a descriptor, or the line printer, buffered in TextBuffer.
  int textFd = -1;
  bool printer = false;
  bool textWriting = false;
  std::size_t textPos = 0;  // next byte to hand out (reading)
  std::size_t textLen = 0;  // bytes held in TextBuffer
  // Binary stream (modes 1, 3, 4): unbuffered.
  int binFd = -1;
  std::int32_t IOStatus = 0;  // result of the last operation: 0 or an errno value
  std::uint8_t Kind = kTextBlock;
  std::string Name;  // the name the block was opened with
  std::unique_ptr<char[]> TextBuffer;
  // Modes 2 and 3: the new content goes here until VBClose replaces the target.
  std::unique_ptr<plat::AtomicWriter> replacement;
  int lockFd = -1;           // holds the exclusive lock on an existing target of modes 2, 3
  bool writeFailed = false;  // a write of this block failed; the target must not be replaced
  int mode = 0;

  TFileRec();
  ~TFileRec();
  TFileRec(const TFileRec&) = delete;
  TFileRec& operator=(const TFileRec&) = delete;
};

extern std::vector<TFileRec*> gOpenFiles;  // the open-file table, in opening order
extern std::int32_t gIOStatus;             // the pending I/O result last read by TClear
// The names ReadDir has still to hand out; empty (no value) while no iteration runs.
extern std::optional<std::deque<std::string>> gReadDirList;
// The setup messages of the chosen language (27 entries, filled by the setup subsystem);
// entry 12 is the text for a folder that cannot be created or written.
extern TStringList gSetupMessages;

bool VBOpen(const std::string& name, int mode, TFileRec*& block);
void VBClose(TFileRec*& block);
void VBCloseAll();
bool GetLine(std::string& line, TFileRec* block);
// GetLine for files whose lines end in CR LF (or LF): a CR alone is kept in its line.
bool GetLineLF(std::string& line, TFileRec* block);
bool PutLine(const std::string& line, TFileRec* block);
bool GetRec(void* buffer, int& count, TFileRec* block);
bool PutRec(const void* buffer, int count, TFileRec* block);
// 0 at the end of the file; 0 with IOStatus kIOPartialValue when only one byte was left.
TWord GetWord(TFileRec* block);
bool PutWord(TWord value, TFileRec* block);
bool IOSeek(std::int64_t position, TFileRec* block);
// Raises unless the block is registered and of the kind (kTextBlock, kBinaryBlock).
void TCheck(TFileRec* block, std::uint8_t kind, const std::string& operation);
int IsValidFileCB(TFileRec* block);
void TClear();
void InitialIOLib();
// Unit end: closes what is still open and ends any ReadDir iteration.
void FinalIOLib();
bool IsMacFormatTextFile(const std::string& name);
bool IsWindowsPrinter(const std::string& name);

bool ReadDir(const std::string& mask, int attributes, bool start, std::string& name);
void GetFileNames(const std::string& mask, TFileNames& names);
bool FilesDelete(const std::string& mask);
// Moves a file; an existing target is replaced in one step (across file systems through a
// complete copy beside it), so a failure leaves the old target and the source as they were.
// A change of letter case only renames the folder part first, then the name.
bool FileRename(const std::string& oldName, const std::string& newName);
int FileAttributes(const std::string& name);
std::string FileCreationDate(const std::string& name);
bool MakeDir(const std::string& folder);
bool MakeDir4File(const std::string& fileName);
bool Directory_Exists(const std::string& folder);
void DirectoryName(std::string& folder);
bool DirectoryEmpty(const std::string& folder);
bool DirectoryDelete(const std::string& folder);
bool DirectoryDeleteTree(const std::string& folder);
bool DirectoryCopyTree(const std::string& source, const std::string& target, std::intptr_t statusControl,
                       const std::string& mask);
void DirectoryTree(const std::string& folder, const std::string& mask, std::intptr_t statusText, TStringList& list);
bool DirectoryRename(const std::string& oldName, const std::string& newName);
// A folder replaced whole: the new content was made in staging (beside target); target is
// renamed aside, staging takes its name, and the old content goes. On a failure the old
// target is back in place and staging is removed. Neither path may end in "/". With trashOld
// the old content goes to the trash instead.
bool ReplaceFolderFromStaging(const std::string& staging, const std::string& target, bool trashOld = false);
// The hidden folder beside target in which its replacement is made ("." + name + suffix).
std::string StagingFolderFor(const std::string& target, const std::string& suffix);
void FindDirectory(const std::string& path, const std::string& driveLetters, bool firstOnly, std::string& found);
bool SetPath(const std::string& folder);
void BrowseDirectories(std::string& folder);
bool BrowseInstallDirectories(std::string& folder);
