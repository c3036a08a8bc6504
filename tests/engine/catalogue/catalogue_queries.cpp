// labels: unit dataset
// The engine links' catalogue served by the real one: the associated-version look-up over a
// small catalogue built with the catalogue's own add routines.
#include "support/catalogue_support.h"
#include "engine/text/associatedversion.h"
#include "engine/catalogue/biblectl_queries.h"
#include "engine/enginelinks.h"

namespace {

class CatalogueQueriesTest : public cattest::CatalogueTest {
 protected:
  TNotePtr kjv = -1;

  void SetUp() override {
    CatalogueTest::SetUp();
    TMessageBodies bodies = vrntest::StandardMessageBodies();
    bodies[33] = {"Associated Bible Not Found", "The associated Bible version %1 is not installed."};
    ASSERT_EQ(LoadMessages(vrntest::WriteMessageFile(sandbox.root() + "Messages.TST",
                                                     vrntest::MessageFileLines(bodies))),
              0);
    gStartupLogList.clear();
    ResetEngineLinks();
    InstallCatalogueQueries();
    gMainVersion = 7;
    Add("NIV", 0);
    Add("KJV", 0);
    Add("Mine", 0);
    Add("Mine_", 0);  // the user-compiled twin of Mine
    Add("Gone", 0);
    Select("Gone");
    ctl().SetModuleHeader(0);  // inactive
    ctl().EndAccess();
    AddNotes("Study", "kjv");
    AddNotes("Own", "Mine");
    AddNotes("Orphan", "Gone");
    AddNotes("Plain", "");
    ASSERT_TRUE(ctl().FindModule("KJV"));
    kjv = ctl().GetModuleNotePtr();
    ctl().EndAccess();
  }

  void TearDown() override {
    ResetEngineLinks();
    CatalogueTest::TearDown();
  }

  void AddNotes(const std::string& name, const std::string& association) {
    Add(name, 6);
    Select(name);
    ctl().SetModuleAssociatedBibleVersion(association);
    ctl().EndAccess();
  }

  // The (note type, note pointer) the catalogue gave the module.
  std::pair<TNoteType, TNotePtr> Key(const std::string& name) {
    EXPECT_TRUE(ctl().FindModule(name)) << name;
    const std::pair<TNoteType, TNotePtr> key{ctl().GetModuleNoteType(), ctl().GetModuleNotePtr()};
    ctl().EndAccess();
    return key;
  }

  TNotePtr Look(const std::string& name, bool& substituted) {
    const auto [noteType, notePtr] = Key(name);
    return GetAssociatedBibleVersion(noteType, notePtr, substituted);
  }
};

TEST_F(CatalogueQueriesTest, AssociatedVersionIsTheCataloguesEntry) {
  ASSERT_NE(kjv, 7);
  bool substituted = true;
  EXPECT_EQ(Look("Study", substituted), kjv);  // found without case
  EXPECT_FALSE(substituted);

  // The user-compiled twin is preferred over the name itself.
  EXPECT_EQ(Look("Own", substituted), Key("Mine_").second);
  EXPECT_FALSE(substituted);
  EXPECT_NE(Key("Mine_").second, Key("Mine").second);

  EXPECT_EQ(Look("Plain", substituted), 7);  // no association: the main version
  EXPECT_TRUE(substituted);
  EXPECT_TRUE(hooks.messages.shown.empty());
}

TEST_F(CatalogueQueriesTest, InactiveAssociationIsReportedWithTheCataloguesNames) {
  bool substituted = false;
  const auto [noteType, notePtr] = Key("Orphan");
  EXPECT_EQ(GetAssociatedBibleVersion(noteType, notePtr, substituted), 7);
  EXPECT_TRUE(substituted);
  ASSERT_EQ(hooks.messages.shown.size(), 1u);
  EXPECT_EQ(hooks.messages.shown[0].text, "The associated Bible version [Gone] / Orphan title is not installed.");
  EXPECT_EQ(LogCount("Misc:GetAssociatedBibleVersion - [Gone] / Orphan title ntNTS Orphan " +
                     std::to_string(notePtr)),
            1);
  EXPECT_EQ(ctl().GetModuleHandle(), -1);  // access ended after the report
}

// The reported texts are kept in the installed UI state: one the main window already holds is
// not shown again.
TEST_F(CatalogueQueriesTest, ReportedTextsLiveInTheInstalledUiState) {
  cattest::Projector state;
  state.reported = {"[Gone] / Orphan title"};
  eng::engineHooks().uiState = &state;
  bool substituted = false;
  EXPECT_EQ(Look("Orphan", substituted), 7);
  EXPECT_TRUE(hooks.messages.shown.empty());
  state.reported.clear();
  EXPECT_EQ(Look("Orphan", substituted), 7);
  EXPECT_EQ(hooks.messages.shown.size(), 1u);
  EXPECT_EQ(state.reported, TStringList{"[Gone] / Orphan title"});
}

TEST_F(CatalogueQueriesTest, NothingIsFoundWithoutACatalogue) {
  const auto [noteType, notePtr] = Key("Study");
  delete gBibleCtl;
  gBibleCtl = nullptr;
  TCatalogueQueries& catalogue = *engineLinks().catalogue;
  EXPECT_FALSE(catalogue.FindModuleType(noteType, notePtr));
  EXPECT_FALSE(catalogue.FindActiveModule("KJV"));
  catalogue.EndAccess();
  EXPECT_THROW(catalogue.GetModuleTitle(), VrnError);
}

}  // namespace
