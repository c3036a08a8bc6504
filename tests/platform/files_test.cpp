// labels: unit foundation
#include "platform/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include <gtest/gtest.h>

#include "support/filesizelimit.h"
#include "support/sandbox.h"

namespace fs = std::filesystem;

namespace {

std::vector<std::string> Names(const std::string& folder) {
  std::vector<std::string> out;
  for (const auto& e : plat::ListFolder(folder)) out.push_back(e.name);
  return out;
}

unsigned ModeOf(const std::string& path) {
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0;
}

class FilesTest : public ::testing::Test {
 protected:
  vrntest::Sandbox box;
};

// ---- resolution ----

TEST_F(FilesTest, ResolvesEachComponentExactFirstThenFirstMatchInNameOrder) {
  box.Write("mod/Kjv/Version.Dat", "v");
  box.Write("two/a.txt", "lower");
  box.Write("two/A.TXT", "upper");
  box.Write("lat/Ärger.txt", "x");
  const std::string r = box.root();
  struct Row {
    std::string in, out;
  };
  const Row rows[] = {
      {r + "mod/Kjv/Version.Dat", r + "mod/Kjv/Version.Dat"},
      {r + "mod/Kjv/VERSION.DAT", r + "mod/Kjv/Version.Dat"},
      {r + "MOD/kjv/version.dat", r + "mod/Kjv/Version.Dat"},
      {r + "two/a.txt", r + "two/a.txt"},
      {r + "two/A.TXT", r + "two/A.TXT"},
      {r + "two/a.TxT", r + "two/A.TXT"},  // "A.TXT" sorts before "a.txt"
      {r + "LAT/äRGER.TXT", r + "lat/Ärger.txt"},  // Latin-1 letters fold too
      {r + "MOD/KJV/New.Dat", r + "mod/Kjv/New.Dat"},  // where a new file goes
      {r + "MOD/none/x/Y", r + "mod/none/x/Y"},        // the rest is kept as given
      {r + "mod//Kjv/", r + "mod//Kjv/"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.in);
    EXPECT_EQ(plat::ResolvePath(row.in), row.out);
  }
  EXPECT_EQ(plat::ResolvePath(std::string("a\0b", 3)), "");
}

TEST_F(FilesTest, ResolutionSeesChangesMadeSinceTheLastLookUp) {
  const std::string d = box.Dir("cache");
  // A folder that changed long ago has its listing kept; the change time tells when to read
  // it again.
  auto settle = [&](std::time_t ago) {
    const timespec t[2] = {{std::time(nullptr) - ago, 0}, {std::time(nullptr) - ago, 0}};
    ::utimensat(AT_FDCWD, d.c_str(), t, 0);
  };
  for (bool cached : {true, false}) {
    SCOPED_TRACE(cached);
    plat::SetFolderCacheEnabled(cached);
    fs::remove_all(d);
    box.Dir("cache");
    settle(3600);
    EXPECT_EQ(plat::ResolvePath(d + "NEW.TXT"), d + "NEW.TXT");
    box.Write("cache/new.txt", "");
    settle(7200);
    EXPECT_EQ(plat::ResolvePath(d + "NEW.TXT"), d + "new.txt");
    EXPECT_EQ(plat::ResolvePath(d + "NEW.TXT"), d + "new.txt");
    fs::rename(d + "new.txt", d + "New.txt");
    EXPECT_EQ(plat::ResolvePath(d + "NEW.TXT"), d + "New.txt");
    box.Write("cache/NEW.txt", "");  // sorts first
    EXPECT_EQ(plat::ResolvePath(d + "new.TXT"), d + "NEW.txt");
  }
  plat::SetFolderCacheEnabled(true);
}

TEST_F(FilesTest, ExactCaseCreationRenamesAVariantAndNeverMakesASecond) {
  const std::string d = box.Dir("case");
  // Missing: created empty.
  ASSERT_TRUE(plat::CreateExactCase(d + "Notes.Txt"));
  EXPECT_EQ(Names(d), (std::vector<std::string>{"Notes.Txt"}));
  // A variant: renamed, content kept.
  box.Write("case/DATA.BIN", "payload");
  ASSERT_TRUE(plat::CreateExactCase(d + "Data.bin"));
  EXPECT_EQ(Names(d), (std::vector<std::string>{"Data.bin", "Notes.Txt"}));
  EXPECT_EQ(vrntest::Sandbox::Read(d + "Data.bin"), "payload");
  // Exact already: untouched.
  ASSERT_TRUE(plat::CreateExactCase(d + "Data.bin"));
  EXPECT_EQ(vrntest::Sandbox::Read(d + "Data.bin"), "payload");
  // The folder part is found without case and not renamed.
  ASSERT_TRUE(plat::CreateExactCase(box.root() + "CASE/Other"));
  EXPECT_TRUE(fs::exists(d + "Other"));
  EXPECT_FALSE(fs::exists(box.root() + "CASE"));
  // Two variants: only the first in name order takes the new spelling.
  box.Write("case/x.y", "lower");
  box.Write("case/X.Y", "upper");
  ASSERT_TRUE(plat::CreateExactCase(d + "x.Y"));
  EXPECT_EQ(vrntest::Sandbox::Read(d + "x.Y"), "upper");
  EXPECT_EQ(vrntest::Sandbox::Read(d + "x.y"), "lower");
  // A folder of that name is not a file.
  box.Dir("case/sub");
  EXPECT_FALSE(plat::CreateExactCase(d + "SUB"));
}

TEST_F(FilesTest, CaseOnlyRenameNeverReplacesAnotherFile) {
  const std::string a = box.Write("r/a.txt", "lower"), b = box.Write("r/A.TXT", "upper");
  EXPECT_FALSE(plat::RenameToExactCase(a, b));
  EXPECT_EQ(vrntest::Sandbox::Read(a), "lower");
  EXPECT_EQ(vrntest::Sandbox::Read(b), "upper");
  EXPECT_TRUE(plat::RenameToExactCase(a, box.root() + "r/A.txt"));
  EXPECT_EQ(vrntest::Sandbox::Read(box.root() + "r/A.txt"), "lower");
}

// ---- wildcards ----

TEST(DosWildcard, Matches) {
  struct Row {
    const char* pattern;
    const char* name;
    bool match;
  };
  const Row rows[] = {
      {"*.*", "Version.Dat", true}, {"*.*", "README", true},     {"*.*", ".hidden", true},
      {"*", "a.b.c", true},         {"i00007.*", "i00007", true}, {"i00007.*", "I00007.JPG", true},
      {"i00007.*", "i000071.jpg", false}, {"i00007.*", "i00007.", true}, {"*.dat", "TEXT.DAT", true},
      {"*.dat", "text.dat.bak", false}, {"?03000", "N03000", true}, {"?03000", "03000", false},
      {"?03000", "NN03000", false}, {"t*x?.l*", "TheXs.Lst", true}, {"*.", "README", true},
      {"*.", "a.txt", false},       {"ab.", "ab", true},          {"*.ÄBC", "x.äbc", true},
      {"Fonts.Map", "FONTS.MAP", true}, {"Fonts.Map", "Fonts.Mapx", false}, {"", "", true},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(std::string(r.pattern) + " ~ " + r.name);
    EXPECT_EQ(plat::MatchesDosWildcard(r.pattern, r.name), r.match);
  }
}

TEST_F(FilesTest, ListFolderSortsAndFiltersByPattern) {
  box.Write("l/b.jpg", "12");
  box.Write("l/A.JPG", "1");
  box.Write("l/i00007", "");
  box.Write("l/I00007.JPG", "");
  box.Dir("l/sub");
  std::vector<std::string> all = Names(box.root() + "l");
  EXPECT_EQ(all, (std::vector<std::string>{"A.JPG", "I00007.JPG", "b.jpg", "i00007", "sub"}));
  std::vector<std::string> some;
  for (const auto& e : plat::ListFolder(box.root() + "L/", "i00007.*")) some.push_back(e.name);
  EXPECT_EQ(some, (std::vector<std::string>{"I00007.JPG", "i00007"}));
  auto entries = plat::ListFolder(box.root() + "l", "*.jpg");
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[0].size, 1);
  EXPECT_EQ(entries[2].size, 2);
  EXPECT_TRUE(plat::ListFolder(box.root() + "l", "sub")[0].isDir);
}

