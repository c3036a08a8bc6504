// labels: unit dictionaries
// Module resource routines: pictures and multimedia files of a module's notes folder, the
// multimedia window and sound player, read-me files shown as plain text, the catalogue
// questions, the window-tab modules, finding a text in a box and re-registering a module
// from its version header.
#include <filesystem>

#include "support/catalogue_support.h"
#include "engine/versions/dbcontrol.h"
#include "engine/data/mds.h"
#include "engine/links/modresources.h"
#include "foundation/dlltypes.h"
#include "foundation/config/windowtabs.h"
#include "support/resourcerecorders.h"
#include "support/msgfixture.h"
#include "foundation/messages/msgs.h"

namespace {

using cattest::CatalogueTest;

class ModResources : public CatalogueTest {
 protected:
  vrntest::RecordingMedia media;
  std::string pics, maps;

  void SetUp() override {
    CatalogueTest::SetUp();
    InitialDLLTypes();
    pics = sandbox.Dir("mods/Pics");
    maps = sandbox.Dir("mods/Maps2");
    Add("Pics", 10, pics, 1);   // pictures 0
    Add("Maps2", 10, maps, 1);  // pictures 1
  }
  void TearDown() override {
    ResetWindowTabModules();
    ResetDataSets();
    CatalogueTest::TearDown();
  }
  TNotePtr PtrOf(const std::string& name) {
    Select(name);
    const TNotePtr p = ctl().GetModuleNotePtr();
    ctl().EndAccess();
    return p;
  }
  static std::string Image(TNoteType t, TNotePtr p, TInt n) {
    std::string path = "unchanged";
    GetImagePath(t, p, n, path);
    return path;
  }
  static std::string Media(TNoteType t, TNotePtr p, TInt n) {
    std::string path = "unchanged";
    GetMultiMediaPath(t, p, n, path);
    return path;
  }
  void LoadLicence(const TStringList& lines) {
    TMessageBodies bodies = vrntest::StandardMessageBodies();
    bodies[292] = {"Show this module", "as a window tab?"};
    bodies[313] = lines;
    const std::string file = vrntest::WriteMessageFile(sandbox.root() + "Messages.TST", vrntest::MessageFileLines(bodies));
    ASSERT_EQ(LoadMessages(file), 0);
  }
};

TEST_F(ModResources, PicturesAndMultimediaFiles) {
  sandbox.Write("mods/Pics/i00008.jpg", "");
  sandbox.Write("mods/Pics/I00009.Png", "");
  sandbox.Dir("mods/Pics/i00010.dir");
  sandbox.Write("mods/Pics/M00004.wav", "");
  sandbox.Write("mods/Pics/m00004.avi", "");
  sandbox.Write("mods/Pics/m00003", "");
  const struct {
    TNoteType type;
    TNotePtr ptr;
    TInt number;
    std::string image, media;
  } rows[] = {
      {3, 0, 7, "", ""},                          // only i00008 beside it
      {3, 0, 8, pics + "i00008", ""},
      {3, 0, 9, pics + "i00009", ""},             // any letter case, any extension
      {3, 0, 10, "", ""},                         // a folder is no picture
      {3, 0, 4, "", pics + "m00004.avi"},         // first by name without case, not byte order
      {3, 0, 3, "", pics + "m00003"},             // no extension is any extension
      {3, 7, 8, "", ""},                          // not in the catalogue
  };
  for (const auto& r : rows) {
    EXPECT_EQ(Image(r.type, r.ptr, r.number), r.image) << r.number;
    EXPECT_EQ(Media(r.type, r.ptr, r.number), r.media) << r.number;
  }
  EXPECT_EQ(ctl().GetModuleHandle(), -1);  // every look-up ended its access
}

TEST_F(ModResources, MultimediaWindowAndSoundPlayer) {
  ASSERT_EQ(LoadMessages(vrntest::StagedMessageFile()), 0) << "build program_files first";  // a missing file's box
  sandbox.Write("mods/Maps2/m00005.mpg", "");
  sandbox.Write("mods/Pics/m00006.wav", "");
  sandbox.Write("mods/Pics/m00007.mp3", "");
  sandbox.Write("mods/Pics/m00008.avi", "");
  using Shown = std::vector<std::pair<std::string, std::string>>;

  ShowMultiMedia(3, 0, 3, "Jerusalem", 5, 1);  // the first module lacks it: the fallback's
  ShowMultiMedia(3, 0, 3, "None", 9, 1);       // neither has it
  EXPECT_EQ(media.shown, (Shown{{maps + "m00005.mpg", "Jerusalem"}}));

  const struct {
    TInt number;
    bool takes, throws;
    std::vector<std::string> played;
    Shown shown;
    const char* failure;
  } rows[] = {
      {6, true, false, {pics + "m00006.wav"}, {}, nullptr},                      // plays, no window
      {6, false, false, {pics + "m00006.wav"}, {{pics + "m00006.wav", "T"}}, nullptr},  // refused: shown
      {7, true, false, {}, {{pics + "m00007.mp3", "T"}}, nullptr},               // sound, but no wave file
      {8, true, false, {}, {{pics + "m00008.avi", "T"}}, nullptr},
      {5, true, false, {}, {{maps + "m00005.mpg", "T"}}, nullptr},               // from the fallback
      {9, true, false, {}, {}, "media item 9 of T: its file is not installed"},  // says so
      {6, true, true, {}, {}, "Invalid WAV format file: "},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.number);
    media.shown.clear();
    media.played.clear();
    media.closes = 0;
    media.playerTakes = r.takes;
    media.playerThrows = r.throws;
    hooks.messages.shown.clear();
    SoundPlayer(3, 0, 3, "T", r.number, 1);
    EXPECT_EQ(media.closes, 1);
    EXPECT_EQ(media.played, r.played);
    EXPECT_EQ(media.shown, r.shown);
    if (r.failure && r.number == 9) {
      ASSERT_EQ(hooks.messages.shown.size(), 1u);
      EXPECT_NE(hooks.messages.shown[0].text.find(r.failure), std::string::npos) << hooks.messages.shown[0].text;
    } else if (r.failure) {
      ASSERT_EQ(hooks.messages.shown.size(), 1u);
      EXPECT_EQ(hooks.messages.shown[0].text, r.failure + pics + "m00006.wav");
    } else {
      EXPECT_TRUE(hooks.messages.shown.empty());
    }
  }
}

