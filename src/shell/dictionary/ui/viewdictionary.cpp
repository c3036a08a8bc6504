#include "shell/dictionary/ui/viewdictionary.h"

#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <QTreeWidget>
#include <QWheelEvent>

#include <algorithm>

#include "engine/catalogue/biblectl.h"
#include "engine/links/dictionary.h"
#include "engine/links/sysdict.h"
#include "engine/search/callsearch.h"
#include "engine/text/callayer.h"
#include "foundation/common.h"
#include "foundation/messages/help.h"
#include "foundation/system/jaws.h"
#include "foundation/messages/msgs.h"
#include "foundation/text/tools.h"
#include "shell/dictionary/ui/librarytree_ui.h"
#include "foundation/ui/formdefaults.h"
#include "foundation/ui/uitext.h"
#include "platform/qt/modalrunner.h"
#include "shell/documents/childwin.h"
#include "shell/mainwindow/mainstate.h"

namespace {

// The form's words are program text: the typed word is taken strictly in its code page.
constexpr int kProgramCodePage = 1252;


template <typename T>
T* Place(T* w, const char* name, int x, int y, int width, int height) {
  w->setObjectName(QString::fromLatin1(name));
  w->setGeometry(x, y, width, height);
  return w;
}

TStaticText* Label(QWidget* parent, const char* name, int x, int y, int width, int height) {
  auto* t = Place(new TStaticText(parent), name, x, y, width, height);
  t->setAlignment(Qt::AlignCenter);
  return t;
}

QPushButton* Button(QWidget* parent, const char* name, const char* text, int left) {
  auto* b = Place(new QPushButton(QString::fromLatin1(text), parent), name, left, 380, 75, 25);
  b->setAutoDefault(false);
  return b;
}

class TShowing {
 public:
  explicit TShowing(int& n) : n_(n) { ++n_; }
  ~TShowing() { --n_; }
  TShowing(const TShowing&) = delete;
  TShowing& operator=(const TShowing&) = delete;

 private:
  int& n_;
};

void FillList(QListWidget* list, const TStringList& lines, int selected) {
  list->clear();
  for (const std::string& line : lines) list->addItem(FromCodePage(line));
  list->setCurrentRow(selected >= 0 && selected < list->count() ? selected : -1);
  if (selected < 0) list->clearSelection();
}

// Qt's key as the virtual key code the view routines take; 0 for any other key.
int VirtualKey(int key) {
  switch (key) {
    case Qt::Key_PageUp:
      return kKeyPageUp;
    case Qt::Key_PageDown:
      return kKeyPageDown;
    case Qt::Key_Up:
      return kKeyUp;
    case Qt::Key_Down:
      return kKeyDown;
    default:
      return 0;
  }
}

QPointer<TViewDictionary> gForm;

}  // namespace

