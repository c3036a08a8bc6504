#include "platform/qt/richbox.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QClipboard>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <map>

#include "platform/files.h"

namespace plat {
namespace {

// What the stream said, kept on the Qt formats so that formats read back in stream units.
enum Property {
  kCharset = QTextFormat::UserProperty + 1,
  kHalfPoints,
  kLeftTwips,
  kFirstTwips,
  kRightTwips,
  kSpacing,
  kLineMultiple,
};

double TwipsToPixels(int twips, const QWidget* w) { return twips * w->logicalDpiX() / 1440.0; }

QString FromU16(const std::u16string& s) {
  return QString(reinterpret_cast<const QChar*>(s.data()), static_cast<qsizetype>(s.size()));
}

}  // namespace

RichBox::RichBox(QWidget* parent) : QTextEdit(parent) {
  setUndoRedoEnabled(false);
  setAcceptRichText(false);
  setContextMenuPolicy(Qt::NoContextMenu);  // the owner's menu, never one of the box's own
  document()->setDocumentMargin(2);
  // Nothing the document names is ever fetched.
  document()->setMetaInformation(QTextDocument::DocumentUrl, QString());
  RegisterMessageTarget(handle(), this);
}

RichBox::~RichBox() { UnregisterMessageTarget(handle(), this); }

// ---- Bytes ----------------------------------------------------------------------------------

std::string RichBox::toBytes(const QString& s) const {
  const std::string utf8 = s.toStdString();
  std::string out = Utf8ToCodePageForDisplay(utf8, codePage_);
  // One byte per character keeps the offsets; a code page that would write more falls back.
  if (out.size() != static_cast<std::size_t>(s.size())) {
    out.clear();
    for (QChar c : s) out += c.unicode() < 0x80 ? static_cast<char>(c.unicode()) : '?';
  }
  return out;
}

QString RichBox::fromBytes(std::string_view bytes) const {
  const auto utf8 = CodePageToUtf8(bytes, codePage_);
  if (utf8) return QString::fromStdString(*utf8);
  QString out;
  for (char c : bytes) out += static_cast<unsigned char>(c) < 0x80 ? QChar(c) : QChar(0xFFFD);
  return out;
}

// ---- Building -------------------------------------------------------------------------------

namespace {

// Latin letters, digits and punctuation alone: no joining, no marks to place, so the font's
// glyphs and kerning pairs draw them as full shaping would, at a fraction of its cost (shaping
// was most of the time of laying out a window's text).
bool PlainLatin(const QString& text) {
  for (const QChar c : text) {
    const char16_t u = c.unicode();
    if (u < 0x0250) continue;                           // Latin-1 and Latin Extended-A and -B
    if ((u >= 0x2010 && u <= 0x2027) || (u >= 0x2030 && u <= 0x205E)) continue;  // dashes, quotes
    return false;
  }
  return true;
}

}  // namespace

void RichBox::build(const rtf::Document& doc) {
  QTextDocument* d = document();
  d->clear();
  // Room below the last line, so that any line can be brought to a line-aligned top. Set on
  // the empty document: a frame format set after the text lays the whole document out again.
  double largest = font().pointSizeF();
  for (const rtf::Paragraph& p : doc.paragraphs)
    for (const rtf::Run& r : p.runs)
      if (r.format.size != 0) largest = std::max(largest, r.format.size / 2.0);
  QFont big = font();
  big.setPointSizeF(largest);
  QTextFrameFormat ff = d->rootFrame()->frameFormat();
  ff.setBottomMargin(tailRoom_ ? 2 * QFontMetricsF(big).height() + 4 : 0);
  d->rootFrame()->setFrameFormat(ff);
  QTextCursor cursor(d);
  cursor.beginEditBlock();
  // The runs of one format share its character format (a font set on a format is a dozen
  // properties, and a verse list repeats a handful of formats thousands of times).
  struct TMadeFormat {
    rtf::CharFormat format;
    bool noShaping;
    QFont font;
    QTextCharFormat chars;
  };
  constexpr std::size_t kFormatsKept = 32;
  std::vector<TMadeFormat> made;
  for (std::size_t pi = 0; pi < doc.paragraphs.size(); ++pi) {
    const rtf::Paragraph& p = doc.paragraphs[pi];
    QTextBlockFormat bf;
    bf.setLeftMargin(TwipsToPixels(std::max(p.format.leftIndent, 0), this));
    bf.setTextIndent(TwipsToPixels(p.format.firstIndent, this));
    bf.setRightMargin(TwipsToPixels(std::max(p.format.rightIndent, 0), this));
    bf.setAlignment(p.format.align == rtf::Align::Centre  ? Qt::AlignHCenter
                    : p.format.align == rtf::Align::Right ? Qt::AlignRight
                                                          : Qt::AlignLeft);
    if (p.format.spacing != 0) {
      if (p.format.lineMultiple)
        bf.setLineHeight(std::clamp(p.format.spacing * 100.0 / 240.0, 10.0, 1000.0), QTextBlockFormat::ProportionalHeight);
      else if (p.format.spacing > 0)
        bf.setLineHeight(TwipsToPixels(p.format.spacing, this), QTextBlockFormat::MinimumHeight);
      else
        bf.setLineHeight(TwipsToPixels(-p.format.spacing, this), QTextBlockFormat::FixedHeight);
    }
    bf.setProperty(kLeftTwips, p.format.leftIndent);
    bf.setProperty(kFirstTwips, p.format.firstIndent);
    bf.setProperty(kRightTwips, p.format.rightIndent);
    bf.setProperty(kSpacing, p.format.spacing);
    bf.setProperty(kLineMultiple, p.format.lineMultiple);
    // A "\page" ends its page when the document is printed (the box on the screen has none).
    if (p.pageBreak && pi + 1 < doc.paragraphs.size()) bf.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysAfter);
    if (pi == 0)
      cursor.setBlockFormat(bf);
    else
      cursor.insertBlock(bf);
    for (const rtf::Run& r : p.runs) {
      const rtf::Font* f = doc.findFont(r.format.font);
      QString text = FromU16(r.text);
      const bool noShaping = (!f || f->charset != 2) && PlainLatin(text);
      std::size_t at = 0;
      while (at < made.size() && !(made[at].format == r.format && made[at].noShaping == noShaping)) ++at;
      if (at == made.size()) {
        QTextCharFormat cf;
        QFont qf = font();
        if (f && !f->name.empty()) {
          const auto name = CodePageToUtf8(f->name, 1252);
          qf.setFamilies({QString::fromStdString(name.value_or(f->name))});
        }
        cf.setProperty(kCharset, f ? f->charset : boxCharset_);
        cf.setProperty(kHalfPoints, r.format.size);
        if (r.format.size == 0) {
          // Hidden: the characters stay (and keep their offsets) but draw nothing, one pixel high.
          qf.setPixelSize(1);
          cf.setForeground(Qt::transparent);
        } else {
          qf.setPointSizeF(r.format.size / 2.0);
        }
        qf.setBold(r.format.bold);
        qf.setItalic(r.format.italic);
        qf.setUnderline(r.format.underline);
        if (noShaping) qf.setStyleStrategy(QFont::PreferNoShaping);
        cf.setFont(qf, QTextCharFormat::FontPropertiesAll);
        if (r.format.size != 0 && r.format.colour > 0 && r.format.colour < static_cast<int>(doc.colours.size()) &&
            !doc.colours[r.format.colour].automatic) {
          const rtf::Colour& c = doc.colours[r.format.colour];
          cf.setForeground(QColor(c.red, c.green, c.blue));
        }
        if (made.size() == kFormatsKept) made.pop_back();
        at = made.size();
        made.push_back({r.format, noShaping, qf, cf});
      }
      const TMadeFormat& m = made[at];
      if (f && f->charset == 2) {
        // Symbol bytes: the private-use glyph when the font has it, else the byte's own character.
        const QFontMetricsF metrics(m.font);
        for (QChar& ch : text)
          if (ch.unicode() >= 0xF000 && ch.unicode() <= 0xF0FF && !metrics.inFontUcs4(ch.unicode()))
            ch = QChar(ch.unicode() - 0xF000);
      }
      cursor.insertText(text, m.chars);
    }
  }
  cursor.endEditBlock();
}

