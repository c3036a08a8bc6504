#include "setup/maintenance/ui/conversiontools.h"

#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>

#include "foundation/messages/help.h"
#include "foundation/files/iolib.h"
#include "foundation/ui/formdefaults.h"
#include "foundation/ui/uitext.h"
#include "foundation/text/vb.h"
#include "foundation/files/winsys_files.h"
#include "platform/qt/modalrunner.h"
#include "setup/maintenance/ui/formparts.h"

TConversionTools::TConversionTools(QWidget* parent) : QDialog(parent) {
  setObjectName("ConversionTools");
  setFixedSize(520, 330);
  ToolsLab = Placed<TStaticText>(this, "ToolsLab", QRect(12, 8, 300, 18));
  Tools = Placed<QListWidget>(this, "Tools", QRect(12, 28, 496, 130));
  InputFileLab = Placed<TStaticText>(this, "InputFileLab", QRect(12, 166, 300, 18));
  InputFile = Placed<QComboBox>(this, "InputFile", QRect(12, 186, 404, 26));
  CmdBrowseInput = FormButton(this, "CmdBrowseInput", "Browse", QRect(424, 186, 84, 26));
  OutFileLab = Placed<TStaticText>(this, "OutFileLab", QRect(12, 218, 300, 18));
  OutputFile = Placed<QComboBox>(this, "OutputFile", QRect(12, 238, 404, 26));
  CmdBrowseOutput = FormButton(this, "CmdBrowseOutput", "Browse", QRect(424, 238, 84, 26));
  ParmsLab = Placed<TStaticText>(this, "ParmsLab", QRect(12, 270, 120, 18));
  Parms = Placed<QComboBox>(this, "Parms", QRect(12, 290, 220, 26));
  CmdOK = FormButton(this, "CmdOK", "OK", QRect(248, 290, 84, 28));
  CmdExit = FormButton(this, "CmdExit", "Exit", QRect(336, 290, 84, 28));
  CmdHelp = FormButton(this, "CmdHelp", "Help", QRect(424, 290, 84, 28));
  for (QComboBox* b : {InputFile, OutputFile, Parms}) b->setEditable(true);
  ToolsLab->setBuddy(Tools);
  InputFileLab->setBuddy(InputFile);
  OutFileLab->setBuddy(OutputFile);
  ParmsLab->setBuddy(Parms);
  // The choice, not the current row a focus gives the list.
  connect(Tools, &QListWidget::itemSelectionChanged, this, [this] { ToolsClick(); });
  connect(CmdBrowseInput, &QPushButton::clicked, this, &TConversionTools::CmdBrowseInputClick);
  connect(CmdBrowseOutput, &QPushButton::clicked, this, &TConversionTools::CmdBrowseOutputClick);
  connect(CmdOK, &QPushButton::clicked, this, &TConversionTools::CmdOKClick);
  connect(CmdExit, &QPushButton::clicked, this, &QDialog::reject);
  connect(CmdHelp, &QPushButton::clicked, this, [] { TB_Help(toolform::kHelpTopic, ""); });
}

void TConversionTools::ToState() {
  state.input = ToCodePage(InputFile->currentText());
  state.output = ToCodePage(OutputFile->currentText());
  state.parms = ToCodePage(Parms->currentText());
}

void TConversionTools::FromState() {
  SetComboItems(InputFile, state.inputs, state.input);
  SetComboItems(OutputFile, state.outputs, state.output);
  SetComboItems(Parms, state.parmsList, state.parms);
  CmdOK->setEnabled(state.okEnabled);
  CmdBrowseInput->setEnabled(state.browseInputEnabled);
  CmdBrowseOutput->setEnabled(state.browseOutputEnabled);
  InputFile->setEnabled(state.inputEnabled);
  InputFileLab->setEnabled(state.inputEnabled);
  OutputFile->setEnabled(state.outputEnabled);
  OutFileLab->setEnabled(state.outputEnabled);
  Parms->setEnabled(state.parmsEnabled);
  ParmsLab->setEnabled(state.parmsEnabled);
}

