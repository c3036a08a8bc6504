// Tools > Create User Material: the Create Note Set dialog. It creates a user module (notes,
// topics, a book, a dictionary, a lexicon, a Bible text stored as notes), changes the settings
// of one made before, renames it and re-packs its notes for another radix. The work itself is
// in compiler/notes/createnotes.h and compiler/notes/usermodules.h.
#pragma once

#include <QDialog>

#include <cstdint>
#include <string>

#include "engine/catalogue/notesctl.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTabWidget;
class TCheckListBox;
class TSpinButton;

// A font as the dialog keeps it: the character set is the record's own, which the chooser
// keeps (a Qt font carries none).
struct TFontChoice {
  std::string name;
  std::uint8_t style = 0;  // 1 bold, 2 italic, 4 underline, 8 strike-out
  int size = 10;
};
// The font dialog; the default runs a QFontDialog through the modal runner. True on OK.
class FontChooser {
 public:
  virtual ~FontChooser() = default;
  virtual bool Choose(QWidget* owner, TFontChoice& font) = 0;
};
FontChooser*& fontChooser();
void ResetFontChooser();

class TCreateNotes : public QDialog {
  Q_OBJECT
 public:
  explicit TCreateNotes(QWidget* parent = nullptr);

  QTabWidget* PageControl;
  QWidget *BasicOptions, *AdvancedOptions, *UtilityOptions, *BibleTextOptions, *ModuleDescription;
  // Basic options.
  QLabel *NoteNameLab, *NoteTitleLab, *NotePathLab, *NoteFontNameLab, *NoteFixedFontNameLab, *NoteTypesLab;
  QComboBox* NoteName;
  QLineEdit *NoteTitle, *NotePath, *NoteFontName, *NoteFixedFontName;
  QPushButton *CmdSetFont, *CmdSetFixedFont;
  QListWidget* NoteTypes;
  QCheckBox* CreateInSharedDirectory;
  QLabel* StatusUpDt;
  // Advanced options.
  QLabel *NoteIndexLab, *FontCharSetValuesLab, *AssociatedBibleVersionLab, *LanguageLab;
  QLineEdit* NoteIndex;
  TSpinButton* NoteIndexSpin;
  QComboBox* FontCharSetValues;
  QListWidget* AssociatedBibleVersion;
  QCheckBox* NoteDosAsciiType;
  QGroupBox* RadixLab;
  QRadioButton *Radix250, *Radix50, *Radix25, *Radix12, *Radix5, *Radix4;
  QComboBox* Language;
  // Bible text options.
  QCheckBox *BTOVariantReadings, *BTOFootnotes, *BTOStrongsNumbers, *BTOLargeDatabase, *BTOCaseSensitive,
      *BTOReverseDisplay, *BTOSmartScrolling;
  // Module description.
  QLabel *ModuleCategoriesLab, *ModuleAuthorLab, *ModuleCopyrightHolderLab, *ModuleCreatorLab,
      *ModuleCreationDatePlaceLab;
  TCheckListBox* ModuleCategories;
  QComboBox *ModuleAuthor, *ModuleCopyrightHolder, *ModuleCreator;
  QLineEdit* ModuleCreationDatePlace;
  // Utilities.
  QLabel* RenameNoteLab;
  QLineEdit* RenameNote;
  QPushButton *CmdRename, *CmdRebuild;
  QPushButton *CmdOK, *CmdExit, *CmdHelp;

  TNoteControl Record;  // the notes control record the dialog edits
  bool Created = false;  // OK created or updated a module

  void FormShow();
  void NoteNameClick();
  void NoteNameChange();
  void NoteTypesClick();
  void AssociatedBibleVersionClick();
  void FontCharSetValuesClick();
  void CreateInSharedDirectoryClick();
  void RenameNoteChange();
  void CmdSetFontClick();
  void CmdSetFixedFontClick();
  void CmdOKClick();
  void CmdRebuildClick();
  void CmdRenameClick();
  void CmdExitClick();
  void CmdHelpClick();

  std::string GetModuleName();
  TInt GetUserRadix() const;
  TInt GetUserRadixInHex() const;
  void LoadAssociatedModuleVersions(std::uint8_t code);
  void SetFontCharSet(TFontCharSet charSet);
  void SetItemIndex(std::uint8_t code);
  void SetRadix(TInt radix);

 protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  QRadioButton* RadixButton(int index) const;
  std::uint8_t KindCode() const;
  bool ExistingModule(const std::string& name) const;
  void SetBibleTextOptions(bool enabled, bool uncheck);
  void ChooseFont(bool fixed);
  bool shown_ = false;
  int lastAssociated_ = -1;
  bool loading_ = false;
};
