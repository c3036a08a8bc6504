#include "setup/diagnostics/ui/diagnosticsforms.h"

#include <algorithm>

#include <QApplication>
#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QtPrintSupport/QPrinter>
#include <QtPrintSupport/QPrinterInfo>

#include "engine/catalogue/biblectl.h"
#include "engine/links/modresources.h"
#include "foundation/messages/help.h"
#include "foundation/messages/msgs.h"
#include "foundation/system/screenchars.h"
#include "foundation/ui/formdefaults.h"
#include "foundation/ui/uitext.h"
#include "foundation/text/vb.h"
#include "foundation/vrntypes.h"
#include "foundation/files/winsys_files.h"
#include "platform/qt/windowservices_qt.h"
#include "platform/screenfacts.h"
#include "setup/maintenance/maintenancehooks.h"
#include "setup/maintenance/ui/formparts.h"

namespace {

QLabel* Text(QWidget* parent, const char* name, const QRect& where) {
  QLabel* l = Placed<TStaticText>(parent, name, where);
  return l;
}

}  // namespace

// ---- Test Video Adapter -------------------------------------------------------------------

TTstVideo::TTstVideo(QWidget* parent) : QDialog(parent) {
  setObjectName("TstVideo");
  setFixedSize(360, 150);
  Instruction = Text(this, "Instruction", QRect(12, 12, 336, 76));
  Instruction->setWordWrap(true);
  CmdOK = FormButton(this, "CmdOK", "OK", QRect(60, 106, 76, 28));
  CmdExit = FormButton(this, "CmdExit", "Cancel", QRect(142, 106, 76, 28));
  CmdHelp = FormButton(this, "CmdHelp", "Help", QRect(224, 106, 76, 28));
  connect(CmdOK, &QPushButton::clicked, this, &TTstVideo::CmdOKClick);
  connect(CmdExit, &QPushButton::clicked, this, &QDialog::reject);
  connect(CmdHelp, &QPushButton::clicked, this, [] { TB_Help(120, ""); });
}

// Opens the test picture; the dialog stays open.
void TTstVideo::CmdOKClick() {
  TNoteType type = 12;
  TNotePtr ptr = -1;
  TInt number = 0;
  GetTestImage(type, ptr, number);
  maintenanceHost().TB_Image(type, ptr, number);
}

void TTstVideo::showEvent(QShowEvent* event) {
  if (!shown_) {
    shown_ = true;
    std::string caption, text;
    GetMessage(256, caption);
    GetMessage(0, text);
    CheckExcessMessageLines();
    setWindowTitle(FromCodePage(caption));
    Instruction->setText(FromCodePage(text));
    SetFormDefaults(*this);
  }
  QDialog::showEvent(event);
}

void TTstVideo::keyPressEvent(QKeyEvent* event) {
  int key = event->key();
  if (VBFormKeyDown(CmdOK, CmdExit, CmdHelp, event->modifiers(), key)) return;
  QDialog::keyPressEvent(event);
}

// ---- Test Mouse Buttons -------------------------------------------------------------------

namespace {
const char* const kPanelNames[] = {"TstLeft", "TstRight", "tstLeftRight", "TstLeftDbl", "TstRightDbl", "tstLeftRightDbl"};
const char* const kCountNames[] = {"TstLeftCnt",    "TstRightCnt",    "TstLeftRightCnt",
                                   "TstLeftDBlCnt", "TstRightDBlCnt", "TstLeftRightDblCnt"};
}  // namespace

