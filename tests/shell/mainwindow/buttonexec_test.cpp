// labels: unit mainwindow toolbar
// Hypertext buttons on a sandbox catalogue: each kind of link reaches its opener of a
// recording child-window manager (or the launcher for folders and documents, as the user's
// own button), a link that does not parse opens nothing, and the user short cuts' keys run
// their buttons once, also after an earlier short cut was deleted.
#include "shell/mainwindow/toolbar.h"

#include <gtest/gtest.h>

#include "engine/links/mediahooks.h"
#include "engine/text/callayer.h"
#include "foundation/files/linktarget.h"
#include "foundation/ui/formrules.h"
#include "platform/launcher.h"
#include "shell/documents/childwin.h"
#include "support/references_support.h"
#include "support/toolbarfakes.h"

namespace {

struct Opened {
  std::string what;
  TNoteType noteType = 12;
  TNotePtr notePtr = -1;
  TInt entry = -1;
  std::string text;
  TVerseListArray verses;
  friend bool operator==(const Opened&, const Opened&) = default;
};

std::ostream& operator<<(std::ostream& os, const Opened& o) {
  os << o.what << " type " << int(o.noteType) << " ptr " << o.notePtr << " entry " << o.entry << " '" << o.text
     << "' verses";
  for (TInt v : o.verses) os << " " << v;
  return os;
}

class RecordingChildWindows : public TChildWindows {
 public:
  std::vector<Opened> opened;
  void TB_Text(TInt verse, TNotePtr version, const TAltVersion& alternates, std::uint8_t flags) override {
    opened.push_back({"text", 5, version, verse, "alternates " + std::to_string(alternates.size()) + " flags " +
                                                     std::to_string(flags), {}});
  }
  void TB_Xref(const TVerseListArray& verses, TNotePtr version, TInt, std::uint8_t flags, const TAltVersion& alt,
               bool, bool) override {
    opened.push_back({"xref", 5, version, -1,
                      "alternates " + std::to_string(alt.size()) + " flags " + std::to_string(flags), verses});
  }
  bool TB_Note(const std::string&, TNoteType type, TNotePtr ptr, TInt entry, const std::string& position,
               bool) override {
    opened.push_back({"note", type, ptr, entry, position, {}});
    return true;
  }
  void TB_Image(const std::string&, TNotePtr ptr, TInt number, TNoteType ownerType, TNotePtr ownerPtr,
                bool) override {
    opened.push_back({"image", ownerType, ptr, number, "owner " + std::to_string(ownerPtr), {}});
  }
};

class RecordingLauncher : public plat::Launcher {
 public:
  std::vector<std::vector<std::string>> runs;
  bool Run(const std::vector<std::string>& argv) override {
    runs.push_back(argv);
    return true;
  }
};

class ButtonExecTest : public reftest::RefTest {
 protected:
  vrntest::ToolBarHost host;
  RecordingChildWindows windows;
  RecordingLauncher launcher;
  TNotePtr explorer = -1, documents = -1, notes = -1;

