#include "compiler/notes/ui/createnotesform.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontDialog>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

#include <algorithm>
#include <array>
#include <vector>

#include "compiler/notes/createnotes.h"
#include "compiler/driver/ui/compilerforms.h"
#include "compiler/notes/userlinks.h"
#include "compiler/notes/usermodules.h"
#include "engine/catalogue/biblectl.h"
#include "engine/catalogue/categories.h"
#include "engine/catalogue/vocabulary.h"
#include "engine/data/mds.h"
#include "engine/versions/charsetnames.h"
#include "engine/versions/migrate.h"
#include "foundation/config/configur.h"
#include "foundation/messages/help.h"
#include "foundation/messages/msgs.h"
#include "foundation/text/tools.h"
#include "foundation/vrntypes.h"
#include "foundation/ui/formdefaults.h"
#include "foundation/ui/uitext.h"
#include "platform/qt/modalrunner.h"

namespace {

constexpr int kHelpTopic = 25;
constexpr int kCaptionSection = 164, kKindSection = 31, kCategorySection = 17;

template <typename T>
T* Place(T* w, const char* name, int x, int y, int width, int height) {
  w->setObjectName(name);
  w->setGeometry(x, y, width, height);
  return w;
}

QPushButton* Button(QWidget* parent, const char* name, int x, int y, int width, int height) {
  auto* b = Place(new QPushButton(parent), name, x, y, width, height);
  b->setAutoDefault(false);
  return b;
}

// A label beside a box a line high: as tall as a line of the form's font, level with the box.
QLabel* Label(QWidget* parent, const char* name, int x, int y, int width) {
  return Place(new TStaticText(parent), name, x, y - 3, width, 22);
}

std::string Text(const QLineEdit* e) { return ToCodePage(e->text()); }
std::string Text(const QComboBox* c) { return ToCodePage(c->currentText()); }

void SetText(QComboBox* c, const std::string& text) {
  const QSignalBlocker quiet(c);
  c->setEditText(FromCodePage(text));
}

void SelectText(QComboBox* c, const std::string& text) {
  const QSignalBlocker quiet(c);
  c->setCurrentIndex(c->findText(FromCodePage(text)));
  c->setEditText(FromCodePage(text));
}

// The module owner names for the author, copyright-holder and creator lists, sorted.
std::vector<std::string> OwnerNames() {
  std::vector<std::string> names;
  for (int i = 0; i < kModuleOwnerCount; ++i) {
    const std::string n = ModuleOwnerName(i);
    if (!n.empty() && std::find(names.begin(), names.end(), n) == names.end()) names.push_back(n);
  }
  std::sort(names.begin(), names.end());
  return names;
}

class DialogFontChooser : public FontChooser {
 public:
  bool Choose(QWidget* owner, TFontChoice& font) override {
    QFont start(FromCodePage(font.name), font.size > 0 ? font.size : 10);
    start.setBold(font.style & 1);
    start.setItalic(font.style & 2);
    start.setUnderline(font.style & 4);
    start.setStrikeOut(font.style & 8);
    QFontDialog dialog(start, owner);
    dialog.setObjectName("FontDialog");
    if (plat::modalRunner()->Run(dialog) != QDialog::Accepted) return false;
    const QFont chosen = dialog.selectedFont();
    font.name = ToCodePage(chosen.family());
    font.style = static_cast<std::uint8_t>((chosen.bold() ? 1 : 0) | (chosen.italic() ? 2 : 0) |
                                           (chosen.underline() ? 4 : 0) | (chosen.strikeOut() ? 8 : 0));
    font.size = chosen.pointSize();
    return true;
  }
};

DialogFontChooser gDialogFontChooser;

}  // namespace

FontChooser*& fontChooser() {
  static FontChooser* chooser = &gDialogFontChooser;
  return chooser;
}

void ResetFontChooser() { fontChooser() = &gDialogFontChooser; }

