#include "shell/mainwindow/menutable.h"

#include <algorithm>

#include "foundation/vrntypes.h"

const TMenuTable& MenuCommandTable() {
  static const TMenuTable table = {
      {1, "mimnuFile", "mnuFile", "&File*", kNoHelpTopic, ""},
      {2, "miFileOpen", "FileOpen", "Open*", 141, ""},
      {3, "miFileOpenUserMaterial", "FileOpenUserMaterial", "Open User Material*", 75, ""},
      {4, "miEditCurrentNote", "EditCurrentNote", "Edit Current Note*", 35, "EditCurrentNoteClick"},
      {5, "miEditAnnotateVerse", "EditAnnotateVerse", "Annotate Verse*", 3, "EditAnnotateVerseClick"},
      {6, "miEditNote", "EditNote", "&Note*", 38, "EditNoteClick"},
      {7, "miEditModule", "EditModule", "&Module*", 35, "EditModuleClick"},
      {8, "miEditTextFile", "EditTextFile", "Text &File*", 41, "EditTextFileClick"},
      {9, "miEditVerseList", "EditVerseList", "&Verse List*", 43, "EditVerseListClick"},
      {10, "miFileImport", "FileImport", "&Import*", 48, ""},
      {11, "miImportModule", "ImportModule", "&Module*", 50, "ImportModuleClick"},
      {12, "miImportVerseList", "ImportVerseList", "&Verse List*", 51, "ImportVerseListClick"},
      {13, "miFileExport", "FileExport", "&Export*", 47, ""},
      {14, "miExportModule", "ExportModule", "&Module*", 45, "ExportModuleClick"},
      {15, "miExportVerseList", "ExportVerseList", "&Verse List*", 46, "ExportVerseListClick"},
      {16, "miExportVerses", "ExportVerses", "Verses To Clipboard*", 134, "ExportVersesClick"},
      {17, "miPrint", "Print", "Print*", 80, "PrintClick"},
      {18, "miPrintSetPrinterOptions", "PrintSetPrinterOptions", "&Set Printer Options*", 108, "PrintSetPrinterOptionsClick"},
      {19, "miFileExit", "FileExit", "E&xit*", 44, "FileExitClick"},
      {20, "mimnuEdit", "mnuEdit", "&Edit*", kNoHelpTopic, ""},
      {21, "miEditTools", "EditTools", "EditTools", 42, ""},
      {22, "miEditModuleCheck", "EditModuleCheck", "Check Module", 36, "EditModuleCheckClick"},
      {23, "miEditCompileModule", "EditCompileModule", "Compile Module*", 32, "EditCompileModuleClick"},
      {24, "miEditConversionTools", "EditConversionTools", "ConversionTools", 23, "EditConversionToolsClick"},
      {25, "miEditCut", "EditCut", "Cut*", 34, "EditCutClick"},
      {26, "miEditCopy", "EditCopy", "Copy*", 33, "EditCopyClick"},
      {27, "miEditPaste", "EditPaste", "Paste*", 40, "EditPasteClick"},
      {28, "mimnuSearch", "mnuSearch", "&Search*", kNoHelpTopic, ""},
      {29, "miSearchForPhrase", "SearchForPhrase", "Search for Word or Phrase*", 78, "SearchForPhraseClick"},
      {30, "miSearchForWord", "SearchForWord", "Word Search*", 78, "SearchForWordClick"},
      {31, "miSearchBookMark", "SearchBookMark", "BookMark*", 11, "SearchBookMarkClick"},
      {32, "mimnuView", "mnuView", "&View*", kNoHelpTopic, ""},
      {33, "miViewPassage", "ViewPassage", "&Passage*", 141, "ViewPassageClick"},
      {34, "miViewVerseList", "ViewVerseList", "&Verse List*", 145, "ViewVerseListClick"},
      {35, "miViewNote", "ViewNote", "&Note*", 140, "ViewNoteClick"},
      {36, "miViewDefinition", "ViewDefinition", "&Definition*", 136, "ViewDefinitionClick"},
      {37, "miViewLibrary", "ViewLibrary", "Library", 54, "ViewLibraryClick"},
      {38, "miViewTopic", "ViewTopic", "&Topic*", 144, "ViewTopicClick"},
      {39, "miViewDictionary", "ViewDictionary", "View Dictionary*", 137, "ViewDictionaryClick"},
      {40, "miViewMaps", "ViewMaps", "Maps && Charts", 138, "ViewMapsClick"},
      {41, "miViewNext", "ViewNext", "Next Note*", 139, "ViewNextClick"},
      {42, "miViewPrevious", "ViewPrevious", "Previous Note*", 142, "ViewPreviousClick"},
      {43, "miViewBibleStories", "ViewBibleStories", "Bible Stories*", 10, "ViewBibleStoriesClick"},
      {44, "miViewCrossReferences", "ViewCrossReferences", "Cross References*", 135, "ViewCrossReferencesClick"},
      {45, "miOptionsStrongs", "OptionsStrongs", "Strong*", 102, "OptionsStrongsClick"},
      {46, "miOptionsFootnotes", "OptionsFootNotes", "Footnotes*", 99, "OptionsFootNotesClick"},
      {47, "miOptionsVariants", "OptionsVariants", "Variants*", 103, "OptionsVariantsClick"},
      {48, "miOptionsParagraphMode", "OptionsParagraphMode", "Paragraph Mode*", 100, "OptionsParagraphModeClick"},
      {49, "miOptionsFloatingWindowLookup", "OptionsFloatingWindowLookup", "Floating Window Lookup*", 96, "OptionsFloatingWindowLookupClick"},
      {50, "miOptionsFloatingWindowWordLookup", "OptionsFloatingWindowWordLookup", "Floating Window Word Lookup*", 97, "OptionsFloatingWindowWordLookupClick"},
      {51, "miViewApplyProjectorOptions", "ViewProjectorMode", "Projector Mode*", 143, "ViewProjectorModeClick"},
      {52, "mimnuWindow", "mnuWindow", "&Window*", kNoHelpTopic, ""},
      {53, "miWindowTileCascade", "WindowTileCascade", "Cascade*", 14, "WindowTileCascadeClick"},
      {54, "miWindowTileHorizontal", "WindowTileHorizontal", "&Tile  Horizontal*", 122, "WindowTileHorizontalClick"},
      {55, "miWindowTileVertical", "WindowTileVertical", "Tile &Vertical*", 125, "WindowTileVerticalClick"},
      {56, "miWindowTileVerticalHorizontal", "WindowTileVerticalHorizontal", "Tile Vertical && &Horizontal*", 126, "WindowTileVerticalHorizontalClick"},
      {57, "miWindowTileVrnStyle", "WindowTileVRNStyle", "Tile &Vorlan Bible Style*", 123, "WindowTileVRNStyleClick"},
      {58, "miWindowTileSingleWindow", "WindowTileSingleWindow", "Tile Single Window*", 124, "WindowTileSingleWindowClick"},
      {59, "miWindowTileCustomCascade", "WindowTileCustomCascade", "Tile Custom Cascade*", 121, "WindowTileCustomCascadeClick"},
      {60, "miWindowSynchroniseScrolling", "WindowSynchroniseScrolling", "&Synchronise Scrolling*", 113, "WindowSynchroniseScrollingClick"},
      {61, "miWindowOpenNewWindow", "WindowOpenNewWindow", "Open New Window*", 74, "WindowOpenNewWindowClick"},
      {62, "miWindowCloseAllWindows", "WindowCloseAllWindows", "Close All &Windows*", 21, "WindowCloseAllWindowsClick"},
      {63, "miWindowArrangeIcons", "WindowArrangeIcons", "&Arrange Icons*", 4, "WindowArrangeIconsClick"},
      {64, "miWindowQuickStudyMenu", "WindowQuickStudyMenu", "Show Quick Study Menu*", 101, "WindowQuickStudyMenuClick"},
      {65, "miDeskTopLoad", "DeskTopLoad", "Desktop*", 55, "DeskTopLoadClick"},
      {66, "mimnuTools", "mnuTools", "&Tools*", kNoHelpTopic, ""},
      {67, "miToolsUserMaterialTools", "ToolsUserMaterialTools", "User Material Tools*", 129, ""},
      {68, "miToolsCustomise", "ToolsCustomise", "Customise*", 26, "ToolsCustomiseClick"},
      {69, "miToolsCreateUserMaterial", "ToolsCreateUserMaterial", "Create User Material*", 25, "ToolsCreateUserMaterialClick"},
      {70, "miToolsCopyCDFilesToDisk", "ToolsCopyCDFilestoDisk", "&Copy CD Files to Disk*", 24, "ToolsCopyCDFilestoDiskClick"},
      {71, "miToolsDeleteFilesFromDisk", "ToolsDeleteFilesFromDisk", "Delete Files From Hard Disk*", 29, "ToolsDeleteFilesFromDiskClick"},
      {72, "miToolsModuleStatus", "ToolsModuleStatus", "Module Status*", 71, "ToolsModuleStatusClick"},
      {73, "miToolsBackup", "ToolsBackup", "&Backup*", 9, "ToolsBackupClick"},
      {74, "miToolsRestore", "ToolsRestore", "&Restore*", 90, "ToolsRestoreClick"},
      {75, "miToolsAddSupplementaryMaterial", "ToolsAddSupplementaryMaterial", "Add Supplementary Material", 2, "ToolsAddSupplementaryMaterialClick"},
      {77, "miToolsPDASync", "ToolsPDASync", "PDA Hotsync Interface", 77, "ToolsPDASyncClick"},
      {78, "miToolsDirectoryBackup", "ToolsDirectoryBackup", "Backup Directory Tree*", 31, "ToolsDirectoryBackupClick"},
      {79, "miToolsReconfigureSystem", "ToolsReconfigureSystem", "Reconfigure &System*", 87, "ToolsReconfigureSystemClick"},
      {80, "miToolsDiagnostics", "ToolsDiagnostics", "&Diagnostics*", 30, ""},
      {81, "miToolsDiagnosticsTestPrinter", "ToolsDiagnosticsTestPrinter", "Test Printer*", 119, "ToolsDiagnosticsTestPrinterClick"},
      {82, "miToolsDiagnosticsTestMouse", "ToolsDiagnosticsTestMouse", "Test Mouse Buttons*", 117, "ToolsDiagnosticsTestMouseClick"},
      {83, "miToolsDiagnosticsTestVGA", "ToolsDiagnosticsTestVGA", "Test Video Adapter", 120, "ToolsDiagnosticsTestVGAClick"},
      {84, "miToolsDiagnosticsTestAudio", "ToolsDiagnosticsTestAudio", "Test Audio*", 116, "ToolsDiagnosticsTestAudioClick"},
      {85, "miToolsDiagnosticsTestCDRom", "ToolsDiagnosticsTestCDRom", "Test CD-ROM*", 133, "ToolsDiagnosticsTestCDRomClick"},
      {86, "miToolsDiagnosticsWindowsResources", "ToolsDiagnosticsWindowsResources", "Windows Resources*", 110, "ToolsDiagnosticsWindowsResourcesClick"},
      {87, "miToolsResetProgram", "ToolsResetProgram", "Reset Program*", 89, "ToolsResetProgramClick"},
      {88, "miToolsCalendar", "ToolsCalendar", "Calendar", 13, "ToolsCalendarClick"},
      {89, "miToolsAstroCalendar", "ToolsAstroCalendar", "Astro Calendar", 5, "ToolsAstroCalendarClick"},
      {90, "mimnuLibrary", "mnuLibrary", "Library*", kNoHelpTopic, ""},
      {91, "miLibraryIndicies", "LibraryIndicies", "Library Indicies*", 54, "LibraryIndiciesClick"},
      {92, "miLibrarySelectionPreferences", "LibrarySelectionPreferences", "Selection Preferences*", 79, "LibrarySelectionPreferencesClick"},
      {93, "mimnuAudio", "mnuAudio", "Audio*", 6, ""},
      {94, "miAudioReadCurrentVerse", "AudioReadCurrentVerse", "Read Current Verse*", 7, "AudioReadCurrentVerseClick"},
      {95, "miAudioStartReadingFromCurrentVerse", "AudioStartReadingFromCurrentVerse", "Start Reading From Current Verse*", 8, "AudioStartReadingFromCurrentVerseClick"},
      {96, "mimnuHelp", "mnuHelp", "&Help*", kNoHelpTopic, ""},
      {97, "miHelpGettingStartedTutorial", "HelpGettingStartedTutorial", "&Getting Started Tutorial*", 127, "HelpGettingStartedTutorialClick"},
      {98, "miHelpWhatisNew", "HelpWhatIsNew", "What is New*", 146, "HelpWhatIsNewClick"},
      {99, "miHelpTableOfContents", "HelpTableOfContents", "Table of Contents*", 0, "HelpTableOfContentsClick"},
      {100, "miHelpTechSupport", "HelpTechSupport", "Technical Support*", 115, "HelpTechSupportClick"},
      {101, "miHelpWebSite", "HelpWebsite", "Vorlan Bible Website*", 73, "HelpWebsiteClick"},
      {103, "miHelpOrdering", "HelpOrdering", "&Ordering Information*", 76, "HelpOrderingClick"},
      {104, "miHelpSubmitErrorReport", "HelpSubmitErrorReport", "Submit Error Report*", 112, "HelpSubmitErrorReportClick"},
      {105, "miHelpHallOfShame", "HelpHallOfShame", "Hall of Shame*", 49, "HelpHallOfShameClick"},
      {106, "miHelpAbout", "HelpAbout", "&About*", 1, "HelpAboutClick"},
  };
  return table;
}

