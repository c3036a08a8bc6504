#include "support/categoryfixture.h"

#include "engine/catalogue/categories.h"
#include "foundation/messages/msgs.h"
#include "foundation/vrntypes.h"
#include "support/msgfixture.h"

namespace vrntest {

void LoadCategoryMessages(const std::string& folder) {
  TMessageBodies bodies = StandardMessageBodies();
  bodies[17] = {"005 Bibles", "012 Commentaries", "100 History", "200 Dictionaries", "900 Undefined", "/*"};
  bodies[28] = {"005 012 100 200 900", "/*"};  // the library's grouping names every category
  LoadMessages(WriteMessageFile(folder + "Messages.TST", MessageFileLines(bodies)));
}

void ResetCategoryState() {
  FinalBibleDat();
  ResetMsgs();
  gProgramPath.clear();
  gPowerUser = false;
}

}  // namespace vrntest
