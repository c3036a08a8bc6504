#include "compiler/maintenance/ui/modulestatus.h"

#include <QKeyEvent>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <array>
#include <string>

#include "foundation/messages/errors.h"
#include "foundation/messages/help.h"
#include "foundation/files/iolib.h"
#include "foundation/messages/msgs.h"
#include "foundation/ui/formdefaults.h"

namespace {

constexpr int kMessageModuleStatus = 205;
constexpr int kHelpModuleStatus = 71;
constexpr const char* kPrinter = "PRN";
// The page the list does not know has no line in the message section.
constexpr const char* kUnusedCaption = "Unused BibleCtl Modules";

constexpr std::array<const char*, 4> kTabNames = {"ModulesToUpdateTab", "NewModulesTab",
                                                  "InternetModulesToUpdateTab", "UnusedBibleCtlModulesTab"};

QPushButton* Button(QWidget* parent, const char* name, const char* text, int left, int top) {
  auto* b = new QPushButton(QString::fromLatin1(text), parent);
  b->setObjectName(QString::fromLatin1(name));
  b->setAutoDefault(false);
  b->setGeometry(left, top, 80, 25);
  return b;
}

// The captions of the form as the message section gives them, in the order it reads them.
struct TCaptions {
  std::string Form;
  std::array<std::string, 4> Pages;
  std::string Print, Update;
};

TCaptions ReadCaptions() {
  TCaptions c;
  GetMessage(kMessageModuleStatus, c.Form);
  for (int page = 0; page < 3; ++page) GetMessage(0, c.Pages[static_cast<std::size_t>(page)]);
  c.Pages[kUnusedBibleCtlModules] = kUnusedCaption;
  GetMessage(0, c.Print);
  GetMessage(0, c.Update);
  return c;
}

}  // namespace

TModuleStatus::TModuleStatus(QWidget* parent) : QDialog(parent) {
  setObjectName("ModuleStatus");
  setWindowTitle("Module Status");
  resize(680, 392);
  PageControl = new QTabWidget(this);
  PageControl->setObjectName("PageControl");
  PageControl->setGeometry(8, 8, 664, 336);
  QWidget** tabs[] = {&ModulesToUpdateTab, &NewModulesTab, &InternetModulesToUpdateTab, &UnusedBibleCtlModulesTab};
  QListWidget** lists[] = {&ModulesToUpdate, &NewModules, &InternetModulesToUpdate, &UnusedBibleCtlModules};
  for (std::size_t page = 0; page < 4; ++page) {
    auto* tab = new QWidget(PageControl);
    tab->setObjectName(QString::fromLatin1(kTabNames[page]));
    auto* list = new QListWidget(tab);
    list->setObjectName(QString::fromLatin1(kStatusListNames[page]));
    auto* fill = new QVBoxLayout(tab);
    fill->setContentsMargins(4, 4, 4, 4);
    fill->addWidget(list);
    PageControl->addTab(tab, QString());
    *tabs[page] = tab;
    *lists[page] = list;
  }
  CmdPrint = Button(this, "CmdPrint", "&Print", 320, 356);
  CmdUpdate = Button(this, "CmdUpdate", "&Update", 408, 356);
  CmdExit = Button(this, "CmdExit", "Exit", 496, 356);
  CmdHelp = Button(this, "CmdHelp", "Help", 584, 356);

  connect(PageControl, &QTabWidget::currentChanged, this, [this] { PageControlChange(); });
  connect(ModulesToUpdate, &QListWidget::itemDoubleClicked, this, [this] { ModulesToUpdateDblClick(); });
  connect(NewModules, &QListWidget::itemDoubleClicked, this, [this] { NewModulesDblClick(); });
  connect(InternetModulesToUpdate, &QListWidget::itemClicked, this, [this] { InternetModulesToUpdateClick(); });
  connect(CmdUpdate, &QPushButton::clicked, this, [this] { CmdUpdateClick(); });
  connect(CmdPrint, &QPushButton::clicked, this, [this] { CmdPrintClick(); });
  connect(CmdExit, &QPushButton::clicked, this, [this] { CmdExitClick(); });
  connect(CmdHelp, &QPushButton::clicked, this, [this] { CmdHelpClick(); });
}

QListWidget* TModuleStatus::PageList(int page) const {
  switch (page) {
    case kModulesToUpdate:
      return ModulesToUpdate;
    case kNewModules:
      return NewModules;
    case kInternetModulesToUpdate:
      return InternetModulesToUpdate;
    case kUnusedBibleCtlModules:
      return UnusedBibleCtlModules;
    default:
      return nullptr;
  }
}