TViewDictionary::TViewDictionary(QWidget* parent) : QDialog(parent) {
  setObjectName("ViewDictionary");
  resize(600, 450);
  Panel = Place(new QFrame(this), "Panel", 0, 0, 600, 450);
  Panel->setFrameShape(QFrame::Panel);
  Panel->setFrameShadow(QFrame::Sunken);
  Panel->setLineWidth(3);
  DictionaryEntryLab = Label(Panel, "DictionaryEntryLab", 20, 10, 552, 20);
  DictionaryEntry = Place(new QComboBox(Panel), "DictionaryEntry", 20, 30, 552, 21);
  DictionaryEntry->setEditable(true);
  DictionaryEntry->setInsertPolicy(QComboBox::NoInsert);
  DictionaryEntryLab->setBuddy(DictionaryEntry);
  DictionaryItemsLab = Label(Panel, "DictionaryItemsLab", 20, 55, 552, 20);
  DictionaryItems = Place(new QListWidget(Panel), "DictionaryItems", 20, 75, 540, 195);
  DictionaryItems->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  DictionaryItems->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  DictionaryItemsLab->setBuddy(DictionaryItems);
  DictionariesLab = Label(Panel, "DictionariesLab", 20, 260, 552, 20);
  Dictionaries = Place(new QListWidget(Panel), "Dictionaries", 20, 280, 552, 90);
  DictionariesLab->setBuddy(Dictionaries);
  DictionaryScrollBar = Place(new QScrollBar(Qt::Vertical, Panel), "DictionaryScrollBar", 560, 75, 13, 140);
  DictionaryScrollBar->setPageStep(0);
  LibraryItemsLab = Label(Panel, "LibraryItemsLab", 20, 10, 552, 20);
  LibraryItemsLab->hide();
  LibraryItems = Place(new QTreeWidget(Panel), "LibraryItems", 20, 30, 552, 230);
  LibraryItems->setHeaderHidden(true);
  LibraryItems->setIndentation(19);
  LibraryItems->hide();
  LibraryItemsLab->setBuddy(LibraryItems);
  CmdEdit = Button(Panel, "CmdEdit", "Edit", 20);
  CmdOK = Button(Panel, "CmdOK", "OK", 317);
  CmdOK->setDefault(true);
  CmdExit = Button(Panel, "CmdExit", "Exit", 407);
  CmdHelp = Button(Panel, "CmdHelp", "Help", 497);

  // The captions of section 262, in the section's order.
  std::string line;
  GetMessage(kViewDictionaryMessages, LibraryCaption);
  GetMessage(0, line);
  LibraryItemsLab->setText(FromCodePage(line));
  GetMessage(0, LibrariesCaption);
  GetMessage(0, DictionaryCaption);
  GetMessage(0, line);
  DictionaryEntryLab->setText(FromCodePage(line));
  GetMessage(0, line);
  DictionaryItemsLab->setText(FromCodePage(line));
  GetMessage(0, DictionariesCaption);
  DictionariesLab->setText(FromCodePage(DictionariesCaption));
  GetMessage(0, line);
  if (!line.empty()) CmdEdit->setText(FromCodePage(line));
  const bool reader = JawsScreenReaderExists();
  CmdEdit->setVisible(!reader);
  CmdEdit->setEnabled(!reader);
  CmdEdit->setFocusPolicy(reader ? Qt::NoFocus : Qt::StrongFocus);

  connect(DictionaryEntry, &QComboBox::editTextChanged, this, [this] {
    if (!showing_) DictionaryEntryChange();
  });
  connect(DictionaryItems, &QListWidget::currentRowChanged, this, [this](int row) {
    if (!showing_) Dictionary.ItemsBox.ItemIndex = row;
  });
  connect(DictionaryItems, &QListWidget::itemDoubleClicked, this, [this] { CmdOKClick(); });
  connect(Dictionaries, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
    Modules().ItemIndex = Dictionaries->row(item);
    DictionariesClick(true);
  });
  connect(LibraryItems, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
    if (!showing_ && item) Library.ContentsTree.Selected = LibraryNodeIndex(item);
  });
  connect(LibraryItems, &QTreeWidget::itemDoubleClicked, this, [this] { CmdOKClick(); });
  connect(DictionaryScrollBar, &QScrollBar::actionTriggered, this, [this](int action) {
    if (showing_) return;
    int code = -1;
    if (action == QAbstractSlider::SliderPageStepAdd) code = kScrollPageDown;
    if (action == QAbstractSlider::SliderPageStepSub) code = kScrollPageUp;
    if (code < 0) return;
    DictCtlRoutines().DictionaryScrollBarScrollRtn(NoteType, NotePtr, Dictionary, DictionaryScrollBar->value(), code);
    ShowView();
    // The slider lands where the key put the selection; the change it guarded against was
    // absorbed by that.
    {
      const TShowing showing(showing_);
      DictionaryScrollBar->setSliderPosition(Dictionary.ScrollBar.Position);
    }
    Dictionary.SkipScrollChange = false;
  });
  connect(DictionaryScrollBar, &QScrollBar::sliderReleased, this, [this] {
    DictCtlRoutines().DictionaryScrollBarScrollRtn(NoteType, NotePtr, Dictionary, DictionaryScrollBar->value(),
                                                   kScrollThumbPosition);
    ShowView();
  });
  connect(DictionaryScrollBar, &QScrollBar::valueChanged, this, [this](int value) {
    if (showing_ || DictionaryScrollBar->isSliderDown()) return;
    Dictionary.ScrollBar.Position = value;
    DictCtlRoutines().DictionaryScrollBarChangeRtn(NoteType, NotePtr, Dictionary);
    ShowView();
  });
  connect(CmdOK, &QPushButton::clicked, this, [this] { CmdOKClick(); });
  connect(CmdExit, &QPushButton::clicked, this, [this] { CmdExitClick(); });
  connect(CmdEdit, &QPushButton::clicked, this, [this] { CmdEditClick(); });
  connect(CmdHelp, &QPushButton::clicked, this, [this] { CmdHelpClick(); });
  DictionaryItems->installEventFilter(this);
  DictionaryItems->viewport()->installEventFilter(this);
}

