// labels: unit diagnostics
// The Conversion Tools over a runner fake that records each System Tools run and writes what
// the tool would leave (Tools.Err, html.log, Summary.Txt): tool 0's pattern giving one run per
// file of the input's folder with its output in the output's folder, the reports handed to the
// viewer and removed, the first failing run stopping the rest, tool 7 without a CD, and the
// administrator's tool 5.
#include <gtest/gtest.h>

#include <functional>

#include "setup/cd/cdtools_support.h"
#include "engine/catalogue/biblectl.h"
#include "foundation/config/configur.h"
#include "foundation/config/inifile.h"
#include "setup/maintenance/toolform.h"

namespace {

namespace fs = std::filesystem;
using cdtest::MakeFile;

class FakeRunner : public vrntest::RecordingMaintenanceHost {
 public:
  std::vector<TSystemToolRun> runs;
  std::function<void(const TSystemToolRun&)> leave;  // the files a run leaves
  int closeAlls = 0;
  void RunSystemTool(const TSystemToolRun& run) override {
    runs.push_back(run);
    if (leave) leave(run);
  }
  void MdiCloseAll() override { ++closeAlls; }
  std::int32_t MainVersion() override { return 3; }
};

class ConversionTest : public cdtest::CdToolsTest {
 protected:
  FakeRunner runner;  // installed after the fixture's recorder, so it is the host
  toolform::TConversionToolsForm form;
  void SetUp() override {
    CdToolsTest::SetUp();
    toolform::FormShow(form);
  }
};

TEST_F(ConversionTest, ThePatternRunsOncePerFileIntoTheOutputFolder) {
  EXPECT_EQ(form.caption, "Conversion Tools");
  ASSERT_EQ(form.toolNames.size(), 9u);
  EXPECT_EQ(form.toolNames[7], "CD Summary");
  EXPECT_FALSE(form.okEnabled);
  const std::string in = sandbox.Dir("in"), out = sandbox.Dir("out");
  for (const char* f : {"a.htm", "b.htm", "c.HTM", "notes.txt"}) MakeFile(in + f, "<p>x</p>");
  MakeFile(in + "sub.htm/x", "a folder is no match");
  MakeFile(sandbox.root() + "elsewhere.htm", "outside the input's folder");
  runner.leave = [&](const TSystemToolRun& r) {
    if (r.source == in + "b.htm") MakeFile(ud + "html.log", "line one\r\nline two\r\n");
  };
  toolform::ToolsClick(form, 0);
  EXPECT_TRUE(form.okEnabled);
  EXPECT_TRUE(form.browseInputEnabled);
  EXPECT_FALSE(form.outputEnabled);
  form.input = " " + in + "*.htm ";
  form.output = out + "ignored.txt";
  EXPECT_TRUE(toolform::CmdOKClick(form));
  EXPECT_EQ(runner.closeAlls, 1);
  std::vector<std::string> runs;
  for (const TSystemToolRun& r : runner.runs) {
    EXPECT_EQ(r.tool, 12);
    EXPECT_EQ(r.referenceVersion, 3);
    EXPECT_EQ(r.controlPath, ud);
    runs.push_back(r.source + " -> " + r.destination);
  }
  EXPECT_EQ(runs, (std::vector<std::string>{in + "a.htm -> " + out + "a.txt", in + "b.htm -> " + out + "b.txt",
                                            in + "c.HTM -> " + out + "c.txt"}));
  EXPECT_EQ(runner.histories[toolform::kInputHistory].front(), in + "*.htm");
  // The combined log went to the viewer as html.log and is gone.
  ASSERT_EQ(runner.edited, std::vector<std::string>{ud + "html.log"});
  EXPECT_FALSE(fs::exists(ud + "html.log"));
  EXPECT_TRUE(form.closed);
}

TEST_F(ConversionTest, TheFirstRunThatLeavesErrorsStopsTheRest) {
  const std::string in = sandbox.Dir("in");
  runner.leave = [&](const TSystemToolRun& r) {
    if (r.source == in + "NewBible") MakeFile(ud + "Tools.Err", "**** line 3: bad verse\r\n");
  };
  toolform::ToolsClick(form, 1);
  form.input = in + "NewBible";
  form.output = "NOTES";
  EXPECT_FALSE(toolform::CmdOKClick(form));
  ASSERT_EQ(runner.runs.size(), 1u);
  EXPECT_EQ(runner.runs[0].tool, 13);
  EXPECT_EQ(runner.edited, std::vector<std::string>{ud + "Tools.Err"});
  EXPECT_FALSE(fs::exists(ud + "Tools.Err"));
}

TEST_F(ConversionTest, CdSummaryNeedsTheCdAndShowsItsReport) {
  gCDPath = sandbox.root() + "no-cd/";
  toolform::ToolsClick(form, 7);
  EXPECT_EQ(form.input, gCDPath);
  EXPECT_EQ(form.output, ud);
  EXPECT_FALSE(toolform::CmdOKClick(form));
  EXPECT_TRUE(runner.runs.empty());

  gCDPath = sandbox.Dir("cd/vrn");
  runner.leave = [&](const TSystemToolRun&) {
    MakeFile(ud + "Summary.Txt", "Contents of directory\r\n");
    MakeFile(ud + "Tools.Err", "CD Summary Completed\r\n");
  };
  toolform::TConversionToolsForm again;
  toolform::FormShow(again);
  toolform::ToolsClick(again, 7);
  EXPECT_TRUE(toolform::CmdOKClick(again));
  ASSERT_EQ(runner.runs.size(), 1u);
  EXPECT_EQ(runner.runs[0].tool, 3);
  EXPECT_EQ(runner.runs[0].source, gCDPath);
  EXPECT_EQ(runner.edited, (std::vector<std::string>{ud + "Summary.Txt", ud + "Tools.Err"}));
  EXPECT_FALSE(fs::exists(ud + "Summary.Txt"));
  EXPECT_FALSE(fs::exists(ud + "Tools.Err"));
}

TEST_F(ConversionTest, MovingANoteSetIsForTheProgramAdministrator) {
  Add("MyNotes", 6, hd + "MyNotes", 0);
  ASSERT_TRUE(ctl().FindModule("MyNotes"));
  ctl().SetModuleSelected(true);
  ctl().EndAccess();
  toolform::ToolsClick(form, 5);
  EXPECT_TRUE(form.inputs.empty());
  EXPECT_FALSE(form.okEnabled);
  EXPECT_FALSE(toolform::CmdOKClick(form));
  EXPECT_TRUE(runner.runs.empty());
  toolform::ToolsClick(form, 3);  // the same modules for a tool everyone may run
  EXPECT_EQ(form.inputs, std::vector<std::string>{"MyNotes"});
  EXPECT_TRUE(form.okEnabled);
}

}  // namespace
