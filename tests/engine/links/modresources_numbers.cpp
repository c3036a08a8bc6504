// labels: unit dictionaries enginegaps
// Picture and multimedia numbers that five digits cannot name find nothing, rather than the
// file of the entry whose digits they wrap to.
#include "engine/links/modresources.h"
#include "engine/data/mds.h"
#include "engine/text/engstrings.h"
#include "foundation/dlltypes.h"
#include "support/catalogue_support.h"

namespace {

using cattest::CatalogueTest;

class ResourceNumbers : public CatalogueTest {
 protected:
  std::string pics;
  void SetUp() override {
    CatalogueTest::SetUp();
    InitialDLLTypes();
    pics = sandbox.Dir("mods/Pics");
    Add("Pics", 10, pics, 1);
  }
  void TearDown() override {
    ResetDataSets();
    CatalogueTest::TearDown();
  }
};

TEST_F(ResourceNumbers, NumbersOutsideTheFieldFindNothing) {
  for (const char* name : {"i00000.jpg", "i00007.jpg", "i99995.png", "i9995.jpg", "m00000.wav", "m00007.wav",
                           "m99999.mp3", "m9995.avi"})
    sandbox.Write(std::string("mods/Pics/") + name, "");
  const struct {
    TInt number;
    std::string image, media;
  } rows[] = {
      {0, pics + "i00000", pics + "m00000.wav"},
      {7, pics + "i00007", pics + "m00007.wav"},
      {99999, "", pics + "m99999.mp3"},
      {100007, "", ""},  // FmtDec gives "00007"
      {199995, "", ""},  // "99995"
      {199999, "", ""},  // "99999"
      {-5, "", ""},      // "9995"
      {-1, "", ""},
  };
  for (const auto& r : rows) {
    std::string image = "unchanged", media = "unchanged";
    GetImagePath(3, 0, r.number, image);
    GetMultiMediaPath(3, 0, r.number, media);
    EXPECT_EQ(image, r.image) << r.number;
    EXPECT_EQ(media, r.media) << r.number;
  }
  // FmtDec itself keeps its rule.
  EXPECT_EQ(FmtDec(100007), "00007");
  EXPECT_EQ(FmtDec(-5), "9995");
}

}  // namespace
