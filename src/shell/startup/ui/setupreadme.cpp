#include "shell/startup/ui/setupreadme.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QPushButton>

#include <algorithm>

#include "foundation/config/configur.h"
#include "foundation/messages/help.h"
#include "foundation/files/iolib.h"
#include "foundation/system/jaws.h"
#include "foundation/messages/msgs.h"
#include "foundation/ui/formdefaults.h"
#include "foundation/ui/uitext.h"
#include "foundation/vrntypes.h"
#include "foundation/files/winsys_files.h"
#include "platform/qt/modalrunner.h"
#include "platform/qt/richbox.h"
#include "foundation/ui/mbcntrl_box.h"
#include "setup/install/ui/setupforms.h"
#include "shell/documents/lineprint.h"
#include "shell/mainwindow/ui/mdiform.h"
#include "shell/startup/startup.h"

namespace {

constexpr int kVISection = 266;
constexpr int kVIHelpTopic = 132;

std::string Msg(int n) { return n < static_cast<int>(gSetupMessages.size()) ? gSetupMessages[n] : std::string(); }

QString Joined(const TStringList& lines) {
  QString text;
  for (std::size_t i = 0; i < lines.size(); ++i) text += (i ? "\n" : "") + FromCodePage(lines[i]);
  return text;
}

}  // namespace

// ---- TSetupReadMe --------------------------------------------------------------------------

TSetupReadMe::TSetupReadMe(QWidget* parent) : QDialog(parent) {
  SetOwnResizeHandler(*this);
  setObjectName("SetupReadMe");
  setWindowFlag(Qt::WindowStaysOnTopHint);
  resize(640, 403);
  ReadMe = Placed<plat::RichBox>(this, "ReadMe", {8, 8, 624, 344});
  ReadMe->setReadOnly(true);
  ReadMe->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  CmdPrint = PlacedButton(this, "CmdPrint", "", {424, 362, 100, 30});
  CmdOK = PlacedButton(this, "CmdOK", "", {532, 362, 100, 30});
  CmdOK->setDefault(true);
  connect(CmdPrint, &QPushButton::clicked, this, [this] { CmdPrintClick(); });
  connect(CmdOK, &QPushButton::clicked, this, [this] { accept(); });
}

bool TSetupReadMe::FormShow() {
  setCursor(Qt::WaitCursor);
  CmdPrint->setText(FromCodePage(Msg(11)));
  CmdOK->setText(FromCodePage(Msg(3)));
  setWindowTitle(FromCodePage(Msg(13)));
  if (auto* main = dynamic_cast<TMdiForm*>(MdiForm); main && !main->windowTitle().isEmpty())
    setWindowTitle(main->windowTitle());
  MemoInit(*ReadMe, gOpt.StandardFixedFont, 9, 0, gOpt.StandardFontCharSet);
  TStringList lines;
  LoadFromFile(lines, gProgramPath + "WhatsNew." + gOpt.Language, false);
  unsetCursor();
  if (lines.empty()) return false;
  ReadMe->setPlainText(Joined(lines));
  QTextCursor start = ReadMe->textCursor();
  start.movePosition(QTextCursor::Start);
  ReadMe->setTextCursor(start);
  SetFormDefaults(*this);
  SaveFormSize(*this, height_, width_);
  return true;
}

void TSetupReadMe::CmdPrintClick() {
  setCursor(Qt::WaitCursor);
  PrintOpen("PRN", true, false);
  for (const QString& line : ReadMe->toPlainText().split('\n')) PrintLine(ToCodePage(line));
  PrintClose();
  unsetCursor();
}

void TSetupReadMe::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  RestoreFormSize(*this, height_, width_);
}

void TSetupReadMe::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Escape) {
    accept();
    return;
  }
  QDialog::keyPressEvent(event);
}

void ShowSetupReadMe(QWidget* parent) {
  TSetupReadMe form(parent);
  if (form.FormShow()) plat::modalRunner()->Run(form);
}

// ---- TVIForm -------------------------------------------------------------------------------

TVIForm::TVIForm(QWidget* parent) : QDialog(parent) {
  SetOwnResizeHandler(*this);
  setObjectName("VIForm");
  setWindowFlag(Qt::WindowStaysOnTopHint);
  resize(600, 382);
  VITextLab = Placed<TStaticText>(this, "VITextLab", {8, 8, 584, 36});
  VITextLab->setWordWrap(true);
  VIText = Placed<plat::RichBox>(this, "VIText", {8, 48, 584, 260});
  VIText->setReadOnly(true);
  VIText->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  VISupport = Placed<QCheckBox>(this, "VISupport", {8, 316, 400, 22});
  CmdOK = PlacedButton(this, "CmdOK", "OK", {384, 344, 100, 30});
  CmdHelp = PlacedButton(this, "CmdHelp", "Help", {492, 344, 100, 30});
  CmdOK->setDefault(true);
  connect(CmdOK, &QPushButton::clicked, this, [this] { CmdOKClick(); });
  connect(CmdHelp, &QPushButton::clicked, this, [] { TB_Help(kVIHelpTopic, ""); });
}

void TVIForm::FormShow() {
  std::string line;
  GetMessage(kVISection, line);
  setWindowTitle(FromCodePage(line));
  GetMessage(0, line);
  VITextLab->setText(FromCodePage(line));
  GetMessage(0, line);
  VISupport->setText(FromCodePage(line));
  CheckExcessMessageLines();
  VISupport->setChecked(JawsScreenReaderExists());
  const int size = std::min(gOpt.StandardFontSize > 0 ? gOpt.StandardFontSize : 10, 12);
  MemoInit(*VIText, gOpt.StandardFontName, size, 0, gOpt.StandardFontCharSet);
  TStringList lines;
  if (!LoadFromFile(lines, gProgramPath + "VIReadMe." + gOpt.Language, false))
    LoadFromFile(lines, gProgramPath + "VIReadMe.Eng", false);
  VIText->setPlainText(Joined(lines));
  SetFormDefaults(*this);
  SaveFormSize(*this, height_, width_);
}

void TVIForm::CmdOKClick() {
  gConfigScreenReader = VISupport->isChecked();
  SaveUserConfiguration();
  accept();
}

void TVIForm::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  RestoreFormSize(*this, height_, width_);
}

void TVIForm::keyPressEvent(QKeyEvent* event) {
  int key = event->key();
  if (VBFormKeyDown(CmdOK, nullptr, CmdHelp, event->modifiers(), key)) return;
  QDialog::keyPressEvent(event);
}

void InstallSetupPages() {
  gSetupReadMeRunner = [] { ShowSetupReadMe(nullptr); };
  gVIFormRunner = [] {
    TVIForm form(nullptr);
    form.FormShow();
    plat::modalRunner()->Run(form);
  };
}
