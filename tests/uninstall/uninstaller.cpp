// labels: unit setup
// The uninstaller in its safe form: the folders it refuses, Cancel and the dry run changing
// nothing, OK with No and No removing exactly the manifest's entries and keeping what the setup
// did not make, Yes for the user data folder, the program's fonts only, and a failing trash
// with its three texts.
#include "uninstall_support.h"

namespace {

namespace fs = std::filesystem;
using vrndeltest::VrnDelFixture;

class UninstallerTest : public VrnDelFixture {};

TEST_F(UninstallerTest, RefusedFoldersChangeNothing) {
  Install();
  const std::string home = box.root() + "home";
  struct Case {
    std::string program, userData;
  };
  box.Write("foreign/.vorlan-bible-folder", "VorlanBible userdata ffffffffffffffff\r\n");
  box.Write("foreign/.vorlan-bible-manifest", "VorlanBible-Manifest 1 ffffffffffffffff user\r\nSource /\r\nVrn\r\n");
  box.Write("plain/Vrn", "x");
  const std::vector<std::string> before = Files();
  for (const Case& c : {Case{"", ud}, Case{"relative/", ud}, Case{"/", ud}, Case{home + "/", ud},
                        Case{home + "/Documents/", ud}, Case{"/etc/", ud}, Case{box.root() + "plain/", ud},
                        Case{box.root() + "foreign/", ud}, Case{hd, "/"}, Case{hd, home + "/"},
                        Case{hd, box.root() + "plain/"}}) {
    SCOPED_TRACE(c.program + " " + c.userData);
    services.shown.clear();
    vrndel::TUninstallArgs a = Args();
    a.userData = c.userData;
    EXPECT_EQ(vrndel::RunUninstaller(c.program, a, false), 1);
    ASSERT_EQ(services.shown.size(), 1u);
    EXPECT_FALSE(services.shown[0].question);
    EXPECT_TRUE(services.trashed.empty());
  }
  // A marker with another id than the manifest's.
  setup::WriteMarker(hd, setup::kRoleProgram, "0000000000000000");
  EXPECT_EQ(vrndel::RunUninstaller(hd, Args(), false), 1);
  setup::WriteMarker(hd, setup::kRoleProgram, id);
  EXPECT_EQ(Files(), before);
}

TEST_F(UninstallerTest, CancelAndTheDryRunChangeNothing) {
  Install();
  Fonts();
  const std::vector<std::string> before = Files();
  services.answers = {false};
  EXPECT_EQ(vrndel::RunUninstaller(hd, Args(), false), 0);
  EXPECT_EQ(Files(), before);
  ASSERT_EQ(services.shown.size(), 1u);
  EXPECT_EQ(services.shown[0].caption, "Uninstall");
  std::string plan;
  EXPECT_EQ(vrndel::RunUninstaller(hd, Args(), true, &plan), 0);
  EXPECT_EQ(services.shown.size(), 1u);  // no box
  EXPECT_EQ(Files(), before);
  const std::string user = plat::RegistryFile(plat::StoreRoot::User), machine = hd + "Registry.ini";
  EXPECT_EQ(plan, place.serviceFile + "\tremove\n" + setup::IconFile(place, 48) + "\tremove\n" + place.applications +
                      "vorlan-bible.desktop\tremove\n" + hd + "Registry.ini\tremove\n" + hd + "KJV/Text.Dat\tremove\n" + hd +
                      "KJV/\tremove\n" + hd + "Messages.ENG\tremove\n" + hd + "VrnDel\tremove\n" + hd + "Vrn\tremove\n" +
                      hd + "mine.txt\tkeep\n" + machine + GetFontRegistryKey() + "\\VRNGrk (TrueType)\tremove\n" + hd +
                      "Fonts/VrnGrk.ttf\tremove\n" + box.root() + "elsewhere/System.ttf\tignore\n" + user + RegistryVRNPath +
                      "\tremove\n" + machine + RegistryVRNPath + "\tremove\n" + ud + "\task\n" + sd + "\task\n");
  // The question shows the same plan.
  EXPECT_EQ(services.shown[0].details, plan);
}

TEST_F(UninstallerTest, OkNoNoRemovesExactlyTheSetupsEntries) {
  Install();
  const std::vector<std::string> before = Files();
  EXPECT_EQ(vrndel::RunUninstaller(hd, Args(), false), 0);
  std::vector<std::string> expected;
  for (const std::string& f : before)
    if (f.rfind(Rel(hd), 0) != 0 && f != Rel(place.applications + setup::kProgramEntry) &&
        f != Rel(setup::IconFile(place, 48)) && f != Rel(place.serviceFile))
      expected.push_back(f);
  expected.push_back(Rel(hd + "mine.txt"));
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(Files(), expected);
  // The uninstall entry is gone from the user's store, whose other keys stay.
  EXPECT_FALSE(plat::RegKeyExists(plat::StoreRoot::User, RegistryVRNPath));
  EXPECT_TRUE(plat::RegKeyExists(plat::StoreRoot::User, "Software\\Other"));
  EXPECT_EQ(services.waited, (std::vector<std::vector<std::string>>{{hd + "Vrn", "/unregserver"}}));
  // OK, then the shared and the user data folder asked on their own, with their file counts.
  const std::vector<std::string> texts = services.Texts();
  ASSERT_EQ(texts.size(), 4u);
  EXPECT_EQ(texts[1], "Move the shared folder <" + sd + "> with its 2 files to the trash?");
  EXPECT_EQ(texts[2], "Move the user data folder (your notes, desktops and settings) <" + ud + "> with its 2 files to the trash?");
  EXPECT_EQ(texts[3], "Files not installed by the setup were kept in " + hd + ".");
}

TEST_F(UninstallerTest, YesForTheUserDataFolderTrashesIt) {
  Install();
  fs::remove(hd + "mine.txt");
  services.answers = {true, false, true};  // OK, No for the shared folder, Yes for the user's
  EXPECT_EQ(vrndel::RunUninstaller(hd, Args(), false), 0);
  EXPECT_FALSE(fs::exists(ud));
  EXPECT_TRUE(fs::exists(sd + "shared"));
  EXPECT_FALSE(fs::exists(hd));
  EXPECT_EQ(services.Texts().back(), "Program uninstall completed.");
  EXPECT_NE(std::find(services.trashed.begin(), services.trashed.end(), ud.substr(0, ud.size() - 1)), services.trashed.end());
}

TEST_F(UninstallerTest, FontsGoOnlyFromTheProgramsFontFolder) {
  Install();
  Fonts();
  EXPECT_EQ(vrndel::RunUninstaller(hd, Args(), false), 0);
  EXPECT_FALSE(fs::exists(hd + "Fonts"));
  EXPECT_EQ(vrntest::Sandbox::Read(box.root() + "elsewhere/System.ttf"), "not ours");
}

TEST_F(UninstallerTest, AFailingTrashKeepsTheFontLineAndTheEntry) {
  Install();
  Fonts();
  services.refuse = {hd + "Fonts/VrnGrk.ttf"};
  EXPECT_EQ(vrndel::RunUninstaller(hd, Args(), false), 1);
  const std::vector<std::string> texts = services.Texts();
  const std::vector<std::string> errors = {"Font not deleted: VRNGrk (TrueType)", "Some fonts not deleted.",
                                           "Program Partially Deleted. Reboot computer and try to remove program again."};
  std::vector<std::string> boxes;
  for (const auto& s : services.shown)
    if (!s.question) boxes.push_back(s.text);
  EXPECT_EQ(boxes, errors);
  EXPECT_EQ(vrntest::Sandbox::Read(hd + "Fonts/Fonts.Reg"), "\"VRNGrk (TrueType)\" \"" + hd + "Fonts/VrnGrk.ttf\"\r\n");
  EXPECT_TRUE(plat::RegKeyExists(plat::StoreRoot::User, RegistryVRNPath));
  EXPECT_TRUE(setup::IsMarkedOurs(hd, id));  // it can be uninstalled again
}

TEST_F(UninstallerTest, TheArgumentsComeFromTheUninstallEntry) {
  vrndel::TUninstallArgs a;
  EXPECT_FALSE(vrndel::ArgsFromUninstallEntry(a));
  Install();
  ASSERT_TRUE(vrndel::ArgsFromUninstallEntry(a));
  EXPECT_EQ(a.key, "Vorlan Bible");
  EXPECT_EQ(a.displayName, "Vorlan Bible");
  EXPECT_EQ(a.userData, ud);
  EXPECT_EQ(a.shared, sd);
}

}  // namespace
