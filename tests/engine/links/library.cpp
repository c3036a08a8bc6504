// labels: unit dictionaries
// Library modules: library lines, loading a library note into items (skips, depth, links to
// modules that are not installed, pruning), the contents tree and following a node.
#include "support/dictionary_support.h"
#include "engine/links/library.h"

#include <utility>
#include <vector>

namespace {

using dicttest::DictionaryTest;

const TStringList kLibraryText{
    "$Library",
    "Old Testament",
    "  Law \\\\==> Topics 5\\\\ trailing",
    "   Prophets \\\\ ==> Topics 6 \\\\",  // three blanks read as two
    "Vanished",
    "  Lost \\\\==> Gone 1\\\\",           // no such module
    "Layout \\= code",                      // skipped
    "Rule \\- code",                        // skipped
    "Deep",
    "        Very deep \\\\==> Other 2\\\\",  // depth 5 shown at 2
    "Last\x1f\theading",  // control bytes read as blanks
};

class LibraryTest : public DictionaryTest {
 protected:
  void SetUp() override {
    DictionaryTest::SetUp();
    for (const char* name : {"Lib", "SysLib"}) {
      Add(name, 19);
      Select(name);
      ctl().SetModuleFontTranslate(2);
      ctl().EndAccess();
    }
  }
  TStringList Items(int index) { return Texts(Loaded(index).Items); }
  std::vector<int> Levels(const TLibraryTree& tree) {
    std::vector<int> out;
    for (const TLibraryTreeNode& node : tree.Nodes) out.push_back(node.Level);
    return out;
  }
};

TEST(LibraryLine, FormatAndNames) {
  const struct {
    const char* in;
    const char* out;
  } cases[] = {{"   x", "  x"}, {"  x", "  x"}, {" x", "x"}, {"x", "x"}, {"", ""}, {" ", ""}};
  for (const auto& c : cases) EXPECT_EQ(FormatLibraryLine(c.in), c.out) << c.in;

  TStringList text{" My $LIBRARY", "   a", "  b"};
  EXPECT_TRUE(FormatLibrary(text));
  EXPECT_EQ(text, (TStringList{" My $LIBRARY", "  a", "  b"}));
  EXPECT_FALSE(FormatLibrary(text));
  TStringList plain{"$Index", "   a"};
  EXPECT_FALSE(FormatLibrary(plain));

  const std::string saved = gOpt.Language;
  gOpt.Language = "DUT";
  EXPECT_TRUE(IsLibraryModule("LibDUT"));
  EXPECT_TRUE(IsLibraryModule("libeng"));
  EXPECT_FALSE(IsLibraryModule("LibGER"));
  gOpt.Language = saved;
}

TEST_F(LibraryTest, LoadsPrunesAndShows) {
  WriteNote("Lib", 4, kLibraryText);
  TLibraryView view;
  ASSERT_TRUE(ShowLibraryForModule(2, PtrOf("Lib"), 4, view));
  ASSERT_EQ(LoadedDictionaries->size(), 1u);
  EXPECT_EQ(Loaded(0).Line, "4 Lib ");
  EXPECT_EQ(Items(0), (TStringList{"Lib title\x1f", "\tOld Testament\x1f", "\t\tLaw\x1f==> Topics 5",
                                   "\t\tProphets\x1f==> Topics 6", "\tDeep\x1f", "\t\tVery deep\x1f==> Other 2",
                                   "\tLast  heading\x1f"}));
  EXPECT_EQ(Levels(view.ContentsTree), (std::vector<int>{0, 1, 2, 2, 1, 2, 1}));
  EXPECT_EQ(view.SelectedNode, 2);  // the first node two levels down
  EXPECT_EQ(view.ContentsTree.Selected, 0);
  EXPECT_TRUE(view.ContentsTree.Visible(2));
  EXPECT_EQ(hooks.progress.events.front(), "begin 17 Lib");

  // Shown again from memory: only the tree is rebuilt, the selection kept.
  view.SelectedNode = 5;
  const int opened = opens;
  ASSERT_TRUE(ShowLibraryForModule(2, PtrOf("Lib"), 4, view));
  EXPECT_EQ(opens, opened);
  EXPECT_EQ(view.SelectedNode, 5);
  EXPECT_TRUE(view.ContentsTree.Visible(5));

  // No such note, or its text cannot be read: the reader is told once (as a notes module's
  // entry is), and the tree keeps its contents.
  std::vector<std::pair<TNotePtr, TInt>> unreadable;
  DictionaryNoteSource().Unreadable = [&](TNoteType, TNotePtr p, TInt n) { unreadable.emplace_back(p, n); };
  EXPECT_FALSE(ShowLibraryForModule(2, PtrOf("Lib"), 9, view));
  EXPECT_EQ(view.ContentsTree.Nodes.size(), 7u);
  EXPECT_EQ(unreadable, (std::vector<std::pair<TNotePtr, TInt>>{{PtrOf("Lib"), 9}}));
  DictionaryNoteSource().Unreadable = nullptr;
}

TEST_F(LibraryTest, SystemLibraryKeepsEveryLink) {
  WriteNote("SysLib", 0, kLibraryText);
  TLibraryView view;
  ASSERT_TRUE(ShowLibraryForModule(2, PtrOf("SysLib"), 0, view));
  const TStringList items = Items(0);
  EXPECT_NE(std::find(items.begin(), items.end(), "\tVanished\x1f"), items.end());
  EXPECT_NE(std::find(items.begin(), items.end(), "\t\tLost\x1f==> Gone 1"), items.end());
}

TEST(LibraryPrune, HeadingsWithoutEntries) {
  TVerseStringList items(TStringList{"root\x1f", "\tA\x1f", "\tB\x1f", "\t\tb1\x1flink", "\tC\x1f", "\t\tC1\x1f",
                                     "\tD\x1f"});
  EXPECT_TRUE(ShowLibraryPrune(items));
  // Walking up: C1 goes (D below it), then C (now above D), then A (above B); D stays as the
  // last line.
  EXPECT_EQ(items.Strings(), (TStringList{"root\x1f", "\tB\x1f", "\t\tb1\x1flink", "\tD\x1f"}));
  EXPECT_FALSE(ShowLibraryPrune(items));
  TVerseStringList two(TStringList{"root\x1f", "\tA\x1f"});
  EXPECT_FALSE(ShowLibraryPrune(two));
}

TEST_F(LibraryTest, ExecFollowsLinksAndTogglesHeadings) {
  WriteNote("Lib", 4, kLibraryText);
  std::vector<std::string> followed;
  LibraryHyperText() = [&](const std::string& link, TNoteType t, TNotePtr p) {
    followed.push_back(link + " " + std::to_string(t) + " " + std::to_string(p));
    return true;
  };
  TNoteType type = 12;
  TNotePtr ptr = -1;
  TInt note = 0;
  TLibraryView view;
  Select("Lib");
  ctl().SetModuleSelected(true);
  ctl().SetModuleNoteIndex(4);
  ctl().EndAccess();
  ASSERT_TRUE(ShowLibrary(type, ptr, note, view));
  EXPECT_EQ(type, 2);
  EXPECT_EQ(ptr, PtrOf("Lib"));
  EXPECT_EQ(note, 4);
  ASSERT_EQ(view.ModulesBox.Items.size(), 1u);
  EXPECT_EQ(view.ModulesBox.ItemIndex, 0);

  TNoteType t = 12;
  TNotePtr p = -1;
  view.ContentsTree.Select(2);
  EXPECT_TRUE(LibraryExec(t, p, 4, view));
  EXPECT_EQ(followed, (std::vector<std::string>{"==> Topics 5 2 " + std::to_string(PtrOf("Lib"))}));
  EXPECT_EQ(t, 2);
  EXPECT_EQ(p, PtrOf("Lib"));

  // A heading chosen twice opens and closes; the root closes the whole tree.
  view.ContentsTree.Select(4);
  EXPECT_FALSE(LibraryExec(t, p, 4, view));
  EXPECT_TRUE(view.ContentsTree.Nodes[4].Expanded);
  EXPECT_FALSE(LibraryExec(t, p, 4, view));
  EXPECT_FALSE(view.ContentsTree.Nodes[4].Expanded);
  view.ContentsTree.Select(0);
  EXPECT_FALSE(LibraryExec(t, p, 4, view));
  EXPECT_FALSE(view.ContentsTree.Nodes[0].Expanded);
  EXPECT_FALSE(view.ContentsTree.Nodes[1].Expanded);

  view.ContentsTree.Select(-1);
  EXPECT_FALSE(LibraryExec(t, p, 4, view));
  EXPECT_EQ(view.SelectedNode, -1);
}

TEST_F(LibraryTest, ShowLibraryWithoutSelectedLibraries) {
  TLibraryView view;
  view.ContentsTree.Load({"old"});
  TNoteType type = 12;
  TNotePtr ptr = -1;
  TInt note = 0;
  EXPECT_TRUE(ShowLibrary(type, ptr, note, view));
  EXPECT_TRUE(view.ModulesBox.Items.empty());
  EXPECT_EQ(view.ContentsTree.Nodes.size(), 1u);
  EXPECT_EQ(ptr, -1);

  type = 2;
  ptr = 99;
  EXPECT_FALSE(ShowLibrary(type, ptr, note, view));
}

}  // namespace
