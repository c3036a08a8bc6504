// Unit FServer: the automation request interpreter. One request line in, one reply line out
// ("Reply: ..." or "Error: (n) ..."); the command words, argument order, reply forms and the
// version "2.10" are a fixed interface other programs rely on. Window-free: the engine and
// the main window are reached through the two interfaces below, which tests replace.
#pragma once

#include <array>
#include <string>

#include "foundation/basetypes.h"

// What the commands read of the engine and the catalogue. The version routines act on the
// Bible version (note type 5) with the note pointer given.
class TServerEngine {
 public:
  virtual ~TServerEngine() = default;
  // The catalogue's FindActiveModule and the entry's note pointer.
  virtual bool FindVersion(const std::string& abbreviation, TNotePtr& notePtr) = 0;
  // SetMdsPtr of the version; false when its data set cannot be selected.
  virtual bool SelectVersion(TNotePtr notePtr) = 0;
  // Of the current data set's header.
  virtual TInt BookCount() = 0;
  virtual std::string DefaultBookAbbreviation(TInt book) = 0;  // book from 0
  virtual std::string BookName(TInt book) = 0;                 // GetBooks, from 0
  virtual TInt BookChapterIndex(TInt book) = 0;                // GetBookChapterIndex
  virtual TInt VersesPerChapter(TInt chapter) = 0;             // GetVersesPerChapter
  virtual std::string WinMap(TNotePtr notePtr, const std::string& text, int mode) = 0;
  virtual TInt RefToVrs(TNotePtr notePtr, const std::string& reference) = 0;
  virtual TInt RefBook(TNotePtr notePtr, TInt verse) = 0;
  // HTPRT, then VerseTxt of the verse in output kind 4; false when VerseTxt failed.
  virtual bool VerseText(TNotePtr notePtr, TInt verse, std::string& text) = 0;
  virtual bool SearchRange(TNotePtr notePtr, const std::string& range, const std::string& words, TInt& first,
                           TInt& last) = 0;
  // SearchPh or SearchWd with gDisplayOptions into the list; the engine's result code.
  virtual int Search(TNotePtr notePtr, bool phrase, const std::string& query, TVerseListArray& list) = 0;
  // DoElm at level 3.
  virtual bool HitsNeedConfirming(TNotePtr notePtr) = 0;
  // Selects the data set with gDisplayOptions (before the confirmation loop).
  virtual void SelectForConfirmation(TNotePtr notePtr) = 0;
  virtual int VerseHit(TNotePtr notePtr, TInt verse, const TVerseListArray& list) = 0;
  virtual std::string Reference(TNotePtr notePtr, TInt verse) = 0;  // VrsToRef style 2
  // The catalogue entry of the Bible version with the note pointer: false when there is none.
  virtual bool VersionEntry(TNotePtr notePtr, bool& selected, std::string& abbreviation, std::string& title) = 0;
};

// What OpenServer, CloseServer and GetSearchList do to the main window.
class TServerWindow {
 public:
  virtual ~TServerWindow() = default;
  virtual void CloseAllWindows() = 0;
  virtual bool QuickStudyShown() = 0;
  virtual void HideQuickStudy() = 0;  // through its menu command
  virtual void Minimise() = 0;
  virtual void Restore() = 0;
  // Asks the window to close once the reply has left (a queued call).
  virtual void QueueClose() = 0;
  virtual void SetSearchRange(TInt first, TInt last) = 0;
};

// The engine and the window the server uses; the defaults are the program's own engine and
// a window that does nothing (the shell installs the main window's).
TServerEngine& serverEngine();
void SetServerEngine(TServerEngine* engine);  // null puts the default back
TServerWindow& serverWindow();
void SetServerWindow(TServerWindow* window);  // null puts the default back

// The request-server state.
extern bool gServerOpen;
extern int gServerSessionCount;
extern std::string gListSeparator;
extern const std::array<const char*, 11> ServerCommandNames;
extern const std::array<const char*, 13> ServerMarkupCodes;

// "Error: (n) " + line n + 2 of message section 24, then " <data>" unless data is empty.
void ErrorMessage(int error, const std::string& data, std::string& reply);
// Interprets one request (Windows-1252) of a client (its connection) and sets the reply.
void ExecuteRemoteRequest(const std::string& request, std::string& reply, const std::string& client = "");

// The automation method's outcome: the reply, or a failure with its description.
enum class TRequestStatus { Done, NotReady, Unexpected };
struct TRequestResult {
  TRequestStatus status = TRequestStatus::Done;
  std::string reply;        // the reply; on a failure its description
};
inline constexpr const char* kServerNotReady = "    VorlanBible Not Ready";

// Bounds of the protocol, so that no client can make the program grow or stall:
// a request is a command word and at most four short arguments (a search text of a few
// words); 64 KB is far above any of them.
inline constexpr std::size_t kMaxRequestBytes = 64 * 1024;
// The list separator is one or a few characters (CR LF by default, ";" or "*" in use).
inline constexpr std::size_t kMaxSeparatorBytes = 16;
// A reply: every reference of a whole Bible with a 16-byte separator is about 1 MB; 16 MB
// leaves room for any module and still fits a bus message.
inline constexpr std::size_t kMaxReplyBytes = 16 * 1024 * 1024;
// Not ready while the main window is missing or its ReadyFlag is false; an exception while
// the request runs fails as unexpected with its text. The client is the caller's connection:
// OpenServer counts a session of it, and its CloseServer closes only a session it opened
// (without one it changes nothing); the program ends when the last session closes.
TRequestResult ExecuteRequest(const std::string& request, const std::string& client = "");

bool IsServerOpen();
// Deletes "Server.Vrn" in the user data folder (a missing file is no error).
void OpenServerTransportLayer();
void CloseServerTransportLayer();

// Puts the server state back (tests).
void ResetServer();
