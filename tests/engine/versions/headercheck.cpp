// labels: unit dataset enginegaps
// A header that contradicts itself or its module is refused as damaged, never shown: one
// changed field of a hand-built module's Version.Dat or Version.Ext at a time; and a short
// Version.Dat loads with its missing fields zero.
#include "engine/versions/headercheck.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "engine/versions/versification.h"
#include "support/modulebytes.h"
#include "support/recorders.h"
#include "support/sandbox.h"

namespace {

using namespace vrntest::modbytes;

class HeaderCheck : public ::testing::Test {
 protected:
  vrntest::Sandbox sandbox;
  vrntest::RecordingHooks hooks;
  int folders = 0;

  // Writes the module with its Version.Dat record changed; answers the folder.
  std::string Write(const FixtureModule& m, const std::function<void(TVersionStd&)>& change = {},
                    const std::function<void(std::string&)>& changeBytes = {}) {
    ModuleFiles files = m.Files();
    TVersionStd v;
    EXPECT_TRUE(VersionStdFromImage(files["Version.Dat"], v));
    if (change) change(v);
    files["Version.Dat"] = VersionStdImage(v);
    if (changeBytes) changeBytes(files["Version.Dat"]);
    const std::string folder = sandbox.Dir("m" + std::to_string(folders++));
    EXPECT_TRUE(WriteFolder(folder, files));
    return folder;
  }
  std::vector<std::string> Shown() {
    std::vector<std::string> t;
    for (const auto& m : hooks.messages.shown) t.push_back(m.text);
    hooks.messages.shown.clear();
    return t;
  }
};

// The fixture module as a module of its own versification: chapters of 10 verses, two books.
FixtureModule OwnVersification() {
  FixtureModule m;
  m.header.VersionStd.ModuleCode = 1;
  m.header.VersionInit();
  for (TInt b = 0; b < 2; ++b) {
    m.header.SetBooks(b, b == 0 ? "One" : "Two");
    m.header.SetBookAbr(b, b == 0 ? "On" : "Tw");
  }
  const TInt firstVerse[] = {1, 21, 41}, firstChapter[] = {1, 3, 5};
  for (TInt b = 0; b <= 2; ++b) {
    m.header.SetBookIndex(b, firstVerse[b]);
    m.header.SetBookChapterIndex(b, firstChapter[b]);
  }
  for (TInt c = 1; c <= 4; ++c) m.header.SetVersesPerChapter(c, 10);
  return m;
}

void SetField(std::string& record, std::size_t offset, std::uint8_t value) { record[offset] = static_cast<char>(value); }

TEST_F(HeaderCheck, ChangedFieldsOfVersionDatAreDamage) {
  struct Case {
    const char* what;
    std::function<void(TVersionStd&)> change;
    std::function<void(std::string&)> changeBytes;
  };
  const std::vector<Case> cases = {
      // " +," becomes " +y": "world," would show as "worldy".
      {"a hot token's character", {}, [](std::string& b) { SetField(b, 13 + 10 * 2 + 3, 'y'); }},
      {"zeroed first bytes", {}, [](std::string& b) { std::memset(b.data(), 0, 40); }},
      {"a hot token after the last", [](TVersionStd& v) { v.HotTokenTexts[100][0] = 1, v.HotTokenTexts[100][1] = 'z'; }, {}},
      {"a hot token length past its slot", [](TVersionStd& v) { v.HotTokenTexts[0][0] = 10; }, {}},
      {"a hot token case byte", [](TVersionStd& v) { v.HotTokensCase[9] = 1; }, {}},
      {"a flag byte", [](TVersionStd& v) { v.FootnotesFlag = 2; }, {}},
      {"both token sizes", [](TVersionStd& v) { v.LargeDataBase = 1, v.HugeDataBase = 1; }, {}},
      {"code page", [](TVersionStd& v) { v.CodePage = 13; }, {}},
      {"language", [](TVersionStd& v) { v.LanguageCode = 16; }, {}},
      {"module code", [](TVersionStd& v) { v.ModuleCode = 26; }, {}},
      {"compile date length", [](TVersionStd& v) { v.CompileDate[0] = 9; }, {}},
      {"Strong's base among the hot tokens", [](TVersionStd& v) { v.StrongsBase = 100; }, {}},
      {"more books than the Bible", [](TVersionStd& v) { v.NumberOfBooks = kBibleBookCount + 1; }, {}},
      {"more chapters than the Bible", [](TVersionStd& v) { v.NumberOfChapters = kBibleChapterCount + 1; }, {}},
  };
  const FixtureModule module;
  const std::string sound = Write(module);
  TDBControl h;
  ASSERT_TRUE(h.VersionLoad(sound, sound));
  EXPECT_TRUE(Shown().empty());
  for (const Case& c : cases) {
    const std::string folder = Write(module, c.change, c.changeBytes);
    TDBControl header;
    EXPECT_FALSE(header.VersionLoad(folder, folder)) << c.what;
    EXPECT_EQ(Shown(), std::vector<std::string>{"Damaged Version.Dat File - " + folder + ". Recompile Module."}) << c.what;
    EXPECT_EQ(header.LastLoadedPath, "") << c.what;
    EXPECT_EQ(header.VersionExt.ModuleShortTitle, "") << c.what;  // nothing half-loaded
  }
}

TEST_F(HeaderCheck, OwnVersificationTablesMustAddUp) {
  struct Case {
    const char* what;
    std::function<void(TDBControl&)> change;
    const char* file;
  };
  const std::vector<Case> cases = {
      {"a chapter's verses", [](TDBControl& h) { h.SetVersesPerChapter(1, 11); }, "Version.Ext"},
      {"a book moved", [](TDBControl& h) { h.SetBookIndex(1, 22); }, "Version.Ext"},
      {"the chapter index", [](TDBControl& h) { h.SetBookChapterIndex(1, 2); }, "Version.Ext"},
      {"a table cut", [](TDBControl& h) { h.VersionExt.VersesPerChapter.pop_back(); }, "Version.Ext"},
      {"a book name table cut", [](TDBControl& h) { h.VersionExt.BookNames.pop_back(); }, "Version.Ext"},
      {"the verse count", [](TDBControl& h) { h.VersionStd.NumberOfVerses = 39; }, "Version.Ext"},
      {"no books", [](TDBControl& h) { h.VersionStd.NumberOfBooks = 0; }, "Version.Dat"},
  };
  const std::string sound = Write(OwnVersification());
  TDBControl h;
  ASSERT_TRUE(h.VersionLoad(sound, sound));
  EXPECT_EQ(h.GetBookAbr(1), "Tw");
  EXPECT_TRUE(Shown().empty());
  for (const Case& c : cases) {
    FixtureModule m = OwnVersification();
    c.change(m.header);
    const std::string folder = Write(m);
    TDBControl header;
    EXPECT_FALSE(header.VersionLoad(folder, folder)) << c.what;
    EXPECT_EQ(Shown(), std::vector<std::string>{"Damaged " + std::string(c.file) + " File - " + folder + ". Recompile Module."})
        << c.what;
    // The check alone names the same file.
    EXPECT_EQ(CheckVersionHeader(m.header).File, c.file) << c.what;
  }
}

TEST_F(HeaderCheck, ShortVersionDatLoadsWithTheRestZero) {
  const FixtureModule module;
  const std::string folder = Write(module, {}, [](std::string& b) { b.resize(1000); });
  TDBControl h;
  ASSERT_TRUE(h.VersionStdLoad(folder));
  EXPECT_TRUE(Shown().empty());
  EXPECT_EQ(h.VersionStd.VersionID, 8);
  EXPECT_EQ(h.GetHotTokens(5), std::string(" +") + '\x1f');  // before offset 1000: kept
  EXPECT_EQ(+h.VersionStd.EncodingOffset, 0);                 // from offset 1000 on: zero
  EXPECT_EQ(+h.VersionStd.NumberOfVerses, 0);
  EXPECT_EQ(h.VersionStd.WindowsCharSet, 0);

  // Cut inside the part that says how the files are read: damaged.
  for (std::size_t size : {std::size_t{10}, kVersionStdIdentifyingSize - 1}) {
    const std::string cut = Write(module, {}, [size](std::string& b) { b.resize(size); });
    TDBControl s;
    EXPECT_FALSE(s.VersionStdLoad(cut)) << size;
    EXPECT_EQ(Shown(), std::vector<std::string>{"Damaged Version.Dat File - " + cut + ". Recompile Module."}) << size;
  }
  const std::string edge = Write(module, {}, [](std::string& b) { b.resize(kVersionStdIdentifyingSize); });
  TDBControl s;
  EXPECT_TRUE(s.VersionStdLoad(edge));
  EXPECT_EQ(+s.VersionStd.CompileToolsVersion, 800);
}

}  // namespace
