// labels: gui platform enginegaps
// The Qt side of the Windows layer's window wrappers, with a real QApplication: carets on
// widgets, device contexts, keys reaching the focus widget, posted messages arriving once the
// event loop turns, messages becoming scroll and mouse actions, icons and bitmaps from files.
#include "platform/qt/windowservices_qt.h"

#include <cerrno>

#include <gtest/gtest.h>

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QCursor>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollBar>
#include <QStyle>
#include <QTemporaryDir>
#include <QWidget>
#include <QtEndian>

#include "foundation/files/winsys_files.h"
#include "foundation/system/winsys_gui.h"
#include "platform/msgtarget.h"
#include "platform/windowservices.h"
#include "support/recorders.h"
#include "support/testmain.h"

namespace {

HWND H(const QWidget& w) { return plat::HandleOfWidget(&w); }

// Remembers the key and mouse events it gets.
class Recorder : public QWidget {
 public:
  std::vector<std::string> events;

 protected:
  void keyPressEvent(QKeyEvent* e) override { events.push_back("press " + std::to_string(e->key())); }
  void keyReleaseEvent(QKeyEvent* e) override { events.push_back("release " + std::to_string(e->key())); }
  void mousePressEvent(QMouseEvent* e) override {
    events.push_back("mouse " + std::to_string(e->position().toPoint().x()) + "," +
                     std::to_string(e->position().toPoint().y()));
  }
  void mouseReleaseEvent(QMouseEvent*) override { events.push_back("mouse up"); }
};

class QtWindowServices : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetWinSysGui();
    plat::InstallQtWindowServices();
  }
  void TearDown() override {
    SysDestroyCaret();
    plat::ResetWindowServices();
    ResetWinSysGui();
  }
  std::vector<std::string> Captions() const {
    std::vector<std::string> out;
    for (const auto& m : hooks.messages.shown) out.push_back(m.caption);
    return out;
  }
  void Activate(QWidget& window, QWidget& focus) {
    window.show();
    window.activateWindow();
    focus.setFocus();
    QApplication::processEvents();
  }
  vrntest::RecordingHooks hooks;
};

TEST_F(QtWindowServices, CaretsOnATextBoxAndOnAPlainWidget) {
  QPlainTextEdit edit;
  edit.setCursorWidth(1);
  edit.show();
  ASSERT_TRUE(SysCreateCaret(H(edit), 0, 3, 0));
  EXPECT_EQ(edit.cursorWidth(), 1);  // hidden until shown
  EXPECT_TRUE(SysShowCaret(H(edit)));
  EXPECT_EQ(edit.cursorWidth(), 3);

  // A caret on another window ends the first one.
  QWidget plain;
  plain.resize(100, 40);
  plain.show();
  ASSERT_TRUE(SysCreateCaret(H(plain), 0, 2, 14));
  EXPECT_EQ(edit.cursorWidth(), 1);
  EXPECT_FALSE(SysShowCaret(H(edit)));
  EXPECT_TRUE(SysShowCaret(0));  // whichever window owns it
  auto* drawn = plain.findChild<QWidget*>("Caret");
  ASSERT_NE(drawn, nullptr);
  EXPECT_TRUE(drawn->isVisible());
  EXPECT_EQ(drawn->size(), QSize(2, 14));

  SysDestroyCaret();
  EXPECT_EQ(plain.findChild<QWidget*>("Caret"), nullptr);
  EXPECT_FALSE(SysShowCaret(0));
  EXPECT_TRUE(hooks.messages.shown.empty());

  // A caret whose window went away is ended without touching it.
  {
    QPlainTextEdit gone;
    ASSERT_TRUE(SysCreateCaret(H(gone), 0, 4, 0));
    SysShowCaret(H(gone));
  }
  SysDestroyCaret();
  EXPECT_FALSE(SysCreateCaret(H(edit) + 1, 0, 2, 14));
  EXPECT_EQ(Captions(), (std::vector<std::string>{"Windows Error: CreateCaret"}));
}

