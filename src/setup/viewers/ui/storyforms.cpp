#include "setup/viewers/ui/storyforms.h"

#include <QCheckBox>
#include <QIcon>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QMetaObject>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QTextEdit>

#include "foundation/messages/help.h"
#include "foundation/messages/startuplog.h"
#include "foundation/ui/formdefaults.h"
#include "foundation/ui/setbuttons.h"
#include "foundation/ui/uitext.h"
#include "foundation/vrntypes.h"
#include "platform/screenfacts.h"
#include "setup/maintenance/maintenancehooks.h"
#include "setup/maintenance/ui/formparts.h"

namespace {

// The main window's icon size is 32 while the tutorial's pictures are found.
class IconSize32 final : public ButtonHost {
 public:
  IconSize32() : saved_(buttonHost()) { buttonHost() = this; }
  ~IconSize32() override { buttonHost() = saved_; }
  int IconSize() const override { return 32; }

 private:
  ButtonHost* saved_;
};

const char* const kMenuNames[tutorial::kMenus] = {"mnuFile",  "mnuEdit",  "mnuView",  "mnuLibrary",
                                                  "mnuAudio", "mnuTools", "mnuWindow"};
// The designed captions, until the main window's own replace them.
const char* const kMenuCaptions[tutorial::kMenus] = {"&File", "&Edit", "&View", "&Library", "&Audio", "&Tools", "&Window"};
constexpr int kButtonSize = 44;

}  // namespace

// ---- Tutorial menu ------------------------------------------------------------------------

TVrnTutorial::TVrnTutorial(QWidget* parent) : QDialog(parent) {
  setObjectName("VrnTutorial");
  // During the start-up the menu stays above the main window that is still being made.
  if (!maintenanceHost().DeskTopLoaded()) setWindowFlag(Qt::WindowStaysOnTopHint);
  MenuBar = new QMenuBar(this);
  MenuBar->setObjectName("MainMenu1");
  MenuBar->setNativeMenuBar(false);
  MenuBar->setGeometry(0, 0, 540, 24);
  for (int i = 0; i < tutorial::kMenus; ++i) {
    Menus[i] = MenuBar->addAction(kMenuCaptions[i]);
    Menus[i]->setObjectName(kMenuNames[i]);
    connect(Menus[i], &QAction::triggered, this, [this, i] { OnClick(13 + i); });
  }
  Panel = Placed<TPanel>(this, "Panel", QRect(4, 28, 530, kButtonSize + 40));
  for (int i = 0; i < tutorial::kButtons; ++i) {
    const std::string name = "F" + std::to_string(i + 1);
    F[i] = FormButton(Panel, name.c_str(), name.c_str(), QRect(1 + i * kButtonSize, 1, kButtonSize, kButtonSize));
    connect(F[i], &QPushButton::clicked, this, [this, i] { OnClick(i + 1); });
  }
  MenuItemHelp = Placed<TStaticText>(Panel, "MenuItemHelp", QRect(1, kButtonSize + 6, 528, 30));
  MenuItemHelp->setWordWrap(true);
  const char* names[] = {"CmdSetup", "CmdTutorial", "CmdQuestions", "CmdHowTo", "CmdTips", "CmdToolBar"};
  QPushButton** buttons[] = {&CmdSetup, &CmdTutorial, &CmdQuestions, &CmdHowTo, &CmdTips, &CmdToolBar};
  for (int i = 0; i < 6; ++i) {
    *buttons[i] = FormButton(this, names[i], "", QRect(4 + i * 89, 120, 85, 28));
    connect(*buttons[i], &QPushButton::clicked, this, [this, i] { OnClick(20 + i); });
  }
  DoNotShowTutorialMenu = Placed<QCheckBox>(this, "DoNotShowTutorialMenu", QRect(8, 160, 420, 22));
  CmdExit = FormButton(this, "CmdExit", "Exit", QRect(450, 156, 84, 28));
  connect(DoNotShowTutorialMenu, &QCheckBox::clicked, this, &TVrnTutorial::DoNotShowTutorialMenuClick);
  connect(CmdExit, &QPushButton::clicked, this, &TVrnTutorial::CmdExitClick);
  resize(540, 194);
}

void TVrnTutorial::OnClick(int tag) { tutorial::OpenTutorialTopic(tag); }

void TVrnTutorial::DoNotShowTutorialMenuClick(bool checked) {
  if (checked) CmdExit->click();
}

void TVrnTutorial::CmdExitClick() {
  state.doNotShow = DoNotShowTutorialMenu->isChecked();
  tutorial::CmdExitClick(state);
  accept();
}

