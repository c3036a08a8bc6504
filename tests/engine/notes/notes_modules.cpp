// labels: unit notes
// Note modules over a sandboxed catalogue: which note numbers exist, where a note's file lies,
// reading a note from a single-note file, a note file or a database module (with the long-note
// cache; the reason an entry could not be read, and the quiet look-up), the note maps and the
// call layer's note rows.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/notes/notecalls.h"
#include "engine/notes/notemaps.h"
#include "engine/notes/notes.h"
#include "engine/notes/notetext.h"
#include "engine/text/passagelist.h"
#include "engine/text/references.h"
#include "support/references_support.h"
#include "foundation/files/notefolders.h"

namespace {

using reftest::RefTest;

class NoteModules : public RefTest {
 protected:
  TNotePtr kjv = -1, ntv = -1;
  std::string ud;

  void SetUp() override {
    RefTest::SetUp();
    InitialDLLNotes();
    ud = sandbox.Dir("ud");
    kjv = Pointer(AddVersionNamed("KJV"));
    gMainVersion = kjv;
  }
  void TearDown() override {
    ResetNotes();
    NoteTextReset();
    ResetNoteTextSeams();
    ResetNoteModuleLookup();
    ShutDownSteps() = TShutDownSteps{};
    gOpt.Language = "***";
    RefTest::TearDown();
  }

  TInt AddVersionNamed(const std::string& name) { return AddVersion(name); }
  // A version whose first book begins at the New Testament (its verse 23146).
  TNotePtr AddNewTestamentVersion() {
    reftest::FixtureModule m = reftest::StandardBible("NTV");
    m.header.VersionExt.BookIndex = {23146, 31103};
    return Pointer(AddVersion("NTV", m));
  }
  // A text module of that code at ud/<name>/<name>; its note folders are ud/<name>/<name>NN.
  TNotePtr AddText(const std::string& name, std::uint8_t code, const std::string& association = "",
                   const std::string& title = "") {
    const std::string folder = sandbox.Dir("ud/" + name);
    const TInt h = Add(name, code, folder + name, 0);
    ctl().SetModuleHandle(h);
    if (!association.empty()) ctl().SetModuleAssociatedBibleVersion(association);
    if (!title.empty()) ctl().SetModuleTitle(title);
    ctl().EndAccess();
    return Pointer(h);
  }
  std::string NoteFolder(const std::string& name, const std::string& digits) {
    return ud + name + "/" + name + digits + "/";
  }
  std::string Write(const std::string& path, const std::string& bytes) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    FILE* f = fopen(path.c_str(), "wb");
    EXPECT_NE(f, nullptr) << path;
    if (f) {
      fwrite(bytes.data(), 1, bytes.size(), f);
      fclose(f);
    }
    return path;
  }
  std::vector<std::string> ReadAll(TNoteType type, TNotePtr ptr, TInt n, bool raw = true) {
    std::vector<std::string> lines;
    std::string stamp, line;
    if (!NoteOpen(type, ptr, n, stamp)) return {"<closed>"};
    while (NoteGet(line, raw)) lines.push_back(line);
    return lines;
  }
};

// ---- Numbering and paths -------------------------------------------------------------------

TEST_F(NoteModules, ValidNumbersByNoteType) {
  const TNotePtr greek = AddText("Greek", 2), hebrew = AddText("Hebrew", 3), topics = AddText("Topics", 4),
                 image = AddText("Image", 10), notes = AddText("Notes", 6);
  struct Case {
    TNoteType type;
    TNotePtr ptr;
    TInt n;
    bool valid;
  } cases[] = {
      {0, greek, 0, true},      {0, greek, 2716, true},   {0, greek, 2717, false}, {0, greek, 3203, false},
      {0, greek, 3250, false},  {0, greek, 3303, true},   {0, greek, 5999, true},  {0, greek, 6000, false},
      {1, hebrew, 8853, true},  {1, hebrew, 8854, false}, {3, image, 1999, true},  {3, image, 2000, false},
      {2, topics, 99999, true}, {2, topics, 100000, false}, {2, topics, 100012, false}, {2, topics, -1, false},
      {4, notes, 31102, true},  {4, notes, 31103, false}, {4, notes + 1, 5, false}, {5, kjv, 1, false},
  };
  for (const Case& c : cases) EXPECT_EQ(NoteChk(c.type, c.ptr, c.n), c.valid) << int(c.type) << " " << c.n;
}

