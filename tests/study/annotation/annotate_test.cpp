// labels: unit study annotate popups partdetails
// Verse annotation without its dialog: marking a selection (colours, styles, markup inside the
// selection, link spans), the display text of an annotated verse under the display options,
// and the "SysMrk" blocks written, read back, removed one module at a time, and kept when the
// write fails.
#include "study/annotation/annotate.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fstream>
#include <sstream>

#include "engine/catalogue/biblectl.h"
#include "engine/notes/notetext.h"
#include "platform/files.h"
#include "study/links/shellhooks.h"
#include "support/librarysandbox.h"

namespace {

using namespace Annotate;

TEST(AnnotateMarkText, ColoursAndStylesEncloseOnlyText) {
  struct Case {
    const char* name;
    std::string text;
    int start, length, colour, style;
    std::string expected;
  };
  const Case cases[] = {
      {"colour one word", "In the beginning", 3, 3, 0, -1, "In \\cf1 the\\cf17  beginning"},
      {"colour 16", "God said", 0, 3, 15, -1, "\\cf16 God\\cf17  said"},
      {"style toggles both ends", "God said", 4, 4, -1, 4, "God \\@said\\@"},
      {"link style", "God said", 0, 3, -1, 0, "\\\\God\\\\ said"},
      {"footnote inside is left out", "and {a note} light", 0, 18, 2, -1,
       "\\cf3 and\\cf17  {\\cf3 a note\\cf17 }\\cf3  light\\cf17 "},
      {"inside a link the link colour closes", "see \\\\John 3\\\\ now", 4, 4, 1, -1,
       "see \\\\\\cf2 John\\cf18  3\\\\ now"},
      {"an existing code is skipped", "a \\cf3 bc\\cf17  d", 2, 2, 4, -1, "a \\cf3 \\cf5 bc\\cf17 \\cf17  d"},
      {"nothing selected", "God said", 2, 0, 1, -1, "God said"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(MarkText(c.text, c.start, c.length, c.colour, c.style), c.expected) << c.name;
}

TEST(AnnotateMarkText, HelpersCountWhatTheBoxShows) {
  const std::string internal = ConvertToInternalFormat("a{b}\\!<12>\\!c\\\\II\\\\d");
  EXPECT_EQ(internal, std::string("a\x19" "b\x1a\x1b" "12\x1c" "c\x1f" "d"));
  EXPECT_EQ(ConvertToExternalFormat(internal), "a{b}\\!<12>\\!c\\\\II\\\\d");
  EXPECT_EQ(RtfCodeSize("\\cf12 x", 0), 6u);
  EXPECT_EQ(RtfCodeSize("\\\\\\$x", 0), 4u);
  EXPECT_EQ(RtfCodeSize("\\x", 0), 0u);
  EXPECT_EQ(GetSelStart("\\cf2 ab", 2), 6u) << "codes count nothing";
  EXPECT_EQ(GetNextTextCharacter(internal, 3), 8u) << "a Strong's group is stepped over";
  EXPECT_TRUE(IsTextBolded("x \\\\y", 5));
  EXPECT_FALSE(IsTextBolded("x \\\\y\\\\ z", 9));
  EXPECT_TRUE(IsTextBolded("\\_u", 3));
}

// The style codes "\\\$" and "\\\!" open no link: a word coloured inside them closes with the
// text colour, one inside a link with the link colour.
TEST(AnnotateMarkText, StyleCodesWithBackslashesAreNoLinkToggles) {
  struct Case {
    const char* name;
    std::string text;
    std::size_t length;
    bool inLink;
  };
  const Case cases[] = {
      {"style 1 span", R"(\\\$bold\\\$ x)", 6, false},
      {"style 2 span", R"(\\\!it\\\! x)", 5, false},
      {"style 1 inside a link", R"(\\a \\\$b)", 9, true},
      {"a link after style 2", R"(\\\!x\\\! \\y)", 13, true},
      {"a link closed after a style", R"(\\a\\ \\\$b)", 10, false},
      {"a style code the length cuts", R"(\\\$b)", 3, false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsTextBolded(c.text, c.length), c.inLink) << c.name;
  EXPECT_EQ(MarkText(R"(\\\$God said\\\$)", 0, 3, 0, -1), R"(\\\$\cf1 God\cf17  said\\\$)");
}

TEST(AnnotateDisplay, WhatTheOptionsHideGoesAndTheMarkerIsAdded) {
  struct Case {
    const char* name;
    std::uint8_t attributes, flags;
    std::string text, expected;
  };
  const Case cases[] = {
      {"Strong's off", 1, 0, "||God \\!<430>\\! said||", "||God said {*}||"},
      {"Strong's at the start", 1, 0, "\\!<430>\\! God||", "God {*}||"},
      {"Strong's on", 1, 1, "||God \\!<430>\\! said||", "||God \\!<430>\\! said {*}||"},
      {"version without Strong's", 0, 0, "||God \\!<430>\\! said||", "||God \\!<430>\\! said {*}||"},
      {"footnotes off", 8, 0, "||light {a note} shone||", "||light shone {*}||"},
      {"variants off keep the first reading", 16, 0, "||a \\\\II\\\\ one\\\\II\\\\two\\\\II\\\\ b||",
       "||a one b {*}||"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FormatMarkupVerseText(c.text, c.attributes, c.flags), c.expected) << c.name;
}

class AnnotateStore : public vrntest::LibrarySandbox {
 protected:
  TNotePtr second = -1;
  void SetUp() override {
    LibrarySandbox::SetUp();
    ctl().SetModuleHandle(AddVersion("ASV"));
    second = ctl().GetModuleNotePtr();
    ctl().EndAccess();
    CreateAnnotatedTextControlSet();
  }
  void TearDown() override {
    plat::SetWriteFaultHook(nullptr);
    ResetAnnotation();
    LibrarySandbox::TearDown();
  }
};

TEST_F(AnnotateStore, TheModuleIsANotesModuleNeverSelected) {
  ASSERT_GE(gAnnotatedTextNotePtr, 0);
  ASSERT_TRUE(ctl().FindModule("SysMrk"));
  EXPECT_EQ(ctl().GetModuleNoteType(), 4);
  EXPECT_EQ(ctl().GetModuleCode(), 6) << "a cross-reference code would make it the cross-reference module";
  EXPECT_FALSE(ctl().GetModuleSelected());
  EXPECT_EQ(ctl().GetModuleTitle(), "System Annotated Text Control File");
  ctl().EndAccess();
  EXPECT_EQ(ctl().GetModuleTSK(), -1);
  EXPECT_TRUE(IsSystemMarkup(4, gAnnotatedTextNotePtr));
  EXPECT_FALSE(IsSystemMarkup(5, kjv));
  const TNotePtr before = gAnnotatedTextNotePtr;
  CreateAnnotatedTextControlSet();
  EXPECT_EQ(gAnnotatedTextNotePtr, before) << "made once";
}

// The module is made with its empty note map in the user data folder, once.
class AnnotateMake : public vrntest::LibrarySandbox {
 protected:
  struct Maps : StudyShell::TShell {
    std::vector<std::string> built;
    void BldNote(const std::string& name, TInt value, const std::string& folder) override {
      built.push_back(name + " " + std::to_string(value) + " " + folder);
    }
  } maps;
  void SetUp() override {
    LibrarySandbox::SetUp();
    StudyShell::SetShell(&maps);
  }
  void TearDown() override {
    StudyShell::SetShell(nullptr);
    ResetAnnotation();
    LibrarySandbox::TearDown();
  }
};

TEST_F(AnnotateMake, TheNewModuleGetsItsEmptyNoteMap) {
  ASSERT_FALSE(ctl().FindModule("SysMrk"));
  ctl().EndAccess();
  CreateAnnotatedTextControlSet();
  EXPECT_EQ(maps.built, std::vector<std::string>{"SysMrk 80 " + gUserDataPath});
  EXPECT_GE(gAnnotatedTextNotePtr, 0);
  CreateAnnotatedTextControlSet();
  EXPECT_EQ(maps.built.size(), 1u) << "the module is there";
}

TEST_F(AnnotateStore, BlocksPerVersionAreWrittenReadAndRemovedApart) {
  ASSERT_TRUE(WriteAnnotatedText(5, kjv, 3, {"And God said, \\cf2 Let there be light\\cf17 "}));
  ASSERT_TRUE(WriteAnnotatedText(5, second, 3, {"And God said,", "\"Let there be light\""}));
  TStringList lines;
  ASSERT_TRUE(ReadAnnotatedText(5, kjv, 3, lines));
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0], "And God said, ~cf2 Let there be light~cf17") << "stored with ~cf, trimmed";
  ASSERT_TRUE(Annotate::IsMarkupOnText(5, second, 3, &lines));
  ASSERT_EQ(lines.size(), 1u) << "one line, joined with a blank";
  EXPECT_EQ(lines[0].substr(0, 14), "And God said, ");
  EXPECT_FALSE(Annotate::IsMarkupOnText(5, kjv, 4, nullptr));
  EXPECT_FALSE(Annotate::IsMarkupOnText(4, kjv, 3, nullptr)) << "Bible text only";
  const TStringList note = ReadNote("SysMrk", 3);
  ASSERT_EQ(note.size(), 4u);
  EXPECT_EQ(note[0], "&*& KJV");
  EXPECT_EQ(note[2], "&*& ASV");
  // Clearing one keeps the other; rewriting one does not duplicate it.
  ASSERT_TRUE(WriteAnnotatedText(5, kjv, 3, {"again"}));
  ASSERT_TRUE(WriteAnnotatedText(5, second, 3, {}));
  EXPECT_FALSE(ReadAnnotatedText(5, second, 3, lines));
  ASSERT_TRUE(ReadAnnotatedText(5, kjv, 3, lines));
  EXPECT_EQ(lines, TStringList{"again"});
  EXPECT_EQ(ReadNote("SysMrk", 3).size(), 2u);
}

TEST_F(AnnotateStore, AFailedWriteKeepsTheOldFileAndSaysSo) {
  ASSERT_TRUE(WriteAnnotatedText(5, kjv, 7, {"kept text"}));
  const std::string file = NoteFile("SysMrk", 7);
  std::ifstream in(file, std::ios::binary);
  std::stringstream before;
  before << in.rdbuf();
  ASSERT_FALSE(before.str().empty()) << file;
  plat::SetWriteFaultHook([](plat::WriteStep step, const std::string&) { return step == plat::WriteStep::Rename ? EIO : 0; });
  EXPECT_FALSE(WriteAnnotatedText(5, kjv, 7, {"lost text"}));
  plat::SetWriteFaultHook(nullptr);
  std::ifstream again(file, std::ios::binary);
  std::stringstream after;
  after << again.rdbuf();
  EXPECT_EQ(after.str(), before.str());
}

}  // namespace
