// labels: integration wholeprogram
// The program as it is assembled and started: no up-call left at its default (offscreen and on
// Xvfb), the system library and dictionary built at the first start from the installed
// dictionaries with the library categories of the message file, a word looked up through the
// system dictionary opening its entry, and a module of the older header form listed in
// Module.Lst migrated at the start and opened under its new name after.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/versions/dbcontrol.h"
#include "foundation/vrntypes.h"
#include "support/formtests.h"
#include "support/kjvmodules.h"
#include "support/oldheaderwriter.h"
#include "support/sweepchecks.h"

namespace {

namespace fs = std::filesystem;
using vrntest::Sandbox;

// Every file below the folder whose bytes hold the text ("" when none).
std::string FileHolding(const std::string& folder, const std::string& text) {
  if (!fs::exists(folder)) return "";
  for (const auto& e : fs::recursive_directory_iterator(folder))
    if (e.is_regular_file() && Sandbox::Read(e.path().string()).find(text) != std::string::npos) return e.path().string();
  return "";
}

std::string KeyValue(const std::string& text, const std::string& key) {
  std::istringstream lines(text);
  for (std::string l; std::getline(lines, l);) {
    if (!l.empty() && l.back() == '\r') l.pop_back();
    if (l.rfind(key + "=", 0) == 0) return l.substr(key.size() + 1);
  }
  return "";
}

// The first line "<line>" of the text (ended by CR LF or LF) made "<with>".
void ReplaceLine(std::string& text, const std::string& line, const std::string& with) {
  for (std::size_t at = text.find(line); at != std::string::npos; at = text.find(line, at + 1))
    if ((at == 0 || text[at - 1] == '\n') && at + line.size() < text.size() &&
        (text[at + line.size()] == '\r' || text[at + line.size()] == '\n')) {
      text.replace(at, line.size(), with);
      return;
    }
  ADD_FAILURE() << "no line " << line;
}

std::string FiveDigits(int n) {
  const std::string s = std::to_string(n);
  return std::string(s.size() < 5 ? 5 - s.size() : 0, '0') + s;
}

// A second dictionary compiled by our tools into the program folder, so that the system
// dictionary has two to join. Its words are not the other dictionary's.
std::string AddDictionary(vrntest::TSweepRun& run, const std::string& abr) {
  const std::string r = run.root() + "build-" + abr + "/";
  std::map<TInt, std::vector<std::string>> notes = {{0, {"$Index", "00001 mercy", "00002 peace"}}};
  for (int i = 3; i < 200; ++i) notes[0].push_back(FiveDigits(1 + i % 39) + " Word" + std::to_string(i));
  notes[1] = {"mercy: kindness shown where it is not owed."};
  notes[2] = {"peace: rest from strife; whole well-being."};
  for (TInt n = 3; n < 40; ++n)
    notes[n] = {"An entry of the second dictionary, written for the tests of the assembled program, number " +
                    std::to_string(n) + ".",
                "It has a second line of text so that the entry reads as prose does in a real dictionary."};
  vrntest::WriteBytes(r + "src/" + abr + "00/t00000", vrntest::NoteSourceText(notes));
  vrntest::WriteBytes(r + "ctl/" + abr + ".def", "ModuleTitle \"" + abr + " Module\"\r\nModuleShortTitle " + abr +
                                                      "\r\nModuleCode Dictionary\r\nLanguageCode English\r\n"
                                                      "NumberOfBooks 1 NumberOfChapters 1 NumberOfVerses 40\r\n");
  for (const char* d : {"dst", "work", "user"}) fs::create_directories(r + d);
  const vrntest::KjvPlaces places = vrntest::KjvPlacesOfThisBuild();
  if (vrntest::RunWithOutput({places.tools + "/vrn-tools", "CompileNotes", "--source", r + "src/", "--destination",
                              r + "dst/", "--working", r + "work/", "--control", r + "ctl/", "--user-data", r + "user/",
                              "--power-user", abr},
                             r + "build.txt", true) != 0)
    return "vrn-tools CompileNotes " + abr + ": " + Sandbox::Read(r + "build.txt");
  fs::copy(r + "dst", run.program() + abr, fs::copy_options::recursive);
  return "";
}

// The up-calls a start left at their defaults, as the program lists them at its ready point.
std::string DefaultUpcalls(const vrntest::TSweepOptions& o, const std::string& name) {
  vrntest::TSweepRun run(name);
  const std::string ready = run.Prepare();
  if (!ready.empty()) return "not prepared: " + ready;
  const std::string list = run.root() + "upcalls.txt";
  std::string err;
  const int code = run.StartAndStop(o, err, {"VRN_TEST_UPCALLS=" + list});
  if (code != 0) return "exit " + std::to_string(code) + ": " + err.substr(err.size() > 3000 ? err.size() - 3000 : 0);
  if (!fs::exists(list)) return "no up-call list written";
  return Sandbox::Read(list);
}

TEST(Wiring, NoUpcallIsAtItsDefaultOffscreen) { EXPECT_EQ(DefaultUpcalls({}, "upcalls-offscreen"), ""); }

TEST(Wiring, NoUpcallIsAtItsDefaultOnXvfb) {
  if (std::system("command -v xvfb-run > /dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
  vrntest::TSweepOptions o;
  o.xcb = true;
  EXPECT_EQ(DefaultUpcalls(o, "upcalls-xcb"), "");
}

TEST(Wiring, TheFirstStartBuildsTheSystemLibraryAndDictionaryAndTheDictionaryAnswersAWord) {
  vrntest::TSweepRun run("syslib");
  const std::string ready = run.Prepare();
  ASSERT_TRUE(ready.empty()) << ready;
  ASSERT_EQ(AddDictionary(run, "Smith"), "");
  // A desktop whose passage shows Genesis 6:8 ("Noah found grace") and whose dictionary is the
  // system dictionary.
  std::string desktop = Sandbox::Read(std::string(VRN_TEST_DATA_DIR) + "/desktops/Popups.Usr");
  ReplaceLine(desktop, "DeskTop=Popups", "DeskTop=Grace");
  ReplaceLine(desktop, "NoteNmbr=26137", "NoteNmbr=146");
  ReplaceLine(desktop, "DefaultVersion=KJV", "DefaultVersion=KJV\r\nDefaultDictionary=SysDct");
  fs::create_directories(run.DesktopFolder());
  vrntest::WriteBytes(run.DesktopFolder() + "Grace.Usr", desktop);

  vrntest::TSweepOptions o;
  o.shots = vrntest::ScreenshotFolder("wiring/syslib");
  const std::vector<std::string> steps = {"desktop:Grace", "dblclick:ctVSN:grace", "state"};
  const std::vector<vrntest::TSweepStep> done = vrntest::RunSweep(run, steps, o);
  ASSERT_EQ(done.size(), steps.size());
  // The first start's log: both modules made, no category refused.
  const std::string log = Sandbox::Read(vrntest::SweepModules::Root() + "syslib/start1-Startup.Log");
  const std::string err = Sandbox::Read(vrntest::SweepModules::Root() + "syslib/start1-stderr.txt");
  for (const std::string& text : {log, err}) {
    EXPECT_EQ(text.find("Invalid Module Category"), std::string::npos) << text;
    EXPECT_EQ(text.find("Invalid Library Category"), std::string::npos);
    EXPECT_EQ(text.find("Missing Library Category"), std::string::npos);
  }
  const std::string user = run.UserDataFolder();
  ASSERT_TRUE(fs::is_directory(user + "SysLib")) << log;
  ASSERT_TRUE(fs::is_directory(user + "SysDct")) << log;
  // The flags are cleared once both are built.
  std::string config;
  for (const auto& e : fs::recursive_directory_iterator(run.root() + "home"))
    if (e.is_regular_file() && e.path().filename() == "User.Ini") config += Sandbox::Read(e.path().string());
  EXPECT_EQ(KeyValue(config, "RebuildSystemLibrary"), "0") << config;
  EXPECT_EQ(KeyValue(config, "RebuildSystemDictionary"), "0") << config;
  // The library's contents: the two dictionaries under their category's heading.
  const std::string contents = FileHolding(user + "SysLib", "Library of All Languages");
  ASSERT_FALSE(contents.empty());
  const std::string text = Sandbox::Read(contents);
  const std::size_t heading = text.find("    Dictionaries\r\n");
  ASSERT_NE(heading, std::string::npos) << text;
  EXPECT_NE(text.find("Easton Module \\\\==> Easton ", heading), std::string::npos) << text;
  EXPECT_NE(text.find("Smith Module \\\\==> Smith ", heading), std::string::npos) << text;
  EXPECT_EQ(text.find("Commentaries"), std::string::npos) << text;  // a heading without works goes
  // The double click on "grace" opened the system dictionary's entry.
  EXPECT_EQ(done[1].boxes, std::vector<std::string>{});
  const std::string& state = done[2].err;
  EXPECT_NE(state.find("kind=ctNTS module=SysDct"), std::string::npos) << state;
}

TEST(Wiring, AnOlderModuleListedInModuleLstIsMigratedAtStartAndOpensUnderItsNewName) {
  vrntest::TSweepRun run("migrate");
  const std::string ready = run.Prepare();
  ASSERT_TRUE(ready.empty()) << ready;
  // KJVS with the header of the previous generation, to be renamed NEWKJ.
  const std::string kjvs = run.program() + "KJVS/";
  TDBControl header;
  ASSERT_TRUE(header.VersionLoad(kjvs, kjvs));
  vrntest::WriteOldModule("", kjvs, header, {.format = 7});
  fs::remove(kjvs + "Version.Ext");
  vrntest::WriteBytes(run.program() + "Module.Lst", "KJVS NEWKJ\r\n");
  // A desktop of the user's that shows the module by its old name.
  std::string desktop = Sandbox::Read(std::string(VRN_TEST_DATA_DIR) + "/desktops/Popups.Usr");
  ReplaceLine(desktop, "DeskTop=Popups", "DeskTop=Older");
  ReplaceLine(desktop, "NotePtr=KJV", "NotePtr=KJVS");
  ReplaceLine(desktop, "VersionId=KJV", "VersionId=KJVS");
  fs::create_directories(run.DesktopFolder());
  vrntest::WriteBytes(run.DesktopFolder() + "Older.Usr", desktop);

  vrntest::TSweepOptions o;
  std::string err;
  ASSERT_EQ(run.StartAndStop(o, err), 0) << err;
  const std::string log = Sandbox::Read(run.UserData() + "Startup.Log");
  EXPECT_NE(log.find("MigrateBinaryModule: Renamed <"), std::string::npos) << log;
  EXPECT_NE(log.find("Zuvur.Evu After Migration"), std::string::npos) << log;
  EXPECT_NE(log.find("MigrateDesktops: Updated <" + run.DesktopFolder() + "Older.Usr>"), std::string::npos) << log;
  EXPECT_FALSE(fs::exists(kjvs));
  ASSERT_TRUE(fs::exists(run.program() + "NEWKJ/Version.Ext"));
  TDBControl migrated;
  ASSERT_TRUE(migrated.VersionLoad(run.program() + "NEWKJ/", run.program() + "NEWKJ/"));
  EXPECT_EQ(migrated.VersionExt.ModuleShortTitle, "NEWKJ");
  EXPECT_EQ(migrated.HeaderFormat, 0);  // the current form: nothing left to migrate
  const std::string saved = Sandbox::Read(run.DesktopFolder() + "Older.Usr");
  EXPECT_EQ(KeyValue(saved, "NotePtr"), "NEWKJ");

  // The next start opens the desktop's window on the renamed module.
  const std::vector<std::string> steps = {"desktop:Older", "state"};
  const std::vector<vrntest::TSweepStep> done = vrntest::RunSweep(run, steps, o);
  ASSERT_EQ(done.size(), steps.size());
  EXPECT_EQ(done[0].boxes, std::vector<std::string>{});
  EXPECT_NE(done[1].err.find("kind=ctVSN module=NEWKJ verse=26137"), std::string::npos) << done[1].err;
}

}  // namespace
