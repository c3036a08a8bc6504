#include "shell/automation/fserver.h"

#include <map>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <exception>

#include "engine/catalogue/biblectl.h"
#include "engine/data/mds.h"
#include "engine/links/htcommon.h"
#include "engine/search/callsearch.h"
#include "engine/text/callayer.h"
#include "engine/text/engstrings.h"
#include "engine/versions/dbcontrol.h"
#include "foundation/messages/errors.h"
#include "foundation/messages/msgs.h"
#include "foundation/vrntypes.h"
#include "foundation/files/winsys_files.h"
#include "shell/mainwindow/mainstate.h"

namespace {

constexpr TNoteType kVersion = 5;

// The program's own engine and catalogue.
class TEngineServer final : public TServerEngine {
 public:
  bool FindVersion(const std::string& abbreviation, TNotePtr& notePtr) override {
    if (!gBibleCtl || !gBibleCtl->FindActiveModule(abbreviation)) return false;
    notePtr = gBibleCtl->GetModuleNotePtr();
    gBibleCtl->EndAccess();
    return true;
  }
  bool SelectVersion(TNotePtr notePtr) override { return SetMdsPtr(kVersion, notePtr, gDisplayOptions, 31); }
  TInt BookCount() override { return gCurrentMds ? gCurrentMds->DBControl->BookCount() : 0; }
  std::string DefaultBookAbbreviation(TInt book) override { return ::DefaultBookAbbreviation(book); }
  std::string BookName(TInt book) override { return gCurrentMds ? gCurrentMds->DBControl->GetBooks(book) : ""; }
  TInt BookChapterIndex(TInt book) override {
    return gCurrentMds ? gCurrentMds->DBControl->GetBookChapterIndex(book) : 0;
  }
  TInt VersesPerChapter(TInt chapter) override {
    return gCurrentMds ? gCurrentMds->DBControl->GetVersesPerChapter(chapter) : 0;
  }
  std::string WinMap(TNotePtr notePtr, const std::string& text, int mode) override {
    std::string out;
    WinMapStr(kVersion, notePtr, text, out, mode);
    return out;
  }
  TInt RefToVrs(TNotePtr notePtr, const std::string& reference) override {
    return ::RefToVrs(kVersion, notePtr, reference);
  }
  TInt RefBook(TNotePtr notePtr, TInt verse) override { return ::RefBook(kVersion, notePtr, verse); }
  bool VerseText(TNotePtr notePtr, TInt verse, std::string& text) override {
    HTPRT(kVersion, notePtr);
    return VerseTxt(kVersion, notePtr, verse, gDisplayOptions, text, 4, false, TAltVersion{}, false) ==
           kVerseTxtDone;
  }
  bool SearchRange(TNotePtr notePtr, const std::string& range, const std::string& words, TInt& first,
                   TInt& last) override {
    // The range parser refuses an empty text; the protocol's empty range ("*") is the
    // first range word, the whole version.
    const std::string text = range.empty() ? DllMisc::Token(words + " ", 1) : range;
    return SearchRg(kVersion, notePtr, text, words, first, last);
  }
  int Search(TNotePtr notePtr, bool phrase, const std::string& query, TVerseListArray& list) override {
    return phrase ? SearchPh(kVersion, notePtr, gDisplayOptions, query, list)
                  : SearchWd(kVersion, notePtr, gDisplayOptions, query, list);
  }
  bool HitsNeedConfirming(TNotePtr notePtr) override { return DoElm(kVersion, notePtr, 3); }
  void SelectForConfirmation(TNotePtr notePtr) override { SetMdsPtr(kVersion, notePtr, gDisplayOptions, 31); }
  int VerseHit(TNotePtr notePtr, TInt verse, const TVerseListArray& list) override {
    return ::VerseHit(kVersion, notePtr, verse, list, gDisplayOptions);
  }
  std::string Reference(TNotePtr notePtr, TInt verse) override {
    std::string text;
    VrsToRef(kVersion, notePtr, verse, text, 2);
    return text;
  }
  bool VersionEntry(TNotePtr notePtr, bool& selected, std::string& abbreviation, std::string& title) override {
    if (!gBibleCtl || !gBibleCtl->FindModuleType(kVersion, notePtr)) return false;
    selected = gBibleCtl->GetModuleSelected();
    abbreviation = gBibleCtl->GetModuleAbr();
    gBibleCtl->EndAccess();
    title = gBibleCtl->Title(kVersion, notePtr);
    return true;
  }
};

class TNoWindow final : public TServerWindow {
 public:
  void CloseAllWindows() override {}
  bool QuickStudyShown() override { return false; }
  void HideQuickStudy() override {}
  void Minimise() override {}
  void Restore() override {}
  void QueueClose() override {}
  void SetSearchRange(TInt, TInt) override {}
};

TEngineServer gDefaultEngine;
TNoWindow gDefaultWindow;
TServerEngine* gEngine = &gDefaultEngine;
TServerWindow* gWindow = &gDefaultWindow;

// A handler's outcome: the result text, or an error already formed by ErrorMessage.
struct TReply {
  std::string text;
  bool error = false;
};

TReply Error(int n, const std::string& data) {
  TReply r;
  ErrorMessage(n, data, r.text);
  r.error = true;
  return r;
}

std::string FirstWord(const std::string& text) {
  std::size_t b = 0;
  while (b < text.size() && text[b] == ' ') ++b;
  const std::size_t e = text.find(' ', b);
  return text.substr(b, e == std::string::npos ? std::string::npos : e - b);
}

// The decimal reading of a chapter argument; anything else raises, which fails the call as
// unexpected.
TInt DecimalArgument(const std::string& text) {
  errno = 0;
  char* end = nullptr;
  const long v = std::strtol(text.c_str(), &end, 10);
  if (text.empty() || *end != '\0' || errno == ERANGE || v < INT32_MIN || v > INT32_MAX)
    Signal("'" + text + "' is not a valid integer value");
  return static_cast<TInt>(v);
}

// Version look-up of commands 0 to 5: false (error 1) when the first word names no active
// module or, where asked, its data set cannot be selected.
bool LookUpVersion(const std::string& version, bool select, TNotePtr& notePtr) {
  if (!gEngine->FindVersion(FirstWord(version), notePtr)) return false;
  return !select || gEngine->SelectVersion(notePtr);
}

TReply JoinBooks(const std::string& version, bool names) {
  TNotePtr p = 0;
  if (!LookUpVersion(version, true, p)) return Error(1, version);
  std::string line;
  const TInt books = gEngine->BookCount();
  for (TInt i = 0; i < books; ++i) {
    if (i > 0) line += gListSeparator;
    line += names ? gEngine->BookName(i) : gEngine->DefaultBookAbbreviation(i);
  }
  return {gEngine->WinMap(p, line, 0)};
}

TReply GetChapterCountForBook(const std::string& version, const std::string& book) {
  TNotePtr p = 0;
  if (!LookUpVersion(version, true, p)) return Error(1, version);
  const TInt verse = gEngine->RefToVrs(p, gEngine->WinMap(p, book, 2) + " 1:1");
  if (verse <= 0) return Error(2, book + " 1:1");
  const TInt b = gEngine->RefBook(p, verse);
  return {std::to_string(gEngine->BookChapterIndex(b) - gEngine->BookChapterIndex(b - 1))};
}

TReply GetVerseCountForChapter(const std::string& version, const std::string& book, const std::string& chapter) {
  TNotePtr p = 0;
  if (!LookUpVersion(version, true, p)) return Error(1, version);
  const std::string data = book + " " + chapter + ":1";
  const TInt verse = gEngine->RefToVrs(p, gEngine->WinMap(p, book, 2) + " " + chapter + ":1");
  if (verse <= 0) return Error(2, data);
  const TInt b = gEngine->RefBook(p, verse);
  const TInt n = DecimalArgument(chapter);
  // The reference parser reads chapter 0 as chapter 1; only the book's own chapters count.
  const TInt chapters = gEngine->BookChapterIndex(b) - gEngine->BookChapterIndex(b - 1);
  if (n < 1 || n > chapters) return Error(2, data);
  return {std::to_string(gEngine->VersesPerChapter(gEngine->BookChapterIndex(b - 1) + n - 1))};
}

void ReplaceAll(std::string& text, const std::string& what, const std::string& with) {
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
    text.replace(at, what.size(), with);
}

TReply GetVerseText(const std::string& version, const std::string& reference) {
  TNotePtr p = 0;
  if (!LookUpVersion(version, false, p)) return Error(1, version);
  const TInt verse = gEngine->RefToVrs(p, gEngine->WinMap(p, reference, 2));
  if (verse <= 0) return Error(2, reference);
  std::string text;
  // A verse the engine cannot build leaves the reply empty.
  if (!gEngine->VerseText(p, verse, text)) return {};
  text = gEngine->WinMap(p, text, 0);
  ReplaceAll(text, "\x97", "--");
  ReplaceAll(text, "\x96", "-");
  for (const char* code : ServerMarkupCodes) ReplaceAll(text, code, "");
  return {text};
}

TReply GetSearchList(const std::string& version, const std::string& query, const std::string& phraseFlag,
                     const std::string& range) {
  const bool phrase = !phraseFlag.empty() && (phraseFlag[0] == '1' || phraseFlag[0] == 'T' || phraseFlag[0] == 't');
  TNotePtr p = 0;
  if (!LookUpVersion(version, false, p)) return Error(1, version);
  std::string words;
  GetMessage(11, words);
  TInt first = 0, last = 0;
  if (!gEngine->SearchRange(p, range, words, first, last)) return Error(5, range);
  gWindow->SetSearchRange(first, last);
  if (gEngine->Search(p, phrase, query, gVerseList) != 0) return Error(4, query);
  if (gEngine->HitsNeedConfirming(p)) {
    gEngine->SelectForConfirmation(p);
    for (TInt i = 1; !gVerseList.empty() && i <= gVerseList[0];) {
      if (gEngine->VerseHit(p, gVerseList[i], gVerseList) != 0) {
        gVerseList.erase(gVerseList.begin() + i);
        --gVerseList[0];
      } else {
        ++i;
      }
    }
  }
  if (gVerseList.empty() || gVerseList[0] < 1) return Error(3, query);
  std::string line;
  for (TInt i = 1; i <= gVerseList[0] && i < static_cast<TInt>(gVerseList.size()); ++i) {
    if (i > 1) line += gListSeparator;
    line += gEngine->Reference(p, gVerseList[i]);
    // A list too long for one reply is the search's failure, not a reply cut short.
    if (line.size() > kMaxReplyBytes) return Error(4, query);
  }
  return {line};
}

TReply VersionWalk(bool titles) {
  std::string line;
  bool any = false;
  bool selected = false;
  std::string abbreviation, title;
  for (TNotePtr p = 0; gEngine->VersionEntry(p, selected, abbreviation, title); ++p) {
    if (!selected) continue;
    if (any) line += gListSeparator;
    line += titles ? title : abbreviation;
    any = true;
  }
  return {line};
}

// The client of the request being answered, and the sessions each client opened and has not
// closed: a client closes only what it opened.
std::string gClient;
std::map<std::string, int> gClientSessions;

TReply OpenServer() {
  gServerOpen = true;
  ++gClientSessions[gClient];
  gWindow->CloseAllWindows();
  if (gWindow->QuickStudyShown()) gWindow->HideQuickStudy();
  gWindow->Minimise();
  ++gServerSessionCount;
  gListSeparator = "\r\n";
  return {"2.10"};
}

TReply CloseServer() {
  // A client that has no session open ends nobody's: the program stays as it is.
  auto mine = gClientSessions.find(gClient);
  if (mine == gClientSessions.end() || mine->second < 1) return {"CloseServer"};
  if (--mine->second == 0) gClientSessions.erase(mine);
  --gServerSessionCount;
  if (gServerSessionCount < 1) {
    gWindow->Restore();
    gWindow->QueueClose();
    gServerSessionCount = 0;
  }
  return {"CloseServer"};
}

TReply Dispatch(int command, const std::array<std::string, 5>& t) {
  switch (command) {
    case 0: return JoinBooks(t[1], false);
    case 1: return JoinBooks(t[1], true);
    case 2: return GetChapterCountForBook(t[1], t[2]);
    case 3: return GetSearchList(t[1], t[2], t[3], t[4]);
    case 4: return GetVerseCountForChapter(t[1], t[2], t[3]);
    case 5: return GetVerseText(t[1], t[2]);
    case 6: return VersionWalk(false);
    case 7: return VersionWalk(true);
    case 8: return OpenServer();
    case 9: gListSeparator = t[1].substr(0, kMaxSeparatorBytes); return {};
    default: return CloseServer();
  }
}

}  // namespace

