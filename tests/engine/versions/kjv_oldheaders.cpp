// labels: integration versetext enginegaps
// The whole KJV compiled by our tools, its header rewritten by the test writer as a
// version-7 module of the standard versification and as a version-6 module of its own
// versification (code 1, every table in the old record): both show the KJV's verse lines for
// a sample of verses of every book, and after MigrateToVersion8 carry a current header that
// shows them still.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "engine/versions/oldheaders.h"
#include "foundation/files/winsys_files.h"
#include "support/kjvmodules.h"
#include "support/oldheaderwriter.h"
#include "support/references_support.h"

namespace {

using vrntest::OldHeaderOptions;

class KjvOldHeaders : public reftest::RefTest {
 protected:
  static void SetUpTestSuite() {
    if (!built_) built_ = std::make_unique<Built>();
  }
  static void TearDownTestSuite() { built_.reset(); }

  void SetUp() override {
    RefTest::SetUp();
    const vrntest::KjvModule& kjv = built_->kjv;
    ASSERT_TRUE(kjv.failure.empty()) << kjv.failure;
    TDBControl header;
    ASSERT_TRUE(header.VersionLoad(kjv.folder, kjv.folder));
    ASSERT_EQ(Add("KJV", 0, kjv.folder, 1), 0);
    v7 = sandbox.Dir("modules/KJV7");
    v6 = sandbox.Dir("modules/KJV6");
    header.VersionExt.ModuleShortTitle = "KJV7";
    vrntest::WriteOldModule(kjv.folder, v7, header, {.format = 7, .key = 0xA7});
    header.VersionExt.ModuleShortTitle = "KJV6";
    vrntest::WriteOldModule(kjv.folder, v6, header, {.format = 6, .moduleCode = 1});
    ASSERT_EQ(Add("KJV7", 0, v7, 1), 1);
    ASSERT_EQ(Add("KJV6", 1, v6, 1), 2);
  }

  // Lines of the first, a middle and the last verse of every book, with and without the
  // reference label.
  static std::vector<std::string> Sample(TNotePtr notePtr) {
    std::vector<std::string> lines;
    for (int b = 0; b < kBibleBookCount; ++b) {
      const TInt first = 1 + [&] {
        TInt v = 0;
        for (int i = 0; i < b; ++i) v += gBibleBooks[i].Verses;
        return v;
      }();
      const TInt last = first + gBibleBooks[b].Verses - 1;
      for (TInt verse : {first, (first + last) / 2, last})
        for (int style : {1, 5}) {
          std::string line;
          const int result = VerseTxt(5, notePtr, verse, 0, line, style, false, TAltVersion{}, true);
          lines.push_back(std::to_string(result) + " " + line);
        }
    }
    return lines;
  }

  std::string v7, v6;

 private:
  struct Built {
    vrntest::Sandbox box;
    vrntest::KjvModule kjv = vrntest::BuildKjv(vrntest::KjvPlacesOfThisBuild(), box.root(), "kjv.tsv", "KJV", false);
  };
  static inline std::unique_ptr<Built> built_;
};

TEST_F(KjvOldHeaders, OldModulesShowTheKjvAndMigrate) {
  const std::vector<std::string> kjv = Sample(0);
  ASSERT_EQ(kjv.size(), 66u * 6);
  EXPECT_EQ(kjv[0], "0 ||\\!Ge 1:1 \\! In the beginning God created the heaven and the earth.\\&||");
  struct Old {
    TNotePtr notePtr;
    const char* abbreviation;
    std::string folder;
    int format;
    std::uint8_t code;
  };
  for (const Old& old : {Old{1, "KJV7", v7, 7, 0}, Old{2, "KJV6", v6, 6, 1}}) {
    SCOPED_TRACE(old.abbreviation);
    EXPECT_EQ(Sample(old.notePtr), kjv);
    Use(old.notePtr);
    EXPECT_EQ(gCurrentMds->DBControl->HeaderFormat, old.format);
    EXPECT_EQ(gCurrentMds->DBControl->VersionStd.VersionID, 8);
    EXPECT_EQ(gCurrentMds->DBControl->VersionStd.ModuleCode, old.code);
    EXPECT_EQ(gCurrentMds->DBControl->VersionExt.BookIndex.size(), old.code == 1 ? 67u : 0u);
    EXPECT_TRUE(IsVersion7Module(old.abbreviation));
  }
  EXPECT_TRUE(hooks.messages.shown.empty());

  // Migration writes current headers; opened again, the modules show the same lines.
  ResetDataSets();
  for (const Old& old : {Old{1, "KJV7", v7, 7, 0}, Old{2, "KJV6", v6, 6, 1}}) {
    SCOPED_TRACE(old.abbreviation);
    ASSERT_TRUE(MigrateToVersion8(old.abbreviation, old.abbreviation));
    EXPECT_TRUE(File_Exists(old.folder + "Version.Ext"));
    EXPECT_FALSE(IsVersion7Module(old.abbreviation));
    TDBControl migrated;
    ASSERT_TRUE(migrated.VersionLoad(old.folder, old.folder));
    EXPECT_EQ(migrated.HeaderFormat, 8);
    EXPECT_EQ(migrated.VersionStd.ModuleCode, old.code);
    EXPECT_EQ(Sample(old.notePtr), kjv);
  }
  EXPECT_TRUE(hooks.messages.shown.empty());
}

}  // namespace
