// Unit DLLHT, the hypertext link parser: one link text of module text, a dictionary entry,
// a tool-bar button or the user's notes turned into a Tht record (what the link names and
// where), reached through the call layer's HTGet. Opening the target is the caller's work.
//
// The parser keeps no state between calls, but it works in the engine's context and leaves
// it changed:
// - gRef: a passage link leaves the last reference its list parsed; a one-word verse
//   reference of a note link ("see note Gen.1.1") and the reference test of a last word
//   ending in "-", "." or "_" leave the reference they read (or what a failed reading left).
// - the current data set: a passage link leaves the main Bible version current, or the last
//   version the link switched to; the word look-up may leave the dictionary's data set
//   current (its character tables are used).
// Link texts come from module text, users and automation requests: nothing in them may index
// outside a table, and a number that cannot be read counts as no number.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/text/passagelist.h"
#include "engine/notes/stringlist.h"
#include "foundation/basetypes.h"

// NotePars results.
inline constexpr int kNoteLink = 0, kPassageLink = 1, kNotResolved = 2;

// The selection entry of the system dictionary that the word look-up points a link at when
// the word has several entries.
inline constexpr TInt kSelectionEntry = 2950;
// The topic index note of topic module 0, read when there is no default dictionary.
inline constexpr TInt kTopicIndexNote = 23000;

// The builder of the selection entry the word look-up calls; unset, the system dictionary
// unit's BuildSelectionDictionaryEntry (tests put a recorder here).
using TSelectionEntryBuilder = std::function<bool(TNoteType, TNotePtr&, const TVerseStringList&, const std::string&,
                                                  int&, const std::string&)>;
TSelectionEntryBuilder& SelectionEntryBuilder();

// Parses the link standing in module (noteType, notePtr) at entry or verse noteNmbr; those
// are the defaults for what the link leaves out. True when the link was resolved.
bool HTGetX(const std::string& text, Tht& link, TNoteType noteType, TNotePtr notePtr, TInt noteNmbr);
// Cleans a raw link text in place: trailing "ff.", "f." and "." (also before a "\\" pair),
// control characters, "\*...\*" and "*...*" comments; only the part between a "\\" pair;
// a passage link from its "#" (or an earlier "/") to the first "\", "|" or ")"; one pair of
// enclosing brackets.
void HTExtrct(std::string& text);
// A cleaned link into the record: kNoteLink, kPassageLink (the reference part still to be
// parsed) or kNotResolved.
int NotePars(const std::string& text, Tht& link);
// The code of the command word (0 note link, 1 passage, 2 not resolved); -1 when none.
int NoteCmd(const std::string& word);
// The note type a word names (0, 2, 3, 4, 5); 12 when it names none.
TNoteType NoteCmdType(const std::string& word);
// The module into the record's NoteType and NotePtr, under its name or its newer name from
// the rename table; the record is unchanged when neither is installed.
void NoteLd(const std::string& name, Tht& link);
// The note pointer of the module (see DLLHT::FindActiveModule); -1 when it is not installed.
TNotePtr FindModulePtr(const std::string& name);
// The word in the default dictionary (or, without one, in the topic index of topic module
// 0), once more without a final "s"; true when the record names its entry.
bool NoteDictionary(Tht& link, const std::string& word);

// The name of a module's user-compiled twin: a name that begins with "_" loses it, any
// other gets "_" appended.
std::string UserCompiledModuleName(const std::string& name);

namespace DLLHT {
// Selects an active module under its user-compiled twin's name first, then under its own
// (the catalogue's TBibleCtl::FindActiveModule tries only the name). The module found stays
// selected for the caller's queries; false (nothing selected) when neither is active.
bool FindActiveModule(const std::string& name);
}  // namespace DLLHT
