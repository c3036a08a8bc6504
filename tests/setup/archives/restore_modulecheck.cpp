// labels: integration setup archives hardening
// A restore or an install never puts a module that does not read in the place of one that
// does: the staged module is read as the engine reads it (its header, its data files, every
// verse, every word of its word list and every verse list) before anything is moved, and one that fails stays out with the installed
// module kept byte for byte and the user told which module was refused and why. An archive
// that names one file twice is damaged. The module is a small Bible our tools compile.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "foundation/vrntypes.h"
#include "setup/archives/archive.h"
#include "setup/archives/restore.h"
#include "setup_support.h"
#include "support/recorders.h"
#include "support/sandbox.h"
#include "support/smallapocrypha.h"
#include "support/toolrun.h"

namespace fs = std::filesystem;

namespace {

using Image = std::map<std::string, std::string>;

class RestoreModuleCheck : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    built_ = new vrntest::Sandbox;
    module_ = vrntest::BuildSmallApocrypha(built_->root());
  }
  static void TearDownTestSuite() {
    delete built_;
    built_ = nullptr;
  }
  vrntest::Sandbox box;
  vrntest::RecordingHooks hooks;
  vrntest::ScriptedArchiveEvents ev;
  std::string pgm, source;

  void SetUp() override {
    ASSERT_FALSE(module_.empty()) << "the small module did not build";
    ResetVrnTypes();
    pgm = gProgramPath = box.Dir("pgm");
    gUserDataPath = box.Dir("ud");
    source = box.Dir("cd");
    fs::copy(module_, pgm + "APC", fs::copy_options::recursive);
  }
  void TearDown() override { ResetVrnTypes(); }

  // The module's files as an archive, with some replaced or left out (an empty value).
  std::string Archive(const std::map<std::string, std::string>& changed, bool onlyChanged = false) {
    vrntest::ScriptedArchiveEvents quiet;
    arc::TArchiveWriter w(quiet);
    EXPECT_TRUE(w.Init(source, "APC", "APC - Small Apocrypha", arc::kFloppyVolume, true));
    std::vector<std::pair<std::string, std::string>> files;
    for (const auto& e : fs::directory_iterator(module_)) {
      const std::string name = e.path().filename().string();
      if (onlyChanged && !changed.count(name)) continue;
      const auto c = changed.find(name);
      files.emplace_back(name, c == changed.end() ? vrntest::Sandbox::Read(e.path().string()) : c->second);
    }
    for (const auto& [name, bytes] : files) EXPECT_TRUE(w.AddBytes(name, bytes, 0x5A216000u, 0, 5, false)) << name;
    EXPECT_TRUE(w.End());
    return w.volumes().front();
  }
  static std::string Bytes(const std::string& name) { return vrntest::Sandbox::Read(module_ + name); }
  restore::TRestoreResult Load(const std::string& archive) {
    restore::TRestoreJob job;
    job.archive = archive;
    job.restoreFolder = pgm;
    job.registerModule = false;
    return restore::ArcLoad(job, ev);
  }
  static inline vrntest::Sandbox* built_ = nullptr;
  static inline std::string module_;
};

// The bytes with n bytes from the middle on changed by the function.
std::string Changed(std::string bytes, std::size_t n, char (*change)(char)) {
  const std::size_t from = bytes.size() / 2;
  for (std::size_t i = from; i < std::min(bytes.size(), from + n); ++i) bytes[i] = change(bytes[i]);
  return bytes;
}
char Flipped(char c) { return static_cast<char>(~c); }
char Zeroed(char) { return 0; }
// Bytes of the same length that hold nothing of the file (what a garbage file looks like).
std::string Garbage(std::size_t n) {
  std::string out(n, '\0');
  unsigned r = 12345;
  for (char& c : out) {
    r = r * 1103515245u + 12345u;
    c = static_cast<char>(r >> 16);
  }
  return out;
}

