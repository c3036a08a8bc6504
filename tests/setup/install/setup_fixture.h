// What the setup phase's tests share: a scripted setup UI, a runner that records what it would
// start, and a sandbox holding an install source made by our archive writer from the staged
// program folder's own files, a folder the setup program runs from, and a per-user place.
#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "foundation/config/configur.h"
#include "foundation/config/installplace.h"
#include "foundation/files/iolib.h"
#include "platform/files.h"
#include "platform/inistore.h"
#include "setup/archives/archive.h"
#include "setup/install/language.h"
#include "setup/archives/restore.h"
#include "setup/install/setup.h"
#include "setup/install/setupcopy.h"
#include "setup/install/setupdirectory.h"
#include "setup/install/setupui.h"
#include "setup/archives/setup_support.h"
#include "support/catalogue_support.h"

namespace setuptest {

namespace fs = std::filesystem;

struct ShownBox {
  std::string text, caption;
  setup::TBoxKind kind;
};

class FakeSetupUi final : public setup::TSetupUi {
 public:
  std::vector<ShownBox> boxes;
  std::deque<bool> answers;  // questions and Retry/Cancel in turn; Yes (Retry) once used up
  std::vector<setup::TBackdropColour> colours;
  std::vector<std::string> events;  // "backdrop", "directory", "copy"
  std::vector<int> gauge;
  std::vector<std::string> sources, destinations;
  // The folder page: the default presses OK on what it shows (Exit when OK refuses).
  std::function<bool(setup::TSetupDirectoryState&)> directory;

  bool Box(const std::string& text, const std::string& caption, setup::TBoxKind kind) override {
    boxes.push_back({text, caption, kind});
    if (kind != setup::TBoxKind::Question && kind != setup::TBoxKind::RetryCancel) return true;
    if (answers.empty()) return true;
    const bool a = answers.front();
    answers.pop_front();
    return a;
  }
  void RunBackdrop(const std::function<void()>& run) override {
    events.push_back("backdrop");
    run();
  }
  void Backdrop(setup::TBackdropColour c) override { colours.push_back(c); }
  bool DirectoryPage(setup::TSetupDirectoryState& s) override {
    events.push_back("directory");
    if (directory) return directory(s);
    if (setup::SetupDirectoryCmdOKClick(s)) return true;
    setup::SetupDirectoryCmdExitClick(s);
    return false;
  }
  void CopyPage(const std::function<void()>& run) override {
    events.push_back("copy");
    run();
  }
  void Gauge(int p) override { gauge.push_back(p); }
  void SourcePath(const std::string& t) override { sources.push_back(t); }
  void DestinationPath(const std::string& t) override { destinations.push_back(t); }

  std::vector<std::string> Texts() const {
    std::vector<std::string> t;
    for (const auto& b : boxes) t.push_back(b.text);
    return t;
  }
};

class FakeRunner final : public setup::TSetupRunner {
 public:
  std::vector<std::vector<std::string>> waited, started;
  int RunAndWait(const std::string& program, const std::vector<std::string>& args) override {
    std::vector<std::string> argv = {program};
    argv.insert(argv.end(), args.begin(), args.end());
    waited.push_back(argv);
    return 0;
  }
  int Start(const std::string& program, const std::vector<std::string>& args, const std::string& folder) override {
    std::vector<std::string> argv = {program};
    argv.insert(argv.end(), args.begin(), args.end());
    argv.push_back("in " + folder);
    started.push_back(argv);
    return 33;
  }
};

using Files = std::vector<std::pair<std::string, std::string>>;

class SetupFixture : public cattest::CatalogueTest {
 protected:
  FakeSetupUi ui;
  FakeRunner run;
  std::string source, start;

  void SetUp() override {
    CatalogueTest::SetUp();
    setup::ResetSetup();
    setup::SetSetupUi(&ui);
    setup::SetSetupRunner(&run);
    gSetupMessages.clear();
    gOpt.Language = "***";
    gAdministratorState = 0;
    setenv("VRN_TEST_SANDBOX", sandbox.root().c_str(), 1);
    setenv("VRN_TEST_SCOPE", "user", 1);
    setup::gFreeSpace = [](const std::string&) { return 1LL << 30; };
    hooks.mainWindow.exists = false;  // the setup runs before the main window
    sandbox.Dir("home/Desktop");
    source = sandbox.Dir("set");
    start = sandbox.Dir("start");
    plat::SetProgramFolder(start);
    WriteProgram(start + "Vrn", "the program being run");
  }
  void TearDown() override {
    setup::SetSetupUi(nullptr);
    setup::SetSetupRunner(nullptr);
    setup::ResetSetup();
    unsetenv("VRN_TEST_SANDBOX");
    unsetenv("VRN_TEST_SCOPE");
    unsetenv("VRN_TEST_SYSTEM_PREFIX");
    gSetupMessages.clear();
    gAdministratorState = 0;
    plat::SetWriteFaultHook(nullptr);
    CatalogueTest::TearDown();
  }

