// labels: unit editortext
// The spelling dictionaries: normalising word lists and rebuilding their sound-alike files
// only when stale (and never for a non-administrator), the folder's record of normalised
// files, look-ups in lists that hold accented and "_" words, an unsorted list, the pattern
// and sound-alike suggestions, ScoreWord, and the shipped English dictionary.
#include "editor/spelling/spelldict.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <filesystem>

#include "foundation/config/configur.h"
#include "foundation/files/spellfolders.h"
#include "foundation/vrntypes.h"
#include "foundation/files/winsys_files.h"
#include "support/recorders.h"
#include "support/sandbox.h"
#include "editor/spelling/spellfiles.h"

using namespace Spell;
using spelltest::Load;
using spelltest::MTime;

namespace {

class SpellDictionaries : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetConfigur();
    ResetSpell();
    gProgramPath = sandbox.Dir("program");
    gUserDataPath = sandbox.Dir("user");
    system = sandbox.Dir("program/SpellSys");
    user = sandbox.Dir("user/SpellUsr");
  }
  void TearDown() override {
    ResetSpell();
    ResetConfigur();
  }
  vrntest::Sandbox sandbox;
  vrntest::RecordingHooks hooks;
  std::string system, user;
};

TEST_F(SpellDictionaries, NormalisesAndRebuildsOnlyWhenStale) {
  const std::string dct = sandbox.Write("program/SpellSys/English.Dct", "Zebra\r\n  apple\r\nApple\r\n\r\nbanana \r\n");
  sandbox.Write("program/SpellSys/Blank.Dct", "\r\n  \r\n\r\n");
  sandbox.Write("program/SpellSys/Greek.Dct", "Logos\r\nagape\r\n");
  EXPECT_TRUE(IsFileChanged(dct));  // no record yet
  gAdministratorState = 2;
  EXPECT_FALSE(UpdateSystemDictionaries());  // the blank list failed
  EXPECT_TRUE(gSpellAvailable);
  EXPECT_EQ(Load(dct), (TStringList{"apple", "banana", "zebra"}));
  EXPECT_FALSE(IsFileChanged(dct));
  EXPECT_EQ(Load(system + "English.Ctl"), (TStringList{"a140 apple", "b550 banana", "z160 zebra"}));
  EXPECT_FALSE(File_Exists(system + "Blank.Dct"));
  EXPECT_FALSE(File_Exists(system + "Blank.Ctl"));
  EXPECT_EQ(Load(system + "Greek.Dct"), (TStringList{"agape", "logos"}));
  EXPECT_FALSE(File_Exists(system + "Greek.Ctl"));
  EXPECT_EQ(Load(system + kSpellMarksName).size(), 3u);  // English.Dct, English.Ctl, Greek.Dct

  // An unchanged pair is left alone.
  const std::int64_t dctTime = MTime(dct), ctlTime = MTime(system + "English.Ctl");
  EXPECT_TRUE(UpdateSystemDictionaries());
  EXPECT_EQ(MTime(dct), dctTime);
  EXPECT_EQ(MTime(system + "English.Ctl"), ctlTime);

  // A copy gives both new times, here the list newer than its sound-alike file: the content
  // is as recorded, so no list is written; the record takes the new time, so the next start
  // compares sizes and times only.
  const std::timespec later[2] = {{0, UTIME_OMIT}, {dctTime / 1000000000 + 100, 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, dct.c_str(), later, 0), 0);
  EXPECT_FALSE(IsFileChanged(dct));
  const TStringList marksBefore = Load(system + kSpellMarksName);
  EXPECT_TRUE(UpdateSystemDictionaries());
  EXPECT_EQ(MTime(system + "English.Ctl"), ctlTime);
  EXPECT_EQ(MTime(dct), (dctTime / 1000000000 + 100) * 1000000000);
  TStringList marksAfter = marksBefore;
  for (std::string& line : marksAfter)
    if (line.size() > 12 && line.compare(line.size() - 12, 12, " English.Dct") == 0) {
      const std::size_t a = line.find(' '), b = line.find(' ', a + 1);
      line = line.substr(0, a + 1) + std::to_string((dctTime / 1000000000 + 100) * 1000000000) + line.substr(b);
    }
  EXPECT_NE(marksAfter, marksBefore);
  EXPECT_EQ(Load(system + kSpellMarksName), marksAfter);
  EXPECT_FALSE(IsFileChanged(dct));

  // A changed list is normalised again and its sound-alike file rebuilt.
  sandbox.Write("program/SpellSys/English.Dct", "apple\r\nbanana\r\nzebra\r\nCherry\r\n");
  EXPECT_TRUE(IsFileChanged(dct));
  EXPECT_TRUE(UpdateSystemDictionaries());
  EXPECT_EQ(Load(dct), (TStringList{"apple", "banana", "cherry", "zebra"}));
  EXPECT_EQ(Load(system + "English.Ctl").size(), 4u);
  EXPECT_FALSE(IsFileChanged(dct));

  // A record that does not parse is no record: the file counts as changed.
  sandbox.Write("program/SpellSys/.SpellMarks", "x y English.Dct\r\n-1 5\r\n");
  EXPECT_TRUE(IsFileChanged(dct));
}