// ---- attributes ----

TEST_F(FilesTest, ReadOnlyIsNoWriteBitAndHiddenIsALeadingDot) {
  const std::string f = box.Write("attr/file.txt", "x");
  const std::string h = box.Write("attr/.hidden", "x");
  EXPECT_EQ(plat::Attributes(f), plat::kAttrArchive);
  EXPECT_EQ(plat::Attributes(h), plat::kAttrArchive | plat::kAttrHidden);
  EXPECT_EQ(plat::Attributes(box.root() + "attr"), plat::kAttrDirectory);
  EXPECT_EQ(plat::Attributes(box.root() + "attr/missing"), -1);
  ASSERT_TRUE(plat::SetReadOnly(f, true));
  EXPECT_EQ(ModeOf(f) & 0222, 0u);
  EXPECT_TRUE(plat::IsReadOnly(box.root() + "ATTR/FILE.TXT"));
  ASSERT_TRUE(plat::SetReadOnly(f, false));
  EXPECT_FALSE(plat::IsReadOnly(f));
  EXPECT_NE(ModeOf(f) & S_IWUSR, 0u);
  EXPECT_FALSE(plat::IsHiddenName("."));
  EXPECT_FALSE(plat::IsHiddenName(".."));
}

// ---- DOS date-time ----

