// labels: unit popups
// The image display's rules without a window: the window size a picture asks for, the pan
// (none in a minimised window), the printed rectangle (a wide or tall picture stays on the
// page), which file a picture comes from in a folder (no extension, ".vrn", ".JPG", nothing)
// and the texts of a failed load.
#include "shell/documents/dispimg.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/codecs/crushfile.h"
#include "support/sandbox.h"

namespace {

TEST(DispImgRules, TheWindowSizeAPictureAsksFor) {
  const struct {
    const char* name;
    TImgFacts facts;
    int clientWidth, clientHeight, windowWidth, windowHeight, hRange, vRange;
  } cases[] = {
      {"small: exactly the picture, no scroll", {300, 200, 800, 600, 10, 30, 200, 200, 16}, 300, 200, -1, -1, 0, 0},
      {"wide: a horizontal range of its width", {1200, 200, 800, 600, 10, 30, 200, 200, 16}, 790, 200, 800, -1, 1200, 0},
      {"tall", {300, 900, 800, 600, 10, 30, 200, 200, 16}, 300, 570, -1, 600, 0, 900},
      {"both", {1200, 900, 800, 600, 10, 30, 200, 200, 16}, 790, 570, 800, 600, 1200, 900},
      // The reserved bar makes a picture just fitting in height scroll.
      {"wide and just fits tall", {1200, 560, 800, 600, 10, 30, 200, 200, 16}, 790, 560, 800, -1, 1200, 0},
  };
  for (const auto& c : cases) {
    const TImgSize s = DispImg_ResizeRule(c.facts);
    EXPECT_EQ(s.clientWidth, c.clientWidth) << c.name;
    EXPECT_EQ(s.clientHeight, c.clientHeight) << c.name;
    EXPECT_EQ(s.windowWidth, c.windowWidth) << c.name;
    EXPECT_EQ(s.windowHeight, c.windowHeight) << c.name;
    EXPECT_EQ(s.horizontalRange, c.hRange) << c.name;
    EXPECT_EQ(s.verticalRange, c.vRange) << c.name;
  }
}

TEST(DispImgRules, ThePanAndAMinimisedWindow) {
  const struct {
    int pw, ph, cw, ch, x, y;
    bool pan;
    int left, top;
  } cases[] = {
      {1000, 800, 500, 400, 500, 400, true, -500, -400},  // the far corner shows the picture's end
      {1000, 800, 500, 400, 0, 0, true, 0, 0},
      {1000, 800, 500, 400, 250, 100, true, -250, -100},
      {400, 800, 500, 400, 250, 200, true, 7, -200},      // not wider: left unchanged
      {400, 300, 500, 400, 250, 200, false, 7, 9},
      {1000, 800, 0, 400, 250, 200, false, 7, 9},          // minimised: no division by zero
      {1000, 800, 500, 0, 250, 200, false, 7, 9},
  };
  for (const auto& c : cases) {
    const TImgPan p = DispImg_PanRule(c.pw, c.ph, c.cw, c.ch, 0, 0, 7, 9, c.x, c.y);
    EXPECT_EQ(p.pan, c.pan) << c.pw << "x" << c.ph << " in " << c.cw << "x" << c.ch;
    EXPECT_EQ(p.left, c.left) << c.pw << " " << c.cw << " " << c.x;
    EXPECT_EQ(p.top, c.top) << c.ph << " " << c.ch << " " << c.y;
  }
}

TEST(DispImgRules, ThePrintedRectangleStaysBetweenTheMargins) {
  // Page 8.5 x 11 inches at 100 dpi: 650 x 900 between the margins.
  const struct {
    const char* name;
    int pw, ph;
    TImgRect r;
  } cases[] = {
      {"half the width prints at twice its size", 325, 100, {100, 100, 650, 200}},
      {"a little narrower prints at its own size", 600, 100, {100, 100, 600, 100}},
      {"tall: the height decides", 100, 400, {100, 100, 200, 800}},
      {"wider than the space: scaled down, proportions kept", 1300, 100, {100, 100, 650, 50}},
      {"taller than the space", 100, 1800, {100, 100, 50, 900}},
      {"empty picture", 0, 0, {100, 100, 0, 0}},
  };
  for (const auto& c : cases) {
    const TImgRect r = DispImg_PrintRect(850, 1100, 100, 100, c.pw, c.ph);
    EXPECT_EQ(r.left, c.r.left) << c.name;
    EXPECT_EQ(r.top, c.r.top) << c.name;
    EXPECT_EQ(r.width, c.r.width) << c.name;
    EXPECT_EQ(r.height, c.r.height) << c.name;
    EXPECT_LE(r.left + r.width, 750) << c.name;
    EXPECT_LE(r.top + r.height, 1000) << c.name;
  }
}

class DispImgFiles : public ::testing::Test {
 protected:
  vrntest::Sandbox box;
  std::string pics, user;
  void SetUp() override {
    pics = box.Dir("pics");
    user = box.Dir("user");
  }
  void Write(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }
  static std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }
};

