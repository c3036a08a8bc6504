#include "shell/desktops/desktop.h"

#include <algorithm>
#include <ctime>
#include <functional>
#include <limits>
#include <map>
#include <set>

#include "engine/catalogue/biblectl.h"
#include "engine/catalogue/vocabulary.h"
#include "engine/links/modresources.h"
#include "engine/links/sysdict.h"
#include "engine/text/engstrings.h"
#include "engine/versions/charsetnames.h"
#include "foundation/common.h"
#include "foundation/messages/errors.h"
#include "foundation/messages/msgs.h"
#include "foundation/messages/reporter.h"
#include "foundation/messages/startuplog.h"
#include "foundation/ui/formrules.h"
#include "foundation/text/vb.h"
#include "foundation/config/windowtabs.h"
#include "platform/hooks_ext.h"
#include "platform/screenfacts.h"
#include "shell/mainwindow/arrange.h"
#include "shell/documents/childwin.h"
#include "shell/mainwindow/keyrtns.h"
#include "shell/mainwindow/mainstate.h"
#include "shell/mainwindow/menumodel.h"
#include "shell/mainwindow/menus.h"
#include "shell/mainwindow/menutable.h"
#include "shell/startup/startup.h"
#include "shell/mainwindow/status.h"
#include "shell/mainwindow/toolbar.h"

bool gIgnoreNumbersFilenamesInternetAddresses = true;
bool gEditorEnglishGrammarCheck = false;

namespace {

constexpr const char* kProgramDateText = "June 21, 2006";
constexpr const char* kKeyStackMarker = "$$KeyStackType$$";
constexpr std::array<const char*, 5> kFormIdNames = {"ctXRF", "ctSCH", "ctVSN", "ctNTS", "ctIMG"};
constexpr std::array<const char*, kKeyTypeCount> kKeyTags = {
    "SCH", "TPC", "LEX", "VSN", "SRG", "DCT", "FLN", "PTN", "REP", "TIN", "TUT", "TPM", "CIN", "CUT",
    "CPM", "CPP", "MSC", "DSC", "DTG", "MOS", "UVL", "BRF", "IEF", "RFG", "QSY", "PTL", "NIL"};
// Window modes 1..7 as written; mode 4 has no "s".
constexpr std::array<const char*, 8> kWindowModeLines = {
    "",      "Windows=Cascade",      "Windows=Horizontal",   "Windows=Vertical", "Window=VerticalHorizontal",
    "Windows=VRNStyle", "Windows=SingleWindow", "Windows=CustomCascade"};
constexpr std::array<const char*, 17> kModuleAbrKeys = {
    "NotePtr=", "NotePtrImage=", "VersionId=", "AltVersionId=", "DefaultDictionary=", "DefaultLibrary=",
    "TopicPtr=", "Notes=", "GreekLexicon=", "HebrewLexicon=", "Topics=", "Images=", "DefaultNotes=",
    "Versions=", "DefaultVersion=", "DefaultAltVersion=", "WindowTabModule="};

// ---- Bounds of the numbers a desktop file sets ------------------------------------------------
// A desktop file is the user's to edit and may come from elsewhere: every number it sets is
// kept inside these bounds (logged once per file and key when it was not).
//
// Window positions and sizes: within a few screens of the largest kind (four 8K screens, 4 x
// 7680 pixels, side by side); a window further out is on no screen.
constexpr TInt kMaxScreenExtent = 4 * 7680;
// Font sizes in points: the sizes the font chooser of the preferences lists, 6 to 72 (the
// standard sizes of the platform's font dialog); a desktop gives no size a user cannot choose.
constexpr TInt kMinFontSize = 6, kMaxFontSize = 72;
// Tool-bar icons in pixels: the preferences offer 16, 24 and 32; 64 leaves room for large
// screens. Every button draws its icon into a bitmap of that size squared.
constexpr TInt kMinIconSize = 16, kMaxIconSize = 64;
// Buttons: the twelve function keys and as many short cuts as fit across the widest screen
// at the smallest icon (a button is its icon size + 8 pixels wide: 7680 / 24 = 320).
constexpr int kMaxButtons = 320;
// Verse numbers: five digits, as modules number their verses and notes.
constexpr TInt kMaxVerseNumber = 99999;
// A verse list holds each verse at most once; a search window's list carries a second run
// of the same length behind it, and the two counts.
constexpr std::size_t kMaxVerseListLength = 2 * (kMaxVerseNumber + 1);
// A window's topic stack: the most any window keeps (a search window's fifty).
constexpr TInt kMaxTopicStack = 50;
// Alternate versions beside the main one: more columns than a screen can show.
constexpr std::size_t kMaxAltVersions = 32;
// Printer lines per page, characters per line, margins and the line-spacing scale: what a
// page or a line printer can hold.
constexpr TInt kMaxPrinterValue = 1000;
// Printers the system lists.
constexpr TInt kMaxPrinterIndex = 1000;
// Colours: 24-bit blue-green-red values.
constexpr TInt kMaxColour = 0xFFFFFF;
// Editor: tab stops of up to 32 characters, at most a million lines in a memo, a right
// margin up to the longest line the editor wraps.
constexpr TInt kMaxTabSize = 32, kMaxMemoLines = 1000000, kMaxRightMargin = 1000;
// Entry numbers and character offsets: non-negative 32-bit values (composite dictionary
// entries reach member x 100000 + entry).
constexpr TInt kMaxEntry = std::numeric_limits<TInt>::max();
// Note types that "DefaultNotes=" lines count through: 0 to 11; a thirteenth line would
// name type 12, which is no type.
constexpr int kDefaultNotesTypes = 12;
// The personal notes module every first start makes in the user data folder.
constexpr const char* kPersonalNotesAbr = "Notes";

TDesktopHost gDefaultHost;
TDesktopHost* gProgramHost = &gDefaultHost;
TDesktopHost* gHost = &gDefaultHost;
TDesktopRect gHeadlessBounds;
bool gHeadlessBoundsSet = false;
bool gHeadlessMaximized = false;
TDesktopLoadState gLoadState;

bool StartsWith(const std::string& s, const std::string& p) { return s.compare(0, p.size(), p) == 0; }
std::string Num(long long v) { return std::to_string(v); }

[[noreturn]] void NotAnInteger(const std::string& value) { Signal("'" + value + "' is not a valid integer value"); }

// A decimal integer as the class library's conversion reads it: optional sign, digits,
// inside 32 bits. Anything else raises.
TInt ParseInt(const std::string& value) {
  std::int32_t n = 0;
  if (!ReadInt32(value, n)) NotAnInteger(value);
  return n;
}
bool TryParseInt(const std::string& value, TInt& n) {
  try {
    n = ParseInt(value);
    return true;
  } catch (const VrnError&) {
    return false;
  }
}

TMdiFormFields* Fields() { return MdiForm ? &MdiForm->f : nullptr; }
TMenuModel* Menu() { return MdiForm ? MdiForm->Menu() : nullptr; }
bool Ticked(int value) {
  TMenuModel* m = Menu();
  return m && m->HasItem(value) && m->Checked(value);
}
void Tick(int value, bool on) {
  if (TMenuModel* m = Menu(); m && m->HasItem(value)) m->SetChecked(value, on);
}

std::string DefaultDirectoryOf() {
  plat::MainWindowFields* mf = plat::hooksExt().mainFields;
  return mf ? mf->DefaultDirectory() : gUserDataPath;
}
void SetDefaultDirectoryTo(const std::string& folder) {
  if (plat::MainWindowFields* mf = plat::hooksExt().mainFields) mf->SetDefaultDirectory(folder);
}

void ShowInvalidKeyWord(const std::string& key, const std::string& line) {
  const std::string text = "Invalid KeyWord=\"" + key + "\"**\"" + line + "\" (ignored)";
  StartupLog("ENV: " + text);
  MessageBox(text, kMsgWarning, kMsgStylePlain, "Desktop");
}

// The first version (from pointer 0 on) whose module code is 0, else the last version.
TNotePtr FirstStandardVersion() {
  TNotePtr last = -1;
  for (TNotePtr p = 0; p <= kMaxModuleHandle; ++p) {
    if (!gBibleCtl->FindModuleType(ntVSN, p)) break;
    if (gBibleCtl->GetModuleCode() == kModuleCodeBible) {
      gBibleCtl->EndAccess();
      return p;
    }
    last = p;
  }
  gBibleCtl->EndAccess();
  return last;
}

bool ModuleExists(TNoteType t, TNotePtr p) {
  if (!gBibleCtl || p < 0) return false;
  const bool found = gBibleCtl->FindModuleType(t, p);
  gBibleCtl->EndAccess();
  return found;
}

TNotePtr ResolveNotePtr(TNoteType noteType, const std::string& value) {
  if (!gBibleCtl) return -1;
  TNotePtr result = -1;
  if (gBibleCtl->FindActiveModule(value)) {
    gBibleCtl->SetModuleSelected(true);
    result = gBibleCtl->GetModuleNotePtr();
  } else {
    TInt n = -1;
    if (!TryParseInt(value, n) || n < -1 || n > 65535) n = -1;
    if (n >= 0 && gBibleCtl->FindModuleType(noteType, n)) {
      gBibleCtl->SetModuleSelected(true);
      result = n;
    }
  }
  gBibleCtl->EndAccess();
  if (gBibleCtl->FindModule(value)) gBibleCtl->SetModuleSelectedDomain(true);
  gBibleCtl->EndAccess();
  return result;
}

std::string IntListToStr(const std::vector<std::int32_t>& list) {
  if (list.empty()) return "0";
  std::string s;
  for (std::size_t i = 0; i < list.size(); ++i) s += (i ? " " : "") + Num(list[i]);
  return s;
}

}  // namespace

// ---- host ------------------------------------------------------------------------------------

TDesktopRect TDesktopHost::WorkArea() {
  return {0, 0, plat::screenFacts()->WorkAreaWidth(), plat::screenFacts()->WorkAreaHeight()};
}
TDesktopRect TDesktopHost::MainBounds() {
  if (!gHeadlessBoundsSet) {
    const plat::WindowFrame fr = plat::screenFacts()->MainWindowFrame();
    gHeadlessBounds = {fr.left, fr.top, fr.width, fr.height};
    gHeadlessBoundsSet = true;
  }
  return gHeadlessBounds;
}
void TDesktopHost::SetMainBounds(const TDesktopRect& r) {
  gHeadlessBounds = r;
  gHeadlessBoundsSet = true;
}
bool TDesktopHost::MainMaximized() { return MdiForm ? MdiForm->f.DeskTopMaximized : gHeadlessMaximized; }
void TDesktopHost::SetMainMaximized(bool on) {
  gHeadlessMaximized = on;
  if (MdiForm) MdiForm->f.DeskTopMaximized = on;
}
Tiling::TTileMain TDesktopHost::TileMain() {
  Tiling::TTileMain m;
  const TDesktopRect b = MainBounds();
  m.clientWidth = MdiForm ? MdiForm->ClientWidth() : b.Width;
  m.clientHeight = MdiForm ? MdiForm->WindowHeight() : b.Height;
  m.windowLeft = b.Left;
  m.windowHeight = b.Height;
  if (const TMdiFormFields* f = Fields()) {
    m.panelWidth = QuickStudyOpen() ? f->DictionaryWidth : 0;
    m.toolBarShown = f->ShowToolBar;
    m.statusShown = f->ShowStatusLine;
    m.vrnStyleHeight = f->VrnStyleHeight;
    m.vrnStyleWidth = f->VrnStyleWidth;
    m.vrnStyleNoteWidth = f->VrnStyleNoteWidth;
  }
  return m;
}
void TDesktopHost::SetWindowMode(int mode) {
  if (TMdiFormFields* f = Fields()) f->WindowMode = mode;
  for (int m = 1; m <= 7; ++m) Tick(miWindowTileCascade + m - 1, m == mode);
}
bool TDesktopHost::QuickStudyOpen() { return Ticked(miWindowQuickStudyMenu); }
void TDesktopHost::ToggleQuickStudy() { Tick(miWindowQuickStudyMenu, !Ticked(miWindowQuickStudyMenu)); }
void TDesktopHost::TileWindow() { ::TileWindow(); }
void TDesktopHost::CustomCascadeSetWindowPosition() { ::CustomCascadeSetWindowPosition(); }
void TDesktopHost::FormResize() {
  if (MdiForm) MdiForm->FormResize();
}
void TDesktopHost::SetButtons() {
  if (MdiForm) MdiForm->RefreshButtons();
}
void TDesktopHost::BeginUpdate() {
  if (TMdiFormFields* f = Fields()) ++f->DesktopUpdateCount;
}
void TDesktopHost::EndUpdate() {
  if (TMdiFormFields* f = Fields(); f && f->DesktopUpdateCount > 0) --f->DesktopUpdateCount;
}
void TDesktopHost::SetBusy(bool busy) {
  if (MdiForm) MdiForm->SetBusyCursor(busy);
}
std::string TDesktopHost::Today() {
  const std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  char text[16];
  std::strftime(text, sizeof text, "%Y%m%d", &tm);
  return text;
}

