#include "foundation/system/jaws.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "foundation/messages/errors.h"
#include "foundation/text/tools.h"
#include "foundation/files/winsys_files.h"
#include "foundation/system/winsys_system.h"
#include "platform/hooks.h"
#include "platform/hooks_ext.h"

namespace {

// Control classes of the program and the screen reader's classes they behave like.
constexpr const char* kJawsClasses[40][2] = {
    {"TBitBtn", "Button"},
    {"TButton", "Button"},
    {"TCheckBox", "CheckBox"},
    {"TCheckListBox", "ExtendedSelectListBox"},
    {"TColorDialog", "Dialog"},
    {"TComboBox", "ComboBox"},
    {"TDirectoryListBox", "ListBox"},
    {"TDriveComboBox", "ComboBox"},
    {"TEdit", "Edit"},
    {"TFileListBox", "ListBox"},
    {"TFilterComboBox", "ComboBox"},
    {"TFindDialog", "Dialog"},
    {"TFontDialog", "Dialog"},
    {"TGroupBox", "GroupBox"},
    {"THeaderControl", "HeaderBar"},
    {"TLabel", "Static"},
    {"TListBox", "ListBox"},
    {"TListView", "ListView"},
    {"TMaskEdit", "Edit"},
    {"TMemo", "Edit"},
    {"TOpenDialog", "Dialog"},
    {"TOpenPictureDialog", "Dialog"},
    {"TPageControl", "TabControl"},
    {"TPrintDialog", "Dialog"},
    {"TPrinterSetupDialog", "Dialog"},
    {"TRadioButton", "RadioButton"},
    {"TRadioGroup", "GroupBox"},
    {"TReplaceDialog", "Dialog"},
    {"TRichEdit", "Edit"},
    {"TSaveDialog", "Dialog"},
    {"TSavePictureDialog", "Dialog"},
    {"TScrollBar", "ScrollBar"},
    {"TSpeedButton", "Button"},
    {"TStaticText", "Static"},
    {"TStatusBar", "StatusBar"},
    {"TTabControl", "TabControl"},
    {"TToolBar", "ToolBar"},
    {"TTrackBar", "Slider"},
    {"TTreeView", "TreeView"},
    {"TUpDown", "SpinBox"},
};

// The top-level window captioned "JAWS"; false when there is none.
bool FindJawsWindow(std::intptr_t& handle) {
  for (const plat::WindowInfo& w : plat::hooks().windowList->Windows())
    if (w.caption == "JAWS") {
      handle = w.handle;
      return true;
    }
  return false;
}

// The visible subfolders of a folder, by name.
std::vector<std::string> SubFolders(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  std::error_code ec;
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    std::error_code ec2;
    if (!name.empty() && name[0] != '.' && it->is_directory(ec2)) names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

std::string ReadExeLink(long processId) {
  if (processId <= 0) return {};
  const std::string link = "/proc/" + std::to_string(processId) + "/exe";
  char buffer[4096];
  const ssize_t n = ::readlink(link.c_str(), buffer, sizeof buffer);
  if (n <= 0 || n >= static_cast<ssize_t>(sizeof buffer)) return {};
  return std::string(buffer, static_cast<std::size_t>(n));
}

}  // namespace

void BuildJawsControlFile(TStringList& lines) {
  lines.clear();
  lines.push_back("[WindowClasses]");
  for (const auto& pair : kJawsClasses) lines.push_back(std::string(pair[0]) + "=" + pair[1]);
}

bool JawsScreenReaderExists() {
  std::intptr_t handle = 0;
  return FindJawsWindow(handle) || plat::hooksExt().screenReader->ScreenReaderRunning();
}

TStringList JawsSettingsDirectories() {
  TStringList list;
  std::intptr_t window = 0;
  if (!FindJawsWindow(window)) return list;
  const std::string base = WindowsUserApplicationDataFilesDirectory() + "Freedom Scientific/Jaws/";
  for (const std::string& version : SubFolders(base)) {
    const std::string settings = base + version + "/Settings/";
    std::error_code ec;
    if (!std::filesystem::is_directory(settings, ec)) continue;
    for (const std::string& language : SubFolders(settings)) list.push_back(settings + language + "/");
  }
  const std::string program = GetProcessNameFromWnd(window);
  if (!program.empty()) {
    const std::string settings = std::filesystem::path(program).parent_path().string() + "/Settings/";
    for (const std::string& language : SubFolders(settings))
      if (Tools::FoldLower(language) != "mrgtemp") list.push_back(settings + language + "/");
  }
  std::sort(list.begin(), list.end());
  return list;
}

std::string GetProcessNameFromWnd(std::intptr_t window) {
  bool exists = false;
  for (const plat::WindowInfo& w : plat::hooks().windowList->Windows())
    if (w.handle == window) exists = true;
  if (!exists) return {};
  const long pid = plat::hooksExt().windowProcesses->ProcessId(window);
  return IsWinNT() ? GetExePS(pid) : GetExeTH(pid);
}

std::string GetExePS(long processId) { return ReadExeLink(processId); }

std::string GetExeTH(long processId) {
  if (processId <= 0) return {};
  // Walk the process table for the entry with this id.
  std::error_code ec;
  for (std::filesystem::directory_iterator it("/proc", ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name == std::to_string(processId)) return ReadExeLink(processId);
  }
  return {};
}

bool SetupJawsClasses(const std::string& name) {
  TStringList lines;
  BuildJawsControlFile(lines);
  bool wrote = false;
  for (const std::string& folder : JawsSettingsDirectories()) {
    const std::string file = folder + name + ".jcf";
    if (File_Exists(file)) continue;
    wrote = true;
    if (!SaveToFile(lines, file, false)) SignalContinue("Unable to update Jaws Control file: " + file);
  }
  return wrote;
}
