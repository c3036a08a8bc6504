// labels: gui mainwindow toolbar
// The real tool bar in a QFrame of a main window, offscreen: buttons named by index and
// laid out as text and icon bars, clicks and right clicks on buttons and on the bar, the
// short-cut items under the hidden "FormButtonShortCuts", a user short cut's key press
// running its hypertext button exactly once, and a long caption shown whole at a smaller
// font; screenshots under
// <build>/screenshots/mainwindow/.
#include "shell/mainwindow/ui/toolbar_ui.h"

#include <gtest/gtest.h>

#include <QtGui/QFontMetrics>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QTextDocument>
#include <QtWidgets/QApplication>
#include <QtWidgets/QFrame>
#include <QtWidgets/QMainWindow>
#include <QtWidgets/QMenu>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

#include <filesystem>

#include "foundation/messages/msgs.h"
#include "foundation/ui/formrules.h"
#include "foundation/ui/setbuttons.h"
#include "shell/documents/childwin.h"
#include "shell/mainwindow/mainstate.h"
#include "shell/mainwindow/menutable.h"
#include "support/references_support.h"
#include "support/testmain.h"

namespace {

std::string ShotFolder() {
  const std::string folder = std::filesystem::current_path().parent_path().string() + "/screenshots/mainwindow/";
  std::filesystem::create_directories(folder);
  return folder;
}

class CountingChildWindows : public TChildWindows {
 public:
  std::vector<TInt> texts;
  void TB_Text(TInt verse, TNotePtr, const TAltVersion&, std::uint8_t) override { texts.push_back(verse); }
};

// The main window's key preview as the window installs it: key presses of the window's
// widgets, before the focused control.
class KeyPreview : public QObject {
 public:
  int seen = 0;
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() != QEvent::KeyPress) return false;
    ++seen;
    return ToolBarFormKeyDown(static_cast<QKeyEvent*>(e));
  }
};

class Window : public QMainWindow, public TMainWindowHost {
 public:
  QFrame* bar = nullptr;
  QWidget* rest = nullptr;
  TToolBarUi* view = nullptr;
  TMenuTree tree;
  std::vector<int> commands;
  Window() {
    setObjectName("MdiForm");
    auto* client = new QWidget(this);
    auto* column = new QVBoxLayout(client);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    bar = new QFrame(client);
    bar->setObjectName("ToolBarArea");
    bar->setFrameShape(QFrame::StyledPanel);
    bar->setFixedHeight(42);
    rest = new QWidget(client);
    rest->setFocusPolicy(Qt::StrongFocus);
    column->addWidget(bar);
    column->addWidget(rest, 1);
    setCentralWidget(client);
    view = new TToolBarUi(bar, this);
    for (const TMenuCommand& c : MenuCommandTable()) tree.BindItem(c.value, c.item);
    tree.Dispatch = [this](int value, const void*) { commands.push_back(value); };
    tree.HandlerQuery = [](int) { return true; };
    resize(600, 200);
  }
  void CloseWindow() override {}
  int ClientWidth() const override { return width(); }
  int WindowWidth() const override { return width(); }
  int WindowHeight() const override { return height(); }
  void PostInitialization() override {}
  void SetBusyCursor(bool) override {}
  void FocusWindow() override {}
  TMenuModel* Menu() override { return &tree; }
  TToolBarView* ToolBar() override { return view; }
  QToolButton* Button(int i) const { return bar->findChild<QToolButton*>(QString::number(i)); }
};

void Pump() {
  for (int i = 0; i < 5; ++i) QApplication::processEvents();
}

