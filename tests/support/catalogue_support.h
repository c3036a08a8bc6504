// What the catalogue tests share: a sandboxed tree with recorders, the catalogue's globals put
// back afterwards, and small helpers to add entries and read files.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>
#include <utime.h>

#include <ctime>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>

#include "engine/catalogue/biblectl.h"
#include "engine/catalogue/categories.h"
#include "engine/enginehooks.h"
#include "engine/catalogue/modulepaths.h"
#include "foundation/config/cmdline.h"
#include "foundation/messages/errors.h"
#include "foundation/messages/msgs.h"
#include "foundation/messages/reporter.h"
#include "foundation/messages/startuplog.h"
#include "foundation/text/vb.h"
#include "foundation/vrntypes.h"
#include "foundation/system/winsys_system.h"
#include "platform/drives.h"
#include "platform/inistore.h"
#include "platform/screenfacts.h"
#include "support/msgfixture.h"
#include "support/recorders.h"
#include "support/raised.h"
#include "support/recorders_ext.h"
#include "support/sandbox.h"

namespace cattest {

using vrntest::RaisedText;

// Gives a file the modification time of noon on that day.
inline void SetDay(const std::string& path, int year, int month, int day) {
  std::tm t{};
  t.tm_year = year - 1900;
  t.tm_mon = month - 1;
  t.tm_mday = day;
  t.tm_hour = 12;
  const std::time_t when = std::mktime(&t);
  const utimbuf times{when, when};
  ASSERT_EQ(::utime(path.c_str(), &times), 0) << path;
}

struct Projector final : eng::UiState {
  bool on = false;
  TStringList reported;
  bool ProjectorMode() const override { return on; }
  bool IsAssociationReported(const std::string& text) override {
    return std::find(reported.begin(), reported.end(), text) != reported.end();
  }
  void AddReportedAssociation(const std::string& text) override { reported.push_back(text); }
};

class CatalogueTest : public ::testing::Test {
 protected:
  vrntest::Sandbox sandbox;
  vrntest::RecordingHooks hooks;
  vrntest::RecordingHooksExt ext;
  std::string savedCwd = CurDir();

  void SetUp() override {
    ResetBibleCtl();
    ResetVrnTypes();
    gIsAdministrator = false;
    SetStartupLogPath(sandbox.Dir("log"), false);
    gBibleCtl = new TBibleCtl;
  }

  void TearDown() override {
    ResetBibleCtl();
    ResetVrnTypes();
    FinalBibleDat();
    FinalMsgs();
    ResetMsgs();
    gStartupLogPath.clear();
    gStartupLogList.clear();
    gExceptionLogFile.clear();
    gCatalogueSaveFault = nullptr;
    gCdScanFoldersOverride = nullptr;
    eng::ResetEngineHooks();
    plat::ResetScreenFacts();
    plat::ResetMountsFile();
    plat::SetProgramFolder("");
    ResetCommandLine();
    unsetenv(kDeveloperFolderVariable);
    if (!savedCwd.empty()) {
      EXPECT_EQ(::chdir(savedCwd.c_str()), 0);
    }
  }

  TBibleCtl& ctl() { return *gBibleCtl; }

  // Adds an active module of that code (title = name unless given) and ends access.
  TInt Add(const std::string& name, std::uint8_t code, const std::string& path = "*", std::uint8_t db = 0) {
    ctl().AddModuleWithModuleCode(name, code);
    const TInt h = ctl().GetModuleHandle();
    ctl().SetModuleCode(code);
    ctl().SetModuleDBCode(db);
    ctl().SetModulePath(path);
    ctl().SetModuleTitle(name + " title");
    ctl().EndAccess();
    return h;
  }

  // The note pointer of the entry with that handle.
  TNotePtr Pointer(TInt handle) {
    ctl().SetModuleHandle(handle);
    const TNotePtr p = ctl().GetModuleNotePtr();
    ctl().EndAccess();
    return p;
  }

  // Loads a message file whose sections 81 and 83 carry the catalogue's two messages and
  // whose category section lists 005, 012, 100, 200 and 900.
  void LoadCatalogueMessages() {
    TMessageBodies bodies = vrntest::StandardMessageBodies();
    bodies[17] = {"005 Bibles", "012 Commentaries", "100 History", "200 Dictionaries", "900 Undefined", "/*"};
    bodies[28] = {"005 012 100 200 900", "/*"};
    bodies[81] = {"Invalid Module Code", "Refused module %1"};
    bodies[83] = {"Invalid Notes Control File", "Unreadable control file %1"};
    const std::string file =
        vrntest::WriteMessageFile(sandbox.root() + "Messages.TST", vrntest::MessageFileLines(bodies));
    ASSERT_EQ(LoadMessages(file), 0);
  }

  int LogCount(const std::string& text) const {
    return static_cast<int>(std::count_if(gStartupLogList.begin(), gStartupLogList.end(),
                                          [&](const std::string& l) { return l.find(text) != std::string::npos; }));
  }

  std::string Read(const std::string& path) const { return vrntest::Sandbox::Read(path); }
  bool Exists(const std::string& path) const { return std::filesystem::exists(path); }

  // Selects by abbreviation; fails the test when the module is not there.
  void Select(const std::string& name) { ASSERT_TRUE(ctl().FindModule(name)) << name; }
};

}  // namespace cattest