TCreateNotes::TCreateNotes(QWidget* parent) : QDialog(parent) {
  setObjectName("CreateNotes");
  resize(640, 442);
  PageControl = Place(new QTabWidget(this), "PageControl", 8, 8, 624, 388);
  BasicOptions = new QWidget;
  BasicOptions->setObjectName("BasicOptions");
  AdvancedOptions = new QWidget;
  AdvancedOptions->setObjectName("AdvancedOptions");
  UtilityOptions = new QWidget;
  UtilityOptions->setObjectName("UtilityOptions");
  BibleTextOptions = new QWidget;
  BibleTextOptions->setObjectName("BibleTextOptions");
  ModuleDescription = new QWidget;
  ModuleDescription->setObjectName("ModuleDescription");
  for (QWidget* page : {BasicOptions, AdvancedOptions, UtilityOptions, BibleTextOptions, ModuleDescription})
    PageControl->addTab(page, "");

  // Basic options.
  QWidget* p = BasicOptions;
  NoteNameLab = Label(p, "NoteNameLab", 12, 12, 90);
  NoteName = Place(new QComboBox(p), "NoteName", 110, 8, 190, 24);
  NoteName->setEditable(true);
  NoteName->setInsertPolicy(QComboBox::NoInsert);
  NoteTitleLab = Label(p, "NoteTitleLab", 12, 44, 90);
  NoteTitle = Place(new QLineEdit(p), "NoteTitle", 110, 40, 496, 24);
  NotePathLab = Label(p, "NotePathLab", 12, 76, 90);
  NotePath = Place(new QLineEdit(p), "NotePath", 110, 72, 496, 24);
  CreateInSharedDirectory = Place(new QCheckBox(p), "CreateInSharedDirectory", 110, 100, 496, 22);
  NoteFontNameLab = Label(p, "NoteFontNameLab", 12, 132, 90);
  NoteFontName = Place(new QLineEdit(p), "NoteFontName", 110, 128, 350, 24);
  NoteFontName->setReadOnly(true);
  CmdSetFont = Button(p, "CmdSetFont", 468, 128, 138, 24);
  NoteFixedFontNameLab = Label(p, "NoteFixedFontNameLab", 12, 164, 90);
  NoteFixedFontName = Place(new QLineEdit(p), "NoteFixedFontName", 110, 160, 350, 24);
  NoteFixedFontName->setReadOnly(true);
  CmdSetFixedFont = Button(p, "CmdSetFixedFont", 468, 160, 138, 24);
  NoteTypesLab = Label(p, "NoteTypesLab", 12, 196, 90);
  NoteTypes = Place(new QListWidget(p), "NoteTypes", 110, 194, 350, 154);
  StatusUpDt = Place(new TStaticText(p), "StatusUpDt", 12, 330, 94, 16);

  // Advanced options.
  p = AdvancedOptions;
  NoteIndexLab = Label(p, "NoteIndexLab", 12, 12, 150);
  NoteIndex = Place(new QLineEdit(p), "NoteIndex", 170, 8, 80, 24);
  NoteIndexSpin = Place(new TSpinButton(p), "NoteIndexSpin", 252, 8, 16, 24);
  FontCharSetValuesLab = Label(p, "FontCharSetValuesLab", 12, 44, 150);
  FontCharSetValues = Place(new QComboBox(p), "FontCharSetValues", 170, 40, 260, 24);
  AssociatedBibleVersionLab = Label(p, "AssociatedBibleVersionLab", 12, 76, 300);
  AssociatedBibleVersion = Place(new QListWidget(p), "AssociatedBibleVersion", 12, 96, 418, 150);
  NoteDosAsciiType = Place(new QCheckBox(p), "NoteDosAsciiType", 12, 254, 200, 22);
  LanguageLab = Label(p, "LanguageLab", 12, 290, 150);
  Language = Place(new QComboBox(p), "Language", 170, 286, 260, 24);
  RadixLab = Place(new QGroupBox(p), "RadixLab", 446, 8, 160, 238);
  // The group's buttons sit below its title, clear of its frame.
  Radix250 = Place(new QRadioButton(RadixLab), "Radix250", 12, 30, 130, 22);
  Radix50 = Place(new QRadioButton(RadixLab), "Radix50", 12, 63, 130, 22);
  Radix25 = Place(new QRadioButton(RadixLab), "Radix25", 12, 96, 130, 22);
  Radix12 = Place(new QRadioButton(RadixLab), "Radix12", 12, 129, 130, 22);
  Radix5 = Place(new QRadioButton(RadixLab), "Radix5", 12, 162, 130, 22);
  Radix4 = Place(new QRadioButton(RadixLab), "Radix4", 12, 195, 130, 22);

  // Utilities.
  p = UtilityOptions;
  RenameNoteLab = Label(p, "RenameNoteLab", 12, 12, 150);
  RenameNote = Place(new QLineEdit(p), "RenameNote", 170, 8, 190, 24);
  CmdRename = Button(p, "CmdRename", 370, 8, 120, 24);
  CmdRebuild = Button(p, "CmdRebuild", 370, 44, 120, 24);

  // Bible text options.
  p = BibleTextOptions;
  BTOVariantReadings = Place(new QCheckBox(p), "BTOVariantReadings", 12, 12, 300, 22);
  BTOFootnotes = Place(new QCheckBox(p), "BTOFootnotes", 12, 42, 300, 22);
  BTOStrongsNumbers = Place(new QCheckBox(p), "BTOStrongsNumbers", 12, 72, 300, 22);
  BTOLargeDatabase = Place(new QCheckBox(p), "BTOLargeDatabase", 12, 102, 300, 22);
  BTOCaseSensitive = Place(new QCheckBox(p), "BTOCaseSensitive", 12, 132, 300, 22);
  BTOReverseDisplay = Place(new QCheckBox(p), "BTOReverseDisplay", 12, 162, 300, 22);
  BTOSmartScrolling = Place(new QCheckBox(p), "BTOSmartScrolling", 12, 192, 300, 22);

  // Module description.
  p = ModuleDescription;
  ModuleAuthorLab = Label(p, "ModuleAuthorLab", 12, 12, 130);
  ModuleAuthor = Place(new QComboBox(p), "ModuleAuthor", 150, 8, 456, 24);
  ModuleCopyrightHolderLab = Label(p, "ModuleCopyrightHolderLab", 12, 44, 130);
  ModuleCopyrightHolder = Place(new QComboBox(p), "ModuleCopyrightHolder", 150, 40, 456, 24);
  ModuleCreatorLab = Label(p, "ModuleCreatorLab", 12, 76, 130);
  ModuleCreator = Place(new QComboBox(p), "ModuleCreator", 150, 72, 456, 24);
  ModuleCreationDatePlaceLab = Label(p, "ModuleCreationDatePlaceLab", 12, 108, 130);
  ModuleCreationDatePlace = Place(new QLineEdit(p), "ModuleCreationDatePlace", 150, 104, 456, 24);
  ModuleCategoriesLab = Label(p, "ModuleCategoriesLab", 12, 140, 130);
  ModuleCategories = Place(new TCheckListBox(p), "ModuleCategories", 150, 138, 456, 206);
  for (QComboBox* c : {ModuleAuthor, ModuleCopyrightHolder, ModuleCreator}) {
    c->setEditable(true);
    c->setInsertPolicy(QComboBox::NoInsert);
  }

  CmdOK = Button(this, "CmdOK", 384, 406, 76, 26);
  CmdExit = Button(this, "CmdExit", 468, 406, 76, 26);
  CmdHelp = Button(this, "CmdHelp", 552, 406, 76, 26);
  CmdOK->setText("OK");
  CmdExit->setText("Exit");
  CmdHelp->setText("Help");

  connect(NoteName, QOverload<int>::of(&QComboBox::activated), this, [this](int) { NoteNameClick(); });
  connect(NoteName, &QComboBox::editTextChanged, this, [this](const QString&) { NoteNameChange(); });
  connect(NoteTypes, &QListWidget::currentRowChanged, this, [this](int) { NoteTypesClick(); });
  connect(AssociatedBibleVersion, &QListWidget::itemClicked, this, [this] { AssociatedBibleVersionClick(); });
  connect(FontCharSetValues, QOverload<int>::of(&QComboBox::activated), this, [this](int) { FontCharSetValuesClick(); });
  connect(CreateInSharedDirectory, &QCheckBox::clicked, this, [this] { CreateInSharedDirectoryClick(); });
  connect(RenameNote, &QLineEdit::textChanged, this, [this] { RenameNoteChange(); });
  connect(NoteDosAsciiType, &QCheckBox::toggled, this, [this](bool on) { NoteDosAsciiType->setVisible(on); });
  connect(NoteIndexSpin, &TSpinButton::UpClick, this, [this] {
    const int n = NoteIndex->text().toInt();
    if (n < 32767) NoteIndex->setText(QString::number(n + 1));
  });
  connect(NoteIndexSpin, &TSpinButton::DownClick, this, [this] {
    const int n = NoteIndex->text().toInt();
    if (n > 0) NoteIndex->setText(QString::number(n - 1));
  });
  connect(CmdSetFont, &QPushButton::clicked, this, [this] { CmdSetFontClick(); });
  connect(CmdSetFixedFont, &QPushButton::clicked, this, [this] { CmdSetFixedFontClick(); });
  connect(CmdOK, &QPushButton::clicked, this, [this] { CmdOKClick(); });
  connect(CmdRebuild, &QPushButton::clicked, this, [this] { CmdRebuildClick(); });
  connect(CmdRename, &QPushButton::clicked, this, [this] { CmdRenameClick(); });
  connect(CmdExit, &QPushButton::clicked, this, [this] { CmdExitClick(); });
  connect(CmdHelp, &QPushButton::clicked, this, [this] { CmdHelpClick(); });
}

