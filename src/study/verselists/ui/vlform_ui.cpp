#include "study/verselists/ui/vlform_ui.h"

#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QGroupBox>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>

#include "foundation/messages/help.h"
#include "foundation/messages/msgs.h"
#include "foundation/ui/formdefaults.h"
#include "foundation/ui/uitext.h"
#include "foundation/text/vb.h"
#include "foundation/vrntypes.h"
#include "foundation/files/winsys_files.h"
#include "platform/qt/modalrunner.h"
#include "study/search/searchhooks.h"
#include "study/links/shellhooks.h"
#include "study/links/ui/formparts.h"
#include "study/verselists/versesource.h"
#include "study/verselists/vlform.h"

namespace {

using StudyForms::Make;
using StudyForms::SetText;

constexpr int kExportTexts = 183, kImportTexts = 186, kExportHelp = 46, kImportHelp = 51;

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

}  // namespace

TVL::TVL(const void* caller, bool exportMode, QWidget* parent)
    : QDialog(parent), caller_(caller), export_(exportMode), helpTopic_(exportMode ? kExportHelp : kImportHelp) {
  setObjectName("VL");
  resize(460, 198);
  LabVLFileName = Make<TStaticText>(this, "LabVLFileName", {12, 12, 330, 20});
  VLFileName = Make<QComboBox>(this, "VLFileName", {12, 34, 340, 26});
  VLFileName->setEditable(true);
  VLFileName->setInsertPolicy(QComboBox::NoInsert);
  LabVLFileName->setBuddy(VLFileName);
  CmdBrowse = Make<QPushButton>(this, "CmdBrowse", {360, 33, 88, 28});
  CmdBrowse->setText("...");
  // The group's buttons sit below its title, clear of its frame.
  VL_Action = Make<QGroupBox>(this, "VL_Action", {12, 68, 436, 84});
  VL_Append = Make<QRadioButton>(VL_Action, "VL_Append", {12, 30, 410, 22});
  VL_Replace = Make<QRadioButton>(VL_Action, "VL_Replace", {12, 54, 410, 22});
  VL_Append->setChecked(true);
  CmdOk = Make<QPushButton>(this, "CmdOk", {100, 162, 80, 28});
  CmdExit = Make<QPushButton>(this, "CmdExit", {190, 162, 80, 28});
  CmdHelp = Make<QPushButton>(this, "CmdHelp", {280, 162, 80, 28});
  CmdOk->setText("OK");
  CmdExit->setText("Exit");
  CmdHelp->setText("Help");
  CmdOk->setDefault(true);

  // VLInit: the mode's texts.
  std::string line;
  GetMessage(exportMode ? kExportTexts : kImportTexts, line);
  setWindowTitle(PlainText(line));
  GetMessage(0, line);
  LabVLFileName->setText(PlainText(line));
  GetMessage(0, line);
  VL_Action->setTitle(PlainText(line));
  GetMessage(0, line);
  VL_Append->setText(PlainText(line));
  GetMessage(0, line);
  VL_Replace->setText(PlainText(line));
  CheckExcessMessageLines();
  // File names are native (UTF-8) paths, not text of the code page.
  for (const std::string& entry : StudyShell::shell().History(StudyShell::kVerseListFileHistory))
    VLFileName->addItem(QString::fromStdString(entry));
  VLFileName->setEditText(QString());

  connect(VLFileName, &QComboBox::editTextChanged, this, [this] { VLFileNameChange(); });
  connect(CmdBrowse, &QPushButton::clicked, this, [this] { CmdBrowseClick(); });
  connect(CmdOk, &QPushButton::clicked, this, [this] { CmdOkClick(); });
  connect(CmdExit, &QPushButton::clicked, this, [this] { reject(); });
  connect(CmdHelp, &QPushButton::clicked, this, [this] { TB_Help(helpTopic_, ""); });
  VLFileNameChange();
}

TVL::~TVL() = default;

void TVL::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  SetFormDefaults(*this);
  VLFileName->setFocus();
}

// An import is possible only for a file that exists.
void TVL::VLFileNameChange() {
  if (export_) return;
  const std::string name = VBTrim(VLFileName->currentText().toStdString());
  CmdOk->setEnabled(!name.empty() && File_Exists(VLForm::VerseListPath(name)));
}

void TVL::CmdBrowseClick() {
  const std::string name = VBTrim(VLFileName->currentText().toStdString());
  const std::string path = VLForm::VerseListPath(name);
  const std::string folder = name.empty() || FolderOf(path).empty() ? gUserDataPath : FolderOf(path);
  if (!BrowseDialog) {
    BrowseDialog = new QFileDialog(this);
    BrowseDialog->setObjectName("BrowseDialog");
    BrowseDialog->setOption(QFileDialog::DontUseNativeDialog);
    BrowseDialog->setAcceptMode(export_ ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    BrowseDialog->setFileMode(export_ ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    BrowseDialog->setDefaultSuffix("Lst");
    BrowseDialog->setNameFilter("(*.Lst)");
  }
  BrowseDialog->setWindowTitle(windowTitle());
  BrowseDialog->setDirectory(QString::fromStdString(folder));
  if (plat::modalRunner()->Run(*BrowseDialog) == QDialog::Accepted && !BrowseDialog->selectedFiles().isEmpty())
    VLFileName->setEditText(BrowseDialog->selectedFiles().front());
  if (VLFileName->currentText().trimmed().isEmpty())
    VLFileName->setEditText(QString::fromStdString(gUserDataPath + "Verse.Lst"));
}

void TVL::CmdOkClick() {
  const std::string name = VBTrim(VLFileName->currentText().toStdString());
  if (name.empty()) return;
  StudyShell::TShell& shell = StudyShell::shell();
  shell.KeyPush(name, StudyShell::kVerseListFileHistory);
  const bool append = VL_Append->isChecked();
  if (export_) {
    if (Study::ListCount(gUserVerseList) > 0) {
      done_ = VLForm::VLPut(name, append, "User List", gUserVerseList);
    } else {
      Srch::TSearchShell& search = Srch::searchShell();
      search.BeginDialog();
      done_ = VLForm::VLPut(name, append, search.Settings().SearchText, gVerseList);
    }
  } else {
    done_ = VLForm::VLGet(name, append);
    if (done_ && caller_ != nullptr) shell.ViewVerseList();
  }
  // A failure was shown; the dialog stays for another name.
  if (done_) accept();
}

void TVL::keyPressEvent(QKeyEvent* event) {
  int key = event->key();
  if (!VBFormKeyDown(CmdOk, CmdExit, CmdHelp, event->modifiers(), key)) QDialog::keyPressEvent(event);
}

bool RunVerseListFileDialog(const void* caller, bool exportMode) {
  QPointer<QWidget> form = new TVL(caller, exportMode);
  bool done = false;
  QObject::connect(static_cast<TVL*>(form.data()), &QDialog::accepted, [&done, &form] {
    done = static_cast<TVL*>(form.data())->Done();
  });
  ShowForm(form);
  return done;
}