bool gServerOpen = false;
int gServerSessionCount = 0;
std::string gListSeparator;
const std::array<const char*, 11> ServerCommandNames = {
    "GetBookAbbreviationsForVersion", "GetBookNamesForVersion", "GetChapterCountForBook", "GetSearchList",
    "GetVerseCountForChapter",        "GetVerseText",           "GetVersionList",         "GetVersionTitleList",
    "OpenServer",                     "Options",                "CloseServer"};
const std::array<const char*, 13> ServerMarkupCodes = {"[",   "]",   "\\-", "\\+", "\\=", "\\\\", "\\_",
                                                       "\\%", "\\@", "\\;", "\\!", "\\$", "\\&"};

TServerEngine& serverEngine() { return *gEngine; }
void SetServerEngine(TServerEngine* engine) { gEngine = engine ? engine : &gDefaultEngine; }
TServerWindow& serverWindow() { return *gWindow; }
void SetServerWindow(TServerWindow* window) { gWindow = window ? window : &gDefaultWindow; }

void ErrorMessage(int error, const std::string& data, std::string& reply) {
  TStringList lines;
  GetMessageList(24, lines, "");
  const std::size_t at = static_cast<std::size_t>(error) + 1;  // line n + 2, counted from 1
  reply = "Error: (" + std::to_string(error) + ") " + (error >= 0 && at < lines.size() ? lines[at] : std::string());
  if (!data.empty()) reply += " <" + data + ">";
}

