// labels: unit forms shell
// Input histories, the sound-alike key, the string-list routines, the debug log's place,
// the search range and the status line.
#include <gtest/gtest.h>

#include <fstream>
#include <map>

#include "foundation/messages/msgs.h"
#include "foundation/vrntypes.h"
#include "platform/drives.h"
#include "platform/hooks_shell.h"
#include "shell/startup/debug.h"
#include "shell/mainwindow/keyrtns.h"
#include "foundation/text/mailrtns.h"
#include "shell/mainwindow/status.h"
#include "support/msgfixture.h"
#include "support/recorders.h"
#include "support/sandbox.h"

namespace {

class Histories : public ::testing::Test {
 protected:
  void SetUp() override { InitialKeyRtns(); }
  void TearDown() override { KeyEnd(); }
};

TEST_F(Histories, PushKeepsTenNewestFirstWithoutCaseDuplicates) {
  KeyPush("  John 3:16 ", 3);
  KeyPush("ROMANS 8", 3);
  KeyPush("john 3:16", 3);
  EXPECT_EQ(KeyEntries(3), (TStringList{"john 3:16", "ROMANS 8"}));
  for (int i = 0; i < 10; ++i) KeyPush("e" + std::to_string(i), 0);
  KeyPush("e10", 0);
  ASSERT_EQ(KeyEntries(0).size(), 10u);
  EXPECT_EQ(KeyEntries(0).front(), "e10");
  EXPECT_EQ(KeyEntries(0).back(), "e1");
  KeyPush("   ", 0);
  KeyPush("x", kKeyTypeNone);
  KeyPush("x", 27);
  KeyPush("x", -1);
  EXPECT_EQ(KeyEntries(0).size(), 10u);
  EXPECT_TRUE(KeyEntries(kKeyTypeNone).empty());
  EXPECT_EQ(KeyPop(kKeyTypeNone), "");
}

TEST_F(Histories, PopWrapAndGet) {
  KeyPush("a", 5);
  KeyPush("b", 5);
  // KeyPop: newest to oldest, then one empty answer, then from the newest again.
  const std::vector<std::string> pops{"b", "a", "", "b"};
  for (const std::string& want : pops) EXPECT_EQ(KeyPop(5), want);
  KeyInit();
  for (const char* want : {"b", "a", "b", "a"}) EXPECT_EQ(KeyPopWrap(5), want);
  EXPECT_EQ(KeyPopWrap(6), "");  // an empty list stays empty
  KeyInit();
  KeyPop(5);
  EXPECT_EQ(KeyGet(5), "a");  // moved to the front
  EXPECT_EQ(KeyEntries(5), (TStringList{"a", "b"}));
  KeyEnd();
  EXPECT_EQ(KeyPop(5), "");
  KeyPush("after end", 5);
  EXPECT_TRUE(KeyEntries(5).empty());
}

TEST(MailSoundex, Keys) {
  const std::pair<const char*, const char*> cases[] = {
      {"abc", "a120"},     {"shepherd", "s163"}, {"letter", "l360"}, {"", "0000"},   {"   ", "0000"},
      {"Letter", "l360"},  {"Robert", "r163"},   {"a", "a000"},      {"a12", "abc0"}, {"bb", "b000"},
      {"Ashcraft", "a226"},  // two neighbours with one code both count
  };
  for (const auto& [word, want] : cases) {
    std::string key;
    MailSoundex(word, key);
    EXPECT_EQ(key, want) << word;
  }
}

TEST(StringRoutines, PadLStringsToStrStrToStrings) {
  std::string r;
  PadL("abc", 5, r);
  EXPECT_EQ(r, "  abc");
  PadL("abcdef", 3, r);
  EXPECT_EQ(r, "abc");
  PadL("abc", 0, r);
  EXPECT_EQ(r, "");

  std::string text = "stale";
  StringsToStr({}, text);
  EXPECT_EQ(text, "");
  StringsToStr({"c:\\vrn\\kjv  ", "", "x"}, text);
  EXPECT_EQ(text, "c:/vrn/kjv\\\\x");

  struct Case {
    std::string text, sep;
    TStringList added;
  } cases[] = {
      {"a\\b", "\\", {"a", "b"}},
      {"a\\b\\", "\\", {"a", "b", ""}},
      {"  a\\\\b  ", "\\", {"a", "", "b"}},
      {"", "\\", {}},
      {"one, two", ", ", {"one", "two"}},
  };
  for (const Case& c : cases) {
    TStringList list{"kept"};
    StrToStrings(c.text, list, c.sep);
    TStringList want{"kept"};
    want.insert(want.end(), c.added.begin(), c.added.end());
    EXPECT_EQ(list, want) << c.text;
  }
}

TEST(DebugLog, PathAndInitialDelete) {
  vrntest::Sandbox box;
  const TOpt saved = gOpt;
  const std::string savedUser = gUserDataPath;
  gUserDataPath.clear();
  std::string path = "x";
  DebugPath(path);
  EXPECT_EQ(path, "");  // not yet known: no "Debug.Log" in the current folder
  std::ofstream("Debug.Log") << "keep";
  InitialDebug();
  EXPECT_TRUE(std::ifstream("Debug.Log").good());
  std::remove("Debug.Log");

  gUserDataPath = box.Dir("user");
  const std::string log = box.Write("user/Debug.Log", "old");
  DebugPath(path);
  EXPECT_EQ(path, log);
  InitialDebug();
  EXPECT_FALSE(std::ifstream(log).good());

  // Power users log to drive r, mapped through the drive table; without it nothing happens.
  box.Write("mounts", "/dev/sda1 / ext4 rw 0 0\n");
  plat::SetMountsFile(box.root() + "mounts");
  gPowerUser = true;
  ASSERT_TRUE(Userlevel(1));
  DebugPath(path);
  EXPECT_EQ(path, "");
  InitialDebug();
  plat::ResetMountsFile();
  gPowerUser = false;
  gOpt = saved;
  gUserDataPath = savedUser;
}

TEST(DebugLog, ModeFollowsTheMainWindow) {
  vrntest::RecordingHooks hooks;
  hooks.mainWindow.debug = true;
  EXPECT_TRUE(DebugMode());
  hooks.mainWindow.exists = false;
  EXPECT_FALSE(DebugMode());
}

class RecordingMainShell : public plat::MainWindowShell {
 public:
  std::string defaultRange = "old", rangeText = "old", statusLine, desk = "Study";
  std::int32_t first = -1, last = -1;
  bool sync = false;
  bool checks[3] = {};
  void SetDefaultRange(const std::string& t) override { defaultRange = t; }
  void SetSearchRangeText(const std::string& t) override { rangeText = t; }
  void SetSearchRange(std::int32_t f, std::int32_t l) override {
    first = f;
    last = l;
  }
  void SetStatusLine(const std::string& t) override { statusLine = t; }
  void SetDisplayOptionCheck(int which, bool on) override { checks[which] = on; }
  std::string DeskTopName() const override { return desk; }
  bool SynchronisedScrolling() const override { return sync; }
};

// A range parser over a few known texts; the words of message section 11 must reach it.
class StatusFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetMsgs();
    gOpt.Language = "ENG";
    TMessageBodies bodies = vrntest::StandardMessageBodies();
    bodies[11] = {"whole old new"};
    ASSERT_EQ(LoadMessages(vrntest::WriteMessageFile(sandbox.root() + "Messages.TST", vrntest::MessageFileLines(bodies))),
              0);
    plat::hooksShell().mainShell = &main;
    StatusServices& s = statusServices();
    s.searchRange = [this](TNotePtr, const std::string& text, const std::string& words, TInt& f, TInt& l) {
      tried.push_back(text);
      EXPECT_EQ(words, "whole old new");
      if (text.empty() || text == "ge - re") { f = 1; l = 31102; return true; }
      if (text == "su 1:1 - su 114:6") { f = 10; l = 6245; return true; }
      if (text == "1es - 2ma") { f = 40000; l = 45000; return true; }
      return false;
    };
    s.verseReference = [](TNotePtr, TInt v) { return "v" + std::to_string(v); };
    s.abbreviation = [this](TNotePtr) { return abbreviation; };
    s.codePage = [this](TNotePtr) { return codePage; };
    s.toWindows = [](TNotePtr, const std::string& t) { return "[" + t + "]"; };
    s.versionName = [](TNotePtr) { return std::string("KJV"); };
    s.defaultModuleName = [this](int type) { return defaults[type]; };
  }
  void TearDown() override {
    ResetStatusServices();
    plat::ResetHooksShell();
    ResetMsgs();
    gOpt = TOpt();
    gDisplayOptions = 0;
  }
  vrntest::Sandbox sandbox;
  vrntest::RecordingHooks hooks;
  RecordingMainShell main;
  std::vector<std::string> tried;
  std::string abbreviation = "KJV";
  int codePage = 0;
  std::map<int, std::string> defaults;
};

