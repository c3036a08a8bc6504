#include "editor/window/editmsgcheck.h"

#include <algorithm>
#include <string>

#include "foundation/messages/msgs.h"
#include "platform/hooks_ext.h"

namespace {

// Items per command group: File, Module, Search, Print, Cut, Paste, FontStyle, Style, Text,
// Quit, Clipboard, Check, Cursor, Delete.
constexpr int kGroupItems[14] = {9, 9, 9, 2, 10, 1, 18, 6, 6, 3, 5, 3, 7, 6};
constexpr int kControlEdit = 13;

class EditorMessageFileCheck final : public plat::MessageFileCheck {
 public:
  bool Check() override { return EditorCheckMessageFile(); }
};

EditorMessageFileCheck gCheck;

}  // namespace

bool EditorCheckMessageFile() {
  std::string line;
  GetMessage(kControlEdit, line);
  for (int group = 0; group < 14; ++group) {
    GetMessage(0, line);
    if (std::count(line.begin(), line.end(), ';') != kGroupItems[group]) {
      MessageBox("Incorrect number of subcommands for Editor command  <" + line + ">", kMsgError, kMsgStylePlain,
                 "Editor Message Error - " + MessageSectionName(kControlEdit));
      return false;
    }
  }
  return true;
}

void InstallEditorMessageFileCheck() { plat::hooksExt().messageFileCheck = &gCheck; }
