// labels: unit compiler notesbuild
// Create Note Set's OK without its window: a new verse-notes module gets its control folder
// and file, a selected and saved catalogue entry and the start-up's map, rebuilt by the
// note-map builder; each refusal (86, 35, 39, 34, the shared folder, an unwritable path)
// leaves nothing behind; the path's last component, not its text, decides whether the name
// is appended; an update to another radix keeps every note readable.
#include "compiler/notes/createnotes.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include "compiler/notes/userlinks.h"
#include "engine/catalogue/biblectl.h"
#include "engine/notes/notetext.h"
#include "foundation/config/configur.h"
#include "foundation/vrntypes.h"
#include "support/sandbox.h"
#include "usermaterial_support.h"

extern bool gPowerUser;

namespace {

namespace fs = std::filesystem;

class CreateNotes : public vrntest::LibrarySandbox {
 protected:
  struct BldNoteCall {
    std::string name;
    TInt value;
    std::string folder;
    std::uintmax_t madeBytes;
  };
  std::vector<BldNoteCall> bldNotes;
  std::string shared;

  void SetUp() override {
    LibrarySandbox::SetUp();
    LoadSandboxMessages(vrntest::UserMaterialBodies(SandboxMessageBodies()));
    gProgramPath = sandbox.Dir("hd");
    shared = gSharedPath = sandbox.Dir("shared");
    gAdministratorState = 1;
    InstallCompilerLinks();
    TUserModuleLinks& l = userModuleLinks();
    l.IsInstallModule = [](const std::string& n) { return n == "KJV" || n == "Install1"; };
    auto real = l.BldNote;
    l.BldNote = [this, real](const std::string& name, TInt value, const std::string& folder) {
      real(name, value, folder);
      std::error_code ec;
      bldNotes.push_back({name, value, folder, fs::file_size(folder + name + ".Map", ec)});
    };
    hooks.messages.shown.clear();
  }
  void TearDown() override {
    ResetUserModuleLinks();
    gAdministratorState = 0;
    gSharedPath.clear();
    LibrarySandbox::TearDown();
  }
  TCreateNotesInput Notes(const std::string& name) {
    TCreateNotesInput in;
    in.name = name;
    in.path = userData;
    in.title = "My own notes";
    in.kindRow = 9;
    in.author = "  Me  ";
    in.associatedRow = "KJV - KJV title";
    return in;
  }
  bool Catalogued(const std::string& abr) {
    const bool found = ctl().FindActiveModule(abr);
    ctl().EndAccess();
    return found;
  }
  TInt Radix(const std::string& abr) {
    EXPECT_TRUE(ctl().FindActiveModule(abr));
    const TInt r = ctl().GetModuleRadix();
    ctl().EndAccess();
    return r;
  }
  TNoteControl Control(const std::string& abr) {
    EXPECT_TRUE(ctl().FindActiveModule(abr));
    const std::string file = ctl().GetModuleNoteControlFile(ctl().GetModuleNoteType());
    ctl().EndAccess();
    TNoteControl record;
    EXPECT_TRUE(LoadNotesCtl(file, record)) << file;
    return record;
  }
};

TEST_F(CreateNotes, ANotesModuleGetsItsFolderControlFileCatalogueEntryAndMap) {
  TNoteControl record;
  InitNotesCtl(record);
  const TCreateNotesOutcome out = CreateOrUpdateNoteSet(Notes("My Notes!"), record);
  ASSERT_TRUE(out.done) << out.message << " " << out.insert;
  EXPECT_EQ(out.abbreviation, "My_Notes_");
  EXPECT_EQ(out.rebuildMessage, 0);
  EXPECT_TRUE(hooks.messages.shown.empty());
  EXPECT_TRUE(fs::is_directory(userData + "My_Notes_00"));

  const TNoteControl saved = Control("My_Notes_");
  EXPECT_EQ(saved.ModuleAbr, "My_Notes_");
  EXPECT_EQ(saved.Title, "My own notes");
  EXPECT_EQ(saved.Author, "Me");
  EXPECT_EQ(saved.ModuleCode, 6);
  EXPECT_EQ(saved.Radix, 50);
  EXPECT_EQ(saved.AssociatedBibleVersion, "KJV");
  EXPECT_EQ(saved.FontTranslate, 2);

  ASSERT_TRUE(ctl().FindActiveModule("My_Notes_"));
  EXPECT_TRUE(ctl().GetModuleSelected());
  EXPECT_EQ(ctl().GetModuleNoteType(), ntNTS);
  ctl().EndAccess();
  TBibleCtl reloaded;
  reloaded.FileLoad(userData);
  EXPECT_TRUE(reloaded.FindActiveModule("My_Notes_")) << "the catalogue was saved";
  reloaded.EndAccess();

  // The start-up's builder made its map (3888 bits and a 32-bit word); the note-map builder
  // then rebuilt it (the same bits and the 16-bit word the reader takes).
  ASSERT_EQ(bldNotes.size(), 1u);
  EXPECT_EQ(bldNotes[0].name, "My_Notes_");
  EXPECT_EQ(bldNotes[0].value, 80);
  EXPECT_EQ(bldNotes[0].folder, userData);
  EXPECT_EQ(bldNotes[0].madeBytes, 3892u);
  const std::string map = vrntest::Sandbox::Read(userData + "My_Notes_.Map");
  ASSERT_EQ(map.size(), 3890u);
  EXPECT_EQ(map.substr(0, 3888), std::string(3888, '\0'));
  EXPECT_EQ(static_cast<unsigned char>(map[3888]), 80);
  EXPECT_EQ(map[3889], '\0');

  // The module takes notes.
  WriteNote("My_Notes_", 23146, {"Matthew's first verse."});
  NoteTextFlushNoteBuffer();
  NoteTextReset();
  EXPECT_EQ(ReadNote("My_Notes_", 23146), (TStringList{"Matthew's first verse."}));
}

TEST_F(CreateNotes, RefusalsShowTheirMessageAndLeaveNothingBehind) {
  const std::string readOnly = sandbox.Dir("ro");
  ::chmod(readOnly.c_str(), 0500);
  const bool root = ::geteuid() == 0;
  const struct Case {
    const char* what;
    std::function<void(TCreateNotesInput&, TNoteControl&)> change;
    int message;
    std::string insert;  // "" for the abbreviation
  } cases[] = {
      {"installation name", [](TCreateNotesInput& in, TNoteControl&) { in.name = "Install1"; }, 86, ""},
      {"no author", [](TCreateNotesInput& in, TNoteControl&) { in.author = "   "; }, 35, ""},
      {"book without categories", [](TCreateNotesInput& in, TNoteControl&) { in.kindRow = 4; }, 39, ""},
      {"Bible text without a version", [](TCreateNotesInput& in, TNoteControl&) {
         in.kindRow = 0;
         in.associatedRow.clear();
       }, 34, ""},
      {"symbol set without a version", [](TCreateNotesInput& in, TNoteControl& r) {
         in.associatedRow.clear();
         r.FontCharSet = 2;
       }, 34, ""},
      {"shared folder, not administrator", [this](TCreateNotesInput& in, TNoteControl&) { in.path = shared; },
       54, shared + "Refused"},
      {"shared folder through ..", [this](TCreateNotesInput& in, TNoteControl&) { in.path = userData + "../shared/x"; },
       54, userData + "../shared/x/Refused"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    hooks.messages.shown.clear();
    TCreateNotesInput in = Notes("Refused");
    TNoteControl record;
    InitNotesCtl(record);
    c.change(in, record);
    const TCreateNotesOutcome out = CreateOrUpdateNoteSet(in, record);
    EXPECT_FALSE(out.done);
    EXPECT_EQ(out.message, c.message);
    EXPECT_EQ(out.insert, c.insert.empty() ? out.abbreviation : c.insert);
    EXPECT_EQ(hooks.messages.shown.size(), 1u);
    const std::string name = out.abbreviation;
    EXPECT_FALSE(Catalogued(name));
    EXPECT_FALSE(fs::exists(userData + name + "00"));
    EXPECT_FALSE(fs::exists(shared + name + "00"));
    EXPECT_FALSE(fs::exists(shared + "x"));
    EXPECT_FALSE(fs::exists(userData + name + ".Map"));
  }
  if (!root) {
    TCreateNotesInput in = Notes("Locked");
    in.path = readOnly;
    TNoteControl record;
    InitNotesCtl(record);
    const TCreateNotesOutcome out = CreateOrUpdateNoteSet(in, record);
    EXPECT_EQ(out.message, 54);
    EXPECT_EQ(out.insert, readOnly + "Locked");
    EXPECT_FALSE(Catalogued("Locked"));
  }
  ::chmod(readOnly.c_str(), 0700);
  // The administrator may make modules in the shared folder.
  gAdministratorState = 2;
  TCreateNotesInput in = Notes("Shared");
  in.path = shared;
  TNoteControl record;
  InitNotesCtl(record);
  EXPECT_TRUE(CreateOrUpdateNoteSet(in, record).done);
  EXPECT_TRUE(fs::is_directory(shared + "Shared00"));
}

TEST_F(CreateNotes, ANotesModuleInTheAnsiSetNeedsNoVersionAndThePathsLastComponentDecides) {
  TCreateNotesInput in = Notes("Notes");
  in.associatedRow.clear();
  in.path = userData + "MyNotes";  // ends in "Notes" as text, not as a component
  TNoteControl record;
  InitNotesCtl(record);
  ASSERT_TRUE(CreateOrUpdateNoteSet(in, record).done);
  ASSERT_TRUE(ctl().FindActiveModule("Notes"));
  EXPECT_EQ(ctl().GetModulePath(), userData + "MyNotes/Notes");
  ctl().EndAccess();
  EXPECT_TRUE(fs::is_directory(userData + "MyNotes/Notes00"));
  EXPECT_TRUE(fs::exists(userData + "MyNotes/Notes.Map"));

  in = Notes("Other");
  in.path = userData + "Other";  // already the module's own path
  InitNotesCtl(record);
  ASSERT_TRUE(CreateOrUpdateNoteSet(in, record).done);
  ASSERT_TRUE(ctl().FindActiveModule("Other"));
  EXPECT_EQ(ctl().GetModulePath(), userData + "Other");
  ctl().EndAccess();
  EXPECT_TRUE(fs::is_directory(userData + "Other00"));
}

// An update that picks another radix moves the notes with it (verse notes) or keeps them
// under their own (topics, which no re-index serves): either way every note still reads.
TEST_F(CreateNotes, AnUpdateToAnotherRadixKeepsEveryNoteReadable) {
  gPowerUser = true;
  TNoteControl record;
  InitNotesCtl(record);
  ASSERT_TRUE(CreateOrUpdateNoteSet(Notes("VN"), record).done);
  const std::map<TInt, TStringList> notes = {{1, {"first"}}, {60, {"sixty"}}, {300, {"three hundred"}}};
  for (const auto& [n, lines] : notes) WriteNote("VN", n, lines);
  ASSERT_TRUE(NoteTextFlushNoteBuffer());
  NoteTextReset();
  TCreateNotesInput in = Notes("VN");
  in.path = userData + "VN";
  in.radixChecked = 0;  // 250
  ASSERT_TRUE(CreateOrUpdateNoteSet(in, record).done);
  EXPECT_EQ(Radix("VN"), 250);
  EXPECT_EQ(Control("VN").Radix, 250);
  NoteTextReset();
  for (const auto& [n, lines] : notes) EXPECT_EQ(ReadNote("VN", n), lines) << n;

  TCreateNotesInput book = Notes("Bk");
  book.kindRow = 4;
  book.checkedCategories = {5};
  InitNotesCtl(record);
  ASSERT_TRUE(CreateOrUpdateNoteSet(book, record).done);
  for (const auto& [n, lines] : notes) WriteNote("Bk", n, lines);
  ASSERT_TRUE(NoteTextFlushNoteBuffer());
  NoteTextReset();
  book.path = userData + "Bk";
  book.radixChecked = 5;  // 4
  ASSERT_TRUE(CreateOrUpdateNoteSet(book, record).done);
  EXPECT_EQ(Radix("Bk"), 50);
  EXPECT_EQ(Control("Bk").Radix, 50);
  NoteTextReset();
  for (const auto& [n, lines] : notes) EXPECT_EQ(ReadNote("Bk", n), lines) << n;
  gPowerUser = false;
}

}  // namespace
