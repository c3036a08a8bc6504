// labels: unit setup
// Where an installation lives and how it knows its own files: the folders no setup writes and
// no uninstall removes, the places of both scopes, markers, the manifest and its entries, and
// the menu entries (golden text for a folder holding a blank and a double quote).
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "foundation/config/installplace.h"
#include "foundation/system/shelllnk.h"
#include "foundation/system/winsys_system.h"
#include "platform/fontregistry.h"
#include "support/sandbox.h"

namespace {

namespace fs = std::filesystem;
using vrntest::Sandbox;

class InstallPlaceTest : public ::testing::Test {
 protected:
  Sandbox box;
  std::string home = box.root() + "home";
};

TEST_F(InstallPlaceTest, RefusedFolders) {
  struct Case {
    std::string path;
    bool refused;
  };
  const std::vector<Case> cases = {
      {"", true},
      {"relative/folder", true},
      {"/", true},
      {home, true},
      {home + "/", true},
      {box.root().substr(0, box.root().size() - 1), true},  // an ancestor of HOME
      {home + "/Documents", true},
      {home + "/.local/share", true},
      {home + "/.config", true},
      {home + "/Desktop", true},
      {"/etc", true},
      {"/etc/vorlan-bible", true},
      {"/usr", true},
      {"/usr/lib/vorlan-bible", true},
      {"/usr/local", true},
      {"/lib64/x", true},
      {"/var/lib/x", true},
      {"/tmp", true},
      {"/opt", true},
      {home + "/a/../b", true},  // not normalised
      {home + "//b", true},
      {"/usr/local/lib/vorlan-bible", false},
      {"/opt/vorlan-bible", false},
      {home + "/Documents/vorlan-bible", false},
      {home + "/.local/share/vorlan-bible/", false},
  };
  for (const Case& c : cases) EXPECT_EQ(setup::IsRefusedFolder(c.path), c.refused) << c.path;
}

TEST_F(InstallPlaceTest, PlacesOfBothScopes) {
  const std::string data = XdgDataHome();
  setup::TInstallPlace user = setup::PlaceOf(setup::TScope::User, "");
  EXPECT_EQ(user.programFolder, data + "vorlan-bible/");
  EXPECT_EQ(user.applications, data + "applications/");
  EXPECT_EQ(user.serviceFile, data + "dbus-1/services/org.vorlan.VorlanBible.service");
  EXPECT_EQ(setup::IconFile(user, 48), data + "icons/hicolor/48x48/apps/vorlan-bible.png");
  EXPECT_EQ(user.desktopCopy, home + "/Desktop/vorlan-bible.desktop");

  const std::string t = box.Dir("prefix");
  const setup::TInstallPlace system = setup::PlaceOf(setup::TScope::System, t + "lib/vorlan-bible/");
  EXPECT_EQ(system.prefix, t);
  EXPECT_EQ(system.applications, t + "share/applications/");
  EXPECT_EQ(system.serviceFile, t + "share/dbus-1/services/org.vorlan.VorlanBible.service");
  EXPECT_EQ(system.desktopCopy, "");  // no all-users desktop
  // A system program folder elsewhere puts the rest under the default prefix.
  EXPECT_EQ(setup::PlaceOf(setup::TScope::System, t + "elsewhere/").share, "/usr/local/share/");

  // A test chooses its scope only inside its sandbox.
  setenv("VRN_TEST_SYSTEM_PREFIX", t.c_str(), 1);
  setenv("VRN_TEST_SANDBOX", box.root().c_str(), 1);
  EXPECT_EQ(setup::ThisRunsPlace().programFolder, t + "lib/vorlan-bible/");
  setenv("VRN_TEST_SYSTEM_PREFIX", "/opt/elsewhere", 1);  // outside the sandbox: not taken
  EXPECT_NE(setup::ThisRunsPlace().programFolder, "/opt/elsewhere/lib/vorlan-bible/");
  setenv("VRN_TEST_SCOPE", "user", 1);
  EXPECT_EQ(setup::ThisRunsPlace().scope, setup::TScope::User);
  unsetenv("VRN_TEST_SCOPE");
  unsetenv("VRN_TEST_SYSTEM_PREFIX");
  unsetenv("VRN_TEST_SANDBOX");
}

TEST_F(InstallPlaceTest, MarkersAndTheManifest) {
  const std::string hd = box.Dir("hd");
  EXPECT_FALSE(setup::IsMarkedOurs(hd));
  ASSERT_TRUE(setup::WriteMarker(hd, setup::kRoleProgram, "0123456789abcdef"));
  EXPECT_EQ(Sandbox::Read(hd + ".vorlan-bible-folder"), "VorlanBible program 0123456789abcdef\r\n");
  EXPECT_TRUE(setup::IsMarkedOurs(hd, "0123456789abcdef"));
  EXPECT_FALSE(setup::IsMarkedOurs(hd, "another"));
  box.Write("foreign/.vorlan-bible-folder", "SomethingElse program 1\r\n");
  EXPECT_FALSE(setup::IsMarkedOurs(box.root() + "foreign"));
  EXPECT_EQ(setup::NewInstallId().size(), 16u);
  EXPECT_NE(setup::NewInstallId(), setup::NewInstallId());

  setup::TManifest m;
  m.id = "0123456789abcdef";
  m.scope = setup::TScope::System;
  m.source = "/media/cd/";
  for (const std::string& p : {hd + "Vrn", hd + "KJV/", hd + "KJV/Text.Dat", std::string("/x/applications/vorlan-bible.desktop"), hd + "Vrn"})
    m.Add(setup::ManifestEntry(hd, p));
  ASSERT_TRUE(m.Save(hd));
  EXPECT_EQ(Sandbox::Read(hd + ".vorlan-bible-manifest"),
            "VorlanBible-Manifest 1 0123456789abcdef system\r\nSource /media/cd/\r\nVrn\r\nKJV/\r\nKJV/Text.Dat\r\n"
            "/x/applications/vorlan-bible.desktop\r\n");
  setup::TManifest back;
  ASSERT_TRUE(back.Load(hd));
  EXPECT_EQ(back.entries, m.entries);
  EXPECT_EQ(back.scope, setup::TScope::System);
  // Only the manifest's own install source adds to it.
  EXPECT_FALSE(setup::AppendToManifest(hd, "/elsewhere/", {hd + "NIV/"}));
  EXPECT_TRUE(setup::AppendToManifest(hd, "/media/cd", {hd + "NIV/"}));
  ASSERT_TRUE(back.Load(hd));
  EXPECT_EQ(back.entries.back(), "NIV/");
  // A relative entry never leaves the program folder.
  EXPECT_EQ(setup::ManifestEntryPath(hd, "KJV/Text.Dat"), hd + "KJV/Text.Dat");
  EXPECT_EQ(setup::ManifestEntryPath(hd, "../outside"), "");
  EXPECT_EQ(setup::ManifestEntryPath(hd, "KJV/../../outside"), "");
  box.Write("hd/.vorlan-bible-manifest", "VorlanBible-Manifest 2 x user\r\nSource /\r\n");
  EXPECT_FALSE(back.Load(hd));
}

TEST_F(InstallPlaceTest, OutsideEntriesOfTheAcceptedKindsOnly) {
  const setup::TInstallPlace p = setup::PlaceOf(setup::TScope::User, "");
  for (const std::string& ok : {p.applications + "vorlan-bible.desktop", p.applications + "vorlan-bible-manual.desktop",
                                setup::IconFile(p, 256), p.serviceFile, p.desktopCopy,
                                plat::FontLinkFolder() + "VrnGrk.ttf"})
    EXPECT_TRUE(setup::IsAcceptedOutsideEntry(p, ok)) << ok;
  for (const std::string& no : {p.applications + "other.desktop", home + "/.bashrc", p.applications,
                                p.applications + "../applications/vorlan-bible.desktop", std::string("relative"),
                                plat::FontLinkFolder() + "sub/x.ttf"})
    EXPECT_FALSE(setup::IsAcceptedOutsideEntry(p, no)) << no;
}

TEST_F(InstallPlaceTest, MenuEntryGoldenText) {
  const std::string folder = box.Dir("My \"Bible\" dir");
  EXPECT_EQ(setup::DesktopEntryText(folder + "Vrn", "Vorlan Bible", "0123456789abcdef"),
            "[Desktop Entry]\nType=Application\nName=Vorlan Bible\nExec=\"" + box.root() +
                "My \\\\\"Bible\\\\\" dir/Vrn\"\nIcon=vorlan-bible\nTerminal=false\nStartupWMClass=VorlanBible\n"
                "Categories=Education;Spirituality;\nX-Vorlan-Bible-Install=0123456789abcdef\n");
  struct Case {
    std::string argument, exec;
  };
  for (const Case& c : {Case{"/opt/vb/Vrn", "/opt/vb/Vrn"}, Case{"/opt/v b/Vrn", "\"/opt/v b/Vrn\""},
                        Case{"/opt/100%/Vrn", "/opt/100%%/Vrn"}, Case{"/opt/a$b/Vrn", "\"/opt/a\\\\$b/Vrn\""},
                        Case{"/opt/a\\b", "\"/opt/a\\\\\\\\b\""}, Case{"/opt/it's", "\"/opt/it's\""}})
    EXPECT_EQ(setup::DesktopExecArgument(c.argument), c.exec) << c.argument;
  // A program whose path holds "%" is started by the shell, which gets the expanded path.
  EXPECT_EQ(setup::DesktopExecProgram("/opt/100%/Vrn"), "sh -c \"exec \\\\\"\\\\$0\\\\\"\" /opt/100%%/Vrn");
  EXPECT_EQ(setup::DesktopExecProgram("/opt/vb/Vrn"), "/opt/vb/Vrn");
  // A manual is opened with the desktop's document viewer, which names no class.
  const std::string manual = setup::DesktopEntryText("/opt/vb/ManEng.PDF", "Vorlan Bible Manual", "x");
  EXPECT_NE(manual.find("Exec=xdg-open /opt/vb/ManEng.PDF\n"), std::string::npos);
  EXPECT_EQ(manual.find("StartupWMClass"), std::string::npos);
}

TEST_F(InstallPlaceTest, LinksReplaceOnlyOurOwnEntries) {
  const std::string apps = box.Dir("apps");
  ASSERT_TRUE(setup::CreateLink("/opt/vb/Vrn", apps + "vorlan-bible.desktop", "Vorlan Bible", "aaaa", 0755));
  struct stat st {};
  ASSERT_EQ(::stat((apps + "vorlan-bible.desktop").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0755u);
  EXPECT_EQ(setup::DesktopEntryInstallId(apps + "vorlan-bible.desktop"), "aaaa");
  // Another setup's entry is ours to replace; somebody else's file is not.
  EXPECT_TRUE(setup::CreateLink("/opt/vb/Vrn", apps + "vorlan-bible.desktop", "Vorlan Bible", "bbbb"));
  EXPECT_EQ(setup::DesktopEntryInstallId(apps + "vorlan-bible.desktop"), "bbbb");
  box.Write("apps/vorlan-bible-manual.desktop", "[Desktop Entry]\nName=Hand made\n");
  EXPECT_FALSE(setup::CreateLink("/opt/vb/ManEng.PDF", apps + "vorlan-bible-manual.desktop", "Manual", "bbbb"));
  EXPECT_EQ(Sandbox::Read(apps + "vorlan-bible-manual.desktop"), "[Desktop Entry]\nName=Hand made\n");
  EXPECT_FALSE(setup::CreateLink("/opt/vb/Vrn\nExec=evil", apps + "x.desktop", "Vorlan Bible", "bbbb"));
  EXPECT_FALSE(fs::exists(apps + "x.desktop"));
}

}  // namespace
