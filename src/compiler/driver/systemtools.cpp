#include "compiler/driver/systemtools.h"

#include "compiler/bible/bookwork.h"
#include "compiler/driver/syslog.h"
#include "foundation/files/iolib.h"

TSystemTools* gSystemTools = nullptr;

TSystemTools::~TSystemTools() {
  for (TFileRec*& f : SortFiles)
    if (f) VBClose(f);
  if (ToolsLog) std::fclose(ToolsLog);
  if (ToolsErr) std::fclose(ToolsErr);
  ToolsLog = ToolsErr = nullptr;
  if (gSystemTools == this) gSystemTools = nullptr;
}

void ResetSystemTools() {
  if (gSystemTools) SysLogClose();
  gSystemTools = nullptr;
}

#include <unistd.h>

#include "foundation/vrntypes.h"
#include "platform/files.h"

void AddEditError(std::int32_t number, std::int32_t lineNumber, const std::string& message) {
  if (compiler::TBookRun* run = compiler::CapturingBookRun()) {
    run->EditError(number, lineNumber, message);
    return;
  }
  if (!gSystemTools) return;
  std::string text = (!message.empty() && message[0] == '~') ? message.substr(1) : message;
  for (char& c : text)
    if (c == '"') c = '\x01';
  gSystemTools->EditErrors.push_back(std::to_string(number) + " " + std::to_string(lineNumber) + " \"" +
                                     text + "\"");
}

bool WriteAutoEditList(const std::vector<std::string>& lines) {
  if (gUserDataPath.empty()) return false;
  plat::AtomicWriter out;
  if (!out.Open(gUserDataPath + "AutoEdit.Lst", plat::AtomicWriter::ReadOnlyTarget::Replace)) return false;
  for (const std::string& line : lines)
    if (!out.Write(line) || !out.Write(std::string_view("\r\n"))) return false;
  return out.Commit();
}

void DeleteAutoEditList() {
  if (gUserDataPath.empty()) return;
  ::unlink(plat::ResolvePath(gUserDataPath + "AutoEdit.Lst").c_str());
}
