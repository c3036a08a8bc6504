#include "engine/links/mediahooks.h"

namespace {

TMediaHooks Defaults() {
  TMediaHooks h;
  h.MultiMediaFormInit = [](const std::string&, const std::string&) {};
  h.MultiMediaClose = [] {};
  h.MultiMediaToFront = [] {};
  h.AsyncSoundPlayer = [](const std::string&) { return false; };
  h.ShowText = [](const TTextViewerRequest&) {};
  return h;
}

}  // namespace

TMediaHooks& MediaHooks() {
  static TMediaHooks hooks = Defaults();
  return hooks;
}

void ResetMediaHooks() { MediaHooks() = Defaults(); }
