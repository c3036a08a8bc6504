// labels: unit forms foundation windows
#include "foundation/ui/formrules.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <set>

#include "support/sandbox.h"

namespace {

struct HotKeyCase {
  std::vector<std::string> earlier;  // captions given hot keys before, on the same page
  std::string caption, expected;
};

TEST(AddHotKey, CaptionsOnOnePage) {
  const HotKeyCase cases[] = {
      {{}, "Save", "&Save"},
      {{"Search"}, "Save", "S&ave"},
      {{"Search", "Apply"}, "Save", "Sa&ve"},
      {{"Open"}, "Ok", "Ok"},                // the last character is never taken
      {{}, "&save", "&save"},                // a caption's own hot key stays
      {{"&save"}, "Save", "S&ave"},          // and takes its letter in both cases
      {{"S&ave"}, "Alpha", "A&lpha"},
      {{}, "1st", "&1st"},
      {{"x"}, "x", "x"},                     // one character: nothing to choose
      {{}, "- Go", "- &Go"},                 // blanks and marks are no candidates
      {{}, "\xE9t\xE9", "&\xE9t\xE9"},       // above 127 counts, upper-cased as a file name
      {{"\xC9lan"}, "\xE9t\xE9", "\xE9&t\xE9"},
  };
  for (const HotKeyCase& c : cases) {
    THotKeys keys;
    std::string ignored;
    for (const std::string& e : c.earlier) AddHotKey(keys, e, 0, ignored);
    std::string result;
    AddHotKey(keys, c.caption, 0, result);
    EXPECT_EQ(result, c.expected) << c.caption;
  }
}

TEST(AddHotKey, PagesAreSeparateAndAddedUpToTheIndex) {
  THotKeys keys;
  std::string r;
  AddHotKey(keys, "Save", 2, r);
  ASSERT_EQ(keys.size(), 3u);
  EXPECT_EQ(r, "&Save");
  AddHotKey(keys, "Save", 0, r);
  EXPECT_EQ(r, "&Save");
  AddHotKey(keys, "Save", 2, r);
  EXPECT_EQ(r, "S&ave");
}

TEST(AutoFontSize, ShrinkLoopOverAFakeMeasure) {
  // Width 10 per point of size, height 2 per point.
  const auto measure = [](int size) { return TextExtent{size * 10, size * 2}; };
  struct Case {
    int size, width, height, expected;
    bool tooLarge;
  } cases[] = {
      {12, 50, 30, 12, false},  // fits in height: unchanged even though too wide
      {12, 100, 20, 10, false}, // too wide and too high: width first, then height
      {12, 200, 16, 8, false},  // only too high
      {12, 10, 10, 6, true},    // never below 6; still too large
      {6, 10, 10, 6, true},
  };
  for (const Case& c : cases) {
    const FontFit fit = AutoFontSizeFit(c.size, c.width, c.height, measure);
    EXPECT_EQ(fit.size, c.expected) << c.size << " " << c.width << "x" << c.height;
    EXPECT_EQ(fit.tooLarge, c.tooLarge) << c.size << " " << c.width << "x" << c.height;
  }
}

TEST(FormDomain, FittedSizeAndClamp) {
  FormDomain d;
  ExtendDomain(d, 8, 12, 100, 20);
  ExtendDomain(d, 20, 40, 300, 30);
  EXPECT_EQ(d.right, 320);
  EXPECT_EQ(d.bottom, 70);
  EXPECT_EQ(d.smallestLeft, 8);
  RememberPanel(d, 200, 100, 2, 1);
  RememberPanel(d, 300, 90, 9, 9);  // not larger in both sides: ignored
  struct Case {
    FormSize current;
    int client, screenW, screenH;
    FormSize expected;
  } cases[] = {
      // margin clamps 8 to 10; non-client 30; minus bevel 2 and border 1: 70+10+30-3
      {{100, 100}, 70, 1280, 984, {328, 107}},
      {{500, 400}, 370, 1280, 984, {500, 400}},  // never smaller than it was
      {{100, 100}, 70, 300, 90, {300, 90}},      // cut to the work area
  };
  for (const Case& c : cases) {
    const FormSize s = FittedFormSize(d, c.current, c.client, c.screenW, c.screenH);
    EXPECT_EQ(s.width, c.expected.width);
    EXPECT_EQ(s.height, c.expected.height);
  }
  FormDomain wide;
  ExtendDomain(wide, 40, 40, 10, 10);  // margin clamps 40 to 15
  EXPECT_EQ(FittedFormSize(wide, {0, 0}, 0, 1280, 984).height, 65);
}

TEST(CentreForm, NineTwentiethsOfTheArea) {
  struct Case {
    FormRect area;
    int w, h, left, top;
  } cases[] = {
      {{0, 0, 1280, 984}, 640, 80, 320, 402},
      {{100, 50, 800, 600}, 200, 101, 400, 270},
      {{0, 0, 100, 100}, 300, 300, -100, -105},
  };
  for (const Case& c : cases) {
    const FormRect r = CentredRect(c.area, c.w, c.h);
    EXPECT_EQ(r.left, c.left);
    EXPECT_EQ(r.top, c.top);
    EXPECT_EQ(r.width, c.w);
    EXPECT_EQ(r.height, c.h);
  }
}

// A form centred over a main window near an edge stays on the screen, its corner first.
TEST(FormRules, KeptInAreaMovesARectOntoTheScreenCornerFirst) {
  const FormRect work{0, 24, 1024, 720};
  struct Case {
    FormRect r;
    int left, top;
  } cases[] = {
      {{100, 100, 300, 200}, 100, 100},     // inside: unchanged
      {{-50, -40, 300, 200}, 0, 24},        // above and left of the work area
      {{900, 700, 300, 200}, 724, 544},     // past the right and bottom edges
      {{-10, 10, 1200, 900}, 0, 24},        // larger than the work area: the corner inside
      {{0, 24, 1024, 720}, 0, 24},          // exactly the work area
  };
  for (const Case& c : cases) {
    const FormRect r = KeptInArea(c.r, work);
    EXPECT_EQ(r.left, c.left) << c.r.left << "," << c.r.top;
    EXPECT_EQ(r.top, c.top) << c.r.left << "," << c.r.top;
    EXPECT_EQ(r.width, c.r.width);
    EXPECT_EQ(r.height, c.r.height);
  }
}

TEST(ShortCut, EveryNameBothWays) {
  const std::pair<std::uint16_t, const char*> names[] = {
      {8, "BkSp"},   {9, "Tab"},   {13, "Enter"}, {27, "Esc"},  {32, "Space"}, {33, "PgUp"},
      {34, "PgDn"},  {35, "End"},  {36, "Home"},  {37, "Left"}, {38, "Up"},    {39, "Right"},
      {40, "Down"},  {45, "Ins"},  {46, "Del"},   {112, "F1"},  {116, "F5"},   {135, "F24"},
      {'0', "0"},    {'9', "9"},   {'A', "A"},    {'Z', "Z"}};
  for (const auto& [key, name] : names) {
    EXPECT_EQ(ShortCutToText(key), name);
    EXPECT_EQ(TextToShortCut(name), key) << name;
  }
}

TEST(ShortCut, ModifiersInOrderAndRoundTrip) {
  EXPECT_EQ(ShortCutToText('X' | kShortCutCtrl), "Ctrl+X");
  EXPECT_EQ(ShortCutToText(115 | kShortCutAlt), "Alt+F4");
  EXPECT_EQ(ShortCutToText('S' | kShortCutShift | kShortCutCtrl | kShortCutAlt), "Shift+Ctrl+Alt+S");
  EXPECT_EQ(TextToShortCut("alt+ctrl+f1"), 112 | kShortCutCtrl | kShortCutAlt);
  EXPECT_EQ(ShortCutToText(0), "");
  EXPECT_EQ(ShortCutToText(200), "");  // a key without a name
  for (const char* bad : {"", "Ctrl+", "Ctrl+Nothing", "F25", "Hyper+X", "X+Ctrl"}) EXPECT_EQ(TextToShortCut(bad), 0) << bad;
  std::set<std::string> texts;
  for (unsigned key = 1; key < 256; ++key)
    for (unsigned mods = 0; mods < 8; ++mods) {
      const auto code = static_cast<std::uint16_t>(key | (mods << 13));
      const std::string text = ShortCutToText(code);
      if (text.empty()) continue;
      EXPECT_TRUE(texts.insert(text).second) << text;
      EXPECT_EQ(TextToShortCut(text), code) << text;
    }
}

TEST(IconPath, VariantsAndConfinement) {
  vrntest::Sandbox box;
  const std::string icons = box.Dir("icons");
  box.Write("icons/Both.Ico", "x");
  box.Write("icons/Both_.Ico", "x");
  box.Write("icons/Plain.Ico", "x");
  const auto exists = [](const std::string& p) { return access(p.c_str(), F_OK) == 0; };
  struct Case {
    const char* name;
    int size;
    std::string expected;
  } cases[] = {
      {"Both", 22, icons + "Both.Ico"},
      {"Both", 16, icons + "Both_.Ico"},
      {"Both_", 16, icons + "Both_.Ico"},   // a trailing "_" names the same files
      {"Both_", 22, icons + "Both.Ico"},
      {"Plain", 16, icons + "Plain.Ico"},   // no variant: the plain file
      {"Gone", 22, icons + "Gone_.Ico"},    // no plain file: the variant path
      {"../escape", 22, ""},
      {"/etc/passwd", 22, ""},
      {"", 22, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(IconPath(icons, c.name, "Ico", c.size, exists), c.expected) << c.name;
}

TEST(MessageTextSize, LinesAndHeight) {
  struct Case {
    int text, box, help;
    int lineHeight, lines, grow;
  } cases[] = {
      {100, 300, 75, 20, 2, 0},     // short text: still two lines
      {300, 300, 75, 20, 3, 20},    // 375/300 rounds up to 2, plus one
      {1000, 300, 75, 20, 6, 80},
      {100, 300, 113, 31, 2, 0},    // a scaled form: 150 * 20 / 100 + 1
      {0, 300, 75, 20, 2, 0},
  };
  for (const Case& c : cases) {
    const MessageTextBox b = MessageTextSize(c.text, c.box, c.help);
    EXPECT_EQ(b.lineHeight, c.lineHeight);
    EXPECT_EQ(b.lines, c.lines);
    EXPECT_EQ(b.height, c.lineHeight * c.lines);
    EXPECT_EQ(b.grow, c.grow);
  }
}

}  // namespace