void TCreateNotes::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (!shown_) {
    shown_ = true;
    FormShow();
  }
}

void TCreateNotes::keyPressEvent(QKeyEvent* event) {
  int key = event->key();
  if (!VBFormKeyDown(CmdOK, CmdExit, CmdHelp, event->modifiers(), key)) QDialog::keyPressEvent(event);
}

QRadioButton* TCreateNotes::RadixButton(int index) const {
  const std::array<QRadioButton*, 6> buttons = {Radix250, Radix50, Radix25, Radix12, Radix5, Radix4};
  return index >= 0 && index < 6 ? buttons[static_cast<std::size_t>(index)] : nullptr;
}

std::uint8_t TCreateNotes::KindCode() const {
  const int row = NoteTypes->currentRow();
  return row >= 0 && row < static_cast<int>(kNoteKindCodes.size()) ? kNoteKindCodes[static_cast<std::size_t>(row)] : 6;
}

bool TCreateNotes::ExistingModule(const std::string& name) const {
  if (gBibleCtl == nullptr || name.empty()) return false;
  const bool found = gBibleCtl->FindActiveModule(name) && gBibleCtl->GetModuleDBCode() == 0;
  gBibleCtl->EndAccess();
  return found;
}

std::string TCreateNotes::GetModuleName() {
  const std::string cleaned = ::GetModuleName(Text(NoteName));
  if (cleaned != Text(NoteName)) SetText(NoteName, cleaned);
  return cleaned;
}

