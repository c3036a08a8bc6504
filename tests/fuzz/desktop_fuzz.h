// Body of the desktop fuzz target, shared with the unit test that replays its seeds: the bytes
// become a desktop file in a private user data folder and go through EnvDeskTopLoad (which
// applies them with EnvLoad) against a headless main window, a small catalogue and a window
// manager that keeps the blocks it is given. Nothing outside the user data folder and the
// trash may change. Answers false where a fuzzer should stop with a crash.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "engine/catalogue/biblectl.h"
#include "foundation/messages/errors.h"
#include "foundation/vrntypes.h"
#include "shell/documents/childwin.h"
#include "shell/desktops/desktop.h"
#include "shell/desktops/desktopfiles.h"
#include "shell/mainwindow/keyrtns.h"
#include "support/toolbarfakes.h"

#ifndef DESKTOP_FUZZ_REPORT
#define DESKTOP_FUZZ_REPORT(path) (void)(path)
#endif

namespace desktopfuzz {

namespace fs = std::filesystem;

class KeptWindows : public TChildWindows {
 public:
  std::vector<TDesktopWindow> wins;
  int GetChildCount() override { return static_cast<int>(wins.size()); }
  bool GetChild(int& cursor, TMdiChild*& child) override {
    if (cursor >= static_cast<int>(wins.size())) {
      child = nullptr;
      return false;
    }
    child = reinterpret_cast<TMdiChild*>(&wins[static_cast<std::size_t>(cursor++)]);
    return true;
  }
  void MdiCloseAll() override { wins.clear(); }
  bool ChildDesktopState(TMdiChild* c, TDesktopWindow& state) override {
    state = *reinterpret_cast<TDesktopWindow*>(c);
    return true;
  }
  TMdiChild* MdiMakeFromDesktop(const TDesktopWindow& state) override {
    if (wins.size() >= 64) return nullptr;
    wins.push_back(state);
    return reinterpret_cast<TMdiChild*>(&wins.back());
  }
};

// A fixed screen, so the run never asks a display.
class FixedHost : public TDesktopHost {
 public:
  TDesktopRect WorkArea() override { return {0, 0, 1280, 984}; }
  std::string Today() override { return "20260315"; }
};

inline std::map<std::string, std::string> Outside(const std::string& root) {
  std::map<std::string, std::string> files;
  for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
    const std::string path = it->path().string();
    if (path.rfind(root + "user", 0) == 0 || path.find("/Trash") != std::string::npos) continue;
    if (it->is_regular_file()) {
      std::ifstream in(path, std::ios::binary);
      files[path] = std::string(std::istreambuf_iterator<char>(in), {});
    } else if ((root + "home/.local/share/Trash").rfind(path + "/", 0) != 0) {
      // The folders the trash lives in are made by the move to the trash, not by the load.
      files[path] = "<dir>";
    }
  }
  return files;
}

// Whether everything outside the user data folder and the trash is as it was (each change
// reported).
inline bool Unchanged(const std::map<std::string, std::string>& before, const std::string& root) {
  bool same = true;
  const auto after = Outside(root);
  for (const auto& [p, bytes] : after) {
    auto it = before.find(p);
    if (it == before.end() || it->second != bytes) {
      DESKTOP_FUZZ_REPORT(p);
      same = false;
    }
  }
  for (const auto& [p, bytes] : before)
    if (!after.count(p)) {
      DESKTOP_FUZZ_REPORT(p);
      same = false;
    }
  return same;
}

// A fresh user data folder under root, the key stacks and a small catalogue; what lies
// outside the user data folder, for the check after the load.
inline std::map<std::string, std::string> Prepare(const std::string& root) {
  std::error_code ec;
  fs::remove_all(root + "user", ec);
  fs::create_directories(root + "user/Desktops");
  fs::create_directories(root + "program");
  gUserDataPath = root + "user/";
  gProgramPath = root + "program/";
  auto before = Outside(root);
  InitialKeyRtns();
  gBibleCtl = new TBibleCtl;
  for (const auto& [abr, code] : std::vector<std::pair<const char*, int>>{{"KJV", 0}, {"KJVS", 0}, {"MHC", 6}}) {
    gBibleCtl->AddModuleWithModuleCode(abr, static_cast<std::uint8_t>(code));
    gBibleCtl->SetModuleCode(static_cast<std::uint8_t>(code));
    gBibleCtl->SetModuleHeader(1);
    gBibleCtl->EndAccess();
  }
  return before;
}

// The input as the desktop file the load reads; its path.
inline std::string WriteInput(const std::uint8_t* data, std::size_t size, const std::string& root) {
  const std::string path = root + "user/Desktops/Fuzz.Usr";
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  return path;
}

// Every seed of a folder through a load; the number of seeds.
template <typename Load>
int ReplaySeeds(const std::string& corpus, Load load) {
  int seeds = 0;
  for (const auto& e : fs::directory_iterator(corpus)) {
    std::ifstream in(e.path(), std::ios::binary);
    const std::string bytes(std::istreambuf_iterator<char>(in), {});
    load(e.path().string(), reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    ++seeds;
  }
  return seeds;
}

// The desktop file loaded and, when it loaded, saved back; false when anything escaped.
inline bool LoadAndSave(const std::string& path) {
  try {
    if (EnvDeskTopLoad(path, false)) EnvDeskTopSave(path);
  } catch (const std::exception&) {
    // A load reports its own errors; nothing may escape it.
    return false;
  }
  return true;
}

// The catalogue and key stacks of Prepare gone again; whether the load kept to its folder.
inline bool Finish(const std::map<std::string, std::string>& before, const std::string& root, bool ok) {
  delete gBibleCtl;
  gBibleCtl = nullptr;
  KeyEnd();
  ResetVrnTypes();
  return Unchanged(before, root) && ok;
}

// root ends in '/'; HOME and the XDG variables point into it already.
inline bool LoadDesktop(const std::uint8_t* data, std::size_t size, const std::string& root) {
  const auto before = Prepare(root);
  vrntest::ToolBarHost host;
  MdiForm = &host;
  host.f.ReadyFlag = true;
  host.MakeFunctionKeys();
  KeptWindows windows;
  FixedHost desk;
  SetChildWindows(&windows);
  SetDesktopHost(&desk);

  const bool ok = LoadAndSave(WriteInput(data, size, root));
  SetDesktopHost(nullptr);
  SetChildWindows(nullptr);
  MdiForm = nullptr;
  return Finish(before, root, ok);
}

}  // namespace desktopfuzz
