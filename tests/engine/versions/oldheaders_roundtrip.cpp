// labels: unit dataset enginegaps
// Current headers written in the version-6 and version-7 forms by the test writer and read
// back by the loader for the module codes with book tables; both verses-per-chapter
// encodings; the damaged records the loader must refuse.
#include <gtest/gtest.h>

#include "engine/versions/migrate.h"
#include "engine/versions/oldheaders.h"
#include "engine/versions/versification.h"
#include "foundation/files/iolib.h"
#include "foundation/vrntypes.h"
#include "support/categoryfixture.h"
#include "support/oldheaderwriter.h"
#include "support/recorders.h"
#include "support/sandbox.h"

namespace {

using namespace vrntest;

class OldHeaderRoundTrip : public ::testing::Test {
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
  std::vector<std::string> Shown() {
    std::vector<std::string> t;
    for (const auto& m : hooks.messages.shown) t.push_back(m.text);
    hooks.messages.shown.clear();
    return t;
  }
};

// A current header of the versification of the code, with every field the old record keeps.
TDBControl Current(std::uint8_t code, TInt books, TInt chapters, TInt verses) {
  TDBControl h;
  TVersionStd& v = h.VersionStd;
  v.VersionID = 8;
  v.ModuleCode = code;
  v.CodePage = 0;
  v.LanguageCode = 0;
  v.CompileToolsVersion = 800;
  v.FirstNTVerse = code == 0 ? 23146 : 1;
  v.EncodingOffset = 7;
  v.FoldAllCaps = 1;
  v.WindowsCharSet = 1;
  v.FootnotesFlag = 1;
  v.CaseSensitive = 1;
  v.StrongsNumbers = 1;
  v.StrongsBase = 23900;
  v.NoteIndex = -1;
  v.ErrorCount = 3;
  v.NumberOfBooks = books;
  v.NumberOfChapters = chapters;
  v.NumberOfVerses = verses;
  const char* hot[] = {" +,", " +.", "and", "the"};
  for (TInt n = 0; n < 4; ++n) {
    h.SetHotTokens(kFirstHotToken + n, hot[n]);
    h.SetHotTokensCase(kFirstHotToken + n, n == 3);
  }
  h.VersionExt.ModuleShortTitle = "Rt" + std::to_string(code);
  h.VersionExt.AssociatedBibleVersion = "KJV";
  h.VersionExt.ModuleTitle = "Round Trip " + std::to_string(code);
  h.VersionExt.Author = h.VersionExt.CopyrightHolder = "Public Domain";
  return h;
}

// An own versification: chapters of the given verse counts, split into books at `bookStarts`
// (0-based chapter numbers).
TDBControl Own(const std::vector<TInt>& chapterVerses, const std::vector<TInt>& bookStarts) {
  TInt verses = 0;
  for (TInt n : chapterVerses) verses += n;
  TDBControl h = Current(1, static_cast<TInt>(bookStarts.size()), static_cast<TInt>(chapterVerses.size()), verses);
  h.VersionInit();
  TInt verse = 1;
  for (std::size_t b = 0; b <= bookStarts.size(); ++b) {
    const TInt first = b < bookStarts.size() ? bookStarts[b] : static_cast<TInt>(chapterVerses.size());
    if (b > 0)
      for (TInt c = bookStarts[b - 1]; c < first; ++c) verse += chapterVerses[static_cast<std::size_t>(c)];
    h.SetBookIndex(static_cast<TInt>(b), verse);
    h.SetBookChapterIndex(static_cast<TInt>(b), first + 1);
    if (b < bookStarts.size()) {
      h.SetBooks(static_cast<TInt>(b), "Book" + std::to_string(b));
      h.SetBookAbr(static_cast<TInt>(b), "B" + std::to_string(b));
    }
  }
  for (std::size_t c = 0; c < chapterVerses.size(); ++c) h.SetVersesPerChapter(static_cast<TInt>(c + 1), chapterVerses[c]);
  return h;
}

std::string Date(const TVersionStd& v) { return std::string(reinterpret_cast<const char*>(v.CompileDate + 1), v.CompileDate[0]); }

TEST_F(OldHeaderRoundTrip, EveryCodeWithBookTablesInBothFormats) {
  TDBControl ownNames = Current(0, 66, 1189, 31102);
  ownNames.VersionInit();
  for (TInt b = 0; b < 66; ++b) {
    ownNames.SetBooks(b, std::string(gBibleBooks[b].BookName));
    ownNames.SetBookAbr(b, std::string(gBibleBooks[b].BookAbr));
  }
  ownNames.SetBooks(18, "Psalter");
  std::vector<TInt> koranVerses(gKoranVersesPerChapter, gKoranVersesPerChapter + kKoranChapterCount);
  struct Case {
    const char* what;
    TDBControl header;
    bool escaped;  // the record uses the escaped verses-per-chapter encoding
    OldHeaderOptions options;
  };
  const std::vector<Case> cases = {
      {"Bible", Current(0, 66, 1189, 31102), false, {}},
      {"Bible with a book name of its own", ownNames, false, {}},
      {"Apocrypha", Current(11, 17, 210, 6687), false, {}},
      {"Koran", Current(14, 1, 114, 6239), true, {}},
      {"own versification", Own({4, 2, 3}, {0, 2}), false, {}},
      {"own versification, counts above 255", Own(koranVerses, {0, 57}), true, {}},
      {"own versification, escaped without need", Own({4, 2, 3}, {0, 2}), true, {.escapedCounts = true}},
  };
  int n = 0;
  for (const Case& c : cases) {
    for (const int format : {6, 7}) {
      SCOPED_TRACE(std::string(c.what) + ", format " + std::to_string(format));
      OldHeaderOptions options = c.options;
      options.format = format;
      options.key = static_cast<std::uint8_t>(17 * n + 3);
      const std::string folder = sandbox.Dir("m" + std::to_string(n++));
      sandbox.Write(folder.substr(sandbox.root().size()) + "Text.Dat", "x");
      WriteOldModule("", folder, c.header, options);
      const TVersion7 plain = OldHeaderPlainRecord(c.header, options);
      EXPECT_EQ(plain.U8(oldhdr::VersesPerChapter), c.escaped ? oldhdr::EscapedCounts : oldhdr::ByteCounts);

      TDBControl loaded;
      gMigrateQueue.clear();
      ASSERT_TRUE(loaded.VersionLoad(folder, folder));
      EXPECT_TRUE(Shown().empty());
      EXPECT_EQ(loaded.HeaderFormat, format);
      EXPECT_EQ(gMigrateQueue, TStringList{c.header.VersionExt.ModuleShortTitle});

      // What the old record cannot keep: the compile date comes from Text.Dat, a
      // version-6 header knows no owner.
      TDBControl want = c.header;
      const std::string date = FileCreationDate(folder + "Text.Dat");
      want.VersionStd.CompileDate[0] = static_cast<std::uint8_t>(date.size());
      std::copy(date.begin(), date.end(), want.VersionStd.CompileDate + 1);
      if (format == 6) want.VersionExt.Author = want.VersionExt.CopyrightHolder = "Unknown";
      VersionOptimizeStructures(want);
      EXPECT_EQ(Date(loaded.VersionStd), date);
      EXPECT_EQ(VersionStdImage(loaded.VersionStd), VersionStdImage(want.VersionStd));
      EXPECT_EQ(loaded.VersionExtText(), want.VersionExtText());
      EXPECT_EQ(loaded.VersionExt.VersesPerChapter, want.VersionExt.VersesPerChapter);
      EXPECT_EQ(loaded.VersionExt.BookNames, want.VersionExt.BookNames);
    }
  }
  // The stored version-7 record shows none of its texts.
  const std::string stored = OldHeaderRecord(cases[0].header);
  EXPECT_EQ(stored.find("Round Trip"), std::string::npos);
  EXPECT_EQ(stored.find("Genesis"), std::string::npos);
}

TEST_F(OldHeaderRoundTrip, VersesPerChapterEncodings) {
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;  // from the encoding byte at 3015 on
    TInt chapters;
    std::vector<TInt> want;  // empty: refused
  };
  const std::size_t area = oldhdr::VersesPerChapterEnd - oldhdr::VersesPerChapterData;
  std::vector<std::uint8_t> fullEscapes(area + 1, 0);
  fullEscapes[0] = 1;
  const std::vector<Case> cases = {
      {"bytes", {0, 31, 25, 0}, 3, {31, 25, 0}},
      {"escaped", {1, 31, 0, 0x1E, 0x01, 7}, 3, {31, 286, 7}},
      {"escaped small value written long", {1, 0, 5, 0}, 1, {5}},
      {"no chapters", {0, 1}, 0, {}},
      {"unknown encoding", {2, 1, 1}, 2, {}},
      {"bytes past the area", {0}, static_cast<TInt>(area) + 1, {}},
      {"escapes past the area", fullEscapes, static_cast<TInt>(area) / 3 + 1, {}},
  };
  for (const Case& c : cases) {
    TVersion7 r;
    std::copy(c.bytes.begin(), c.bytes.end(), r.Bytes.begin() + oldhdr::VersesPerChapter);
    std::vector<TInt> table{99};
    EXPECT_EQ(ConvertVersion7VersesPerChapter(r, c.chapters, table), !c.want.empty()) << c.what;
    EXPECT_EQ(table, c.want) << c.what;
  }
  // The whole area in bytes: 1196 chapters, the last one just before the title.
  TVersion7 r;
  r.Bytes[oldhdr::VersesPerChapterEnd - 1] = 9;
  std::vector<TInt> table;
  ASSERT_TRUE(ConvertVersion7VersesPerChapter(r, static_cast<TInt>(area), table));
  EXPECT_EQ(table.back(), 9);
}

