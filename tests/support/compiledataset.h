// The run of a module build inside a sandbox: the System Tools state with its source,
// destination, work and control folders, and the data set of the module being compiled
// (note type 12, pointer -1) with the Windows Latin tables, "#" of class 8 as in a Bible version.
#pragma once

#include "compiler/driver/systemtools.h"
#include "engine/versions/fontcontrol.h"
#include "engine/data/mds.h"
#include "support/sandbox.h"

namespace vrntest {

inline void OpenCompileDataSet(Sandbox& sandbox, TSystemTools& tools) {
  gSystemTools = &tools;
  tools.SourceDir = sandbox.Dir("source");
  tools.DestinationDir = sandbox.Dir("dest");
  tools.WorkingDir = sandbox.Dir("work");
  tools.ControlDir = sandbox.Dir("control");
  FreeFontControlList();
  LoadTrTables(12, -1, 0, sandbox.Dir("tables"), 1);
  GetTranslateTable(12, -1, 0)->ClassTable[static_cast<unsigned char>('#')] = 8;
  gCurrentMds = MDSCreate(-1);
  gCurrentMds->NoteType = 12;
  gCurrentMds->NotePtr = -1;
}

}  // namespace vrntest