void Press(QWidget* w, Qt::MouseButton b, QEvent::Type type = QEvent::MouseButtonPress) {
  const QPointF at(3, 3);
  QMouseEvent press(type, at, w->mapToGlobal(at), b, b, Qt::NoModifier);
  QApplication::sendEvent(w, &press);
  QMouseEvent release(QEvent::MouseButtonRelease, at, w->mapToGlobal(at), b, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(w, &release);
}

void Key(QWidget* w, int key, Qt::KeyboardModifiers mods) {
  QKeyEvent press(QEvent::KeyPress, key, mods);
  QApplication::sendEvent(w, &press);
  QKeyEvent release(QEvent::KeyRelease, key, mods);
  QApplication::sendEvent(w, &release);
}

class ToolBarGui : public reftest::RefTest {
 protected:
  Window window;
  CountingChildWindows windows;
  KeyPreview preview;

  void SetUp() override {
    RefTest::SetUp();
    TMessageBodies bodies = vrntest::StandardMessageBodies();
    bodies[128] = {"Power users only", "Only a power user may configure %1."};
    ASSERT_EQ(LoadMessages(vrntest::WriteMessageFile(sandbox.root() + "Messages.TB", vrntest::MessageFileLines(bodies))),
              0);
    AddVersion("KJV");
    gMainVersion = 0;
    gOpt.StandardFontSize = 9;
    MdiForm = &window;
    SetChildWindows(&windows);
    for (int i = 0; i < kFunctionKeyButtons; ++i) FormButtonAdd(i);
    for (TButtons& b : window.f.Buttons) window.view->SetButtonVisible(b.Control, true);
    for (std::size_t i = 0; i < window.f.Buttons.size(); ++i)
      window.view->SetButtonCaption(i, "f" + std::to_string(i + 1));
    window.show();
    window.rest->setFocus();
    Pump();
    qApp->installEventFilter(&preview);
  }
  void TearDown() override {
    qApp->removeEventFilter(&preview);
    MdiForm = nullptr;
    SetChildWindows(nullptr);
    ResetToolBarHooks();
    gOpt.StandardFontSize = 0;
    RefTest::TearDown();
  }
  void Layout() {
    ToolBarLayoutApply();
    Pump();
  }
};

TEST_F(ToolBarGui, TextAndIconBarsOnTheRealFrame) {
  Layout();
  EXPECT_EQ(window.bar->height(), 52);
  for (int i = 0; i < 12; ++i) {
    QToolButton* b = window.Button(i);
    ASSERT_NE(b, nullptr) << i;
    EXPECT_EQ(b->property("tag").toInt(), i);
    EXPECT_EQ(b->geometry(), QRect((i % 6) * window.bar->width() / 6, i < 6 ? 1 : 26,
                                   (i % 6 + 1) * window.bar->width() / 6 - (i % 6) * window.bar->width() / 6, 25))
        << i;
    EXPECT_TRUE(b->isVisible());
  }
  EXPECT_EQ(window.bar->width(), 600);
  EXPECT_TRUE(window.grab().save(QString::fromStdString(ShotFolder() + "toolbar-text.png")));

  window.f.IconToolBar = 1;
  window.view->SetButtonCaption(0, "Exit");
  Layout();
  EXPECT_EQ(window.bar->height(), 32);
  EXPECT_EQ(window.Button(11)->geometry(), QRect(330, 1, 30, 30));
  EXPECT_TRUE(window.grab().save(QString::fromStdString(ShotFolder() + "toolbar-icons.png")));
}

TEST_F(ToolBarGui, ClicksAndRightClicks) {
  Layout();
  window.f.Buttons[2].Action = miEditCopy;
  Press(window.Button(2), Qt::LeftButton);
  EXPECT_EQ(window.commands, std::vector<int>{miEditCopy});
  // The right button configures and does not press the button as well.
  Press(window.Button(5), Qt::RightButton);
  ASSERT_EQ(hooks.messages.shown.size(), 1u);
  EXPECT_NE(hooks.messages.shown[0].text.find("configure F6."), std::string::npos);
  Press(window.Button(2), Qt::RightButton);
  EXPECT_EQ(window.commands.size(), 1u);
  EXPECT_EQ(hooks.messages.shown.size(), 2u);
  // The second press of a double click is no new right click.
  Press(window.Button(5), Qt::RightButton, QEvent::MouseButtonDblClick);
  EXPECT_EQ(hooks.messages.shown.size(), 2u);
  // The bar's empty part: the right button only.
  Press(window.bar, Qt::LeftButton);
  EXPECT_EQ(hooks.messages.shown.size(), 2u);
  Press(window.bar, Qt::RightButton);
  ASSERT_EQ(hooks.messages.shown.size(), 3u);
  EXPECT_NE(hooks.messages.shown[2].text.find("configure F13."), std::string::npos);
}

TEST_F(ToolBarGui, AUserShortCutsKeyRunsItsButtonOncePerPress) {
  window.f.IconToolBar = 1;
  const auto add = [&](const std::string& text, std::uint16_t key, int kind) {
    const int i = static_cast<int>(window.f.Buttons.size());
    FormButtonAdd(i);
    window.f.Buttons.back().Action = static_cast<std::uint8_t>(kind);
    window.f.Buttons.back().Hypertext = text;
    window.f.Buttons.back().ShortCut = key;
    FormButtonShortCutAdd(i);
  };
  add("#Gen 1:7", static_cast<std::uint16_t>('J' | kShortCutCtrl), miHypertext);
  add("#Gen 1:8", static_cast<std::uint16_t>('K' | kShortCutCtrl), miHypertext);
  Layout();
  QMenu* items = window.findChild<QMenu*>("FormButtonShortCuts");
  ASSERT_NE(items, nullptr);
  EXPECT_FALSE(items->isVisible());
  ASSERT_EQ(items->actions().size(), 2);
  EXPECT_EQ(items->actions()[1]->text(), "13");
  EXPECT_EQ(items->actions()[1]->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_K));
  EXPECT_TRUE(window.Button(13)->isVisible());

  Key(window.rest, Qt::Key_K, Qt::ControlModifier);
  EXPECT_EQ(windows.texts, std::vector<TInt>{8});
  Key(window.rest, Qt::Key_K, Qt::ControlModifier);
  EXPECT_EQ(windows.texts, (std::vector<TInt>{8, 8}));
  // Ctrl+F1 has no item: the key preview clicks button 0.
  window.f.Buttons[0].Action = miHypertext;
  window.f.Buttons[0].Hypertext = "#Gen 1:3";
  Key(window.rest, Qt::Key_F1, Qt::ControlModifier);
  EXPECT_EQ(windows.texts, (std::vector<TInt>{8, 8, 3}));
  // After the first short cut is deleted the second keeps its key under its new index.
  FormButtonDelete(12);
  Pump();
  ASSERT_EQ(items->actions().size(), 1);
  EXPECT_EQ(items->actions()[0]->text(), "12");
  EXPECT_EQ(window.Button(12)->property("tag").toInt(), 12);
  Key(window.rest, Qt::Key_K, Qt::ControlModifier);
  Key(window.rest, Qt::Key_J, Qt::ControlModifier);
  EXPECT_EQ(windows.texts, (std::vector<TInt>{8, 8, 3, 8}));
  EXPECT_TRUE(window.grab().save(QString::fromStdString(ShotFolder() + "toolbar-shortcuts.png")));
}

