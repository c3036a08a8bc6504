// TSpellCheck: the spelling check dialog over a document's lines. The walk, its states and
// what each key and button does are TSpellRun's; the form shows them.
#pragma once

#include <QDialog>

#include <memory>
#include <string>

#include "editor/spelling/spellrun.h"

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QScrollBar;
namespace plat {
class RichBox;
}

class TSpellCheck : public QDialog, public TSpellView {
  Q_OBJECT
 public:
  explicit TSpellCheck(QWidget* parent = nullptr);
  ~TSpellCheck() override;
  void FormInit(TStringList& lines, TNoteType noteType, TNotePtr notePtr);
  TSpellRun* Run() { return run_.get(); }

  plat::RichBox* TextData = nullptr;
  QLabel *TextDataLab = nullptr, *PossiblesLab = nullptr, *LookupLab = nullptr;
  QPushButton *CmdSkipOnce = nullptr, *CmdSkip = nullptr, *CmdAdd = nullptr, *CmdEdit = nullptr,
              *CmdStart = nullptr, *CmdExit = nullptr, *CmdHelp = nullptr;
  QListWidget* Possibles = nullptr;
  QScrollBar* PossiblesScrollBar = nullptr;
  QLineEdit* LookUp = nullptr;
  QCheckBox* CmdIgnoreNumbersFilenamesInternetAddresses = nullptr;
  QWidget* PositionCounter = nullptr;
  QProgressBar* ProgressBar = nullptr;

 public slots:
  // Clicks Start; posted to itself when shown.
  void CMExecuteSpellCheck();

 protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  TStringList BoxLines() override;
  void SetBoxLines(const TStringList& lines) override;
  void Select(int start, int length) override;
  void ScrollTo(int offset) override;
  void ShowPossibles(const TStringList& entries, const std::string& caption) override;
  void SetScrollBar(bool visible, int maximum) override;
  void SetStartEnabled(bool enabled) override;
  void SetRepeatedCaptions(bool repeated) override;
  void FocusSkipOnce() override;
  void FocusPossibles() override;
  void FocusText() override;
  void SetLookUpText(const std::string& text) override;
  void Progress(int line) override;
  void ProcessMessages() override;
  void Close() override;
  void ReportUserDictionaryNotSaved(const std::string& target) override;
  bool LatinDefinition(const std::string& word) override;

  std::unique_ptr<TSpellRun> run_;
  std::string skipCaption_, addCaption_, skipRepeated_, addRepeated_, possiblesCaption_;
  bool shown_ = false, exitAtOnce_ = false, noDictionary_ = false;
  // The keys of the dialog's states (letters, digits, the page keys, Enter, Esc); true when
  // the key was one.
  bool DialogKey(QKeyEvent& event);
};
