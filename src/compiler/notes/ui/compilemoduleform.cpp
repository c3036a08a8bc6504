#include "compiler/notes/ui/compilemoduleform.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>

#include "compiler/notes/compilemodule.h"
#include "compiler/driver/ui/compilerforms.h"
#include "compiler/driver/ui/systemtoolsdialog.h"
#include "foundation/messages/help.h"
#include "foundation/messages/msgs.h"
#include "foundation/text/tools.h"
#include "foundation/vrntypes.h"
#include "foundation/ui/formdefaults.h"
#include "foundation/ui/uitext.h"
#include "platform/qt/modalrunner.h"

namespace {

constexpr int kCompileSection = 158, kCheckSection = 204;

template <typename T>
T* Place(T* w, const char* name, int x, int y, int width, int height) {
  w->setObjectName(name);
  w->setGeometry(x, y, width, height);
  return w;
}

QPushButton* Button(QWidget* parent, const char* name, const char* text, int x, int y) {
  auto* b = Place(new QPushButton(text, parent), name, x, y, 76, 26);
  b->setAutoDefault(false);
  return b;
}

}  // namespace

// ---- Compile Module -----------------------------------------------------------------------

TCompileModule::TCompileModule(QWidget* parent) : QDialog(parent) {
  setObjectName("CompileModule");
  resize(540, 392);
  ModuleNameLab = Place(new TStaticText(this), "ModuleNameLab", 8, 8, 250, 16);
  ModuleName = Place(new QListWidget(this), "ModuleName", 8, 28, 250, 318);
  const char* names[] = {"CheckBlanks", "CheckAns", "CheckGrammarErrors", "CheckOrphans", "AllowImbeddedBrackets",
                         "CreateControlFile", "CheckStrict", "SelectAll", "ForceCompile"};
  QCheckBox** boxes[] = {&CheckBlanks, &CheckAns, &CheckGrammarErrors, &CheckOrphans, &AllowImbeddedBrackets,
                         &CreateControlFile, &CheckStrict, &SelectAll, &ForceCompile};
  for (std::size_t i = 0; i < std::size(names); ++i)
    *boxes[i] = Place(new QCheckBox(this), names[i], 268, 28 + static_cast<int>(i) * 32, 264, 24);
  for (QCheckBox* b : {CheckBlanks, CheckAns, CheckGrammarErrors, CheckOrphans, CreateControlFile, CheckStrict})
    b->setChecked(true);
  ModuleNameLab->setBuddy(ModuleName);
  CmdOK = Button(this, "CmdOK", "OK", 288, 358);
  CmdExit = Button(this, "CmdExit", "Exit", 372, 358);
  CmdHelp = Button(this, "CmdHelp", "Help", 456, 358);
  connect(ModuleName, &QListWidget::itemClicked, this, [this] { CmdOK->setEnabled(true); });
  connect(SelectAll, &QCheckBox::clicked, this, [this] { SelectAllClick(); });
  connect(CmdOK, &QPushButton::clicked, this, [this] { CmdOKClick(); });
  connect(CmdExit, &QPushButton::clicked, this, [this] { CmdExitClick(); });
  connect(CmdHelp, &QPushButton::clicked, this, [this] { CmdHelpClick(); });
}

void TCompileModule::FormInit(int mode) { Mode = mode == 1 ? 1 : 0; }

void TCompileModule::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (shown_) return;
  shown_ = true;
  FormShow();
}

