#include "engine/text/modulecheck.h"

#include <exception>
#include <vector>

#include "engine/data/mds.h"
#include "engine/enginestate.h"
#include "engine/text/versetext.h"
#include "engine/versions/fontcontrol.h"
#include "engine/versions/migrate.h"
#include "foundation/basetypes.h"
#include "foundation/common.h"
#include "foundation/startuplog.h"
#include "foundation/winsys_files.h"
#include "platform/hooks.h"

namespace {

// The character tables of the module being checked: no catalogue entry has this pointer.
constexpr TNoteType kCheckedType = 5;
constexpr TNotePtr kCheckedModule = -2;

// The character tables the check's reading made for the module.
void ForgetCheckedTables() {
  for (TFontControl** link = &gFontControlList; *link != nullptr; link = &(*link)->Next) {
    TFontControl* rec = *link;
    if (rec->NoteType != kCheckedType || rec->NotePtr != kCheckedModule) continue;
    *link = rec->Next;
    delete rec;
    return;
  }
}

// What the engine would show while it reads the module becomes the check's reason.
class TCapturedMessages final : public plat::MessageDialog {
 public:
  int Show(const std::string& text, const std::string&, const std::string&, int) override {
    if (first.empty()) first = text;
    return plat::kAnswerNo;
  }
  std::string first;
};

// The engine's state the check passes through, put back however it ends.
class TEngineStateGuard {
 public:
  TEngineStateGuard()
      : mds_(gCurrentMds), ref_(gRef), verse_(gTextArea.VerseData), migrate_(gMigrateQueue),
        dialog_(plat::hooks().messageDialog) {
    plat::hooks().messageDialog = &captured;
  }
  ~TEngineStateGuard() {
    if (gCurrentMds != nullptr && gCurrentMds != mds_) MDSDestroy(-1);
    ForgetCheckedTables();
    gCurrentMds = mds_;
    gRef = ref_;
    gTextArea.VerseData = verse_;
    gMigrateQueue = migrate_;
    plat::hooks().messageDialog = dialog_;
  }
  TEngineStateGuard(const TEngineStateGuard&) = delete;
  TEngineStateGuard& operator=(const TEngineStateGuard&) = delete;
  TCapturedMessages captured;

 private:
  TMds* mds_;
  TRef ref_;
  TVerseData verse_;
  TStringList migrate_;
  plat::MessageDialog* dialog_;
};

std::string OpenFailure(int code, const std::string& folder, const std::string& shown) {
  if (!shown.empty()) return shown;
  if (code == kDoInitUnopenable) return folder + ": a module file cannot be opened";
  if (code == kDoInitMissing) {
    for (int slot = 0; slot < kMdsSlots; ++slot)
      if (slot != kSlotXrefNdxs && !File_Exists(folder + gSlotFileNames[slot]))
        return folder + gSlotFileNames[slot] + ": missing";
  }
  return folder + gSlotFileNames[kSlotVersion] + ": the module header cannot be loaded";
}

}  // namespace

bool HoldsModuleHeader(const std::string& folder) {
  return File_Exists(MakePath(folder) + gSlotFileNames[kSlotVersion]);
}

std::string CheckModuleFolder(const std::string& directory) {
  const std::string folder = MakePath(directory);
  TEngineStateGuard guard;
  gCurrentMds = MDSCreate(-1);
  try {
    const int code = DoInit(kCheckedType, kCheckedModule, folder);
    if (code != kDoInitOk) return OpenFailure(code, folder, guard.captured.first);
    gCurrentMds->SegmentMask = 1;  // the first (or only) reading of each verse
    const TDBControl& header = *gCurrentMds->DBControl;
    const TInt verses = header.VersionStd.NumberOfVerses;
    std::vector<TInt> probes;
    for (TInt b = 0; b < header.BookCount(); ++b) {
      const TInt first = header.GetBookIndex(b);
      if (first >= 1 && first <= verses) probes.push_back(first);
    }
    probes.push_back(verses);
    for (const TInt v : probes) {
      Getext(v);
      const TInt tokens = gTextArea.VerseData.empty() ? 0 : gTextArea.VerseData[0];
      std::string text;
      if (BldVerseBinary(tokens, text, "", {}, true) != 0) {
        const std::string why = LastBuildFailure();
        return why.empty() ? folder + "Text.Dat: verse " + std::to_string(v) + " does not decode" : why;
      }
    }
  } catch (const std::exception& e) {
    return e.what();
  }
  if (!guard.captured.first.empty()) StartupLog("Module check of " + folder + ": " + guard.captured.first);
  return "";
}
