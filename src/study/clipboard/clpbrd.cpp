#include "study/clipboard/clpbrd.h"

#include <cerrno>
#include <cstring>

#include "engine/search/callsearch.h"
#include "foundation/common.h"
#include "foundation/messages/errors.h"
#include "foundation/files/memblocks.h"
#include "foundation/messages/startuplog.h"
#include "foundation/text/vb.h"
#include "foundation/files/winsys_files.h"
#include "foundation/system/winsys_gui.h"
#include "platform/clipboard.h"
#include "platform/files.h"
#include "platform/hooks.h"
#include "platform/rtfreader.h"
#include "study/clipboard/selwp.h"
#include "study/links/shellhooks.h"

namespace {

std::string gAccumulated;
// Whether the document is the outer group of several fragments; a first fragment that itself
// begins "{{" is then not taken for one.
bool gWrapped = false;
// The plain text of the fragments, a blank line between them, for programs without rich text.
std::string gAccumulatedPlain;
HGLOBAL gHandOver = nullptr;
bool gUnreachableSaid = false;

// The rows; each class pattern is the WM_CLASS class its program carries on X11: under Wine the
// lower-cased executable name, a native program its own.
const std::vector<TWordProcessor>& StartingTable() {
  static const std::vector<TWordProcessor> table = {
      {"", "", 0, ""},
      {"MS Word", "winword.exe", 1, ""},                // 1, Wine
      {"Notepad", "notepad.exe", 0, ""},                // 2, Wine
      {"Wordpad", "wordpad.exe", 0, ""},                // 3, Wine
      {"WordPro", "wordpro.exe", 1, ""},                // 4, Wine
      {"Word Perfect 8_10", "wpwin?.exe", 1, ""},       // 5, Wine: wpwin8, wpwin9
      {"TextPad", "textpad*", 0, ""},                   // 6, Wine: textpad.exe, textpad8.exe
      {"Power Point", "powerpnt.exe", 0, ""},           // 7, Wine
      {"Lotus Free Lance Graphics", "f32main.exe", 1, ""},  // 8, Wine
      {"Power Point Presenters Mode", "powerpnt.exe", 0, ""},  // 9, Wine: row 7's program
      {"Eudora", "eudora.exe", 1, ""},                  // 10, Wine
      {"Outlook Express", "msimn.exe", 1, ""},          // 11, Wine
      {"Word Perfect 2002", "wpwin1?.exe", 1, ""},      // 12, Wine: wpwin10 and later
      {"Scripture Reader", "scriptrd.exe", 0, "Scripture Reader*"},  // 13, Wine
      {"EditPad Lite", "editpad*", 0, "EditPad Lite"},  // 14, Wine: told from 15 by its title
      {"EditPad Pro", "editpad*", 0, "EditPad Pro"},    // 15, Wine
      {"Word 2003", "winword.exe", 1, ""},              // 16, Wine: row 1's program
      {"Firefox", "firefox*", 1, ""},                   // 17, native: firefox, firefox-esr
      {"LibreOffice Writer", "libreoffice-writer", 1, ""},
      {"AbiWord", "abiword", 1, ""},
      {"Calligra Words", "calligrawords", 1, ""},
      {"gedit", "gedit", 0, ""},
      {"Kate", "kate", 0, ""},
      {"Mousepad", "mousepad", 0, ""},
  };
  return table;
}

std::vector<TWordProcessor> gTable = StartingTable();

std::string Utf8(const std::string& text) { return plat::CodePageToUtf8(text).value_or(""); }

// The plain text of a rich-text fragment in the program's code page; empty when the reader
// refuses it.
std::string PlainOf(const std::string& rtf) {
  const plat::rtf::Result read = plat::rtf::Read(rtf);
  if (!read.ok) return {};
  return VBTrim(plat::Utf8ToCodePageForDisplay(plat::Utf16ToUtf8(read.document.text())));
}

bool Matches(const TWordProcessor& row, const plat::WindowInfo& w) {
  if (WildStringCompareText(row.WindowClass, SysLower(w.className)) != 0) return false;
  return row.WindowTitle.empty() || WildStringCompareText(row.WindowTitle, SysLower(w.caption)) == 0;
}

// The first listed window of the row's (recorded) class and title pattern; 0 when none.
std::intptr_t FindRowWindow(int row) {
  if (row <= 0 || row >= static_cast<int>(gTable.size())) return 0;
  for (const plat::WindowInfo& w : plat::hooks().windowList->Windows())
    if (Matches(gTable[static_cast<std::size_t>(row)], w)) return w.handle;
  return 0;
}

}  // namespace

// ---- The clipboard ----------------------------------------------------------------------------

void InitialClpBrd() {
  gAccumulated.clear();
  gAccumulatedPlain.clear();
  gWrapped = false;
  gHandOver = nullptr;
}

void FinalClpBrd() {
  ClipEnd();
  FreeAllMemoryBlocks([](TInt tag) { SignalContinue("Clpbrd:FinalClpBrd - Memory Leak at " + std::to_string(tag)); });
}

void ClipEnd() {
  if (gHandOver != nullptr) SysGlobalFree(gHandOver);
  gHandOver = nullptr;
}

void ClipClr() {
  gAccumulated.clear();
  gAccumulatedPlain.clear();
  gWrapped = false;
  plat::clipboard().Clear();
  ClipEnd();
}

void ClipPutText(const std::string& text) {
  ClipClr();
  plat::clipboard().SetText(Utf8(text));
}

void ClipAppend(const std::string& text) {
  std::string before;
  ClipGetText(before);
  plat::clipboard().SetText(Utf8(VBTrim(before).empty() ? text : before + "\r\n\r\n" + text));
}

