// labels: integration wholeprogram
// The commands that need a module kind, run where only the KJV is installed: the library,
// the dictionary, a definition, a note, the maps, a word in the Quick Study panel. Each must
// open its form or say in words what is missing, never show internal texts; a reference
// with a typing mistake says that it is not valid, in the Quick Study panel as in Show Passage.
#include <gtest/gtest.h>

#include "foundation/vrntypes.h"
#include "support/formtests.h"
#include "support/sweepchecks.h"

namespace {

std::string Menu(int value, const std::string& rest = "") { return "menu:" + std::to_string(value) + rest; }

TEST(SweepBare, CommandsWithOnlyABibleInstalledSayWhatIsMissing) {
  vrntest::TSweepRun run("bare");
  const std::string ready = run.Prepare();
  ASSERT_TRUE(ready.empty()) << ready;
  for (const char* m : {"KJVS", "MHC", "TSK", "Greek", "Easton", "Guide", "Image00"}) run.RemoveModule(m);
  const std::vector<std::string> steps = {
      Menu(miViewLibrary),    Menu(miLibraryIndicies),  "key:F3",           Menu(miViewDictionary),
      Menu(miViewDefinition), Menu(miViewNote, " type=John 3:16"),         Menu(miViewMaps),
      "button:3",             "key:F4",                 "quickstudy:grace", "quickstudy:Jhn 3:16",
      Menu(miViewPassage, " type=Jhn 3:16"), Menu(miPrint, " type=John 3:16-17")};
  vrntest::TSweepOptions o;
  o.shots = vrntest::ScreenshotFolder("commands/bare");
  const std::vector<vrntest::TSweepStep> done = vrntest::RunSweep(run, steps, o);
  ASSERT_EQ(done.size(), steps.size());
  // What each missing kind says.
  const auto boxes = [&](std::size_t i) {
    std::string all;
    for (const std::string& b : done[i].boxes) all += b + "\n";
    return all;
  };
  const std::string library = "Module Not Installed [WarningUndefinedModules] | No Library Index module is installed.";
  for (std::size_t i : {0u, 1u, 2u}) EXPECT_NE(boxes(i).find(library), std::string::npos) << done[i].text << boxes(i);
  EXPECT_NE(boxes(3).find("No Dictionary module is installed."), std::string::npos) << boxes(3);
  for (std::size_t i : {7u, 8u}) EXPECT_NE(boxes(i).find("No Maps & Charts module is installed."), std::string::npos) << done[i].text << boxes(i);
  EXPECT_NE(boxes(9).find("No Dictionary module is installed."), std::string::npos) << boxes(9);
  const std::string invalid = "Invalid Verse Reference [ErrorInvalidVerseReference] | This is not a valid verse reference: "
                              "Jhn 3:16. Check the book name, the chapter and the verse.\n";
  EXPECT_EQ(boxes(10), invalid);
  EXPECT_EQ(boxes(11), invalid);
}

}  // namespace