TEST_F(ToolBarGui, SetButtonsThroughTheMainWindowsButtonHost) {
  QLabel site(&window);
  TMainButtonHost host(*window.view, &window, &site);
  buttonHost() = &host;
  gOpt.Language = "ENG";
  window.f.ButtonFunctionNames = {"Copy"};
  window.f.ButtonFunctionIndex[miEditCopy] = 0;
  window.f.Buttons[2].Action = miEditCopy;
  window.f.Buttons[4].Action = miHypertext;
  window.f.Buttons[4].Hint = "Psalms <&1>";
  Layout();
  SetButtons();
  EXPECT_EQ(window.Button(2)->text(), "F3 - Copy");
  const auto tipText = [](const QString& tip) {
    QTextDocument d;
    d.setHtml(tip);
    return d.toPlainText().toStdString();
  };
  EXPECT_EQ(tipText(window.Button(2)->toolTip()), "F3");
  EXPECT_EQ(window.Button(4)->text(), "");
  // The hint shows as it stands, not as markup.
  EXPECT_EQ(tipText(window.Button(4)->toolTip()), "F5 <Psalms <&1>>");
  EXPECT_EQ(window.Button(7)->text(), "f8");
  EXPECT_EQ(window.tree.ShortCut(miEditCopy), "F3");
  EXPECT_EQ(window.tree.ShortCut(miFileExit), "Alt+F4");
  EXPECT_EQ(window.tree.ShortCut(miEditPaste), "Ctrl+V");
  EXPECT_EQ(site.text().toStdString(), EnglishSiteHost);
  Pump();
  EXPECT_TRUE(window.grab().save(QString::fromStdString(ShotFolder() + "toolbar-setbuttons.png")));
  ResetButtonHost();
}

