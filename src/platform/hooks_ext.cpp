#include "platform/hooks_ext.h"

#include <cstdio>

namespace plat {
namespace {

// Defaults: nothing blocks, nothing is shown, the empty or negative answer is given.
class DefaultMainWindowFields final : public MainWindowFields {
 public:
  void SetCaption(int, const std::string&) override {}
  std::string Caption(int) const override { return {}; }
  int RunNumber() const override { return 0; }
  void SetAdministratorRunNumberPending(bool) override {}
  void SetConfigurationCancelled(bool) override {}
  std::string DefaultDirectory() const override { return {}; }
  void SetDefaultDirectory(const std::string&) override {}
  void MdiPrefixRoutine() override {}
};

class DefaultEngineServices final : public EngineServices {
 public:
  int GetCdType() override { return 8; }
  std::string Parserr() override { return {}; }
};

class DefaultAudioServices final : public AudioServices {
 public:
  bool AudioBibleOnCDDrive() override { return false; }
  bool AudioBibleOnHardDrive() override { return false; }
};

class DefaultInstallServices final : public InstallServices {
 public:
  void RegisterVorlanBible() override {
    std::fprintf(stderr, "[install] RegisterVorlanBible: no installer linked\n");
  }
};

class DefaultHelpViewer final : public HelpViewer {
 public:
  bool Show(const std::string& page, const std::string& title) override {
    std::fprintf(stderr, "[help] %s: %s\n", title.c_str(), page.c_str());
    return false;
  }
};

class DefaultDocumentOpener final : public DocumentOpener {
 public:
  bool Open(const std::string& path) override {
    std::fprintf(stderr, "[open] %s\n", path.c_str());
    return false;
  }
  std::string ErrorText() const override { return "no program opens documents here"; }
};

class DefaultScreenReaderProbe final : public ScreenReaderProbe {
 public:
  bool ScreenReaderRunning() override { return false; }
};

class DefaultWindowProcesses final : public WindowProcesses {
 public:
  long ProcessId(std::intptr_t) override { return 0; }
};

// Without the editor linked in there is nothing to check.
class DefaultMessageFileCheck final : public MessageFileCheck {
 public:
  bool Check() override { return true; }
};

DefaultMainWindowFields gDefFields;
DefaultEngineServices gDefEngine;
DefaultAudioServices gDefAudio;
DefaultInstallServices gDefInstall;
DefaultHelpViewer gDefHelp;
DefaultDocumentOpener gDefDocuments;
DefaultScreenReaderProbe gDefScreenReader;
DefaultWindowProcesses gDefWindowProcesses;
DefaultMessageFileCheck gDefMessageCheck;

HooksExt MakeDefaults() {
  return HooksExt{&gDefFields,    &gDefEngine,       &gDefAudio,           &gDefInstall,     &gDefHelp,
                  &gDefDocuments, &gDefScreenReader, &gDefWindowProcesses, &gDefMessageCheck};
}

}  // namespace

HooksExt& hooksExt() {
  static HooksExt h = MakeDefaults();
  return h;
}

void ResetHooksExt() { hooksExt() = MakeDefaults(); }

std::vector<std::string> HooksExtAtDefault() {
  const HooksExt d = MakeDefaults();
  const HooksExt& h = hooksExt();
  std::vector<std::string> names;
  const auto check = [&names](const void* slot, const void* def, const char* name) {
    if (slot == def) names.push_back(std::string("hooksExt.") + name);
  };
  check(h.mainFields, d.mainFields, "mainFields");
  check(h.engine, d.engine, "engine");
  check(h.audio, d.audio, "audio");
  check(h.install, d.install, "install");
  check(h.helpViewer, d.helpViewer, "helpViewer");
  check(h.documents, d.documents, "documents");
  check(h.screenReader, d.screenReader, "screenReader");
  check(h.windowProcesses, d.windowProcesses, "windowProcesses");
  check(h.messageFileCheck, d.messageFileCheck, "messageFileCheck");
  return names;
}

}  // namespace plat
