// labels: unit builder compilergaps
// The tokeniser: source lines to sort records, the internal verse number pattern, the error
// positions, and the in-memory sort of the work files.
#include "compiler/bible/tokenize.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "compiler/bible/buildmodule.h"
#include "compiler/driver/systemtools.h"
#include "engine/versions/dbcontrol.h"
#include "engine/versions/fontcontrol.h"
#include "engine/data/mds.h"
#include "foundation/messages/errors.h"
#include "support/compilerrecorders.h"
#include "support/twobookmodule.h"

namespace {

namespace fs = std::filesystem;

const std::string J = "\x1E";

// A two-book module of its own versification: book Aa 2 chapters of 4 and 2 verses, book Bb
// 1 chapter of 3 verses; Windows Latin classes with "#" of class 8 as in a Bible version.
class TokenizeTest : public vrntest::CompilerFixture {
 protected:
  TDBControl header;
  std::string source, work, control;

  void SetUp() override {
    CompilerFixture::SetUp();
    source = tools.SourceDir = box.Dir("source");
    work = tools.WorkingDir = box.Dir("work");
    control = tools.ControlDir = box.Dir("control");
    FreeFontControlList();
    LoadTrTables(12, -1, 0, box.Dir("tables"), 1);
    GetTranslateTable(12, -1, 0)->ClassTable[static_cast<unsigned char>('#')] = 8;
    GetTranslateTable(12, -1, 0)->ClassTable[0x05] = 2;  // a control code that passes as a letter
    header = vrntest::TwoBookModule();
  }
  void TearDown() override {
    CloseSortFiles();
    Tokeniser::ResetTokeniser();
    gCurrentMds = nullptr;
    FreeFontControlList();
    CompilerFixture::TearDown();
  }

