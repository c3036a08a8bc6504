#include "compiler/bible/makeversion.h"

#include <charconv>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "compiler/driver/syslog.h"
#include "compiler/driver/systemtools.h"
#include "engine/catalogue/biblectl.h"
#include "engine/catalogue/categories.h"
#include "engine/versions/charsetnames.h"
#include "engine/enginelinks.h"
#include "engine/versions/fontcontrol.h"
#include "engine/data/mds.h"
#include "engine/versions/migrate.h"
#include "engine/versions/versification.h"
#include "engine/catalogue/vocabulary.h"
#include "foundation/common.h"
#include "foundation/dlltypes.h"
#include "foundation/text/vb.h"
#include "foundation/vrntypes.h"

namespace {

constexpr TNoteType kBibleVersionType = 5;
constexpr std::uint8_t kUndefinedModuleCode = 9;
constexpr int kDefineContents = 19;

// Commentary modules that scroll with the Bible text; the same (still empty) list as the
// engine's correction of older headers.
constexpr std::array<std::string_view, 0> kSmartScrollingModules{};

const std::array<std::string_view, 38> kKeywords = {
    "NumberOfBooks",    "NumberOfVerses", "NumberOfChapters", "FirstNTVerse",     "FootnotesFlag",
    "AlternateFlag",    "StrongsBase",    "CaseSensitive",    "ReverseDisplay",   "VersionID",
    "ModuleShortTitle", "ModuleTitle",    "ModuleCode",       "ModuleVersion",    "ModuleOwner",
    "LanguageCode",     "CodePage",       "SmartScrolling",   "DefineContents",   "WindowsCharSet",
    "NoteIndex",        "LargeDataBase",  "BlankLines",       "ImbeddedBrackets", "CheckAns",
    "OrphanCheck",      "MixedCaseTokens", "AssociatedBibleVersion", "CheckGrammar", "CheckStrict",
    "Author",           "CopyrightHolder", "CreationDatPlace", "Creator",         "Categories",
    "FontName",         "FontCharSet",    "FixedFontName"};

// Option bits of the run.
constexpr std::uint8_t kOptCheckAns = 1, kOptOrphanCheck = 2, kOptMixedCase = 4, kOptCheckGrammar = 8,
                       kOptCheckStrict = 16, kOptDosCharSet = 32, kOptBlankLines = 64, kOptBrackets = 128;

int KeywordNumber(const std::string& token) {
  for (std::size_t i = 0; i < kKeywords.size(); ++i)
    if (kKeywords[i] == token) return static_cast<int>(i) + 1;
  return 0;
}

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

void Stop(const std::string& message) { SysLog(message, kSysError); }
// Shown on the status line (and written to the files).
void StatusStop(const std::string& message) { SysLog("~" + message, kSysError); }

bool CheckedCodePage(const std::string& name, std::uint8_t& codePage) {
  for (std::size_t code = 0; code < gCodePageNames.size(); ++code)
    if (gCodePageNames[code] == name) {
      codePage = static_cast<std::uint8_t>(code);
      return true;
    }
  return false;
}

std::string Today() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[16];
  std::strftime(text, sizeof text, "%Y%m%d", &local);
  return text;
}

void SetDefaults(TDBControl& header) {
  header.VersionClear();
  TVersionStd& v = header.VersionStd;
  v.NumberOfBooks = kBibleBookCount;
  v.NumberOfVerses = kBibleVerseCount;
  v.NumberOfChapters = kBibleChapterCount;
  v.FirstNTVerse = kFirstNTVerse;
  v.StrongsBase = 2147483647;
  v.VersionID = 8;
  v.ModuleCode = kUndefinedModuleCode;
  v.LanguageCode = kNoLanguage;
  v.CodePage = 0;
  v.CompileToolsVersion = gProgramVersionNumber;
  v.EncodingOffset = 5;
  v.FoldAllCaps = 1;
  const std::string date = Today();
  v.CompileDate[0] = 8;
  for (std::size_t i = 0; i < 8; ++i) v.CompileDate[i + 1] = static_cast<std::uint8_t>(date[i]);
  v.NoteIndex = 0;
  TVersionExt& e = header.VersionExt;
  e.Author.clear();
  e.CopyrightHolder.clear();
  e.CreationDatePlace.clear();
  e.Creator.clear();
  e.ModuleShortTitle.clear();
  e.ModuleTitle.clear();
  e.AssociatedBibleVersion.clear();
}

