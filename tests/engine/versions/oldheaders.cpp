// labels: unit dataset
// Older headers: a format-6 folder loads as HeaderFormat 6 and is queued; the corrections,
// the field conversion, the refusals of records that cannot be read, and the names of the
// language-dependent system modules.
#include "engine/versions/oldheaders.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <functional>

#include "engine/versions/migrate.h"
#include "engine/versions/versification.h"
#include "foundation/files/iolib.h"
#include "foundation/vrntypes.h"
#include "support/bytehelpers.h"
#include "support/oldheaderfixture.h"
#include "support/categoryfixture.h"
#include "support/recorders.h"
#include "support/sandbox.h"

namespace {

using namespace vrntest;

class OldHeaders : public ::testing::Test {
 protected:
  Sandbox sandbox;
  RecordingHooks hooks;
  void SetUp() override {
    LoadCategoryMessages(sandbox.root());
    gProgramPath = sandbox.Dir("program");
    OpenMigrateQueue();
    gOpt.Language = "ENG";
  }
  void TearDown() override {
    ResetCategoryState();
    ResetMigrate();
    gOpt = TOpt();
  }
  std::string Module(const std::string& name, const std::string& record) {
    sandbox.Write(name + "/Version.Dat", record);
    return sandbox.Dir(name);
  }
  std::vector<std::string> Shown() {
    std::vector<std::string> t;
    for (const auto& m : hooks.messages.shown) t.push_back(m.text);
    hooks.messages.shown.clear();
    return t;
  }
};

TEST_F(OldHeaders, FormatSixFolderLoadsAsFormatSixAndIsQueued) {
  const std::string folder = Module("kjv_old", Version6Record());
  sandbox.Write("kjv_old/Id.Dat", "King James\r\n");
  sandbox.Write("kjv_old/Text.Dat", "x");
  TDBControl h;
  ASSERT_TRUE(h.VersionLoad(folder, folder));
  EXPECT_EQ(h.HeaderFormat, 6);
  EXPECT_EQ(h.VersionStd.VersionID, 8);
  EXPECT_EQ(h.LastLoadedPath, folder);
  const TVersionExt& e = h.VersionExt;
  EXPECT_EQ(e.ModuleShortTitle, "King");
  EXPECT_EQ(e.ModuleTitle, "King James (Obsolete Version 6 Module)");
  EXPECT_EQ(e.Author, "Unknown");
  EXPECT_EQ(e.CopyrightHolder, "Unknown");
  EXPECT_EQ(h.VersionStd.LanguageCode, 0);
  EXPECT_EQ(+h.VersionStd.StrongsBase, 65535);  // no Strong's numbers
  EXPECT_EQ(+h.VersionStd.NumberOfVerses, 31102);
  EXPECT_TRUE(e.BookNames.empty());  // the built-in table
  EXPECT_TRUE(e.BookAbbreviations.empty());
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(h.VersionStd.CompileDate + 1), 8),
            FileCreationDate(folder + "Text.Dat"));
  EXPECT_EQ(gMigrateQueue, TStringList{"King"});

  // Without Id.Dat (or with more than one line) the folder names the module; a title the
  // record holds stays.
  std::string titled = Version6Record();
  PutStr(titled, oldhdr::ModuleTitle, "Old Title", 48);
  const std::string other = Module("Webster-1833_x", titled);
  sandbox.Write("Webster-1833_x/Id.Dat", "one\r\ntwo\r\n");
  TDBControl w;
  ASSERT_TRUE(w.VersionLoad(other, other));
  EXPECT_EQ(w.VersionExt.ModuleShortTitle, "Webster");
  EXPECT_EQ(w.VersionExt.ModuleTitle, "Old Title");
  EXPECT_EQ(gMigrateQueue, (TStringList{"King", "Webster"}));
  EXPECT_TRUE(Shown().empty());
}