TEST_F(OldHeaderRoundTrip, DamagedRecordsAreRefused) {
  const TDBControl own = Own({4, 2, 3}, {0, 2});
  int n = 0;
  for (const DamagedOldHeader& d : DamagedOldHeaders(own)) {
    const std::string name = "d" + std::to_string(n++);
    sandbox.Write(name + "/Version.Dat", d.bytes);
    const std::string folder = sandbox.Dir(name);
    TDBControl h;
    EXPECT_FALSE(h.VersionLoad(folder, folder)) << d.what;
    EXPECT_EQ(Shown(), std::vector<std::string>{"Damaged Version.Dat File - " + folder + ". Recompile Module."})
        << d.what;
    EXPECT_EQ(h.LastLoadedPath, "") << d.what;
    EXPECT_TRUE(h.VersionExt.BookNames.empty()) << d.what;  // nothing half-loaded
  }
  EXPECT_TRUE(gMigrateQueue.empty());
  // The sound record they were made from loads.
  sandbox.Write("good/Version.Dat", OldHeaderRecord(own));
  TDBControl h;
  EXPECT_TRUE(h.VersionLoad(sandbox.Dir("good"), sandbox.Dir("good")));
  // Every other key deciphers the sound record to a refused one.
  int accepted = 0;
  for (int key = 0; key < 256; ++key) {
    std::string bytes = OldHeaderRecord(own, {.key = 0x5D});
    if (key == 0x5D) continue;
    bytes[oldhdr::CipherKey] = static_cast<char>(key);
    TVersion7 r;
    std::copy(bytes.begin(), bytes.end(), r.Bytes.begin());
    Version7Decipher(r);
    bool zero = true;
    for (std::size_t i = 0; i < oldhdr::ReservedCount; ++i) zero = zero && r.U8(oldhdr::Reserved + i) == 0;
    if (zero && Version7RecordDamage(r).empty()) ++accepted;
  }
  EXPECT_EQ(accepted, 0);
}

}  // namespace