TEST_F(DispImgFiles, WhichFileAPictureComesFrom) {
  // Without extension: copied to tmp.bmp.
  Write(pics + "i00001", "BMplain");
  std::string path = pics + "i00001";
  EXPECT_TRUE(DispImg_GetImagePath(path, user));
  EXPECT_EQ(path, user + "tmp.bmp");
  EXPECT_EQ(Read(path), "BMplain");

  // Another extension in any case: the path names that file, nothing copied.
  std::filesystem::remove(user + "tmp.bmp");
  Write(pics + "i00002.JPG", "jpeg");
  Write(pics + "i00002.png", "png");  // later in name order
  path = pics + "i00002";
  EXPECT_FALSE(DispImg_GetImagePath(path, user));
  EXPECT_EQ(path, pics + "i00002.JPG");
  path = pics + "i00002.JPG";
  EXPECT_FALSE(DispImg_GetImagePath(path, user));
  EXPECT_EQ(path, pics + "i00002.JPG") << "the extension is not appended twice";
  EXPECT_FALSE(std::filesystem::exists(user + "tmp.bmp"));

  // ".vrn" in any case: expanded to tmp.bmp.
  const std::string original = std::string("BM") + std::string(5000, 'x') + "end";
  Write(box.root() + "orig.bmp", original);
  ASSERT_TRUE(CrushFile(box.root() + "orig.bmp", pics + "i00003.VRN"));
  path = pics + "i00003";
  EXPECT_TRUE(DispImg_GetImagePath(path, user));
  EXPECT_EQ(path, user + "tmp.bmp");
  EXPECT_EQ(Read(path), original);

  // A ".vrn" that does not expand: nothing shown, no tmp.bmp.
  std::filesystem::remove(user + "tmp.bmp");
  Write(pics + "i00004.vrn", std::string("\x10\x00garbage", 9));
  path = pics + "i00004";
  EXPECT_FALSE(DispImg_GetImagePath(path, user));
  EXPECT_EQ(path, "");
  EXPECT_FALSE(std::filesystem::exists(user + "tmp.bmp"));

  // Nothing (and no image module to retry in): empty.
  path = pics + "i00009";
  EXPECT_FALSE(DispImg_GetImagePath(path, user));
  EXPECT_EQ(path, "");
  // A folder of the stem is no picture.
  std::filesystem::create_directories(pics + "i00010.d");
  path = pics + "i00010";
  EXPECT_FALSE(DispImg_GetImagePath(path, user));
  EXPECT_EQ(path, "");
}

TEST(DispImgRules, TheTextsOfAFailedLoad) {
  EXPECT_EQ(DispImg_ErrorText("2", 0, 17, 12, -1),
            "Error(2) Loading Image. ImageNotePtr=-1 ImageNoteNmbr=17 NoteTypeImage=nt??? NotePtrImage=-1");
  EXPECT_EQ(DispImg_PathText("/a/i00017", ""), "ImagePath </a/i00017> FileName <>");
  EXPECT_EQ(DispImg_MissingText("2", 193, "Maps", "/a/i00193"),
            "Picture 193 of \"Maps\" is not installed: there is no file /a/i00193.");
}

}  // namespace
