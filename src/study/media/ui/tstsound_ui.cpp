#include "study/media/ui/tstsound_ui.h"

#include <QKeyEvent>
#include <QPushButton>
#include <QRadioButton>

#include "foundation/messages/help.h"
#include "foundation/messages/msgs.h"
#include "foundation/ui/formdefaults.h"
#include "foundation/vrntypes.h"
#include "foundation/files/winsys_files.h"
#include "study/media/audio.h"

namespace {
constexpr int kMsgTestSound = 255;
constexpr int kMsgSoundDiagnostic = 318;
constexpr int kHelpTestAudio = 116;
}  // namespace

TTstAudio::TTstAudio(QWidget* parent) : QDialog(parent) {
  setObjectName("TstAudio");
  setWindowTitle("Test Audio*");
  resize(360, 200);
  // It grows with its text (FormShow).
  SetOwnResizeHandler(*this);
  StdAudio = Placed<QRadioButton>(this, "StdAudio", QRect(16, 12, 330, 22));
  StdAudio->setText("Play Standard Audio File*");
  DSPAudio = Placed<QRadioButton>(this, "DSPAudio", QRect(16, 38, 330, 22));
  DSPAudio->setText("Play DSP Audio File*");
  HelpTxt = Placed<TStaticText>(this, "HelpTxt", QRect(16, 68, 330, 84));
  HelpTxt->setWordWrap(true);
  HelpTxt->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  CmdOK = PlacedButton(this, "CmdOK", "OK", QRect(96, 162, 75, 25));
  CmdOK->setDefault(true);
  CmdHelp = PlacedButton(this, "CmdHelp", "Help", QRect(188, 162, 75, 25));
  connect(StdAudio, &QRadioButton::clicked, this, [this] { StdAudioClick(); });
  connect(DSPAudio, &QRadioButton::clicked, this, [this] { DSPAudioClick(); });
  connect(CmdHelp, &QPushButton::clicked, this, [this] { CmdHelpClick(); });
  connect(CmdOK, &QPushButton::clicked, this, [this] { CmdOKClick(); });
}

void TTstAudio::FormShow() {
  std::string line;
  GetMessage(kMsgTestSound, line);
  setWindowTitle(PlainText(line));
  GetMessage(0, line);
  StdAudio->setText(PlainText(line));
  GetMessage(0, line);
  DSPAudio->setText(PlainText(line));
  CheckExcessMessageLines();
  GetMessage(kMsgSoundDiagnostic, line);
  std::string text;
  GetMessageText(text);
  HelpTxt->setText(PlainText(text));
  SetFormDefaults(*this);
  // The whole text in the form's font: the box and the form grow by what it needs more, the
  // buttons move down with them.
  const int more = HelpTxt->heightForWidth(HelpTxt->width()) - HelpTxt->height();
  if (more > 0) {
    HelpTxt->resize(HelpTxt->width(), HelpTxt->height() + more);
    for (QPushButton* b : {CmdOK, CmdHelp}) b->move(b->x(), b->y() + more);
    resize(width(), height() + more);
    CentreForm(*this);
  }
}

void TTstAudio::PlayTest(QRadioButton* button, const char* file) {
  const std::string path = gProgramPath + file;
  const bool played = SyncSoundPlayer(path);
  CmdOK->setEnabled(played);
  button->setAutoExclusive(false);
  button->setChecked(false);
  button->setAutoExclusive(true);
  // Silence tells the user nothing: the box says that the sound was not played, and why (as
  // the multimedia window does, titled with the file).
  if (!played) {
    const std::string why = SoundPlayerErrorText();
    SysMessageBox("The sound could not be played" + (why.empty() ? std::string(".") : ": " + why), path, 0);
  }
}

void TTstAudio::StdAudioClick() { PlayTest(StdAudio, "STD.Wav"); }
void TTstAudio::DSPAudioClick() { PlayTest(DSPAudio, "DSP.Wav"); }

void TTstAudio::CmdHelpClick() {
  TB_Help(kHelpTestAudio, "");
  CmdOK->setEnabled(true);
}

void TTstAudio::CmdOKClick() { accept(); }

void TTstAudio::keyPressEvent(QKeyEvent* event) {
  int key = event->key();
  // Enter and Escape both mean OK.
  if (!VBFormKeyDown(CmdOK, CmdOK, CmdHelp, event->modifiers(), key) && key != Qt::Key_Escape)
    QDialog::keyPressEvent(event);
}

void RunTstAudio() {
  auto* dialog = new TTstAudio(formHost()->MainForm());
  dialog->FormShow();
  QPointer<QWidget> form(dialog);
  ShowForm(form);
}
