// labels: unit tiling
// Font archives: "Fonts.Win" unpacked and installed on sandboxed program and user data
// folders, "Fonts.Reg" upkeep, the links of the user's font folder, and hostile archives.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>

#include "foundation/messages/errors.h"
#include "foundation/messages/msgs.h"
#include "foundation/messages/startuplog.h"
#include "foundation/vrntypes.h"
#include "foundation/files/winsys_files.h"
#include "foundation/system/winsys_system.h"
#include "platform/fontregistry.h"
#include "platform/inistore.h"
#include "setup/archives/restore.h"
#include "shell/desktops/fontarchive.h"
#include "shell/links/setuplinks.h"
#include "support/fontswinpacker.h"
#include "support/msgfixture.h"
#include "support/recorders.h"
#include "support/sandbox.h"
#include "support/ttfwriter.h"

namespace fs = std::filesystem;
using vrntest::FontsWinEntry;

namespace {

class RecordingFontDatabase final : public plat::FontDatabase {
 public:
  explicit RecordingFontDatabase(std::vector<std::string>* added) : added_(added) {}
  bool AddFontFile(const std::string& path) override {
    added_->push_back(path);
    return true;
  }

 private:
  std::vector<std::string>* added_;
};

// Every regular file and link under the sandbox with its bytes (links: "-> target").
std::map<std::string, std::string> Tree(const std::string& root) {
  std::map<std::string, std::string> files;
  for (const auto& e : fs::recursive_directory_iterator(root)) {
    if (e.is_symlink())
      files[e.path().string()] = "-> " + fs::read_symlink(e.path()).string();
    else if (e.is_regular_file())
      files[e.path().string()] = vrntest::Sandbox::Read(e.path().string());
  }
  return files;
}

std::string Padded(std::string bytes, std::size_t size) {
  bytes.resize(size, 'x');
  return bytes;
}

class FontArchiveTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(LoadMessages(vrntest::StagedMessageFile()), 0);
    program = box.Dir("program");
    user = box.Dir("user");
    plat::SetProgramFolder(program);
    gProgramPath = program;
    gUserDataPath = user;
    gIsAdministrator = true;
    gIsWinNT = true;
    gFontsAdded = 0;
    box.Write("Startup.Log", "");
    gStartupLogPath = box.root();
    gStartupLogList.clear();
    plat::SetFontDatabase(std::make_unique<RecordingFontDatabase>(&added));
    plat::ResetFontDatabaseFiles();
    plat::SetFontCacheTool("true");
  }
  void TearDown() override {
    plat::SetFontDatabase(nullptr);
    plat::ResetFontDatabaseFiles();
    plat::SetFontCacheTool("");
    plat::SetProgramFolder("");
    gStartupLogPath.clear();
    gStartupLogList.clear();
  }
  std::string Archive(const std::vector<FontsWinEntry>& entries) {
    return box.Write("source/Fonts.Win", vrntest::PackFontsWin(entries));
  }
  std::string FontReg() const { return vrntest::Sandbox::Read(program + "Fonts/Fonts.Reg"); }
  std::string Link(const std::string& name) const { return box.root() + "home/.local/share/fonts/vorlan-bible/" + name; }
  bool Logged(const std::string& line) const {
    return std::find(gStartupLogList.begin(), gStartupLogList.end(), line) != gStartupLogList.end();
  }
  std::string Log() const {
    std::string all;
    for (const std::string& l : gStartupLogList) all += l + "\n";
    return all;
  }
  std::string FontValue(const std::string& face) const {
    std::string v;
    plat::RegReadValue(plat::StoreRoot::Machine, GetFontRegistryKey(), face, v);
    return v;
  }

  vrntest::Sandbox box;
  vrntest::RecordingHooks hooks;
  std::string program, user;
  std::vector<std::string> added;
};

