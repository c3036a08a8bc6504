// The program's test sounds: mkwav FOLDER writes STD.Wav and DSP.Wav there.
#include <cstdio>
#include <string>

#include "support/wavwriter.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: mkwav FOLDER\n");
    return 2;
  }
  const std::string folder = std::string(argv[1]) + "/";
  const struct {
    const char* name;
    std::string bytes;
  } sounds[] = {{"STD.Wav", vrntest::StandardTestSound()}, {"DSP.Wav", vrntest::DspTestSound()}};
  for (const auto& s : sounds)
    if (!vrntest::WriteBytes(folder + s.name, s.bytes)) {
      std::fprintf(stderr, "mkwav: cannot write %s%s\n", folder.c_str(), s.name);
      return 1;
    }
  return 0;
}