TViewDictionary::~TViewDictionary() {
  Dictionary.DisplayList.Clear();
  Dictionary.ItemList = nullptr;
}

void TViewDictionary::FormInit(TNoteType noteType, TNotePtr notePtr, TInt currentItem, TInt windowTop,
                               TInt selectedNode, bool libraryMode, TInt noteNumber) {
  BuildSystemDictionaryAndLibrary();
  if (!Shown) HistoryIndex = -1;
  NoteType = noteType;
  NotePtr = notePtr;
  Dictionary.CurrentItem = currentItem;
  Dictionary.WindowTop = windowTop;
  Library.SelectedNode = selectedNode;
  LibraryMode = libraryMode;
  NoteNmbr = noteNumber;
  setWindowTitle(QString());
  FormStack();
}

void TViewDictionary::FormStack() {
  if (HistoryIndex >= 0 && HistoryIndex < static_cast<int>(History.size())) {
    const TDictionaryHistoryEntry& e = History[static_cast<std::size_t>(HistoryIndex)];
    if (e.NoteType == NoteType && e.NotePtr == NotePtr && e.NoteNmbr == NoteNmbr) return;
  }
  ++HistoryIndex;
  FormStackRefresh();
}

void TViewDictionary::FormStackRefresh() {
  if (HistoryIndex < 0) HistoryIndex = 0;
  History.resize(static_cast<std::size_t>(HistoryIndex) + 1);
  TDictionaryHistoryEntry& e = History[static_cast<std::size_t>(HistoryIndex)];
  e.NoteType = NoteType;
  e.NotePtr = NotePtr;
  e.NoteNmbr = NoteNmbr;
  e.LibraryMode = LibraryMode;
  e.CurrentItem = Dictionary.CurrentItem;
  e.WindowTop = Dictionary.WindowTop;
  e.SelectedNode = Library.SelectedNode;
}

bool TViewDictionary::FormUnStack(bool keep) {
  if (!keep) --HistoryIndex;
  if (HistoryIndex < 0 || HistoryIndex >= static_cast<int>(History.size())) {
    HistoryIndex = -1;
    if (MdiForm) MdiForm->f.PendingDictionaryBlock.NoteType = 12;
    return false;
  }
  const TDictionaryHistoryEntry& e = History[static_cast<std::size_t>(HistoryIndex)];
  NoteType = e.NoteType == 12 ? 2 : e.NoteType;
  NotePtr = e.NotePtr;
  NoteNmbr = e.NoteNmbr;
  Dictionary.CurrentItem = e.CurrentItem;
  Dictionary.WindowTop = e.WindowTop;
  LibraryMode = e.LibraryMode;
  Library.SelectedNode = e.SelectedNode;
  if (MdiForm) {
    TMdiFormFields::TPendingDictionary& p = MdiForm->f.PendingDictionaryBlock;
    p.NoteType = e.NoteType;
    p.NotePtr = e.NotePtr;
    p.Entry = e.NoteNmbr;
    p.Index = e.CurrentItem;
    p.Line = e.WindowTop;
    p.Library = e.LibraryMode ? 1 : 0;
    p.Extra = e.SelectedNode;
  }
  TEngineFont font;
  SetFontForControl(NoteType, NotePtr, font);
  if (!font.Name.empty()) {
    QFont f = (LibraryMode ? static_cast<QWidget*>(LibraryItems) : DictionaryItems)->font();
    f.setFamily(FromCodePage(font.Name));
    (LibraryMode ? static_cast<QWidget*>(LibraryItems) : DictionaryItems)->setFont(f);
  }
  if (!keep) History.resize(static_cast<std::size_t>(HistoryIndex) + 1);
  return true;
}

void TViewDictionary::FormSetType(bool libraryMode) {
  setWindowTitle(FromCodePage(libraryMode ? LibraryCaption : DictionaryCaption));
  DictionariesLab->setText(FromCodePage(libraryMode ? LibrariesCaption : DictionariesCaption));
  for (QWidget* w : std::initializer_list<QWidget*>{DictionaryEntryLab, DictionaryEntry, DictionaryItemsLab,
                                                     DictionaryItems, DictionaryScrollBar})
    w->setVisible(!libraryMode);
  LibraryItemsLab->setVisible(libraryMode);
  LibraryItems->setVisible(libraryMode);
}

