// A recorder of the maintenance host (setup/maintenance/maintenancehooks.h): histories kept in
// memory, scripted free space, every call remembered. Installed for the lifetime of the object.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "setup/maintenance/maintenancehooks.h"

namespace vrntest {

class RecordingMaintenanceHost : public TMaintenanceHost {
 public:
  std::map<int, std::vector<std::string>> histories;
  bool startupComplete = false;
  std::vector<std::string> newModules, edited, calls;
  std::vector<int> editModes;  // the editor mode of each EditFiles
  std::string bibleLandPath;
  bool copyCDItemEnabled = true;
  std::function<std::int64_t(const std::string&)> freeKb;  // unset: the file system's
  std::vector<std::string> freeKbAsked;
  int optSaves = 0;
  std::vector<std::string> images;  // "<note type>/<note pointer>/<picture>"

  RecordingMaintenanceHost() { SetMaintenanceHost(this); }
  ~RecordingMaintenanceHost() override { SetMaintenanceHost(nullptr); }
  RecordingMaintenanceHost(const RecordingMaintenanceHost&) = delete;
  RecordingMaintenanceHost& operator=(const RecordingMaintenanceHost&) = delete;

  std::vector<std::string> History(int kind) override { return histories[kind]; }
  void PushHistory(const std::string& text, int kind) override {
    std::vector<std::string>& h = histories[kind];
    for (auto it = h.begin(); it != h.end();)
      it = *it == text ? h.erase(it) : it + 1;
    h.insert(h.begin(), text);
    if (h.size() > 10) h.resize(10);
  }
  bool StartupComplete() override { return startupComplete; }
  void AddNewModule(const std::string& abbreviation) override { newModules.push_back(abbreviation); }
  std::string BibleLandPath() override { return bibleLandPath; }
  void SetBibleLandPath() override { calls.push_back("SetBibleLandPath"); }
  void SetCopyCDItemEnabled(bool enabled) override { copyCDItemEnabled = enabled; }
  void LibrarySelectionPreferences() override { calls.push_back("LibrarySelectionPreferences"); }
  std::int64_t FreeKb(const std::string& folder) override {
    freeKbAsked.push_back(folder);
    return freeKb ? freeKb(folder) : TMaintenanceHost::FreeKb(folder);
  }
  void EditFiles(const std::vector<std::string>& files, int editorMode) override {
    edited.insert(edited.end(), files.begin(), files.end());
    editModes.push_back(editorMode);
  }
  void TB_Image(std::uint8_t noteType, std::int32_t notePtr, std::int32_t image) override {
    images.push_back(std::to_string(noteType) + "/" + std::to_string(notePtr) + "/" + std::to_string(image));
  }
  void OptSave() override { ++optSaves; }
};

// Installs the modal forms for the scope and puts the none-installed state back after.
struct ScopedMaintenanceForms {
  ~ScopedMaintenanceForms() { ResetMaintenanceForms(); }
};

}  // namespace vrntest
