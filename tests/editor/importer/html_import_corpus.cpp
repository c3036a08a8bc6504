// labels: unit importer
// The HTML importer's fuzz seeds replayed through the fuzz target's body, so the corpus runs
// in every build, not only in fuzzing ones.
#include <gtest/gtest.h>

#include <filesystem>

#include "fuzz/html_import_fuzz.h"
#include "support/sandbox.h"

namespace {

TEST(HtmlImportCorpus, EverySeedRunsThrough) {
  const std::filesystem::path seeds = std::filesystem::path(VRN_TEST_DATA_DIR) / "html_import-corpus";
  int count = 0;
  for (const auto& e : std::filesystem::directory_iterator(seeds)) {
    SCOPED_TRACE(e.path().filename().string());
    const std::string bytes = vrntest::Sandbox::Read(e.path().string());
    EXPECT_TRUE(htmlfuzz::ConvertArbitrary(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
    ++count;
  }
  EXPECT_GE(count, 8);
}

}  // namespace
