#include "study/annotation/ui/annotate_ui.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QTimer>

#include "engine/catalogue/biblectl.h"
#include "engine/links/htcommon.h"
#include "engine/text/callayer.h"
#include "engine/text/markup.h"
#include "foundation/common.h"
#include "foundation/messages/help.h"
#include "foundation/messages/msgs.h"
#include "foundation/ui/formdefaults.h"
#include "foundation/text/vb.h"
#include "foundation/vrntypes.h"
#include "platform/hooks.h"
#include "platform/qt/richbox.h"
#include "study/annotation/annotate.h"

namespace {

constexpr int kMessageAnnotate = 148, kMessageStyles = 29, kHelpAnnotate = 3;

// The 16 colours of the grid, red in the low byte.
const std::uint32_t kPalette[16] = {0x000000, 0x000080, 0x008000, 0x008080, 0x800000, 0x800080,
                                    0x808000, 0xC0C0C0, 0x808080, 0x0000FF, 0x00FF00, 0x00FFFF,
                                    0xFF0000, 0xFF00FF, 0xFFFF00, 0xFFFFFF};

QColor ColourOf(std::uint32_t c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

std::string RtfColour(std::uint32_t c) {
  return "\\red" + std::to_string(c & 0xFF) + "\\green" + std::to_string((c >> 8) & 0xFF) + "\\blue" +
         std::to_string((c >> 16) & 0xFF) + ";";
}

// A document of the box's own: the grid's colours as 1 to 16, the text colour 17 and the link
// colour 18.
void DefaultLoadBox(plat::RichBox& box, const std::string& paragraph, std::uint32_t) {
  std::string doc = "{\\rtf1\\ansi{\\fonttbl{\\f1\\froman\\fcharset0 " + gOpt.FontName + ";}}{\\colortbl;";
  for (std::uint32_t c : kPalette) doc += RtfColour(c);
  doc += RtfColour(0x000000) + RtfColour(0xFF0000) + "}\\pard\\plain\\f1\\fs" +
         std::to_string(2 * (gOpt.FontSize > 0 ? gOpt.FontSize : 12)) + " " + paragraph + "}";
  box.loadRtf(doc);
}

void Tell(const std::string& text) { plat::hooks().messageDialog->Show(text, "Annotate", "", 1); }

std::string Line(int section, int n) {
  std::string line;
  GetMessage(section, line);
  for (int i = 1; i < n; ++i) GetMessage(0, line);
  return line;
}

}  // namespace

TAnnotateHooks& AnnotateHooks() {
  static TAnnotateHooks hooks;
  return hooks;
}
void ResetAnnotateHooks() { AnnotateHooks() = TAnnotateHooks{}; }

TAnnotate::TAnnotate(QWidget* parent) : QDialog(parent) {
  setObjectName("Annotate");
  resize(560, 380);
  MwpBoxLab = Placed<TStaticText>(this, "MwpBoxLab", {10, 8, 540, 18});
  MwpBox = new plat::RichBox(this);
  MwpBox->setObjectName("MwpBox");
  MwpBox->setGeometry(10, 28, 540, 150);
  MwpBox->setScrollBars(true, false);
  MwpBox->setWordWrap(true);
  MwpBoxLab->setBuddy(MwpBox);
  TextColoursLab = Placed<TStaticText>(this, "TextColoursLab", {10, 188, 200, 18});
  TextColours = new QTableWidget(4, 4, this);
  TextColours->setObjectName("TextColours");
  TextColours->setGeometry(10, 208, 170, 122);
  TextColours->horizontalHeader()->hide();
  TextColours->verticalHeader()->hide();
  TextColours->horizontalHeader()->setDefaultSectionSize(42);
  TextColours->verticalHeader()->setDefaultSectionSize(30);
  TextColours->setEditTriggers(QAbstractItemView::NoEditTriggers);
  TextColours->setSelectionMode(QAbstractItemView::SingleSelection);
  TextColours->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  TextColours->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  for (int i = 0; i < 16; ++i) {
    auto* cell = new QTableWidgetItem;
    cell->setBackground(ColourOf(kPalette[i]));
    TextColours->setItem(i / 4, i % 4, cell);
  }
  TextColoursLab->setBuddy(TextColours);
  TextStylesLab = Placed<TStaticText>(this, "TextStylesLab", {200, 188, 350, 18});
  TextStyles = new QListWidget(this);
  TextStyles->setObjectName("TextStyles");
  TextStyles->setGeometry(200, 208, 350, 122);
  // Two columns: the entries flow top to bottom and wrap into the second one (LayOutStyles).
  TextStyles->setFlow(QListView::TopToBottom);
  TextStyles->setWrapping(true);
  TextStyles->setResizeMode(QListView::Adjust);
  TextStyles->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  TextStylesLab->setBuddy(TextStyles);
  CmdOK = PlacedButton(this, "CmdOK", "OK", {10, 345, 80, 25});
  CmdCancel = PlacedButton(this, "CmdCancel", "Cancel", {100, 345, 80, 25});
  CmdHelp = PlacedButton(this, "CmdHelp", "Help", {190, 345, 80, 25});
  CmdUndo = PlacedButton(this, "CmdUndo", "Undo", {380, 345, 80, 25});
  CmdClear = PlacedButton(this, "CmdClear", "Clear", {470, 345, 80, 25});
  connect(CmdOK, &QPushButton::clicked, this, [this] { CmdOKClick(); });
  connect(CmdCancel, &QPushButton::clicked, this, [this] { CmdCancelClick(); });
  connect(CmdHelp, &QPushButton::clicked, this, [] { TB_Help(kHelpAnnotate, ""); });
  connect(CmdUndo, &QPushButton::clicked, this, [this] { CmdUndoClick(); });
  connect(CmdClear, &QPushButton::clicked, this, [this] { CmdClearClick(); });
  connect(TextColours, &QTableWidget::cellClicked, this, [this](int row, int column) {
    TextColoursClick(row * 4 + column);
  });
  connect(TextStyles, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
    TextStylesClick(TextStyles->row(item));
  });
  // CMExecuteSelLengthCheck: the controls follow the selection once the mouse-up is done.
  QPointer<TAnnotate> self(this);
  connect(MwpBox, &plat::RichBox::mouseReleased, this, [self](Qt::MouseButton, QPoint, Qt::KeyboardModifiers) {
    QTimer::singleShot(0, self, [self] {
      if (self) self->EnableControls();
    });
  });
  MwpBox->installEventFilter(this);
}

