// A sandboxed installation of topic modules for the dictionary, library and link tests, made
// at test time by the program's own writers: the main version KJV (its Version.Dat from the
// header writer), text modules through SaveNotesCtl, the catalogue and NoteTextWrite, and a
// message file with the category list and the system dictionary and library sections.
//
// The standard set (AddStandardModules):
//   Dict1     dictionary, members Topics (entries) and itself    "Bible Words" by Smith
//   Dict2     dictionary, member VNotes (a verse-notes module)   "Church Words" by Smith
//   Glossary  a book whose word list the message file forces into the system dictionary
//   OldDict   a dictionary the message file excludes
//   GrkDict   a Greek dictionary (its word list holds "\~")
//   Topics    topics, the member of Dict1; 3Topic a second topic module
//   VNotes    verse notes on KJV;  Greek and Hebrew lexicons;  Image pictures
//   MyLib     a library (code 19);  EXPLORER and DOCUMENT (no files)
//   Comp      a compiled book (DB code 1, no data files) beside its text twin _Comp
// "grace" stands in Dict1, Dict2 and Glossary.
#pragma once

#include <map>
#include <string>

#include "support/references_support.h"
#include "engine/catalogue/notesctl.h"
#include "foundation/messages/msgwriter.h"

namespace vrntest {

// One text module of the sandbox: its notes control data and its notes.
struct SandboxModule {
  std::string abr;
  std::uint8_t code = 5;
  std::string title, author;
  TCategories categories;
  std::uint8_t language = 0;  // language code; 0 English
  TInt noteIndex = 0;
  std::map<TInt, TStringList> notes;  // note number -> body lines (without the leading blank)
};

class LibrarySandbox : public reftest::RefTest {
 protected:
  std::string userData;  // the user data folder, ending in '/'
  TNotePtr kjv = -1;

  void SetUp() override;
  void TearDown() override;
  // The folder of a compiled main version "KJV" to enter in place of the hand-built one
  // (empty: the hand-built one).
  virtual std::string MainVersionFolder() const { return {}; }

  // The message bodies of the sandbox (categories 005, 100, 200, 900; sections 26 to 28);
  // a test may change them and load them again with LoadSandboxMessages.
  static TMessageBodies SandboxMessageBodies();
  void LoadSandboxMessages(const TMessageBodies& bodies);

  // Writes the notes control file, adds the module to the catalogue (selected) and writes
  // its notes; answers its note pointer.
  TNotePtr AddTextModule(const SandboxModule& module);
  // A catalogue entry without files (EXPLORER, DOCUMENT, a compiled module's entry).
  TNotePtr AddEntry(const std::string& abr, std::uint8_t code, std::uint8_t dbCode, const std::string& title);
  void AddStandardModules();
  // A Dutch book, so the library has a second language.
  void AddDutchModule();

  TNotePtr Pointer(const std::string& abr);
  TNoteType TypeOf(const std::string& abr);
  // A note of a module as NoteTextRead gives it (lines without the leading blank).
  TStringList ReadNote(const std::string& abr, TInt note);
  void WriteNote(const std::string& abr, TInt note, const TStringList& lines);
  // The note file of the note.
  std::string NoteFile(const std::string& abr, TInt note);
};

}  // namespace vrntest