void TConversionTools::ToolsClick() {
  const QList<QListWidgetItem*> chosen = Tools->selectedItems();
  if (chosen.isEmpty()) return;
  toolform::ToolsClick(state, chosen.front()->data(Qt::UserRole).toInt());
  FromState();
}

void TConversionTools::CmdBrowseInputClick() {
  ToState();
  const toolform::TToolRow& row = toolform::kToolTable[state.tool < 0 ? 0 : state.tool];
  if (row.browseInput == toolform::TBrowse::Folder) {
    std::string folder = CurDir();
    BrowseDirectories(folder);
    if (!folder.empty()) InputFile->setEditText(FromCodePage(folder));
    return;
  }
  if (!OpenDialog) {
    OpenDialog = new QFileDialog(this);
    OpenDialog->setObjectName("OpenDialog");
    OpenDialog->setOption(QFileDialog::DontUseNativeDialog);
    OpenDialog->setAcceptMode(QFileDialog::AcceptOpen);
    OpenDialog->setFileMode(QFileDialog::ExistingFile);
  }
  OpenDialog->setNameFilter(state.tool == 0 ? toolform::kHtmlFilter : "");
  const std::string folder = toolform::FolderOf(state.input);
  OpenDialog->setDirectory(FromCodePage(folder.empty() ? CurDir() : folder));
  if (plat::modalRunner()->Run(*OpenDialog) != QDialog::Accepted) return;
  const QStringList files = OpenDialog->selectedFiles();
  if (!files.isEmpty()) InputFile->setEditText(files.front());
}

void TConversionTools::CmdBrowseOutputClick() {
  ToState();
  const toolform::TToolRow& row = toolform::kToolTable[state.tool < 0 ? 0 : state.tool];
  if (row.browseOutput == toolform::TBrowse::Folder) {
    std::string folder = CurDir();
    BrowseDirectories(folder);
    if (!folder.empty()) OutputFile->setEditText(FromCodePage(folder));
    return;
  }
  if (!SaveDialog) {
    SaveDialog = new QFileDialog(this);
    SaveDialog->setObjectName("SaveDialog");
    SaveDialog->setOption(QFileDialog::DontUseNativeDialog);
    SaveDialog->setAcceptMode(QFileDialog::AcceptSave);
    SaveDialog->setFileMode(QFileDialog::AnyFile);
  }
  SaveDialog->setDirectory(QDir::currentPath());
  if (plat::modalRunner()->Run(*SaveDialog) != QDialog::Accepted) return;
  const QStringList files = SaveDialog->selectedFiles();
  if (!files.isEmpty()) OutputFile->setEditText(FromCodePage(CreateValidFileName(ToCodePage(files.front()))));
}

void TConversionTools::CmdOKClick() {
  if (!CmdOK->isEnabled()) return;
  ToState();
  hide();
  toolform::CmdOKClick(state, [] { Doevents(); });
  accept();
}

void TConversionTools::showEvent(QShowEvent* event) {
  if (!shown_) {
    shown_ = true;
    toolform::FormShow(state);
    setWindowTitle(FromCodePage(state.caption));
    InputFileLab->setText(FromCodePage(state.inputLab));
    OutFileLab->setText(FromCodePage(state.outputLab));
    ParmsLab->setText(FromCodePage(state.parmsLab));
    ToolsLab->setText(FromCodePage(state.toolsLab));
    {
      const QSignalBlocker block(Tools);
      for (int i = 0; i < toolform::kTools; ++i) {
        auto* item = new QListWidgetItem(FromCodePage(state.toolNames[static_cast<std::size_t>(i)]), Tools);
        item->setData(Qt::UserRole, i);
      }
      Tools->setCurrentRow(-1);
    }
    SetFormDefaults(*this);
    FromState();
  }
  QDialog::showEvent(event);
}

void TConversionTools::keyPressEvent(QKeyEvent* event) {
  int key = event->key();
  if (VBFormKeyDown(CmdOK, CmdExit, CmdHelp, event->modifiers(), key)) return;
  QDialog::keyPressEvent(event);
}