void TViewDictionary::MeasureWindowSize() {
  const int rowHeight = std::max(DictionaryItems->fontMetrics().height(), 1);
  // The box's own height: the viewport is laid out only once the window shows.
  const int rows = std::max(DictionaryItems->contentsRect().height() / rowHeight - 1, 1);
  Dictionary.WindowSize = DictCtlRoutines().SetDictionaryWindowSize(rows, Dictionary);
}

void TViewDictionary::FormShow() {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  closing_ = false;
  CmdOK->setEnabled(false);
  const bool power = MdiForm && MdiForm->f.PowerUser && !JawsScreenReaderExists();
  CmdEdit->setEnabled(power);
  CmdEdit->setVisible(power);
  FormSetType(LibraryMode);
  Modules().Items.clear();
  Modules().ItemIndex = -1;
  if (LibraryMode) {
    Dictionary.DictionaryKey.clear();
    if (ShowLibrary(NoteType, NotePtr, NoteNmbr, Library)) {
      FormStackRefresh();
      CmdOK->setEnabled(true);
    }
    SetFormDefaults(*this);
    TEngineFont font;
    SetFontForControl(NoteType, NotePtr, font);
    Library.ContentsTree.FontName = font.Name;
    MeasureWindowSize();
  } else {
    TNoteType type = HistoryIndex >= 0 && HistoryIndex < static_cast<int>(History.size())
                         ? History[static_cast<std::size_t>(HistoryIndex)].NoteType
                         : NoteType;
    DictCtlRoutines().ShowDictionary(type, NotePtr, Dictionary);
    NoteType = type;
    TLibraryModulesBox& box = Dictionary.ModulesBox;
    box.ItemIndex = SortStrings(box.Items, box.ItemIndex);
    SetFormDefaults(*this);
    MeasureWindowSize();
    if (box.ItemIndex >= 0) DictionariesClick(false);
    const TShowing showing(showing_);
    DictionaryEntry->clear();
    for (const std::string& s : LoadDictionaryKeyboard()) DictionaryEntry->addItem(FromCodePage(s));
    DictionaryEntry->setEditText(FromCodePage(Dictionary.EntryText));
  }
  if (!Modules().Items.empty()) {
    FormAdjustDisplay();
    if (!LibraryMode && Modules().ItemIndex >= 0) {
      Dictionary.DictionaryKey.clear();
      DictionariesClick(false);
    }
  } else {
    // Nothing to show: the user is told which kind of module is missing.
    QApplication::restoreOverrideCursor();
    ErrModuleNotInstalled(LibraryMode ? mkLibraryIndex : mkDictionary);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    CloseForm();
  }
  Dictionary.ScrollBusy = false;
  Dictionary.SkipScrollChange = false;
  Shown = true;
  ShowView();
  QApplication::restoreOverrideCursor();
}

void TViewDictionary::FormAdjustDisplay() {
  if (ItemsHeight == 0) {
    ItemsHeight = DictionaryItems->height();
    TreeHeight = LibraryItems->height();
  }
  if (Modules().Items.size() == 1) {
    Dictionaries->setEnabled(false);
    Dictionaries->hide();
    DictionariesLab->setEnabled(false);
    DictionariesLab->hide();
    const int bottom = Dictionaries->geometry().bottom() + 1;
    DictionaryItems->resize(DictionaryItems->width(), bottom - DictionaryItems->y());
    LibraryItems->resize(LibraryItems->width(), bottom - LibraryItems->y());
    DictionaryScrollBar->resize(DictionaryScrollBar->width(), DictionaryItems->height());
    setWindowTitle(FromCodePage(Modules().Items.front()));
  } else {
    DictionaryItems->resize(DictionaryItems->width(), ItemsHeight);
    LibraryItems->resize(LibraryItems->width(), TreeHeight);
    DictionaryScrollBar->resize(DictionaryScrollBar->width(), ItemsHeight);
    setWindowTitle(FromCodePage(LibraryMode ? LibraryCaption : DictionaryCaption));
    Dictionaries->setEnabled(true);
    Dictionaries->show();
    DictionariesLab->setEnabled(true);
    DictionariesLab->show();
  }
  MeasureWindowSize();
}

