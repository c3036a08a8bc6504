// Recorders and fakes for the interfaces of platform/hooks_ext.h.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/hooks_ext.h"

namespace vrntest {

class RecordingMainWindowFields : public plat::MainWindowFields {
 public:
  std::array<std::string, plat::kStandardCaptionCount> captions;
  int runNumber = 0;
  bool administratorRunNumberPending = false;
  bool configurationCancelled = false;
  std::string defaultDirectory;
  int prefixRuns = 0;
  void SetCaption(int which, const std::string& text) override {
    if (which >= 0 && which < plat::kStandardCaptionCount) captions[which] = text;
  }
  std::string Caption(int which) const override {
    return which >= 0 && which < plat::kStandardCaptionCount ? captions[which] : std::string();
  }
  int RunNumber() const override { return runNumber; }
  void SetAdministratorRunNumberPending(bool on) override { administratorRunNumberPending = on; }
  void SetConfigurationCancelled(bool on) override { configurationCancelled = on; }
  std::string DefaultDirectory() const override { return defaultDirectory; }
  void SetDefaultDirectory(const std::string& folder) override { defaultDirectory = folder; }
  void MdiPrefixRoutine() override { ++prefixRuns; }
};

class FakeEngineServices : public plat::EngineServices {
 public:
  int cdType = 8;
  std::string parserr;
  int GetCdType() override { return cdType; }
  std::string Parserr() override { return parserr; }
};

class FakeAudioServices : public plat::AudioServices {
 public:
  bool onCDDrive = false, onHardDrive = false;
  bool AudioBibleOnCDDrive() override { return onCDDrive; }
  bool AudioBibleOnHardDrive() override { return onHardDrive; }
};

class RecordingInstallServices : public plat::InstallServices {
 public:
  int registrations = 0;
  void RegisterVorlanBible() override { ++registrations; }
};

class RecordingHelpViewer : public plat::HelpViewer {
 public:
  struct Shown {
    std::string page, title;
  };
  std::vector<Shown> shown;
  bool Show(const std::string& page, const std::string& title) override {
    shown.push_back({page, title});
    return true;
  }
};

class RecordingDocumentOpener : public plat::DocumentOpener {
 public:
  std::vector<std::string> opened;
  std::string failure;  // when set, every Open fails with it
  bool Open(const std::string& path) override {
    opened.push_back(path);
    return failure.empty();
  }
  std::string ErrorText() const override { return failure; }
};

class FakeScreenReaderProbe : public plat::ScreenReaderProbe {
 public:
  bool running = false;
  bool ScreenReaderRunning() override { return running; }
};

class FakeWindowProcesses : public plat::WindowProcesses {
 public:
  std::map<std::intptr_t, long> pids;
  long ProcessId(std::intptr_t window) override {
    auto it = pids.find(window);
    return it == pids.end() ? 0 : it->second;
  }
};

class CountingMessageFileCheck : public plat::MessageFileCheck {
 public:
  bool answer = true;
  int calls = 0;
  bool Check() override {
    ++calls;
    return answer;
  }
};

// Installs a full set for the lifetime of the object and puts every default back after
// (the message-file check too, which a test installs itself when it needs one).
struct RecordingHooksExt {
  RecordingMainWindowFields mainFields;
  FakeEngineServices engine;
  FakeAudioServices audio;
  RecordingInstallServices install;
  RecordingHelpViewer helpViewer;
  RecordingDocumentOpener documents;
  FakeScreenReaderProbe screenReader;
  FakeWindowProcesses windowProcesses;
  RecordingHooksExt();
  ~RecordingHooksExt();
};

}  // namespace vrntest
