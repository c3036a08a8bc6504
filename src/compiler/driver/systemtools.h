// The System Tools state: paths, options and counters every compiler step reads and writes
// while a run is on. The dialog itself comes with the form layer; this is its headless core.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

struct TFileRec;

struct TSystemTools {
  bool AutoRun = false;
  std::uint8_t RequestedTool = 0;
  std::uint8_t CurrentTool = 0;
  bool UseHistory = false;
  bool FirstShow = false;
  std::FILE* ToolsLog = nullptr;  // Tools.Log, nullptr when closed
  std::FILE* ToolsErr = nullptr;  // Tools.Err, nullptr when closed
  std::int32_t ReferenceVersion = 0;
  std::vector<std::string> EditErrors;
  bool CompileDialogRun = false;
  bool BatchRun = false;
  bool Cancelled = false;
  bool CheckOnly = false;
  std::int32_t ErrorCount = 0;
  bool CriticalError = false;
  // The notes builder of this run wrote a Copyrite.Dat for the destination, which the module
  // build that follows takes over (it is a build file it would otherwise drop).
  bool NotesCopyright = false;
  // The folder of the run's work folder where the notes builder left what it made for the
  // destination (Index.Dat, the "x" index notes, Copyrite.Dat): the module build that follows
  // takes them into its staged module, tool 2 swaps them in alone; "" when there is none.
  std::string NotesOutput;
  bool NoNumbers = false;
  bool NoCheck = false;
  std::uint8_t Options = 0;
  std::string SourceDir, DestinationDir, WorkingDir, ControlDir;
  std::string ModuleName;
  std::string ControlParameters;
  std::array<TFileRec*, 12> SortFiles{};  // slots 1 to 11 are used
  std::vector<std::string> WorkList;
  std::int32_t LineNumber = 0, VerseLine = 0;
  std::int32_t CurrentVerse = 0;
  std::string SourceFileName;
  std::int32_t WordRecordCount = 0, TotalRecordCount = 0, HotRecordCount = 0;
  // What a run that failed says about it: the last error logged and the build step it stopped
  // in (both cleared when a run starts).
  std::string LastError;
  std::string FailedStep;

  // The form's boxes: source, destination, working, control parameters, control path.
  std::string SourcePath, DestinationPath, WorkingPath, ControlParms, ControlPath;
  std::string Caption;
  std::array<std::vector<std::string>, 4> PathHistories;  // slots 12 to 15
  std::vector<std::string> SystemLog;  // the log box, at most 101 lines
  std::string RunStatus;               // the status line
  bool Running = false;                // a run is on the stack
  bool CloseAfterRun = false;          // a second Cancel came during the run
  bool Closed = false;                 // Exit closed the dialog
  bool ExitEnabled = true;
  bool OKEnabled = true;

  TSystemTools() = default;
  TSystemTools(const TSystemTools&) = delete;
  TSystemTools& operator=(const TSystemTools&) = delete;
  ~TSystemTools();
};

// The dialog of the current run, nullptr when none is shown.
extern TSystemTools* gSystemTools;

// Closes the log files of the current dialog and clears gSystemTools (tests).
void ResetSystemTools();

// Appends one AutoEdit.Lst line to gSystemTools->EditErrors: number, line number and the message
// in double quotes, a leading "~" dropped and inner double quotes written as 0x01.
void AddEditError(std::int32_t number, std::int32_t lineNumber, const std::string& message);
// Writes the edit-error list to AutoEdit.Lst in the user data folder (CRLF, atomic); false when
// the save failed (the old file is kept).
bool WriteAutoEditList(const std::vector<std::string>& lines);
// Removes AutoEdit.Lst from the user data folder.
void DeleteAutoEditList();
