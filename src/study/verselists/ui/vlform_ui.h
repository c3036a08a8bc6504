// The verse-list file dialog "VL" of File > Export > Verse List and File > Import > Verse List
// (and of the verse-list editor's Save and Load): a file name with its history and Browse,
// Append or Replace. The files themselves are study/verselists/vlform.h.
#pragma once

#include <QDialog>

#include <string>

class QComboBox;
class QFileDialog;
class QGroupBox;
class QPushButton;
class QRadioButton;
class TStaticText;

class TVL : public QDialog {
  Q_OBJECT
 public:
  // CreateFormInit: the texts, help topic and history of the mode; an import shows the user
  // verse list at its end when a caller is given.
  TVL(const void* caller, bool exportMode, QWidget* parent = nullptr);
  ~TVL() override;
  bool ExportMode() const { return export_; }
  // An import read its file, an export wrote it.
  bool Done() const { return done_; }

  QComboBox* VLFileName;
  TStaticText* LabVLFileName;
  QPushButton *CmdBrowse, *CmdOk, *CmdExit, *CmdHelp;
  QGroupBox* VL_Action;
  QRadioButton *VL_Append, *VL_Replace;
  QFileDialog* BrowseDialog = nullptr;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void VLFileNameChange();
  void CmdBrowseClick();
  void CmdOkClick();

  const void* caller_;
  bool export_, done_ = false;
  int helpTopic_;
};

// Shows the dialog modally; true when it imported or exported.
bool RunVerseListFileDialog(const void* caller, bool exportMode);