void TViewDictionary::DictionariesClick(bool userClick) {
  std::string abbreviation;
  TNoteType type = 12;
  TNotePtr ptr = -1;
  TInt index = -1;
  if (!SelectedBoxModule(Modules(), abbreviation, type, ptr, index)) return;
  if (NoteNmbr == -1 || userClick) NoteNmbr = index;
  if (userClick && HistoryIndex >= 0 && HistoryIndex < static_cast<int>(History.size())) {
    TDictionaryHistoryEntry& e = History[static_cast<std::size_t>(HistoryIndex)];
    if (e.NoteType != 12) e.NoteType = type;
    e.NotePtr = ptr;
    e.NoteNmbr = NoteNmbr;
    e.WindowTop = Dictionary.WindowTop;
    e.CurrentItem = Dictionary.ItemsBox.ItemIndex + Dictionary.WindowTop;
  }
  Dictionary.DictionaryKey = BuildKey(abbreviation, NoteNmbr);
  bool ok = false;
  if (LibraryMode) {
    NoteType = type;
    NotePtr = ptr;
    ok = ShowLibraryForModule(NoteType, NotePtr, NoteNmbr, Library);
    if (ok) FormStackRefresh();
  } else {
    // The module's own tables and fonts serve the word list shown.
    NotePtr = ptr;
    Dictionary.EntryText = ToCodePage(DictionaryEntry->currentText());
    ok = DictCtlRoutines().ShowDictionaryForModule(type, ptr, abbreviation, Dictionary, NoteNmbr) >= 0;
  }
  CmdOK->setEnabled(ok);
  ShowView();
}

void TViewDictionary::CmdOKClick() {
  if (!LibraryMode) {
    // A word the engine looks up: a character it cannot hold is said, never looked up as "?".
    std::string module;
    if (gBibleCtl) {
      module = gBibleCtl->Name(NoteType, NotePtr);
      gBibleCtl->EndAccess();
    }
    std::string typed;
    if (!TypedBoxText(DictionaryEntry->currentText().toStdString(), kProgramCodePage, module, typed)) {
      DictionaryEntry->setFocus();
      return;
    }
    if (Dictionary.ItemsBox.ItemIndex < 0) return;
    Dictionary.CurrentItem = Dictionary.ItemsBox.ItemIndex + Dictionary.WindowTop;
    if (HistoryIndex >= 0 && HistoryIndex < static_cast<int>(History.size())) {
      History[static_cast<std::size_t>(HistoryIndex)].CurrentItem = Dictionary.CurrentItem;
      History[static_cast<std::size_t>(HistoryIndex)].WindowTop = Dictionary.WindowTop;
    }
    Dictionary.EntryText = typed;
    DictCtlRoutines().DictionaryExecForm(NoteType, NotePtr, NoteNmbr, Dictionary, this);
    if (!closing_) ShowView();
    return;
  }
  if (LibraryExec(NoteType, NotePtr, NoteNmbr, Library)) {
    FormStackRefresh();
    CloseForm();
  } else {
    ShowView();
  }
}

void TViewDictionary::CmdExitClick() {
  if (FormUnStack(false))
    FormShow();
  else
    CloseForm();
}

void TViewDictionary::CmdEditClick() {
  if (gBibleCtl == nullptr || Dictionary.ModulesBox.ItemIndex < 0) return;
  const std::string abbreviation =
      Tools::Token(Dictionary.ModulesBox.Items[static_cast<std::size_t>(Dictionary.ModulesBox.ItemIndex)], 1);
  if (!gBibleCtl->FindModule(abbreviation)) {
    gBibleCtl->EndAccess();
    return;
  }
  const TNoteType type = gBibleCtl->GetModuleNoteType();
  const TNotePtr ptr = gBibleCtl->GetModuleNotePtr();
  gBibleCtl->EndAccess();
  UnLoadDictionary(abbreviation, NoteNmbr);
  Dictionary.DictionaryKey.clear();
  // The word list is gone: the view lets go of it until the list is chosen again.
  ::DictionaryItems(Dictionary);
  Dictionary.ItemList = nullptr;
  Dictionary.DisplayList.Clear();
  Dictionary.ItemsBox.Items.clear();
  Dictionary.ItemsBox.ItemIndex = -1;
  Dictionary.ScrollBar = {};
  CmdOK->setEnabled(false);
  ShowView();
  ChildWindows().TB_Edit(0, type, ptr, NoteNmbr, "", 1);
}

void TViewDictionary::CmdHelpClick() {
  if (LibraryMode) {
    TB_Help(54, "");
    return;
  }
  const bool maps = MdiForm && NotePtr == MdiForm->f.MapsNotePtr && NoteNmbr == MdiForm->f.MapsImageNumber;
  TB_Help(maps ? 138 : 137, "");
}

