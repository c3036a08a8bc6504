// labels: unit guispeed editortext
// What a start does with the system spelling lists once they are current reads no list into
// words, yet still finds what changed: a copied (newly timed) list with the same words is
// current, one edited to the same size under a new time is not, an unreadable list still
// fails, and a missing sound-alike file is made from the list it did not split. The lines a
// text file is read as (CR LF, LF or CR, a trailing ^Z) are the lines LoadFromFile gave.
#include "editor/spelling/spelldict.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string_view>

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

void SetTime(const std::string& file, std::int64_t seconds) {
  const std::timespec times[2] = {{0, UTIME_OMIT}, {seconds, 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, file.c_str(), times, 0), 0);
}

class SpellStart : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetConfigur();
    ResetSpell();
    gProgramPath = sandbox.Dir("program");
    gUserDataPath = sandbox.Dir("user");
    system = sandbox.Dir("program/SpellSys");
    gAdministratorState = 2;
  }
  void TearDown() override {
    ResetSpell();
    ResetConfigur();
  }
  vrntest::Sandbox sandbox;
  vrntest::RecordingHooks hooks;
  std::string system;
};

TEST_F(SpellStart, CurrentListsAreNotRebuiltAndChangesAreStillFound) {
  const std::string dct = sandbox.Write("program/SpellSys/English.Dct", "Zebra\r\napple\r\nbanana\r\n");
  const std::string ctl = system + "English.Ctl";
  ASSERT_TRUE(UpdateSystemDictionaries());
  ASSERT_EQ(Load(dct), (TStringList{"apple", "banana", "zebra"}));
  const TStringList soundex = Load(ctl);

  // A copy: the same words under a later time, its sound-alike file as new and then older
  // (its own digest then compared); nothing is written.
  for (int start = 0; start < 2; ++start) {
    SetTime(dct, MTime(dct) / 1000000000 + 100);
    SetTime(ctl, MTime(dct) / 1000000000 - start);
    EXPECT_FALSE(IsFileChanged(dct));
    EXPECT_TRUE(UpdateSystemDictionaries());
    EXPECT_EQ(Load(dct), (TStringList{"apple", "banana", "zebra"}));
    EXPECT_EQ(Load(ctl), soundex);
  }

  // An edit of the same size under a new time is a change: normalised, its file made again.
  const std::int64_t before = MTime(dct) / 1000000000;
  sandbox.Write("program/SpellSys/English.Dct", "apple\r\nbanana\r\nZebrA\r\n");
  SetTime(dct, before + 50);
  EXPECT_TRUE(IsFileChanged(dct));
  EXPECT_TRUE(UpdateSystemDictionaries());
  EXPECT_EQ(Load(dct), (TStringList{"apple", "banana", "zebra"}));
  EXPECT_FALSE(IsFileChanged(dct));

  // A missing sound-alike file of a current list is made from the list.
  ASSERT_TRUE(FileDelete(ctl));
  EXPECT_TRUE(UpdateSystemDictionaries());
  EXPECT_EQ(Load(ctl), soundex);
}

TEST_F(SpellStart, UnreadableCurrentListStillFails) {
  if (::geteuid() == 0) GTEST_SKIP() << "root reads every file";
  const std::string dct = sandbox.Write("program/SpellSys/English.Dct", "apple\r\nbanana\r\n");
  ASSERT_TRUE(UpdateSystemDictionaries());
  ASSERT_EQ(::chmod(dct.c_str(), 0), 0);
  EXPECT_FALSE(UpdateSystemDictionaries());
  ::chmod(dct.c_str(), 0644);
}

TEST(TextLines, AreTheLinesOfLoadFromFile) {
  struct Case {
    std::string_view text;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"", {}},
      {"a", {"a"}},
      {"a\r\nb\r\n", {"a", "b"}},
      {"a\nb\rc\r\n\r\nd", {"a", "b", "c", "", "d"}},
      {"a\r\r\nb", {"a", "", "b"}},
      {"a\r\nb\x1A\x1A", {"a", "b"}},
      {"a\r\n\x1A", {"a"}},
      {"a\r\n\x1A\r\n", {"a"}},
      {"a\x1A\r\nb", {"a\x1A", "b"}},
      {"\n\n", {"", ""}},
  };
  for (const Case& c : cases) {
    const std::vector<std::string_view> views = TextLines(c.text);
    const std::vector<std::string> got(views.begin(), views.end());
    EXPECT_EQ(got, c.lines) << c.text;
    vrntest::Sandbox box;
    const std::string file = box.Write("f.txt", std::string(c.text));
    EXPECT_EQ(Load(file), c.lines) << c.text;
    std::string bytes;
    ASSERT_TRUE(LoadTextFromFile(bytes, file, false));
    EXPECT_EQ(bytes, c.text);
  }
  std::string bytes = "left";
  EXPECT_FALSE(LoadTextFromFile(bytes, "/nonexistent/f.txt", false));
  EXPECT_EQ(bytes, "");
}

}  // namespace
