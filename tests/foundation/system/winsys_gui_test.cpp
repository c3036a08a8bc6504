// labels: unit foundation enginegaps
#include "foundation/system/winsys_gui.h"

#include <cerrno>
#include <functional>

#include <gtest/gtest.h>

#include "foundation/messages/startuplog.h"
#include "foundation/files/winsys_files.h"
#include "platform/msgtarget.h"
#include "platform/windowservices.h"
#include "support/loggedsandbox.h"

namespace {

struct Message {
  std::intptr_t window;
  unsigned message;
  std::intptr_t wParam, lParam;
  bool operator==(const Message&) const = default;
};

// Window services that remember what they were asked and fail on request: a failing call
// answers its negative value and sets errno to `error` (0: fails without a last error).
struct FakeServices : plat::WindowServices, plat::CaretServices, plat::DeviceContexts, plat::ImageServices {
  bool fail = false;
  int error = EIO;
  std::vector<Message> sent, posted;
  std::vector<std::pair<int, bool>> keys;
  std::vector<std::intptr_t> raised;
  int carets = 0, destroys = 0;
  bool endlessCaret = false;
  std::vector<std::intptr_t> openDCs;
  int capsValue = 42;
  bool capsSetsError = false;

  template <typename T>
  T Fail(T answer) {
    errno = error;
    return answer;
  }

  bool IsWindow(std::intptr_t w) override { return w == 100; }
  bool BringToTop(std::intptr_t w) override {
    raised.push_back(w);
    return fail ? Fail(false) : true;
  }
  std::intptr_t Send(std::intptr_t w, unsigned m, std::intptr_t wp, std::intptr_t lp) override {
    sent.push_back({w, m, wp, lp});
    return fail ? Fail<std::intptr_t>(-1) : 0;
  }
  bool Post(std::intptr_t w, unsigned m, std::intptr_t wp, std::intptr_t lp) override {
    if (fail) return Fail(false);
    posted.push_back({w, m, wp, lp});
    return true;
  }
  bool KeyEvent(int vk, bool up) override {
    keys.emplace_back(vk, up);
    return fail ? Fail(false) : true;
  }
  bool KeysInto(std::intptr_t, const std::vector<plat::KeyStroke>& strokes) override {
    if (fail) return Fail(false);
    for (const plat::KeyStroke& k : strokes) keys.emplace_back(k.virtualKey, k.keyUp);
    return true;
  }
  bool CursorPos(int& x, int& y) override {
    if (fail) return Fail(false);
    x = 640;
    y = 480;
    return true;
  }
  int ScrollBarWidth() override { return fail ? Fail(0) : 17; }

  bool Create(std::intptr_t, std::intptr_t, int, int) override {
    if (fail) return Fail(false);
    ++carets;
    return true;
  }
  bool Show(std::intptr_t) override { return fail ? Fail(false) : true; }
  bool Destroy() override {
    ++destroys;
    if (endlessCaret) return true;
    if (carets == 0) return false;
    --carets;
    return true;
  }

  std::intptr_t GetDC(std::intptr_t w) override {
    if (fail) return Fail<std::intptr_t>(0);
    const std::intptr_t dc = 500 + w;
    openDCs.push_back(dc);
    return dc;
  }
  bool ReleaseDC(std::intptr_t, std::intptr_t dc) override {
    auto it = std::find(openDCs.begin(), openDCs.end(), dc);
    if (fail || it == openDCs.end()) return Fail(false);
    openDCs.erase(it);
    return true;
  }
  bool IsDC(std::intptr_t dc) override { return std::find(openDCs.begin(), openDCs.end(), dc) != openDCs.end(); }
  int DeviceCaps(std::intptr_t, int) override {
    if (fail || capsSetsError) errno = error;
    return capsValue;
  }
  bool SelectFont(std::intptr_t, const std::string&, int, int, int) override { return !fail; }
  bool TextMetrics(std::intptr_t, plat::TextMetric& m) override {
    m.tmHeight = 99;  // left behind on failure too: the wrapper must zero it
    if (fail) return Fail(false);
    m.tmAscent = 12;
    return true;
  }

