#include "shell/mainwindow/commands.h"

#include "editor/editor.h"

#include <cstdio>

#include "engine/catalogue/biblectl.h"
#include "engine/links/sysdict.h"
#include "foundation/config/configur.h"
#include "foundation/messages/msgs.h"
#include "foundation/system/shellrtns.h"
#include "foundation/messages/startuplog.h"
#include "foundation/vrntypes.h"
#include "platform/files.h"
#include "platform/hooks_ext.h"
#include "setup/install/language.h"
#include "shell/startup/leastforms.h"
#include "shell/mainwindow/mainstate.h"
#include "shell/mainwindow/menumodel.h"
#include "shell/mainwindow/menutable.h"
#include "shell/mainwindow/quickstudy.h"
#include "shell/mainwindow/seams.h"
#include "shell/mainwindow/status.h"
#include "shell/mainwindow/toolbar.h"

namespace {

constexpr int kMsgNoVerseList = 66;
constexpr int kQueryProjectorReadOnly = 297;
constexpr int kQueryResetProgram = 308;
constexpr int kQuerySecondMonitor = 312;
constexpr int kMsgNoAudioBible = 325;
constexpr TNoteType kNoteTypeBible = 5;

// Projector colours (low byte red): blue, white and red.
constexpr std::uint32_t kBlue = 0xFF0000, kWhite = 0xFFFFFF, kRed = 0x0000FF;
constexpr int kFloatingWindowKind = 5;

TDesktopCalls gDefaultDesktopCalls;
TDesktopCalls* gDesktopCalls = &gDefaultDesktopCalls;

TMenuModel* MenuOf(TMainWindowHost& w) { return w.Menu(); }

bool Ticked(TMainWindowHost& w, int value) {
  TMenuModel* m = MenuOf(w);
  return m && m->HasItem(value) && m->Checked(value);
}

void Tick(TMainWindowHost& w, int value, bool on) {
  if (TMenuModel* m = MenuOf(w); m && m->HasItem(value)) m->SetChecked(value, on);
}

// The item's caption as the user sees it, or the table's placeholder without a menu.
std::string ItemCaption(TMainWindowHost& w, int value) {
  if (TMenuModel* m = MenuOf(w); m && m->HasItem(value)) return m->Caption(value);
  const TMenuCommand* c = FindMenuCommand(value);
  std::string text = c ? c->placeholder : "";
  if (!text.empty() && text.back() == '*') text.pop_back();
  return text;
}

template <typename F>
void ForEachChild(F&& f) {
  TChildWindows& windows = ChildWindows();
  int cursor = 0;
  TMdiChild* child = nullptr;
  while (windows.GetChild(cursor, child)) f(windows, child);
}

}  // namespace

// ---- Desktop calls ------------------------------------------------------------------------

std::string TDesktopCalls::GetDeskTopPath(const std::string& name) { return ::GetDeskTopPath(name); }
bool TDesktopCalls::FileExists(const std::string& path) { return !path.empty() && plat::Attributes(path) >= 0; }
bool TDesktopCalls::IsReadOnly(const std::string& path) { return FileExists(path) && plat::IsReadOnly(path); }
bool TDesktopCalls::LoadDesktop(const std::string& title, int merge) { return ::LoadDesktop(title, merge != 0); }
void TDesktopCalls::RestoreDefaultDesktop(bool saveFirst) { ::RestoreDefaultDesktop(saveFirst); }
bool TDesktopCalls::EnvDeskTopSave(const std::string& path) { return ::EnvDeskTopSave(path); }
std::string TDesktopCalls::EnvDeskTopDefaults() { return ::EnvDeskTopDefaults(); }

TDesktopCalls& DesktopCalls() { return *gDesktopCalls; }
void SetDesktopCalls(TDesktopCalls* calls) { gDesktopCalls = calls ? calls : &gDefaultDesktopCalls; }

// ---- Projector mode -----------------------------------------------------------------------

std::string ProjectorSuffix(const std::string& caption) {
  // "&&" stands for one "&"; a single "&" marks the access key.
  std::string plain;
  for (std::size_t i = 0; i < caption.size(); ++i) {
    if (caption[i] == '&') {
      if (i + 1 < caption.size() && caption[i + 1] == '&') plain += caption[++i];
      continue;
    }
    plain += caption[i];
  }
  return " (" + plain + ")";
}

