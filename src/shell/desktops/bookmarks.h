// Bookmark strings: five blank-separated fields, the quoted name, the module's abbreviation,
// the entry or verse number, "SelStart=" with the selection start, and the window's note
// text (quoted when it holds a blank). Also the list arithmetic the bookmarks dialog uses.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "foundation/basetypes.h"

using TNoteType = std::uint8_t;

// The catalogue look-ups of a bookmark; the default asks gBibleCtl.
class BookMarkModules {
 public:
  virtual ~BookMarkModules() = default;
  // The module's abbreviation, "-1" when there is none.
  virtual std::string NotePtrToStr(TNoteType noteType, TNotePtr notePtr);
  // Finds an active module by abbreviation.
  virtual bool FindActive(const std::string& abbreviation, TNoteType& noteType, TNotePtr& notePtr);
};
BookMarkModules& bookMarkModules();
void SetBookMarkModules(std::unique_ptr<BookMarkModules> modules);  // nullptr: the default

// Opens the place a bookmark names. The default goes through the document-window manager's
// openers (shell/documents/childwin.h): TB_Note with the entry and its position, TB_Text with the
// present alternate versions and display options.
class BookMarkOpener {
 public:
  virtual ~BookMarkOpener() = default;
  // A note, lexicon or topic window (note types 0 to 2 and 4).
  virtual bool OpenNote(const std::string& text, TNoteType noteType, TNotePtr notePtr, const std::string& position,
                        TInt number);
  // A passage window of a Bible version.
  virtual bool OpenText(TInt number, TNotePtr notePtr);
};
BookMarkOpener& bookMarkOpener();
void SetBookMarkOpener(std::unique_ptr<BookMarkOpener> opener);  // nullptr: the default

inline constexpr TNoteType kNoBookMarkPlace = 12;

std::string BookMarkCreate(const std::string& name, const std::string& text, TNoteType noteType,
                           const std::string& position, TInt number, TNotePtr notePtr);
// False (note type 12, pointer -1) when the module is not active or the number is no number.
bool BookMarkExtract(const std::string& bookmark, std::string& name, std::string& text, std::string& position,
                     TInt& number, TNotePtr& notePtr, TNoteType& noteType);
// Runs a bookmark; the present place becomes the same bookmark under the name "*".
bool BookMarkExec(const std::string& bookmark, std::string& presentPlace);

// ---- the dialog's list ----

// A typed name as it is stored: trimmed, a double quote turned into an apostrophe.
std::string BookMarkTypedName(const std::string& typed);

struct TBookMarkEntry {
  std::string label;     // the name without its quotes
  std::string bookmark;  // the whole string
};
// One list of (label, bookmark) pairs, sorted by label (without case, then bytes), of the
// bookmarks whose module is active.
std::vector<TBookMarkEntry> BookMarkList(const TStringList& bookmarks);
// The list box's items: the first ten labels prefixed with their position and "-".
std::string ShortCutAdd(const std::string& label, int index);
std::string ShortCutRemove(const std::string& label);
TStringList BookMarkLabels(const std::vector<TBookMarkEntry>& entries);
// Adds the present place under the name (replacing the place of an entry of that name);
// answers the entry's position in the sorted list.
int BookMarkAddEntry(std::vector<TBookMarkEntry>& entries, const std::string& presentPlace, const std::string& name);
// The main window's list after Exit.
TStringList BookMarkStrings(const std::vector<TBookMarkEntry>& entries);
