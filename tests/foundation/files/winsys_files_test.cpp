// labels: unit foundation
#include "foundation/files/winsys_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <filesystem>

#include <gtest/gtest.h>

#include "foundation/messages/startuplog.h"
#include "platform/drives.h"
#include "platform/files.h"
#include "support/filesizelimit.h"
#include "support/loggedsandbox.h"
#include "support/recorders.h"
#include "support/sandbox.h"

namespace fs = std::filesystem;

namespace {

std::vector<std::string> Names(const std::string& folder) {
  std::vector<std::string> out;
  for (const auto& e : plat::ListFolder(folder)) out.push_back(e.name);
  return out;
}

void SetMtime(const std::string& path, std::time_t t) {
  const timespec times[2] = {{t, 0}, {t, 0}};
  ::utimensat(AT_FDCWD, path.c_str(), times, 0);
}

std::time_t Mtime(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 ? st.st_mtime : 0;
}

// A sandbox with recorders and the start-up log going to its root.
class WinSysFiles : public vrntest::LoggedSandboxTest {};

// ---- names and folders ----

TEST(WinSysNames, ValidFileNamesChangeOnlyTheNamePart) {
  struct Row {
    const char* in;
    const char* valid;
    bool wasValid;
  };
  const Row rows[] = {
      {"/data/my<dir>/a<b>c|d.txt", "/data/my<dir>/a[b]c_d.txt", false},
      {"x:y\"z%w\\v.txt", "x_y_z_w_v.txt", false},
      {"d:\\Vrn\\a|b.txt", "d:\\Vrn\\a_b.txt", false},
      {"/plain/Name.Txt", "/plain/Name.Txt", true},
      {"", "", true},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.in);
    EXPECT_EQ(CreateValidFileName(r.in), r.valid);
    EXPECT_EQ(IsValidFileName(r.in), r.wasValid);
  }
}

TEST(WinSysNames, PathHelpers) {
  struct Row {
    const char* in;
    const char* made;
    const char* unmade;
  };
  const Row rows[] = {
      {" /usr/share ", "/usr/share/", " /usr/share "},
      {"/usr/share/", "/usr/share/", "/usr/share"},
      {"", "", ""},
      {"/", "/", "/"},
      {"/a/Version.Dat", "/a/Version.Dat/", "/a/Version.Dat"},
      {"name.tar.gz", "name.tar.gz/", "name.tar.gz"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.in);
    EXPECT_EQ(MakePath(r.in), r.made);
    EXPECT_EQ(UnMakePath(r.in), r.unmade);
  }
  EXPECT_EQ(ExtractFilePrefix("/a/Version.Dat"), "Version");
  EXPECT_EQ(ExtractFilePrefix("name.tar.gz"), "name.tar");
  EXPECT_EQ(ExtractFilePrefix("/a.b/README"), "README");
  EXPECT_EQ(CompareFileName("/Vrn/KJV/Version.DAT", "/vrn/kjv/version.dat"), 0);
  EXPECT_EQ(CompareFileName("\xC3\x84rger", "\xC3\xA4RGER"), 0);
  EXPECT_LT(CompareFileName("a", "B"), 0);
  EXPECT_GT(CompareFileName("b", "A"), 0);
  char buffer[8];
  EXPECT_EQ(PtrAdd(buffer, 5), buffer + 5);
}

// ---- existence, length, comparison ----

TEST_F(WinSysFiles, ExistenceAndLengthFindNamesWithoutCase) {
  box.Write("m/Kjv/Version.Dat", "12345");
  box.Write("two/a.txt", "1");
  box.Write("two/A.TXT", "22");
  const std::string r = box.root();
  EXPECT_TRUE(File_Exists(r + "m/KJV/VERSION.DAT"));
  EXPECT_EQ(FileLength(r + "M/kjv/version.dat"), 5);
  EXPECT_EQ(FileLength(r + "two/a.txt"), 1);
  EXPECT_EQ(FileLength(r + "two/A.TXT"), 2);
  EXPECT_EQ(FileLength(r + "two/a.TxT"), 2);
  EXPECT_FALSE(File_Exists(""));
  EXPECT_FALSE(File_Exists(r + "m/Kjv"));  // a folder is not a file
  EXPECT_EQ(FileLength(r + "m/Kjv"), -1);
  EXPECT_EQ(FileLength(r + "missing"), -1);
}