TEST_F(StatusFixture, SetRngAndItsFallbacks) {
  struct Case {
    const char* abbrev;
    const char* text;
    int codePage;
    std::vector<std::string> tried;
    std::string range, shown;
  } cases[] = {
      {"KJV", "", 0, {""}, "v1 - v31102", "v1 - v31102"},
      {"koran", "nonsense", 0, {"nonsense", "su 1:1 - su 114:6"}, "v10 - v6245", "v10 - v6245"},
      {"APC", "nonsense", 7, {"nonsense", "1es - 2ma"}, "v40000 - v45000", "[v40000 - v45000]"},
      {"RAPC", "nonsense", 0, {"nonsense", "1es - 2ps"}, "", ""},  // the fallback fails too
  };
  for (const Case& c : cases) {
    tried.clear();
    abbreviation = c.abbrev;
    codePage = c.codePage;
    SetRng(0, c.text);
    EXPECT_EQ(tried, c.tried) << c.abbrev;
    EXPECT_EQ(main.defaultRange, c.range) << c.abbrev;
    EXPECT_EQ(main.rangeText, c.shown) << c.abbrev;
  }
}

TEST_F(StatusFixture, StatusLineAndTicks) {
  defaults = {{4, "MHC"}, {2, "Nave"}, {0, ""}, {1, "BDB"}};
  gDisplayOptions = kDisplayStrongs | kDisplayVariants;
  StatusUpDt();
  EXPECT_EQ(main.statusLine, "(KJV / MHC | Nave | BDB)    [Study]");
  EXPECT_TRUE(main.checks[0]);
  EXPECT_FALSE(main.checks[1]);
  EXPECT_TRUE(main.checks[2]);
  main.sync = true;
  defaults.clear();
  StatusUpDt();
  EXPECT_EQ(main.statusLine, "(KJV* / )    [Study]");
}

}  // namespace
