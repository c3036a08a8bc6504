// labels: integration hardening shell documents
// A catalogued Bible version whose module was damaged since, in the real program: the user's
// desktop names a window of it and Show Passage (Ctrl+F1) opens it. Each time the program goes
// on: the window that cannot be made is not made, no message comes twice (the damage at the
// desktop's load and again at the list's selection and OK), the exception report names where
// its details are, and the desktop is saved when the program ends.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <thread>

#include "support/programrun.h"
#include "support/sandbox.h"

namespace {

namespace fs = std::filesystem;
using vrntest::Sandbox;

const char kTitle[] = "Damaged Test Version";

std::string ReadFile(const std::string& path) { return Sandbox::Read(path); }
void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}
void Resize(const std::string& path, std::uintmax_t size) { fs::resize_file(path, size); }

// The lines of a text, without their ends.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> out;
  for (std::size_t start = 0; start < text.size();) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    out.push_back(line);
    start = end + 1;
  }
  return out;
}

// Each message box a run showed: "<caption> | <text>".
std::vector<std::string> Boxes(const std::string& err) {
  std::vector<std::string> boxes;
  for (const std::string& line : Lines(err))
    if (line.rfind("VRN_TEST_BOX: ", 0) == 0) boxes.push_back(line.substr(14));
  return boxes;
}

// The desktop's window of the damaged version, put before the windows the desktop has.
const char kWindow[] =
    "[MdiChild Form]\r\n\r\nFormId=ctVSN\r\nNoteLang=\r\nNoteType=ntVSN\r\nNotePtr=DMG\r\nNoteNmbr=1\r\nNoteLine=0\r\n"
    "NoteChar=0\r\nNoteStack=-1\r\nVersionId=DMG\r\nNoteTypeImage=nt???\r\nNotePtrImage=-1\r\nTop=0\r\nLeft=0\r\n"
    "Height=280\r\nWidth=330\r\nNormalTop=0\r\nNormalLeft=0\r\nNormalHeight=280\r\nNormalWidth=330\r\n\r\n"
    "SearchPtr=0\r\nSearchText=\r\nXrefVerseNo=1\r\n[MdiChild End]\r\n";