TEST_F(WinSysFiles, FileCompareByContentOrByDate) {
  const std::string a = box.Write("a", "same text"), b = box.Write("b", "same text");
  const std::string c = box.Write("c", "diff text"), d = box.Write("d", "short");
  SetMtime(a, 1000000000);
  SetMtime(b, 1000000000);
  SetMtime(c, 1000000000);
  EXPECT_TRUE(FileCompare(a, b, false));
  EXPECT_FALSE(FileCompare(a, c, false));
  EXPECT_TRUE(FileCompare(a, c, true));  // same length and date stamp
  EXPECT_FALSE(FileCompare(a, d, true));
  EXPECT_FALSE(FileCompare(a, box.root() + "missing", false));
  EXPECT_FALSE(FileCompare(box.root() + "missing", box.root() + "missing", false));
}

// ---- FileCopy ----

TEST_F(WinSysFiles, FileCopyOfTheSameLengthAndDateCopiesNothing) {
  const std::string s = box.Write("src.dat", "new!"), t = box.Write("dst.dat", "old!");
  SetMtime(s, 1100000000);
  SetMtime(t, 1100000000);
  gFileCopyResult = 42;
  EXPECT_TRUE(FileCopy(s, t));
  EXPECT_EQ(gFileCopyResult, 42);
  EXPECT_EQ(vrntest::Sandbox::Read(t), "old!");
}

TEST_F(WinSysFiles, FileCopyCopiesWithTheSourceDate) {
  const std::string s = box.Write("src.dat", std::string(200000, 'x') + "end");
  SetMtime(s, 1200000000);
  const std::string t = box.Write("out/DST.DAT", "old");
  ::chmod(t.c_str(), 0444);  // replaced, as deleting it first did
  EXPECT_TRUE(FileCopy(s, box.root() + "out/Dst.Dat"));
  EXPECT_EQ(gFileCopyResult, 0);
  EXPECT_EQ(Names(box.root() + "out"), (std::vector<std::string>{"Dst.Dat"}));
  EXPECT_EQ(vrntest::Sandbox::Read(box.root() + "out/Dst.Dat"), vrntest::Sandbox::Read(s));
  EXPECT_EQ(Mtime(box.root() + "out/Dst.Dat"), 1200000000);
  EXPECT_TRUE(FileCompare(s, box.root() + "out/Dst.Dat", true));
}

TEST_F(WinSysFiles, FileCopyFailuresKeepTheOldTarget) {
  const std::string t = box.Write("keep/target.dat", "the old target");
  // Missing source.
  EXPECT_FALSE(FileCopy(box.root() + "missing.dat", t));
  EXPECT_EQ(gFileCopyResult, 1);
  EXPECT_EQ(vrntest::Sandbox::Read(t), "the old target");
  // A write that comes up short (the disk is full).
  const std::string s = box.Write("big.dat", std::string(100000, 'b'));
  {
    vrntest::FileSizeLimit limit(1000);
    EXPECT_FALSE(FileCopy(s, t));
  }
  EXPECT_EQ(gFileCopyResult, 3);
  EXPECT_EQ(vrntest::Sandbox::Read(t), "the old target");
  EXPECT_EQ(Names(box.root() + "keep"), (std::vector<std::string>{"target.dat"}));
  // The target's folder is missing.
  EXPECT_FALSE(FileCopy(s, box.root() + "nofolder/x.dat"));
  EXPECT_EQ(gFileCopyResult, 2);
}

// ---- whole text files ----

