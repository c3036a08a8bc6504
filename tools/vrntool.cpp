// Developer tool for the engine's codecs and tables (not shipped):
//   vrntool crush IN OUT    crush IN into the crushed-file OUT (IN is deleted, as CrushFile does)
//   vrntool expand IN OUT   expand the crushed file IN into OUT
//   vrntool verse N         book, chapter and verse of verse N of the standard Bible
//   vrntool catalog FOLDER  the Zuvur.Evu lines of the catalogue stored in FOLDER (exit 1
//                           when an entry is damaged)
//   vrntool notesctl FILE   the notes control file FILE as read and converted (exit 1 when
//                           the file is damaged or is no notes control file)
//   vrntool arc-list FIRST-VOLUME, vrntool arc-pack ...   backup and install archives
//                           (setup/archives/arctool.h)
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/catalogue/biblectl.h"
#include "engine/codecs/crushfile.h"
#include "engine/versions/dbcontrol.h"
#include "engine/catalogue/notesctl.h"
#include "engine/versions/versification.h"
#include "foundation/messages/errors.h"
#include "platform/hooks.h"
#include "setup/archives/arctool.h"

namespace {

// Messages the engine shows go to standard error as the tool's own lines, counted.
class ToolMessages final : public plat::MessageDialog {
 public:
  int shown = 0;
  int Show(const std::string& text, const std::string&, const std::string&, int) override {
    ++shown;
    std::fprintf(stderr, "vrntool: %s\n", text.c_str());
    return plat::kAnswerNo;
  }
};

int Usage() {
  std::fprintf(stderr, "usage: vrntool crush IN OUT | expand IN OUT | verse N | catalog FOLDER | notesctl FILE | arc-list FIRST-VOLUME | arc-pack ...\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return Usage();
  const std::string command = argv[1];
  if (command == "arc-list" || command == "arc-pack") return ArcToolMain(argc - 1, argv + 1, stdout, stderr);
  if ((command == "crush" || command == "expand") && argc == 4) {
    const bool ok = command == "crush" ? CrushFile(argv[2], argv[3]) : ExpandCrushedFile(argv[2], argv[3]);
    if (!ok) std::fprintf(stderr, "vrntool: %s %s failed\n", command.c_str(), argv[2]);
    return ok ? 0 : 1;
  }
  if (command == "verse" && argc == 3) {
    char* end = nullptr;
    const long n = std::strtol(argv[2], &end, 10);
    TDBControl bible;
    bible.VersionStd.ModuleCode = 0;
    TVerseRef ref;
    if (end == argv[2] || *end != '\0' || n < 1 || n > kBibleVerseCount ||
        !VerseToRef(bible, static_cast<TInt>(n), ref)) {
      std::fprintf(stderr, "vrntool: no verse %s in the standard Bible (1..%d)\n", argv[2], kBibleVerseCount);
      return 1;
    }
    std::printf("%s %d:%d\n", bible.GetBooks(ref.Book).c_str(), ref.Chapter, ref.Verse);
    return 0;
  }
  if (command == "catalog" && argc == 3) {
    std::string folder = argv[2];
    if (folder.back() != '/') folder += '/';
    std::vector<TBibleControlEntry> entries;
    std::vector<TBibleControlV> strings;
    if (!ReadCatalogueFiles(folder, entries, strings)) {
      std::fprintf(stderr, "vrntool: no readable catalogue in %s\n", folder.c_str());
      return 1;
    }
    // The files are in save order, which is the order of the listing. A damaged entry has no
    // line (as in the program's own listing) and makes the run a failure.
    int damaged = 0;
    for (std::size_t i = 0; i < entries.size(); ++i) {
      std::string line;
      try {
        FileSaveBibleControlEntry(entries[i], strings[i], line);
      } catch (const VrnError& e) {
        std::fprintf(stderr, "vrntool: %s: damaged entry %zu: %s\n", folder.c_str(), i + 1, e.what());
        ++damaged;
        continue;
      }
      std::printf("%s\n", line.c_str());
    }
    return damaged == 0 ? 0 : 1;
  }
  if (command == "notesctl" && argc == 3) {
    // A damaged file is reported through the message hook and then read as defaults: the
    // message is the failure, so nothing is listed.
    ToolMessages messages;
    plat::hooks().messageDialog = &messages;
    TNoteControl record;
    const bool loaded = LoadNotesCtl(argv[2], record);
    plat::ResetHooks();
    if (!loaded || messages.shown > 0) {
      std::fprintf(stderr, "vrntool: %s is not a readable notes control file\n", argv[2]);
      return 1;
    }
    try {
      for (const std::string& line : NotesCtlLines(record)) std::printf("%s\n", line.c_str());
    } catch (const VrnError& e) {
      std::fprintf(stderr, "vrntool: %s\n", e.what());
      return 1;
    }
    std::printf("FontTranslate=%d\n", record.FontTranslate);
    return 0;
  }
  return Usage();
}
