// labels: unit verselists
// Verse export over the whole KJV (catalogued twice, the second as the alternate version), a
// small version whose book name holds "{", "\" and "}", and the paragraph map: the whole text a
// copy puts, plain and formatted (read back by the rich-text reader), for one verse, a range
// across a chapter, paragraph mode, alternates, the two limits, the copy limit reached in the
// second of three ranges, a version switch in a list, the escaped book name, a verse that fails;
// the editor as the target; and the step that lays the text out for the editor.
#include "study/verselists/vrs2cpbd.h"

#include <gtest/gtest.h>

#include <map>

#include <QString>

#include <memory>
#include <set>

#include "engine/enginestate.h"
#include "foundation/messages/msgs.h"
#include "foundation/vrntypes.h"
#include "engine/text/callayer.h"
#include "platform/rtfreader.h"
#include "shell/documents/htstrings.h"
#include "study/printing/printjob.h"
#include "study/links/shellhooks.h"
#include "study/verselists/versesource.h"
#include "support/kjvmodules.h"
#include "support/compiledkjvsandbox.h"
#include "support/msgfixture.h"
#include "support/sandbox.h"
#include "support/smallapocrypha.h"
#include "support/studyrecorder.h"

namespace {

using Vrs2Cpbd::TCopyOptions;
using Vrs2Cpbd::TVerseExport;

TVerseListArray List(std::vector<TInt> verses) {
  verses.insert(verses.begin(), static_cast<TInt>(verses.size()));
  return verses;
}

// The engine's verses, some of them failing, and the options each fetch was given; with
// allOptions every version claims Strong's numbers, footnotes and variants (the engine is
// still asked only for what the version has).
class FailingSource : public Study::TVerseSource {
 public:
  std::set<TInt> failing;
  std::vector<std::uint8_t> options;
  bool allOptions = false;
  std::uint8_t DisplayOptionsOf(TNotePtr version) override {
    return allOptions ? 7 : TVerseSource::DisplayOptionsOf(version);
  }
  int VerseTxt(TNotePtr version, TInt verse, std::uint8_t o, std::string& text, int style, bool alternate,
               const TAltVersion& alternates) override {
    options.push_back(o);
    if (failing.count(verse)) return 999;
    const std::uint8_t has = TVerseSource::DisplayOptionsOf(version);
    const int r = TVerseSource::VerseTxt(version, verse, o & has, text, style, alternate, alternates);
    // An annotated verse: the engine gives the marked words between its colour codes.
    if (auto it = annotated.find(verse); it != annotated.end())
      if (const std::size_t at = text.find(it->second); at != std::string::npos)
        text.replace(at, it->second.size(), ConvertAnnotatedTextToExternalRTFFormat("~cf10 " + it->second + "~cf17 "));
    return r;
  }
  std::map<TInt, std::string> annotated;  // verse -> the words marked
};

bool EndsWith(const std::string& s, const std::string& end) {
  return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

// The text of a rich-text document as the reader gives it (UTF-8 for the comparison).
std::string ReadBack(const std::string& rtf) {
  const plat::rtf::Result read = plat::rtf::Read(rtf);
  if (!read.ok) return "(unreadable)";
  return QString::fromStdU16String(read.document.text()).toStdString();
}

class VerseExport : public vrntest::CompiledKjvSandbox {
 protected:
  static const std::string& Braces() {
    static vrntest::Sandbox box;
    static const std::string folder = vrntest::BuildSmallApocrypha(box.root(), "BRC", "Es{d\\r}as");
    return folder;
  }
  static void SetUpTestSuite() {
    CompiledKjvSandbox::SetUpTestSuite();
    Braces();
  }

  vrntest::StudyRecorder shell;
  FailingSource source;
  TNotePtr kjv2 = -1, brc = -1;

  void SetUp() override {
    ASSERT_FALSE(Braces().empty()) << "the version with braces in a book name did not build";
    CompiledKjvSandbox::SetUp();
    ASSERT_EQ(LoadMessages(vrntest::StagedMessageFile()), 0) << "build program_files first";
    kjv2 = Add("KJV2", 0, CompiledKjv().folder, 1);
    brc = Add("BRC", 0, Braces(), 1);
    StudyShell::SetShell(&shell);
    Study::SetVerseSource(&source);
    ResetHTStrings();
    InstallHTStrings();
    Print::ResetPrintHooks();
    gProgramPath = std::string(VRN_SOURCE_DIR) + "/data/";
    ParaMInt();
    gAltVersions.clear();
    gCopyVerseLimit = gVerseListLimit = 200;
    gOpt.PrinterFontName = "Times New Roman";
    gOpt.PrinterFontSize = 10;
  }
  void TearDown() override {
    Study::SetVerseSource(nullptr);
    StudyShell::SetShell(nullptr);
    ResetHTStrings();
    Print::ResetPrintHooks();
    gParagraphMap.clear();
    gAltVersions.clear();
    LibrarySandbox::TearDown();
  }

  std::string Copy(const std::string& reference, TCopyOptions o, TNotePtr version = -2) {
    TVerseExport e;
    e.SetVersion(version == -2 ? kjv : version);
    EXPECT_EQ(e.CopyReference(reference, o), TVerseExport::TResult::Copied) << reference;
    return e.Output();
  }
  static TCopyOptions Plain() {
    TCopyOptions o;
    o.Formatted = false;
    return o;
  }
};

const std::string kJohn316 =
    "For God so loved the world, that he gave his only begotten Son, that whosoever believeth in him should not "
    "perish, but have everlasting life.";

TEST_F(VerseExport, OneVersePlainAndFormatted) {
  EXPECT_EQ(Copy("Joh 3:16", Plain()), "\x93" + kJohn316 + "\x94 (John 3:16 KJV)\r\n\r\n");
  EXPECT_EQ(shell.clip, (std::vector<std::string>{"append \x93" + kJohn316 + "\x94 (John 3:16 KJV)\r\n\r\n", "paste"}));
  EXPECT_EQ(hooks.progress.events, (std::vector<std::string>{"begin 10 KJV", "end 10"}));

  shell.clip.clear();
  const std::string rtf = Copy("Joh 3:16", {});
  EXPECT_EQ(rtf.rfind("{\\rtf", 0), 0u);
  EXPECT_EQ(rtf.substr(rtf.size() - 1), "}");
  // The blank in front of each quotation, as in plain text between ranges.
  EXPECT_EQ(ReadBack(rtf), " \u201c" + kJohn316 + "\u201d (John 3:16 KJV)\r\n\r\n") << rtf;
  ASSERT_EQ(shell.clip.size(), 2u);
  EXPECT_EQ(shell.clip[0], "rtf " + rtf);
}

// Plain text is plain: an annotated verse's colour codes stay out, its words stay in.
TEST_F(VerseExport, PlainTextOfAnAnnotatedVerseHoldsNoColourCodes) {
  const TInt john316 = RefToVrs(5, kjv, "Joh 3:16");
  source.annotated[john316] = "loved the world";
  EXPECT_EQ(Copy("Joh 3:16", Plain()), "\x93" + kJohn316 + "\x94 (John 3:16 KJV)\r\n\r\n");
  const std::string rtf = Copy("Joh 3:16", {});
  EXPECT_NE(rtf.find("\\cf10 loved the world\\cf17"), std::string::npos) << "rich text keeps the colours";
}

TEST_F(VerseExport, ARangeAcrossAChapterNumbersItsVerses) {
  EXPECT_EQ(Copy("Ge 1:31-2:2", Plain()),
            "\x93" "31 And God saw every thing that he had made, and, behold, it was very good. And the evening and "
            "the morning were the sixth day. 2:1 Thus the heavens and the earth were finished, and all the host of "
            "them. 2 And on the seventh day God ended his work which he had made; and he rested on the seventh day "
            "from all his work which he had made.\x94 (Genesis 1:31-2:2 KJV)\r\n\r\n");
  TCopyOptions o = Plain();
  o.VerseNumbers = false;
  const std::string none = Copy("Ge 2:1-2", o);
  EXPECT_EQ(none.rfind("\x93Thus the heavens", 0), 0u) << none;
  EXPECT_NE(none.find("them. And on the seventh"), std::string::npos) << none;
  // Book names of the short style; a range into another book names it whole.
  shell.shortBookNames = 1;
  TVerseExport e;
  e.SetVersion(kjv);
  ASSERT_EQ(e.Copy(List({1533, 0, 1534}), o), TVerseExport::TResult::Copied);
  EXPECT_TRUE(EndsWith(e.Output(), "\x94 (Ge 50:26-Ex 1:1 KJV)\r\n\r\n")) << e.Output();
}

TEST_F(VerseExport, ParagraphModeQuotesEachParagraph) {
  TCopyOptions o = Plain();
  o.ParagraphMode = true;
  o.VerseNumbers = false;
  // Genesis 1:29 begins a paragraph of the map.
  ASSERT_TRUE(IsParagraphStart(29));
  const std::string text = Copy("Ge 1:28-30", o);
  EXPECT_EQ(text.substr(0, 1), "\x93");
  const std::size_t close = text.find("\x94\r\n\r\n\x93");
  ASSERT_NE(close, std::string::npos) << text;
  EXPECT_NE(text.find("\x94\r\n\r\n\x93" "And God said, Behold"), std::string::npos) << text;
  EXPECT_TRUE(EndsWith(text, "\x94 (Genesis 1:28-30 KJV)\r\n\r\n")) << text;
  // Formatted: two paragraph ends between the quotations.
  o.Formatted = true;
  const std::string rtf = Copy("Ge 1:28-30", o);
  EXPECT_NE(rtf.find("\x94\\par \\par \x93"), std::string::npos);
}

TEST_F(VerseExport, AlternateVersionsFollowEachVerse) {
  gAltVersions = {kjv2};
  TCopyOptions o = Plain();
  o.Alternates = true;
  const std::string text = Copy("Joh 3:16-17", o);
  EXPECT_TRUE(EndsWith(text, "\x94 (John 3:16-17 KJV-KJV2)\r\n\r\n")) << text;
  // Each verse in the version, then in the alternate.
  const std::size_t first = text.find("For God so loved"), second = text.find("For God so loved", first + 1),
                    sent = text.find("For God sent not");
  ASSERT_NE(second, std::string::npos) << text;
  EXPECT_LT(second, sent);
  EXPECT_NE(text.find("For God sent not", sent + 1), std::string::npos) << text;
}

TEST_F(VerseExport, TheTwoLimits) {
  gCopyVerseLimit = gVerseListLimit = 200;
  TCopyOptions o = Plain();
  o.Strongs = o.Footnotes = o.Variants = true;
  o.VerseNumbers = false;
  // The plain KJV has none of the three: the engine is not asked for them.
  TVerseExport plain;
  plain.SetVersion(kjv);
  ASSERT_EQ(plain.Copy(List({1, 0, 3}), o), TVerseExport::TResult::Copied);
  EXPECT_EQ(source.options, (std::vector<std::uint8_t>{0, 0, 0}));
  source.options.clear();
  source.allOptions = true;
  // 201 verses span 200 numbers past the first: the options stay; 200 are copied, and the
  // reference line names them.
  TVerseExport e;
  e.SetVersion(kjv);
  ASSERT_EQ(e.Copy(List({1, 0, 201}), o), TVerseExport::TResult::Copied);
  EXPECT_EQ(e.CopyCount(), 201) << "the 201st counted, not copied";
  ASSERT_EQ(source.options.size(), 200u);
  EXPECT_EQ(source.options.front(), 7);
  EXPECT_TRUE(EndsWith(e.Output(), "\x94 (Genesis 1:1-8:16 KJV)\r\n\r\n")) << "verse 200";
  // 202 verses: the options go.
  source.options.clear();
  ASSERT_EQ(e.Copy(List({1, 0, 202}), o), TVerseExport::TResult::Copied);
  ASSERT_FALSE(source.options.empty());
  EXPECT_EQ(source.options.front(), 0);
}

TEST_F(VerseExport, TheLimitInTheSecondOfThreeRanges) {
  gCopyVerseLimit = 4;
  TCopyOptions o = Plain();
  o.VerseNumbers = false;
  EXPECT_EQ(Copy("Ge 1:1-2, Ex 1:1-3, Joh 3:16", o),
            "\x93In the beginning God created the heaven and the earth. And the earth was without form, and void; "
            "and darkness was upon the face of the deep. And the Spirit of God moved upon the face of the "
            "waters.\x94 (Genesis 1:1-2 KJV)\r\n\r\n \x93Now these are the names of the children of Israel, which "
            "came into Egypt; every man and his household came with Jacob. Reuben, Simeon, Levi, and Judah,\x94 "
            "(Exodus 1:1-2 KJV)\r\n\r\n");
}

TEST_F(VerseExport, AVersionSwitchEndsTheRunAndIsSkipped) {
  TVerseExport e;
  e.SetVersion(kjv);
  ASSERT_EQ(e.Copy(List({1, 31103 + kjv2, 2}), Plain()), TVerseExport::TResult::Copied);
  EXPECT_EQ(e.Output(),
            "\x93In the beginning God created the heaven and the earth.\x94 (Genesis 1:1 KJV)\r\n\r\n \x93"
            "And the earth was without form, and void; and darkness was upon the face of the deep. And the Spirit "
            "of God moved upon the face of the waters.\x94 (Genesis 1:2 KJV)\r\n\r\n");
}

TEST_F(VerseExport, AFailingVerseEndsItsRange) {
  source.failing = {2, 3};
  TCopyOptions o = Plain();
  o.VerseNumbers = false;
  // The first range stops after 1:1 and names it; the one that fails at once adds nothing.
  TVerseExport e;
  e.SetVersion(kjv);
  ASSERT_EQ(e.Copy(List({1, 0, 2, 3, 26137}), o), TVerseExport::TResult::Copied);
  EXPECT_EQ(e.Output(), "\x93In the beginning God created the heaven and the earth.\x94 (Genesis 1:1 KJV)\r\n\r\n "
                        "\x93" + kJohn316 + "\x94 (John 3:16 KJV)\r\n\r\n");
}

TEST_F(VerseExport, TheBookNameIsEscapedInRichText) {
  // References are read in the main version's books.
  gMainVersion = brc;
  const std::string rtf = Copy("Esd 1:1-2", {}, brc);
  EXPECT_NE(rtf.find("(Es\\{d\\\\r\\}as 1:1-2 BRC)"), std::string::npos) << rtf;
  EXPECT_TRUE(EndsWith(ReadBack(rtf), "\u201d (Es{d\\r}as 1:1-2 BRC)\r\n\r\n")) << ReadBack(rtf);
  // Plain text keeps it as it is.
  const std::string plain = Copy("Esd 1:1", Plain(), brc);
  EXPECT_NE(plain.find("(Es{d\\r}as 1:1 BRC)"), std::string::npos) << plain;
}

TEST_F(VerseExport, AReferenceThatDoesNotParse) {
  TVerseExport e;
  e.SetVersion(kjv);
  EXPECT_EQ(e.CopyReference("Nowhere 9:9", Plain()), TVerseExport::TResult::ParseError);
  ASSERT_EQ(hooks.messages.shown.size(), 1u);
  EXPECT_TRUE(shell.clip.empty());
  EXPECT_EQ(e.CopyReference("   ", Plain()), TVerseExport::TResult::Nothing);
  EXPECT_EQ(hooks.messages.shown.size(), 1u);
}

TEST_F(VerseExport, TheEditorAsTargetGetsItsQuotesAndItsLayout) {
  shell.editorTarget = true;
  EXPECT_EQ(Copy("Joh 3:16", Plain()), "``" + kJohn316 + "'' (John 3:16 KJV)\r\n\r\n");

  // Reflowed into the clipboard, then pasted.
  shell.clip.clear();
  shell.TShell::ClipPutText("one two three");
  Vrs2Cpbd::SendClipboardVersesToEditor();
  EXPECT_EQ(shell.formatCalls, std::vector<std::string>{"73 5    one two three"});
  EXPECT_EQ(shell.clip, (std::vector<std::string>{"text    one two three\r\n", "editor paste"}));
  // Unpaired codes: message 144 with the error, the text pasted as it was.
  shell.clip.clear();
  shell.formatError = "\\i <<text>>";
  Vrs2Cpbd::SendClipboardVersesToEditor();
  EXPECT_EQ(shell.clip, std::vector<std::string>{"editor paste"});
  ASSERT_EQ(hooks.messages.shown.size(), 1u);
  EXPECT_NE(hooks.messages.shown[0].text.find("\\i <<text>>"), std::string::npos);
  // Without word wrap, or when the editor is no target, nothing is laid out.
  shell.clip.clear();
  shell.wordWrap = false;
  Vrs2Cpbd::SendClipboardVersesToEditor();
  EXPECT_EQ(shell.clip, std::vector<std::string>{"editor paste"});
  shell.editorTarget = false;
  shell.clip.clear();
  Vrs2Cpbd::SendClipboardVersesToEditor();
  EXPECT_TRUE(shell.clip.empty());
}

}  // namespace