TEST_F(NoteModules, FilePathsFoldersAndNames) {
  const TNotePtr topics = AddText("4Topics", 4), image = AddText("Image", 10), notes = AddText("Notes", 6);
  struct Case {
    TNoteType type;
    TNotePtr ptr;
    TInt n;
    std::string path, name, number;
    TInt first;
  } cases[] = {
      // span 1000: folder digits 1-2 of 12000
      {2, topics, 12345, NoteFolder("4Topics", "12") + "t12300", "t12345", "12345", 12300},
      // span 200: digits 2-3 of 01200
      {3, image, 1234, NoteFolder("Image", "12") + "i01200", "i01234", "01234", 1200},
      // span 3000, verse note: the verse name of note 1
      {4, notes, 1, NoteFolder("Notes", "00") + "v00000", "Ge1.1", "00001", 0},
      {4, notes, 31102, NoteFolder("Notes", "30") + "v31100", "Re22.21", "31102", 31100},
  };
  for (const Case& c : cases) {
    std::string path;
    ASSERT_TRUE(NotePth(c.type, c.ptr, c.n, path)) << c.n;
    EXPECT_EQ(path, c.path);
    EXPECT_EQ(gNotes.NoteName, c.name);
    EXPECT_EQ(gNotes.NoteNumber, c.number);
    EXPECT_EQ(gNotes.FirstNote, c.first);
    EXPECT_EQ(gNotes.LastNote, c.first + 49);
  }
  // The call layer: an invalid entry gives no path and no name.
  std::string path, name;
  EXPECT_FALSE(NotePath(2, topics, 100000, path));
  EXPECT_EQ(path, "");
  NoteFl(3, image, 2000, name);
  EXPECT_EQ(name, "");
  NoteFl(3, image, 7, name);
  EXPECT_EQ(name, "i00007");
  EXPECT_TRUE(NotePath(4, notes, 1, path));
  EXPECT_EQ(path, NoteFolder("Notes", "00") + "v00000");
}

TEST_F(NoteModules, AssociatedVersionFromTheNewTestament) {
  ntv = AddNewTestamentVersion();
  const TNotePtr notes = AddText("NtNotes", 6, "NTV");
  EXPECT_EQ(NoteMap(4, notes, 23146), 1);
  EXPECT_EQ(NoteMap(4, notes, 31102), 31102 - 23146 + 1);
  EXPECT_EQ(NoteMap(4, notes, 1), 7958);
  EXPECT_EQ(NoteMap(4, notes, 0), 0);
  EXPECT_EQ(NoteMap(4, notes, -4), 0);
  for (TInt note = 1; note <= 31102; note += 211) {
    const TInt verse = NoteFlnm(4, notes, note);
    EXPECT_EQ(NoteMap(4, notes, verse), note) << note;
  }
  EXPECT_EQ(NoteFlnm(4, notes, 7957), 31102);
  EXPECT_EQ(NoteFlnm(4, notes, 7958), 1);
  // Testing and stepping go through the same numbering: note 1 is verse 23146.
  std::string map(kVerseNoteMapBytes + 2, '\0');
  map[0] = '\x80';
  Write(ud + "NtNotes/NtNotes.Map", map);
  EXPECT_TRUE(NoteMTst(4, notes, 23146));
  EXPECT_FALSE(NoteMTst(4, notes, 1));
  EXPECT_EQ(NoteNext(4, notes, 23000, true, 1), 23146);
  EXPECT_EQ(NoteNext(4, notes, 5, false, 1), 23146);
  // A whole Bible maps every verse to itself.
  const TNotePtr plain = AddText("Notes", 6);
  EXPECT_EQ(NoteMap(4, plain, 1), 1);
  EXPECT_EQ(NoteMap(4, plain, 31102), 31102);
  // The paragraph map speaks of the main version's numbering.
  gMainVersion = ntv;
  gParagraphMap.assign(kParagraphMapSize, 0);
  gParagraphMap[0] = 0x80;  // note 1
  Use(kjv);
  EXPECT_TRUE(IsNewParagraph(5, 23146));
  EXPECT_FALSE(IsNewParagraph(5, 1));
}

