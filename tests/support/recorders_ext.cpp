#include "support/recorders_ext.h"

namespace vrntest {

RecordingHooksExt::RecordingHooksExt() {
  auto& h = plat::hooksExt();
  h.mainFields = &mainFields;
  h.engine = &engine;
  h.audio = &audio;
  h.install = &install;
  h.helpViewer = &helpViewer;
  h.documents = &documents;
  h.screenReader = &screenReader;
  h.windowProcesses = &windowProcesses;
}

RecordingHooksExt::~RecordingHooksExt() { plat::ResetHooksExt(); }

}  // namespace vrntest