bool RichBox::loadRtf(std::string_view stream) {
  rtf::Limits limits;
  limits.maxLength = static_cast<std::size_t>(maxLength_);
  rtf::Result r = rtf::Read(stream, limits);
  if (!r.ok) return false;
  doc_ = std::move(r.document);
  build(doc_);
  setCursorQuietly(QTextCursor(document()));
  verticalScrollBar()->setValue(0);
  horizontalScrollBar()->setValue(0);
  return true;
}

void RichBox::setMaxLength(int characters) { maxLength_ = characters <= 0 ? 0x100000 : characters; }

void RichBox::setText(std::string_view bytes) {
  rtf::Document doc;
  doc.paragraphs.emplace_back();
  const QString text = fromBytes(bytes);
  std::size_t length = 0;
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text[i];
    if (c == '\r' || c == '\n') {
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      if (length + 2 > static_cast<std::size_t>(maxLength_)) break;
      length += 2;
      doc.paragraphs.back().ended = true;
      doc.paragraphs.emplace_back();
      continue;
    }
    if (length + 1 > static_cast<std::size_t>(maxLength_)) break;
    ++length;
    auto& runs = doc.paragraphs.back().runs;
    if (runs.empty()) runs.emplace_back();
    runs.back().text += static_cast<char16_t>(c.unicode());
  }
  doc.fonts = doc_.fonts;
  doc.colours = doc_.colours;
  // The box's own font at its own size, the size typed text takes: never the reader's default.
  const double points = font().pointSizeF() > 0 ? font().pointSizeF() : QFontInfo(font()).pointSizeF();
  const int halfPoints = std::clamp(static_cast<int>(std::lround(points * 2)), 2, 3276);
  for (auto& p : doc.paragraphs)
    for (auto& r : p.runs) {
      r.format.font = -1;
      r.format.size = halfPoints;
    }
  build(doc);
  setCursorQuietly(QTextCursor(document()));
}