TInt TCreateNotes::GetUserRadix() const {
  int checked = -1;
  for (int i = 0; i < 6; ++i)
    if (RadixButton(i)->isChecked()) checked = i;
  return ::GetUserRadix(checked);
}

TInt TCreateNotes::GetUserRadixInHex() const { return ::GetUserRadixInHex(GetUserRadix()); }

void TCreateNotes::SetRadix(TInt radix) {
  const std::array<TInt, 6> values = {250, 50, 25, 12, 5, 4};
  for (int i = 0; i < 6; ++i) RadixButton(i)->setChecked(values[static_cast<std::size_t>(i)] == radix);
}

void TCreateNotes::SetFontCharSet(TFontCharSet charSet) {
  const QSignalBlocker quiet(FontCharSetValues);
  FontCharSetValues->setCurrentIndex(FontCharSetValues->findText(FromCodePage(GetFontCharSetStr(charSet))));
}

void TCreateNotes::SetBibleTextOptions(bool enabled, bool uncheck) {
  for (QCheckBox* b : {BTOVariantReadings, BTOFootnotes, BTOStrongsNumbers, BTOLargeDatabase, BTOCaseSensitive,
                       BTOReverseDisplay}) {
    b->setEnabled(enabled);
    if (uncheck) b->setChecked(false);
  }
}

