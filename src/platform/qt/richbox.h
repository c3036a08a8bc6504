// The rich-text box of the program's windows, over QTextEdit, keeping the offset model of the
// rich-edit control the program was written for: text() holds CR LF at each paragraph end and
// every offset indexes it from 0 (a Qt position gains one per earlier paragraph end). Lines are
// paragraphs; the display-line calls (EM_ messages) count the lines of the layout. The view's
// top always lies on a line boundary, and a resize keeps the character at the top there (the
// lines re-wrap at a new width; the view's pixel offset alone would show other text). Hidden
// text (size 0) keeps its characters and offsets but draws nothing and takes (almost) no width.
//
// Text crosses this class as bytes in the box's code page (1252 unless set), one byte per
// character, so offsets into the bytes are offsets into the box; characters the code page cannot
// hold read as '?'.
#pragma once

#include <QColor>
#include <QPoint>
#include <QTextEdit>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/msgtarget.h"
#include "platform/rtfreader.h"

class QKeyEvent;
class QResizeEvent;

namespace plat {

// Message numbers the box answers (the Windows values).
namespace richmsg {
inline constexpr unsigned WM_VSCROLL = 0x0115;
inline constexpr unsigned EM_SCROLLCARET = 0x00B7;
inline constexpr unsigned EM_GETLINECOUNT = 0x00BA;
inline constexpr unsigned EM_LINEINDEX = 0x00BB;
inline constexpr unsigned EM_LINEFROMCHAR = 0x00C9;
inline constexpr unsigned EM_GETFIRSTVISIBLELINE = 0x00CE;
inline constexpr unsigned EM_POSFROMCHAR = 0x00D6;
inline constexpr unsigned EM_CHARFROMPOS = 0x00D7;
// WM_VSCROLL codes.
inline constexpr int SB_LINEUP = 0, SB_LINEDOWN = 1, SB_PAGEUP = 2, SB_PAGEDOWN = 3;
}  // namespace richmsg

// A character's format as the box shows it.
struct RichCharFormat {
  std::string fontName;   // UTF-8
  int charset = 0;
  int size = 24;          // half-points; 0 hidden
  bool bold = false, italic = false, underline = false;
  std::optional<QColor> colour;  // none: the box's text colour (automatic)
};

// A paragraph's format in the units of the stream.
struct RichParaFormat {
  int leftIndent = 0, firstIndent = 0, rightIndent = 0;  // twips
  rtf::Align align = rtf::Align::Left;
  int spacing = 0;
  bool lineMultiple = false;
};

class RichBox : public QTextEdit, public MessageTarget {
  Q_OBJECT

 public:
  explicit RichBox(QWidget* parent = nullptr);
  ~RichBox() override;

  std::intptr_t handle() const { return reinterpret_cast<std::intptr_t>(static_cast<const QWidget*>(this)); }

  // ---- Content ----
  // Loads a stream from its start: false (box unchanged) for a stream not beginning "{\rtf",
  // closing below depth 0 or nested too deep. Text past the maximum length is cut.
  bool loadRtf(std::string_view stream);
  void setMaxLength(int characters);  // default 0x100000; 0 the same
  int maxLength() const { return maxLength_; }
  // Plain mode: text is set and read without formats (Lines, setText).
  void setPlainMode(bool plain) { plain_ = plain; }
  bool plainMode() const { return plain_; }
  void setCodePage(int codePage) { codePage_ = codePage; }
  int codePage() const { return codePage_; }

  QString modelText() const;     // the model text as Unicode
  std::string text() const;      // in the code page; CR LF at each paragraph end
  int textLength() const;        // characters of the model
  void setText(std::string_view bytes);  // CR LF, LF or CR end a paragraph
  void clear();

  // Lines: the paragraphs.
  int lineCount() const;
  std::string line(int index) const;  // "" out of range
  std::vector<std::string> lines() const;
  void setLines(const std::vector<std::string>& lines);
  void setLine(int index, std::string_view bytes);
  void addLine(std::string_view bytes);
  void insertLine(int index, std::string_view bytes);
  void deleteLine(int index);