  std::intptr_t Load(const std::string&, bool, int, int) override { return fail ? Fail<std::intptr_t>(0) : 900; }
  bool Size(std::intptr_t, int& w, int& h) override { return false; }
  bool Delete(std::intptr_t image) override { return image == 900; }
};

class WinSysGui : public vrntest::LoggedSandboxTest {
 protected:
  void SetUp() override {
    LoggedSandboxTest::SetUp();
    ResetWinSysGui();
    plat::windowServices() = {&fake, &fake, &fake, &fake};
  }
  void TearDown() override {
    plat::ResetWindowServices();
    ResetWinSysGui();
    LoggedSandboxTest::TearDown();
  }
  std::vector<std::string> Captions() const {
    std::vector<std::string> out;
    for (const auto& m : hooks.messages.shown) out.push_back(m.caption);
    return out;
  }
  FakeServices fake;
};

// Every logged wrapper, failing and succeeding: the failure is shown and logged under its name,
// the success shows nothing; the wrappers whose call is not tested show nothing either way.
TEST_F(WinSysGui, EachWrapperReportsItsFailureUnderItsName) {
  const std::string bmp = box.Write("Icons/Open.Bmp", "BM");
  struct Row {
    const char* name;  // "" for a wrapper that reports nothing
    std::function<void()> call;
  };
  const std::vector<Row> rows = {
      {"", [] { SysBringWindowToTop(100); }},
      {"CreateCaret", [] { SysCreateCaret(100, 0, 2, 14); }},
      {"", [] { SysShowCaret(100); }},
      {"", [] { SysDestroyCaret(); }},
      {"GetDC", [] { SysGetDC(100); }},
      {"GetDeviceCaps", [] { SysGetDeviceCaps(600, LOGPIXELSX); }},
      {"GetTextMetrics", [] {
         TTextMetric m;
         SysGetTextMetrics(600, m);
       }},
      {"GetScrollBarWidth", [] { SysGetScrollBarWidth(); }},
      {"GetCursorPos", [] {
         TPoint p;
         SysGetCursorPos(p);
       }},
      {"LoadImage", [bmp] { SysLoadImage(bmp, IMAGE_BITMAP, 16, 16, LR_LOADFROMFILE); }},
      {"", [] { SysKeybd_Event(vk::VK_CONTROL, 0, 0, 0); }},
      {"PostMessage", [] { SysPostMessage(100, winmsg::WM_KEYDOWN, 34, 0); }},
      {"SendMessage(EM_LINEINDEX)", [] { SysSendMessage(100, winmsg::EM_LINEINDEX, 3, 0); }},
      {"SendMessage(Unknown(16))", [] { SysSendMessage(100, 0x0010, 0, 0); }},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    fake.fail = false;
    hooks.messages.shown.clear();
    gStartupLogList.clear();
    errno = 0;
    r.call();
    // A send of an unknown message never counts as success; with no last error it is not shown.
    EXPECT_TRUE(hooks.messages.shown.empty());

    fake.fail = true;
    fake.error = 0;
    errno = 0;
    r.call();
    EXPECT_TRUE(hooks.messages.shown.empty()) << "failed without a last error";

    fake.error = EIO;
    r.call();
    if (*r.name == '\0') {
      EXPECT_TRUE(hooks.messages.shown.empty());
      continue;
    }
    ASSERT_EQ(hooks.messages.shown.size(), 1u);
    EXPECT_EQ(hooks.messages.shown[0].caption, std::string("Windows Error: ") + r.name);
    EXPECT_EQ(hooks.messages.shown[0].text, "Input/output error");
    ASSERT_EQ(gStartupLogList.size(), 1u);
    EXPECT_EQ(gStartupLogList[0], std::string("Windows Error (") + r.name + ") Input/output error");
  }
}

TEST_F(WinSysGui, AnswersPassThroughAndFailedRecordsAreZeroed) {
  EXPECT_TRUE(SysBringWindowToTop(100));
  fake.fail = true;
  EXPECT_TRUE(SysBringWindowToTop(7));  // not tested: success whatever happened
  EXPECT_EQ(fake.raised, (std::vector<std::intptr_t>{100, 7}));
  fake.fail = false;

  const HDC dc = SysGetDC(100);
  EXPECT_EQ(dc, 600);
  TTextMetric m;
  EXPECT_TRUE(SysGetTextMetrics(dc, m));
  EXPECT_EQ(m.tmAscent, 12);
  fake.fail = true;
  m.tmWeight = 700;
  EXPECT_FALSE(SysGetTextMetrics(dc, m));
  EXPECT_EQ(m.tmHeight, 0);
  EXPECT_EQ(m.tmWeight, 0);
  fake.fail = false;

  // Device caps are reported whenever the last error is set, whatever the value.
  hooks.messages.shown.clear();
  EXPECT_EQ(SysGetDeviceCaps(dc, HORZRES), 42);
  EXPECT_TRUE(hooks.messages.shown.empty());
  fake.capsSetsError = true;
  EXPECT_EQ(SysGetDeviceCaps(dc, HORZRES), 42);
  EXPECT_EQ(Captions(), (std::vector<std::string>{"Windows Error: GetDeviceCaps"}));

  TPoint p;
  EXPECT_TRUE(SysGetCursorPos(p));
  EXPECT_EQ(p.x, 640);
  EXPECT_EQ(p.y, 480);
  EXPECT_EQ(SysGetScrollBarWidth(), 17);
  EXPECT_TRUE(SysReleaseDC(100, dc));
  EXPECT_FALSE(SysReleaseDC(100, dc));  // released twice
  EXPECT_EQ(Captions().back(), "Windows Error: ReleaseDC");
}

TEST_F(WinSysGui, DestroyCaretEndsEveryCaretAndStopsOnACaretThatNeverEnds) {
  SysCreateCaret(100, 0, 2, 14);
  SysCreateCaret(100, 0, 2, 14);
  SysCreateCaret(100, 0, 2, 14);
  SysDestroyCaret();
  EXPECT_EQ(fake.carets, 0);
  EXPECT_EQ(fake.destroys, 4);  // three carets, then the call that fails
  SysDestroyCaret();
  EXPECT_EQ(fake.destroys, 5);

  fake.endlessCaret = true;
  fake.destroys = 0;
  SysDestroyCaret();
  EXPECT_EQ(fake.destroys, 64);
  EXPECT_TRUE(hooks.messages.shown.empty());
}

TEST_F(WinSysGui, PalettesAreTablesSelectedIntoContexts) {
  const HDC dc = SysGetDC(0);
  ASSERT_NE(dc, 0);
  TLogPalette log;
  log.palPalEntry = {{1, 2, 3, 0}, {4, 5, 6, 0}, {7, 8, 9, 0}};
  const HPALETTE pal = SysCreatePalette(log);
  ASSERT_NE(pal, 0);
  ASSERT_NE(pal, SysDefaultPalette());

  const TPaletteEntry two[2] = {{10, 20, 30, 0}, {40, 50, 60, 0}};
  EXPECT_EQ(SysSetPaletteEntries(pal, 2, 2, two), 1u);  // one entry past the end is left out
  EXPECT_EQ(SysRealizePalette(dc), 0u);                 // the stock palette is realised already
  EXPECT_EQ(SysSelectPalette(dc, pal, false), SysDefaultPalette());
  EXPECT_EQ(SysRealizePalette(dc), 3u);
  EXPECT_EQ(SysSelectPalette(dc, SysDefaultPalette(), false), pal);
  EXPECT_EQ(SysSelectPalette(dc, pal, true), SysDefaultPalette());
  EXPECT_TRUE(hooks.messages.shown.empty());

  // Still selected: not deleted. Released with its context: deleted, and then unknown.
  EXPECT_FALSE(SysDeleteObject(pal));
  EXPECT_TRUE(SysReleaseDC(0, dc));
  EXPECT_TRUE(SysDeleteObject(pal));
  EXPECT_FALSE(SysDeleteObject(pal));
  EXPECT_EQ(SysSetPaletteEntries(pal, 0, 2, two), 0u);
  EXPECT_TRUE(SysDeleteObject(SysDefaultPalette()));  // a stock object stays
  EXPECT_EQ(SysSelectPalette(dc, SysDefaultPalette(), false), 0);  // released context
  EXPECT_EQ(SysRealizePalette(dc), GDI_ERROR);
  EXPECT_EQ(Captions(), (std::vector<std::string>{"Windows Error: DeleteObject", "Windows Error: DeleteObject",
                                                  "Windows Error: SetPaletteEntries", "Windows Error: SelectPalette",
                                                  "Windows Error: RealizePalette"}));

  // Images are deleted by the image service.
  hooks.messages.shown.clear();
  EXPECT_TRUE(SysDeleteObject(900));
  EXPECT_TRUE(hooks.messages.shown.empty());
}

TEST_F(WinSysGui, CreatePaletteRefusesABadHeader) {
  struct Row {
    const char* what;
    std::uint16_t version;
    std::size_t count;
    bool ok;
  };
  const Row rows[] = {
      {"one entry", 0x300, 1, true},   {"256 entries", 0x300, 256, true}, {"no entries", 0x300, 0, false},
      {"257 entries", 0x300, 257, false}, {"version 0x200", 0x200, 16, false},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    hooks.messages.shown.clear();
    TLogPalette log;
    log.palVersion = r.version;
    log.palPalEntry.resize(r.count);
    const HPALETTE pal = SysCreatePalette(log);
    EXPECT_EQ(pal != 0, r.ok);
    EXPECT_EQ(Captions(), r.ok ? std::vector<std::string>{} : std::vector<std::string>{"Windows Error: CreatePalette"});
  }
}

TEST_F(WinSysGui, SystemPaletteHoldsTheStaticColoursAtBothEnds) {
  const std::vector<TPaletteEntry>& statics = DefaultPaletteEntries();
  ASSERT_EQ(statics.size(), 20u);
  // Entries 0 to 7 and 12 to 19: the 16 standard colours.
  EXPECT_EQ(statics[0], (TPaletteEntry{0, 0, 0, 0}));
  EXPECT_EQ(statics[7], (TPaletteEntry{192, 192, 192, 0}));
  EXPECT_EQ(statics[12], (TPaletteEntry{128, 128, 128, 0}));
  EXPECT_EQ(statics[13], (TPaletteEntry{255, 0, 0, 0}));
  EXPECT_EQ(statics[19], (TPaletteEntry{255, 255, 255, 0}));

  const HDC dc = SysGetDC(0);
  std::vector<TPaletteEntry> all(300);
  EXPECT_EQ(SysGetSystemPaletteEntries(dc, 0, 300, all.data()), 256u);
  for (int i = 0; i < 10; ++i) {
    EXPECT_EQ(all[i], statics[i]);
    EXPECT_EQ(all[246 + i], statics[10 + i]);
  }
  EXPECT_EQ(all[128], (TPaletteEntry{}));
  TPaletteEntry last[4];
  EXPECT_EQ(SysGetSystemPaletteEntries(dc, 254, 4, last), 2u);
  EXPECT_EQ(last[1], statics[19]);
  EXPECT_TRUE(hooks.messages.shown.empty());
  EXPECT_EQ(SysGetSystemPaletteEntries(dc, 256, 4, last), 0u);
  EXPECT_EQ(SysGetSystemPaletteEntries(12345, 0, 4, last), 0u);
  EXPECT_EQ(Captions(), (std::vector<std::string>{"Windows Error: GetSystemPaletteEntries",
                                                  "Windows Error: GetSystemPaletteEntries"}));
}

// A control that answers messages sent to its handle.
struct FakeTarget : plat::MessageTarget {
  std::vector<Message> got;
  std::intptr_t answer = 0;
  int setsError = 0;
  std::intptr_t HandleMessage(unsigned m, std::intptr_t w, std::intptr_t l) override {
    got.push_back({0, m, w, l});
    if (setsError) errno = setsError;
    return answer;
  }
};

TEST_F(WinSysGui, SendMessageGoesToTheTargetControlAndIsJudgedByTheMessage) {
  FakeTarget box;
  plat::RegisterMessageTarget(4242, &box);
  box.answer = 17;
  EXPECT_EQ(SysSendMessage(4242, winmsg::EM_LINEINDEX, 3, 0), 17);
  EXPECT_EQ(box.got, (std::vector<Message>{{0, winmsg::EM_LINEINDEX, 3, 0}}));
  EXPECT_TRUE(fake.sent.empty());  // the window services never saw it

  // -1 from line-index is a failure, shown only with a last error.
  box.answer = -1;
  EXPECT_EQ(SysSendMessage(4242, winmsg::EM_LINEINDEX, 999, 0), -1);
  EXPECT_TRUE(hooks.messages.shown.empty());
  box.setsError = EINVAL;
  EXPECT_EQ(SysSendMessage(4242, winmsg::EM_LINEINDEX, 999, 0), -1);
  EXPECT_EQ(SysSendMessage(4242, winmsg::EM_SCROLLCARET, 0, 0), -1);  // always success
  EXPECT_EQ(SysSendMessage(4242, winmsg::WM_VSCROLL, 3, 0), -1);      // 0 only
  EXPECT_EQ(Captions(), (std::vector<std::string>{"Windows Error: SendMessage(EM_LINEINDEX)",
                                                  "Windows Error: SendMessage(WM_VSCROLL)"}));

  // Unregistered: the window services deliver it.
  plat::UnregisterMessageTarget(4242, &box);
  SysSendMessage(4242, winmsg::WM_VSCROLL, 3, 0);
  EXPECT_EQ(fake.sent, (std::vector<Message>{{4242, winmsg::WM_VSCROLL, 3, 0}}));
  EXPECT_EQ(box.got.size(), 5u);
}

TEST_F(WinSysGui, KeyCodesAreSentNowOrPostedForLater) {
  FakeTarget box;
  plat::RegisterMessageTarget(4242, &box);
  SysSendKeyCode(4242, vk::VK_NEXT);
  EXPECT_EQ(box.got, (std::vector<Message>{{0, winmsg::WM_KEYDOWN, vk::VK_NEXT, 0}, {0, winmsg::WM_KEYUP, vk::VK_NEXT, 0}}));
  plat::UnregisterMessageTarget(4242, &box);

  SysSendKeyCodeLater(100, vk::VK_DOWN);
  EXPECT_EQ(fake.posted, (std::vector<Message>{{100, winmsg::WM_KEYDOWN, vk::VK_DOWN, 0},
                                               {100, winmsg::WM_KEYUP, vk::VK_DOWN, 0}}));
  EXPECT_TRUE(fake.sent.empty());

  SysKeybd_Event(vk::VK_CONTROL, 0, 0, 0);
  SysKeybd_Event('V', 0, 0, 0);
  SysKeybd_Event('V', 0, KEYEVENTF_KEYUP, 0);
  SysKeybd_Event(vk::VK_CONTROL, 0, KEYEVENTF_KEYUP, 0);
  EXPECT_EQ(fake.keys, (std::vector<std::pair<int, bool>>{
                           {vk::VK_CONTROL, false}, {'V', false}, {'V', true}, {vk::VK_CONTROL, true}}));
  EXPECT_TRUE(hooks.messages.shown.empty());
}

TEST_F(WinSysGui, LoadImageFindsTheFileWithoutCaseAndSizesIcons) {
  struct Loader : FakeServices {
    std::string path;
    bool icon = false;
    int width = -1, height = -1;
    std::intptr_t Load(const std::string& p, bool i, int w, int h) override {
      path = p;
      icon = i;
      width = w;
      height = h;
      return 901;
    }
  } loader;
  plat::windowServices().images = &loader;
  const std::string ico = box.Write("Icons/Open.Ico", "icon");
  EXPECT_EQ(SysLoadImage(box.root() + "icons/OPEN.ico", IMAGE_ICON, 0, 0, LR_LOADFROMFILE | LR_DEFAULTSIZE), 901);
  EXPECT_EQ(loader.path, ico);
  EXPECT_TRUE(loader.icon);
  EXPECT_EQ(loader.width, kDefaultIconSize);
  EXPECT_EQ(loader.height, kDefaultIconSize);
  EXPECT_EQ(SysLoadImage(ico, IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE), 901);
  EXPECT_FALSE(loader.icon);
  EXPECT_EQ(loader.width, 0);  // as stored
  EXPECT_TRUE(hooks.messages.shown.empty());

  loader.path.clear();
  EXPECT_EQ(SysLoadImage(ico, 2, 0, 0, LR_LOADFROMFILE), 0);  // a cursor: no such type here
  EXPECT_TRUE(loader.path.empty());
  EXPECT_EQ(Captions(), (std::vector<std::string>{"Windows Error: LoadImage"}));
  EXPECT_EQ(hooks.messages.shown[0].text, "Invalid argument");
}

// Without a user interface: no windows, one screen context of the screen hook's size, no fonts,
// no cursor, no images; nothing waits.
TEST_F(WinSysGui, DefaultsNeedNoDisplay) {
  plat::ResetWindowServices();
  hooks.screen.width = 1600;
  hooks.screen.height = 900;
  const HDC dc = SysGetDC(0);
  ASSERT_NE(dc, 0);
  EXPECT_EQ(SysGetDeviceCaps(dc, HORZRES), 1600);
  EXPECT_EQ(SysGetDeviceCaps(dc, VERTRES), 900);
  EXPECT_EQ(SysGetDeviceCaps(dc, LOGPIXELSY), 96);
  EXPECT_EQ(SysGetDeviceCaps(dc, RASTERCAPS) & RC_PALETTE, 0);
  EXPECT_EQ(SysGetDeviceCaps(dc, 9999), 0);
  EXPECT_EQ(SysGetScrollBarWidth(), 16);
  EXPECT_TRUE(SysBringWindowToTop(100));
  EXPECT_FALSE(SysShowCaret(100));
  SysDestroyCaret();
  SysKeybd_Event('A', 0, 0, 0);
  EXPECT_TRUE(hooks.messages.shown.empty());

  TTextMetric m;
  TPoint p;
  EXPECT_FALSE(SysGetTextMetrics(dc, m));
  EXPECT_FALSE(SysGetCursorPos(p));
  EXPECT_EQ(SysGetDC(100), 0);
  EXPECT_FALSE(SysCreateCaret(100, 0, 2, 14));
  EXPECT_FALSE(SysPostMessage(100, winmsg::WM_KEYDOWN, 34, 0));
  EXPECT_EQ(SysLoadImage(box.root() + "missing.bmp", IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE), 0);
  EXPECT_TRUE(SysReleaseDC(0, dc));
  EXPECT_EQ(SysGetDeviceCaps(dc, HORZRES), 0);  // released
  EXPECT_EQ(Captions(), (std::vector<std::string>{
                            "Windows Error: GetTextMetrics", "Windows Error: GetCursorPos", "Windows Error: GetDC",
                            "Windows Error: CreateCaret", "Windows Error: PostMessage", "Windows Error: LoadImage",
                            "Windows Error: GetDeviceCaps"}));
  EXPECT_EQ(hooks.messages.shown[5].text, "No such file or directory");
}

TEST_F(WinSysGui, ClipboardFormatsAreNumberedByName) {
  const unsigned rtf = SysRegisterClipboardFormat("Rich Text Format");
  EXPECT_GE(rtf, 0xC000u);
  EXPECT_LE(rtf, 0xFFFFu);
  EXPECT_EQ(SysRegisterClipboardFormat("Rich Text Format"), rtf);
  EXPECT_EQ(SysRegisterClipboardFormat("RICH TEXT FORMAT"), rtf);
  const unsigned wheel = SysRegisterClipboardFormat("MSWHEEL_ROLLMSG");
  EXPECT_NE(wheel, rtf);
  EXPECT_EQ(plat::ClipboardFormatName(rtf), "Rich Text Format");
  EXPECT_EQ(plat::ClipboardFormatName(wheel), "MSWHEEL_ROLLMSG");
  EXPECT_EQ(plat::ClipboardFormatName(1), "");
  EXPECT_TRUE(hooks.messages.shown.empty());
  EXPECT_EQ(SysRegisterClipboardFormat(""), 0u);
  EXPECT_EQ(Captions(), (std::vector<std::string>{"Windows Error: RegisterClipboardFormat"}));
}

}  // namespace
