#include "setup/maintenance/pdasync.h"

#include <algorithm>

#include "engine/catalogue/biblectl.h"
#include "foundation/files/iolib.h"
#include "foundation/messages/msgs.h"
#include "foundation/messages/startuplog.h"
#include "foundation/text/tools.h"
#include "foundation/text/vb.h"
#include "foundation/vrntypes.h"
#include "foundation/files/winsys_files.h"
#include "platform/hooks.h"

namespace pdasync {

namespace {

// Forwards the copy's file names to the form for the length of one copy.
class ScopedStatus final : public plat::StatusSink {
 public:
  explicit ScopedStatus(const std::function<void(const std::string&)>& show)
      : show_(show), saved_(plat::hooks().statusSink) {
    plat::hooks().statusSink = this;
  }
  ~ScopedStatus() override { plat::hooks().statusSink = saved_; }
  void SetText(std::intptr_t, const std::string& text) override {
    if (show_) show_(text);
  }

 private:
  const std::function<void(const std::string&)>& show_;
  plat::StatusSink* saved_;
};

// The catalogue folder of a module by its abbreviation; "" when it has none.
std::string ModuleFolder(const std::string& abbreviation) {
  if (!gBibleCtl || !gBibleCtl->FindModule(abbreviation)) return "";
  const std::string path = gBibleCtl->GetModulePath();
  gBibleCtl->EndAccess();
  return path == "*" ? "" : path;
}

// Copies the module's tree into staging beside PDA + abbreviation and renames it in.
bool CopyModule(const std::string& from, const std::string& target) {
  // A module whose folder is gone is not copied as an empty folder.
  if (!Directory_Exists(from)) return false;
  const std::string staging = StagingFolderFor(target, ".copy");
  if (Directory_Exists(staging) && !DirectoryDeleteTree(staging)) return false;
  if (DirectoryCopyTree(from, staging, 1, "*.*") && !Directory_Exists(target) && DirectoryRename(staging, target))
    return true;
  DirectoryDeleteTree(staging);
  return false;
}

}  // namespace

bool IsPDAInterfaceActive() { return Directory_Exists(gUserDataPath + "PDA/"); }

void GetPDAHotSyncPath(std::string& path) { path = gUserDataPath + "PDA/"; }

int IsInList(const std::string& abbreviation, const std::vector<std::string>& list) {
  for (std::size_t i = 0; i < list.size(); ++i)
    if (CompareModuleAbr(list[i], abbreviation) == 0) return static_cast<int>(i);
  return -1;
}

bool IsModuleOnPDA(const TPDAHotsyncForm& form, const std::string& abbreviation) {
  return IsInList(abbreviation, form.onPDA) >= 0;
}

bool ExcludeModule() { return false; }

bool PlainAbbreviation(const std::string& a) {
  return !a.empty() && a[0] != '.' && a.find_first_of("/\\") == std::string::npos && a != "..";
}

void FormShow(TPDAHotsyncForm& form) {
  GetPDAHotSyncPath(form.path);
  if (!Directory_Exists(form.path) && !MakeDir(form.path)) StartupLog("PDA: " + form.path + " not made");
  form.onPDA.clear();
  TStringList lines;
  if (File_Exists(form.path + kListFile) && LoadFromFile(lines, form.path + kListFile, false))
    for (const std::string& l : lines)
      if (!VBTrim(l).empty()) form.onPDA.push_back(VBTrim(l));
  GetMessage(kSection, form.caption);
  GetMessage(0, form.selectModuleLab);
  CheckExcessMessageLines();
  form.modules.clear();
  for (TNoteType t : {0, 1, 2, 4, 5}) LoadSelectedModules(form, t);
  std::stable_sort(form.modules.begin(), form.modules.end(), [](const auto& a, const auto& b) {
    return CompareFileName(a.title, b.title) < 0;
  });
}

void LoadSelectedModules(TPDAHotsyncForm& form, TNoteType noteType) {
  if (!gBibleCtl) return;
  for (TNotePtr p = 0; p < gBibleCtl->TypeCount[noteType]; ++p) {
    if (!gBibleCtl->FindModuleType(noteType, p)) continue;
    const bool take = gBibleCtl->GetModuleSelected() && gBibleCtl->GetModuleDBCode() == 1 &&
                      !IsInstallationModule(gBibleCtl->GetModuleAbr()) && !ExcludeModule();
    const std::string abbreviation = gBibleCtl->GetModuleAbr();
    gBibleCtl->EndAccess();
    if (!take) continue;
    form.modules.push_back({gBibleCtl->Title(noteType, p), IsModuleOnPDA(form, abbreviation)});
  }
}

bool CmdOKClick(TPDAHotsyncForm& form, const std::function<void(const std::string&)>& status) {
  bool ok = true;
  for (const TPDAHotsyncForm::TEntry& e : form.modules) {
    const std::string abbreviation = Tools::Token(e.title, 1);
    if (!PlainAbbreviation(abbreviation)) {
      StartupLog("PDA: " + abbreviation + " is no plain module name; left alone");
      continue;
    }
    const std::string target = UnMakePath(form.path + abbreviation);
    const int at = IsInList(abbreviation, form.onPDA);
    if (e.ticked && at < 0) {
      const std::string from = ModuleFolder(abbreviation);
      bool copied = false;
      if (!from.empty()) {
        ScopedStatus sink(status);
        copied = CopyModule(from, target);
      }
      if (copied) {
        form.onPDA.push_back(abbreviation);
      } else {
        StartupLog("PDA: " + abbreviation + " not copied to " + target);
        ok = false;
      }
      if (status) status("");
    } else if (!e.ticked && at >= 0) {
      if (Directory_Exists(target)) SendToRecycleBin(target);
      if (!Directory_Exists(target)) {
        form.onPDA.erase(form.onPDA.begin() + at);
      } else {
        StartupLog("PDA: " + target + " not removed");
        ok = false;
      }
    }
  }
  const TStringList lines(form.onPDA.begin(), form.onPDA.end());
  if (!SaveToFile(lines, form.path + kListFile, true)) ok = false;
  CmdCancelClick(form);
  return ok;
}

void CmdCancelClick(TPDAHotsyncForm& form) { form.closed = true; }

}  // namespace pdasync
