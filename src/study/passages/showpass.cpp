#include "study/passages/showpass.h"

#include <algorithm>
#include <cctype>

#include "engine/catalogue/biblectl.h"
#include "engine/data/mds.h"
#include "engine/links/modresources.h"
#include "engine/notes/notetext.h"
#include "engine/search/callsearch.h"
#include "engine/text/associatedversion.h"
#include "engine/text/callayer.h"
#include "engine/text/passagelist.h"
#include "engine/versions/dbcontrol.h"
#include "foundation/common.h"
#include "foundation/config/configur.h"
#include "foundation/messages/errors.h"
#include "foundation/messages/msgs.h"
#include "foundation/vrntypes.h"
#include "study/links/shellhooks.h"
#include "foundation/text/vb.h"

namespace ShowPass {

namespace {

// The catalogue's fields of a module; false when it is not there.
bool ModuleFacts(TNoteType noteType, TNotePtr notePtr, std::string* abr, std::uint8_t* code,
                 std::uint8_t* dbCode) {
  if (gBibleCtl == nullptr || notePtr < 0 || !gBibleCtl->FindModuleType(noteType, notePtr)) {
    if (gBibleCtl) gBibleCtl->EndAccess();
    return false;
  }
  if (abr) *abr = gBibleCtl->GetModuleAbr();
  if (code) *code = gBibleCtl->GetModuleCode() & 0x7F;
  if (dbCode) *dbCode = gBibleCtl->GetModuleDBCode();
  gBibleCtl->EndAccess();
  return true;
}

std::uint8_t ModuleCode(TNoteType noteType, TNotePtr notePtr) {
  std::uint8_t code = 0;
  ModuleFacts(noteType, notePtr, nullptr, &code, nullptr);
  return code;
}

std::string ModuleAbr(TNoteType noteType, TNotePtr notePtr) {
  std::string abr;
  ModuleFacts(noteType, notePtr, &abr, nullptr, nullptr);
  return abr;
}

// Selects a version's data set; its header, or nullptr when it cannot be opened.
const TDBControl* Header(TNotePtr version) {
  try {
    if (!SetMdsPtr(5, version, gDisplayOptions, 0) || gCurrentMds == nullptr) return nullptr;
  } catch (const VrnError&) {
    return nullptr;
  }
  return gCurrentMds->DBControl.get();
}

// GetRange, with a version that cannot be opened counted as a failed parse.
int Range(TNotePtr notes, const std::string& text, TInt& last, TInt& first) {
  try {
    return GetRange(4, notes, text, last, first);
  } catch (const VrnError&) {
    return -1;
  }
}

void Message(int id, const std::string& insert) {
  std::string shown;
  ErrMsgRtn(id, insert, shown);
}

// Grows or shrinks a list of "1".."n" and keeps its selection and top row within it.
void NumberList(TListState& list, int n) {
  n = std::max(n, 0);
  while (static_cast<int>(list.items.size()) < n) list.items.push_back(std::to_string(list.items.size() + 1));
  while (static_cast<int>(list.items.size()) > n) list.items.pop_back();
  if (list.selected < 0) list.selected = 0;
  list.selected = std::min(list.selected, n - 1);
  list.top = std::clamp(list.top, 0, std::max(n - 1, 0));
  if (list.top > list.selected && list.selected >= 0) list.top = list.selected;
}

bool Qualifies(const TReuseCandidate& c, int kind, TNoteType noteType, std::uint8_t targetCode) {
  return !c.minimised && c.kind == kind && c.noteType == noteType && (kind != 2 || c.moduleCode == targetCode);
}

bool CallerIsChild(const void* caller) {
  if (caller == nullptr) return false;
  StudyShell::TShell& s = StudyShell::shell();
  int cursor = 0;
  TMdiChild* child = nullptr;
  while (s.GetChild(cursor, child))
    if (static_cast<const void*>(child) == caller) return true;
  return false;
}

}  // namespace

int ReuseChoice(bool newWindowTicked, int kind, TNoteType noteType, std::uint8_t targetCode,
                const TReuseCandidate* active, const std::vector<TReuseCandidate>& inCreationOrder) {
  if (newWindowTicked) return -1;
  if (active && Qualifies(*active, kind, noteType, targetCode)) return 0;
  for (std::size_t i = 0; i < inCreationOrder.size(); ++i)
    if (Qualifies(inCreationOrder[i], kind, noteType, targetCode)) return static_cast<int>(i) + 1;
  return -1;
}

void TModel::FormInit(const void* callerObject, int formMode, const TStringList* lines) {
  StudyShell::TShell& shell = StudyShell::shell();
  caller = callerObject;
  mode = formMode;
  noteLines = lines;
  stepState = 0;
  loadedCode = kUndefinedModuleCode;
  startVerse = 0;
  takenText.clear();
  books = chapters = verses = TListState{};
  silent_ = true;

  chosenVersion = gBibleCtl ? gBibleCtl->GetModuleDefault(5) : 0;
  chosenNote = gBibleCtl ? gBibleCtl->GetModuleDefault(4) : 0;
  if (chosenVersion < 0) chosenVersion = gMainVersion;
  if (chosenNote < 0) chosenNote = 0;

  TMdiChild* child = shell.GetActiveChild();
  const StudyShell::TChildFacts facts = shell.Facts(child);
  if (child && facts.present) {
    TNoteType textType = 12;
    TNotePtr textPtr = -1;
    if (FindTextModuleForBinaryModule(facts.noteType, facts.notePtr, textType, textPtr) && textType == 4)
      chosenNote = textPtr;
    if (facts.noteType == 4) chosenNote = facts.notePtr;
    if (facts.boxEnabled) takenText = VBTrim(shell.TakeSelText(child));
    if (facts.noteType == 4 || facts.noteType == 5) {
      if (facts.currentVerse == 0) {
        // A note module's entry 0 is its introduction, which names no verse: the dialog starts
        // without one. A passage is always at a verse.
        const std::string abr = ModuleAbr(facts.noteType, facts.notePtr);
        if (facts.noteType == 5)
          SignalContinue(abr.empty() ? std::string("Invalid Zero NoteNumber for Unknown Child Module")
                                     : "Invalid Zero NoteNumber for " + abr);
      } else {
        startVerse = facts.currentVerse;
      }
    }
  }

  switch (mode) {
    case kEditNote: helpTopic = 38; break;
    case kSaveAsNote: helpTopic = 39; break;
    case kViewNote: helpTopic = 140; break;
    default: mode = kViewPassage; helpTopic = 141; break;
  }
  windowVisible = mode != kEditNote;
  associatedVisible = false;
  if (mode == kViewPassage)
    SelectModuleInit(5, chosenVersion);
  else
    SelectModuleInit(4, chosenNote);

  std::string line;
  GetMessage(25, line);
  GetMessage(0, styleName1);
  GetMessage(0, styleName2);
  ClearExcessMessageLines();
  GetMessage(mode, modeTitle);
  GetMessage(0, promptCaption);
  GetMessage(0, windowCaption);
  GetMessage(0, bookCaption);
  GetMessage(0, chapterCaption);
  GetMessage(0, verseCaption);
  GetMessage(0, moduleCaption);
  if (mode == kViewNote || mode == kViewPassage) {
    GetMessage(0, readMeCaption);
    GetMessage(0, associatedCaption);
    associatedTicked = shell.OpenAssociatedResources();
    readMeVisible = true;
  } else {
    readMeVisible = readMeEnabled = false;
    associatedTicked = false;
  }
  CheckExcessMessageLines();

  if (shell.WindowMode() == 5) {
    windowTicked = windowEnabled = false;
  } else {
    windowTicked = shell.NewWindowFlg();
    windowEnabled = windowVisible;
  }
  if (mode == kSaveAsNote) {
    windowTicked = false;
    windowEnabled = windowVisible = true;
  }

  history.clear();
  shell.KeyInit();
  for (std::string e = shell.KeyPop(StudyShell::kPassageHistory); !e.empty();
       e = shell.KeyPop(StudyShell::kPassageHistory))
    history.push_back(e);
  shell.KeyInit();

  Header(chosenVersion);
  LoadBooks();

  if (!takenText.empty()) {
    referenceText = takenText;
  } else if (startVerse > 0) {
    if (facts.noteType == 5 && ModuleCode(5, facts.notePtr) != 0) {
      chosenVersion = bookVersion = facts.notePtr;
      if (mode == kViewPassage) SelectModuleInit(5, chosenVersion);
      LoadBooks();
    }
    SelectVerse(startVerse);
    books.top = books.selected;
    chapters.top = chapters.selected;
    verses.top = verses.selected;
    silent_ = false;
    ShowReference();
    silent_ = true;
  }

  // Without a module OK stays: it says which kind is missing (a passage always has the
  // main version).
  if (!modules.empty())
    ModuleListClick(moduleSelected);
  else
    okEnabled = mode != kViewPassage;
  silent_ = false;
  ChangeState();
}

void TModel::SelectModuleInit(TNoteType noteType, TNotePtr notePtr) {
  modules.clear();
  moduleSelected = -1;
  const bool noteModes = mode == kEditNote || mode == kSaveAsNote;
  const bool fromChild = noteModes && CallerIsChild(caller);
  for (TNotePtr i = 0; i < 65536; ++i) {
    std::string abr;
    std::uint8_t dbCode = 0;
    if (!ModuleFacts(noteType, i, &abr, nullptr, &dbCode)) break;
    if (!SelectItem(noteType, i) || IsInstallationModule(abr)) continue;
    if (noteModes && dbCode != 0 && !fromChild) continue;
    modules.push_back({gBibleCtl->Title(noteType, i), i});
  }
  std::stable_sort(modules.begin(), modules.end(), [](const TModuleItem& a, const TModuleItem& b) {
    const std::size_t n = std::min(a.title.size(), b.title.size());
    for (std::size_t k = 0; k < n; ++k) {
      const int x = std::tolower(static_cast<unsigned char>(a.title[k]));
      const int y = std::tolower(static_cast<unsigned char>(b.title[k]));
      if (x != y) return x < y;
    }
    return a.title.size() < b.title.size();
  });
  for (std::size_t k = 0; k < modules.size(); ++k)
    if (modules[k].notePtr == notePtr) moduleSelected = static_cast<int>(k);
  if (mode != kViewPassage && !modules.empty() && moduleSelected < 0) {
    moduleSelected = 0;
    chosenNote = 0;
  }
  SelectModule();
}

void TModel::SelectModule() {
  if (moduleSelected < 0 || moduleSelected >= static_cast<int>(modules.size())) return;
  const TNotePtr np = modules[static_cast<std::size_t>(moduleSelected)].notePtr;
  TNotePtr version = np;
  if (mode == kViewPassage) {
    chosenVersion = np;
  } else {
    chosenNote = np;
    bool substituted = false;
    version = GetAssociatedBibleVersion(4, np, substituted);
  }
  const TDBControl* header = Header(version);
  if (header == nullptr) return;
  const std::uint8_t code = header->VersionStd.ModuleCode;
  if (code != loadedCode) {
    loadedCode = code;
    chosenVersion = version;
    const bool was = silent_;
    silent_ = true;
    LoadBooks();
    silent_ = was;
  }
}

void TModel::ModuleListClick(int row) {
  if (row < 0 || row >= static_cast<int>(modules.size())) return;
  moduleSelected = row;
  const bool was = silent_;
  silent_ = true;
  SelectModule();
  silent_ = was;
  readMeEnabled = readMeVisible;
}

int TModel::BookCount() const {
  const TDBControl* header = Header(bookVersion);
  return header ? header->VersionStd.NumberOfBooks : 0;
}

void TModel::LoadBooks() {
  int sel = books.selected, top = books.top;
  bookVersion = ModuleCode(5, chosenVersion) != 0 ? chosenVersion : gMainVersion;
  const TDBControl* header = Header(bookVersion);
  // A version that cannot be opened lists nothing (its selection reports why).
  const int n = header ? header->VersionStd.NumberOfBooks : 0;
  if (books.items.empty()) sel = top = 39;
  if (n <= sel) sel = 0;
  if (n <= top) top = 0;
  if (header) bookCodePage = static_cast<std::uint8_t>(CodePage(5, bookVersion));
  header = Header(bookVersion);
  // Greek, Hebrew or Arabic names need their own font; code pages 4 and 5 show in slot 0's.
  TEngineFont font;
  SetDefaultFont(bookCodePage == 4 || bookCodePage == 5 ? 0 : bookCodePage, font);
  bookFontName = font.Name;
  books.items.clear();
  for (int b = 0; header && b < n; ++b) {
    std::string name = header->GetBooks(b);
    if (bookCodePage != 4 && bookCodePage != 5) {
      std::string mapped;
      WinMapStr(5, bookVersion, name, mapped, 0);
      name = mapped;
    }
    books.items.push_back(name);
  }
  books.selected = n > 0 ? std::clamp(sel, 0, n - 1) : -1;
  books.top = n > 0 ? std::clamp(top, 0, n - 1) : 0;
  LoadChapters();
}

void TModel::LoadChapters() {
  const TDBControl* header = Header(bookVersion);
  int n = 0;
  if (header && books.selected >= 0)
    n = header->GetBookChapterIndex(books.selected + 1) - header->GetBookChapterIndex(books.selected);
  NumberList(chapters, n);
  LoadVerses();
}

void TModel::LoadVerses() {
  const TDBControl* header = Header(bookVersion);
  int n = 0;
  if (header && books.selected >= 0 && chapters.selected >= 0)
    n = header->GetVersesPerChapter(header->GetBookChapterIndex(books.selected) + chapters.selected);
  NumberList(verses, n);
  ShowReference();
}

void TModel::ShowReference() {
  if (silent_ || books.selected < 0 || chapters.selected < 0 || verses.selected < 0) return;
  const TDBControl* header = Header(bookVersion);
  if (header == nullptr) return;
  std::string abr;
  WinMapStr(5, bookVersion, header->GetBookAbr(books.selected), abr, 0);
  referenceText = abr + " " + chapters.items[static_cast<std::size_t>(chapters.selected)] + ":" +
                  verses.items[static_cast<std::size_t>(verses.selected)];
}

void TModel::SelectVerse(TInt verse) {
  const TNotePtr v = bookVersion;
  if (Header(v) == nullptr) return;
  const TInt book = RefBook(5, v, verse), chapter = RefChpr(5, v, verse), inChapter = RefVerse(5, v, verse);
  if (book < 1) return;
  const bool was = silent_;
  silent_ = true;
  books.selected = std::min<int>(book - 1, static_cast<int>(books.items.size()) - 1);
  books.top = books.selected;
  LoadChapters();
  chapters.selected = std::clamp<int>(chapter - 1, 0, std::max<int>(static_cast<int>(chapters.items.size()) - 1, 0));
  chapters.top = chapters.selected;
  LoadVerses();
  verses.selected = std::clamp<int>(inChapter - 1, 0, std::max<int>(static_cast<int>(verses.items.size()) - 1, 0));
  verses.top = verses.selected;
  silent_ = was;
}

bool TModel::BookListClick(int row, int top) {
  books.selected = row;
  books.top = top;
  LoadChapters();
  return ChangeState();
}

bool TModel::ChapterListClick(int row, int top) {
  chapters.selected = row;
  chapters.top = top;
  LoadVerses();
  return ChangeState();
}

bool TModel::VerseListClick(int row, int top) {
  verses.selected = row;
  verses.top = top;
  ShowReference();
  return ChangeState();
}

void TModel::DLTextChange(const std::string& text) {
  referenceText = text;
  if (gConfigScreenReader || Header(bookVersion) == nullptr) return;
  std::string mapped;
  WinMapStr(5, bookVersion, text, mapped, 2);
  TInt verse = 0;
  try {
    verse = RefToVrs(5, mode == kViewPassage ? bookVersion : chosenVersion, mapped);
  } catch (const VrnError&) {
    verse = 0;
  }
  if (verse > 0) SelectVerse(verse);
}

void TModel::DLTextKeyDown() {
  const std::string e = StudyShell::shell().KeyPopWrap(StudyShell::kPassageHistory);
  if (!e.empty()) referenceText = e;
}

bool TModel::FormShowEarlyOK() const {
  return (mode == kEditNote || mode == kSaveAsNote) && !takenText.empty() && !referenceText.empty();
}

bool TModel::CmdOKClick(const std::string& boxText) {
  StudyShell::TShell& shell = StudyShell::shell();
  if (mode != kSaveAsNote) shell.SetNewWindowFlg(windowTicked);
  // The note modes never set the hidden box, so there the flag goes off.
  shell.SetOpenAssociatedResources(associatedTicked);

  if (modules.empty() && mode != kViewPassage) {
    ErrModuleNotInstalled(mkNotes);
    return true;
  }
  referenceText = boxText;
  // A range is reduced to its first verse; a '-' that is a sign ("John -3:16") stays, and
  // the reference then reads as no verse.
  const std::size_t dash = RangeDash(referenceText);
  if (dash != std::string::npos) referenceText = VBTrimRight(referenceText.substr(0, dash));

  if (Header(bookVersion) != nullptr)
    WinMapStr(5, bookVersion, referenceText, reference, 2);
  else
    reference = referenceText;
  if (VBTrim(reference).empty()) return true;

  failed = false;
  bool closes = true;
  switch (mode) {
    case kEditNote: CmdEditNote(); break;
    case kSaveAsNote: closes = CmdEditNotesSaveAs(); break;
    case kViewNote: CmdViewNote(false); break;
    default: CmdViewPassage(false); break;
  }
  if (failed) return false;
  if (closes) shell.KeyPush(referenceText, StudyShell::kPassageHistory);
  return true;
}

bool TModel::CmdEditNote() {
  // The range was cut before its dash: what is left is the reference, at line 0 (a sign's
  // dash is no line number).
  const TInt line = 0;
  const std::string name = VBTrim(reference);
  TInt first = 0, last = 0;
  if (Range(chosenNote, name, last, first) != 0) {
    failed = true;
    Message(82, reference);
    return false;
  }
  if (closeAndPump) closeAndPump();
  const void* who = callerNow ? callerNow() : caller;
  StudyShell::shell().TB_Edit(who, 0, 4, chosenNote, last, "", line);
  return true;
}

// Answers whether the note was written; the dialog closes either way.
bool TModel::CmdEditNotesSaveAs() {
  // The range was cut before its dash: what is left is the reference.
  const std::string name = VBTrim(reference);
  TInt first = 0, last = 0;
  if (Range(chosenNote, name, last, first) != 0) {
    failed = true;
    Message(82, reference);
    return false;
  }
  const TVerseStringList lines(noteLines ? *noteLines : TStringList{});
  bool written = false;
  try {
    written = NoteTextWrite(4, chosenNote, last, lines, "", windowTicked, true);
  } catch (const VrnError&) {
    written = false;
  }
  if (!written) Message(121, reference);
  return written;
}

TInt TModel::ReferencedVerse(int message) {
  TInt verse = 0;
  try {
    verse = RefToVrs(5, bookVersion, reference);
  } catch (const VrnError&) {
    verse = 0;
  }
  if (verse >= 1) return verse;
  failed = true;
  Message(message, reference);
  return 0;
}

bool TModel::CmdViewNote(bool counterpart) {
  StudyShell::TShell& shell = StudyShell::shell();
  const TInt verse = ReferencedVerse(87);
  if (verse == 0) return false;
  AddWindowTabModule(ModuleAbr(4, chosenNote), false);
  if (!RefreshBox(3, 4, verse, chosenNote)) shell.TB_Note("", 4, chosenNote, verse, "", false);
  if (associatedTicked && !counterpart) CmdViewPassage(true);
  return true;
}

bool TModel::CmdViewPassage(bool counterpart) {
  StudyShell::TShell& shell = StudyShell::shell();
  const TInt verse = ReferencedVerse(94);
  if (verse == 0) return false;
  AddWindowTabModule(ModuleAbr(5, chosenVersion), false);
  if (!RefreshBox(2, 5, verse, chosenVersion)) shell.TB_Text(verse, chosenVersion, gAltVersions, gDisplayOptions);
  if (associatedTicked && !counterpart) CmdViewNote(true);
  return true;
}

bool TModel::RefreshBox(int kind, TNoteType noteType, TInt verse, TNotePtr notePtr) {
  StudyShell::TShell& shell = StudyShell::shell();
  if (windowTicked) return false;
  const std::uint8_t target = ModuleCode(noteType, notePtr);
  auto candidate = [](const StudyShell::TChildFacts& f) {
    return TReuseCandidate{f.kind, f.noteType, f.minimised, ModuleCode(f.noteType, f.notePtr)};
  };
  TMdiChild* active = shell.GetActiveChild();
  StudyShell::TChildFacts activeFacts = shell.Facts(active);
  TReuseCandidate activeCandidate = candidate(activeFacts);
  std::vector<TMdiChild*> windows;
  std::vector<TReuseCandidate> candidates;
  int cursor = 0;
  for (TMdiChild* c = nullptr; shell.GetChild(cursor, c);) {
    windows.push_back(c);
    candidates.push_back(candidate(shell.Facts(c)));
  }
  const int choice = ReuseChoice(false, kind, noteType, target, active && activeFacts.present ? &activeCandidate : nullptr,
                                 candidates);
  if (choice < 0) return false;
  // A version that cannot be opened is not put into a window that shows another: the opener
  // reports it, once.
  if (kind == 2 && Header(notePtr) == nullptr) return false;
  TMdiChild* child = choice == 0 ? active : windows[static_cast<std::size_t>(choice - 1)];
  shell.DispNote_PushItem(child);
  // The active window and a passage window show the module asked for; another window the
  // walk found keeps its own.
  if (choice == 0 || kind == 2) shell.PointAt(child, noteType, notePtr);
  shell.FormRefresh(child, verse);
  shell.ChildBringToFront(child);
  return true;
}

void TModel::SetVisible(bool visible) {
  books.visible = chapters.visible = verses.visible = visible;
  moduleListVisible = visible;
  promptVisible = visible;
  readMeVisible = visible && (mode == kViewNote || mode == kViewPassage);
  windowVisible = visible && mode != kEditNote;
}

bool TModel::FormOptionClick() {
  StudyShell::TShell& shell = StudyShell::shell();
  const bool on = !shell.AdvancedShowPassageStyle();
  shell.SetAdvancedShowPassageStyle(on);
  if (on) return ChangeState();
  stepState = 0;
  books.columns = chapters.columns = verses.columns = 1;
  referenceMoved = false;
  SetVisible(true);
  SetTitle();
  return false;
}

bool TModel::ChangeState() {
  if (!StudyShell::shell().AdvancedShowPassageStyle()) {
    SetTitle();
    return false;
  }
  SetVisible(false);
  bool ok = false;
  switch (stepState) {
    case 0:
      referenceMoved = true;
      if (BookCount() != 1) {
        books.visible = true;
        books.columns = 5;
        stepState = 1;
        break;
      }
      if (books.selected < 0) books.selected = 0;
      [[fallthrough]];
    case 1:
      if (chapters.items.size() != 1) {
        chapters.visible = true;
        chapters.columns = 11;
        stepState = 2;
        break;
      }
      [[fallthrough]];
    case 2:
      verses.visible = true;
      verses.columns = 11;
      stepState = 3;
      break;
    default: ok = true; break;
  }
  SetTitle();
  return ok;
}

void TModel::SetTitle() {
  if (StudyShell::shell().AdvancedShowPassageStyle()) {
    optionCaption = styleName2;
    title = modeTitle + " (" + DeleteShortCutKey(styleName1) + ")";
  } else {
    optionCaption = styleName1;
    title = modeTitle + " (" + DeleteShortCutKey(styleName2) + ")";
  }
}

}  // namespace ShowPass
