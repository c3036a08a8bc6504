// labels: unit floating
// What the floating window finds under the mouse, without widgets: the extractors over
// (text, offset) rows at each character of Strong's numbers in both forms, footnote markers,
// "#" links, the editor's marker pairs and Latin pairs; ParseHyperText over a stand-in box
// whose characters stand on a grid; the note texts (lexicon entries, a footnote, the Latin
// list, a dictionary index) over a sandboxed catalogue; and the pop-up's sizes and placement.
#include <gtest/gtest.h>

#include <map>

#include "engine/catalogue/biblectl.h"
#include "foundation/vrntypes.h"
#include "foundation/files/winsys_files.h"
#include "platform/msgtarget.h"
#include "platform/rtfreader.h"
#include "engine/links/htcommon.h"
#include "shell/documents/floater.h"
#include "study/parsing/latinparser.h"
#include "study/parsing/parsing.h"
#include "support/librarysandbox.h"

#include <fstream>

namespace {

// A box whose characters stand on a grid of 7 x 10 pixels, one paragraph a row.
class GridBox final : public plat::MessageTarget {
 public:
  explicit GridBox(const std::string& text) : text_(text) {
    plat::RegisterMessageTarget(Handle(), this);
  }
  ~GridBox() override { plat::UnregisterMessageTarget(Handle(), this); }
  std::intptr_t Handle() const { return reinterpret_cast<std::intptr_t>(this); }
  const std::string& Text() const { return text_; }
  std::intptr_t HandleMessage(unsigned message, std::intptr_t wParam, std::intptr_t lParam) override {
    if (message == winmsg::EM_POSFROMCHAR) {
      int row = 0, column = 0;
      for (std::size_t i = 0; i < static_cast<std::size_t>(wParam) && i < text_.size(); ++i) {
        if (text_[i] == '\n') {
          ++row;
          column = 0;
        } else if (text_[i] != '\r') {
          ++column;
        }
      }
      return (static_cast<std::intptr_t>(row * 10) << 16) | (column * 7);
    }
    if (message == winmsg::EM_CHARFROMPOS) {
      const int x = static_cast<int>(lParam & 0xFFFF), y = static_cast<int>((lParam >> 16) & 0xFFFF);
      int row = 0;
      std::size_t i = 0;
      for (; i < text_.size() && row < y / 10; ++i)
        if (text_[i] == '\n') ++row;
      for (int column = 0; i < text_.size() && text_[i] != '\r' && column < x / 7; ++i) ++column;
      return static_cast<std::intptr_t>(i);
    }
    return 0;
  }

 private:
  std::string text_;
};

class TestFloater final : public TFloater {
 public:
  std::vector<TMwpParagraph> paragraphs;
  std::string text;
  bool wordLookup = false;
  TInt verse = 0;

