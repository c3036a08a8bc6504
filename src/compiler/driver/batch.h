// The System Tools driver: the tool table, preparing and showing the dialog's state, a run,
// Cancel and Exit, and batch files.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "compiler/driver/systemtools.h"

struct TToolEntry {
  const char* DisplayName;  // "" for the numbers without a tool
  const char* BatchName;
};
// Tools 0 to 19; 6 and 8 have no tool.
extern const std::array<TToolEntry, 20> kToolTable;

// A tool routine of a later unit, filled into its slot by name ("BuildModule", "BuildNotes",
// "CreateConfigurationSummary", "CompressImages", "ExpandImages", "ConvertText",
// "ConvertHtml2Vrn", "ConvertBibleText", "CreateUniqueWordList", "ConvertAscii2Ansi",
// "BuildDictionaryIndex", "MoveNoteSet", "CreateAudioControlFile", "RevertBibleText").
// It answers false when it failed.
using ToolRoutine = std::function<bool()>;
void SetToolRoutine(const std::string& name, ToolRoutine routine);
// Empties every slot but those of this library ("BuildModule"), which get their routine back (tests).
void ResetToolRoutines();

// Prepares the dialog for one tool (the non-visual part of FormInit).
void Prepare(TSystemTools& tools, int tool, std::int32_t referenceVersion, bool autoRun, bool useHistory = false);
// The dialog is shown: it becomes gSystemTools, opens its log files, and the working path is the
// temporary folder.
void Show(TSystemTools& tools);
// Runs the prepared tool, or a batch (CmdOKClick). False when the run failed or ran nothing.
bool Run();
// CmdCancelClick.
void Cancel();
// CmdExitClick: closes the data sets and the log files, writes AutoEdit.Lst, closes the dialog.
void Exit();

// True when the drive of the path has more than `megabytes` whole megabytes free.
bool TestSpace(const std::string& path, std::int64_t megabytes);
// True when the folder exists, or the current tool is none of 1, 3, 4, 5 and 7.
bool CheckDestinationDirectory(const std::string& path);
// Tool 4: the catalogue does not know the module, or a note source file is newer than the
// destination's Text.Dat. Every other tool: true.
bool IsModuleToBeCompiled(const std::string& moduleName);
// Runs each line of a batch file (names resolve against the control path); the log box is
// replaced by the annotated list.
void ProcessBatch(const std::string& fileName);
