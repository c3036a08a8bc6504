#include "study/notes/ui/setnotes_ui.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabBar>

#include "foundation/config/configur.h"
#include "foundation/messages/help.h"
#include "foundation/ui/formdefaults.h"
#include "foundation/ui/uitext.h"
#include "study/links/shellhooks.h"
#include "study/links/ui/formparts.h"

namespace {

using StudyForms::Make;
using StudyForms::SetText;

constexpr int kListTop = 62, kListHeight = 196, kDefaultTop = 288, kDefaultHeight = 84;

}  // namespace

TSelectNotes::TSelectNotes(QWidget* parent) : QDialog(parent) {
  setObjectName("SelectNotes");
  resize(440, 462);
  SelectItem = Make<QTabBar>(this, "SelectItem", {8, 8, 424, 28});
  SelectItem->setExpanding(false);
  SelectItem->setUsesScrollButtons(true);
  NtsPrompt = Make<TStaticText>(this, "NtsPrompt", {8, 42, 424, 18});
  NtsList = Make<TCheckListBox>(this, "NtsList", {8, kListTop, 424, kListHeight});
  NtsPrompt->setBuddy(NtsList);
  listHeight_ = kListHeight;
  DefaultNoteSetLab = Make<TStaticText>(this, "DefaultNoteSetLab", {8, kDefaultTop - 22, 424, 18});
  DefaultNoteSet = Make<QListWidget>(this, "DefaultNoteSet", {8, kDefaultTop, 424, kDefaultHeight});
  DefaultNoteSetLab->setBuddy(DefaultNoteSet);
  CmdSelectItems = Make<QPushButton>(this, "CmdSelectItems", {8, 384, 136, 28});
  CmdSelectAll = Make<QPushButton>(this, "CmdSelectAll", {152, 384, 136, 28});
  CmdClearAll = Make<QPushButton>(this, "CmdClearAll", {296, 384, 136, 28});
  CmdOK = Make<QPushButton>(this, "CmdOK", {90, 424, 80, 28});
  CmdExit = Make<QPushButton>(this, "CmdExit", {180, 424, 80, 28});
  CmdHelp = Make<QPushButton>(this, "CmdHelp", {270, 424, 80, 28});
  CmdOK->setText("OK");
  CmdExit->setText("Exit");
  CmdHelp->setText("Help");
  for (QPushButton* b : {CmdSelectItems, CmdSelectAll, CmdClearAll, CmdOK, CmdExit, CmdHelp}) b->setAutoDefault(false);
  NtsList->installEventFilter(this);

  connect(SelectItem, &QTabBar::currentChanged, this, [this](int tab) {
    if (!updating_) SelectItemChange(tab);
  });
  connect(NtsList, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) { Toggle(NtsList->row(item)); });
  connect(NtsList, &QListWidget::currentRowChanged, this, [this](int row) {
    if (!updating_) model_.NtsCurrent = row;
  });
  connect(DefaultNoteSet, &QListWidget::currentRowChanged, this, [this] {
    if (!updating_) TakeDefault();
  });
  connect(CmdSelectItems, &QPushButton::clicked, this, [this] {
    TakeChecks();
    DoCheckList(*NtsList, model_.TabSelectMessage, 1);
    TakeChecks();
  });
  connect(CmdSelectAll, &QPushButton::clicked, this, [this] {
    model_.CheckAll(true);
    ShowModel();
  });
  connect(CmdClearAll, &QPushButton::clicked, this, [this] {
    model_.CheckAll(false);
    ShowModel();
  });
  connect(CmdOK, &QPushButton::clicked, this, [this] { CmdExitClick(); });
  connect(CmdExit, &QPushButton::clicked, this, [this] { CmdExitClick(); });
  connect(CmdHelp, &QPushButton::clicked, this, [] { TB_Help(SetNotes::kHelpTopic, ""); });
}

TSelectNotes::~TSelectNotes() = default;

void TSelectNotes::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (shown_) return;
  shown_ = true;
  FormShow();
}

void TSelectNotes::FormShow() {
  updating_ = true;
  model_.FormShow();
  while (SelectItem->count() > 0) SelectItem->removeTab(0);
  for (const std::string& caption : model_.TabCaptions) SelectItem->addTab(PlainText(caption));
  SelectItem->setCurrentIndex(model_.PreviousTab);
  SetText(CmdSelectAll, model_.CmdSelectAll);
  SetText(CmdClearAll, model_.CmdClearAll);
  updating_ = false;
  ShowModel();
  SetFormDefaults(*this);
  // The form defaults leave the tab's caption of the multiple-selection button alone.
  SetText(CmdSelectItems, model_.CmdSelectItems);
  // The form as wide as its tab row: the prompts and lists take the width, the buttons keep
  // their spacing across it.
  if (const int grow = FitTabRow(*this, *SelectItem); grow > 0) {
    for (QWidget* w : std::initializer_list<QWidget*>{NtsPrompt, NtsList, DefaultNoteSetLab, DefaultNoteSet})
      w->resize(w->width() + grow, w->height());
    CmdSelectAll->move(CmdSelectAll->x() + grow / 2, CmdSelectAll->y());
    CmdClearAll->move(CmdClearAll->x() + grow, CmdClearAll->y());
    for (QPushButton* b : {CmdOK, CmdExit, CmdHelp}) b->move(b->x() + grow / 2, b->y());
  }
  // The form opens in the list of modules to tick (or, where a screen reader passes over it,
  // the next control), not on the tab row of the kinds before it.
  FocusFirstControl(*this);
}

