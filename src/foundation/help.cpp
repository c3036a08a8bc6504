#include "foundation/help.h"

#include <sys/stat.h>

#include "foundation/common.h"
#include "foundation/debugmode.h"
#include "foundation/msgs.h"
#include "foundation/startuplog.h"
#include "foundation/tools.h"
#include "foundation/vrntypes.h"
#include "foundation/winsys_files.h"
#include "platform/files.h"
#include "platform/hooks.h"
#include "platform/hooks_ext.h"

namespace {

struct Topic {
  const char* name;
  std::uint8_t context;
};

constexpr Topic kTopics[kHelpTopicCount] = {
    {"Help Contents", 0},  // 0
    {"HelpAboutHelp", 1},  // 1
    {"HelpAddSupplementaryMaterial", 2},  // 2
    {"HelpAnnotateText", 31},  // 3
    {"HelpArrangeIcons", 3},  // 4
    {"HelpAstroCalendar", 4},  // 5
    {"HelpAudio", 5},  // 6
    {"HelpAudioReadCurrentVerse", 6},  // 7
    {"HelpAudioStartReadingFromCurrentVerse", 7},  // 8
    {"HelpBackup", 8},  // 9
    {"HelpBibleStories", 9},  // 10
    {"HelpBookMarks", 10},  // 11
    {"HelpButton", 11},  // 12
    {"HelpCalendar", 12},  // 13
    {"HelpCascadeWindows", 13},  // 14
    {"HelpChildEdit", 14},  // 15
    {"HelpChildImage", 15},  // 16
    {"HelpChildNotes", 16},  // 17
    {"HelpChildPassage", 17},  // 18
    {"HelpChildSearch", 18},  // 19
    {"HelpChildXref", 19},  // 20
    {"HelpCloseAllWindows", 20},  // 21
    {"HelpConfigureUserSystem", 100},  // 22
    {"HelpConversionTools", 22},  // 23
    {"HelpCopyCDFilestoDisk", 23},  // 24
    {"HelpCreateUserMaterial", 25},  // 25
    {"HelpCustomise", 26},  // 26
    {"HelpDailyDesktop", 27},  // 27
    {"HelpDeleteDesktop", 28},  // 28
    {"HelpDeleteFilesFromDisk", 29},  // 29
    {"HelpDiagnostics", 30},  // 30
    {"HelpDirectoryBackup", 147},  // 31
    {"HelpEditCompileModule", 32},  // 32
    {"HelpEditCopy", 33},  // 33
    {"HelpEditCut", 34},  // 34
    {"HelpEditModule", 35},  // 35
    {"HelpEditModuleCheck", 36},  // 36
    {"HelpEditModuleSaveAs", 37},  // 37
    {"HelpEditNote", 38},  // 38
    {"HelpEditNoteSaveAs", 39},  // 39
    {"HelpEditPaste", 40},  // 40
    {"HelpEditTextFile", 41},  // 41
    {"HelpEditTools", 42},  // 42
    {"HelpEditVerseList", 44},  // 43
    {"HelpExitProgram", 45},  // 44
    {"HelpExportModule", 46},  // 45
    {"HelpExportVerseList", 47},  // 46
    {"HelpFileExport", 48},  // 47
    {"HelpFileImport", 49},  // 48
    {"HelpHallOfShameHelp", 50},  // 49
    {"HelpImportModule", 51},  // 50
    {"HelpImportVerseList", 52},  // 51
    {"HelpInstallFailure", 53},  // 52
    {"HelpReserved053", 54},  // 53
    {"HelpLibrary", 56},  // 54
    {"HelpLoadDesktop", 57},  // 55
    {"HelpLockDesktop", 55},  // 56
    {"HelpMailClientMemo", 58},  // 57
    {"HelpMailCombineDuplicateRecords", 59},  // 58
    {"HelpMailConfiguration", 60},  // 59
    {"HelpMailCustomItem", 61},  // 60
    {"HelpMailInventoryMaintenance", 62},  // 61
    {"HelpMailNameAndAddress", 64},  // 62
    {"HelpMailOrderDetail", 65},  // 63
    {"HelpMailOrderSummary", 66},  // 64
    {"HelpMailOrderSystem", 67},  // 65
    {"HelpMailPrintDonationReceipt", 68},  // 66
    {"HelpMailReports", 69},  // 67
    {"HelpMailSearchForClient", 70},  // 68
    {"HelpMeditation", 72},  // 69
    {"HelpMergeDesktop", 73},  // 70
    {"HelpModuleStatus", 76},  // 71
    {"HelpNewDesktop", 74},  // 72
    {"HelpVorlanBibleWebSite", 75},  // 73
    {"HelpOpenNewWindow", 77},  // 74
    {"HelpOpenUserMaterial", 78},  // 75
    {"HelpOrderingInformationHelp", 79},  // 76
    {"HelpPDASync", 80},  // 77
    {"HelpPhraseSearch", 81},  // 78
    {"HelpPreSelectItems", 82},  // 79
    {"HelpPrintAll", 83},  // 80
    {"HelpPrintGreek", 84},  // 81
    {"HelpPrintHebrew", 85},  // 82
    {"HelpPrintNotes", 86},  // 83
    {"HelpPrintPassage", 87},  // 84
    {"HelpPrintTopics", 88},  // 85
    {"HelpPrintVerseList", 89},  // 86
    {"HelpReconfigureSystem", 90},  // 87
    {"HelpRenameDeskTop", 91},  // 88
    {"HelpResetProgram", 80},  // 89
    {"HelpRestoreBackups", 92},  // 90
    {"HelpSaveDesktop", 93},  // 91
    {"HelpSearchPattern", 94},  // 92
    {"HelpSearchReplace", 95},  // 93
    {"HelpSearchWordCount", 96},  // 94
    {"HelpSelectColours", 97},  // 95
    {"HelpSelectFloatingWindowLookup", 63},  // 96
    {"HelpSelectFloatingWindowWordLookup", 149},  // 97
    {"HelpSelectFont", 98},  // 98
    {"HelpSelectFootNotes", 99},  // 99
    {"HelpSelectParagraphMode", 43},  // 100
    {"HelpSelectQuickStudyMenu", 146},  // 101
    {"HelpSelectStrongs", 101},  // 102
    {"HelpSelectVariants", 102},  // 103
    {"HelpSelectWordProcessor", 21},  // 104
    {"HelpSetPreferences", 103},  // 105
    {"HelpSetRange", 104},  // 106
    {"HelpSetupEditor", 105},  // 107
    {"HelpSetupPrinter", 106},  // 108
    {"HelpSetupToolBar", 107},  // 109
    {"HelpShowResources", 108},  // 110
    {"HelpSpellCheck", 24},  // 111
    {"HelpSubmitErrorReportHelp", 112},  // 112
    {"HelpSynchroniseScrolling", 109},  // 113
    {"HelpTableOfContents", 110},  // 114
    {"HelpTechnicalSupport", 111},  // 115
    {"HelpTestAudio", 113},  // 116
    {"HelpTestMouse", 114},  // 117
    {"HelpTestVorlanHelps", 115},  // 118
    {"HelpTestPrinter", 116},  // 119
    {"HelpTestVideo", 117},  // 120
    {"HelpTileCustomCascade", 118},  // 121
    {"HelpTileHorizontal", 119},  // 122
    {"HelpTileVRNStyle", 120},  // 123
    {"HelpTileScreenReader", 121},  // 124
    {"HelpTileVertical", 122},  // 125
    {"HelpTileVerticalHorizontal", 123},  // 126
    {"HelpTutorial", 124},  // 127
    {"HelpReserved128", 125},  // 128
    {"HelpUserMaterialTools", 127},  // 129
    {"HelpVIPreSelectItems", 128},  // 130
    {"HelpVISearchSelect", 129},  // 131
    {"HelpVISupport", 130},  // 132
    {"HelpVerifyCDROM", 131},  // 133
    {"HelpVersesToClipboard", 132},  // 134
    {"HelpViewCrossReferences", 133},  // 135
    {"HelpViewDefinition", 134},  // 136
    {"HelpViewDictionary", 135},  // 137
    {"HelpViewMapsCharts", 136},  // 138
    {"HelpViewNext", 137},  // 139
    {"HelpViewNote", 138},  // 140
    {"HelpViewPassage", 139},  // 141
    {"HelpViewPrevious", 140},  // 142
    {"HelpViewProjectorMode", 141},  // 143
    {"HelpViewTopic", 142},  // 144
    {"HelpViewVerseList", 71},  // 145
    {"HelpWhatsNew", 143},  // 146
    {"HelpWordSearch", 144},  // 147
    {"HelpWordWheel", 145},  // 148
};

template <typename T, typename F>
constexpr std::array<T, kHelpTopicCount> Column(F f) {
  std::array<T, kHelpTopicCount> a{};
  for (int i = 0; i < kHelpTopicCount; ++i) a[i] = f(kTopics[i]);
  return a;
}

void MissingHelp(const std::string& topicName) {
  if (DebugMode()) MessageBox(topicName, kMsgInformation, kMsgStylePlain, "Help ID");
  StartupLog("Help: Missing or Defective Help " + topicName);
}

}  // namespace

