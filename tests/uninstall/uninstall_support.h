// What the tests of VrnDel share: scripted boxes and questions, a trash that can be told to
// fail for a path, a runner that records, and an installation made by hand the way the setup
// leaves one (program folder with marker and manifest, user data and shared folders with
// theirs, the uninstall entry, a menu entry, an icon, the service file and a font).
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "foundation/config/installplace.h"
#include "foundation/files/iolib.h"
#include "foundation/system/shelllnk.h"
#include "foundation/messages/startuplog.h"
#include "foundation/files/winsys_files.h"
#include "foundation/system/winsys_system.h"
#include "platform/fontregistry.h"
#include "platform/inistore.h"
#include "support/sandbox.h"
#include "uninstall/vrndel.h"

namespace vrndeltest {

namespace fs = std::filesystem;

class FakeServices final : public vrndel::TVrnDelServices {
 public:
  struct Shown {
    std::string text, caption, details;
    bool question;
  };
  std::vector<Shown> shown;
  std::deque<bool> answers;      // questions in turn; once used up, each question's default
  std::set<std::string> refuse;  // paths the trash refuses
  std::vector<std::string> trashed;
  std::vector<std::vector<std::string>> waited, started;

  void Box(const std::string& text, const std::string& caption, bool) override { shown.push_back({text, caption, "", false}); }
  bool Ask(const std::string& text, const std::string& caption, const std::string& details, bool,
           bool defaultPositive) override {
    shown.push_back({text, caption, details, true});
    if (answers.empty()) return defaultPositive;
    const bool a = answers.front();
    answers.pop_front();
    return a;
  }
  bool Trash(const std::string& path) override {
    if (refuse.count(path)) return false;
    trashed.push_back(path);
    return SendToRecycleBin(path);
  }
  int RunAndWait(const std::string& program, const std::vector<std::string>& args) override {
    std::vector<std::string> a = {program};
    a.insert(a.end(), args.begin(), args.end());
    waited.push_back(a);
    return 0;
  }
  int Start(const std::string& program, const std::vector<std::string>& args, const std::string& folder) override {
    std::vector<std::string> a = {program};
    a.insert(a.end(), args.begin(), args.end());
    a.push_back("in " + folder);
    started.push_back(a);
    return 33;
  }
  std::vector<std::string> Texts() const {
    std::vector<std::string> t;
    for (const Shown& s : shown) t.push_back(s.text);
    return t;
  }
};

class VrnDelFixture : public ::testing::Test {
 protected:
  vrntest::Sandbox box;
  FakeServices services;
  std::string hd, ud, sd, id = "00112233aabbccdd";
  setup::TInstallPlace place;

  std::string cwd = fs::current_path().string();

  void SetUp() override {
    InitialWinSys();
    setenv("VRN_TEST_SANDBOX", box.root().c_str(), 1);
    vrndel::SetServices(&services);
    hd = XdgDataHome() + "vorlan-bible/";
    ud = box.root() + "home/Documents/vorlan-bible/";
    sd = box.root() + "home/Documents/Vorlan Bible/";
    plat::SetProgramFolder(hd);
    place = setup::PlaceOf(setup::TScope::User, hd);
  }
  void TearDown() override {
    vrndel::SetServices(nullptr);
    plat::SetProgramFolder("");
    unsetenv("VRN_TEST_SANDBOX");
    FinalWinSys();
    std::error_code ec;
    fs::current_path(cwd, ec);
  }

  // An installation as the setup leaves it, with one file of the user's own in the program
  // folder.
  void Install() {
    std::vector<std::string> listed = {hd + "Vrn", hd + "VrnDel", hd + "Messages.ENG", hd + "KJV/", hd + "KJV/Text.Dat",
                                       hd + "Registry.ini"};
    for (const std::string& p : listed)
      if (p.back() != '/' && p != hd + "Registry.ini") Write(p, "installed " + p.substr(hd.size()));
    box.Write(ud.substr(box.root().size()) + "Notes/my notes", "my notes");
    box.Write(sd.substr(box.root().size()) + "shared", "shared");
    Write(hd + "mine.txt", "not the setup's");
    ASSERT_TRUE(setup::WriteMarker(hd, setup::kRoleProgram, id));
    ASSERT_TRUE(setup::WriteMarker(ud, setup::kRoleUserData, id));
    ASSERT_TRUE(setup::WriteMarker(sd, setup::kRoleShared, id));
    fs::create_directories(place.applications);
    ASSERT_TRUE(setup::CreateLink(hd + "Vrn", place.applications + setup::kProgramEntry, "Vorlan Bible", id));
    Write(setup::IconFile(place, 48), "png");
    Write(place.serviceFile, "[D-BUS Service]\nName=org.vorlan.VorlanBible\nExec='" + hd + "Vrn'\n");
    listed.insert(listed.end(), {place.applications + setup::kProgramEntry, setup::IconFile(place, 48), place.serviceFile});
    setup::TManifest m;
    m.id = id;
    m.source = box.root() + "set/";
    for (const std::string& p : listed) m.Add(setup::ManifestEntry(hd, p));
    ASSERT_TRUE(m.Save(hd));
    ASSERT_TRUE(plat::RegWriteValue(plat::StoreRoot::Machine, RegistryVRNPath, "InstallPath", hd));
    ASSERT_TRUE(plat::RegWriteValue(plat::StoreRoot::User, RegistryVRNPath, "UninstallString",
                                    hd + "VrnDel \"Vorlan Bible\" \"Vorlan Bible\" \"" + ud + "\" \"" + sd + "\""));
    ASSERT_TRUE(plat::RegWriteValue(plat::StoreRoot::User, "Software\\Other", "Kept", "yes"));
  }
  // A font the program installed, and one line naming a file outside its font folder.
  void Fonts() {
    Write(hd + "Fonts/VrnGrk.ttf", "font");
    Write(box.root() + "elsewhere/System.ttf", "not ours");
    box.Write((hd + "Fonts/Fonts.Reg").substr(box.root().size()),
              "\"VRNGrk (TrueType)\" \"" + hd + "Fonts/VrnGrk.ttf\"\r\n\"System (TrueType)\" \"" + box.root() +
                  "elsewhere/System.ttf\"\r\n");
    ASSERT_TRUE(plat::RegWriteValue(plat::StoreRoot::Machine, GetFontRegistryKey(), "VRNGrk (TrueType)", hd + "Fonts/VrnGrk.ttf"));
  }
  vrndel::TUninstallArgs Args() const {
    vrndel::TUninstallArgs a;
    a.userData = ud;
    a.shared = sd;
    return a;
  }
  void Write(const std::string& path, const std::string& bytes) { box.Write(path.substr(box.root().size()), bytes); }
  // Every file of the sandbox but the trash, relative to it.
  std::vector<std::string> Files() const {
    std::vector<std::string> out;
    for (const auto& e : fs::recursive_directory_iterator(box.root())) {
      const std::string p = e.path().string().substr(box.root().size());
      if (p.find("/Trash/") == std::string::npos && p.rfind("run/", 0) != 0 && e.is_regular_file()) out.push_back(p);
    }
    std::sort(out.begin(), out.end());
    return out;
  }
  std::string Rel(const std::string& path) const { return path.substr(box.root().size()); }
};

}  // namespace vrndeltest