void CheckOwnerTable() {
  for (std::size_t i = 0; i < gModuleOwners.size(); ++i) {
    if (gModuleOwners[i].Id.empty()) continue;
    for (std::size_t j = i + 1; j < gModuleOwners.size(); ++j)
      if (gModuleOwners[j].Id == gModuleOwners[i].Id) {
        SysStatus("*** Error *** Duplicate Module Owner Id " + std::string(gModuleOwners[i].Id));
        break;
      }
  }
}

bool IsCodeNamed(std::uint8_t code, std::initializer_list<const char*> names) {
  for (const char* name : names)
    if (code == ConvertToModuleCode(name)) return true;
  return false;
}

// The keyword part of one definition; false at a stop.
class KeywordReader {
 public:
  KeywordReader(TDBControl& header, std::uint8_t& options, std::int32_t& referenceVersion)
      : header_(header), v_(header.VersionStd), e_(header.VersionExt), options_(options),
        reference_(referenceVersion) {}

  bool windowsCharSetGiven = false;
  std::string associatedFolder;

  // Handles the line's keywords; sets `contents` at DefineContents.
  bool Line(const std::string& line, std::size_t lineNumber, bool& contents) {
    line_ = line;
    lineNumber_ = lineNumber;
    tokens_ = DefTokens(line);
    next_ = 0;
    while (next_ < tokens_.size()) {
      const std::string keyword = tokens_[next_++];
      const int number = KeywordNumber(keyword);
      if (number == 0) {
        Stop("*** Error *** Invalid Keyword " + keyword);
        return false;
      }
      if (number == kDefineContents) {
        contents = true;
        return true;
      }
      if (!Keyword(number)) return false;
    }
    return true;
  }

 private:
  std::string Value() { return next_ < tokens_.size() ? tokens_[next_++] : std::string(); }

  bool Number(std::int64_t& value, std::int64_t low, std::int64_t high) {
    if (GetNumber(Value(), value) && value >= low && value <= high) return true;
    // Outside the range the header and the verse tables hold is as bad as no number.
    return InvalidNumber();
  }
  bool InvalidNumber() {
    StatusStop("*** Error *** Invalid Number " + Quoted(line_) + " Line " + std::to_string(lineNumber_));
    return false;
  }
  bool Int32(std::int32_t& field, std::int64_t low, std::int64_t high) {
    std::int64_t value = 0;
    if (!Number(value, low, high)) return false;
    field = static_cast<std::int32_t>(value);
    return true;
  }