  static void WriteProgram(const std::string& path, const std::string& bytes) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
    fs::permissions(path, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                              fs::perms::others_read | fs::perms::others_exec);
  }
  static std::string Stage(const std::string& name) {
    return vrntest::Sandbox::Read(std::string(VRN_STAGE_DIR) + "/" + name);
  }
  void Archive(const std::string& folder, const std::string& name, const std::string& title, const Files& files) {
    vrntest::ScriptedArchiveEvents quiet;
    arc::TArchiveWriter w(quiet);
    ASSERT_TRUE(w.Init(folder, name, title, arc::kInternetVolume, true));
    for (const auto& [n, bytes] : files) ASSERT_TRUE(w.AddBytes(n, bytes, 0x5A216000u, 0, 5, false));
    ASSERT_TRUE(w.End());
  }
  // An install source as the install-set target makes it, small: the language archive, the
  // common archive, the language table, the program, the launcher, the help pages and a
  // module archive.
  void MakeSource(const std::string& common = "desktop template") {
    sandbox.Write("set/Install.Msg", vrntest::Sandbox::Read(std::string(VRN_SOURCE_DIR) + "/data/Install.Msg"));
    Archive(source, "LangENG", "LangENG",
            {{"Messages.ENG", Stage("Messages.ENG")}, {"HelpEng.CHM", "1 Contents.html\r\n"},
             {"WhatsNew.ENG", "What is new\r\n"}, {"VIReadMe.ENG", "Read me\r\n"}});
    Archive(source, "Common", "Common",
            {{"Desktop.Idt", common}, {"Paragrap.Map", "map"}, {"F1.Ico", "icon"}, {"vorlan-bible-48.png", "png48"},
             {"vorlan-bible-256.png", "png256"}});
    WriteProgram(source + "Vrn", "the program on the source");
    WriteProgram(source + "VrnSetup", "the launcher");
    sandbox.Write("set/HelpEng/Contents.html", "<p>help</p>");
    Archive(source, "Aaa", "Aaa - A module", {{"Version.Ext", "module"}});
    gSetupPath = source;
  }

  std::string HD() const { return XdgDataHome() + "vorlan-bible/"; }
  std::string UD() const { return sandbox.root() + "home/Documents/vorlan-bible/"; }

  // Every file below a folder, relative to it, sorted.
  static std::vector<std::string> Listing(const std::string& folder) {
    std::vector<std::string> out;
    std::error_code ec;
    for (const auto& e : fs::recursive_directory_iterator(folder, ec))
      out.push_back(e.path().string().substr(folder.size()) + (e.is_directory() ? "/" : ""));
    std::sort(out.begin(), out.end());
    return out;
  }
  // Every file below a folder with its bytes, for "byte for byte" comparisons.
  static std::vector<std::string> Contents(const std::string& folder) {
    std::vector<std::string> out;
    for (const std::string& f : Listing(folder))
      out.push_back(f + "=" + (f.back() == '/' ? std::string() : vrntest::Sandbox::Read(folder + f)));
    return out;
  }
  // The setup messages of data/Install.Msg.
  void LoadSetupMessages() {
    const std::string saved = gSetupPath;
    gSetupPath = sandbox.Dir("messages-source");
    sandbox.Write("messages-source/Install.Msg",
                  vrntest::Sandbox::Read(std::string(VRN_SOURCE_DIR) + "/data/Install.Msg"));
    sandbox.Write("messages-source/LangENG.801", "x");
    TLanguageTable table;
    table.CmdOKClick();
    gSetupPath = saved;
  }
  // A box of the program's message dialog (the archive restore's).
  bool Dialogued(const std::string& text) const {
    return std::any_of(hooks.messages.shown.begin(), hooks.messages.shown.end(),
                       [&](const vrntest::ShownMessage& m) { return m.text == text; });
  }
  bool Shown(const std::string& text) const {
    const auto t = ui.Texts();
    return std::find(t.begin(), t.end(), text) != t.end();
  }
};

}  // namespace setuptest