const TMenuNodes& MenuTreeNodes() {
  static const TMenuNodes nodes = {
      {"mnuFile", "", nullptr, 0, ""},
      {"FileOpen", "mnuFile", nullptr, 0, ""},
      {"ViewPassage", "FileOpen", nullptr, 0, ""},
      {"ViewVerseList", "FileOpen", nullptr, 0, ""},
      {"ViewNote", "FileOpen", nullptr, 0, ""},
      {"ViewBar4", "FileOpen", "-", kNodeSeparator, ""},
      {"ViewLibrary", "FileOpen", nullptr, 0, ""},
      {"ViewTopic", "FileOpen", nullptr, 0, ""},
      {"ViewDictionary", "FileOpen", nullptr, 0, ""},
      {"ViewDefinition", "FileOpen", nullptr, 0, ""},
      {"ViewBar1", "FileOpen", "-", kNodeSeparator, ""},
      {"ViewMaps", "FileOpen", nullptr, 0, ""},
      {"ToolsCalendar", "FileOpen", nullptr, 0, ""},
      {"ToolsAstroCalendar", "FileOpen", nullptr, 0, ""},
      {"ViewBibleStories", "FileOpen", nullptr, 0, ""},
      {"FileOpenUserMaterial", "mnuFile", nullptr, 0, ""},
      {"EditNote", "FileOpenUserMaterial", nullptr, 0, ""},
      {"EditModule", "FileOpenUserMaterial", nullptr, 0, ""},
      {"EditTextFile", "FileOpenUserMaterial", nullptr, 0, ""},
      {"EditVerseList", "FileOpenUserMaterial", nullptr, 0, ""},
      {"Print", "mnuFile", nullptr, 0, ""},
      {"PrintSetPrinterOptions", "mnuFile", nullptr, 0, ""},
      {"FileBar", "mnuFile", "-", kNodeSeparator, ""},
      {"FileExit", "mnuFile", nullptr, 0, ""},
      {"mnuEdit", "", nullptr, 0, ""},
      {"EditCut", "mnuEdit", nullptr, 0, ""},
      {"EditCopy", "mnuEdit", nullptr, 0, ""},
      {"EditPaste", "mnuEdit", nullptr, 0, ""},
      {"EditBar", "mnuEdit", "-", kNodeSeparator, ""},
      {"EditCurrentNote", "mnuEdit", nullptr, kNodeHidden, ""},
      {"EditAnnotateVerse", "mnuEdit", nullptr, kNodeHidden, ""},
      {"mnuSearch", "mnuEdit", nullptr, 0, ""},
      {"SearchForPhrase", "mnuSearch", nullptr, 0, ""},
      {"SearchForWord", "mnuSearch", nullptr, 0, ""},
      {"SearchBookMark", "mnuSearch", nullptr, 0, ""},
      {"ExportVerses", "mnuEdit", nullptr, 0, ""},
      {"mnuView", "", nullptr, 0, ""},
      {"DeskTopLoad", "mnuView", nullptr, 0, ""},
      {"N2", "mnuView", "-", kNodeSeparator, ""},
      {"ViewNext", "mnuView", nullptr, 0, ""},
      {"ViewPrevious", "mnuView", nullptr, 0, ""},
      {"N1", "mnuView", "-", kNodeSeparator, ""},
      {"ViewCrossReferences", "mnuView", nullptr, 0, ""},
      {"OptionsStrongs", "mnuView", nullptr, kNodeCheckable, ""},
      {"OptionsFootNotes", "mnuView", nullptr, kNodeCheckable, ""},
      {"OptionsVariants", "mnuView", nullptr, kNodeCheckable, ""},
      {"N3", "mnuView", "-", kNodeSeparator, ""},
      {"ViewProjectorMode", "mnuView", nullptr, kNodeCheckable, ""},
      {"OptionsParagraphMode", "mnuView", nullptr, kNodeCheckable, ""},
      {"OptionsFloatingWindowLookup", "mnuView", nullptr, kNodeCheckable | kNodeChecked, ""},
      {"OptionsFloatingWindowWordLookup", "mnuView", nullptr, kNodeCheckable | kNodeChecked, ""},
      {"mnuLibrary", "", nullptr, 0, ""},
      {"LibraryIndicies", "mnuLibrary", nullptr, 0, ""},
      {"LibrarySelectionPreferences", "mnuLibrary", nullptr, 0, ""},
      {"mnuAudio", "", nullptr, 0, ""},
      {"AudioReadCurrentVerse", "mnuAudio", nullptr, 0, ""},
      {"AudioStartReadingFromCurrentVerse", "mnuAudio", nullptr, 0, ""},
      {"mnuMailing", "", "Customer File*", 0, ""},
      {"MailOrders", "mnuMailing", "&Orders", 0, ""},
      {"MailInventory", "mnuMailing", "&Inventory", 0, ""},
      {"MailIndex", "mnuMailing", "In&dex", 0, ""},
      {"MailPrinter", "mnuMailing", "&Printer", 0, ""},
      {"MailConfigure", "mnuMailing", "&Configure", 0, ""},
      {"ProcessBooks", "mnuMailing", "Process &Books", 0, ""},
      {"mnuTools", "", nullptr, 0, ""},
      {"ToolsCustomise", "mnuTools", nullptr, 0, ""},
      {"ToolsBar3", "mnuTools", "-", kNodeSeparator, ""},
      {"ToolsCopyCDFilestoDisk", "mnuTools", nullptr, 0, ""},
      {"ToolsDeleteFilesFromDisk", "mnuTools", nullptr, 0, ""},
      {"ToolsModuleStatus", "mnuTools", nullptr, 0, ""},
      {"ToolsAddSupplementaryMaterial", "mnuTools", nullptr, 0, ""},
      {"ToolsPDASync", "mnuTools", nullptr, 0, ""},
      {"ToolsBar1", "mnuTools", "-", kNodeSeparator, ""},
      {"ToolsUserMaterialTools", "mnuTools", nullptr, 0, ""},
      {"ToolsCreateUserMaterial", "ToolsUserMaterialTools", nullptr, 0, ""},
      {"EditTools", "ToolsUserMaterialTools", nullptr, 0, ""},
      {"EditModuleCheck", "EditTools", nullptr, 0, ""},
      {"EditCompileModule", "EditTools", nullptr, 0, ""},
      {"EditConversionTools", "EditTools", nullptr, 0, ""},
      {"EditNotesCheck", "EditTools", "Check &Notes", kNodeHidden, "EditNotesCheckClick"},
      {"ToolsSystemTools", "EditTools", "S&ystem Tools", 0, "ToolsSystemToolsClick"},
      {"ToolsBackup", "ToolsUserMaterialTools", nullptr, 0, ""},
      {"ToolsRestore", "ToolsUserMaterialTools", nullptr, 0, ""},
      {"FileImport", "ToolsUserMaterialTools", nullptr, 0, ""},
      {"ImportModule", "FileImport", nullptr, 0, ""},
      {"ImportVerseList", "FileImport", nullptr, 0, ""},
      {"FileExport", "ToolsUserMaterialTools", nullptr, 0, ""},
      {"ExportModule", "FileExport", nullptr, 0, ""},
      {"ExportVerseList", "FileExport", nullptr, 0, ""},
      {"ToolsDirectoryBackup", "ToolsUserMaterialTools", nullptr, 0, ""},
      {"ToolsResetProgram", "mnuTools", nullptr, 0, ""},
      {"ToolsDiagnostics", "mnuTools", nullptr, 0, ""},
      {"ToolsReconfigureSystem", "ToolsDiagnostics", nullptr, 0, ""},
      {"ToolsBar2", "ToolsDiagnostics", "-", kNodeSeparator, ""},
      {"ToolsDiagnosticsTestPrinter", "ToolsDiagnostics", nullptr, 0, ""},
      {"ToolsDiagnosticsTestMouse", "ToolsDiagnostics", nullptr, 0, ""},
      {"ToolsDiagnosticsTestAudio", "ToolsDiagnostics", nullptr, 0, ""},
      {"ToolsDiagnosticsTestVGA", "ToolsDiagnostics", nullptr, 0, ""},
      {"ToolsDiagnosticsTestCDRom", "ToolsDiagnostics", nullptr, 0, ""},
      {"TestBar", "ToolsDiagnostics", "-", kNodeSeparator, ""},
      {"ToolsDiagnosticsWindowsResources", "ToolsDiagnostics", nullptr, 0, ""},
      {"ToolsDiagnosticsHelpTest", "ToolsDiagnostics", "Test &Help Messages", kNodeHidden, "ToolsDiagnosticsHelpTestClick"},
      {"mnuWindow", "", nullptr, 0, ""},
      {"WindowOpenNewWindow", "mnuWindow", nullptr, kNodeCheckable, ""},
      {"WindowQuickStudyMenu", "mnuWindow", nullptr, kNodeCheckable, ""},
      {"WindowBar1", "mnuWindow", "-", kNodeSeparator, ""},
      {"WindowTileVRNStyle", "mnuWindow", nullptr, kNodeRadio | kNodeChecked, ""},
      {"WindowTileCustomCascade", "mnuWindow", nullptr, kNodeRadio, ""},
      {"WindowTileSingleWindow", "mnuWindow", nullptr, kNodeRadio, ""},
      {"WindowTileCascade", "mnuWindow", nullptr, kNodeRadio, ""},
      {"WindowTileHorizontal", "mnuWindow", nullptr, kNodeRadio, ""},
      {"WindowTileVertical", "mnuWindow", nullptr, kNodeRadio, ""},
      {"WindowTileVerticalHorizontal", "mnuWindow", nullptr, kNodeRadio, ""},
      {"WindowBar3", "mnuWindow", "-", kNodeSeparator, ""},
      {"WindowSynchroniseScrolling", "mnuWindow", nullptr, kNodeCheckable | kNodeChecked, ""},
      {"WindowArrangeIcons", "mnuWindow", nullptr, 0, ""},
      {"DebugState", "mnuWindow", "&Debug State", kNodeHidden | kNodeCheckable, "DebugStateClick"},
      {"WindowCloseAllWindows", "mnuWindow", nullptr, 0, ""},
      {"WindowBar2", "mnuWindow", "-", kNodeSeparator | kNodeHidden, "WindowListClick"},
      {"mnuHelp", "", nullptr, 0, ""},
      {"HelpGettingStartedTutorial", "mnuHelp", nullptr, 0, ""},
      {"HelpWhatIsNew", "mnuHelp", nullptr, 0, ""},
      {"HelpTableOfContents", "mnuHelp", nullptr, 0, ""},
      {"HelpBar1", "mnuHelp", "-", kNodeSeparator, ""},
      {"HelpTechSupport", "mnuHelp", nullptr, 0, ""},
      {"HelpWebsite", "mnuHelp", nullptr, 0, ""},
      {"HelpOrdering", "mnuHelp", nullptr, 0, ""},
      {"HelpSubmitErrorReport", "mnuHelp", nullptr, 0, ""},
      {"HelpBar2", "mnuHelp", "-", kNodeSeparator, ""},
      {"HelpHallOfShame", "mnuHelp", nullptr, 0, ""},
      {"HelpAbout", "mnuHelp", nullptr, 0, ""},
      {"FormButtonShortCuts", "", "HyperText Shortcuts", kNodeHidden | kNodeSubMenu, ""},
  };
  return nodes;
}

