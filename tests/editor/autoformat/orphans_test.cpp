// labels: unit editortext
// Auto-format's punctuation tidying: the orphan pairs in order, "..." and "!!" kept, the
// code-page letters left alone, zeros and footnote marks.
#include "editor/autoformat/orphans.h"

#include <gtest/gtest.h>

namespace {

struct Row {
  const char* what;
  std::string in, out;
};

TEST(FormatOrphans, Rows) {
  const Row rows[] = {
      {"orphaned punctuation joins its word", "a , b . c ? d ; e : f", "a, b. c? d; e: f"},
      {"doubled marks", "what?. so!. and;, then;.", "what? so! and; then;"},
      {"brackets close up", "( a ) { b }", "(a) {b}"},
      {"an exempt word's !! survives", "go !!word now !", "go !!word now!"},
      {"an ellipsis is kept", "wait ... more", "wait ... more"},
      {"dashes", "a -- b, c --d and e-- f", "a--b, c--d and e--f"},
      {"italic punctuation", R"(x\@--\@y\@.\@z\@,\@)", "x--y.z,"},
      {"punctuation moves inside the quote", "he said\", then \"no\". So", "he said,\" then \"no.\" So"},
      {"link marks", "# Gen (#Gen \\\\#/ Name", "#Gen (Gen \\\\#/Name"},
      {"back-quote s", "God`s", "God's"},
      {"word-processor bytes", "a\x85 \x91q\x92 \x93Q\x94 x\x96y\x97z so\xAD" "ft", "a... `q' ``Q'' x-y--z soft"},
      {"two double quotes", "a \"\"b", "a 'b"},
      {"a bold zero is O", R"(\\0 and)", R"(\\O and)"},
      {"Roman numerals lose their full stop, as written", "Chapter I. and V. and X.", "Chapter I and V and X"},
      {"a word that only ends in a numeral's letter keeps it", "on index INDEX. Fix. II. XIV.", "on index INDEX. Fix. II XIV"},
      {"guillemets", "\xAB a b \xBB", "\xAB" "a b\xBB"},
      {"empty braces go", "a {} b", "ab"},
      {"A. V", "the A. V text", "the A. V. text"},
      {"brace in parentheses", "see ({a}) here", "see {a} here"},
      {"toggle after a blank takes the next word", R"(word \@ italic\@ end \@)", R"(word \@italic\@ end\@)"},
      {"code-page letters are left alone", "\xD0\xD1\xD2\xD3\xD4\xD5\xA5", "\xD0\xD1\xD2\xD3\xD4\xD5\xA5"},
      {"a lone zero is O", "a 0 b", "a O b"},
  };
  for (const Row& r : rows) EXPECT_EQ(FormatOrphans(r.in), r.out) << r.what;
}

TEST(FormatZeros, Rows) {
  const Row rows[] = {
      {"between blanks", "x 0 y 0 z", "x O y O z"},
      {"entry header stays", "$$$ 0 x", "$$$ 0 x"},
      {"digits stay", "10 0x x0 ", "10 0x x0 "},
      {"at the ends nothing", "0 a 0", "0 a 0"},
  };
  for (const Row& r : rows) EXPECT_EQ(FormatZeros(r.in), r.out) << r.what;
}

TEST(FormatFootnotes, Rows) {
  const Row rows[] = {
      {"mark moves to the word before the group", "word {a}. more", "word. {a} more"},
      {"comma too", "one {1}, two {2}; three", "one, {1} two; {2} three"},
      {"already there", "word. {a}. more", "word. {a} more"},
      {"a dash after the group is spaced; the comma then moves", "x {a}-y {b},-z", "x {a} -y, {b} -z"},
      {"no word in front: at the very front", "{a}. start", ".{a} start"},
      {"nothing after the brace", "word {a} more", "word {a} more"},
      {"line ends bound the mark", "w {a}.\r\nnext", "w. {a}\r\nnext"},
      {"a mark of three letters", "w {abc}. x", "w. {abc} x"},
      {"a link's group keeps its full stop", R"(see {\\#Ge 1:1\\}. Then)", R"(see {\\#Ge 1:1\\}. Then)"},
      {"a named group keeps what follows it", "under the {MIT/X Consortium license}. You",
       "under the {MIT/X Consortium license}. You"},
      {"four letters are no mark", "w {abcd}. x", "w {abcd}. x"},
      {"a capital is no mark", "w {A}, x", "w {A}, x"},
      {"an empty group is no mark", "w {}. x", "w {}. x"},
  };
  for (const Row& r : rows) EXPECT_EQ(FormatFootnotes(r.in), r.out) << r.what;
}

}  // namespace