  bool Keyword(int number) {
    constexpr std::int64_t kIntMax = 2147483647;
    std::int64_t value = 0;
    std::int32_t number32 = 0;  // the header's integers are unaligned: set them by value
    switch (number) {
      case 1: return Int32(number32, 1, kMaxDefinedBooks) && (v_.NumberOfBooks = number32, true);
      case 2: return Int32(number32, 1, kMaxDefinedVerses) && (v_.NumberOfVerses = number32, true);
      case 3: return Int32(number32, 1, kMaxDefinedChapters) && (v_.NumberOfChapters = number32, true);
      case 4: return Int32(number32, 1, kMaxDefinedVerses) && (v_.FirstNTVerse = number32, true);
      case 5: v_.FootnotesFlag = 1; return true;
      case 6: v_.AlternateFlag = 1; return true;
      case 7:
        if (!Number(value, 0, kIntMax - kMaxStrongsNumber)) return false;  // base + number stays an int
        // Hot tokens and words are numbered up to 256 and on from 257: a base among them would
        // read Strong's numbers as words.
        if (value != 0 && value <= 256) return InvalidNumber();
        v_.StrongsBase = value == 0 ? 23900 : static_cast<std::int32_t>(value);
        v_.StrongsNumbers = 1;
        if (v_.StrongsBase > 32767) v_.LargeDataBase = 1;
        return true;
      case 8: v_.CaseSensitive = 1; return true;
      case 9: v_.ReverseDisplay = 1; return true;
      case 10:
        if (!Number(value, 0, kMaxVersionId)) return false;
        v_.VersionID = static_cast<std::uint8_t>(value);
        return true;
      case 11: e_.ModuleShortTitle = Value(); return true;
      case 12: e_.ModuleTitle = Value(); return true;
      case 13: return ModuleCode(Value());
      case 14: Value(); return true;
      case 15: {
        const int owner = FindModuleOwner(Value());
        if (owner >= 0) e_.Author = e_.CopyrightHolder = ModuleOwnerName(owner);
        return true;
      }
      case 16: {
        const std::string name = Value();
        v_.LanguageCode = GetLanguageCode(name);
        if (v_.LanguageCode != kNoLanguage) return true;
        Stop("*** Error *** Undefined Language " + name);
        return false;
      }
      case 17: {
        const std::string name = Value();
        if (CheckedCodePage(name, v_.CodePage)) return true;
        Stop("*** Error *** Undefined Codepage " + name);
        return false;
      }
      case 18: v_.SmartScrolling = 1; return true;
      case 20: v_.WindowsCharSet = 1; windowsCharSetGiven = true; return true;
      case 21:
        v_.NoteIndex = GetNumber(Value(), value) && value >= 0 && value <= kIntMax
                           ? static_cast<std::int32_t>(value) : -1;
        return true;
      case 22: v_.LargeDataBase = 1; v_.HugeDataBase = 0; return true;
      case 23: options_ |= kOptBlankLines; return true;
      case 24: options_ |= kOptBrackets; return true;
      case 25: options_ |= kOptCheckAns; return true;
      case 26: options_ |= kOptOrphanCheck; return true;
      case 27: options_ |= kOptMixedCase; return true;
      case 28: return Associated(Value());
      case 29: options_ |= kOptCheckGrammar; return true;
      case 30: options_ |= kOptCheckStrict; return true;
      case 31: e_.Author = Value(); return true;
      case 32: e_.CopyrightHolder = Value(); return true;
      case 33: e_.CreationDatePlace = Value(); return true;
      case 34: e_.Creator = Value(); return true;
      case 35: ConvertToInternalCategories(Value(), e_.ModuleShortTitle, e_.Categories); return true;
      case 36: e_.FontName = Value(); return true;
      case 37: e_.FontCharSet = GetFontCharSet(Value(), e_.ModuleShortTitle + ".def"); return true;
      case 38: e_.FixedFontName = Value(); return true;
      default: return true;
    }
  }

  bool ModuleCode(const std::string& name) {
    const std::uint8_t code = ConvertToModuleCode(name);
    if (code == kUndefinedModuleCode) {
      Stop("Undefined ModuleCode " + name);
      return false;
    }
    v_.ModuleCode = code;
    const TNoteType noteType = ModuleCodeToNoteType(code);
    if (noteType != kBibleVersionType) {
      v_.NoteText = 1;
      v_.FootnotesFlag = v_.AlternateFlag = v_.StrongsNumbers = 0;
    }
    if (noteType < 4 || noteType > 5 ||
        IsCodeNamed(code, {"NonStdBible", "NonStdBibleText", "ApocryphaText", "KoranText"}))
      v_.FirstNTVerse = 1;
    return true;
  }

