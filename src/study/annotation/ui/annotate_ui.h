// The verse annotation dialog "Annotate": the verse in a box where words are selected, a grid
// of 16 colours and a list of text styles that mark the selection, Undo and Clear; OK stores
// the marked verse in "SysMrk" (study/annotation/annotate.h).
#pragma once

#include <QDialog>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "foundation/basetypes.h"

using TNoteType = std::uint8_t;

class QListWidget;
class QPushButton;
class QTableWidget;
class TStaticText;
namespace plat {
class RichBox;
}

// How the box is filled with the verse's rich text. The default writes a document of its own
// (the standard palette, the text colour and the link colour); the shell installs its
// paragraph box.
struct TAnnotateHooks {
  // The box, the paragraph (rich text without header) and the window's box colour.
  std::function<void(plat::RichBox&, const std::string&, std::uint32_t)> LoadBox;
  // The verse reference style of the menu captions (1 without it).
  std::function<int()> ReferenceStyle;
};
TAnnotateHooks& AnnotateHooks();
void ResetAnnotateHooks();

class TAnnotate : public QDialog {
  Q_OBJECT
 public:
  explicit TAnnotate(QWidget* parent = nullptr);
  // Binds the dialog; false (the dialog is not to be shown) for any module but a standard
  // Bible.
  bool FormInit(TNoteType noteType, TNotePtr notePointer, std::uint32_t boxColour, TInt verse);
  bool Showable() const { return showable_; }

  plat::RichBox* MwpBox;
  TStaticText *MwpBoxLab, *TextColoursLab, *TextStylesLab;
  QTableWidget* TextColours;
  QListWidget* TextStyles;
  QPushButton *CmdOK, *CmdCancel, *CmdHelp, *CmdUndo, *CmdClear;

  void FormShow();
  void TextColoursClick(int index);
  void TextStylesClick(int index);
  void CmdOKClick();
  void CmdCancelClick();
  void CmdUndoClick();
  void CmdClearClick();
  void EnableControls();

  const std::string& Annotation() const { return annotation_; }
  std::size_t UndoDepth() const { return undo_.size(); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void AddStyle(int styleIndex);
  void LayOutStyles();
  void LoadMwpBox(const std::string& text);
  std::string PlainVerse() const;

  TNoteType noteType_ = 5;
  TNotePtr notePtr_ = 0;
  TInt verse_ = 0;
  std::uint32_t boxColour_ = 0xFFFFFF;
  std::string abbreviation_;
  std::string annotation_, opening_;
  std::vector<std::string> undo_;
  int colourIndex_ = -1;
  bool showable_ = false, shown_ = false;
};

// Pop-up Annotate Bible Text: the dialog over the window's verse, shown modally when the
// module is a standard Bible. True when it was shown.
bool RunAnnotate(TNoteType noteType, TNotePtr version, std::uint32_t boxColour, TInt verse);