TEST_F(OldHeaders, EveryOldFieldReachesItsCurrentField) {
  std::string b = Version6Record();
  PutU8(b, oldhdr::CodePage, 5);
  PutU8(b, oldhdr::Flags, 0xFD);  // every flag but the large database
  PutU8(b, oldhdr::ReverseDisplay, 7);
  PutU8(b, oldhdr::HugeDataBase, 9);
  PutU8(b, oldhdr::CaseSensitive, 2);
  PutU16(b, oldhdr::StrongsBase, 23900);
  PutU16(b, oldhdr::FirstNTVerse, 0xFFFF);  // signed: -1
  PutU16(b, oldhdr::EncodingOffset, 40000);  // unsigned
  PutU8(b, oldhdr::HotTokensCase + 127, 255);
  PutStr(b, oldhdr::ModuleShortTitle, "Short", 31);
  PutStr(b, oldhdr::AssociatedBibleVersion, "KJV", 17);
  PutStr(b, oldhdr::HotTokenTexts + 10 * 122, "lasttoken", 9);
  PutStr(b, oldhdr::ModuleTitle, "Title", 48);
  PutU8(b, oldhdr::ModuleCode, 20);  // a text-module code: the Bible
  PutU8(b, oldhdr::LanguageCode, 3);
  PutStr(b, oldhdr::CompileDate, "19990101", 8);
  PutU8(b, oldhdr::Owner, 0);
  PutU16(b, oldhdr::NoteIndex, 0xFFFE);
  PutI32(b, oldhdr::CompileToolsVersion, 123456);
  PutU16(b, oldhdr::ErrorCount, 60000);
  TVersion7 r;
  std::copy(b.begin(), b.end(), r.Bytes.begin());
  TVersionStd s{};
  TVersionExt e;
  ASSERT_TRUE(ConvertVersion7ToVersionStd(r, s, e));
  EXPECT_EQ(s.VersionID, 6);
  EXPECT_EQ(s.CodePage, 5);
  EXPECT_EQ(s.FootnotesFlag, 1);
  EXPECT_EQ(s.LargeDataBase, 0);
  EXPECT_EQ(s.FoldAllCaps, 1);
  EXPECT_EQ(s.AlternateFlag, 1);
  EXPECT_EQ(s.NoteText, 1);
  EXPECT_EQ(s.WindowsCharSet, 1);
  EXPECT_EQ(s.SmartScrolling, 1);
  EXPECT_EQ(s.StrongsNumbers, 1);
  EXPECT_EQ(s.ReverseDisplay, 1);
  EXPECT_EQ(s.HugeDataBase, 1);
  EXPECT_EQ(s.CaseSensitive, 1);
  EXPECT_EQ(+s.StrongsBase, 23900);
  EXPECT_EQ(+s.FirstNTVerse, -1);
  EXPECT_EQ(+s.NumberOfBooks, 66);
  EXPECT_EQ(+s.NumberOfChapters, 1189);
  EXPECT_EQ(+s.EncodingOffset, 40000);
  EXPECT_EQ(s.HotTokensCase[127], 255);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(s.HotTokenTexts[122]), 10), "\x09lasttoken");
  EXPECT_EQ(s.ModuleCode, 0);
  EXPECT_EQ(s.LanguageCode, 3);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(s.CompileDate), 9), "\x08" "19990101");
  EXPECT_EQ(+s.NoteIndex, -2);
  EXPECT_EQ(+s.CompileToolsVersion, 123456);
  EXPECT_EQ(+s.NumberOfVerses, 31102);
  EXPECT_EQ(+s.ErrorCount, 60000);
  EXPECT_EQ(e.ModuleShortTitle, "Short");
  EXPECT_EQ(e.AssociatedBibleVersion, "KJV");
  EXPECT_EQ(e.ModuleTitle, "Title");
  EXPECT_EQ(e.Author, "Public Domain");
  EXPECT_EQ(e.CopyrightHolder, "Public Domain");

  // Length bytes beyond their fields are cut to the field.
  PutU8(b, oldhdr::ModuleShortTitle, 255);
  std::copy(b.begin(), b.end(), r.Bytes.begin());
  ASSERT_TRUE(ConvertVersion7ToVersionStd(r, s, e));
  EXPECT_EQ(e.ModuleShortTitle.size(), 31u);
}