void TModuleStatus::FormShow() {
  const TCaptions c = ReadCaptions();
  caption_ = c.Form;
  pageCaptions_ = c.Pages;
  setWindowTitle(PlainText(c.Form));
  for (int page = 0; page < 4; ++page) PageControl->setTabText(page, PlainText(c.Pages[static_cast<std::size_t>(page)]));
  CmdPrint->setText(PlainText(c.Print));
  CmdUpdate->setText(PlainText(c.Update));
  SetFormDefaults(*this);
  {
    const QSignalBlocker quiet(PageControl);
    PageControl->setCurrentIndex(kModulesToUpdate);
  }
  LoadForm();
  PageControlChange();
  // The form opens in its page's list, not on the tab row before it.
  if (!FocusFirstControl(*PageControl->currentWidget())) CmdExit->setFocus(Qt::OtherFocusReason);
}

void TModuleStatus::LoadForm() {
  Status = LoadModuleStatus();
  for (int page = 0; page < 4; ++page) {
    QListWidget* list = PageList(page);
    list->clear();
    for (const TStatusRow& row : Status.Pages[static_cast<std::size_t>(page)]) list->addItem(PlainText(row.Text));
  }
  PageControl->setTabVisible(kInternetModulesToUpdate, Status.InternetPageVisible);
  PageControl->setTabVisible(kUnusedBibleCtlModules, Status.UnusedPageVisible);
}

void TModuleStatus::PageControlChange() {
  CmdUpdate->setEnabled(PageControl->currentIndex() != kInternetModulesToUpdate);
}

void TModuleStatus::ModulesToUpdateDblClick() { CmdUpdateClick(); }

void TModuleStatus::NewModulesDblClick() { CmdUpdateClick(); }

// A newer edition of an installed module is no download offered from here.
void TModuleStatus::InternetModulesToUpdateClick() {}

void TModuleStatus::CmdUpdateClick() {
  const int page = PageControl->currentIndex();
  if (page != kModulesToUpdate && page != kNewModules) return;
  const int row = PageList(page)->currentRow();
  if (row < 0) return;
  ShowModuleUpdateLink(Status, page, row);
}

void TModuleStatus::CmdPrintClick() {
  TStringList lines = {caption_, "", ""};
  for (int page : {kModulesToUpdate, kNewModules}) {
    const auto& rows = Status.Pages[static_cast<std::size_t>(page)];
    if (rows.empty()) continue;
    lines.push_back(pageCaptions_[static_cast<std::size_t>(page)]);
    lines.push_back("");
    for (const TStatusRow& row : rows) lines.push_back(row.Text);
    lines.push_back("");
  }
  if (Status.InternetPageVisible) {
    lines.push_back(pageCaptions_[kInternetModulesToUpdate]);
    lines.push_back("");
    for (const TStatusRow& row : Status.Pages[kInternetModulesToUpdate]) lines.push_back(row.Text);
  }
  TFileRec* printer = nullptr;
  if (!VBOpen(kPrinter, 2, printer)) {
    SignalContinue("ModStat:CmdPrintClick - Unable to open the printer " + std::string(kPrinter));
    return;
  }
  bool ok = true;
  for (const std::string& line : lines)
    if (!(ok = PutLine(line, printer))) break;
  if (!ok) SignalContinue("ModStat:CmdPrintClick - Unable to print on " + std::string(kPrinter));
  VBClose(printer);  // reports a failed end of the job itself
}

void TModuleStatus::CmdExitClick() {
  Status = TModuleStatusLists();
  accept();
}

void TModuleStatus::CmdHelpClick() { TB_Help(kHelpModuleStatus, ""); }

void TModuleStatus::showEvent(QShowEvent* event) {
  if (!shown_) {
    shown_ = true;
    FormShow();
  }
  QDialog::showEvent(event);
}

void TModuleStatus::keyPressEvent(QKeyEvent* event) {
  int key = event->key();
  if (!VBFormKeyDown(CmdExit, CmdExit, CmdHelp, event->modifiers(), key)) QDialog::keyPressEvent(event);
}

bool ShowModuleStatus(QWidget* owner) {
  const bool listed = ModStat::IsModuleListFile();
  QPointer<QWidget> form = new TModuleStatus(owner);
  ShowForm(form);
  return listed;
}
