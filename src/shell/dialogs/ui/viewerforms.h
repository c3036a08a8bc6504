// Four small forms: the opening screen the user accepts at start-up, the plain-text viewer of
// read-me texts and notices, the About box and the word count of the search and
// cross-reference windows.
#pragma once

#include <QDialog>

#include <cstdint>
#include <string>

#include "engine/links/mediahooks.h"
#include "foundation/basetypes.h"

using TNoteType = std::uint8_t;

class QCheckBox;
class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTimer;
class TStaticText;

class TOpenscr : public QDialog {
  Q_OBJECT
 public:
  explicit TOpenscr(QWidget* parent = nullptr);
  QPushButton *CmdTutorial, *CmdAccept, *CmdReject;
  QPlainTextEdit* TxtBox;
  void FormShow();
  void CmdAcceptClick();
  void CmdRejectClick();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
};

class TShowText : public QDialog {
  Q_OBJECT
 public:
  explicit TShowText(QWidget* parent = nullptr);
  QPlainTextEdit* TxtBox;
  QTimer* Timer;
  // The caption, the text (lines joined by CR LF) and the font the creator gives.
  void FormInit(const TTextViewerRequest& request);
  void FormShow();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
};

class TAboutBox : public QDialog {
  Q_OBJECT
 public:
  explicit TAboutBox(QWidget* parent = nullptr);
  TStaticText* ProductName;
  TStaticText* Version;
  QPushButton* CmdOK;
  void FormShow();

 protected:
  // Enter and Esc both press OK, as in every box with one button.
  void keyPressEvent(QKeyEvent* event) override;
};

class TWordCount : public QDialog {
  Q_OBJECT
 public:
  explicit TWordCount(QWidget* parent = nullptr);
  TStaticText *WordLab, *CountsLab;
  QComboBox* Word;
  TStaticText* Counts;
  QCheckBox* CaseSensitiveSearch;
  QPushButton *CmdOK, *CmdExit, *CmdHelp;
  void FormInit(TNoteType noteType, TNotePtr notePtr, const TVerseListArray& verses, std::uint8_t displayOptions);
  void FormShow();
  void CmdOKClick();

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  TNoteType noteType_ = 5;
  TNotePtr notePtr_ = 0;
  TVerseListArray verses_;
  std::uint8_t options_ = 0;
};

// Shows the text viewer modally (MediaHooks().ShowText).
void ShowTextViewer(const TTextViewerRequest& request);
// Help > About.
void ShowAboutBox(QWidget* parent);
// Installs the opening screen and the text viewer where start-up and the module read-me
// reach them.
void InstallViewerForms();
