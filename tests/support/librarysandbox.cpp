#include "support/librarysandbox.h"

#include "engine/links/dictionary.h"
#include "engine/notes/notes.h"
#include "engine/notes/notetext.h"
#include "engine/catalogue/vocabulary.h"
#include "foundation/dlltypes.h"
#include "foundation/files/notefolders.h"
#include "foundation/vrntypes.h"

namespace vrntest {

TMessageBodies LibrarySandbox::SandboxMessageBodies() {
  TMessageBodies b = StandardMessageBodies();
  b[17] = {"005 Books", "100 Topics", "200 Dictionaries", "900 Undefined", "/*"};
  b[26] = {"System Dictionary", "All Dictionaries", "Exclude OldDict", "Force Glossary"};
  b[27] = {"$Library", "Works by Author", "/*"};
  b[28] = {"Vorlan Library",
           "$Library",
           "Library of Modules",
           "  Works by Author\\\\See SysLib &1\\\\",
           "  Works by Title \\\\See SysLib &2\\\\",
           "  Dictionaries",
           "    200",
           "  Books",
           "    005 WorksByAuthorAndTitle",
           "  Topics",
           "    100",
           "  Gone",
           "    Missing work \\\\==> NoSuch 0\\\\",
           "  Undefined",
           "    900",
           "/*"};
  return b;
}

void LibrarySandbox::LoadSandboxMessages(const TMessageBodies& bodies) {
  FinalMsgs();
  FinalBibleDat();  // the category list comes from the new file
  ASSERT_EQ(LoadMessages(WriteMessageFile(sandbox.root() + "Messages.LIB", MessageFileLines(bodies))), 0);
}

void LibrarySandbox::SetUp() {
  RefTest::SetUp();
  InitialDLLTypes();  // the DOS character maps
  InitialDLLNotes();
  userData = sandbox.Dir("ud");
  gUserDataPath = userData;
  LoadSandboxMessages(SandboxMessageBodies());
  const std::string compiled = MainVersionFolder();
  ctl().SetModuleHandle(compiled.empty() ? AddVersion("KJV") : Add("KJV", 0, compiled, 1));
  kjv = ctl().GetModuleNotePtr();
  ctl().EndAccess();
  gMainVersion = kjv;
}

void LibrarySandbox::TearDown() {
  NoteTextReset();
  ResetNotes();
  ResetNoteTextSeams();
  ResetNoteModuleLookup();
  ShutDownSteps() = TShutDownSteps{};
  ResetDictionaries();
  gUserDataPath.clear();
  RefTest::TearDown();
}

TNotePtr LibrarySandbox::AddTextModule(const SandboxModule& m) {
  TNoteControl record;
  InitNotesCtl(record);
  record.ModuleAbr = m.abr;
  record.ModuleCode = m.code;
  record.NoteType = ModuleCodeToNoteType(m.code);
  record.Title = m.title;
  record.Author = m.author;
  record.Categories = m.categories;
  record.Language = m.language;
  record.ModuleNoteIndex = m.noteIndex;
  record.FontTranslate = 2;
  if (record.NoteType == ntNTS) record.AssociatedBibleVersion = "KJV";
  ctl().AddModuleFromNoteControlData(record, sandbox.Dir("ud/" + m.abr) + m.abr);
  ctl().EndAccess();
  EXPECT_TRUE(ctl().FindModule(m.abr)) << m.abr;
  ctl().SetModuleSelected(true);
  const TNotePtr p = ctl().GetModuleNotePtr();
  const std::string control = ctl().GetModuleNoteControlFile(record.NoteType);
  ctl().EndAccess();
  EXPECT_TRUE(SaveNotesCtl(control, record)) << control;
  for (const auto& [note, lines] : m.notes) WriteNote(m.abr, note, lines);
  return p;
}

TNotePtr LibrarySandbox::AddEntry(const std::string& abr, std::uint8_t code, std::uint8_t dbCode,
                                  const std::string& title) {
  const TInt h = Add(abr, code, dbCode == 1 ? sandbox.Dir("modules/" + abr) : "*", dbCode);
  ctl().SetModuleHandle(h);
  ctl().SetModuleTitle(title);
  ctl().SetModuleLanguageCode(0);  // what a compiled module's header would say
  ctl().SetModuleSelected(true);
  const TNotePtr p = ctl().GetModuleNotePtr();
  ctl().EndAccess();
  return p;
}

void LibrarySandbox::AddStandardModules() {
  AddTextModule({"Topics", 4, "Topical Index", "Nave", {100}, 0, 0,
                 {{0, {"Topics"}}, {5, {"On mercy."}}, {6, {"On hope."}}}});
  AddTextModule({"VNotes", 6, "Verse Notes", "Henry", {100}, 0, 0, {{1, {"In the beginning: a note."}}}});
  AddTextModule({"Dict1", 8, "Bible Words", "Smith", {200}, 0, 0,
                 {{0,
                   {"$Index", "$Index 1 Topics", "00001 Abraham", "00002 Abraham, call of", "00003 Abraham the friend",
                    "00004 grace", "100005 mercy"}},
                  {1, {"The father of many."}},
                  {4, {"Favour not earned."}}}});
  AddTextModule({"Dict2", 8, "Church Words", "Smith", {200}, 0, 0,
                 {{0, {"$Index", "$Index 1 VNotes", "00001 grace", "00002 faith", "100001 creation"}},
                  {1, {"Grace in the church."}}}});
  AddTextModule({"Glossary", 5, "A Glossary", "", {5}, 0, 0, {{0, {"$Index", "00003 grace", "00004 hope"}}}});
  AddTextModule({"OldDict", 8, "Old Words", "Brown", {200}, 0, 0, {{0, {"$Index", "00001 olden"}}}});
  AddTextModule({"GrkDict", 8, "Greek Words", "Liddell", {200}, 0, 0,
                 {{0, {"$Index", "00001 \\~logos", "00002 agape"}}}});
  AddTextModule({"3Topic", 4, "Third Topics", "Torrey", {100}, 0, 0, {{0, {"Third"}}}});
  AddTextModule({"Greek", 2, "Greek Lexicon", "Strong", {200}, 0, 0, {{3056, {"logos: word"}}}});
  AddTextModule({"Hebrew", 3, "Hebrew Lexicon", "Strong", {200}, 0, 0, {{430, {"elohim: God"}}}});
  AddTextModule({"Image", 10, "Pictures", "Various", {900}, 0, 0, {}});
  AddTextModule({"MyLib", 19, "My Library", "Vorlan", {5}, 0, 0,
                 {{0, {"$Library", "Contents", "  Words \\\\==> Dict1 0\\\\", "  Lost \\\\==> NoSuch 0\\\\"}}}});
  AddTextModule({"_Comp", 5, "Compiled Book Source", "Green", {5}, 0, 0, {{0, {"Source"}}}});
  AddEntry("Comp", 5, 1, "Compiled Book");
  AddEntry("EXPLORER", 17, 0, "File Explorer");
  AddEntry("DOCUMENT", 18, 0, "Documents");
}

void LibrarySandbox::AddDutchModule() {
  AddTextModule({"NedBoek", 5, "Een Boek", "Jansen", {5}, 1, 0, {{0, {"Boek"}}}});
}

TNotePtr LibrarySandbox::Pointer(const std::string& abr) {
  EXPECT_TRUE(ctl().FindModule(abr)) << abr;
  const TNotePtr p = ctl().GetModuleNotePtr();
  ctl().EndAccess();
  return p;
}

TNoteType LibrarySandbox::TypeOf(const std::string& abr) {
  EXPECT_TRUE(ctl().FindModule(abr)) << abr;
  const TNoteType t = ctl().GetModuleNoteType();
  ctl().EndAccess();
  return t;
}

TStringList LibrarySandbox::ReadNote(const std::string& abr, TInt note) {
  std::string stamp;
  TVerseStringList lines;
  EXPECT_TRUE(NoteTextRead(TypeOf(abr), Pointer(abr), note, stamp, lines)) << abr << " " << note;
  return lines.Strings();
}

void LibrarySandbox::WriteNote(const std::string& abr, TInt note, const TStringList& lines) {
  EXPECT_TRUE(NoteTextWrite(TypeOf(abr), Pointer(abr), note, TVerseStringList(lines), "", false, true))
      << abr << " " << note;
}

std::string LibrarySandbox::NoteFile(const std::string& abr, TInt note) {
  std::string path;
  EXPECT_TRUE(NotePth(TypeOf(abr), Pointer(abr), note, path)) << abr << " " << note;
  return path;
}

}  // namespace vrntest