  // ---- Look ----
  void setWordWrap(bool wrap);
  bool wordWrap() const;
  void setScrollBars(bool vertical, bool horizontal);
  // Room below the last line (on by default) so that any line can be scrolled to the top; a box
  // sized to its text turns it off, or the room alone would give it a scroll bar. Taken when
  // the text is next loaded.
  void setTailRoom(bool on) { tailRoom_ = on; }
  void setColours(const QColor& background, const QColor& text);
  void setBoxFont(const std::string& name, int pointSize, bool bold, bool italic, int charset);
  // A visible caret of this width (line height) also in a read-only box; 0 hides it.
  void showCaret(int width);

  // ---- Selection ----
  int selStart() const;
  int selLength() const;
  void setSelStart(int offset);   // collapses the selection; the view does not move
  void setSelLength(int length);
  void setSelection(int start, int length);
  std::string selText() const;
  void selectAllText();
  // Copies the selection as text/plain and as text/rtf in the subset the reader accepts.
  void copySelection();
  std::string selectionRtf() const;
  // Offset of the first match of text at or after start within count characters (count < 0:
  // to the end), case not matched, not whole words; -1 when none.
  int findText(std::string_view text, int start, int count) const;

  // ---- Formats (for tests and exports) ----
  RichCharFormat charFormatAt(int offset) const;
  RichParaFormat paraFormatAt(int offset) const;
  const rtf::Document& model() const { return doc_; }  // tables of the last stream

  // ---- Display lines ----
  int displayLineCount() const;
  int lineIndex(int line) const;       // -1 beyond; line -1 is the caret's
  int lineFromChar(int offset) const;  // offset -1 is the caret's
  int firstVisibleLine() const;
  QPoint posFromChar(int offset) const;  // client point; a CR or LF gives the paragraph's end
  int charFromPos(QPoint client) const;  // nearest character
  // Scrolls by a line or page (codes 0..3); the number of lines moved.
  int vscroll(int code);
  // The least scroll that shows the caret's line, top on a line boundary.
  void scrollCaret();
  // Lines one page scroll moves: the whole lines that fit, less one, at least one.
  int pageLines() const;

  // ---- Owner ----
  // Keys reach the owner first; an answer true consumes the key.
  void setKeyPreview(std::function<bool(QKeyEvent&)> preview) { keyPreview_ = std::move(preview); }

  std::intptr_t HandleMessage(unsigned message, std::intptr_t wParam, std::intptr_t lParam) override;

 signals:
  void mousePressed(Qt::MouseButton button, QPoint client, Qt::KeyboardModifiers modifiers);
  void mouseReleased(Qt::MouseButton button, QPoint client, Qt::KeyboardModifiers modifiers);
  void mouseMoved(QPoint client, Qt::KeyboardModifiers modifiers);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  struct LineGeom {
    int block = 0;
    int lineInBlock = 0;
    double top = 0, height = 0;
  };
  void build(const rtf::Document& doc);
  int toQt(int offset) const;
  int toModel(int qtPos) const;
  // The box's display lines; kept until the text, its width or its fonts change (each caret
  // and scroll query reads them, and walking every block per query made keys slow).
  const std::vector<LineGeom>& layoutLines() const;
  int lineOfQtPos(int qtPos, const std::vector<LineGeom>& lines) const;
  int modelStartOfLine(const LineGeom& g) const;
  void setTop(int line, const std::vector<LineGeom>& lines);
  int lastTopLine(const std::vector<LineGeom>& lines) const;
  void setCursorQuietly(const QTextCursor& cursor);
  std::string toBytes(const QString& s) const;
  QString fromBytes(std::string_view bytes) const;

  rtf::Document doc_;
  int maxLength_ = 0x100000;
  bool plain_ = false;
  bool tailRoom_ = true;
  int codePage_ = 1252;
  int boxCharset_ = 0;
  std::function<bool(QKeyEvent&)> keyPreview_;
  struct LinesKey {
    const void* document = nullptr;
    int revision = -1, blocks = -1, characters = -1;
    qreal width = -1, margin = -1;
    QString fonts;
    bool operator==(const LinesKey&) const = default;
  };
  LinesKey linesKeyNow() const;
  mutable LinesKey linesKey_;
  mutable std::vector<LineGeom> lines_;
};

}  // namespace plat
