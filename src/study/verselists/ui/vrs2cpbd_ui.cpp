#include "study/verselists/ui/vrs2cpbd_ui.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>

#include "engine/catalogue/biblectl.h"
#include "engine/links/modresources.h"
#include "foundation/messages/help.h"
#include "foundation/messages/msgs.h"
#include "foundation/ui/formdefaults.h"
#include "foundation/ui/sortlistbox.h"
#include "foundation/ui/uitext.h"
#include "foundation/text/vb.h"
#include "foundation/vrntypes.h"
#include "study/links/shellhooks.h"
#include "study/links/ui/formparts.h"
#include "study/passages/ui/setranges_ui.h"
#include "study/verselists/versesource.h"

namespace {

using StudyForms::Make;
using StudyForms::SetText;

constexpr int kCaptionMessage = 247, kHelpTopic = 134, kMsgInvalidVerseReference = 94;

}  // namespace

TExport2ClipBoard::TExport2ClipBoard(QWidget* parent) : QDialog(parent) {
  setObjectName("Export2ClipBoard");
  resize(520, 398);
  VerseReferenceLab = Make<TStaticText>(this, "VerseReferenceLab", {12, 12, 300, 20});
  VerseReference = Make<QComboBox>(this, "VerseReference", {12, 34, 370, 26});
  VerseReference->setEditable(true);
  VerseReference->setInsertPolicy(QComboBox::NoInsert);
  VerseReferenceLab->setBuddy(VerseReference);
  VerseReference->lineEdit()->installEventFilter(this);
  CmdSetRange = Make<QPushButton>(this, "CmdSetRange", {392, 33, 116, 28});
  SelVersionLab = Make<TStaticText>(this, "SelVersionLab", {12, 70, 300, 20});
  SelVersion = Make<QListWidget>(this, "SelVersion", {12, 92, 260, 188});
  SelVersionLab->setBuddy(SelVersion);
  CopyUserVerseList = Make<QCheckBox>(this, "CopyUserVerseList", {284, 92, 224, 22});
  CopyAlternateVersion = Make<QCheckBox>(this, "CopyAlternateVersion", {284, 116, 224, 22});
  CopyIncludeVerseNumbers = Make<QCheckBox>(this, "CopyIncludeVerseNumbers", {284, 140, 224, 22});
  CopyIncludeStrongs = Make<QCheckBox>(this, "CopyIncludeStrongs", {284, 164, 224, 22});
  CopyIncludeFootnotes = Make<QCheckBox>(this, "CopyIncludeFootnotes", {284, 188, 224, 22});
  CopyIncludeVariants = Make<QCheckBox>(this, "CopyIncludeVariants", {284, 212, 224, 22});
  CopyInParagraphMode = Make<QCheckBox>(this, "CopyInParagraphMode", {284, 236, 224, 22});
  // The group's buttons sit below its title, clear of its frame.
  CopyClipBoard = Make<QGroupBox>(this, "CopyClipBoard", {12, 288, 496, 62});
  CopyRTFMode = Make<QRadioButton>(CopyClipBoard, "CopyRTFMode", {12, 30, 230, 22});
  CopyTextMode = Make<QRadioButton>(CopyClipBoard, "CopyTextMode", {254, 30, 230, 22});
  CopyRTFMode->setChecked(true);
  CmdCopy = Make<QPushButton>(this, "CmdCopy", {150, 360, 80, 28});
  CmdExit = Make<QPushButton>(this, "CmdExit", {240, 360, 80, 28});
  CmdHelp = Make<QPushButton>(this, "CmdHelp", {330, 360, 80, 28});
  CmdExit->setText("Exit");
  CmdHelp->setText("Help");
  CmdCopy->setDefault(true);

  connect(CmdSetRange, &QPushButton::clicked, this, [this] { CmdSetRangeClick(); });
  connect(CmdCopy, &QPushButton::clicked, this, [this] { CmdCopyClick(); });
  connect(CmdExit, &QPushButton::clicked, this, [this] { CmdExitClick(); });
  connect(CmdHelp, &QPushButton::clicked, this, [] { TB_Help(kHelpTopic, ""); });
  // VerseReferenceClick: a drop-down entry becomes the text.
  connect(VerseReference, &QComboBox::activated, this,
          [this](int index) { VerseReference->setEditText(VerseReference->itemText(index)); });
  connect(SelVersion, &QListWidget::currentRowChanged, this, [this] {
    if (shown_) SelectVersion();
  });
}

