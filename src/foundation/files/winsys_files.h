// Unit WinSys, first half: files, paths, file times, window list, processes and the
// logged system-call wrappers. Paths are native POSIX paths (UTF-8); folders end in '/'.
// A name is found without regard to letter case when the exact spelling is missing, and a
// drive path ("d:\x") stands for the mount point of that drive. Every routine answers
// without raising.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/basetypes.h"

extern std::int32_t gFileCopyResult;  // 0 copied, 1 source, 2 target, 3 short write

bool File_Exists(const std::string& name);
std::int64_t FileLength(const std::string& name);  // -1 when missing or unreadable
bool FileCompare(const std::string& a, const std::string& b, bool byDate);
bool FileCopy(const std::string& source, const std::string& target);
// FileCopy without the length and date-time short cut: the target is always written anew.
bool FileCopyAlways(const std::string& source, const std::string& target);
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
// The file's bytes whole; false (text empty) when it does not load, as LoadFromFile.
bool LoadTextFromFile(std::string& text, const std::string& name, bool showMessage);
// The lines LoadFromFile makes of a text (CR LF, LF or CR end a line; a trailing ^Z is not
// text), as views into it.
std::vector<std::string_view> TextLines(std::string_view text);
// The same lines handed to `line` one by one, without a list of them (a large text's list of
// views is itself megabytes).
void ForEachTextLine(std::string_view text, const std::function<void(std::string_view)>& line);
bool SaveToFile(const TStringList& list, const std::string& name, bool showMessage);
bool SendToRecycleBin(const std::string& path);
// The mount point of the file system that holds the path (its nearest existing folder), "" for
// a relative path.
std::string MountFolder(const std::string& path);
std::string GetShortDirectoryName(const std::string& path);
std::string SysQueryDosDevice(const std::string& path);
void* PtrAdd(void* pointer, std::intptr_t offset);

// A file or folder name held in 8-bit text (module data, a desktop title) as a path, and a
// path written back into such text. A name the code page cannot hold is refused: false,
// the result untouched, and a SignalContinue naming it.
bool CodePageNameToPath(const std::string& name, int codePage, std::string& path);
bool PathToCodePageName(const std::string& path, int codePage, std::string& name);

// ---- Windows and processes ----------------------------------------------------------------

struct TWindowListItem {
  std::string ClassName;
  std::string Caption;
  std::intptr_t Handle = 0;
};
using TWindowList = std::vector<TWindowListItem>;

// The enumeration step of GetWindowList: lists the window unless an entry of the same class
// and caption (case-sensitive, each cut to 255 characters) is already there. Always true
// (go on).
bool EnumWindowsProc(const std::string& className, const std::string& caption, std::intptr_t handle,
                     TWindowList& list);
void GetWindowList(TWindowList& list);
// The first top-level window of that class and caption, without regard to case; an empty
// caption (or class) matches any. 0 when none.
std::intptr_t SysFindWindow(const std::string& className, const std::string& caption);

// Starts the program with these arguments (never through a shell) in the working folder
// ("" keeps the current one) and waits until it ends. `hidden` 1 asks for no window. True
// when the program was started; otherwise the log gets "WinExecuteWait failed with error: "
// + the error code + " " + the command with its arguments. With a time limit (milliseconds,
// above 0) the child leads a process group of its own and reads /dev/null; a child still
// running at the limit is killed with its group, logged "WinExecuteWait killed after " + the
// limit + " ms: " + the command, and answers false.
bool WinExecuteWait(const std::string& program, const std::vector<std::string>& args, int hidden,
                    const std::string& workingFolder, long timeLimitMs = -1);
// The same, answering the program's exit code (128 + signal when killed), or -1 when it did not
// start.
int WinExecuteWaitCode(const std::string& program, const std::vector<std::string>& args,
                       const std::string& workingFolder);

// ---- Logged system calls ------------------------------------------------------------------
// The last error is errno; its text is strerror's.

void ClearError();
void ProcessWindowsErrorMessage(const std::string& name);
void ProcessWindowsErrorMessageDisplay(const std::string& name, const std::string& text);

// Process handles are process ids; 0 is none.
struct TProcessInformation {
  std::intptr_t hProcess = 0;
  std::int32_t dwProcessId = 0;
};
// Starts program + argv in the working folder ("" keeps ours); `hidden` as WinExecuteWait.
// Nonzero on success with `info` filled; a failure is reported as "CreateProcess".
int SysCreateProcess(const std::string& program, const std::vector<std::string>& args,
                     const std::string& workingFolder, int hidden, TProcessInformation& info);

inline constexpr std::uint32_t INFINITE = 0xFFFFFFFFu;
inline constexpr std::uint32_t WAIT_OBJECT_0 = 0;
inline constexpr std::uint32_t WAIT_TIMEOUT = 258;
inline constexpr std::uint32_t WAIT_FAILED = 0xFFFFFFFFu;
// Waits for a process handle of SysCreateProcess: WAIT_OBJECT_0 when it ended, WAIT_TIMEOUT,
// or WAIT_FAILED (reported as "WaitForSingleObject").
std::uint32_t SysWaitForSingleObject(std::intptr_t handle, std::uint32_t milliseconds);
// The exit code of an ended process; false while it runs or for an unknown handle.
bool SysGetExitCodeProcess(std::intptr_t handle, std::int32_t& exitCode);