TEST_F(WinSysFiles, LoadFromFileSplitsLinesAndDropsTrailingEndOfFileMarks) {
  struct Row {
    std::string bytes;
    TStringList lines;
  };
  const Row rows[] = {
      {"a\r\nb\r\n", {"a", "b"}},
      {"a\nb\rc", {"a", "b", "c"}},
      {"a\r\n\r\nb\n\n", {"a", "", "b", ""}},
      {"a\r\nb\r\n\x1A", {"a", "b"}},
      {"a\r\n\x1A\r\n\x1A\x1A", {"a"}},
      {"a\r\nb\x1A", {"a", "b"}},
      {"\x1A", {}},
      {"", {}},
      // A mark inside the text stays; only the end's are dropped.
      {"a\x1A\nb\x1A\n\nc", {"a\x1A", "b\x1A", "", "c"}},
      {"a\x1A\nb\x1A\x1A", {"a\x1A", "b"}},
      {"a\x1A\n\x1A", {"a"}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.bytes);
    const std::string f = box.Write("load.txt", r.bytes);
    TStringList list = {"stale"};
    EXPECT_TRUE(LoadFromFile(list, f, true));
    EXPECT_EQ(list, r.lines);
    // The line walk without a list hands over the same lines.
    TStringList walked;
    ForEachTextLine(r.bytes, [&walked](std::string_view line) { walked.emplace_back(line); });
    EXPECT_EQ(walked, r.lines);
  }
  TStringList list = {"stale"};
  EXPECT_FALSE(LoadFromFile(list, box.root() + "missing.txt", true));
  EXPECT_TRUE(list.empty());
  EXPECT_TRUE(hooks.messages.shown.empty());
}

TEST_F(WinSysFiles, LoadFromFileOfALockedFileSaysSo) {
  const std::string f = box.Write("locked.txt", "x\r\n");
  const int held = F_Open(f, 1);
  ASSERT_GE(held, 0);
  TStringList list;
  EXPECT_FALSE(LoadFromFile(list, f, false));
  EXPECT_TRUE(hooks.messages.shown.empty());
  EXPECT_FALSE(LoadFromFile(list, f, true));
  F_Close(held);
  ASSERT_EQ(hooks.messages.shown.size(), 1u);
  EXPECT_EQ(hooks.messages.shown[0].text, "File not loaded: " + f);
  EXPECT_EQ(hooks.messages.shown[0].caption, "LoadFromFile");
  EXPECT_EQ(hooks.messages.shown[0].type, 0);
}

TEST_F(WinSysFiles, SaveToFileWritesCrLfLinesInTheExactCaseKeepingTheMode) {
  const std::string old = box.Write("save/USER.INI", "old");
  ::chmod(old.c_str(), 0600);
  EXPECT_TRUE(SaveToFile({"[Install]", "", "Name=x"}, box.root() + "SAVE/User.Ini", true));
  EXPECT_EQ(Names(box.root() + "save"), (std::vector<std::string>{"User.Ini"}));
  const std::string f = box.root() + "save/User.Ini";
  EXPECT_EQ(vrntest::Sandbox::Read(f), "[Install]\r\n\r\nName=x\r\n");
  struct stat st;
  ::stat(f.c_str(), &st);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  TStringList back;
  EXPECT_TRUE(LoadFromFile(back, f, false));
  EXPECT_EQ(back, (TStringList{"[Install]", "", "Name=x"}));
  EXPECT_TRUE(hooks.messages.shown.empty());
}