  bool Associated(const std::string& abbreviation) {
    TCatalogueQueries& catalogue = *engineLinks().catalogue;
    if (!catalogue.FindActiveModule(abbreviation)) {
      catalogue.EndAccess();
      Stop("*** Error *** Associated Bible Version not Found " + abbreviation);
      return false;
    }
    reference_ = catalogue.GetModuleNotePtr();
    associatedFolder = catalogue.GetModuleNoteControlPath();
    catalogue.EndAccess();
    e_.AssociatedBibleVersion = abbreviation;
    return true;
  }

  TDBControl& header_;
  TVersionStd& v_;
  TVersionExt& e_;
  std::uint8_t& options_;
  std::int32_t& reference_;
  std::string line_;
  std::size_t lineNumber_ = 0;
  std::vector<std::string> tokens_;
  std::size_t next_ = 0;
};

void LogSummary(const TDBControl& header) {
  const TVersionStd& v = header.VersionStd;
  const TVersionExt& e = header.VersionExt;
  const auto log = [](const std::string& line) { SysLog(line, kSysInfo); };
  log("Module Title  - " + Quoted(e.ModuleTitle));
  log("Module Abbr.  - " + Quoted(e.ModuleShortTitle));
  log("Code Page     - " + ConvertFromCodePage(v.CodePage));
  log("Language Code - " + ConvertFromLanguageCode(v.LanguageCode));
  log("Module Code   - " + ConvertFromModuleCode(v.ModuleCode));
  log("Author - " + e.Author);
  log("Copyright Holder - " + e.CopyrightHolder);
  log("Creation Date & Place - " + e.CreationDatePlace);
  log("Module Creator - " + e.Creator);
  log("Version Code    " + std::to_string(v.VersionID));
  log("Encoding Offset " + std::to_string(v.EncodingOffset));
  log("Number of Verses " + std::to_string(v.NumberOfVerses));
  log("NT Verse No.    " + std::to_string(v.FirstNTVerse));
  log("Number of Books " + std::to_string(v.NumberOfBooks));
  log("Number of Chapters " + std::to_string(v.NumberOfChapters));
  if (v.NoteIndex > 0) log("Module Note Index   " + std::to_string(v.NoteIndex));
  if (v.WindowsCharSet != 0) log("Module in Windows Character Set");
  if (v.StrongsNumbers != 0) log("Strongs Number Base " + std::to_string(v.StrongsBase));
  if (v.FootnotesFlag != 0) log("Module has Footnotes");
  if (v.SmartScrolling != 0) log("Smart Scrolling for Notes Module");
  if (v.ReverseDisplay != 0) log("Reverse Text");
  if (v.AlternateFlag != 0) log("Module has Alternate Readings");
  if (v.LargeDataBase != 0) log("Large > 64K word Database");
  if (v.CaseSensitive != 0) log("Case Sensitive Searches");
  if (!e.AssociatedBibleVersion.empty()) log("Associated Bible Version: " + e.AssociatedBibleVersion);
}

// The first failing completeness rule, or "".
std::string MissingPart(const TDBControl& header) {
  const TVersionStd& v = header.VersionStd;
  if (header.VersionExt.ModuleTitle.empty()) return "*** Error *** Missing Module Title";
  if (IsCodeNamed(v.ModuleCode, {"Bible", "Notes", "Xrefs", "BibleText", "Themes"}) &&
      v.NumberOfVerses != kBibleVerseCount)
    return "*** Error *** Bible or Notes Module must has 31102 verses";
  if (header.VersionExt.ModuleShortTitle.empty()) return "*** Error *** Missing Module Abbreviation";
  if (v.ModuleCode == kUndefinedModuleCode) return "*** Error *** Missing Module Code";
  if (v.LanguageCode == kNoLanguage) return "*** Error *** Missing Language Code";
  if (v.NoteIndex == -1) return "*** Error *** Invalid Note Index";
  return "";
}

std::string DosToWindows(std::string line) {
  for (char& c : line) c = static_cast<char>(gDosToWinMap[static_cast<std::uint8_t>(c)]);
  return line;
}