TDesktopHost& DesktopHost() { return *gHost; }
void SetDesktopHost(TDesktopHost* host) {
  gHost = host ? host : gProgramHost;
  if (!host) {
    gHeadlessBoundsSet = false;
    gHeadlessMaximized = false;
  }
}
void InstallProgramDesktopHost(TDesktopHost* host) {
  const bool following = gHost == gProgramHost;
  gProgramHost = host ? host : &gDefaultHost;
  if (following) gHost = gProgramHost;
}

// ---- codecs ----------------------------------------------------------------------------------

std::string GetKeyWord(const std::string& line) {
  const std::size_t eq = line.find('=');
  return eq == std::string::npos ? line : line.substr(0, eq + 1);
}
std::string GetModifier(const std::string& line) {
  const std::size_t eq = line.find('=');
  return eq == std::string::npos ? std::string() : line.substr(eq + 1);
}

std::string FormIdToStr(int kind) {
  return kind >= 0 && kind < static_cast<int>(kFormIdNames.size()) ? kFormIdNames[static_cast<std::size_t>(kind)]
                                                                     : Num(kind);
}

int StrToFormId(std::string& line) {
  const std::string v = GetModifier(line);
  line.clear();
  for (std::size_t k = 0; k < kFormIdNames.size(); ++k)
    if (v == kFormIdNames[k]) return static_cast<int>(k);
  switch (ParseInt(v)) {
    case 3: return Tiling::ctIMG;
    case 4: return Tiling::ctNTS;
    case 5: return Tiling::ctVSN;
    case 6: return Tiling::ctXRF;
    case 7: return Tiling::ctSCH;
    default: Signal("Desktop:StrToFormId - Invalid Window Kind " + v);
  }
}

TNoteType StrToNoteTypeInternal(std::string& line) {
  const std::string v = GetModifier(line);
  line.clear();
  const TNoteType named = StrToNoteType(v);
  if (named != ntUnassigned || v == NoteTypeToStr(ntUnassigned)) return named;
  TInt n = -1;
  if (!TryParseInt(v, n)) return ntUnassigned;
  if (n >= 0 && n <= 4) return static_cast<TNoteType>(n);
  if (n >= 5 && n <= 7) return ntVSN;
  return ntUnassigned;
}

std::string NotePtrToStr(TNoteType noteType, TNotePtr notePtr) {
  if (!gBibleCtl || notePtr < 0 || !gBibleCtl->FindModuleType(noteType, notePtr)) {
    if (gBibleCtl) gBibleCtl->EndAccess();
    return "-1";
  }
  const std::string abr = gBibleCtl->GetModuleAbr();
  gBibleCtl->EndAccess();
  return abr;
}

TNotePtr StrToNotePtr(TNoteType noteType, std::string& line) {
  const std::string v = GetModifier(line);
  line.clear();
  return ResolveNotePtr(noteType, v);
}

TNotePtr DefaultStrToNotePtr(TNoteType noteType, std::string& line) {
  const std::string v = GetModifier(line);
  line.clear();
  if (gBibleCtl && gBibleCtl->FindModule(v)) {
    gBibleCtl->EndAccess();
    gBibleCtl->AddDefaultNote(noteType, std::numeric_limits<TInt>::max(), v);
  }
  if (gBibleCtl) gBibleCtl->EndAccess();
  return ResolveNotePtr(noteType, v);
}

bool IsModuleAbrKeyword(const std::string& key) {
  return std::any_of(kModuleAbrKeys.begin(), kModuleAbrKeys.end(), [&](const char* k) { return key == k; });
}

TInt EnvNumber(std::string& line) {
  const std::string v = GetModifier(line);
  line.clear();
  return ParseInt(v);
}

TFontCharSet EnvCharSet(std::string& line) {
  const std::string v = GetModifier(line);
  line.clear();
  return GetFontCharSet(v, "DeskTop");
}

std::string ExportColour(std::int32_t colour) {
  const std::int32_t red = colour % 256, green = (colour / 256) % 256, blue = (colour / 65536) % 256;
  return Num(blue) + "." + Num(green) + "." + Num(red);
}

std::int32_t ImportColour(const std::string& text) {
  const std::string spaced = DllMisc::Translate(text, " ", ".");
  std::uint32_t colour = 0;
  for (int n = 1; n <= 3; ++n) {
    const std::string t = DllMisc::Token(spaced, n);
    if (t.empty()) break;
    // Digits wrap around in 32 bits, as the colour does.
    std::size_t i = (t[0] == '-' || t[0] == '+') ? 1 : 0;
    if (i == t.size()) NotAnInteger(t);
    std::uint32_t v = 0;
    for (; i < t.size(); ++i) {
      if (t[i] < '0' || t[i] > '9') NotAnInteger(t);
      v = v * 10u + static_cast<std::uint32_t>(t[i] - '0');
    }
    if (t[0] == '-') v = 0u - v;
    colour = colour * 256u + v;
  }
  return static_cast<std::int32_t>(colour);
}

void EnvGetColours(std::string& line, std::array<std::uint32_t, kColourKinds>& colours) {
  const std::string v = GetModifier(line);
  line.clear();
  std::uint32_t previous = 0;
  for (int k = 0; k < kColourKinds; ++k) {
    const std::string t = DllMisc::Token(v, k + 1);
    if (!t.empty()) previous = static_cast<std::uint32_t>(ImportColour(t));
    colours[static_cast<std::size_t>(k)] = previous;
  }
}

std::string EnvPutColours(const std::array<std::uint32_t, kColourKinds>& colours) {
  std::string s;
  for (int k = 0; k < kColourKinds; ++k)
    s += (k ? " " : "") + ExportColour(static_cast<std::int32_t>(colours[static_cast<std::size_t>(k)]));
  return s;
}

std::string VerseListToStr(const TVerseListArray& list) { return IntListToStr(list); }

void StrToVerseList(const std::string& text, TVerseListArray& list) {
  list.clear();
  // One pass over the tokens (blank, CR or LF between them; a quoted run is one token), at
  // most the longest list a window holds.
  for (std::size_t i = 0; i < text.size() && list.size() < kMaxVerseListLength;) {
    while (i < text.size() && (text[i] == ' ' || text[i] == '\r' || text[i] == '\n')) ++i;
    if (i >= text.size()) break;
    std::size_t end;
    std::string t;
    if (text[i] == '"') {
      end = text.find('"', i + 1);
      if (end == std::string::npos) end = text.size();
      t = text.substr(i + 1, end - i - 1);
      ++end;
    } else {
      end = i;
      while (end < text.size() && text[end] != ' ' && text[end] != '\r' && text[end] != '\n') ++end;
      t = text.substr(i, end - i);
    }
    i = end;
    if (t.empty()) break;
    list.push_back(ParseInt(t));
  }
  if (list.empty()) list.push_back(0);
  // A count above the numbers that follow would claim verses that are not there.
  if (list[0] > static_cast<TInt>(list.size()) - 1) list[0] = static_cast<TInt>(list.size()) - 1;
  if (list[0] < 0) list[0] = 0;
}

int FunctionKeyNumber(std::string& line) {
  const std::string original = line;
  std::string v = GetModifier(line);
  line.clear();
  if (v == "miUndefined" || v == "0") return miUndefined;
  auto itemName = [](int value) -> std::string {
    if (TMenuModel* m = Menu(); m && m->HasItem(value)) return m->ItemName(value);
    const TMenuCommand* c = FindMenuCommand(value);
    return c ? c->item : "";
  };
  if (StartsWith(v, "Utilities")) v = "Tools" + v.substr(9);
  if (StartsWith(v, "DeskTop")) v = itemName(miDeskTopLoad);
  if (v == "SearchWordorPhrase") v = itemName(miSearchForPhrase);
  for (int k = kMenuItemsSubSetFirst; k <= kMenuItemsSubSetLast; ++k) {
    const std::string name = itemName(k);
    if (name.empty() || name != v) continue;
    const TMdiFormFields* f = Fields();
    // Before the menu captions are loaded (the early pass of start-up) there is no function
    // list to check against yet; the full load checks.
    if (f && (f->ButtonFunctionItems.empty() || f->ButtonFunctionIndex[static_cast<std::size_t>(k)] >= 0)) return k;
    break;
  }
  // The load that read the line shows the one message for the tool bar; the early pass of
  // start-up leaves even the log line to the full load that follows it.
  if (const TMdiFormFields* f = Fields(); !f || f->ReadyFlag) StartupLog("ENV: Obsolete Tool Bar Item: " + original);
  return miUnknown;
}

void CopyState(const TDesktopTopic& source, TDesktopTopic& destination) { destination = source; }

std::string StringsToStr(const TStringList& list) {
  std::string s;
  for (std::size_t i = 0; i < list.size(); ++i) {
    std::string item = VBTrimRight(list[i]);
    std::replace(item.begin(), item.end(), '\\', '/');
    s += (i ? "\\" : "") + item;
  }
  return s;
}

TStringList StrToStrings(const std::string& text) {
  TStringList out;
  const std::string t = VBTrim(text);
  if (t.empty()) return out;
  std::size_t start = 0;
  for (;;) {
    const std::size_t at = t.find('\\', start);
    out.push_back(t.substr(start, at == std::string::npos ? std::string::npos : at - start));
    if (at == std::string::npos) break;
    start = at + 1;
  }
  return out;
}

// ---- input histories -------------------------------------------------------------------------

std::string KeyTypeToStr(int type) {
  return type >= 0 && type < kKeyTypeCount ? kKeyTags[static_cast<std::size_t>(type)] : "";
}

int StrToKeyType(std::string& text) {
  const std::string head = text.substr(0, 3);
  for (int k = 0; k < kKeyTypeCount; ++k)
    if (head == kKeyTags[static_cast<std::size_t>(k)]) {
      text.erase(0, std::min<std::size_t>(text.size(), 4));
      return k;
    }
  return -1;
}

void KeySave(TStringList& out) {
  out.push_back("[KeyBoard Stack]");
  out.push_back("");
  out.push_back(std::string("KeyEntry=") + kKeyStackMarker);
  for (int k = 0; k < kKeyTypeCount; ++k)
    for (const std::string& e : KeyEntries(k)) {
      if (e.empty()) break;
      // An entry with a line break would come back as two lines: it stays out of the file.
      if (e.find_first_of("\r\n") != std::string::npos) continue;
      out.push_back("KeyEntry=" + KeyTypeToStr(k) + " " + e);
    }
  out.push_back("");
}