void TCompileModule::FormShow() {
  const bool compile = Mode == 1;
  // 1
  std::string line;
  GetMessage(compile ? kCompileSection : kCheckSection, line);
  setWindowTitle(FromCodePage(line));
  ModuleName->setSelectionMode(compile ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
  CheckStrict->setVisible(!compile);
  if (compile) CheckStrict->setChecked(false);
  SelectAll->setVisible(compile);
  ForceCompile->setVisible(compile);
  // 2
  std::vector<QWidget*> captioned = {CheckBlanks, CheckAns, CheckGrammarErrors, CheckOrphans, AllowImbeddedBrackets,
                                     CreateControlFile, ModuleNameLab};
  if (compile) {
    captioned.push_back(SelectAll);
    captioned.push_back(ForceCompile);
  } else {
    captioned.push_back(CheckStrict);
  }
  for (QWidget* w : captioned) {
    GetMessage(0, line);
    if (auto* l = qobject_cast<QLabel*>(w)) l->setText(FromCodePage(line));
    else if (auto* b = qobject_cast<QAbstractButton*>(w)) b->setText(FromCodePage(line));
  }
  CheckExcessMessageLines();
  CreateControlFile->setEnabled(Userlevel(1));
  CreateControlFile->setVisible(Userlevel(1));
  CmdOK->setEnabled(false);
  // 3
  ModuleName->clear();
  for (const std::string& row : CompileModuleRows()) ModuleName->addItem(FromCodePage(row));
  // 4
  if (compile) {
    CheckOrphans->setChecked(true);
    CheckOrphans->setEnabled(false);
    CheckOrphans->setVisible(false);
  }
  if (gCompileSettingsSaved) {
    const TCompileSettings& s = gCompileSettings;
    CheckBlanks->setChecked(s.CheckBlanks);
    CheckAns->setChecked(s.CheckAns);
    CheckOrphans->setChecked(compile || s.CheckOrphans);
    AllowImbeddedBrackets->setChecked(s.AllowImbeddedBrackets);
    CreateControlFile->setChecked(s.CreateControlFile);
    CheckGrammarErrors->setChecked(s.CheckGrammarErrors);
    if (!compile) CheckStrict->setChecked(s.CheckStrict);
  }
  if (gOpt.Language != "ENG") {
    for (QCheckBox* b : {CheckAns, CheckGrammarErrors}) {
      b->setChecked(false);
      b->setEnabled(false);
    }
  }
  SetFormDefaults(*this);
}

void TCompileModule::SelectAllClick() {
  for (int i = 0; i < ModuleName->count(); ++i) ModuleName->item(i)->setSelected(SelectAll->isChecked());
  if (SelectAll->isChecked() && ModuleName->count() > 0) CmdOK->setEnabled(true);
}

void TCompileModule::SaveSettings() {
  TCompileSettings s;
  s.CheckBlanks = CheckBlanks->isChecked();
  s.CheckAns = CheckAns->isChecked();
  s.CheckOrphans = CheckOrphans->isChecked();
  s.AllowImbeddedBrackets = AllowImbeddedBrackets->isChecked();
  s.CreateControlFile = CreateControlFile->isChecked();
  s.CheckGrammarErrors = CheckGrammarErrors->isChecked();
  s.CheckStrict = CheckStrict->isChecked();
  SaveCompileSettings(s);
}

void TCompileModule::CmdOKClick() {
  if (!CmdOK->isEnabled()) return;
  // 1
  hide();
  SaveSettings();
  TCompileRequest request;
  request.mode = Mode;
  request.checks = gCompileSettings;
  request.forceCompile = Mode == 1 && ForceCompile->isChecked();
  for (int i = 0; i < ModuleName->count(); ++i)
    if (ModuleName->item(i)->isSelected())
      request.abbreviations.push_back(Tools::Token(ToCodePage(ModuleName->item(i)->text()), 1));
  if (!request.abbreviations.empty()) CurrentModule = request.abbreviations.back();
  Doevents();
  // 2, 3: each module in its own System Tools dialog, in auto-run.
  QWidget* owner = parentWidget();
  CompileModules(request, [owner](TSystemTools& tools) {
    TSystemToolsDialog dialog(tools, owner);
    plat::modalRunner()->Run(dialog);
  });
  Ran = true;
  accept();
}

void TCompileModule::CmdExitClick() {
  SaveSettings();
  reject();
}

void TCompileModule::CmdHelpClick() { TB_Help(Mode == 1 ? kCompileHelpTopic : kCheckHelpTopic, ""); }

void TCompileModule::keyPressEvent(QKeyEvent* event) {
  int key = event->key();
  if (!VBFormKeyDown(CmdOK, CmdExit, CmdHelp, event->modifiers(), key)) QDialog::keyPressEvent(event);
}

bool ShowCompileModule(QWidget* owner, int mode) {
  TCompileModule form(owner);
  form.FormInit(mode);
  plat::modalRunner()->Run(form);
  return form.Ran;
}

// ---- Select Tool --------------------------------------------------------------------------

TSelectTool::TSelectTool(QWidget* parent) : QDialog(parent) {
  setObjectName("SelectTool");
  setWindowTitle("Select Tool");
  resize(360, 372);
  SelToolLab = Place(new TStaticText(this), "SelToolLab", 8, 8, 344, 16);
  SelToolLab->setText("&Tools:");
  ToolList = Place(new QListWidget(this), "ToolList", 8, 28, 344, 300);
  SelToolLab->setBuddy(ToolList);
  CmdOK = Button(this, "CmdOK", "OK", 108, 338);
  CmdExit = Button(this, "CmdExit", "Exit", 192, 338);
  CmdHelp = Button(this, "CmdHelp", "Help", 276, 338);
  connect(ToolList, &QListWidget::itemDoubleClicked, this, [this] { CmdOKClick(); });
  connect(CmdOK, &QPushButton::clicked, this, [this] { CmdOKClick(); });
  connect(CmdExit, &QPushButton::clicked, this, [this] { CmdExitClick(); });
  connect(CmdHelp, &QPushButton::clicked, this, [this] { CmdHelpClick(); });
}

void TSelectTool::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (shown_) return;
  shown_ = true;
  FormShow();
}

void TSelectTool::FormShow() {
  int selected = -1;
  ToolList->clear();
  for (const std::string& row : SelectToolRows(Userlevel(1), selected)) ToolList->addItem(FromCodePage(row));
  ToolList->setCurrentRow(selected);
  SetFormDefaults(*this);
}

void TSelectTool::CmdOKClick() {
  QListWidgetItem* item = ToolList->currentItem();
  accept();
  if (item == nullptr) return;
  const std::string number = Tools::Token(ToCodePage(item->text()), 1);
  Chosen = std::stoi(number);
  QPointer<QWidget> tools = new TSystemToolsDialog(Chosen, gMainVersion, false, Userlevel(1), parentWidget());
  ShowForm(tools);
}

void TSelectTool::CmdExitClick() { reject(); }

void TSelectTool::keyPressEvent(QKeyEvent* event) {
  int key = event->key();
  if (!VBFormKeyDown(CmdOK, CmdExit, CmdHelp, event->modifiers(), key)) QDialog::keyPressEvent(event);
}

bool ShowSelectTool(QWidget* owner) {
  TSelectTool form(owner);
  plat::modalRunner()->Run(form);
  return form.Chosen >= 0;
}