TEST_F(OldHeaders, StrongsBaseAndCodePageRules) {
  struct Case {
    std::uint8_t flags;
    std::uint16_t base;
    TInt want;
  };
  for (const Case& c : std::vector<Case>{{0x00, 100, 65535}, {0x80, 0, 24000}, {0x80, 300, 300}, {0x82, 100, 25600},
                                          {0x02, 0, 65535 * 256}}) {
    std::string b = Version6Record();
    PutU8(b, oldhdr::Flags, c.flags);
    PutU16(b, oldhdr::StrongsBase, c.base);
    const std::string folder = Module("s", b);
    TDBControl h;
    ASSERT_TRUE(h.VersionLoad(folder, folder));
    EXPECT_EQ(+h.VersionStd.StrongsBase, c.want) << int(c.flags) << " " << c.base;
  }
  // Code page to language; a folder path naming "gnt" makes it Greek first; Arabic text
  // loses its right-to-left flag.
  struct Lang {
    const char* folder;
    std::uint8_t codePage, wantCodePage, wantLanguage, wantReverse;
  };
  for (const Lang& c : std::vector<Lang>{{"a", 0, 0, 0, 1}, {"b", 4, 4, 0, 1}, {"c", 9, 9, 0, 1}, {"d", 1, 1, 8, 0},
                                         {"e", 3, 3, 8, 1}, {"f", 2, 2, 15, 1}, {"x/GNT/y", 2, 4, 0, 1}}) {
    std::string b = Version6Record();
    PutU8(b, oldhdr::CodePage, c.codePage);
    PutU8(b, oldhdr::ReverseDisplay, 1);
    const std::string folder = Module(c.folder, b);
    TDBControl h;
    ASSERT_TRUE(h.VersionLoad(folder, folder)) << c.folder;
    EXPECT_EQ(h.VersionStd.CodePage, c.wantCodePage) << c.folder;
    EXPECT_EQ(h.VersionStd.LanguageCode, c.wantLanguage) << c.folder;
    EXPECT_EQ(h.VersionStd.ReverseDisplay, c.wantReverse) << c.folder;
  }
}

TEST_F(OldHeaders, RecordsThatDoNotLoad) {
  struct Case {
    const char* what;
    std::function<void(std::string&)> change;
    std::string message;  // "" for none; "%" stands for the folder
  };
  const std::vector<Case> cases = {
      {"format 5", [](std::string& b) { b[0] = 5; }, ""},
      {"format 9", [](std::string& b) { b[0] = 9; }, ""},
      {"a current record without Version.Ext", [](std::string& b) { b.resize(1424), b[0] = 8; }, ""},
      {"second byte 3", [](std::string& b) { b[1] = 3; }, ""},
      {"empty file", [](std::string& b) { b.clear(); }, ""},
      {"short record", [](std::string& b) { b.resize(4299); }, "Damaged Version.Dat File - %. Recompile Module."},
      {"both token sizes",
       [](std::string& b) {
         b[oldhdr::Flags] = 2;
         b[oldhdr::HugeDataBase] = 1;
       },
       "Damaged Version.Dat File - %. Recompile Module."},
      // A plain record marked 7 deciphers to noise.
      {"version 7 not enciphered", [](std::string& b) { b[0] = 7; }, "Damaged Version.Dat File - %. Recompile Module."},
      // An own versification whose verses-per-chapter table is empty does not add up.
      {"own versification", [](std::string& b) { b[oldhdr::ModuleCode] = 1; },
       "Damaged Version.Dat File - %. Recompile Module."},
      {"own versification text code", [](std::string& b) { b[oldhdr::ModuleCode] = 22; },
       "Damaged Version.Dat File - %. Recompile Module."},
  };
  int n = 0;
  for (const Case& c : cases) {
    std::string b = Version6Record();
    c.change(b);
    const std::string folder = Module("m" + std::to_string(n++), b);
    for (int attempt = 0; attempt < 2; ++attempt) {
      TDBControl h;
      EXPECT_FALSE(h.VersionLoad(folder, folder)) << c.what;
      EXPECT_EQ(h.LastLoadedPath, "");
      std::vector<std::string> want;
      std::string text = c.message;
      if (!text.empty())
        want.push_back(text.replace(text.find('%'), 1, folder));
      EXPECT_EQ(Shown(), want) << c.what << " attempt " << attempt;
    }
  }
  TVersion7 r;
  EXPECT_FALSE(Version7Load(sandbox.Dir("empty"), r));
  EXPECT_EQ(r.Format(), 255);
  EXPECT_TRUE(gMigrateQueue.empty());
}

