// labels: unit popups hardening
// Replays the seeds of the picture loader's fuzz target: every seed loads or is refused
// without a crash; the sound ones load in true colour, text behind a JPEG mark, a truncated
// stream's damage beyond the warning and pictures above the allocation limit are refused.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

#include "fuzz/picture_fuzz.h"

namespace {

std::string Read(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST(PictureCorpus, EverySeedLoadsOrIsRefused) {
  const std::map<std::string, bool> expected = {
      {"small-progressive.jpg", true}, {"grey.jpg", true},         {"small.bmp", true},
      {"text.jpg", false},             {"huge-frame.jpg", false},  {"huge-header.bmp", false},
      {"empty", false}};
  const std::string corpus = std::string(VRN_TEST_DATA_DIR) + "/picture-corpus";
  int seeds = 0;
  for (const auto& e : std::filesystem::directory_iterator(corpus)) {
    const std::string bytes = Read(e.path());
    bool loaded = false;
    EXPECT_TRUE(picturefuzz::Load(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), loaded))
        << e.path();
    const auto want = expected.find(e.path().filename().string());
    if (want != expected.end()) EXPECT_EQ(loaded, want->second) << e.path();
    ++seeds;
  }
  EXPECT_GE(seeds, 8);
}

TEST(PictureCorpus, JpegDecodesToTrueColourAndGreyStaysThreeChannels) {
  const std::string corpus = std::string(VRN_TEST_DATA_DIR) + "/picture-corpus/";
  picturefuzz::EnsureApplication();
  TJpegOptions options;
  DispImg_SetJPEGOptions(options);
  EXPECT_FALSE(options.greyscale);
  EXPECT_TRUE(options.accurateDct);
  EXPECT_EQ(options.scaleNum, options.scaleDenom);
  for (const char* name : {"small-progressive.jpg", "grey.jpg"}) {
    QImage picture;
    std::string warning;
    ASSERT_TRUE(LoadPictureBytes(Read(corpus + name), options, picture, warning)) << name;
    EXPECT_EQ(picture.format(), QImage::Format_RGB888) << name;
  }
  // A truncated stream: libjpeg warns and fills the rest; the warning is given back.
  QImage picture;
  std::string warning;
  const bool loaded = LoadPictureBytes(Read(corpus + "truncated.jpg"), options, picture, warning);
  if (loaded) EXPECT_FALSE(warning.empty());
}

// A progressive stream keeps the coefficients of its whole frame: one claiming 28845 x 28781
// pixels, shown at a quarter (a 207 MB picture, under the limit), would make the decoder ask
// gigabytes before a row came out (found by the fuzz target). It is refused within the limit.
TEST(PictureCorpus, AProgressiveFrameTooLargeToDecodeIsRefused) {
  picturefuzz::EnsureApplication();
  std::string bytes = Read(std::string(VRN_TEST_DATA_DIR) + "/picture-corpus/small-progressive.jpg");
  picturefuzz::ClaimJpegSize(bytes, 28845, 28781);
  TJpegOptions options;
  DispImg_SetJPEGOptions(options);
  options.scaleDenom = 4;
  QImage picture;
  std::string warning;
  EXPECT_FALSE(LoadPictureBytes(bytes, options, picture, warning));
  EXPECT_TRUE(picture.isNull());
  // The stream as it is still decodes at a quarter.
  picture = QImage();
  EXPECT_TRUE(LoadPictureBytes(Read(std::string(VRN_TEST_DATA_DIR) + "/picture-corpus/small-progressive.jpg"), options,
                               picture, warning));
}

}  // namespace