TExport2ClipBoard::~TExport2ClipBoard() = default;

void TExport2ClipBoard::FormInit(TNotePtr version, TInt verse, bool append, bool closeAfterCopy) {
  if (!append) StudyShell::shell().ClipClr();
  append_ = append;
  closeAfterCopy_ = closeAfterCopy;
  version_ = version;
  export_.SetVersion(version);
  if (verse > 0) {
    Study::TVerseSource& src = Study::verseSource();
    VerseReference->setEditText(FromCodePage(src.ToDisplay(version, src.VrsToRef(version, verse, 1))));
  }
}

void TExport2ClipBoard::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (!shown_) {
    FormShow();
    shown_ = true;
  }
}

void TExport2ClipBoard::FormShow() {
  StudyShell::TShell& shell = StudyShell::shell();
  // Step 1: the texts in the order of the message.
  std::string line;
  GetMessage(kCaptionMessage, line);
  setWindowTitle(PlainText(line));
  for (QWidget* w : std::initializer_list<QWidget*>{CmdSetRange, CopyClipBoard, CopyRTFMode, CopyTextMode,
                                                    CopyUserVerseList, CopyAlternateVersion, CopyIncludeVerseNumbers,
                                                    VerseReferenceLab, SelVersionLab, CopyIncludeStrongs,
                                                    CopyIncludeFootnotes, CopyIncludeVariants, CmdCopy,
                                                    CopyInParagraphMode}) {
    GetMessage(0, line);
    SetText(w, line);
  }
  CheckExcessMessageLines();
  // Steps 2 and 3.
  CopyUserVerseList->setEnabled(Study::ListCount(gUserVerseList) > 0);
  CopyAlternateVersion->setEnabled(!gAltVersions.empty());
  const StudyShell::TViewOptions view = shell.ViewOptions();
  CopyIncludeStrongs->setChecked(view.Strongs);
  CopyIncludeFootnotes->setChecked(view.Footnotes);
  CopyIncludeVariants->setChecked(view.Variants);
  CopyInParagraphMode->setChecked(view.ParagraphMode);
  // Step 4: the reference history, the text kept.
  const QString kept = VerseReference->currentText();
  VerseReference->clear();
  shell.KeyInit();
  for (std::string entry = shell.KeyPop(StudyShell::kPassageHistory); !entry.empty();
       entry = shell.KeyPop(StudyShell::kPassageHistory))
    VerseReference->addItem(FromCodePage(entry));
  VerseReference->setEditText(kept);
  // Step 5: the selected Bible versions, the chosen one current.
  SelVersion->clear();
  if (gBibleCtl)
    for (TNotePtr p = 0; gBibleCtl->FindModuleType(5, p); ++p) {
      gBibleCtl->EndAccess();
      if (!SelectItem(5, p)) continue;
      auto* item = new QListWidgetItem(FromCodePage(gBibleCtl->Title(5, p)), SelVersion);
      item->setData(Qt::UserRole, p);
    }
  if (gBibleCtl) gBibleCtl->EndAccess();
  SortListBox(SelVersion);
  for (int row = 0; row < SelVersion->count(); ++row)
    if (SelVersion->item(row)->data(Qt::UserRole).toInt() == version_) {
      SelVersion->setCurrentRow(row);
      SelVersion->scrollToItem(SelVersion->item(row));
    }
  codePage_ = Study::verseSource().CodePage(version_);
  // Step 6: the mode and the remembered boxes.
  const StudyShell::TCopySettings kept2 = shell.CopySettings();
  if (shell.IsEditorClipboardTarget())
    SetTextMode(false);
  else
    SetTextMode(kept2.RTFMode);
  CopyUserVerseList->setChecked(kept2.UserVerseList && CopyUserVerseList->isEnabled());
  CopyAlternateVersion->setChecked(kept2.AlternateVersion && CopyAlternateVersion->isEnabled());
  CopyIncludeVerseNumbers->setChecked(kept2.IncludeVerseNumbers);
  SetFormDefaults(*this);
  VerseReference->setFocus();
}

void TExport2ClipBoard::SetTextMode(bool formatted) {
  (formatted && StudyShell::shell().ClipWPUsesRTF() ? CopyRTFMode : CopyTextMode)->setChecked(true);
}

