#include "foundation/messages/msgs.h"

#include <cctype>

#include "foundation/common.h"
#include "foundation/config/debugmode.h"
#include "foundation/messages/errors.h"
#include "foundation/messages/help.h"
#include "foundation/text/tools.h"
#include "foundation/text/vb.h"
#include "foundation/vrntypes.h"
#include "foundation/files/winsys_files.h"
#include "platform/hooks.h"
#include "platform/hooks_ext.h"

const std::array<const char*, kMessageSectionCount + 1> MessageSectionNames = {
    "",
    "Control",  // 1
    "ControlAstroCities",  // 2
    "ControlAstroCitiesLongitudes",  // 3
    "ControlAstroCountry",  // 4
    "ControlAstroEpochBeginning",  // 5
    "ControlAstroEpochName",  // 6
    "ControlAstroGreg",  // 7
    "ControlAstroSolarEclipseZone",  // 8
    "ControlCmdButtons",  // 9
    "ControlDaysOfWeek",  // 10
    "ControlDefaultBibleRanges",  // 11
    "ControlDesktops",  // 12
    "ControlEdit",  // 13
    "ControlFontObjects",  // 14
    "ControlGreekParsingCodes",  // 15
    "ControlInitialization",  // 16
    "ControlLibraryCategories",  // 17
    "ControlMailDonationTaxReceipts",  // 18
    "ControlMailReportTypes",  // 19
    "ControlMailSearch",  // 20
    "ControlMonthsOfYear",  // 21
    "ControlPrimaryVersionDirectories",  // 22
    "ControlPrinterMessages",  // 23
    "ControlProtocolErrorMessages",  // 24
    "ControlShowFormOptions",  // 25
    "ControlSystemDictionary",  // 26
    "ControlSystemLibraryByAuthor",  // 27
    "ControlSystemLibraryByContent",  // 28
    "ControlTextStyles",  // 29
    "ControlToolNames",  // 30
    "ControlUserMaterialTypes",  // 31
    "ControlVisualImpairedOptionActive",  // 32
    "ErrorAssociatedBibleNotFound",  // 33
    "ErrorAssociatedBibleNotSpecified",  // 34
    "ErrorAuthorNotSpecified",  // 35
    "ErrorBackupCompressionOverflow",  // 36
    "ErrorBackupSetNotSpecified",  // 37
    "ErrorBookMarkName",  // 38
    "ErrorCategoriesNotSpecified",  // 39
    "ErrorCdRomNotInDrive",  // 40
    "ErrorCopyingAudioBible",  // 41
    "ErrorCopyingAudioBibleError",  // 42
    "ErrorCopyingBibleStories",  // 43
    "ErrorCopyingBibleVersion",  // 44
    "ErrorCopyingFile",  // 45
    "ErrorCopyingImages",  // 46
    "ErrorCopyingLexicon",  // 47
    "ErrorCopyingNoteSet",  // 48
    "ErrorCopyingTopicsBooks",  // 49
    "ErrorCreateDirectory",  // 50
    "ErrorCreateGreekLexiconDirectories",  // 51
    "ErrorCreateHebrewLexiconDirectories",  // 52
    "ErrorCreateNoteIndex",  // 53
    "ErrorCreateNotesDirectories",  // 54
    "ErrorCreateTopicsBooksDirectories",  // 55
    "ErrorCrossReferences",  // 56
    "ErrorDamagedBackupArchive",  // 57
    "ErrorDamagedNoteSet",  // 58
    "ErrorDeleteDirectory",  // 59
    "ErrorDeleteFile",  // 60
    "ErrorDesktopLocked",  // 61
    "ErrorDesktopNameAlreadyExists",  // 62
    "ErrorDuplicateBooks",  // 63
    "ErrorDuplicateFootnote",  // 64
    "ErrorDuplicateNoteName",  // 65
    "ErrorEmptyVerseList",  // 66
    "ErrorFontInstallFailure",  // 67
    "ErrorImbeddedPunctuation",  // 68
    "ErrorInsertCDRestartProgram",  // 69
    "ErrorInsufficientFileHandles",  // 70
    "ErrorInsufficientSpellingDictionary",  // 71
    "ErrorInvalidAnAUsage",  // 72
    "ErrorInvalidBackupCRC",  // 73
    "ErrorInvalidCommand",  // 74
    "ErrorInvalidDate",  // 75
    "ErrorInvalidDefinitionNumber",  // 76
    "ErrorInvalidDefinitionRange",  // 77
    "ErrorInvalidDirectory",  // 78
    "ErrorInvalidGrammar",  // 79
    "ErrorInvalidGreekHebrewCharacters",  // 80
    "ErrorInvalidModuleCode",  // 81
    "ErrorInvalidModuleRange",  // 82
    "ErrorInvalidNoteControlRecord",  // 83
    "ErrorInvalidNoteHeader",  // 84
    "ErrorInvalidNoteHeaderSequence",  // 85
    "ErrorInvalidNoteName",  // 86
    "ErrorInvalidNoteReference",  // 87
    "ErrorInvalidPrintFileName",  // 88
    "ErrorInvalidPrintRange",  // 89
    "ErrorInvalidSearchRange",  // 90
    "ErrorInvalidTopicNumber",  // 91
    "ErrorInvalidTopicRange",  // 92
    "ErrorInvalidVerseCrossReference",  // 93
    "ErrorInvalidVerseReference",  // 94
    "ErrorMailAddressNotSpecified",  // 95
    "ErrorMailCityNotSpecified",  // 96
    "ErrorMailCountryNotSpecified",  // 97
    "ErrorMailDuplicateIndexRecords",  // 98
    "ErrorMailDuplicateInventoryEntry",  // 99
    "ErrorMailInvalidAmount",  // 100
    "ErrorMailInvalidDateFormat",  // 101
    "ErrorMailInvalidDollarAmount",  // 102
    "ErrorMailInvalidPhoneOrFaxNumber",  // 103
    "ErrorMailInvalidPostalCode",  // 104
    "ErrorMailInvalidQuanity",  // 105
    "ErrorMailInvalidRecordSource",  // 106
    "ErrorMailInvalidZipCode",  // 107
    "ErrorMailMissingDonorLinkEntry",  // 108
    "ErrorMailMissingInventoryInformation",  // 109
    "ErrorMailNoDonations",  // 110
    "ErrorMailNoPaymentMethod",  // 111
    "ErrorMailProvinceNotSpecified",  // 112
    "ErrorMissingBatchSeparatorBeginningDestination",  // 113
    "ErrorMissingBatchSeparatorEndingDestination",  // 114
    "ErrorMissingClosingCurlyBrace",  // 115
    "ErrorMissingFootnote",  // 116
    "ErrorMissingItemInBatchImport",  // 117
    "ErrorMissingNoteControlFile",  // 118
    "ErrorMissingNoteMapFile",  // 119
    "ErrorMissingOpeningCurlyBrace",  // 120
    "ErrorNoteSaveFailed",  // 121
    "ErrorNoteSequenceError",  // 122
    "ErrorObsoleteHelpSystem",  // 123
    "ErrorObsoleteModule",  // 124
    "ErrorObsoleteToolBar",  // 125
    "ErrorReserved126",  // 126
    "ErrorOddNumberOfDashes",  // 127
    "ErrorOptionNotAvailableInBasicMode",  // 128
    "ErrorOutOfDiskSpace",  // 129
    "ErrorPrintExegesis",  // 130
    "ErrorPrintNotes",  // 131
    "ErrorPrintOpenError",  // 132
    "ErrorPrintPassage",  // 133
    "ErrorReserved134",  // 134
    "ErrorReadonlyFile",  // 135
    "ErrorRestoreCompressionNotSupported",  // 136
    "ErrorRestoreCompressionOverflow",  // 137
    "ErrorShutDownEditor",  // 138
    "ErrorTextOverFlow",  // 139
    "ErrorUnableToAccessDefinition",  // 140
    "ErrorUnableToAccessNotes",  // 141
    "ErrorUnableToAccessTopics",  // 142
    "ErrorUnableToRestoreBackup",  // 143
    "ErrorUnmatchedFormattingCodes",  // 144
    "ErrorVersesNotFoundInSearch",  // 145
    "FormAboutBox",  // 146
    "FormAddSupplementaryCD",  // 147
    "FormAnnotateText",  // 148
    "FormAstroCalendar",  // 149
    "FormBackupModule",  // 150
    "FormBibleLandStories",  // 151
    "FormBibleStories",  // 152
    "FormBookMarks",  // 153
    "FormBooksPrintCheques",  // 154
    "FormBooksProcess",  // 155
    "FormBooksSelect",  // 156
    "FormCalendar",  // 157
    "FormCompileModule",  // 158
    "FormConfigureFunctionKey",  // 159
    "FormConfigureUserSystem",  // 160
    "FormConversionTools",  // 161
    "FormCopyCDToHardDrive",  // 162
    "FormCreateNewDeskTop",  // 163
    "FormCreateUserMaterial",  // 164
    "FormCustom",  // 165
    "FormCustomEditor",  // 166
    "FormCustomFonts",  // 167
    "FormCustomPrinterOptions",  // 168
    "FormCustomSetColours",  // 169
    "FormCustomToolBar",  // 170
    "FormCustomUserPreferences",  // 171
    "FormDefineDailyDeskTop",  // 172
    "FormDeleteDeskTop",  // 173
    "FormDeleteModulesFromHardDrive",  // 174
    "FormDirectoryBackup",  // 175
    "FormEdit",  // 176
    "FormEditFile",  // 177
    "FormEditNotes",  // 178
    "FormEditNotesSaveAs",  // 179
    "FormEditTopicBookLexicon",  // 180
    "FormEditTopicBookLexiconSaveAs",  // 181
    "FormExportModule",  // 182
    "FormExportVerseList",  // 183
    "FormHelpTest",  // 184
    "FormImportModule",  // 185
    "FormImportVerseList",  // 186
    "FormLoadDeskTop",  // 187
    "FormLockDeskTop",  // 188
    "FormMailClientMemo",  // 189
    "FormMailCombineDuplicateRecords",  // 190
    "FormMailConfiguration",  // 191
    "FormMailCustomItem",  // 192
    "FormMailCustomMailSystem",  // 193
    "FormMailGenerateReports",  // 194
    "FormMailInventoryMaintenance",  // 195
    "FormMailNameAndAddress",  // 196
    "FormMailOrderDetail",  // 197
    "FormMailOrderSummary",  // 198
    "FormMailOrderSystem",  // 199
    "FormMailPrintDonationReceipt",  // 200
    "FormMailSearchForClient",  // 201
    "FormMailShippingInfo",  // 202
    "FormMergeDeskTops",  // 203
    "FormModuleEditCheck",  // 204
    "FormModuleStatus",  // 205
    "FormVorlanBibleParentForm",  // 206
    "FormOpeningMenu",  // 207
    "FormPDASync",  // 208
    "FormPreselectionMenu",  // 209
    "FormPrint",  // 210
    "FormPrintGreek",  // 211
    "FormPrintHebrew",  // 212
    "FormPrintNotes",  // 213
    "FormPrintPassage",  // 214
    "FormPrintSelectGreek",  // 215
    "FormPrintSelectHebrew",  // 216
    "FormPrintSelectNotes",  // 217
    "FormPrintSelectVersions",  // 218
    "FormPrintVerseList",  // 219
    "FormQuickStudy",  // 220
    "FormReconfigureVorlanBible",  // 221
    "FormReserved222",  // 222
    "FormRenameDeskTop",  // 223
    "FormRestoreBackups",  // 224
    "FormSaveDeskTopAs",  // 225
    "FormSearch",  // 226
    "FormSelectAlternateVersions",  // 227
    "FormSelectAlternateVersionsSubMenu",  // 228
    "FormSelectDictionaries",  // 229
    "FormSelectDictionariesSubMenu",  // 230
    "FormSelectGreekLexicon",  // 231
    "FormSelectGreekLexiconSubMenu",  // 232
    "FormSelectHebrewLexicon",  // 233
    "FormSelectHebrewLexiconSubMenu",  // 234
    "FormSelectLibrary",  // 235
    "FormSelectLibrarySubMenu",  // 236
    "FormSelectNotes",  // 237
    "FormSelectNotesSubMenu",  // 238
    "FormSelectSearchItems",  // 239
    "FormSelectShowTabs",  // 240
    "FormSelectShowTabsSubMenu",  // 241
    "FormSelectTopicsBooks",  // 242
    "FormSelectTopicsBooksSubMenu",  // 243
    "FormSelectVersions",  // 244
    "FormSelectVersionsSubMenu",  // 245
    "FormSelectWordProcessor",  // 246
    "FormSendVersesToClipBoard",  // 247
    "FormSetSearchPattern",  // 248
    "FormSetSearchReplacePattern",  // 249
    "FormSetStartingAndEndingRange",  // 250
    "FormSpellCheck",  // 251
    "FormTestCD",  // 252
    "FormTestMouse",  // 253
    "FormTestPrinter",  // 254
    "FormTestSound",  // 255
    "FormTestVideoAdapter",  // 256
    "FormTutorial",  // 257
    "FormReserved258",  // 258
    "FormUserVerseList",  // 259
    "FormVersionLanguageSelection",  // 260
    "FormViewDefinitions",  // 261
    "FormViewDictionary",  // 262
    "FormViewNotes",  // 263
    "FormViewPassage",  // 264
    "FormViewTopicsBook",  // 265
    "FormVisuallyImpairedDocumentation",  // 266
    "FormWindowsResources",  // 267
    "FormWordCount",  // 268
    "FormWordWheel",  // 269
    "HintAstroControls",  // 270
    "HintFunctionButton",  // 271
    "HintShowTextWindow",  // 272
    "HintWindowRightMouseButton",  // 273
    "ListMailAbbreviations",  // 274
    "ListMailCities",  // 275
    "ListMailCountries",  // 276
    "ListMailCouriers",  // 277
    "ListMailDegrees",  // 278
    "ListMailPaymentMethods",  // 279
    "ListMailProvinces",  // 280
    "ListMailRecordSource",  // 281
    "ListMailRecordTypes",  // 282
    "ListMailServiceTypes",  // 283
    "ListMailTitles",  // 284
    "ListMailVendors",  // 285
    "ListPDAExcludeModules",  // 286
    "ListReserved287",  // 287
    "PopMenuEditor",  // 288
    "PopMenuFloatingWindow",  // 289
    "PopMenuForChildWindow",  // 290
    "PopMenuImages",  // 291
    "QueryAddModuleToShowTabsList",  // 292
    "QueryAddSupplementaryMaterial",  // 293
    "QueryClearData",  // 294
    "QueryCorrectNextNoteTopic",  // 295
    "QueryCreateNewDesktop",  // 296
    "QueryDeskTopLocked",  // 297
    "QueryEditDataChanged",  // 298
    "QueryEmbeddedFootnotes",  // 299
    "QueryFileAlreadyExists",  // 300
    "QueryImportAppend",  // 301
    "QueryInsertBlankDisk",  // 302
    "QueryInsertNextBackupDisk",  // 303
    "QueryMailDeleteInvoice",  // 304
    "QueryMailDeleteRecord",  // 305
    "QueryMailRecordChanged",  // 306
    "QueryRedefineFunctionKey",  // 307
    "QueryResetProgram",  // 308
    "QueryRestoreVorlanBibleCD",  // 309
    "QuerySupplementaryMaterialDetected",  // 310
    "QueryUpdateObsoleteHelpSystem",  // 311
    "QueryUseSecondaryMonitor",  // 312
    "StatusConsumerLicence",  // 313
    "StatusCopyingMessage",  // 314
    "StatusMailThankYouNote",  // 315
    "StatusModulesAddedToVorlanBible",  // 316
    "StatusPatternCountTotal",  // 317
    "StatusSoundDiagnostic",  // 318
    "WarningAddNewModules",  // 319
    "WarningAutoFormatApocrypha",  // 320
    "WarningDeleteItemsFromHardDrive",  // 321
    "WarningMailItemOutOfStock",  // 322
    "WarningMailPitneyBowes",  // 323
    "WarningNewFontsAddedToSystem",  // 324
    "WarningNoAudioFilesFound",  // 325
    "WarningNoItemsExported",  // 326
    "WarningNoItemsImported",  // 327
    "WarningObsoleteDosCombinedModule",  // 328
    "WarningObsoleteInstallProgram",  // 329
    "WarningObsoleteProgram",  // 330
    "WarningScreenResolution",  // 331
    "WarningUndefinedModules",  // 332
    "ZEnd",  // 333
};