TTestMouse::TTestMouse(QWidget* parent) : QDialog(parent) {
  setObjectName("TestMouse");
  setFixedSize(480, 330);
  MainPanel = Placed<TPanel>(this, "Panel1", QRect(0, 0, 480, 330));
  MainPanel->setMouseTracking(true);
  MainPanel->installEventFilter(this);
  for (int i = 0; i < tstmouse::kPanels; ++i) {
    const int col = i % 3, row = i / 3;
    Panels[i] = Placed<TPanel>(MainPanel, kPanelNames[i], QRect(12 + col * 156, 12 + row * 104, 144, 92));
    auto* caption = Placed<TStaticText>(Panels[i], "Caption", QRect(4, 6, 136, 46));
    caption->setAlignment(Qt::AlignCenter);
    caption->setWordWrap(true);
    caption->setAttribute(Qt::WA_TransparentForMouseEvents);
    Counts[i] = Placed<TPanel>(Panels[i], kCountNames[i], QRect(42, 54, 60, 28));
    auto* count = Placed<TStaticText>(Counts[i], "Count", QRect(2, 2, 56, 24));
    count->setAlignment(Qt::AlignCenter);
    Counts[i]->setAttribute(Qt::WA_TransparentForMouseEvents);
    Panels[i]->installEventFilter(this);
  }
  tstKeyBoard = Placed<TStaticText>(MainPanel, "tstKeyBoard", QRect(12, 224, 456, 48));
  tstKeyBoard->setFrameShape(QFrame::Panel);
  tstKeyBoard->setFrameShadow(QFrame::Sunken);
  tstKeyBoard->setFocusPolicy(Qt::StrongFocus);
  tstKeyBoard->installEventFilter(this);
  CmdOK = FormButton(MainPanel, "CmdOK", "Start Test", QRect(126, 286, 76, 28));
  CmdExit = FormButton(MainPanel, "CmdExit", "Exit", QRect(208, 286, 76, 28));
  CmdHelp = FormButton(MainPanel, "CmdHelp", "Help", QRect(290, 286, 76, 28));
  connect(CmdOK, &QPushButton::clicked, this, &TTestMouse::CmdOKClick);
  connect(CmdExit, &QPushButton::clicked, this, &QDialog::reject);
  connect(CmdHelp, &QPushButton::clicked, this, [] { TB_Help(tstmouse::kHelpTopic, ""); });
}

void TTestMouse::ShowCounts() {
  for (int i = 0; i < tstmouse::kPanels; ++i)
    Counts[i]->findChild<QLabel*>("Count")->setText(QString::number(state.counters[i]));
}

void TTestMouse::CmdOKClick() {
  tstmouse::CmdOKClick(state);
  ShowCounts();
}