TEST_F(SpellDictionaries, NonAdministratorChangesNoFile) {
  const std::string dct = sandbox.Write("program/SpellSys/English.Dct", "Zebra\r\napple\r\n");
  sandbox.Write("program/SpellSys/Latin.Dct", "Verbum\r\n");
  gAdministratorState = 1;
  EXPECT_FALSE(UpdateSystemDictionaries());
  EXPECT_EQ(vrntest::Sandbox::Read(dct), "Zebra\r\napple\r\n");
  EXPECT_FALSE(File_Exists(system + "English.Ctl"));
  EXPECT_FALSE(File_Exists(system + kSpellMarksName));
  EXPECT_TRUE(gSpellAvailable);
  // Only original-language lists: nothing to offer.
  std::filesystem::remove(dct);
  EXPECT_FALSE(UpdateSystemDictionaries());
  EXPECT_FALSE(gSpellAvailable);
}

TEST_F(SpellDictionaries, NamesAndTests) {
  for (const char* n : {"Greek.Dct", "hebrew.dct", "LATIN.DCT", "/x/SpellSys/Latin.Dct"})
    EXPECT_TRUE(IsOriginalLanguageDictionary(n)) << n;
  for (const char* n : {"English.Dct", "Greek.Ctl", "Latin"}) EXPECT_FALSE(IsOriginalLanguageDictionary(n)) << n;
  EXPECT_TRUE(IsSpellingDictionaryFileName("a.dct"));
  EXPECT_FALSE(IsSpellingDictionaryFileName("a.Ctl"));
  EXPECT_TRUE(IsSpellingArchive("spellsys"));
  EXPECT_TRUE(IsSpellingArchive("SpellUsr"));
  EXPECT_FALSE(IsSpellingArchive("KJV"));
  EXPECT_EQ(GetDictionaryControlFileName("/a/English.Dct"), "/a/English.Ctl");
  EXPECT_EQ(GetSystemSpellDictionaryPath(), gProgramPath + "SpellSys/");
  EXPECT_EQ(GetUserSpellDictionaryPath(), gUserDataPath + "SpellUsr/");
  // A configured name is a plain name in its folder, else none.
  const struct {
    const char* value;
    std::string file;
  } rows[] = {{"English.Dct", system + "English.Dct"}, {"../../etc/passwd", ""}, {"sub/x.Dct", ""},
              {"..", ""}, {"", ""}};
  for (const auto& r : rows) {
    IniRegistryWrite("SystemSpellingDictionaryFileName", r.value);
    EXPECT_EQ(GetSystemSpellDictionaryFileName(), r.file) << r.value;
  }
}

