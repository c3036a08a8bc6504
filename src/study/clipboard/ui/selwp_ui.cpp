#include "study/clipboard/ui/selwp_ui.h"

#include <QKeyEvent>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>

#include "foundation/messages/help.h"
#include "foundation/messages/msgs.h"
#include "foundation/ui/formdefaults.h"
#include "foundation/ui/uitext.h"
#include "study/clipboard/selwp.h"
#include "study/links/shellhooks.h"

namespace {

constexpr int kMsgSelectWordProcessor = 246;
constexpr int kHelpSelectWordProcessor = 104;

class TDialogChooser final : public TWordProcessorChooser {
 public:
  void Choose(const TStringList& names) override {
    QPointer<QWidget> form = new TSelectWordProcessor(nullptr);
    static_cast<TSelectWordProcessor*>(form.data())->FormInit(names, static_cast<int>(names.size()));
    ShowForm(form);
  }
};

TDialogChooser gChooser;

}  // namespace

TSelectWordProcessor::TSelectWordProcessor(QWidget* parent) : QDialog(parent) {
  setObjectName("SelectWordProcessor");
  resize(400, 262);
  SelectTargetWordProcessorLab = Placed<TStaticText>(this, "SelectTargetWordProcessorLab", {12, 10, 376, 18});
  SelectTargetWordProcessor = Placed<QListWidget>(this, "SelectTargetWordProcessor", {12, 32, 376, 180});
  SelectTargetWordProcessorLab->setBuddy(SelectTargetWordProcessor);
  CmdOK = PlacedButton(this, "CmdOK", "OK", {67, 224, 80, 25});
  CmdCancel = PlacedButton(this, "CmdCancel", "Cancel", {160, 224, 80, 25});
  CmdHelp = PlacedButton(this, "CmdHelp", "Help", {253, 224, 80, 25});
  connect(CmdOK, &QPushButton::clicked, this, [this] { CmdOKClick(); });
  connect(CmdCancel, &QPushButton::clicked, this, [this] { CmdCancelClick(); });
  connect(CmdHelp, &QPushButton::clicked, this, [] { TB_Help(kHelpSelectWordProcessor, ""); });
  connect(SelectTargetWordProcessor, &QListWidget::itemDoubleClicked, this, [this] { CmdOKClick(); });
}

void TSelectWordProcessor::FormInit(const TStringList& names, int) {
  std::string line;
  GetMessage(kMsgSelectWordProcessor, line);
  setWindowTitle(PlainText(line));
  GetMessage(0, line);
  SelectTargetWordProcessorLab->setText(PlainText(line));
  GetMessage(0, line);
  SetNoWordProcessorText(line);
  CheckExcessMessageLines();
  SelectTargetWordProcessor->clear();
  SelectTargetWordProcessor->addItem(PlainText(line));
  for (const std::string& name : names) SelectTargetWordProcessor->addItem(PlainText(name));
  SelectTargetWordProcessor->setCurrentRow(0);
}

void TSelectWordProcessor::FormShow() { SetFormDefaults(*this); }

void TSelectWordProcessor::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  FormShow();
  SelectTargetWordProcessor->setFocus();
}

void TSelectWordProcessor::CmdOKClick() {
  const int row = SelectTargetWordProcessor->currentRow();
  if (row < 0) return;
  SetDefaultWordProcessor(ToCodePage(SelectTargetWordProcessor->item(row)->text()));
  if (row == 0) StudyShell::shell().SetAutomaticPasteIntoWordProcessor(false);
  accept();
}

void TSelectWordProcessor::CmdCancelClick() {
  ClearDefaultWordProcessor();
  reject();
}

void TSelectWordProcessor::keyPressEvent(QKeyEvent* event) {
  int key = event->key();
  if (!VBFormKeyDown(CmdOK, CmdCancel, CmdHelp, event->modifiers(), key)) QDialog::keyPressEvent(event);
}

void InstallSelectWordProcessor() { WordProcessorChooser() = &gChooser; }
