// vrn-search FOLDER QUERY [FIRST-LAST] [phrase]: runs one search over a compiled module folder
// without a catalogue and prints the result code, the verse count, the verses as references
// and the token the search stopped at. The query is read in the terminal's encoding (UTF-8)
// and searched in the module's code page; what is printed is UTF-8.
// Exit 0 when the search answered (result 0, or 1 for a word the module lacks); 1 with one
// line on standard error naming the file when the module does not open or is damaged, or the
// search could not be done; 2 for a bad command line.
#include <iostream>
#include <string>

#include "engine/data/datafiles.h"
#include "engine/data/mds.h"
#include "engine/enginestate.h"
#include "engine/search/search.h"
#include "engine/text/references.h"
#include "foundation/messages/errors.h"
#include "foundation/files/winsys_files.h"
#include "platform/hooks.h"
#include "tooltext.h"

namespace {

// Messages the engine shows go to standard error as the tool's own lines, with the module's
// folder when the text does not name a file of it (the token checks of a verse name only it).
class ToolMessages final : public plat::MessageDialog {
 public:
  std::string folder;
  int Show(const std::string& text, const std::string&, const std::string&, int) override {
    std::cerr << "vrn-search: " << text;
    if (!folder.empty() && text.find(folder) == std::string::npos) std::cerr << " (module " << folder << ")";
    std::cerr << "\n";
    ++shown;
    return plat::kAnswerNo;
  }
  int shown = 0;
};

// Why DoInit refused the folder, with the file it stopped at.
std::string OpenFailure(const std::string& folder, int code) {
  if (code == kDoInitDamaged && !gLastDamagedFile.empty()) return gLastDamagedFile + ": damaged";
  if (code == kDoInitDamaged) return folder + gSlotFileNames[kSlotVersion] + ": the module header cannot be loaded";
  for (int slot = 0; slot < kMdsSlots; ++slot) {
    if (slot == kSlotXrefNdxs) continue;
    const std::string path = folder + gSlotFileNames[slot];
    if (!File_Exists(path)) return path + ": missing";
  }
  return folder + ": a module file cannot be opened (DoInit " + std::to_string(code) + ")";
}

// The line for a result that is no answer.
std::string ResultFailure(const std::string& folder, int r) {
  switch (r) {
    case kSearchNoListRoom:
      return "no room for a verse list (result 2)";
    case kSearchNoNodeRoom:
      return "no room for a word of the query (result 3)";
    case kSearchBadVerse:
      return folder + gSlotFileNames[kSlotXref] + ": a verse list holds a verse the module lacks (result 5)";
    case kSearchListTooLong:
      return folder + gSlotFileNames[kSlotXref] + ": a verse list is longer than a Bible (result 6)";
    default:
      return "the search failed (result " + std::to_string(r) + "): " +
             (SearchFailureText().empty() ? std::string("no reason given") : SearchFailureText());
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::cerr << "usage: vrn-search FOLDER QUERY [FIRST-LAST] [phrase]\n";
    return 2;
  }
  std::string folder = argv[1];
  if (folder.empty()) {
    std::cerr << "usage: vrn-search FOLDER QUERY [FIRST-LAST] [phrase]\n";
    return 2;
  }
  if (folder.back() != '/') folder += '/';
  std::uint8_t phrase = 0;
  gSearch.RangeStart = 1;
  gSearch.RangeEnd = 0;
  for (int i = 3; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "phrase") {
      phrase = 1;
    } else if (const auto dash = a.find('-'); dash != std::string::npos) {
      try {
        gSearch.RangeStart = std::stoi(a.substr(0, dash));
        gSearch.RangeEnd = std::stoi(a.substr(dash + 1));
      } catch (const std::exception&) {
        std::cerr << "bad range " << a << "\n";
        return 2;
      }
    }
  }
  ToolMessages messages;
  messages.folder = folder;
  plat::hooks().messageDialog = &messages;
  int rc = 0;
  try {
    gTextArea.VerseData.assign(kVerseSlots, 0);
    gTextArea.VerseMarkers.assign(kVerseSlots, 0);
    gCurrentMds = MDSCreate(-1);
    const int code = DoInit(5, 0, folder);
    if (code != kDoInitOk) {
      std::cout << "DoInit: " << code << "\n";
      // The engine's own line named the damaged file already: one line, not two.
      if (messages.shown == 0) std::cerr << "vrn-search: " << OpenFailure(folder, code) << "\n";
      rc = 1;
    } else {
      gCurrentMds->SegmentMask = 1;
      TVerseListArray list;
      std::string query, why;
      if (!tooltext::ToModule(argv[2], 5, 0, query, why)) {
        std::cerr << "vrn-search: " << why << "\n";
        MDSDestroy(-1);
        plat::ResetHooks();
        return 1;
      }
      const int r = DoSearch(query, list, phrase);
      std::cout << "result: " << r << "\n";
      const TInt n = r == 0 ? list[0] : 0;
      std::cout << "count: " << n << "\n";
      for (TInt i = 1; i <= n; ++i) {
        std::string reference;
        Vrs2Ref(list[static_cast<std::size_t>(i)], 2, reference);
        std::cout << list[static_cast<std::size_t>(i)] << " " << tooltext::FromModule(reference, 5, 0) << "\n";
      }
      std::cout << "parserr: " << tooltext::FromModule(SearchErrorText(), 5, 0) << "\n";
      // The damage text of result 7 was shown through the message hook already.
      if (r != kSearchDone && r != kSearchNoWord) {
        if (r != kSearchException) std::cerr << "vrn-search: " << ResultFailure(folder, r) << "\n";
        rc = 1;
      }
    }
  } catch (const std::exception& e) {
    std::cout << "error: " << e.what() << "\n";
    std::cerr << "vrn-search: " << e.what() << "\n";
    rc = 1;
  }
  plat::ResetHooks();
  MDSDestroy(-1);
  return rc;
}