TEST(DamagedVersionRun, TheProgramGoesOnAndSaysItOnce) {
  std::string failure;
  const std::string kjv = vrntest::CompileKjvOnce("desktop", failure);
  ASSERT_TRUE(failure.empty()) << failure;
  Sandbox box;
  const std::string root = box.root();
  const std::string program = vrntest::CopyProgramWithKjv(root, kjv);
  // The damaged version: a copy of the KJV under its own name.
  const std::string pristine = root + "pristine/DMG/";
  fs::create_directories(root + "pristine");
  fs::copy(kjv, pristine, fs::copy_options::recursive);
  {
    std::vector<std::string> ext = Lines(ReadFile(pristine + "Version.Ext"));
    ASSERT_GE(ext.size(), 3u);
    ext[0] = "DMG";
    ext[2] = kTitle;
    std::string bytes;
    for (const std::string& l : ext) bytes += l + "\r\n";
    WriteFile(pristine + "Version.Ext", bytes);
  }
  const std::string module = program + "DMG/";
  fs::copy(pristine, module, fs::copy_options::recursive);

  std::vector<pid_t> started;
  int run = 0;
  // One start with the steps, ended by SIGTERM once they are done: its exit code and stderr.
  auto start = [&](const std::string& steps, int& code) {
    const std::string ready = root + "ready", err = root + "stderr" + std::to_string(++run) + ".txt";
    fs::remove(ready);
    std::vector<std::string> env = {"VRN_TEST_READY_FILE=" + ready, "VRN_TEST_MODAL=enter"};
    if (!steps.empty()) env.push_back("VRN_TEST_COMMAND=" + steps);
    vrntest::ProgramProcess p = vrntest::SpawnProgram({program + "Vrn"}, vrntest::ProgramEnvironment(env), err);
    started.push_back(p.pid);
    EXPECT_TRUE(vrntest::WaitForFile(p, ready, 240)) << Sandbox::Read(err);
    for (int i = 0; i < 900 && !steps.empty(); ++i) {
      if (Sandbox::Read(err).find("VRN_TEST_STEPS: done") != std::string::npos || vrntest::Reap(p, false)) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    const bool running = !vrntest::Reap(p, false);
    EXPECT_TRUE(running) << "the program ended\n" << Sandbox::Read(err);
    vrntest::SignalChild(p, SIGTERM);
    code = vrntest::WaitExit(p, 60);
    return Sandbox::Read(err);
  };

  // The first start catalogues the sound version and makes the user's desktop.
  int code = -1;
  std::string err = start("", code);
  ASSERT_EQ(code, 0) << err;
  std::string desk;
  for (const auto& e : fs::recursive_directory_iterator(root + "home"))
    if (e.path().filename() == "Vorlan Bible DeskTop.Usr") desk = e.path().string();
  ASSERT_FALSE(desk.empty());
  const std::string shipped = ReadFile(desk);
  const std::size_t windows = shipped.find("[MdiChild Form]");
  ASSERT_NE(windows, std::string::npos) << shipped;

  const std::string steps = "key:Ctrl+F1 do=pick:ModuleList:DMG";
  // Sound, the version opens through both roads.
  {
    WriteFile(desk, shipped.substr(0, windows) + kWindow + shipped.substr(windows));
    err = start(steps, code);
    ASSERT_EQ(code, 0) << err;
    EXPECT_EQ(Boxes(err), std::vector<std::string>{}) << err;
    EXPECT_NE(err.find("VRN_TEST_ACTION: ShowPass | pick:ModuleList:DMG\n"), std::string::npos) << err;
    EXPECT_NE(ReadFile(desk).find("NotePtr=DMG"), std::string::npos);
  }

  struct Case {
    const char* what;
    std::function<void()> damage;
    bool offered = true;  // the start still catalogues the version (a removed folder it drops)
  };
  const auto fontsMap = [&](const std::string& lines) {
    return [&, lines] { WriteFile(module + "Fonts.Map", "DefaultFont Times New Roman\r\n" + lines); };
  };
  const Case cases[] = {
      {"TextNdx.Dat header", [&] { WriteFile(module + "TextNdx.Dat", "\x09" + ReadFile(module + "TextNdx.Dat").substr(1)); }},
      {"TextNdx.Dat body", [&] {
         std::string b = ReadFile(module + "TextNdx.Dat");
         for (std::size_t i = 200; i < 400 && i < b.size(); ++i) b[i] = '\xff';
         WriteFile(module + "TextNdx.Dat", b);
       }},
      {"XrefNdx.Dat header", [&] { WriteFile(module + "XrefNdx.Dat", "\x09" + ReadFile(module + "XrefNdx.Dat").substr(1)); }},
      {"Version.Dat", [&] { Resize(module + "Version.Dat", 100); }},
      {"Version.Ext damaged", [&] { WriteFile(module + "Version.Ext", "DMG\r\nKJV\r\nDamaged\r\nx\r\n"); }},
      {"Version.Ext missing", [&] { fs::remove(module + "Version.Ext"); }},
      {"TextOpt.Dat short", [&] { Resize(module + "TextOpt.Dat", 100); }},
      {"TextOpt.Dat missing", [&] { fs::remove(module + "TextOpt.Dat"); }},
      {"Text.Dat missing", [&] { fs::remove(module + "Text.Dat"); }},
      {"Text.Dat empty", [&] { Resize(module + "Text.Dat", 0); }},
      {"Tokens.Dat cut", [&] { Resize(module + "Tokens.Dat", fs::file_size(module + "Tokens.Dat") / 2); }},
      {"Fonts.Map bad field", fontsMap("0655 065 065 995\r\n")},
      {"Fonts.Map duplicate line", fontsMap("065 065 065 995\r\n065 065 065 995\r\n")},
      {"folder removed", [&] { fs::remove_all(module); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(module);
    fs::copy(pristine, module, fs::copy_options::recursive);
    c.damage();
    WriteFile(desk, shipped.substr(0, windows) + kWindow + shipped.substr(windows));
    const auto before = fs::last_write_time(desk);
    err = start(steps, code);
    EXPECT_EQ(code, 0) << err;
    EXPECT_EQ(err.find("Unhandled exception"), err.find("Unhandled exception (VrnError)")) << err;
    // Two requests, the desktop's load and Show Passage: in each the damage is said once (the
    // engine's message where it has one, the report of the window that could not be made),
    // never twice.
    const std::size_t step = err.find("VRN_TEST_STEP: begin 1 ");
    ASSERT_NE(step, std::string::npos) << err;
    if (!c.offered) {
      // The start's upkeep dropped the version: Show Passage does not offer it, and the
      // desktop's window of it is left out, once said.
      EXPECT_EQ(err.find("VRN_TEST_LIST: ShowPass/ModuleList | DMG"), std::string::npos) << err;
      EXPECT_EQ(Boxes(err),
                std::vector<std::string>{
                    "Windows Not Restored | The desktop Vorlan Bible DeskTop has windows of modules that are not "
                    "installed, so these were not opened: DMG. Its other windows are open."})
          << err;
    }
    for (const std::string& part : {err.substr(0, step), err.substr(step)}) {
      if (!c.offered) break;
      const std::vector<std::string> boxes = Boxes(part);
      std::map<std::string, int> seen;
      for (const std::string& b : boxes) EXPECT_EQ(++seen[b], 1) << b << "\n" << part;
      EXPECT_GE(boxes.size(), 1u) << part;
      EXPECT_LE(boxes.size(), 2u) << part;
      EXPECT_NE(part.find("VRN_TEST_BOX: Unhandled Exception | "), std::string::npos) << part;
    }
    if (c.offered) EXPECT_NE(err.find("VRN_TEST_ACTION: ShowPass | pick:ModuleList:DMG\n"), std::string::npos) << err;
    // The window the desktop named is not made: the desktop saved at the end has none.
    const std::string saved = ReadFile(desk);
    EXPECT_NE(fs::last_write_time(desk), before);
    EXPECT_EQ(saved.find("NotePtr=DMG"), std::string::npos) << saved.substr(0, 4000);
    EXPECT_NE(saved.find("NotePtr=KJV"), std::string::npos);
  }
  vrntest::KillLeftovers(started);
}

}  // namespace
