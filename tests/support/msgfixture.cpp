#include "support/msgfixture.h"

#include <filesystem>
#include <fstream>

namespace vrntest {

TMessageBodies StandardMessageBodies() {
  TMessageBodies b;
  b[1] = {"Test Messages", "Version 2.00.04"};
  b[9] = {"Buttons", "OK", "Cancel", "Help", "Exit", "Yes", "No", "Browse", "Apply",
          "Question", "Error", "Information", "Warning"};
  b[13] = {"Editor",
           "File;1;2;3;4;5;6;7;8;",
           "Module;1;2;3;4;5;6;7;8;",
           "Search;1;2;3;4;5;6;7;8;",
           "Print;1;",
           "Cut;1;2;3;4;5;6;7;8;9;",
           "Paste;",
           "FontStyle;1;2;3;4;5;6;7;8;9;10;11;12;13;14;15;16;17;",
           "Style;1;2;3;4;5;",
           "Text;1;2;3;4;5;",
           "Quit;1;2;",
           "Clipboard;1;2;3;4;",
           "Check;1;2;",
           "Cursor;1;2;3;4;5;6;",
           "Delete;1;2;3;4;5;"};
  b[17] = {"/*"};
  b[28] = {"/*"};
  // The main window's menu captions: a title, then one caption line per command value.
  b[206] = {"Menus"};
  for (int v = 1; v <= 106; ++v) b[206].push_back("Command " + std::to_string(v));
  return b;
}

TStringList MessageFileLines(const TMessageBodies& bodies, const std::function<void(TStringList&)>& change) {
  TStringList lines = BuildMessageFile(bodies);
  if (change) change(lines);
  return lines;
}

std::string WriteMessageFile(const std::string& path, const TStringList& lines) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  for (const std::string& line : lines) out << line << "\r\n";
  return path;
}

std::string StagedMessageFile() { return std::string(VRN_STAGE_DIR) + "/Messages.ENG"; }

}  // namespace vrntest
