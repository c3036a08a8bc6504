// Bodies of the catalogue fuzz targets, shared with the unit test that replays their seeds.
// Each answers false where a fuzzer should stop with a crash.
#pragma once

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>

#include "engine/catalogue/biblectl.h"
#include "engine/catalogue/notesctl.h"
#include "foundation/messages/startuplog.h"
#include "foundation/vrntypes.h"
#include "platform/hooks.h"

namespace catfuzz {

inline std::string& FolderSlot() {
  static std::string folder;
  return folder;
}

// The folder for the files of one input: the one a test gives (UseFolder), else a private
// temporary folder made once per process.
inline const std::string& Folder() {
  std::string& folder = FolderSlot();
  if (folder.empty()) {
    char name[] = "/tmp/vrn-catfuzz-XXXXXX";
    const char* made = ::mkdtemp(name);
    folder = made ? std::string(made) + "/" : std::string("/nonexistent/");
  }
  return folder;
}

inline void UseFolder(const std::string& folder) { FolderSlot() = folder; }

inline void WriteFile(const std::string& path, const std::uint8_t* data, std::size_t size) {
  std::ofstream(path, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data),
                                                                static_cast<std::streamsize>(size));
}

class Quiet final : public plat::MessageDialog {
 public:
  int Show(const std::string&, const std::string&, const std::string&, int) override { return plat::kAnswerNo; }
};

// Messages of damaged input go nowhere; nothing is logged.
inline void Silence() {
  static Quiet quiet;
  plat::hooks().messageDialog = &quiet;
  gStartupLogPath.clear();
}

// The fast index and the list name only entries in use, and each row points back.
inline bool IndexSound(const TBibleCtl& ctl) {
  for (const TAbbreviationLine& line : ctl.AbbreviationList)
    if (line.Handle < 0 || line.Handle >= ctl.Count) return false;
  for (int t = 0; t < kNoteTypeSlots; ++t) {
    if (ctl.TypeCount[t] < 0 || ctl.TypeCount[t] > ctl.Count) return false;
    for (TInt r = 0; r < ctl.TypeCount[t]; ++r) {
      const TInt h = ctl.States[r].FastIndex[t];
      if (h < 0 || h >= ctl.Count || ctl.States[h].NotePtr != r) return false;
    }
  }
  return true;
}

// The input is split into Bible.Ext and Bible.Ctl (the first two bytes, little-endian, give the
// length of the Bible.Ext part), loaded, saved and loaded again.
inline bool FileLoadSplit(const std::uint8_t* data, std::size_t size) {
  Silence();
  const std::string& folder = Folder();
  const std::size_t head = std::min<std::size_t>(size, 2);
  std::size_t extLength = size >= 2 ? static_cast<std::size_t>(data[0] | data[1] << 8) : 0;
  extLength = std::min(extLength, size - head);
  for (const char* name : {"Bible.Ext.bad", "Bible.Ctl.bad", "Zuvur.Evu", "Bible.Ctl.new", "Bible.Ext.new",
                           "Zuvur.Evu.new"})
    ::unlink((folder + name).c_str());
  WriteFile(folder + "Bible.Ext", data + head, extLength);
  WriteFile(folder + "Bible.Ctl", data + head + extLength, size - head - extLength);
  gProgramPath.clear();
  gSharedPath.clear();
  gCDPath.clear();
  gUserDataPath = folder;

  TBibleCtl ctl;
  ctl.FileLoad(folder);
  if (!IndexSound(ctl)) return false;
  TInt kept = 0;
  for (TInt h = 0; h < ctl.Count; ++h)
    if (ctl.Entries[h].ModuleHeader == 1 || ctl.Entries[h].ModuleHeader == 2) ++kept;
  for (TNotePtr p = 0; p < ctl.TypeCount[ntVSN]; ++p) ctl.FindModuleType(ntVSN, p);
  ctl.Dirty = true;
  if (!ctl.FileSave(folder)) return false;

  // What was saved loads back whole: the same entries in the same order.
  TModuleHandles order;
  ctl.BibleControlSort(order);
  TBibleCtl again;
  again.FileLoad(folder);
  if (!IndexSound(again) || again.Count < kept) return false;
  for (std::size_t i = 0; i < order.size(); ++i)
    if (again.Strings[i].ModuleAbr != ctl.Strings[order[i]].ModuleAbr) return false;
  return true;
}

// The input is a notes control file; what loads is saved and must load again the same.
inline bool NotesCtlLoad(const std::uint8_t* data, std::size_t size) {
  Silence();
  const std::string& folder = Folder();
  const std::string name = folder + "n00/v03000";
  ::mkdir((folder + "n00").c_str(), 0700);
  WriteFile(name, data, size);
  TNoteControl first;
  if (!LoadNotesCtl(name, first)) return true;
  const std::string copy = folder + "c00/v03000";
  if (!SaveNotesCtl(copy, first)) return false;
  TNoteControl second;
  if (!LoadNotesCtl(copy, second)) return false;
  return second.NoteType == first.NoteType && second.Radix == first.Radix &&
         second.ModuleCode == first.ModuleCode && second.ModuleNoteIndex == first.ModuleNoteIndex &&
         second.CodePage == first.CodePage && second.Language == first.Language &&
         second.FontStyle == first.FontStyle && second.FontCharSet == first.FontCharSet &&
         second.StrongsNumbers == first.StrongsNumbers && second.SmartScrolling == first.SmartScrolling &&
         second.ModuleAbr == first.ModuleAbr;
}

}  // namespace catfuzz
