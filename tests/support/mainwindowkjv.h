// What the offscreen tests of the real main window over the compiled KJV share: the plain KJV
// built once per test program, the display globals they start from, and the main window shown
// at a size and closed with its document windows after.
#pragma once

#include <functional>
#include <memory>

#include "engine/text/callayer.h"
#include "foundation/vrntypes.h"
#include "foundation/config/windowtabs.h"
#include "platform/qt/modalrunner.h"
#include "shell/documents/htstrings.h"
#include "shell/documents/mdictl.h"
#include "shell/documents/poprtns.h"
#include "shell/mainwindow/ui/mdiform.h"
#include "shell/documents/ui/popmenus.h"
#include "support/formtests.h"
#include "support/kjvmodules.h"
#include "support/sandbox.h"

namespace vrntest {

// kjv.tsv compiled as "KJV" without Strong's numbers, kept until the program ends. First called
// from SetUpTestSuite, so that its sandbox is made outside any test's own.
inline const KjvModule& PlainKjv() {
  static Sandbox box;
  static const KjvModule kjv = BuildKjv(KjvPlacesOfThisBuild(), box.root(), "kjv.tsv", "KJV", false);
  return kjv;
}

// Both KJVs ("KJV" plain, "KJVS" with Strong's numbers), built once per test program the same way.
inline const KjvPair& BothKjv() {
  static Sandbox box;
  static const KjvPair both = BuildBothKjv(KjvPlacesOfThisBuild(), box.root());
  return both;
}

struct MainWindowSetup {
  bool popMenus = false;    // the pop-up menus installed over fresh window-tab modules
  bool fixedFont = false;   // the fixed-pitch font set too
  bool powerUser = false;
  int fontSize = 12;
  int width = 1000, height = 700;
  // Runs after the document-window manager is reset (which drops the display hooks) and before
  // the window is made: the test's own hooks and forms.
  std::function<void()> install;
};

// The main window offscreen: the document-window manager and markup rows fresh, the document
// fonts, the first version as main version without alternates or display options, then the
// window made (showing it does not run the start-up driver) and shown.
class MainWindowKjv {
 public:
  std::unique_ptr<TMdiForm> form;

  // beforeShow runs once MdiForm is the new window, before it is sized and shown.
  void Open(const MainWindowSetup& setup, const std::function<void(TMdiForm&)>& beforeShow = {}) {
    setup_ = setup;
    closed_ = false;
    ResetMdiCtl();
    ResetHTStrings();
    InstallHTStrings();
    if (setup.popMenus) {
      ResetWindowTabModules();
      InitialPopRtns();
      InstallPopMenus();
    }
    if (setup.install) setup.install();
    gOpt.FontName = "DejaVu Serif";
    gOpt.FontSize = setup.fontSize;
    if (setup.fixedFont) {
      gOpt.FixedFontName = "DejaVu Sans Mono";
      gOpt.FixedFontSize = 10;
    }
    gMainVersion = 0;
    gAltVersions.clear();
    gDisplayOptions = 0;
    form = std::make_unique<TMdiForm>(nullptr, false);
    MdiForm = form.get();
    // The custom cascade, as the start-up leaves every start.
    form->f.WindowMode = 7;
    if (beforeShow) beforeShow(*form);
    if (setup.powerUser) form->f.PowerUser = true;
    form->resize(setup.width, setup.height);
    form->show();
    Pump(100);
  }

  // Closes the document windows and the main window and undoes what Open installed, with the
  // modal runner a test may have set. Once closed, closing again does nothing until the next
  // Open, so that a fixture may close before undoing its own hooks and its base close after.
  void Close() {
    if (closed_) return;
    closed_ = true;
    if (form) {
      MdiCloseAll();
      Pump();
      form.reset();
    }
    MdiForm = nullptr;
    if (setup_.popMenus) {
      RemovePopMenus();
      ResetWindowTabModules();
    }
    plat::ResetModalRunner();
    ResetMdiCtl();
    ResetHTStrings();
  }

 private:
  MainWindowSetup setup_;
  bool closed_ = false;
};

}  // namespace vrntest