bool TTestMouse::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick) {
    for (int i = 0; i < tstmouse::kPanels; ++i) {
      if (watched != Panels[i]) continue;
      const auto* e = static_cast<QMouseEvent*>(event);
      tstmouse::TPressState s;
      const Qt::MouseButtons held = e->buttons() | e->button();
      s.left = held & Qt::LeftButton;
      s.right = held & Qt::RightButton;
      s.middle = held & Qt::MiddleButton;
      s.dbl = type == QEvent::MouseButtonDblClick;
      s.shift = e->modifiers() & Qt::ShiftModifier;
      s.alt = e->modifiers() & Qt::AltModifier;
      s.ctrl = e->modifiers() & Qt::ControlModifier;
      if (tstmouse::MouseDown(state, i, s)) ShowCounts();
      return true;
    }
  }
  if (type == QEvent::MouseMove && watched == MainPanel) {
    const auto* e = static_cast<QMouseEvent*>(event);
    const QPoint p = e->position().toPoint();
    setWindowTitle(FromCodePage(tstmouse::MoveCaption(state.baseTitle, p.x(), p.y())));
  }
  if (type == QEvent::KeyPress && watched == tstKeyBoard) {
    keyPressEvent(static_cast<QKeyEvent*>(event));
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

void TTestMouse::keyPressEvent(QKeyEvent* event) {
  const Qt::KeyboardModifiers m = event->modifiers();
  const int vk = plat::VirtualKeyOfQtKey(event->key());
  std::string text = tstmouse::KeyText(vk, m & Qt::ShiftModifier, m & Qt::AltModifier, m & Qt::ControlModifier);
  const QString typed = event->text();
  if (!typed.isEmpty() && typed[0].isPrint()) text = tstmouse::TypedText(text, ToCodePage(typed));
  tstKeyBoard->setText(FromCodePage(text));
  int key = event->key();
  if (VBFormKeyDown(CmdOK, CmdExit, CmdHelp, m, key)) return;
  event->accept();
}

void TTestMouse::showEvent(QShowEvent* event) {
  if (!shown_) {
    shown_ = true;
    tstmouse::FormShow(state);
    setWindowTitle(FromCodePage(state.caption));
    for (int i = 0; i < tstmouse::kPanels; ++i)
      Panels[i]->findChild<QLabel*>("Caption")->setText(FromCodePage(state.panelCaptions[i]));
    ShowCounts();
    SetFormDefaults(*this);
    CmdOK->setText("Start Test");  // the form defaults name every OK button "OK"
    tstKeyBoard->setFocus();
  }
  QDialog::showEvent(event);
}

// ---- Test Printer -------------------------------------------------------------------------

namespace {

class QtPrintQueues final : public tstprint::TPrintQueues {
 public:
  std::vector<std::string> Queues() override {
    std::vector<std::string> out;
    for (const QString& n : QPrinterInfo::availablePrinterNames()) out.push_back(ToCodePage(n));
    return out;
  }
  std::string DefaultQueue() override { return ToCodePage(QPrinterInfo::defaultPrinterName()); }
  bool Print(const std::string& queue, const std::vector<std::string>& lines) override {
    const QPrinterInfo info = QPrinterInfo::printerInfo(FromCodePage(queue));
    if (info.isNull()) return false;
    QPrinter printer(info);
    printer.setDocName("Test Printer");
    QPainter painter;
    if (!painter.begin(&printer)) return false;
    painter.setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    const int step = painter.fontMetrics().lineSpacing();
    int y = step;
    for (const std::string& l : lines) {
      painter.drawText(0, y, FromCodePage(l));
      y += step;
    }
    return painter.end();
  }
};

}  // namespace

std::unique_ptr<tstprint::TPrintQueues> SystemPrintQueues() { return std::make_unique<QtPrintQueues>(); }

TTstPrinter::TTstPrinter(QWidget* parent, std::unique_ptr<tstprint::TPrintQueues> queues)
    : QDialog(parent), queues_(queues ? std::move(queues) : SystemPrintQueues()) {
  setObjectName("TstPrinter");
  setFixedSize(400, 190);
  PrintHelpLbl = Text(this, "PrintHelpLbl", QRect(12, 12, 376, 64));
  PrintHelpLbl->setWordWrap(true);
  PrintStatusLbl = Text(this, "PrintStatusLbl", QRect(12, 84, 376, 44));
  PrintStatusLbl->setWordWrap(true);
  CmdOK = FormButton(this, "CmdOK", "OK", QRect(12, 146, 84, 28));
  CmdPrinter = FormButton(this, "CmdPrinter", "", QRect(104, 146, 100, 28));
  CmdExit = FormButton(this, "CmdExit", "Cancel", QRect(212, 146, 84, 28));
  CmdHelp = FormButton(this, "CmdHelp", "Help", QRect(304, 146, 84, 28));
  Timer1 = new QTimer(this);
  Timer1->setObjectName("Timer1");
  Timer1->setSingleShot(true);
  connect(Timer1, &QTimer::timeout, this, &TTstPrinter::Timer1Timer);
  connect(CmdOK, &QPushButton::clicked, this, &TTstPrinter::CmdOKClick);
  connect(CmdPrinter, &QPushButton::clicked, this, &TTstPrinter::CmdPrinterClick);
  connect(CmdExit, &QPushButton::clicked, this, &TTstPrinter::CmdExitClick);
  connect(CmdHelp, &QPushButton::clicked, this, [] { TB_Help(tstprint::kHelpTopic, ""); });
}

void TTstPrinter::FromState() {
  PrintStatusLbl->setText(FromCodePage(state.status));
  if (state.timerOn)
    Timer1->start(tstprint::kTickMs);
  else
    Timer1->stop();
  if (state.closed) accept();
}

void TTstPrinter::CmdOKClick() {
  tstprint::CmdOKClick(state, *queues_);
  FromState();
}
void TTstPrinter::Timer1Timer() {
  tstprint::Tick(state, *queues_);
  FromState();
}
void TTstPrinter::CmdPrinterClick() {
  tstprint::CmdPrinterClick(state);
  FromState();
}
void TTstPrinter::CmdExitClick() {
  tstprint::CmdCancelClick(state);
  Timer1->stop();
  reject();
}

void TTstPrinter::showEvent(QShowEvent* event) {
  if (!shown_) {
    shown_ = true;
    tstprint::FormShow(state);
    setWindowTitle(FromCodePage(state.caption));
    PrintHelpLbl->setText(FromCodePage(state.helpText));
    CmdPrinter->setText(FromCodePage(state.printerCaption));
    SetFormDefaults(*this);
  }
  QDialog::showEvent(event);
}

void TTstPrinter::keyPressEvent(QKeyEvent* event) {
  int key = event->key();
  if (key == Qt::Key_Escape) {
    CmdExitClick();
    return;
  }
  if (VBFormKeyDown(CmdOK, CmdExit, CmdHelp, event->modifiers(), key)) return;
  QDialog::keyPressEvent(event);
}

// ---- System Resources ---------------------------------------------------------------------

namespace {
const char* const kFolderNames[] = {"ExecPath", "DataPath", "SharedUserData", "CdPathDirectory", "AudioPath"};
}

TResources::TResources(QWidget* parent) : QDialog(parent) {
  setObjectName("Resources");
  // The folder rows grow with their folders (LayOutFolders); the width stays the design's.
  SetOwnResizeHandler(*this);
  setFixedSize(640, 445);
  for (int i = 0; i < 13; ++i) {
    const int y = i < 8 ? 12 + i * 26 : 12 + 8 * 26 + (i - 8) * 30;
    Labels[i] = Text(this, ("Label" + std::to_string(i + 1)).c_str(), QRect(12, y + 4, 204, 20));
    if (i < 8) {
      Values[i] = Text(this, ("Value" + std::to_string(i + 1)).c_str(), QRect(220, y + 4, 408, 20));
    } else {
      Folders[i - 8] = Placed<TPanel>(this, kFolderNames[i - 8], QRect(220, y, 408, 26));
      auto* v = Placed<TStaticText>(Folders[i - 8], "Value", QRect(4, 3, 400, 20));
      v->setTextInteractionFlags(Qt::TextSelectableByMouse);
      // A folder is read whole: a long one takes more lines, broken after a "/".
      v->setWordWrap(true);
    }
  }
  Labels[0]->setText("Operating System:");
  ScreenSizeInfo = Text(this, "ScreenSizeInfo", QRect(12, 376, 616, 20));
  CmdOK = FormButton(this, "CmdOK", "OK", QRect(282, 406, 76, 28));
  connect(CmdOK, &QPushButton::clicked, this, &QDialog::accept);
}

// Each folder panel as high as its folder's lines at its font (one line: the designed 26),
// the rows below moved down by what the rows above grew, and the form with them.
void TResources::LayOutFolders() {
  int y = 12 + 8 * 26;
  for (int i = 0; i < 5; ++i) {
    auto* v = Folders[i]->findChild<QLabel*>("Value");
    const int textHeight = std::max(20, v->heightForWidth(v->width()));
    v->resize(v->width(), textHeight);
    Folders[i]->setGeometry(Folders[i]->x(), y, Folders[i]->width(), textHeight + 6);
    Labels[8 + i]->move(Labels[8 + i]->x(), y + 4);
    y += Folders[i]->height() + 4;
  }
  ScreenSizeInfo->move(ScreenSizeInfo->x(), y + 6);
  CmdOK->move(CmdOK->x(), y + 36);
  const int height = y + 75;
  if (height != this->height()) {
    setFixedSize(width(), height);
    CentreForm(*this);
  }
}

void TResources::showEvent(QShowEvent* event) {
  if (!shown_) {
    shown_ = true;
    TMemoryStatus memory;
    SysGlobalMemoryStatus(memory);
    std::string line[14];
    GetMessage(267, line[0]);
    for (int i = 1; i < 14; ++i) GetMessage(0, line[i]);
    CheckExcessMessageLines();
    std::string caption = line[0];
    std::string system = gBibleCtl ? gBibleCtl->GetSystemInfo() : "";
    system = VBTrim(system.substr(0, system.find(';')));
    Values[0]->setText(FromCodePage(" " + system));
    const std::uint64_t amounts[] = {memory.dwTotalPhys,     memory.dwAvailPhys,    memory.dwTotalPageFile,
                                     memory.dwAvailPageFile, memory.dwTotalVirtual, memory.dwAvailVirtual};
    Labels[1]->setText(FromCodePage(line[1]));
    Values[1]->setText(FromCodePage(" " + std::to_string(memory.dwMemoryLoad) + "%"));
    for (int i = 0; i < 6; ++i) {
      Labels[2 + i]->setText(FromCodePage(line[2 + i]));
      Values[2 + i]->setText(FromCodePage(" " + FormatMemorySize(amounts[i])));
    }
    const std::string folders[] = {gProgramPath, gUserDataPath, gSharedPath, gCDPath, maintenanceHost().AudioPath()};
    for (int i = 0; i < 5; ++i) {
      Labels[8 + i]->setText(FromCodePage(line[8 + i]));
      const std::string log = i == 1 ? " <Startup.Log>" : "";
      auto* v = Folders[i]->findChild<QLabel*>("Value");
      v->setText(FromCodePage(" " + folders[i] + log + FormatFreeDriveSpace(folders[i])));
    }
    std::string screen;
    // The system's standard button width tells its font scale (this form's OK is drawn wider).
    GetScreenCharacteristicsValues(gOkButtonWidth, screen);
    ScreenSizeInfo->setText(FromCodePage(line[13] + " " + screen));
    SetFormDefaults(*this);
    for (TPanel* p : Folders) {
      auto* v = p->findChild<QLabel*>("Value");
      QFont f = v->font();
      f.setPointSize(8);
      v->setFont(f);
    }
    LayOutFolders();
    const plat::ScreenFacts& facts = *plat::screenFacts();
    if (facts.LogicalScreenWidth() != facts.ScreenWidth())
      caption += " <<Screen Width: " + std::to_string(facts.LogicalScreenWidth()) + " " +
                 std::to_string(facts.ScreenWidth());
    setWindowTitle(FromCodePage(caption));
  }
  QDialog::showEvent(event);
}

void TResources::keyPressEvent(QKeyEvent* event) {
  int key = event->key();
  if (VBFormKeyDown(CmdOK, CmdOK, nullptr, event->modifiers(), key)) return;
  QDialog::keyPressEvent(event);
}

// ---- Test Help Messages -------------------------------------------------------------------

TTestVorlanHelps::TTestVorlanHelps(QWidget* parent) : QDialog(parent) {
  setObjectName("TestVorlanHelps");
  setFixedSize(600, 354);
  HelpsToTestLab = Text(this, "HelpsToTestLab", QRect(12, 8, 220, 18));
  HelpsToTest = Placed<QListWidget>(this, "HelpsToTest", QRect(12, 28, 230, 276));
  DefectiveHelpsLab = Text(this, "DefectiveHelpsLab", QRect(254, 8, 220, 18));
  DefectiveHelps = Placed<QListWidget>(this, "DefectiveHelps", QRect(254, 28, 222, 276));
  ProgressIndicator = Text(this, "ProgressIndicator", QRect(12, 314, 230, 20));
  CmdTest = FormButton(this, "CmdTest", "", QRect(484, 28, 104, 28));
  CmdPass = FormButton(this, "CmdPass", "", QRect(484, 62, 104, 28));
  CmdFail = FormButton(this, "CmdFail", "", QRect(484, 96, 104, 28));
  CmdObsolete = FormButton(this, "CmdObsolete", "", QRect(484, 130, 104, 28));
  CmdHjp = FormButton(this, "CmdHjp", "", QRect(484, 164, 104, 28));
  CmdExit = FormButton(this, "CmdExit", "Exit", QRect(484, 242, 104, 28));
  CmdHelp = FormButton(this, "CmdHelp", "Help", QRect(484, 276, 104, 28));
  ProgressIndicator->setText("0/0");
  connect(CmdTest, &QPushButton::clicked, this, [this] {
    const int topic = helptest::CmdTestTopic(state);  // any topic of the table
    TB_Help(topic, "");
  });
  connect(CmdPass, &QPushButton::clicked, this, &TTestVorlanHelps::CmdPassClick);
  connect(CmdFail, &QPushButton::clicked, this, &TTestVorlanHelps::CmdFailClick);
  connect(CmdObsolete, &QPushButton::clicked, this, &TTestVorlanHelps::CmdObsoleteClick);
  connect(CmdHjp, &QPushButton::clicked, this, [] { UpdateVrnHpj(); });
  connect(CmdExit, &QPushButton::clicked, this, &TTestVorlanHelps::CmdExitClick);
  connect(CmdHelp, &QPushButton::clicked, this, [] { TB_Help(helptest::kHelpTopic, ""); });
  connect(HelpsToTest, &QListWidget::currentRowChanged, this, [this](int row) {
    if (row >= 0) state.selected = row;
  });
}

void TTestVorlanHelps::FromState() {
  if (HelpsToTest->count() != static_cast<int>(state.helpsToTest.size())) {
    HelpsToTest->clear();
    for (const std::string& s : state.helpsToTest) HelpsToTest->addItem(FromCodePage(s));
  }
  DefectiveHelps->clear();
  for (const std::string& s : state.defective) DefectiveHelps->addItem(FromCodePage(s));
  HelpsToTest->setCurrentRow(state.selected);
  if (QListWidgetItem* item = HelpsToTest->item(state.selected))
    HelpsToTest->scrollToItem(item, QAbstractItemView::PositionAtTop);
  ProgressIndicator->setText(FromCodePage(state.progress));
}

void TTestVorlanHelps::CmdPassClick() {
  helptest::CmdPassClick(state);
  FromState();
}
void TTestVorlanHelps::CmdFailClick() {
  helptest::CmdFailClick(state);
  FromState();
}
void TTestVorlanHelps::CmdObsoleteClick() {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  helptest::CmdObsoleteClick(state, [this] {
    ProgressIndicator->setText(FromCodePage(state.progress));
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  });
  QApplication::restoreOverrideCursor();
  FromState();
}
void TTestVorlanHelps::CmdExitClick() {
  helptest::CmdExitClick(state);
  accept();
}

void TTestVorlanHelps::showEvent(QShowEvent* event) {
  if (!shown_) {
    shown_ = true;
    helptest::FormShow(state);
    setWindowTitle(FromCodePage(state.caption));
    QLabel* labels[] = {HelpsToTestLab, DefectiveHelpsLab};
    QPushButton* buttons[] = {CmdTest, CmdPass, CmdFail, CmdObsolete, CmdHjp};
    for (int i = 0; i < 2; ++i) labels[i]->setText(FromCodePage(state.labels[i]));
    for (int i = 0; i < 5; ++i) buttons[i]->setText(FromCodePage(state.labels[2 + i]));
    HelpsToTestLab->setBuddy(HelpsToTest);
    DefectiveHelpsLab->setBuddy(DefectiveHelps);
    FromState();
    SetFormDefaults(*this);
    CmdObsolete->setEnabled(state.obsoleteEnabled);
  }
  QDialog::showEvent(event);
}

void TTestVorlanHelps::keyPressEvent(QKeyEvent* event) {
  int key = event->key();
  if (VBFormKeyDown(CmdExit, CmdExit, CmdHelp, event->modifiers(), key)) return;
  QDialog::keyPressEvent(event);
}

// ---- PDA HotSync --------------------------------------------------------------------------

TPDAHotsync::TPDAHotsync(QWidget* parent) : QDialog(parent) {
  setObjectName("PDAHotsync");
  setFixedSize(420, 372);
  SelectModuleLab = Text(this, "SelectModuleLab", QRect(12, 8, 396, 18));
  SelectModules = Placed<TCheckListBox>(this, "SelectModules", QRect(12, 28, 396, 262));
  FileCopyStatus = Text(this, "FileCopyStatus", QRect(12, 298, 396, 20));
  CmdOK = FormButton(this, "CmdOK", "OK", QRect(84, 330, 76, 28));
  CmdCancel = FormButton(this, "CmdCancel", "Cancel", QRect(172, 330, 76, 28));
  CmdHelp = FormButton(this, "CmdHelp", "Help", QRect(260, 330, 76, 28));
  connect(CmdOK, &QPushButton::clicked, this, &TPDAHotsync::CmdOKClick);
  connect(CmdCancel, &QPushButton::clicked, this, &TPDAHotsync::CmdCancelClick);
  connect(CmdHelp, &QPushButton::clicked, this, [] { TB_Help(pdasync::kHelpTopic, ""); });
}

void TPDAHotsync::CmdOKClick() {
  for (int i = 0; i < SelectModules->count() && i < static_cast<int>(state.modules.size()); ++i)
    state.modules[static_cast<std::size_t>(i)].ticked = SelectModules->Checked(i);
  QApplication::setOverrideCursor(Qt::WaitCursor);
  pdasync::CmdOKClick(state, [this](const std::string& file) {
    FileCopyStatus->setText(FromCodePage(file));
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  });
  QApplication::restoreOverrideCursor();
  accept();
}

void TPDAHotsync::CmdCancelClick() {
  pdasync::CmdCancelClick(state);
  reject();
}

void TPDAHotsync::showEvent(QShowEvent* event) {
  if (!shown_) {
    shown_ = true;
    pdasync::FormShow(state);
    setWindowTitle(FromCodePage(state.caption));
    SelectModuleLab->setText(FromCodePage(state.selectModuleLab));
    SelectModuleLab->setBuddy(SelectModules);
    for (const auto& m : state.modules) SelectModules->AddItem(FromCodePage(m.title), m.ticked);
    SetFormDefaults(*this);
  }
  QDialog::showEvent(event);
}

void TPDAHotsync::keyPressEvent(QKeyEvent* event) {
  int key = event->key();
  if (VBFormKeyDown(CmdOK, CmdCancel, CmdHelp, event->modifiers(), key)) return;
  QDialog::keyPressEvent(event);
}
