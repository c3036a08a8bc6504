#include "engine/catalogue/biblectl_queries.h"

#include <string>

#include "engine/catalogue/biblectl.h"
#include "engine/enginelinks.h"

namespace {

// The catalogue is read through gBibleCtl at each call: it is made and freed at run time.
// Without one nothing is found; the getters are only asked after a successful Find.
class CatalogueQueries final : public TCatalogueQueries {
 public:
  bool FindModuleType(TNoteType noteType, TNotePtr notePtr) override {
    return gBibleCtl != nullptr && gBibleCtl->FindModuleType(noteType, notePtr);
  }
  // A module compiled by the user is looked up under its twin's name first: a name that
  // begins with "_" loses it, any other gets "_" appended.
  bool FindActiveModule(const std::string& abbreviation) override {
    if (gBibleCtl == nullptr) return false;
    const std::string twin =
        !abbreviation.empty() && abbreviation[0] == '_' ? abbreviation.substr(1) : abbreviation + "_";
    return (!twin.empty() && gBibleCtl->FindActiveModule(twin)) || gBibleCtl->FindActiveModule(abbreviation);
  }
  void EndAccess() override {
    if (gBibleCtl != nullptr) gBibleCtl->EndAccess();
  }
  std::string GetModuleAbr() override { return Ctl().GetModuleAbr(); }
  std::string GetModuleTitle() override { return Ctl().GetModuleTitle(); }
  std::string GetModuleAssociatedBibleVersion() override { return Ctl().GetModuleAssociatedBibleVersion(); }
  std::string GetModuleNoteControlPath() override { return Ctl().GetModuleNoteControlPath(); }
  std::string GetModuleFontName() override { return Ctl().GetModuleFontName(); }
  TFontCharSet GetModuleFontCharSet() override { return Ctl().GetModuleFontCharSet(); }
  std::uint8_t GetModuleCodePage() override { return Ctl().GetModuleCodePage(); }
  std::uint8_t GetModuleDBCode() override { return Ctl().GetModuleDBCode(); }
  std::uint8_t GetModuleFontTranslate() override { return Ctl().GetModuleFontTranslate(); }
  TNotePtr GetModuleNotePtr() override { return Ctl().GetModuleNotePtr(); }

 private:
  // A getter without a catalogue reads an empty one, whose range check reports the call.
  static const TBibleCtl& Ctl() {
    static const TBibleCtl empty;
    return gBibleCtl != nullptr ? *gBibleCtl : empty;
  }
};

CatalogueQueries gCatalogueQueries;

}  // namespace

void InstallCatalogueQueries() { engineLinks().catalogue = &gCatalogueQueries; }
