#include "study/passages/ui/showpass_ui.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>

#include <algorithm>

#include "engine/catalogue/biblectl.h"
#include "engine/links/modresources.h"
#include "engine/text/callayer.h"
#include "foundation/messages/help.h"
#include "foundation/ui/formdefaults.h"
#include "foundation/ui/uitext.h"
#include "platform/qt/winsys_qt.h"
#include "study/links/shellhooks.h"

namespace {

QListWidget* List(QWidget* parent, const char* name, QRect where, bool bold) {
  auto* l = Placed<QListWidget>(parent, name, where);
  l->setSelectionMode(QAbstractItemView::SingleSelection);
  if (bold) {
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
  }
  return l;
}

int TopRow(QListWidget* box) {
  QListWidgetItem* top = box->itemAt(QPoint(2, 2));
  return top ? box->row(top) : 0;
}

}  // namespace

TShowPass::TShowPass(QWidget* parent) : QDialog(parent) {
  setObjectName("ShowPass");
  resize(640, 450);
  Panel1 = new QFrame(this);
  Panel1->setObjectName("Panel1");
  Panel1->setGeometry(0, 0, 640, 450);
  Panel1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  Panel1->setLineWidth(3);

  BookList = List(Panel1, "BookList", {10, 30, 150, 340}, true);
  ChapterList = List(Panel1, "ChapterList", {170, 30, 50, 340}, false);
  VerseList = List(Panel1, "VerseList", {240, 30, 50, 340}, false);
  BookLab = Placed<TStaticText>(Panel1, "BookLab", {10, 10, 150, 18});
  ChapterLab = Placed<TStaticText>(Panel1, "ChapterLab", {170, 10, 60, 18});
  VerseLab = Placed<TStaticText>(Panel1, "VerseLab", {240, 10, 55, 18});
  ModuleList = List(Panel1, "ModuleList", {300, 30, 320, 220}, true);
  ModuleLab = Placed<TStaticText>(Panel1, "ModuleLab", {310, 10, 310, 20});
  CmdReadMe = Placed<QPushButton>(Panel1, "CmdReadMe", {400, 260, 120, 25});
  DLPrompt = Placed<TStaticText>(Panel1, "DLPrompt", {300, 290, 320, 20});
  DLText = new QComboBox(Panel1);
  DLText->setObjectName("DLText");
  DLText->setEditable(true);
  DLText->setInsertPolicy(QComboBox::NoInsert);
  DLText->setGeometry(300, 310, 320, 24);
  DLPrompt->setBuddy(DLText);
  DLWindow = Placed<QCheckBox>(Panel1, "DLWindow", {345, 340, 270, 17});
  OpenAssociatedResources = Placed<QCheckBox>(Panel1, "OpenAssociatedResources", {345, 360, 270, 17});
  FormOption = Placed<QPushButton>(Panel1, "FormOption", {11, 380, 150, 25});
  CmdOK = Placed<QPushButton>(Panel1, "CmdOK", {375, 380, 75, 25});
  CmdOK->setText("OK");
  CmdOK->setDefault(true);
  CmdExit = Placed<QPushButton>(Panel1, "CmdExit", {460, 380, 75, 25});
  CmdExit->setText("Exit");
  CmdHelp = Placed<QPushButton>(Panel1, "CmdHelp", {545, 380, 75, 25});
  CmdHelp->setText("Help");
  BookLab->setBuddy(BookList);
  ChapterLab->setBuddy(ChapterList);
  VerseLab->setBuddy(VerseList);
  ModuleLab->setBuddy(ModuleList);
  referencePlace_ = DLText->geometry();
  model.fullWidth = Panel1->width() - 2 * BookList->x();
  model.bookPlace = {BookList->x(), BookList->width()};
  model.chapterPlace = {ChapterList->x(), ChapterList->width()};
  model.versePlace = {VerseList->x(), VerseList->width()};

  for (QListWidget* box : {BookList, ChapterList, VerseList}) {
    // Plain style: the selection follows the keys too; step-by-step style: a click is a step.
    connect(box, &QListWidget::currentRowChanged, this, [this, box](int row) {
      if (!applying_ && !StudyShell::shell().AdvancedShowPassageStyle()) ListClick(box, row);
    });
    connect(box, &QListWidget::itemClicked, this, [this, box](QListWidgetItem* item) {
      if (!applying_ && StudyShell::shell().AdvancedShowPassageStyle()) ListClick(box, box->row(item));
    });
  }
  connect(ModuleList, &QListWidget::currentRowChanged, this, [this](int row) {
    if (applying_ || row < 0) return;
    model.ModuleListClick(row);
    Apply();
  });
  connect(DLText, &QComboBox::editTextChanged, this, [this](const QString& text) {
    if (applying_) return;
    BeginUpdateEx(this);
    model.DLTextChange(ToCodePage(text));
    ApplyLists();
    EndUpdateEx(this);
  });
  connect(FormOption, &QPushButton::clicked, this, [this] {
    const bool ok = model.FormOptionClick();
    Apply();
    if (ok) CmdOKClick();
  });
  connect(CmdOK, &QPushButton::clicked, this, [this] { CmdOKClick(); });
  connect(CmdExit, &QPushButton::clicked, this, [this] { reject(); });
  connect(CmdHelp, &QPushButton::clicked, this, [this] { TB_Help(model.helpTopic, ""); });
  connect(CmdReadMe, &QPushButton::clicked, this, [this] {
    TStringList items;
    for (const ShowPass::TModuleItem& m : model.modules) items.push_back(m.title);
    ShowModuleReadme(items, model.moduleSelected);
  });
  DLText->installEventFilter(this);
  DLText->lineEdit()->installEventFilter(this);

  model.closeAndPump = [this] {
    closedByAction_ = true;
    hide();
    accept();
    Doevents();
  };
  model.callerNow = [this]() -> const void* { return caller_.data(); };
}

