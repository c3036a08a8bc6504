#include "study/passages/ui/setranges_ui.h"

#include <QKeyEvent>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>

#include "engine/catalogue/biblectl.h"
#include "engine/search/callsearch.h"
#include "foundation/messages/help.h"
#include "foundation/messages/msgs.h"
#include "foundation/ui/formdefaults.h"
#include "foundation/vrntypes.h"
#include "study/search/searchengine.h"
#include "study/search/searchhooks.h"

namespace {

constexpr int kRangeHelpTopic = 106;

TStaticText* Label(QWidget* parent, const char* name, QRect where, QWidget* buddy) {
  auto* t = Placed<TStaticText>(parent, name, where);
  t->setBuddy(buddy);
  return t;
}

// Fills a number list "1".."n" by growing or shrinking it, as the lists keep their items.
void FillNumbers(QListWidget* box, int n) {
  while (box->count() > n) delete box->takeItem(box->count() - 1);
  while (box->count() < n) box->addItem(QString::number(box->count() + 1));
}

void SelectTop(QListWidget* box, int row) {
  if (row < 0 || row >= box->count()) return;
  box->setCurrentRow(row);
  box->scrollToItem(box->item(row), QAbstractItemView::PositionAtTop);
}

}  // namespace

TSetRanges::TSetRanges(QWidget* parent) : QDialog(parent) {
  setObjectName("SetRanges");
  resize(600, 330);
  FromBook = Placed<QListWidget>(this, "FromBook", {12, 30, 140, 200});
  FromChapter = Placed<QListWidget>(this, "FromChapter", {156, 30, 64, 200});
  FromVerse = Placed<QListWidget>(this, "FromVerse", {224, 30, 64, 200});
  ToBook = Placed<QListWidget>(this, "ToBook", {308, 30, 140, 200});
  ToChapter = Placed<QListWidget>(this, "ToChapter", {452, 30, 64, 200});
  ToVerse = Placed<QListWidget>(this, "ToVerse", {520, 30, 64, 200});
  FromBookLab = Label(this, "FromBookLab", {12, 10, 140, 18}, FromBook);
  FromChapterLab = Label(this, "FromChapterLab", {156, 10, 64, 18}, FromChapter);
  FromVerseLab = Label(this, "FromVerseLab", {224, 10, 64, 18}, FromVerse);
  ToBookLab = Label(this, "ToBookLab", {308, 10, 140, 18}, ToBook);
  ToChapterLab = Label(this, "ToChapterLab", {452, 10, 64, 18}, ToChapter);
  ToVerseLab = Label(this, "ToVerseLab", {520, 10, 64, 18}, ToVerse);
  RangeBible = new QRadioButton(this);
  RangeBible->setObjectName("RangeBible");
  RangeBible->setGeometry(12, 240, 180, 22);
  RangeOT = new QRadioButton(this);
  RangeOT->setObjectName("RangeOT");
  RangeOT->setGeometry(200, 240, 180, 22);
  RangeNT = new QRadioButton(this);
  RangeNT->setObjectName("RangeNT");
  RangeNT->setGeometry(400, 240, 180, 22);
  CmdOK = PlacedButton(this, "CmdOK", "OK", {210, 290, 80, 25});
  CmdExit = PlacedButton(this, "CmdExit", "Exit", {300, 290, 80, 25});
  CmdHelp = PlacedButton(this, "CmdHelp", "Help", {390, 290, 80, 25});
  connect(CmdOK, &QPushButton::clicked, this, [this] { CmdOKClick(); });
  connect(CmdExit, &QPushButton::clicked, this, [this] { reject(); });
  connect(CmdHelp, &QPushButton::clicked, this, [] { TB_Help(kRangeHelpTopic, ""); });

  // Each list follows its current item, however it moved (a click, the arrow keys, a typed
  // letter); the list keeps the focus, ShowModel gives it back to it.
  auto side = [this](QListWidget* box, auto rule) {
    connect(box, &QListWidget::currentRowChanged, this, [this, box, rule](int row) {
      if (updating_ || !model_ || row < 0) return;
      ClearRangeButtons();
      (model_.get()->*rule)(row);
      ShowModel(box);
    });
  };
  side(FromBook, &TRangeModel::FromBookClick);
  side(FromChapter, &TRangeModel::FromChapterClick);
  side(FromVerse, &TRangeModel::FromVerseClick);
  side(ToBook, &TRangeModel::ToBookClick);
  side(ToChapter, &TRangeModel::ToChapterClick);
  side(ToVerse, &TRangeModel::ToVerseClick);
  auto range = [this](QRadioButton* button, void (TRangeModel::*rule)()) {
    connect(button, &QRadioButton::toggled, this, [this, rule](bool on) {
      if (!on || updating_ || !model_) return;
      (model_.get()->*rule)();
      ShowModel(nullptr);
    });
  };
  range(RangeBible, &TRangeModel::RangeBibleClick);
  range(RangeOT, &TRangeModel::RangeOTClick);
  range(RangeNT, &TRangeModel::RangeNTClick);
}

TSetRanges::~TSetRanges() = default;