std::string BookNameOf(std::string token) {
  for (char& c : token)
    if (c == '%') c = ' ';
  return token;
}

// A NewBkNms.Lst name: blank runs shrink, "1 John" closes up, "_" and "%" are blanks.
std::string ListBookName(const std::vector<std::string>& tokens) {
  std::string name;
  for (std::size_t i = 0; i + 1 < tokens.size(); ++i) {
    if (!name.empty()) name += ' ';
    name += tokens[i];
  }
  if (name.size() >= 2 && name[0] >= '1' && name[0] <= '4' && name[1] == ' ') name.erase(1, 1);
  for (char& c : name)
    if (c == '_' || c == '%') c = ' ';
  return name;
}

}  // namespace

std::vector<std::string> ReadTextLines(const std::string& path, bool& ok) {
  std::vector<std::string> lines;
  std::ifstream in(path, std::ios::binary);
  ok = static_cast<bool>(in);
  if (!ok) return lines;
  std::stringstream buffer;
  buffer << in.rdbuf();
  const std::string text = buffer.str();
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find_first_of("\r\n", start);
    if (end == std::string::npos) {
      lines.emplace_back(text, start);
      break;
    }
    lines.emplace_back(text, start, end - start);
    start = end + (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n' ? 2 : 1);
  }
  return lines;
}

bool ValidASCII(const std::string& line) {
  for (char c : line) {
    const auto b = static_cast<std::uint8_t>(c);
    if (b < 32 || b > 126) return false;
  }
  return true;
}

std::vector<std::string> DefTokens(const std::string& line) {
  std::vector<std::string> tokens;
  std::size_t i = 0;
  while (i < line.size()) {
    if (line[i] == ' ') {
      ++i;
    } else if (line[i] == '"') {
      const std::size_t end = line.find('"', i + 1);
      tokens.push_back(line.substr(i + 1, end == std::string::npos ? std::string::npos : end - i - 1));
      i = end == std::string::npos ? line.size() : end + 1;
    } else {
      const std::size_t end = std::min(line.find(' ', i), line.size());
      tokens.push_back(line.substr(i, end - i));
      i = end;
    }
  }
  return tokens;
}

bool GetNumber(const std::string& token, std::int64_t& value) {
  const char* first = token.data();
  const char* last = token.data() + token.size();
  if (first != last && *first == '+') ++first;
  if (first == last) return false;
  const auto [end, error] = std::from_chars(first, last, value);
  return error == std::errc() && end == last;
}

bool ReadLine(const TDefLines& lines, std::size_t& index, std::string& line) {
  while (index < lines.size()) {
    std::string text = lines[index++];
    for (char& c : text)
      if (static_cast<std::uint8_t>(c) == 0xFF) c = '\x7F';
    // A "*" starts a comment unless it stands inside a double-quoted run.
    bool quoted = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
      if (text[i] == '"') quoted = !quoted;
      if (text[i] == '*' && !quoted) {
        text.erase(i);
        break;
      }
    }
    text = TrimBlanksRight(text);
    if (text.empty()) continue;
    if (!ValidASCII(text)) {
      SysLog("*** Warning *** Invalid ASCII Characters Ignored ->" + text + "<-", kSysWarning);
      continue;
    }
    line = text;
    return true;
  }
  return false;
}