void ViewProjectorMode(TMainWindowHost& w, TCommandWindow& win, const void* sender) {
  TDesktopCalls& desk = DesktopCalls();
  const std::string suffix = ProjectorSuffix(ItemCaption(w, miViewApplyProjectorOptions));
  if (Ticked(w, miViewApplyProjectorOptions)) {
    std::string name = w.f.DeskTopName;
    if (const std::size_t at = name.rfind(suffix); at != std::string::npos) name.erase(at);
    // The tick goes in both cases: the loaded desktop is no projector desktop either.
    Tick(w, miViewApplyProjectorOptions, false);
    if (desk.FileExists(desk.GetDeskTopPath(name)))
      desk.LoadDesktop(name, 0);
    else
      desk.RestoreDefaultDesktop(true);
    win.RedrawWhole();
    return;
  }
  const std::string projector = w.f.DeskTopName + suffix;
  if (desk.IsReadOnly(desk.GetDeskTopPath(projector)) && !QueryMessage(kQueryProjectorReadOnly, projector, 0))
    return;
  desk.EnvDeskTopSave(desk.GetDeskTopPath(w.f.DeskTopName));
  gOpt.BackgroundColour[0] = kBlue;
  gOpt.TextColour[0] = kWhite;
  gOpt.HighlightColour[0] = kRed;
  gOpt.BackgroundColour[kFloatingWindowKind] = kWhite;
  gOpt.TextColour[kFloatingWindowKind] = kBlue;
  Tick(w, miViewApplyProjectorOptions, true);
  w.f.DeskTopName = projector;

  if (win.MonitorCount() == 2 && QueryMessage(kQuerySecondMonitor, "", 0)) win.MoveToSecondMonitor();

  win.DesktopBeginUpdate();
  // Whatever fails below, the window is redrawn again.
  struct EndUpdate {
    TCommandWindow& win;
    ~EndUpdate() { win.DesktopEndUpdate(); }
  } endUpdate{win};
  SetDefaultFonts();
  gOpt.FontName = "Tahoma";
  gOpt.FontSize *= 2;
  w.f.ShowTabs = w.f.ShowToolBar = w.f.ShowStatusLine = false;
  win.ShowStatusArea(false);
  TMdiChild* searchResults = nullptr;
  TMdiChild* crossReferences = nullptr;
  ForEachChild([&](TChildWindows& windows, TMdiChild* child) {
    windows.SetDisplayFont(child, "Tahoma", gOpt.FontSize);
    windows.ResetPosition(child);
    windows.FormRefresh(child, windows.CurrentVerse(child));
    const int kind = windows.ChildKind(child);
    if (kind == 1 && !searchResults) searchResults = child;
    if (kind == 0 && !crossReferences) crossReferences = child;
  });
  if (TMdiChild* front = searchResults ? searchResults : crossReferences) ChildWindows().BringToFront(front);

  win.LayOutToolBar();
  win.SetButtons();
  win.FormResize();
  win.FormDefaults();
  win.TileSingleWindow(sender);
  win.RedrawWhole();
}

// ---- View > Verse List, Maps, Bible stories -----------------------------------------------

const TVerseListArray* VerseListToOpen() {
  const auto holds = [](const TVerseListArray& list) { return !list.empty() && list[0] > 0 && list.size() > 1; };
  if (holds(gUserVerseList)) return &gUserVerseList;
  if (holds(gVerseList)) return &gVerseList;
  return nullptr;
}

void ViewVerseList() {
  const TVerseListArray* list = VerseListToOpen();
  if (!list) {
    std::string shown;
    ErrMsgRtn(kMsgNoVerseList, "", shown);
    return;
  }
  const TNotePtr version = gBibleCtl ? gBibleCtl->GetModuleDefault(kNoteTypeBible) : gMainVersion;
  // A copy: the window keeps its own list while the globals change under it.
  const TVerseListArray verses = *list;
  ChildWindows().TB_Xref(verses, version, 0, gDisplayOptions, gAltVersions, false, false);
}

