#include "shell/desktops/ui/desktops.h"

#include <algorithm>

#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QStyle>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTabBar>

#include "foundation/messages/help.h"
#include "foundation/messages/msgs.h"
#include "foundation/ui/formdefaults.h"
#include "foundation/ui/uitext.h"
#include "shell/mainwindow/arrange.h"
#include "shell/desktops/desktop.h"
#include "shell/desktops/desktopfiles.h"
#include "shell/mainwindow/mainstate.h"
#include "shell/mainwindow/toolbar.h"
#include "shell/mainwindow/ui/mdiform.h"

namespace {

QPushButton* Button(QWidget* parent, const char* name, const char* text, int left, int top) {
  auto* b = new QPushButton(QString::fromLatin1(text), parent);
  b->setObjectName(QString::fromLatin1(name));
  b->setGeometry(left, top, 90, 25);
  b->setAutoDefault(false);
  return b;
}

// The first n lines of a message section, read once: a section with lines to spare, or one
// short of lines, is reported.
TStringList Lines(int section, int n) {
  TStringList lines(1);
  GetMessage(section, lines[0]);
  for (int i = 1; i < n; ++i) GetMessage(0, lines.emplace_back());
  CheckExcessMessageLines();
  return lines;
}

// The pages whose section holds a second line: the Load Default caption, the name label or
// the lock marker.
bool PageHasSecondLine(int page) { return page == dpLoad || page == dpCreate || page == dpRename || page == dpLock; }

std::string CurrentTitle() { return MdiForm ? MdiForm->f.DeskTopName : ""; }

}  // namespace

TDeskTops::TDeskTops(QWidget* parent) : QDialog(parent) {
  setObjectName("DeskTops");
  setWindowTitle("Manage Desktop*");
  resize(580, 330);
  TabControl = new QTabBar(this);
  TabControl->setObjectName("TabControl");
  TabControl->setGeometry(8, 8, 564, 28);
  TabControl->setExpanding(false);
  TabControl->setUsesScrollButtons(true);
  for (int i = 0; i < kDeskTopsPages; ++i) TabControl->addTab(QString::number(i));
  DeskTopList = new QListWidget(this);
  DeskTopList->setObjectName("DeskTopList");
  DeskTopList->setGeometry(16, 80, 440, 180);
  NewDesktopNameLab = new TStaticText(this);
  NewDesktopNameLab->setObjectName("NewDesktopNameLab");
  NewDesktopNameLab->setGeometry(16, 50, 440, 20);
  NewDeskTopName = new QLineEdit(this);
  NewDeskTopName->setObjectName("NewDeskTopName");
  NewDeskTopName->setGeometry(16, 290, 440, 24);
  NewDesktopNameLab->setBuddy(NewDeskTopName);
  CmdOK = Button(this, "CmdOK", "OK", 470, 80);
  CmdExit = Button(this, "CmdExit", "Cancel", 470, 112);
  CmdHelp = Button(this, "CmdHelp", "Help", 470, 144);
  CmdDefault = Button(this, "CmdDefault", "Load Default", 470, 176);
  connect(TabControl, &QTabBar::currentChanged, this, [this](int i) { TabControlChange(i); });
  connect(DeskTopList, &QListWidget::itemClicked, this, [this] { DeskTopListClick(); });
  connect(DeskTopList, &QListWidget::itemDoubleClicked, this, [this] { DeskTopListDblClick(); });
  connect(NewDeskTopName, &QLineEdit::textEdited, this, [this] { NewDeskTopNameChange(); });
  connect(CmdOK, &QPushButton::clicked, this, [this] { CmdOKClick(); });
  connect(CmdExit, &QPushButton::clicked, this, [this] { CmdExitClick(); });
  connect(CmdHelp, &QPushButton::clicked, this, [this] { CmdHelpClick(); });
  connect(CmdDefault, &QPushButton::clicked, this, [this] { CmdDefaultClick(); });
}

void TDeskTops::FormInit(int page) {
  page_ = page >= 0 && page < kDeskTopsPages ? page : 0;
  // The captions are in place before the dialog shows, so it can be looked at unshown too.
  listTop_ = DeskTopList->y();
  nameTop_ = NewDeskTopName->y();
  const TStringList tabs = Lines(kDeskTopsTabSection, kDeskTopsPages + 1);
  for (int i = 0; i < kDeskTopsPages; ++i) TabControl->setTabText(i, PlainText(tabs[static_cast<std::size_t>(i) + 1]));
  const QSignalBlocker block(TabControl);
  TabControl->setCurrentIndex(page_);
  FormInitial();
}