TEST_F(WinSysFiles, SaveToFileFailureKeepsTheOldFile) {
  const std::string f = box.Write("save/list.txt", "old line\r\n");
  {
    vrntest::FileSizeLimit limit(10);
    EXPECT_FALSE(SaveToFile({std::string(100, 'n')}, f, true));
  }
  EXPECT_EQ(vrntest::Sandbox::Read(f), "old line\r\n");
  EXPECT_EQ(Names(box.root() + "save"), (std::vector<std::string>{"list.txt"}));
  ASSERT_EQ(hooks.messages.shown.size(), 1u);
  EXPECT_EQ(hooks.messages.shown[0].text, "File not saved: " + f);
  EXPECT_EQ(hooks.messages.shown[0].caption, "SaveToFile");
  // A read-only file is not replaced either.
  ::chmod(f.c_str(), 0444);
  EXPECT_FALSE(SaveToFile({"new"}, f, false));
  EXPECT_EQ(vrntest::Sandbox::Read(f), "old line\r\n");
  EXPECT_FALSE(SaveToFile({"x"}, box.root() + "nofolder/x.txt", false));
  EXPECT_EQ(hooks.messages.shown.size(), 1u);
}

// ---- raw handles and file times ----

TEST_F(WinSysFiles, RawHandlesOpenExclusivelyForWriting) {
  const std::string d = box.Dir("raw");
  const int w = F_Open(d + "Data.Bin", 1);
  ASSERT_TRUE(F_IsValidFileHandle(w));
  EXPECT_EQ(Names(d), (std::vector<std::string>{"Data.Bin"}));
  EXPECT_TRUE(F_Write(w, "abcdef", 6));
  EXPECT_FALSE(F_IsValidFileHandle(F_Open(d + "DATA.BIN", 2)));  // exclusive
  EXPECT_FALSE(F_IsValidFileHandle(F_Open(d + "data.bin", 0)));  // others may not read a writer's file
  F_Close(w);
  const int r = F_Open(d + "DATA.BIN", 0);
  ASSERT_GE(r, 0);
  const int r2 = F_Open(d + "Data.Bin", 0);  // readers share
  EXPECT_GE(r2, 0);
  EXPECT_FALSE(F_IsValidFileHandle(F_Open(d + "Data.Bin", 1)));  // but keep writers out
  char buf[10];
  std::memset(buf, 'z', sizeof buf);
  EXPECT_EQ(F_Read(r, buf, 10), 6);
  EXPECT_EQ(std::string(buf, 10), std::string("abcdef\0\0\0\0", 10));
  F_Close(r);
  F_Close(r2);
  // Mode 1 makes the exact case exist and does not truncate.
  const int again = F_Open(d + "data.bin", 1);
  ASSERT_GE(again, 0);
  F_Close(again);
  EXPECT_EQ(Names(d), (std::vector<std::string>{"data.bin"}));
  EXPECT_EQ(vrntest::Sandbox::Read(d + "data.bin"), "abcdef");
  ::chmod((d + "data.bin").c_str(), 0444);
  EXPECT_EQ(F_Open(d + "data.bin", 2), -1);
  EXPECT_EQ(F_Open(d + "data.bin", 3), -1);
  EXPECT_EQ(F_Open(d + "missing", 0), -1);
  EXPECT_FALSE(F_IsValidFileHandle(-1));
  EXPECT_TRUE(F_IsValidFileHandle(0));
}

TEST_F(WinSysFiles, FileDateTimesArePackedTimeWordHigh) {
  EXPECT_EQ(SwapWords(0x12345678u), 0x56781234u);
  std::tm lt{};
  lt.tm_year = 99, lt.tm_mon = 11, lt.tm_mday = 31, lt.tm_hour = 23, lt.tm_min = 59, lt.tm_sec = 58;
  lt.tm_isdst = -1;
  const std::time_t t = std::mktime(&lt);
  const std::uint32_t date = (19u << 9) | (12u << 5) | 31u, time = (23u << 11) | (59u << 5) | 29u;
  const std::uint32_t packed = (time << 16) | date;
  // A missing file is created empty with the date-time.
  const std::string f = box.root() + "New.Dat";
  EXPECT_TRUE(SetFDT(box.root() + "New.Dat", packed));
  EXPECT_EQ(FileLength(f), 0);
  EXPECT_EQ(Mtime(f), t);
  EXPECT_EQ(GetFDT(box.root() + "NEW.DAT"), packed);
  EXPECT_EQ(GetFDT(box.root() + "missing"), 0u);
  EXPECT_FALSE(SetFDT(f, 0));  // no such date
}

