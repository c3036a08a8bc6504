// labels: unit dataset perf
// Module files cut short by another process after a data set opened them: Text.Dat copied to
// memory on its first read or read from disk, Xref.Dat read from disk. Every read after the
// cut is reported as an I/O error or as damage naming the file, never a crash and never zeros
// taken for text.
#include <gtest/gtest.h>
#include <unistd.h>

#include <vector>

#include "engine/data/datafiles.h"
#include "engine/data/mds.h"
#include "engine/enginelinks.h"
#include "engine/enginestate.h"
#include "engine/text/versetext.h"
#include "engine/versions/fontcontrol.h"
#include "support/catalogue_support.h"
#include "support/modulebytes.h"

using namespace vrntest::modbytes;
using cattest::RaisedText;

namespace {

class TruncatedFiles : public cattest::CatalogueTest {
 protected:
  void TearDown() override {
    ResetDataSets();
    FreeFontControlList();
    ResetEngineLinks();
    gMainVersion = 0;
    CatalogueTest::TearDown();
  }
};

TEST_F(TruncatedFiles, ReadsAfterTheCutAreReported) {
  const std::string kIoError = "DllVrsn:Cache - Cache Read I/O Error. Clean your CD";
  const std::string kDamaged = "DllVrsn:DRead - Damaged Module File ";
  struct Case {
    const char* name;
    int slot;
    bool memory;  // a memory copy of the slot allowed
    bool firstIsIoError;
  };
  const Case cases[] = {
      {"CutTc", kSlotText, true, true},    // the copy of the first read comes up short
      {"CutTd", kSlotText, false, false},  // the positioned read comes up short
      {"CutXd", kSlotXref, true, false},
  };
  TNotePtr notePtr = 0;  // each case's module is the next version of the catalogue
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FixtureModule module;
    module.header.VersionExt.ModuleShortTitle = c.name;
    const std::string folder = sandbox.Dir(std::string("modules/") + c.name);
    ASSERT_TRUE(WriteFolder(folder, module.Files()));
    const TInt h = Add(c.name, 0, folder, 1);
    const int slot = c.slot;
    const bool memory = c.memory;
    gMdsAllocate = [slot, memory](int s, std::int64_t) { return s != slot || memory; };
    ASSERT_TRUE(SetMdsPtr(5, notePtr++, 0, 1));
    const std::string path = gCurrentMds->SlotPath(slot);
    const std::int64_t size = gCurrentMds->SlotSize[slot];
    ASSERT_EQ(::truncate(path.c_str(), size / 2), 0);
    auto read = [&] {
      if (slot == kSlotText) {
        Getext(gCurrentMds->DBControl->VersionStd.NumberOfVerses);  // the last verse: past the cut
      } else {
        std::vector<std::uint8_t> bytes(8);
        ReadXref(static_cast<TInt>(size - 8), 8, bytes.data());
      }
    };
    EXPECT_EQ(RaisedText(read), c.firstIsIoError ? kIoError : kDamaged + path);
    EXPECT_EQ(RaisedText(read), kDamaged + path);  // and every read after it
    EXPECT_FALSE(gCurrentMds->SlotCached(slot));
    VrnCls(h);
    gMdsAllocate = nullptr;
  }
}

}  // namespace