void TCreateNotes::FormShow() {
  loading_ = true;
  // 1
  PageControl->setCurrentWidget(BasicOptions);
  InitNotesCtl(Record);
  Record.NoteType = 12;
  std::string line;
  GetMessage(kCaptionSection, line);
  setWindowTitle(FromCodePage(line));
  std::vector<std::string> lines;
  for (int i = 0; i < 41; ++i) {
    GetMessage(0, line);
    lines.push_back(line);
  }
  for (int i = 0; i < 5; ++i) PageControl->setTabText(i, FromCodePage(lines[static_cast<std::size_t>(i)]));
  const std::vector<QWidget*> captioned = {
      NoteNameLab, NoteTitleLab, NotePathLab, CreateInSharedDirectory, NoteFontNameLab, NoteFixedFontNameLab,
      FontCharSetValuesLab, RadixLab, Radix250, Radix50, Radix25, Radix12, Radix5, Radix4, NoteDosAsciiType,
      LanguageLab, CmdRebuild, CmdSetFont, CmdSetFixedFont, NoteTypesLab, NoteIndexLab, AssociatedBibleVersionLab,
      BTOStrongsNumbers, RenameNoteLab, CmdRename, BTOVariantReadings, BTOFootnotes, BTOLargeDatabase,
      BTOCaseSensitive, BTOReverseDisplay, BTOSmartScrolling, ModuleAuthorLab, ModuleCopyrightHolderLab,
      ModuleCreatorLab, ModuleCreationDatePlaceLab, ModuleCategoriesLab};
  for (std::size_t i = 0; i < captioned.size(); ++i) {
    const QString text = FromCodePage(lines[i + 5]);
    if (auto* l = qobject_cast<QLabel*>(captioned[i])) l->setText(text);
    else if (auto* g = qobject_cast<QGroupBox*>(captioned[i])) g->setTitle(text);
    else if (auto* b = qobject_cast<QAbstractButton*>(captioned[i])) b->setText(text);
  }
  CheckExcessMessageLines();
  // 2
  NotePath->setText(FromCodePage(gUserDataPath));
  CreateInSharedDirectory->setVisible(IsVrnAdministrator());
  ModuleCategories->setEnabled(false);
  // 3
  {
    const QSignalBlocker quiet(FontCharSetValues);
    std::vector<std::string> sets;
    for (const TCharSetName& n : gCharSetNames)
      if (!n.Name.empty()) sets.emplace_back(n.Name);
    std::sort(sets.begin(), sets.end());
    sets.erase(std::unique(sets.begin(), sets.end()), sets.end());
    FontCharSetValues->clear();
    for (const std::string& s : sets) FontCharSetValues->addItem(FromCodePage(s));
  }
  SetFontCharSet(Record.FontCharSet);
  // 4
  NoteDosAsciiType->setChecked(false);
  NoteDosAsciiType->setVisible(false);
  SetBibleTextOptions(false, true);
  BTOSmartScrolling->setChecked(false);
  BTOSmartScrolling->setEnabled(false);
  CmdRename->setEnabled(false);
  CmdRebuild->setEnabled(false);
  // 5
  LoadAssociatedModuleVersions(0);
  {
    const QSignalBlocker quiet(NoteTypes);
    NoteTypes->clear();
    GetMessage(kKindSection, line);
    for (int i = 0; i < 12; ++i) {
      GetMessage(0, line);
      NoteTypes->addItem(FromCodePage(line));
    }
  }
  ModuleCategories->clear();
  {
    TStringList names;
    std::vector<std::int32_t> numbers;
    GetMessageList(kCategorySection, names, numbers, "");
    std::vector<std::pair<std::string, std::int32_t>> rows;
    for (std::size_t i = 0; i < names.size(); ++i) rows.emplace_back(names[i], i < numbers.size() ? numbers[i] : 0);
    std::sort(rows.begin(), rows.end());
    for (const auto& [name, number] : rows) {
      const int row = ModuleCategories->AddItem(FromCodePage(name), false);
      ModuleCategories->item(row)->setData(Qt::UserRole, number);
    }
  }
  const std::vector<std::string> owners = OwnerNames();
  for (QComboBox* c : {ModuleAuthor, ModuleCopyrightHolder, ModuleCreator}) {
    const QSignalBlocker quiet(c);
    c->clear();
    for (const std::string& o : owners) c->addItem(FromCodePage(o));
  }
  SelectText(ModuleAuthor, "Unknown");
  SelectText(ModuleCopyrightHolder, "Unknown");
  SetText(ModuleCreator, "");
  {
    const QSignalBlocker quiet(Language);
    Language->clear();
    for (const std::string& l : LoadLanguages()) Language->addItem(FromCodePage(l));
    Language->setCurrentIndex(0);
  }
  // 6
  Record.ModuleCode = 9;
  loading_ = false;
  SetItemIndex(6);
  ShutDownAllDatabases();
  StatusUpDt->setVisible(false);
  SetFormDefaults(*this);
  // The buttons keep their place at the right edge of a form the tab row widened.
  if (const int grow = FitTabRow(*this, *PageControl); grow > 0)
    for (QPushButton* b : {CmdOK, CmdExit, CmdHelp}) b->move(b->x() + grow, b->y());
  // The form opens on its first box, the name, as the user reads it: the tab row before it in
  // the tab order would take the first keys typed, and a Tab would then lead into the name.
  NoteName->setFocus(Qt::OtherFocusReason);
  // The kind's row stays in sight at the rows' new height.
  if (QListWidgetItem* row = NoteTypes->currentItem()) NoteTypes->scrollToItem(row);
}

void TCreateNotes::LoadAssociatedModuleVersions(std::uint8_t code) {
  const QSignalBlocker quiet(AssociatedBibleVersion);
  AssociatedBibleVersion->clear();
  lastAssociated_ = -1;
  if (gBibleCtl == nullptr) return;
  const bool special = code == 11 || (code >= 22 && code <= 24);
  TInt handle = -1;
  std::vector<std::string> rows;
  while (gBibleCtl->GetNextModuleHandle(handle)) {
    if (gBibleCtl->GetModuleNoteType() != ntVSN || !gBibleCtl->GetModuleSelected()) continue;
    const std::uint8_t c = gBibleCtl->GetModuleCode();
    if (special ? (c == 1 || c == 11 || c == 14) : c == 0)
      rows.push_back(gBibleCtl->GetModuleAbr() + " - " + gBibleCtl->GetModuleTitle());
  }
  gBibleCtl->EndAccess();
  for (const std::string& r : rows) AssociatedBibleVersion->addItem(FromCodePage(r));
  AssociatedBibleVersion->setCurrentRow(-1);
  AssociatedBibleVersion->clearSelection();
}

void TCreateNotes::AssociatedBibleVersionClick() {
  const int row = AssociatedBibleVersion->currentRow();
  if (row >= 0 && row == lastAssociated_) {
    AssociatedBibleVersion->setCurrentRow(-1);
    AssociatedBibleVersion->clearSelection();
    lastAssociated_ = -1;
    return;
  }
  lastAssociated_ = row;
}

