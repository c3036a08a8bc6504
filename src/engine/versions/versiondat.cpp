// Version.Dat: the fixed record of a module header, its hot tokens, loading (with the
// hand-over of older headers to their converter) and saving.
#include <algorithm>
#include <cstring>

#include "engine/versions/dbcontrol.h"
#include "engine/versions/headercheck.h"
#include "engine/enginestate.h"
#include "engine/versions/migrate.h"
#include "engine/versions/oldheaders.h"
#include "engine/data/stagedfiles.h"
#include "engine/catalogue/vocabulary.h"
#include "foundation/messages/errors.h"
#include "foundation/files/winsys_files.h"

namespace {

[[noreturn]] void RangeError(const char* routine, TInt n) {
  Signal(std::string("BibleDat:") + routine + " - Range Error " + std::to_string(n));
}

void ShowDamagedVersionDat(const std::string& folder) {
  SignalContinue("Damaged Version.Dat File - " + folder + ". Recompile Module.");
}

}  // namespace

std::string VersionStdImage(const TVersionStd& record) {
  return std::string(reinterpret_cast<const char*>(&record), sizeof record);
}

bool VersionStdFromImage(const std::string& bytes, TVersionStd& record) {
  if (bytes.size() != sizeof record) return false;
  std::memcpy(&record, bytes.data(), sizeof record);
  return true;
}

std::string TDBControl::GetHotTokens(TInt n) const {
  if (n < kFirstHotToken || n > kLastHotToken) RangeError("GetHotTokens", n);
  const std::uint8_t* slot = VersionStd.HotTokenTexts[n - kFirstHotToken];
  // The length byte comes from the file: never more than the slot holds.
  const std::size_t length = std::min<std::size_t>(slot[0], kHotTokenLength);
  return std::string(reinterpret_cast<const char*>(slot + 1), length);
}

void TDBControl::SetHotTokens(TInt n, const std::string& text) {
  if (n < kFirstHotToken || n > kLastHotToken) RangeError("SetHotTokens", n);
  std::uint8_t* slot = VersionStd.HotTokenTexts[n - kFirstHotToken];
  const std::size_t length = std::min(text.size(), kHotTokenLength);
  std::memset(slot, 0, kHotTokenLength + 1);
  slot[0] = static_cast<std::uint8_t>(length);
  std::memcpy(slot + 1, text.data(), length);
}

bool TDBControl::GetHotTokensCase(TInt n) const {
  if (n < 0 || n > kLastHotToken) RangeError("GetHotTokensCase", n);
  return VersionStd.HotTokensCase[n] != 0;
}

void TDBControl::SetHotTokensCase(TInt n, bool keepsCase) {
  if (n < 0 || n > kLastHotToken) RangeError("SetHotTokensCase", n);
  VersionStd.HotTokensCase[n] = keepsCase ? 255 : 0;
}

bool TDBControl::VersionStdLoad(const std::string& folder) {
  std::string bytes;
  if (!ReadFileBytes(folder + "Version.Dat", kVersionStdSize, bytes)) return false;
  // A record cut after the part that says how the data files are read leaves the rest zero.
  if (bytes.size() >= kVersionStdIdentifyingSize) bytes.resize(kVersionStdSize, '\0');
  TVersionStd record;
  if (!VersionStdFromImage(bytes, record) || (record.LargeDataBase != 0 && record.HugeDataBase != 0)) {
    ShowDamagedVersionDat(folder);
    return false;
  }
  VersionStd = record;
  VersionStd.ModuleCode = ConvertTextModuleCodeToModuleCode(VersionStd.ModuleCode);
  return true;
}

bool TDBControl::VersionStdSave(const std::string& folder) {
  TStagedFiles files(folder);
  return files.StageWrite("Version.Dat", VersionStdImage(VersionStd)) && files.Commit();
}

bool TDBControl::VersionSave(const std::string& folder) {
  VersionOptimizeStructures(*this);
  TStagedFiles files(folder);
  return files.StageWrite("Version.Dat", VersionStdImage(VersionStd)) && files.StageWrite("Version.Ext", VersionExtText()) &&
         files.Commit();
}

bool TDBControl::VersionLoad(const std::string& dataFolder, const std::string& extFolder) {
  if (!LastLoadedPath.empty() && LastLoadedPath == dataFolder) return true;
  VersionClear();
  bool ok = false;
  bool extLoaded = false;
  try {
    extLoaded = VersionExtLoad(extFolder);
  } catch (const VrnError&) {
    SignalContinue("Damaged Version.Ext File - " + extFolder + ". Recompile Module.");
    LastLoadedPath.clear();
    return false;
  }
  bool old = false;
  if (extLoaded) {
    ok = VersionStdLoad(dataFolder);
    HeaderFormat = VersionStd.VersionID;
  } else if (!File_Exists(extFolder + "Version.Ext")) {
    // An older header: converted here, rewritten on disk by the next migration.
    TVersion7 record;
    if (Version7Load(dataFolder, record)) {
      old = true;
      if (ConvertVersion7ToVersionStd(record, VersionStd, VersionExt)) {
        HeaderFormat = record.Format();
        VersionStd.VersionID = 8;
        VersionOptimizeStructures(*this);
        ok = true;
      } else {
        ShowDamagedVersionDat(dataFolder);
      }
    }
  }
  if (ok) {
    if (const THeaderDamage damage = CheckVersionHeader(*this)) {
      // An older header has all its fields in Version.Dat.
      const bool ext = !old && damage.File == "Version.Ext";
      SignalContinue(std::string("Damaged ") + (ext ? "Version.Ext" : "Version.Dat") + " File - " +
                     (ext ? extFolder : dataFolder) + ". Recompile Module.");
      ok = false;
    }
  }
  if (ok && old) AddModuleToMigrate(VersionExt.ModuleShortTitle);
  if (!ok) {
    VersionStdClear();
    VersionExtClear();
    HeaderFormat = 0;
  }
  if (ok)
    LastLoadedPath = dataFolder;
  else
    LastLoadedPath.clear();
  return ok;
}

bool IsUnicode() {
  if (gCurrentMds == nullptr || !gCurrentMds->DBControl) return false;
  const std::uint8_t codePage = gCurrentMds->DBControl->VersionStd.CodePage;
  return codePage == 3 || codePage == 11 || codePage == 12;
}
