// Unit WinSys, first half: files, paths, file times, window list, processes and the
// logged system-call wrappers. Paths are native POSIX paths (UTF-8); folders end in '/'.
// Every routine answers without raising.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/basetypes.h"

extern std::int32_t gFileCopyResult;  // 0 copied, 1 source, 2 target, 3 short write

bool File_Exists(const std::string& name);
std::int64_t FileLength(const std::string& name);  // -1 when missing or unreadable
bool FileCompare(const std::string& a, const std::string& b, bool byDate);
bool FileCopy(const std::string& source, const std::string& target);
void FileCreateCaseSensitiveFileName(const std::string& name);
bool FileDelete(const std::string& name);
bool FileReadOnlyClr(const std::string& name);
bool FileSetArchived(const std::string& name);
bool FileReadOnlySet(const std::string& name);
bool IsFileReadOnly(const std::string& name);

int F_Open(const std::string& name, int mode);  // 0 read, 1 write, 2 read/write
int F_Read(int handle, void* buffer, int count);
bool F_Write(int handle, const void* buffer, int count);
void F_Close(int handle);
bool F_IsValidFileHandle(int handle);

std::uint32_t GetFDT(const std::string& name);
bool SetFDT(const std::string& name, std::uint32_t packed);
std::uint32_t SwapWords(std::uint32_t value);

std::string MakePath(const std::string& folder);
std::string UnMakePath(const std::string& folder);
std::string ExtractFilePrefix(const std::string& path);
int CompareFileName(const std::string& a, const std::string& b);
std::string CreateValidFileName(const std::string& path);
bool IsValidFileName(const std::string& path);
bool ReadWriteAccess(const std::string& folder);
bool LoadFromFile(TStringList& list, const std::string& name, bool showMessage);
bool SaveToFile(const TStringList& list, const std::string& name, bool showMessage);
bool SendToRecycleBin(const std::string& path);
std::string GetShortDirectoryName(const std::string& path);
std::string SysQueryDosDevice(const std::string& path);
