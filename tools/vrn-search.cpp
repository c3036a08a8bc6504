// vrn-search FOLDER QUERY [FIRST-LAST] [phrase]: runs one search over a compiled module folder
// without a catalogue and prints the result code, the verse count, the verses as references
// and the token the search stopped at.
#include <iostream>
#include <string>

#include "engine/enginestate.h"
#include "engine/data/mds.h"
#include "engine/text/references.h"
#include "engine/search/search.h"
#include "foundation/errors.h"

int main(int argc, char** argv) {
  if (argc < 3) {
    std::cerr << "usage: vrn-search FOLDER QUERY [FIRST-LAST] [phrase]\n";
    return 2;
  }
  std::string folder = argv[1];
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
  try {
    gTextArea.VerseData.assign(kVerseSlots, 0);
    gTextArea.VerseMarkers.assign(kVerseSlots, 0);
    gCurrentMds = MDSCreate(-1);
    const int code = DoInit(5, 0, folder);
    if (code != kDoInitOk) {
      std::cout << "DoInit: " << code << "\n";
      return 1;
    }
    gCurrentMds->SegmentMask = 1;
    TVerseListArray list;
    const int r = DoSearch(argv[2], list, phrase);
    std::cout << "result: " << r << "\n";
    const TInt n = r == 0 ? list[0] : 0;
    std::cout << "count: " << n << "\n";
    for (TInt i = 1; i <= n; ++i) {
      std::string reference;
      Vrs2Ref(list[static_cast<std::size_t>(i)], 2, reference);
      std::cout << list[static_cast<std::size_t>(i)] << " " << reference << "\n";
    }
    std::cout << "parserr: " << SearchErrorText() << "\n";
  } catch (const std::exception& e) {
    std::cout << "error: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