TEST_F(QtWindowServices, DeviceContextsPairAndMeasureTheirFont) {
  hooks.screen.width = 1440;
  hooks.screen.height = 900;
  QWidget window;
  window.resize(120, 80);
  window.show();
  const HDC dc = SysGetDC(H(window));
  ASSERT_NE(dc, 0);
  EXPECT_EQ(SysGetDeviceCaps(dc, HORZRES), 1440);
  EXPECT_EQ(SysGetDeviceCaps(dc, VERTRES), 900);
  EXPECT_GT(SysGetDeviceCaps(dc, LOGPIXELSX), 0);
  EXPECT_GT(SysGetDeviceCaps(dc, BITSPIXEL), 8);
  EXPECT_EQ(SysGetDeviceCaps(dc, RASTERCAPS) & RC_PALETTE, 0);

  struct Row {
    const char* font;
    int style;
    int family;       // high nibble of pitch and family
    bool variable;    // low bit
    int weight;
  };
  const Row rows[] = {
      {"DejaVu Sans Mono", 0, 0x30, false, 400},
      {"DejaVu Sans", 1, 0x20, true, 700},
      {"DejaVu Serif", 2, 0x10, true, 400},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.font);
    ASSERT_TRUE(SysSelectFont(dc, r.font, 12, r.style, 0));
    TTextMetric m;
    ASSERT_TRUE(SysGetTextMetrics(dc, m));
    EXPECT_GT(m.tmHeight, 10);
    EXPECT_EQ(m.tmAscent + m.tmDescent, m.tmHeight);
    EXPECT_GT(m.tmAveCharWidth, 0);
    EXPECT_GE(m.tmMaxCharWidth, m.tmAveCharWidth);
    EXPECT_EQ(m.tmWeight, r.weight);
    EXPECT_EQ(m.tmItalic, (r.style & 2) ? 1 : 0);
    EXPECT_EQ(m.tmPitchAndFamily & 0xF0, r.family);
    EXPECT_EQ((m.tmPitchAndFamily & 1) != 0, r.variable);
    EXPECT_EQ(m.tmCharSet, 0);
  }
  // A Greek font asked for Greek keeps it; a charset the font lacks falls back to ANSI.
  SysSelectFont(dc, "DejaVu Sans", 12, 0, 161);
  TTextMetric m;
  SysGetTextMetrics(dc, m);
  EXPECT_EQ(m.tmCharSet, 161);
  SysSelectFont(dc, "DejaVu Sans", 12, 0, 128);
  SysGetTextMetrics(dc, m);
  EXPECT_EQ(m.tmCharSet, 0);

  // The context is a painter target of the window's size.
  QPaintDevice* device = plat::PaintDeviceOfDC(dc);
  ASSERT_NE(device, nullptr);
  EXPECT_EQ(device->width(), 120);
  {
    QPainter p(device);
    EXPECT_TRUE(p.isActive());
    p.fillRect(0, 0, 10, 10, Qt::red);
  }
  EXPECT_EQ(static_cast<QImage*>(device)->pixelColor(5, 5), QColor(Qt::red));

  // Palettes select into Qt contexts too.
  TLogPalette log;
  log.palPalEntry.resize(4);
  const HPALETTE pal = SysCreatePalette(log);
  EXPECT_EQ(SysSelectPalette(dc, pal, false), SysDefaultPalette());
  EXPECT_EQ(SysRealizePalette(dc), 4u);
  EXPECT_TRUE(hooks.messages.shown.empty());

  EXPECT_FALSE(SysReleaseDC(0, dc));  // not the screen's
  EXPECT_TRUE(SysReleaseDC(H(window), dc));
  EXPECT_FALSE(SysReleaseDC(H(window), dc));
  EXPECT_EQ(plat::PaintDeviceOfDC(dc), nullptr);
  EXPECT_TRUE(SysDeleteObject(pal));
  EXPECT_EQ(Captions(), (std::vector<std::string>{"Windows Error: ReleaseDC", "Windows Error: ReleaseDC"}));

  // A window's context ends with its window; the screen's needs none.
  hooks.messages.shown.clear();
  HDC orphan = 0;
  {
    QWidget gone;
    orphan = SysGetDC(H(gone));
    ASSERT_NE(orphan, 0);
  }
  EXPECT_EQ(SysGetDeviceCaps(orphan, HORZRES), 0);
  const HDC screen = SysGetDC(0);
  EXPECT_EQ(SysGetDeviceCaps(screen, HORZRES), 1440);
  EXPECT_TRUE(SysReleaseDC(0, screen));
  EXPECT_EQ(SysGetDC(H(window) + 8), 0);
  EXPECT_EQ(Captions(), (std::vector<std::string>{"Windows Error: GetDeviceCaps", "Windows Error: GetDC"}));
}

