// Developer tool (not shipped): verse lines and references of one compiled Bible version.
//   vrn-verse verse FOLDER REFERENCE|VERSE [STYLE]  VerseTxt's line (style 5 when none is given)
//                                                  as verse number, result and text
//   vrn-verse verse FOLDER all [STYLE]             every verse of the module, one line each: the
//                                                  reference in style 3, a tab, the text
//   vrn-verse ref FOLDER REFERENCE|VERSE           the verse number of a reference, or the
//                                                  references of a verse number in styles 1, 2, 3, 10
//   vrn-verse note FOLDER REFERENCE|VERSE|all      the note of a verse of a compiled notes module
//                                                  as a note window shows its text, a line each;
//                                                  with all every note, one line each: the
//                                                  reference, a tab, the note's lines joined by blanks
// The module is the only module of a catalogue made for the run; references are read in the
// terminal's encoding (UTF-8) and text is shown as UTF-8 from the module's code page. Exit 0
// when every line asked for was printed; 1 with one line on standard error (naming the file
// for a module that does not open or is damaged); 2 for a bad command line.
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "engine/catalogue/biblectl.h"
#include "engine/catalogue/biblectl_queries.h"
#include "engine/catalogue/vocabulary.h"
#include "engine/data/mds.h"
#include "engine/versions/dbcontrol.h"
#include "engine/enginestate.h"
#include "engine/notes/notes.h"
#include "engine/notes/stringlist.h"
#include "engine/text/callayer.h"
#include "foundation/common.h"
#include "foundation/messages/errors.h"
#include "foundation/files/iolib.h"
#include "foundation/vrntypes.h"
#include "foundation/files/winsys_files.h"
#include "platform/files.h"
#include "platform/hooks.h"
#include "tooltext.h"

namespace {

int Usage() {
  std::cerr << "usage: vrn-verse verse FOLDER REFERENCE|VERSE|all [STYLE] | ref FOLDER REFERENCE|VERSE"
               " | note FOLDER REFERENCE|VERSE|all\n";
  return 2;
}

// The note type of the module the run opened: a Bible version (5) or a notes module (4).
TNoteType gType = 5;

int Fail(const std::string& message) {
  std::cerr << "vrn-verse: " << message << "\n";
  return 1;
}

std::string Shown(const std::string& text) { return tooltext::FromModule(text, gType, 0); }

// A reference typed in the terminal, in the module's characters; empty after the message
// when it holds a character the module lacks.
bool Typed(const std::string& text, std::string& out) {
  std::string why;
  if (tooltext::ToModule(text, gType, 0, out, why)) return true;
  Fail(why);
  return false;
}

// Messages the engine shows go to standard error as the tool's own lines.
class ToolMessages final : public plat::MessageDialog {
 public:
  int Show(const std::string& text, const std::string&, const std::string&, int) override {
    std::cerr << "vrn-verse: " << text << "\n";
    ++shown;
    return plat::kAnswerNo;
  }
  int shown = 0;
};
ToolMessages* gMessages = nullptr;

// Why a folder does not open: the first module file it lacks, else its header.
std::string OpenFailure(const std::string& folder) {
  if (!Directory_Exists(folder)) return folder + ": no such folder";
  for (int slot = 0; slot < kMdsSlots; ++slot) {
    if (slot == kSlotXrefNdxs) continue;
    const std::string path = folder + gSlotFileNames[slot];
    if (!File_Exists(path)) return path + ": missing, the folder does not open as a module";
  }
  return folder + gSlotFileNames[kSlotVersion] + ": the module header cannot be loaded";
}

// The module code its header gives; 0 (a Bible) when it cannot be read, which opening then reports.
std::uint8_t HeaderModuleCode(const std::string& folder) {
  TDBControl header;
  try {
    if (header.VersionLoad(folder, folder)) return header.VersionStd.ModuleCode;
  } catch (const std::exception&) {
  }
  return 0;
}

// A catalogue of the one module, selected; false (with the reason) when it does not open.
// The module is catalogued as what its header says it is: a notes module or a Bible.
bool OpenModule(std::string folder) {
  if (folder.empty()) {
    Fail("no module folder given");
    return false;
  }
  if (folder.back() != '/') folder += '/';
  std::string name = folder.substr(0, folder.size() - 1);
  name = name.substr(name.find_last_of('/') + 1);
  if (name.empty()) name = "Module";
  gBibleCtl = new TBibleCtl;
  Initial();  // the engine's work areas, before the module takes entry 0
  InitialDLLNotes();  // note reading: a compiled note and the note folders beside its module
  MDSDestroy(-1);
  const std::uint8_t code = HeaderModuleCode(folder);
  gType = ModuleCodeToNoteType(code) == ntNTS ? ntNTS : 5;
  gBibleCtl->AddModuleWithModuleCode(name, gType == ntNTS ? code : 0);
  gBibleCtl->SetModuleCode(gType == ntNTS ? code : 0);
  gBibleCtl->SetModuleDBCode(1);
  gBibleCtl->SetModulePath(folder);
  gBibleCtl->SetModuleTitle(name);
  // Its note folders (a user's own notes beside a compiled module) are named by its alias.
  gBibleCtl->SetModuleAlias(name);
  gBibleCtl->SetModuleHeader(1);
  gBibleCtl->EndAccess();
  InstallCatalogueQueries();
  InstallDataSetSelector();
  gMainVersion = 0;
  const int before = gMessages ? gMessages->shown : 0;
  if (!SetMdsPtr(gType, 0, 0, -1)) {
    // The engine's own message named the damaged file already: one line, not two.
    if (!gMessages || gMessages->shown == before) Fail(OpenFailure(folder));
    return false;
  }
  return true;
}

TInt VerseCount() { return gCurrentMds->DBControl->VersionStd.NumberOfVerses; }

// A verse-notes module numbers its notes by the Bible's verses and has no book tables of its
// own: while one of these is alive its references are read and written in the Bible's.
class BibleNumbering {
 public:
  BibleNumbering() : code_(gCurrentMds->DBControl->VersionStd.ModuleCode) {
    if (gType == ntNTS) gCurrentMds->DBControl->VersionStd.ModuleCode = 0;
  }
  ~BibleNumbering() { gCurrentMds->DBControl->VersionStd.ModuleCode = code_; }
  BibleNumbering(const BibleNumbering&) = delete;
  BibleNumbering& operator=(const BibleNumbering&) = delete;

