// labels: slow integration archives hardening
// The program as a new user starts it, with the KJV our tools compile installed: an archive of
// the KJV whose header does not load, listed in AutoLoad.Lst, passes every check sum but is
// refused at the start, which names the module and why; the installed KJV is kept byte for
// byte, the start goes on to its window, and so does the next one. A table of archives whose
// check sums hold but whose module would not open (no module header, pictures titled as the
// Bible, damage inside the verse text, its index, the word list or the verse lists) runs
// through AutoLoad.Lst and through Tools > Restore: each is refused with the KJV kept byte for
// byte and a box naming the archive, the module and the file, or (a sound archive) installs a
// KJV that reads whole. A kill at every step of an auto-load and of a dialog restore leaves
// the old or the new KJV whole, a catalogue that names it where it is and nothing in staging.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/text/modulecheck.h"
#include "setup/archives/archive.h"
#include "setup_support.h"
#include "support/compiledkjv.h"
#include "support/programrun.h"
#include "support/sandbox.h"
#include "support/toolrun.h"

namespace {

namespace fs = std::filesystem;
using Process = vrntest::ProgramProcess;

const std::string& CompiledKjv() { return vrntest::CompiledKjvNamed("restore"); }

// The lines of the text that begin with the prefix, whole.
std::vector<std::string> Lines(const std::string& text, const std::string& prefix) {
  std::vector<std::string> out;
  std::size_t b = 0;
  for (std::size_t e; (e = text.find('\n', b)) != std::string::npos; b = e + 1)
    if (text.compare(b, prefix.size(), prefix) == 0) out.push_back(text.substr(b, e - b));
  return out;
}

// One entry of an archive: its name, bytes and note type.
struct Entry {
  std::string name, bytes;
  int noteType = 5;
};
std::string Kjv(const std::string& name) { return vrntest::Sandbox::Read(CompiledKjv() + name); }

class RestoreRun : public ::testing::Test {
 protected:
  vrntest::Sandbox box;
  std::string program, ready;
  std::vector<pid_t> started;
  int runs = 0;

  void SetUp() override {
    ASSERT_FALSE(CompiledKjv().empty());
    program = vrntest::CopyProgramWithKjv(box.root(), CompiledKjv());
    ready = box.root() + "ready";
  }
  void TearDown() override { vrntest::KillLeftovers(started); }

  // One start to its window and SIGTERM; its standard error, with the exit code checked.
  std::string StartAndEnd() {
    fs::remove(ready);
    Process p = vrntest::SpawnProgram({program + "Vrn"},
                                      vrntest::ProgramEnvironment({"VRN_TEST_READY_FILE=" + ready, "VRN_TEST_MODAL=enter"}),
                                      box.root() + "stderr" + std::to_string(++runs) + ".txt");
    started.push_back(p.pid);
    EXPECT_TRUE(vrntest::WaitForFile(p, ready, 180)) << vrntest::Sandbox::Read(p.err);
    vrntest::SignalChild(p, SIGTERM);
    EXPECT_EQ(vrntest::WaitExit(p, 60), 0) << vrntest::Sandbox::Read(p.err);
    return vrntest::Sandbox::Read(p.err);
  }
  std::string UserData() const { return box.root() + "home/Documents/vrn/"; }