TEST_F(NoteModules, IncrementWrapsAtTheEnds) {
  EXPECT_EQ(NoteIncr(5, true, 9), 6);
  EXPECT_EQ(NoteIncr(9, true, 9), 0);
  EXPECT_EQ(NoteIncr(0, false, 9), 9);
  EXPECT_EQ(NoteIncr(5, false, 9), 4);
}

// ---- Reading -------------------------------------------------------------------------------

TEST_F(NoteModules, NoteFileAndSingleNoteFile) {
  const TNotePtr topics = AddText("4Topics", 4);
  Write(NoteFolder("4Topics", "12") + "t12300",
        "12344\r\n other\r\n12345 <2026/01/02 10:00>\r\n line one  \r\n\r\nab cd\r\nxy\r\n12346\r\n next\r\n");
  std::string stamp;
  ASSERT_TRUE(NoteOpen(2, topics, 12345, stamp));
  EXPECT_EQ(stamp, "<2026/01/02 10:00>");
  std::string line;
  ASSERT_TRUE(NoteGet(line, true));
  EXPECT_EQ(line, " line one");
  ASSERT_TRUE(NoteGet(line, true));
  EXPECT_EQ(line, " ");  // an empty line reads as one blank
  ASSERT_TRUE(NoteGet(line, true));
  EXPECT_EQ(line, " ab cd");  // column 1, no header: read as body text
  ASSERT_TRUE(NoteGet(line, true));
  EXPECT_EQ(line, "xy");  // shorter than five characters: as it is
  EXPECT_FALSE(NoteGet(line, true));  // the next header ends the note
  EXPECT_EQ(gNoteFile, nullptr);
  // Not raw: wrapped for the note formatter.
  gNoteFormatter = [](const std::string& s) { return "[" + s + "]"; };
  EXPECT_EQ(ReadAll(2, topics, 12346, false), std::vector<std::string>{"[|| next||]"});
  gNoteFormatter = nullptr;
  // A missing header gives false; so does an invalid number.
  EXPECT_FALSE(NoteOpen(2, topics, 12347, stamp));
  EXPECT_EQ(gNoteFile, nullptr);
  EXPECT_FALSE(NoteOpen(2, topics, 100012, stamp));
  // The single-note file in the control folder wins over the note file.
  Write(NoteFolder("4Topics", "00") + "x12345", "12345\r\n single\r\n");
  EXPECT_EQ(ReadAll(2, topics, 12345), std::vector<std::string>{" single"});
  EXPECT_EQ(ReadAll(2, topics, 12344), std::vector<std::string>{" other"});
}

TEST_F(NoteModules, InstallFilesModuleReadsAsAbsent) {
  const TNotePtr topics = AddText("Inst", 4, "", kInstallFilesTitle);
  Write(NoteFolder("Inst", "00") + "t00000", "00001\r\n text\r\n");
  std::string stamp;
  EXPECT_FALSE(NoteOpen(2, topics, 1, stamp));
  TVerseStringList list;
  EXPECT_FALSE(NoteRead(2, topics, 1, list));
  EXPECT_EQ(LogCount("NoteRead Error: Unknown NoteType: "), 1);
}