// ---- delete and attributes ----

TEST_F(WinSysFiles, FileDeleteAnswersWhetherTheFileIsGone) {
  box.Write("del/a.txt", "lower");
  box.Write("del/A.TXT", "upper");
  box.Write("del/ro.txt", "x");
  ::chmod((box.root() + "del/ro.txt").c_str(), 0444);
  EXPECT_TRUE(FileDelete(box.root() + "del/a.TxT"));  // the first match, "A.TXT"
  EXPECT_EQ(Names(box.root() + "del"), (std::vector<std::string>{"a.txt", "ro.txt"}));
  EXPECT_TRUE(FileDelete(box.root() + "del/RO.TXT"));
  EXPECT_TRUE(FileDelete(box.root() + "del/never.txt"));
  box.Dir("del/sub");
  EXPECT_TRUE(FileDelete(box.root() + "del/sub"));
  EXPECT_TRUE(fs::is_directory(box.root() + "del/sub"));  // not a file: left alone
}

TEST_F(WinSysFiles, ReadOnlyAttributes) {
  const std::string f = box.Write("ro/file.txt", "x");
  EXPECT_FALSE(IsFileReadOnly(f));
  EXPECT_TRUE(FileReadOnlySet(f));
  EXPECT_TRUE(IsFileReadOnly(box.root() + "RO/FILE.TXT"));
  EXPECT_TRUE(FileReadOnlyClr(f));
  EXPECT_FALSE(IsFileReadOnly(f));
  EXPECT_TRUE(FileReadOnlySet(f));
  EXPECT_TRUE(FileSetArchived(f));
  EXPECT_FALSE(IsFileReadOnly(f));
  EXPECT_FALSE(FileReadOnlySet(box.root() + "missing"));
  EXPECT_FALSE(IsFileReadOnly(box.root() + "missing"));
}

// ---- folder write test ----

TEST_F(WinSysFiles, ReadWriteAccessMakesTheFolderAndLeavesNoTestFile) {
  EXPECT_TRUE(ReadWriteAccess(box.root() + "new/deep/folder"));
  EXPECT_TRUE(fs::is_directory(box.root() + "new/deep/folder"));
  EXPECT_TRUE(Names(box.root() + "new/deep/folder").empty());
  // An old test file that is a link is removed, and nothing is written through it.
  const std::string outside = box.Write("outside.txt", "keep");
  const std::string d = box.Dir("linked");
  fs::create_symlink(outside, d + "$$$.$$$");
  EXPECT_TRUE(ReadWriteAccess(d));
  EXPECT_EQ(vrntest::Sandbox::Read(outside), "keep");
  EXPECT_TRUE(Names(d).empty());
  // A folder that cannot be made, an unknown drive, no folder at all.
  box.Write("afile", "x");
  EXPECT_FALSE(ReadWriteAccess(box.root() + "afile/sub"));
  plat::SetMountsFile(std::string(VRN_TEST_DATA_DIR) + "/platform/mounts.txt");
  EXPECT_FALSE(ReadWriteAccess("q:\\Vrn\\"));
  plat::ResetMountsFile();
  EXPECT_FALSE(ReadWriteAccess(""));
}

// ---- recycle bin, short names, drives ----

