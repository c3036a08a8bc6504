// The sound test "TstAudio" of Tools > Diagnostics: two buttons that play the program
// folder's STD.Wav and DSP.Wav; OK is enabled when the last sound played, or once Help was
// read.
#pragma once

#include <QDialog>

class QPushButton;
class QRadioButton;
class TStaticText;

class TTstAudio : public QDialog {
  Q_OBJECT
 public:
  explicit TTstAudio(QWidget* parent = nullptr);

  QRadioButton *StdAudio, *DSPAudio;
  TStaticText* HelpTxt;
  QPushButton *CmdOK, *CmdHelp;

  void FormShow();
  void StdAudioClick();
  void DSPAudioClick();
  void CmdHelpClick();
  void CmdOKClick();

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void PlayTest(QRadioButton* button, const char* file);
};

// Tools > Diagnostics > Test Audio: the dialog, shown modally.
void RunTstAudio();