bool CheckAbbreviation(const TDBControl& header, const std::string& abbreviation, TInt bookIndex) {
  if (abbreviation.size() < 2) {
    SysLog("*** Error *** One character book abbreviations are invalidpuser: " + Quoted(abbreviation) +
               " Line Number " + std::to_string(bookIndex + 1),
           kSysError);
    return false;
  }
  const TInt books = header.VersionStd.NumberOfBooks;
  if (books == kBibleBookCount) {
    for (TInt j = 0; j < kBibleBookCount; ++j)
      if (j != bookIndex && abbreviation == gBibleBooks[j].BookAbr) {
        SysLog("*** Error *** Abbreviation conflict " + Quoted(abbreviation) + " with standard abbreviation \"" +
                   std::string(gBibleBooks[j].BookAbr),
               kSysError);
        return false;
      }
  }
  const auto standard = [books](TInt n) {
    return books == kBibleBookCount && n < kBibleBookCount ? std::string(gBibleBooks[n].BookAbr) : std::string();
  };
  const auto& own = header.VersionExt.BookAbbreviations;
  for (TInt j = 0; j < bookIndex && j < static_cast<TInt>(own.size()); ++j)
    if (own[static_cast<std::size_t>(j)] == abbreviation) {
      SysLog("*** Error *** Duplicate abbreviation " + Quoted(abbreviation) + " " + standard(bookIndex) + " " +
                 standard(j),
             kSysError);
      return false;
    }
  return true;
}

bool LoadBooks(TDBControl& header, const TDefLines& lines, std::size_t& index, bool dosCharSet) {
  TVersionStd& v = header.VersionStd;
  const auto read = [&](std::string& line) {
    if (!ReadLine(lines, index, line)) return false;
    if (dosCharSet) line = DosToWindows(line);
    return true;
  };
  TInt firstVerse = 1, firstChapter = 1;
  std::string firstName, lastName;
  for (TInt i = 0; i < v.NumberOfBooks; ++i) {
    std::string line;
    if (!read(line)) {
      if (i == 0) return true;  // no book list: the standard structure stays
      SysLog("*** Error *** Unexpected End-of-File", kSysError);
      return false;
    }
    if (i == 0) header.VersionInit();
    const std::vector<std::string> tokens = DefTokens(line);
    const std::string name = BookNameOf(tokens.empty() ? std::string() : tokens[0]);
    const std::string abbreviation = tokens.size() > 1 ? tokens[1].substr(0, 4) : std::string();
    const std::string chapterToken = tokens.size() > 2 ? tokens[2] : std::string();
    const std::string verseToken = tokens.size() > 3 ? tokens[3] : std::string();
    header.SetBookIndex(i, firstVerse);
    header.SetBookChapterIndex(i, firstChapter);
    header.SetBooks(i, name);
    if (!CheckAbbreviation(header, abbreviation, i)) return false;
    header.SetBookAbr(i, abbreviation);
    if (i == 0) firstName = name;
    lastName = name;
    std::int64_t chapters = 0, declared = 0;
    if (!GetNumber(chapterToken, chapters) || chapters < 0 || chapters > v.NumberOfChapters) {
      SysLog("*** Error *** Invalid Chapter Number <" + chapterToken + "> for book " + name, kSysError);
      return false;
    }
    if (!GetNumber(verseToken, declared) || declared < 0 || declared > kMaxDefinedVerses) {
      SysLog("*** Error *** Invalid Verse Number <" + verseToken + "> for book " + name, kSysError);
      return false;
    }
    std::vector<std::string> counts;
    std::size_t next = 0;
    std::int64_t sum = 0;
    for (std::int64_t c = 0; c < chapters; ++c) {
      while (next >= counts.size()) {
        std::string countLine;
        if (!read(countLine)) {
          SysLog("*** Error *** Unexpected End-of-File", kSysError);
          return false;
        }
        counts = DefTokens(countLine);
        next = 0;
      }
      std::int64_t verses = 0;
      const std::string& token = counts[next++];
      if (!GetNumber(token, verses) || verses < 0 || verses > kMaxDefinedVerses) {
        SysLog("*** Error *** Invalid Verse/Chapter Number <" + token + "> for book " + name, kSysError);
        return false;
      }
      const TInt chapter = firstChapter + static_cast<TInt>(c);
      if (chapter <= v.NumberOfChapters) header.SetVersesPerChapter(chapter, static_cast<TInt>(verses));
      sum += verses;
    }
    if (sum != declared)
      SysLog("*** Error *** Incorrect Verse Total for Book " + abbreviation + " " + std::to_string(sum), kSysError);
    // The running totals stop where the header's own would be exceeded (no overflow).
    if (firstVerse - 1 + sum > v.NumberOfVerses) {
      SysLog("*** Error *** Incorrect Number of Verses " + std::to_string(firstVerse - 1 + sum), kSysError);
      return false;
    }
    if (firstChapter - 1 + chapters > v.NumberOfChapters) {
      SysLog("*** Error *** Incorrect Number of Chapters " + std::to_string(firstChapter - 1 + chapters), kSysError);
      return false;
    }
    firstVerse += static_cast<TInt>(sum);
    firstChapter += static_cast<TInt>(chapters);
  }
  std::string extra;
  if (read(extra)) {
    SysLog("*** Error *** Unprocessed data in file <" + extra + "> Number of Books likely too small.", kSysError);
    return false;
  }
  header.SetBookIndex(v.NumberOfBooks, firstVerse);
  header.SetBookChapterIndex(v.NumberOfBooks, firstChapter);
  SysLog("Books Loaded From " + firstName + "  " + lastName, kSysInfo);
  if (firstVerse - 1 != v.NumberOfVerses) {
    SysLog("*** Error *** Incorrect Number of Verses " + std::to_string(firstVerse - 1), kSysError);
    return false;
  }
  if (firstChapter - 1 != v.NumberOfChapters) {
    SysLog("*** Error *** Incorrect Number of Chapters " + std::to_string(firstChapter - 1), kSysError);
    return false;
  }
  return true;
}

