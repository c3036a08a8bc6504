// Delete Files from Disk: installed modules, the Bible stories and the audio Bible removed
// from the disk into the trash, the dialog's rules without Qt. A module that is also on the
// program CD keeps its catalogue entry, pointed at the CD; another one is marked deleted.
//
// Nothing is trashed that is not plainly the module's own: the root folder, a home folder, the
// user's desktop-style folders and the program, user data and shared folders themselves are
// refused, and so is a folder without the module's files (Version.Dat for a compiled module,
// its map or note folders for a text module). A refusal shows message 60 with the path.
#pragma once

#include <string>
#include <vector>

#include "engine/catalogue/vocabulary.h"
#include "foundation/basetypes.h"

namespace deletehd {

inline constexpr int kSection = 174;
inline constexpr int kHelpTopic = 29;
inline constexpr int kMsgNotDeleted = 60;
inline constexpr int kMsgDeletedRestart = 321;
inline constexpr const char* kElsewhere = " ---> ";

struct TDeleteHDForm {
  std::string caption, deleteItemsLabel, deleteCaption, storiesText, audioText;
  std::vector<std::string> items;
  int selected = -1;
  int lastClicked = -1;
  bool deleteEnabled = false;
  bool changed = false;
  bool closed = false;
};

void FormShow(TDeleteHDForm& form);
void AddItems(TDeleteHDForm& form, TNoteType noteType);
// A click on a line: the selected line again deselects it.
void ItemClick(TDeleteHDForm& form, int index);
// Deletes the selected item; true when it went.
bool CmdDeleteClick(TDeleteHDForm& form);
void CmdExitClick(TDeleteHDForm& form);

// Why a folder may not go to the trash as a module's ("" when it may). textModule: the
// module's files are its note folders and map, else its Version.Dat.
std::string RefusalOf(const std::string& folder);

}  // namespace deletehd
