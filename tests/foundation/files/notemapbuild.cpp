// labels: unit notes
// Note folder paths, note file names, the note file clean-up and the note map builder.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/files/iolib.h"
#include "foundation/messages/msgs.h"
#include "foundation/files/notefolders.h"
#include "foundation/files/winsys_files.h"
#include "support/raised.h"
#include "support/recorders.h"
#include "support/sandbox.h"

namespace {

TEST(NoteFolderNames, NoteTextFileNames) {
  struct Case {
    const char* name;
    std::uint8_t type;
    bool expected;
  } cases[] = {{"v00001", 4, true}, {"V31102", 4, true}, {"t12300", 2, true}, {"g00050", 0, true},
               {"h00050", 1, true}, {"i01950", 3, true}, {"t00001", 4, false}, {"v0001", 4, false},
               {"v000012", 4, false}, {"v00a01", 4, false}, {"v00001", 5, false}};
  for (const Case& c : cases) EXPECT_EQ(IsNoteTextFile(c.name, c.type), c.expected) << c.name;
}

TEST(NoteFolderNames, DirectoryPathComesFromTheCatalogueAndStaysOneComponent) {
  vrntest::RecordingHooks hooks;
  gNoteModuleLookup = [](const std::string& abr, std::string& folder, std::string& alias) {
    folder = "/m/notes";
    alias = abr == "EVIL" ? "../x" : "Nt";
    return abr != "GONE" && abr != "../up";
  };
  EXPECT_EQ(CreateNoteDirectoryPath("NOTES", 7), "/m/notes/Nt07");
  EXPECT_EQ(CreateNoteDirectoryPath("NOTES", -1), "/m/notes/Nt");
  EXPECT_TRUE(hooks.messages.shown.empty());
  EXPECT_EQ(CreateNoteDirectoryPath("GONE", 3), "GONE03");
  ASSERT_EQ(hooks.messages.shown.size(), 1u);
  EXPECT_NE(hooks.messages.shown[0].text.find(
                "Common:CreateNoteDirectoryPath - Unable to create note directory path for module: GONE"),
            std::string::npos);
  EXPECT_EQ(CreateNoteDirectoryPath("EVIL", 3), "EVIL03");  // the alias would leave the folder
  EXPECT_EQ(CreateNoteDirectoryPath("../up", 3), "");
  ResetNoteModuleLookup();
}

class NoteCleanUp : public ::testing::Test {
 protected:
  vrntest::Sandbox box;
  vrntest::RecordingHooks hooks;
  void SetUp() override { InitialIOLib(); }
  void TearDown() override {
    FinalIOLib();
    gOutlineNoteSetName.clear();
  }
};

TEST_F(NoteCleanUp, EmptyNotesAndBlankRunsGo) {
  struct Case {
    const char* in;
    const char* out;  // nullptr: the file is deleted
  } cases[] = {
      {"00001\r\n a\r\n \r\n \r\n \r\n b\r\n \r\n", "00001\r\n a\r\n\r\n b\r\n"},
      {"00001\r\n\r\n \r\n a  \r\n00002\r\n \r\n00003\r\n b\r\n", "00001\r\n a\r\n00003\r\n b\r\n"},
      {"00001\r\n No Note.\r\n00002\r\n x\r\n", "00002\r\n x\r\n"},
      {"00001\r\n  no note\r\n00002\r\n x\r\n", "00002\r\n x\r\n"},
      {"00001\r\n There is no note-worthy variant\r\n", "00001\r\n There is no note-worthy variant\r\n"},
      {"00001\r\n no note\r\n a\r\n", "00001\r\n no note\r\n a\r\n"},
      {"00001\r\n a\r\n", "00001\r\n a\r\n"},
      {"00001\r\n no note.\r\n00002\r\n", nullptr},
  };
  for (const Case& c : cases) {
    const std::string file = box.Write("n/Nt00/v00000", c.in);
    TStringList list;
    CleanUpNotes("Nt", file, list);
    if (c.out) {
      EXPECT_EQ(vrntest::Sandbox::Read(file), c.out) << c.in;
    } else {
      EXPECT_FALSE(File_Exists(file)) << c.in;
      EXPECT_FALSE(Directory_Exists(box.root() + "n/Nt00/"));
      EXPECT_TRUE(list.empty());
    }
  }
}

TEST_F(NoteCleanUp, OutlineModuleTrimsOnlyWhenTheNoteIsThere) {
  const std::string text = "22149\r\n a\r\n22150\r\n b\r\n";
  std::string file = box.Write("n/Nt21/v22150", text);
  TStringList list;
  CleanUpNotes("Nt", file, list);  // no outline module named
  EXPECT_EQ(vrntest::Sandbox::Read(file), text);
  gOutlineNoteSetName = "NT";
  CleanUpNotes("Nt", file, list);
  EXPECT_EQ(vrntest::Sandbox::Read(file), "22150\r\n b\r\n");
  file = box.Write("n/Nt21/v22150", "22149\r\n a\r\n");
  CleanUpNotes("Nt", file, list);
  EXPECT_EQ(vrntest::Sandbox::Read(file), "22149\r\n a\r\n");  // without a 22150 line nothing goes
}

class NoteMapBuild : public NoteCleanUp {
 protected:
  std::string folder() const { return box.root() + "n/"; }
  std::string map() const { return vrntest::Sandbox::Read(folder() + "Nt.Map"); }
  static void Bit(std::string& bytes, int verse) {
    bytes[static_cast<std::size_t>(verse - 1) / 8] |= static_cast<char>(0x80 >> ((verse - 1) % 8));
  }
  static std::string Expected(std::initializer_list<int> verses, std::uint16_t code) {
    std::string bytes(kNoteMapBytes, '\0');
    for (int v : verses) Bit(bytes, v);
    bytes += static_cast<char>(code & 0xFF);
    bytes += static_cast<char>(code >> 8);
    return bytes;
  }
  std::vector<std::string> Messages() const {
    std::vector<std::string> texts;
    for (const auto& m : hooks.messages.shown) texts.push_back(m.text);
    return texts;
  }
};

TEST_F(NoteMapBuild, GeneratedNoteSetGivesAByteExactMap) {
  // Folder 00 holds the control file; 01 is used by modules of span 1000; 30 holds the last
  // verses. Empty notes and a sub-threshold note do not count.
  box.Write("n/Nt00/v03000", "not a note file\r\n");
  box.Write("n/Nt00/v00000", "00001-Ge1.1 <s>\r\n a\r\n00002\r\n \r\n00008\r\n b\r\n00009\r\n no note\r\n");
  box.Write("n/Nt00/v00050", "00050\r\n c\r\n");
  box.Write("n/Nt01/v01000", "01000\r\n d\r\n");
  box.Write("n/Nt30/v31100", "31102\r\n e\r\n");
  box.Write("n/Nt30/readme", "31101\r\n f\r\n");
  BldNoteMap("Nt", 50, 0, folder());
  // Every file number is a multiple of 50, so the preferred 50 stays (code 80).
  EXPECT_EQ(map(), Expected({1, 8, 50, 1000, 31102}, 80));
  EXPECT_TRUE(Messages().empty());
  EXPECT_EQ(hooks.status.texts.back(), " ");
  // Verse 31102 is bit 04 of byte 3887.
  EXPECT_EQ(static_cast<unsigned char>(map()[3887]), 0x04);
}

TEST_F(NoteMapBuild, NotesPerFileFromTheFileNumbers) {
  struct Case {
    std::vector<const char*> files;
    int preferred;
    std::uint16_t code;
  } cases[] = {
      {{"v00250", "v00500", "v00750"}, 12, 592}, {{"v00250", "v00500", "v00750"}, 50, 80},
      {{"v00250", "v00500", "v00750"}, 25, 37},  {{"v00250", "v00500", "v00750"}, 5, 5},
      {{"v00005", "v00012"}, 25, 37},             {{}, 12, 18},
  };
  for (const Case& c : cases) {
    DirectoryDeleteTree(folder());
    box.Dir("n");
    for (const char* f : c.files) box.Write(std::string("n/Nt00/") + f, "");
    BldNoteMap("Nt", c.preferred, 0, folder());
    EXPECT_EQ(map(), Expected({}, c.code)) << c.preferred;
  }
}

TEST_F(NoteMapBuild, SequenceDuplicatesAndOversizedHeadersAreReported) {
  // Each header is compared with the one before it: 5, 7, 6 reports 122 at 6 (its body goes
  // with 7), 10, 12, 10 at the second 10.
  box.Write("n/Nt00/v00000", "00005\r\n a\r\n00007\r\n b\r\n00006\r\n c\r\n");
  box.Write("n/Nt03/v03000", "00010\r\n a\r\n00012\r\n b\r\n00010\r\n c\r\n");
  // Verse 20 again in another file, followed by a header: 58 once, naming 00021.
  box.Write("n/Nt06/v06000", "00020\r\n a\r\n");
  box.Write("n/Nt09/v09000", "00020\r\n again\r\n00021\r\n b\r\n31105\r\n beyond\r\n");
  box.Write("n/Nt12/v12000", "31110\r\n x\r\n00021\r\n last again\r\n");
  BldNoteMap("Nt", 50, 0, folder());
  EXPECT_EQ(map(), Expected({5, 7, 10, 12, 20, 21}, 80));
  // The texts name their message sections (no message file is loaded here).
  const std::vector<std::string> shown = Messages();
  ASSERT_EQ(shown.size(), 5u);
  EXPECT_NE(shown[0].find(MessageSectionName(122)), std::string::npos) << shown[0];
  EXPECT_NE(shown[1].find(MessageSectionName(122)), std::string::npos) << shown[1];
  EXPECT_NE(shown[2].find(MessageSectionName(58)), std::string::npos) << shown[2];
  EXPECT_NE(shown[3].find(MessageSectionName(84)), std::string::npos) << shown[3];
  EXPECT_NE(shown[4].find(MessageSectionName(84)), std::string::npos) << shown[4];
}

// A line in column 1 that is no five-digit header is reported with its file and line, and what
// follows it is not taken as text of the note above: 5 keeps its own line, the stray line's
// body counts for no note, 9 is a note again. Marker lines (character 28 or 255 first) are text.
TEST_F(NoteMapBuild, AColumnOneLineThatIsNoHeaderIsReportedAndEndsTheNoteAbove) {
  box.Write("n/Nt00/v00000", "00005\r\n a\r\nabcde not a header\r\n b\r\n00007\r\n\x1C marker\r\n00009\r\n c\r\n");
  BldNoteMap("Nt", 50, 0, folder());
  EXPECT_EQ(map(), Expected({5, 7, 9}, 80));
  const std::vector<std::string> shown = Messages();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_NE(shown[0].find(MessageSectionName(84)), std::string::npos) << shown[0];
  // Without a message file the box names its message and shows the file and the line.
  EXPECT_EQ(hooks.messages.shown[0].caption, "[" + MessageSectionName(84) + "]");
  EXPECT_EQ(hooks.messages.shown[0].text, MessageSectionName(84) + ": v00000 - abcde not a header");
}

TEST_F(NoteMapBuild, AMapThatCannotBeCreatedRaises) {
  EXPECT_EQ(vrntest::RaisedText([&] { BldNoteMap("Nt", 50, 0, box.root() + "missing/"); }),
            "Fatal Error No. Common:BldNoteMap - Cannot create file: " + box.root() + "missing/Nt.Map");
}

}  // namespace
