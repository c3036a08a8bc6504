#include "shell/mainwindow/ui/quickstudy_ui.h"

#include <QtGui/QKeyEvent>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QMdiArea>
#include <QtWidgets/QMdiSubWindow>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QTreeWidget>

#include <algorithm>
#include <vector>

#include "foundation/ui/formdefaults.h"
#include "foundation/ui/sortlistbox.h"
#include "foundation/ui/uitext.h"
#include "shell/mainwindow/mainstate.h"
#include "shell/mainwindow/ui/keycombo.h"
#include "shell/dictionary/ui/librarytree_ui.h"

namespace {


// Windows virtual key codes of the keys the items list passes to the view.
int VirtualKey(int qtKey) {
  switch (qtKey) {
    case Qt::Key_PageUp: return 33;
    case Qt::Key_PageDown: return 34;
    case Qt::Key_Up: return 38;
    case Qt::Key_Down: return 40;
    default: return 0;
  }
}

QRect ToQRect(const TQSRect& r) { return QRect(r.left, r.top, std::max(r.width, 0), std::max(r.height, 0)); }

// Refills only when the lines changed, so a list is not emptied under its own selection event.
void FillList(QListWidget* list, const TStringList& items, int selected) {
  bool same = list->count() == static_cast<int>(items.size());
  for (int i = 0; same && i < list->count(); ++i)
    same = list->item(i)->text() == FromCodePage(items[static_cast<std::size_t>(i)]);
  if (!same) {
    list->clear();
    for (const std::string& line : items) list->addItem(FromCodePage(line));
  }
  const int row = selected >= 0 && selected < list->count() ? selected : -1;
  if (list->currentRow() != row) list->setCurrentRow(row);
}

class TShowing {
 public:
  explicit TShowing(int& depth) : depth_(depth) { ++depth_; }
  ~TShowing() { --depth_; }
  TShowing(const TShowing&) = delete;
  TShowing& operator=(const TShowing&) = delete;

 private:
  int& depth_;
};

}  // namespace