void TDeskTops::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  FocusPage();
}

// The focus goes to what the user fills first on the page: the name box on Create, OK where
// it is enabled, else the list (Rename starts from the desktop to rename). Never a
// control the page hides or disables, nor Exit, which a typed blank would press.
void TDeskTops::FocusPage() {
  if (layout_.FocusName && NewDeskTopName->isEnabled()) {
    NewDeskTopName->setFocus(Qt::OtherFocusReason);
  } else if (layout_.FocusOk && CmdOK->isEnabled()) {
    CmdOK->setFocus(Qt::OtherFocusReason);
  } else if (DeskTopList->isEnabled() && layout_.ListVisible) {
    // Focused with no row chosen, the list stays without one until the user moves in it.
    if (DeskTopList->currentRow() < 0) DeskTopList->setCurrentIndex(QModelIndex());
    DeskTopList->setFocus(Qt::OtherFocusReason);
  } else if (NewDeskTopName->isEnabled() && layout_.NameVisible) {
    NewDeskTopName->setFocus(Qt::OtherFocusReason);
  }
}

void TDeskTops::FormInitial() {
  // 1. Every control back to its place, then the page's captions.
  DeskTopList->move(DeskTopList->x(), listTop_);
  NewDeskTopName->move(NewDeskTopName->x(), nameTop_);
  const int section = kDeskTopsCaptionSection[page_];
  const TStringList lines = Lines(section, PageHasSecondLine(page_) ? 2 : 1);
  setWindowTitle(PlainText(lines[0]));
  const std::string second = lines.size() > 1 ? lines[1] : std::string();
  lockMarker_ = page_ == dpLock ? second : lockMarker_;
  if (page_ == dpLoad) CmdDefault->setText(PlainText(second));
  if (page_ == dpCreate || page_ == dpRename) NewDesktopNameLab->setText(PlainText(second));
  // 2.
  dailyTitle_.clear();
  if (page_ == dpDaily) {
    std::string date;
    ReadDailyDesktop(dailyTitle_, date);
  }
  if (page_ == dpLock && lockMarker_.empty()) lockMarker_ = Lines(kDeskTopsCaptionSection[dpLock], 2)[1];
  // 3, 4.
  layout_ = DeskTopsLayout(page_, CurrentTitle(), dailyTitle_, lockMarker_);
  NewDeskTopName->clear();
  // The label sits over its box: at the list's place on Create, under the list on Rename.
  if (page_ == dpCreate) NewDeskTopName->move(NewDeskTopName->x(), listTop_);
  NewDesktopNameLab->move(NewDesktopNameLab->x(), NewDeskTopName->y() - 24);
  Render();
  remembered_ = layout_.Selected;
  SetFormDefaults(*this);
  // The tab row shows every page's tab (no scrolling), and the buttons' column is as wide as
  // its longest caption: the form grows by what they need, the buttons keep its right edge.
  int grow = FitTabRow(*this, *TabControl);
  int column = CmdOK->width();
  for (QPushButton* b : {CmdOK, CmdExit, CmdHelp, CmdDefault}) {
    QString text = b->text();
    text.remove('&');
    column = std::max(column, QFontMetrics(b->font()).horizontalAdvance(text) +
                                  2 * b->style()->pixelMetric(QStyle::PM_ButtonMargin) + 8);
  }
  const int right = CmdOK->x() + grow + column + 8;
  if (right > width()) {
    const int more = right - width();
    resize(width() + more, height());
    TabControl->resize(TabControl->width() + more, TabControl->height());
    grow += more;
    CentreForm(*this);
  }
  for (QPushButton* b : {CmdOK, CmdExit, CmdHelp, CmdDefault}) b->setGeometry(width() - 8 - column, b->y(), column, b->height());
  for (QWidget* w : std::initializer_list<QWidget*>{DeskTopList, NewDesktopNameLab, NewDeskTopName})
    w->resize(width() - 8 - column - 14 - w->x(), w->height());
}

void TDeskTops::Render() {
  DeskTopList->clear();
  for (const TDeskTopsEntry& e : layout_.Entries) DeskTopList->addItem(PlainText(e.Title));
  DeskTopList->setCurrentRow(layout_.Selected);
  if (layout_.Selected < 0) DeskTopList->clearSelection();
  DeskTopList->setVisible(layout_.ListVisible);
  DeskTopList->setEnabled(layout_.ListVisible);
  NewDesktopNameLab->setVisible(layout_.NameVisible);
  NewDesktopNameLab->setEnabled(layout_.NameVisible);
  NewDeskTopName->setVisible(layout_.NameVisible);
  NewDeskTopName->setEnabled(layout_.NameVisible);
  CmdDefault->setVisible(layout_.DefaultVisible);
  CmdOK->setEnabled(layout_.OkEnabled);
}