const TMenuCommand* FindMenuCommand(int value, const TMenuTable& table) {
  for (const TMenuCommand& c : table)
    if (c.value == value) return &c;
  return nullptr;
}

const TMenuCommand* FindMenuCommandByItem(std::string_view item, const TMenuTable& table) {
  for (const TMenuCommand& c : table)
    if (item == c.item) return &c;
  return nullptr;
}

TMenuTree::TMenuTree(const TMenuNodes& nodes, const TMenuTable& table)
    : menuItems_(kMenuItemsSubSetLast + 1, -1), table_(&table) {
  items_.reserve(nodes.size());
  for (const TMenuNode& n : nodes) {
    TMenuItemState s;
    s.name = n.item;
    s.parent = n.parent;
    const TMenuCommand* c = FindMenuCommandByItem(n.item, table);
    s.value = c ? c->value : 0;
    s.caption = n.caption ? n.caption : (c ? c->placeholder : n.item);
    s.handler = c ? c->handler : n.handler;
    s.visible = !(n.flags & kNodeHidden);
    s.separator = n.flags & kNodeSeparator;
    s.radio = n.flags & kNodeRadio;
    s.checkable = (n.flags & (kNodeCheckable | kNodeRadio | kNodeChecked)) != 0;
    s.checked = n.flags & kNodeChecked;
    s.subMenu = n.flags & kNodeSubMenu;
    items_.push_back(std::move(s));
  }
  for (int i = 0; i < Count(); ++i) {
    const int p = items_[static_cast<std::size_t>(i)].parent.empty() ? -1 : Find(items_[static_cast<std::size_t>(i)].parent);
    if (p >= 0) {
      items_[static_cast<std::size_t>(p)].children.push_back(i);
      items_[static_cast<std::size_t>(p)].subMenu = true;
    }
  }
}

