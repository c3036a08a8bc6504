// labels: integration wholeprogram
// The program as it is assembled and started: no up-call left at its default (offscreen and on
// Xvfb), the system library and dictionary built at the first start from the installed
// dictionaries with the library categories of the message file, a word looked up through the
// system dictionary opening its entry, and a catalogued module whose header is of the older
// form, listed in Module.Lst, migrated in the run that reads it and opened under its new name
// at the next start.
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
  // Entries of prose as long as the sweep's dictionary has, so that the builder compiles it.
  static const char* const kProse[] = {
      "And the earth was without form, and void; and darkness was upon the face of the deep.",
      "And God called the light Day, and the darkness he called Night. And the evening and the morning were the first day.",
      "And God made the firmament, and divided the waters which were under the firmament from the waters above it.",
      "Blessed are the merciful: for they shall obtain mercy. Blessed are the pure in heart: for they shall see God.",
      "The LORD bless thee, and keep thee: The LORD make his face shine upon thee, and be gracious unto thee.",
      "Peace I leave with you, my peace I give unto you: not as the world giveth, give I unto you."};
  for (TInt n = 3; n < 40; ++n) {
    for (int line = 0; line < 6; ++line) notes[n].push_back(kProse[(n + line) % 6]);
    // Words of its own, so that the module has the vocabulary the builder needs.
    std::string own = "Its own words:";
    for (char c = 'a'; c <= 'l'; ++c) own += std::string(" term") + static_cast<char>('a' + n % 26) + static_cast<char>('a' + n / 26) + c;
    notes[n].push_back(own + ".");
  }
  vrntest::WriteBytes(r + "src/" + abr + "00/t00000", vrntest::NoteSourceText(notes));
  vrntest::WriteBytes(r + "ctl/" + abr + ".def", "ModuleTitle \"" + abr + " Module\"\r\nModuleShortTitle " + abr +
                                                      "\r\nModuleCode Dictionary\r\nLanguageCode English\r\nCategories 200\r\n"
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
  // Desktops whose passage shows Genesis 6:8 ("Noah found grace", a word of Easton's) and
  // Genesis 15:15 ("go to thy fathers in peace", a word of Smith's only), and whose dictionary
  // is the system dictionary.
  const std::string popups = Sandbox::Read(std::string(VRN_TEST_DATA_DIR) + "/desktops/Popups.Usr");
  fs::create_directories(run.DesktopFolder());
  for (const auto& [name, verse] : {std::pair<std::string, std::string>{"Grace", "146"}, {"Peace", "376"}}) {
    std::string desktop = popups;
    ReplaceLine(desktop, "DeskTop=Popups", "DeskTop=" + name);
    ReplaceLine(desktop, "NoteNmbr=26137", "NoteNmbr=" + verse);
    ReplaceLine(desktop, "DefaultVersion=KJV", "DefaultVersion=KJV\r\nDefaultDictionary=SysDct");
    vrntest::WriteBytes(run.DesktopFolder() + name + ".Usr", desktop);
  }

  vrntest::TSweepOptions o;
  o.shots = vrntest::ScreenshotFolder("wiring/syslib");
  const std::vector<std::string> steps = {"desktop:Grace", "dblclick:ctVSN:grace", "desktop:Peace",
                                          "dblclick:ctVSN:peace"};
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
  // Both in the catalogue, their notes in the user data folder.
  EXPECT_NE(log.find("AddNCD Entry: && LibraryIndex SysLib "), std::string::npos) << log;
  EXPECT_NE(log.find("AddNCD Entry: && Dictionary SysDct "), std::string::npos) << log;
  EXPECT_NE(log.find("\"All Dictionaries (Easton Smith)\""), std::string::npos) << log;
  // The flags are cleared once both are built.
  std::string config;
  for (const auto& e : fs::recursive_directory_iterator(run.root() + "home"))
    if (e.is_regular_file() && e.path().filename() == "User.Ini") config += Sandbox::Read(e.path().string());
  EXPECT_EQ(KeyValue(config, "RebuildSystemLibrary"), "0") << config;
  EXPECT_EQ(KeyValue(config, "RebuildSystemDictionary"), "0") << config;
  // The library's contents: the dictionary of category 200 under its heading (Easton has no
  // category and is found through the works by author and by title).
  // (One language: its note 0 begins "$Library" and keeps only its works' headings.)
  const std::string contents = FileHolding(user + "SysLib00", "Works by Title \\\\See SysLib 2\\\\");
  ASSERT_FALSE(contents.empty()) << "no library contents note in " << user << "SysLib00";
  std::string text = Sandbox::Read(contents);
  text = text.substr(0, text.find("\n00001 "));  // note 0 only
  const std::size_t heading = text.find("    Dictionaries\r\n");
  ASSERT_NE(heading, std::string::npos) << text;
  EXPECT_NE(text.find("Smith Module \\\\==> Smith ", heading), std::string::npos) << text;
  EXPECT_EQ(text.find("Commentaries"), std::string::npos) << text;  // a heading without works goes
  // A double click on a word opens its entry through the system dictionary: "grace" Easton's,
  // "peace" Smith's (no dictionary but the system dictionary leads there).
  EXPECT_EQ(done[1].boxes, std::vector<std::string>{});
  EXPECT_NE(done[1].windows.find("->"), std::string::npos) << done[1].windows;
  EXPECT_NE(done[1].windows.substr(done[1].windows.find("->")).find("ctNTS/Easton"), std::string::npos)
      << done[1].windows;
  EXPECT_EQ(done[3].boxes, std::vector<std::string>{});
  EXPECT_NE(done[3].windows.find("->"), std::string::npos) << done[3].windows;
  EXPECT_NE(done[3].windows.substr(done[3].windows.find("->")).find("ctNTS/Smith"), std::string::npos)
      << done[3].windows;
}