void TViewDictionary::DictionaryEntryChange() {
  // While a character the code page lacks stands in the box nothing matches it: no "?" is
  // looked up, and OK says why.
  std::string typed, why;
  if (!TypedTextToCodePage(DictionaryEntry->currentText().toStdString(), kProgramCodePage, typed, why)) {
    CmdOK->setEnabled(true);
    return;
  }
  Dictionary.EntryText = typed;
  const int found = DictCtlRoutines().DictionaryEntryChangeRtn(NoteType, NotePtr, Dictionary.EntryText, Dictionary);
  CmdOK->setEnabled(found != -1);
  ShowView();
}

void TViewDictionary::SetOKEnabled(bool on) { CmdOK->setEnabled(on); }

// A hidden modal window would end its own loop; the media window opens over it instead.
void TViewDictionary::HideForm() {}
void TViewDictionary::ShowFormAgain() {}

void TViewDictionary::CloseForm() {
  closing_ = true;
  if (isVisible()) done(QDialog::Accepted);
}

void TViewDictionary::ShowView() {
  const TShowing showing(showing_);
  const TLibraryModulesBox& box = Modules();
  FillList(Dictionaries, box.Items, box.ItemIndex);
  if (LibraryMode) {
    ShowTree();
    return;
  }
  FillList(DictionaryItems, Dictionary.ItemsBox.Items, Dictionary.ItemsBox.ItemIndex);
  if (!Dictionary.FontName.empty()) {
    QFont font = DictionaryItems->font();
    font.setFamily(FromCodePage(Dictionary.FontName));
    DictionaryItems->setFont(font);
  }
  DictionaryScrollBar->setRange(0, std::max(Dictionary.ScrollBar.Max, 0));
  DictionaryScrollBar->setValue(Dictionary.ScrollBar.Position);
  if (ToCodePage(DictionaryEntry->currentText()) != Dictionary.EntryText)
    DictionaryEntry->setEditText(FromCodePage(Dictionary.EntryText));
}

void TViewDictionary::ShowTree() { FillLibraryTree(*LibraryItems, Library.ContentsTree); }

bool TViewDictionary::eventFilter(QObject* watched, QEvent* event) {
  if (watched == DictionaryItems && event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
      CmdOKClick();
      return true;
    }
    if (const int vk = VirtualKey(key->key())) {
      if (DictCtlRoutines().DictionaryItemsKeyDownRtn(NoteType, NotePtr, vk, Dictionary)) {
        ShowView();
        return true;
      }
    }
    if (Dictionary.ItemsBox.ItemIndex < 0 && DictionaryItems->count() > 0) {
      Dictionary.ItemsBox.ItemIndex = 0;
      ShowView();
    }
    return false;
  }
  if (watched == DictionaryItems && event->type() == QEvent::FocusIn) {
    if (Dictionary.ItemsBox.ItemIndex < 0 && DictionaryItems->count() > 0) {
      Dictionary.ItemsBox.ItemIndex = 0;
      ShowView();
    }
    return false;
  }
  if (watched == DictionaryItems->viewport() && event->type() == QEvent::Wheel) {
    wheelEvent(static_cast<QWheelEvent*>(event));
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

void TViewDictionary::wheelEvent(QWheelEvent* event) {
  if (LibraryMode) {
    QDialog::wheelEvent(event);
    return;
  }
  const int delta = event->angleDelta().y();
  if (delta != 0 && DictCtlRoutines().DictionaryMouseWheel(NoteType, NotePtr, Dictionary, delta)) ShowView();
  event->accept();
}

void TViewDictionary::keyPressEvent(QKeyEvent* event) {
  int key = event->key();
  if (VBFormKeyDown(CmdOK, CmdExit, CmdHelp, event->modifiers(), key)) return;
  // Esc is Exit, which steps back, never a plain reject.
  if (event->key() == Qt::Key_Escape) return;
  QDialog::keyPressEvent(event);
}

TViewDictionary* ViewDictionaryForm() { return gForm.data(); }

TViewDictionary& CreateViewDictionaryForm(QWidget* parent) {
  if (!gForm) gForm = new TViewDictionary(parent);
  return *gForm;
}

void ShowViewDictionary(TViewDictionary& form) {
  QPointer<TViewDictionary> guard(&form);
  form.FormShow();
  if (!guard || form.Closing()) return;
  plat::modalRunner()->Run(form);
}

void CloseViewDictionaryForm() {
  if (!gForm) return;
  TViewDictionary* form = gForm.data();
  gForm = nullptr;
  form->close();
  form->deleteLater();
}

bool IsDictionaryActive() { return gForm && !gForm->LibraryMode; }