TEST_F(SpellDictionaries, LookUpsAgreeWithTheSortOrder) {
  // Sorted by the main version's upper-case collation, "_" (after "Z") ends the list, while
  // in bytes it comes before every small letter: a byte-wise search would miss it.
  const std::string dct =
      sandbox.Write("user/SpellUsr/User.Dct", "_under\r\nzebra\r\ncaf\xE9\r\ncafe\r\nr\xE9sum\xE9\r\nresume\r\n\xC4rger\r\n");
  EXPECT_TRUE(UpdateUserDictionaries());
  TStringList words, soundex;
  ASSERT_TRUE(LoadDictionary(dct, words, soundex));
  EXPECT_GT(std::find(words.begin(), words.end(), "_under"), std::find(words.begin(), words.end(), "zebra"));
  for (const std::string& w : words) EXPECT_GE(FindWord(w, words), 0) << w;
  EXPECT_GE(FindWord("\xE4rger", words), 0);
  for (const char* absent : {"caff", "_", "zzz", "a", "r\xE9sume"}) EXPECT_LT(FindWord(absent, words), 0) << absent;
  EXPECT_EQ(soundex.size(), words.size());

  // A list that is not sorted on disk is sorted in memory.
  const std::string unsorted = sandbox.Write("user/unsorted.Dct", "pear\r\n  apple \r\n_x\r\nfig\r\n");
  ASSERT_TRUE(LoadDictionary(unsorted, words, soundex));
  EXPECT_EQ(words, (TStringList{"apple", "fig", "pear", "_x"}));
  EXPECT_TRUE(soundex.empty());  // no .Ctl
  EXPECT_GE(FindWord("_x", words), 0);

  // A missing list empties both.
  soundex = {"x"};
  EXPECT_FALSE(LoadDictionary(user + "None.Dct", words, soundex));
  EXPECT_TRUE(words.empty());
  EXPECT_TRUE(soundex.empty());
  EXPECT_EQ(FindWord("x", {}), -1);
  EXPECT_EQ(FindWord("word", {"word"}), 0);
  EXPECT_EQ(FindWord("other", {"word"}), -1);
}

TEST_F(SpellDictionaries, Suggestions) {
  TStringList words = {"the", "then", "them", "this", "thy", "thee", "other", "tea", "_th"};
  SortWords(words);
  TStringList found;
  FindLookupPossibles("th?", 2, words, found);
  EXPECT_EQ(found, (TStringList{"the", "thy"}));
  found.clear();
  FindLookupPossibles("th*", 2, words, found);
  EXPECT_EQ(found, (TStringList{"the", "thee", "them", "then", "this", "thy"}));
  found.clear();
  FindLookupPossibles("t?e", 1, words, found);
  EXPECT_EQ(found, (TStringList{"the"}));

  TStringList soundex;
  for (const char* w : {"the", "thee", "tea", "teh", "Thy", "brown", "brawn"}) soundex.push_back(SoundexLine(w));
  SortSoundex(soundex);
  found.clear();
  FindMisspelledPossibles("b650", soundex, found);
  EXPECT_EQ(found, (TStringList{"brawn", "brown"}));
  found.clear();
  FindMisspelledPossibles("T000", soundex, found);  // keys compare without case
  EXPECT_EQ(found.size(), 5u);
  found.clear();
  FindMisspelledPossibles("x000", soundex, found);
  EXPECT_TRUE(found.empty());
}

TEST(SpellScore, ScoreWordRows) {
  const struct {
    const char* word;
    const char* candidate;
    const char* score;
  } rows[] = {
      {"teh", "the", "00096"},
      {"the", "the", "00091"},
      {"abcdefghijklm", "abcdefghijklm", "00000"},
      {"abcd", "wxyz", "00100"},   // no letter in common: score below 0 counts as 0
      {"abcd", "abcdefg", "00089"},  // -3 + (1 + 2 + 3 + 4) + 4
      {"word", "", "00100"},
      {"", "x", "00100"},
  };
  for (const auto& r : rows) EXPECT_EQ(ScoreWord(r.word, r.candidate), r.score) << r.word << " " << r.candidate;
}

TEST(SpellShipped, EveryWordOfTheEnglishDictionaryIsFound) {
  const std::string folder = std::filesystem::current_path().parent_path().string() + "/vrn/SpellSys/";
  ResetSpell();
  TStringList words, soundex;
  ASSERT_TRUE(LoadDictionary(folder + "English.Dct", words, soundex)) << folder;
  ASSERT_GT(words.size(), 90000u);
  EXPECT_EQ(soundex.size(), words.size());
  EXPECT_FALSE(IsFileChanged(folder + "English.Dct"));
  EXPECT_FALSE(IsFileChanged(folder + "English.Ctl"));
  int missing = 0;
  for (const std::string& w : words) missing += FindWord(w, words) < 0;
  EXPECT_EQ(missing, 0);
  EXPECT_GE(FindWord("caf\xE9", words), 0);
  TStringList found;
  std::string key;
  for (const char* w : {"hello", "brown", "jumps"}) {
    found.clear();
    FindMisspelledPossibles(SoundexLine(w).substr(0, 4), soundex, found);
    EXPECT_NE(std::find(found.begin(), found.end(), w), found.end()) << w;
  }
}

}  // namespace
