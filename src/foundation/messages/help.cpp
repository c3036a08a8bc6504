#include "foundation/messages/help.h"

#include <sys/stat.h>

#include <cctype>
#include <cstring>
#include <fstream>
#include <sstream>

#include "foundation/common.h"
#include "foundation/config/debugmode.h"
#include "foundation/messages/msgs.h"
#include "foundation/messages/startuplog.h"
#include "foundation/text/tools.h"
#include "foundation/vrntypes.h"
#include "foundation/files/winsys_files.h"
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
  if (page.empty()) {
    // A context without a page opens the contents page; the gap is logged.
    page = context != 0 ? HelpPageForContext(file, 0) : std::string();
    if (page.empty()) {
      MissingHelp(name);
      return;
    }
    StartupLog("Help: Missing or Defective Help " + name);
  }
  // The viewer's caption is the page's own heading; a page without one shows the contents'.
  const std::string title = HelpPageTitle(page);
  plat::hooksExt().helpViewer->Show(page, title.empty() ? HelpTopicNames[0] : title);
}

TStringList VrnHpjLines() {
  TStringList lines;
  for (int t = 1; t < kHelpTopicCount; ++t)
    lines.push_back(std::string("#define IDH_") + HelpTopicNames[t] + "  " + std::to_string(HelpContextIds[t]));
  return lines;
}

void UpdateVrnHpj() { SaveToFile(VrnHpjLines(), gUserDataPath + "Vrn.H", false); }

bool HelpTopicHasEntryPoint(int topic) {
  if (topic < 0 || topic >= kHelpTopicCount) return false;
  return topic != 53 && topic != 114 && topic != 128 && (topic < 57 || topic > 68);
}

namespace {

// The page subset: which tag may stand inside which, and which carry text.
struct TagRule {
  const char* name;
  const char* parents;  // blank-separated; "*inline" = any element that holds text
  bool holdsText;
  bool isVoid;
};

constexpr TagRule kTags[] = {
    {"html", "", false, false},
    {"head", "html", false, false},
    {"body", "html", false, false},
    {"meta", "head", false, true},
    {"title", "head", true, false},
    {"h1", "body", true, false},
    {"h2", "body", true, false},
    {"p", "body li dd", true, false},
    {"ul", "body li dd", false, false},
    {"ol", "body li dd", false, false},
    {"dl", "body li", false, false},
    {"li", "ul ol", true, false},
    {"dt", "dl", true, false},
    {"dd", "dl", true, false},
    {"a", "*inline", true, false},
    {"b", "*inline", true, false},
    {"i", "*inline", true, false},
    {"em", "*inline", true, false},
    {"strong", "*inline", true, false},
    {"code", "*inline", true, false},
    {"kbd", "*inline", true, false},
    {"br", "*inline", false, true},
};

const TagRule* FindTag(const std::string& name) {
  for (const TagRule& t : kTags)
    if (name == t.name) return &t;
  return nullptr;
}

bool AllowedIn(const TagRule& tag, const std::string& parent) {
  if (std::strcmp(tag.parents, "*inline") == 0) {
    const TagRule* p = FindTag(parent);
    return p && p->holdsText && parent != "title" && !(parent == "a" && std::strcmp(tag.name, "a") == 0);
  }
  std::istringstream in(tag.parents);
  for (std::string p; in >> p;)
    if (p == parent) return true;
  return parent.empty() && tag.parents[0] == '\0';
}

bool AttributeAllowed(const std::string& tag, const std::string& attribute) {
  if (attribute == "id") return tag == "h1" || tag == "h2" || tag == "a";
  if (attribute == "href") return tag == "a";
  if (attribute == "charset") return tag == "meta";
  return false;
}

// A link of a page: a page file of the same folder, with or without a fragment.
bool LocalLink(const std::string& href) {
  if (href.empty()) return false;
  if (href.front() == '#') return href.size() > 1;
  const std::string file = href.substr(0, href.find('#'));
  return file.find_first_of(":/\\") == std::string::npos && file.size() > 5 &&
         file.compare(file.size() - 5, 5, ".html") == 0;
}

}  // namespace

