// The text builders of the Windows resources report that other parts use: the one-line
// screen description the catalogue records and the form defaults show when the screen is too
// small, and the memory report of the System Tools log and the report itself.
#pragma once

#include <cstdint>
#include <string>

struct TMemoryStatus;

// "<screen width> x <screen height> (T=<top>, L=<left>, W=<width>, H=<height>, FS=<scale>%)":
// the primary screen's full size and the main window's frame, scale = value * 100 div 75.
void GetScreenCharacteristicsValues(int value, std::string& text);

// (bytes + 1048575) div 1048576 and " MB": whole megabytes rounded up.
std::string FormatMemorySize(std::uint64_t bytes);
// "  (<free MB> MB Free)" of the file system holding the path (the current folder's when empty).
std::string FormatFreeDriveSpace(const std::string& path);
// The memory report of message 267 over the status given, four lines joined by CR LF; reads
// the section to its end.
std::string GetMemoryStatus(const TMemoryStatus& status);
// The same over the running system's memory status.
std::string GetMemoryStatus();
