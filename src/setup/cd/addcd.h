// Supplementary CD material: finding a supplementary CD (a mount that carries "VrnOwner.Id" in
// its root, or a folder the user picks) and the Add Supplementary CD Material dialog's rules
// without Qt: its description, the archives it offers and their installation.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace addcd {

inline constexpr int kSection = 147;
inline constexpr int kHelpTopic = 24;
inline constexpr int kMsgAudioCopyFailed = 42, kMsgRestoreFailed = 49, kMsgNoSpace = 129;
inline constexpr int kMsgQuerySupplementary = 293, kMsgQueryProgramCD = 309, kMsgSupplementaryFound = 310;
inline constexpr int kMsgNewModules = 319;
inline constexpr std::int64_t kAudioBibleBytes = 367001600;
// The drive letters tried, in order.
inline constexpr const char* kDriveOrder = "cdefghijklmnoprstuvwxzqy";
inline constexpr const char* kOwnerFile = "VrnOwner.Id";
// A description is a page of text, not a data set.
inline constexpr std::int64_t kMaxDescriptionBytes = 1024 * 1024;

// The supplementary CD's folder (native, ending in "/"); empty when none is known.
extern std::string gSupplementaryFolder;
void FinalAddCD();

// Looks for a supplementary CD and shows the dialog; while none is found question 293 with
// the text asks whether to look again. The current folder is restored afterwards.
void AddSupplementaryMaterial(const std::string& text);
// Finds the CD: the drives holding the marker in their root, each offered by question 310;
// the first Yes sets the folder.
bool CheckForSupplementaryCD();

struct TAddCDItem {
  std::string text;  // the archive's title (or the audio Bible's text)
  std::string name;  // the archive's name: its first volume's file name without extension
  std::int64_t size = 0;
  bool audio = false;
};

struct TAddCDForm {
  std::string caption;
  std::string selectionLabel, copyAllCaption, copyCaption, copyingText, freeSpaceCaption, descriptionLabel,
      audioText;
  std::vector<TAddCDItem> items;
  int selected = -1;
  bool copyAll = false, copyEnabled = false, browseEnabled = false;
  std::string description;  // rich text for the description box
  std::string freeSpace;    // the free-space line
  std::string status;
  bool added = false, closed = false;
};

void FormShow(TAddCDForm& form);
void PopulateControls(TAddCDForm& form);
void DisplayOwnerDescription(TAddCDForm& form);
void LoadItems(TAddCDForm& form);
// Installs one entry; true when it was installed (it then leaves the list).
bool CmdCopyItem(TAddCDForm& form, int index);
void CmdCopyClick(TAddCDForm& form);
void CopyAllClick(TAddCDForm& form, bool ticked);
void ItemClick(TAddCDForm& form, int index);
void CmdBrowseClick(TAddCDForm& form);
// Waits for the program CD when one is in use, asks for the system library and dictionary to
// be rebuilt and, when the running program got new modules, asks it to shut down.
void CmdExitClick(TAddCDForm& form);

}  // namespace addcd
