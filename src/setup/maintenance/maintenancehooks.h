// What the CD and folder maintenance tools (directory backup, supplementary CD, CD options,
// copy to and delete from the disk, CD verification) need of the shell: input histories, the
// main window's start-up flag and lists, the Bible stories path, the Copy CD menu item, the
// library selection preferences, the module name of a list line, the rich-text header of the
// main version, free space, the editor, the picture window, saving the options and the
// audio Bible. Every default answers at once and
// never blocks; the shell installs its own (shell/links/setuplinks.cpp), tests a recorder.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace cdopt {
struct TCDOptionForm;
}

// One System Tools run the conversion tools start: the tool, its reference version, the
// source, destination, control parameters and control path; auto-run, its boxes disabled.
struct TSystemToolRun {
  int tool = 0;
  std::int32_t referenceVersion = -1;
  std::string source, destination, parameters, controlPath;
};

class TMaintenanceHost {
 public:
  virtual ~TMaintenanceHost() = default;

  // Input histories (newest first) and a push onto one.
  virtual std::vector<std::string> History(int kind) { return {}; }
  virtual void PushHistory(const std::string& text, int kind) {}
  // True once the program's start-up has finished (the main window's StartupComplete).
  virtual bool StartupComplete() { return false; }
  // Adds a module to the main window's list of modules added in this run.
  virtual void AddNewModule(const std::string& abbreviation) {}
  // The Bible stories folder the main window holds, and its re-reading.
  virtual std::string BibleLandPath() { return ""; }
  virtual void SetBibleLandPath() {}
  // Enables or disables Tools > Copy CD Files to Disk.
  virtual void SetCopyCDItemEnabled(bool enabled) {}
  // Opens the library selection preferences.
  virtual void LibrarySelectionPreferences() {}
  // The module abbreviation of a list text (its first token); false when none is known.
  virtual bool PopNoteName(const std::string& text, std::string& abbreviation);
  // The rich-text document header for the main version in the display font of gOpt.
  virtual std::string RtfHeader();
  // Free kilobytes of the file system that holds the folder (FreeHardDriveSpace).
  virtual std::int64_t FreeKb(const std::string& folder);
  // Opens text files in the editor (TB_EditMultiple) with its return mode (3: the directory
  // backup runs again when the editor closes); the files are read before it answers.
  virtual void EditFiles(const std::vector<std::string>& files, int editorMode) {}
  // Opens a picture window on a picture entry of a module (TB_Image).
  virtual void TB_Image(std::uint8_t noteType, std::int32_t notePtr, std::int32_t imageNumber) {}
  // Saves the options record gOpt (OptSave).
  virtual void OptSave() {}
  // The caption of a main-window menu by its component name ("mnuFile"); "" when none.
  virtual std::string MenuCaption(const std::string& menuName) { return ""; }
  // True once the main window has loaded its desktop (the start-up is past it).
  virtual bool DeskTopLoaded() { return true; }
  // Closes every document window of the main window (MdiCloseAll).
  virtual void MdiCloseAll() {}
  // The main Bible version (gMainVersion).
  virtual std::int32_t MainVersion() { return -1; }
  // Runs a System Tools tool in its dialog and answers when it has finished; the default
  // runs nothing (logged).
  virtual void RunSystemTool(const TSystemToolRun& run);

  // The audio Bible: its folder, where it lies, and copying and removing it.
  virtual std::string AudioPath() { return ""; }
  virtual bool AudioBibleOnCDDrive();
  virtual bool AudioBibleOnHardDrive();
  virtual bool IsAudioBibleEnabled() { return false; }
  virtual bool NewAudioFormat() { return false; }
  virtual void InitialAudio(bool scan) {}
  virtual bool CopyAudioBibleToHardDrive() { return false; }
  virtual bool DeleteAudioBibleFromHardDrive() { return false; }
};

// What a long run of a tool shows and whether its dialog's stop flag is set.
class TMaintenanceEvents {
 public:
  virtual ~TMaintenanceEvents() = default;
  virtual void Status(const std::string& text) {}
  // Lets messages run; true when the run is to stop.
  virtual bool Pump() { return false; }
};

TMaintenanceHost& maintenanceHost();
void SetMaintenanceHost(TMaintenanceHost* host);  // nullptr: the default

// The modal forms of the tools, installed by the forms library (setup/cd/ui/maintenancedialogs.h).
// Without them the supplementary-CD form is not shown (logged), the Copy to Hard Disk run of
// the start-up copies everything without a window and the CD options take the saved ticks.
struct TMaintenanceForms {
  std::function<void()> AddCD;
  std::function<void(bool copyAll)> CopyCD;
  // Shows the CD options over the state (FormShow and, when the user closes it, OK).
  std::function<void(cdopt::TCDOptionForm&)> CDOption;
  // The getting-started tutorial menu.
  std::function<void()> Tutorial;
  // A System Tools run in its dialog (the shell's forms install it).
  std::function<void(const TSystemToolRun&)> SystemTool;
};
TMaintenanceForms& maintenanceForms();
void ResetMaintenanceForms();