TEST_F(NoteModules, RetryRewritesOnlyTheModulesOwnComponents) {
  gOpt.Language = "GER";
  struct Case {
    std::string path, moduleFolder, expected;
    bool rewritten;
  } cases[] = {
      // The language in a folder above the module stays.
      {"/home/ger/vrn/Notes/Notes00/v00000", "/home/ger/vrn/Notes/", "/home/ger/vrn/Notes/Notes00/v00000", false},
      {"/home/ger/vrn/Lex/GerLex00/g00000", "/home/ger/vrn/Lex/", "/home/ger/vrn/Lex/ENGLex00/g00000", true},
      {"/a/b", "/other/", "/a/b", false},
  };
  for (const Case& c : cases) {
    std::string path = c.path;
    EXPECT_EQ(NoteRetry(path, c.moduleFolder), c.rewritten) << c.path;
    EXPECT_EQ(path, c.expected);
  }
  gOpt.Language = "ENG";
  std::string path = "/home/x/GerLex00/g00000";
  EXPECT_FALSE(NoteRetry(path, "/home/x/"));
  // The program CD's layout: three characters before a delimiter at place 9 go.
  gCDPath = "/cd/";
  path = "/cd/Mods_GER/g00000";
  EXPECT_TRUE(NoteRetry(path, "/cd/"));
  EXPECT_EQ(path, "/cd/Mods_/g00000");
  gCDPath.clear();
}

TEST_F(NoteModules, RetryFindsTheEnglishCopy) {
  gOpt.Language = "GER";
  const TNotePtr lex = AddText("GerLex", 2);
  // The English copy beside it holds the note; the German files have none.
  Write(ud + "GerLex/ENGLex00/g00000", "00007\r\n english\r\n");
  EXPECT_EQ(ReadAll(0, lex, 7), std::vector<std::string>{" english"});
  EXPECT_EQ(ReadAll(0, lex, 8), std::vector<std::string>{"<closed>"});
}

TEST_F(NoteModules, DatabaseNotesAndTheLongNoteCache) {
  const TInt h = Add("DbTopics", 4, sandbox.Dir("modules/DbTopics"), 1);
  const TNotePtr db = Pointer(h);
  int decoded = 0;
  gNoteDatabaseDecode = [&decoded](TNoteType, TNotePtr, TInt n, std::string& text) {
    ++decoded;
    if (n == 500) {
      text = "first\x1fsecond  \x1ftail without end";
      return true;
    }
    // Note n is 2,048 characters for n = 1, else 2,049.
    text = std::string(n == 1 ? 2047 : 2048, 'a') + "\x1f";
    return true;
  };
  EXPECT_EQ(ReadAll(2, db, 500), (std::vector<std::string>{" first", " second"}));
  std::string stamp;
  ASSERT_TRUE(NoteOpen(2, db, 1, stamp));
  EXPECT_EQ(NoteCacheCount(), 0);  // 2,048 characters are not cached
  ASSERT_TRUE(NoteOpen(2, db, 2, stamp));
  EXPECT_EQ(NoteCacheCount(), 1);  // 2,049 are
  for (TInt n = 3; n <= 23; ++n) ASSERT_TRUE(NoteOpen(2, db, n, stamp));
  EXPECT_EQ(NoteCacheCount(), kNoteCacheEntries);
  // Note 2 was the least recent: the 22nd entry evicted it; note 3 is still cached.
  decoded = 0;
  ASSERT_TRUE(NoteOpen(2, db, 3, stamp));
  EXPECT_EQ(decoded, 0);
  EXPECT_EQ(gNoteCacheHead->NoteNmbr, 3);  // moved to the front
  ASSERT_TRUE(NoteOpen(2, db, 2, stamp));
  EXPECT_EQ(decoded, 1);
  NoteCls();
  // NoteRead of a database module reads through NoteOpen.
  TVerseStringList list;
  ASSERT_TRUE(NoteRead(2, db, 500, list));
  EXPECT_EQ(list.Strings(), (TStringList{" first", " second"}));
  gNoteDatabaseDecode = [](TNoteType, TNotePtr, TInt, std::string&) { return false; };
  EXPECT_FALSE(NoteRead(2, db, 600, list));
  EXPECT_EQ(LogCount("NoteRead Error: DbTopics (NoteOpen Failed) NoteType: "), 1);
}

