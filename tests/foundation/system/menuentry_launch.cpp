// labels: integration setup
// The program's menu entry as a desktop starts it: gio launch, which reads the entry as GLib
// does, runs the program of a folder whose name holds a percent sign (GLib looks for the
// program under its written name before "%%" becomes "%"), blanks, quotes, "=", "$" or a
// backslash; desktop-file-validate accepts the entry, and it names its windows' class.
// Skipped without gio; the validation without desktop-file-validate.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "foundation/system/shelllnk.h"
#include "support/sandbox.h"

namespace {

namespace fs = std::filesystem;
using vrntest::Sandbox;

bool Installed(const char* program) {
  return std::system((std::string("command -v ") + program + " > /dev/null 2>&1").c_str()) == 0;
}

TEST(MenuEntryLaunch, TheDesktopStartsTheProgramOfAnyFolder) {
  if (!Installed("gio")) GTEST_SKIP() << "gio is not installed (scripts/install-deps.sh installs it)";
  Sandbox box;
  const std::string ran = box.root() + "ran", entry = box.root() + "vorlan-bible.desktop";
  for (const std::string folder : {"plain", "100% sure", "a=b% c", "it's \"quoted\" $HOME", "back\\slash %d"}) {
    SCOPED_TRACE(folder);
    const std::string program = box.Dir(folder) + "Vrn";
    std::ofstream(program) << "#!/bin/sh\nprintf '%s' \"$0\" > '" << ran << "'\n";
    fs::permissions(program, fs::perms::owner_all);
    ASSERT_TRUE(setup::CreateLink(program, entry, "Vorlan Bible", "0123456789abcdef"));
    fs::remove(ran);
    ASSERT_EQ(std::system(("gio launch '" + entry + "' > /dev/null 2>&1").c_str()), 0) << Sandbox::Read(entry);
    // The program runs detached from gio.
    for (int i = 0; i < 100 && Sandbox::Read(ran) != program; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(Sandbox::Read(ran), program) << Sandbox::Read(entry);
    if (Installed("desktop-file-validate"))
      EXPECT_EQ(std::system(("desktop-file-validate '" + entry + "'").c_str()), 0) << Sandbox::Read(entry);
  }
  EXPECT_NE(Sandbox::Read(entry).find("\nStartupWMClass=" + std::string(setup::kWindowClass) + "\n"), std::string::npos);
}

}  // namespace
