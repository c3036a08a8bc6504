#include "study/search/ui/search_ui.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>

#include <limits>

#include "engine/catalogue/biblectl.h"
#include "engine/data/mds.h"
#include "engine/search/callsearch.h"
#include "engine/text/callayer.h"
#include "engine/text/engstrings.h"
#include "foundation/config/configur.h"
#include "foundation/messages/help.h"
#include "foundation/messages/msgs.h"
#include "foundation/system/shellrtns.h"
#include "foundation/ui/formdefaults.h"
#include "foundation/ui/sortlistbox.h"
#include "foundation/ui/uitext.h"
#include "foundation/vrntypes.h"
#include "study/search/searchengine.h"
#include "study/search/searchhooks.h"
#include "study/links/shellhooks.h"
#include "study/search/srch.h"
#include "study/passages/ui/setranges_ui.h"
#include "study/search/ui/wordwheel_ui.h"
#include "foundation/text/vb.h"

namespace Srch {

namespace {

constexpr int kWordHelpTopic = 147, kPhraseHelpTopic = 78;
constexpr int kMsgInvalidCharacter = 80;  // a typed character the module cannot hold

QComboBox* Combo(QWidget* parent, const char* name, QRect where) {
  auto* c = Placed<QComboBox>(parent, name, where);
  c->setEditable(true);
  c->setInsertPolicy(QComboBox::NoInsert);
  return c;
}

// The hourglass for the length of one search; every way out restores the cursor.
class TBusyCursor {
 public:
  TBusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~TBusyCursor() { QApplication::restoreOverrideCursor(); }
  TBusyCursor(const TBusyCursor&) = delete;
  TBusyCursor& operator=(const TBusyCursor&) = delete;
};

}  // namespace

TSearch::TSearch(QWidget* parent) : QDialog(parent) {
  setObjectName("Search");
  resize(560, 420);
  DLPrompt = Placed<TStaticText>(this, "DLPrompt", {12, 10, 380, 18});
  DLText = Combo(this, "DLText", {12, 30, 380, 24});
  DLPrompt->setBuddy(DLText);
  WordSearch = new QRadioButton(this);
  WordSearch->setObjectName("WordSearch");
  WordSearch->setGeometry(12, 62, 180, 22);
  PhraseSearch = new QRadioButton(this);
  PhraseSearch->setObjectName("PhraseSearch");
  PhraseSearch->setGeometry(200, 62, 190, 22);
  DLSearchRangeLab = Placed<TStaticText>(this, "DLSearchRangeLab", {12, 92, 380, 18});
  DLSearchRange = Combo(this, "DLSearchRange", {12, 112, 290, 24});
  DLSearchRangeLab->setBuddy(DLSearchRange);
  CmdSetRange = Placed<QPushButton>(this, "CmdSetRange", {308, 112, 84, 24});
  DLSearchDataBaseLab = Placed<TStaticText>(this, "DLSearchDataBaseLab", {12, 144, 380, 18});
  DLSearchdataBase = new TCheckListBox(this);
  DLSearchdataBase->setObjectName("DLSearchdataBase");
  DLSearchdataBase->setGeometry(12, 164, 380, 170);
  DLSearchDataBaseLab->setBuddy(DLSearchdataBase);
  SchWindow = Placed<QCheckBox>(this, "SchWindow", {12, 342, 260, 22});
  MultiDataBaseSearch = Placed<QCheckBox>(this, "MultiDataBaseSearch", {12, 366, 260, 22});
  SearchUserVerseList = Placed<QCheckBox>(this, "SearchUserVerseList", {12, 390, 260, 22});
  ShowBiblesOnly = Placed<QCheckBox>(this, "ShowBiblesOnly", {280, 342, 270, 22});
  ShowAlternateVersions = Placed<QCheckBox>(this, "ShowAlternateVersions", {280, 366, 270, 22});
  CmdOK = Placed<QPushButton>(this, "CmdOK", {404, 30, 140, 25});
  CmdOK->setText("OK");
  CmdOK->setDefault(true);
  CmdExit = Placed<QPushButton>(this, "CmdExit", {404, 62, 140, 25});
  CmdExit->setText("Exit");
  CmdHelp = Placed<QPushButton>(this, "CmdHelp", {404, 94, 140, 25});
  CmdHelp->setText("Help");
  CmdSelect = Placed<QPushButton>(this, "CmdSelect", {404, 164, 140, 25});
  CmdSelectAll = Placed<QPushButton>(this, "CmdSelectAll", {404, 196, 140, 25});
  CmdClear = Placed<QPushButton>(this, "CmdClear", {404, 228, 140, 25});

  connect(CmdOK, &QPushButton::clicked, this, [this] { CmdOKClick(); });
  connect(CmdExit, &QPushButton::clicked, this, [this] { reject(); });
  connect(CmdHelp, &QPushButton::clicked, this,
          [this] { TB_Help(WordSearch->isChecked() ? kWordHelpTopic : kPhraseHelpTopic, ""); });
  connect(CmdSetRange, &QPushButton::clicked, this, [this] { CmdSetRangeClick(); });
  connect(WordSearch, &QRadioButton::clicked, this, [this] { ModeClick(); });
  connect(PhraseSearch, &QRadioButton::clicked, this, [this] { ModeClick(); });
  connect(DLText, &QComboBox::editTextChanged, this, [this] { DLTextChange(); });
  connect(DLSearchdataBase, &QListWidget::itemClicked, this,
          [this](QListWidgetItem* item) { ToggleItem(DLSearchdataBase->row(item)); });
  connect(MultiDataBaseSearch, &QCheckBox::clicked, this, [this] {
    EnableSearchRange();
    CmdOK->setEnabled(false);
    int first = -1;
    for (int i = 0; i < DLSearchdataBase->count(); ++i) {
      if (first < 0 && DLSearchdataBase->Checked(i)) first = i;
      DLSearchdataBase->SetChecked(i, false);
    }
    if (first >= 0) DLSearchdataBase->SetChecked(first, true);
  });
  connect(CmdSelectAll, &QPushButton::clicked, this, [this] {
    MultiDataBaseSearch->setChecked(true);
    for (int i = 0; i < DLSearchdataBase->count(); ++i) DLSearchdataBase->SetChecked(i, true);
    CmdOK->setEnabled(!VBTrim(ToCodePage(DLText->currentText())).empty());
    EnableSearchRange();
  });
  connect(CmdClear, &QPushButton::clicked, this, [this] {
    for (int i = 0; i < DLSearchdataBase->count(); ++i) DLSearchdataBase->SetChecked(i, false);
    EnableOK();
    EnableSearchRange();
  });
  connect(CmdSelect, &QPushButton::clicked, this, [this] {
    DoCheckList(*DLSearchdataBase, 239, MultiDataBaseSearch->isChecked() ? 0 : 1);
    for (int i = 0; i < DLSearchdataBase->count(); ++i)
      if (DLSearchdataBase->Checked(i)) {
        SelectModule(i);
        break;
      }
    EnableOK();
    EnableSearchRange();
  });
  connect(ShowBiblesOnly, &QCheckBox::clicked, this, [this](bool on) {
    searchShell().Settings().SearchBiblesOnly = on;
    DLSearchdataBase->clear();
    SelectModuleInit();
    EnableSearchRange();
  });
  DLText->installEventFilter(this);
  DLText->lineEdit()->installEventFilter(this);
  DLSearchdataBase->installEventFilter(this);
  DLSearchRange->installEventFilter(this);
  DLSearchRange->lineEdit()->installEventFilter(this);
}

void TSearch::FormInit(bool wordSearch) {
  WordSearchMode = wordSearch;
  FormShow();
}

std::string TSearch::GetSearchText() {
  TSearchShell& shell = searchShell();
  const TSearchBoxFacts child = shell.ActiveChildBox();
  std::string text = PickUpText(child, [&](char c) { return IsTokenCharacter(child.noteType, child.notePtr, c); });
  if (!text.empty()) {
    if (child.kind > 3) {
      SearchNotePtr = gMainVersion;
    } else {
      SearchNoteType = ResultNoteType = child.noteType;
      SearchNotePtr = ResultNotePtr = child.notePtr;
    }
    return text;
  }
  const TSearchBoxFacts editor = shell.EditorBox();
  text = PickUpText(editor, [&](char c) { return IsTokenCharacter(editor.noteType, editor.notePtr, c); });
  if (!text.empty()) {
    if (editor.noteType < 3 || editor.noteType == 4) {
      SearchNoteType = ResultNoteType = editor.noteType;
      SearchNotePtr = ResultNotePtr = editor.notePtr;
    }
    return text;
  }
  return VBTrim(shell.QuickStudyText());
}

void TSearch::LoadHistory(QComboBox* box, int type) {
  const QString text = box->currentText();
  box->blockSignals(true);
  box->clear();
  for (const std::string& entry : searchShell().History(type)) box->addItem(PlainText(entry));
  box->setEditText(text);
  box->blockSignals(false);
}

void TSearch::FormShow() {
  TSearchShell& shell = searchShell();
  shell.BeginDialog();
  TSearchSettings& s = shell.Settings();
  ResultNotePtr = -1;
  ResultNoteType = 12;
  DLText->clearEditText();
  SearchNoteType = 5;
  SearchNotePtr = gMainVersion;
  const std::string picked = GetSearchText();

  DLSearchRange->setEditText(PlainText(s.DefaultRange));
  SetSearchVersion(SearchNoteType, SearchNotePtr);
  std::string line;
  GetMessage(226, PhraseCaption);
  auto next = [&line] {
    GetMessage(0, line);
    return PlainText(line);
  };
  DLPrompt->setText(next());
  WordSearch->setText(next());
  PhraseSearch->setText(next());
  SchWindow->setText(next());
  DLSearchRangeLab->setText(next());
  DLSearchDataBaseLab->setText(next());
  CmdSetRange->setText(next());
  GetMessage(0, WordCaption);
  MultiDataBaseSearch->setText(next());
  CmdSelect->setText(next());
  SearchUserVerseList->setText(next());
  CmdSelectAll->setText(next());
  CmdClear->setText(next());
  ShowBiblesOnly->setText(next());
  ShowAlternateVersions->setText(next());
  CheckExcessMessageLines();
  SchWindow->setChecked(s.NewWindowFlg);
  SearchUserVerseList->setChecked(s.SearchUserList);
  ShowBiblesOnly->setChecked(s.SearchBiblesOnly);
  ShowAlternateVersions->setChecked(s.ShowAlternateVersions && !gAltVersions.empty());
  LoadHistory(DLText, kSearchHistory);

  DLSearchdataBase->clear();
  WordSearch->setChecked(WordSearchMode);
  PhraseSearch->setChecked(!WordSearchMode);
  ModeClick();
  UpdateSearchRange();
  SelectModuleInit();

  if (!s.SearchModules.empty()) {
    if (s.SearchModules.size() > 1) MultiDataBaseSearch->setChecked(true);
    for (int i = 0; i < DLSearchdataBase->count(); ++i) DLSearchdataBase->SetChecked(i, false);
    for (int i = 0; i < DLSearchdataBase->count(); ++i)
      for (const std::string& abr : s.SearchModules)
        if (CompareModuleAbr(ItemAbr(i), abr) == 0) DLSearchdataBase->SetChecked(i, true);
  }

  DLText->setFocus();
  SetFormDefaults(*this);
  SetSearchVersion(SearchNoteType, SearchNotePtr);
  UpdateSearchRange();
  const Qt::FocusPolicy policy = gConfigScreenReader ? Qt::NoFocus : Qt::StrongFocus;
  DLSearchdataBase->setFocusPolicy(policy);
  DLSearchDataBaseLab->setFocusPolicy(Qt::NoFocus);

  if (FitsSearchBox(picked)) DLText->setEditText(PlainText(picked));
  DLText->lineEdit()->selectAll();
  EnableSearchRange();
  EnableOK();
}

std::string TSearch::ItemAbr(int row) const {
  const QListWidgetItem* item = DLSearchdataBase->item(row);
  if (item == nullptr) return {};
  const std::string text = ToCodePage(item->text());
  const std::size_t blank = text.find(' ');
  return blank == std::string::npos ? text : text.substr(0, blank);
}

void TSearch::SelectModuleInit() {
  TSearchSettings& s = searchShell().Settings();
  DropInactiveModules(s.SearchModules, [](const std::string& abr) {
    const bool found = gBibleCtl != nullptr && gBibleCtl->FindActiveModule(abr);
    if (gBibleCtl) gBibleCtl->EndAccess();
    return found;
  });
  const TModuleList list =
      BuildModuleList(CatalogueModules(), s.SearchBiblesOnly, gMainVersion, ResultNoteType, ResultNotePtr);
  for (const TModuleEntry& m : list.items) DLSearchdataBase->AddItem(PlainText(m.title), false);  // "abbreviation - title"
  if (list.current >= 0) {
    DLSearchdataBase->SetChecked(list.current, true);
    DLSearchdataBase->setCurrentRow(list.current);
    DLSearchdataBase->scrollToItem(DLSearchdataBase->item(list.current), QAbstractItemView::PositionAtTop);
  }
  const int current = SortCheckListBox(DLSearchdataBase);
  if (current >= 0) SelectModule(current);
}

void TSearch::SelectModule(int index) {
  ModuleAbr = ItemAbr(index);
  if (ModuleAbr.empty() || gBibleCtl == nullptr || !gBibleCtl->FindActiveModule(ModuleAbr)) {
    if (gBibleCtl) gBibleCtl->EndAccess();
    return;
  }
  SearchNoteType = gBibleCtl->GetModuleNoteType();
  SearchNotePtr = gBibleCtl->GetModuleNotePtr();
  gBibleCtl->EndAccess();
  if (SearchNoteType == 4 || SearchNoteType == 5) {
    CmdSetRange->setEnabled(true);
    DLSearchRange->setEnabled(true);
    DLSearchRangeLab->setEnabled(true);
    SetSearchVersion(SearchNoteType, SearchNotePtr);
    UpdateSearchRange();
    searchShell().StatusUpDt();
    if (SearchNoteType == 4) SetMdsPtr(SearchNoteType, SearchNotePtr, gDisplayOptions, -23);
  } else {
    CmdSetRange->setEnabled(false);
    DLSearchRange->setEnabled(false);
    DLSearchRangeLab->setEnabled(false);
    SetSearchVersion(5, gMainVersion);
  }
}

// The box takes the font with the colours of colour kind 1, and grows to a taller font.
static void SetComboBoxFont(QComboBox& box, const std::string& name, int size, bool bold) {
  QFont qf = box.font();
  if (!name.empty()) qf.setFamily(QString::fromStdString(name));
  if (size > 0) qf.setPointSize(size);
  qf.setBold(bold);
  box.setFont(qf);
  QPalette p = box.palette();
  p.setColor(QPalette::Base, WindowsColour(gOpt.BackgroundColour[1]));
  p.setColor(QPalette::Text, WindowsColour(gOpt.TextColour[1]));
  box.setPalette(p);
  if (box.lineEdit()) box.lineEdit()->setPalette(p);
  const int height = QFontMetrics(qf).height();
  if (height > box.height()) box.resize(box.width(), height + 2);
}

void TSearch::SetSearchVersion(TNoteType noteType, TNotePtr notePtr) {
  GreekInput = false;
  std::string name;
  int size = 0, charSet = 1;
  bool bold = false;
  StudyShell::shell().GetFont(searchEngine().CodePage(noteType, notePtr), name, size, charSet, bold);
  SetComboBoxFont(*DLText, name, size, bold);
  LoadHistory(DLText, kSearchHistory);
  if (name == "VRNGrk") {
    GreekInput = true;
    DLTextChange();
  }
  LoadHistory(DLSearchRange, kRangeHistory);
}

void TSearch::DLTextChange() {
  if (GreekInput) {
    const std::string text = ToCodePage(DLText->currentText());
    for (std::size_t i = text.size(); i-- > 0;) {
      QFont f = DLText->font();
      if (IsUpper(SearchNoteType, SearchNotePtr, text[i])) {
        f.setFamily(QString::fromStdString(gOpt.FontName));
        DLText->setFont(f);
        break;
      }
      if (IsLower(SearchNoteType, SearchNotePtr, text[i])) {
        f.setFamily("VRNGrk");
        DLText->setFont(f);
        break;
      }
    }
  }
  EnableOK();
}

int TSearch::CheckedCount() const {
  int n = 0;
  for (int i = 0; i < DLSearchdataBase->count(); ++i) n += DLSearchdataBase->Checked(i);
  return n;
}

void TSearch::EnableOK() {
  CmdOK->setEnabled(!VBTrim(ToCodePage(DLText->currentText())).empty() && CheckedCount() > 0);
}

void TSearch::UpdateSearchRange() {
  TSearchShell& shell = searchShell();
  TSearchSettings& s = shell.Settings();
  const std::string text = ToCodePage(DLSearchRange->currentText());
  if (SearchNoteType == 4 || SearchNoteType == 5) {
    const TNotePtr version = SearchNoteType == 4 ? gMainVersion : SearchNotePtr;
    shell.SetRng(version, text);
    // A text that resolves to nothing stays for the range check to report.
    if (!s.SearchRangeDisplay.empty() || VBTrim(text).empty()) {
      DLSearchRange->setEditText(PlainText(s.SearchRangeDisplay));
      shell.KeyPush(s.SearchRangeDisplay, kRangeHistory);
    }
    int cp = searchEngine().CodePage(5, gMainVersion);
    if (SearchNoteType == 5) {
      const int own = searchEngine().CodePage(5, SearchNotePtr);
      if (own != 4 && own != 5) cp = own;
    }
    TEngineFont font;
    SetDefaultFont(static_cast<std::uint8_t>(cp), font);
    QFont qf = DLSearchRange->font();
    if (!font.Name.empty()) qf.setFamily(QString::fromStdString(font.Name));
    DLSearchRange->setFont(qf);
  } else {
    searchEngine().SetRange(0, std::numeric_limits<TInt>::max());
  }
}

bool TSearch::SetSearchRange(TNoteType noteType, TNotePtr notePtr) {
  std::string words;
  GetMessage(11, words);
  const TNotePtr version = noteType == 5 ? notePtr : gMainVersion;
  const std::string text = ToCodePage(DLSearchRange->currentText());
  TInt first = 0, last = 0;
  if (!searchEngine().SearchRg(5, version, text, words, first, last)) {
    std::string shown;
    ErrMsgRtn(90, text, shown);
    return false;
  }
  TSearchSettings& s = searchShell().Settings();
  s.SearchRangeFirst = first;
  s.SearchRangeLast = last;
  UpdateSearchRange();
  return true;
}

void TSearch::EnableSearchRange() {
  CmdSetRange->setEnabled(false);
  DLSearchRange->setEnabled(false);
  DLSearchRangeLab->setEnabled(false);
  std::vector<std::uint8_t> codes;
  for (int i = 0; i < DLSearchdataBase->count(); ++i) {
    if (!DLSearchdataBase->Checked(i) || gBibleCtl == nullptr) continue;
    if (gBibleCtl->FindModule(ItemAbr(i))) codes.push_back(gBibleCtl->GetModuleCode());
    gBibleCtl->EndAccess();
  }
  if (RangeControlsEnabled(codes)) {
    CmdSetRange->setEnabled(true);
    DLSearchRange->setEnabled(true);
    DLSearchRangeLab->setEnabled(true);
  }
}

void TSearch::ToggleItem(int row) {
  if (row < 0 || row >= DLSearchdataBase->count()) return;
  const bool on = !DLSearchdataBase->Checked(row);
  if (!MultiDataBaseSearch->isChecked())
    for (int i = 0; i < DLSearchdataBase->count(); ++i) DLSearchdataBase->SetChecked(i, false);
  DLSearchdataBase->SetChecked(row, on);
  EnableOK();
  SelectModule(row);
  EnableSearchRange();
}

void TSearch::ModeClick() {
  setWindowTitle(PlainText(WordSearch->isChecked() ? WordCaption : PhraseCaption));
  searchShell().Settings().SearchForWords = WordSearch->isChecked();
  DLText->setFocus();
}

void TSearch::CmdSetRangeClick() {
  std::string text = ToCodePage(DLSearchRange->currentText());
  const QString typed = DLText->currentText();
  if (RunSetRanges(this, text, SearchNotePtr)) {
    DLSearchRange->setEditText(PlainText(text));
    UpdateSearchRange();
  }
  DLText->setEditText(typed);
  DLText->setFocus();
}

void TSearch::CmdOKClick() {
  if (VBTrim(ToCodePage(DLText->currentText())).empty()) return;
  TSearchShell& shell = searchShell();
  TSearchSettings& s = shell.Settings();
  shell.SetNewWindowFlg(SchWindow->isChecked());
  s.SearchUserList = SearchUserVerseList->isChecked();
  s.ShowAlternateVersions = ShowAlternateVersions->isChecked();
  shell.EndDialog();  // the engine's verse-list filter reads the main window's field
  if (CheckedCount() == 1 && MultiDataBaseSearch->isChecked()) {
    int row = 0;
    while (!DLSearchdataBase->Checked(row)) ++row;
    MultiDataBaseSearch->setChecked(false);
    MultiDataBaseSearch->clicked(false);
    for (int i = 0; i < DLSearchdataBase->count(); ++i) DLSearchdataBase->SetChecked(i, i == row);
  }
  s.SearchMultipleDatabases = MultiDataBaseSearch->isChecked();
  s.SearchModules.clear();
  for (int i = 0; i < DLSearchdataBase->count(); ++i) {
    if (!DLSearchdataBase->Checked(i)) continue;
    s.SearchModules.push_back(ItemAbr(i));
    SelectModule(i);
    if (MultiDataBaseSearch->isChecked()) {
      SearchExec();
      if (ended_) return;
      continue;
    }
    if (!SetSearchRange(SearchNoteType, SearchNotePtr)) return;
    if (SearchExec() == 1) {
      accept();
      return;
    }
  }
  if (MultiDataBaseSearch->isChecked()) CmdExit->click();
}

int TSearch::SearchExec() {
  TSearchSettings& s = searchShell().Settings();
  TSearchEngine& e = searchEngine();
  // The words are matched by the engine: a letter the module's code page lacks is reported,
  // never searched as a wildcard.
  {
    const int codePage = ModuleWindowsCodePage(SearchNoteType, SearchNotePtr);
    std::string why, character;
    if (!TypedTextToCodePage(DLText->currentText().toStdString(), codePage, typed_, why, &character)) {
      std::string module, shown;
      if (gBibleCtl) {
        module = gBibleCtl->Name(SearchNoteType, SearchNotePtr);
        gBibleCtl->EndAccess();
      }
      ErrMsgRtn(kMsgInvalidCharacter, TypedCharacterMissing(character, module, codePage), shown);
      return 0;
    }
  }
  s.SearchRangeDisplay = ToCodePage(DLSearchRange->currentText());
  s.DefaultRange = e.WinMapStr(SearchNoteType, SearchNotePtr, s.SearchRangeDisplay, 2);
  SetMdsPtr(SearchNoteType, SearchNotePtr, gDisplayOptions, -23);
  s.SearchText = e.WinMapStr(SearchNoteType, SearchNotePtr, typed_, 2);
  WordSearchMode = WordSearch->isChecked();
  if (DoSearch(!WordSearchMode)) return 1;
  DLText->setEditText(PlainText(typed_));
  return 0;
}

bool TSearch::DoSearch(bool phrase) {
  TDoSearchRun run;
  run.noteType = SearchNoteType;
  run.notePtr = SearchNotePtr;
  run.phrase = phrase;
  run.multiple = MultiDataBaseSearch->isChecked();
  if (gBibleCtl) {
    run.moduleName = gBibleCtl->Name(SearchNoteType, SearchNotePtr);
    gBibleCtl->EndAccess();
  }
  run.executeSearch = [this] {
    ResultNoteType = SearchNoteType;
    ResultNotePtr = SearchNotePtr;
    QApplication::restoreOverrideCursor();
    ExecuteSearch();
    QApplication::setOverrideCursor(Qt::WaitCursor);
  };
  run.noHits = [](const std::string& insert) {
    QApplication::restoreOverrideCursor();
    std::string shown;
    ErrMsgRtn(145, insert, shown);
    QApplication::setOverrideCursor(Qt::WaitCursor);
  };
  run.failure = [] {
    QApplication::restoreOverrideCursor();
    WinError("Search Failure");
    QApplication::setOverrideCursor(Qt::WaitCursor);
  };
  run.wheel = [this] {
    QApplication::restoreOverrideCursor();
    const bool again = RunWordWheel(SearchNoteType, SearchNotePtr);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    return again;
  };
  bool result = true;
  {
    TBusyCursor busy;
    SetSearchVersion(SearchNoteType, SearchNotePtr);
    result = Srch::DoSearch(run);
  }
  CmdOK->setEnabled(true);
  searchShell().KeyPush(typed_, kSearchHistory);
  return result;
}

void TSearch::ExecuteSearch() {
  TSearchShell& shell = searchShell();
  const TSearchSettings& s = shell.Settings();
  const bool alternates = ShowAlternateVersions->isChecked();
  shell.EndDialog();
  if (s.NewWindowFlg || !shell.FindSearchWindow()) {
    shell.TB_Srch(ResultNoteType, ResultNotePtr, gDisplayOptions, alternates);
  } else {
    shell.ReuseSearchWindow(ResultNoteType, ResultNotePtr, ResultNoteType == 5 && alternates);
  }
}

bool TSearch::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress) return QDialog::eventFilter(watched, event);
  auto* k = static_cast<QKeyEvent*>(event);
  const int key = k->key();
  if (watched == DLSearchdataBase) {
    const int row = DLSearchdataBase->currentRow(), last = DLSearchdataBase->count() - 1;
    if (key == Qt::Key_Left || key == Qt::Key_Up) {
      if (row > 0) DLSearchdataBase->setCurrentRow(row - 1);
      return true;
    }
    if (key == Qt::Key_Right || key == Qt::Key_Down) {
      if (row < last) DLSearchdataBase->setCurrentRow(row + 1);
      return true;
    }
    if (key == Qt::Key_Space) {
      ToggleItem(row);
      return true;
    }
  }
  if (watched == DLText || watched == DLText->lineEdit()) {
    if (key == Qt::Key_Up || key == Qt::Key_Down) {
      const std::string entry = searchShell().KeyPopWrap(kSearchHistory);
      if (!entry.empty()) DLText->setEditText(PlainText(entry));
      return true;
    }
    if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape || key == Qt::Key_F1) {
      keyPressEvent(k);
      return true;
    }
  }
  // Every character typed into the dialog's texts passes the module's keyboard map; in the
  // search text of a right-to-left module it goes in front.
  QComboBox* box = watched == DLText || watched == DLText->lineEdit()                  ? DLText
                   : watched == DLSearchRange || watched == DLSearchRange->lineEdit() ? DLSearchRange
                                                                                       : nullptr;
  const std::string typed = ToCodePage(k->text());
  if (box && typed.size() == 1 && static_cast<unsigned char>(typed[0]) >= 32 &&
      !(k->modifiers() & Qt::ControlModifier)) {
    const char mapped = searchEngine().WinMapKeyboardToAnsi(SearchNoteType, SearchNotePtr, typed[0]);
    const QString ch = FromCodePage(std::string(1, mapped));
    if (box == DLText && (searchEngine().VrsAttr(SearchNoteType, SearchNotePtr) & 2)) {
      DLText->setEditText(ch + DLText->currentText());
      DLText->lineEdit()->setCursorPosition(0);
      return true;
    }
    if (mapped != typed[0]) {
      box->lineEdit()->insert(ch);
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

void TSearch::keyPressEvent(QKeyEvent* event) {
  int key = event->key();
  if (!VBFormKeyDown(CmdOK, CmdExit, CmdHelp, event->modifiers(), key)) QDialog::keyPressEvent(event);
}

void TSearch::done(int result) {
  if (!ended_) {
    ended_ = true;
    searchShell().EndDialog();
  }
  QDialog::done(result);
}

}  // namespace Srch

void ShowSearchDialog(bool wordSearch) {
  QPointer<QWidget> form = new Srch::TSearch(nullptr);
  static_cast<Srch::TSearch*>(form.data())->FormInit(wordSearch);
  ShowForm(form);
}
