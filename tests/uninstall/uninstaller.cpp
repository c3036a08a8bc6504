// labels: unit setup
// The uninstaller in its safe form: the folders it refuses, Cancel and the dry run changing
// nothing, OK with No and No removing exactly the manifest's entries and keeping what the setup
// did not make, Yes for the user data folder, the program's fonts only, and a failing trash
// with its three texts; a link on the way to an entry (the user data folder and the dbus-1
// folder among them), with the dry run's plan and what is removed agreeing line by line, a user
// data or shared folder that is gone, and a manifest that does not parse whole.
#include <functional>
#include <sstream>

#include "uninstall_support.h"

namespace {

namespace fs = std::filesystem;
using vrndeltest::VrnDelFixture;

class UninstallerTest : public VrnDelFixture {
 protected:
  // The sandbox as a fresh one: its folders only.
  void Empty() {
    for (const auto& e : fs::directory_iterator(box.root())) fs::remove_all(e.path());
    for (const char* d : {"home/.config", "home/.local/share", "home/.cache", "home/Documents"}) box.Dir(d);
    fs::permissions(box.Dir("run"), fs::perms::owner_all);
    services = vrndeltest::FakeServices();
  }
  // Adds entries to the installation's manifest.
  void List(const std::vector<std::string>& paths) {
    setup::TManifest m;
    ASSERT_TRUE(m.Load(hd));
    for (const std::string& p : paths) m.Add(setup::ManifestEntry(hd, p));
    ASSERT_TRUE(m.Save(hd));
  }
  // Makes `folder` a link to a folder elsewhere that holds what it held.
  void Relink(const std::string& folder, const std::string& elsewhere) {
    fs::create_directories(fs::path(elsewhere).parent_path());
    fs::rename(NoSlash(folder), elsewhere);
    fs::create_directory_symlink(elsewhere, NoSlash(folder));
  }
  static std::string NoSlash(const std::string& f) { return f.back() == '/' ? f.substr(0, f.size() - 1) : f; }
};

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

// A folder that is a link on the way to a listed entry would lead the removal out of the
// installation: what it leads to stays, and the plan and the closing box list the entry as
// kept; the rest of the installation goes. A link above the installation's own folders (the
// program folder's parent) is the user's layout, and the installation goes as without it.
TEST_F(UninstallerTest, FaultALinkOnTheWayKeepsWhatItLeadsTo) {
  struct Case {
    std::string name;
    std::function<std::string()> arrange;  // makes the link; answers the entry kept
    std::vector<std::string> stays;        // what the link leads to, with its bytes
  };
  const std::vector<Case> cases = {
      {"the font folder",
       [&] {
         box.Write("other/Theirs.ttf", "their font");
         box.Write("other/Fonts.Reg", "\"Theirs (TrueType)\" \"" + hd + "Fonts/Theirs.ttf\"\r\n");
         fs::create_directory_symlink(box.root() + "other", hd + "Fonts");
         return hd + "Fonts";
       },
       {"other/Theirs.ttf", "other/Fonts.Reg"}},
      {"the font link folder",
       [&] {
         const std::string links = plat::FontLinkFolder();
         fs::create_directories(box.root() + "other/links");
         fs::create_symlink(hd + "Fonts/Theirs.ttf", box.root() + "other/links/Theirs.ttf");
         fs::create_directories(fs::path(NoSlash(links)).parent_path());
         fs::create_directory_symlink(box.root() + "other/links", NoSlash(links));
         List({links + "Theirs.ttf"});
         return links + "Theirs.ttf";
       },
       {"other/links/Theirs.ttf"}},
      {"an icon size folder",
       [&] {
         Relink(place.icons + "48x48/", box.root() + "other/48x48");
         return setup::IconFile(place, 48);
       },
       {"other/48x48/apps/vorlan-bible.png"}},
      {"the menu folder",
       [&] {
         Relink(place.applications, box.root() + "other/applications");
         return place.applications + setup::kProgramEntry;
       },
       {"other/applications/vorlan-bible.desktop"}},
      {"the service folder",
       [&] {
         Relink(place.share + "dbus-1/services/", box.root() + "other/services");
         return place.serviceFile;
       },
       {"other/services/org.vorlan.VorlanBible.service"}},
      {"the dbus-1 folder",
       [&] {
         Relink(place.share + "dbus-1/", box.root() + "other/dbus-1");
         return place.serviceFile;
       },
       {"other/dbus-1/services/org.vorlan.VorlanBible.service"}},
      {"the user data folder",
       [&] {
         Relink(ud, box.root() + "other/userdata");
         return ud;
       },
       {"other/userdata/Notes/my notes", "other/userdata/.vorlan-bible-folder"}},
      {"a folder of the program folder",
       [&] {
         Relink(hd + "KJV/", box.root() + "other/KJV");
         return hd + "KJV/Text.Dat";
       },
       {"other/KJV/Text.Dat"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Empty();
    Install();
    const std::string kept = c.arrange();
    std::vector<std::pair<std::string, std::string>> bytes;
    for (const std::string& f : c.stays) bytes.emplace_back(f, vrntest::Sandbox::Read(box.root() + f));
    std::string plan;
    EXPECT_EQ(vrndel::RunUninstaller(hd, Args(), true, &plan), 0);
    EXPECT_NE(plan.find(kept + "\tkeep\n"), std::string::npos) << plan;
    EXPECT_EQ(plan.find(kept + "\tremove\n"), std::string::npos) << plan;
    services.answers = {true, false, false};
    EXPECT_EQ(vrndel::RunUninstaller(hd, Args(), false), 0);
    // The plan and what was done agree line by line: each file it removes is gone, each it
    // keeps is there (registry values, named with "\\", are not files).
    std::istringstream lines(plan);
    for (std::string line; std::getline(lines, line);) {
      const std::size_t tab = line.rfind('\t');
      const std::string path = line.substr(0, tab), action = line.substr(tab + 1);
      if (path.find('\\') != std::string::npos) continue;
      if (action == "remove") EXPECT_FALSE(fs::exists(fs::symlink_status(path))) << line;
      if (action == "keep") EXPECT_TRUE(fs::exists(fs::symlink_status(path))) << line;
    }
    for (const auto& [f, b] : bytes) {
      EXPECT_TRUE(fs::exists(fs::symlink_status(box.root() + f))) << f;
      EXPECT_EQ(vrntest::Sandbox::Read(box.root() + f), b) << f;
    }
    EXPECT_FALSE(fs::exists(hd + "Vrn"));  // the rest went
    const std::string closing = services.Texts().back();
    EXPECT_NE(closing.find("\n" + kept), std::string::npos) << closing;
  }
  // A link as the program folder's parent: everything goes as it would without it.
  Empty();
  const std::string share = XdgDataHome();
  fs::create_directories(box.root() + "realshare");
  fs::remove(NoSlash(share));
  fs::create_directory_symlink(box.root() + "realshare", NoSlash(share));
  Install();
  std::string plan;
  EXPECT_EQ(vrndel::RunUninstaller(hd, Args(), true, &plan), 0);
  EXPECT_EQ(plan.find("\tkeep\n"), plan.rfind("\tkeep\n")) << plan;  // one line kept: the user's file
  EXPECT_NE(plan.find(hd + "mine.txt\tkeep\n"), std::string::npos) << plan;
  EXPECT_NE(plan.find(hd + "KJV/Text.Dat\tremove\n"), std::string::npos) << plan;
  services.answers = {true, false, false};
  EXPECT_EQ(vrndel::RunUninstaller(hd, Args(), false), 0);
  std::vector<std::string> left;
  for (const auto& e : fs::recursive_directory_iterator(box.root() + "realshare"))
    if (e.is_regular_file() && e.path().string().find("/Trash/") == std::string::npos)
      left.push_back(e.path().string().substr(box.root().size()));
  EXPECT_EQ(left, (std::vector<std::string>{"realshare/vorlan-bible/mine.txt"}));
  EXPECT_EQ(services.Texts().back(), "Files not installed by the setup were kept in " + hd + ".");
}

// A user data or shared folder that is gone is no reason to keep the installation: it is
// skipped, with its line in the plan.
TEST_F(UninstallerTest, FaultAMissingUserDataOrSharedFolderIsSkipped) {
  Install();
  fs::remove(hd + "mine.txt");
  fs::remove_all(ud);
  fs::remove_all(sd);
  std::string plan;
  EXPECT_EQ(vrndel::RunUninstaller(hd, Args(), true, &plan), 0);
  EXPECT_NE(plan.find(ud + "\tmissing\n" + sd + "\tmissing\n"), std::string::npos) << plan;
  EXPECT_EQ(vrndel::RunUninstaller(hd, Args(), false), 0);
  EXPECT_FALSE(fs::exists(hd));
  EXPECT_EQ(services.Texts(), (std::vector<std::string>{services.shown[0].text, "Program uninstall completed."}));
  EXPECT_FALSE(plat::RegKeyExists(plat::StoreRoot::User, RegistryVRNPath));
}

// A manifest must parse whole, each line an entry of its place: one that does not (its scope
// word changed, an entry leaving the program folder or naming a file of another kind) is
// refused with a message, as a damaged marker is, and nothing is removed.
TEST_F(UninstallerTest, FaultAManifestThatDoesNotParseWholeIsRefused) {
  Install();
  const std::string file = hd + setup::kManifestName;
  const std::string good = vrntest::Sandbox::Read(file);
  const std::string header = "VorlanBible-Manifest 1 " + id + " user\r\n";
  ASSERT_EQ(good.compare(0, header.size(), header), 0) << good;
  const std::string rest = good.substr(header.size());
  for (const std::string& damaged :
       {"VorlanBible-Manifest 1 " + id + " system\r\n" + rest, "VorlanBible-Manifest 1 " + id + " usr\r\n" + rest,
        good + "../outside\r\n", good + box.root() + "home/.bashrc\r\n", std::string("\x7f\x01random bytes\r\n\r\n")}) {
    SCOPED_TRACE(damaged);
    box.Write(Rel(file), damaged);
    services.shown.clear();
    const std::vector<std::string> before = Files();
    EXPECT_EQ(vrndel::RunUninstaller(hd, Args(), false), 1);
    EXPECT_EQ(services.Texts(), (std::vector<std::string>{"The manifest <" + file + "> is damaged; nothing was removed."}));
    EXPECT_TRUE(services.trashed.empty());
    EXPECT_EQ(Files(), before);
  }
}

}  // namespace