TEST_F(QtWindowServices, KeyEventsReachTheFocusWidget) {
  QWidget window;
  auto* edit = new QLineEdit(&window);
  Activate(window, *edit);
  ASSERT_EQ(QApplication::focusWidget(), edit);

  SysKeybd_Event('A', 0, 0, 0);
  SysKeybd_Event('A', 0, KEYEVENTF_KEYUP, 0);
  EXPECT_EQ(edit->text(), "");  // delivered once the loop turns
  QApplication::processEvents();
  EXPECT_EQ(edit->text(), "a");
  SysKeybd_Event(vk::VK_SHIFT, 0, 0, 0);
  SysKeybd_Event('B', 0, 0, 0);
  SysKeybd_Event('B', 0, KEYEVENTF_KEYUP, 0);
  SysKeybd_Event(vk::VK_SHIFT, 0, KEYEVENTF_KEYUP, 0);
  QApplication::processEvents();
  EXPECT_EQ(edit->text(), "aB");

  // The paste sequence: Ctrl down, V down, V up, Ctrl up.
  QApplication::clipboard()->setText("xyz");
  SysKeybd_Event(vk::VK_CONTROL, 0, 0, 0);
  SysKeybd_Event('V', 0, 0, 0);
  SysKeybd_Event('V', 0, KEYEVENTF_KEYUP, 0);
  SysKeybd_Event(vk::VK_CONTROL, 0, KEYEVENTF_KEYUP, 0);
  QApplication::processEvents();
  EXPECT_EQ(edit->text(), "aBxyz");
  SysKeybd_Event('C', 0, 0, 0);  // Ctrl is no longer held
  QApplication::processEvents();
  EXPECT_EQ(edit->text(), "aBxyzc");
  EXPECT_TRUE(hooks.messages.shown.empty());
}

TEST_F(QtWindowServices, SentKeysArriveAtOnceAndPostedKeysOnceTheLoopTurns) {
  Recorder w;
  w.show();
  SysSendKeyCode(H(w), vk::VK_NEXT);
  EXPECT_EQ(w.events, (std::vector<std::string>{"press " + std::to_string(Qt::Key_PageDown),
                                                "release " + std::to_string(Qt::Key_PageDown)}));
  w.events.clear();
  SysSendKeyCodeLater(H(w), vk::VK_DOWN);
  EXPECT_TRUE(w.events.empty());
  QApplication::processEvents();
  EXPECT_EQ(w.events, (std::vector<std::string>{"press " + std::to_string(Qt::Key_Down),
                                                "release " + std::to_string(Qt::Key_Down)}));

  // A window closed before the loop turns gets nothing; an unknown one is refused at once.
  auto* gone = new Recorder;
  SysSendKeyCodeLater(H(*gone), vk::VK_UP);
  delete gone;
  QApplication::processEvents();
  EXPECT_TRUE(hooks.messages.shown.empty());
  EXPECT_FALSE(SysPostMessage(H(w) + 4, winmsg::WM_KEYDOWN, 34, 0));
  EXPECT_EQ(Captions(), (std::vector<std::string>{"Windows Error: PostMessage"}));
}

struct Answering : plat::MessageTarget {
  std::vector<unsigned> got;
  std::intptr_t HandleMessage(unsigned m, std::intptr_t, std::intptr_t) override {
    got.push_back(m);
    return 7;
  }
};