// The system dictionary is the program's own: a desktop that names the dictionaries the user
// chose (and so not it) leaves it ticked, and View Dictionary lists it after the load.
TEST(Wiring, ADesktopLoadLeavesTheSystemDictionaryTickedAndInViewDictionary) {
  vrntest::TSweepRun run("sysdictdesk");
  const std::string ready = run.Prepare();
  ASSERT_TRUE(ready.empty()) << ready;
  ASSERT_EQ(AddDictionary(run, "Smith"), "");
  std::string desktop = Sandbox::Read(std::string(VRN_TEST_DATA_DIR) + "/desktops/Popups.Usr");
  ReplaceLine(desktop, "DeskTop=Popups", "DeskTop=Chosen");
  ReplaceLine(desktop, "SearchModules=KJV", "SearchModules=KJV\r\nGreekLexicon=Greek\r\nTopics=Easton\r\nTopics=Smith");
  fs::create_directories(run.DesktopFolder());
  vrntest::WriteBytes(run.DesktopFolder() + "Chosen.Usr", desktop);

  vrntest::TSweepOptions o;
  o.shots = vrntest::ScreenshotFolder("wiring/sysdictdesk");
  const std::vector<std::string> steps = {"desktop:Chosen", "menu:" + std::to_string(miViewDictionary) + " escape"};
  const std::vector<vrntest::TSweepStep> done = vrntest::RunSweep(run, steps, o);
  ASSERT_EQ(done.size(), steps.size());
  std::vector<std::string> rows;
  for (const std::string& l : done[1].lists)
    if (l.rfind("ViewDictionary/Dictionaries | ", 0) == 0) rows.push_back(l.substr(30));
  EXPECT_EQ(rows, (std::vector<std::string>{"Easton - Easton Module", "Smith - Smith Module",
                                            "SysDct - All Dictionaries (Easton Smith)"}))
      << done[1].err;
}

TEST(Wiring, AnOlderModuleListedInModuleLstIsMigratedOnceReadAndOpensUnderItsNewName) {
  vrntest::TSweepRun run("migrate");
  const std::string ready = run.Prepare();
  ASSERT_TRUE(ready.empty()) << ready;
  const std::string kjvs = run.program() + "KJVS/";
  // A desktop of the user's that shows the module by its old name.
  std::string desktop = Sandbox::Read(std::string(VRN_TEST_DATA_DIR) + "/desktops/Popups.Usr");
  ReplaceLine(desktop, "DeskTop=Popups", "DeskTop=Older");
  ReplaceLine(desktop, "NotePtr=KJV", "NotePtr=KJVS");
  ReplaceLine(desktop, "VersionId=KJV", "VersionId=KJVS");
  fs::create_directories(run.DesktopFolder());
  vrntest::WriteBytes(run.DesktopFolder() + "Older.Usr", desktop);

  vrntest::TSweepOptions o;
  std::string err;
  ASSERT_EQ(run.StartAndStop(o, err), 0) << err;  // KJVS in the catalogue as it is
  // Then KJVS gets the header of the previous generation, to be renamed NEWKJ; the next start
  // reads it (the desktop's window opens it) and migrates it.
  TDBControl header;
  ASSERT_TRUE(header.VersionLoad(kjvs, kjvs));
  vrntest::WriteOldModule("", kjvs, header, {.format = 7});
  fs::remove(kjvs + "Version.Ext");
  vrntest::WriteBytes(run.program() + "Module.Lst", "KJVS NEWKJ\r\n");
  const std::vector<vrntest::TSweepStep> read = vrntest::RunSweep(run, {"desktop:Older"}, o);
  ASSERT_EQ(read.size(), 1u);
  const std::string log = Sandbox::Read(vrntest::SweepModules::Root() + "migrate/start1-Startup.Log");
  EXPECT_NE(log.find("MigrateBinaryModule: Renamed <"), std::string::npos) << log;
  EXPECT_NE(log.find("Zuvur.Evu After Migration"), std::string::npos) << log;
  EXPECT_NE(log.find("MigrateDesktops: Updated <" + run.DesktopFolder() + "Older.Usr>"), std::string::npos) << log;
  EXPECT_FALSE(fs::exists(kjvs));
  ASSERT_TRUE(fs::exists(run.program() + "NEWKJ/Version.Ext"));
  TDBControl migrated;
  ASSERT_TRUE(migrated.VersionLoad(run.program() + "NEWKJ/", run.program() + "NEWKJ/"));
  EXPECT_EQ(migrated.VersionExt.ModuleShortTitle, "NEWKJ");
  EXPECT_EQ(migrated.HeaderFormat, 8);  // the current form: nothing left to migrate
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