TEST_F(WinSysFiles, SendToRecycleBinMovesIntoTheTrashWithItsInfo) {
  const std::string f = box.Write("docs/My Notes.Usr", "desk");
  EXPECT_TRUE(SendToRecycleBin(box.root() + "DOCS/my notes.usr"));
  EXPECT_FALSE(fs::exists(f));
  const std::string trash = box.root() + "home/.local/share/Trash/";
  EXPECT_EQ(vrntest::Sandbox::Read(trash + "files/My Notes.Usr"), "desk");
  const std::string info = vrntest::Sandbox::Read(trash + "info/My Notes.Usr.trashinfo");
  EXPECT_NE(info.find("[Trash Info]\nPath=" + box.root() + "docs/My%20Notes.Usr\nDeletionDate="), std::string::npos)
      << info;
  // The same name again gets a number; a folder goes too (trailing '/' allowed).
  box.Write("docs/My Notes.Usr", "second");
  box.Write("docs/sub/x", "");
  EXPECT_TRUE(SendToRecycleBin(f));
  EXPECT_TRUE(SendToRecycleBin(box.root() + "docs/sub/"));
  EXPECT_EQ(vrntest::Sandbox::Read(trash + "files/My Notes.Usr.2"), "second");
  EXPECT_TRUE(fs::exists(trash + "files/sub/x"));
  EXPECT_FALSE(SendToRecycleBin(box.root() + "docs/missing"));
}

TEST(WinSysDrives, ShortNamesAndDriveDevices) {
  EXPECT_EQ(GetShortDirectoryName("/usr/share/Vorlan Bible/"), "/usr/share/Vorlan Bible/");
  plat::SetMountsFile(std::string(VRN_TEST_DATA_DIR) + "/platform/mounts.txt");
  EXPECT_EQ(SysQueryDosDevice("d:\\Vrn\\Fonts\\"), "/media/cdrom/Vrn/Fonts/");
  EXPECT_EQ(SysQueryDosDevice("q:\\Vrn\\"), "q:\\Vrn\\");
  EXPECT_EQ(SysQueryDosDevice("/opt/vrn/"), "/opt/vrn/");
  plat::ResetMountsFile();
}

// ---- names from 8-bit text ----

TEST_F(WinSysFiles, CodePageNamesAreConvertedOrRefusedWithAMessage) {
  std::string path = "unchanged";
  EXPECT_TRUE(CodePageNameToPath("M\xFCller", 1252, path));
  EXPECT_EQ(path, "M\xC3\xBCller");
  std::string name = "unchanged";
  EXPECT_TRUE(PathToCodePageName("M\xC3\xBCller", 1252, name));
  EXPECT_EQ(name, "M\xFCller");
  EXPECT_TRUE(hooks.messages.shown.empty());
  EXPECT_FALSE(PathToCodePageName("\xCE\xA9mega", 1252, name));
  EXPECT_EQ(name, "M\xFCller");
  ASSERT_EQ(hooks.messages.shown.size(), 1u);
  EXPECT_EQ(hooks.messages.shown[0].text, "WinSys:PathToCodePageName - Name cannot be held in code page 1252: ?mega");
  EXPECT_FALSE(CodePageNameToPath("\x98", 1251, path));
  EXPECT_EQ(path, "M\xC3\xBCller");
  EXPECT_EQ(hooks.messages.shown.size(), 2u);
}

// ---- windows ----

TEST_F(WinSysFiles, WindowListSkipsRepeatsOfClassAndCaption) {
  hooks.windows.windows = {{"OpusApp", "Doc1 - Writer", 1}, {"OpusApp", "Doc2 - Writer", 2},
                           {"OpusApp", "Doc1 - Writer", 3}, {"opusapp", "Doc1 - Writer", 4},
                           {std::string(300, 'c'), "x", 5},  {std::string(255, 'c') + "zz", "x", 6}};
  TWindowList list = {{"stale", "stale", 99}};
  GetWindowList(list);
  ASSERT_EQ(list.size(), 4u);
  EXPECT_EQ(list[0].Handle, 1);
  EXPECT_EQ(list[1].Handle, 2);
  EXPECT_EQ(list[2].Handle, 4);  // class names compare with case
  EXPECT_EQ(list[3].Handle, 5);  // both long names read as the same 255 characters
  EXPECT_EQ(list[3].ClassName.size(), 255u);

  EXPECT_EQ(SysFindWindow("OpusApp", "Doc2 - Writer"), 2);
  EXPECT_EQ(SysFindWindow("OPUSAPP", "doc2 - writer"), 2);
  EXPECT_EQ(SysFindWindow("OpusApp", ""), 1);
  EXPECT_EQ(SysFindWindow("OpusApp", "Doc9"), 0);
  EXPECT_EQ(SysFindWindow("Other", ""), 0);
}