TEST_F(NoteModules, DatabaseNoteDecodedFromTheModule) {
  reftest::FixtureModule m;
  m.header.VersionStd.ModuleCode = 4;  // topics: note n is record n + 1
  // The first word (0x1F, before the letters in the list's byte order) ends a line of the
  // note (a text without one has no line to show).
  m.words = {std::string(1, '\x1f'), "alpha", "beta", "gamma"};
  m.wordVerses.assign(m.words.size(), {});
  m.cache.clear();
  m.verses.assign(40, {258});
  m.verses[1] = {259, 260, 257};
  m.header.VersionExt.ModuleShortTitle = "DbTpc";
  const std::string folder = sandbox.Dir("modules/DbTpc");
  ASSERT_TRUE(reftest::WriteFolder(folder, m.Files()));
  const TNotePtr db = Pointer(Add("DbTpc", 4, folder, 1));
  gTextArea.VerseData.assign(kVerseSlots, 0);
  gTextArea.VerseMarkers.assign(kVerseSlots, 0);
  std::string stamp;
  ASSERT_TRUE(NoteOpen(2, db, 1, stamp));
  EXPECT_NE(gNoteText.find("beta gamma"), std::string::npos) << gNoteText;
  EXPECT_EQ(gNoteText.find("alpha"), std::string::npos);
  EXPECT_EQ(gNoteTextPos, 1);
  NoteCls();
  EXPECT_FALSE(NoteOpen(2, db, 100000, stamp));
  // An entry beyond the module's 40 records: the box says so (its file opens), the log keeps
  // the coordinates; the look-up of a rest of the mouse says nothing.
  TMessageBodies bodies = vrntest::StandardMessageBodies();
  bodies[142] = {"Topic Note", "Topic %1"};
  ASSERT_EQ(LoadMessages(vrntest::WriteMessageFile(sandbox.root() + "Messages.TST",
                                                   vrntest::MessageFileLines(bodies))),
            0);
  hooks.messages.shown.clear();
  TVerseStringList list;
  EXPECT_FALSE(NoteLookUp(2, db, 45, list));
  EXPECT_TRUE(hooks.messages.shown.empty());
  EXPECT_EQ(LogCount("NoteRead Error:"), 0);
  ASSERT_TRUE(NoteLookUp(2, db, 1, list));
  EXPECT_EQ(list.Strings(), (TStringList{" beta gamma"}));
  EXPECT_FALSE(NoteRead(2, db, 45, list));
  ASSERT_EQ(hooks.messages.shown.size(), 1u);
  EXPECT_NE(hooks.messages.shown[0].text.find("DbTpc entry 45: its module has no such entry"), std::string::npos)
      << hooks.messages.shown[0].text;
  EXPECT_EQ(LogCount("NoteRead Error: DbTpc (NoteOpen Failed) NoteType: "), 1);
}