void TVrnTutorial::showEvent(QShowEvent* event) {
  if (!shown_) {
    shown_ = true;
    for (int i = 0; i < tutorial::kMenus; ++i) {
      const std::string caption = maintenanceHost().MenuCaption(kMenuNames[i]);
      if (!caption.empty()) Menus[i]->setText(FromCodePage(caption));
    }
    tutorial::FormShow(state);
    setWindowTitle(FromCodePage(state.caption));
    MenuItemHelp->setText(FromCodePage(state.menuItemHelp));
    QPushButton* buttons[] = {CmdSetup, CmdTutorial, CmdQuestions, CmdHowTo, CmdTips, CmdToolBar};
    for (int i = 0; i < 6; ++i) buttons[i]->setText(FromCodePage(state.buttons[i]));
    DoNotShowTutorialMenu->setText(FromCodePage(state.buttons[6]));
    {
      const IconSize32 guard;
      for (QPushButton* b : F) {
        const std::string path = GetIconPath(b->objectName().toStdString(), "Ico");
        const QIcon icon(FromCodePage(path));
        if (path.empty() || icon.isNull()) {
          StartupLog("Tutorial: no picture for " + b->objectName().toStdString());
          continue;
        }
        b->setText("");
        b->setIcon(icon);
        b->setIconSize(QSize(32, 32));
      }
    }
    std::vector<int> widths(tutorial::kButtons, kButtonSize);
    const tutorial::TTutorialLayout layout = tutorial::LayOut(widths, 1, kButtonSize);
    for (int i = 0; i < tutorial::kButtons; ++i) {
      const tutorial::TRect& r = layout.buttons[static_cast<std::size_t>(i)];
      F[i]->setGeometry(r.left + 1, r.top, r.width, r.height);
    }
    Panel->setGeometry(4, Panel->y(), layout.panelWidth, Panel->height());
    MenuItemHelp->setGeometry(1, MenuItemHelp->y(), layout.panelWidth - 2, MenuItemHelp->height());
    DoNotShowTutorialMenu->setChecked(state.doNotShow);
    SetFormDefaults(*this);
    setFixedSize(layout.formWidth, height());
  }
  QDialog::showEvent(event);
}

void TVrnTutorial::keyPressEvent(QKeyEvent* event) {
  int key = event->key();
  if (VBFormKeyDown(CmdExit, CmdExit, nullptr, event->modifiers(), key)) return;
  QDialog::keyPressEvent(event);
}

// ---- Bible stories ------------------------------------------------------------------------

TBibleLand::TBibleLand(QWidget* parent) : QDialog(parent) {
  setObjectName("BibleLand");
  setFixedSize(360, 330);
  BibleLandTitle = Placed<TStaticText>(this, "BibleLandTitle", QRect(12, 8, 336, 18));
  BibleLandStoryList = Placed<QListWidget>(this, "BibleLandStoryList", QRect(12, 28, 336, 248));
  CmdOK = FormButton(this, "CmdOK", "OK", QRect(48, 290, 80, 28));
  CmdExit = FormButton(this, "CmdExit", "Exit", QRect(140, 290, 80, 28));
  CmdHelp = FormButton(this, "CmdHelp", "Help", QRect(232, 290, 80, 28));
  connect(CmdOK, &QPushButton::clicked, this, &TBibleLand::CmdOKClick);
  connect(BibleLandStoryList, &QListWidget::itemDoubleClicked, this, [this] { CmdOK->click(); });
  connect(CmdExit, &QPushButton::clicked, this, &QDialog::reject);
  connect(CmdHelp, &QPushButton::clicked, this, [] { TB_Help(biblelnd::kHelpTopic, ""); });
}

void TBibleLand::CmdOKClick() {
  state.selected = BibleLandStoryList->currentRow();
  const int line = biblelnd::CmdOKClick(state);
  if (line >= 0) {
    // The story opens over the list, which stays open: hiding a modal dialog ends its loop,
    // and the list would not come back.
    auto* story = new TShowBibleStory(this);
    story->FormInit(line, state.indexLines, state.folder);
    QPointer<QWidget> form = story;
    ShowForm(form);
  }
  BibleLandStoryList->setFocus();
}

void TBibleLand::showEvent(QShowEvent* event) {
  if (!state.shown) {
    biblelnd::FormShow(state);
    setWindowTitle(FromCodePage(state.caption));
    BibleLandTitle->setText(FromCodePage(state.title));
    BibleLandTitle->setBuddy(BibleLandStoryList);
    for (const biblelnd::TStoryEntry& s : state.stories) BibleLandStoryList->addItem(FromCodePage(s.title));
    BibleLandStoryList->setCurrentRow(state.selected);
    SetFormDefaults(*this);
    if (state.closed) QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
  }
  QDialog::showEvent(event);
}