std::size_t KeyLoad(const TStringList& lines, std::size_t index) {
  std::size_t i = index + 1;  // the section's empty line
  TStringList texts;
  while (i < lines.size() && StartsWith(lines[i], "KeyEntry=")) texts.push_back(lines[i++].substr(9));
  const std::size_t next = std::min(i + 1, lines.size());
  KeyClearAll();
  if (texts.empty()) Signal("Desktop:KeyLoad - Keyboard Stack Damaged (no entries)");
  if (texts[0] == kKeyStackMarker) {
    for (std::size_t k = 1; k < texts.size(); ++k) {
      std::string t = texts[k];
      const int type = StrToKeyType(t);
      KeyAppend(type < 0 ? texts[k] : t, type < 0 ? 0 : type);
    }
  } else {
    if (texts.size() < 50) Signal("Desktop:KeyLoad - Keyboard Stack Damaged (" + Num(texts.size()) + " entries)");
    for (std::size_t k = 0; k < 50; ++k) KeyAppend(texts[k], static_cast<int>(k % 5));
  }
  return next;
}

// ---- tool bar --------------------------------------------------------------------------------

void SetButtonDefaults(std::vector<TButtons>& buttons) {
  if (buttons.size() < kDefaultButtonKinds.size()) buttons.resize(kDefaultButtonKinds.size());
  for (std::size_t i = 0; i < kDefaultButtonKinds.size(); ++i) {
    TButtons& b = buttons[i];
    b.Action = static_cast<std::uint8_t>(kDefaultButtonKinds[i]);
    b.IconName = "F" + Num(static_cast<long long>(i) + 1);
    b.IconFile.clear();
    b.Hypertext.clear();
    b.Hint.clear();
    b.Origin = TLinkOrigin::UserButton;
    b.ShortCut = FunctionKeyShortCut(static_cast<int>(i));
  }
}

void SetButtonDefaults() {
  if (!MdiForm) return;
  for (int i = 0; i < kFunctionKeyButtons; ++i) FormButtonAdd(i);
  SetButtonDefaults(MdiForm->f.Buttons);
  DesktopHost().SetButtons();
}

// ---- writer ----------------------------------------------------------------------------------

namespace {

void Switch(TStringList& out, bool on, const char* line) {
  if (on) out.push_back(line);
}
// A value is one line of the file: one holding a line break (a folder name can) would be read
// back as two lines, the second a line of its own choosing. It is not saved.
bool OneLine(const std::string& key, const std::string& value) {
  if (value.find_first_of("\r\n") == std::string::npos) return true;
  StartupLog("ENV: " + key + " not saved: its value holds a line break");
  return false;
}
void Key(TStringList& out, const char* key, const std::string& value) {
  if (OneLine(key, value)) out.push_back(std::string(key) + value);
}
void Key(TStringList& out, const char* key, long long value) { out.push_back(std::string(key) + Num(value)); }

void FontStyle(TStringList& out, const std::string& prefix, std::uint8_t style) {
  if (style & kFontBold) out.push_back(prefix + "Bold=T");
  if (style & kFontItalic) out.push_back(prefix + "Italic=T");
  if (style & kFontUnderline) out.push_back(prefix + "Underline=T");
  if (style & kFontStrikeOut) out.push_back(prefix + "StrikeOut=T");
}

void EnvSaveNotes(TNoteType noteType, const char* key, TStringList& out) {
  if (!gBibleCtl) return;
  TInt handle = -1;
  while (gBibleCtl->GetNextModuleHandle(handle)) {
    gBibleCtl->SetModuleHandle(handle);
    if (gBibleCtl->GetModuleNoteType() == noteType && gBibleCtl->GetModuleSelectedDomain() &&
        !IsInstallationModule(gBibleCtl->GetModuleAbr()))
      out.push_back(std::string(key) + gBibleCtl->GetModuleAbr());
  }
  gBibleCtl->EndAccess();
}

}  // namespace

void EnvSysSave(TStringList& out) {
  static TMdiFormFields none;
  const TMdiFormFields& f = MdiForm ? MdiForm->f : none;
  TDesktopHost& host = DesktopHost();
  Key(out, "RunNumber=", f.RunNumber);
  Key(out, "DeskTop=", f.DeskTopName);
  Key(out, "ProgramVersion=", gProgramVersion + " " + kProgramDateText);
  Switch(out, Ticked(miWindowSynchroniseScrolling), "MdiSyncFlg=T");
  Switch(out, f.PowerUser, "PowerUser=Y");
  Switch(out, f.Sockets, "Sockets=Y");
  if (f.WindowMode >= 1 && f.WindowMode <= 7) out.push_back(kWindowModeLines[static_cast<std::size_t>(f.WindowMode)]);
  const TDesktopRect screen = host.WorkArea();
  Key(out, "ScreenHeight=", screen.Height);
  Key(out, "ScreenLeft=", screen.Left);
  Key(out, "ScreenTop=", screen.Top);
  Key(out, "ScreenWidth=", screen.Width);
  const TDesktopRect b = host.MainBounds();
  Key(out, "MdiTop=", b.Top);
  Key(out, "MdiLeft=", b.Left);
  Key(out, "MdiWidth=", b.Width);
  Key(out, "MdiHeight=", b.Height);
  // At least 1, as a load reads them: the editor's default corner (0, 0) saved as it loads.
  Key(out, "EditorTop=", std::max<TInt>(f.EditorTop, 1));
  Key(out, "EditorLeft=", std::max<TInt>(f.EditorLeft, 1));
  Key(out, "EditorWidth=", f.EditorWidth);
  Key(out, "EditorHeight=", f.EditorHeight);
  Key(out, "VrnStyleHeight=", f.VrnStyleHeight);
  Key(out, "VrnStyleWidth=", f.VrnStyleWidth);
  Key(out, "VrnStyleNoteWidth=", f.VrnStyleNoteWidth);
  out.push_back(host.MainMaximized() ? "DeskTopWindowState=Maximized" : "DeskTopWindowState=Normal");
  Key(out, "DefaultDirectory=", DefaultDirectoryOf());
  TStringList tabs = gWindowTabModules;
  std::sort(tabs.begin(), tabs.end());
  for (const std::string& t : tabs) Key(out, "WindowTabModule=", t);
  for (const std::string& c : f.CustomCascade)
    if (!c.empty()) Key(out, "CustomCascadeDefault=", c);
  Switch(out, f.MultiLineTabs, "MultiLineTabs=T");
  Switch(out, !f.ShowHints, "ShowHints=F");
  Switch(out, !f.ShowToolBar, "ShowToolBar=F");
  Switch(out, !f.ShowStatusLine, "ShowStatusLine=F");
  Switch(out, !f.WordWrap, "WordWrap=F");
  Switch(out, !f.AutomaticPasteIntoWordProcessor, "AutomaticPasteIntoWordProcessor=F");
  Switch(out, !Ticked(miOptionsFloatingWindowWordLookup), "FloatingWindowWordLookup=F");
  Key(out, "DictionaryWidth=", f.DictionaryWidth);
  Switch(out, !f.ShowTabs, "ShowTabs=F");
  Switch(out, f.CopyIncludeVerseNumbers, "CopyIncludeVerseNumbers=Y");
  Switch(out, !f.CopyRTFMode, "CopyRTFMode=N");
  Switch(out, f.NewWindowFlg, "NewWindowFlg=T");
  Switch(out, f.OpenAssociatedResources, "OpenAssociatedResources=T");
  Key(out, "IconSize=", f.IconSize);
  Switch(out, f.IconToolBar == 1, "IconToolBar=T");
  Switch(out, f.SearchForWords, "SearchForWords=T");
  Key(out, "SearchModules=", StringsToStr(f.SearchModules));
  Switch(out, !f.ShowAlternateVersions, "ShowAlternateVersions=F");
  for (std::size_t i = 1; i < gUserVerseList.size() && static_cast<TInt>(i) <= gUserVerseList[0]; ++i)
    Key(out, "UL=", gUserVerseList[i]);
  for (const TButtons& btn : f.Buttons) {
    std::string key;
    if (btn.Action == miUndefined)
      key = "miUndefined";
    else if (btn.Action == miHypertext)
      key = "0";
    else if (TMenuModel* m = Menu(); m && m->HasItem(btn.Action))
      key = m->ItemName(btn.Action);
    else if (const TMenuCommand* c = FindMenuCommand(btn.Action))
      key = c->item;
    else
      key = "miUndefined";
    Key(out, "FunctionKey=", key);
    Key(out, "FunctionShortCut=", ShortCutToText(btn.ShortCut));
    Key(out, "FunctionIcon=", btn.IconName);
    Key(out, "FunctionHypertext=", VBTrim(btn.Hypertext));
    Key(out, "FunctionHint=", VBTrim(btn.Hint));
  }
  out.push_back("");
  KeySave(out);
  Key(out, "DefaultVersion=", NotePtrToStr(ntVSN, gMainVersion));
  if (gBibleCtl) {
    for (TInt n = 1;; ++n) {
      const std::string name = gBibleCtl->FindDefaultNote(ntVSN, n);
      if (name.empty()) break;
      Key(out, "DefaultAltVersion=", name);
    }
    if (gBibleCtl->DefaultDictionary != -1)
      Key(out, "DefaultDictionary=", NotePtrToStr(ntTPC, gBibleCtl->DefaultDictionary));
    if (gBibleCtl->DefaultLibrary != -1) Key(out, "DefaultLibrary=", NotePtrToStr(ntTPC, gBibleCtl->DefaultLibrary));
  }
  Switch(out, gDisplayOptions & kDisplayStrongs, "DefaultStrongs=T");
  Switch(out, gDisplayOptions & kDisplayFootnotes, "DefaultFootNotes=T");
  Switch(out, gDisplayOptions & kDisplayVariants, "DefaultVariants=T");
  Switch(out, Ticked(miOptionsParagraphMode), "DefaultParagraphMode=T");
  Switch(out, f.AdvancedShowPassageStyle, "AdvancedShowPassageStyle=T");
  Switch(out, !Ticked(miOptionsFloatingWindowLookup), "FloatingWindowLookup=F");
  if (!f.SourcePath.empty()) Key(out, "SourcePath=", f.SourcePath);
  if (!f.DestinationPath.empty()) Key(out, "DestinationPath=", f.DestinationPath);
  if (!f.WorkingPath.empty()) Key(out, "WorkingPath=", f.WorkingPath);
  if (!f.ControlPath.empty()) Key(out, "ControlPath=", f.ControlPath);
  if (!f.ControlParm.empty()) Key(out, "ControlParm=", f.ControlParm);
  Switch(out, gOpt.TranslateNotes == 0, "TranslateNotes=F");
  Switch(out, f.VerseStyle == 1, "FrenchVerseStyle=T");
  Switch(out, f.VerseStyle == 2, "GermanVerseStyle=T");
  Switch(out, f.StandardMenuCaptions == 3, "StandardMenuCaptions=XrefLong");
  Switch(out, f.StandardMenuCaptions == 2, "StandardMenuCaptions=Y");
  Switch(out, f.ShortBookNames == 1, "ShortBookNames=Y");
  static const char* kCompression[] = {"On", "Off", "Internet"};
  Key(out, "BackupCompression=", kCompression[std::clamp(f.BackupCompression, 0, 2)]);
  Key(out, "DefaultRange=", f.DefaultRange);
  Key(out, "TextColour=", EnvPutColours(gOpt.TextColour));
  Key(out, "BackgroundColour=", EnvPutColours(gOpt.BackgroundColour));
  Key(out, "HighlightColour=", EnvPutColours(gOpt.HighlightColour));
  Key(out, "Printer=", gOpt.Printer);
  Key(out, "PrinterPageSize=", gOpt.PrinterPageSize);
  Key(out, "PrinterLineSize=", gOpt.PrinterLineSize);
  Key(out, "PrinterTopMargin=", gOpt.PrinterTopMargin);
  Key(out, "PrinterLeftMargin=", gOpt.PrinterLeftMargin);
  Key(out, "PrinterLineSpacing=", gOpt.PrinterLineSpacing);
  Key(out, "PrinterIndex=", gOpt.PrinterIndex);
  Key(out, "PrinterOutputFile=", f.PrinterOutputFile);
  Switch(out, gOpt.PrintInColour != 0, "PrintInColour=T");
  Switch(out, Ticked(miViewApplyProjectorOptions), "ProjectorMode=T");
  for (const std::string& m : f.PrinterModules) Key(out, "PrinterModules=", m);
  Key(out, "StandardFontName=", gOpt.StandardFontName);
  Key(out, "StandardFixedFont=", gOpt.StandardFixedFont);
  Key(out, "StandardFontSize=", gOpt.StandardFontSize);
  FontStyle(out, "StandardFont", gOpt.StandardFontStyle);
  Key(out, "StandardFontCharSet=", GetFontCharSetStr(gOpt.StandardFontCharSet));
  Key(out, "FontName=", gOpt.FontName);
  Key(out, "FontSize=", gOpt.FontSize);
  Key(out, "FixedFontSize=", gOpt.FixedFontSize);
  FontStyle(out, "Font", gOpt.FontStyle);
  Key(out, "FontCharSet=", GetFontCharSetStr(gOpt.FontCharSet));
  Key(out, "FixedFontName=", gOpt.FixedFontName);
  Key(out, "FixedFontCharSet=", GetFontCharSetStr(gOpt.FixedFontCharSet));
  static const char* kOutputs[] = {"WindowsPrinter", "Clipboard", "File"};
  Key(out, "PrinterOutput=", kOutputs[std::clamp(f.PrinterOutput, 0, 2)]);
  Key(out, "PrinterFontName=", gOpt.PrinterFontName);
  Key(out, "PrinterFontSize=", gOpt.PrinterFontSize);
  Key(out, "PrinterFixedFontSize=", gOpt.PrinterFixedFontSize);
  FontStyle(out, "PrinterFont", gOpt.PrinterFontStyle);
  Key(out, "PrinterFontCharSet=", GetFontCharSetStr(gOpt.PrinterFontCharSet));
  Key(out, "PrinterFixedFontName=", gOpt.PrinterFixedFontName);
  Key(out, "PrinterFixedFontCharSet=", GetFontCharSetStr(gOpt.PrinterFixedFontCharSet));
  Key(out, "EditorFontName=", gOpt.EditorFontName);
  Key(out, "EditorFontSize=", gOpt.EditorFontSize);
  Key(out, "EditorTabSize=", gOpt.EditorTabSize);
  Key(out, "EditorMaximumMemoLines=", gOpt.EditorMaximumMemoLines);
  FontStyle(out, "EditorFont", gOpt.EditorFontStyle);
  Switch(out, !f.EditorWrapEditorText, "EditorWrapEditorText=F");
  Switch(out, gEditorEnglishGrammarCheck, "EditorEnglishGrammarCheck=T");
  Key(out, "EditorFontCharSet=", GetFontCharSetStr(gOpt.EditorFontCharSet));
  Key(out, "EditorRightMargin=", f.EditorRightMargin);
  Switch(out, f.EditorShowRightMargin, "EditorShowRightMargin=Y");
  if (!f.AstroCalendarSettings.empty()) Key(out, "AstroCalendarSettings=", f.AstroCalendarSettings);
  Key(out, "PersonalNotesFontName=", gOpt.PersonalNotesFontName);
  Key(out, "PersonalNotesFontCharSet=", GetFontCharSetStr(gOpt.PersonalNotesFontCharSet));
  for (TNoteType t = 0; t <= 4; ++t)
    Key(out, "DefaultNotes=", NotePtrToStr(t, gBibleCtl ? gBibleCtl->GetModuleDefault(t) : -1));
  EnvSaveNotes(ntVSN, "Versions=", out);
  EnvSaveNotes(ntNTS, "Notes=", out);
  EnvSaveNotes(ntGRK, "GreekLexicon=", out);
  EnvSaveNotes(ntHEB, "HebrewLexicon=", out);
  EnvSaveNotes(ntTPC, "Topics=", out);
  EnvSaveNotes(ntIMG, "Images=", out);
  for (const std::string& m : f.BookMarks) Key(out, "BookMark=", m);
}