  struct Run {
    bool ready = false;
    int code = -1;
    std::string err;
  };
  // One start with the extra variables; once ready, waits until stderr holds `until` (when
  // given) and ends it with SIGTERM. A start killed by the kill hook answers its code.
  Run Start(const std::vector<std::string>& extra, const std::string& until = "") {
    fs::remove(ready);
    std::vector<std::string> env = {"VRN_TEST_READY_FILE=" + ready, "VRN_TEST_MODAL=enter"};
    env.insert(env.end(), extra.begin(), extra.end());
    Process p = vrntest::SpawnProgram({program + "Vrn"}, vrntest::ProgramEnvironment(env),
                                      box.root() + "stderr" + std::to_string(++runs) + ".txt");
    started.push_back(p.pid);
    Run r;
    r.ready = vrntest::WaitForFile(p, ready, 180);
    if (r.ready) {
      for (int i = 0; i < 1200 && !until.empty(); ++i) {
        if (vrntest::Reap(p, false)) break;
        if (vrntest::Sandbox::Read(p.err).find(until) != std::string::npos) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
      }
      if (!vrntest::Reap(p, false)) vrntest::SignalChild(p, SIGTERM);
    }
    r.code = vrntest::WaitExit(p, 60);
    r.err = vrntest::Sandbox::Read(p.err);
    return r;
  }
  // An archive of the entries (the KJV's files, some changed, or others alone) in the folder.
  std::string KjvArchive(const std::string& folder, const std::vector<Entry>& entries) {
    vrntest::ScriptedArchiveEvents quiet;
    arc::TArchiveWriter w(quiet);
    EXPECT_TRUE(w.Init(folder, "KJV", "KJV - King James Version", arc::kInternetVolume, true));
    for (const Entry& e : entries) EXPECT_TRUE(w.AddBytes(e.name, e.bytes, 0x5A216000u, 0, e.noteType, false)) << e.name;
    EXPECT_TRUE(w.End());
    return w.volumes().front();
  }
  std::vector<Entry> KjvEntries(const std::map<std::string, std::string>& changed) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(CompiledKjv())) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    std::vector<Entry> out;
    for (const std::string& n : names)
      out.push_back({n, changed.count(n) ? changed.at(n) : vrntest::Sandbox::Read(CompiledKjv() + n)});
    return out;
  }
  void ResetKjv() {
    fs::remove_all(program + "KJV");
    fs::copy(CompiledKjv(), program + "KJV", fs::copy_options::recursive);
  }
  // Hidden entries of the program folder a restore or an install would leave behind.
  std::vector<std::string> Staging() const {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(program)) {
      const std::string n = e.path().filename().string();
      if (n.rfind(".KJV.", 0) == 0 || n.rfind(".vrnstage", 0) == 0) out.push_back(n);
    }
    for (const auto& e : fs::directory_iterator(program + "KJV"))
      if (e.path().filename().string()[0] == '.') out.push_back("KJV/" + e.path().filename().string());
    return out;
  }
};

// The bytes with n bytes from the middle on changed.
std::string Flipped(std::string bytes, std::size_t n) {
  for (std::size_t i = bytes.size() / 2; i < std::min(bytes.size(), bytes.size() / 2 + n); ++i)
    bytes[i] = static_cast<char>(~bytes[i]);
  return bytes;
}
std::string Zeroed(std::string bytes, std::size_t n) {
  for (std::size_t i = bytes.size() / 2; i < std::min(bytes.size(), bytes.size() / 2 + n); ++i) bytes[i] = 0;
  return bytes;
}
std::string Garbage(std::size_t n) {
  std::string out(n, '\0');
  unsigned r = 4321;
  for (char& c : out) {
    r = r * 1103515245u + 12345u;
    c = static_cast<char>(r >> 16);
  }
  return out;
}

