// Binds the editor's "Convert Html/Xml to Vrn" to the System Tools' tool 12 and the importer's
// status lines to the System Tools' status line while its dialog exists. The program and the
// command-line System Tools (tools/vrn-tools) both install it; header-only, so that the tools
// need no more than the compiler and the editor.
#pragma once

#include "compiler/driver/batch.h"
#include "compiler/driver/syslog.h"
#include "compiler/driver/systemtools.h"
#include "editor/importer/html2vrn.h"
#include "editor/importer/htmltool.h"
#include "foundation/vrntypes.h"

inline void InstallHtmlImportTool() {
  SetToolRoutine("ConvertHtml2Vrn", [] {
    if (gSystemTools == nullptr) return false;
    THtmlToolRun run;
    run.SourcePath = gSystemTools->SourceDir;
    run.ModuleName = gSystemTools->ModuleName;
    run.UserDataFolder = gUserDataPath;
    run.Log = [](const std::string& message, int severity) { SysLog(message, severity); };
    return ConvertHtml2Vrn(run);
  });
  SetImporterStatus([](const std::string& text) {
    if (gSystemTools != nullptr) SysStatus(text);
  });
}