  // Both books from their texts (Bb may be left empty: it then holds one verse line).
  bool Run(const std::string& aa, const std::string& bb = "1:1 b\r\n") {
    box.Write("source/Aa", aa);
    box.Write("source/Bb", bb);
    return Tokenize(header);
  }
  std::string SortFile(int n) const { return Read(work + "SortWork." + std::to_string(n)); }
  // Every record of the eleven files as "kind|token|verse|flag", file 11's blanks cut.
  std::vector<std::string> Records(const std::string& verse = "") const {
    std::vector<std::string> out;
    for (int n = 1; n <= 11; ++n) {
      const std::string bytes = SortFile(n);
      const std::size_t size = static_cast<std::size_t>(SortRecordSize(n));
      EXPECT_EQ(bytes.size() % size, 0u) << n;
      for (std::size_t at = 0; at + size <= bytes.size(); at += size) {
        std::string token = bytes.substr(at + 1, size - 7);
        if (n == 11) token.erase(token.find_last_not_of(' ') + 1);
        std::string v = bytes.substr(at + size - 6, 5);
        if (!verse.empty() && v != verse) continue;
        out.push_back(std::to_string(bytes[at]) + "|" + token + "|" + v + "|" + std::to_string(bytes[at + size - 1]));
      }
    }
    std::sort(out.begin(), out.end());
    return out;
  }
  // What the run logged: the log box and the "~" lines (status line, time cut).
  std::vector<std::string> Messages() const {
    std::vector<std::string> out;
    for (const std::string& line : tools.SystemLog)
      if (line.rfind("Tokenizing", 0) != 0 && line.find("Record Count - ") == std::string::npos) out.push_back(line);
    for (const std::string& s : hooks.rec.status)
      if (s.find("Processing ") == std::string::npos) out.push_back(s.substr(9));
    return out;
  }
};

std::vector<std::string> Sorted(std::vector<std::string> v) {
  std::sort(v.begin(), v.end());
  return v;
}

TEST_F(TokenizeTest, LinesBecomeRecords) {
  const std::string cut31(31, 'x');
  struct Case {
    const char* name;
    bool strongs;
    std::string text;  // of Aa 1:1
    std::vector<std::string> records;
    std::vector<std::string> messages;
    bool result;
  } cases[] = {
      {"first word capital", false, "In the", {"2|In|00001|1", "2|The|00001|0"}, {}, true},
      {"12 letters to file 11", false, "Abcdefghijkl", {"2|Abcdefghijkl|00001|1"}, {}, true},
      {"40 letters cut", false, std::string(40, 'x'), {"2|X" + std::string(30, 'x') + "|00001|0"},
       {"Token Truncated <" + std::string(40, 'x') + ">  At - File: Aa-1; Aa 1:1"}, true},
      {"punctuation pieces", false, "(word), end.", {"1| -(|00001|0", "1|  ),|00001|0", "1|  .|00001|0",
       "2|End|00001|0", "2|Word|00001|0"}, {}, true},
      {"footnote flag", false, "a {b} c", {"1| -{|00001|0", "1|  }|00001|0", "2|A|00001|0", "2|B|00001|2",
       "2|C|00001|0"}, {}, true},
      {"variant flags", false, "a | b | c | d", {"2|A|00001|0", "2|B|00001|4", "2|C|00001|8", "2|D|00001|0"}, {},
       true},
      {"Strong's 430", true, "God 430", {"2|God|00001|1", "3|0430|00001|0"}, {}, true},
      {"Strong's 0 dropped", true, "God 0", {"2|God|00001|1"}, {}, true},
      {"Strong's 8853 highest", true, "x 8853", {"2|X|00001|0", "3|8853|00001|0"}, {}, true},
      {"Strong's 9000", true, "God 9000", {"2|God|00001|1"},
       {"Invalid Strongs Number <9000>  At - File: Aa-1; Aa 1:1"}, false},
      {"numbers are words without Strong's", false, "430", {"2|430|00001|0"}, {}, true},
      // The "#" the line formatting puts before each number stays on its word, no Strong's number.
      {"reference numbers stay words", true, "see 3:16",
       {"1| +" + J + "|00001|0", "1| +" + J + "|00001|0", "1| +:|00001|0", "2|#16|00001|0", "2|#3|00001|0",
        "2|See|00001|0"}, {}, true},
      {"decimal and marked numbers", false, "0.46 (#5",
       {"1| +" + J + "|00001|0", "1| +" + J + "|00001|0", "1| +.|00001|0", "1| -(|00001|0", "2|#0|00001|0",
        "2|#46|00001|0", "2|#5|00001|0"}, {}, true},
      {"mixed case kept as message", false, "McDonald", {"2|Mcdonald|00001|1"},
       {"Mixed Case in Token <McDonald> At - File: Aa-1; Aa 1:1"}, true},
      {"orphan punctuation", false, "a ;", {"1| +;|00001|0", "2|A|00001|0"},
       {"Orphan Token Characters << +;>> At - File: Aa-1; Aa 1:1", "<<1:1 a ;>>"}, true},
      {"invalid characters", false, "a*b", {"2|A*b|00001|0"},
       {"Invalid Token Characters <A*b> At - File: Aa-1; Aa 1:1"}, true},
      {"invalid characters allowed by !!", false, "!!a*b", {"1| -!!|00001|0", "2|A*b|00001|0"}, {}, true},
      {"number punctuation allowed", false, "1,000", {"2|1,000|00001|0"}, {}, true},
      {"control code", false, "a \x05z", {"2|\x05z|00001|0", "2|A|00001|0"},
       {"Token Contains System Control Codes - <\x05z> At - File: Aa-1; Aa 1:1"}, false},
      {"trailing after close", false, "a {b}.", {"1| -{|00001|0", "1|  }.|00001|0", "2|A|00001|0", "2|B|00001|2"},
       {"Trailing Characters After <  }.> At - File: Aa-1; Aa 1:1"}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    tools.SystemLog.clear();
    hooks.rec.status.clear();
    tools.ErrorCount = 0;
    tools.WordRecordCount = tools.TotalRecordCount = 0;
    header.VersionStd.StrongsNumbers = c.strongs ? 1 : 0;
    EXPECT_EQ(Run("1:1 " + c.text + "\r\n"), c.result);
    EXPECT_EQ(Records("00001"), Sorted(c.records));
    EXPECT_EQ(Messages(), c.messages);
  }
}

TEST_F(TokenizeTest, RecordBytesInTheFileOfTheirLength) {
  header.VersionStd.StrongsNumbers = 1;
  ASSERT_TRUE(Run("1:1 In Abcdefghijkl\r\n1:2 in 430\r\n"));
  EXPECT_EQ(SortFile(2), std::string("\x02In00001\x01\x02In00002\x00", 18));
  EXPECT_EQ(SortFile(11), std::string("\x02" "Abcdefghijkl") + std::string(19, ' ') + "00001\x01");
  EXPECT_EQ(SortFile(4), std::string("\x03" "043000002\x00", 11));
  EXPECT_EQ(tools.TotalRecordCount, 5);
  EXPECT_EQ(tools.WordRecordCount, 4);  // Strong's numbers are not word records
  EXPECT_NE(std::find(tools.SystemLog.begin(), tools.SystemLog.end(), "Word  Record Count - 4"), tools.SystemLog.end());
}

TEST_F(TokenizeTest, VerseNumbersFollowBookAndKey) {
  ASSERT_TRUE(Run("1:1 a\r\n\r\n1:4 b\r\n2:1 c\r\n", "1:3 d\r\n"));
  EXPECT_EQ(Records(), Sorted({"2|A|00001|0", "2|B|00004|0", "2|C|00005|0", "2|D|00009|0"}));
}

TEST_F(TokenizeTest, BooksInpFilesAreBooksByTheirLine) {
  box.Write("source/First", "1:1 a\r\n");
  box.Write("source/Second", "1:2 b\r\n");
  box.Write("control/books.inp", source + "First\r\n" + source + "Second\r\n");
  ASSERT_TRUE(Tokenize(header));
  EXPECT_EQ(Records(), Sorted({"2|A|00001|0", "2|B|00008|0"}));  // Bb 1:2, not Aa 1:2
}

TEST_F(TokenizeTest, TokensBeforeTheFirstVerseFailTheBook) {
  EXPECT_FALSE(Run("Intro text\r\nmore\r\n1:1 a\r\n"));
  EXPECT_EQ(Records(), Sorted({"2|A|00001|0", "2|B|00007|0"}));
  EXPECT_EQ(Messages(), std::vector<std::string>{"Inavlid Verse Id - <$$$$$> At - File: Aa-1"});
  EXPECT_EQ(tools.ErrorCount, 1);
  try {
    Tokeniser::WriteToken(2, 0, "A", kNoVerseYet);
    ADD_FAILURE() << "no raise";
  } catch (const VrnError& e) {
    EXPECT_STREQ(e.what(), "Inavlid Verse Id - <$$$$$>");
  }
}

TEST_F(TokenizeTest, RunawayFootnoteAndVariantAtThePreviousVerse) {
  EXPECT_FALSE(Run("1:1 a {b\r\n1:2 c\r\n"));
  EXPECT_EQ(Messages(), std::vector<std::string>{"Runaway FootNote  At - File: Aa-2; Aa 1:1"});
  EXPECT_EQ(Records("00002"), std::vector<std::string>{"2|C|00002|0"});  // the flag is cleared
  tools.SystemLog.clear();
  hooks.rec.status.clear();
  EXPECT_FALSE(Run("1:1 a | b\r\n1:2 c\r\n"));
  EXPECT_EQ(Messages(), std::vector<std::string>{"Runaway Variant  At - File: Aa-2; Aa 1:1"});
}

TEST_F(TokenizeTest, InternalVerseNumberPattern) {
  header.VersionStd.StrongsNumbers = 1;
  struct Case {
    std::string text;
    std::string message;  // empty: none
  } cases[] = {
      {"(1-1) In 430", ""},
      {"(12:3) In", ""},
      {"(1]1) In", "Invalid (3) Internal Verse Number Format eg. (1-1): <> "},
      {"(1-a) In", "Invalid (1) Internal Verse Number Format eg. (1-1): <a> "},
      {"(1-1a) In", ""},  // a word beginning with a digit ends it too
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    tools.SystemLog.clear();
    hooks.rec.status.clear();
    EXPECT_EQ(Run("1:1 " + c.text + "\r\n"), c.message.empty());
    const std::vector<std::string> messages = Messages();
    if (c.message.empty())
      EXPECT_TRUE(messages.empty()) << messages.front();
    else
      EXPECT_EQ(messages, std::vector<std::string>{c.message + " At - File: Aa-1; Aa 1:1"});
  }
  // Inside the pattern the digits are words; after it they are Strong's numbers again.
  EXPECT_TRUE(Run("1:1 (1-1) In 430\r\n"));
  const std::vector<std::string> records = Records("00001");
  EXPECT_EQ(std::count(records.begin(), records.end(), "2|1|00001|0"), 2);
  EXPECT_EQ(std::count(records.begin(), records.end(), "3|0430|00001|0"), 1);
}

TEST_F(TokenizeTest, ErrorPositionsByModuleKind) {
  tools.SourceFileName = "Gen";
  tools.LineNumber = 12;
  tools.VerseLine = 10;
  tools.CurrentVerse = 3;
  ErrorLog(header, "Runaway FootNote ");  // Bible version, no verse yet
  header.VersionStd.NoteText = 1;
  header.VersionStd.ModuleCode = 4;  // Topics
  ErrorLog(header, "Token Truncated <x> ");
  header.VersionStd.ModuleCode = 6;  // Notes: note 3 is the reference version's third verse
  ErrorLog(header, "Runaway Variant ");
  tools.CurrentVerse = 0;  // the copyright note: no reference, no edit error
  ErrorLog(header, "Runaway Variant ");
  EXPECT_EQ(tools.SystemLog, (std::vector<std::string>{"Runaway FootNote  At - File: Gen-12",
                                                       "Token Truncated <x>  At -  Note: 3-2",
                                                       "Runaway Variant  At -  Line: 2; Ge 1:3",
                                                       "Runaway Variant  At -  Line: 2"}));
  EXPECT_EQ(tools.ErrorCount, 5);  // the truncation counts twice
  ASSERT_EQ(tools.EditErrors.size(), 2u);
  EXPECT_NE(tools.EditErrors[0].find("Token Truncated"), std::string::npos);
}

TEST_F(TokenizeTest, NotesModuleRecordsAndReference) {
  header.VersionStd.NoteText = 1;
  header.VersionStd.ModuleCode = 6;  // Notes, referred to the standard versification
  header.VersionStd.FootnotesFlag = 1;
  box.Write("work/notes", "00003\r\n A {note} here\r\n x" + std::string(40, 'y') + "\r\n");
  ASSERT_TRUE(OpenSortFiles(3));
  EXPECT_TRUE(Tokeniser::TokenizeBook(header, work + "notes", 0));
  ASSERT_TRUE(Tokeniser::FlushTokens());
  CloseSortFiles();
  EXPECT_EQ(Records(), Sorted({"1| -{|00003|0", "1|  }|00003|0", "2|A|00003|1", "2|Note|00003|2", "2|Here|00003|0",
                               "2|X" + std::string(30, 'y') + "|00003|0"}));
  ASSERT_EQ(tools.SystemLog.size(), 1u);
  EXPECT_EQ(tools.SystemLog[0], "Token Truncated <x" + std::string(40, 'y') + ">  At -  Line: 2; Ge 1:3");
  ASSERT_EQ(tools.EditErrors.size(), 1u);

  // Other text modules file a note under its number less one.
  header.VersionStd.ModuleCode = 4;
  box.Write("work/topics", "00005\r\n Word\r\n");
  ASSERT_TRUE(OpenSortFiles(3));
  EXPECT_TRUE(Tokeniser::TokenizeBook(header, work + "topics", 0));
  ASSERT_TRUE(Tokeniser::FlushTokens());
  CloseSortFiles();
  EXPECT_EQ(Records(), std::vector<std::string>{"2|Word|00004|1"});
}

// A notes module's messages name the verse of the run's reference version, whose notes the
// builder left in the engine's numbering: here one of its own book table (its New Testament
// at verse 7, which moves no note), not the standard versification.
TEST_F(TokenizeTest, NotesReferToTheReferenceVersion) {
  vrntest::EngineLinksScope links;
  TDBControl version = vrntest::TwoBookModule("Xa", "First", "Xb", "Second");
  version.VersionStd.FirstNTVerse = 7;
  ASSERT_TRUE(vrntest::CatalogueVersion(links, version, box.Dir("version"), 2));
  tools.ReferenceVersion = 2;
  header.VersionStd.NoteText = 1;
  header.VersionStd.ModuleCode = 6;  // Notes
  const std::string longWord = std::string(32, 'x');
  struct Case {
    TInt note;
    std::string reference;  // "" when the note names no verse of the version
  } cases[] = {{1, "Xa 1:1"}, {3, "Xa 1:3"}, {4, "Xa 1:4"}, {9, "Xb 1:3"}, {10, ""}};
  std::string notes;
  std::vector<std::string> logged;
  for (const Case& c : cases) {
    notes += std::to_string(100000 + c.note).substr(1) + "\r\n " + longWord + "\r\n";
    logged.push_back("Token Truncated <" + longWord + ">  At -  Line: 1" + (c.reference.empty() ? "" : "; " + c.reference));
  }
  box.Write("work/notes", notes);
  ASSERT_TRUE(OpenSortFiles(3));
  EXPECT_TRUE(Tokeniser::TokenizeBook(header, work + "notes", 0));
  ASSERT_TRUE(Tokeniser::FlushTokens());
  CloseSortFiles();
  EXPECT_EQ(tools.SystemLog, logged);
  EXPECT_EQ(tools.EditErrors.size(), 4u);  // not for the note without a verse
}

TEST_F(TokenizeTest, VerseKeyedTextIsFormattedAndReferredToItsOwnVerses) {
  TVersionStd& v = header.VersionStd;
  header = TDBControl();
  v.ModuleCode = 20;  // BibleText: the standard versification, notes count the New Testament first
  v.NoteText = 1;
  v.NumberOfBooks = 66;
  v.NumberOfVerses = 31102;
  v.FirstNTVerse = 23146;
  box.Write("work/text", "00002\r\n self-evident 430 @@ " + std::string(32, 'x') + "\r\n");
  ASSERT_TRUE(OpenSortFiles(3));
  EXPECT_TRUE(Tokeniser::TokenizeBook(header, work + "text", 0));
  ASSERT_TRUE(Tokeniser::FlushTokens());
  CloseSortFiles();
  // The line formatting joined the hyphen; the notes type files the note under its number.
  EXPECT_EQ(Records(), Sorted({"1| +" + J + "|00002|0", "1| +" + J + "|00002|0", "1| +-|00002|0",
                               "2|Self|00002|0", "2|Evident|00002|0", "2|430|00002|0", "2|@@|00002|0",
                               "2|X" + std::string(30, 'x') + "|00002|0"}));
  ASSERT_EQ(tools.SystemLog.size(), 1u);  // "@@" is no stray punctuation
  EXPECT_EQ(tools.SystemLog[0], "Token Truncated <" + std::string(32, 'x') + ">  At -  Line: 1; Mt 1:2");
  EXPECT_EQ(tools.EditErrors.size(), 1u);
}

TEST_F(TokenizeTest, ACancelStopsBeforeTheNextBook) {
  box.Write("source/Aa", "1:1 a\r\n");
  box.Write("source/Bb", "1:1 b\r\n");
  tools.Cancelled = true;
  EXPECT_FALSE(Tokenize(header));
  EXPECT_TRUE(Records().empty());
}

TEST_F(TokenizeTest, MissingFileAndNoWords) {
  box.Write("source/Aa", "1:1 a\r\n");
  EXPECT_FALSE(Tokenize(header));  // Bb is missing
  EXPECT_NE(std::find(tools.SystemLog.begin(), tools.SystemLog.end(),
                      "File Not Found - <" + source + "Bb> At - File: Bb-0"),
            tools.SystemLog.end());
  tools.SystemLog.clear();
  tools.WordRecordCount = tools.TotalRecordCount = 0;
  EXPECT_FALSE(Run("1:1\r\n", "1:1\r\n"));
  EXPECT_NE(std::find(tools.SystemLog.begin(), tools.SystemLog.end(), "No Tokens written"), tools.SystemLog.end());
}

// ---- FileSort ------------------------------------------------------------------------------

class FileSortTest : public vrntest::CompilerFixture {
 protected:
  std::string work;
  void SetUp() override {
    CompilerFixture::SetUp();
    work = tools.WorkingDir = box.Dir("work");
  }
};

TEST_F(FileSortTest, SortsWholeRecordsAsUnsignedBytes) {
  // kind, 2-byte token, verse, flag: the verse and flag take part in the order.
  const std::vector<std::string> records = {"\x02" "Ba00002\x00", "\x02" "\xE9" "a00001\x00", "\x01" " +00009\x00",
                                            "\x02" "Ba00001\x01", "\x02" "Ba00001\x00", "\x02" "ab00001\x00"};
  std::string bytes;
  for (const std::string& r : records) bytes += std::string(r.data(), 9);
  const std::string file = box.Write("work/SortWork.2", bytes);
  ASSERT_TRUE(FileSort(file, 9));
  const std::string expected = std::string("\x01 +00009\x00", 9) + std::string("\x02" "Ba00001\x00", 9) +
                               std::string("\x02" "Ba00001\x01", 9) + std::string("\x02" "Ba00002\x00", 9) +
                               std::string("\x02" "ab00001\x00", 9) + std::string("\x02\xE9" "a00001\x00", 9);
  EXPECT_EQ(Read(file), expected);
  EXPECT_EQ(tools.SystemLog,
            (std::vector<std::string>{"Sort Starting - Record Size 9", "Sort Ending - Record Count - 6"}));
  // Records shorter than the comparison key.
  const std::string small = box.Write("work/Small", std::string("ba\x01" "ab\xFF" "ab\x01" "ab\x00", 12));
  ASSERT_TRUE(FileSort(small, 3));
  EXPECT_EQ(Read(small), std::string("ab\x00" "ab\x01" "ab\xFF" "ba\x01", 12));
}

TEST_F(FileSortTest, OneRecordMissingFileAndDamage) {
  const std::string one = box.Write("work/SortWork.1", std::string("\x02" "A00001\x01", 8));
  EXPECT_TRUE(FileSort(one, 8));
  EXPECT_EQ(Read(one), std::string("\x02" "A00001\x01", 8));
  EXPECT_EQ(tools.SystemLog,
            (std::vector<std::string>{"Sort Starting - Record Size 8", "Sort Ending - Record Count - 1"}));
  tools.SystemLog.clear();
  EXPECT_TRUE(FileSort(work + "SortWork.7", 14));  // missing: sorted, nothing logged
  EXPECT_TRUE(tools.SystemLog.empty());

  const std::string partial = box.Write("work/SortWork.3", "0123456789");
  EXPECT_FALSE(FileSort(partial, 9));
  EXPECT_EQ(tools.SystemLog.back(), "Sort Read Failed for " + partial);

  // A link planted at a work file's name is not followed; its target stays as it was.
  const std::string outside = box.Write("outside", std::string(18, 'z'));
  const std::string link = work + "SortWork.4";
  ASSERT_EQ(::symlink(outside.c_str(), link.c_str()), 0);
  EXPECT_FALSE(FileSort(link, 9));
  EXPECT_EQ(tools.SystemLog.back(), "Sort File Not Found " + link);
  EXPECT_EQ(Read(outside), std::string(18, 'z'));
}

TEST_F(FileSortTest, SortsTheTokeniserOutputForTheMerge) {
  // Many records out of order in file 11: sorted and still whole.
  std::string bytes;
  for (int i = 0; i < 500; ++i) {
    std::string token = "Word" + std::to_string((i * 7919) % 500);
    token.resize(31, ' ');
    bytes += "\x02" + token + "0000" + std::to_string(i % 10) + '\x00';
  }
  const std::string file = box.Write("work/SortWork.11", bytes);
  ASSERT_TRUE(FileSort(file, 38));
  const std::string sorted = Read(file);
  ASSERT_EQ(sorted.size(), bytes.size());
  for (std::size_t at = 38; at < sorted.size(); at += 38)
    EXPECT_LE(sorted.compare(at - 38, 38, sorted, at, 38), 0);
  EXPECT_EQ(tools.SystemLog.back(), "Sort Ending - Record Count - 500");
}

}  // namespace