void TDeskTops::TabControlChange(int index) {
  page_ = index;
  FormInitial();
  if (isVisible()) FocusPage();
}

const TDeskTopsEntry* TDeskTops::SelectedEntry() const {
  const int row = DeskTopList->currentRow();
  if (row < 0 || row >= static_cast<int>(layout_.Entries.size()) || DeskTopList->selectedItems().isEmpty())
    return nullptr;
  return &layout_.Entries[static_cast<std::size_t>(row)];
}

void TDeskTops::DeskTopListClick() {
  const int row = DeskTopList->currentRow();
  if (page_ == dpLock) {
    if (row < 0 || row >= static_cast<int>(layout_.Entries.size())) return;
    TDeskTopsEntry& e = layout_.Entries[static_cast<std::size_t>(row)];
    DeskTopsLock(e, lockMarker_);
    DeskTopList->item(row)->setText(PlainText(e.Title));
    CmdOK->setEnabled(true);
    return;
  }
  if (page_ == dpDaily && row == remembered_ && row >= 0) {
    // The selected entry clicked again: OK then removes the daily desktop.
    DeskTopList->clearSelection();
    DeskTopList->setCurrentRow(-1);
    remembered_ = -1;
    CmdOK->setEnabled(true);
    return;
  }
  remembered_ = row;
  if (page_ == dpRename && SelectedEntry()) NewDeskTopName->setText(PlainText(SelectedEntry()->Name));
  CmdOK->setEnabled(SelectedEntry() != nullptr);
}

void TDeskTops::DeskTopListDblClick() {
  if (CmdOK->isEnabled()) CmdOKClick();
}

void TDeskTops::NewDeskTopNameChange() {
  if (page_ == dpCreate) CmdOK->setEnabled(!NewDeskTopName->text().trimmed().isEmpty());
  if (page_ == dpRename) CmdOK->setEnabled(SelectedEntry() && !NewDeskTopName->text().trimmed().isEmpty());
}

void TDeskTops::CmdOKClick() {
  switch (page_) {
    case dpLoad: CmdLoad(false); break;
    case dpCreate: CmdCreate(); break;
    case dpDaily: CmdDaily(); break;
    case dpLock: accept(); break;
    case dpDelete: CmdDelete(); break;
    case dpRename: CmdRename(); break;
    case dpSaveAs: CmdSaveAs(); break;
    case dpMerge: CmdLoad(true); break;
    default: break;
  }
  if (!isVisible()) return;
  DeskTopList->clearSelection();
  CmdOK->setEnabled(false);
}

void TDeskTops::CmdLoad(bool merge) {
  const TDeskTopsEntry* e = SelectedEntry();
  if (!e) return;
  const std::string title = e->Name;
  hide();
  LoadDesktop(title, merge);
  accept();
}

void TDeskTops::CmdCreate() {
  if (DeskTopsCreate(ToCodePage(NewDeskTopName->text()))) accept();
}

void TDeskTops::CmdDaily() {
  DeskTopsDaily(SelectedEntry());
  accept();
}

void TDeskTops::CmdDelete() {
  const int row = DeskTopList->currentRow();
  const TDeskTopsEntry* e = SelectedEntry();
  if (!e || !DeskTopsDelete(*e)) return;
  layout_.Entries.erase(layout_.Entries.begin() + row);
  delete DeskTopList->takeItem(row);
  if (layout_.Entries.empty()) accept();
}

void TDeskTops::CmdRename() {
  const TDeskTopsEntry* e = SelectedEntry();
  if (e && DeskTopsRename(*e, ToCodePage(NewDeskTopName->text()))) accept();
}

void TDeskTops::CmdSaveAs() {
  const TDeskTopsEntry* e = SelectedEntry();
  if (!e) return;
  DeskTopsSaveAs(*e);
  accept();
}

void TDeskTops::CmdHelpClick() { TB_Help(kDeskTopsHelpTopic[page_], ""); }

void TDeskTops::CmdExitClick() { reject(); }

void TDeskTops::CmdDefaultClick() {
  hide();
  RestoreDefaultDesktop(true);
  accept();
}