TEST_F(ModResources, ReadMeChoice) {
  sandbox.Write("mods/Pics/pics.DOC", "read me");
  sandbox.Write("mods/Pics/Copyrite.Dat", "(c)");
  sandbox.Write("mods/Maps2/COPYRITE.DAT", "(c)");
  sandbox.Write("mods/Pics.doc", "outside the notes folder");
  Add("Bare", 10, sandbox.Dir("mods/Bare"), 1);
  const TStringList items{"Pics - Pictures", "Maps2 - Maps", "Bare - Nothing", "Gone - Missing",
                          "../Pics - up", "Pi/cs", "..", "\"Pics\\x\" - quoted"};
  const struct {
    int index;
    std::string path;
  } rows[] = {{0, pics + "pics.DOC"},        // the .doc first
              {1, maps + "COPYRITE.DAT"},    // else the rights notice
              {2, ""}, {3, ""},              // neither file; no such module
              {4, ""}, {5, ""}, {6, ""}, {7, ""},  // no plain name
              {-1, ""}, {8, ""}};            // nothing selected
  for (const auto& r : rows) {
    std::string path = "unchanged";
    SetUpReadMe(items, r.index, path);
    EXPECT_EQ(path, r.path) << r.index;
  }
}

TEST_F(ModResources, ReadMeShownAsPlainText) {
  LoadLicence({"Consumer Licence", "You may use this", "module freely.", " Second paragraph."});
  // One DOS character of the range that marks a text as DOS text, and its Windows form.
  const auto& pair = *std::find_if(gDosWinPairs.begin(), gDosWinPairs.end(),
                                   [](const auto& p) { return p[0] >= 0x80 && p[0] <= 0xAF; });
  const std::string dos(1, static_cast<char>(pair[0])), win(1, static_cast<char>(pair[1]));
  sandbox.Write("mods/Pics/Pics.doc", "{\\rtf1\\b bold} <b>x</b>\x1f" + dos + "\r\nsecond \x1e line");
  sandbox.Write("mods/Pics/Copyrite.Dat", "(c) Owner");
  gOpt.FontName = "Gentium";
  gOpt.FontSize = 13;
  const std::string licence = "Consumer Licence\r\n\r\n You may use this module freely.\r\n Second paragraph.";

  ShowModuleReadme({"Pics - Pictures"}, 0);
  TMds dos850;  // a data set whose text is not in the Windows character set
  dos850.DBControl->VersionStd.WindowsCharSet = 0;
  gCurrentMds = &dos850;
  ShowModuleReadme({"Pics - Pictures"}, 0);
  gCurrentMds = nullptr;
  ShowModuleReadme({"Bare"}, 0);  // no read-me at all: the licence alone

  ASSERT_EQ(media.texts.size(), 3u);
  const TTextViewerRequest& shown = media.texts[0];
  EXPECT_EQ(shown.Caption, pics + "Pics.doc");
  EXPECT_FALSE(shown.AutoClose);
  EXPECT_EQ(shown.FontName, "Gentium");
  EXPECT_EQ(shown.FontSize, 13);
  EXPECT_EQ(shown.Text, "{\\rtf1\\b bold} <b>x</b>" + dos + "\r\nsecondline\r\n(c) Owner\r\n" + licence);
  EXPECT_EQ(media.texts[1].Text, "{\\rtf1\\b bold} <b>x</b>" + win + "\r\nsecondline\r\n(c) Owner\r\n" + licence);
  EXPECT_EQ(media.texts[2].Caption, "");
  EXPECT_EQ(media.texts[2].Text, "\r\n" + licence);
}