  void SetUp() override {
    RefTest::SetUp();
    AddVersion("KJV");
    Add("Notes", 6);
    Add("Explorer", 17);
    Add("Docs", 18);
    gMainVersion = 0;
    gDisplayOptions = 3;
    gAltVersions = {1, 2};
    MdiForm = &host;
    SetChildWindows(&windows);
    plat::launcher() = &launcher;
    host.MakeFunctionKeys();
  }
  void TearDown() override {
    MdiForm = nullptr;
    SetChildWindows(nullptr);
    plat::ResetLauncher();
    ResetToolBarHooks();
    gDisplayOptions = 0;
    gAltVersions.clear();
    gVerseList = {0};
    RefTest::TearDown();
  }
  int Button(const std::string& hypertext, std::uint16_t key = 0) {
    const int index = static_cast<int>(host.f.Buttons.size());
    FormButtonAdd(index);
    host.f.Buttons.back().Action = miHypertext;
    host.f.Buttons.back().Hypertext = hypertext;
    host.f.Buttons.back().ShortCut = key;
    FormButtonShortCutAdd(index);
    return index;
  }
  std::vector<Opened> Run(const std::string& hypertext) {
    windows.opened.clear();
    launcher.runs.clear();
    host.f.Buttons[3].Action = miHypertext;
    host.f.Buttons[3].Hypertext = hypertext;
    FXClick(3);
    return windows.opened;
  }
};

TEST_F(ButtonExecTest, EachKindOfLinkReachesItsOpener) {
  const struct {
    const char* link;
    std::vector<Opened> want;
  } rows[] = {
      {"#Gen 1:2", {{"text", 5, 0, 2, "alternates 0 flags 3", {}}}},
      {"#Gen 1:1-3", {{"xref", 5, 0, -1, "alternates 2 flags 3", {3, 1, 2, 3}}}},
      {"#Gen 1:1; Exo 1:1", {{"xref", 5, 0, -1, "alternates 2 flags 3", {2, 1, 1534}}}},
      {"see definition 0123", {{"note", 1, 0, 123, "", {}}}},
      {"see definition 3056", {{"note", 0, 0, 3056, "", {}}}},
      {"see note Gen.1.1", {{"note", 4, -1, 1, "", {}}}},
      {"see note 12 @@ jpg", {{"image", 4, -1, 12, "owner -1", {}}}},
      {"see topic nothing", {}},
      {"", {}},
      {"just words", {}},
  };
  for (const auto& r : rows) EXPECT_EQ(Run(r.link), r.want) << r.link;
}

TEST_F(ButtonExecTest, FoldersAndDocumentsOpenAsTheUsersOwnTargets) {
  // Outside every module root: a module's link could not open it, the user's button does.
  const std::string folder = sandbox.Dir("elsewhere/folder");
  const std::string doc = sandbox.Write("elsewhere/letter.txt", "text");
  EXPECT_TRUE(Run("exec Explorer " + folder).empty());
  ASSERT_EQ(launcher.runs.size(), 1u);
  EXPECT_EQ(launcher.runs[0].front(), "xdg-open");
  EXPECT_EQ(launcher.runs[0].back() + "/", folder);
  Run("exec Docs " + doc);
  ASSERT_EQ(launcher.runs.size(), 1u);
  EXPECT_EQ(launcher.runs[0], (std::vector<std::string>{"xdg-open", doc}));
  // A target that does not exist opens nothing.
  Run("exec Docs " + sandbox.root() + "missing.txt");
  EXPECT_TRUE(launcher.runs.empty());
}

TEST_F(ButtonExecTest, MediaPlaysFromTheNotesModuleElseTheLinksModule) {
  const std::string images = sandbox.Dir("modules/Image");
  Add("Image", 10, images, 1);
  sandbox.Write("modules/Image/m00012.avi", "");
  sandbox.Write("modules/Image/m00013.wav", "");
  std::vector<std::string> shown, played;
  MediaHooks().MultiMediaFormInit = [&](const std::string& path, const std::string&) { shown.push_back(path); };
  MediaHooks().MultiMediaClose = [] {};
  MediaHooks().AsyncSoundPlayer = [&](const std::string& path) {
    played.push_back(path);
    return true;
  };
  EXPECT_TRUE(Run("see image 1000012 @@ avi").empty());
  EXPECT_EQ(shown, std::vector<std::string>{images + "m00012.avi"});
  EXPECT_TRUE(Run("see image 1000013 @@ .wav").empty());
  EXPECT_EQ(played, std::vector<std::string>{images + "m00013.wav"});
  EXPECT_EQ(shown.size(), 1u);
  ResetMediaHooks();
}

TEST_F(ButtonExecTest, AUserShortCutsKeyRunsItsButtonOnceAfterAnEarlierOneWasDeleted) {
  const auto key = [](char c) { return static_cast<std::uint16_t>(c | kShortCutCtrl); };
  Button("#Gen 1:12", key('A'));
  Button("#Gen 1:13", key('B'));
  Button("#Gen 1:14", key('C'));
  Button("#Gen 1:15", key('D'));
  FormButtonDelete(13);
  // The key preview and the short-cut items reach the same buttons.
  EXPECT_TRUE(ToolBarKeyDown(key('D')));
  ASSERT_EQ(windows.opened.size(), 1u);
  EXPECT_EQ(windows.opened[0].entry, 15);
  windows.opened.clear();
  FormButtonShortCutsClick(host.view.ItemOfKey(key('C')));
  ASSERT_EQ(windows.opened.size(), 1u);
  EXPECT_EQ(windows.opened[0].entry, 14);
  windows.opened.clear();
  EXPECT_FALSE(ToolBarKeyDown(key('B')));
  EXPECT_EQ(host.view.ItemOfKey(key('B')), -1);
  EXPECT_TRUE(windows.opened.empty());
}

}  // namespace
