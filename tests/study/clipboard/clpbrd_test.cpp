// labels: unit floating
// The clipboard layer over the in-memory clipboard: the accumulated rich-text document as its
// bytes and as the program's reader reads it back, a refused block, the tracked memory blocks,
// and the choice of the word processor to paste into over a fake window list (the user's
// choice scripted), with the paste keys sent only into a window that took the focus.
#include <gtest/gtest.h>

#include <cerrno>

#include "foundation/messages/errors.h"
#include "foundation/files/memblocks.h"
#include "foundation/messages/startuplog.h"
#include "foundation/files/winsys_files.h"
#include "foundation/system/winsys_gui.h"
#include "platform/clipboard.h"
#include "platform/files.h"
#include "platform/rtfreader.h"
#include "platform/windowservices.h"
#include "study/clipboard/clpbrd.h"
#include "study/clipboard/selwp.h"
#include "study/links/shellhooks.h"
#include "support/loggedsandbox.h"

namespace {

// A window service whose windows are the fake list's: raising is recorded, and keys reach a
// window only while it is the one with the focus.
class FocusWindows final : public plat::WindowServices {
 public:
  std::intptr_t focus = 0;
  bool raiseTakesFocus = true;
  std::vector<std::intptr_t> raised;
  std::vector<std::pair<std::intptr_t, plat::KeyStroke>> typed;
  bool IsWindow(std::intptr_t) override { return true; }
  bool BringToTop(std::intptr_t w) override {
    raised.push_back(w);
    if (raiseTakesFocus) focus = w;
    return true;
  }
  std::intptr_t Send(std::intptr_t, unsigned, std::intptr_t, std::intptr_t) override { return 0; }
  bool Post(std::intptr_t, unsigned, std::intptr_t, std::intptr_t) override { return false; }
  bool KeyEvent(int, bool) override { return false; }
  bool KeysInto(std::intptr_t w, const std::vector<plat::KeyStroke>& keys) override {
    if (w != focus) {
      errno = EAGAIN;
      return false;
    }
    for (const plat::KeyStroke& k : keys) typed.emplace_back(w, k);
    return true;
  }
  bool CursorPos(int&, int&) override { return false; }
  int ScrollBarWidth() override { return 16; }
};

// Chooses the row of the name it was told to (or the no-word-processor entry), as the dialog's
// OK does; records the names offered.
class ScriptedChooser final : public TWordProcessorChooser {
 public:
  std::vector<TStringList> offered;
  std::string answer;  // "" Cancel; NoWordProcessorText() the first entry
  void Choose(const TStringList& names) override {
    offered.push_back(names);
    if (answer.empty()) {
      ClearDefaultWordProcessor();
      return;
    }
    SetDefaultWordProcessor(answer);
    if (answer == NoWordProcessorText()) StudyShell::shell().SetAutomaticPasteIntoWordProcessor(false);
  }
};

std::u16string ReadBack(const std::string& rtf) {
  const plat::rtf::Result r = plat::rtf::Read(rtf);
  EXPECT_TRUE(r.ok) << r.error;
  return r.document.text();
}

class Clipboard : public vrntest::LoggedSandboxTest {
 protected:
  FocusWindows windows;
  ScriptedChooser chooser;
  plat::WindowServices* savedWindows = nullptr;
  const unsigned rtf = SysRegisterClipboardFormat("Rich Text Format");

