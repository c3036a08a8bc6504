#include "support/kjvwindow.h"

#include "engine/text/callayer.h"
#include "foundation/messages/msgs.h"
#include "shell/documents/childwin.h"
#include "shell/documents/mdictl.h"
#include "support/formtests.h"
#include "support/msgfixture.h"

namespace vrntest {

void KjvWindowTest::TearDown() {
  window.Close();
  RefTest::TearDown();
}

testing::AssertionResult KjvWindowTest::AddVersions(std::initializer_list<KjvVersion> versions) {
  TInt expected = 0;
  for (const KjvVersion& v : versions) {
    if (!v.module.failure.empty()) return testing::AssertionFailure() << v.module.failure;
    const TInt handle = Add(v.name, 0, v.module.folder, 1);
    if (handle != expected)
      return testing::AssertionFailure() << v.name << " was catalogued as " << handle << ", not " << expected;
    ++expected;
  }
  return testing::AssertionSuccess();
}

testing::AssertionResult KjvWindowTest::SelectVersions(std::initializer_list<TNotePtr> versions) {
  for (TNotePtr p : versions) {
    if (!ctl().FindModuleType(5, p)) return testing::AssertionFailure() << "no Bible version " << p;
    ctl().SetModuleSelected(true);
    ctl().EndAccess();
  }
  return testing::AssertionSuccess();
}

testing::AssertionResult KjvWindowTest::LoadWindowMessages(const std::string& name, std::initializer_list<int> shipped,
                                                           const TMessageBodies& own) {
  TMessageBodies bodies = StandardMessageBodies();
  for (int id : shipped) bodies[id] = ShippedSection(MessageSectionName(id));
  for (const auto& [id, lines] : own) bodies[id] = lines;
  const int loaded = LoadMessages(WriteMessageFile(sandbox.root() + name, MessageFileLines(bodies)));
  if (loaded != 0) return testing::AssertionFailure() << name << " not loaded: " << loaded;
  return testing::AssertionSuccess();
}

void KjvWindowTest::OpenWindow(plat::ModalRunner* runner, const MainWindowSetup& setup,
                               const std::function<void(TMdiForm&)>& beforeShow) {
  if (runner) plat::modalRunner() = runner;
  window.Open(setup, beforeShow);
}

testing::AssertionResult KjvWindowTest::LookUpJohn316() {
  john316 = RefToVrs(5, 0, "John 3:16");
  if (john316 <= 0) return testing::AssertionFailure() << "John 3:16 is verse " << john316;
  return testing::AssertionSuccess();
}

TMdiChild* KjvWindowTest::OpenPassage(TInt verse, TNotePtr version, const TAltVersion& alternates) {
  ChildWindows().TB_Text(verse, version, alternates, 0);
  Pump(100);
  return LastOpenedChild();
}

}  // namespace vrntest
