#include "engine/catalogue/listfiles.h"

#include <filesystem>

#include "engine/catalogue/biblectl.h"
#include "engine/enginelinks.h"
#include "foundation/vrntypes.h"

std::string GetFileNameForList(TNoteType noteType, TNotePtr notePtr, const std::string& listFileName) {
  const std::size_t dot = listFileName.rfind('.');
  const std::string stem = dot == std::string::npos ? listFileName : listFileName.substr(0, dot);
  const std::string localized = stem + "." + GetLanguageAbr(noteType, notePtr);
  TCatalogueQueries& catalogue = *engineLinks().catalogue;
  std::string folder;
  if (catalogue.FindModuleType(noteType, notePtr)) folder = catalogue.GetModuleNoteControlPath();
  catalogue.EndAccess();
  std::error_code ec;
  const auto exists = [&ec](const std::string& path) { return std::filesystem::is_regular_file(path, ec); };
  if (!folder.empty() && exists(folder + localized)) return folder + localized;
  if (exists(gUserDataPath + localized)) return gUserDataPath + localized;
  if (!folder.empty() && exists(folder + listFileName)) return folder + listFileName;
  return gUserDataPath + listFileName;
}