TEST_F(RestoreRun, AnAutoLoadedKjvWhoseHeaderDoesNotLoadIsRefusedAndTheInstalledOneKept) {
  StartAndEnd();  // the first start makes the user data folder and the catalogue
  ASSERT_TRUE(fs::exists(UserData() + "Zuvur.Evu"));
  // The archive: the installed module's files, its header cut to 40 bytes; every check sum holds.
  vrntest::ScriptedArchiveEvents quiet;
  arc::TArchiveWriter w(quiet);
  ASSERT_TRUE(w.Init(box.Dir("cd"), "KJV", "KJV - King James Version", arc::kInternetVolume, true));
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(program + "KJV")) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  for (const std::string& n : names) {
    std::string bytes = vrntest::Sandbox::Read(program + "KJV/" + n);
    if (n == "Version.Dat") bytes.resize(40);
    ASSERT_TRUE(w.AddBytes(n, bytes, 0x5A216000u, 0, 5, false)) << n;
  }
  ASSERT_TRUE(w.End());
  const std::string archive = w.volumes().front();
  std::ofstream(UserData() + "AutoLoad.Lst", std::ios::binary) << archive << "\r\n";
  const std::map<std::string, std::string> installed = vrntest::FileTreeImage(program + "KJV");

  const std::string err = StartAndEnd();
  EXPECT_EQ(Lines(err, "VRN_TEST_BOX: "),
            (std::vector<std::string>{
                "VRN_TEST_BOX: Damaged Backup Archive [ErrorDamagedBackupArchive] | This archive cannot be restored: " +
                    archive +
                    ", module KJV: the module in it is damaged (Damaged Module File - KJV/Version.Dat. Recompile "
                    "Module.); the KJV installed is kept as it was. Nothing was changed.",
                "VRN_TEST_BOX: Setup3 | Loading FAILED for Install Archive: KJV",
                "VRN_TEST_BOX: Vorlan Bible | Unable to install \"KJV\" Continue with the installation?"}))
      << err;
  EXPECT_EQ(vrntest::FileTreeImage(program + "KJV"), installed);
  const std::string log = vrntest::Sandbox::Read(UserData() + "Startup.Log");
  EXPECT_EQ(log.find("UPDT: LoadVersion failed"), std::string::npos) << log;
  EXPECT_EQ(log.find("Initialisation failed"), std::string::npos) << log;

  // The next start reads the same KJV and reaches its window.
  StartAndEnd();
  EXPECT_EQ(vrntest::FileTreeImage(program + "KJV"), installed);
  EXPECT_EQ(vrntest::Sandbox::Read(UserData() + "Startup.Log").find("Initialisation failed"), std::string::npos);
}

struct Hostile {
  const char* name;
  std::vector<Entry> entries;  // empty: the KJV's own with `changed`
  std::map<std::string, std::string> changed;
  std::string why;  // what the box says is wrong; empty: the archive installs
  // The Restore dialog puts the archive's files into the module's folder beside the others: an
  // archive of extra files over a sound module leaves a module that reads whole.
  bool dialogAdds = false;
};

std::vector<Hostile> HostileTable() {
  const std::string noHeader = "the module in it is damaged (the archive holds no module header (Version.Dat))";
  return {
      {"only a read-me", {{"ReadMe.txt", "Read me first.\r\n"}}, {}, noHeader, true},
      {"only the module's description", {{"Version.Ext", Kjv("Version.Ext")}}, {}, noHeader, true},
      {"pictures titled as the Bible", {{"i00001", "a picture", 3}}, {},
       "the archive holds pictures, where KJV is a Bible version"},
      {"64 bytes flipped in the middle of Text.Dat", {}, {{"Text.Dat", Flipped(Kjv("Text.Dat"), 64)}},
       "the module in it is damaged (KJV/Text.Dat: verse Psalms 63:4 (verse 14,844) cannot be read)"},
      {"a zeroed block in Text.Dat", {}, {{"Text.Dat", Zeroed(Kjv("Text.Dat"), 4096)}},
       "the module in it is damaged (KJV/Text.Dat: verse Psalms 63:4 (verse 14,844) cannot be read)"},
      {"TextNdx.Dat damaged in the middle", {}, {{"TextNdx.Dat", Flipped(Kjv("TextNdx.Dat"), 64)}},
       "the module in it is damaged (Damaged Module File - KJV/TextNdx.Dat. Recompile Module.)"},
      {"a garbage Tokens.Dat", {}, {{"Tokens.Dat", Garbage(Kjv("Tokens.Dat").size())}},
       "the module in it is damaged (Damaged Module File - KJV/Tokens.Dat. Recompile Module.)"},
      {"a garbage Xref.Dat", {}, {{"Xref.Dat", Garbage(Kjv("Xref.Dat").size())}},
       "the module in it is damaged (KJV/Xref.Dat: the verse list of \"A\" is damaged)"},
      {"a header cut short", {}, {{"Version.Dat", Kjv("Version.Dat").substr(0, 40)}},
       "the module in it is damaged (Damaged Module File - KJV/Version.Dat. Recompile Module.)"},
      {"a sound archive with a new notice", {}, {{"Copyrite.Dat", "A new notice.\r\n"}}, ""},
  };
}