TEST_F(ModResources, CatalogueQuestions) {
  // The maps are text modules whose first note folders are on the disk.
  Add("MapENG", 5, sandbox.Dir("mods/MapENG"));
  Add("MapGER", 5, sandbox.Dir("mods/MapGER"));
  sandbox.Dir("mods/MapENG00");
  sandbox.Dir("mods/MapGER00");
  Add("Own", 5);
  Select("Own");
  ctl().SetModuleExtension(1);
  ctl().SetModuleSelected(true);
  ctl().EndAccess();
  const TNotePtr own = PtrOf("Own"), mapEng = PtrOf("MapENG"), mapGer = PtrOf("MapGER");

  const struct {
    TNoteType type;
    TNotePtr ptr;
    bool personal, selected;
  } rows[] = {{2, own, true, true},     {2, mapEng, false, false}, {0, 1, true, false}, {1, 1, true, false},
              {2, 1, true, false},      {4, 0, true, false},       {4, 3, false, false}, {6, 0, false, true},
              {12, 0, false, true},     {5, 40, false, false}};
  for (const auto& r : rows) {
    EXPECT_EQ(PersonalNotes(r.type, r.ptr), r.personal) << int(r.type) << "/" << r.ptr;
    EXPECT_EQ(SelectItem(r.type, r.ptr), r.selected) << int(r.type) << "/" << r.ptr;
  }

  const std::string language = gOpt.Language;
  const struct {
    const char* language;
    TNoteType type;
    TNotePtr ptr;
  } images[] = {{"GER", 2, mapGer}, {"DUT", 2, mapEng}};
  for (const auto& r : images) {
    gOpt.Language = r.language;
    TNoteType t = 99;
    TNotePtr p = 99;
    TInt n = 0;
    GetTestImage(t, p, n);
    EXPECT_EQ(t, r.type);
    EXPECT_EQ(p, r.ptr);
    EXPECT_EQ(n, 193);
  }
  gOpt.Language = language;
  EXPECT_EQ(ctl().GetModuleHandle(), -1);
}

