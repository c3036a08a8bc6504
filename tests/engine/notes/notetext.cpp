// labels: unit notes
// Note files and the note text buffer: header rules, replace/append/delete, CR LF bytes on
// disk, and what a failed write, fsync, rename or load leaves behind.
#include <sys/file.h>

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "engine/text/callayer.h"
#include "engine/text/engstrings.h"
#include "engine/notes/notetext.h"
#include "foundation/files/winsys_files.h"
#include "platform/files.h"
#include "support/recorders.h"
#include "support/sandbox.h"

namespace {

constexpr std::time_t kNoon = 1765800000;  // a fixed clock (read in UTC)

TVerseStringList L(std::initializer_list<const char*> lines) {
  TVerseStringList out;
  for (const char* l : lines) out.Add(l);
  return out;
}

TStringList S(const TVerseStringList& list) { return list.Strings(); }

class NoteText : public ::testing::Test {
 protected:
  vrntest::Sandbox box;
  vrntest::RecordingHooks hooks;
  std::string root;
  // The fake map: the bits set in memory, the saves, and switches to make either fail.
  std::vector<std::pair<TInt, bool>> mapUpdates;
  int mapSaves = 0;
  bool mapSaveFails = false;

  void SetUp() override {
    setenv("TZ", "UTC", 1);
    tzset();
    root = box.root() + "Nt";
    NoteTextReset();
    ResetNoteTextSeams();
    TNoteTextSeams& s = NoteTextSeams();
    // Radix 50 files in folders of 1000 notes; topic letter "t", verse letter "v".
    s.NotePth = [this](TNoteType type, TNotePtr ptr, TInt n, TNoteFileLocation& loc) {
      const TInt first = 50 * (n / 50);
      loc.Path = root + std::to_string(ptr) + FmtDec(1000 * (n / 1000)).substr(0, 2) + "/" +
                 (type == 4 ? "v" : "t") + FmtDec(first);
      loc.FirstNote = first;
      loc.LastNote = first + 49;
      loc.NoteNumber = FmtDec(n);
      loc.NoteName = n == 1 ? "Ge1.1" : "N" + std::to_string(n);
      return true;
    };
    s.NoteMapUpdate = [this](TNoteType, TNotePtr, TInt n, bool clear) {
      mapUpdates.emplace_back(n, clear);
      return true;
    };
    s.NoteMapSave = [this](TNoteType, TNotePtr) {
      ++mapSaves;
      return !mapSaveFails;
    };
    s.Clock = [] { return kNoon; };
  }
  void TearDown() override {
    plat::SetWriteFaultHook(nullptr);
    NoteTextReset();
    ResetNoteTextSeams();
  }
  std::string TopicFile(TInt first, TNotePtr ptr = 0) {
    return root + std::to_string(ptr) + FmtDec(1000 * (first / 1000)).substr(0, 2) + "/t" + FmtDec(first);
  }
  std::string Stamp() const { return CreateNoteTimeStamp(kNoon); }
  TStringList Read(TInt n, std::string* stamp = nullptr, TNoteType type = 2) {
    std::string s;
    TVerseStringList lines;
    EXPECT_TRUE(NoteTextRead(type, 0, n, s, lines));
    if (stamp) *stamp = s;
    return S(lines);
  }
};

TEST(NoteFileFormat, HeadersStampsAndDates) {
  struct Case {
    std::string line;
    bool header;
    std::string after;  // the line after IsHeader
  } cases[] = {
      {"00007 <2026/01/02 03:04>", true, "00007 <2026/01/02 03:04>"},
      {"12345 text", true, "12345 text"},
      {"-0001", true, "-0001"},
      {"@@@@@", true, "@@@@@"},
      {"@@@@@x", false, " @@@@@x"},
      {"ab cd", false, " ab cd"},
      {"1234", false, "1234"},
      {" 00007", false, " 00007"},
      {"\x1c" "0007", false, " \x1c" "0007"},
      {"12a45", false, " 12a45"},
  };
  for (Case c : cases) {
    EXPECT_EQ(IsHeaderLine(c.line), c.header) << c.line;
    std::string line = c.line;
    EXPECT_EQ(IsHeader(line), c.header) << c.line;
    EXPECT_EQ(line, c.after);
  }
  EXPECT_EQ(ExtractNoteTimeStampFromHeader("00001-Ge1.1 <2026/12/15 10:20>  "), "<2026/12/15 10:20>");
  EXPECT_EQ(ExtractNoteTimeStampFromHeader("00001 a<b < 2026.12.15 10.20>"), "<2026.12.15 10.20>");
  EXPECT_EQ(ExtractNoteTimeStampFromHeader("00001 <2026/12/15"), "");
  EXPECT_EQ(ExtractNoteTimeStampFromHeader("00001 >"), "");
  EXPECT_EQ(GetDateFromTimeStamp("<2026/12/15 10:20>"), "2026/12/15");
  setenv("TZ", "UTC", 1);
  tzset();
  EXPECT_EQ(CreateNoteTimeStamp(kNoon), "<2025/12/15 12:00>");
}

TEST(NoteFileFormat, TidyingNoteLines) {
  struct Case {
    TStringList in, out;
  } cases[] = {
      {{"", "  ", "a  ", "", "b\t", "", "  "}, {"a", "", "b"}},
      {{"\\+", "a", "\\+  "}, {"a"}},
      {{"\\+"}, {}},
      {{}, {}},
  };
  for (const Case& c : cases) {
    TVerseStringList l(c.in);
    FormatDeleteExtraneousBlankLines(l);
    EXPECT_EQ(S(l), c.out);
  }
  // An empty last line that carries a verse list stays.
  TVerseStringList l = L({"a", "", ""});
  l.SetObject(1, {1, 5});
  FormatDeleteExtraneousBlankLines(l);
  EXPECT_EQ(S(l), (TStringList{"a", ""}));
}

TEST_F(NoteText, TopicNoteIntoEmptyFileIsCrLfBytes) {
  ASSERT_TRUE(NoteTextWrite(2, 0, 7, L({"first", "second  "}), "", false, true));
  EXPECT_EQ(vrntest::Sandbox::Read(TopicFile(0)),
            "00007 " + Stamp() + "\r\n first\r\n second\r\n");
  EXPECT_FALSE(gNoteTextBuffer.Dirty);
  EXPECT_TRUE(mapUpdates.empty());  // topic notes have no map bit
  std::string stamp;
  EXPECT_EQ(Read(7, &stamp), (TStringList{"first", "second"}));
  EXPECT_EQ(stamp, Stamp());
}

TEST_F(NoteText, EngineEndSavesABufferedEdit) {
  ASSERT_TRUE(NoteTextWrite(2, 0, 7, L({"kept"}), "<s>", false, false));
  EXPECT_FALSE(File_Exists(TopicFile(0)));
  VrnEnd();
  EXPECT_EQ(vrntest::Sandbox::Read(TopicFile(0)), "00007 <s>\r\n kept\r\n");
  EXPECT_FALSE(gNoteTextBuffer.Dirty);
}

TEST_F(NoteText, VerseNoteHeaderAndMapBit) {
  ASSERT_TRUE(NoteTextWrite(4, 0, 1, L({"In the beginning"}), "<2026/01/01 08:00>", false, true));
  const std::string file = root + "000/v00000";
  EXPECT_EQ(vrntest::Sandbox::Read(file), "00001-Ge1.1 <2026/01/01 08:00>\r\n In the beginning\r\n");
  ASSERT_TRUE(NoteTextWrite(4, 0, 1, {}, "", false, true));
  EXPECT_FALSE(File_Exists(file));  // the last note went, so did the file
  EXPECT_EQ(mapUpdates, (std::vector<std::pair<TInt, bool>>{{1, false}, {1, true}}));
  EXPECT_EQ(mapSaves, 2);
}

TEST_F(NoteText, NotesGoInOrderOfTheirHeadersOnly) {
  // Note 3 has a body line in column 1 that sorts after 00005; it is body text, not a place.
  box.Write("Nt000/t00000", "00003 <2026/01/01 01:00>\r\n three\r\nzebra line\r\n00009 <2026/01/01 01:00>\r\n nine\r\n");
  ASSERT_TRUE(NoteTextWrite(2, 0, 5, L({"five"}), "<s>", false, false));
  ASSERT_TRUE(NoteTextWrite(2, 0, 20, L({"twenty"}), "<s>", false, false));
  ASSERT_TRUE(NoteTextFlushNoteBuffer());
  EXPECT_EQ(vrntest::Sandbox::Read(TopicFile(0)),
            "00003 <2026/01/01 01:00>\r\n three\r\nzebra line\r\n00005 <s>\r\n five\r\n"
            "00009 <2026/01/01 01:00>\r\n nine\r\n00020 <s>\r\n twenty\r\n");
  EXPECT_EQ(Read(3), (TStringList{"three", "zebra line"}));
}

TEST_F(NoteText, ReplaceAppendAndRemove) {
  box.Write("Nt000/t00000", "00002 <a>\r\n one\r\n two\r\n three\r\n00004 <b>\r\n four\r\n");
  ASSERT_TRUE(NoteTextWrite(2, 0, 2, L({"x", "y"}), "<c>", true, false));
  EXPECT_EQ(Read(2), (TStringList{"one", "two", "three", "x", "y"}));
  ASSERT_TRUE(NoteTextWrite(2, 0, 2, L({"only"}), "<d>", false, false));
  EXPECT_EQ(S(gNoteTextBuffer.Lines), (TStringList{"00002 <d>", " only", "00004 <b>", " four"}));
  ASSERT_TRUE(NoteTextWrite(2, 0, 4, {}, "", false, false));
  ASSERT_TRUE(NoteTextWrite(2, 0, 8, {}, "", false, false));  // an absent note: nothing to remove
  EXPECT_EQ(S(gNoteTextBuffer.Lines), (TStringList{"00002 <d>", " only"}));
  ASSERT_TRUE(NoteTextWrite(2, 0, 2, {}, "", false, true));
  EXPECT_FALSE(File_Exists(TopicFile(0)));
}

TEST_F(NoteText, ColumnOneAndEmptyBodyLinesRoundTrip) {
  box.Write("Nt000/t00000", "00006 <a>\r\n old\r\nab cd in column one\r\n\r\n tail\r\n00007 <b>\r\n seven\r\n");
  EXPECT_EQ(Read(6), (TStringList{"old", "ab cd in column one", "", "tail"}));
  ASSERT_TRUE(NoteTextWrite(2, 0, 6, L({"new", "", "text"}), "<c>", false, true));
  EXPECT_EQ(Read(6), (TStringList{"new", "", "text"}));
  EXPECT_EQ(Read(7), (TStringList{"seven"}));
}

TEST_F(NoteText, HeaderWithoutStampGivesTheFileDate) {
  const std::string file = box.Write("Nt000/t00000", "00001\r\n text\r\n00002\r\n");
  const timespec times[2] = {{0, UTIME_OMIT}, {kNoon - 86400, 0}};
  ASSERT_EQ(utimensat(AT_FDCWD, file.c_str(), times, 0), 0);
  std::string stamp;
  EXPECT_EQ(Read(1, &stamp), (TStringList{"text"}));
  EXPECT_EQ(stamp, "<2025/12/14 12:00>");
  EXPECT_TRUE(Read(2, &stamp).empty());
  EXPECT_EQ(stamp, "");
  EXPECT_TRUE(Read(3, &stamp).empty());  // absent: true, nothing
}

TEST_F(NoteText, NotesOutOfOrderInTheirFileAreFoundWhereTheyStand) {
  // Written by hand: note 3 before notes 1 and 2.
  box.Write("Nt000/t00000", "00003\r\n three\r\n00001\r\n one\r\n00002\r\n two\r\n");
  EXPECT_EQ(Read(1), (TStringList{"one"}));
  EXPECT_EQ(Read(2), (TStringList{"two"}));
  EXPECT_EQ(Read(3), (TStringList{"three"}));
  EXPECT_EQ(Read(1), (TStringList{"one"}));
  EXPECT_TRUE(Read(4).empty());
  // A note replaced where it stands: no second header for it.
  ASSERT_TRUE(NoteTextWrite(2, 0, 1, L({"first"}), "<s>", false, true));
  EXPECT_EQ(vrntest::Sandbox::Read(TopicFile(0)), "00003\r\n three\r\n00001 <s>\r\n first\r\n00002\r\n two\r\n");
}

TEST_F(NoteText, FindSearchesBothWaysFromTheScanPosition) {
  box.Write("Nt000/t00000", "00001\r\n a\r\n00010\r\n b\r\n00020\r\n c\r\n@@@@@\r\n end\r\n");
  ASSERT_TRUE(NoteTextLoad(2, 0, 1));
  EXPECT_EQ(NoteTextFind(20), 4);
  EXPECT_EQ(NoteTextFind(10), 2);  // backwards from the last header seen
  EXPECT_EQ(NoteTextFind(1), 0);
  EXPECT_EQ(NoteTextFind(15), -1);
  EXPECT_EQ(NoteTextFind(21), -1);
  // A new note sorts before the "@@@@@" closing header.
  ASSERT_TRUE(NoteTextWrite(2, 0, 30, L({"d"}), "<s>", false, false));
  EXPECT_EQ(gNoteTextBuffer.Lines[6], "00030 <s>");
  EXPECT_EQ(gNoteTextBuffer.Lines[8], "@@@@@");
}

TEST_F(NoteText, InvalidNumbersAndMissingLocationFail) {
  TVerseStringList lines;
  std::string stamp;
  EXPECT_FALSE(NoteTextWrite(2, 0, 100000, L({"x"}), "", false, true));
  EXPECT_FALSE(NoteTextRead(2, 0, -1, stamp, lines));
  NoteTextSeams().NotePth = nullptr;
  EXPECT_FALSE(NoteTextRead(2, 0, 1, stamp, lines));
}

// ---- Failures ----------------------------------------------------------------------------

TEST_F(NoteText, FailedWriteFsyncOrRenameKeepsTheEditAndTheOldFile) {
  struct Case {
    plat::WriteStep step;
    int error;
  } cases[] = {{plat::WriteStep::Write, ENOSPC}, {plat::WriteStep::Sync, EIO}, {plat::WriteStep::Rename, EIO}};
  const std::string before = "00001 <a>\r\n old text\r\n";
  for (const Case& c : cases) {
    NoteTextReset();
    const std::string file = box.Write("Nt000/t00000", before);
    plat::SetWriteFaultHook([&c](plat::WriteStep step, const std::string&) { return step == c.step ? c.error : 0; });
    EXPECT_FALSE(NoteTextWrite(2, 0, 1, L({"new text"}), "<b>", false, true));
    EXPECT_TRUE(gNoteTextBuffer.Dirty);
    EXPECT_EQ(S(gNoteTextBuffer.Lines), (TStringList{"00001 <b>", " new text"}));
    EXPECT_EQ(vrntest::Sandbox::Read(file), before);
    // Another file cannot be loaded over the unsaved edit.
    EXPECT_FALSE(NoteTextLoad(2, 0, 500));
    EXPECT_EQ(gNoteTextBuffer.FilePath, file);
    EXPECT_TRUE(gNoteTextBuffer.Dirty);
    EXPECT_FALSE(File_Exists(TopicFile(500)));
    // Once the fault clears, the first flush writes the edit.
    plat::SetWriteFaultHook(nullptr);
    EXPECT_TRUE(NoteTextFlushNoteBuffer());
    EXPECT_FALSE(gNoteTextBuffer.Dirty);
    EXPECT_EQ(vrntest::Sandbox::Read(file), "00001 <b>\r\n new text\r\n");
  }
}

TEST_F(NoteText, ResultIsNoteFileAndMap) {
  const std::string file = root + "000/v00000";
  // Map fails, file written: false, still dirty, and the next flush writes both.
  mapSaveFails = true;
  EXPECT_FALSE(NoteTextWrite(4, 0, 2, L({"a"}), "<s>", false, true));
  EXPECT_TRUE(File_Exists(file));
  EXPECT_TRUE(gNoteTextBuffer.Dirty);
  mapSaveFails = false;
  EXPECT_TRUE(NoteTextFlushNoteBuffer());
  // File fails, map would succeed: false, and the map is not written ahead of the file.
  const int saves = mapSaves;
  plat::SetWriteFaultHook([](plat::WriteStep, const std::string&) { return ENOSPC; });
  EXPECT_FALSE(NoteTextWrite(4, 0, 2, L({"b"}), "<s>", false, true));
  EXPECT_EQ(mapSaves, saves);
  EXPECT_EQ(vrntest::Sandbox::Read(file), "00002-N2 <s>\r\n a\r\n");
  // The engine end reports the edit it could not save.
  EXPECT_FALSE(FinalNoteText());
  ASSERT_EQ(hooks.messages.shown.size(), 1u);
  EXPECT_NE(hooks.messages.shown[0].text.find("Unable to save note file: " + file), std::string::npos);
}

TEST_F(NoteText, UnreadableFileIsNeverReplaced) {
  const std::string before = "00001 <a>\r\n locked\r\n";
  const std::string file = box.Write("Nt000/t00000", before);
  const int fd = plat::OpenLocked(file, O_RDONLY, plat::Share::Exclusive);
  ASSERT_GE(fd, 0);
  TVerseStringList lines;
  std::string stamp;
  EXPECT_FALSE(NoteTextRead(2, 0, 1, stamp, lines));
  EXPECT_TRUE(gNoteTextBuffer.FilePath.empty());
  EXPECT_EQ(gNoteTextBuffer.NoteType, 12);
  EXPECT_FALSE(NoteTextWrite(2, 0, 2, L({"x"}), "", false, false));
  EXPECT_FALSE(NoteTextFlushNoteBuffer() && gNoteTextBuffer.Dirty);
  ::close(fd);
  EXPECT_EQ(vrntest::Sandbox::Read(file), before);
  EXPECT_EQ(Read(1), (TStringList{"locked"}));
}

}  // namespace