void TSelectNotes::SelectItemChange(int tab) {
  TakeChecks();
  TakeDefault();
  model_.SelectItemChange(tab);
  ShowModel();
}

// The widgets as the model has them: texts, the two lists, what shows and what is enabled.
void TSelectNotes::ShowModel() {
  updating_ = true;
  setWindowTitle(PlainText(model_.Caption));
  SetText(NtsPrompt, model_.NtsPrompt);
  SetText(DefaultNoteSetLab, model_.DefaultNoteSetLab);
  SetText(CmdSelectItems, model_.CmdSelectItems);
  // A screen reader passes over the list and its prompt.
  const Qt::FocusPolicy focus = gConfigScreenReader ? Qt::NoFocus : Qt::StrongFocus;
  NtsList->setFocusPolicy(focus);
  NtsPrompt->setFocusPolicy(gConfigScreenReader ? Qt::NoFocus : Qt::TabFocus);
  const bool shown = model_.DefaultShown;
  DefaultNoteSet->setVisible(shown);
  DefaultNoteSet->setEnabled(shown);
  DefaultNoteSetLab->setVisible(shown);
  DefaultNoteSetLab->setEnabled(shown);
  NtsList->setGeometry(8, kListTop, NtsList->width(), shown ? listHeight_ : kDefaultTop + kDefaultHeight - kListTop);

  NtsList->clear();
  for (const SetNotes::TItem& item : model_.Nts) {
    const int row = NtsList->AddItem(PlainText(item.text), item.checked);
    // Clicks and the space bar toggle through the model, never through Qt's own indicator.
    QListWidgetItem* w = NtsList->item(row);
    w->setFlags(w->flags() & ~Qt::ItemIsUserCheckable);
  }
  if (model_.NtsCurrent >= 0) NtsList->setCurrentRow(model_.NtsCurrent);
  DefaultNoteSet->clear();
  for (const std::string& entry : model_.Defaults) DefaultNoteSet->addItem(PlainText(entry));
  if (model_.DefaultSelected >= 0) DefaultNoteSet->setCurrentRow(model_.DefaultSelected);
  CmdExit->setEnabled(model_.ExitEnabled());
  CmdSelectItems->setEnabled(model_.ListEnabled());
  NtsList->setEnabled(model_.ListEnabled());
  updating_ = false;
}

void TSelectNotes::TakeChecks() {
  for (int row = 0; row < NtsList->count() && row < static_cast<int>(model_.Nts.size()); ++row)
    model_.Nts[static_cast<std::size_t>(row)].checked = NtsList->Checked(row);
}

void TSelectNotes::TakeDefault() {
  if (model_.DefaultShown) model_.DefaultSelected = DefaultNoteSet->currentRow();
}

void TSelectNotes::Toggle(int row) {
  if (row < 0 || row >= static_cast<int>(model_.Nts.size())) return;
  model_.Toggle(row);
  NtsList->SetChecked(row, model_.Nts[static_cast<std::size_t>(row)].checked);
}

bool TSelectNotes::eventFilter(QObject* watched, QEvent* event) {
  if (watched == NtsList && event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    const int row = NtsList->currentRow(), count = NtsList->count();
    switch (key->key()) {
      case Qt::Key_Left:
      case Qt::Key_Up:
        if (row > 0) NtsList->setCurrentRow(row - 1);
        return true;
      case Qt::Key_Right:
      case Qt::Key_Down:
        if (row + 1 < count) NtsList->setCurrentRow(row + 1);
        return true;
      case Qt::Key_Space:
        Toggle(row);
        return true;
      default:
        break;
    }
  }
  return QDialog::eventFilter(watched, event);
}

void TSelectNotes::CmdExitClick() {
  if (done_) return;
  done_ = true;
  TakeChecks();
  TakeDefault();
  model_.CmdExitClick();
  hide();
  SetNotes::TSelectNotesModel::Finish();
  accept();
}

void TSelectNotes::reject() { CmdExitClick(); }

void TSelectNotes::closeEvent(QCloseEvent* event) {
  CmdExitClick();
  QDialog::closeEvent(event);
}

void TSelectNotes::keyPressEvent(QKeyEvent* event) {
  int key = event->key();
  // Enter and Escape both leave as Exit does.
  if ((key == Qt::Key_Return || key == Qt::Key_Enter) && event->modifiers() == Qt::NoModifier) {
    CmdExitClick();
    return;
  }
  if (!VBFormKeyDown(CmdOK, CmdExit, CmdHelp, event->modifiers(), key)) QDialog::keyPressEvent(event);
}

void RunSelectNotes() {
  QPointer<QWidget> form = new TSelectNotes();
  ShowForm(form);
  StudyShell::shell().CreateNewDesktop();
}