void RichBox::clear() { setText(""); }

QString RichBox::modelText() const {
  QString out;
  for (QTextBlock b = document()->begin(); b.isValid(); b = b.next()) {
    out += b.text();
    if (b.next().isValid()) out += QStringLiteral("\r\n");
  }
  return out;
}

std::string RichBox::text() const { return toBytes(modelText()); }

int RichBox::textLength() const { return document()->characterCount() - 1 + document()->blockCount() - 1; }

// ---- Offsets --------------------------------------------------------------------------------

int RichBox::toQt(int offset) const {
  const QTextDocument* d = document();
  offset = std::clamp(offset, 0, textLength());
  int lo = 0, hi = d->blockCount() - 1;
  while (lo < hi) {
    const int mid = (lo + hi + 1) / 2;
    if (d->findBlockByNumber(mid).position() + mid <= offset)
      lo = mid;
    else
      hi = mid - 1;
  }
  const QTextBlock b = d->findBlockByNumber(lo);
  return b.position() + std::min(offset - (b.position() + lo), b.length() - 1);
}

int RichBox::toModel(int qtPos) const {
  const QTextBlock b = document()->findBlock(qtPos);
  return qtPos + (b.isValid() ? b.blockNumber() : document()->blockCount() - 1);
}

// ---- Lines (paragraphs) ---------------------------------------------------------------------

int RichBox::lineCount() const {
  const QTextDocument* d = document();
  if (d->blockCount() == 1 && d->firstBlock().length() <= 1) return 0;
  return d->blockCount();
}

std::string RichBox::line(int index) const {
  if (index < 0 || index >= lineCount()) return {};
  return toBytes(document()->findBlockByNumber(index).text());
}

std::vector<std::string> RichBox::lines() const {
  std::vector<std::string> out;
  for (int i = 0; i < lineCount(); ++i) out.push_back(line(i));
  return out;
}

void RichBox::setLines(const std::vector<std::string>& lines) {
  std::string joined;
  for (std::size_t i = 0; i < lines.size(); ++i) joined += (i ? "\r\n" : "") + lines[i];
  setText(joined);
}