TEST_F(RestoreModuleCheck, AModuleThatDoesNotReadStaysOutAndTheInstalledOneIsKept) {
  const std::string folder = pgm + "APC/";
  const std::size_t text = Bytes("Text.Dat").size();
  const struct {
    const char* name;
    std::map<std::string, std::string> changed;
    bool onlyChanged;
    std::string why;  // what the user is told is wrong; empty: the restore goes ahead
  } cases[] = {
      {"a sound archive", {}, false, ""},
      {"a header cut short", {{"Version.Dat", Bytes("Version.Dat").substr(0, 40)}}, false,
       "Damaged Version.Ext File - APC/. Recompile Module."},
      {"verse text that does not decode", {{"Text.Dat", std::string(text, '\xff')}}, false,
       "APC/Text.Dat: verse Esdras 1:1 (verse 1) cannot be read"},
      {"64 bytes flipped in the middle of the verse text", {{"Text.Dat", Changed(Bytes("Text.Dat"), 64, Flipped)}},
       false, "APC/Text.Dat: verse Maccabees 1:2 (verse 52) cannot be read"},
      {"a block of the verse text zeroed", {{"Text.Dat", Changed(Bytes("Text.Dat"), 512, Zeroed)}}, false,
       "APC/Text.Dat: verse Maccabees 1:2 (verse 52) cannot be read"},
      {"a verse index cut short", {{"TextNdx.Dat", Bytes("TextNdx.Dat").substr(0, 10)}}, false,
       "Damaged Module File - APC/TextNdx.Dat. Recompile Module."},
      {"the verse index damaged in the middle", {{"TextNdx.Dat", Changed(Bytes("TextNdx.Dat"), 16, Flipped)}}, false,
       "Damaged Module File - APC/TextNdx.Dat. Recompile Module."},
      {"a word list of garbage", {{"Tokens.Dat", Garbage(Bytes("Tokens.Dat").size())}}, false,
       "Damaged Module File - APC/Tokens.Dat. Recompile Module."},
      {"verse lists of garbage", {{"Xref.Dat", Garbage(Bytes("Xref.Dat").size())}}, false,
       "APC/Xref.Dat: the verse list of \"Aax\" is damaged"},
      {"only the verse text, over the installed header", {{"Text.Dat", std::string(text, '\xff')}}, true,
       "APC/Text.Dat: verse Esdras 1:1 (verse 1) cannot be read"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(pgm);
    fs::create_directories(pgm);
    fs::copy(module_, folder, fs::copy_options::recursive);
    const Image installed = vrntest::FileTreeImage(pgm);
    const std::string archive = Archive(c.changed, c.onlyChanged);
    for (const bool install : {false, true}) {
      SCOPED_TRACE(install ? "install" : "restore");
      ev.errors.clear();
      const bool ok = install ? restore::FormInstall(source, "APC", folder, 1, ev) : Load(archive).ok;
      if (c.why.empty()) {
        EXPECT_TRUE(ok);
        EXPECT_TRUE(ev.errors.empty());
        EXPECT_EQ(vrntest::FileTreeImage(pgm), installed);
        continue;
      }
      EXPECT_FALSE(ok);
      ASSERT_EQ(ev.errors.size(), 1u);
      EXPECT_EQ(ev.errors[0], std::make_pair(57, archive + ", module APC: the module in it is damaged (" + c.why +
                                                     "); the APC installed is kept as it was"));
      EXPECT_EQ(vrntest::FileTreeImage(pgm), installed);
    }
  }
}

TEST_F(RestoreModuleCheck, AnArchiveThatNamesAFileTwiceIsDamaged) {
  const struct {
    const char* name;
    const char* first;
    const char* second;
    int noteType;
  } cases[] = {
      {"the same name", "Copyrite.Dat", "Copyrite.Dat", 5},
      {"the name in other letters", "Copyrite.Dat", "COPYRITE.DAT", 5},
      {"a numbered note file", "g00001", "g00001", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    vrntest::ScriptedArchiveEvents quiet;
    arc::TArchiveWriter w(quiet);
    ASSERT_TRUE(w.Init(source, "APC", "APC", arc::kFloppyVolume, false));
    ASSERT_TRUE(w.AddBytes(c.first, "the first copy", 0x5A216000u, 0, c.noteType, false));
    ASSERT_TRUE(w.AddBytes(c.second, "the second copy", 0x5A216000u, 0, c.noteType, false));
    ASSERT_TRUE(w.End());
    const Image before = vrntest::FileTreeImage(pgm);
    ev.errors.clear();
    EXPECT_FALSE(Load(w.volumes().front()).ok);
    ASSERT_EQ(ev.errors.size(), 1u);
    EXPECT_EQ(ev.errors[0], std::make_pair(57, w.volumes().front() + ": " + c.second + " is stored twice"));
    EXPECT_EQ(vrntest::FileTreeImage(pgm), before);
  }
}

}  // namespace