void TDeskTops::keyPressEvent(QKeyEvent* event) {
  int key = event->key();
  if (!VBFormKeyDown(CmdOK, CmdExit, CmdHelp, event->modifiers(), key)) QDialog::keyPressEvent(event);
}

void ShowDeskTops(int page) {
  QPointer<QWidget> form = new TDeskTops(nullptr);
  static_cast<TDeskTops*>(form.data())->FormInit(page);
  ShowForm(form);
}

namespace {

// The desktop's steps on the real main window; without one (a test's recorder as MdiForm)
// the window-free host's answers stand.
class TQtDesktopHost : public TDesktopHost {
 public:
  TDesktopRect WorkArea() override {
    if (!HasScreens()) return TDesktopHost::WorkArea();
    FormRect r;
    GetDesktopWindowSize(r);
    if (r.width <= 0 || r.height <= 0) return TDesktopHost::WorkArea();
    return {r.left, r.top, r.width, r.height};
  }
  int MonitorCount() override { return HasScreens() ? static_cast<int>(QGuiApplication::screens().size()) : 1; }
  TDesktopRect MainBounds() override {
    TMdiForm* w = Form();
    if (!w) return TDesktopHost::MainBounds();
    // The frame's position and the client's size, as SetMainBounds takes them.
    return {w->x(), w->y(), w->width(), w->height()};
  }
  void SetMainBounds(const TDesktopRect& r) override {
    TMdiForm* w = Form();
    if (!w) return TDesktopHost::SetMainBounds(r);
    if (r.Width > 0 && r.Height > 0) w->resize(r.Width, r.Height);
    // The position is the frame's, as MainBounds reads it: the same on both sides, so that
    // a start puts the window where the last one left it.
    MoveFrameTo(*w, r.Left, r.Top);
  }
  bool MainMaximized() override {
    TMdiForm* w = Form();
    return w ? w->f.DeskTopMaximized || w->isMaximized() : TDesktopHost::MainMaximized();
  }
  // The state only: the desktop saved the maximised window's bounds and has set them. (Qt's
  // maximise would come back to the window's own toggle with the state already set, and
  // restore the window; the toggle itself, before the window manager has framed a window
  // that is just being shown, would take the frame for the client and grow it past the screen.)
  void SetMainMaximized(bool on) override { TDesktopHost::SetMainMaximized(on); }
  Tiling::TTileMain TileMain() override { return Form() ? CurrentTileMain() : TDesktopHost::TileMain(); }
  void SetWindowMode(int mode) override {
    TMdiForm* w = Form();
    if (!w || mode < 1 || mode > 7) return TDesktopHost::SetWindowMode(mode);
    w->SetWindowMode(miWindowTileCascade + mode - 1, mode);
  }
  void ToggleQuickStudy() override {
    if (TMdiForm* w = Form())
      w->WindowQuickStudyMenuClick(nullptr);
    else
      TDesktopHost::ToggleQuickStudy();
  }
  void TileToolBar() override {
    if (TMdiForm* w = Form()) w->TileToolBar();
  }
  void SetFormDefaults() override {
    if (TMdiForm* w = Form()) ::SetFormDefaults(*w);
  }
  void SetDefaultFontName(const std::string& name) override {
    if (name.empty()) return;
    QFont font = QApplication::font();
    font.setFamily(FromCodePage(name));
    QApplication::setFont(font);
  }
  void ShowStatusArea(bool on) override {
    if (TMdiForm* w = Form()) w->ShowStatusArea(on);
  }
  void PaintBackground() override {
    if (TMdiForm* w = Form()) w->update();
  }
  void BeginUpdate() override {
    if (TMdiForm* w = Form())
      w->DesktopBeginUpdate();
    else
      TDesktopHost::BeginUpdate();
  }
  void EndUpdate() override {
    if (TMdiForm* w = Form())
      w->DesktopEndUpdate();
    else
      TDesktopHost::EndUpdate();
  }

 private:
  static TMdiForm* Form() { return dynamic_cast<TMdiForm*>(MdiForm); }
  // Window-free tests run without a GUI application.
  static bool HasScreens() { return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr; }
};

TQtDesktopHost gQtDesktopHost;

// CreateNewDesktop and the Desktop menu reach the dialog through the window-free hook, and
// the desktop reaches the real window through its host.
const bool gInstalled = [] {
  DeskTopsDialog() = ShowDeskTops;
  InstallProgramDesktopHost(&gQtDesktopHost);
  return true;
}();

}  // namespace