void ClipAppendRTF(const std::string& rtf) {
  if (rtf.empty()) return;
  // 1-2. The document: the first fragment alone, then one outer group of fragments.
  const std::string plain = PlainOf(rtf);
  if (gAccumulated.empty()) {
    gAccumulated = rtf;
    gAccumulatedPlain = plain;
  } else {
    if (!gWrapped)
      gAccumulated = "{" + gAccumulated + "\\par \\par " + rtf + "}";
    else
      gAccumulated = gAccumulated.substr(0, gAccumulated.size() - 1) + "\\par \\par " + rtf + "}";
    gWrapped = true;
    gAccumulatedPlain += "\r\n\r\n" + plain;
  }
  // 3. The whole document in a new block, which the clipboard takes over.
  ClipEnd();
  HGLOBAL block = XMSAlloc(static_cast<TInt>(gAccumulated.size() + 1));
  char* bytes = static_cast<char*>(XMSLock(block));
  if (bytes == nullptr) {
    XMSFree(block);
    return;
  }
  std::memcpy(bytes, gAccumulated.c_str(), gAccumulated.size() + 1);
  XMSUnLock(block);
  gHandOver = block;
  const unsigned format = SysRegisterClipboardFormat("Rich Text Format");
  if (format != 0 && SysSetClipboardData(format, block, gAccumulatedPlain)) gHandOver = nullptr;
}

void ClipPutRTF(const std::string& rtf) {
  ClipClr();
  ClipAppendRTF(rtf);
}

void ClipGetText(std::string& text) { text = plat::Utf8ToCodePageForDisplay(plat::clipboard().Text()); }

const std::string& ClipAccumulatedRTF() { return gAccumulated; }

// ---- Word processors --------------------------------------------------------------------------

std::vector<TWordProcessor>& WordProcessors() { return gTable; }
void ResetWordProcessors() { gTable = StartingTable(); }

int GetWpIndexFromName(const std::string& name) {
  for (std::size_t i = 1; i < gTable.size(); ++i)
    if (gTable[i].Name == name) return static_cast<int>(i);
  return 0;
}

int GetWPIndex(std::intptr_t& window) {
  // 1.
  window = 0;
  int result = 0;
  // 2. The program chosen earlier, while it runs.
  std::string chosen;
  GetDefaultWordProcessor(chosen);
  if (!chosen.empty()) {
    const int row = GetWpIndexFromName(chosen);
    if (const std::intptr_t found = FindRowWindow(row); found != 0) {
      window = found;
      return row;
    }
    ClearDefaultWordProcessor();
  }
  // 3-4. Each window under one row at most, the last that matches it.
  const std::vector<plat::WindowInfo> windows = plat::hooks().windowList->Windows();
  std::vector<int> rowOf(windows.size(), 0);
  std::vector<std::intptr_t> windowOf(gTable.size(), 0);
  for (std::size_t row = 1; row < gTable.size(); ++row) {
    for (std::size_t w = 0; w < windows.size(); ++w) {
      if (!Matches(gTable[row], windows[w])) continue;
      if (rowOf[w] != 0) windowOf[static_cast<std::size_t>(rowOf[w])] = 0;
      rowOf[w] = static_cast<int>(row);
      gTable[row].WindowClass = SysLower(windows[w].className);
      windowOf[row] = windows[w].handle;
      break;
    }
  }
  TStringList names;
  for (std::size_t row = 1; row < gTable.size(); ++row) {
    if (windowOf[row] == 0) continue;
    names.push_back(gTable[row].Name);
    result = static_cast<int>(row);
    window = windowOf[row];
  }
  // 5. Several: the user's choice, unless the user is not to be asked.
  if (names.size() > 1) {
    result = 0;
    window = 0;
    if (!QueryForWordProcessor()) return 0;
    WordProcessorChooser()->Choose(names);
    GetDefaultWordProcessor(chosen);
    if (chosen.empty()) return 0;
    result = GetWpIndexFromName(chosen);
    window = FindRowWindow(result);
    if (window == 0) result = 0;
  }
  return result;
}

bool ClipWPUsesRTF() {
  std::intptr_t window = 0;
  const int row = GetWPIndex(window);
  return row > 0 && gTable[static_cast<std::size_t>(row)].UsesRTF != 0;
}

bool SendPasteKeySequence(std::intptr_t window) {
  constexpr int kControl = 17, kV = 'V';
  const std::vector<plat::KeyStroke> keys = {{kControl, false}, {kV, false}, {kV, true}, {kControl, true}};
  if (SysKeysInto(window, keys)) return true;
  const int error = errno;
  StartupLog(std::string("Clpbrd:SendPasteKeySequence - no keys sent: ") +
             (error == EAGAIN ? "the word processor did not take the focus"
              : error == ENOTSUP ? "its window cannot be typed into on this display"
                                 : "its window is gone"));
  return false;
}

bool ClipPasteIntoWordProcessor() {
  // 1.
  if (!StudyShell::shell().AutomaticPasteIntoWordProcessor()) return false;
  // 2.
  std::intptr_t window = 0;
  GetWPIndex(window);
  if (window == 0) {
    if (!plat::hooks().windowList->OtherPrograms() && !gUnreachableSaid) {
      gUnreachableSaid = true;
      StartupLog("Clpbrd:ClipPasteIntoWordProcessor - other programs' windows cannot be reached on this display; "
                 "the text stays on the clipboard");
    }
    return false;
  }
  // 3.
  SysBringWindowToTop(window);
  return SendPasteKeySequence(window);
}

void ResetClpBrd() {
  ClipEnd();
  InitialClpBrd();
  gUnreachableSaid = false;
}