TQuickStudyPanel::TQuickStudyPanel(QWidget* parent) : QFrame(parent) {
  setObjectName("QuickStudy");
  setFrameStyle(QFrame::Panel | QFrame::Raised);
  setLineWidth(Design().BevelWidth);
  setAutoFillBackground(true);
  hide();

  auto label = [this](const char* name) {
    auto* l = new TStaticText(this);
    l->setObjectName(name);
    l->setTextFormat(Qt::PlainText);
    l->setAlignment(Qt::AlignCenter);
    return l;
  };
  QSDictionaryEntryLab = label("QSDictionaryEntryLab");
  QSDictionaryEntry = new QComboBox(this);
  QSDictionaryEntry->setObjectName("QSDictionaryEntry");
  QSDictionaryEntry->setEditable(true);
  QSDictionaryEntry->setInsertPolicy(QComboBox::NoInsert);
  QSDictionaryEntry->lineEdit()->installEventFilter(this);
  QSCmdSearch = new QPushButton(this);
  QSCmdSearch->setObjectName("QSCmdSearch");
  QSCmdHelp = new QPushButton(this);
  QSCmdHelp->setObjectName("QSCmdHelp");
  QSDictionaryItemsLab = label("QSDictionaryItemsLab");
  QSDictionaryItems = new QListWidget(this);
  QSDictionaryItems->setObjectName("QSDictionaryItems");
  QSDictionaryItems->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  QSDictionaryItems->installEventFilter(this);
  QSDictionaryScrollBar = new QScrollBar(Qt::Vertical, this);
  QSDictionaryScrollBar->setObjectName("QSDictionaryScrollBar");
  QSDictionaryScrollBar->setPageStep(0);
  QSDictionariesLab = label("QSDictionariesLab");
  QSDictionaries = new QListWidget(this);
  QSDictionaries->setObjectName("QSDictionaries");
  QSLibraryItemsLab = label("QSLibraryItemsLab");
  QSLibraryItems = new QTreeWidget(this);
  QSLibraryItems->setObjectName("QSLibraryItems");
  QSLibraryItems->setHeaderHidden(true);
  QSLibraryItems->setIndentation(19);
  QSLibrariesLab = label("QSLibrariesLab");
  QSLibraries = new QListWidget(this);
  QSLibraries->setObjectName("QSLibraries");
  // The labels' access keys go to their controls.
  QSDictionaryEntryLab->setBuddy(QSDictionaryEntry);
  QSDictionaryItemsLab->setBuddy(QSDictionaryItems);
  QSDictionariesLab->setBuddy(QSDictionaries);
  QSLibraryItemsLab->setBuddy(QSLibraryItems);
  QSLibrariesLab->setBuddy(QSLibraries);
  // The panel is a sixth of the window wide: a name longer than its list is shown whole, the
  // list scrolling sideways to it, never cut with an ellipsis. The entries list keeps the rows
  // its view counts (a scroll bar under it would cover its last one); its words are short.
  QSDictionaryItems->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  for (QListWidget* list : {QSDictionaries, QSLibraries}) {
    list->setTextElideMode(Qt::ElideNone);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  }
  QSLibraryItems->setTextElideMode(Qt::ElideNone);
  QSLibraryItems->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  QSLibraryItems->header()->setStretchLastSection(false);
  QSLibraryItems->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);

  // The designed places until the first resize lays the panel out: every control's, as the
  // panel of a 960-pixel client over a 600-pixel height has them. (A label without one is
  // fitted to its font at a widget's default size, and keeps the tiny font at its real size.)
  const TQSDesign d = Design();
  ApplyLayout(QSFormLayout(960, 600, 2 * (d.BorderWidth + d.BevelWidth) + 4, d.ButtonWidth, d));

  connect(QSDictionaryEntry, &QComboBox::editTextChanged, this, [this] {
    if (ours() && showing_ == 0) QSDictionaryEntryChange();
  });
  connect(QSCmdSearch, &QPushButton::clicked, this, [this] {
    if (ours()) QSCmdSearchClick();
  });
  connect(QSCmdHelp, &QPushButton::clicked, this, [this] {
    if (ours()) QSCmdHelpClick();
  });
  connect(QSDictionaries, &QListWidget::currentRowChanged, this, [this](int row) {
    if (!ours() || showing_ != 0) return;
    QSDictionary().ModulesBox.ItemIndex = row;
    QSDictionariesClick();
  });
  connect(QSDictionaryItems, &QListWidget::currentRowChanged, this, [this](int row) {
    if (!ours() || showing_ != 0) return;
    QSDictionary().ItemsBox.ItemIndex = row;
    QSDictionaryItemsClick();
  });
  connect(QSDictionaryItems, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
    if (!ours()) return;
    QSDictionary().ItemsBox.ItemIndex = QSDictionaryItems->row(item);
    QSDictionaryItemsDblClick();
  });
  connect(QSDictionaryScrollBar, &QScrollBar::valueChanged, this, [this](int value) {
    if (!ours() || showing_ != 0) return;
    QSDictionary().ScrollBar.Position = value;
    QSDictionaryScrollBarChange();
  });
  connect(QSDictionaryScrollBar, &QScrollBar::actionTriggered, this, [this](int action) {
    if (!ours() || showing_ != 0) return;
    if (action == QAbstractSlider::SliderPageStepSub)
      QSDictionaryScrollBarScroll(QSDictionaryScrollBar->value(), kScrollPageUp);
    else if (action == QAbstractSlider::SliderPageStepAdd)
      QSDictionaryScrollBarScroll(QSDictionaryScrollBar->value(), kScrollPageDown);
  });
  connect(QSDictionaryScrollBar, &QScrollBar::sliderReleased, this, [this] {
    if (!ours() || showing_ != 0) return;
    QSDictionary().ScrollBar.Position = QSDictionaryScrollBar->value();
    QSDictionaryScrollBarScroll(QSDictionaryScrollBar->value(), kScrollThumbPosition);
  });
  connect(QSLibraries, &QListWidget::currentRowChanged, this, [this](int row) {
    if (!ours() || showing_ != 0) return;
    QSLibrary().ModulesBox.ItemIndex = row;
    QSLibrariesClick();
  });
  connect(QSLibraryItems, &QTreeWidget::currentItemChanged, this, [this] {
    if (showing_ == 0) SyncTreeState();
  });
  connect(QSLibraryItems, &QTreeWidget::itemExpanded, this, [this] {
    if (showing_ == 0) SyncTreeState();
  });
  connect(QSLibraryItems, &QTreeWidget::itemCollapsed, this, [this] {
    if (showing_ == 0) SyncTreeState();
  });
  connect(QSLibraryItems, &QTreeWidget::itemDoubleClicked, this, [this] {
    if (!ours()) return;
    SyncTreeState();
    QSLibraryItemsDblClick();
  });
}