void TCreateNotes::FontCharSetValuesClick() {
  Record.FontCharSet = GetFontCharSet(Text(FontCharSetValues), "");
}

void TCreateNotes::SetItemIndex(std::uint8_t code) {
  {
    const QSignalBlocker quiet(NoteTypes);
    NoteTypes->setCurrentRow(NoteKindRow(code));
  }
  // The chosen kind in sight (the Notes row lies below the list's first rows).
  if (QListWidgetItem* row = NoteTypes->currentItem()) NoteTypes->scrollToItem(row);
  const std::string typed = Text(NoteName);
  if (code != Record.ModuleCode) {
    Record.ModuleCode = code;
    Record.NoteType = ModuleCodeToNoteType(code);
    std::vector<std::string> names;
    if (gBibleCtl != nullptr) {
      TInt handle = -1;
      while (gBibleCtl->GetNextModuleHandle(handle)) {
        if (gBibleCtl->GetModuleNoteType() != Record.NoteType || gBibleCtl->GetModuleCode() != code) continue;
        if (!gBibleCtl->GetModuleSelected() || gBibleCtl->GetModuleDatabasePtr() != nullptr) continue;
        names.push_back(gBibleCtl->GetModuleAbr());
      }
      gBibleCtl->EndAccess();
    }
    std::sort(names.begin(), names.end());
    const QSignalBlocker quiet(NoteName);
    NoteName->clear();
    for (const std::string& n : names) NoteName->addItem(FromCodePage(n));
    NoteName->setEditText(FromCodePage(typed));
  }
  CmdRebuild->setEnabled(false);
  CmdRename->setEnabled(false);
  NoteIndex->setEnabled(false);
  NoteIndexSpin->setEnabled(false);
  StatusUpDt->setEnabled(false);
  const std::string name = ::GetModuleName(typed);
  if (ExistingModule(name)) {
    CmdRename->setEnabled(true);
    RenameNote->setText(FromCodePage(name));
    gBibleCtl->FindActiveModule(name);
    NoteIndex->setText(QString::number(gBibleCtl->GetModuleNoteIndex()));
    gBibleCtl->EndAccess();
    CmdRebuild->setEnabled(Record.NoteType == ntNTS || (Record.NoteType == ntTPC && Userlevel(1)));
  } else {
    CmdRename->setEnabled(false);
    const bool topics = Record.NoteType == ntTPC;
    RadixLab->setEnabled(topics);
    Radix250->setEnabled(false);
    for (QRadioButton* b : {Radix50, Radix25, Radix12, Radix5, Radix4}) b->setEnabled(topics);
    NoteIndex->setEnabled(topics);
    NoteIndexSpin->setEnabled(topics);
  }
}

void TCreateNotes::NoteTypesClick() {
  if (loading_) return;
  const std::uint8_t code = KindCode();
  BTOSmartScrolling->setEnabled(false);
  ModuleCategories->setEnabled(code == 5 || code == 8);
  if (IsBibleTextKind(code)) {
    SetBibleTextOptions(true, false);
    SetRadix(250);
  } else {
    BTOSmartScrolling->setEnabled(code == 6 || code == 7 || code == 21);
    TInt radix = 50;
    const std::string name = ::GetModuleName(Text(NoteName));
    if (ExistingModule(name)) {
      gBibleCtl->FindActiveModule(name);
      radix = gBibleCtl->GetModuleRadix();
      gBibleCtl->EndAccess();
    }
    SetRadix(radix > 0 ? radix : 50);
    SetBibleTextOptions(false, true);
  }
  if (ExistingModule(::GetModuleName(Text(NoteName)))) SetText(NoteName, "");
  SetItemIndex(code);
  LoadAssociatedModuleVersions(code);
}

void TCreateNotes::NoteNameChange() {
  if (loading_) return;
  NoteNameClick();
}

