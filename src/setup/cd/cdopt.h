// The CD Options dialog's rules without Qt: which language sets of the program CD are used.
// The ten set folders come from message section 22, the ticks from the user's [CDOption]
// section; OK answers the chosen folders (the user language's set first) and their count.
#pragma once

#include <array>
#include <string>

#include "foundation/basetypes.h"

namespace cdopt {

inline constexpr int kSection = 260;
inline constexpr int kFolderSection = 22;
inline constexpr int kSets = 10;
extern const std::array<const char*, kSets> kCDOptionKeys;

struct TCDOptionForm {
  std::string caption, label;
  std::array<std::string, kSets> captions, folders;
  std::array<bool, kSets> ticked{}, enabled{};
  bool shown = false;
  bool autoOK = false;  // OK is to run by itself once the form is up
  bool done = false;
  TStringList ordered;  // OK's answer: the folders to use first
  int count = 0;
};

void FormShow(TCDOptionForm& form);
void CmdOKClick(TCDOptionForm& form);

// The dialog as the module discovery runs it: the installed form, else OK over the saved
// ticks. gCDOption is set; the answer's folders are the CD set list.
TCDOptionForm RunCDOptions();

}  // namespace cdopt