void ViewMaps(TMainWindowHost& w) {
  // The maps entry lives in a topic module; without it the user is told, never shown an
  // empty window.
  const bool installed = gBibleCtl && gBibleCtl->FindModuleType(2, w.f.MapsNotePtr);
  if (gBibleCtl) gBibleCtl->EndAccess();
  if (!installed) {
    TMenuModel* menu = w.Menu();
    ErrModuleNotInstalled(MenuCaptionText(menu && menu->HasItem(miViewMaps) ? menu->Caption(miViewMaps) : ""));
    return;
  }
  ChildWindows().TB_Note("", 2, w.f.MapsNotePtr, w.f.MapsImageNumber, "", false);
}

std::string ProgramLanguageCode(const std::string& code, const TStringList& knownCodes) {
  for (const std::string& known : knownCodes)
    if (!known.empty() && plat::FoldName(known) == plat::FoldName(code)) return known;
  return "";
}

TStringList ProgramLanguageCodes() {
  try {
    return TLanguageTable().Codes();
  } catch (const std::exception& e) {
    StartupLog(std::string("Bible stories: language table not read: ") + e.what());
    return {};
  }
}

std::string BibleStoriesPage(const std::string& folder, const std::string& languageCode) {
  if (folder.empty()) return "";
  std::string base = folder;
  if (base.back() != '/') base += '/';
  const auto found = [&](const std::string& name) -> std::string {
    const std::string path = plat::ResolvePath(base + name);
    return !path.empty() && plat::Attributes(path) >= 0 ? path : std::string();
  };
  if (!languageCode.empty())
    if (std::string page = found("Index" + languageCode + ".HTM"); !page.empty()) return page;
  return found("IndexEng.HTM");
}

bool ViewBibleStoriesIndex(TMainWindowHost& w, const TStringList& knownCodes) {
  if (TMenuModel* m = MenuOf(w); m && m->HasItem(miViewBibleStories) && !m->Visible(miViewBibleStories)) return false;
  const std::string page = BibleStoriesPage(w.f.BibleLandPath, ProgramLanguageCode(gOpt.Language, knownCodes));
  if (page.empty()) {
    StartupLog("Bible stories: no index page in " + w.f.BibleLandPath);
    return false;
  }
  return plat::hooksExt().documents->Open(page);
}

// ---- Display options ----------------------------------------------------------------------

void ToggleDisplayOption(TMainWindowHost& w, int value) {
  std::uint8_t bit = 0;
  TChildCommand command{};
  switch (value) {
    case miOptionsStrongs: bit = kDisplayStrongs, command = TChildCommand::ToggleStrongs; break;
    case miOptionsFootnotes: bit = kDisplayFootnotes, command = TChildCommand::ToggleFootnotes; break;
    case miOptionsVariants: bit = kDisplayVariants, command = TChildCommand::ToggleVariants; break;
    default: return;
  }
  w.f.DisplayOptionsIdle = false;
  gDisplayOptions ^= bit;
  Tick(w, value, (gDisplayOptions & bit) != 0);
  // Note and picture windows (kinds 3 and 4) show no verse text.
  ForEachChild([&](TChildWindows& windows, TMdiChild* child) {
    const int kind = windows.ChildKind(child);
    if (kind >= 0 && kind <= 2) windows.RunCommand(child, command);
  });
  w.f.DisplayOptionsIdle = true;
  if (TMdiChild* active = ChildWindows().GetActiveChild()) ChildWindows().BoxCommand(active, TBoxCommand::SetFocus);
}

void ToggleParagraphMode(TMainWindowHost& w) {
  const bool on = !Ticked(w, miOptionsParagraphMode);
  Tick(w, miOptionsParagraphMode, on);
  ForEachChild([&](TChildWindows& windows, TMdiChild* child) {
    if (windows.ChildKind(child) != 2 || windows.ParagraphMode(child) == on) return;
    windows.SetParagraphMode(child, on);
    windows.FormRefresh(child, windows.CurrentVerse(child));
  });
}

