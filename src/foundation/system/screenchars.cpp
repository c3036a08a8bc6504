#include "foundation/system/screenchars.h"

#include <unistd.h>

#include "foundation/messages/msgs.h"
#include "foundation/system/shellrtns.h"
#include "foundation/files/winsys_files.h"
#include "platform/screenfacts.h"

void GetScreenCharacteristicsValues(int value, std::string& text) {
  const plat::ScreenFacts& facts = *plat::screenFacts();
  const plat::WindowFrame frame = facts.MainWindowFrame();
  text = std::to_string(facts.ScreenWidth()) + " x " + std::to_string(facts.ScreenHeight()) + " " +
         "(T=" + std::to_string(frame.top) + ", " + "L=" + std::to_string(frame.left) + ", " +
         "W=" + std::to_string(frame.width) + ", " + "H=" + std::to_string(frame.height) + ", " +
         "FS=" + std::to_string(value * 100 / 75) + "%)";
}

std::string FormatMemorySize(std::uint64_t bytes) {
  // Rounded up without overflowing near the top of the range.
  return std::to_string(bytes / 1048576 + (bytes % 1048576 != 0)) + " MB";
}

std::string FormatFreeDriveSpace(const std::string& path) {
  std::string folder = path;
  if (folder.empty()) {
    char cwd[4096];
    folder = ::getcwd(cwd, sizeof cwd) ? cwd : "/";
  }
  const std::int64_t kb = FreeHardDriveSpace(folder);
  return "  (" + std::to_string(kb < 0 ? 0 : kb / 1024) + " MB Free)";
}

std::string GetMemoryStatus(const TMemoryStatus& status) {
  std::string label[14];
  GetMessage(267, label[0]);
  for (int i = 1; i < 14; ++i) GetMessage(0, label[i]);  // lines 9-14 are the report's own
  // The headless tools run without a message file: the report keeps its English labels there.
  static const char* const kEnglish[8] = {"System Resources", "Memory Load:", "Total Physical Memory:",
                                          "Available Physical Memory:", "Total Page File:", "Available Page File:",
                                          "Total Virtual Memory:", "Available Virtual Memory:"};
  for (int i = 0; i < 8; ++i)
    if (label[i].empty()) label[i] = kEnglish[i];
  const auto pair = [&](int a, std::uint64_t x, int b, std::uint64_t y) {
    return label[a] + " " + FormatMemorySize(x) + " " + label[b] + " " + FormatMemorySize(y);
  };
  return label[1] + " " + std::to_string(status.dwMemoryLoad) + "% " + "\r\n" +
         pair(2, status.dwTotalPhys, 3, status.dwAvailPhys) + "\r\n" +
         pair(4, status.dwTotalPageFile, 5, status.dwAvailPageFile) + "\r\n" +
         pair(6, status.dwTotalVirtual, 7, status.dwAvailVirtual);
}

std::string GetMemoryStatus() {
  TMemoryStatus status;
  SysGlobalMemoryStatus(status);
  return GetMemoryStatus(status);
}