bool UpdateBookNames(TDBControl& header, const std::string& bookNamesPath) {
  std::error_code ec;
  if (std::filesystem::is_regular_file(bookNamesPath, ec)) {
    bool ok = false;
    const std::vector<std::string> lines = ReadTextLines(bookNamesPath, ok);
    if (!ok || lines.empty()) return true;
    const TInt books = header.VersionStd.NumberOfBooks;
    if (static_cast<TInt>(lines.size()) != books) {
      SysLog("*** Error *** Incorrect Number of booknames: " + std::to_string(lines.size()) +
                 ". Correct count is: " + std::to_string(books),
             kSysError);
      return false;
    }
    if (header.VersionExt.BookNames.size() < static_cast<std::size_t>(books)) header.VersionInit();
    for (TInt i = 0; i < books; ++i) {
      const std::string line = VBTrim(lines[static_cast<std::size_t>(i)]);
      const std::vector<std::string> tokens = DefTokens(line);
      if (tokens.size() < 2) {
        SysLog("*** Error *** Missing BookName Abbreviation on line: " + std::to_string(i + 1) + " <<" + line + ">>",
               kSysError);
        return false;
      }
      const std::string abbreviation = tokens.back().substr(0, 4);
      if (!CheckAbbreviation(header, abbreviation, i)) return false;
      header.SetBookAbr(i, abbreviation);
      header.SetBooks(i, ListBookName(tokens));
    }
    return true;
  }
  const std::string& associated = header.VersionExt.AssociatedBibleVersion;
  if (associated.empty() ||
      !IsCodeNamed(header.VersionStd.ModuleCode, {"BibleText", "ApocryphaText", "KoranText"}))
    return true;
  TCatalogueQueries& catalogue = *engineLinks().catalogue;
  const bool known = catalogue.FindActiveModule(associated);
  const TNotePtr notePtr = known ? catalogue.GetModuleNotePtr() : 0;
  catalogue.EndAccess();
  if (!known) return true;
  TDataSetSelector& dataSets = *engineLinks().dataSets;
  if (dataSets.SetMdsPtr(kBibleVersionType, notePtr, 0, -1) && gCurrentMds != nullptr) {
    const TDBControl& source = *gCurrentMds->DBControl;
    if (!source.IsStdBookNameUsed()) {
      header.VersionExt.BookNames = source.VersionExt.BookNames;
      header.VersionExt.BookAbbreviations = source.VersionExt.BookAbbreviations;
    }
  }
  dataSets.SetMdsPtr(12, -1, 0, -1);
  return true;
}