bool TAnnotate::FormInit(TNoteType noteType, TNotePtr notePointer, std::uint32_t boxColour, TInt verse) {
  noteType_ = noteType;
  notePtr_ = notePointer;
  verse_ = verse;
  boxColour_ = boxColour;
  abbreviation_.clear();
  std::uint8_t code = 255;
  if (gBibleCtl && gBibleCtl->FindModuleType(noteType, notePointer)) {
    abbreviation_ = gBibleCtl->GetModuleAbr();
    code = gBibleCtl->GetModuleCode();
  }
  if (gBibleCtl) gBibleCtl->EndAccess();
  showable_ = noteType == 5 && code == 0 && verse > 0;
  return showable_;
}

std::string TAnnotate::PlainVerse() const {
  std::string text;
  VerseTxt(5, notePtr_, verse_, 7, text, 5, false, {}, true);
  text = ReplaceString(ReplaceString(text, "[", "\\@"), "]", "\\@");
  std::string out;
  ConvertToAnsiCharacters(5, notePtr_, text, out);
  return out;
}

void TAnnotate::FormShow() {
  const std::string title = Line(kMessageAnnotate, 1);
  std::string line;
  GetMessage(0, line);
  MwpBoxLab->setText(PlainText(line));
  GetMessage(0, line);
  TextColoursLab->setText(PlainText(line));
  GetMessage(0, line);
  TextStylesLab->setText(PlainText(line));
  GetMessage(0, line);
  CmdUndo->setText(PlainText(line));
  GetMessage(0, line);
  CmdClear->setText(PlainText(line));
  TStringList styles;
  GetMessageList(kMessageStyles, styles, "");
  TextStyles->clear();
  for (int i = 0; i < Annotate::kStyleCount; ++i)
    TextStyles->addItem(PlainText(i < static_cast<int>(styles.size()) ? styles[i] : std::to_string(i + 1)));
  SetFormDefaults(*this);
  LayOutStyles();
  const int style = AnnotateHooks().ReferenceStyle ? AnnotateHooks().ReferenceStyle() : 1;
  std::string reference;
  VrsToRef(5, notePtr_, verse_, reference, style);
  setWindowTitle(PlainText(title + " " + reference + " [" + abbreviation_ + "]"));
  TStringList stored;
  if (Annotate::ReadAnnotatedText(noteType_, notePtr_, verse_, stored)) {
    std::string joined;
    for (const std::string& l : stored) joined += (joined.empty() ? "" : "\r\n") + l;
    annotation_ = ReplaceString(joined, "~cf", "\\cf");
  } else {
    annotation_ = PlainVerse();
  }
  opening_ = annotation_;
  LoadMwpBox(annotation_);
  colourIndex_ = -1;
  EnableControls();
}

void TAnnotate::LayOutStyles() {
  // Half the list's width per column and as many rows as the longer column needs, so every
  // name stands in one of two columns without scrolling sideways.
  const QRect area = TextStyles->contentsRect();
  const int rows = std::max(1, (TextStyles->count() + 1) / 2);
  const int height = std::max(1, std::min(TextStyles->fontMetrics().height() + 4, area.height() / rows));
  TextStyles->setGridSize(QSize(std::max(1, area.width() / 2), height));
}

void TAnnotate::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (!shown_) {
    shown_ = true;
    FormShow();
  }
}