TEST(DosDateTime, RoundTripsInTwoSecondStepsAndClampsTo1980) {
  std::tm lt{};
  lt.tm_year = 2004 - 1900, lt.tm_mon = 6, lt.tm_mday = 14, lt.tm_hour = 13, lt.tm_min = 45, lt.tm_sec = 31;
  lt.tm_isdst = -1;
  const std::time_t t = std::mktime(&lt);
  const std::uint32_t dos = plat::DosDateTimeFromTime(t);
  EXPECT_EQ(dos >> 16, (24u << 9) | (7u << 5) | 14u);
  EXPECT_EQ(dos & 0xFFFF, (13u << 11) | (45u << 5) | 15u);
  std::time_t back = 0;
  ASSERT_TRUE(plat::TimeFromDosDateTime(dos, back));
  EXPECT_EQ(back, t - 1);
  EXPECT_EQ(plat::DosDateTimeFromTime(0), 0x21u << 16);  // 1970 is before DOS time began
  for (std::uint32_t bad : {0u, (0x21u << 16) | (24u << 11), (1u << 9 | 2u << 5 | 30u) << 16,
                            (13u << 5 | 1u) << 16}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(plat::TimeFromDosDateTime(bad, back));  // no day 0, hour 24, 30 February, month 13
  }
}

// ---- sharing locks ----

TEST_F(FilesTest, SharingLocksNeverWait) {
  const std::string f = box.Write("lock.dat", "x");
  const int ex = plat::OpenLocked(f, O_RDWR, plat::Share::Exclusive);
  ASSERT_GE(ex, 0);
  EXPECT_EQ(plat::OpenLocked(f, O_RDONLY, plat::Share::DenyWrite), -1);
  EXPECT_EQ(errno, EWOULDBLOCK);
  EXPECT_EQ(plat::OpenLocked(f, O_RDWR, plat::Share::Exclusive), -1);
  ::close(ex);
  const int r1 = plat::OpenLocked(f, O_RDONLY, plat::Share::DenyWrite);
  const int r2 = plat::OpenLocked(box.root() + "LOCK.DAT", O_RDONLY, plat::Share::DenyWrite);
  EXPECT_GE(r1, 0);
  EXPECT_GE(r2, 0);
  EXPECT_EQ(plat::OpenLocked(f, O_RDWR, plat::Share::Exclusive), -1);
  ::close(r1);
  ::close(r2);
}