void ToggleFloatingWindowLookup(TMainWindowHost& w) {
  const bool on = !Ticked(w, miOptionsFloatingWindowLookup);
  Tick(w, miOptionsFloatingWindowLookup, on);
  if (on) Tick(w, miOptionsFloatingWindowWordLookup, true);
}

void ToggleFloatingWindowWordLookup(TMainWindowHost& w) {
  Tick(w, miOptionsFloatingWindowWordLookup, !Ticked(w, miOptionsFloatingWindowWordLookup));
  LoadDefaultDictionary();
}

// ---- Edit, audio, window commands ---------------------------------------------------------

void EditBoxCommand(TBoxCommand command) {
  if (TMdiChild* active = ChildWindows().GetActiveChild()) {
    ChildWindows().BoxCommand(active, command);
    return;
  }
  // Else the editor's box (cut 0, copy 1, paste 2).
  if (command != TBoxCommand::SetFocus) EditorBoxCommand(static_cast<int>(command));
}

void AudioCommand(TChildCommand command) {
  if (!IsAudioBibleEnabled()) {
    std::string shown;
    ErrMsgRtn(kMsgNoAudioBible, "", shown);
    return;
  }
  ActiveChildCommand(command);
}

void ActiveChildCommand(TChildCommand command) {
  if (TMdiChild* active = ChildWindows().GetActiveChild()) ChildWindows().RunCommand(active, command);
}

void WindowCloseAllWindows(TMainWindowHost& w) {
  TDesktopCalls& desk = DesktopCalls();
  const std::string path = desk.GetDeskTopPath(w.f.DeskTopName);
  if (!w.f.DeskTopName.empty() && !desk.IsReadOnly(path)) desk.EnvDeskTopSave(path);
  ChildWindows().MdiCloseAll();
  if (w.f.PowerUser)
    if (TQuickStudyView* qs = w.QuickStudy(); qs && qs->PanelVisible()) WindowQuickStudyMenuClick();
  w.f.DeskTopName = desk.EnvDeskTopDefaults();
  StatusUpDt();
}

// ---- Reset Program ------------------------------------------------------------------------

bool ToolsResetProgram(const void* sender) {
  if (sender && !QueryMessage(kQueryResetProgram, "", 0)) return false;
  for (const char* name : {"Startup.Log", "Desktop.Idt"}) {
    const std::string path = plat::ResolvePath(gUserDataPath + name);
    if (!path.empty() && plat::Attributes(path) >= 0 && std::remove(path.c_str()) != 0)
      StartupLog(std::string("ToolsResetProgram: ") + name + " not deleted");
  }
  if (gAdministratorState == 0) InitialVrnAdministrator();
  if (IsVrnAdministrator()) {
    LoadUserConfiguration();
    gConfigDoNotShowSplashMenu = false;
    SaveUserConfiguration();
    for (const char* key : {"LoadDefaultDesktop", "ScanForAudioCD", "ScanForVrnCD", "RebuildSystemLibrary",
                            "RebuildSystemDictionary"})
      IniRegistryWrite(key, "true");
  }
  gResetProgram = 1;
  ShutDownProgram();
  return true;
}

// ---- Help ---------------------------------------------------------------------------------

std::string ErrorReportClipText() { return gProgramVersion + ", " + "June 21, 2006"; }

bool IsWebPageUrl(const std::string& url) {
  std::size_t host = 0;
  if (url.rfind("https://", 0) == 0)
    host = 8;
  else if (url.rfind("http://", 0) == 0)
    host = 7;
  else
    return false;
  if (host >= url.size() || url[host] == '/' || url[host] == ':') return false;
  for (const char c : url)
    if (static_cast<unsigned char>(c) <= ' ' || c == 0x7F) return false;
  return true;
}

bool OpenWebPage(const std::string& url, std::string& why) {
  why.clear();
  if (!IsWebPageUrl(url)) {
    StartupLog("Web page not opened, no http(s) address: " + url);
    why = "it is no web page address (http or https)";
    return false;
  }
  plat::DocumentOpener& opener = *plat::hooksExt().documents;
  if (opener.Open(url)) return true;
  why = opener.ErrorText();
  StartupLog("Web page not opened: " + url + ": " + why);
  return false;
}