TEST_F(OldHeaders, BookTablesByModuleCode) {
  TVersion7 r;
  std::string b = Version6Record();
  std::copy(b.begin(), b.end(), r.Bytes.begin());
  std::vector<std::string> names, abbreviations;
  ConvertVersion7BookAbr(r, 66, names, abbreviations);
  ASSERT_EQ(names.size(), 66u);
  EXPECT_EQ(names[21], "Song of Solomon");
  EXPECT_EQ(abbreviations[0], "Ge");  // blank padding removed
  EXPECT_EQ(abbreviations[64], "Jude");

  // One name of its own: both tables are taken over whole.
  PutStr(b, oldhdr::BookNames + 16 * 18, "Psalter", 15);
  std::copy(b.begin(), b.end(), r.Bytes.begin());
  TVersionStd s{};
  TVersionExt e;
  ASSERT_TRUE(ConvertVersion7ToVersionStd(r, s, e));
  ASSERT_EQ(e.BookNames.size(), 66u);
  EXPECT_EQ(e.BookNames[18], "Psalter");
  EXPECT_EQ(e.BookAbbreviations.size(), 66u);

  // The index tables of an own versification, doubled for 65536 verses or more.
  PutU16(b, oldhdr::BookIndex, 1);
  PutU16(b, oldhdr::BookIndex + 2, 40000);
  PutU16(b, oldhdr::ChapterIndex + 2, 7);
  PutI32(b, oldhdr::NumberOfVerses, 70000);
  std::copy(b.begin(), b.end(), r.Bytes.begin());
  std::vector<TInt> bookIndex, chapterIndex;
  ConvertVersion7BookIndex(r, 2, bookIndex, chapterIndex);
  EXPECT_EQ(bookIndex, (std::vector<TInt>{2, 80000, 0}));
  EXPECT_EQ(chapterIndex, (std::vector<TInt>{0, 7, 0}));
  // An own versification's verses-per-chapter table in an unknown encoding fails the
  // conversion.
  PutU8(b, oldhdr::ModuleCode, 1);
  PutU8(b, oldhdr::VersesPerChapter, 9);
  std::copy(b.begin(), b.end(), r.Bytes.begin());
  EXPECT_FALSE(ConvertVersion7ToVersionStd(r, s, e));
}

TEST_F(OldHeaders, BooksAndDictionariesFollowTheCategoryList) {
  sandbox.Write("program/Category.Lst", "Easton \"M. Easton\" \"Easton's Dictionary\" \"200\" English\r\n");
  std::string b = Version6Record();
  PutU8(b, oldhdr::ModuleCode, 8);
  const std::string folder = Module("easton", b);
  TDBControl h;
  ASSERT_TRUE(h.VersionLoad(folder, folder));
  EXPECT_EQ(h.VersionExt.ModuleShortTitle, "Easton");
  EXPECT_EQ(h.VersionExt.Author, "M. Easton");
  EXPECT_EQ(h.VersionExt.ModuleTitle, "Easton's Dictionary");
  EXPECT_EQ(h.VersionExt.Categories, TCategories{200});
  EXPECT_TRUE(h.VersionExt.BookNames.empty());  // a Dictionary keeps no book tables
}