void EnvChildSave(const TDesktopWindow& w, TStringList& out) {
  out.push_back("[MdiChild Form]");
  out.push_back("");
  Key(out, "FormId=", FormIdToStr(w.FormId));
  Key(out, "NoteLang=", w.NoteLang);
  Key(out, "NoteType=", NoteTypeToStr(w.NoteType));
  Key(out, "NotePtr=", NotePtrToStr(w.NoteType, w.NotePtr));
  Key(out, "NoteNmbr=", w.NoteNmbr);
  Key(out, "NoteLine=", w.NoteLine);
  Key(out, "NoteChar=", w.NoteChar);
  Key(out, "NoteStack=", static_cast<long long>(w.TopicStack.size()) - 1);
  Key(out, "VersionId=", NotePtrToStr(ntVSN, w.VersionId));
  for (TNotePtr p : w.AltVersions) Key(out, "AltVersionId=", NotePtrToStr(ntVSN, p));
  Key(out, "NoteTypeImage=", NoteTypeToStr(w.NoteTypeImage));
  Key(out, "NotePtrImage=", NotePtrToStr(w.NoteTypeImage, w.NotePtrImage));
  Switch(out, !w.ShowHint, "ShowHint=F");
  Switch(out, w.DisplayFlags & kDisplayStrongs, "StrongsFlg=T");
  Switch(out, w.DisplayFlags & kDisplayVariants, "VariantsFlg=T");
  Switch(out, w.DisplayFlags & kDisplayFootnotes, "FootNotesFlg=T");
  Switch(out, !w.ChildWordWrap, "ChildWordWrap=F");
  Switch(out, w.DebugFlg, "DebugFlg=T");
  Switch(out, !w.SyncScroll, "SyncScroll=F");
  if (w.FormId == Tiling::ctNTS) Key(out, "VertPosn=", w.VertPosn);
  if (w.Minimized)
    out.push_back("WindowState=Minimized");
  else if (w.Maximized)
    out.push_back("WindowState=Maximized");
  Switch(out, w.WindowMaximized, "WindowMaximized=Y");
  Key(out, "Top=", w.Rect.Top);
  Key(out, "Left=", w.Rect.Left);
  Key(out, "Height=", w.Rect.Height);
  Key(out, "Width=", w.Rect.Width);
  Key(out, "NormalTop=", w.Normal.Top);
  Key(out, "NormalLeft=", w.Normal.Left);
  Key(out, "NormalHeight=", w.Normal.Height);
  Key(out, "NormalWidth=", w.Normal.Width);
  Switch(out, w.ParagraphMode, "ParagraphMode=T");
  Switch(out, w.TSKXrefs, "TSKXrefs=Y");
  out.push_back("");
  if (w.HasVerseList) {
    Key(out, "SearchPtr=", w.SearchPtr);
    Key(out, "SearchText=", w.SearchText);
    Key(out, "XrefVerseNo=", w.XrefVerseNo);
    const TInt n = w.VerseList.empty() ? 0 : w.VerseList[0];
    if (n > 0) {
      std::size_t last = static_cast<std::size_t>(n);
      if (w.FormId == Tiling::ctSCH && last + 1 < w.VerseList.size())
        last = last + 1 + static_cast<std::size_t>(std::max<TInt>(w.VerseList[last + 1], 0));
      last = std::min(last, w.VerseList.size() - 1);
      out.push_back("[Mdi Verse List]");
      out.push_back("");
      for (std::size_t i = 0; i <= last; ++i) Key(out, "VL=", w.VerseList[i]);
      out.push_back("");
    }
  }
  if (!w.TopicStack.empty()) {
    out.push_back("[Mdi Topic Stack]");
    for (auto it = w.TopicStack.rbegin(); it != w.TopicStack.rend(); ++it) {
      const TDesktopTopic& t = *it;
      Key(out, "TopicLang=", t.NoteLang);
      Key(out, "TopicType=", NoteTypeToStr(t.NoteType));
      Key(out, "TopicPtr=", NotePtrToStr(t.NoteType, t.NotePtr));
      Key(out, "TopicNmbr=", t.NoteNmbr);
      Key(out, "TopicLine=", t.NoteLine);
      Key(out, "TopicCaption=", t.Caption);
      Key(out, "TopicFormId=", FormIdToStr(t.FormId));
      Key(out, "SrchVerseList=", VerseListToStr(t.VerseList));
      Key(out, "SrchSearchText=", t.SearchText);
      Key(out, "SrchIndexLow=", t.IndexLow);
      Key(out, "SrchIndexHigh=", t.IndexHigh);
      Key(out, "SrchIndexPtr=", t.IndexPtr);
      std::string alts;
      for (TNotePtr p : t.AltVersions) alts += (alts.empty() ? "" : " ") + NotePtrToStr(ntVSN, p);
      Key(out, "AltVersions=", alts);
    }
  }
  out.push_back("[MdiChild End]");
}

TStringList EnvDeskTopText() {
  TStringList out;
  EnvSysSave(out);
  TChildWindows& windows = ChildWindows();
  TMdiChild* active = windows.GetActiveChild();
  std::vector<TDesktopWindow> images;
  TDesktopWindow activeState;
  bool haveActive = false;
  int cursor = 0;
  TMdiChild* child = nullptr;
  while (windows.GetChild(cursor, child)) {
    TDesktopWindow state;
    if (!windows.ChildDesktopState(child, state)) continue;
    if (state.FormId == Tiling::ctIMG)
      images.push_back(state);
    else if (child == active) {
      activeState = state;
      haveActive = true;
    } else
      EnvChildSave(state, out);
  }
  if (haveActive) EnvChildSave(activeState, out);
  for (const TDesktopWindow& w : images) EnvChildSave(w, out);
  return out;
}

// ---- reader ----------------------------------------------------------------------------------

namespace {

class Reader {
 public:
  Reader(bool merge, const std::string& fileTitle) : merge_(merge), fileTitle_(fileTitle) {}
  TEnvLoadResult Run(const TStringList& lines);

 private:
  using Handler = std::function<void(std::string& line)>;
  void Defaults();
  void BuildTables();
  void ResetBlockOnForm();
  void ResetBlockAfterEnd();
  void MakeWindow();
  void AfterLastLine();
  void OldColourTest();
  void ScreenRescale();
  // The value of a numeric key kept within lo..hi; a value outside is logged (once per key)
  // and clamped.
  TInt Bounded(std::string& line, const std::string& key, TInt lo, TInt hi);
  TInt Clamped(const std::string& key, std::int64_t value, TInt lo, TInt hi);
  // A line past a count limit: logged once per key and dropped.
  bool OverLimit(const std::string& key, std::size_t count, std::size_t limit);

