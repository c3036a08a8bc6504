// labels: unit dataset
// Version.Dat: the record's byte layout, hot tokens, loading (cache, code conversion,
// damage, letter case) and saving of the header pair, whole or not at all.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <set>

#include "engine/versions/dbcontrol.h"
#include "engine/enginestate.h"
#include "engine/data/stagedfiles.h"
#include "foundation/messages/errors.h"
#include "support/bytehelpers.h"
#include "support/raised.h"
#include "support/recorders.h"
#include "support/sandbox.h"

namespace {

using vrntest::GetLE;
using vrntest::RaisedText;

class VersionHeader : public ::testing::Test {
 protected:
  vrntest::Sandbox sandbox;
  vrntest::RecordingHooks hooks;
  std::string folder;
  void SetUp() override { folder = sandbox.Dir("kjv"); }
  void TearDown() override {
    gStagedFilesFault = nullptr;
    gCurrentMds = nullptr;
  }
  std::vector<std::string> Shown() const {
    std::vector<std::string> t;
    for (const auto& m : hooks.messages.shown) t.push_back(m.text);
    return t;
  }
  // A current header pair written by our own writer.
  TDBControl SaveStandard(const std::string& where) {
    TDBControl h;
    h.VersionStd.VersionID = 8;
    h.VersionStd.NumberOfVerses = 31102;
    h.VersionStd.NumberOfBooks = 66;
    h.VersionStd.EncodingOffset = 5;
    h.VersionExt.ModuleShortTitle = "KJV";
    h.VersionExt.ModuleTitle = "King James Version";
    h.SetHotTokens(5, "the");
    EXPECT_TRUE(h.VersionSave(where));
    return h;
  }
};

TEST_F(VersionHeader, EveryFieldAtItsOffset) {
  struct Row {
    const char* field;
    std::size_t offset;
    int width;
    std::function<void(TVersionStd&, std::uint32_t)> set;
  };
  const std::vector<Row> rows = {
      {"VersionID", 0, 1, [](TVersionStd& s, std::uint32_t v) { s.VersionID = v; }},
      {"AlternateFlag", 1, 1, [](TVersionStd& s, std::uint32_t v) { s.AlternateFlag = v; }},
      {"CaseSensitive", 2, 1, [](TVersionStd& s, std::uint32_t v) { s.CaseSensitive = v; }},
      {"CodePage", 3, 1, [](TVersionStd& s, std::uint32_t v) { s.CodePage = v; }},
      {"CompileToolsVersion", 4, 4, [](TVersionStd& s, std::uint32_t v) { s.CompileToolsVersion = v; }},
      {"FirstNTVerse", 8, 4, [](TVersionStd& s, std::uint32_t v) { s.FirstNTVerse = v; }},
      {"FootnotesFlag", 12, 1, [](TVersionStd& s, std::uint32_t v) { s.FootnotesFlag = v; }},
      {"HotTokenTexts[0]", 13, 1, [](TVersionStd& s, std::uint32_t v) { s.HotTokenTexts[0][0] = v; }},
      {"EncodingOffset", 1243, 4, [](TVersionStd& s, std::uint32_t v) { s.EncodingOffset = v; }},
      {"HotTokensCase[0]", 1247, 1, [](TVersionStd& s, std::uint32_t v) { s.HotTokensCase[0] = v; }},
      {"HotTokensCase[127]", 1374, 1, [](TVersionStd& s, std::uint32_t v) { s.HotTokensCase[127] = v; }},
      {"LanguageCode", 1375, 1, [](TVersionStd& s, std::uint32_t v) { s.LanguageCode = v; }},
      {"LargeDataBase", 1376, 1, [](TVersionStd& s, std::uint32_t v) { s.LargeDataBase = v; }},
      {"FoldAllCaps", 1377, 1, [](TVersionStd& s, std::uint32_t v) { s.FoldAllCaps = v; }},
      {"HugeDataBase", 1378, 1, [](TVersionStd& s, std::uint32_t v) { s.HugeDataBase = v; }},
      {"ModuleCode", 1379, 1, [](TVersionStd& s, std::uint32_t v) { s.ModuleCode = v; }},
      {"CompileDate", 1380, 1, [](TVersionStd& s, std::uint32_t v) { s.CompileDate[0] = v; }},
      {"NoteIndex", 1389, 4, [](TVersionStd& s, std::uint32_t v) { s.NoteIndex = v; }},
      {"NoteText", 1398, 1, [](TVersionStd& s, std::uint32_t v) { s.NoteText = v; }},
      {"ReverseDisplay", 1399, 1, [](TVersionStd& s, std::uint32_t v) { s.ReverseDisplay = v; }},
      {"SmartScrolling", 1400, 1, [](TVersionStd& s, std::uint32_t v) { s.SmartScrolling = v; }},
      {"StrongsBase", 1401, 4, [](TVersionStd& s, std::uint32_t v) { s.StrongsBase = v; }},
      {"StrongsNumbers", 1405, 1, [](TVersionStd& s, std::uint32_t v) { s.StrongsNumbers = v; }},
      {"NumberOfBooks", 1406, 4, [](TVersionStd& s, std::uint32_t v) { s.NumberOfBooks = v; }},
      {"NumberOfChapters", 1410, 4, [](TVersionStd& s, std::uint32_t v) { s.NumberOfChapters = v; }},
      {"ErrorCount", 1414, 4, [](TVersionStd& s, std::uint32_t v) { s.ErrorCount = v; }},
      {"NumberOfVerses", 1418, 4, [](TVersionStd& s, std::uint32_t v) { s.NumberOfVerses = v; }},
      {"WindowsCharSet", 1422, 1, [](TVersionStd& s, std::uint32_t v) { s.WindowsCharSet = v; }},
  };
  for (const Row& row : rows) {
    TVersionStd s{};
    const std::uint32_t value = row.width == 1 ? 0xA5u : 0x81020304u;
    row.set(s, value);
    const std::string image = VersionStdImage(s);
    ASSERT_EQ(image.size(), 1424u);
    EXPECT_EQ(GetLE(image, row.offset, row.width), value) << row.field;
    for (std::size_t i = 0; i < image.size(); ++i)
      if (i < row.offset || i >= row.offset + static_cast<std::size_t>(row.width))
        ASSERT_EQ(image[i], '\0') << row.field << " touches byte " << i;
    TVersionStd back{};
    ASSERT_TRUE(VersionStdFromImage(image, back));
    EXPECT_EQ(VersionStdImage(back), image);
  }
  TVersionStd s{};
  EXPECT_FALSE(VersionStdFromImage(std::string(1423, '\0'), s));
}

TEST_F(VersionHeader, HotTokensAndCaseFlags) {
  TDBControl h;
  h.SetHotTokens(127, "ABCDEFGHI");
  const std::string image = VersionStdImage(h.VersionStd);
  EXPECT_EQ(image[1233], 9);
  EXPECT_EQ(image.substr(1234, 9), "ABCDEFGHI");
  EXPECT_EQ(image[1243], '\0');  // EncodingOffset follows at once

  h.SetHotTokens(5, "twelve-chars");
  EXPECT_EQ(h.GetHotTokens(5), "twelve-ch");
  h.SetHotTokens(5, "of");
  EXPECT_EQ(h.GetHotTokens(5), "of");
  EXPECT_EQ(VersionStdImage(h.VersionStd).substr(13, 10), std::string("\x02of\0\0\0\0\0\0\0", 10));
  // A length byte from a file beyond the slot is cut to the slot.
  h.VersionStd.HotTokenTexts[1][0] = 200;
  EXPECT_EQ(h.GetHotTokens(6).size(), 9u);

  for (TInt bad : {4, 128, -1})
    EXPECT_EQ(RaisedText([&] { h.GetHotTokens(bad); }), "BibleDat:GetHotTokens - Range Error " + std::to_string(bad));
  EXPECT_EQ(RaisedText([&] { h.SetHotTokens(4, "x"); }), "BibleDat:SetHotTokens - Range Error 4");

  h.SetHotTokensCase(0, true);
  h.SetHotTokensCase(127, true);
  EXPECT_EQ(+h.VersionStd.HotTokensCase[0], 255);
  EXPECT_TRUE(h.GetHotTokensCase(127));
  h.SetHotTokensCase(127, false);
  EXPECT_FALSE(h.GetHotTokensCase(127));
  h.VersionStd.HotTokensCase[3] = 1;  // any non-zero byte keeps the case
  EXPECT_TRUE(h.GetHotTokensCase(3));
  EXPECT_EQ(RaisedText([&] { h.GetHotTokensCase(128); }), "BibleDat:GetHotTokensCase - Range Error 128");
  EXPECT_EQ(RaisedText([&] { h.SetHotTokensCase(-1, true); }), "BibleDat:SetHotTokensCase - Range Error -1");

  h.SetTotalBooks(17);
  h.SetTotalChapters(210);
  EXPECT_EQ(+h.VersionStd.NumberOfBooks, 17);
  EXPECT_EQ(+h.VersionStd.NumberOfChapters, 210);
}

TEST_F(VersionHeader, StdLoadConvertsTextModuleCodes) {
  const std::pair<int, int> codes[] = {{20, 0}, {22, 1}, {23, 11}, {24, 14}, {4, 5}, {0, 0}, {9, 9}};
  for (auto [stored, loaded] : codes) {
    TVersionStd s{};
    s.ModuleCode = static_cast<std::uint8_t>(stored);
    sandbox.Write("kjv/Version.Dat", VersionStdImage(s));
    TDBControl h;
    ASSERT_TRUE(h.VersionStdLoad(folder));
    EXPECT_EQ(+h.VersionStd.ModuleCode, loaded) << stored;
  }
}

TEST_F(VersionHeader, StdLoadRefusesDamagedRecords) {
  TDBControl h;
  EXPECT_FALSE(h.VersionStdLoad(folder));  // missing: quietly false
  EXPECT_TRUE(hooks.messages.shown.empty());

  TVersionStd both{};
  both.LargeDataBase = 1;
  both.HugeDataBase = 1;
  const std::string damaged = "Damaged Version.Dat File - " + folder + ". Recompile Module.";
  // Shorter than the part that identifies the format (a 1000-byte file loads, see
  // headercheck.cpp).
  for (const std::string& bytes : {std::string(10, '\x01'), std::string(), VersionStdImage(both)}) {
    hooks.messages.shown.clear();
    sandbox.Write("kjv/Version.Dat", bytes);
    h.VersionStd.NumberOfVerses = 77;
    EXPECT_FALSE(h.VersionStdLoad(folder)) << bytes.size();
    EXPECT_EQ(Shown(), std::vector<std::string>{damaged});
    EXPECT_EQ(+h.VersionStd.NumberOfVerses, 77);  // nothing half-loaded
  }
  // Upper-case file names from CDs open.
  TVersionStd good{};
  good.NumberOfVerses = 6239;
  sandbox.Write("kjv/VERSION.DAT", VersionStdImage(good));
  ::unlink((folder + "Version.Dat").c_str());
  ASSERT_TRUE(h.VersionStdLoad(folder));
  EXPECT_EQ(+h.VersionStd.NumberOfVerses, 6239);
}

TEST_F(VersionHeader, LoadPathsAndFolderCache) {
  const TDBControl saved = SaveStandard(folder);
  TDBControl h;
  ASSERT_TRUE(h.VersionLoad(folder, folder));
  EXPECT_EQ(h.HeaderFormat, 8);
  EXPECT_EQ(h.LastLoadedPath, folder);
  EXPECT_EQ(VersionStdImage(h.VersionStd), VersionStdImage(saved.VersionStd));
  EXPECT_EQ(h.VersionExt.ModuleTitle, "King James Version");
  EXPECT_EQ(h.GetHotTokens(5), "the");

  // The same folder again reads neither file.
  ::unlink((folder + "Version.Dat").c_str());
  ::unlink((folder + "Version.Ext").c_str());
  EXPECT_TRUE(h.VersionLoad(folder, folder));
  EXPECT_EQ(h.VersionExt.ModuleShortTitle, "KJV");

  // Another folder: Version.Ext there but no Version.Dat.
  const std::string other = sandbox.Dir("other");
  SaveStandard(other);
  ::unlink((other + "Version.Dat").c_str());
  EXPECT_FALSE(h.VersionLoad(other, other));
  EXPECT_EQ(h.LastLoadedPath, "");

  // A damaged Version.Ext is reported once and fails the load.
  SaveStandard(other);
  sandbox.Write("other/Version.Ext", "KJV\r\n\r\nTitle\r\n");
  EXPECT_FALSE(h.VersionLoad(other, other));
  EXPECT_EQ(Shown(), std::vector<std::string>{"Damaged Version.Ext File - " + other + ". Recompile Module."});
  EXPECT_EQ(h.LastLoadedPath, "");

  // The data and the extension folder may differ.
  const std::string ext = sandbox.Dir("ext");
  SaveStandard(ext);
  ::unlink((ext + "Version.Dat").c_str());
  SaveStandard(other);
  ASSERT_TRUE(h.VersionLoad(other, ext));
  EXPECT_EQ(h.LastLoadedPath, other);
}

TEST_F(VersionHeader, SaveReplacesBothFilesOrNeither) {
  SaveStandard(folder);
  const std::string oldDat = vrntest::Sandbox::Read(folder + "Version.Dat");
  const std::string oldExt = vrntest::Sandbox::Read(folder + "Version.Ext");

  TDBControl h;
  ASSERT_TRUE(h.VersionLoad(folder, folder));
  h.VersionExt.ModuleTitle = "Changed";
  h.VersionStd.NumberOfVerses = 1000;

  // Collect the operations of one save, then fail each in turn.
  const std::string probeFolder = sandbox.Dir("probe");
  SaveStandard(probeFolder);
  std::vector<std::string> operations;
  gStagedFilesFault = [&](const std::string& op) {
    operations.push_back(op);
    return false;
  };
  TDBControl probe = h;
  ASSERT_TRUE(probe.VersionSave(probeFolder));
  ASSERT_EQ(operations, (std::vector<std::string>{"write Version.Dat", "write Version.Ext", "backup Version.Dat",
                                                    "replace Version.Dat", "replace Version.Ext"}));
  for (const std::string& failing : operations) {
    gStagedFilesFault = [&](const std::string& op) { return op == failing; };
    EXPECT_FALSE(h.VersionSave(folder)) << failing;
    EXPECT_EQ(vrntest::Sandbox::Read(folder + "Version.Dat"), oldDat) << failing;
    EXPECT_EQ(vrntest::Sandbox::Read(folder + "Version.Ext"), oldExt) << failing;
    EXPECT_EQ(sandbox.Read(folder + "Version.Dat").size(), 1424u);
  }
  gStagedFilesFault = nullptr;
  // No temporary or backup file stays behind.
  std::set<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(folder)) names.insert(e.path().filename().string());
  EXPECT_EQ(names, (std::set<std::string>{"Version.Dat", "Version.Ext"}));

