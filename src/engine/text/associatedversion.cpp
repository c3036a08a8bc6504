#include "engine/text/associatedversion.h"

#include <string>

#include "engine/enginehooks.h"
#include "engine/enginelinks.h"
#include "engine/enginestate.h"
#include "engine/catalogue/vocabulary.h"
#include "foundation/messages/msgs.h"
#include "foundation/messages/startuplog.h"
#include "foundation/vrntypes.h"

namespace {

constexpr int kMsgAssociatedBibleNotFound = 33;

void ReportMissingAssociation(TNoteType noteType, TNotePtr notePtr, const std::string& association,
                              const std::string& title) {
  const std::string text = "[" + association + "] / " + title;
  eng::UiState& state = *eng::engineHooks().uiState;
  if (state.IsAssociationReported(text)) return;
  state.AddReportedAssociation(text);
  std::string shown;
  ErrMsgRtn(kMsgAssociatedBibleNotFound, text, shown);
  TCatalogueQueries& catalogue = *engineLinks().catalogue;
  const std::string pointerName = catalogue.FindModuleType(noteType, notePtr) ? catalogue.GetModuleAbr() : "-1";
  catalogue.EndAccess();
  StartupLog("Misc:GetAssociatedBibleVersion - " + text + " " + NoteTypeToStr(noteType) + " " + pointerName +
             " " + std::to_string(notePtr));
}

}  // namespace

TNotePtr GetAssociatedBibleVersion(TNoteType noteType, TNotePtr notePtr, bool& substituted) {
  substituted = true;
  TCatalogueQueries& catalogue = *engineLinks().catalogue;
  TNotePtr result = -1;
  std::string association, title;
  if (catalogue.FindModuleType(noteType, notePtr)) {
    association = catalogue.GetModuleAssociatedBibleVersion();
    title = catalogue.GetModuleTitle();
    if (association.empty()) {
      result = gMainVersion;
    } else if (catalogue.FindActiveModule(association)) {
      result = catalogue.GetModuleNotePtr();
      substituted = false;
    } else if (noteType == ntVSN) {
      result = gMainVersion;
    }
  } else if (noteType == ntUnassigned && notePtr == -1) {
    result = gMainVersion;
    if (gCurrentMds != nullptr) {
      association = gCurrentMds->DBControl->VersionExt.AssociatedBibleVersion;
      if (!association.empty() && catalogue.FindActiveModule(association)) {
        result = catalogue.GetModuleNotePtr();
        substituted = false;
      }
    }
  } else if (noteType == ntIMG) {
    result = gMainVersion;
  }
  // Only a version the module names and the catalogue lacks is missing; a module that is
  // not installed itself names none, and its reads answer from the main version quietly.
  if (result == -1) {
    if (!association.empty()) ReportMissingAssociation(noteType, notePtr, association, title);
    result = gMainVersion;
  }
  return result;
}
