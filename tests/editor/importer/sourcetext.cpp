// labels: unit importer
// Reading a document to import: the encoding it declares (or that its bytes show), the text
// in the version's code page, the characters the code page lacks, and the bounds.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include "editor/importer/sourcetext.h"
#include "foundation/text/textlines.h"
#include "support/sandbox.h"

namespace {

using importer::TLoadResult;
using importer::TSourceText;

const std::string kData = std::string(VRN_TEST_DATA_DIR) + "/importer/encodings/";

TSourceText Decode(const std::string& bytes, int codePage = 1252, const std::string& file = "doc.html") {
  TSourceText text;
  std::string failure;
  EXPECT_TRUE(importer::DecodeSourceText(bytes, codePage, file, text, failure)) << failure;
  return text;
}

TSourceText Load(const std::string& name, int codePage) {
  TSourceText text;
  std::string failure;
  EXPECT_EQ(importer::LoadSourceText(kData + name, codePage, text, failure), TLoadResult::Loaded) << name << failure;
  return text;
}

// The file's lines as bytes.
TStringList RawLines(const std::string& name) {
  TStringList lines;
  SplitLines(vrntest::Sandbox::Read(kData + name), lines);
  return lines;
}

TEST(SourceText, OnePageInThreeEncodingsGivesOneText) {
  const TStringList expected = {
      "<html>",
      "<head><title>Caf&eacute; notes</title></head>",
      "<body>",
      "<p>Caf\xE9 in der Stra\xDF" "e: \xE1, \xE6, \xFE, \xFC, \xBD.</p>",
      "<p>Plain text &amp; more.</p>",
      "</body>",
      "</html>",
  };
  for (const char* name : {"page-utf8.html", "page-utf16le.html", "page-latin1.html"}) {
    const TSourceText text = Load(name, 1252);
    EXPECT_EQ(text.Lines, expected) << name;
    EXPECT_TRUE(text.Problems.empty()) << name;
  }
  EXPECT_EQ(Load("page-utf8.html", 1252).Encoding, "utf-8");
  EXPECT_EQ(Load("page-utf16le.html", 1252).Encoding, "UTF-16LE");
  EXPECT_EQ(Load("page-latin1.html", 1252).Encoding, "windows-1252");
}

TEST(SourceText, ACyrillicPageReachesA1251VersionByteForByte) {
  const TSourceText fromUtf8 = Load("cyrillic-utf8.html", 1251), from1251 = Load("cyrillic-1251.html", 1251);
  // The 1251 page is already in the version's code page: every byte passes.
  EXPECT_EQ(from1251.Lines, RawLines("cyrillic-1251.html"));
  ASSERT_EQ(fromUtf8.Lines.size(), from1251.Lines.size());
  for (std::size_t i = 0; i < fromUtf8.Lines.size(); ++i)
    if (i != 1) EXPECT_EQ(fromUtf8.Lines[i], from1251.Lines[i]) << i;  // line 2 holds the declarations
  EXPECT_EQ(fromUtf8.Lines[1], "<head><meta charset=\"utf-8\"><title>\xC8\xED. 1</title></head>");
  EXPECT_NE(fromUtf8.Lines[3].find("\xE1\xFB\xEB\xEE \xC1\xEE\xE3 \x97 \xB8\xE6, \xFF."), std::string::npos);
  EXPECT_TRUE(fromUtf8.Problems.empty());
  EXPECT_TRUE(from1251.Problems.empty());
  // The same page for a Windows-1252 version: iconv reads it, the letters become references.
  const TSourceText latin = Load("cyrillic-1251.html", 1252);
  EXPECT_EQ(latin.Lines[1], "<head><meta charset=\"windows-1251\"><title>&#1048;&#1085;. 1</title></head>");
  ASSERT_FALSE(latin.Problems.empty());
  EXPECT_EQ(latin.Problems[0], "Character not in code page 1252: U+0418 in " + kData + "cyrillic-1251.html line 2");
}

TEST(SourceText, LatinLettersAreSingleBytesNeverTwo) {
  const TSourceText text = Decode("<p>\xC3\xA9\xC3\x9F</p>\n");
  EXPECT_EQ(text.Lines, TStringList{"<p>\xE9\xDF</p>"});
}

TEST(SourceText, ACharacterTheCodePageLacksBecomesAReference) {
  // U+2019 is a byte of Windows-1252 (the importer reads 0x92 as "'"); the DOS code page has
  // none, so it is written as the reference the importer's pair table maps.
  EXPECT_EQ(Decode("it\xE2\x80\x99s", 1252).Lines, TStringList{"it\x92s"});
  const TSourceText dos = Decode("it\xE2\x80\x99s \xE2\x80\xA2 \xE2\x80\x94", 437);
  EXPECT_EQ(dos.Lines, TStringList{"it&#8217;s &#x2022; &#8212;"});
  EXPECT_TRUE(dos.Problems.empty());
  EXPECT_TRUE(dos.Unmapped.empty());

  // One the pair table lacks stays a reference, once per character and line.
  const TSourceText omega = Decode("a\n\xCE\xA9 and \xCE\xA9\nb \xCE\xA9\n", 1252, "/x/doc.html");
  EXPECT_EQ(omega.Lines, (TStringList{"a", "&#937; and &#937;", "b &#937;"}));
  EXPECT_EQ(omega.Problems, (TStringList{"Character not in code page 1252: U+03A9 in /x/doc.html line 2",
                                         "Character not in code page 1252: U+03A9 in /x/doc.html line 3"}));
  EXPECT_EQ(omega.Unmapped, (std::set<std::string>{"&#937;"}));

  // Below 256 a short number would be read as a Windows byte: the reference is made longer.
  const TSourceText e = Decode("caf\xC3\xA9", 1251);
  EXPECT_EQ(e.Lines, TStringList{"caf&#0233;"});
  EXPECT_EQ(e.Problems, TStringList{"Character not in code page 1251: U+00E9 in doc.html line 1"});
  EXPECT_EQ(e.Unmapped, (std::set<std::string>{"&#0233;"}));
}

TEST(SourceText, ReportsAreBoundedAndCountTheRest) {
  std::string page;
  for (int i = 0; i < importer::kMaxCharacterReports + 5; ++i) page += "\xCE\xA9\n";
  const TSourceText text = Decode(page);
  ASSERT_EQ(text.Problems.size(), static_cast<std::size_t>(importer::kMaxCharacterReports) + 1);
  EXPECT_EQ(text.Problems.back(), "Characters not in code page 1252: 5 more in doc.html");
}

TEST(SourceText, AnInvalidUtf8ByteIsReadAsWindows1252) {
  const TSourceText text = Decode("<meta charset=\"utf-8\">\ncaf\xE9 \xC3\xA9\xE9\n");
  EXPECT_EQ(text.Lines, (TStringList{"<meta charset=\"utf-8\">", "caf\xE9 \xE9\xE9"}));
  EXPECT_EQ(text.Problems, TStringList{"Invalid UTF-8 byte 0xE9 in doc.html line 2"});
}

struct DetectRow {
  const char* what;
  std::string bytes;
  std::string encoding;
  std::string line2;  // the second line in Windows-1252
};

TEST(SourceText, TheEncodingIsTheMarkTheFirstDeclarationOrWhatTheBytesShow) {
  const std::string windowLong(importer::kDeclarationWindow, ' ');
  const DetectRow rows[] = {
      {"UTF-8 mark wins over a contrary declaration", "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"windows-1251\"?>\n\xC3\xA9",
       "UTF-8", "\xE9"},
      {"UTF-16BE mark", std::string("\xFE\xFF\0<\0p\0>\0\n\0\xE9", 12), "UTF-16BE", "\xE9"},
      {"xml declaration, single quotes", "<?xml version='1.0' encoding='ISO-8859-7'?>\n\xE1", "iso-8859-7", "&#945;"},
      {"meta charset, unquoted", "<html><meta charset=koi8-r>\n\xC1", "koi8-r", "&#1072;"},
      {"http-equiv content", "<meta http-equiv=\"Content-Type\" content=\"text/html;charset=windows-1251\">\n\xE0",
       "windows-1251", "&#1072;"},
      {"the first declaration counts", "<meta charset=\"utf-8\"><meta charset=\"koi8-r\">\n\xC3\xA9", "utf-8", "\xE9"},
      {"a commented declaration does not", "<!-- <meta charset=\"koi8-r\"> -->\n\xC3\xA9", "utf-8", "\xE9"},
      {"nor one past the window", windowLong + "<meta charset=\"koi8-r\">\n\xC1", "windows-1252", "\xC1"},
      {"latin1 is read as Windows-1252", "<meta charset=\"ISO-8859-1\">\n\x93q\x94", "windows-1252", "\x93q\x94"},
      {"valid UTF-8 without declaration", "<p>\n\xC3\xA9", "utf-8", "\xE9"},
      {"invalid UTF-8 without declaration", "<p>\n\xE9\x80", "windows-1252", "\xE9\x80"},
      {"ASCII", "<p>\nplain", "windows-1252", "plain"},
  };
  for (const DetectRow& row : rows) {
    const TSourceText text = Decode(row.bytes);
    EXPECT_EQ(text.Encoding, row.encoding) << row.what;
    ASSERT_EQ(text.Lines.size(), 2u) << row.what;
    EXPECT_EQ(text.Lines[1], row.line2) << row.what;
  }
}

TEST(SourceText, AnUnknownLabelFailsWithItsLine) {
  for (const std::string label : {"x-no-such-encoding", "cp1251//TRANSLIT", "utf-7,ucs-2"}) {
    TSourceText text;
    std::string failure;
    EXPECT_FALSE(importer::DecodeSourceText("<html>\n<head>\n<meta charset=\"" + label + "\">\n", 1252, "d.htm", text,
                                            failure));
    std::string lowered = label;
    for (char& c : lowered) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    EXPECT_EQ(failure, "Unknown character encoding: " + lowered + " in d.htm line 3");
  }
}

TEST(SourceText, LinesSplitOnCrLfAndLf) {
  EXPECT_EQ(Decode("a\r\nb\nc").Lines, (TStringList{"a", "b", "c"}));
  EXPECT_EQ(Decode("a\n\nb\r\n").Lines, (TStringList{"a", "", "b"}));
  EXPECT_EQ(Decode("a\rb").Lines, TStringList{"a\rb"});
  EXPECT_TRUE(Decode("").Lines.empty());
}

TEST(SourceText, ASourceOverTheBoundIsRefusedUnread) {
  vrntest::Sandbox box;
  const std::string path = box.root() + "big.html";
  const int fd = ::open(path.c_str(), O_CREAT | O_WRONLY, 0600);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::ftruncate(fd, 100ll << 20), 0);  // sparse: nothing of it is ever read
  ::close(fd);
  TSourceText text;
  std::string failure;
  EXPECT_EQ(importer::LoadSourceText(path, 1252, text, failure), TLoadResult::TooLarge);
  EXPECT_EQ(importer::LoadSourceText(box.root() + "missing.html", 1252, text, failure), TLoadResult::NotOpened);
  EXPECT_EQ(importer::LoadSourceText(box.root(), 1252, text, failure), TLoadResult::NotOpened);
  // The name resolves without regard to case, as every path of the program does.
  box.Write("Page.HTML", "x");
  EXPECT_EQ(importer::LoadSourceText(box.root() + "page.html", 1252, text, failure), TLoadResult::Loaded);
}

}  // namespace