void RichBox::setLine(int index, std::string_view bytes) {
  if (index < 0 || index >= lineCount()) return;
  const QTextBlock b = document()->findBlockByNumber(index);
  QTextCursor c(b);
  c.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
  c.insertText(fromBytes(bytes));
}

void RichBox::addLine(std::string_view bytes) { insertLine(lineCount(), bytes); }

void RichBox::insertLine(int index, std::string_view bytes) {
  const int count = lineCount();
  if (count == 0) {
    setText(bytes);
    return;
  }
  index = std::clamp(index, 0, count);
  QTextCursor c(document());
  if (index == count) {
    c.movePosition(QTextCursor::End);
    c.insertBlock();
    c.insertText(fromBytes(bytes));
  } else {
    c.setPosition(document()->findBlockByNumber(index).position());
    c.insertText(fromBytes(bytes));
    c.insertBlock();
  }
}

void RichBox::deleteLine(int index) {
  const int count = lineCount();
  if (index < 0 || index >= count) return;
  if (count == 1) {
    setText("");
    return;
  }
  const QTextBlock b = document()->findBlockByNumber(index);
  QTextCursor c(document());
  if (index < count - 1) {
    c.setPosition(b.position());
    c.setPosition(b.next().position(), QTextCursor::KeepAnchor);
  } else {
    c.setPosition(b.previous().position() + b.previous().length() - 1);
    c.setPosition(b.position() + b.length() - 1, QTextCursor::KeepAnchor);
  }
  c.removeSelectedText();
}

// ---- Look -----------------------------------------------------------------------------------

void RichBox::setWordWrap(bool wrap) { setLineWrapMode(wrap ? QTextEdit::WidgetWidth : QTextEdit::NoWrap); }

bool RichBox::wordWrap() const { return lineWrapMode() != QTextEdit::NoWrap; }