bool TQuickStudyPanel::ours() const { return MdiForm != nullptr && MdiForm->QuickStudy() == this; }

void TQuickStudyPanel::SetCaptions(const TQSCaptions& c) {
  setWindowTitle(PlainText(c.Panel));
  setAccessibleName(PlainText(c.Panel));
  QSDictionaryEntryLab->setText(PlainText(c.DictionaryEntryLab));
  QSDictionaryItemsLab->setText(PlainText(c.DictionaryItemsLab));
  QSDictionariesLab->setText(PlainText(c.DictionariesLab));
  QSLibraryItemsLab->setText(PlainText(c.LibraryItemsLab));
  QSLibrariesLab->setText(PlainText(c.LibrariesLab));
  QSCmdSearch->setText(PlainText(c.CmdSearch));
  QSCmdHelp->setText(PlainText(c.CmdHelp));
}

TQSRect TQuickStudyPanel::PanelBounds() const {
  const QRect g = geometry();
  return {g.x(), g.y(), g.width(), g.height()};
}

void TQuickStudyPanel::SetPanelBounds(const TQSRect& b) { setGeometry(ToQRect(b)); }

// The bevel is drawn inside the client area, as the controls' places assume.
int TQuickStudyPanel::PanelClientHeight() const { return height(); }

bool TQuickStudyPanel::PanelVisible() const { return !isHidden(); }

void TQuickStudyPanel::SetPanelVisible(bool on) {
  setVisible(on);
  if (on) raise();
}

void TQuickStudyPanel::ApplyLayout(const TQSLayout& l) {
  resize(std::max(l.PanelWidth, 0), height());
  QSDictionaryEntryLab->setGeometry(ToQRect(l.EntryLab));
  QSDictionaryEntry->setGeometry(ToQRect(l.Entry));
  QSCmdSearch->setGeometry(ToQRect(l.CmdSearch));
  QSCmdHelp->setGeometry(ToQRect(l.CmdHelp));
  QSDictionaryItemsLab->setGeometry(ToQRect(l.ItemsLab));
  QSDictionaryItems->setGeometry(ToQRect(l.Items));
  QSDictionaryScrollBar->setGeometry(ToQRect(l.ScrollBar));
  QSDictionariesLab->setGeometry(ToQRect(l.DictionariesLab));
  QSDictionaries->setGeometry(ToQRect(l.Dictionaries));
  QSLibraryItemsLab->setGeometry(ToQRect(l.LibraryItemsLab));
  QSLibraryItems->setGeometry(ToQRect(l.LibraryItems));
  QSLibrariesLab->setGeometry(ToQRect(l.LibrariesLab));
  QSLibraries->setGeometry(ToQRect(l.Libraries));
}

// The rows that fit whole, as a page down through a list of numbered lines would tell.
int TQuickStudyPanel::ItemsRowsPerPage() const {
  const int row = QSDictionaryItems->count() > 0 ? QSDictionaryItems->sizeHintForRow(0)
                                                  : QSDictionaryItems->fontMetrics().height() + 2;
  const int viewport = QSDictionaryItems->height() - 2 * QSDictionaryItems->frameWidth();
  return std::max(viewport / std::max(row, 1), 0);
}