// A caption wider than its text button is shown whole at a smaller font, fitted again when
// the form defaults give the button a font or the bar's width changes; one that does not fit
// even at 6 points is elided, the whole caption in the tool tip.
TEST_F(ToolBarGui, ACaptionWiderThanItsButtonIsShownWholeAtASmallerFont) {
  window.resize(900, 200);
  Pump();
  Layout();
  const QString longCaption = "F8 - Verses to Clipboard";
  window.view->SetButtonCaption(7, longCaption.toStdString());
  QToolButton* b = window.Button(7);
  const auto whole = [&](const char* when) {
    EXPECT_EQ(b->text().toStdString(), longCaption.toStdString()) << when;
    EXPECT_LE(b->sizeHint().width(), b->width()) << when;
    EXPECT_LE(10 * QFontMetrics(b->font()).horizontalAdvance(longCaption), 9 * b->width()) << when;
    EXPECT_GE(b->font().pointSize(), 6) << when;
  };
  // A short caption keeps the bar's size.
  EXPECT_EQ(window.Button(6)->text(), "f7");
  EXPECT_EQ(window.Button(6)->font().pointSize(), 9);
  whole("at 150 pixels");
  EXPECT_LT(b->font().pointSize(), 9);
  const int fitted = b->font().pointSize();
  // The form defaults' font: the caption is fitted from it again.
  QFont larger = b->font();
  larger.setPointSize(14);
  b->setFont(larger);
  whole("after a 14-point font");
  EXPECT_EQ(b->font().pointSize(), fitted);
  // A wider bar: the caption at the size the layout gives (the bar's) again.
  window.resize(1800, 200);
  Pump();
  Layout();
  whole("at 300 pixels");
  EXPECT_EQ(b->font().pointSize(), 9);
  // Too narrow for the caption at 6 points.
  window.resize(240, 200);
  Pump();
  Layout();
  EXPECT_EQ(b->font().pointSize(), 6);
  EXPECT_TRUE(b->text().endsWith(QChar(0x2026))) << b->text().toStdString();
  EXPECT_LE(b->sizeHint().width(), b->width());
  EXPECT_TRUE(b->toolTip().contains(longCaption)) << b->toolTip().toStdString();
}

TEST(ToolBarKeys, KeyEventsAndShortCutsBothWays) {
  const struct {
    int key;
    Qt::KeyboardModifiers mods;
    const char* text;
  } rows[] = {{Qt::Key_F1, Qt::ControlModifier, "Ctrl+F1"},
              {Qt::Key_F12, Qt::NoModifier, "F12"},
              {Qt::Key_A, Qt::ShiftModifier | Qt::AltModifier, "Shift+Alt+A"},
              {Qt::Key_PageDown, Qt::ControlModifier, "Ctrl+PgDn"},
              {Qt::Key_Enter, Qt::NoModifier, "Enter"}};
  for (const auto& r : rows) {
    QKeyEvent e(QEvent::KeyPress, r.key, r.mods);
    EXPECT_EQ(ShortCutToText(ShortCutOfKeyEvent(e)), r.text);
    EXPECT_FALSE(KeySequenceOfShortCut(TextToShortCut(r.text)).isEmpty()) << r.text;
  }
  QKeyEvent none(QEvent::KeyPress, Qt::Key_Shift, Qt::ShiftModifier);
  EXPECT_EQ(ShortCutOfKeyEvent(none) & 0xFF, 16);
  EXPECT_TRUE(KeySequenceOfShortCut(0).isEmpty());
}

}  // namespace

VRN_TEST_MAIN({.app = vrntest::TestApp::Gui});
