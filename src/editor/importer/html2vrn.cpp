#include "editor/importer/html2vrn.h"

#include <utility>

namespace {
std::function<void(const std::string&)>& StatusSink() {
  static std::function<void(const std::string&)> sink;
  return sink;
}
}  // namespace

void SetImporterStatus(std::function<void(const std::string&)> status) { StatusSink() = std::move(status); }

bool IsHTML(const TStringList&) { return false; }

bool ConvertHtml2VrnRoutine(TStringList&, TStringList& problems, TNotePtr) {
  problems.assign(1, "Convert Html/Xml to Vrn - not built");
  return false;
}