void TSetRanges::FormInit(std::string& rangeText, TNotePtr notePtr, bool& done) {
  rangeText_ = &rangeText;
  done_ = &done;
  done = false;
  initial_ = rangeText;
  version_ = gMainVersion;
  buttonsEnabled_ = true;
  if (gBibleCtl != nullptr && notePtr >= 0 && gBibleCtl->FindModuleType(5, notePtr)) {
    const std::uint8_t code = gBibleCtl->GetModuleCode() & 0x7F;
    gBibleCtl->EndAccess();
    if (code == 1 || code == 11 || code == 14) {
      version_ = notePtr;
      buttonsEnabled_ = false;
    }
  }
  FormShow();
}

std::string TSetRanges::DisplayText(const std::string& moduleText) const {
  if (codePage_ == 4 || codePage_ == 5) return moduleText;
  return Srch::searchEngine().WinMapStr(5, version_, moduleText, 0);
}

void TSetRanges::FormShow() {
  std::string line;
  GetMessage(250, line);
  setWindowTitle(PlainText(line));
  for (QWidget* w : std::initializer_list<QWidget*>{FromBookLab, FromChapterLab, FromVerseLab, ToBookLab, ToChapterLab,
                                                    ToVerseLab, RangeBible, RangeOT, RangeNT}) {
    GetMessage(0, line);
    if (auto* l = qobject_cast<QLabel*>(w)) l->setText(PlainText(line));
    if (auto* b = qobject_cast<QAbstractButton*>(w)) b->setText(PlainText(line));
  }
  CheckExcessMessageLines();
  SetFormDefaults(*this);
  codePage_ = Srch::searchEngine().CodePage(5, version_);
  TEngineFont font;
  SetDefaultFont(codePage_ == 4 || codePage_ == 5 ? 0 : static_cast<std::uint8_t>(codePage_), font);
  QFont qf = FromBook->font();
  if (!font.Name.empty()) qf.setFamily(QString::fromStdString(font.Name));
  FromBook->setFont(qf);
  ToBook->setFont(qf);
  RangeBible->setEnabled(buttonsEnabled_);
  RangeOT->setEnabled(buttonsEnabled_);
  RangeNT->setEnabled(buttonsEnabled_);

  source_ = std::make_unique<TModuleRangeVersion>(version_);
  model_ = std::make_unique<TRangeModel>(*source_);
  const bool shortNames = Srch::searchShell().Settings().ShortBookNames;
  FromBook->clear();
  ToBook->clear();
  for (int b = 0; b < source_->BookCount(); ++b) {
    const QString name = PlainText(DisplayText(shortNames ? source_->BookAbr(b) : source_->BookName(b)));
    FromBook->addItem(name);
    ToBook->addItem(name);
  }
  TInt first = 1, last = 1;
  bool ok = false;
  if (!initial_.empty()) {
    std::string words;
    GetMessage(11, words);
    ok = Srch::searchEngine().SearchRg(5, version_, initial_, words, first, last);
  }
  model_->Resolve(ok, first, last);
  ShowModel(nullptr);
}

void TSetRanges::ShowModel(QWidget* keepFocus) {
  updating_ = true;
  const TRangeSide s = model_->start, e = model_->end;
  SelectTop(FromBook, s.book);
  FillNumbers(FromChapter, model_->Chapters(s.book));
  SelectTop(FromChapter, s.chapter);
  FillNumbers(FromVerse, model_->Verses(s.book, s.chapter));
  SelectTop(FromVerse, s.verse);
  SelectTop(ToBook, e.book);
  FillNumbers(ToChapter, model_->Chapters(e.book));
  SelectTop(ToChapter, e.chapter);
  FillNumbers(ToVerse, model_->Verses(e.book, e.chapter));
  SelectTop(ToVerse, e.verse);
  updating_ = false;
  if (keepFocus != nullptr) keepFocus->setFocus();
}

void TSetRanges::ClearRangeButtons() {
  updating_ = true;
  for (QRadioButton* b : {RangeBible, RangeOT, RangeNT}) {
    b->setAutoExclusive(false);
    b->setChecked(false);
    b->setAutoExclusive(true);
  }
  updating_ = false;
}

void TSetRanges::CmdOKClick() {
  model_->Normalise();
  auto abr = [this](int book) { return DisplayText(source_->BookAbr(book)); };
  if (rangeText_ != nullptr) *rangeText_ = model_->OkText(abr(model_->start.book), abr(model_->end.book));
  if (done_ != nullptr) *done_ = true;
  accept();
}

void TSetRanges::keyPressEvent(QKeyEvent* event) {
  int key = event->key();
  if (!VBFormKeyDown(CmdOK, CmdExit, CmdHelp, event->modifiers(), key)) QDialog::keyPressEvent(event);
}

void TSetRanges::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  ShowModel(nullptr);
}

bool RunSetRanges(QWidget* caller, std::string& rangeText, TNotePtr notePtr) {
  // The caller stays where it stands, shown under the modal range dialog: hidden and shown
  // again, the window manager would map it anew, a title bar lower until it was put back. It
  // takes the keys again when the range dialog is gone.
  QPointer<QWidget> back(caller);
  bool done = false;
  std::string text = rangeText;
  QPointer<QWidget> form = new TSetRanges(nullptr);
  static_cast<TSetRanges*>(form.data())->FormInit(text, notePtr, done);
  ShowForm(form);
  if (back && back->isVisible()) back->activateWindow();
  if (done) rangeText = text;
  return done;
}