TEST_F(NoteModules, TextModulesReadThroughTheNoteTextBuffer) {
  const TNotePtr notes = AddText("Notes", 6);
  Write(NoteFolder("Notes", "00") + "v00000", "00001-Ge1.1 <2026/01/01 09:00>\r\n In the beginning\r\n");
  TVerseStringList list;
  ASSERT_TRUE(NoteRead(4, notes, 1, list));
  EXPECT_EQ(list.Strings(), TStringList{"In the beginning"});
  // A failure is shown by the note type's message and logged.
  TMessageBodies bodies = vrntest::StandardMessageBodies();
  bodies[140] = {"Lexicon Note", "Lexicon %1"};
  bodies[141] = {"Verse Note", "Verse %1"};
  bodies[142] = {"Topic Note", "Topic %1"};
  ASSERT_EQ(LoadMessages(vrntest::WriteMessageFile(sandbox.root() + "Messages.TST",
                                                   vrntest::MessageFileLines(bodies))),
            0);
  hooks.messages.shown.clear();
  EXPECT_FALSE(NoteRead(4, notes, 2, list));  // no such note: false, nothing to report
  EXPECT_TRUE(hooks.messages.shown.empty());
  EXPECT_EQ(LogCount("NoteRead Error:"), 0);
  EXPECT_FALSE(NoteRead(4, 99, 2, list));  // no such module
  EXPECT_EQ(LogCount("NoteRead Error: Unknown NoteType: ntNTS NotePtr: 99 NoteNmbr: 2"), 1);
  EXPECT_FALSE(NoteRead(1, 99, 7, list));
  EXPECT_FALSE(NoteRead(2, 99, 7, list));
  ASSERT_EQ(hooks.messages.shown.size(), 3u);
  // The box says it in words; the log keeps the coordinates.
  EXPECT_EQ(hooks.messages.shown[0].text, "Verse entry 2: its module is not installed");
  EXPECT_NE(hooks.messages.shown[1].text.find("Lexicon"), std::string::npos);
  EXPECT_NE(hooks.messages.shown[2].text.find("Topic"), std::string::npos);
}

TEST_F(NoteModules, CrossReferencesOfANote) {
  const TNotePtr notes = AddText("Notes", 6);
  Write(NoteFolder("Notes", "00") + "v00000", "00001\r\n See #Ge 1:3|\r\n plain\r\n");
  Tht ht;
  ht.NoteType = 4;
  ht.NotePtr = notes;
  ht.NoteNmbr = 1;
  EXPECT_TRUE(NoteCxref(ht));
  ASSERT_GE(ht.VerseList.size(), 2u);
  EXPECT_EQ(ht.VerseList[0], 1);
  EXPECT_EQ(ht.VerseList[1], 3);
  // A note that cannot be read gives its own verse.
  Tht missing = ht;
  missing.NoteNmbr = 9;
  missing.VerseList = {0};
  EXPECT_FALSE(NoteCxref(missing));
  EXPECT_EQ(missing.VerseList, (TVerseListArray{1, 9}));
  // The call layer: an invalid verse of the version gives 0 and an empty list.
  Tht bad = ht;
  bad.NoteNmbr = 40000;
  EXPECT_EQ(GetCXref(kjv, 0, bad), 0);
  EXPECT_EQ(bad.VerseList, TVerseListArray{0});
}

TEST_F(NoteModules, SearchExtractKeepsTheLinesOfTheHits) {
  constexpr TInt S = 3;  // the separator
  // Lines: [10 11] S [12 H13 14] S [15 16] S [17 H18] S [19]
  TVerseListArray tokens{13, 10, 11, S, 12, 13, 14, S, 15, 16, S, 17, 18, S};
  std::vector<std::uint8_t> marks(tokens.size(), 0);
  marks[5] = 1;
  marks[12] = 1;
  NoteSearchExtract(tokens, marks, S);
  EXPECT_EQ(TVerseListArray(tokens.begin(), tokens.begin() + tokens[0] + 1),
            (TVerseListArray{8, S, 12, 13, 14, S, 17, 18, S}));
  EXPECT_EQ(marks[3], 1);
  EXPECT_EQ(marks[7], 1);
  // No hits: a separator in front and at the end, at most 300 tokens.
  TVerseListArray longList{400};
  for (int i = 0; i < 400; ++i) longList.push_back(20 + i);
  std::vector<std::uint8_t> none(longList.size(), 0);
  NoteSearchExtract(longList, none, S);
  EXPECT_EQ(longList[0], 300);
  EXPECT_EQ(longList[1], S);
  EXPECT_EQ(longList[2], 20);
  EXPECT_EQ(longList[300], S);
}

// ---- Note maps -----------------------------------------------------------------------------