  bool merge_;
  std::string fileTitle_;
  TMdiFormFields scratchFields_;
  TMdiFormFields& f_ = MdiForm ? MdiForm->f : scratchFields_;
  TDesktopHost& host_ = DesktopHost();
  std::map<std::string, Handler> keys_;
  std::map<std::string, std::function<void()>> switches_;
  TDesktopWindow w_;
  TVerseListArray vl_;
  std::vector<TDesktopTopic> topics_;
  TDesktopTopic scratch_;
  bool topicDiscard_ = false;
  TInt noteStack_ = -1;
  TEnvLoadResult result_;
  // The names the block's "NotePtr=" and "VersionId=" lines gave, for a window left out.
  std::string notePtrName_, versionName_;
  // The modules whose window could not be made, each reported once per load.
  std::set<std::pair<int, TNotePtr>> refused_;
  // Read state.
  TDesktopRect savedScreen_, bounds_, editor_;
  int defaultNotesCounter_ = 0, buttonIndex_ = -1;
  bool tabsGiven_ = false, lexSelectionsGiven_ = false, editorWrapOff_ = false, mdiSync_ = false, stop_ = false;
  std::set<std::string> reported_;
};

TInt Reader::Clamped(const std::string& key, std::int64_t value, TInt lo, TInt hi) {
  if (value >= lo && value <= hi) return static_cast<TInt>(value);
  const TInt used = static_cast<TInt>(std::clamp<std::int64_t>(value, lo, hi));
  if (reported_.insert(key).second)
    StartupLog("ENV: " + key + Num(value) + " out of range (" + Num(lo) + " to " + Num(hi) + "), " + Num(used) +
               " used" + (fileTitle_.empty() ? std::string() : " in desktop " + fileTitle_));
  return used;
}

TInt Reader::Bounded(std::string& line, const std::string& key, TInt lo, TInt hi) {
  return Clamped(key, EnvNumber(line), lo, hi);
}

bool Reader::OverLimit(const std::string& key, std::size_t count, std::size_t limit) {
  if (count < limit) return false;
  if (reported_.insert(key).second)
    StartupLog("ENV: more than " + Num(static_cast<long long>(limit)) + " " + key + " lines, the rest ignored" +
               (fileTitle_.empty() ? std::string() : " in desktop " + fileTitle_));
  return true;
}

void Reader::Defaults() {
  // 1.
  SetDefaultDirectoryTo(gUserDataPath);
  if (gBibleCtl) {
    gBibleCtl->SetSelected(false);
    for (const std::string& m : f_.NewModules)
      if (gBibleCtl->FindActiveModule(m)) gBibleCtl->SetModuleSelected(true);
    // The system dictionary is made by the program, not chosen: it stays in View Dictionary.
    if (gBibleCtl->FindActiveModule(kSystemDictionaryAbr)) gBibleCtl->SetModuleSelected(true);
    // So are the personal notes every user has: Edit Note offers them beside any commentary
    // a desktop names.
    if (gBibleCtl->FindActiveModule(kPersonalNotesAbr)) gBibleCtl->SetModuleSelected(true);
    gBibleCtl->EndAccess();
    gBibleCtl->ClearDefaultNoteNames();
    gBibleCtl->DefaultDictionary = -1;
    gBibleCtl->DefaultLibrary = -1;
  }
  // 2.
  f_.AutomaticPasteIntoWordProcessor = true;
  f_.ShowAlternateVersions = true;
  f_.NewWindowFlg = false;
  gLoadState = {};
  gUserVerseList = {0};
  gAltVersions.clear();
  // 3.
  w_ = TDesktopWindow{};
  // 4.
  mdiSync_ = false;
  Tick(miWindowSynchroniseScrolling, false);
  gIgnoreNumbersFilenamesInternetAddresses = true;
  Tick(miOptionsFloatingWindowLookup, true);
  f_.FloatingWindowLookup = true;
  host_.SetWindowMode(1);
  f_.VerseStyle = 0;
  f_.EditorWrapEditorText = false;
  gEditorEnglishGrammarCheck = false;
  f_.MultiLineTabs = false;
  Tick(miOptionsParagraphMode, false);
  Tick(miOptionsFloatingWindowWordLookup, true);
  f_.WordWrap = true;
  f_.ShowTabs = true;
  f_.ShowHints = true;
  f_.PrinterModules.clear();
  f_.SearchModules.clear();
  f_.BookMarks.clear();
  Tick(miViewApplyProjectorOptions, false);
  f_.SearchText.clear();
  // 5.
  savedScreen_ = host_.WorkArea();
  gLoadState.SavedScreen = savedScreen_;
  if (!f_.ShowToolBar) {
    f_.ShowToolBar = true;
    host_.TileToolBar();
    gLoadState.ToolBarReshown = true;
  }
  f_.ShowStatusLine = true;
  host_.ShowStatusArea(true);
  f_.CopyIncludeVerseNumbers = false;
  f_.CopyRTFMode = true;
  gDisplayOptions = 0;
  f_.EditorRightMargin = 75;
  f_.EditorShowRightMargin = false;
  if (f_.IconToolBar == 1) {
    f_.IconToolBar = 2;
    host_.FormResize();
  }
  f_.ShortBookNames = 3;
  f_.StandardMenuCaptions = 1;
  SetDefaultFonts();
  gOpt.EditorFontStyle = 0;
  gOpt.PrintInColour = 0;
  // 6.
  if (MdiForm) {
    for (std::size_t i = 0; i < f_.Buttons.size(); ++i) {
      if (i >= static_cast<std::size_t>(kFunctionKeyButtons)) f_.Buttons[i].NotDefined = 1;
      f_.Buttons[i].IconName.clear();
      FormButtonAdd(static_cast<int>(i));
    }
  }
  gWindowTabModules.clear();
  tabsGiven_ = false;
  bounds_ = host_.MainBounds();
}

void Reader::ResetBlockOnForm() {
  topics_.clear();
  topicDiscard_ = false;
  vl_.clear();
  gVerseList = {0};
  w_.NoteLang.clear();
  w_.SearchPtr = 0;
  w_.DisplayFlags = 0;
  w_.DebugFlg = false;
  w_.ChildWordWrap = true;
  w_.XrefVerseNo = 0;
  w_.TSKXrefs = false;
  w_.HasVerseList = false;
  w_.SearchText.clear();
}

void Reader::ResetBlockAfterEnd() {
  notePtrName_.clear();
  versionName_.clear();
  w_.ShowHint = true;
  w_.SyncScroll = true;
  w_.NoteType = w_.NoteTypeImage = ntUnassigned;
  w_.NotePtr = w_.NotePtrImage = w_.VersionId = -1;
  w_.AltVersions.clear();
  w_.DisplayFlags = 0;
  w_.WindowMaximized = false;
  w_.ParagraphMode = false;
  topics_.clear();
  topicDiscard_ = false;
  noteStack_ = -1;
  w_.Minimized = w_.Maximized = false;
}

void Reader::OldColourTest() {
  auto old = [](std::uint32_t c) { return c <= 36; };
  if (old(gOpt.TextColour[0]) && old(gOpt.BackgroundColour[0]) && old(gOpt.HighlightColour[0])) SetDefaultColours();
}

// A rectangle a desktop names, cut to the area's size and moved to lie within it whole.
TDesktopRect FitInto(TDesktopRect r, const TDesktopRect& area) {
  r.Width = std::clamp<TInt>(r.Width, 0, std::max<TInt>(area.Width, 0));
  r.Height = std::clamp<TInt>(r.Height, 0, std::max<TInt>(area.Height, 0));
  r.Left = std::clamp<TInt>(r.Left, area.Left, std::max<TInt>(area.Left, area.Left + area.Width - r.Width));
  r.Top = std::clamp<TInt>(r.Top, area.Top, std::max<TInt>(area.Top, area.Top + area.Height - r.Height));
  return r;
}

void Reader::MakeWindow() {
  OldColourTest();
  // A document window lies within the main window's document area, which is no larger than
  // the screen's available area.
  {
    const TDesktopRect work = host_.WorkArea();
    const TDesktopRect area{0, 0, work.Width, work.Height};
    const auto fit = [&](TDesktopRect& r, const char* key) {
      const TDesktopRect fitted = FitInto(r, area);
      if (!(fitted == r) && reported_.insert(key).second)
        StartupLog(std::string("ENV: ") + key + " beyond the screen's available area, fitted to it" +
                   (fileTitle_.empty() ? std::string() : " in desktop " + fileTitle_));
      r = fitted;
    };
    fit(w_.Rect, "Top= Left= Height= Width=");
    if (w_.Normal.Width > 0 || w_.Normal.Height > 0) fit(w_.Normal, "NormalTop= NormalLeft= NormalHeight= NormalWidth=");
  }
  if (w_.FormId != Tiling::ctIMG && (w_.NotePtr == -1 || w_.VersionId == -1)) {
    StartupLog("ENV: Window not restored (module not installed): " + FormIdToStr(w_.FormId));
    ++result_.WindowsSkipped;
    // The user is told which modules the left-out windows show ("-1": a desktop saved after its
    // module went names none).
    std::vector<std::string>& missing = result_.ModulesMissing;
    for (const auto& [ptr, name] : {std::pair{w_.NotePtr, notePtrName_}, std::pair{w_.VersionId, versionName_}})
      if (ptr == -1 && !name.empty() && name != "-1" &&
          std::none_of(missing.begin(), missing.end(), [&](const std::string& m) { return ModuleAbrUpper(m) == ModuleAbrUpper(name); }))
        missing.push_back(name);
    ResetBlockAfterEnd();
    return;
  }
  TDesktopWindow made = w_;
  // Topic entries come back in the order the window had them, their state flags cleared.
  made.TopicStack.assign(topics_.rbegin(), topics_.rend());
  for (TDesktopTopic& t : made.TopicStack) t.State = false;
  if (!vl_.empty()) {
    if (vl_[0] > static_cast<TInt>(vl_.size()) - 1) vl_[0] = static_cast<TInt>(vl_.size()) - 1;
    gVerseList = vl_;
  }
  made.VerseList = gVerseList;
  made.DebugFlg = false;
  const Tiling::TRect area = Tiling::GetWindowChildSize(host_.TileMain());
  if (made.Normal.Top + made.Normal.Height > area.height) made.Normal.Height = area.height - made.Normal.Top;
  if (made.Normal.Left + made.Normal.Width > area.width) made.Normal.Width = area.width - made.Normal.Left;
  TMdiChild* child = nullptr;
  try {
    child = ChildWindows().MdiMakeFromDesktop(made);
  } catch (const std::exception& e) {
    // A window the engine refuses (a module gone, a verse list naming one) is this window's
    // failure, not the file's: it is logged, reported once for its module, and the rest of the
    // desktop loads.
    StartupLog(std::string("ENV: ") + FormIdToStr(made.FormId) + " " + NotePtrToStr(made.NoteType, made.NotePtr) +
               " not made: " + e.what());
    if (refused_.insert({made.NoteType, made.NotePtr}).second) ReportHandlerException(std::current_exception());
  }
  if (child) {
    ++result_.WindowsMade;
    f_.DebugFlag = false;
  } else {
    // One window that cannot be made must not cost the rest of the desktop.
    StartupLog("ENV: MdiMake failed for " + FormIdToStr(made.FormId) + " " + NotePtrToStr(made.NoteType, made.NotePtr) +
               "; window skipped");
    ++result_.WindowsSkipped;
  }
  ResetBlockAfterEnd();
}

void Reader::ScreenRescale() {
  const TDesktopRect now = host_.WorkArea();
  const TDesktopRect saved = savedScreen_;
  if (saved == now) return;
  TDesktopRect b = host_.MainBounds();
  b.Left = std::max(b.Left, now.Left);
  b.Top = std::max(b.Top, now.Top);
  gLoadState.WidthPercent = saved.Width > 0 ? static_cast<int>(std::int64_t{now.Width} * 100 / saved.Width) : 100;
  gLoadState.HeightPercent = saved.Height > 0 ? static_cast<int>(std::int64_t{now.Height} * 100 / saved.Height) : 100;
  f_.LastWidth = saved.Width;
  f_.LastHeight = saved.Height;
  const auto scaled = [](TInt v, TInt percent) {
    return static_cast<TInt>(std::clamp<std::int64_t>(std::int64_t{v} * percent / 100, 0, kMaxScreenExtent));
  };
  if (host_.MonitorCount() < 2) {
    b.Width = std::min(now.Width - b.Left, scaled(b.Width, gLoadState.WidthPercent));
    b.Height = std::min(now.Height - b.Top, scaled(b.Height, gLoadState.HeightPercent));
  } else {
    b.Width = scaled(b.Width, gLoadState.WidthPercent);
    b.Height = scaled(b.Height, gLoadState.HeightPercent);
  }
  host_.SetMainBounds(b);
}

void Reader::BuildTables() {
  auto& k = keys_;
  auto intKey = [&](const char* key, TInt& field, TInt lo, TInt hi) {
    k[key] = [this, key, &field, lo, hi](std::string& l) { field = Bounded(l, key, lo, hi); };
  };
  constexpr TInt kExtent = kMaxScreenExtent;
  auto strKey = [&](const char* key, std::string& field) {
    k[key] = [&field](std::string& l) {
      field = GetModifier(l);
      l.clear();
    };
  };
  auto flagSwitch = [&](const char* line, bool& field, bool value) {
    switches_[line] = [&field, value] { field = value; };
  };
  // A size or position scaled by a screen change: in 64 bits, and kept within a few screens.
  auto pct = [](TInt v, int p) {
    return static_cast<TInt>(std::clamp<std::int64_t>(std::int64_t{v} * p / 100, -kMaxScreenExtent, kMaxScreenExtent));
  };
  // Fixed head and legacy.
  k["RunNumber="] = [](std::string& l) { l.clear(); };
  k["DeskTop="] = [this](std::string& l) {
    if (!merge_) f_.DeskTopName = fileTitle_.empty() ? GetModifier(l) : fileTitle_;
    l.clear();
  };
  for (const char* ignored : {"ProgramVersion=", "HelpId=", "FileName=", "VRNVersion="})
    k[ignored] = [](std::string& l) { l.clear(); };
  switches_["ScreenReaderMode=Y"] = [] {};
  switches_["FirstTime=Y"] = [] { SetDefaultFonts(); };
  switches_["IgnoreNumbersFilenamesInternetAddresses=N"] = [] { gIgnoreNumbersFilenamesInternetAddresses = false; };
  k["FloatingBackgroundColour="] = [this](std::string& l) {
    gOpt.BackgroundColour[5] = static_cast<std::uint32_t>(Bounded(l, "FloatingBackgroundColour=", 0, kMaxColour));
  };
  k["FloatingTextColour="] = [this](std::string& l) {
    gOpt.TextColour[5] = static_cast<std::uint32_t>(Bounded(l, "FloatingTextColour=", 0, kMaxColour));
  };
  k["FloatingHighlightColour="] = [this](std::string& l) {
    gOpt.HighlightColour[5] = static_cast<std::uint32_t>(Bounded(l, "FloatingHighlightColour=", 0, kMaxColour));
  };
  // Main window.
  switches_["MdiSyncFlg=T"] = [this] {
    mdiSync_ = true;
    Tick(miWindowSynchroniseScrolling, true);
  };
  switches_["PowerUser=Y"] = [this] { f_.PowerUser = true; };
  switches_["Sockets=Y"] = [this] { f_.Sockets = true; };
  for (int m = 1; m <= 7; ++m) switches_[kWindowModeLines[static_cast<std::size_t>(m)]] = [this, m] { host_.SetWindowMode(m); };
  k["ScreenHeight="] = [this](std::string& l) { savedScreen_.Height = Bounded(l, "ScreenHeight=", 0, kMaxScreenExtent); };
  k["ScreenLeft="] = [this](std::string& l) { savedScreen_.Left = Bounded(l, "ScreenLeft=", -kMaxScreenExtent, kMaxScreenExtent); };
  k["ScreenTop="] = [this](std::string& l) { savedScreen_.Top = Bounded(l, "ScreenTop=", -kMaxScreenExtent, kMaxScreenExtent); };
  k["ScreenWidth="] = [this](std::string& l) {
    savedScreen_.Width = Bounded(l, "ScreenWidth=", 0, kMaxScreenExtent);
    gLoadState.SavedScreen = savedScreen_;
    ScreenRescale();
  };
  k["MdiTop="] = [this](std::string& l) {
    bounds_.Top = std::max(Bounded(l, "MdiTop=", -kMaxScreenExtent, kMaxScreenExtent), host_.WorkArea().Top);
  };
  k["MdiLeft="] = [this](std::string& l) {
    bounds_.Left = std::max(Bounded(l, "MdiLeft=", -kMaxScreenExtent, kMaxScreenExtent), host_.WorkArea().Left);
  };
  k["MdiWidth="] = [this](std::string& l) {
    bounds_.Width = Bounded(l, "MdiWidth=", 0, kMaxScreenExtent);
    if (host_.MonitorCount() < 2) bounds_.Width = std::min(bounds_.Width, host_.WorkArea().Width);
  };
  k["MdiHeight="] = [this](std::string& l) {
    bounds_.Height = std::min(Bounded(l, "MdiHeight=", 0, kMaxScreenExtent), host_.WorkArea().Height);
    // On one screen the main window lies on its available area whole (several screens may
    // hold it where the first does not).
    if (host_.MonitorCount() < 2) {
      const TDesktopRect fitted = FitInto(bounds_, host_.WorkArea());
      if (!(fitted == bounds_) && reported_.insert("MdiBounds").second)
        StartupLog("ENV: MdiTop= MdiLeft= MdiWidth= MdiHeight= beyond the screen's available area, fitted to it" +
                   (fileTitle_.empty() ? std::string() : " in desktop " + fileTitle_));
      bounds_ = fitted;
    }
    host_.SetMainBounds(bounds_);
    f_.LastWidth = bounds_.Width;
    f_.LastHeight = bounds_.Height;
  };
  k["EditorTop="] = [this](std::string& l) { f_.EditorTop = std::max(Bounded(l, "EditorTop=", 0, kMaxScreenExtent), 1); };
  k["EditorLeft="] = [this](std::string& l) { f_.EditorLeft = std::max(Bounded(l, "EditorLeft=", 0, kMaxScreenExtent), 1); };
  k["EditorWidth="] = [this, pct](std::string& l) {
    f_.EditorWidth = pct(Bounded(l, "EditorWidth=", 0, kMaxScreenExtent), gLoadState.WidthPercent);
  };
  k["EditorHeight="] = [this, pct](std::string& l) {
    f_.EditorHeight = pct(Bounded(l, "EditorHeight=", 0, kMaxScreenExtent), gLoadState.HeightPercent);
  };
  intKey("VrnStyleHeight=", f_.VrnStyleHeight, 0, kExtent);
  k["VrnStyleWidth="] = [this](std::string& l) {
    f_.VrnStyleWidth = Bounded(l, "VrnStyleWidth=", 0, kMaxScreenExtent);
    f_.VrnStyleNoteWidth = f_.VrnStyleWidth;
  };
  k["VrnStyleNoteWidth="] = [this](std::string& l) {
    f_.VrnStyleNoteWidth = Bounded(l, "VrnStyleNoteWidth=", 0, kMaxScreenExtent);
    Tiling::TTileMain m = host_.TileMain();
    m.vrnStyleHeight = f_.VrnStyleHeight;
    m.vrnStyleWidth = f_.VrnStyleWidth;
    m.vrnStyleNoteWidth = f_.VrnStyleNoteWidth;
    if (Tiling::TileCheckVrnStyleParms(m)) {
      f_.VrnStyleHeight = m.vrnStyleHeight;
      f_.VrnStyleWidth = m.vrnStyleWidth;
      f_.VrnStyleNoteWidth = m.vrnStyleNoteWidth;
    }
  };
  switches_["DeskTopWindowState=Maximized"] = [this] {
    const TDesktopRect b = host_.MainBounds();
    f_.LastWidth = b.Width;
    f_.LastHeight = b.Height;
    if (!host_.MainMaximized()) host_.SetMainMaximized(true);
  };
  switches_["DeskTopWindowState=Normal"] = [this] {
    host_.SetMainMaximized(false);
    const TDesktopRect b = host_.MainBounds();
    f_.LastWidth = b.Width;
    f_.LastHeight = b.Height;
  };
  k["DefaultDirectory="] = [](std::string& l) {
    SetDefaultDirectoryTo(GetModifier(l));
    l.clear();
  };
  k["WindowTabModule="] = [this](std::string& l) {
    AddWindowTabModule(GetModifier(l), false);
    tabsGiven_ = true;
    l.clear();
  };
  k["CustomCascadeDefault="] = [this, pct](std::string& l) {
    Tiling::TCustomCascade c = Tiling::ccNone;
    Tiling::TRect r;
    Tiling::CustomCascadeReadValue(GetModifier(l), c, r);
    l.clear();
    r.top = pct(r.top, gLoadState.HeightPercent);
    r.height = std::max(pct(r.height, gLoadState.HeightPercent), 0);
    r.left = pct(r.left, gLoadState.WidthPercent);
    r.width = std::max(pct(r.width, gLoadState.WidthPercent), 0);
    Tiling::CustomCascadeUpdate(f_.CustomCascade, {}, -1, Tiling::CustomCascadeWriteValue(c, r));
  };
  flagSwitch("MultiLineTabs=T", f_.MultiLineTabs, true);
  flagSwitch("ShowHints=F", f_.ShowHints, false);
  switches_["ShowToolBar=F"] = [this] {
    f_.ShowToolBar = false;
    host_.TileToolBar();
  };
  switches_["ShowStatusLine=F"] = [this] {
    f_.ShowStatusLine = false;
    host_.ShowStatusArea(false);
  };
  flagSwitch("WordWrap=F", f_.WordWrap, false);
  flagSwitch("AutomaticPasteIntoWordProcessor=F", f_.AutomaticPasteIntoWordProcessor, false);
  switches_["FloatingWindowWordLookup=F"] = [] { Tick(miOptionsFloatingWindowWordLookup, false); };
  k["DictionaryWidth="] = [this](std::string& l) {
    // A hidden panel keeps its width as a negative number.
    const TInt wanted = Bounded(l, "DictionaryWidth=", -kMaxScreenExtent, kMaxScreenExtent);
    if (!f_.ReadyFlag) {
      // The start-up's first pass, before the catalogue: the panel is made at the full load.
      f_.DictionaryWidth = wanted;
      return;
    }
    if ((wanted > 0) != host_.QuickStudyOpen()) {
      // The toggle shows a panel of a width it finds hidden and hides one it finds shown: it
      // finds the desktop's width in the state it changes.
      f_.DictionaryWidth = wanted > 0 ? -wanted : std::max<TInt>(-wanted, 1);
      host_.ToggleQuickStudy();
    }
    if (wanted <= 0 || f_.DictionaryWidth <= 0) f_.DictionaryWidth = wanted;
  };
  flagSwitch("ShowTabs=F", f_.ShowTabs, false);
  flagSwitch("CopyIncludeVerseNumbers=Y", f_.CopyIncludeVerseNumbers, true);
  flagSwitch("CopyRTFMode=N", f_.CopyRTFMode, false);
  switches_["NewWindowFlg=T"] = [this] {
    if (MdiForm)
      MdiForm->SetNewWindowFlg(true);
    else
      f_.NewWindowFlg = true;
  };
  flagSwitch("OpenAssociatedResources=T", f_.OpenAssociatedResources, true);
  intKey("IconSize=", f_.IconSize, kMinIconSize, kMaxIconSize);
  switches_["IconToolBar=T"] = [this] {
    f_.IconToolBar = 1;
    host_.FormResize();
  };
  flagSwitch("SearchForWords=T", f_.SearchForWords, true);
  k["SearchModules="] = [this](std::string& l) {
    f_.SearchModules = StrToStrings(GetModifier(l));
    l.clear();
  };
  flagSwitch("ShowAlternateVersions=F", f_.ShowAlternateVersions, false);
  k["UL="] = [this](std::string& l) {
    const TInt v = Bounded(l, "UL=", 0, kMaxVerseNumber);
    if (gUserVerseList.empty()) gUserVerseList = {0};
    if (OverLimit("UL=", gUserVerseList.size() - 1, kMaxVerseNumber + 1)) return;
    gUserVerseList.push_back(v);
    gUserVerseList[0] = static_cast<TInt>(gUserVerseList.size()) - 1;
  };
  // Tool bar.
  k["FunctionKey="] = [this](std::string& l) {
    if (OverLimit("FunctionKey=", static_cast<std::size_t>(buttonIndex_ + 1), kMaxButtons)) {
      // The buttons past the limit are read and dropped, their other four lines with them.
      buttonIndex_ = kMaxButtons;
      l.clear();
      return;
    }
    ++buttonIndex_;
    const std::string original = l;
    const int kind = FunctionKeyNumber(l);
    if (kind == miUnknown) result_.ObsoleteButtons.push_back(original);
    if (!MdiForm) return;
    FormButtonAdd(buttonIndex_);
    if (buttonIndex_ >= static_cast<int>(f_.Buttons.size())) return;
    TButtons& b = f_.Buttons[static_cast<std::size_t>(buttonIndex_)];
    b.NotDefined = 0;
    b.Action = static_cast<std::uint8_t>(kind);
  };
  auto button = [this]() -> TButtons* {
    if (!MdiForm || buttonIndex_ < 0 || buttonIndex_ >= static_cast<int>(f_.Buttons.size())) return nullptr;
    return &f_.Buttons[static_cast<std::size_t>(buttonIndex_)];
  };
  k["FunctionShortCut="] = [this, button](std::string& l) {
    const std::string v = GetModifier(l);
    l.clear();
    if (TButtons* b = button()) {
      b->ShortCut = TextToShortCut(v);
      FormButtonShortCutAdd(buttonIndex_);
    }
  };
  k["FunctionHypertext="] = [button](std::string& l) {
    const std::string v = GetModifier(l);
    l.clear();
    if (TButtons* b = button()) {
      b->Hypertext = v;
      // A command a desktop file brought runs only after the link check's question.
      b->Origin = TLinkOrigin::DesktopFile;
      if (!v.empty()) b->Action = miHypertext;
    }
  };
  k["FunctionHint="] = [button](std::string& l) {
    const std::string v = GetModifier(l);
    l.clear();
    if (TButtons* b = button()) b->Hint = v;
  };
  k["FunctionIcon="] = [this, button](std::string& l) {
    std::string v = GetModifier(l);
    l.clear();
    if (TButtons* b = button()) {
      if (v.empty()) v = "F" + Num(buttonIndex_ + 1);
      if (b->IconName != v) {
        b->IconName = v;
        b->IconFile.clear();
      }
    }
  };
  // Preferences and modules.
  k["DefaultVersion="] = [](std::string& l) {
    const TNotePtr p = DefaultStrToNotePtr(ntVSN, l);
    if (p == -1 || !gBibleCtl) return;
    gMainVersion = p;
    if (!ModuleExists(ntVSN, p)) gMainVersion = FirstStandardVersion();
    gBibleCtl->SetModuleDefault(ntVSN, gMainVersion);
  };
  k["DefaultAltVersion="] = [](std::string& l) {
    const TNotePtr p = DefaultStrToNotePtr(ntVSN, l);
    if (ModuleExists(ntVSN, p)) gAltVersions.push_back(p);
  };
  k["DefaultDictionary="] = [](std::string& l) {
    const TNotePtr p = DefaultStrToNotePtr(ntTPC, l);
    if (gBibleCtl) gBibleCtl->DefaultDictionary = p;
  };
  k["DefaultLibrary="] = [](std::string& l) {
    const TNotePtr p = DefaultStrToNotePtr(ntTPC, l);
    if (gBibleCtl) gBibleCtl->DefaultLibrary = p;
  };
  switches_["DefaultStrongs=T"] = [] { gDisplayOptions |= kDisplayStrongs; };
  switches_["DefaultFootNotes=T"] = [] { gDisplayOptions |= kDisplayFootnotes; };
  switches_["DefaultVariants=T"] = [] { gDisplayOptions |= kDisplayVariants; };
  switches_["DefaultParagraphMode=T"] = [] { Tick(miOptionsParagraphMode, true); };
  flagSwitch("AdvancedShowPassageStyle=T", f_.AdvancedShowPassageStyle, true);
  switches_["FloatingWindowLookup=F"] = [this] {
    Tick(miOptionsFloatingWindowLookup, false);
    f_.FloatingWindowLookup = false;
  };
  auto toolPath = [&](const char* key, std::string& field) {
    k[key] = [this, &field](std::string& l) {
      if (!merge_) field = GetModifier(l);
      l.clear();
    };
  };
  toolPath("SourcePath=", f_.SourcePath);
  toolPath("DestinationPath=", f_.DestinationPath);
  toolPath("WorkingPath=", f_.WorkingPath);
  toolPath("ControlPath=", f_.ControlPath);
  toolPath("ControlParm=", f_.ControlParm);
  switches_["TranslateNotes=F"] = [] {
    if (!gOpt.StandardFontChosen) gOpt.TranslateNotes = 0;
  };
  switches_["FrenchVerseStyle=T"] = [this] { f_.VerseStyle = 1; };
  switches_["GermanVerseStyle=T"] = [this] { f_.VerseStyle = 2; };
  switches_["StandardMenuCaptions=XrefLong"] = [this] { f_.StandardMenuCaptions = 3; };
  switches_["StandardMenuCaptions=Y"] = [this] { f_.StandardMenuCaptions = 2; };
  switches_["ShortBookNames=Y"] = [this] { f_.ShortBookNames = 1; };
  k["BackupCompression="] = [this](std::string& l) {
    const std::string v = GetModifier(l);
    l.clear();
    if (v == "On") f_.BackupCompression = 0;
    if (v == "Off") f_.BackupCompression = 1;
    if (v == "Internet") f_.BackupCompression = 2;
  };
  k["DefaultRange="] = [this](std::string& l) {
    const std::string v = GetModifier(l);
    l.clear();
    if (!f_.ReadyFlag) return;
    f_.DefaultRange = v;
    // The range needs the main version open; a version that cannot be opened now is no
    // fault of the file.
    try {
      SetRng(gMainVersion, v);
    } catch (const std::exception& e) {
      StartupLog(std::string("ENV: DefaultRange not applied: ") + e.what());
    }
  };
  k["TextColour="] = [](std::string& l) { EnvGetColours(l, gOpt.TextColour); };
  k["BackgroundColour="] = [this](std::string& l) {
    EnvGetColours(l, gOpt.BackgroundColour);
    host_.PaintBackground();
  };
  k["HighlightColour="] = [this](std::string& l) {
    EnvGetColours(l, gOpt.HighlightColour);
    // The early pass during start-up reads no further.
    if (!f_.ReadyFlag) stop_ = true;
  };
  strKey("Printer=", gOpt.Printer);
  intKey("PrinterPageSize=", gOpt.PrinterPageSize, 1, kMaxPrinterValue);
  intKey("PrinterLineSize=", gOpt.PrinterLineSize, 1, kMaxPrinterValue);
  intKey("PrinterTopMargin=", gOpt.PrinterTopMargin, 0, kMaxPrinterValue);
  intKey("PrinterLeftMargin=", gOpt.PrinterLeftMargin, 0, kMaxPrinterValue);
  intKey("PrinterLineSpacing=", gOpt.PrinterLineSpacing, 0, kMaxPrinterValue);
  intKey("PrinterIndex=", gOpt.PrinterIndex, -1, kMaxPrinterIndex);
  strKey("PrinterOutputFile=", f_.PrinterOutputFile);
  switches_["PrintInColour=T"] = [] { gOpt.PrintInColour = 1; };
  switches_["ProjectorMode=T"] = [] { Tick(miViewApplyProjectorOptions, true); };
  k["PrinterModules="] = [this](std::string& l) {
    f_.PrinterModules.push_back(GetModifier(l));
    l.clear();
  };
  auto fixedByLanguage = [] { return gOpt.StandardFontChosen != 0; };
  k["StandardFontName="] = [fixedByLanguage](std::string& l) {
    if (!fixedByLanguage()) gOpt.StandardFontName = GetModifier(l);
    l.clear();
  };
  k["StandardFixedFont="] = [fixedByLanguage](std::string& l) {
    std::string v = GetModifier(l);
    l.clear();
    if (v.find('=') != std::string::npos) v = "Courier New";
    if (!fixedByLanguage()) gOpt.StandardFixedFont = v;
  };
  k["StandardFontSize="] = [this, fixedByLanguage](std::string& l) {
    const TInt v = Bounded(l, "StandardFontSize=", kMinFontSize, kMaxFontSize);
    if (!fixedByLanguage()) gOpt.StandardFontSize = v;
  };
  k["StandardFontCharSet="] = [fixedByLanguage](std::string& l) {
    const TFontCharSet v = EnvCharSet(l);
    if (!fixedByLanguage()) gOpt.StandardFontCharSet = v;
  };
  auto styleSwitches = [&](const std::string& prefix, std::uint8_t& style) {
    switches_[prefix + "Bold=T"] = [&style] { style |= kFontBold; };
    switches_[prefix + "Italic=T"] = [&style] { style |= kFontItalic; };
    switches_[prefix + "Underline=T"] = [&style] { style |= kFontUnderline; };
    switches_[prefix + "StrikeOut=T"] = [&style] { style |= kFontStrikeOut; };
  };
  auto charSetKey = [&](const char* key, TFontCharSet& field) {
    k[key] = [&field](std::string& l) { field = EnvCharSet(l); };
  };
  styleSwitches("StandardFont", gOpt.StandardFontStyle);
  k["FontName="] = [](std::string& l) {
    gOpt.FontName = GetModifier(l);
    gFontNames[0] = gOpt.FontName;
    l.clear();
  };
  intKey("FontSize=", gOpt.FontSize, kMinFontSize, kMaxFontSize);
  intKey("FixedFontSize=", gOpt.FixedFontSize, kMinFontSize, kMaxFontSize);
  styleSwitches("Font", gOpt.FontStyle);
  charSetKey("FontCharSet=", gOpt.FontCharSet);
  strKey("FixedFontName=", gOpt.FixedFontName);
  charSetKey("FixedFontCharSet=", gOpt.FixedFontCharSet);
  k["PrinterOutput="] = [this](std::string& l) {
    const std::string v = GetModifier(l);
    l.clear();
    f_.PrinterOutput = v == "Clipboard" ? 1 : v == "File" ? 2 : 0;
  };
  strKey("PrinterFontName=", gOpt.PrinterFontName);
  intKey("PrinterFontSize=", gOpt.PrinterFontSize, kMinFontSize, kMaxFontSize);
  intKey("PrinterFixedFontSize=", gOpt.PrinterFixedFontSize, kMinFontSize, kMaxFontSize);
  styleSwitches("PrinterFont", gOpt.PrinterFontStyle);
  charSetKey("PrinterFontCharSet=", gOpt.PrinterFontCharSet);
  strKey("PrinterFixedFontName=", gOpt.PrinterFixedFontName);
  charSetKey("PrinterFixedFontCharSet=", gOpt.PrinterFixedFontCharSet);
  strKey("EditorFontName=", gOpt.EditorFontName);
  intKey("EditorFontSize=", gOpt.EditorFontSize, kMinFontSize, kMaxFontSize);
  intKey("EditorTabSize=", gOpt.EditorTabSize, 1, kMaxTabSize);
  intKey("EditorMaximumMemoLines=", gOpt.EditorMaximumMemoLines, 1, kMaxMemoLines);
  styleSwitches("EditorFont", gOpt.EditorFontStyle);
  switches_["EditorWrapEditorText=F"] = [this] { editorWrapOff_ = true; };
  switches_["EditorEnglishGrammarCheck=T"] = [] { gEditorEnglishGrammarCheck = true; };
  charSetKey("EditorFontCharSet=", gOpt.EditorFontCharSet);
  k["EditorRightMargin="] = [this](std::string& l) {
    TInt v = 75;
    if (!TryParseInt(GetModifier(l), v)) v = 75;
    f_.EditorRightMargin = Clamped("EditorRightMargin=", v, 1, kMaxRightMargin);
    l.clear();
  };
  flagSwitch("EditorShowRightMargin=Y", f_.EditorShowRightMargin, true);
  strKey("AstroCalendarSettings=", f_.AstroCalendarSettings);
  strKey("PersonalNotesFontName=", gOpt.PersonalNotesFontName);
  charSetKey("PersonalNotesFontCharSet=", gOpt.PersonalNotesFontCharSet);
  k["DefaultNotes="] = [this](std::string& l) {
    if (defaultNotesCounter_ >= kDefaultNotesTypes)
      Signal("Desktop:DefaultNotes - Note Type Out Of Range " + Num(defaultNotesCounter_));
    const TNoteType t = static_cast<TNoteType>(defaultNotesCounter_++);
    const TNotePtr p = StrToNotePtr(t, l);
    if (p == -1 || !gBibleCtl) return;
    gBibleCtl->SetModuleDefault(t, p);
    if (!ModuleExists(ntNTS, gBibleCtl->GetModuleDefault(ntNTS))) gBibleCtl->SetModuleDefault(ntNTS, 0);
  };
  auto selection = [&](const char* key, TNoteType t, bool tabs, bool lexicon) {
    k[key] = [this, t, tabs, lexicon](std::string& l) {
      const std::string v = GetModifier(l);
      const TNotePtr p = StrToNotePtr(t, l);
      if (lexicon) lexSelectionsGiven_ = true;
      if (tabs && !tabsGiven_ && p != -1 && !(t == ntNTS && IsInstallationModule(v))) AddWindowTabModule(v, false);
    };
  };
  selection("Versions=", ntVSN, true, false);
  selection("Notes=", ntNTS, true, false);
  selection("GreekLexicon=", ntGRK, false, true);
  selection("HebrewLexicon=", ntHEB, false, true);
  selection("Topics=", ntTPC, false, true);
  selection("Images=", ntIMG, false, true);
  k["BookMark="] = [this](std::string& l) {
    f_.BookMarks.push_back(GetModifier(l));
    l.clear();
  };

  // Child block.
  k["FormId="] = [this](std::string& l) { w_.FormId = StrToFormId(l); };
  strKey("NoteLang=", w_.NoteLang);
  k["NoteType="] = [this](std::string& l) { w_.NoteType = StrToNoteTypeInternal(l); };
  k["NotePtr="] = [this](std::string& l) {
    notePtrName_ = GetModifier(l);
    w_.NotePtr = StrToNotePtr(w_.NoteType, l);
  };
  intKey("NoteNmbr=", w_.NoteNmbr, -1, kMaxEntry);
  intKey("NoteLine=", w_.NoteLine, 0, kMaxEntry);
  intKey("NoteChar=", w_.NoteChar, 0, kMaxEntry);
  k["NoteStack="] = [this](std::string& l) { noteStack_ = Bounded(l, "NoteStack=", -1, kMaxTopicStack - 1); };
  k["VersionId="] = [this](std::string& l) {
    versionName_ = GetModifier(l);
    w_.VersionId = StrToNotePtr(ntVSN, l);
  };
  k["AltVersionId="] = [this](std::string& l) {
    const TNotePtr p = StrToNotePtr(ntVSN, l);
    if (p != -1 && !OverLimit("AltVersionId=", w_.AltVersions.size(), kMaxAltVersions)) w_.AltVersions.push_back(p);
  };
  k["NoteTypeImage="] = [this](std::string& l) { w_.NoteTypeImage = StrToNoteTypeInternal(l); };
  k["NotePtrImage="] = [this](std::string& l) { w_.NotePtrImage = StrToNotePtr(w_.NoteTypeImage, l); };
  flagSwitch("ShowHint=F", w_.ShowHint, false);
  switches_["StrongsFlg=T"] = [this] { w_.DisplayFlags |= kDisplayStrongs; };
  switches_["VariantsFlg=T"] = [this] { w_.DisplayFlags |= kDisplayVariants; };
  switches_["FootNotesFlg=T"] = [this] { w_.DisplayFlags |= kDisplayFootnotes; };
  flagSwitch("ChildWordWrap=F", w_.ChildWordWrap, false);
  switches_["DebugFlg=T"] = [] {};
  flagSwitch("SyncScroll=F", w_.SyncScroll, false);
  intKey("VertPosn=", w_.VertPosn, 0, kMaxEntry);
  flagSwitch("WindowState=Minimized", w_.Minimized, true);
  flagSwitch("WindowState=Maximized", w_.Maximized, true);
  flagSwitch("WindowMaximized=Y", w_.WindowMaximized, true);
  intKey("Top=", w_.Rect.Top, -kExtent, kExtent);
  intKey("Left=", w_.Rect.Left, -kExtent, kExtent);
  k["Height="] = [this, pct](std::string& l) {
    w_.Rect.Height = pct(Bounded(l, "Height=", 0, kMaxScreenExtent), gLoadState.HeightPercent);
  };
  k["Width="] = [this, pct](std::string& l) {
    w_.Rect.Width = pct(Bounded(l, "Width=", 0, kMaxScreenExtent), gLoadState.WidthPercent);
  };
  intKey("NormalTop=", w_.Normal.Top, -kExtent, kExtent);
  intKey("NormalLeft=", w_.Normal.Left, -kExtent, kExtent);
  intKey("NormalHeight=", w_.Normal.Height, 0, kExtent);
  intKey("NormalWidth=", w_.Normal.Width, 0, kExtent);
  flagSwitch("ParagraphMode=T", w_.ParagraphMode, true);
  flagSwitch("TSKXrefs=Y", w_.TSKXrefs, true);
  k["SearchPtr="] = [this](std::string& l) {
    w_.SearchPtr = Bounded(l, "SearchPtr=", 0, static_cast<TInt>(kMaxVerseListLength));
    w_.HasVerseList = true;
  };
  k["SearchText="] = [this](std::string& l) {
    w_.SearchText = f_.SearchText = GetModifier(l);
    w_.HasVerseList = true;
    l.clear();
  };
  k["XrefVerseNo="] = [this](std::string& l) {
    w_.XrefVerseNo = Bounded(l, "XrefVerseNo=", 0, kMaxVerseNumber);
    w_.HasVerseList = true;
  };
  k["VL="] = [this](std::string& l) {
    // A search window's second run holds negative marks beside its verses.
    const TInt v = Bounded(l, "VL=", -kMaxEntry, kMaxEntry);
    w_.HasVerseList = true;
    if (!OverLimit("VL=", vl_.size(), kMaxVerseListLength)) vl_.push_back(v);
  };
  // Topic stack.
  k["TopicLang="] = [this](std::string& l) {
    const std::string v = GetModifier(l);
    l.clear();
    // The stack holds at most NoteStack + 1 entries; later ones are read and dropped.
    topicDiscard_ = static_cast<TInt>(topics_.size()) >= noteStack_ + 1;
    if (topicDiscard_) {
      scratch_ = {};
      scratch_.NoteLang = v;
      return;
    }
    topics_.emplace_back();
    topics_.back().NoteLang = v;
  };
  auto topicKey = [&](const char* key, std::function<void(TDesktopTopic&, std::string&)> apply) {
    k[key] = [this, apply](std::string& l) {
      if (topicDiscard_) {
        apply(scratch_, l);
        return;
      }
      // A topic key outside an entry stays unconsumed: an invalid key word.
      if (topics_.empty()) return;
      apply(topics_.back(), l);
    };
  };
  topicKey("TopicType=", [](TDesktopTopic& t, std::string& l) { t.NoteType = StrToNoteTypeInternal(l); });
  topicKey("TopicPtr=", [](TDesktopTopic& t, std::string& l) { t.NotePtr = StrToNotePtr(t.NoteType, l); });
  topicKey("TopicNmbr=", [this](TDesktopTopic& t, std::string& l) { t.NoteNmbr = Bounded(l, "TopicNmbr=", -1, kMaxEntry); });
  topicKey("TopicLine=", [this](TDesktopTopic& t, std::string& l) { t.NoteLine = Bounded(l, "TopicLine=", 0, kMaxEntry); });
  topicKey("TopicCaption=", [](TDesktopTopic& t, std::string& l) {
    t.Caption = GetModifier(l);
    l.clear();
  });
  topicKey("TopicFormId=", [](TDesktopTopic& t, std::string& l) { t.FormId = StrToFormId(l); });
  topicKey("SrchVerseList=", [](TDesktopTopic& t, std::string& l) {
    StrToVerseList(GetModifier(l), t.VerseList);
    l.clear();
  });
  topicKey("SrchSearchText=", [](TDesktopTopic& t, std::string& l) {
    t.SearchText = GetModifier(l);
    l.clear();
  });
  constexpr TInt kListEnd = static_cast<TInt>(kMaxVerseListLength);
  topicKey("SrchIndexLow=", [this](TDesktopTopic& t, std::string& l) { t.IndexLow = Bounded(l, "SrchIndexLow=", 0, kListEnd); });
  topicKey("SrchIndexHigh=", [this](TDesktopTopic& t, std::string& l) { t.IndexHigh = Bounded(l, "SrchIndexHigh=", 0, kListEnd); });
  topicKey("SrchIndexPtr=", [this](TDesktopTopic& t, std::string& l) { t.IndexPtr = Bounded(l, "SrchIndexPtr=", 0, kListEnd); });
  topicKey("AltVersions=", [](TDesktopTopic& t, std::string& l) {
    const std::string v = GetModifier(l);
    l.clear();
    t.AltVersions.clear();
    // A few tokens per version at most are looked at: the line's length costs nothing more.
    for (int n = 1; n <= static_cast<int>(4 * kMaxAltVersions) && t.AltVersions.size() < kMaxAltVersions; ++n) {
      const std::string abr = DllMisc::Token(v, n);
      if (abr.empty()) break;
      if (gBibleCtl && gBibleCtl->FindModule(abr)) t.AltVersions.push_back(gBibleCtl->GetModuleNotePtr());
      if (gBibleCtl) gBibleCtl->EndAccess();
    }
  });
}

void Reader::AfterLastLine() {
  // 1.
  if (MdiForm)
    for (int i = static_cast<int>(f_.Buttons.size()) - 1; i >= kFunctionKeyButtons; --i) {
      if (!f_.Buttons[static_cast<std::size_t>(i)].NotDefined) break;
      FormButtonDelete(i);
    }
  // 2.
  std::sort(gWindowTabModules.begin(), gWindowTabModules.end());
  f_.EditorWrapEditorText = !editorWrapOff_;
  // 3.
  if (gVerseList.empty() || gVerseList[0] < 1) gVerseList = gUserVerseList;
  // 4.
  if (!lexSelectionsGiven_ && gBibleCtl) {
    TInt handle = -1;
    while (gBibleCtl->GetNextModuleHandle(handle)) {
      gBibleCtl->SetModuleHandle(handle);
      const TNoteType t = gBibleCtl->GetModuleNoteType();
      if (t == ntGRK || t == ntHEB || t == ntTPC || t == ntIMG) gBibleCtl->SetModuleSelected(true);
    }
    gBibleCtl->EndAccess();
  }
  // 5.
  OldColourTest();
  // 6.
  if (gLoadState.ToolBarReshown) {
    host_.SetButtons();
    host_.FormResize();
    host_.TileWindow();
  }
  // 7.
  host_.SetFormDefaults();
  Tick(miWindowSynchroniseScrolling, mdiSync_);
  if (MdiForm) SetPowerUserOptions();
  // 8.
  if (f_.EditorWidth == 0 || f_.EditorHeight == 0) {
    const Tiling::TRect area = Tiling::GetWindowChildSize(host_.TileMain());
    f_.EditorWidth = area.width;
    f_.EditorHeight = area.height;
  }
  // 9.
  host_.DebugFlagToggle();
  // 10.
  if (f_.WindowMode == 7) host_.CustomCascadeSetWindowPosition();
}

TEnvLoadResult Reader::Run(const TStringList& lines) {
  BuildTables();
  Defaults();
  std::string lastKey;
  for (std::size_t i = 0; i < lines.size() && !stop_;) {
    std::string line = lines[i];
    if (!line.empty() && line.back() == '\r') line.pop_back();
    ++i;
    if (line.empty()) continue;
    if (line == "[MdiChild Form]") {
      ResetBlockOnForm();
      continue;
    }
    if (line == "[MdiChild End]") {
      MakeWindow();
      continue;
    }
    if (line == "[KeyBoard Stack]") {
      i = KeyLoad(lines, i);
      continue;
    }
    if (line[0] == '[') continue;
    const std::string original = line;
    if (line.find('=') != std::string::npos) {
      lastKey = GetKeyWord(line);
      if (auto it = keys_.find(lastKey); it != keys_.end()) it->second(line);
    }
    if (!line.empty()) {
      if (auto it = switches_.find(line); it != switches_.end()) {
        it->second();
        line.clear();
      }
    }
    if (!line.empty()) ShowInvalidKeyWord(lastKey, original);
  }
  result_.Completed = !stop_;
  if (!stop_) AfterLastLine();
  return result_;
}

}  // namespace

TEnvLoadResult EnvLoad(const TStringList& lines, bool merge, const std::string& fileTitle) {
  Reader reader(merge, fileTitle);
  return reader.Run(lines);
}

const TDesktopLoadState& LastDesktopLoadState() { return gLoadState; }