void TCreateNotes::NoteNameClick() {
  if (loading_) return;
  loading_ = true;
  {
    const QSignalBlocker quiet(FontCharSetValues);
    FontCharSetValues->setCurrentIndex(-1);
  }
  NoteDosAsciiType->setChecked(false);
  SetBibleTextOptions(NoteTypes->currentRow() >= 0 && IsBibleTextKind(KindCode()), true);
  BTOSmartScrolling->setChecked(false);
  const std::string name = ::GetModuleName(Text(NoteName));
  const std::uint8_t kind = KindCode();
  if (ExistingModule(name)) {
    gBibleCtl->FindActiveModule(name);
    const std::string title = gBibleCtl->GetModuleTitle();
    const std::string path = gBibleCtl->GetModulePath();
    const std::uint8_t code = gBibleCtl->GetModuleCode();
    const TNoteType type = gBibleCtl->GetModuleNoteType();
    const std::string control = gBibleCtl->GetModuleNoteControlFile(type);
    const TInt catalogueRadix = gBibleCtl->GetModuleRadix();
    gBibleCtl->EndAccess();
    if (NoteTitle->text().isEmpty()) NoteTitle->setText(FromCodePage(title));
    NotePath->setText(FromCodePage(path));
    NotePath->setReadOnly(true);
    BTOSmartScrolling->setEnabled(code == 6 || code == 7 || code == 20 || code == 21 || code == 23 || code == 24);
    for (int i = 0; i < ModuleCategories->count(); ++i) ModuleCategories->SetChecked(i, false);
    TNoteControl loaded;
    loaded.ModuleAbr = name;
    if (LoadNotesCtl(control, loaded)) {
      Record = loaded;
      LoadAssociatedModuleVersions(Record.ModuleCode);
      for (int i = 0; i < AssociatedBibleVersion->count(); ++i)
        if (Tools::Token(ToCodePage(AssociatedBibleVersion->item(i)->text()), 1) == Record.AssociatedBibleVersion) {
          AssociatedBibleVersion->setCurrentRow(i);
          lastAssociated_ = i;
        }
      BTOStrongsNumbers->setChecked(Record.StrongsNumbers);
      BTOVariantReadings->setChecked(Record.Variants);
      BTOFootnotes->setChecked(Record.FootNotes);
      BTOLargeDatabase->setChecked(Record.LargeDatabase);
      BTOCaseSensitive->setChecked(Record.CaseSensitive);
      BTOReverseDisplay->setChecked(Record.ReverseDisplay);
      BTOSmartScrolling->setChecked(Record.SmartScrolling);
      if (!Record.Title.empty()) NoteTitle->setText(FromCodePage(Record.Title));
      NoteFontName->setText(FromCodePage(Record.FontName));
      NoteFixedFontName->setText(FromCodePage(Record.FixedFontName));
      SetFontCharSet(Record.FontCharSet);
      NoteDosAsciiType->setChecked(Record.FontTranslate == 1);
      NoteDosAsciiType->setVisible(Record.FontTranslate == 1);
      const std::vector<std::string> languages = LoadLanguages();
      Language->setCurrentIndex(Record.Language < languages.size() ? Record.Language : 0);
      SelectText(ModuleAuthor, Record.Author);
      SelectText(ModuleCopyrightHolder, Record.CopyRightHolder);
      SelectText(ModuleCreator, Record.Creator);
      ModuleCreationDatePlace->setText(FromCodePage(Record.CreationDatePlace));
      for (int i = 0; i < ModuleCategories->count(); ++i) {
        const TInt number = ModuleCategories->item(i)->data(Qt::UserRole).toInt();
        ModuleCategories->SetChecked(
            i, std::find(Record.Categories.begin(), Record.Categories.end(), number) != Record.Categories.end());
      }
      SetRadix(Record.Radix);
    } else {
      SetText(ModuleAuthor, "");
      SetText(ModuleCopyrightHolder, "");
      SetText(ModuleCreator, "");
      ModuleCreationDatePlace->clear();
      SetRadix(IsBibleTextKind(code) ? 250 : catalogueRadix);
    }
    for (int i = 0; i < 6; ++i) RadixButton(i)->setEnabled(Userlevel(1));
    CmdRename->setEnabled(true);
    CmdRebuild->setEnabled(type == ntNTS);
    RenameNote->setText(FromCodePage(name));
  } else {
    NotePath->setText(FromCodePage(gUserDataPath + name));
    NotePath->setReadOnly(false);
    for (int i = 0; i < 6; ++i) RadixButton(i)->setEnabled(true);
    SetRadix(IsBibleTextKind(kind) ? 250 : 50);
    CmdRename->setEnabled(false);
  }
  loading_ = false;
  SetItemIndex(Record.ModuleCode == 9 ? kind : Record.ModuleCode);
  if (NotePath->text().isEmpty()) NotePath->setText(FromCodePage(gUserDataPath));
}

void TCreateNotes::CreateInSharedDirectoryClick() {
  if (!ExistingModule(::GetModuleName(Text(NoteName)))) NotePath->setText(FromCodePage(GetSharedDirectoryPath()));
}

void TCreateNotes::RenameNoteChange() {
  const std::string name = ::GetModuleName(Text(NoteName));
  const std::string typed = ToCodePage(RenameNote->text().trimmed());
  CmdRename->setEnabled(ExistingModule(name) && !typed.empty() && typed != name);
}