std::string TQuickStudyPanel::EntryText() const { return ToCodePage(QSDictionaryEntry->currentText()); }

void TQuickStudyPanel::SetEntryText(const std::string& text) { QSDictionaryEntry->setEditText(FromCodePage(text)); }

void TQuickStudyPanel::LoadEntryHistory(int historyType) { KeyLoadComboBox(QSDictionaryEntry, historyType); }

void TQuickStudyPanel::FocusEntry() { QSDictionaryEntry->setFocus(); }

void TQuickStudyPanel::SetSearchEnabled(bool on) { QSCmdSearch->setEnabled(on); }

bool TQuickStudyPanel::SearchEnabled() const { return QSCmdSearch->isEnabled(); }

void TQuickStudyPanel::ShowDictionaryView(const TDictionary& view) {
  const TShowing showing(showing_);
  FillList(QSDictionaries, view.ModulesBox.Items, view.ModulesBox.ItemIndex);
  FillList(QSDictionaryItems, view.ItemsBox.Items, view.ItemsBox.ItemIndex);
  QSDictionaryScrollBar->setRange(0, std::max(view.ScrollBar.Max, 0));
  QSDictionaryScrollBar->setValue(view.ScrollBar.Position);
}

void TQuickStudyPanel::ShowLibraryView(const TLibraryView& view) {
  const TShowing showing(showing_);
  FillList(QSLibraries, view.ModulesBox.Items, view.ModulesBox.ItemIndex);
  QSLibraryItems->setRootIsDecorated(true);
  FillLibraryTree(*QSLibraryItems, view.ContentsTree);
}

void TQuickStudyPanel::SortModules(TLibraryModulesBox& box, int which) {
  QListWidget* list = which == 0 ? QSDictionaries : QSLibraries;
  const TShowing showing(showing_);
  FillList(list, box.Items, box.ItemIndex);
  SortListBox(list);
  box.Items.clear();
  for (int i = 0; i < list->count(); ++i) box.Items.push_back(ToCodePage(list->item(i)->text()));
  box.ItemIndex = list->currentRow();
}

void TQuickStudyPanel::SetItemsFont(const TEngineFont& font) {
  if (font.Name.empty()) return;
  QFont f = QSDictionaryItems->font();
  f.setFamily(FromCodePage(font.Name));
  QSDictionaryItems->setFont(f);
}

bool TQuickStudyPanel::ChildMinimized() const {
  const QWidget* host = parentWidget();
  const QMdiArea* area = host ? host->findChild<QMdiArea*>() : nullptr;
  if (area == nullptr) return false;
  const QList<QMdiSubWindow*> windows = area->subWindowList();
  return std::any_of(windows.begin(), windows.end(), [](const QMdiSubWindow* w) { return w->isMinimized(); });
}

int TQuickStudyPanel::NodeIndex(const QTreeWidgetItem* item) {
  return LibraryNodeIndex(item);
}

// The user's selection and expansion into the library record.
void TQuickStudyPanel::SyncTreeState() {
  if (!ours()) return;
  TLibraryTree& tree = QSLibrary().ContentsTree;
  tree.Selected = NodeIndex(QSLibraryItems->currentItem());
  for (QTreeWidgetItemIterator it(QSLibraryItems); *it; ++it) {
    const int i = NodeIndex(*it);
    if (i >= 0 && i < static_cast<int>(tree.Nodes.size())) tree.Nodes[static_cast<std::size_t>(i)].Expanded = (*it)->isExpanded();
  }
}

void TQuickStudyPanel::resizeEvent(QResizeEvent* event) {
  QFrame::resizeEvent(event);
  if (ours()) QSFormResize();
}

bool TQuickStudyPanel::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress && ours()) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (watched == QSDictionaryEntry->lineEdit() &&
        (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && QSDictionaryEntryKeyDown(kQSKeyEnter))
      return true;
    if (watched == QSDictionaryItems) {
      const int vk = VirtualKey(key->key());
      if (vk != 0 && QSDictionaryItemsKeyDown(vk)) return true;
    }
  }
  return QFrame::eventFilter(watched, event);
}
