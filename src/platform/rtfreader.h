// Reader of the rich-text subset the program writes (document headers, display paragraphs,
// note fragments, print and export documents) into a neutral document model that the rich-text
// box builds its view from. The list of what it accepts is in docs/ARCHITECTURE.md section 6.
//
// Offsets follow the box's model: every paragraph end ("\par") is two characters (CR LF) of the
// text, "\page" adds none. Bytes become Unicode by the character set of the run's font. The
// reader is bounded (group depth, parameter values, text length), keeps no picture, object or
// field, and loads nothing.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace plat::rtf {

struct Colour {
  std::uint8_t red = 0, green = 0, blue = 0;
  bool automatic = false;  // the empty first entry of a colour table
  bool operator==(const Colour&) const = default;
};

struct Font {
  int number = 0;
  std::string family;  // "froman", "fswiss", "fmodern", "fscript", "fdecor", "fnil" or ""
  int charset = 0;
  int pitch = 0;
  std::string name;  // bytes of the table, trimmed
};

enum class Align { Left, Centre, Right };

struct CharFormat {
  int font = 0;         // font number (\f)
  int size = 24;        // half-points (\fs); 0 is hidden text
  bool bold = false;
  bool italic = false;
  bool underline = false;
  int colour = 0;       // colour-table index (\cf); 0 automatic
  bool operator==(const CharFormat&) const = default;
};

struct ParaFormat {
  int leftIndent = 0;   // twips (\li)
  int firstIndent = 0;  // twips (\fi), negative for a hanging paragraph
  int rightIndent = 0;  // twips (\ri)
  Align align = Align::Left;
  int spacing = 0;      // \sl in twips (0 single); with lineMultiple a multiple of 240 = one line
  bool lineMultiple = false;
  bool operator==(const ParaFormat&) const = default;
};

struct Run {
  CharFormat format;
  std::u16string text;  // one UTF-16 unit per character of the model (no surrogates)
};

struct Paragraph {
  ParaFormat format;
  std::vector<Run> runs;
  bool ended = false;      // closed by "\par": CR LF follows its text
  bool pageBreak = false;  // a "\page" stood in it (no effect in the box)
  std::size_t length() const;  // characters, CR LF included
};

struct Document {
  std::vector<Font> fonts;
  std::vector<Colour> colours;
  std::vector<Paragraph> paragraphs;  // at least one; the last is not ended
  int marginLeft = 0, marginTop = 0, marginRight = 0, marginBottom = 0;  // twips, 0 unset
  int columns = 1;
  bool truncated = false;  // text past the maximum length was cut

  const Font* findFont(int number) const;
  // The model text: each paragraph's characters, CR LF after each ended one.
  std::u16string text() const;
  std::size_t length() const;
};

struct Limits {
  std::size_t maxLength = 0x100000;  // characters of the model text; the rest is cut
  int maxDepth = 64;                 // group nesting
  std::size_t maxTableEntries = 512; // fonts and colours
};

struct Result {
  bool ok = false;
  std::string error;  // why the stream was refused
  Document document;
};

// Reads a stream from its start; a group of documents (the clipboard's "{{\rtf...}...}") reads
// as one, each colour table replacing the one before. Refused: a stream that does not begin
// "{\rtf" after its opening braces, one that
// closes a group below depth 0, or one nested deeper than the limit. Unclosed groups at the end
// are accepted, and bytes after the closing brace of the document are ignored.
Result Read(std::string_view rtf, const Limits& limits = {});

// The Windows code page of an RTF character set (\fcharset); 0 for the symbol set (2).
int CharsetCodePage(int charset);

// The subset text of a run of characters: "\\", "\{", "\}" escaped, characters the code page of
// the charset holds as bytes (beyond ASCII as "\'" and two hexadecimal digits), the others as
// "\u0" + number + two blanks.
std::string EscapeText(std::u16string_view text, int charset);

// A stream of the subset with every byte beyond ASCII as "\'" and two hexadecimal digits, which
// read back as the bytes they stand for: a seven-bit copy for files and the clipboard.
std::string SevenBit(std::string_view rtf);

// A document in the same subset: header with colour and font tables, margins when set, then
// each paragraph's format, runs and "\par". Read(Write(d)) gives d's text and formats back.
std::string Write(const Document& document);

}  // namespace plat::rtf