// ---- atomic writer ----

TEST_F(FilesTest, AtomicWriterReplacesKeepingTheModeAndLeavesNoTemp) {
  const std::string f = box.Write("aw/config.ini", "old");
  ::chmod(f.c_str(), 0640);
  plat::AtomicWriter w;
  ASSERT_TRUE(w.Open(f));
  ASSERT_TRUE(w.Write("new contents"));
  EXPECT_EQ(vrntest::Sandbox::Read(f), "old");  // untouched until the commit
  ASSERT_TRUE(w.Commit());
  EXPECT_EQ(vrntest::Sandbox::Read(f), "new contents");
  EXPECT_EQ(ModeOf(f), 0640u);
  EXPECT_EQ(Names(box.root() + "aw"), (std::vector<std::string>{"config.ini"}));
}

TEST_F(FilesTest, AtomicWriterFailedWriteKeepsTheOldFile) {
  const std::string f = box.Write("aw/keep.txt", "the old text");
  plat::AtomicWriter w;
  ASSERT_TRUE(w.Open(f));
  {
    vrntest::FileSizeLimit limit(4);
    EXPECT_FALSE(w.Write(std::string(100, 'x')));
  }
  EXPECT_FALSE(w.Commit());
  EXPECT_EQ(vrntest::Sandbox::Read(f), "the old text");
  EXPECT_EQ(Names(box.root() + "aw"), (std::vector<std::string>{"keep.txt"}));
}

TEST_F(FilesTest, AtomicWriterWithoutCommitDropsTheTemp) {
  const std::string d = box.Dir("aw");
  {
    plat::AtomicWriter w;
    ASSERT_TRUE(w.Open(d + "new.txt"));
    ASSERT_TRUE(w.Write("x"));
  }
  EXPECT_TRUE(Names(d).empty());
}

TEST_F(FilesTest, AtomicWriterReadOnlyTargetRefusedOrReplaced) {
  const std::string f = box.Write("aw/ro.txt", "old");
  ::chmod(f.c_str(), 0444);
  plat::AtomicWriter w;
  EXPECT_FALSE(w.Open(f));
  EXPECT_EQ(errno, EACCES);
  ASSERT_TRUE(w.Open(f, plat::AtomicWriter::ReadOnlyTarget::Replace));
  ASSERT_TRUE(w.Write("new"));
  ASSERT_TRUE(w.Commit());
  EXPECT_EQ(vrntest::Sandbox::Read(f), "new");
  EXPECT_NE(ModeOf(f) & S_IWUSR, 0u);
}

TEST_F(FilesTest, AtomicWriterGivesTheExactCaseWithoutASecondFile) {
  box.Write("aw/USER.INI", "old");
  plat::AtomicWriter w;
  ASSERT_TRUE(w.Open(box.root() + "AW/User.Ini"));
  ASSERT_TRUE(w.Write("new"));
  ASSERT_TRUE(w.Commit());
  EXPECT_EQ(Names(box.root() + "aw"), (std::vector<std::string>{"User.Ini"}));
  EXPECT_EQ(vrntest::Sandbox::Read(box.root() + "aw/User.Ini"), "new");
}

TEST_F(FilesTest, AtomicWriterReplacesALinkInsteadOfWritingThroughIt) {
  const std::string outside = box.Write("outside/secret", "keep");
  const std::string link = box.Dir("aw") + "link.txt";
  fs::create_symlink(outside, link);
  plat::AtomicWriter w;
  ASSERT_TRUE(w.Open(link));
  ASSERT_TRUE(w.Write("new"));
  ASSERT_TRUE(w.Commit());
  EXPECT_EQ(vrntest::Sandbox::Read(outside), "keep");
  EXPECT_FALSE(fs::is_symlink(link));
  EXPECT_EQ(vrntest::Sandbox::Read(link), "new");
}