  void SetUp() override {
    LoggedSandboxTest::SetUp();
    plat::SetClipboard(nullptr);
    savedWindows = plat::windowServices().windows;
    plat::windowServices().windows = &windows;
    StudyShell::SetShell(nullptr);
    ResetSelWp();
    SetNoWordProcessorText("No word processor");
    WordProcessorChooser() = &chooser;
    ResetWordProcessors();
    ResetClpBrd();
    ResetMemoryBlocks();
  }
  void TearDown() override {
    SysGlobalAllocRefuse(false);
    ResetClpBrd();
    ResetMemoryBlocks();
    ResetWordProcessors();
    ResetSelWp();
    StudyShell::SetShell(nullptr);
    plat::windowServices().windows = savedWindows;
    plat::SetClipboard(nullptr);
    LoggedSandboxTest::TearDown();
  }
  void Running(std::vector<plat::WindowInfo> list) { hooks.windows.windows = std::move(list); }
  std::vector<int> Typed() const {
    std::vector<int> keys;
    for (const auto& [w, k] : windows.typed) keys.push_back(k.keyUp ? -k.virtualKey : k.virtualKey);
    return keys;
  }
};

TEST_F(Clipboard, FragmentsGrowOneDocumentOfGroups) {
  const std::string a = "{\\rtf\\ansi Alpha\\par }", b = "{\\rtf\\ansi Beta}", c = "{\\rtf\\ansi Gamma}";
  ClipAppendRTF("");
  EXPECT_EQ(ClipAccumulatedRTF(), "");
  EXPECT_EQ(plat::clipboard().Data(rtf), "");

  ClipAppendRTF(a);
  EXPECT_EQ(plat::clipboard().Data(rtf), a);
  EXPECT_EQ(plat::clipboard().Text(), "Alpha");
  EXPECT_EQ(ReadBack(plat::clipboard().Data(rtf)), u"Alpha\r\n");

  ClipAppendRTF(b);
  const std::string ab = "{" + a + "\\par \\par " + b + "}";
  EXPECT_EQ(plat::clipboard().Data(rtf), ab);
  EXPECT_EQ(ReadBack(ab), u"Alpha\r\n\r\n\r\nBeta");

  ClipAppendRTF(c);
  const std::string abc = "{" + a + "\\par \\par " + b + "\\par \\par " + c + "}";
  EXPECT_EQ(plat::clipboard().Data(rtf), abc);
  EXPECT_EQ(ClipAccumulatedRTF(), abc);
  EXPECT_EQ(plat::clipboard().Text(), "Alpha\r\n\r\nBeta\r\n\r\nGamma");
  EXPECT_EQ(ReadBack(abc), u"Alpha\r\n\r\n\r\nBeta\r\n\r\nGamma");

  // A first fragment that itself opens "{{" is still wrapped once more, not taken for the
  // document of several.
  ClipPutRTF("{{\\rtf\\ansi One}}");
  ClipAppendRTF(b);
  EXPECT_EQ(ClipAccumulatedRTF(), "{{{\\rtf\\ansi One}}\\par \\par " + b + "}");
  ClipClr();
  EXPECT_EQ(ClipAccumulatedRTF(), "");
  EXPECT_EQ(plat::clipboard().Text(), "");
}

TEST_F(Clipboard, PlainTextAppendsAfterABlankLine) {
  ClipPutText("first \xE9");
  ClipAppend("second");
  std::string text;
  ClipGetText(text);
  EXPECT_EQ(text, "first \xE9\r\n\r\nsecond");
  EXPECT_EQ(plat::clipboard().Text(), "first \xC3\xA9\r\n\r\nsecond");
  ClipPutText("   ");
  ClipAppend("alone");
  ClipGetText(text);
  EXPECT_EQ(text, "alone");
}

TEST_F(Clipboard, ARefusedBlockLeavesTheClipboardAndKeepsTheFragment) {
  ClipPutText("before");
  SysGlobalAllocRefuse(true);
  ClipAppendRTF("{\\rtf\\ansi Kept}");
  EXPECT_EQ(plat::clipboard().Text(), "before");
  EXPECT_EQ(ClipAccumulatedRTF(), "{\\rtf\\ansi Kept}");
  ASSERT_EQ(hooks.messages.shown.size(), 1u);
  EXPECT_EQ(hooks.messages.shown[0].caption, "Windows Error: GlobalAlloc");
  SysGlobalAllocRefuse(false);
  ClipAppendRTF("{\\rtf\\ansi Next}");
  EXPECT_EQ(plat::clipboard().Data(rtf), "{{\\rtf\\ansi Kept}\\par \\par {\\rtf\\ansi Next}}");
}

TEST_F(Clipboard, MemoryBlocksSplitAtTheHeapLimitAndLeaksAreReported) {
  void* heap = AllocateMemory(65535, 3);
  void* global = AllocateMemory(65536, 4);
  ASSERT_NE(heap, nullptr);
  ASSERT_NE(global, nullptr);
  EXPECT_EQ(MemoryBlockSize(heap), 65535);
  EXPECT_EQ(MemoryBlockSize(global), 65536);
  int local = 0;
  EXPECT_EQ(MemoryBlockSize(&local), 0);
  EXPECT_EQ(AllocateMemory(0, 1), nullptr);
  EXPECT_EQ(AllocateMemory(-5, 1), nullptr);
  // Global memory refused: only the block above the heap's limit fails, without a word of its own.
  SysGlobalAllocRefuse(true);
  EXPECT_EQ(AllocateMemory(65536, 5), nullptr);
  void* small = AllocateMemory(65535, 6);
  EXPECT_NE(small, nullptr);
  SysGlobalAllocRefuse(false);
  hooks.messages.shown.clear();

  FreeMemory(heap, 3);
  EXPECT_EQ(heap, nullptr);
  EXPECT_EQ(MemoryBlockCount(), 2u);
  void* stray = &local;
  try {
    FreeMemory(stray, 7);
    ADD_FAILURE() << "an untracked pointer was freed";
  } catch (const VrnError& e) {
    EXPECT_STREQ(e.what(), "ClpBrd:FreeMemory - XMS Invalid Memory Pointer at 7");
  }
  FinalClpBrd();
  std::vector<std::string> texts;
  for (const auto& m : hooks.messages.shown) texts.push_back(m.text);
  // The freed entry took the last one's place.
  EXPECT_EQ(texts, (std::vector<std::string>{"Clpbrd:FinalClpBrd - Memory Leak at 6",
                                             "Clpbrd:FinalClpBrd - Memory Leak at 4"}));
  EXPECT_EQ(MemoryBlockCount(), 0u);
}

// ---- Word processors ----

constexpr std::intptr_t kWord = 11, kNotepad = 12, kLite = 13, kPro = 14, kFirefox = 15, kOurs = 16;

TEST_F(Clipboard, NoneOrOneWordProcessor) {
  std::intptr_t window = -1;
  Running({{"TMdiForm", "Vorlan Bible", kOurs}});
  EXPECT_EQ(GetWPIndex(window), 0);
  EXPECT_EQ(window, 0);
  EXPECT_FALSE(ClipWPUsesRTF());
  EXPECT_FALSE(ClipPasteIntoWordProcessor());
  EXPECT_TRUE(windows.typed.empty());

  Running({{"TMdiForm", "Vorlan Bible", kOurs}, {"Firefox-ESR", "Verses - Mozilla Firefox", kFirefox}});
  EXPECT_EQ(GetWPIndex(window), 17);
  EXPECT_EQ(window, kFirefox);
  EXPECT_EQ(WordProcessors()[17].WindowClass, "firefox-esr");  // the class found is kept
  EXPECT_TRUE(ClipWPUsesRTF());
  EXPECT_TRUE(ClipPasteIntoWordProcessor());
  EXPECT_EQ(windows.raised, std::vector<std::intptr_t>{kFirefox});
  EXPECT_EQ(Typed(), (std::vector<int>{17, 'V', -'V', -17}));
  EXPECT_TRUE(chooser.offered.empty());
}

TEST_F(Clipboard, OneWindowCountsOnceUnderTheLaterRow) {
  // Rows 1 and 16 both match the same program's windows.
  Running({{"WINWORD.EXE", "Document1 - Microsoft Word", kWord}});
  std::intptr_t window = 0;
  EXPECT_EQ(GetWPIndex(window), 16);
  EXPECT_EQ(window, kWord);
  EXPECT_TRUE(chooser.offered.empty());
}

TEST_F(Clipboard, SeveralAskTheUserAndTheChoiceHoldsWhileItRuns) {
  Running({{"winword.exe", "Document1", kWord}, {"notepad.exe", "Untitled - Notepad", kNotepad}});
  chooser.answer = "Notepad";
  std::intptr_t window = 0;
  EXPECT_EQ(GetWPIndex(window), 2);
  EXPECT_EQ(window, kNotepad);
  ASSERT_EQ(chooser.offered.size(), 1u);
  EXPECT_EQ(chooser.offered[0], (TStringList{"Notepad", "Word 2003"}));
  // Asked once: the choice stands while the program runs.
  EXPECT_EQ(GetWPIndex(window), 2);
  EXPECT_EQ(chooser.offered.size(), 1u);
  EXPECT_FALSE(ClipWPUsesRTF());
  // Closed: forgotten, and the search starts again.
  Running({{"winword.exe", "Document1", kWord}});
  EXPECT_EQ(GetWPIndex(window), 16);
  EXPECT_EQ(window, kWord);
  std::string chosen = "stale";
  GetDefaultWordProcessor(chosen);
  EXPECT_EQ(chosen, "");
}

TEST_F(Clipboard, TheNoWordProcessorEntryTurnsPastingOffAndCancelAsksAgain) {
  Running({{"winword.exe", "Document1", kWord}, {"notepad.exe", "Untitled - Notepad", kNotepad}});
  std::intptr_t window = 0;
  chooser.answer = "";
  EXPECT_EQ(GetWPIndex(window), 0);
  EXPECT_EQ(GetWPIndex(window), 0);
  EXPECT_EQ(chooser.offered.size(), 2u);  // Cancel: asked again
  chooser.answer = NoWordProcessorText();
  EXPECT_EQ(GetWPIndex(window), 0);
  EXPECT_EQ(window, 0);
  EXPECT_FALSE(StudyShell::shell().AutomaticPasteIntoWordProcessor());
  EXPECT_FALSE(QueryForWordProcessor());
  EXPECT_EQ(GetWPIndex(window), 0);
  EXPECT_EQ(chooser.offered.size(), 3u);  // not asked again
  EXPECT_FALSE(ClipPasteIntoWordProcessor());
  EXPECT_TRUE(windows.typed.empty());
}

TEST_F(Clipboard, EditPadsAreToldApartByTheirTitles) {
  Running({{"editpadlite7.exe", "EditPad Lite", kLite}, {"editpadpro7.exe", "EditPad Pro", kPro}});
  chooser.answer = "EditPad Pro";
  std::intptr_t window = 0;
  EXPECT_EQ(GetWPIndex(window), 15);
  EXPECT_EQ(window, kPro);
  EXPECT_EQ(chooser.offered[0], (TStringList{"EditPad Lite", "EditPad Pro"}));
  EXPECT_EQ(GetWpIndexFromName("EditPad Lite"), 14);
  EXPECT_EQ(GetWpIndexFromName("editpad lite"), 0);
}

TEST_F(Clipboard, KeysGoOnlyIntoAWindowThatTookTheFocus) {
  Running({{"kate", "notes.txt - Kate", kNotepad}});
  windows.raiseTakesFocus = false;
  windows.focus = kOurs;
  EXPECT_FALSE(ClipPasteIntoWordProcessor());
  EXPECT_TRUE(windows.typed.empty());
  EXPECT_EQ(gStartupLogList,
            std::vector<std::string>{"Clpbrd:SendPasteKeySequence - no keys sent: the word processor did not take the focus"});
  windows.raiseTakesFocus = true;
  EXPECT_TRUE(ClipPasteIntoWordProcessor());
  EXPECT_EQ(Typed(), (std::vector<int>{17, 'V', -'V', -17}));
}

TEST_F(Clipboard, AutomaticPasteOffOrNoOtherProgramsPastesNothing) {
  Running({});
  hooks.windows.otherPrograms = false;
  EXPECT_FALSE(ClipPasteIntoWordProcessor());
  EXPECT_FALSE(ClipPasteIntoWordProcessor());
  EXPECT_EQ(gStartupLogList, std::vector<std::string>{"Clpbrd:ClipPasteIntoWordProcessor - other programs' windows cannot "
                                                       "be reached on this display; the text stays on the clipboard"});
  hooks.windows.otherPrograms = true;
  Running({{"notepad.exe", "Untitled - Notepad", kNotepad}});
  StudyShell::shell().SetAutomaticPasteIntoWordProcessor(false);
  EXPECT_FALSE(ClipPasteIntoWordProcessor());
  EXPECT_TRUE(windows.raised.empty());
}

}  // namespace
