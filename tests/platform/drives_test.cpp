// labels: unit foundation
#include "platform/drives.h"

#include <gtest/gtest.h>

namespace {

class DrivesTest : public ::testing::Test {
 protected:
  void SetUp() override { plat::SetMountsFile(std::string(VRN_TEST_DATA_DIR) + "/platform/mounts.txt"); }
  void TearDown() override { plat::ResetMountsFile(); }
};

TEST_F(DrivesTest, LettersFollowMountPointOrderWithTypesByFileSystem) {
  struct Row {
    char letter;
    const char* mountPoint;
    int type;
  };
  const Row expected[] = {
      {'c', "/", plat::kDriveFixed},
      {'d', "/media/cdrom/", plat::kDriveCdRom},
      {'e', "/media/dvd/", plat::kDriveCdRom},
      {'f', "/media/remote/", plat::kDriveRemote},
      {'g', "/mnt/cifs/", plat::kDriveRemote},
      {'h', "/mnt/usb/", plat::kDriveFixed},  // the later ext4 mount hides the vfat one
      {'i', "/run/media/user/Net Share/", plat::kDriveRemote},
  };
  const auto table = plat::DriveTable();
  ASSERT_EQ(table.size(), std::size(expected));
  for (std::size_t i = 0; i < table.size(); ++i) {
    SCOPED_TRACE(expected[i].mountPoint);
    EXPECT_EQ(table[i].letter, expected[i].letter);
    EXPECT_EQ(table[i].mountPoint, expected[i].mountPoint);
    EXPECT_EQ(table[i].type, expected[i].type);
  }
  EXPECT_EQ(table[0].fsType, "ext4");  // the last mount on "/" is in force
}

TEST_F(DrivesTest, DriveTypesLikeWindows) {
  struct Row {
    char letter;
    int type;
  };
  for (const Row& r : {Row{'a', 1}, Row{'b', 1}, Row{'c', 3}, Row{'C', 3}, Row{'D', 5}, Row{'g', 4}, Row{'j', 1},
                       Row{'z', 1}, Row{'?', 1}}) {
    SCOPED_TRACE(r.letter);
    EXPECT_EQ(plat::DriveType(r.letter), r.type);
  }
  EXPECT_FALSE(plat::IsUsableDriveType(plat::kDriveNoRootDir));
  EXPECT_TRUE(plat::IsUsableDriveType(plat::kDriveRemovable));
  EXPECT_TRUE(plat::IsUsableDriveType(plat::kDriveRamDisk));
}

TEST_F(DrivesTest, DrivePathsMapOntoMountPoints) {
  struct Row {
    const char* in;
    const char* out;
  };
  const Row rows[] = {
      {"c:\\Program Files\\Vrn\\", "/Program Files/Vrn/"},
      {"D:\\Vrn\\Kjv\\Version.Dat", "/media/cdrom/Vrn/Kjv/Version.Dat"},
      {"d:/Vrn/x.txt", "/media/cdrom/Vrn/x.txt"},
      {"d:", "/media/cdrom/"},
      {"i:\\a b", "/run/media/user/Net Share/a b"},
      {"q:\\nothing", ""},           // no such drive
      {"/home/user/x", "/home/user/x"},  // native paths pass unchanged
      {"relative\\name", "relative\\name"},
      {"c:name", "c:name"},  // not a drive path
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.in);
    EXPECT_EQ(plat::MapDrivePath(r.in), r.out);
  }
}

TEST_F(DrivesTest, DriveOfANativePathIsTheLongestMountPoint) {
  EXPECT_EQ(plat::DriveOfPath("/media/cdrom/Vrn/x"), 'd');
  EXPECT_EQ(plat::DriveOfPath("/media/cdrom"), 'd');
  EXPECT_EQ(plat::DriveOfPath("/media/cdromx/y"), 'c');
  EXPECT_EQ(plat::DriveOfPath("/home/user"), 'c');
  EXPECT_EQ(plat::DriveOfPath("relative"), 0);
}

TEST(DrivesMissingFile, OnlyTheRootDriveRemains) {
  plat::SetMountsFile("/nonexistent/mounts");
  const auto table = plat::DriveTable();
  plat::ResetMountsFile();
  ASSERT_EQ(table.size(), 1u);
  EXPECT_EQ(table[0].letter, 'c');
}

}  // namespace