void TShowPass::FormInit(QObject* caller, int mode, const TStringList* noteLines) {
  caller_ = caller;
  model.FormInit(caller, mode, noteLines);
  SetFormDefaults(*this);
  // The form defaults give every control the program's font; the two lists of names are bold.
  for (QListWidget* box : {BookList, ModuleList}) {
    QFont f = box->font();
    f.setBold(true);
    box->setFont(f);
  }
  Apply();
}

void TShowPass::ApplyList(QListWidget* box, const ShowPass::TListState& state,
                          const ShowPass::TStepGeometry& place) {
  // The rows are only rewritten where they differ, so the list keeps its scroll position.
  const int n = static_cast<int>(state.items.size());
  while (box->count() > n) delete box->takeItem(box->count() - 1);
  for (int i = 0; i < n; ++i) {
    const QString text = FromCodePage(state.items[static_cast<std::size_t>(i)]);
    if (i < box->count()) {
      if (box->item(i)->text() != text) box->item(i)->setText(text);
    } else {
      box->addItem(text);
    }
  }
  const bool stepped = state.columns > 1;
  const int left = stepped ? model.bookPlace.left : place.left;
  const int width = stepped ? model.fullWidth : place.width;
  box->setGeometry(left, box->y(), width, box->height());
  if (stepped) {
    box->setFlow(QListView::LeftToRight);
    box->setWrapping(true);
    box->setResizeMode(QListView::Adjust);
    box->setGridSize(QSize((width - 24) / state.columns, box->fontMetrics().height() + 6));
  } else {
    box->setFlow(QListView::TopToBottom);
    box->setWrapping(false);
    box->setGridSize(QSize());
  }
  box->setVisible(state.visible);
  if (state.selected >= 0 && state.selected < n) {
    box->setCurrentRow(state.selected);
    if (!stepped) box->scrollToItem(box->item(std::clamp(state.top, 0, n - 1)), QAbstractItemView::PositionAtTop);
    box->scrollToItem(box->item(state.selected));
  } else {
    box->setCurrentRow(-1);
  }
}

void TShowPass::ApplyLists() {
  applying_ = true;
  ApplyList(BookList, model.books, model.bookPlace);
  ApplyList(ChapterList, model.chapters, model.chapterPlace);
  ApplyList(VerseList, model.verses, model.versePlace);
  applying_ = false;
}

