// The System Tools' "Convert Html/Xml to Vrn": a document file converted into module source
// text beside it, its problems logged and kept in "html.log" of the user data folder. The
// editor holds the work; the System Tools hand it their values and their log.
#pragma once

#include <functional>
#include <string>

struct THtmlToolRun {
  std::string SourcePath;      // the Source Path value; a trailing delimiter is dropped
  std::string ModuleName;      // first token of the control parameters: the associated version
  std::string UserDataFolder;  // ends in '/'
  std::function<void(const std::string& message, int severity)> Log;
};

// The line that ends a conversion whose paragraph outgrew the importer's bound.
inline constexpr const char* kParagraphTooLong = "Paragraph too long (over ";

// Steps: log, Apocrypha check, output name, load, version, conversion, problems, html.log.
// True when there was no problem; false (nothing written) when the source cannot be read,
// is too large, declares an unknown encoding or would be overwritten by its own output.
bool ConvertHtml2Vrn(const THtmlToolRun& run);