TEST_F(QtWindowServices, MessagesBecomeScrollAndMouseActions) {
  QListWidget list;
  for (int i = 0; i < 100; ++i) list.addItem(QString::number(i));
  list.resize(100, 80);
  list.show();
  QApplication::processEvents();
  QScrollBar* bar = list.verticalScrollBar();
  ASSERT_GT(bar->maximum(), 0);
  EXPECT_EQ(SysSendMessage(H(list), winmsg::WM_VSCROLL, 3, 0), 0);  // page down
  EXPECT_EQ(bar->value(), bar->pageStep());
  SysSendMessage(H(list), winmsg::WM_VSCROLL, 1, 0);  // line down
  EXPECT_EQ(bar->value(), bar->pageStep() + bar->singleStep());
  SysSendMessage(H(list), winmsg::WM_VSCROLL, 7, 0);  // bottom
  EXPECT_EQ(bar->value(), bar->maximum());
  SysSendMessage(H(list), winmsg::WM_VSCROLL, 4 | (5 << 16), 0);  // thumb at 5
  EXPECT_EQ(bar->value(), 5);
  // With a scroll bar's handle in lParam, that scroll bar moves.
  QScrollBar other(Qt::Vertical);
  other.setRange(0, 50);
  SysSendMessage(H(list), winmsg::WM_VSCROLL, 6, H(other));  // top
  SysSendMessage(H(list), winmsg::WM_VSCROLL, 3, H(other));
  EXPECT_EQ(other.value(), other.pageStep());
  EXPECT_EQ(bar->value(), 5);

  Recorder w;
  w.resize(50, 50);
  w.show();
  SysSendMessage(H(w), winmsg::WM_LBUTTONDOWN, 1, 5 | (7 << 16));
  SysSendMessage(H(w), winmsg::WM_LBUTTONUP, 0, 5 | (7 << 16));
  EXPECT_EQ(w.events, (std::vector<std::string>{"mouse 5,7", "mouse up"}));

  // A control registered as a message target answers for its widget; posted ones too.
  Answering box;
  plat::RegisterMessageTarget(H(w), &box);
  EXPECT_EQ(SysSendMessage(H(w), winmsg::EM_GETLINECOUNT, 0, 0), 7);
  EXPECT_TRUE(SysPostMessage(H(w), winmsg::EM_SCROLLCARET, 0, 0));
  EXPECT_EQ(box.got.size(), 1u);
  QApplication::processEvents();
  EXPECT_EQ(box.got, (std::vector<unsigned>{winmsg::EM_GETLINECOUNT, winmsg::EM_SCROLLCARET}));
  plat::UnregisterMessageTarget(H(w), &box);
  EXPECT_EQ(w.events.size(), 2u);
  EXPECT_TRUE(hooks.messages.shown.empty());
}

TEST_F(QtWindowServices, WindowsComeToTheTopAndAreListed) {
  QWidget first, second;
  first.setWindowTitle("Vrn First");
  second.setWindowTitle("Vrn Second");
  first.show();
  second.show();
  Recorder* inner = new Recorder;
  inner->setParent(&first);
  EXPECT_TRUE(SysBringWindowToTop(H(*inner)));
  QApplication::processEvents();
  EXPECT_EQ(QApplication::activeWindow(), &first);
  EXPECT_TRUE(SysBringWindowToTop(H(second)));
  QApplication::processEvents();
  EXPECT_EQ(QApplication::activeWindow(), &second);
  EXPECT_TRUE(SysBringWindowToTop(12345));  // nothing to raise, and not tested

  TWindowList list;
  GetWindowList(list);
  int found = 0;
  for (const TWindowListItem& item : list)
    if (item.Caption == "Vrn First" || item.Caption == "Vrn Second") {
      EXPECT_EQ(item.ClassName, "QWidget");
      ++found;
    }
  EXPECT_EQ(found, 2);
  EXPECT_EQ(SysFindWindow("QWidget", "vrn second"), H(second));
  EXPECT_TRUE(hooks.messages.shown.empty());
}

TEST_F(QtWindowServices, CursorAndScrollBarFromQt) {
  QCursor::setPos(120, 45);
  TPoint p;
  ASSERT_TRUE(SysGetCursorPos(p));
  EXPECT_EQ(p.x, 120);
  EXPECT_EQ(p.y, 45);
  EXPECT_EQ(SysGetScrollBarWidth(), QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent));
  EXPECT_GT(SysGetScrollBarWidth(), 0);
  EXPECT_TRUE(hooks.messages.shown.empty());
}