TEST_F(OldHeaders, LanguageModuleNames) {
  struct Case {
    const char* abbreviation;
    std::uint8_t language;
    const char* folder;
    const char* user;
    const char* want;
  };
  const std::vector<Case> cases = {
      {"Greek", 2, "/m/greek/", "ENG", "GrkGER"},
      {"Greek", 0, "/m/greek/", "ENG", "Greek"},
      {"greek", 0, "/m/greek/", "GER", "GrkENG"},
      {"GrkGER", 2, "/m/", "GER", "Greek"},
      {"GrkGER", 2, "/m/", "ENG", "GrkGER"},
      {"4Topics", 15, "/x/VRN/BibleDut/t/", "ENG", "4TpDut"},
      {"Image", 15, "/x/vrn/bible/img/", "GER", "ImgENG"},
      {"Image", 15, "/x/vrn/bible", "ENG", "Image"},
      {"Hebrew", 15, "/elsewhere/", "FRE", "Hebrew"},
      {"KJV", 2, "/m/", "ENG", "KJV"},
  };
  for (const Case& c : cases) {
    gOpt.Language = c.user;
    TVersion7 r;
    r.SetStr(oldhdr::ModuleShortTitle, oldhdr::ModuleShortTitleLength, c.abbreviation);
    r.SetU8(oldhdr::LanguageCode, c.language);
    Version7FixModuleAbr(r, c.folder);
    EXPECT_EQ(r.Str(oldhdr::ModuleShortTitle, oldhdr::ModuleShortTitleLength), c.want)
        << c.abbreviation << " " << c.folder;
  }
  // The makers' build folders give their languages to modules of language 0.
  struct Build {
    const char* folder;
    std::uint8_t language, want;
  };
  for (const Build& c : std::vector<Build>{{"t:\\vrn\\bible\\kjv\\", 0, 0},
                                           {"t:\\vrn\\BibleDut\\sv\\", 0, 1},
                                           {"T:/VRN/BIBLEGER/lu/", 0, 2},
                                           {"t:\\vrn\\BibleFre\\ls\\", 0, 3},
                                           {"t:\\vrn\\BibleSpa\\rv\\", 0, 15},
                                           {"t:\\vrn\\BibleDut\\sv\\", 4, 4},
                                           {"/home/u/kjv/", 0, 0}}) {
    TVersion7 r;
    r.SetU8(oldhdr::LanguageCode, c.language);
    Version7FixLanguageCode(r, c.folder);
    EXPECT_EQ(r.U8(oldhdr::LanguageCode), c.want) << c.folder;
  }
  EXPECT_EQ(Version6FixModuleAbr("Old Bible-1", "/m/"), "Old_Bible_1");
}

TEST_F(OldHeaders, QueueAndOwners) {
  // The queue takes modules from the start, before any migration ran.
  ResetMigrate();
  AddModuleToMigrate("Old");
  EXPECT_EQ(gMigrateQueue, TStringList{"Old"});
  CloseMigrateQueue();
  gMigrateQueue.clear();
  AddModuleToMigrate("KJV");
  EXPECT_TRUE(gMigrateQueue.empty());
  OpenMigrateQueue();
  AddModuleToMigrate("KJV");
  AddModuleToMigrate("");
  AddModuleToMigrate("_Mine");
  EXPECT_EQ(gMigrateQueue, (TStringList{"KJV", "", "_Mine"}));
  EXPECT_EQ(Shown(), (std::vector<std::string>{"Migrate:AddModuleToMigrate - Invalid Module",
                                               "Migrate:AddModuleToMigrate - Invalid Module"}));
  EXPECT_EQ(ModuleOwnerName(kUnknownOwner), "Unknown");
  EXPECT_EQ(ModuleOwnerName(76), "");
  EXPECT_EQ(ModuleOwnerName(-1), "");
  EXPECT_EQ(FindModuleOwner("pd"), 0);
  EXPECT_EQ(FindModuleOwner("User"), 1);
  EXPECT_EQ(FindModuleOwner("?"), kUnknownOwner);
  EXPECT_EQ(FindModuleOwner(""), -1);
}

}  // namespace