 private:
  std::uint8_t code_;
};

// The notes the module's map (Index.Dat: a bit per note, the first in the top bit of byte 0)
// says it holds; reading the others would only look for files that are not there.
std::vector<bool> NoteMapOf(const std::string& folder) {
  std::vector<bool> has(static_cast<std::size_t>(VerseCount()) + 1, false);
  std::string bytes;
  std::FILE* f = std::fopen(plat::ResolvePath(folder + "Index.Dat").c_str(), "rb");
  if (!f) return has;
  char buffer[4096];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0 && bytes.size() < (1u << 20);)
    bytes.append(buffer, n);
  std::fclose(f);
  for (TInt note = 1; note <= VerseCount(); ++note) {
    const std::size_t at = static_cast<std::size_t>(note - 1) / 8;
    has[static_cast<std::size_t>(note)] =
        at < bytes.size() && (static_cast<unsigned char>(bytes[at]) & (0x80 >> ((note - 1) % 8))) != 0;
  }
  return has;
}

// A note's lines as a note window shows them: without the leading blank of a body line and
// the builder's line end (a blank and byte 31).
std::vector<std::string> NoteLines(TInt verse) {
  TVerseStringList list;
  std::vector<std::string> lines;
  if (!NoteRead(ntNTS, 0, NoteMap(ntNTS, 0, verse), list)) return lines;
  for (int i = 0; i < list.Count(); ++i) {
    std::string line = list[i];
    while (!line.empty() && (line.back() == '\x1f' || line.back() == ' ')) line.pop_back();
    if (!line.empty() && line[0] == ' ') line.erase(0, 1);
    lines.push_back(line);
  }
  while (!lines.empty() && lines.back().empty()) lines.pop_back();
  return lines;
}

int PrintNotes(const std::string& folder) {
  const std::vector<bool> has = NoteMapOf(folder);
  for (TInt verse = 1; verse <= VerseCount(); ++verse) {
    if (!has[static_cast<std::size_t>(NoteMap(ntNTS, 0, verse))]) continue;
    const std::vector<std::string> lines = NoteLines(verse);
    if (lines.empty()) continue;
    std::string reference, text;
    {
      const BibleNumbering bible;
      VrsToRef(ntNTS, 0, verse, reference, 3);
    }
    for (const std::string& l : lines) text += (text.empty() ? "" : " ") + l;
    std::cout << Shown(reference) << "\t" << Shown(text) << "\n";
  }
  std::cout.flush();
  return std::cout ? 0 : Fail("standard output could not be written");
}

bool IsDigits(const std::string& text) {
  return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
}

// The verse a reference or a verse number names; 0 after the message when there is none.
TInt VerseOf(const std::string& reference) {
  if (RemoveExcessBlanks(reference).empty()) {
    Fail("an empty reference names no verse");
    return 0;
  }
  if (IsDigits(reference)) {
    TInt number = 0;
    if (!ReadInt32(reference, number) || number < 1 || number > VerseCount()) {
      Fail("verse number " + reference + " is out of range: the module has verses 1 to " +
           std::to_string(VerseCount()));
      return 0;
    }
    return number;
  }
  std::string typed;
  if (!Typed(reference, typed)) return 0;
  const BibleNumbering bible;
  const TInt verse = RefToVrs(gType, 0, typed);
  if (verse == 0) Fail("no verse \"" + reference + "\" in the module");
  return verse;
}