// Starts program + argv without waiting. Above 31 on success; 0, 2 (file not found),
// 3 (path not found), 5 (access denied) or 11 (bad format) on failure, reported as "WinExec".
int SysWinExec(const std::string& program, const std::vector<std::string>& args, int show,
               const std::string& workingFolder = "");

std::uint32_t SysGetTickCount();

inline constexpr std::uint32_t VER_PLATFORM_WIN32_NT = 2;
struct TOSVersionInfo {
  std::uint32_t dwOSVersionInfoSize = 0;
  std::uint32_t dwMajorVersion = 0;
  std::uint32_t dwMinorVersion = 0;
  std::uint32_t dwBuildNumber = 0;
  std::uint32_t dwPlatformId = 0;
  char szCSDVersion[128] = {};
};
// The program presents itself as NT version 6.0. Nonzero on success.
int SysGetVersionEx(TOSVersionInfo& info);

struct TMemoryStatus {
  std::uint32_t dwLength = 0;
  std::uint32_t dwMemoryLoad = 0;  // percent of physical memory in use
  std::uint64_t dwTotalPhys = 0;
  std::uint64_t dwAvailPhys = 0;
  std::uint64_t dwTotalPageFile = 0;
  std::uint64_t dwAvailPageFile = 0;
  std::uint64_t dwTotalVirtual = 0;
  std::uint64_t dwAvailVirtual = 0;
};
void SysGlobalMemoryStatus(TMemoryStatus& status);

// Movable global memory: a handle that is locked to get its address.
using HGLOBAL = void*;
HGLOBAL SysGlobalAlloc(std::size_t bytes);
// Tests: while set, SysGlobalAlloc refuses every block as the system does when memory runs out
// (ENOMEM, reported as "GlobalAlloc").
void SysGlobalAllocRefuse(bool refuse);
HGLOBAL SysGlobalFree(HGLOBAL handle);  // nullptr on success
void* SysGlobalLock(HGLOBAL handle);
bool SysGlobalUnlock(HGLOBAL handle);  // true while still locked
std::size_t SysGlobalSize(HGLOBAL handle);  // 0 for a handle that is none

// The program's message box (type 0 error, 1 warning, 2 information, 3 question); answers
// 6 (Yes/OK) or 7 (No/Cancel); 0 is reported as "MessageBox".
int SysMessageBox(const std::string& text, const std::string& caption, int type);
// Posts a message to the main window; false is reported as "PostMessage".
bool SysPostMessage(unsigned message, std::intptr_t wParam, std::intptr_t lParam);
// Asks for at least n file handles; answers how many are available ("SetHandleCount" when fewer).
int SysSetHandleCount(int n);
// Sleeps; an alertable sleep ends early on a signal and answers 0xC0, otherwise 0.
std::uint32_t SysSleep(std::uint32_t milliseconds, bool alertable = false);

// ---- SendMessage: message names and success tests -----------------------------------------

namespace winmsg {
inline constexpr unsigned WM_FONTCHANGE = 0x001D;
inline constexpr unsigned WM_KEYDOWN = 0x0100;
inline constexpr unsigned WM_KEYUP = 0x0101;
inline constexpr unsigned WM_VSCROLL = 0x0115;
inline constexpr unsigned WM_LBUTTONDOWN = 0x0201;
inline constexpr unsigned WM_LBUTTONUP = 0x0202;
inline constexpr unsigned WM_LBUTTONDBLCLK = 0x0203;
inline constexpr unsigned WM_USER = 0x0400;
inline constexpr unsigned WM_APP = 0x8000;
inline constexpr unsigned EM_SCROLLCARET = 0x00B7;
inline constexpr unsigned EM_GETLINECOUNT = 0x00BA;
inline constexpr unsigned EM_LINEINDEX = 0x00BB;
inline constexpr unsigned EM_LINEFROMCHAR = 0x00C9;
inline constexpr unsigned EM_GETFIRSTVISIBLELINE = 0x00CE;
inline constexpr unsigned EM_POSFROMCHAR = 0x00D6;
inline constexpr unsigned EM_CHARFROMPOS = 0x00D7;
inline constexpr unsigned EM_SETEVENTMASK = WM_USER + 69;
inline constexpr unsigned CM_ChildTRichEditWideCaret = WM_APP + 1001;
}  // namespace winmsg

// "WM_FONTCHANGE", "EM_SCROLLCARET", ... or "Unknown(" + decimal number + ")".
std::string SysSendMessageName(unsigned message);
// Whether a send of this message succeeded with this result.
bool SysSendMessageSucceeded(unsigned message, std::intptr_t result);
// For the widget side's SysSendMessage: reports a failed send as "SendMessage(" + name + ")".
// Answers the result unchanged.
std::intptr_t SysSendMessageCheck(unsigned message, std::intptr_t result);
