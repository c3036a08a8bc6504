// The shortcuts of the installation: freedesktop menu entries (".desktop" files).
#pragma once

#include <string>

namespace setup {

inline constexpr const char* kInstallIdKey = "X-Vorlan-Bible-Install";
// The class of the program's windows (WM_CLASS), named by its menu entry's StartupWMClass so
// that a panel shows the running program under the entry's icon.
inline constexpr const char* kWindowClass = "VorlanBible";

// An argument of an Exec= value: quoted by the Desktop Entry rules when it needs to be, its
// '"', '`', '$' and '\' escaped inside the quotes, '%' doubled, then the backslashes of the
// string value escaped once more.
std::string DesktopExecArgument(const std::string& argument);

// The Exec= value that starts a program. A "%" in its path is doubled, as literal percent
// signs are, and GLib looks for a program of the doubled name before it expands the line: such
// a path is handed to "sh -c 'exec "$0"'" as its argument, where the expansion reaches it.
std::string DesktopExecProgram(const std::string& program);

// The text of a menu entry named `name` that starts `target` (a program, its windows' class
// named), or opens it with xdg-open (a ".pdf" document, without case); Icon=vorlan-bible, the
// program's categories and the install id.
std::string DesktopEntryText(const std::string& target, const std::string& name, const std::string& id);

// Writes the entry to `link` atomically with `mode`; false when the target or the name holds a
// control character, or the file cannot be written. An existing file is replaced only when it
// is one of our entries (it carries the install id key).
bool CreateLink(const std::string& target, const std::string& link, const std::string& name, const std::string& id,
                unsigned mode = 0644);

// The install id a menu entry carries, "" when none (or no such file).
std::string DesktopEntryInstallId(const std::string& file);

}  // namespace setup