void ExecuteRemoteRequest(const std::string& request, std::string& reply, const std::string& client) {
  gClient = client;
  // A request larger than any the protocol has is refused without being echoed back.
  if (request.size() > kMaxRequestBytes) {
    ErrorMessage(0, "", reply);
    return;
  }
  std::array<std::string, 5> t;
  for (int i = 0; i < 5; ++i) {
    t[i] = DllMisc::Token(request, i + 1);
    if (t[i] == "*") t[i].clear();
  }
  TReply r = Error(0, request);
  for (int c = 0; c < static_cast<int>(ServerCommandNames.size()); ++c) {
    if (t[0] != ServerCommandNames[c]) continue;
    r = gServerOpen || c == 8 ? Dispatch(c, t) : Error(6, request);
    if (!r.error && r.text.size() > kMaxReplyBytes) r = Error(c == 3 ? 4 : 0, c == 3 ? t[2] : t[0]);
    break;
  }
  // The reply's own first seven characters decide: a text that begins "Error: " is passed on.
  reply = r.text.compare(0, 7, "Error: ") == 0 ? r.text : "Reply: " + r.text;
}

TRequestResult ExecuteRequest(const std::string& request, const std::string& client) {
  TRequestResult result;
  if (!MdiForm || !MdiForm->f.ReadyFlag) {
    result.status = TRequestStatus::NotReady;
    result.reply = kServerNotReady;
    return result;
  }
  try {
    ExecuteRemoteRequest(request, result.reply, client);
  } catch (const std::exception& e) {
    result.status = TRequestStatus::Unexpected;
    result.reply = e.what();
  } catch (...) {
    result.status = TRequestStatus::Unexpected;
    result.reply = "Unexpected failure";
  }
  return result;
}

bool IsServerOpen() { return gServerOpen; }

void OpenServerTransportLayer() {
  if (!gUserDataPath.empty()) FileDelete(gUserDataPath + "Server.Vrn");
}

void CloseServerTransportLayer() {}

void ResetServer() {
  gServerOpen = false;
  gServerSessionCount = 0;
  gClient.clear();
  gClientSessions.clear();
  gListSeparator.clear();
}