void TExport2ClipBoard::SelectVersion() {
  if (QListWidgetItem* item = SelVersion->currentItem()) version_ = item->data(Qt::UserRole).toInt();
  Study::TVerseSource& src = Study::verseSource();
  const TInt page = src.CodePage(version_);
  if (page != codePage_) SetTextMode(page != 0);
  codePage_ = page;
  export_.SetVersion(version_);
  for (const TNotePtr alternate : gAltVersions)
    if (!StudyShell::shell().PopAltVrsnCheck(alternate, version_)) CopyAlternateVersion->setChecked(false);
}

void TExport2ClipBoard::CmdSetRangeClick() {
  SelectVersion();
  std::string text = ToCodePage(VerseReference->currentText());
  const bool set = RunSetRanges(this, text, version_);
  if (set) VerseReference->setEditText(FromCodePage(text));
  VerseReference->setFocus();
}

void TExport2ClipBoard::CmdCopyClick() {
  StudyShell::TShell& shell = StudyShell::shell();
  const bool editor = shell.IsEditorClipboardTarget();
  // Nothing to copy leaves the clipboard as it is and says so.
  const bool chosenList = CopyUserVerseList->isEnabled() && CopyUserVerseList->isChecked();
  if (!chosenList && VBTrim(ToCodePage(VerseReference->currentText())).empty()) {
    std::string shown;
    ErrMsgRtn(kMsgInvalidVerseReference, "the reference box is empty", shown);
    VerseReference->setFocus();
    return;
  }
  // Step 1: what the main window keeps, the version.
  if (!append_) shell.ClipClr();
  StudyShell::TCopySettings keep = shell.CopySettings();
  keep.UserVerseList = CopyUserVerseList->isChecked();
  keep.AlternateVersion = CopyAlternateVersion->isChecked();
  keep.IncludeVerseNumbers = CopyIncludeVerseNumbers->isChecked();
  if (!editor) keep.RTFMode = CopyRTFMode->isChecked();
  shell.SetCopySettings(keep);
  SelectVersion();
  Vrs2Cpbd::TCopyOptions o;
  o.Formatted = CopyRTFMode->isChecked();
  o.Alternates = CopyAlternateVersion->isEnabled() && CopyAlternateVersion->isChecked();
  o.VerseNumbers = CopyIncludeVerseNumbers->isChecked();
  o.Strongs = CopyIncludeStrongs->isChecked();
  o.Footnotes = CopyIncludeFootnotes->isChecked();
  o.Variants = CopyIncludeVariants->isChecked();
  o.ParagraphMode = CopyInParagraphMode->isChecked();
  // Step 2: the verses.
  const bool userList = CopyUserVerseList->isEnabled() && CopyUserVerseList->isChecked();
  const std::string text = VBTrim(ToCodePage(VerseReference->currentText()));
  if (!userList) {
    if (text.empty()) return;
    shell.KeyPush(text, StudyShell::kPassageHistory);
    if (VerseReference->count() == 0 || VerseReference->itemText(0) != FromCodePage(text))
      VerseReference->insertItem(0, FromCodePage(text));
  }
  // Steps 3 and 4.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  VerseReference->setEditText(QString());
  if (userList) {
    const TVerseListArray list = gUserVerseList;
    CopyUserVerseList->setChecked(false);
    export_.Copy(list, o);
  } else {
    export_.CopyReference(text, o);
  }
  // Step 5.
  QApplication::restoreOverrideCursor();
  if (editor || closeAfterCopy_) CmdExitClick();
}

void TExport2ClipBoard::CmdExitClick() {
  Vrs2Cpbd::SendClipboardVersesToEditor();
  accept();
}

// FormKeyDown: Up and Down in the reference box step through the reference history.
bool TExport2ClipBoard::eventFilter(QObject* watched, QEvent* event) {
  if (watched == VerseReference->lineEdit() && event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    if ((key->key() == Qt::Key_Up || key->key() == Qt::Key_Down) && key->modifiers() == Qt::NoModifier) {
      VerseReference->setEditText(FromCodePage(StudyShell::shell().KeyPopWrap(StudyShell::kPassageHistory)));
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

void TExport2ClipBoard::keyPressEvent(QKeyEvent* event) {
  int key = event->key();
  if (!VBFormKeyDown(CmdCopy, CmdExit, CmdHelp, event->modifiers(), key)) QDialog::keyPressEvent(event);
}

void ShowExport2ClipBoard(TNotePtr version, TInt verse, bool append, bool closeAfterCopy) {
  QPointer<QWidget> form = new TExport2ClipBoard(nullptr);
  static_cast<TExport2ClipBoard*>(form.data())->FormInit(version, verse, append, closeAfterCopy);
  ShowForm(form);
}