TEST_F(QtWindowServices, ClipboardFormatsHaveMimeTypes) {
  const unsigned rtf = SysRegisterClipboardFormat("Rich Text Format");
  EXPECT_EQ(SysRegisterClipboardFormat("rich text format"), rtf);
  EXPECT_EQ(plat::MimeTypeOfClipboardFormat(rtf), "text/rtf");
  EXPECT_EQ(plat::MimeTypeOfClipboardFormat(SysRegisterClipboardFormat("HTML Format")), "text/html");
  EXPECT_EQ(plat::MimeTypeOfClipboardFormat(SysRegisterClipboardFormat("Vrn Verse List")),
            "application/x-vrn-clipboard-Vrn%20Verse%20List");
  EXPECT_EQ(plat::MimeTypeOfClipboardFormat(13), "");
}

// ---- image files written here ----

void Put16(QByteArray& b, quint16 v) { b.append(reinterpret_cast<const char*>(&(v = qToLittleEndian(v))), 2); }
void Put32(QByteArray& b, quint32 v) { b.append(reinterpret_cast<const char*>(&(v = qToLittleEndian(v))), 4); }

// A 32-bit device-independent bitmap of one colour, bottom-up, with `heightFactor` 2 and an
// opaque AND mask as an icon holds it.
QByteArray Dib(int w, int h, QRgb colour, bool forIcon) {
  QByteArray b;
  Put32(b, 40);
  Put32(b, w);
  Put32(b, forIcon ? 2 * h : h);
  Put16(b, 1);
  Put16(b, 32);
  Put32(b, 0);
  const int maskRow = ((w + 31) / 32) * 4;
  Put32(b, w * h * 4 + (forIcon ? maskRow * h : 0));
  for (int i = 0; i < 4; ++i) Put32(b, 0);
  for (int i = 0; i < w * h; ++i) {
    b.append(static_cast<char>(qBlue(colour)));
    b.append(static_cast<char>(qGreen(colour)));
    b.append(static_cast<char>(qRed(colour)));
    b.append(static_cast<char>(0xFF));
  }
  if (forIcon) b.append(QByteArray(maskRow * h, '\0'));
  return b;
}

QByteArray Bmp(int w, int h, QRgb colour) {
  const QByteArray dib = Dib(w, h, colour, false);
  QByteArray b("BM");
  Put32(b, 14 + dib.size());
  Put32(b, 0);
  Put32(b, 14 + 40);
  return b + dib;
}

QByteArray Ico(const std::vector<std::pair<int, QRgb>>& pictures) {
  QByteArray b;
  Put16(b, 0);
  Put16(b, 1);
  Put16(b, static_cast<quint16>(pictures.size()));
  std::vector<QByteArray> dibs;
  for (const auto& [size, colour] : pictures) dibs.push_back(Dib(size, size, colour, true));
  quint32 offset = 6 + 16 * static_cast<quint32>(pictures.size());
  for (std::size_t i = 0; i < pictures.size(); ++i) {
    b.append(static_cast<char>(pictures[i].first));
    b.append(static_cast<char>(pictures[i].first));
    b.append('\0');
    b.append('\0');
    Put16(b, 1);
    Put16(b, 32);
    Put32(b, static_cast<quint32>(dibs[i].size()));
    Put32(b, offset);
    offset += static_cast<quint32>(dibs[i].size());
  }
  for (const QByteArray& d : dibs) b += d;
  return b;
}

std::string WriteFile(const QTemporaryDir& dir, const char* name, const QByteArray& bytes) {
  QFile f(dir.filePath(name));
  EXPECT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(bytes);
  return f.fileName().toStdString();
}