TEST(FontArchiveFields, StrFPasCutsAtZeroAndTrailingBlanks) {
  const struct {
    std::string field;
    std::size_t length;
    std::string text;
  } cases[] = {
      {std::string("VRNGrk.ttf\0\0", 12), 12, "VRNGrk.ttf"},
      {"Name.ttf    ", 12, "Name.ttf"},
      {"ABCDEFGHIJKLMNOP", 12, "ABCDEFGHIJKL"},  // no zero: the field's end
      {std::string(" a b \0zz", 8), 8, " a b"},
      {std::string("\0abc", 4), 4, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(StrFPas(c.field.data(), c.length), c.text) << c.field;
}

TEST(FontArchiveFields, HeaderCountsOfATenThousandByteEntry) {
  const std::string packed = vrntest::PackFontsWin({{"A.ttf", "A", std::string(10000, 'a')}, {"B.ttf", "B", "b"}});
  EXPECT_EQ(static_cast<unsigned char>(packed[92]), 2);
  EXPECT_EQ(static_cast<unsigned char>(packed[94]) | static_cast<unsigned char>(packed[95]) << 8, 1808);
  EXPECT_EQ(packed.substr(10096, 5), "B.ttf");
}

TEST_F(FontArchiveTest, InstallsFontsAndKeepsPlainFiles) {
  const std::string grk = Padded(vrntest::TrueTypeFontNamed("VRNGrk"), 10000);
  const std::string other = vrntest::TrueTypeFontNamed("Other");
  const std::string archive = Archive({{"VRNGrk.ttf", "VRN Greek (TrueType)", grk},
                                       {"Read.Me", "NoFont text", "plain text"},
                                       {"Other.ttf", "Other Font (TrueType)", other}});
  EXPECT_TRUE(FontLoad(archive)) << Log();

  const std::string fonts = program + "Fonts/";
  EXPECT_EQ(vrntest::Sandbox::Read(fonts + "VRNGrk.ttf"), grk);
  EXPECT_EQ(vrntest::Sandbox::Read(fonts + "Other.ttf"), other);
  EXPECT_EQ(FontReg(), "\"Other Font (TrueType)\" \"" + fonts + "Other.ttf\"\r\n\"VRN Greek (TrueType)\" \"" + fonts +
                           "VRNGrk.ttf\"\r\n");
  EXPECT_EQ(FontValue("VRN Greek (TrueType)"), fonts + "VRNGrk.ttf");
  EXPECT_EQ(fs::read_symlink(Link("VRNGrk.ttf")).string(), fonts + "VRNGrk.ttf");
  EXPECT_EQ(fs::read_symlink(Link("Other.ttf")).string(), fonts + "Other.ttf");
  // Installed fonts leave the user data folder; the plain file stays there, unlisted.
  EXPECT_FALSE(fs::exists(user + "VRNGrk.ttf"));
  EXPECT_FALSE(fs::exists(user + "Other.ttf"));
  EXPECT_EQ(vrntest::Sandbox::Read(user + "Read.Me"), "plain text");
  EXPECT_FALSE(fs::exists(fonts + "Read.Me"));
  EXPECT_EQ(gFontsAdded, 1);
  EXPECT_EQ(added, (std::vector<std::string>{fonts + "Other.ttf", fonts + "VRNGrk.ttf"}));
  EXPECT_TRUE(Logged("  Font: VRNGrk.ttf - Installing")) << Log();
  EXPECT_TRUE(Logged("  Font: VRNGrk.ttf - Copied to " + fonts + "VRNGrk.ttf")) << Log();
  EXPECT_TRUE(hooks.messages.shown.empty());

  // A second run finds everything in place and keeps one line per font.
  gStartupLogList.clear();
  gFontsAdded = 0;
  EXPECT_TRUE(FontLoad(archive));
  EXPECT_TRUE(Logged("  Font: VRNGrk.ttf - Already present in " + fonts + "VRNGrk.ttf")) << Log();
  const std::string list = FontReg();
  EXPECT_EQ(std::count(list.begin(), list.end(), '\n'), 2);
  EXPECT_EQ(gFontsAdded, 0);
}

TEST_F(FontArchiveTest, TheRestoreInstallsFontsThroughTheShellOnceLinked) {
  const std::string archive = Archive({{"Other.ttf", "Other Font (TrueType)", vrntest::TrueTypeFontNamed("Other")}});
  EXPECT_FALSE(restore::services().FontLoad(archive)) << "the setup's own default installs nothing";
  InstallSetupLinks();
  EXPECT_TRUE(restore::services().FontLoad(archive)) << Log();
  EXPECT_NE(FontReg().find("\"Other Font (TrueType)\""), std::string::npos);
  restore::SetRestoreServices(nullptr);
}

TEST_F(FontArchiveTest, LooseFontsBesideTheArchiveAreNamedFromTheirNameTable) {
  const std::string dejavu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  ASSERT_TRUE(fs::exists(dejavu)) << "fonts-dejavu-core is needed";
  fs::copy_file(dejavu, box.Dir("source") + "DejaVuSans.ttf");
  box.Write("source/Made.ttf", vrntest::TrueTypeFontNamed("Made Twenty Chars Ok"));
  const std::string archive = Archive({});
  EXPECT_TRUE(FontLoad(archive)) << Log();
  const std::string fonts = program + "Fonts/";
  EXPECT_EQ(FontReg(), "\"DejaVu Sans (TrueType)\" \"" + fonts + "DejaVuSans.ttf\"\r\n\"Made Twenty Chars Ok (TrueType)\" \"" +
                           fonts + "Made.ttf\"\r\n");
  EXPECT_TRUE(FileCompare(dejavu, fonts + "DejaVuSans.ttf", false));
}

// Fault rows: an archive that cannot be opened is not installed (the caller keeps it), and a
// plain refusal for anyone but the program administrator.
TEST_F(FontArchiveTest, NothingInstalledGivesFalse) {
  EXPECT_FALSE(FontLoad(box.root() + "source/Fonts.Win"));
  fs::remove_all(program + "Fonts");
  gIsAdministrator = false;
  const std::string archive = Archive({{"A.ttf", "A (TrueType)", "font"}});
  EXPECT_FALSE(FontLoad(archive));
  EXPECT_FALSE(fs::exists(program + "Fonts"));
  EXPECT_FALSE(fs::exists(user + "A.ttf"));
}

TEST_F(FontArchiveTest, HostileArchivesStayInsideTheirFolders) {
  box.Write("user/User.Ini", "[Registry]\r\nkept=1\r\n");
  box.Write("user/Setup.Del", "kept\r\n");
  const std::string good = vrntest::TrueTypeFontNamed("Good");
  const struct {
    const char* what;
    std::vector<FontsWinEntry> entries;
    std::string raised;  // "" when FontLoad answers false
    bool cut = false;    // the archive loses its last byte
  } cases[] = {
      {"dot dot", {{"..", "x (TrueType)", "evil"}, {"Good.ttf", "Good (TrueType)", good}}, ""},
      {"slash", {{"../evil.ttf", "x (TrueType)", "evil"}}, ""},
      {"absolute", {{"/tmp/e.ttf", "x (TrueType)", "evil"}}, ""},
      {"backslash", {{"..\\e.ttf", "x (TrueType)", "evil"}}, ""},
      {"drive", {{"c:e.ttf", "nofont", "evil"}}, ""},
      {"hidden", {{".profile", "nofont", "evil"}}, ""},
      {"user ini", {{"USER.INI", "nofont", "evil"}}, ""},
      {"setup del", {{"Setup.Del", "nofont", "evil"}}, ""},
      {"control", {{"a\tb.ttf", "x (TrueType)", "evil"}}, ""},
      {"quoted face", {{"Q.ttf", "Q\" \"/etc/passwd", "evil"}}, ""},
      {"section face", {{"S.ttf", "[Fonts]", "evil"}}, ""},
      {"equals face", {{"E.ttf", "a=b", "evil"}}, ""},
      {"negative blocks", {{"N.ttf", "N (TrueType)", "", -1, 0}}, "Fonts:FontLoad1 - Damaged Font Archive: "},
      {"negative remainder", {{"N.ttf", "N (TrueType)", "", 0, -5}}, "Fonts:FontLoad1 - Damaged Font Archive: "},
      {"oversized blocks", {{"O.ttf", "O (TrueType)", "short", 30000, 0}}, "Fonts:FontLoad1 - Damaged Font Archive: "},
      {"oversized remainder", {{"O.ttf", "O (TrueType)", "short", 0, 4000}}, "Fonts:FontLoad2 - Damaged Font Archive: "},
      {"refused and oversized", {{"..", "x", "short", 100, 0}}, "Fonts:FontLoad1 - Damaged Font Archive: "},
      {"cut header", {{"Good.ttf", "Good (TrueType)", good}, {"Next.ttf", "Next (TrueType)", ""}},
       "Fonts:FontLoad1 - Damaged Font Archive: ", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(program + "Fonts");
    std::string bytes = vrntest::PackFontsWin(c.entries);
    if (c.cut) bytes.pop_back();
    const std::string archive = box.Write("source/Fonts.Win", bytes);
    const auto before = Tree(box.root());
    std::string raised;
    bool result = true;
    try {
      result = FontLoad(archive);
    } catch (const VrnError& e) {
      raised = e.what();
    }
    if (c.raised.empty()) {
      EXPECT_FALSE(result);
      EXPECT_EQ(raised, "");
    } else {
      EXPECT_EQ(raised, c.raised + archive);
    }
    // Only the user data folder, the program's font folder, the font links and the registry
    // store may change; the kept files never do.
    const auto after = Tree(box.root());
    for (const auto& [path, bytes2] : after) {
      const bool allowed = path.rfind(user, 0) == 0 || path.rfind(program + "Fonts/", 0) == 0 ||
                           path.rfind(box.root() + "home/.local/share/fonts/vorlan-bible/", 0) == 0 ||
                           path == program + "Registry.ini" || path == box.root() + "Startup.Log";
      if (!allowed) EXPECT_EQ(before.count(path) ? before.at(path) : "<new>", bytes2) << path;
    }
    EXPECT_EQ(vrntest::Sandbox::Read(user + "User.Ini"), "[Registry]\r\nkept=1\r\n");
    EXPECT_EQ(vrntest::Sandbox::Read(user + "Setup.Del"), "kept\r\n");
    for (const char* partial : {"N.ttf", "O.ttf", "Next.ttf", "evil"}) EXPECT_FALSE(fs::exists(user + partial)) << partial;
    EXPECT_EQ(FontReg().find("evil"), std::string::npos);
  }
  EXPECT_TRUE(Logged("  Font: Archive entry refused: \"..\" \"x (TrueType)\" in " + box.root() + "source/Fonts.Win")) << Log();
}

TEST_F(FontArchiveTest, FontThatCannotBeCopiedShowsMessage67) {
  fs::create_directories(program + "Fonts/Bad.ttf");  // a folder where the copy must go
  const std::string archive = Archive({{"Bad.ttf", "Bad (TrueType)", "font bytes"}});
  EXPECT_FALSE(FontLoad(archive));
  ASSERT_EQ(hooks.messages.shown.size(), 1u);
  EXPECT_NE(hooks.messages.shown[0].text.find("Bad.ttf"), std::string::npos) << hooks.messages.shown[0].text;
  EXPECT_NE(hooks.messages.shown[0].caption.find("[ErrorFontInstallFailure]"), std::string::npos);
  const std::string fonts = program + "Fonts/";
  EXPECT_TRUE(std::any_of(gStartupLogList.begin(), gStartupLogList.end(), [&](const std::string& l) {
    return l.rfind("  Font: Bad.ttf - Unable to copy to " + fonts + "Bad.ttf from " + user + "Bad.ttf Err:", 0) == 0;
  })) << Log();
  // A font that did not install stays in the user data folder, except the two module fonts.
  EXPECT_TRUE(fs::exists(user + "Bad.ttf"));
}

TEST_F(FontArchiveTest, FontsCleanupRepairsTheList) {
  const std::string fonts = box.Dir("program/Fonts");
  box.Write("program/Fonts/A.ttf", "a");
  box.Write("program/Fonts/B.ttf", "b");
  box.Write("program/Fonts/Stray.ttf", "stray");
  box.Write("program/Fonts/Fonts.Reg", "\"B Face\" \"" + fonts + "B.ttf\"\r\n\"Gone\" \"" + fonts +
                                           "Gone.ttf\"\r\n\"A Face\" \"" + fonts + "A.ttf\"\r\n\"a face\" \"" + fonts +
                                           "a.ttf\"\r\n");
  EXPECT_TRUE(FontsCleanup());
  EXPECT_EQ(FontReg(), "\"A Face\" \"" + fonts + "A.ttf\"\r\n\"B Face\" \"" + fonts + "B.ttf\"\r\n");
  EXPECT_FALSE(fs::exists(fonts + "Stray.ttf"));
  EXPECT_TRUE(Logged("  Font: Registry line deleted, file does not exist: \"Gone\" \"" + fonts + "Gone.ttf\"")) << Log();
  EXPECT_TRUE(Logged("  Font: Registry duplicate line deleted \"a face\" \"" + fonts + "a.ttf\"")) << Log();
  EXPECT_TRUE(Logged("  Font: Deleted " + fonts + "Stray.ttf")) << Log();
  EXPECT_EQ(added, (std::vector<std::string>{fonts + "A.ttf", fonts + "B.ttf"}));

  // The next start finds nothing to change.
  gStartupLogList.clear();
  EXPECT_FALSE(FontsCleanup());
  EXPECT_TRUE(gStartupLogList.empty()) << Log();
}

TEST_F(FontArchiveTest, OldCopiesOutsideTheProgramFolderAreNeverDeleted) {
  const std::string system = WindowsSystemDirectory();
  box.Write("home/.config/vorlan-bible/system/Old.ttf", "someone else's");
  ASSERT_TRUE(fs::exists(system + "Old.ttf"));
  EXPECT_FALSE(FontCleanup("Old.ttf"));
  EXPECT_TRUE(fs::exists(system + "Old.ttf"));
  EXPECT_TRUE(Logged("  Font: Not deleted " + system + "Old.*")) << Log();
  // The "metrp" family is renewed in the program's own folder only.
  box.Write("program/Fonts/metrp1.ttf", "old");
  box.Write("program/Fonts/metrp2.TTF", "old");
  box.Write("program/Fonts/other.ttf", "kept");
  FontCleanup("METRP3.TTF");
  EXPECT_FALSE(fs::exists(program + "Fonts/metrp1.ttf"));
  EXPECT_FALSE(fs::exists(program + "Fonts/metrp2.TTF"));
  EXPECT_TRUE(fs::exists(program + "Fonts/other.ttf"));
}

TEST_F(FontArchiveTest, LinksReplaceOnlyOurOwnLinks) {
  const std::string target = box.Write("program/Fonts/F.ttf", "font");
  const std::string folder = box.Dir("home/.local/share/fonts/vorlan-bible");
  fs::create_symlink("/nowhere/F.ttf", folder + "F.ttf");
  EXPECT_TRUE(plat::LinkFontFile(target));
  EXPECT_EQ(fs::read_symlink(folder + "F.ttf").string(), target);
  box.Write("home/.local/share/fonts/vorlan-bible/G.ttf", "user's own file");
  EXPECT_FALSE(plat::LinkFontFile(box.Write("program/Fonts/G.ttf", "font")));
  EXPECT_EQ(vrntest::Sandbox::Read(folder + "G.ttf"), "user's own file");
  EXPECT_FALSE(plat::UnlinkFontFile(program + "Fonts/G.ttf"));
  EXPECT_TRUE(fs::exists(folder + "G.ttf"));
  // Deleting the registry value removes its link.
  ASSERT_TRUE(AddFontToRegistry("F Face", target));
  EXPECT_TRUE(plat::DeleteFontValue(GetFontRegistryKey(), "F Face"));
  EXPECT_FALSE(fs::exists(fs::symlink_status(folder + "F.ttf")));
  EXPECT_EQ(FontValue("F Face"), "");
  // No temporary links are left behind.
  for (const auto& e : fs::directory_iterator(folder)) EXPECT_NE(e.path().filename().string()[0], '.');
}

TEST_F(FontArchiveTest, MissingFontCacheToolIsLogged) {
  plat::SetFontCacheTool("vrn-no-such-font-cache-tool");
  const std::string archive = Archive({{"A.ttf", "A (TrueType)", "font"}});
  EXPECT_TRUE(FontLoad(archive));
  EXPECT_TRUE(Logged("  Font: Font cache not updated: vrn-no-such-font-cache-tool not found")) << Log();
}

}  // namespace