void RichBox::setScrollBars(bool vertical, bool horizontal) {
  setVerticalScrollBarPolicy(vertical ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
  setHorizontalScrollBarPolicy(horizontal ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
}

void RichBox::setColours(const QColor& background, const QColor& text) {
  QPalette p = palette();
  p.setColor(QPalette::Base, background);
  p.setColor(QPalette::Text, text);
  setPalette(p);
}

void RichBox::setBoxFont(const std::string& name, int pointSize, bool bold, bool italic, int charset) {
  QFont f(QString::fromStdString(name));
  if (pointSize > 0) f.setPointSize(pointSize);
  f.setBold(bold);
  f.setItalic(italic);
  setFont(f);
  document()->setDefaultFont(f);
  boxCharset_ = charset;
}

void RichBox::showCaret(int width) {
  setCursorWidth(std::max(width, 1));
  Qt::TextInteractionFlags flags = textInteractionFlags();
  if (width > 0)
    flags |= Qt::TextSelectableByKeyboard;
  else if (isReadOnly())
    flags &= ~Qt::TextSelectableByKeyboard;
  setTextInteractionFlags(flags);
}

// ---- Selection ------------------------------------------------------------------------------

void RichBox::setCursorQuietly(const QTextCursor& cursor) {
  const int v = verticalScrollBar()->value(), h = horizontalScrollBar()->value();
  setTextCursor(cursor);
  verticalScrollBar()->setValue(v);
  horizontalScrollBar()->setValue(h);
}

int RichBox::selStart() const { return toModel(textCursor().selectionStart()); }

int RichBox::selLength() const {
  const QTextCursor c = textCursor();
  return toModel(c.selectionEnd()) - toModel(c.selectionStart());
}

void RichBox::setSelection(int start, int length) {
  const int total = textLength();
  start = std::clamp(start, 0, total);
  const int end = std::clamp(start + std::max(length, 0), start, total);
  QTextCursor c(document());
  c.setPosition(toQt(start));
  if (end > start) c.setPosition(toQt(end), QTextCursor::KeepAnchor);
  setCursorQuietly(c);
}

void RichBox::setSelStart(int offset) { setSelection(offset, 0); }

void RichBox::setSelLength(int length) { setSelection(selStart(), length); }

std::string RichBox::selText() const { return toBytes(modelText().mid(selStart(), selLength())); }

void RichBox::selectAllText() { setSelection(0, textLength()); }

std::string RichBox::selectionRtf() const {
  const QTextCursor sel = textCursor();
  const int from = sel.selectionStart(), to = sel.selectionEnd();
  rtf::Document out;
  out.paragraphs.clear();
  out.colours.push_back(rtf::Colour{0, 0, 0, true});
  std::map<std::pair<QString, int>, int> fonts;
  for (QTextBlock b = document()->findBlock(from); b.isValid() && b.position() <= to; b = b.next()) {
    rtf::Paragraph p;
    const QTextBlockFormat bf = b.blockFormat();
    p.format.leftIndent = bf.intProperty(kLeftTwips);
    p.format.firstIndent = bf.intProperty(kFirstTwips);
    p.format.rightIndent = bf.intProperty(kRightTwips);
    p.format.spacing = bf.intProperty(kSpacing);
    p.format.lineMultiple = bf.boolProperty(kLineMultiple);
    p.format.align = bf.alignment() & Qt::AlignHCenter ? rtf::Align::Centre
                     : bf.alignment() & Qt::AlignRight ? rtf::Align::Right
                                                       : rtf::Align::Left;
    for (auto it = b.begin(); !it.atEnd(); ++it) {
      const QTextFragment frag = it.fragment();
      const int a = std::max(frag.position(), from), e = std::min(frag.position() + frag.length(), to);
      if (a >= e) continue;
      const RichCharFormat rf = charFormatAt(toModel(a));
      const QString family = QString::fromStdString(rf.fontName);
      auto key = std::make_pair(family, rf.charset);
      auto found = fonts.find(key);
      if (found == fonts.end()) {
        const int number = static_cast<int>(fonts.size()) + 1;
        found = fonts.emplace(key, number).first;
        rtf::Font font;
        font.number = number;
        font.charset = rf.charset;
        font.name = Utf8ToCodePageForDisplay(rf.fontName, 1252);
        out.fonts.push_back(font);
      }
      rtf::Run run;
      run.format.font = found->second;
      run.format.size = rf.size;
      run.format.bold = rf.bold;
      run.format.italic = rf.italic;
      run.format.underline = rf.underline;
      if (rf.colour) {
        const rtf::Colour c{static_cast<std::uint8_t>(rf.colour->red()), static_cast<std::uint8_t>(rf.colour->green()),
                            static_cast<std::uint8_t>(rf.colour->blue()), false};
        auto ci = std::find(out.colours.begin() + 1, out.colours.end(), c);
        if (ci == out.colours.end()) ci = out.colours.insert(out.colours.end(), c);
        run.format.colour = static_cast<int>(ci - out.colours.begin());
      }
      const QString t = frag.text().mid(a - frag.position(), e - a);
      run.text.assign(reinterpret_cast<const char16_t*>(t.utf16()), static_cast<std::size_t>(t.size()));
      p.runs.push_back(std::move(run));
    }
    p.ended = b.next().isValid() && b.position() + b.length() - 1 < to;
    out.paragraphs.push_back(std::move(p));
  }
  if (out.paragraphs.empty() || out.paragraphs.back().ended) out.paragraphs.emplace_back();
  return rtf::Write(out);
}

void RichBox::copySelection() {
  auto* mime = new QMimeData;
  mime->setText(modelText().mid(selStart(), selLength()));
  mime->setData(QStringLiteral("text/rtf"), QByteArray::fromStdString(selectionRtf()));
  QApplication::clipboard()->setMimeData(mime);
}

int RichBox::findText(std::string_view text, int start, int count) const {
  const QString needle = fromBytes(text);
  const QString hay = modelText();
  if (needle.isEmpty() || start < 0 || start > hay.size()) return -1;
  const qsizetype limit = count < 0 ? hay.size() : std::min<qsizetype>(hay.size(), qsizetype(start) + count);
  const qsizetype at = hay.indexOf(needle, start, Qt::CaseInsensitive);
  return at < 0 || at + needle.size() > limit ? -1 : static_cast<int>(at);
}

// ---- Formats --------------------------------------------------------------------------------

RichCharFormat RichBox::charFormatAt(int offset) const {
  const int q = toQt(offset);
  const QTextBlock b = document()->findBlock(q);
  QTextCharFormat cf = b.charFormat();
  for (auto it = b.begin(); !it.atEnd(); ++it) {
    const QTextFragment f = it.fragment();
    if (q >= f.position() && q < f.position() + f.length()) {
      cf = f.charFormat();
      break;
    }
  }
  RichCharFormat out;
  const QStringList families = cf.fontFamilies().toStringList();
  out.fontName = (families.isEmpty() ? font().family() : families.front()).toStdString();
  out.charset = cf.hasProperty(kCharset) ? cf.intProperty(kCharset) : boxCharset_;
  out.size = cf.hasProperty(kHalfPoints) ? cf.intProperty(kHalfPoints) : static_cast<int>(std::lround(font().pointSizeF() * 2));
  out.bold = cf.fontWeight() >= QFont::Bold;
  out.italic = cf.fontItalic();
  out.underline = cf.fontUnderline();
  if (out.size != 0 && cf.hasProperty(QTextFormat::ForegroundBrush)) out.colour = cf.foreground().color();
  return out;
}

RichParaFormat RichBox::paraFormatAt(int offset) const {
  const QTextBlockFormat bf = document()->findBlock(toQt(offset)).blockFormat();
  RichParaFormat out;
  out.leftIndent = bf.intProperty(kLeftTwips);
  out.firstIndent = bf.intProperty(kFirstTwips);
  out.rightIndent = bf.intProperty(kRightTwips);
  out.spacing = bf.intProperty(kSpacing);
  out.lineMultiple = bf.boolProperty(kLineMultiple);
  out.align = bf.alignment() & Qt::AlignHCenter ? rtf::Align::Centre
              : bf.alignment() & Qt::AlignRight ? rtf::Align::Right
                                                : rtf::Align::Left;
  return out;
}

// ---- Display lines --------------------------------------------------------------------------

RichBox::LinesKey RichBox::linesKeyNow() const {
  const QTextDocument* d = document();
  return LinesKey{d, d->revision(), d->blockCount(), d->characterCount(), d->textWidth(), d->documentMargin(),
                  font().key() + '|' + d->defaultFont().key()};
}

const std::vector<RichBox::LineGeom>& RichBox::layoutLines() const {
  const LinesKey key = linesKeyNow();
  if (key == linesKey_) return lines_;
  std::vector<LineGeom>& out = lines_;
  out.clear();
  QAbstractTextDocumentLayout* layout = document()->documentLayout();
  for (QTextBlock b = document()->begin(); b.isValid(); b = b.next()) {
    layout->blockBoundingRect(b);  // lays the block out
    const QTextLayout* l = b.layout();
    const double y0 = l->position().y();
    for (int i = 0; i < l->lineCount(); ++i) {
      const QTextLine line = l->lineAt(i);
      out.push_back(LineGeom{b.blockNumber(), i, y0 + line.y(), line.height()});
    }
    if (l->lineCount() == 0) out.push_back(LineGeom{b.blockNumber(), 0, y0, QFontMetricsF(font()).height()});
  }
  // Laying the blocks out may itself set the width; key the lines by what they were made for.
  linesKey_ = linesKeyNow();
  return out;
}

int RichBox::lineOfQtPos(int qtPos, const std::vector<LineGeom>& lines) const {
  const QTextBlock b = document()->findBlock(qtPos);
  const QTextLayout* l = b.layout();
  int inBlock = 0;
  if (l && l->lineCount() > 0) {
    const int rel = qtPos - b.position();
    inBlock = l->lineForTextPosition(rel).isValid() ? l->lineForTextPosition(rel).lineNumber() : l->lineCount() - 1;
  }
  const auto it = std::find_if(lines.begin(), lines.end(),
                               [&](const LineGeom& g) { return g.block == b.blockNumber() && g.lineInBlock == inBlock; });
  return it == lines.end() ? 0 : static_cast<int>(it - lines.begin());
}

int RichBox::modelStartOfLine(const LineGeom& g) const {
  const QTextBlock b = document()->findBlockByNumber(g.block);
  const QTextLayout* l = b.layout();
  const int start = l && l->lineCount() > g.lineInBlock ? l->lineAt(g.lineInBlock).textStart() : 0;
  return toModel(b.position() + start);
}

int RichBox::displayLineCount() const { return static_cast<int>(layoutLines().size()); }

int RichBox::lineIndex(int line) const {
  const auto lines = layoutLines();
  if (line == -1) line = lineOfQtPos(textCursor().position(), lines);
  if (line < 0 || line >= static_cast<int>(lines.size())) return -1;
  return modelStartOfLine(lines[line]);
}

int RichBox::lineFromChar(int offset) const {
  const auto lines = layoutLines();
  const int q = offset < 0 ? textCursor().selectionStart() : toQt(offset);
  return lineOfQtPos(q, lines);
}

int RichBox::firstVisibleLine() const {
  const auto lines = layoutLines();
  const double y = verticalScrollBar()->value();
  for (std::size_t i = 0; i < lines.size(); ++i)
    if (lines[i].top + lines[i].height > y + 0.5) return static_cast<int>(i);
  return lines.empty() ? 0 : static_cast<int>(lines.size()) - 1;
}

QPoint RichBox::posFromChar(int offset) const {
  const auto lines = layoutLines();
  const int q = toQt(offset);
  const QTextBlock b = document()->findBlock(q);
  const QTextLayout* l = b.layout();
  double x = 0;
  const int li = lineOfQtPos(q, lines);
  if (l && l->lineCount() > 0) {
    const QTextLine line = l->lineAt(lines[li].lineInBlock);
    x = l->position().x() + line.cursorToX(q - b.position());
  }
  return QPoint(static_cast<int>(std::floor(x)) - horizontalScrollBar()->value(),
                static_cast<int>(std::lround(lines[li].top)) - verticalScrollBar()->value());
}

int RichBox::charFromPos(QPoint client) const {
  const auto lines = layoutLines();
  const double y = client.y() + verticalScrollBar()->value();
  std::size_t li = 0;
  while (li + 1 < lines.size() && y >= lines[li].top + lines[li].height) ++li;
  const QTextBlock b = document()->findBlockByNumber(lines[li].block);
  const QTextLayout* l = b.layout();
  int rel = 0;
  if (l && l->lineCount() > 0) {
    const QTextLine line = l->lineAt(lines[li].lineInBlock);
    rel = line.xToCursor(client.x() + horizontalScrollBar()->value() - l->position().x(), QTextLine::CursorBetweenCharacters);
  }
  return toModel(b.position() + rel);
}

int RichBox::lastTopLine(const std::vector<LineGeom>& lines) const {
  if (lines.empty()) return 0;
  const double bottom = lines.back().top + lines.back().height;
  const double vh = viewport()->height();
  for (std::size_t i = 0; i < lines.size(); ++i)
    if (bottom - lines[i].top <= vh + 0.5) return static_cast<int>(i);
  return static_cast<int>(lines.size()) - 1;
}

void RichBox::setTop(int line, const std::vector<LineGeom>& lines) {
  if (lines.empty()) return;
  line = std::clamp(line, 0, static_cast<int>(lines.size()) - 1);
  verticalScrollBar()->setValue(static_cast<int>(std::lround(lines[line].top)));
}

int RichBox::pageLines() const {
  const auto lines = layoutLines();
  if (lines.empty()) return 1;
  const int f = firstVisibleLine();
  const double vh = viewport()->height();
  int fit = 0;
  double used = 0;
  for (int i = f;; ++i) {
    const double h = i < static_cast<int>(lines.size()) ? lines[i].height : lines.back().height;
    if (h <= 0 || used + h > vh + 0.5) break;
    used += h;
    ++fit;
  }
  return std::max(1, fit - 1);
}

int RichBox::vscroll(int code) {
  const auto lines = layoutLines();
  if (lines.empty()) return 0;
  const int f = firstVisibleLine();
  const int n = code == richmsg::SB_LINEUP || code == richmsg::SB_LINEDOWN ? 1 : pageLines();
  if (code == richmsg::SB_LINEDOWN || code == richmsg::SB_PAGEDOWN) {
    const int last = lastTopLine(lines);
    if (f >= last) return 0;
    const int target = std::min(f + n, last);
    setTop(target, lines);
    return target - f;
  }
  if (code == richmsg::SB_LINEUP || code == richmsg::SB_PAGEUP) {
    const int target = std::max(f - n, 0);
    setTop(target, lines);
    return f - target;
  }
  return 0;
}

void RichBox::scrollCaret() {
  const auto lines = layoutLines();
  if (lines.empty()) return;
  const int caret = lineOfQtPos(textCursor().position(), lines);
  const int f = firstVisibleLine();
  const double vh = viewport()->height();
  if (caret < f) {
    setTop(caret, lines);
    return;
  }
  const double bottom = lines[caret].top + lines[caret].height;
  if (bottom <= lines[f].top + vh + 0.5) return;
  int top = caret;
  while (top > 0 && bottom - lines[top - 1].top <= vh + 0.5) --top;
  setTop(top, lines);
}

// ---- Messages and events --------------------------------------------------------------------

std::intptr_t RichBox::HandleMessage(unsigned message, std::intptr_t wParam, std::intptr_t lParam) {
  using namespace richmsg;
  switch (message) {
    case EM_SCROLLCARET:
      scrollCaret();
      return 0;
    case EM_GETLINECOUNT:
      return displayLineCount();
    case EM_LINEINDEX:
      return lineIndex(static_cast<int>(wParam));
    case EM_LINEFROMCHAR:
      return lineFromChar(static_cast<int>(wParam));
    case EM_GETFIRSTVISIBLELINE:
      return firstVisibleLine();
    case EM_POSFROMCHAR: {
      const QPoint p = posFromChar(static_cast<int>(wParam));
      return static_cast<std::intptr_t>((static_cast<std::uint32_t>(p.y() & 0xFFFF) << 16) | (p.x() & 0xFFFF));
    }
    case EM_CHARFROMPOS: {
      const auto x = static_cast<std::int16_t>(lParam & 0xFFFF);
      const auto y = static_cast<std::int16_t>((lParam >> 16) & 0xFFFF);
      return charFromPos(QPoint(x, y));
    }
    case WM_VSCROLL:
      // A processed scroll answers 0, which is what a send's success test expects; callers
      // measure the move by the first visible line before and after.
      vscroll(static_cast<int>(wParam & 0xFFFF));
      return 0;
    default:
      return 0;
  }
}

void RichBox::keyPressEvent(QKeyEvent* event) {
  if (keyPreview_ && keyPreview_(*event)) {
    event->accept();
    return;
  }
  QTextEdit::keyPressEvent(event);
}

void RichBox::mousePressEvent(QMouseEvent* event) {
  emit mousePressed(event->button(), event->position().toPoint(), event->modifiers());
  QTextEdit::mousePressEvent(event);
}

void RichBox::mouseReleaseEvent(QMouseEvent* event) {
  emit mouseReleased(event->button(), event->position().toPoint(), event->modifiers());
  QTextEdit::mouseReleaseEvent(event);
}

void RichBox::mouseMoveEvent(QMouseEvent* event) {
  emit mouseMoved(event->position().toPoint(), event->modifiers());
  QTextEdit::mouseMoveEvent(event);
}

void RichBox::resizeEvent(QResizeEvent* event) {
  // The top line's first character, read in the old layout, goes back to the top once the
  // lines are laid out for the new size.
  int top = -1;
  if (verticalScrollBar()->value() > 0) {
    const auto& before = layoutLines();
    if (!before.empty()) top = toQt(modelStartOfLine(before[static_cast<std::size_t>(firstVisibleLine())]));
  }
  QTextEdit::resizeEvent(event);
  if (top < 0) return;
  const auto& after = layoutLines();
  setTop(lineOfQtPos(top, after), after);
}

}  // namespace plat