int TMenuTree::Find(std::string_view itemName) const {
  for (int i = 0; i < Count(); ++i)
    if (items_[static_cast<std::size_t>(i)].name == itemName) return i;
  return -1;
}

int TMenuTree::IndexOf(int value) const {
  return IsMenuItemsSubSet(value) ? menuItems_[static_cast<std::size_t>(value)] : -1;
}

bool TMenuTree::BindItem(int value, const std::string& itemName) {
  if (!IsMenuItemsSubSet(value)) return false;
  const int i = Find(itemName);
  menuItems_[static_cast<std::size_t>(value)] = i;
  return i >= 0;
}

void TMenuTree::UnbindItems() { std::fill(menuItems_.begin(), menuItems_.end(), -1); }

bool TMenuTree::HasItem(int value) const { return IndexOf(value) >= 0; }

#define VRN_ITEM_OR(def)       \
  const int i = IndexOf(value); \
  if (i < 0) return def;        \
  const TMenuItemState& s = items_[static_cast<std::size_t>(i)]

std::string TMenuTree::ItemName(int value) const {
  VRN_ITEM_OR(std::string());
  return s.name;
}
std::string TMenuTree::Caption(int value) const {
  VRN_ITEM_OR(std::string());
  return s.caption;
}
int TMenuTree::HelpTopic(int value) const {
  VRN_ITEM_OR(kNoHelpTopic);
  return s.help;
}
std::string TMenuTree::ShortCut(int value) const {
  VRN_ITEM_OR(std::string());
  return s.shortCut;
}
bool TMenuTree::Visible(int value) const {
  VRN_ITEM_OR(false);
  return s.visible;
}
bool TMenuTree::Enabled(int value) const {
  VRN_ITEM_OR(false);
  return s.enabled;
}
bool TMenuTree::Checked(int value) const {
  VRN_ITEM_OR(false);
  return s.checked;
}
bool TMenuTree::HasSubItems(int value) const {
  VRN_ITEM_OR(false);
  return !s.children.empty();
}
#undef VRN_ITEM_OR