// ---- logged system calls ----

TEST_F(WinSysFiles, AFailedCallIsShownAndLoggedWithTheSystemText) {
  errno = ENOENT;
  ProcessWindowsErrorMessage("CreateCaret");
  ASSERT_EQ(hooks.messages.shown.size(), 1u);
  EXPECT_EQ(hooks.messages.shown[0].text, "No such file or directory");
  EXPECT_EQ(hooks.messages.shown[0].caption, "Windows Error: CreateCaret");
  ASSERT_EQ(gStartupLogList.size(), 1u);
  EXPECT_EQ(gStartupLogList[0], "Windows Error (CreateCaret) No such file or directory");
  EXPECT_EQ(vrntest::Sandbox::Read(box.root() + "Startup.Log"),
            "Windows Error (CreateCaret) No such file or directory\r\n");
  // No last error: nothing at all, also when the wrapped call failed.
  ClearError();
  ProcessWindowsErrorMessage("CreateCaret");
  hooks.mainWindow.exists = false;
  EXPECT_FALSE(SysPostMessage(winmsg::WM_APP + 1005, 0, 0));
  EXPECT_EQ(hooks.messages.shown.size(), 1u);
  EXPECT_EQ(gStartupLogList.size(), 1u);
}

TEST_F(WinSysFiles, WrappersReachTheirHooks) {
  hooks.messages.answers = {6};
  EXPECT_EQ(SysMessageBox("Text", "Caption", 3), 6);
  EXPECT_EQ(SysMessageBox("Text", "Caption", 3), 7);
  ASSERT_EQ(hooks.messages.shown.size(), 2u);
  EXPECT_EQ(hooks.messages.shown[0].type, 3);
  EXPECT_TRUE(SysPostMessage(winmsg::WM_APP + 1009, 1, 2));
  ASSERT_EQ(hooks.mainWindow.posted.size(), 1u);
  EXPECT_EQ(hooks.mainWindow.posted[0].message, 0x8000u + 1009);
  EXPECT_EQ(hooks.mainWindow.posted[0].lParam, 2);
}

TEST_F(WinSysFiles, SystemFacts) {
  TOSVersionInfo v;
  v.dwMajorVersion = 99;
  EXPECT_NE(SysGetVersionEx(v), 0);
  EXPECT_EQ(v.dwOSVersionInfoSize, sizeof(TOSVersionInfo));
  EXPECT_EQ(v.dwPlatformId, VER_PLATFORM_WIN32_NT);
  EXPECT_EQ(v.dwMajorVersion, 6u);
  EXPECT_EQ(v.dwMinorVersion, 0u);
  EXPECT_STREQ(v.szCSDVersion, "");

  TMemoryStatus m;
  SysGlobalMemoryStatus(m);
  EXPECT_EQ(m.dwLength, sizeof(TMemoryStatus));
  EXPECT_GT(m.dwTotalPhys, 0u);
  EXPECT_LE(m.dwAvailPhys, m.dwTotalPhys);
  EXPECT_LE(m.dwMemoryLoad, 100u);
  EXPECT_GE(m.dwTotalPageFile, m.dwTotalPhys);
  EXPECT_GT(m.dwAvailVirtual, 0u);

  EXPECT_GE(SysSetHandleCount(255), 255);
  EXPECT_EQ(SysSleep(1), 0u);
  const std::uint32_t t0 = SysGetTickCount();
  EXPECT_GE(SysGetTickCount() - t0, 0u);
  EXPECT_TRUE(hooks.messages.shown.empty());
  EXPECT_LT(SysSetHandleCount(INT_MAX), INT_MAX);
  ASSERT_EQ(hooks.messages.shown.size(), 1u);
  EXPECT_EQ(hooks.messages.shown[0].caption, "Windows Error: SetHandleCount");
}