void TCreateNotes::ChooseFont(bool fixed) {
  TFontChoice font;
  font.name = fixed ? Record.FixedFontName : Record.FontName;
  font.style = Record.FontStyle;
  font.size = gOpt.FontSize > 0 ? gOpt.FontSize : 10;
  if (!fontChooser()->Choose(this, font)) return;
  (fixed ? Record.FixedFontName : Record.FontName) = font.name;
  Record.FontStyle = font.style;
  SetFontCharSet(Record.FontCharSet);
  (fixed ? NoteFixedFontName : NoteFontName)->setText(FromCodePage(font.name));
}

void TCreateNotes::CmdSetFontClick() { ChooseFont(false); }
void TCreateNotes::CmdSetFixedFontClick() { ChooseFont(true); }

void TCreateNotes::CmdOKClick() {
  TCreateNotesInput in;
  in.name = Text(NoteName);
  in.path = Text(NotePath);
  in.title = Text(NoteTitle);
  in.kindRow = NoteTypes->currentRow() >= 0 ? NoteTypes->currentRow() : NoteKindRow(6);
  in.strongs = BTOStrongsNumbers->isChecked();
  in.variants = BTOVariantReadings->isChecked();
  in.footnotes = BTOFootnotes->isChecked();
  in.largeDatabase = BTOLargeDatabase->isChecked();
  in.caseSensitive = BTOCaseSensitive->isChecked();
  in.reverseDisplay = BTOReverseDisplay->isChecked();
  in.smartScrolling = BTOSmartScrolling->isChecked();
  in.languageRow = Language->currentIndex();
  in.author = Text(ModuleAuthor);
  in.copyrightHolder = Text(ModuleCopyrightHolder);
  in.creator = Text(ModuleCreator);
  in.creationDatePlace = Text(ModuleCreationDatePlace);
  for (int i = 0; i < ModuleCategories->count(); ++i)
    if (ModuleCategories->Checked(i)) in.checkedCategories.push_back(ModuleCategories->item(i)->data(Qt::UserRole).toInt());
  const int version = AssociatedBibleVersion->currentRow();
  if (version >= 0 && AssociatedBibleVersion->item(version)->isSelected())
    in.associatedRow = ToCodePage(AssociatedBibleVersion->item(version)->text());
  in.dosText = NoteDosAsciiType->isChecked();
  for (int i = 0; i < 6; ++i)
    if (RadixButton(i)->isChecked()) in.radixChecked = i;
  in.noteIndex = Text(NoteIndex);
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const TCreateNotesOutcome out = CreateOrUpdateNoteSet(in, Record);
  QApplication::restoreOverrideCursor();
  SetText(NoteName, out.abbreviation);
  if (out.done) {
    Created = true;
    accept();
  }
}

void TCreateNotes::CmdRebuildClick() {
  const std::string name = GetModuleName();
  StatusUpDt->setVisible(true);
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const int failed = RebuildNoteModule(name, GetUserRadix(), gUserDataPath);
  QApplication::restoreOverrideCursor();
  StatusUpDt->setVisible(false);
  if (failed != 0) {
    std::string shown;
    ErrMsgRtn(failed, name, shown);
    reject();
    return;
  }
  CmdRebuild->setEnabled(false);
}

void TCreateNotes::CmdRenameClick() {
  const std::string oldName = GetModuleName();
  const std::string newName = ToCodePage(RenameNote->text().trimmed());
  std::string shown;
  if (userModuleLinks().IsInstallModule(newName)) {
    ErrMsgRtn(86, newName, shown);
    return;
  }
  if (!ValidateModuleAbr(newName) || !RenameNoteModule(oldName, newName, gUserDataPath)) {
    ErrMsgRtn(65, newName, shown);
    return;
  }
  std::string path;
  if (gBibleCtl->FindActiveModule(newName)) {
    path = gBibleCtl->GetModulePath();
    const std::string control = gBibleCtl->GetModuleNoteControlFile(gBibleCtl->GetModuleNoteType());
    gBibleCtl->EndAccess();
    TNoteControl loaded;
    loaded.ModuleAbr = newName;
    if (LoadNotesCtl(control, loaded)) Record = loaded;
  } else {
    gBibleCtl->EndAccess();
  }
  loading_ = true;
  SetText(NoteName, newName);
  NotePath->setText(FromCodePage(path));
  loading_ = false;
  Config(path);
  CmdRename->setEnabled(false);
}

void TCreateNotes::CmdExitClick() { reject(); }

void TCreateNotes::CmdHelpClick() { TB_Help(kHelpTopic, ""); }

bool ShowCreateNotes(QWidget* owner) {
  TCreateNotes form(owner);
  plat::modalRunner()->Run(form);
  return form.Created;
}
