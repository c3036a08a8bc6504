// labels: unit compiler compilergaps
// The compiler's engine binding over a real catalogue: a CompileNotes batch line for a notes
// module whose compiled text is newer than every note file answers "Not Compiled, UpToDate
// already" and runs nothing; a newer note file, or a module the catalogue lacks, is compiled.
#include "compiler/driver/enginebinding.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "compiler/driver/batch.h"
#include "compiler/driver/systemtools.h"
#include "compiler/driver/toolhooks.h"
#include "engine/catalogue/biblectl.h"
#include "foundation/vrntypes.h"
#include "support/compilerrecorders.h"

namespace {

namespace fs = std::filesystem;

class BindingTest : public vrntest::CompilerFixture {
 protected:
  std::string src, dst, ctl, user;

  void SetUp() override {
    CompilerFixture::SetUp();
    src = box.Dir("src");
    dst = box.Dir("dst");
    ctl = box.Dir("ctl");
    user = box.Dir("catalogue");
    // The user data folder's catalogue holds the notes module, active, compiled into dst.
    gBibleCtl = new TBibleCtl;
    gBibleCtl->AddModuleWithModuleCode("MyNotes", 6);
    gBibleCtl->SetModuleCode(6);
    gBibleCtl->SetModuleDBCode(1);
    gBibleCtl->SetModuleTitle("My Notes");
    gBibleCtl->SetModulePath(dst);
    gBibleCtl->SetModuleHeader(1);
    gBibleCtl->EndAccess();
    ASSERT_TRUE(gBibleCtl->FileSave(user));
    FreeBibleCtl();
    compiler::OpenCatalogue(user);
    ASSERT_TRUE(compiler::toolHooks().engine->FindActiveModule("MyNotes"));
    ASSERT_EQ(compiler::toolHooks().engine->NoteFileNames(src, "MyNotes"), std::vector<std::string>{});
    box.Write("ctl/MyNotes.def", "ModuleTitle \"My Notes\"\r\n");
    box.Write("ctl/Other.def", "ModuleTitle \"Other\"\r\n");
    box.Write("ctl/Batch.Run", "CompileNotes MyNotes\r\nCompileNotes Other\r\n");
    SetToolRoutine("BuildNotes", [this] {
      compiled.push_back(gSystemTools->ModuleName);
      return true;
    });
  }
  void TearDown() override {
    ResetToolRoutines();
    compiler::CloseCatalogue();
    CompilerFixture::TearDown();
  }
  // The batch's annotated lines.
  std::vector<std::string> Batch() {
    hooks.rec.remembered = {src, dst, box.Dir("work"), "", ctl};
    Prepare(tools, 4, 0, false);
    Show(tools);
    compiled.clear();
    ProcessBatch("");
    return tools.SystemLog;
  }
  std::vector<std::string> compiled;
};

TEST_F(BindingTest, AnUpToDateNotesModuleIsNotCompiledAgain) {
  const std::string note = box.Write("src/MyNotes00/N00001.txt", "00001\r\n a note\r\n");
  const std::string text = box.Write("dst/Text.Dat", "compiled");
  const auto now = fs::file_time_type::clock::now();
  fs::last_write_time(note, now - std::chrono::hours(2));
  fs::last_write_time(text, now - std::chrono::hours(1));
  EXPECT_EQ(Batch(), (std::vector<std::string>{"CompileNotes MyNotes ***Not Compiled, UpToDate already",
                                               "CompileNotes Other"}));
  EXPECT_EQ(compiled, std::vector<std::string>{"Other"});  // not in the catalogue: compiled

  // A note edited after the build.
  fs::last_write_time(note, now);
  EXPECT_EQ(Batch(), (std::vector<std::string>{"CompileNotes MyNotes", "CompileNotes Other"}));
  EXPECT_EQ(compiled, (std::vector<std::string>{"MyNotes", "Other"}));
}

}  // namespace
