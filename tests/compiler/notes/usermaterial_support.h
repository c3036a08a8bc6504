// Shared by the Create Note Set and Compile Module tests: the message sections of these
// dialogs as the program ships them, and a sandbox where the shell's links are installed.
#pragma once

#include <fstream>
#include <string>

#include "compiler/notes/userlinks.h"
#include "foundation/messages/msgs.h"
#include "shell/links/compilerlinks.h"
#include "support/librarysandbox.h"

namespace vrntest {

// The lines of a shipped message section (data/messages/ENG/<section name>.txt).
inline TStringList ShippedSection(int id) {
  std::ifstream in(std::string(VRN_SOURCE_DIR) + "/data/messages/ENG/" + MessageSectionName(id) + ".txt");
  TStringList lines;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

inline TMessageBodies UserMaterialBodies(TMessageBodies bodies) {
  for (int id : {31, 34, 35, 39, 51, 52, 53, 54, 55, 65, 86, 118, 158, 164, 204}) {
    bodies[id] = ShippedSection(id);
    EXPECT_FALSE(bodies[id].empty()) << "section " << id;
  }
  return bodies;
}

}  // namespace vrntest