bool IsOnSmartScrollingList(const std::string& abbreviation, std::span<const std::string_view> list) {
  if (abbreviation.empty()) return false;
  for (std::string_view name : list)
    if (CompareModuleAbr(abbreviation, std::string(name)) == 0) return true;
  return false;
}

bool MakeVersion(const TDefLines& lines, TDBControl& header, std::uint8_t& options, bool compileDialogRun,
                 bool batchRun, std::int32_t& referenceVersion, const std::string& controlPath) {
  SysLog("MakeVersion Starting", kSysInfo);
  CheckOwnerTable();
  SetDefaults(header);
  options = 0;
  referenceVersion = gMainVersion;

  KeywordReader reader(header, options, referenceVersion);
  std::size_t index = 0;
  std::string line;
  bool contents = false;
  while (!contents && ReadLine(lines, index, line))
    if (!reader.Line(line, index, contents)) return false;  // index is now the line's number

  TVersionStd& v = header.VersionStd;
  if (batchRun || !compileDialogRun) options |= kOptOrphanCheck;
  if (v.CodePage == 1 || v.CodePage == 3) v.CaseSensitive = 1;
  if (IsOnSmartScrollingList(header.VersionExt.ModuleShortTitle, kSmartScrollingModules)) v.SmartScrolling = 1;

  const auto fail = [] {
    SysLog("*** Error *** Incompleted. Process aborted.", kSysError);
    return false;
  };
  if (const std::string missing = MissingPart(header); !missing.empty()) {
    SysLog(missing, kSysError);
    return fail();
  }
  if (v.CodePage == 0 && !reader.windowsCharSetGiven) {
    options |= kOptDosCharSet;
    v.WindowsCharSet = 1;
  }
  LogSummary(header);
  if (!LoadBooks(header, lines, index, (options & kOptDosCharSet) != 0)) return fail();
  // A version of its own numbering is read through its book table alone; without one the
  // module would be made and then refused by every reader.
  if (IsCodeNamed(v.ModuleCode, {"NonStdBible", "NonStdBibleText"}) &&
      header.VersionExt.BookIndex.size() != static_cast<std::size_t>(v.NumberOfBooks) + 1) {
    SysLog("*** Error *** Missing DefineContents book table", kSysError);
    return fail();
  }
  if (!UpdateBookNames(header, controlPath + "NewBkNms.Lst")) return fail();

  VersionOptimizeStructures(header);
  SysLog("MakeVersion Completed", kSysInfo);
  std::error_code ec;
  const std::string& folder = reader.associatedFolder;
  const bool fromAssociated = !folder.empty() && std::filesystem::is_regular_file(folder + "Fonts.Map", ec);
  LoadTrTables(12, -1, v.CodePage, fromAssociated ? folder : controlPath, v.WindowsCharSet);
  return true;
}

bool CreateVersionFile(TDBControl& header, const std::string& controlPath, const std::string& moduleName) {
  const std::string path = controlPath + moduleName + ".def";
  bool ok = false;
  const TDefLines lines = ReadTextLines(path, ok);
  if (!ok) {
    SysStatus("*** Error *** Open failed for " + path);
    return false;
  }
  std::uint8_t options = 0;
  std::int32_t reference = 0;
  bool dialog = false, batch = false;
  if (gSystemTools != nullptr) {
    dialog = gSystemTools->CompileDialogRun;
    batch = gSystemTools->BatchRun;
  }
  const bool made = MakeVersion(lines, header, options, dialog, batch, reference, controlPath);
  if (gSystemTools != nullptr) {
    gSystemTools->Options = options;
    gSystemTools->ReferenceVersion = reference;
  }
  return made;
}