TEST_F(WinSysFiles, MovableGlobalMemory) {
  HGLOBAL h = SysGlobalAlloc(16);
  ASSERT_NE(h, nullptr);
  char* p = static_cast<char*>(SysGlobalLock(h));
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p[15], 0);
  std::memcpy(p, "text", 5);
  EXPECT_EQ(SysGlobalLock(h), p);
  EXPECT_TRUE(SysGlobalUnlock(h));   // still locked once
  EXPECT_FALSE(SysGlobalUnlock(h));  // now unlocked: no error
  EXPECT_TRUE(hooks.messages.shown.empty());
  EXPECT_FALSE(SysGlobalUnlock(h));  // not locked: an error
  EXPECT_EQ(SysGlobalFree(h), nullptr);
  EXPECT_EQ(SysGlobalFree(h), h);  // gone
  EXPECT_EQ(SysGlobalLock(h), nullptr);
  ASSERT_EQ(hooks.messages.shown.size(), 3u);
  EXPECT_EQ(hooks.messages.shown[0].caption, "Windows Error: GlobalUnlock");
  EXPECT_EQ(hooks.messages.shown[1].caption, "Windows Error: GlobalFree");
  EXPECT_EQ(hooks.messages.shown[2].caption, "Windows Error: GlobalLock");
}

TEST(SendMessageTable, NamesAndSuccessTests) {
  using namespace winmsg;
  struct Row {
    unsigned message;
    const char* name;
    std::intptr_t result;
    bool ok;
  };
  const Row rows[] = {
      {WM_FONTCHANGE, "WM_FONTCHANGE", -5, true},
      {EM_SCROLLCARET, "EM_SCROLLCARET", 0, true},
      {EM_POSFROMCHAR, "Unknown(214)", -1, true},
      {EM_CHARFROMPOS, "Unknown(215)", -1, true},
      {EM_SETEVENTMASK, "Unknown(1093)", -1, true},
      {EM_GETLINECOUNT, "EM_GETLINECOUNT", 0, true},
      {EM_LINEINDEX, "EM_LINEINDEX", -1, false},
      {EM_LINEFROMCHAR, "EM_LINEFROMCHAR", 12, true},
      {EM_GETFIRSTVISIBLELINE, "EM_GETFIRSTVISIBLELINE", -1, false},
      {CM_ChildTRichEditWideCaret, "CM_ChildTRichEditWideCaret", 3, true},
      {WM_KEYDOWN, "WM_KEYDOWN", 0, true},
      {WM_KEYUP, "WM_KEYUP", 1, false},
      {WM_VSCROLL, "WM_VSCROLL", 0, true},
      {WM_LBUTTONDOWN, "WM_LBUTTONDOWN", 1, false},
      {WM_LBUTTONUP, "WM_LBUTTONUP", 0, true},
      {WM_LBUTTONDBLCLK, "WM_LBUTTONDBLCLK", 0, true},
      {0x0010, "Unknown(16)", 0, false},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    EXPECT_EQ(SysSendMessageName(r.message), r.name);
    EXPECT_EQ(SysSendMessageSucceeded(r.message, r.result), r.ok);
  }
}

TEST_F(WinSysFiles, AFailedSendIsReportedWithTheMessageName) {
  errno = EINVAL;
  EXPECT_EQ(SysSendMessageCheck(winmsg::EM_LINEINDEX, -1), -1);
  errno = EINVAL;
  SysSendMessageCheck(winmsg::WM_KEYDOWN, 0);  // success: nothing
  ASSERT_EQ(hooks.messages.shown.size(), 1u);
  EXPECT_EQ(hooks.messages.shown[0].caption, "Windows Error: SendMessage(EM_LINEINDEX)");
}

}  // namespace
