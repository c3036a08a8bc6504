// The desktop unit's test bed: a sandboxed user folder, a small active catalogue, the main
// window as the tool bar's fake host, a window manager that keeps the desktop blocks it was
// given, the message recorder and a fixed clock.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/catalogue/biblectl.h"
#include "foundation/config/configur.h"
#include "foundation/messages/msgs.h"
#include "foundation/vrntypes.h"
#include "foundation/config/windowtabs.h"
#include "platform/files.h"
#include "shell/documents/childwin.h"
#include "shell/desktops/desktop.h"
#include "shell/desktops/desktopfiles.h"
#include "shell/mainwindow/keyrtns.h"
#include "support/msgfixture.h"
#include "support/recorders.h"
#include "support/recorders_ext.h"
#include "support/sandbox.h"
#include "support/toolbarfakes.h"

namespace vrntest {

// The lines of a file written with CR LF.
inline TStringList CrLfLines(const std::string& bytes) {
  TStringList out;
  std::size_t start = 0;
  while (start < bytes.size()) {
    std::size_t end = bytes.find("\r\n", start);
    if (end == std::string::npos) end = bytes.size();
    out.push_back(bytes.substr(start, end - start));
    start = end + 2;
  }
  return out;
}

// Windows as the desktop sees them: each is its saved block.
class DesktopWindows : public TChildWindows {
 public:
  std::vector<TDesktopWindow> wins;
  int active = -1;
  int failMake = -1;  // the n-th make (from 0) fails
  int makes = 0;
  int closeAlls = 0;
  TMdiChild* Child(int i) { return reinterpret_cast<TMdiChild*>(&wins[static_cast<std::size_t>(i)]); }
  int Index(TMdiChild* c) const { return static_cast<int>(reinterpret_cast<const TDesktopWindow*>(c) - wins.data()); }
  int GetChildCount() override { return static_cast<int>(wins.size()); }
  bool GetChild(int& cursor, TMdiChild*& child) override {
    if (cursor >= static_cast<int>(wins.size())) {
      child = nullptr;
      return false;
    }
    child = Child(cursor++);
    return true;
  }
  TMdiChild* GetActiveChild() override { return active >= 0 ? Child(active) : nullptr; }
  void MdiCloseAll() override {
    ++closeAlls;
    wins.clear();
    active = -1;
  }
  int ChildKind(TMdiChild* c) override { return wins[static_cast<std::size_t>(Index(c))].FormId; }
  bool ChildDesktopState(TMdiChild* c, TDesktopWindow& state) override {
    state = wins[static_cast<std::size_t>(Index(c))];
    return true;
  }
  TMdiChild* MdiMakeFromDesktop(const TDesktopWindow& state) override {
    if (makes++ == failMake) return nullptr;
    wins.push_back(state);
    active = static_cast<int>(wins.size()) - 1;
    return Child(active);
  }
};

// A fixed clock and a fixed screen.
class DesktopTestHost : public TDesktopHost {
 public:
  std::string today = "20260315";
  TDesktopRect work{0, 0, 1280, 984};
  std::string Today() override { return today; }
  TDesktopRect WorkArea() override { return work; }
};

class DesktopBed : public ::testing::Test {
 protected:
  Sandbox box;
  RecordingHooks hooks;
  RecordingHooksExt ext;
  ToolBarHost host;
  DesktopWindows windows;
  DesktopTestHost desk;

  void SetUp() override {
    ResetVrnTypes();
    ResetConfigur();
    gUserDataPath = box.Dir("user");
    gProgramPath = box.Dir("pgm");
    TMessageBodies bodies = StandardMessageBodies();
    bodies[11] = {"All OldTestament NewTestament"};
    bodies[61] = {"Desktop Not Saved", "The desktop could not be saved: %1"};
    bodies[62] = {"Desktop Name Not Usable", "The desktop name %1 cannot be used."};
    bodies[125] = {"Obsolete Tool Bar", "Obsolete tool bar: %1"};
    bodies[296] = {"Create a desktop?"};
    bodies[297] = {"This desktop is locked. Open it anyway?"};
    ASSERT_EQ(LoadMessages(WriteMessageFile(box.root() + "Messages.TST", MessageFileLines(bodies))), 0);
    hooks.messages.shown.clear();
    InitialKeyRtns();
    ResetWindowTabModules();
    gBibleCtl = new TBibleCtl;
    Add("KJV", 0);
    Add("KJVS", 0);
    Add("MHC", 6);
    Add("STRONGG", 2);
    Add("TOPICS", 4);
    Add("PICS", 10);
    MdiForm = &host;
    host.f.ReadyFlag = true;
    host.MakeFunctionKeys();
    // Every command may be a tool-bar function.
    for (int v = 1; v <= 106; ++v) {
      host.f.ButtonFunctionIndex[static_cast<std::size_t>(v)] = v;
      host.f.ButtonFunctionItems.push_back(v);
    }
    SetChildWindows(&windows);
    SetDesktopHost(&desk);
  }
  void TearDown() override {
    plat::SetWriteFaultHook(nullptr);
    SetDesktopHost(nullptr);
    SetChildWindows(nullptr);
    MdiForm = nullptr;
    delete gBibleCtl;
    gBibleCtl = nullptr;
    KeyEnd();
    ResetWindowTabModules();
    ResetMsgs();
    ResetConfigur();
    ResetVrnTypes();
  }
  static void Add(const std::string& name, std::uint8_t code) {
    gBibleCtl->AddModuleWithModuleCode(name, code);
    gBibleCtl->SetModuleCode(code);
    gBibleCtl->SetModuleHeader(1);
    gBibleCtl->SetModuleTitle(name + " title");
    gBibleCtl->EndAccess();
  }
  bool Shown(int id) const {
    for (const ShownMessage& m : hooks.messages.shown)
      if (m.caption.find(AssignMessageId("", id)) != std::string::npos) return true;
    return false;
  }
  std::string Desk(const std::string& name) const { return gUserDataPath + "Desktops/" + name; }
  std::string WriteDesk(const std::string& name, const TStringList& lines) const {
    std::string bytes;
    for (const std::string& l : lines) bytes += l + "\r\n";
    return box.Write("user/Desktops/" + name, bytes);
  }
  static TStringList Lines(const std::string& bytes) { return CrLfLines(bytes); }
};

}  // namespace vrntest
