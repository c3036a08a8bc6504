// The message file the editor's forms read in tests: the fixture's standard bodies with the
// editor's own sections (groups, buttons, pop-up entries, questions) as the program ships them.
#pragma once

#include <string>

#include "foundation/messages/msgs.h"
#include "support/formtests.h"
#include "support/msgfixture.h"

namespace vrntest {

inline TMessageBodies EditorMessageBodies() {
  TMessageBodies bodies = StandardMessageBodies();
  for (int id : {13, 121, 135, 176, 177, 273, 288, 294, 298, 300}) bodies[id] = ShippedSection(MessageSectionName(id));
  return bodies;
}

// Loads them from a file written into the folder; LoadMessages' answer (0 loaded).
inline int LoadEditorMessages(const std::string& folder, const TMessageBodies& bodies = EditorMessageBodies()) {
  return LoadMessages(WriteMessageFile(folder + "Messages.EDT", MessageFileLines(bodies)));
}

}  // namespace vrntest
