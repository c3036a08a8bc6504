// CD Summary (System Tools tool 3): the master copy of a program CD inspected before release.
// Each "Bible*" folder of the source (not "BibleLnd") is walked; every module header found is
// written as a block of Summary.Txt in the destination, followed by all modules by compile
// date. Damaged or inconsistent modules are flagged; empty folders and redundant Index.Dat
// files are removed from the master (only inside it, never through a link; Index.Dat to the
// trash). A removal the master refuses is logged and the run goes on.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "foundation/basetypes.h"

namespace cdsummary {

// The run's state: the report's lines, the queued module lines of the current folder, the
// compile-date list and the data sizes of the modules seen.
struct TSummary {
  TStringList report;
  std::vector<std::pair<std::string, std::string>> queued;  // (abbreviation, line), in order
  std::string currentAbbreviation;
  TStringList compileDates;
  std::vector<std::int64_t> dataSizes;
};

// Runs the summary from gSystemTools' source folder into its destination; false when the
// report could not be written.
bool CreateConfigurationSummary();
// The same over given folders (each ending in "/").
bool CreateConfigurationSummary(const std::string& source, const std::string& destination);

void ShowDirectory(TSummary& summary, const std::string& directory);
// One module block; true when the module's header was read.
bool ShowDetails(TSummary& summary, const std::string& moduleDirectory, bool fromNotes);
void LogError(TSummary& summary, const std::string& moduleDirectory, const std::string& message);
void PutLineSort(TSummary& summary, const std::string& line);

// "yyyymmdd" as "yyyy/mm/dd"; any other text unchanged.
std::string FmtDate(const std::string& text);
// The compiler version as the report writes it (1020000 gives "10.20.00.00").
std::string FmtToolsVersion(std::int64_t number);
// Removes the first entry equal to the name (without case) from the list; nothing on disk.
void DeleteDirectory(TStringList& list, const std::string& name);

}  // namespace cdsummary
