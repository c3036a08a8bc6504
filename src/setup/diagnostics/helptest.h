// The help test's rules without Qt: walking the 149 help topics, the defective list kept in
// "Help.Err", and the developer's check for help topics and message names no source uses any
// more and for forms too large. The developer source folder is [Configure]
// "DeveloperSourceFolder" of the user's User.Ini (empty: the check is off); its project file
// is "CMakeLists.txt", its unit sources the "*.cpp" and "*.h" files below "src/" except those
// of the message unit (src/foundation/messages/msgs.*), its form description files the "*.dfm" files.
// Only regular files inside the folder are read; no link is followed out of it. The code
// names a help topic or a message by its name or by its number (NumbersTheCodeUses).
#pragma once

#include <functional>
#include <set>
#include <string>
#include <vector>

namespace helptest {

inline constexpr int kSection = 184;
inline constexpr int kHelpTopic = 118;
inline constexpr int kLastTopic = 148;
inline constexpr int kLastMessage = 332;
inline constexpr int kMaxHeight = 450, kMaxWidth = 640;
inline constexpr const char* kErrorFile = "Help.Err";
inline constexpr const char* kProjectFile = "CMakeLists.txt";

struct TTestVorlanHelpsForm {
  std::string caption;
  // HelpsToTestLab, DefectiveHelpsLab, CmdTest, CmdPass, CmdFail, CmdObsolete, CmdHjp.
  std::string labels[7];
  std::vector<std::string> helpsToTest;  // the 149 topic names, the first empty
  std::vector<std::string> defective;
  int selected = 0;
  std::string progress = "0/0";
  std::string sourceFolder;  // the developer source folder, ending in "/" ("" when none)
  bool obsoleteEnabled = false;
  bool closed = false;
};

// The developer source folder of User.Ini, "" when not set.
std::string DeveloperSourceFolder();

void FormShow(TTestVorlanHelpsForm& form);
// The topic number Test opens.
int CmdTestTopic(const TTestVorlanHelpsForm& form);
void CmdPassClick(TTestVorlanHelpsForm& form);
void CmdFailClick(TTestVorlanHelpsForm& form);
// Writes "Help.Err" (replacing it) or removes it when the list is empty; false when the file
// could not be written or removed.
bool CmdExitClick(TTestVorlanHelpsForm& form);
// The obsolete-name and form-size check; progress shows each step.
void CmdObsoleteClick(TTestVorlanHelpsForm& form, const std::function<void()>& pump = {});

// The numbers C++ sources name messages and help topics by, outside comments and strings: the
// literal first argument of a call whose routine's name holds "Msg", "Message" or "Query"
// (messages) or "Help" (topics), and every number a named constant ("k" and a capital
// letter: kName = N, kName{N}, kName[] = {N, ...}) holds that the code uses besides defining
// it (both).
struct TCodeNumbers {
  std::set<long long> messages, topics;
};
TCodeNumbers NumbersTheCodeUses(const std::vector<std::string>& sources);

// The last blank-separated token of the line as a number; false when it is none.
bool KeyWordValue(const std::string& line, long long& value);
// The size finding of one form description file ("" when none): the first line holding
// "Height = " is tested for height, otherwise one holding "Width = " for width; a line whose
// last token is no number is logged and skipped.
std::string CheckFormSize(const std::string& fileName, const std::vector<std::string>& lines);

}  // namespace helptest