TEST_F(FilesTest, AtomicWriterDoesNotReplaceAFileHeldExclusively) {
  const std::string f = box.Write("aw/held.txt", "old");
  const int held = plat::OpenLocked(f, O_RDWR, plat::Share::Exclusive);
  ASSERT_GE(held, 0);
  plat::AtomicWriter w;
  ASSERT_TRUE(w.Open(f));
  ASSERT_TRUE(w.Write("new"));
  EXPECT_FALSE(w.Commit());
  ::close(held);
  EXPECT_EQ(vrntest::Sandbox::Read(f), "old");
  EXPECT_EQ(Names(box.root() + "aw"), (std::vector<std::string>{"held.txt"}));
}

TEST_F(FilesTest, AtomicWriterRefusesAMissingFolderOrAFolderTarget) {
  plat::AtomicWriter w;
  EXPECT_FALSE(w.Open(box.root() + "missing/x.txt"));
  box.Dir("aw/dir");
  EXPECT_FALSE(w.Open(box.root() + "aw/dir"));
}

// ---- confinement ----

TEST_F(FilesTest, ConfinementKeepsDataPathsInsideTheirRoot) {
  const std::string root = box.Dir("root");
  box.Dir("root/inner");
  box.Dir("elsewhere");
  fs::create_symlink(box.root() + "elsewhere", root + "out");
  fs::create_symlink(root + "inner", root + "in");
  fs::create_symlink(box.root() + "nowhere", root + "dangling");
  struct Row {
    const char* relative;
    std::string expected;  // "" refused
  };
  const Row rows[] = {
      {"a/b.txt", root + "a/b.txt"},
      {"a\\b.txt", root + "a/b.txt"},
      {"./a/../b", root + "b"},
      {"sub/", root + "sub/"},
      {"", root},
      {"..", ""},
      {"../root/x", ""},
      {"a/../../x", ""},
      {"a\\..\\..\\x", ""},
      {"/etc/passwd", ""},
      {"\\etc", ""},
      {"c:\\windows", ""},
      {"out/x", ""},
      {"OUT/x", ""},  // found without case, still outside
      {"in/x", root + "in/x"},
      {"dangling/x", ""},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.relative);
    EXPECT_EQ(plat::ConfinedPath(root, r.relative), r.expected);
  }
  EXPECT_FALSE(plat::IsConfined(root, std::string("a\0/../../x", 10)));
}

// ---- code pages ----

TEST(CodePages, NamesConvertBothWaysOrAreRefused) {
  struct Row {
    std::string bytes;
    int codePage;
    std::string utf8;
  };
  const Row rows[] = {
      {"M\xFCller.txt", 1252, "M\xC3\xBCller.txt"},
      {"\x80 \x8A\x9F", 1252, "\xE2\x82\xAC \xC5\xA0\xC5\xB8"},
      {"\x81", 1252, "\xC2\x81"},                       // unassigned byte kept as its C1 control
      {"\xD9\xE5\xF2", 1253, "\xCE\xA9\xCE\xB5\xCF\x82"},  // Greek
      {"\xCC\xEE\xF1", 1251, "\xD0\x9C\xD0\xBE\xD1\x81"},  // Cyrillic
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.codePage);
    EXPECT_EQ(plat::CodePageToUtf8(r.bytes, r.codePage), r.utf8);
    EXPECT_EQ(plat::Utf8ToCodePage(r.utf8, r.codePage), r.bytes);
  }
  EXPECT_EQ(plat::Utf8ToCodePage("\xCE\xA9", 1252), std::nullopt);  // Omega has no Windows-1252 byte
  EXPECT_EQ(plat::Utf8ToCodePage("\xC3\xBC", 1253), std::nullopt);  // nor u-umlaut a Greek one
  EXPECT_EQ(plat::Utf8ToCodePage("ab\xC3", 1252), std::nullopt);     // invalid UTF-8
  EXPECT_EQ(plat::CodePageToUtf8("\x98", 1251), std::nullopt);       // unassigned in 1251
  EXPECT_EQ(plat::Utf8ToCodePageForDisplay("a\xCE\xA9" "b\xC3\xBC"), "a?b\xFC");
}

}  // namespace
