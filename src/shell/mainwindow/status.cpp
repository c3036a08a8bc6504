#include "shell/mainwindow/status.h"

#include "engine/catalogue/biblectl.h"
#include "engine/search/callsearch.h"
#include "engine/text/callayer.h"
#include "foundation/messages/msgs.h"
#include "foundation/text/vb.h"
#include "foundation/vrntypes.h"
#include "platform/hooks_shell.h"

namespace {

constexpr TNoteType kBibleType = 5;

StatusServices EngineServices() {
  StatusServices s;
  s.searchRange = [](TNotePtr v, const std::string& text, const std::string& words, TInt& first, TInt& last) {
    return SearchRg(kBibleType, v, text, words, first, last);
  };
  s.verseReference = [](TNotePtr v, TInt verse) {
    std::string text;
    VrsToRef(kBibleType, v, verse, text, 1);
    return text;
  };
  s.abbreviation = [](TNotePtr v) { return gBibleCtl ? gBibleCtl->Name(kBibleType, v) : std::string(); };
  s.codePage = [](TNotePtr v) {
    return gBibleCtl && gBibleCtl->FindModuleType(kBibleType, v) ? int{gBibleCtl->GetModuleCodePage()} : 0;
  };
  s.toWindows = [](TNotePtr v, const std::string& text) {
    std::string out;
    WinMapStr(kBibleType, v, text, out, 0);
    return out;
  };
  s.versionName = [](TNotePtr v) { return gBibleCtl ? gBibleCtl->Name(kBibleType, v) : std::string(); };
  s.defaultModuleName = [](int noteType) {
    if (!gBibleCtl) return std::string();
    const TNotePtr p = gBibleCtl->GetModuleDefault(static_cast<TNoteType>(noteType));
    return p < 0 ? std::string() : gBibleCtl->Name(static_cast<TNoteType>(noteType), p);
  };
  return s;
}

StatusServices gServices = EngineServices();

bool SameAbbreviation(const std::string& a, const char* b) { return SysCompare(a, b) == 0; }

}  // namespace

StatusServices& statusServices() { return gServices; }
void ResetStatusServices() { gServices = EngineServices(); }

void SetRng(TNotePtr version, const std::string& rangeText) {
  plat::MainWindowShell& main = *plat::hooksShell().mainShell;
  main.SetDefaultRange("");
  main.SetSearchRangeText("");
  std::string words;
  GetMessage(11, words);
  std::string text = rangeText;
  TInt first = 0, last = 0;
  if (!gServices.searchRange(version, text, words, first, last)) {
    const std::string abbrev = gServices.abbreviation(version);
    if (SameAbbreviation(abbrev, "APC")) text = "1es - 2ma";
    else if (SameAbbreviation(abbrev, "RAPC")) text = "1es - 2ps";
    else if (SameAbbreviation(abbrev, "Koran")) text = "su 1:1 - su 114:6";
    if (VBTrim(text).empty()) text = "ge - re";
    if (!gServices.searchRange(version, text, words, first, last)) return;
  }
  main.SetSearchRange(first, last);
  const std::string range = gServices.verseReference(version, first) + " - " + gServices.verseReference(version, last);
  main.SetDefaultRange(range);
  main.SetSearchRangeText(gServices.codePage(version) == 7 ? gServices.toWindows(version, range) : range);
}

void StatusUpDt() {
  plat::MainWindowShell& main = *plat::hooksShell().mainShell;
  std::string text = "(" + gServices.versionName(gMainVersion);
  text += main.SynchronisedScrolling() ? "* / " : " / ";
  bool firstName = true;
  for (int type : {4, 2, 0, 1}) {
    const std::string name = gServices.defaultModuleName(type);
    if (name.empty()) continue;
    if (!firstName) text += " | ";
    text += name;
    firstName = false;
  }
  text += ")    [" + main.DeskTopName() + "]";
  main.SetDisplayOptionCheck(0, (gDisplayOptions & kDisplayStrongs) != 0);
  main.SetDisplayOptionCheck(1, (gDisplayOptions & kDisplayFootnotes) != 0);
  main.SetDisplayOptionCheck(2, (gDisplayOptions & kDisplayVariants) != 0);
  main.SetStatusLine(VBTrim(text));
}
