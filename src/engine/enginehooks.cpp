#include "engine/enginehooks.h"

#include <algorithm>

#include "engine/enginelinks.h"
#include "engine/links/htcommon.h"
#include "engine/links/library.h"
#include "engine/links/mediahooks.h"
#include "engine/notes/noterich.h"
#include "engine/notes/notetext.h"

namespace eng {
namespace {

// Without a main window: no projector mode, and the reported texts are still kept for the run.
class DefaultUiState final : public UiState {
 public:
  TStringList reported;
  bool ProjectorMode() const override { return false; }
  bool IsAssociationReported(const std::string& text) override {
    return std::find(reported.begin(), reported.end(), text) != reported.end();
  }
  void AddReportedAssociation(const std::string& text) override { reported.push_back(text); }
};

// No data set can be selected until the data-set unit installs itself.
class DefaultCompiledModules final : public CompiledModules {
 public:
  bool HeaderLanguage(TNoteType, TNotePtr, std::uint8_t&) override { return false; }
};

DefaultUiState gDefUiState;
DefaultCompiledModules gDefCompiled;

}  // namespace

EngineHooks& engineHooks() {
  static EngineHooks h{&gDefUiState, &gDefCompiled};
  return h;
}

void ResetEngineHooks() {
  gDefUiState.reported.clear();
  engineHooks() = EngineHooks{&gDefUiState, &gDefCompiled};
}

std::vector<std::string> EngineUpcallsAtDefault() {
  std::vector<std::string> names;
  const auto check = [&names](bool atDefault, const char* name) {
    if (atDefault) names.emplace_back(name);
  };
  check(engineHooks().uiState == &gDefUiState, "engineHooks.uiState");
  check(engineHooks().compiledModules == &gDefCompiled, "engineHooks.compiledModules");
  // The links' defaults are the ones a reset installs.
  const TEngineLinks links = engineLinks();
  ResetEngineLinks();
  const TEngineLinks defaults = engineLinks();
  engineLinks() = links;
  check(links.catalogue == defaults.catalogue, "engineLinks.catalogue");
  check(links.dataSets == defaults.dataSets, "engineLinks.dataSets");
  check(!NoteRichHooks().HTStrings, "noteRichHooks.HTStrings");
  check(!NoteRichHooks().ConvertTableToRTFUnicode, "noteRichHooks.ConvertTableToRTFUnicode");
  const TNoteTextSeams& seams = NoteTextSeams();
  check(!seams.NotePth, "noteTextSeams.NotePth");
  check(!seams.NoteMapUpdate, "noteTextSeams.NoteMapUpdate");
  check(!seams.NoteMapSave, "noteTextSeams.NoteMapSave");
  check(!seams.NoteMapImage, "noteTextSeams.NoteMapImage");
  check(!seams.NoteMapForget, "noteTextSeams.NoteMapForget");
  check(!HtCommonHooks().DisplayMode, "htCommonHooks.DisplayMode");
  check(!HtCommonHooks().VerseReferenceFormat, "htCommonHooks.VerseReferenceFormat");
  // A media hook is at its default while it holds the default's own function object.
  const TMediaHooks media = MediaHooks();
  ResetMediaHooks();
  const TMediaHooks mediaDefaults = MediaHooks();
  MediaHooks() = media;
  const auto same = [](const auto& a, const auto& b) { return a.target_type() == b.target_type(); };
  check(same(media.MultiMediaFormInit, mediaDefaults.MultiMediaFormInit), "mediaHooks.MultiMediaFormInit");
  check(same(media.MultiMediaClose, mediaDefaults.MultiMediaClose), "mediaHooks.MultiMediaClose");
  check(same(media.MultiMediaToFront, mediaDefaults.MultiMediaToFront), "mediaHooks.MultiMediaToFront");
  check(same(media.AsyncSoundPlayer, mediaDefaults.AsyncSoundPlayer), "mediaHooks.AsyncSoundPlayer");
  check(same(media.ShowText, mediaDefaults.ShowText), "mediaHooks.ShowText");
  check(!LibraryHyperText(), "library.LibraryHyperText");
  return names;
}

}  // namespace eng