TEST_F(NoteModules, MapsOfTwoModulesWithTheSamePointerStayApart) {
  const TNotePtr topics = AddText("Topics", 4), notes = AddText("Notes", 6);
  ASSERT_EQ(topics, notes);  // both the first of their note type
  Write(ud + "Topics/Topics.Map", std::string(1, '\x80'));
  Write(ud + "Notes/Notes.Map", std::string(kVerseNoteMapBytes, '\0') + std::string("\x50\x00", 2));
  for (int round = 0; round < 2; ++round) {
    EXPECT_TRUE(NoteMTst(2, topics, 1));
    EXPECT_FALSE(NoteMTst(4, notes, 1));
  }
  EXPECT_EQ(gNotes.NoteMaps.size(), 2u);
  EXPECT_EQ(gNotes.NoteMaps.front()->NoteType, 4);  // the one used last
  EXPECT_TRUE(NoteMTst(2, topics, -1));  // |n|
  EXPECT_FALSE(NoteMTst(2, topics, 0));
  // Setting the verse note's bit writes the notes map only.
  ASSERT_TRUE(NoteMSet(4, notes, 1, false));
  EXPECT_TRUE(NoteMTst(4, notes, 1));
  EXPECT_EQ(vrntest::Sandbox::Read(ud + "Topics/Topics.Map"), std::string(1, '\x80'));
  EXPECT_EQ(static_cast<unsigned char>(vrntest::Sandbox::Read(ud + "Notes/Notes.Map")[0]), 0x80);
}

TEST_F(NoteModules, MapBitsBytesAndBounds) {
  const TNotePtr topics = AddText("Topics", 4), notes = AddText("Notes", 6), lex = AddText("Greek", 2);
  Write(ud + "Topics/Topics.Map", std::string(100, '\xff'));  // 100 bytes: 800 notes
  EXPECT_TRUE(NoteMTst(2, topics, 800));
  EXPECT_FALSE(NoteMTst(2, topics, 801));
  EXPECT_FALSE(NoteMTst(2, topics, 100001));
  // Note 31102 is bit 04 of byte 3887; the set writes exactly that byte.
  const std::string before = std::string(kVerseNoteMapBytes, '\x11') + std::string("\x50\x00", 2);
  Write(ud + "Notes/Notes.Map", before);
  ASSERT_TRUE(NoteMSet(4, notes, 31102, false));
  std::string after = vrntest::Sandbox::Read(ud + "Notes/Notes.Map");
  ASSERT_EQ(after.size(), before.size());
  std::string expected = before;
  expected[3887] = '\x15';
  EXPECT_EQ(after, expected);
  ASSERT_TRUE(NoteMSet(4, notes, 31102, true));
  EXPECT_EQ(vrntest::Sandbox::Read(ud + "Notes/Notes.Map"), before);
  // No bit above 100,000: the test is false, the set writes nothing.
  EXPECT_FALSE(NoteMSet(2, topics, 100001, false));
  EXPECT_FALSE(NoteUpdateBitMapInMemory(2, topics, 100001, false));
  EXPECT_EQ(vrntest::Sandbox::Read(ud + "Topics/Topics.Map"), std::string(100, '\xff'));
  // A missing map of another note type fails quietly and leaves no empty entry.
  const std::size_t loaded = gNotes.NoteMaps.size();
  EXPECT_FALSE(NoteMTst(0, lex, 1));
  EXPECT_FALSE(NoteMSet(0, lex, 1, false));
  EXPECT_EQ(gNotes.NoteMaps.size(), loaded);
  EXPECT_FALSE(std::filesystem::exists(ud + "Greek/Greek.Map"));
}