const std::array<const char*, kHelpTopicCount> HelpTopicNames =
    Column<const char*>([](const Topic& t) { return t.name; });
const std::array<std::uint8_t, kHelpTopicCount> HelpContextIds =
    Column<std::uint8_t>([](const Topic& t) { return t.context; });

std::string gHelpPath;

void SetUpSystemHelpPath() {
  const std::string own = gProgramPath + "Help" + gOpt.Language + ".CHM";
  gHelpPath = File_Exists(own) ? own : gProgramPath + "HelpEng.CHM";
}

std::string HelpFolderOf(const std::string& helpFile) {
  std::string folder = helpFile;
  if (folder.size() >= 4 && Tools::FoldLower(folder.substr(folder.size() - 4)) == ".chm")
    folder.resize(folder.size() - 4);
  return folder + "/";
}

std::string HelpPageForContext(const std::string& helpFile, int context) {
  TStringList map;
  if (!LoadFromFile(map, helpFile, false)) return {};
  const std::string wanted = std::to_string(context);
  for (const std::string& line : map) {
    if (Tools::Token(line, 1) != wanted) continue;
    const std::string page = Tools::Token(line, 2);
    if (page.empty()) return {};
    const std::string folder = plat::ResolvePath(HelpFolderOf(helpFile));
    if (folder.empty()) return {};
    const std::string path = plat::ConfinedPath(folder, page);
    if (path.empty()) return {};
    const std::string resolved = plat::ResolvePath(path);
    struct stat st;
    if (resolved.empty() || ::stat(resolved.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return {};
    return resolved;
  }
  return {};
}

void TB_Help(int topic, const std::string& helpFile) {
  plat::hooksExt().mainFields->MdiPrefixRoutine();
  const std::string file = helpFile.empty() ? gHelpPath : helpFile;
  const bool known = topic >= 0 && topic < kHelpTopicCount;
  const std::string name = known ? HelpTopicNames[topic] : std::to_string(topic);
  if (file.empty() || !File_Exists(file)) {
    MissingHelp(name);
    return;
  }
  const int context = known ? HelpContextIds[topic] : -1;
  std::string page = context >= 0 ? HelpPageForContext(file, context) : std::string();
  std::string title = name;
  if (page.empty()) {
    // A context without a page opens the contents page; the gap is logged.
    page = context != 0 ? HelpPageForContext(file, 0) : std::string();
    if (page.empty()) {
      MissingHelp(name);
      return;
    }
    StartupLog("Help: Missing or Defective Help " + name);
    title = HelpTopicNames[0];
  }
  plat::hooksExt().helpViewer->Show(page, title);
}

TStringList VrnHpjLines() {
  TStringList lines;
  for (int t = 1; t < kHelpTopicCount; ++t)
    lines.push_back(std::string("#define IDH_") + HelpTopicNames[t] + "  " + std::to_string(HelpContextIds[t]));
  return lines;
}

void UpdateVrnHpj() { SaveToFile(VrnHpjLines(), gUserDataPath + "Vrn.H", false); }

void ResetHelp() { gHelpPath.clear(); }