TEST_F(ModResources, TestImageWithoutMaps) {
  TNoteType t = 0;
  TNotePtr p = 0;
  TInt n = 0;
  // Entries with nothing on the disk are passed over: a map without note folders, compiled
  // picture modules without their header.
  Add("MapENG", 5, sandbox.root() + "mods/MapENG");
  GetTestImage(t, p, n);
  EXPECT_EQ(std::make_pair(int(t), p), std::make_pair(12, -1));
  sandbox.Write("mods/Maps2/Version.Dat", "header");
  GetTestImage(t, p, n);
  EXPECT_EQ(std::make_pair(int(t), p), std::make_pair(3, PtrOf("Maps2")));
  sandbox.Write("mods/Pics/Version.Dat", "header");
  GetTestImage(t, p, n);  // the first picture module that is there
  EXPECT_EQ(std::make_pair(int(t), p), std::make_pair(3, PtrOf("Pics")));
  sandbox.Dir("mods/MapENG00");
  GetTestImage(t, p, n);  // a text module by its note folders
  EXPECT_EQ(std::make_pair(int(t), p), std::make_pair(2, PtrOf("MapENG")));
  ResetBibleCtl();
  gBibleCtl = new TBibleCtl;
  GetTestImage(t, p, n);
  EXPECT_EQ(std::make_pair(int(t), p), std::make_pair(12, -1));
  EXPECT_EQ(n, 193);
  ResetBibleCtl();
  EXPECT_TRUE(PersonalNotes(4, 0));  // without consulting any catalogue
  EXPECT_FALSE(PersonalNotes(2, 0));
}

TEST_F(ModResources, TextModuleOfACompiledModule) {
  Add("NIV", 0, sandbox.Dir("mods/NIV"), 1);
  Add("_NIV", 20, sandbox.Dir("mods/_NIV"));
  Add("ESV", 0, sandbox.Dir("mods/EsvData"), 1);
  Add("_EsvData", 20, sandbox.Dir("mods/_EsvData"));
  Add("RSV", 0, sandbox.Dir("mods/RSV"), 1);
  Add("Topics", 5);
  const auto where = [&](const std::string& name) {
    Select(name);
    const auto at = std::make_pair(int(ctl().GetModuleNoteType()), ctl().GetModuleNotePtr());
    ctl().EndAccess();
    return at;
  };
  const struct {
    std::string module;
    bool found;
    std::pair<int, TNotePtr> answer;
  } rows[] = {{"NIV", true, where("_NIV")},         // its own abbreviation's twin
              {"ESV", true, where("_EsvData")},     // else its alias's
              {"RSV", false, {12, -1}},             // a compiled module without a twin
              {"Topics", true, where("Topics")}};   // a text module answers itself
  for (const auto& r : rows) {
    const auto [type, ptr] = where(r.module);
    TNoteType t = 0;
    TNotePtr p = 0;
    EXPECT_EQ(FindTextModuleForBinaryModule(static_cast<TNoteType>(type), ptr, t, p), r.found) << r.module;
    EXPECT_EQ(std::make_pair(int(t), p), r.answer) << r.module;
  }
  TNoteType t = 0;
  TNotePtr p = 0;
  EXPECT_FALSE(FindTextModuleForBinaryModule(5, 77, t, p));
  EXPECT_EQ(std::make_pair(int(t), p), std::make_pair(12, -1));
  EXPECT_EQ(SmartNoteMTst(5, 0, 100), -1);  // only notes modules scroll with the verses
}

TEST_F(ModResources, WindowTabModules) {
  LoadLicence({"Licence"});
  gWindowTabModules = {"KJV"};
  const struct {
    const char* name;
    bool ask;
    int answer;
    bool asked;
    TStringList list;
  } rows[] = {{"kjv", true, plat::kAnswerYes, false, {"KJV"}},  // listed: no question
              {"NIV", true, plat::kAnswerNo, true, {"KJV"}},
              {"NIV", true, plat::kAnswerYes, true, {"KJV", "NIV"}},
              {"ESV", false, plat::kAnswerNo, false, {"KJV", "NIV", "ESV"}},
              {"esv", false, plat::kAnswerNo, false, {"KJV", "NIV", "ESV"}}};
  for (const auto& r : rows) {
    hooks.messages.shown.clear();
    hooks.messages.answers = {r.answer};
    AddWindowTabModule(r.name, r.ask);
    EXPECT_EQ(gWindowTabModules, r.list) << r.name;
    ASSERT_EQ(hooks.messages.shown.size(), r.asked ? 1u : 0u) << r.name;
    if (r.asked) EXPECT_EQ(hooks.messages.shown[0].text, "Show this module as a window tab? <<NIV>>");
  }
  EXPECT_TRUE(IsWindowTabModule("niv"));
  EXPECT_FALSE(IsWindowTabModule("NI"));
}