THelpPage ReadHelpPage(const std::string& html) {
  THelpPage page;
  int line = 1;
  const auto fail = [&](const std::string& what) {
    if (page.error.empty()) page.error = "line " + std::to_string(line) + ": " + what;
  };
  std::vector<std::string> open;  // the elements open at this point, outermost first
  std::string* text = nullptr;    // the text being collected (title or heading)
  std::size_t textDepth = 0;
  bool sawHtml = false;
  std::size_t i = 0;
  if (html.compare(0, 15, "<!DOCTYPE html>") == 0) i = 15;
  while (i < html.size() && page.error.empty()) {
    const char c = html[i];
    if (c == '<') {
      const std::size_t end = html.find('>', i);
      if (end == std::string::npos) {
        fail("a tag is not closed");
        break;
      }
      std::string inside = html.substr(i + 1, end - i - 1);
      for (char ch : inside) line += ch == '\n';
      i = end + 1;
      const bool closing = !inside.empty() && inside.front() == '/';
      if (closing) inside.erase(0, 1);
      std::size_t n = 0;
      while (n < inside.size() && std::islower(static_cast<unsigned char>(inside[n])) != 0) ++n;
      while (n < inside.size() && std::isdigit(static_cast<unsigned char>(inside[n])) != 0) ++n;
      const std::string name = inside.substr(0, n);
      const TagRule* rule = FindTag(name);
      if (!rule) {
        fail("tag <" + inside.substr(0, inside.find(' ')) + "> is not one the viewer shows");
        break;
      }
      if (closing) {
        if (n != inside.size()) fail("</" + name + "> carries more than its name");
        else if (open.empty() || open.back() != name) fail("</" + name + "> closes what is not open");
        else {
          open.pop_back();
          if (text && open.size() < textDepth) text = nullptr;
        }
        continue;
      }
      const std::string parent = open.empty() ? std::string() : open.back();
      if (name == "html" ? (sawHtml || !open.empty()) : !AllowedIn(*rule, parent)) {
        fail("<" + name + "> may not stand " + (parent.empty() ? "outside <html>" : "in <" + parent + ">"));
        break;
      }
      sawHtml = true;
      // Attributes: name="value", blank-separated.
      std::size_t a = n;
      std::string id;
      while (a < inside.size()) {
        if (inside[a] == ' ') {
          ++a;
          continue;
        }
        const std::size_t eq = inside.find('=', a);
        if (eq == std::string::npos || eq + 1 >= inside.size() || inside[eq + 1] != '"') {
          fail("<" + name + "> has an attribute without a quoted value");
          break;
        }
        const std::string attribute = inside.substr(a, eq - a);
        const std::size_t close = inside.find('"', eq + 2);
        if (close == std::string::npos) {
          fail("<" + name + "> has an unterminated value");
          break;
        }
        const std::string value = inside.substr(eq + 2, close - eq - 2);
        if (!AttributeAllowed(name, attribute)) fail("<" + name + "> may not carry " + attribute);
        else if (attribute == "href" && !LocalLink(value)) fail("link \"" + value + "\" leads out of the help");
        else if (attribute == "href") page.links.push_back(value);
        else if (attribute == "id") id = value;
        else if (attribute == "charset" && value != "windows-1252") fail("the charset is not windows-1252");
        a = close + 1;
      }
      if (!page.error.empty()) break;
      if (rule->isVoid) continue;
      open.push_back(name);
      if (name == "title") {
        text = &page.title;
        textDepth = open.size();
      } else if (name == "h1") {
        page.headings.emplace_back(id, std::string());
        text = &page.headings.back().second;
        textDepth = open.size();
      }
      continue;
    }
    // Text.
    std::string piece;
    if (c == '&') {
      const std::size_t semi = html.find(';', i);
      const std::string entity = semi == std::string::npos ? std::string() : html.substr(i + 1, semi - i - 1);
      if (entity == "amp") piece = "&";
      else if (entity == "lt") piece = "<";
      else if (entity == "gt") piece = ">";
      else if (entity == "quot") piece = "\"";
      else if (entity.size() > 1 && entity.size() <= 4 && entity[0] == '#' &&
               entity.find_first_not_of("0123456789", 1) == std::string::npos &&
               std::stoi(entity.substr(1)) >= 32 && std::stoi(entity.substr(1)) <= 126)
        piece = std::string(1, static_cast<char>(std::stoi(entity.substr(1))));
      else {
        fail("\"&" + entity.substr(0, 8) + "\" is not an entity the page may use");
        break;
      }
      i = semi + 1;
    } else {
      if (c == '\n') ++line;
      if (c == '>') fail("a lone \">\"; write &gt;");
      else if ((static_cast<unsigned char>(c) < 32 && c != '\n' && c != '\r' && c != '\t') ||
               static_cast<unsigned char>(c) > 126)
        fail("a character that is not plain ASCII");
      piece = std::string(1, c == '\n' || c == '\r' || c == '\t' ? ' ' : c);
      ++i;
    }
    if (piece != " ") {
      const TagRule* holder = open.empty() ? nullptr : FindTag(open.back());
      if (!holder || !holder->holdsText) {
        fail(open.empty() ? "text outside <html>" : "text directly in <" + open.back() + ">");
        break;
      }
    }
    if (text && !(piece == " " && (text->empty() || text->back() == ' '))) *text += piece;
  }
  if (page.error.empty() && !open.empty()) fail("<" + open.back() + "> is not closed");
  if (page.error.empty() && !sawHtml) fail("no <html>");
  const auto trim = [](std::string& s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
  };
  trim(page.title);
  for (auto& h : page.headings) trim(h.second);
  return page;
}

std::string HelpPageTitle(const std::string& pageFile) {
  std::ifstream in(pageFile, std::ios::binary);
  if (!in) return {};
  std::ostringstream text;
  text << in.rdbuf();
  return ReadHelpPage(text.str()).title;
}

void ResetHelp() { gHelpPath.clear(); }