void TBibleLand::keyPressEvent(QKeyEvent* event) {
  int key = event->key();
  if (VBFormKeyDown(CmdOK, CmdExit, CmdHelp, event->modifiers(), key)) return;
  QDialog::keyPressEvent(event);
}

// ---- Story viewer -------------------------------------------------------------------------

TShowBibleStory::TShowBibleStory(QWidget* parent) : QDialog(parent) {
  setObjectName("ShowBibleStory");
  // Screens taller than 480 pixels give the story 50 more.
  const int extra = plat::screenFacts()->ScreenHeight() > 480 ? 50 : 0;
  setFixedSize(600, 400 + extra);
  Panel2 = Placed<TPanel>(this, "Panel2", QRect(12, 12, 260, 320 + extra));
  Image = Placed<TImage>(Panel2, "Image", QRect(2, 2, 256, 316 + extra));
  Image->setAlignment(Qt::AlignCenter);
  StoryText = Placed<QTextEdit>(this, "StoryText", QRect(282, 12, 306, 320 + extra));
  StoryText->setReadOnly(true);
  StoryText->setAcceptRichText(false);
  StoryText->installEventFilter(this);
  const int y = 346 + extra;
  CmdPrevious = FormButton(this, "CmdPrevious", "", QRect(120, y, 84, 28));
  CmdNext = FormButton(this, "CmdNext", "", QRect(212, y, 84, 28));
  CmdExit = FormButton(this, "CmdExit", "Exit", QRect(304, y, 84, 28));
  CmdHelp = FormButton(this, "CmdHelp", "Help", QRect(396, y, 84, 28));
  connect(CmdPrevious, &QPushButton::clicked, this, &TShowBibleStory::CmdPreviousClick);
  connect(CmdNext, &QPushButton::clicked, this, &TShowBibleStory::CmdNextClick);
  connect(CmdExit, &QPushButton::clicked, this, &QDialog::reject);
  connect(CmdHelp, &QPushButton::clicked, this, [] { TB_Help(biblelnd::kHelpTopic, ""); });
}

void TShowBibleStory::FormInit(int firstLine, const TStringList& lines, const std::string& folder) {
  biblelnd::FormInit(state, firstLine, lines, folder);
}

void TShowBibleStory::SetUpFrame() {
  QImage picture;
  if (!state.picture.empty() &&
      !picture.loadFromData(reinterpret_cast<const uchar*>(state.picture.data()), static_cast<int>(state.picture.size())))
    StartupLog("BibleLnd: picture " + state.pictureName + " is not a picture");
  Image->setPixmap(picture.isNull() ? QPixmap()
                                    : QPixmap::fromImage(picture).scaled(Image->size(), Qt::KeepAspectRatio,
                                                                         Qt::SmoothTransformation));
  StoryText->setPlainText(FromCodePage(state.text));
  StoryText->setFocus();
  StoryText->moveCursor(QTextCursor::Start);
  StoryText->ensureCursorVisible();
}

void TShowBibleStory::CmdNextClick() {
  biblelnd::CmdNextClick(state);
  if (state.closed) {
    accept();
    return;
  }
  SetUpFrame();
}

void TShowBibleStory::CmdPreviousClick() {
  biblelnd::CmdPreviousClick(state);
  SetUpFrame();
}

void TShowBibleStory::showEvent(QShowEvent* event) {
  if (!shown_) {
    shown_ = true;
    biblelnd::FormShow(state);
    setWindowTitle(FromCodePage(state.caption));
    CmdPrevious->setText(FromCodePage(state.previousCaption));
    CmdNext->setText(FromCodePage(state.nextCaption));
    SetFormDefaults(*this);
    QFont font(FromCodePage(gOpt.FontName));
    if (gOpt.FontSize > 0) font.setPointSize(gOpt.FontSize);
    StoryText->setFont(font);
    SetUpFrame();
  }
  QDialog::showEvent(event);
}

bool TShowBibleStory::eventFilter(QObject* watched, QEvent* event) {
  if (watched == StoryText && event->type() == QEvent::KeyPress) {
    keyPressEvent(static_cast<QKeyEvent*>(event));
    return event->isAccepted();
  }
  return QDialog::eventFilter(watched, event);
}

void TShowBibleStory::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_PageDown:
    case Qt::Key_Right:
    case Qt::Key_Down:
      event->accept();
      CmdNext->click();
      return;
    case Qt::Key_PageUp:
    case Qt::Key_Left:
    case Qt::Key_Up:
      event->accept();
      CmdPrevious->click();
      return;
    default:
      break;
  }
  int key = event->key();
  if (VBFormKeyDown(CmdNext, CmdExit, CmdHelp, event->modifiers(), key)) {
    event->accept();
    return;
  }
  event->ignore();
  QDialog::keyPressEvent(event);
}
