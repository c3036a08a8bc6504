// labels: unit shell desktops hardening
// Desktop files the user edited or got from elsewhere: every number is kept within its bounds
// (logged once per key, the desktop still loads), every window's place and size lies on the
// screen's available area and a font size in the range the preferences offer, scaling never
// overflows, a value with a line break is not saved as two lines, and a save that fails counts
// no run and says why.
#include <gtest/gtest.h>

#include <cerrno>
#include <climits>
#include <filesystem>
#include <fstream>

#include "foundation/messages/msgs.h"
#include "foundation/messages/startuplog.h"
#include "foundation/vrntypes.h"
#include "shell/desktops/desktop.h"
#include "shell/desktops/desktop_support.h"
#include "shell/desktops/desktopfiles.h"
#include "shell/mainwindow/mainstate.h"
#include "shell/mainwindow/mainwindow.h"
#include "support/msgfixture.h"

namespace {

TStringList Join(std::initializer_list<TStringList> parts) {
  TStringList out;
  for (const TStringList& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

class DesktopHardening : public vrntest::DesktopBed {
 protected:
  void SetUp() override {
    DesktopBed::SetUp();
    SetStartupLogPath(gUserDataPath, false);
  }
  void TearDown() override {
    SetStartupLogPath("", false);
    DesktopBed::TearDown();
  }
  static TStringList Desktop(const TStringList& body) {
    TStringList lines = {"RunNumber=3", "DeskTop=Hostile", "ProgramVersion=2.00.04 June 21, 2006", "",
                         "[KeyBoard Stack]", "", "KeyEntry=$$KeyStackType$$", ""};
    lines.insert(lines.end(), body.begin(), body.end());
    return lines;
  }
  static TStringList Block(const TStringList& extra) {
    TStringList b = {"[MdiChild Form]", "", "FormId=ctVSN", "NoteType=ntVSN", "NotePtr=KJV", "VersionId=KJV"};
    b.insert(b.end(), extra.begin(), extra.end());
    b.push_back("[MdiChild End]");
    return b;
  }
  static int Logged(const std::string& prefix) {
    int n = 0;
    for (const std::string& l : gStartupLogList) n += l.rfind(prefix, 0) == 0;
    return n;
  }
};

TEST_F(DesktopHardening, NumbersOutOfRangeAreClampedAndTheDesktopLoads) {
  struct Case {
    std::string line;
    std::function<TInt()> field;
    TInt expected;
  };
  const std::vector<Case> cases = {
      {"FontSize=100000", [] { return gOpt.FontSize; }, 72},
      {"FontSize=0", [] { return gOpt.FontSize; }, 6},
      {"FixedFontSize=73", [] { return gOpt.FixedFontSize; }, 72},
      {"StandardFontSize=5", [] { return gOpt.StandardFontSize; }, 6},
      {"EditorFontSize=-12", [] { return gOpt.EditorFontSize; }, 6},
      {"IconSize=30000", [this] { return host.f.IconSize; }, 64},
      {"IconSize=1", [this] { return host.f.IconSize; }, 16},
      // A hidden panel's width is negative: only a width past the screen's is out of range.
      {"DictionaryWidth=-99999999", [this] { return host.f.DictionaryWidth; }, -4 * 7680},
      {"EditorTop=-7", [this] { return host.f.EditorTop; }, 1},
      {"PrinterPageSize=0", [] { return gOpt.PrinterPageSize; }, 1},
      {"PrinterLineSize=99999999", [] { return gOpt.PrinterLineSize; }, 1000},
      {"EditorTabSize=0", [] { return gOpt.EditorTabSize; }, 1},
      {"EditorRightMargin=100000", [this] { return host.f.EditorRightMargin; }, 1000},
      {"FloatingTextColour=-5", [] { return static_cast<TInt>(gOpt.TextColour[5]); }, 0},
      {"FloatingBackgroundColour=2147483647", [] { return static_cast<TInt>(gOpt.BackgroundColour[5]); }, 0xFFFFFF},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    gStartupLogList.clear();
    const std::string key = c.line.substr(0, c.line.find('=') + 1);
    // The same key twice out of range: one log line.
    ASSERT_TRUE(EnvDeskTopLoad(WriteDesk("Hostile.Usr", Desktop({c.line, c.line, "ShowTabs=F"})), false));
    EXPECT_EQ(c.field(), c.expected);
    EXPECT_EQ(Logged("ENV: " + key), 1);
    EXPECT_FALSE(host.f.ShowTabs);  // the lines after it were read
  }
}

// An editor corner of 0 (the default, saved so by earlier builds until the editor was first
// opened) reads back as 1 without a range complaint; a save now writes the 1 it loads as.
TEST_F(DesktopHardening, TheEditorCornerAsSavedByDefaultLoadsSilently) {
  gStartupLogList.clear();
  ASSERT_TRUE(EnvDeskTopLoad(WriteDesk("Fresh.Usr", Desktop({"EditorTop=0", "EditorLeft=0"})), false));
  EXPECT_EQ(host.f.EditorTop, 1);
  EXPECT_EQ(host.f.EditorLeft, 1);
  EXPECT_EQ(Logged("ENV: Editor"), 0);
}

TEST_F(DesktopHardening, WindowSizesAreBoundedAndScaledWithoutOverflow) {
  // A saved screen half the present one doubles every size read after it.
  const std::string path = WriteDesk(
      "Big.Usr", Desktop(Join({{"ScreenHeight=492", "ScreenLeft=0", "ScreenTop=0", "ScreenWidth=640",
                                "EditorWidth=2147483647", "EditorHeight=100"},
                               Block({"Top=-99999999", "Left=5", "Height=30000000", "Width=300", "NormalHeight=-3"})})));
  ASSERT_TRUE(EnvDeskTopLoad(path, false));
  ASSERT_EQ(windows.wins.size(), 1u);
  const TDesktopWindow& w = windows.wins[0];
  // Fitted to the screen's available area (1280 by 984) after the bounds and the scaling.
  EXPECT_EQ(w.Rect.Top, 0);
  EXPECT_EQ(w.Rect.Height, 984);
  EXPECT_EQ(w.Rect.Width, 600);
  EXPECT_EQ(w.Rect.Left, 5);
  EXPECT_GE(w.Normal.Height, -4 * 7680);
  EXPECT_EQ(host.f.EditorWidth, 4 * 7680);
  EXPECT_EQ(host.f.EditorHeight, 200);

  // The main window's own rescaling multiplies in 64 bits.
  TMdiFormFields f;
  f.DeskTopLoaded = true;
  f.LastWidth = 100;
  f.LastHeight = 100;
  f.EditorWidth = 30000000;
  f.VrnStyleHeight = -30000000;
  ASSERT_TRUE(ScaleDesktopSizes(f, 7680, 7680));
  EXPECT_EQ(f.EditorWidth, INT32_MAX);
  EXPECT_EQ(f.VrnStyleHeight, INT32_MIN);
}

// The main window and each document window of a hostile desktop lie on the screen's
// available area whole, however far out the file puts them.
TEST_F(DesktopHardening, HostilePlacesAndSizesAreFittedToTheScreen) {
  struct Case {
    TStringList main;
    TDesktopRect bounds;
    TStringList child;
    TDesktopRect rect;
  } cases[] = {
      {{"MdiTop=10", "MdiLeft=2147483647", "MdiWidth=800", "MdiHeight=600"}, {480, 10, 800, 600},
       {"Top=2147483647", "Left=2147483647", "Height=300", "Width=400"}, {880, 684, 400, 300}},
      {{"MdiTop=99999", "MdiLeft=-99999", "MdiWidth=99999", "MdiHeight=99999"}, {0, 0, 1280, 984},
       {"Top=-50", "Left=-2147483647", "Height=99999", "Width=99999"}, {0, 0, 1280, 984}},
      {{"MdiTop=900", "MdiLeft=1200", "MdiWidth=300", "MdiHeight=200"}, {980, 784, 300, 200},
       {"Top=700", "Left=1000", "Height=500", "Width=500"}, {780, 484, 500, 500}},
      // Already on the screen: as the file says.
      {{"MdiTop=20", "MdiLeft=30", "MdiWidth=640", "MdiHeight=480"}, {30, 20, 640, 480},
       {"Top=5", "Left=6", "Height=70", "Width=80"}, {6, 5, 80, 70}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.main[1] + " " + c.child[1]);
    windows.wins.clear();
    gStartupLogList.clear();
    ASSERT_TRUE(EnvDeskTopLoad(WriteDesk("Far.Usr", Desktop(Join({c.main, Block(c.child)}))), false));
    EXPECT_EQ(desk.MainBounds(), c.bounds);
    ASSERT_EQ(windows.wins.size(), 1u);
    EXPECT_EQ(windows.wins[0].Rect, c.rect);
  }
}

// A desktop that cannot be loaded is put aside, and the user is told where it went (with the
// program's own texts).
TEST_F(DesktopHardening, ADamagedDesktopPutAsideIsSaidToBeThere) {
  ASSERT_EQ(LoadMessages(vrntest::StagedMessageFile()), 0) << "build program_files first";
  hooks.messages.shown.clear();
  const std::string path = WriteDesk("Broken.Usr", Desktop({"IconSize=big"}));
  EXPECT_FALSE(EnvDeskTopLoad(path, false));
  EXPECT_FALSE(std::filesystem::exists(path));
  std::vector<std::string> shown;
  for (const auto& m : hooks.messages.shown) shown.push_back(m.text);
  EXPECT_EQ(shown, (std::vector<std::string>{"Error Loading desktop: " + path,
                                             "The desktop " + path +
                                                 " could not be loaded. It was moved to the trash, where it can be "
                                                 "restored from."}));
}

TEST_F(DesktopHardening, CountsBeyondTheirLimitsAreDropped) {
  TStringList body;
  // More tool-bar buttons than fit across any screen, each with its five lines.
  for (int i = 0; i < 400; ++i)
    for (const std::string& l :
         TStringList{"FunctionKey=0", "FunctionShortCut=", "FunctionIcon=", "FunctionHypertext=[KJV John 3:16]",
                     "FunctionHint=h"})
      body.push_back(l);
  // A topic stack that claims a billion entries and brings sixty.
  TStringList block = {"NoteStack=1000000000", "[Mdi Topic Stack]"};
  for (int i = 0; i < 60; ++i)
    for (const std::string& l :
         TStringList{"TopicLang=", "TopicType=ntVSN", "TopicPtr=KJV", "TopicNmbr=" + std::to_string(i + 1)})
      block.push_back(l);
  body = Join({body, Block(block)});
  for (int i = 0; i < 100005; ++i) body.push_back("UL=5");
  gStartupLogList.clear();
  ASSERT_TRUE(EnvDeskTopLoad(WriteDesk("Many.Usr", Desktop(body)), false));
  EXPECT_EQ(host.f.Buttons.size(), 320u);
  EXPECT_EQ(host.f.Buttons.back().Hypertext, "[KJV John 3:16]");
  ASSERT_EQ(windows.wins.size(), 1u);
  EXPECT_EQ(windows.wins[0].TopicStack.size(), 50u);
  EXPECT_EQ(gUserVerseList.size(), 100001u);
  EXPECT_EQ(gUserVerseList[0], 100000);
  EXPECT_EQ(Logged("ENV: more than 320 FunctionKey= lines"), 1);
  EXPECT_EQ(Logged("ENV: NoteStack=1000000000 out of range"), 1);
  EXPECT_EQ(Logged("ENV: more than 100000 UL= lines"), 1);
}

TEST_F(DesktopHardening, AFileLargerThanAnyDesktopIsPutAside) {
  const std::string path = Desk("Huge.Usr");
  std::filesystem::create_directories(gUserDataPath + "Desktops");
  {
    std::ofstream out(path, std::ios::binary);
    out << "RunNumber=1\r\nDeskTop=Huge\r\n";
    out.seekp((16 << 20) + 10);
    out << "\r\n";
  }
  EXPECT_FALSE(EnvDeskTopLoad(path, false));
  EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(DesktopHardening, AValueWithALineBreakIsNotSavedAsTwoLines) {
  host.f.SourcePath = "/home/u/odd\r\nPowerUser=Y";
  host.f.BookMarks = {"John 3:16\nSockets=Y"};
  host.f.SearchText = "plain";
  const std::string path = Desk("Odd.Usr");
  ASSERT_TRUE(EnvDeskTopSave(path));
  const TStringList lines = Lines(vrntest::Sandbox::Read(path));
  for (const std::string& l : lines) {
    EXPECT_EQ(l.rfind("SourcePath=", 0), std::string::npos) << l;
    EXPECT_NE(l, "PowerUser=Y");
    EXPECT_NE(l, "Sockets=Y");
    EXPECT_EQ(l.find_first_of("\r\n"), std::string::npos);
  }
  EXPECT_EQ(Logged("ENV: SourcePath= not saved: its value holds a line break"), 1);
}

TEST_F(DesktopHardening, AFailedSaveCountsNoRunAndAFullDiskSaysSo) {
  host.f.RunNumber = 7;
  const std::string path = Desk("Study.Usr");
  plat::SetWriteFaultHook([](plat::WriteStep step, const std::string&) { return step == plat::WriteStep::Write ? ENOSPC : 0; });
  EXPECT_FALSE(EnvDeskTopSave(path));
  plat::SetWriteFaultHook(nullptr);
  EXPECT_EQ(host.f.RunNumber, 7);
  EXPECT_TRUE(Shown(129));
  EXPECT_FALSE(Shown(61));
  ASSERT_TRUE(EnvDeskTopSave(path));
  EXPECT_EQ(host.f.RunNumber, 8);
  EXPECT_EQ(Lines(vrntest::Sandbox::Read(path))[0], "RunNumber=8");
}

}  // namespace
