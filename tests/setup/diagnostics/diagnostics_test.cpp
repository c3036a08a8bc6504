// labels: unit diagnostics
// The diagnostics' and the PDA folder's rules without windows: the memory and screen texts,
// the key texts and press rules of the mouse test, the printer test's pattern and its machine
// over fake print queues, the help test's walk, its Help.Err and the developer folder's check,
// and the PDA folder's copies (staged, trashed, listed) over a small catalogue.
#include <gtest/gtest.h>

#include <fstream>
#include <set>

#include "setup/cd/cdtools_support.h"
#include "engine/catalogue/biblectl.h"
#include "foundation/messages/help.h"
#include "foundation/system/screenchars.h"
#include "foundation/messages/startuplog.h"
#include "foundation/text/tools.h"
#include "foundation/files/winsys_files.h"
#include "platform/screenfacts.h"
#include "setup/diagnostics/helptest.h"
#include "setup/maintenance/pdasync.h"
#include "setup/diagnostics/tstmouse.h"
#include "setup/diagnostics/tstprint.h"

namespace {

namespace fs = std::filesystem;
using cdtest::MakeFile;

class DiagnosticsTest : public cdtest::CdToolsTest {};

// ---- Text builders ------------------------------------------------------------------------

TEST(WinInfo, FormatMemorySizeRoundsUpToWholeMegabytes) {
  const struct {
    std::uint64_t bytes;
    const char* text;
  } cases[] = {{0, "0 MB"},
               {1, "1 MB"},
               {1048576, "1 MB"},
               {1048577, "2 MB"},
               {5ull * 1024 * 1048576 + 1, "5121 MB"},  // above 4 GiB
               {~0ull, "17592186044416 MB"}};
  for (const auto& c : cases) EXPECT_EQ(FormatMemorySize(c.bytes), c.text) << c.bytes;
}

struct ScaledScreen final : plat::ScreenFacts {
  int WorkAreaWidth() const override { return 1600; }
  int WorkAreaHeight() const override { return 860; }
  int ScreenWidth() const override { return 1920; }
  int ScreenHeight() const override { return 1080; }
  int LogicalScreenWidth() const override { return 1280; }
  plat::WindowFrame MainWindowFrame() const override { return {10, 20, 1200, 800}; }
};

TEST(WinInfo, ScreenTextIsTheFullScreenAndTheScaleOfTheButtonWidth) {
  ScaledScreen screen;
  plat::screenFacts() = &screen;
  std::string text;
  GetScreenCharacteristicsValues(94, text);
  EXPECT_EQ(text, "1920 x 1080 (T=10, L=20, W=1200, H=800, FS=125%)");
  GetScreenCharacteristicsValues(75, text);
  EXPECT_EQ(text, "1920 x 1080 (T=10, L=20, W=1200, H=800, FS=100%)");
  plat::ResetScreenFacts();
}

TEST_F(DiagnosticsTest, MemoryStatusIsFourLinesAndReadsItsSectionToTheEnd) {
  TMemoryStatus s;
  s.dwMemoryLoad = 37;
  s.dwTotalPhys = 8ull << 30;
  s.dwAvailPhys = 1048577;
  s.dwTotalPageFile = 10ull << 30;
  s.dwAvailPageFile = 0;
  s.dwTotalVirtual = 1ull << 47;
  s.dwAvailVirtual = (1ull << 47) - 1;
  const std::size_t logBefore = gStartupLogList.size();
  EXPECT_EQ(GetMemoryStatus(s),
            "Memory Load: 37% \r\n"
            "Total Physical Memory: 8192 MB Available Physical Memory: 2 MB\r\n"
            "Total Page File: 10240 MB Available Page File: 0 MB\r\n"
            "Total Virtual Memory: 134217728 MB Available Virtual Memory: 134217728 MB");
  std::string line;
  GetMessage(253, line);  // the next section finds nothing left over
  EXPECT_EQ(gStartupLogList.size(), logBefore) << gStartupLogList.back();
}

// ---- Mouse and keyboard -------------------------------------------------------------------

TEST(TestMouse, KeyTexts) {
  const struct {
    int key;
    bool shift, alt, ctrl;
    const char* text;
  } cases[] = {{16, true, false, false, "  Key: 16 [ssShift]"},
               {65, false, false, false, "  Key: 65"},
               {65, false, true, true, "  Key: 65 [ssAlt, ssCtrl]"},
               {18, true, true, true, "  Key: 18 [ssShift, ssAlt, ssCtrl]"}};
  for (const auto& c : cases) EXPECT_EQ(tstmouse::KeyText(c.key, c.shift, c.alt, c.ctrl), c.text) << c.text;
  EXPECT_EQ(tstmouse::TypedText(tstmouse::KeyText(65, false, false, false), "a"), "  Key: 65 <a>");
  EXPECT_EQ(tstmouse::MoveCaption("Test Mouse Buttons", 12, 340), "Test Mouse Buttons 12 340");
}

TEST(TestMouse, APressCountsOnlyOnThePanelOfItsExactState) {
  using namespace tstmouse;
  TPressState left, right, both, leftDbl, rightDbl, bothDbl, ctrlLeft, leftMiddle;
  left.left = right.right = true;
  both.left = both.right = true;
  leftDbl.left = leftDbl.dbl = true;
  rightDbl.right = rightDbl.dbl = true;
  bothDbl.left = bothDbl.right = bothDbl.dbl = true;
  ctrlLeft.left = ctrlLeft.ctrl = true;
  leftMiddle.left = leftMiddle.middle = true;
  const TPressState states[] = {left, right, both, leftDbl, rightDbl, bothDbl};
  for (int s = 0; s < kPanels; ++s)
    for (int panel = 0; panel < kPanels; ++panel)
      EXPECT_EQ(PressCounts(panel, states[s]), panel == s) << "state " << s << " on panel " << panel;
  for (int panel = 0; panel < kPanels; ++panel) {
    EXPECT_FALSE(PressCounts(panel, ctrlLeft)) << panel;
    EXPECT_FALSE(PressCounts(panel, leftMiddle)) << panel;
  }
}

// ---- Printer ------------------------------------------------------------------------------

TEST(TestPrinter, ThePatternTurnsOnePlaceRightOnEachOfTheFortyFiveLines) {
  const std::string p = tstprint::kPattern;
  ASSERT_EQ(p.size(), 64u);
  EXPECT_EQ(tstprint::PatternLine(1), p);
  EXPECT_EQ(tstprint::PatternLine(2), "," + p.substr(0, 63));
  EXPECT_EQ(tstprint::PatternLine(45), p.substr(20) + p.substr(0, 20));
  for (int i = 1; i < 45; ++i)
    EXPECT_EQ(tstprint::PatternLine(i + 1), tstprint::PatternLine(i).substr(63) + tstprint::PatternLine(i).substr(0, 63));
}

class FakeQueues : public tstprint::TPrintQueues {
 public:
  std::vector<std::string> queues;
  std::string defaultQueue;
  std::vector<std::string> printable;  // the queues that open
  std::vector<std::pair<std::string, std::vector<std::string>>> jobs;
  std::vector<std::string> Queues() override { return queues; }
  std::string DefaultQueue() override { return defaultQueue; }
  bool Print(const std::string& q, const std::vector<std::string>& lines) override {
    if (std::find(printable.begin(), printable.end(), q) == printable.end()) return false;
    jobs.emplace_back(q, lines);
    return true;
  }
};

TEST(TestPrinter, PortsArePrintQueues) {
  const std::vector<std::string> queues = {"laser", "office", "ink", "fax"};
  const struct {
    const char* port;
    const char* def;
    bool found;
    const char* queue;
    int index;
  } cases[] = {{"PRN", "office", true, "office", -1},  {"Lpt1", "office", true, "laser", 0},
               {"LPT2", "office", true, "ink", 2},     {"Lpt1", "", true, "laser", 0},
               {"PRN", "", false, "", -1},             {"Lpt3", "office", false, "", -1},
               {"Lpt2", "laser", true, "ink", 2}};
  for (const auto& c : cases) {
    std::string q;
    int i = 9;
    EXPECT_EQ(tstprint::ResolvePort(c.port, queues, c.def, q, i), c.found) << c.port << " " << c.def;
    EXPECT_EQ(q, c.queue) << c.port;
    EXPECT_EQ(i, c.index) << c.port;
  }
  std::string q;
  int i;
  EXPECT_FALSE(tstprint::ResolvePort("Lpt2", {"only"}, "only", q, i));
}

TEST_F(DiagnosticsTest, PrinterMachine) {
  FakeQueues fake;
  tstprint::TTstPrinterForm form;
  tstprint::FormShow(form);
  EXPECT_EQ(form.caption, "Test Printer");
  ASSERT_EQ(form.statusTexts[0], "Printing to the default printer; seconds left:");

  // No queue at all: each port is passed over after one tick; text 4 after three ticks.
  tstprint::CmdOKClick(form, fake);
  for (int t = 0; t < 3; ++t) {
    EXPECT_TRUE(form.timerOn) << t;
    tstprint::Tick(form, fake);
  }
  EXPECT_EQ(form.state, 3);
  EXPECT_FALSE(form.timerOn);
  EXPECT_EQ(form.status, form.statusTexts[3]);
  EXPECT_TRUE(fake.jobs.empty());

  // A port that opens gets the page and counts down from 60.
  fake.queues = {"laser", "office"};
  fake.defaultQueue = "office";
  fake.printable = {"laser"};
  tstprint::CmdOKClick(form, fake);  // OK again starts over at PRN
  EXPECT_EQ(form.state, 1);
  EXPECT_EQ(form.port, "PRN");
  tstprint::Tick(form, fake);  // office refuses: on to Lpt1
  EXPECT_EQ(form.state, 2);
  EXPECT_EQ(form.port, "Lpt1");
  ASSERT_EQ(fake.jobs.size(), 1u);
  EXPECT_EQ(fake.jobs[0].first, "laser");
  ASSERT_EQ(fake.jobs[0].second.size(), 45u);
  EXPECT_EQ(fake.jobs[0].second[44], tstprint::PatternLine(45));
  tstprint::Tick(form, fake);
  EXPECT_EQ(form.countdown, 59);
  EXPECT_EQ(form.status, form.statusTexts[1] + " 59");
  EXPECT_TRUE(form.timerOn);
  tstprint::CmdOKClick(form, fake);
  EXPECT_EQ(form.state, 1);
  EXPECT_EQ(form.port, "PRN");
  tstprint::Tick(form, fake);

  // Printer OK stores the queue and its index and saves the options.
  const int saves = host.optSaves;
  tstprint::CmdPrinterClick(form);
  EXPECT_TRUE(form.closed);
  EXPECT_FALSE(form.timerOn);
  EXPECT_EQ(gOpt.Printer, "laser");
  EXPECT_EQ(gOpt.PrinterIndex, 0);
  EXPECT_EQ(host.optSaves, saves + 1);
}

// ---- Help test ----------------------------------------------------------------------------

TEST_F(DiagnosticsTest, HelpTestWalksEveryTopicAndKeepsTheDefectiveOnes) {
  helptest::TTestVorlanHelpsForm form;
  helptest::FormShow(form);
  EXPECT_EQ(form.caption, "Test Help Messages");
  ASSERT_EQ(form.helpsToTest.size(), 149u);
  EXPECT_EQ(form.helpsToTest[0], "");
  EXPECT_EQ(form.helpsToTest[148], HelpTopicNames[148]);
  EXPECT_EQ(form.progress, "0/148");
  EXPECT_FALSE(form.obsoleteEnabled);  // no developer folder configured
  helptest::CmdPassClick(form);
  EXPECT_EQ(form.selected, 1);
  EXPECT_EQ(form.progress, "1/148");
  helptest::CmdFailClick(form);
  EXPECT_EQ(form.defective, std::vector<std::string>{HelpTopicNames[1]});
  form.selected = 148;
  helptest::CmdPassClick(form);
  EXPECT_EQ(form.selected, 0);  // wraps to the empty entry
  EXPECT_EQ(form.progress, "0/148");

  const std::string err = ud + "Help.Err";
  EXPECT_TRUE(helptest::CmdExitClick(form));
  EXPECT_EQ(Read(err), std::string(HelpTopicNames[1]) + "\r\n");
  form.defective.clear();
  EXPECT_TRUE(helptest::CmdExitClick(form));
  EXPECT_FALSE(fs::exists(err));
  EXPECT_TRUE(helptest::CmdExitClick(form));  // nothing to remove
}

TEST_F(DiagnosticsTest, FormSizeCheck) {
  using helptest::CheckFormSize;
  const struct {
    std::vector<std::string> lines;
    const char* finding;
  } cases[] = {
      {{"  ClientHeight = 460", "  ClientWidth = 600"}, "F.dfm Height > 450"},
      {{"  Height = 450", "  Width = 641"}, "F.dfm Width > 640"},
      {{"  Width = 700 px", "  Height = 500"}, "F.dfm Height > 450"},  // a word ends the width line
      {{"  Height = 300", "  Width = 640"}, ""},
      {{"  Width = 2000", "  Height = 2000"}, "F.dfm Width > 640"},
  };
  for (const auto& c : cases) EXPECT_EQ(CheckFormSize("F.dfm", c.lines), c.finding) << c.lines[0];
  long long v = 0;
  EXPECT_TRUE(helptest::KeyWordValue("  Height = -12", v));
  EXPECT_EQ(v, -12);
  EXPECT_FALSE(helptest::KeyWordValue("  Height = 4x", v));
  EXPECT_FALSE(helptest::KeyWordValue("", v));
  EXPECT_EQ(LogCount("F.dfm: no number in \"Width = 700 px\""), 1);
}

TEST_F(DiagnosticsTest, ObsoleteCheckOverADeveloperFolder) {
  const std::string dev = sandbox.Dir("dev");
  MakeFile(dev + "CMakeLists.txt", "project(x)\n");
  std::string used;
  for (int t = 1; t <= 148; ++t)
    if (t != 7) used += std::string(HelpTopicNames[static_cast<std::size_t>(t)]) + "\n";
  for (int m = 1; m <= 332; ++m)
    if (m != 40) used += MessageSectionName(m) + "\n";
  MakeFile(dev + "src/a/used.cpp", used);
  // The message unit names everything; it does not count as a user.
  MakeFile(dev + "src/foundation/messages/msgs.cpp", MessageSectionName(40) + HelpTopicNames[7]);
  // A link out of the folder is not read.
  MakeFile(sandbox.root() + "outside/x.cpp", MessageSectionName(40));
  fs::create_symlink(sandbox.root() + "outside/x.cpp", dev + "src/a/link.cpp");
  MakeFile(dev + "forms/Big.dfm", "object F\n  ClientHeight = 460\nend\n");
  MakeFile(dev + "forms/Odd.dfm", "  Width = wide\n  Width = 900\n");
  MakeFile(dev + "forms/Editor.dfm", "  Height = 9000\n");
  MakeFile(dev + "forms/Fine.dfm", "  Height = 100\n");
  MakeFile(ud + "User.Ini", "[Configure]\r\nDeveloperSourceFolder=" + dev + "\r\n");

  helptest::TTestVorlanHelpsForm form;
  helptest::FormShow(form);
  ASSERT_TRUE(form.obsoleteEnabled);
  int steps = 0;
  helptest::CmdObsoleteClick(form, [&] { ++steps; });
  EXPECT_EQ(form.defective, (std::vector<std::string>{HelpTopicNames[7], MessageSectionName(40),
                                                      "Big.dfm Height > 450", "Odd.dfm Width > 640"}));
  EXPECT_EQ(steps, 1 + 148 + 331);
  EXPECT_EQ(LogCount("Odd.dfm: no number"), 1);
}

TEST(HelpTestNumbers, TheFormsInWhichTheCodeNamesMessagesAndTopics) {
  const struct {
    const char* source;
    std::set<long long> messages, topics;
  } cases[] = {
      {"ErrMsgRtn(74, \"\", shown);", {74}, {}},
      {"QueryMessage(293, text, 0); GetMessage( 175 , caption);", {175, 293}, {}},
      {"TB_Help(31, \"\"); ShowHelpTopic(118);", {}, {31, 118}},
      {"constexpr int kSection = 184;\nvoid F() { GetMessage(kSection, s); }", {184}, {184}},
      {"inline constexpr int kA = 45, kB = 50;\nvoid G() { Show(kA); Show(kB); }", {45, 50}, {45, 50}},
      {"constexpr int kPages[3] = {187, 163, 172};\nint x = kPages[0];", {163, 172, 187}, {163, 172, 187}},
      {"constexpr int kUnused = 176;", {}, {}},                               // defined, never used
      {"// ErrMsgRtn(60, s)\n/* GetMessage(61, s) */", {}, {}},                 // comments
      {"Say(\"ErrMsgRtn(62, s)\"); R\"(GetMessage(63, s))\"; c = '(';", {}, {}},  // strings, characters
      {"GetMessage(0x10, s); ErrMsgRtn(5.5, s); Foo(12);", {}, {}},             // no plain number of a message
      {"struct T { int a; }; constexpr T kRows[] = {{1, 2}, {3, 4}};\nT t = kRows[0];", {}, {}},  // only direct elements
  };
  for (const auto& c : cases) {
    const helptest::TCodeNumbers n = helptest::NumbersTheCodeUses({c.source});
    EXPECT_EQ(n.messages, c.messages) << c.source;
    EXPECT_EQ(n.topics, c.topics) << c.source;
  }
  // A constant used in another file counts too.
  const helptest::TCodeNumbers across =
      helptest::NumbersTheCodeUses({"inline constexpr int kMsgCopyFailed = 45;", "void H() { Show(kMsgCopyFailed); }"});
  EXPECT_EQ(across.messages, (std::set<long long>{45}));
}

// ---- PDA folder ---------------------------------------------------------------------------

class PdaTest : public DiagnosticsTest {
 protected:
  std::string pda;
  void SetUp() override {
    DiagnosticsTest::SetUp();
    pda = ud + "PDA/";
    Module("KJV", 0, 1, "Text.Dat", "kjv text");
    Module("ASV", 0, 1, "Text.Dat", "asv text");
    Module("MyNotes", 4, 0, "notes.txt", "a text module");  // never offered
    Module("Hidden", 0, 1, "Text.Dat", "x", false);         // not selected
  }
  void Module(const std::string& name, std::uint8_t code, std::uint8_t db, const std::string& file,
              const std::string& bytes, bool selected = true) {
    const std::string dir = hd + "Bible/" + name + "/";
    MakeFile(dir + file, bytes);
    MakeFile(dir + "sub/Index.Dat", "index");
    Add(name, code, dir, db);
    ASSERT_TRUE(ctl().FindModule(name));
    ctl().SetModuleSelected(selected);
    ctl().EndAccess();
  }
  std::vector<std::string> Offered(pdasync::TPDAHotsyncForm& form) {
    std::vector<std::string> out;
    for (const auto& m : form.modules) out.push_back(Tools::Token(m.title, 1) + (m.ticked ? "+" : "-"));
    return out;
  }
  void Tick(pdasync::TPDAHotsyncForm& form, const std::string& abbreviation, bool on) {
    for (auto& m : form.modules)
      if (Tools::Token(m.title, 1) == abbreviation) m.ticked = on;
  }
};

TEST_F(PdaTest, CopiesTickedModulesOnceAndTrashesUntickedOnes) {
  EXPECT_FALSE(pdasync::IsPDAInterfaceActive());
  pdasync::TPDAHotsyncForm form;
  pdasync::FormShow(form);
  EXPECT_TRUE(pdasync::IsPDAInterfaceActive());  // made when missing
  EXPECT_EQ(form.caption, "PDA HotSync Interface");
  EXPECT_EQ(Offered(form), (std::vector<std::string>{"ASV-", "KJV-"}));
  Tick(form, "KJV", true);
  std::vector<std::string> shown;
  EXPECT_TRUE(pdasync::CmdOKClick(form, [&](const std::string& f) { shown.push_back(f); }));
  EXPECT_TRUE(form.closed);
  EXPECT_EQ(Read(pda + "KJV/Text.Dat"), "kjv text");
  EXPECT_EQ(Read(pda + "KJV/sub/Index.Dat"), "index");
  EXPECT_EQ(Read(pda + "PDAModules.Lst"), "KJV\r\n");
  EXPECT_FALSE(shown.empty());
  EXPECT_EQ(shown.back(), "");

  // A second OK without changes copies nothing.
  const auto before = cdtest::Listing(pda);
  pdasync::TPDAHotsyncForm again;
  pdasync::FormShow(again);
  EXPECT_EQ(Offered(again), (std::vector<std::string>{"ASV-", "KJV+"}));
  shown.clear();
  EXPECT_TRUE(pdasync::CmdOKClick(again, [&](const std::string& f) { shown.push_back(f); }));
  EXPECT_TRUE(shown.empty());
  EXPECT_EQ(cdtest::Listing(pda), before);

  // Unticking trashes the folder and drops the line.
  pdasync::TPDAHotsyncForm third;
  pdasync::FormShow(third);
  Tick(third, "KJV", false);
  Tick(third, "ASV", true);
  EXPECT_TRUE(pdasync::CmdOKClick(third));
  EXPECT_FALSE(fs::exists(pda + "KJV"));
  EXPECT_TRUE(fs::exists(cdtest::TrashFiles() + "KJV/Text.Dat"));
  EXPECT_EQ(Read(pda + "PDAModules.Lst"), "ASV\r\n");
}

TEST_F(PdaTest, AFailedCopyLeavesNoFolderAndNoLine) {
  pdasync::TPDAHotsyncForm form;
  pdasync::FormShow(form);
  Tick(form, "KJV", true);
  Tick(form, "ASV", true);
  fs::remove_all(hd + "Bible/ASV");  // its catalogue folder is gone
  plat::SetWriteFaultHook([](plat::WriteStep, const std::string& target) {
    return target.find("/Text.Dat") != std::string::npos && target.find(".copy") != std::string::npos &&
                   target.find("KJV") != std::string::npos
               ? 28
               : 0;
  });
  EXPECT_FALSE(pdasync::CmdOKClick(form));
  plat::SetWriteFaultHook({});
  EXPECT_FALSE(fs::exists(pda + "KJV"));
  EXPECT_FALSE(fs::exists(pda + "ASV"));
  std::vector<std::string> left;
  for (const auto& e : fs::directory_iterator(pda)) left.push_back(e.path().filename().string());
  EXPECT_EQ(left, std::vector<std::string>{"PDAModules.Lst"});
  EXPECT_EQ(Read(pda + "PDAModules.Lst"), "");
}

TEST_F(PdaTest, AListedNameThatIsNoPlainFolderIsLeftAlone) {
  MakeFile(pda + "PDAModules.Lst", "../ud\r\nKJV\r\n");
  MakeFile(pda + "KJV/Text.Dat", "old");
  for (const char* bad : {"", ".", "..", ".hidden", "a/b", "a\\b"}) EXPECT_FALSE(pdasync::PlainAbbreviation(bad)) << bad;
  EXPECT_TRUE(pdasync::PlainAbbreviation("KJV"));
  pdasync::TPDAHotsyncForm form;
  pdasync::FormShow(form);
  form.modules.push_back({"../ud a planted title", false});
  Tick(form, "KJV", false);
  EXPECT_TRUE(pdasync::CmdOKClick(form));
  EXPECT_FALSE(fs::exists(pda + "KJV"));  // the plain one went; the user data folder stays
  EXPECT_EQ(Read(pda + "PDAModules.Lst"), "../ud\r\n");
  EXPECT_EQ(LogCount("PDA: ../ud is no plain module name"), 1);
}

}  // namespace