bool TMenuTree::HasHandler(int value) const {
  const int i = IndexOf(value);
  if (i < 0) return false;
  // The item runs the handler of its own command (the form's wiring), whatever value
  // the table bound it to.
  const TMenuItemState& s = items_[static_cast<std::size_t>(i)];
  if (s.value == 0) return !s.handler.empty();
  if (HandlerQuery) return HandlerQuery(s.value);
  const TMenuCommand* c = FindMenuCommand(s.value, *table_);
  return c && *c->handler;
}

#define VRN_SET(member, v)                          \
  const int i = IndexOf(value);                     \
  if (i < 0) return;                                \
  items_[static_cast<std::size_t>(i)].member = (v); \
  Changed(i)

void TMenuTree::SetCaption(int value, const std::string& caption) { VRN_SET(caption, caption); }
void TMenuTree::SetHelpTopic(int value, int topic) { VRN_SET(help, topic); }
void TMenuTree::SetShortCut(int value, const std::string& keys) { VRN_SET(shortCut, keys); }
void TMenuTree::SetVisible(int value, bool on) { VRN_SET(visible, on); }
void TMenuTree::SetEnabled(int value, bool on) { VRN_SET(enabled, on); }
#undef VRN_SET

void TMenuTree::SetChecked(int value, bool on) {
  const int i = IndexOf(value);
  if (i >= 0) SetChecked(i, on, true);
}

