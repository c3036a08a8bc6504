// Further up-calls of the foundation: what the message file, help, configuration and shell
// routines read or ask of the main window and of subsystems that sit above the foundation.
//
// Same rules as hooks.h: every interface has a default that never blocks (it logs to stderr
// and gives the negative or empty answer); the shell installs the real implementations,
// tests the recorders of tests/support/recorders_ext.h.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace plat {

// Private window messages of the main window.
inline constexpr unsigned WM_APP = 0x8000;
inline constexpr unsigned CMExecuteDictionary = WM_APP + 1002;
inline constexpr unsigned CMExecuteAccounting = WM_APP + 1003;
inline constexpr unsigned CMExecuteBackup = WM_APP + 1004;
inline constexpr unsigned CMShutDown = WM_APP + 1005;
inline constexpr unsigned CMInitialization = WM_APP + 1009;

// The twelve standard captions of the main window, in the order of message section 9.
enum StandardCaption : int {
  kCaptionOk = 0,
  kCaptionCancel,
  kCaptionHelp,
  kCaptionExit,
  kCaptionYes,
  kCaptionNo,
  kCaptionBrowse,
  kCaptionApply,
  kCaptionQuestion,
  kCaptionError,
  kCaptionInformation,
  kCaptionExtra,
  kStandardCaptionCount
};

// Fields and routines of the main window beyond plat::MainWindow.
class MainWindowFields {
 public:
  virtual ~MainWindowFields() = default;
  virtual void SetCaption(int which, const std::string& text) = 0;
  virtual std::string Caption(int which) const = 0;
  // The run number kept in the desktop ("RunNumber").
  virtual int RunNumber() const = 0;
  // Set when a reconfiguration is due in a program administrator run.
  virtual void SetAdministratorRunNumberPending(bool on) = 0;
  virtual void SetConfigurationCancelled(bool on) = 0;
  // The remembered default folder ("DefaultDirectory").
  virtual std::string DefaultDirectory() const = 0;
  virtual void SetDefaultDirectory(const std::string& folder) = 0;
  // The window manager's prefix routine: stops audio reading, forgets the last-opened child.
  virtual void MdiPrefixRoutine() = 0;
};

// Engine answers the foundation needs before the engine is linked beneath it.
class EngineServices {
 public:
  virtual ~EngineServices() = default;
  // The edition of the program CD (4 basic; 8 none known).
  virtual int GetCdType() = 0;
  // The engine's last parse-error text.
  virtual std::string Parserr() = 0;
};

// Where the audio Bible was found.
class AudioServices {
 public:
  virtual ~AudioServices() = default;
  virtual bool AudioBibleOnCDDrive() = 0;
  virtual bool AudioBibleOnHardDrive() = 0;
};

// Installation services.
class InstallServices {
 public:
  virtual ~InstallServices() = default;
  // Registers the program again for the current user.
  virtual void RegisterVorlanBible() = 0;
};

// The help viewer: shows one page of the help folder under a title.
class HelpViewer {
 public:
  virtual ~HelpViewer() = default;
  virtual bool Show(const std::string& page, const std::string& title) = 0;
};

// Opens a document or folder with the desktop's program for it. `path` is absolute and is
// handed over as one argument, never through a shell.
class DocumentOpener {
 public:
  virtual ~DocumentOpener() = default;
  virtual bool Open(const std::string& path) = 0;
  // Why the last Open failed, in words for the user; "" after one that worked.
  virtual std::string ErrorText() const = 0;
};

// Whether a screen reader runs in the desktop session.
class ScreenReaderProbe {
 public:
  virtual ~ScreenReaderProbe() = default;
  virtual bool ScreenReaderRunning() = 0;
};

// The process that owns a top-level window of plat::WindowList.
class WindowProcesses {
 public:
  virtual ~WindowProcesses() = default;
  // 0 when unknown.
  virtual long ProcessId(std::intptr_t window) = 0;
};

// The editor's check of its command section, run by the message-file loader.
class MessageFileCheck {
 public:
  virtual ~MessageFileCheck() = default;
  virtual bool Check() = 0;
};

struct HooksExt {
  MainWindowFields* mainFields;
  EngineServices* engine;
  AudioServices* audio;
  InstallServices* install;
  HelpViewer* helpViewer;
  DocumentOpener* documents;
  ScreenReaderProbe* screenReader;
  WindowProcesses* windowProcesses;
  MessageFileCheck* messageFileCheck;
};

HooksExt& hooksExt();
// Puts every hook of HooksExt back to its default.
void ResetHooksExt();
// The slots of HooksExt still at their default, by name ("hooksExt.windowProcesses").
std::vector<std::string> HooksExtAtDefault();

}  // namespace plat