 protected:
  const std::vector<TMwpParagraph>* SourceParagraphs() const override { return &paragraphs; }
  std::string SourceText() const override { return text; }
  TInt SourceVerse(TInt) const override { return verse; }
  int TextWidth(const std::string& t) override { return 7 * static_cast<int>(t.size()); }
  bool WordLookup() const override { return wordLookup; }
};

class Floater : public vrntest::LibrarySandbox {
 protected:
  TNotePtr greek = -1, hebrew = -1, notes = -1;
  void SetUp() override {
    LibrarySandbox::SetUp();
    AddStandardModules();
    greek = Pointer("Greek");
    hebrew = Pointer("Hebrew");
    notes = Pointer("VNotes");
    ctl().SetModuleDefault(0, greek);
    ctl().SetModuleDefault(1, hebrew);
    ctl().SetModuleDefault(4, notes);
    ctl().EndAccess();
    ctl().DefaultDictionary = Pointer("Dict1");
  }
  void TearDown() override {
    ResetLatinParser();
    ResetParsing();
    LibrarySandbox::TearDown();
  }
  // The shipped parsing codes in the sandbox's message file.
  void LoadParsingCodes() {
    std::ifstream in(std::string(VRN_SOURCE_DIR) + "/data/messages/ENG/ControlGreekParsingCodes.txt");
    TStringList lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    TMessageBodies bodies = SandboxMessageBodies();
    bodies[15] = lines;
    LoadSandboxMessages(bodies);
    InitaliseGreekParsingsCodes();
  }
};

// The rows of one text: the offsets that find something, every other one finds nothing.
template <typename Finder>
void EachOffset(const std::string& text, const std::vector<TInt>& finding, Finder find) {
  for (TInt at = 0; at < static_cast<TInt>(text.size()); ++at) {
    const bool expected = std::find(finding.begin(), finding.end(), at) != finding.end();
    EXPECT_EQ(find(at), expected) << "\"" << text << "\" at " << at << " ('" << text[static_cast<std::size_t>(at)] << "')";
  }
}

TEST_F(Floater, StrongsNumbersAtEachCharacterOfBothForms) {
  const std::string text = "word <3056> and (0430) not #3056 or 12";
  //                        0123456789012345678901234567890123456789
  EachOffset(text, {5, 6, 7, 8, 9, 10, 16, 17, 18, 19, 20, 21}, [&](TInt at) {
    Tht link;
    int kind = -1;
    const bool found = ExtractStrongs(text, at, link, kind);
    if (found) {
      EXPECT_EQ(kind, at >= 16 ? 1 : 0);
      EXPECT_EQ(link.NoteType, at >= 16 ? 1 : 0);
      EXPECT_EQ(link.NotePtr, at >= 16 ? hebrew : greek);
      EXPECT_EQ(link.NoteNmbr, at >= 16 ? 430 : 3056);
    }
    return found;
  });
}

TEST_F(Floater, FootnoteMarkersAtEachCharacter) {
  const std::string text = "light {a} made {bc}. {A} {1}x";
  //                        01234567890123456789012345678
  EachOffset(text, {6, 7, 8, 15, 16, 17, 18, 25, 26, 27}, [&](TInt at) {
    std::string marker;
    const bool found = ExtractFootNoteMarker(text, at, 5, marker, kjv);
    if (found) EXPECT_EQ(marker, at < 9 ? "{a}" : at < 19 ? "{bc}" : "{1}");
    return found;
  });
}

TEST_F(Floater, EditorPairsAndLatinPairs) {
  const std::string text = "See \\\\#Ge 1:1\\\\ and \\~logos\\~ or \\\\bad\\x\\\\ \\;amo\\; end";
  const TInt link = static_cast<TInt>(text.find("#Ge")), greek = static_cast<TInt>(text.find("logos"));
  EXPECT_EQ(GetEditorHyperText(text, link + 3, "\\\\"), "#Ge 1:1");
  EXPECT_EQ(GetEditorHyperText(text, link - 2, "\\\\"), "#Ge 1:1");  // on the opening pair
  EXPECT_EQ(GetEditorHyperText(text, link - 4, "\\\\"), "");         // before it
  EXPECT_EQ(GetEditorHyperText(text, link + 9, "\\\\"), "");         // after its closing pair
  EXPECT_EQ(GetEditorHyperText(text, greek + 2, "\\~"), "logos");
  EXPECT_EQ(GetEditorHyperText(text, greek + 2, "\\\\"), "");
  EXPECT_EQ(GetEditorHyperText(text, static_cast<TInt>(text.find("bad")) + 1, "\\\\"), "");  // holds a backslash
  EXPECT_EQ(GetEditorHyperText("\\\\#Jn 3:16\r\nand\\\\", 4, "\\\\"), "#Jn 3:16 and");
  const TInt amo = static_cast<TInt>(text.find("amo"));
    // The opening pair belongs to the Latin text, the closing one does not.
  EachOffset(text, {amo - 2, amo - 1, amo, amo + 1, amo + 2}, [&](TInt at) { return IsLatinText(text, at); });
}

TEST_F(Floater, WordsAndLinks) {
  struct Row {
    const char* text;
    TInt offset;
    const char* token;
  } rows[] = {
      {"the (word) of", 6, "word"},
      {"of grace, and", 4, "grace"},
      {"of grace, and", 2, "grace"},  // on the blank before: the word after it
      {"\x93Grace\x94 be", 3, "Grace"},
      {"come;now", 6, "now"},
      {"come", 0, "come"},
  };
  for (const Row& r : rows) EXPECT_EQ(ExtractToken(r.text, r.offset), r.token) << r.text << " " << r.offset;
  Tht link;
  std::string word;
  EXPECT_TRUE(ExtractWord("of grace, and", 4, link, 0, word));
  EXPECT_EQ(word, "grace");
  EXPECT_EQ(link.NoteType, 2);
  EXPECT_EQ(link.NotePtr, Pointer("Dict1"));
  EXPECT_EQ(link.NoteNmbr, 4);
  Tht verse;
  EXPECT_TRUE(ExtractVerseReference("#Ge 1:3", verse, 5, 0, kjv));
  EXPECT_EQ(verse.NoteType, 5);
  EXPECT_EQ(verse.NotePtr, gMainVersion);
  TVerseListArray verses;
  HTCOPY(verses, verse);
  EXPECT_EQ(verses, (TVerseListArray{1, 3}));
  Tht nothing;
  EXPECT_FALSE(ExtractVerseReference("", nothing, 5, 0, kjv));
}

TEST_F(Floater, FootnoteTextIsOnlyTheMarkersLines) {
  TVerseStringList lines(TStringList{"In the beginning {a} was", "{a} Or, at first;", "  the rest.", "{b} Another.",
                                     "More"});
  ExtractFootNoteText(lines, "{a}", 5, kjv);
  EXPECT_EQ(lines.Strings(), (TStringList{"{a} Or, at first;", "  the rest."}));
  TVerseStringList none(TStringList{"no footnote here"});
  ExtractFootNoteText(none, "{a}", 5, kjv);
  EXPECT_TRUE(none.Empty());
}

TEST_F(Floater, NoteTexts) {
  TestFloater f;
  f.WindowFontSize = 12;
  // A lexicon entry.
  Tht link;
  link.NoteType = 0;
  link.NotePtr = greek;
  link.NoteNmbr = 3056;
  std::string text;
  ASSERT_TRUE(f.GetNoteText(link, 0, text, ""));
  EXPECT_EQ(f.PlainText, "logos: word");
  EXPECT_FALSE(text.empty());
  // Several lines in parentheses' kind: "\=" first, every line a paragraph.
  WriteNote("Greek", 3056, {"logos:", "word, saying"});
  ASSERT_TRUE(f.GetNoteText(link, 1, text, ""));
  EXPECT_EQ(f.PlainText, "\\=\r\nlogos:\r\nword, saying");
  ASSERT_TRUE(f.GetNoteText(link, 0, text, ""));
  EXPECT_EQ(f.PlainText, "logos:\r\nword, saying");
  // A footnote of a verse note.
  WriteNote("VNotes", 2, {"And the earth {a} was", "{a} Or, became.", "{b} Other."});
  Tht note;
  note.NoteType = 4;
  note.NotePtr = notes;
  note.NoteNmbr = 2;
  ASSERT_TRUE(f.GetNoteText(note, 0, text, "{a}"));
  EXPECT_EQ(f.PlainText, "{a} Or, became.");
  EXPECT_FALSE(f.GetNoteText(note, 0, text, "{z}"));
  // The Latin result list, with its widest line.
  LatinState().Result = {"amo, amare", "V (1st) Active Pres Ind 1 S", "love"};
  Tht latin;
  latin.NoteType = 10;
  latin.NotePtr = 0;
  ASSERT_TRUE(f.GetNoteText(latin, 0, text, ""));
  EXPECT_EQ(f.PlainText, "\\=\r\namo, amare\r\nV (1st) Active Pres Ind 1 S\r\nlove");
  EXPECT_EQ(LatinState().WidestLine, "V (1st) Active Pres Ind 1 S");
  // A dictionary's index is no text.
  Tht index;
  index.NoteType = 2;
  index.NotePtr = Pointer("Dict1");
  index.NoteNmbr = 0;
  EXPECT_FALSE(f.GetNoteText(index, 0, text, ""));
  EXPECT_TRUE(text.empty());
}

TEST_F(Floater, ParseHyperTextOverTheBox) {
  // Two paragraphs as a verse-list window shows them: the text and its paragraph list.
  const std::string shown = "For the Word <3056> (0430) {a}\r\nthen (V-PAI-3S) and grace\r\n";
  GridBox box(shown);
  TestFloater f;
  f.text = shown;
  f.SourceBox = box.Handle();
  f.SourceKind = fsChild;
  f.SourceType = 5;
  f.SourcePtr = kjv;
  f.verse = 2;
  f.paragraphs = {{"", 0}, {"For the Word <3056> (0430) {a}\\par\r\n", 32}, {"then (V-PAI-3S) and grace\\par\r\n", 27},
                  {"}", 0}};
  f.Block.HighParagraph = 3;
  auto at = [&](int column, int row) {
    f.ArmedX = column * 7 + 2;
    f.ArmedY = row * 10 + 2;
    Tht link;
    std::string text, word;
    const bool found = f.ParseHyperText(link, text, word);
    return std::make_tuple(found, link, word);
  };
  auto [strongs, s, w1] = at(15, 0);
  EXPECT_TRUE(strongs);
  EXPECT_EQ(s.NoteType, 0);
  EXPECT_EQ(s.NoteNmbr, 3056);
  EXPECT_EQ(f.StrongsKind, 0);
  auto [paren, p, w2] = at(22, 0);
  EXPECT_TRUE(paren);
  EXPECT_EQ(p.NoteType, 1);
  EXPECT_EQ(f.StrongsKind, 1);
  // The footnote of a Bible window: the verse's note of the default notes module.
  auto [foot, n, w3] = at(28, 0);
  EXPECT_TRUE(foot);
  EXPECT_EQ(n.NoteType, 4);
  EXPECT_EQ(n.NotePtr, notes);
  EXPECT_EQ(n.NoteNmbr, 2);
  EXPECT_EQ(f.FootNoteMarker(), "{a}");
  // Nothing on a blank, at a row's start or past its end.
  EXPECT_FALSE(std::get<0>(at(12, 0)));
  EXPECT_FALSE(std::get<0>(at(0, 0)));
  EXPECT_FALSE(std::get<0>(at(40, 0)));
  // A parsing code: its meaning shown as a Latin result is.
  LoadParsingCodes();
  auto [code, c, w4] = at(8, 1);
  EXPECT_TRUE(code);
  EXPECT_EQ(c.NoteType, 10);
  EXPECT_EQ(c.NotePtr, 0);
  EXPECT_EQ(LatinState().Result, (TStringList{"Verb", "Present", "Active", "Indicative", "Third person singular"}));
  EXPECT_EQ(LatinState().WidestLine, "XXThird person singular");
  EXPECT_TRUE(f.LatinResult);
  // A dictionary word with Word Lookup on, the word handed back for the Quick Study panel.
  f.wordLookup = true;
  auto [grace, g, word] = at(22, 1);
  EXPECT_TRUE(grace);
  EXPECT_EQ(g.NoteType, 2);
  EXPECT_EQ(word, "grace");
  f.wordLookup = false;
  EXPECT_FALSE(std::get<0>(at(22, 1)));
}

TEST(FloaterGeometry, WidthsSizesAndPlacement) {
  EXPECT_EQ(FloaterTextWidth(1024, false, 1200), 400);
  EXPECT_EQ(FloaterTextWidth(1025, false, 1200), 600);
  EXPECT_EQ(FloaterTextWidth(10, true, 1200), 720);  // projector mode: never below 6/10
  EXPECT_EQ(FloaterSetWidth(900, true, 1200), 900);
  EXPECT_EQ(FloaterSetWidth(100, false, 1200), 100);

  TFloaterSizeFacts one;
  one.textWidth = 200;
  one.textHeight = 16;
  one.agHeight = 15;
  one.lineCount = 1;
  one.frameSize = 2;
  one.clientHeight = 500;
  one.widthFromText = true;
  one.screenWidth = 1200;
  one.width = 400;
  EXPECT_EQ(AdjustWindowSize(one).width, 222);
  EXPECT_EQ(AdjustWindowSize(one).height, 18);
  TFloaterSizeFacts many = one;
  many.lineCount = 12;
  many.extraLines = 1;
  many.widthFromText = false;
  EXPECT_EQ(AdjustWindowSize(many).width, 400);
  EXPECT_EQ(AdjustWindowSize(many).height, 16 * 13 + 2);
  many.lineCount = 100;
  EXPECT_EQ(AdjustWindowSize(many).height, 500);  // never taller than the main window's client
  TFloaterSizeFacts latin = many;
  latin.lineCount = 4;
  latin.widthFromText = true;
  latin.projector = true;
  EXPECT_EQ(AdjustWindowSize(latin).width, 720);

  TFloaterPlaceFacts p;
  p.x = 100;
  p.y = 200;
  p.halfA = 6;
  p.width = 300;
  p.height = 150;
  p.parentWidth = 1000;
  p.parentHeight = 700;
  p.toolBarHeight = 42;
  p.statusHeight = 20;  // margin 31
  TFloaterPlace at = FloaterPlacement(p);
  EXPECT_EQ(std::make_tuple(at.left, at.top, at.width, at.height), std::make_tuple(100, 194, 300, 150));
  p.x = 900;
  p.y = 650;
  at = FloaterPlacement(p);
  EXPECT_EQ(std::make_tuple(at.left, at.top), std::make_tuple(1000 - 31 - 300, 700 - 31 - 150));
  p.toolBarHeight = p.statusHeight = 0;  // margin 20
  at = FloaterPlacement(p);
  EXPECT_EQ(std::make_tuple(at.left, at.top), std::make_tuple(1000 - 20 - 300, 700 - 20 - 150));
  p.width = 1200;  // wider than the main window: its width at left 0
  at = FloaterPlacement(p);
  EXPECT_EQ(std::make_tuple(at.left, at.width), std::make_tuple(0, 1000));

  EXPECT_LT(SquaredDistance(10, 10, 13, 14), kFloaterStillDistance);   // 5 pixels
  EXPECT_GE(SquaredDistance(10, 10, 16, 10), kFloaterStillDistance);   // 6 pixels
}

}  // namespace