void TMenuTree::SetChecked(int index, bool on, bool notify) {
  TMenuItemState& s = items_[static_cast<std::size_t>(index)];
  s.checked = on;
  s.checkable = s.checkable || on;
  if (notify) Changed(index);
  // A radio item ticked unticks the others of its group (the items of its menu).
  if (!on || !s.radio) return;
  for (int i = 0; i < Count(); ++i) {
    TMenuItemState& o = items_[static_cast<std::size_t>(i)];
    if (i != index && o.radio && o.checked && o.parent == s.parent) {
      o.checked = false;
      if (notify) Changed(i);
    }
  }
}

bool TMenuTree::SetVisibleByName(const std::string& itemName, bool on) {
  const int i = Find(itemName);
  if (i < 0) return false;
  items_[static_cast<std::size_t>(i)].visible = on;
  Changed(i);
  return true;
}

bool TMenuTree::SetEnabledByName(const std::string& itemName, bool on) {
  const int i = Find(itemName);
  if (i < 0) return false;
  items_[static_cast<std::size_t>(i)].enabled = on;
  Changed(i);
  return true;
}

bool TMenuTree::VisibleByName(const std::string& itemName) const {
  const int i = Find(itemName);
  return i >= 0 && items_[static_cast<std::size_t>(i)].visible;
}

bool TMenuTree::SetCheckedByName(const std::string& itemName, bool on) {
  const int i = Find(itemName);
  if (i < 0) return false;
  SetChecked(i, on, true);
  return true;
}

bool TMenuTree::CheckedByName(const std::string& itemName) const {
  const int i = Find(itemName);
  return i >= 0 && items_[static_cast<std::size_t>(i)].checked;
}

bool TMenuTree::SetCaptionByName(const std::string& itemName, const std::string& caption) {
  const int i = Find(itemName);
  if (i < 0) return false;
  items_[static_cast<std::size_t>(i)].caption = caption;
  Changed(i);
  return true;
}

void TMenuTree::Click(int value, const void* sender) {
  const int i = IndexOf(value);
  if (i >= 0) ClickItem(i, sender);
}

void TMenuTree::ClickItem(int index, const void* sender) {
  const TMenuItemState& s = items_[static_cast<std::size_t>(index)];
  if (!s.enabled || !s.children.empty()) return;
  if (s.value != 0) {
    if (Dispatch) Dispatch(s.value, sender);
  } else if (!s.handler.empty() && DispatchNamed) {
    const std::string name = s.name;
    DispatchNamed(name, sender);
  }
}