// VerseTxt's line of a verse the module has; false after the message when it failed.
bool VerseLine(TInt verse, int style, std::string& text, int& result) {
  result = VerseTxt(5, 0, verse, 1, text, style, false, TAltVersion{}, true);
  if (result == 0) return true;
  // The token checks of a verse name only the verse: the module is named for them.
  const std::string& why = VerseTxtFailure();
  if (!why.empty() && why.find(gCurrentMds->Folder) == std::string::npos)
    Fail("verse " + std::to_string(verse) + ": " + why + " (module " + gCurrentMds->Folder + ")");
  else if (!why.empty())
    Fail("verse " + std::to_string(verse) + ": " + why);
  else
    Fail("verse " + std::to_string(verse) + " has no text (result " + std::to_string(result) + ")");
  return false;
}

int PrintAll(int style) {
  for (TInt verse = 1; verse <= VerseCount(); ++verse) {
    std::string reference, text;
    VrsToRef(5, 0, verse, reference, 3);
    int result = 0;
    if (!VerseLine(verse, style, text, result)) return 1;
    std::cout << Shown(reference) << "\t" << Shown(text) << "\n";
  }
  std::cout.flush();
  return std::cout ? 0 : Fail("standard output could not be written");
}

// Closes the module and frees the engine and the catalogue on every way out.
struct EngineRun {
  ToolMessages messages;
  EngineRun() {
    plat::hooks().messageDialog = &messages;
    gMessages = &messages;
  }
  ~EngineRun() {
    gMessages = nullptr;
    VrnEnd();
    ResetBibleCtl();
    plat::ResetHooks();
  }
};

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4 || argc > 5) return Usage();
  const std::string command = argv[1];
  if (command != "verse" && command != "ref" && command != "note") return Usage();
  if ((command == "ref" || command == "note") && argc != 4) return Usage();
  TInt style = 5;
  if (argc == 5 && !ReadInt32(argv[4], style)) return Usage();
  EngineRun run;
  try {
    if (!OpenModule(argv[2])) return 1;
    const std::string reference = argv[3];
    TInt number = 0;
    if (command == "note" && gType != ntNTS)
      return Fail(std::string(argv[2]) + " is no notes module: vrn-verse verse shows its verses");
    if (command != "note" && gType == ntNTS)
      return Fail(std::string(argv[2]) + " is a notes module: vrn-verse note shows its notes");
    if (command == "note") {
      std::string folder = argv[2];
      if (folder.back() != '/') folder += '/';
      if (reference == "all") return PrintNotes(folder);
      const TInt verse = VerseOf(reference);
      if (verse == 0) return 1;
      const std::vector<std::string> lines =
          NoteMapOf(folder)[static_cast<std::size_t>(NoteMap(ntNTS, 0, verse))] ? NoteLines(verse)
                                                                                 : std::vector<std::string>{};
      if (lines.empty()) return Fail("no note at " + reference + " in the module");
      for (const std::string& l : lines) std::cout << Shown(l) << "\n";
      std::cout.flush();
      return std::cout ? 0 : Fail("standard output could not be written");
    }
    if (command == "verse") {
      if (reference == "all") return PrintAll(style);
      const TInt verse = VerseOf(reference);
      if (verse == 0) return 1;
      std::string text;
      int result = 0;
      if (!VerseLine(verse, style, text, result)) return 1;
      std::cout << verse << "\t" << result << "\t" << Shown(text) << "\n";
      return 0;
    }
    if (ReadInt32(reference, number)) {
      for (int s : {1, 2, 3, 10}) {
        std::string text;
        VrsToRef(5, 0, number, text, s);
        if (text.empty()) return Fail("no verse " + std::to_string(number) + " in the module");
        std::cout << s << "\t" << Shown(text) << "\n";
      }
      return 0;
    }
    if (RemoveExcessBlanks(reference).empty()) return Fail("an empty reference names no verse");
    std::string typed;
    if (!Typed(reference, typed)) return 1;
    const TInt verse = RefToVrs(5, 0, typed);
    if (verse == 0) return Fail("no verse \"" + reference + "\" in the module");
    std::string text;
    VrsToRef(5, 0, verse, text, 3);
    std::cout << verse << "\t" << Shown(text) << "\n";
    return 0;
  } catch (const std::exception& e) {
    return Fail(e.what());
  }
}
