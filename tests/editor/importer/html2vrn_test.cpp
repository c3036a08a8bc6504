// labels: unit importer
// The HTML/XML/ThML importer over the sample KJV: hand-written documents (HTML, XHTML, a
// word-processor export, a ThML book) each against its expected module text and problems,
// the tag and entity rules as rows, the bounds, and the recognition of HTML texts.
#include "editor/importer/html2vrn.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string_view>
#include <fstream>
#include <set>

#include "editor/editorshell.h"
#include "foundation/vrntypes.h"
#include "fuzz/html_import_fuzz.h"
#include "support/compiledkjvsandbox.h"
#include "support/sandbox.h"

namespace {

std::string Joined(const TStringList& lines) {
  std::string s;
  for (const std::string& l : lines) s += l + "\n";
  return s;
}

std::string Fixture(const std::string& name) { return std::string(VRN_TEST_DATA_DIR) + "/importer/" + name; }

class Importer : public vrntest::CompiledKjvSandbox {
 protected:
  void SetUp() override {
    CompiledKjvSandbox::SetUp();
    EditorShell::SetShell(nullptr);
  }
  void TearDown() override {
    SetImporterStatus(nullptr);
    CompiledKjvSandbox::TearDown();
  }
  struct Result {
    TStringList lines, problems;
    bool ok = false;
  };
  Result Convert(const std::string& html) {
    Result r;
    r.lines = htmlfuzz::SplitLines(html);
    r.ok = ConvertHtml2VrnRoutine(r.lines, r.problems, kjv);
    return r;
  }
  // A page and the module text, problems and result it gives.
  struct Row {
    const char* what;
    std::string html;
    TStringList lines, problems;
    bool ok;
  };
  template <std::size_t N>
  void ExpectRows(const Row (&rows)[N]) {
    for (const Row& row : rows) {
      SCOPED_TRACE(row.what);
      const Result r = Convert(row.html);
      EXPECT_EQ(r.lines, row.lines);
      EXPECT_EQ(r.problems, row.problems);
      EXPECT_EQ(r.ok, row.ok);
    }
  }
};

// Each document gives its expected text and problems byte for byte.
TEST_F(Importer, Documents) {
  struct Doc {
    const char* source;
    bool ok;
  };
  for (const Doc& d : {Doc{"page.html", false}, Doc{"strict.xhtml", false}, Doc{"word.htm", true},
                       Doc{"book.thml", true}}) {
    SCOPED_TRACE(d.source);
    const std::string stem = std::string(d.source).substr(0, std::string(d.source).rfind('.'));
    const Result r = Convert(vrntest::Sandbox::Read(Fixture(d.source)));
    EXPECT_EQ(Joined(r.lines), vrntest::Sandbox::Read(Fixture(stem + ".expected.txt")));
    EXPECT_EQ(Joined(r.problems), vrntest::Sandbox::Read(Fixture(stem + ".problems.txt")));
    EXPECT_EQ(r.ok, d.ok);
  }
}

// The words and the sentence marks of a page's text as a reader sees it, read without the
// importer: tags, comments and the head, scripts and styles left out, entities decoded. A word
// is a run of ASCII letters and digits; every other letter parts words (the code page may write
// it otherwise); the marks are ".", ",", ";", ":", "!" and "?", each in its place.
std::vector<std::string> PageTokens(const std::string& html, bool marks = true) {
  std::string text;
  std::vector<int> lists;  // the item counts of the open ordered lists
  std::size_t i = 0;
  const auto lower = [](std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
  };
  const std::string low = lower(html);
  while (i < html.size()) {
    if (html.compare(i, 4, "<!--") == 0) {
      const std::size_t end = html.find("-->", i + 4);
      i = end == std::string::npos ? html.size() : end + 3;
      continue;
    }
    if (html[i] == '<') {
      const std::size_t end = html.find('>', i);
      if (end == std::string::npos) break;
      const std::string tag = low.substr(i + 1, end - i - 1);
      i = end + 1;
      for (const char* skipped : {"script", "style", "head", "title"})
        if (tag.rfind(skipped, 0) == 0 && (tag.size() == std::strlen(skipped) || tag[std::strlen(skipped)] == ' ')) {
          const std::size_t close = low.find(std::string("</") + skipped, i);
          i = close == std::string::npos ? html.size() : low.find('>', close) + 1;
        }
      // An ordered list's items are numbered on the screen.
      if (tag.rfind("ol", 0) == 0 && (tag.size() == 2 || tag[2] == ' ')) lists.push_back(0);
      if (tag.rfind("/ol", 0) == 0 && !lists.empty()) lists.pop_back();
      if (tag.rfind("li", 0) == 0 && (tag.size() == 2 || tag[2] == ' ') && !lists.empty())
        text += " " + std::to_string(++lists.back()) + ".";
      text += ' ';
      continue;
    }
    if (html[i] == '&') {
      const std::size_t semi = html.find(';', i);
      if (semi != std::string::npos && semi - i <= 10) {
        const std::string name = html.substr(i + 1, semi - i - 1);
        long code = -1;
        if (name.size() > 1 && name[0] == '#')
          code = (name[1] == 'x' || name[1] == 'X') ? std::strtol(name.c_str() + 2, nullptr, 16)
                                                     : std::strtol(name.c_str() + 1, nullptr, 10);
        else if (name == "amp") code = '&';
        else if (name == "lt") code = '<';
        else if (name == "gt") code = '>';
        else if (name == "quot") code = '"';
        // A character the code page lacks stays as its reference, as the importer keeps it,
        // but the dashes, quotes, bullet and ellipsis its table writes as marks.
        static const std::set<long> kTable = {0x2011, 0x2013, 0x2014, 0x2018, 0x2019, 0x201C,
                                              0x201D, 0x2022, 0x2026, 0x2248};
        if (code > 255 && !kTable.count(code)) text += html.substr(i, semi + 1 - i);
        else text += code > 0 && code < 128 ? static_cast<char>(code) : ' ';
        i = semi + 1;
        continue;
      }
    }
    text += html[i++];
  }
  std::vector<std::string> tokens;
  std::string word;
  for (char c : text + " ") {
    if (std::isalnum(static_cast<unsigned char>(c)) && static_cast<unsigned char>(c) < 128) {
      word += c;
      continue;
    }
    // The module text's zero rule (a 0 between blanks is the letter O): both read alike.
    if (word == "O") word = "0";
    if (!word.empty()) tokens.push_back(word);
    word.clear();
    if (marks && std::string_view(".,;:!?").find(c) != std::string_view::npos) tokens.emplace_back(1, c);
  }
  return tokens;
}

// The same of the module text: the markup codes (a backslash and the character after it) and
// the link marks left out; a link's reference, as the importer normalised it, is one token
// "#Joh 3:16" in its place.
std::vector<std::string> ModuleTokens(const TStringList& lines, std::vector<std::string>& links, bool marks = true) {
  std::string text;
  for (const std::string& l : lines) text += l + "\n";
  std::vector<std::string> tokens;
  std::string word;
  const auto flush = [&] {
    if (word == "O") word = "0";
    if (!word.empty()) tokens.push_back(word);
    word.clear();
  };
  for (std::size_t i = 0; i < text.size(); ++i) {
    // A bold run that holds "#" and a digit is a link, as the module text reads it; a bold code
    // line ("#include <stdio.h>") is none.
    const std::size_t end = text.compare(i, 3, "\\\\#") == 0 ? text.find("\\\\", i + 3) : std::string::npos;
    if (end != std::string::npos && text.substr(i, end - i).find_first_of("0123456789") != std::string::npos) {
      flush();
      links.push_back(text.substr(i + 2, end - i - 2));
      // A paragraph's lines are joined by blanks: a link wrapped over two lines is one link.
      std::replace(links.back().begin(), links.back().end(), '\n', ' ');
      tokens.push_back(links.back());
      i = end + 1;
      continue;
    }
    // A backslash before a letter or digit is no code: the letter is the text's.
    if (text[i] == '\\' && !(i + 1 < text.size() && std::isalnum(static_cast<unsigned char>(text[i + 1])))) {
      flush();
      ++i;
      continue;
    }
    const char c = text[i];
    if (std::isalnum(static_cast<unsigned char>(c)) && static_cast<unsigned char>(c) < 128) {
      word += c;
      continue;
    }
    flush();
    if (marks && std::string_view(".,;:!?").find(c) != std::string_view::npos) tokens.emplace_back(1, c);
  }
  flush();
  return tokens;
}

// Where two token lists part, with the tokens around it.
std::string FirstDifference(const std::vector<std::string>& got, const std::vector<std::string>& expected) {
  std::size_t at = 0;
  while (at < got.size() && at < expected.size() && got[at] == expected[at]) ++at;
  const auto around = [at](const std::vector<std::string>& v) {
    std::string out;
    for (std::size_t k = at >= 8 ? at - 8 : 0; k < std::min(v.size(), at + 8); ++k) out += (k == at ? "[" : "") + v[k] + (k == at ? "] " : " ");
    return out;
  };
  return "token " + std::to_string(at) + " of " + std::to_string(got.size()) + "/" + std::to_string(expected.size()) +
         "\n module: " + around(got) + "\n page:   " + around(expected);
}

// Real pages of different kinds (the SQLite manual, a library's web page, a generated API page,
// a long reference manual, an annotated C program, a page of Bible readings): each page's module
// text whole as expected (its code samples line for line, as the page has them); every word and
// every sentence mark of the page in it, in order, none moved; no tab left; every reference of the
// readings a link, each where the page has it.
TEST_F(Importer, RealPagesKeepEveryWordInOrder) {
  const struct {
    const char* page;
    std::vector<std::string> links;  // the references, as the page has them and as linked
  } pages[] = {
      {"spellfix1.html", {}},
      {"cli.html", {}},
      {"libxslt-intro.html", {}},
      {"node-punycode.html", {}},
      {"expat-reference.html", {}},
      {"zlib_how.html", {}},
      {"readings.html",
       {"John 3:16", "#Joh 3:16", "Romans 5:8", "#Ro 5:8", "Psalm 23:1", "#Ps 23:1", "Genesis 1:1", "#Ge 1:1",
        "Isaiah 53:5", "#Isa 53:5", "Micah 6:8", "#Mic 6:8", "Matthew 5:3-12", "#Mt 5:3-12",
        "1 Corinthians 13:4", "#1Co 13:4", "Psalm 119:105", "#Ps 119:105", "Hebrews 4:9", "#Heb 4:9"}},
  };
  for (const auto& p : pages) {
    SCOPED_TRACE(p.page);
    const std::string html = vrntest::Sandbox::Read(Fixture(std::string("pages/") + p.page));
    ASSERT_FALSE(html.empty());
    const Result r = Convert(html);
    const std::string stem = std::string(p.page).substr(0, std::string(p.page).rfind('.'));
    if (std::getenv("TMPREGEN")) { std::ofstream(std::string(std::getenv("TMPREGEN")) + "/" + stem + ".expected.txt", std::ios::binary) << Joined(r.lines); }
    EXPECT_EQ(Joined(r.lines), vrntest::Sandbox::Read(Fixture("pages/" + stem + ".expected.txt")));
    for (const std::string& line : r.lines) EXPECT_EQ(line.find('\t'), std::string::npos) << line;
    // The page's own tokens with each reference as its link: the module's, token for token.
    std::vector<std::string> expected = PageTokens(html), links;
    for (std::size_t k = 0; k + 1 < p.links.size(); k += 2) {
      const std::vector<std::string> ref = PageTokens(p.links[k]);
      const auto at = std::search(expected.begin(), expected.end(), ref.begin(), ref.end());
      ASSERT_NE(at, expected.end()) << p.links[k];
      *at = p.links[k + 1];
      expected.erase(at + 1, at + static_cast<std::ptrdiff_t>(ref.size()));
    }
    const std::vector<std::string> got = ModuleTokens(r.lines, links);
    EXPECT_TRUE(got == expected) << FirstDifference(got, expected);
    std::vector<std::string> wanted;
    for (std::size_t k = 1; k < p.links.size(); k += 2) wanted.push_back(p.links[k]);
    EXPECT_EQ(links, wanted);
  }
}

TEST_F(Importer, Rows) {
  const Row rows[] = {
      {"half as a name and as the pair table's number", "<p>&frac12; &#x00BD; &#189;</p>", {"\xBD \x8F \xBD"}, {}, true},
      {"a name in code order", "<p>&Ntilde;&iexcl;&yuml;</p>", {"\xD1\xA1\xFF"}, {}, true},
      {"both left quotes are a back-quote", "<p>&#x2018;a&#8216;</p>", {"`a`"}, {}, true},
      {"decimal 160 is a blank", "<p>a&#160;b</p>", {"a b"}, {}, true},
      {"an undefined entity stays and is listed once", "<p>&zork; and &zork;</p>", {"&zork; and &zork;"},
       {"Undefined MetaCode - &zork;"}, false},
      {"a short number above 255 stays", "<p>&#937;</p>", {"&#937;"}, {"Undefined MetaCode - &#937;"}, false},
      {"a zero number stays (no NUL)", "<p>&#0;x</p>", {"&#0;x"}, {"Undefined MetaCode - &#0;"}, false},
      {"a line end or tab by number is a blank", "<p>a&#10;b&#13;c&#9;d</p>", {"a b c d"}, {}, true},
      {"other control characters and the line mark by number stay", "<p>&#1;&#127;</p>", {"&#1;&#127;"},
       {"Undefined MetaCode - &#127;", "Undefined MetaCode - &#1;"}, false},
      {"a short reference that is no number stays", "<p>&#ab;</p>", {"&#ab;"}, {"Undefined MetaCode - &#ab;"}, false},
      {"entities are replaced right to left", "<p>&amp;lt;</p>", {"&lt;"}, {}, true},
      {"a bold blank makes no codes", "<p>a<b> </b>b</p>", {"a b"}, {}, true},
      {"a bold word between two codes", "<p><b>word</b></p>", {R"(\\word\\)"}, {}, true},
      {"a closing code goes before the source's line end", "<p><b>word\r\n</b>next</p>", {R"(\\word\\ next)"},
       {}, true},
      {"no bold inside a Greek run", "<p><gr font=\"VRNGrk\"><b>logov</b></gr></p>", {R"(\~logov\~)"}, {}, true},
      {"an undefined tag converts and is listed once", "<p><dd>a</dd> <dd>b</dd></p>", {"a b"},
       {"Undefined Command - dd"}, false},
      {"two empty paragraphs make none", "<p>a</p><p></p><p></p><p>b</p>", {"a", "", "b"}, {}, true},
      {"an ordered list numbers its items", "<ol><li>x</li><li>y</li></ol>",
       {R"(\!\@1.\@\! x)", "", R"(\!\@2.\@\! y)"}, {}, true},
      {"poetry keeps the source's lines, a list is poetry",
       "<poetry>line one\r\nline two</poetry><p>prose\r\nrun</p><ul><li>a</li><li>b</li></ul>",
       {R"(\=)", "line one", "line two", R"(\+)", "prose run", R"(\=)", "a", "", "b", R"(\+)"}, {}, true},
      {"an item outside a list gets no number", "<li>x</li>", {"x"}, {}, true},
      {"a page break with a number and one without",
       "<p>a<pb n=\"12\"/>b<pb/>c</p>", {R"(a \!\@[p12]\@\! b \!\@[p13]\@\! c)"}, {}, true},
      {"an empty italics pair is removed", "<p>a<i>b</i><i>c</i></p>", {R"(a\@bc\@)"}, {}, true},
      {"an unterminated tag is text", "<p class='x", {"<p class='x"}, {}, true},
      {"no tag reads or runs anything",
       "<script>alert(1)</script><img src=\"file:///etc/passwd\"><link href=\"http://x\"><object data=\"y\">"
       "</object><p>see <a href=\"file:///etc/passwd\">t</a></p>",
       {"see {t}"}, {}, true},
      // The doctype has no ">" on its line (its subset spans the definitions), so it is text.
      {"entity definitions are never applied",
       "<!DOCTYPE d [<!ENTITY a \"&b;&b;&b;\"><!ENTITY b \"&c;&c;&c;\"><!ENTITY c \"lol\">]><p>&a;&a;</p>",
       {"<!DOCTYPE d []>&a;&a;"}, {"Undefined MetaCode - &a;", "Undefined MetaCode - &b;", "Undefined MetaCode - &c;"}, false},
      {"the indexes division ends the conversion; footnotes are still written",
       "<ThML><div1 title=\"A\" id=\"a\"><p>x<fn id=\"1\" text=\"note\"/></p></div1>"
       "<div1 title=\"Indexes\" id=\"indexes\"><p>gone</p></div1>",
       {"$$$ 0", "$Index", "00001 1. A", "$$$ 1", R"(\\1. A\\)", "", "x {1}", "", R"({1} \!note\!)"}, {}, true},
      {"a closing without an opening is counted", "<p>a</b></b></p>", {"a"},
       {"Unmatched Html/Xml Command: <b>  Count=2"}, true},
      {"an unknown font", "<p><font face=\"Dingbats\">x</font></p>", {"x"}, {"Unknown Font: dingbats"}, true},
      {"a Greek run in a Hebrew font",
       "<p><greek font=\"gideon\">abc</greek></p>", {R"(\~abc\~)"},
       {"Invalid Greek Font, Default VrnGrk font used. <gideon> for line 2"}, true},
  };
  ExpectRows(rows);
}

// Shapes of real pages at the joints of the tokenising: tags and text runs over source lines,
// line ends next to a non-breaking space, conditional comments, empty and blank lines, a "<"
// that opens no tag. Each page's module text is compared whole.
TEST_F(Importer, PageShapes) {
  const Row rows[] = {
      {"a tag over three source lines", "<p>one <a\nhref=\"x\"\nclass=\"y\">two</a> three</p>",
       {"one {two} three"}, {}, true},
      {"a paragraph over source lines, one ending in a non-breaking space",
       "<p>In the\xA0\nbeginning God\n\xA0" "created</p>", {"In the beginning God created"}, {}, true},
      {"a soft hyphen inside a word and a carriage return in the text", "<p>Jeru\xADsalem\rthe city</p>",
       {"Jerusalem the city"}, {}, true},
      {"empty and blank source lines between paragraphs", "<p>a</p>\n\n   \n\t\n<p>b</p>\n", {"a", "", "b"}, {}, true},
      {"a \"<\" that opens no tag before one that does", "<p>if a < b and <b>c</b> > d</p>",
       {R"(if a < b and \\c\\ > d)"}, {}, true},
      {"a comment over lines holding tags", "<p>kept</p><!-- <p>gone\n</p> -- <b> -->\n<p>after</p>",
       {"kept", "", "after"}, {}, true},
      {"a conditional comment reached inside a tag is dropped with what it holds",
       "<p>kept <a <!--[if IE]><p>old</p><![endif]--> new</p>", {"kept <a new"}, {}, true},
      {"nested conditional comments, a closing without an opening",
       "<p>a</p><b <!--[if x]><i <!--[if y]>in<![endif]-->mid<![endif]-->c</b><![endif]--><p>z</p>",
       {"a", "", "<b c", "", "z"}, {"Unmatched Html/Xml Command: <b>  Count=1"}, true},
      {"an opening conditional comment without a closing one stays", "<p>a<i <!--[if x]>b</i></p>", {"a<i b"},
       {"Unmatched Html/Xml Command: <i>  Count=1"}, true},
      {"a table laid out over lines",
       "<table>\n<tr>\n<td>Gen</td>\n<td>1:1</td>\n</tr>\n<tr><td>x</td><td>y</td></tr>\n</table>",
       {R"(\\#Ge 1:1\\)", "", "x y"}, {}, true},
      {"text after the last tag, without a paragraph end", "<html><body>last words\nof the page",
       {"last words of the page"}, {}, true},
      {"poetry lines and blank lines around its codes", "<p>a</p><poetry>\nline one\nline two\n</poetry>\n<p>b</p>",
       {"a", R"(\=)", "line one", "line two", R"(\+)", "b"}, {}, true},
      // Preformatted text is the module's tabular text: never reflowed, tidied or linked.
      {"preformatted text keeps its lines, its blanks, its empty lines and its marks",
       "<p>Before:</p><pre>\nif (a , \"b\", 0 ) {\n\n\n\tx = f(\"q\",1);  \n  Gen 1:1 says: I. X.\n</pre><p>after</p>",
       {"Before:", R"(\-)", "if (a , \"b\", 0 ) (", "", "", "        x = f(\"q\",1);", "  Gen 1:1 says: I. X.", R"(\+)",
        "after"}, {}, true},
      {"a style over code lines is closed and opened on each, none on an empty line",
       "<pre><b>a\n\n  b</b> c <i>d\ne</i></pre>",
       {R"(\-)", R"(\\a\\)", "", R"(  \\b\\ c \@d\@)", R"(\@e\@)", R"(\+)"}, {}, true},
      {"a bold code line with \"#\" and a digit is no link",
       "<pre><b>#define N 1\nx #y 2\n#include &lt;a.h&gt;</b></pre>",
       {R"(\-)", R"(#\\define N 1\\)", R"(\\x\\ #\\y 2\\)", R"(\\#include <a.h>\\)", R"(\+)"}, {}, true},
      {"preformatted text in a list goes back to the list's lines", "<ul><li>a<pre>x\n y</pre></li><li>b</li></ul>",
       {R"(\=)", "a", R"(\-)", "x", " y", R"(\=)", "b", R"(\+)"}, {}, true},
      {"a link in a list line after a blank gets one blank", "<ul><li>see <a href=\"x\">here</a>, <a>there</a></li></ul>",
       {R"(\=)", "see {here}, {there}", R"(\+)"}, {}, true},
      {"a page's marks stay where it has them", "<p>named \"tbl1\", is X. Why?. No;, the --safe option.</p>",
       {R"(named "tbl1", is X. Why?. No;, the --safe option.)"}, {}, true},
  };

  ExpectRows(rows);
}

// A page whose module text runs over several of the blocks it is kept in comes back whole, in
// order, each paragraph its own line.
TEST_F(Importer, ALongPageComesBackWhole) {
  std::string html = "<html><body>\n";
  TStringList expected;
  for (int n = 1; n <= 20000; ++n) {
    const std::string text =
        "Paragraph " + std::to_string(n) + " of the page, long enough to fill a good part of a line";
    html += "<p>" + text + "</p>\n";
    if (n > 1) expected.emplace_back();
    expected.push_back(text);
  }
  html += "</body></html>\n";
  const Result r = Convert(html);
  EXPECT_EQ(r.lines, expected);
  EXPECT_TRUE(r.ok);
}

TEST_F(Importer, ReplacementListOfTheUserDataFolder) {
  std::ofstream(gUserDataPath + "Replace.Lst") << "colour color\n\"a b\" \"a-b\"\nsame samesame\n";
  const Result r = Convert("<p>colour of a b, same</p>");
  EXPECT_EQ(r.lines, TStringList{"color of a-b, same"});
  EXPECT_TRUE(r.ok);
}

// The list is applied with every tag on a line of its own: a find text's blank at its start or
// end also matches a line's start or end, and a replacement may put more than one tag or text
// run on a line.
TEST_F(Importer, ReplacementListAtTheLinesOfTags) {
  std::ofstream(gUserDataPath + "Replace.Lst")
      << "\" Gen\" \" Book\"\n\"b> \" \"b>!\"\n\"</i>\" \"</em><b>bold</b>\"\n";
  const Result r = Convert("<p>see <b>Gen 1:1</b> and <i>Gen</i> here</p>");
  EXPECT_EQ(r.lines, TStringList{R"(see \\!Book 1:1\\! and \@Book\@\\bold\\ here)"});
  EXPECT_TRUE(r.ok);
}

TEST_F(Importer, StatusLines) {
  TStringList seen;
  SetImporterStatus([&seen](const std::string& s) { seen.push_back(s); });
  Convert("<p>x</p>");
  EXPECT_EQ(seen, (TStringList{"Preparing HTML/XML", "Deleting Blank Lines that are of zero length",
                               "Parsing Commands 4/1", "Preparing HTML/XML"}));
}

// The bounds: each a clear line or a plain result, never a crash or a quadratic pass.
TEST_F(Importer, Bounds) {
  {
    SCOPED_TRACE("a 2 MiB line without tags");
    TStringList lines{"<p>", std::string(2u << 20, 'a'), "</p>"};
    const TStringList before = lines;
    TStringList problems;
    EXPECT_FALSE(ConvertHtml2VrnRoutine(lines, problems, kjv));
    EXPECT_EQ(problems, TStringList{"Paragraph too long (over 1048576 characters) at line 2"});
    EXPECT_EQ(lines, before);
  }
  {
    SCOPED_TRACE("a footnote over 1 MiB");
    const Result r = Convert("<ThML><div1 title=\"A\" id=\"a\"><p>x<fn id=\"1\" text=\"" + std::string(1100000, 'n') +
                             "\"/></p></div1>");
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.problems.size(), 1u);
    EXPECT_EQ(r.problems.at(0).rfind("Paragraph too long (over 1048576 characters) at line ", 0), 0u);
  }
  {
    SCOPED_TRACE("100,000 nested div and b");
    std::string html;
    for (int i = 0; i < 100000; ++i) html += "<div><b>";
    html += "deep";
    for (int i = 0; i < 100000; ++i) html += "</b></div>";
    const Result r = Convert(html);
    EXPECT_EQ(r.lines, TStringList{R"(\\deep\\)"});
    EXPECT_TRUE(r.ok);
  }
  {
    SCOPED_TRACE("many ampersands without a semicolon");
    const Result r = Convert("<p>" + std::string(200000, '&') + "</p>");
    EXPECT_FALSE(r.ok);
    EXPECT_LE(r.problems.size(), 1001u);
  }
}

TEST(IsHTML, FirstElevenLines) {
  struct Row {
    const char* what;
    TStringList lines;
    bool html;
  };
  TStringList late(11, "text");
  late.push_back("<p>");
  TStringList early(10, "text");
  early.push_back("<P>x");
  const Row rows[] = {
      {"a bare html tag", {"<html>"}, true},
      {"a tag with attributes", {"<body lang=en>"}, true},
      {"an upper-case tag with text", {"  <B>word"}, true},
      {"the xml declaration", {"<?xml version=\"1.0\"?>"}, true},
      {"a doctype is no tag", {"<!DOCTYPE html>"}, false},
      {"plain text", {"In the beginning", "God created"}, false},
      {"a tag on the eleventh line", early, true},
      {"a tag on the twelfth line", late, false},
      {"an unknown tag", {"<dd>"}, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    EXPECT_EQ(IsHTML(row.lines), row.html);
  }
}

}  // namespace
