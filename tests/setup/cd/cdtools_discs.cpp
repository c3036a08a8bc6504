// labels: integration cdtools
// The CD tools in the real program with a program CD and a supplementary CD in their drives
// (folders mounted read-only under /media, which the drive table reads as discs): Delete
// Files from Disk offers only modules whose files are on the disk (not the catalogue's basic
// picture module that was never installed); Test CD-ROM reports a bad name once for each
// character outside the allowed set; Add Supplementary Material installs an archive and its
// closing message says the modules were added.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "foundation/vrntypes.h"
#include "setup/archives/arctool.h"
#include "support/programcd.h"
#include "support/programrun.h"
#include "support/sandbox.h"

namespace {

class CdToolsDiscs : public ::testing::Test {
 protected:
  vrntest::Sandbox box;
  std::string program, cd, supplement;
  std::unique_ptr<vrntest::MountedDisc> programCd, supplementCd;
  std::vector<pid_t> started;

  // The program CD: its marker, the English set's folder (empty: everything is on the disk)
  // and the check files of the verification, whose list names a file "my file-2.txt" (two
  // characters a listed name may not hold) with a stored value that does not match.
  void SetUp() override {
    ASSERT_FALSE(vrntest::CdToolsKjv().empty());
    program = vrntest::CopyProgramWithKjv(box.root(), vrntest::CdToolsKjv());
    cd = box.Dir("cd");
    const std::string folder = vrntest::MakeProgramCdFolder(cd);
    vrntest::WriteDiscFile(folder + "my file-2.txt", "listed with a bad name");
    vrntest::WriteDiscFile(folder + "filechk.lst", "\\vrn\\my file-2.txt\r\n");
    vrntest::WriteDiscFile(folder + "filechk.crc", std::string(2, '\0'));
    supplement = box.Dir("supplement");
    std::vector<std::string> args = {"arc-pack", vrntest::CdToolsKjv(), "KJV", "5",
                                     supplement, "--title", "KJV - King James Version"};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    std::FILE* out = std::tmpfile();
    ASSERT_EQ(ArcToolMain(static_cast<int>(argv.size()), argv.data(), out, stderr), 0);
    std::fclose(out);
    vrntest::WriteDiscFile(supplement + "VrnOwner.Id", "Vorlan Bible test CD\r\n");
    vrntest::ScanForProgramCd(box.root());
    programCd = std::make_unique<vrntest::MountedDisc>(cd, "vrncd");
    if (!programCd->reason().empty()) GTEST_SKIP() << programCd->reason();
    supplementCd = std::make_unique<vrntest::MountedDisc>(supplement, "vrnsup");
    if (!supplementCd->reason().empty()) GTEST_SKIP() << supplementCd->reason();
  }
  void TearDown() override { vrntest::KillLeftovers(started); }

  vrntest::StepsRun Run(const std::string& steps) {
    return vrntest::RunSteps(program, box.root(), steps, ++runs, started);
  }
  int runs = 0;
};

TEST_F(CdToolsDiscs, DeleteFilesFromDiskOffersOnlyWhatIsOnTheDisk) {
  const vrntest::StepsRun run = Run(std::to_string(miToolsDeleteFilesFromDisk) + " escape");
  ASSERT_EQ(run.code, 0) << run.err;
  EXPECT_EQ(vrntest::LinesStarting(run.err, "VRN_TEST_LIST: DeleteHDFiles/"),
            std::vector<std::string>{"VRN_TEST_LIST: DeleteHDFiles/DeleteItems | KJV - KJV"})
      << run.err;
}

TEST_F(CdToolsDiscs, TestCdRomReportsEachBadCharacterOfAName) {
  const vrntest::StepsRun run =
      Run(std::to_string(miToolsDiagnosticsTestCDRom) + " escape do=click:CmdOK|read:ErrorList|read:Status");
  ASSERT_EQ(run.code, 0) << run.err;
  const std::string file = " 1/1 " + programCd->point() + "vrn/my file-2.txt";
  EXPECT_EQ(vrntest::LinesStarting(run.err, "VRN_TEST_READ: VerifyCD/"),
            (std::vector<std::string>{"VRN_TEST_READ: VerifyCD/ErrorList | fits=1 | Invalid file name:" + file,
                                      "VRN_TEST_READ: VerifyCD/ErrorList | fits=1 | Invalid file name:" + file,
                                      "VRN_TEST_READ: VerifyCD/ErrorList | fits=1 | CRC mismatch:" + file,
                                      "VRN_TEST_READ: VerifyCD/ErrorList | fits=1 | ",  // its text ends in a line break
                                      "VRN_TEST_READ: VerifyCD/Status | fits=1 | The CD-ROM has errors."}))
      << run.err;
}

TEST_F(CdToolsDiscs, AddedMaterialClosesTheProgramWithAMessageThatSaysSo) {
  // The disc found is used (Enter answers Yes); Copy Everything ticked, then Copy.
  const vrntest::StepsRun run = Run(std::to_string(miToolsAddSupplementaryMaterial) +
                                    " do=AddCD@click:CmdCopyAll|AddCD@click:CmdCopy");
  EXPECT_EQ(run.code, 0) << run.err;
  EXPECT_EQ(vrntest::LinesStarting(run.err, "VRN_TEST_BOX: New Modules"),
            std::vector<std::string>{"VRN_TEST_BOX: New Modules [WarningAddNewModules] | New modules have been added. "
                                     "The program closes now; start it again to use them."})
      << run.err;
  EXPECT_NE(run.err.find("AddCD: Adding archive: KJV"), std::string::npos) << run.err;
}

}  // namespace