const std::array<const char*, 11> MessageClassHeaders = {
    "",       "_Control", "_Error",  "_Form",    "_Hint", "_List",
    "_PopMenu", "_Query",   "_Status", "_Warning", "_ZEnd"};

const char* const EnglishSiteHost = "www.vorlan.test";
const char* const OtherLanguageSiteHost = "int.vorlan.test";

std::unique_ptr<TStringList> gMessageList;
std::uint16_t gMessageId = 0;
std::int32_t gMessageLine = -1;
bool gMessageNeedsLines = false;
std::array<std::uint8_t, kMessageSectionCount + 1> gMessageClass{};
std::array<std::int32_t, kMessageSectionCount + 1> gMessageIndex = [] {
  std::array<std::int32_t, kMessageSectionCount + 1> a{};
  a.fill(-1);
  return a;
}();

namespace {

// Set by every read: the last GetMessage found no further line of its section.
bool gAtSectionEnd = true;

bool ValidId(int id) { return id >= 0 && id <= kMessageSectionCount; }

bool IsHeader(const std::string& line) { return !line.empty() && line[0] == '_'; }

bool StartsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

// The project's dialog hook numbers its types 0 error, 1 warning, 2 information, 3 question.
int HookType(int dialogType) {
  switch (dialogType) {
    case kMsgWarning: return 1;
    case kMsgError: return 0;
    default: return dialogType;
  }
}

// Resets the mouse cursor while a routine shows a message.
struct CursorReset {
  CursorReset() { plat::hooks().mainWindow->ResetCursor(); }
};

// The position of the comment start of a line, npos when it has none.
std::size_t CommentStart(const std::string& line) {
  const std::size_t http = line.find("http://");
  const std::size_t httpSlashes = http == std::string::npos ? std::string::npos : http + 5;
  const std::size_t www = line.find("//www.");
  std::size_t p = line.find("//");
  while (p != std::string::npos && (p == httpSlashes || p == www)) p = line.find("//", p + 1);
  return p;
}

bool AllDigits(const std::string& s) {
  if (s.empty()) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

}  // namespace

std::string MessageSectionName(int id) {
  return id >= 1 && id <= kMessageSectionCount ? MessageSectionNames[id] : std::string();
}

std::int32_t MessageCheckNumber(const TStringList& list) {
  std::uint64_t a = 1, k = 0;
  for (std::size_t i = 0; i + 1 < list.size(); ++i)
    for (unsigned char c : list[i]) {
      ++k;
      a = (a + static_cast<std::uint64_t>(c) * k) & 0xFFFFF;
    }
  return static_cast<std::int32_t>(a % 100000);
}

bool MsgVerifyCrc(TStringList& list) {
  if (list.empty() || !StartsWith(list.back(), "_ZEnd")) list.push_back("_ZEnd ?????");
  for (std::size_t i = 0; i + 1 < list.size(); ++i) list[i] = VBTrimRight(list[i]);
  const std::string& last = list.back();
  std::int32_t stored = -1;
  if (last.size() > 6) {
    const std::string digits = last.substr(6, 5);
    if (AllDigits(digits)) stored = std::stoi(digits);
  }
  return MessageCheckNumber(list) == stored;
}

void StripComments(TStringList& list) {
  for (std::size_t i = list.size(); i-- > 0;) {
    std::string& line = list[i];
    const std::size_t p = CommentStart(line);
    if (p != std::string::npos) {
      line.resize(p);
      line = VBTrimRight(line);
      if (line.empty()) {
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
        continue;
      }
    }
    line = VBTrimRight(line);
  }
}

std::uint8_t GetMessageClassFromHeader(const std::string& line) {
  for (std::uint8_t c = 1; c <= 10; ++c)
    if (StartsWith(line, MessageClassHeaders[c])) return c;
  SignalContinue("Msgs:GetMessageClassFromHeader - ***Internal Error. No message class for <" + line +
                 "> Message file likely corrupted during installation.");
  return 0;
}

std::uint8_t GetMessageClass(int id) { return id >= 1 && id <= kMessageSectionCount ? gMessageClass[id] : 0; }

std::uint8_t LoadMessages(const std::string& fileName) {
  gMessageList = std::make_unique<TStringList>();
  gMessageId = 0;
  gMessageLine = -1;
  gAtSectionEnd = true;
  if (!File_Exists(fileName)) {
    MessageBox("Message file not found: " + fileName, kMsgError, kMsgStylePlain, fileName);
    return 1;
  }
  TStringList& list = *gMessageList;
  LoadFromFile(list, fileName, false);
  if (!MsgVerifyCrc(list)) {
    MessageBox("CRC Check failed for Messages: " + fileName, kMsgError, kMsgStylePlain, fileName);
    return 2;
  }
  gMessageClass.fill(0);
  gMessageIndex.fill(-1);
  StripComments(list);

  std::uint8_t answer = 0;
  const bool english = gOpt.Language == "ENG";
  const std::string otherHost = OtherLanguageSiteHost;
  int headers = 0;
  for (std::size_t i = 0; i < list.size(); ++i) {
    std::string& line = list[i];
    if (IsHeader(line)) {
      if (headers == kMessageSectionCount) {
        answer = 2;
        break;
      }
      ++headers;
      gMessageIndex[headers] = static_cast<std::int32_t>(i);
      gMessageClass[headers] = GetMessageClassFromHeader(line);
    }
    if (english) {
      const std::size_t p = line.find(otherHost);
      if (p != std::string::npos) line.replace(p, otherHost.size(), EnglishSiteHost);
    }
  }

  if (answer == 0) {
    for (int j = 1; j < kMessageSectionCount; ++j) {
      const std::string found = gMessageIndex[j] >= 0 ? list[gMessageIndex[j]] : std::string();
      const std::string prefix = "Message File Header Corrupt - _" + MessageSectionName(j) + " " + found;
      if (gMessageClass[j] == 0) {
        MessageBox(prefix, kMsgError, kMsgStylePlain, fileName);
        answer = 2;
        break;
      }
      if (found != "_" + MessageSectionName(j)) {
        MessageBox(prefix + ". Last match:" + MessageSectionName(j - 1), kMsgError, kMsgStylePlain, fileName);
        answer = 2;
        break;
      }
    }
  }

  if (answer == 0 && !plat::hooksExt().messageFileCheck->Check()) answer = 2;

  if (answer == 0 && plat::hooks().mainWindow->Exists()) {
    std::string line;
    GetMessage(9, line);
    for (int c = 0; c < plat::kStandardCaptionCount; ++c) {
      GetMessage(0, line);
      plat::hooksExt().mainFields->SetCaption(c, line);
    }
  }

  CheckCategories();
  return answer;
}

void GetMessage(int id, std::string& line) {
  line.clear();
  gAtSectionEnd = true;
  if (!ValidId(id)) return;
  if (!gMessageList) {
    if (id > 0) {
      line = "Msg: " + MessageSectionName(id);
      gMessageId = static_cast<std::uint16_t>(id);
    }
    return;
  }
  const TStringList& list = *gMessageList;
  if (id > 0) {
    CheckExcessMessageLines();
    gMessageId = static_cast<std::uint16_t>(id);
    gMessageLine = gMessageIndex[id];
    const std::uint8_t c = gMessageClass[id];
    gMessageNeedsLines = c == kClassControl || c == kClassForm || c == kClassPopMenu;
  }
  // No section being read (or a section the file lacks): nothing to hand out.
  if (gMessageLine >= 0) {
    ++gMessageLine;
    if (gMessageLine < static_cast<std::int32_t>(list.size()) && !IsHeader(list[gMessageLine])) {
      line = list[gMessageLine];
      gAtSectionEnd = false;
    } else {
      --gMessageLine;  // stay before the next header (or the end of the file)
    }
  }
  if (id > 0 && DebugMode() && gMessageClass[id] == kClassForm) line += " [" + MessageSectionName(id) + "]";
  if (gMessageNeedsLines && line.empty())
    SignalContinue("Msgs:GetMessage - Not enough lines in Message " + MessageSectionName(gMessageId));
  line = VBTrimRight(line);
}

void GetMessageText(std::string& text) {
  text.clear();
  bool first = true;
  for (;;) {
    std::string line;
    GetMessage(0, line);
    if (gAtSectionEnd || line == "/*") break;
    if (!first) text += ' ';
    text += line;
    first = false;
  }
}

namespace {

void ReadMessageList(int id, TStringList& strings, std::vector<std::int32_t>* objects, const std::string& insert) {
  const bool categories = id == 17;
  if (categories) {
    strings.clear();
    if (objects) objects->clear();
  }
  std::string line;
  GetMessage(id, line);
  // A list is read to its section's end: running out of lines there ends the list, it is
  // not a line missing from a form's or control's section.
  gMessageNeedsLines = false;
  bool firstLine = true;
  while (!gAtSectionEnd && line != "/*") {
    if (!firstLine && !insert.empty()) {
      const std::size_t p = line.find("%1");
      if (p != std::string::npos) line.replace(p, 2, insert);
    }
    std::int32_t object = 0;
    if (categories) {
      if (!ReadInt32(line.substr(0, 3), object)) object = 0;
      line = line.size() > 4 ? line.substr(4) : std::string();
    }
    strings.push_back(line);
    if (objects) objects->push_back(object);
    firstLine = false;
    GetMessage(0, line);
  }
}

}  // namespace

void GetMessageList(int id, TStringList& strings, const std::string& insert) {
  ReadMessageList(id, strings, nullptr, insert);
}

void GetMessageList(int id, TStringList& strings, std::vector<std::int32_t>& objects, const std::string& insert) {
  if (id != 17) objects.resize(strings.size(), 0);
  ReadMessageList(id, strings, &objects, insert);
}

void CheckExcessMessageLines() {
  bool excess = false;
  if (gMessageLine != -1 && gMessageId != 1 && gMessageList) {
    const TStringList& list = *gMessageList;
    const std::size_t next = static_cast<std::size_t>(gMessageLine) + 1;
    excess = next < list.size() && !IsHeader(list[next]);
  }
  // The read ends before the report: the message box that shows it checks its own lines.
  ClearExcessMessageLines();
  if (excess)
    SignalContinue("Msg:CheckExcessMessageLines - Too many lines in Message: <" + MessageSectionName(gMessageId) + ">");
}

void ClearExcessMessageLines() { gMessageLine = -1; }

std::string AssignMessageId(const std::string& text, int id) {
  return text + " [" + MessageSectionName(id) + "]";
}

namespace {
constexpr int kMsgModuleKinds = 31, kMsgModuleNotInstalled = 332;
}  // namespace

void ErrMsgRtn(int id, const std::string& insert, std::string& shownText) {
  CursorReset cursor;
  std::string cut = insert;
  if (cut.size() > 256) cut = cut.substr(0, 256) + "...";
  int type;
  switch (GetMessageClass(id)) {
    case kClassError: type = kMsgError; break;
    case kClassWarning: type = kMsgWarning; break;
    case kClassStatus: type = kMsgInformation; break;
    default:
      if (!gMessageList || gMessageList->empty()) {
        // No message file (a tool run outside the program folder): the box names its message.
        const std::string name = MessageSectionName(id);
        shownText = cut.empty() ? name : name + ": " + VBTrim(cut);
        MessageDialogRtn(shownText, "[" + name + "]", "", StartsWith(name, "Warning") ? kMsgWarning : kMsgError);
        return;
      }
      MessageBox("***Internal Error. Incorrect message type passed to error routine: " + MessageSectionName(id),
                 kMsgError, kMsgStylePlain, cut);
      return;
  }
  std::string first, text;
  GetMessage(id, first);
  const std::string caption = AssignMessageId(first, id);
  GetMessageText(text);
  if (!cut.empty()) {
    if (text.find("%1") != std::string::npos)
      text = ReplaceString(text, "%1", cut);
    else if (DebugMode())
      text += " <<" + VBTrim(cut) + "," + MessageSectionName(id) + ">>";
    else
      text += " <<" + VBTrim(cut) + ">>";
  } else if (text.find("%1") != std::string::npos) {
    // Nothing to insert: the place for it stays empty rather than showing "%1", and a colon
    // that would announce it goes with it.
    text = ReplaceString(ReplaceString(text, ": %1", ""), "%1", "");
  }
  MessageDialogRtn(text, caption, "", type);
  shownText = text;
}

void ErrModuleNotInstalled(const std::string& kind) {
  std::string shown;
  ErrMsgRtn(kMsgModuleNotInstalled, kind, shown);
}

void ErrModuleNotInstalled(int kindLine) {
  TStringList kinds;
  GetMessageList(kMsgModuleKinds, kinds, "");
  ErrModuleNotInstalled(kindLine >= 1 && kindLine < static_cast<int>(kinds.size()) ? kinds[static_cast<std::size_t>(kindLine)]
                                                                                    : std::string());
}

bool QueryMessage(int id, const std::string& insert, int helpContext) {
  CursorReset cursor;
  if (GetMessageClass(id) != kClassQuery)
    SignalContinue("Msgs:Query - MessageType Error for: " + MessageSectionName(id));
  const std::string caption =
      AssignMessageId(plat::hooksExt().mainFields->Caption(plat::kCaptionQuestion), id);
  std::string first, rest;
  GetMessage(id, first);
  GetMessageText(rest);
  std::string text = first + " " + rest;
  // A question with a place for its insert reads it there; any other shows it after the text.
  if (text.find("%1") != std::string::npos)
    text = ReplaceString(text, "%1", VBTrim(insert));
  else if (!insert.empty())
    text += " <<" + VBTrim(insert) + ">>";
  const std::string help =
      helpContext > 0 && helpContext < kHelpTopicCount ? std::string(HelpTopicNames[helpContext]) : std::string();
  return MessageDialogRtn(text, caption, help, kMsgQuestion) == plat::kAnswerYes;
}

bool MessageBox(const std::string& text, int dialogType, int styleFlags, const std::string& caption) {
  const int type = (styleFlags & kMsgStyleQuestion) ? kMsgQuestion : dialogType;
  return MessageDialogRtn(text, caption, "", type) == plat::kAnswerYes;
}

int MessageDialogRtn(const std::string& text, const std::string& caption, const std::string& helpTopic,
                     int dialogType) {
  ClearExcessMessageLines();
  return plat::hooks().messageDialog->Show(text, caption, helpTopic, HookType(dialogType));
}

void CheckCategories() {
  TStringList names;
  std::vector<std::int32_t> numbers;
  GetMessageList(17, names, numbers, "");
  std::vector<bool> used(numbers.size(), false);
  TStringList lines;
  GetMessageList(28, lines, "");
  for (const std::string& line : lines) {
    for (int n = 1;; ++n) {
      const std::string token = Tools::Token(line, n);
      std::int32_t value = 0;
      if (!AllDigits(token) || !ReadInt32(token, value)) break;
      bool known = false;
      for (std::size_t i = 0; i < numbers.size(); ++i)
        if (numbers[i] == value) {
          used[i] = true;
          known = true;
        }
      if (!known) SignalContinue("Invalid Library Category: " + std::to_string(value));
    }
  }
  for (std::size_t i = 0; i < numbers.size(); ++i)
    if (numbers[i] > 0 && !used[i]) SignalContinue("Missing Library Category: " + std::to_string(numbers[i]));
}

void FinalMsgs() {
  gMessageList.reset();
  gMessageClass.fill(0);
  gMessageIndex.fill(-1);
}

void ResetMsgs() {
  FinalMsgs();
  gMessageId = 0;
  gMessageLine = -1;
  gMessageNeedsLines = false;
  gAtSectionEnd = true;
}