  ASSERT_TRUE(h.VersionSave(folder));
  TDBControl back;
  ASSERT_TRUE(back.VersionLoad(folder, folder));
  EXPECT_EQ(+back.VersionStd.NumberOfVerses, 1000);
  EXPECT_EQ(back.VersionExt.ModuleTitle, "Changed");

  // A read-only Version.Dat is not replaced, and neither is Version.Ext.
  ::chmod((folder + "Version.Dat").c_str(), 0444);
  const std::string before = vrntest::Sandbox::Read(folder + "Version.Ext");
  h.VersionExt.ModuleTitle = "Again";
  EXPECT_FALSE(h.VersionSave(folder));
  EXPECT_FALSE(h.VersionStdSave(folder));
  EXPECT_EQ(vrntest::Sandbox::Read(folder + "Version.Ext"), before);
  ::chmod((folder + "Version.Dat").c_str(), 0644);
}

TEST_F(VersionHeader, SaveReplacesALinkInsteadOfWritingThroughIt) {
  const std::string outside = sandbox.Write("elsewhere/precious.txt", "keep me");
  ASSERT_EQ(::symlink(outside.c_str(), (folder + "Version.Dat").c_str()), 0);
  TDBControl h;
  h.VersionStd.NumberOfVerses = 5;
  ASSERT_TRUE(h.VersionStdSave(folder));
  EXPECT_EQ(vrntest::Sandbox::Read(outside), "keep me");
  struct stat st;
  ASSERT_EQ(::lstat((folder + "Version.Dat").c_str(), &st), 0);
  EXPECT_TRUE(S_ISREG(st.st_mode));
  EXPECT_EQ(vrntest::Sandbox::Read(folder + "Version.Dat"), VersionStdImage(h.VersionStd));
}

TEST_F(VersionHeader, IsUnicodeFollowsTheCurrentDataSet) {
  EXPECT_FALSE(IsUnicode());
  TMds set;
  gCurrentMds = &set;
  for (int cp = 0; cp < 14; ++cp) {
    set.DBControl->VersionStd.CodePage = static_cast<std::uint8_t>(cp);
    EXPECT_EQ(IsUnicode(), cp == 3 || cp == 11 || cp == 12) << cp;
  }
}

}  // namespace