TEST(FindTextLocation, PassesOverTheHitAtTheCaret) {
  const std::string box = "a note here and Note there";
  const struct {
    const char* text;
    const char* in;
    TInt start, answer;
  } rows[] = {
      {"note", box.c_str(), 2, 16},        // at the caret: the next one, in any case
      {"note", box.c_str(), 16, 2},        // at the last: from the top
      {"note", box.c_str(), 4, 16},        // the caret inside the word
      {"note", box.c_str(), 0, 16},        // less than its length from the start
      {"note", box.c_str(), 7, 16},
      {"note", "a note", 2, -1},           // only the one at the caret
      {"none", box.c_str(), 0, -1},
      {"", box.c_str(), 0, -1},
      {"aa", "aaaa", 0, 2},                // overlapping hits near the caret passed over
      {"here", box.c_str(), 100, 7},       // a start past the end searches from the top
      {"a", "a", -5, 0},
      {"a", "a", -2147483647 - 1, 0},
      {"longer than the box", "box", 0, -1},
  };
  for (const auto& r : rows) EXPECT_EQ(FindTextLocation(r.text, r.in, r.start), r.answer) << r.text << " @" << r.start;
}

class UpdateConfiguration : public ModResources {
 protected:
  void WriteHeader(const std::string& folder, const std::string& shortTitle, const std::string& title) {
    TDBControl h;
    h.VersionStd.VersionID = 8;
    h.VersionStd.NumberOfVerses = 31102;
    h.VersionStd.NumberOfBooks = 66;
    h.VersionStd.EncodingOffset = 5;
    h.VersionExt.ModuleShortTitle = shortTitle;
    h.VersionExt.ModuleTitle = title;
    ASSERT_TRUE(h.VersionSave(folder));
  }
  TStringList Updates() const {
    TStringList lines;
    for (const std::string& l : gStartupLogList)
      if (l.rfind("UPDT: ", 0) == 0) lines.push_back(l);
    return lines;
  }
};

TEST_F(UpdateConfiguration, LogLinesAndCatalogue) {
  LoadCatalogueMessages();
  const std::string niv = sandbox.Dir("mods/NIV"), renamed = sandbox.Dir("mods/Niv2"), bad = sandbox.Dir("mods/Bad");
  WriteHeader(niv, "NIV", "New Version");
  WriteHeader(renamed, "NIVX", "Renamed Version");
  sandbox.Write("mods/Niv2/TextOpt.Dat", "");
  Add("NIV", 0, niv, 1);
  Add("Niv2", 0, renamed, 1);
  Add("Bad", 0, bad, 1);
  const TInt count = ctl().Count;

  const struct {
    const char* module;
    bool answer;
    TStringList log;
  } rows[] = {
      {"Nope", false, {"UPDT: Module not found: Nope"}},
      {"NIV", true, {"UPDT: Update for v6 module: NIV", "UPDT: LoadVersion OK for module: NIV"}},
      {"Niv2", true, {"UPDT: LoadVersion OK for module: Niv2"}},
      {"Bad", false, {"UPDT: Update for v6 module: Bad", "UPDT: LoadVersion failed for module: Bad"}},
  };
  for (const auto& r : rows) {
    gStartupLogList.clear();
    EXPECT_EQ(UpDateConfiguration(r.module, true), r.answer) << r.module;
    EXPECT_EQ(Updates(), r.log) << r.module;
    EXPECT_EQ(gCurrentMds, nullptr) << r.module;  // the update set made here is gone again
  }
  EXPECT_EQ(ctl().Count, count);  // updated in place, nothing added
  Select("NIV");
  EXPECT_EQ(ctl().GetModuleTitle(), "New Version");
  ctl().EndAccess();
  Select("Niv2");  // keeps the abbreviation it was asked for, not the header's
  EXPECT_EQ(ctl().GetModuleTitle(), "Renamed Version");
  ctl().EndAccess();
  EXPECT_FALSE(ctl().FindModule("NIVX"));
  ctl().EndAccess();
}

}  // namespace