void TShowPass::Apply() {
  applying_ = true;
  setWindowTitle(PlainText(model.title));
  FormOption->setText(PlainText(model.optionCaption));
  DLPrompt->setText(PlainText(model.promptCaption));
  DLWindow->setText(PlainText(model.windowCaption));
  BookLab->setText(PlainText(model.bookCaption));
  ChapterLab->setText(PlainText(model.chapterCaption));
  VerseLab->setText(PlainText(model.verseCaption));
  ModuleLab->setText(PlainText(model.moduleCaption));
  CmdReadMe->setText(PlainText(model.readMeCaption));
  OpenAssociatedResources->setText(PlainText(model.associatedCaption));

  // The book names and the reference are in the version's code page: its font shows them.
  if (!model.bookFontName.empty()) {
    const QString family = QString::fromStdString(model.bookFontName);
    for (QWidget* w : {static_cast<QWidget*>(BookList), static_cast<QWidget*>(DLText)}) {
      if (w->font().family() == family) continue;
      QFont f = w->font();
      f.setFamily(family);
      w->setFont(f);
    }
  }
  ApplyLists();
  applying_ = true;
  BookLab->setVisible(model.books.visible);
  ChapterLab->setVisible(model.chapters.visible);
  VerseLab->setVisible(model.verses.visible);

  if (ModuleList->count() != static_cast<int>(model.modules.size())) ModuleList->clear();
  for (int i = 0; i < static_cast<int>(model.modules.size()); ++i) {
    const QString text = PlainText(model.modules[static_cast<std::size_t>(i)].title);
    if (i < ModuleList->count())
      ModuleList->item(i)->setText(text);
    else
      ModuleList->addItem(text);
  }
  ModuleList->setCurrentRow(model.moduleSelected);
  ModuleList->setVisible(model.moduleListVisible);
  ModuleLab->setVisible(model.moduleListVisible);
  CmdReadMe->setVisible(model.readMeVisible);
  CmdReadMe->setEnabled(model.readMeEnabled);
  DLPrompt->setVisible(model.promptVisible);
  DLWindow->setVisible(model.windowVisible);
  DLWindow->setEnabled(model.windowEnabled);
  DLWindow->setChecked(model.windowTicked);
  OpenAssociatedResources->setVisible(model.associatedVisible);
  OpenAssociatedResources->setChecked(model.associatedTicked);
  CmdOK->setEnabled(model.okEnabled);

  // The step-by-step style puts the reference box beside FormOption.
  if (model.referenceMoved)
    DLText->setGeometry(2 * FormOption->x() + FormOption->width(), FormOption->y(), FormOption->width(),
                        DLText->height());
  else
    DLText->setGeometry(referencePlace_);

  const QString text = FromCodePage(model.referenceText);
  if (DLText->count() != static_cast<int>(model.history.size())) {
    DLText->clear();
    for (const std::string& e : model.history) DLText->addItem(FromCodePage(e));
  }
  if (DLText->currentText() != text) DLText->setEditText(text);
  applying_ = false;
}

void TShowPass::ListClick(QListWidget* box, int row) {
  if (row < 0) return;
  bool ok = false;
  if (box == BookList)
    ok = model.BookListClick(row, TopRow(box));
  else if (box == ChapterList)
    ok = model.ChapterListClick(row, TopRow(box));
  else
    ok = model.VerseListClick(row, TopRow(box));
  Apply();
  if (ok) CmdOKClick();
}

void TShowPass::CmdOKClick() {
  model.windowTicked = DLWindow->isChecked();
  model.associatedTicked = OpenAssociatedResources->isChecked();
  // The reference is read by the engine in the version's code page: a character it lacks is
  // said, never read as "?".
  std::string boxText;
  if (!TypedReference(DLText->currentText(), boxText)) {
    DLText->setFocus();
    return;
  }
  const bool closes = model.CmdOKClick(boxText);
  if (closedByAction_) return;
  if (closes) {
    accept();
    return;
  }
  applying_ = true;
  DLText->setEditText(FromCodePage(model.referenceText));
  applying_ = false;
  DLText->setFocus();
  DLText->lineEdit()->selectAll();
}

bool TShowPass::TypedReference(const QString& typed, std::string& out) const {
  const int codePage = ModuleWindowsCodePage(5, model.bookVersion);
  std::string module;
  if (gBibleCtl) {
    module = gBibleCtl->Name(5, model.bookVersion);
    gBibleCtl->EndAccess();
  }
  return TypedBoxText(typed.toStdString(), codePage, module, out);
}

void TShowPass::CMExecuteNoteEdit() {
  if (isVisible() && CmdOK->isEnabled()) CmdOKClick();
}

void TShowPass::FormShow() {
  CmdOK->setEnabled(model.okEnabled);
  DLText->lineEdit()->selectAll();
  DLText->setFocus();
  if (model.FormShowEarlyOK()) {
    QPointer<TShowPass> self(this);
    QTimer::singleShot(0, this, [self] {
      if (self) self->CMExecuteNoteEdit();
    });
  }
}

void TShowPass::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  FormShow();
}

void TShowPass::keyPressEvent(QKeyEvent* event) {
  int key = event->key();
  if (!VBFormKeyDown(CmdOK, CmdExit, CmdHelp, event->modifiers(), key)) QDialog::keyPressEvent(event);
}

bool TShowPass::eventFilter(QObject* watched, QEvent* event) {
  if ((watched == DLText || watched == DLText->lineEdit()) && event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down) {
      model.DLTextKeyDown();
      DLText->setEditText(FromCodePage(model.referenceText));
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

void ShowPassDialog(QObject* caller, int mode, const TStringList* noteLines) {
  QPointer<QWidget> form = new TShowPass(nullptr);
  static_cast<TShowPass*>(form.data())->FormInit(caller, mode, noteLines);
  ShowForm(form);
}