TEST_F(RestoreRun, HostileArchivesThroughAutoLoadAndTheRestoreDialog) {
  ASSERT_TRUE(Start({}).ready);  // the first start makes the user data folder and the catalogue
  const std::string backups = box.Dir("backups");
  int refused = 0, installed = 0;
  for (const bool dialog : {false, true}) {
    for (const Hostile& c : HostileTable()) {
      SCOPED_TRACE(std::string(c.name) + (dialog ? " (Restore dialog)" : " (AutoLoad.Lst)"));
      ResetKjv();
      const auto before = vrntest::FileTreeImage(program + "KJV");
      fs::remove_all(backups);
      fs::create_directories(backups);
      const std::string folder = dialog ? backups : UserData();
      const std::vector<Entry> entries = c.entries.empty() ? KjvEntries(c.changed) : c.entries;
      const std::string archive = KjvArchive(folder, entries);
      Run r;
      if (dialog) {
        r = Start({"VRN_TEST_COMMAND=74 escape do=type:RS_Directory:" + backups + "|click:TitleBox|click:CmdOK"},
                  "VRN_TEST_STEPS: done");
      } else {
        std::ofstream(UserData() + "AutoLoad.Lst", std::ios::binary) << archive << "\r\n";
        r = Start({});
      }
      ASSERT_TRUE(r.ready) << r.err;
      EXPECT_EQ(r.code, 0) << r.err;
      std::vector<std::string> boxes = Lines(r.err, "VRN_TEST_BOX: ");
      boxes.erase(std::remove_if(boxes.begin(), boxes.end(),
                                 [](const std::string& b) { return b.find("What's New") != std::string::npos; }),
                  boxes.end());
      EXPECT_TRUE(Staging().empty()) << Staging().front();
      EXPECT_FALSE(fs::exists(UserData() + "AutoLoad.Lst"));
      if (c.why.empty() || (dialog && c.dialogAdds)) {
        ++installed;
        if (c.why.empty()) {
          // What the restore replaced is in the trash: the old KJV folder whole (an install
          // swaps the folder), or each file the restore put a new one in place of.
          const std::string trash = box.root() + "home/.local/share/Trash/files/";
          bool oldNotice = false;
          for (const auto& e : fs::recursive_directory_iterator(trash))
            oldNotice = oldNotice || (e.path().filename().string().rfind("Copyrite.Dat", 0) == 0 &&
                                      vrntest::Sandbox::Read(e.path().string()) == Kjv("Copyrite.Dat"));
          EXPECT_TRUE(oldNotice) << "the replaced notice is in the trash";
        }
        EXPECT_EQ(CheckModuleFolder(program + "KJV"), "");
        std::map<std::string, std::string> want = dialog ? before : std::map<std::string, std::string>{};
        for (const Entry& e : entries) want[e.name] = e.bytes;
        EXPECT_EQ(vrntest::FileTreeImage(program + "KJV"), want);
        EXPECT_EQ(boxes, (std::vector<std::string>{
                             "VRN_TEST_BOX: Modules Added [StatusModulesAddedToVorlanBible] | These modules were "
                             "installed and are ready to use: KJV"}));
        continue;
      }
      ++refused;
      EXPECT_EQ(vrntest::FileTreeImage(program + "KJV"), before);
      const std::string first = "VRN_TEST_BOX: Damaged Backup Archive [ErrorDamagedBackupArchive] | This archive cannot "
                                "be restored: " + archive + ", module KJV: " + c.why +
                                "; the KJV installed is kept as it was. Nothing was changed.";
      if (dialog)
        EXPECT_EQ(boxes, (std::vector<std::string>{first})) << r.err;
      else
        EXPECT_EQ(boxes, (std::vector<std::string>{first, "VRN_TEST_BOX: Setup3 | Loading FAILED for Install Archive: KJV",
                                                   "VRN_TEST_BOX: Vorlan Bible | Unable to install \"KJV\" Continue "
                                                   "with the installation?"}))
            << r.err;
      // The refused archive left the user data folder (to the trash); a backup elsewhere stays.
      EXPECT_EQ(fs::exists(archive), dialog);
    }
  }
  // The next start reads the KJV and reaches its window without a box.
  ResetKjv();
  const Run last = Start({});
  EXPECT_TRUE(last.ready);
  EXPECT_EQ(Lines(last.err, "VRN_TEST_BOX: "), std::vector<std::string>{});
  std::printf("hostile archives through AutoLoad.Lst and the Restore dialog: %d refused, %d installed a KJV that reads "
              "whole\n",
              refused, installed);
}

