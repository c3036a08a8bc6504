// labels: unit setup
// What the start-up's archive load does for the setup: the install source keeps its archives
// and its launcher (they are the user's, not ours to delete), archives the program keeps in
// its own folders go, and what the setup's install source brings into the program folder
// joins the setup's manifest, nothing from anywhere else.
#include "foundation/config/installplace.h"
#include "foundation/files/iolib.h"
#include "foundation/files/winsys_files.h"
#include "setup/archives/archive.h"
#include "shell/startup/autoload.h"
#include "support/catalogue_support.h"

namespace {

class AutoLoadSetupTest : public cattest::CatalogueTest {
 protected:
  std::string hd, ud, cd;
  void SetUp() override {
    CatalogueTest::SetUp();
    hd = gProgramPath = sandbox.Dir("hd");
    ud = gUserDataPath = sandbox.Dir("ud");
    cd = sandbox.Dir("cd");
    ResetAutoLoad();
    ::setenv("TMPDIR", sandbox.Dir("tmp").c_str(), 1);
    gInstallArchive = [this](const std::string&, const std::string& d, int) {
      MakeDir(d);
      return !sandbox.Write(d.substr(sandbox.root().size()) + "Text.Dat", "module").empty();
    };
  }
  void TearDown() override {
    ResetAutoLoad();
    ::unsetenv("TMPDIR");
    CatalogueTest::TearDown();
  }
  std::string Archive(const std::string& folder, const std::string& name) {
    std::uint8_t record[50];
    arc::EncodeTitle(name + " - a module", record);
    return sandbox.Write(folder + name + ".801", std::string(reinterpret_cast<char*>(record), 50));
  }
  void List(const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& l : lines) text += l + "\r\n";
    sandbox.Write("ud/AutoLoad.Lst", text + "Setup 2.0\r\n");
  }
};

TEST_F(AutoLoadSetupTest, TheSourceKeepsItsArchivesAndLauncher) {
  const std::string kjv = Archive("cd/", "KJV");
  sandbox.Write("cd/VrnSetup", "launcher");
  const std::string own = Archive("ud/", "Web");
  List({kjv, own});
  EXPECT_EQ(AutoLoadModule(), 2);
  EXPECT_TRUE(File_Exists(kjv));
  EXPECT_TRUE(File_Exists(cd + "VrnSetup"));
  EXPECT_FALSE(File_Exists(own));  // one the program keeps in its own folder goes
  EXPECT_EQ(vrntest::Sandbox::Read(hd + "KJV/Text.Dat"), "module");
}

TEST_F(AutoLoadSetupTest, TheSetupsSourceAddsToItsManifest) {
  setup::TManifest m;
  m.id = "00112233aabbccdd";
  m.source = cd;
  m.Add("Vrn");
  ASSERT_TRUE(m.Save(hd));
  const std::string other = sandbox.Dir("download");
  List({Archive("cd/", "KJV"), Archive("download/", "Web")});
  EXPECT_EQ(AutoLoadModule(), 2);
  ASSERT_TRUE(m.Load(hd));
  EXPECT_EQ(m.entries, (std::vector<std::string>{"Vrn", "KJV/", "KJV/Text.Dat"}));
  EXPECT_TRUE(File_Exists(other + "Web.801"));
  EXPECT_EQ(vrntest::Sandbox::Read(hd + "Web/Text.Dat"), "module");
}

}  // namespace