// Key events reach the windows as virtual-key codes and their shortcuts go back as Qt keys: the
// two maps must agree on every key either knows, or a key works in one direction only.
TEST(VirtualKeys, QtKeysAndVirtualKeysMapBothWays) {
  for (int vk = 1; vk < 256; ++vk) {
    const int qt = plat::QtKeyOfVirtualKey(vk);
    if (qt == 0) continue;
    EXPECT_EQ(plat::VirtualKeyOfQtKey(qt), vk) << "virtual key " << vk;
  }
  struct Case { int qt; int vk; };
  for (const Case c : {Case{Qt::Key_Backtab, 9}, Case{Qt::Key_Enter, 13}, Case{Qt::Key_F24, 135},
                       Case{Qt::Key_Shift, 16}, Case{Qt::Key_Control, 17}, Case{Qt::Key_Alt, 18},
                       Case{Qt::Key_Eacute, 0}, Case{Qt::Key_unknown, 0}})
    EXPECT_EQ(plat::VirtualKeyOfQtKey(c.qt), c.vk) << "Qt key " << c.qt;
}

TEST_F(QtWindowServices, IconsAndBitmapsLoadFromFiles) {
  QTemporaryDir dir;
  const std::string bmp = WriteFile(dir, "Open.Bmp", Bmp(5, 3, qRgb(0, 128, 0)));
  const std::string ico = WriteFile(dir, "Save.Ico", Ico({{16, qRgb(255, 0, 0)}, {32, qRgb(0, 0, 255)}}));
  const std::string junk = WriteFile(dir, "Junk.Bmp", "not a picture at all");

  struct Row {
    const char* what;
    std::string file;
    unsigned type;
    int width, height;
    unsigned flags;
    QSize size;
    QColor colour;
  };
  const Row rows[] = {
      {"bitmap as stored", bmp, IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE, {5, 3}, QColor(0, 128, 0)},
      {"bitmap stretched", bmp, IMAGE_BITMAP, 10, 6, LR_LOADFROMFILE, {10, 6}, QColor(0, 128, 0)},
      {"icon of 16", ico, IMAGE_ICON, 16, 16, LR_LOADFROMFILE, {16, 16}, QColor(255, 0, 0)},
      {"icon of 32", ico, IMAGE_ICON, 32, 32, LR_LOADFROMFILE, {32, 32}, QColor(0, 0, 255)},
      {"icon nearest 30", ico, IMAGE_ICON, 30, 30, LR_LOADFROMFILE, {30, 30}, QColor(0, 0, 255)},
      {"icon default size", ico, IMAGE_ICON, 0, 0, LR_LOADFROMFILE | LR_DEFAULTSIZE, {32, 32}, QColor(0, 0, 255)},
      {"icon first as stored", ico, IMAGE_ICON, 0, 0, LR_LOADFROMFILE, {16, 16}, QColor(255, 0, 0)},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    const HANDLE image = SysLoadImage(r.file, r.type, r.width, r.height, r.flags);
    ASSERT_NE(image, 0);
    const QImage picture = plat::ImageOfHandle(image);
    EXPECT_EQ(picture.size(), r.size);
    EXPECT_EQ(picture.pixelColor(picture.width() / 2, picture.height() / 2).rgb(), r.colour.rgb());
    int w = 0, h = 0;
    EXPECT_TRUE(SysImageSize(image, w, h));
    EXPECT_EQ(QSize(w, h), r.size);
    EXPECT_TRUE(SysDeleteObject(image));
    EXPECT_TRUE(plat::ImageOfHandle(image).isNull());
  }
  EXPECT_TRUE(hooks.messages.shown.empty());

  // Found without regard to case; refused when missing or not a picture.
  const std::string otherCase = dir.filePath("OPEN.bmp").toStdString();
  const HANDLE again = SysLoadImage(otherCase, IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE);
  EXPECT_NE(again, 0);
  EXPECT_TRUE(SysDeleteObject(again));
  EXPECT_FALSE(SysDeleteObject(again));
  EXPECT_EQ(SysLoadImage(junk, IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE), 0);
  EXPECT_EQ(SysLoadImage(dir.filePath("None.Ico").toStdString(), IMAGE_ICON, 16, 16, LR_LOADFROMFILE), 0);
  ASSERT_EQ(Captions(), (std::vector<std::string>{"Windows Error: DeleteObject", "Windows Error: LoadImage",
                                                  "Windows Error: LoadImage"}));
  EXPECT_EQ(hooks.messages.shown[1].text, "Invalid argument");
  EXPECT_EQ(hooks.messages.shown[2].text, "No such file or directory");
}

}  // namespace

VRN_TEST_MAIN({.app = vrntest::TestApp::Gui});