// The steps the kill hook counted, "<count> <step> <path>".
std::vector<std::string> WriteSteps(const std::string& err) {
  std::vector<std::string> out;
  for (const std::string& l : Lines(err, "VRN_TEST_WRITESTEP: ")) out.push_back(l.substr(20));
  return out;
}

TEST_F(RestoreRun, AKillAtEveryStepOfAnAutoLoadOrADialogRestoreLeavesOneKjvWhole) {
  ASSERT_TRUE(Start({}).ready);
  const std::string backups = box.Dir("backups");
  const std::vector<Entry> entries = KjvEntries({{"Copyrite.Dat", "A new notice.\r\n"}});
  std::map<std::string, std::string> fresh;
  for (const Entry& e : entries) fresh[e.name] = e.bytes;
  const auto old = vrntest::FileTreeImage(program + "KJV");
  // The catalogue: its entries' folders are in Bible.Ext.
  const std::string catalogue = UserData() + "Bible.Ext";
  std::map<std::string, std::string> savedCatalogue;
  for (const char* f : {"Bible.Ctl", "Bible.Ext", "Zuvur.Evu"})
    if (fs::exists(UserData() + f)) savedCatalogue[f] = vrntest::Sandbox::Read(UserData() + f);
  ASSERT_TRUE(savedCatalogue.count("Bible.Ext"));
  ASSERT_NE(vrntest::Sandbox::Read(catalogue).find("&hd\\KJV"), std::string::npos);
  for (const bool dialog : {false, true}) {
    SCOPED_TRACE(dialog ? "Restore dialog" : "AutoLoad.Lst");
    const std::string command = "VRN_TEST_COMMAND=74 escape do=type:RS_Directory:" + backups + "|click:TitleBox|click:CmdOK";
    auto prepare = [&] {
      ResetKjv();
      for (const auto& [f, bytes] : savedCatalogue) box.Write((UserData() + f).substr(box.root().size()), bytes);
      fs::remove_all(backups);
      fs::create_directories(backups);
      const std::string archive = KjvArchive(dialog ? backups : UserData(), entries);
      if (!dialog) std::ofstream(UserData() + "AutoLoad.Lst", std::ios::binary) << archive << "\r\n";
    };
    // The steps of the whole run, counted.
    prepare();
    const Run counted = dialog ? Start({command, "VRN_TEST_KILL_STEP=0"}, "VRN_TEST_STEPS: done")
                               : Start({"VRN_TEST_KILL_STEP=start:0"});
    ASSERT_TRUE(counted.ready) << counted.err;
    ASSERT_EQ(vrntest::FileTreeImage(program + "KJV"), fresh);
    // The steps of the restore, from its first write into staging in the program folder to the
    // catalogue's save after the swap: every step of the swaps and the save, and of the staged
    // files' writes (one per block) the first and the last.
    std::vector<int> kills;
    int lastWrite = 0;
    bool swapped = false;
    for (const std::string& st : WriteSteps(counted.err)) {
      std::istringstream in(st);
      int n = 0;
      std::string kind, path;
      in >> n >> kind;
      std::getline(in, path);
      const bool ours = path.find(program) != std::string::npos;
      const bool catalogue = path.find("Bible.Ctl") != std::string::npos || path.find("Bible.Ext") != std::string::npos ||
                             path.find("Zuvur.Evu") != std::string::npos;
      if (kills.empty() && !(ours && kind == "write")) continue;
      if (!ours && !catalogue) {
        if (swapped) break;  // what the start does after the restore
        continue;
      }
      if (kind == "write" && !catalogue) {
        if (lastWrite == 0) kills.push_back(n);
        lastWrite = n;
        continue;
      }
      if (lastWrite > 0 && kills.back() != lastWrite) kills.push_back(lastWrite);
      lastWrite = -1;
      kills.push_back(n);
      swapped = swapped || kind == "place";
      // The catalogue save after the swap ends with its listing put in place.
      if (swapped && kind == "rename" && path.find("Zuvur.Evu") != std::string::npos) break;
    }
    ASSERT_GT(kills.size(), 4u) << counted.err;
    ASSERT_TRUE(std::any_of(kills.begin(), kills.end(), [&](int n) {
      for (const std::string& st : WriteSteps(counted.err))
        if (std::atoi(st.c_str()) == n && st.find("Bible.Ext") != std::string::npos) return true;
      return false;
    })) << "the catalogue is saved after the swap\n" << counted.err;
    int oldWhole = 0, newWhole = 0;
    for (const int n : kills) {
      SCOPED_TRACE("killed at step " + std::to_string(n));
      prepare();
      const std::string kill = dialog ? "VRN_TEST_KILL_STEP=" + std::to_string(n) : "VRN_TEST_KILL_STEP=start:" + std::to_string(n);
      std::vector<std::string> env = {kill};
      if (dialog) env.push_back(command);
      const Run killed = Start(env, "VRN_TEST_STEPS: done");
      EXPECT_EQ(killed.code, 128 + SIGKILL) << killed.err;
      // What the kill left on the disk: the catalogue names no staging folder.
      EXPECT_EQ(vrntest::Sandbox::Read(catalogue).find(".KJV.autoload"), std::string::npos);
      // The next start finishes or undoes the swap and reads one KJV whole.
      fs::remove(UserData() + "AutoLoad.Lst");
      const std::size_t logged = vrntest::Sandbox::Read(UserData() + "Startup.Log").size();
      const Run next = Start({});
      ASSERT_TRUE(next.ready) << next.err;
      EXPECT_EQ(next.code, 0);
      const auto now = vrntest::FileTreeImage(program + "KJV");
      EXPECT_TRUE(now == old || now == fresh);
      oldWhole += now == old;
      newWhole += now == fresh;
      EXPECT_TRUE(Staging().empty()) << Staging().front();
      // That start found the KJV in the catalogue where it is.
      const std::string log = vrntest::Sandbox::Read(UserData() + "Startup.Log").substr(logged);
      EXPECT_EQ(log.find("No Bible Modules"), std::string::npos) << log;
      EXPECT_EQ(vrntest::Sandbox::Read(catalogue).find(".KJV.autoload"), std::string::npos);
      EXPECT_NE(vrntest::Sandbox::Read(catalogue).find("&hd\\KJV"), std::string::npos);
    }
    std::printf("%s: %zu kills, %d left the old KJV whole, %d the new\n", dialog ? "Restore dialog" : "auto-load",
                kills.size(), oldWhole, newWhole);
  }
}

}  // namespace