void TAnnotate::LoadMwpBox(const std::string& source) {
  std::string text = ReplaceString(source, "\r\n", " ");
  text = TrimBlanks(text);
  text = Annotate::ConvertAnnotatedTextToInternalRTFFormat("||" + text + "||");
  HTXTBOX(5, gMainVersion, kDisplayBible, 0, false, gOpt.FontSize, gOpt.FixedFontSize);
  std::string rich;
  HTStr(text, rich);
  if (const std::size_t blank = rich.find(' '); blank != std::string::npos) rich.erase(0, blank + 1);
  rich = ReplaceString(rich, "~cf", "\\cf");
  MapVerseToAnsiFont(5, notePtr_, rich);
  const int keep = MwpBox->verticalScrollBar() ? MwpBox->verticalScrollBar()->value() : 0;
  if (AnnotateHooks().LoadBox)
    AnnotateHooks().LoadBox(*MwpBox, rich, boxColour_);
  else
    DefaultLoadBox(*MwpBox, rich, boxColour_);
  MwpBox->setReadOnly(false);
  MwpBox->setEnabled(true);
  MwpBox->show();
  MwpBox->setColours(ColourOf(boxColour_), MwpBox->palette().color(QPalette::Text));
  if (MwpBox->verticalScrollBar()) MwpBox->verticalScrollBar()->setValue(keep);
}

void TAnnotate::EnableControls() {
  const bool selected = MwpBox->selLength() > 0;
  for (QWidget* w : std::initializer_list<QWidget*>{TextColours, TextColoursLab, TextStyles, TextStylesLab})
    w->setEnabled(selected);
  CmdUndo->setEnabled(!undo_.empty());
}

void TAnnotate::AddStyle(int styleIndex) {
  undo_.push_back(annotation_);
  annotation_ = Annotate::MarkText(annotation_, MwpBox->selStart(), MwpBox->selLength(), colourIndex_, styleIndex);
  LoadMwpBox(annotation_);
  MwpBox->setSelection(0, 0);
  colourIndex_ = -1;
  EnableControls();
}

void TAnnotate::TextColoursClick(int index) {
  if (MwpBox->selLength() <= 0 || index < 0 || index >= 16) return;
  colourIndex_ = index;
  TextColours->clearSelection();
  TextStyles->clearSelection();
  AddStyle(-1);
}

void TAnnotate::TextStylesClick(int index) {
  if (MwpBox->selLength() <= 0 || index < 0 || index >= Annotate::kStyleCount) return;
  colourIndex_ = -1;
  AddStyle(index);
}

void TAnnotate::CmdUndoClick() {
  if (undo_.empty()) return;
  annotation_ = undo_.back();
  undo_.pop_back();
  LoadMwpBox(annotation_);
  colourIndex_ = -1;
  MwpBox->setSelection(0, 0);
  EnableControls();
}

void TAnnotate::CmdClearClick() {
  undo_.clear();
  annotation_.clear();
  if (!Annotate::WriteAnnotatedText(noteType_, notePtr_, verse_, {}))
    Tell("Annotate: the annotation of " + abbreviation_ + " could not be removed");
  HTXTBOX(5, notePtr_, kDisplayBible, 0, false, gOpt.FontSize, gOpt.FixedFontSize);
  annotation_ = PlainVerse();
  opening_ = annotation_;
  LoadMwpBox(annotation_);
  MwpBox->setSelection(0, 0);
  colourIndex_ = -1;
  EnableControls();
}

void TAnnotate::CmdOKClick() {
  if (QString(MwpBox->modelText()).trimmed().isEmpty()) annotation_.clear();
  if (annotation_ != opening_) {
    TStringList lines;
    if (!annotation_.empty()) lines.push_back(annotation_);
    if (!Annotate::WriteAnnotatedText(noteType_, notePtr_, verse_, lines)) {
      // The note file keeps what it held; the dialog stays open with the marks.
      Tell("Annotate: the annotation of " + abbreviation_ + " could not be saved");
      return;
    }
  }
  accept();
}

void TAnnotate::CmdCancelClick() { reject(); }

bool TAnnotate::eventFilter(QObject* watched, QEvent* event) {
  if (watched == MwpBox && event->type() == QEvent::KeyPress) {
    auto* k = static_cast<QKeyEvent*>(event);
    int key = k->key();
    // Enter stays in the box; the other dialog keys act; typed characters are ignored.
    if (key != Qt::Key_Return && key != Qt::Key_Enter) VBFormKeyDown(CmdOK, CmdCancel, CmdHelp, k->modifiers(), key);
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

void TAnnotate::keyPressEvent(QKeyEvent* event) {
  int key = event->key();
  if (!VBFormKeyDown(CmdOK, CmdCancel, CmdHelp, event->modifiers(), key)) QDialog::keyPressEvent(event);
}

bool RunAnnotate(TNoteType noteType, TNotePtr version, std::uint32_t boxColour, TInt verse) {
  QPointer<QWidget> form = new TAnnotate(QApplication::activeWindow());
  auto* dialog = static_cast<TAnnotate*>(form.data());
  if (!dialog->FormInit(noteType, version, boxColour, verse)) {
    delete form.data();
    return false;
  }
  ShowForm(form);
  return true;
}