TEST_F(NoteModules, MissingVerseNoteMapIsMadeOnTheFirstUpdate) {
  const TNotePtr notes = AddText("Notes", 6);
  const std::string map = ud + "Notes/Notes.Map";
  ASSERT_FALSE(std::filesystem::exists(map));
  EXPECT_FALSE(NoteMTst(4, notes, 5));
  ASSERT_TRUE(NoteUpdateBitMapInMemory(4, notes, 5, false));
  const std::string bytes = vrntest::Sandbox::Read(map);
  ASSERT_EQ(bytes.size(), kVerseNoteMapBytes + 2u);
  EXPECT_EQ(static_cast<unsigned char>(bytes[0]), 0x08);  // note 5
  EXPECT_EQ(bytes.substr(kVerseNoteMapBytes), std::string("\x50\x00", 2));  // code of radix 50
  EXPECT_EQ(LogCount("Map: Missing note map created " ), 1);
  // Now loaded: the next update changes memory only, the save writes it.
  ASSERT_TRUE(NoteUpdateBitMapInMemory(4, notes, 9, false));
  EXPECT_EQ(static_cast<unsigned char>(vrntest::Sandbox::Read(map)[1]), 0x00);
  EXPECT_TRUE(NoteMTst(4, notes, 9));
  ASSERT_TRUE(NoteMapSave(4, notes));
  EXPECT_EQ(static_cast<unsigned char>(vrntest::Sandbox::Read(map)[1]), 0x80);
}

// ---- Call layer ----------------------------------------------------------------------------

TEST_F(NoteModules, NextEntriesAndHighLight) {
  const TNotePtr greek = AddText("Greek", 2), hebrew = AddText("Hebrew", 3), notes = AddText("Notes", 6);
  struct Case {
    TNoteType type;
    TNotePtr ptr;
    TInt n;
    bool forward;
    TInt next;
  } cases[] = {
      {0, greek, 2716, true, 2718}, {0, greek, 3202, true, 3303}, {0, greek, 3303, false, 3202},
      {0, greek, 5999, true, 0},    {0, greek, 0, false, 5999},   {1, hebrew, 8853, true, 0},
      {5, kjv, 31102, true, 0},     {0, greek, 2717, true, -1},   {7, 0, 1, true, -1},
  };
  for (const Case& c : cases) EXPECT_EQ(NoteNext(c.type, c.ptr, c.n, c.forward, 1), c.next) << c.n;
  // Verse notes step to the next verse with a note; with none, n itself.
  std::string map(kVerseNoteMapBytes + 2, '\0');
  Write(ud + "Notes/Notes.Map", map);
  EXPECT_EQ(NoteNext(4, notes, 10, true, 1), 10);
  EXPECT_EQ(NoteHighLight("L", 20), "L");
  FreeNoteMaps();
  map[2] = '\x10';  // note 20
  Write(ud + "Notes/Notes.Map", map);
  EXPECT_EQ(NoteNext(4, notes, 10, true, 1), 20);
  EXPECT_EQ(NoteNext(4, notes, 10, false, 1), 20);
  EXPECT_EQ(NoteHighLight("L", 20), "\\\\L\\\\");
}

TEST_F(NoteModules, TopicWalkFollowsNextLinesAndSkipsMissingFiles) {
  const TNotePtr topics = AddText("Topics", 4);
  Write(NoteFolder("Topics", "00") + "t00000", "00003\r\n NEXT 7\r\n00005\r\n text\r\n");
  Write(NoteFolder("Topics", "00") + "t00100", "00100\r\n found\r\n");
  EXPECT_EQ(NoteNext(2, topics, 1, true, 5), 7);    // note 3 names its successor
  EXPECT_EQ(NoteNext(2, topics, 3, true, 5), 5);    // 4 is missing, 5 opens
  EXPECT_EQ(NoteNext(2, topics, 49, true, 3), 100); // the missing file 00050 is passed over whole
  EXPECT_EQ(NoteNext(2, topics, 5, true, 2), 6);    // two misses: one plain step
  EXPECT_EQ(NoteNext(2, topics, 5, true, 1), 6);
}

TEST_F(NoteModules, ResetBufferAndTheShutDownSteps) {
  gNoteText = "text";
  ResetBuffer();
  EXPECT_EQ(gNoteText, "");
  EXPECT_TRUE(static_cast<bool>(ShutDownSteps().FreeNoteMaps));
  EXPECT_TRUE(static_cast<bool>(NoteTextSeams().NotePth));
}

}  // namespace
