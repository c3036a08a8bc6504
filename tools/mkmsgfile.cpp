// mkmsgfile: builds a language message file from its UTF-8 sources, or checks one.
//
//   mkmsgfile SOURCE_FOLDER OUTPUT_FILE   one source file per section, named after it
//   mkmsgfile --verify FILE               prints the section count and the check result
#include <cstdio>
#include <string>

#include "foundation/messages/msgs.h"
#include "foundation/messages/msgwriter.h"
#include "foundation/files/winsys_files.h"

int main(int argc, char** argv) {
  if (argc == 3 && std::string(argv[1]) == "--verify") {
    const TMessageFileReport r = VerifyMessageFile(argv[2]);
    if (!r.readable) {
      std::fprintf(stderr, "mkmsgfile: cannot read %s\n", argv[2]);
      return 2;
    }
    std::printf("sections: %d\n", r.sections);
    if (r.sound)
      std::printf("check number: %05d sound\n", r.stored);
    else
      std::printf("check number: FAILED (stored %d, computed %05d)\n", r.stored, r.computed);
    return r.sound && r.sections == kMessageSectionCount ? 0 : 1;
  }
  if (argc != 3) {
    std::fprintf(stderr, "usage: mkmsgfile SOURCE_FOLDER OUTPUT_FILE | mkmsgfile --verify FILE\n");
    return 2;
  }
  TMessageBodies bodies;
  std::string error;
  if (!ReadMessageSources(argv[1], bodies, error)) {
    std::fprintf(stderr, "mkmsgfile: %s\n", error.c_str());
    return 1;
  }
  if (!SaveToFile(BuildMessageFile(bodies), argv[2], false)) {
    std::fprintf(stderr, "mkmsgfile: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
