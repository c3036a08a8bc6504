// What the offscreen tests of the document windows over the compiled KJV share: the modules
// catalogued as Bible versions, a message file of the standard bodies with the sections the
// windows read, and the real main window (support/mainwindowkjv.h) opened over them and closed,
// with the engine state, after each test. A fixture's own SetUp calls the steps it needs in
// order, each under ASSERT_TRUE, with its own hooks between them.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>

#include "foundation/basetypes.h"
#include "foundation/messages/msgwriter.h"
#include "platform/qt/modalrunner.h"
#include "shell/mainwindow/ui/mdiform.h"
#include "support/kjvmodules.h"
#include "support/mainwindowkjv.h"
#include "support/references_support.h"

class TMdiChild;

namespace vrntest {

// A Bible version a test catalogues: its name and the compiled module it reads.
struct KjvVersion {
  std::string name;
  const KjvModule& module = PlainKjv();
};

class KjvWindowTest : public reftest::RefTest {
 protected:
  // The plain KJV, built before the first test makes its sandbox. A suite that reads the
  // Strong's KJV as well builds BothKjv() in its own SetUpTestSuite instead.
  static void SetUpTestSuite() { PlainKjv(); }

  MainWindowKjv window;
  std::unique_ptr<TMdiForm>& form = window.form;
  TInt john316 = 0;  // set by LookUpJohn316

  // Closes the window (a fixture's own TearDown may have closed it already) and resets the
  // engine.
  void TearDown() override;

  // Catalogues each as an active Bible version, the first versions of the catalogue: note
  // pointers 0, 1, ... in order. Fails when a module could not be made.
  testing::AssertionResult AddVersions(std::initializer_list<KjvVersion> versions);
  // Selects the versions in the catalogue, as the searches over the selected modules read it.
  testing::AssertionResult SelectVersions(std::initializer_list<TNotePtr> versions);
  // Writes the sandbox's message file `name` of the standard bodies, the sections named as
  // they are shipped and the bodies given (which win), and loads it.
  testing::AssertionResult LoadWindowMessages(const std::string& name, std::initializer_list<int> shipped,
                                              const TMessageBodies& own = {});
  // The runner made the modal runner (none: the one set stays), then the main window opened
  // as MainWindowKjv::Open opens it.
  void OpenWindow(plat::ModalRunner* runner, const MainWindowSetup& setup,
                  const std::function<void(TMdiForm&)>& beforeShow = {});
  // john316 is John 3:16 of version 0.
  testing::AssertionResult LookUpJohn316();
  // A passage window opened through TB_Text, as the tool bar opens it, once its events ran;
  // null when none opened.
  TMdiChild* OpenPassage(TInt verse, TNotePtr version = 0, const TAltVersion& alternates = {});
};

}  // namespace vrntest
