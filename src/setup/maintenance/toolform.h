// The Conversion Tools dialog's rules without Qt: nine module tools started as System Tools
// runs without their parameters being typed. The tool table is data; each row names the System
// Tools tool, where its input and output come from and how they are browsed. Tool 0 takes its
// input as a file pattern matched against the names of the input's folder only; each match
// runs once, its output in the output's folder. A run's errors come back in Tools.Err (tool 0:
// html.log, tool 7: Summary.Txt) and go to the host's viewer before the files are removed;
// the first run that leaves errors stops the rest.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace toolform {

inline constexpr int kSection = 161;
inline constexpr int kNamesSection = 30;
inline constexpr int kHelpTopic = 23;
inline constexpr int kTools = 9;
inline constexpr int kInputHistory = 9, kOutputHistory = 10, kParmsHistory = 11;

// Where a box's list comes from.
enum class TSource { Disabled, InputHistory, OutputHistory, SelectedBibles, SelectedNotesTexts, RecordModules,
                     TextModules, DictionaryTexts, MovableNoteSets, CdFolder, UserDataFolder };
// How a box is browsed.
enum class TBrowse { None, OpenFile, SaveFile, Folder };

struct TToolRow {
  int systemTool;
  TSource input;
  TBrowse browseInput;
  TSource output;
  TBrowse browseOutput;
};
extern const TToolRow kToolTable[kTools];
inline constexpr const char* kHtmlFilter = "HTML/XML files (*.htm *.html *.xml *.sgm *.lgm)";

struct TConversionToolsForm {
  std::string caption, inputLab, outputLab, parmsLab, toolsLab;
  std::vector<std::string> toolNames;
  int tool = -1;
  std::vector<std::string> inputs, outputs, parmsList;
  std::string input, output, parms;
  bool okEnabled = false, browseInputEnabled = false, browseOutputEnabled = false;
  bool inputEnabled = false, outputEnabled = false, parmsEnabled = false;
  bool closed = false;
};

void FormShow(TConversionToolsForm& form);
void ToolsClick(TConversionToolsForm& form, int index);
// Runs the chosen tool over the boxes (each match of tool 0's pattern in turn); pump lets
// messages run between runs. False when a run failed or ran nothing.
bool CmdOKClick(TConversionToolsForm& form, const std::function<void()>& pump = {});
// One run of a tool over the boxes; its errors and results are added to or shown from log.
bool ExecCommand(TConversionToolsForm& form, int toolIndex, std::vector<std::string>& log);

// The folder part of a path, with its "/" ("" for a bare name).
std::string FolderOf(const std::string& path);

// Tool 0's pairs: each file of the input's folder matching its name part gives the input and
// the output's folder + the file's name without extension + the output's extension.
std::vector<std::pair<std::string, std::string>> PatternPairs(const std::string& input, const std::string& output);

}  // namespace toolform
