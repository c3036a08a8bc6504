#include "compiler/bible/deffile.h"

#include <dirent.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "engine/catalogue/biblectl.h"
#include "engine/catalogue/notesctl.h"
#include "engine/catalogue/vocabulary.h"
#include "engine/notes/notes.h"
#include "engine/notes/stringlist.h"
#include "engine/versions/charsetnames.h"
#include "foundation/files/iolib.h"
#include "foundation/files/winsys_files.h"
#include "foundation/files/notefolders.h"
#include "platform/files.h"

namespace {

// A value between double quotes: a quote would end it early and let the rest read as
// keywords, a control byte would end the line.
std::string Quoted(const std::string& value) {
  std::string out = " \"";
  for (char c : value) {
    const auto u = static_cast<unsigned char>(c);
    out += c == '"' ? '\'' : (u < 32 || u == 0x7F) ? ' ' : c;
  }
  return out + "\"";
}

bool ReadAll(const std::string& path, std::string& bytes) {
  std::FILE* f = std::fopen(plat::ResolvePath(path).c_str(), "rb");
  if (f == nullptr) return false;
  char buffer[65536];
  std::size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) bytes.append(buffer, n);
  std::fclose(f);
  return true;
}

std::string CodePageName(bool fontsMap, TFontCharSet charSet, std::uint8_t codePage) {
  if (fontsMap) return "Special";
  switch (charSet) {
    case 222: return "Thai";
    case 136: return "Chinese";
    case 161: return "Greek";
    case 177: return "Hebrew";
    case 178: return "Arabic";
    default: return ConvertFromCodePage(codePage);
  }
}

}  // namespace

TInt HighestNoteHeader(const std::string& modulePath, char suffix) {
  TInt highest = -1;
  for (int n = 0; n <= 99; ++n) {
    const std::string folder = modulePath + CreateNoteDirectory("", n) + "/";
    DIR* dir = ::opendir(plat::ResolvePath(folder).c_str());
    if (dir == nullptr) continue;
    std::vector<std::string> names;
    while (dirent* e = ::readdir(dir)) {
      const std::string entry = e->d_name;
      if (entry.size() != 6 || (entry[0] | 0x20) != (suffix | 0x20)) continue;
      if (n == 0 && entry.compare(1, 5, "03000") == 0) continue;  // the control file
      names.push_back(entry);
    }
    ::closedir(dir);
    for (const std::string& name : names) {
      std::string bytes;
      if (!ReadAll(folder + name, bytes)) continue;
      std::size_t b = 0;
      while (b < bytes.size()) {
        std::size_t e = bytes.find_first_of("\r\n", b);
        if (e == std::string::npos) e = bytes.size();
        const std::string line = bytes.substr(b, e - b);
        bool digits = line.size() >= 5 && IsHeaderLine(line);
        for (int i = 0; digits && i < 5; ++i) digits = line[static_cast<std::size_t>(i)] >= '0' && line[static_cast<std::size_t>(i)] <= '9';
        if (digits) highest = std::max<TInt>(highest, static_cast<TInt>(std::stol(line.substr(0, 5))));
        b = e + 1;
      }
    }
  }
  return highest;
}

bool BuildDefFile(const std::string& abbreviation, const std::string& compiledName, const std::string& directory,
                  TFontCharSet fontCharSet, const TDefFileChecks& checks, const TDefFileTexts& texts) {
  const std::string target = directory + compiledName + ".def";
  FileDelete(target);
  // 1
  if (gBibleCtl == nullptr || !ValidateModuleAbr(compiledName)) return false;
  if (!gBibleCtl->FindActiveModule(abbreviation)) {
    gBibleCtl->EndAccess();
    return false;
  }
  const bool text = gBibleCtl->GetModuleDBCode() == 0;
  const TNoteType type = gBibleCtl->GetModuleNoteType();
  const TNotePtr pointer = gBibleCtl->GetModuleNotePtr();
  std::string path = gBibleCtl->GetModulePath();
  const std::string control = gBibleCtl->GetModuleNoteControlFile(type);
  const std::string suffix = gBibleCtl->GetModuleSuffix();
  // A module without a notes control file (the personal notes a first start makes) is
  // described by its catalogue entry; a control file that is there must load.
  TNoteControl r;
  r.ModuleAbr = abbreviation;
  InitNotesCtl(r);
  r.NoteType = type;
  r.Title = gBibleCtl->GetModuleTitle();
  r.ModuleCode = gBibleCtl->GetModuleCode();
  r.CodePage = gBibleCtl->GetModuleCodePage();
  r.Language = gBibleCtl->GetModuleLanguageCode();
  r.FontName = gBibleCtl->GetModuleFontName();
  r.FontStyle = gBibleCtl->GetModuleFontStyle();
  r.FontCharSet = gBibleCtl->GetModuleFontCharSet();
  r.FixedFontName = gBibleCtl->GetModuleFixedFontName();
  r.Radix = gBibleCtl->GetModuleRadix();
  r.ModuleNoteIndex = gBibleCtl->GetModuleNoteIndex();
  r.AssociatedBibleVersion = gBibleCtl->GetModuleAssociatedBibleVersion();
  gBibleCtl->EndAccess();
  while (!path.empty() && path.back() == '/') path.pop_back();
  if (!text || control.empty()) return false;
  if (File_Exists(control) && !LoadNotesCtl(control, r)) return false;
  // 2
  TStringList lines;
  lines.push_back("ModuleTitle" + Quoted(r.Title));
  lines.push_back("ModuleShortTitle " + compiledName);
  lines.push_back("LanguageCode English");
  lines.push_back("FontName" + Quoted(r.FontName));
  lines.push_back("FontCharSet" + Quoted(GetFontCharSetStr(r.FontCharSet)));
  lines.push_back("FixedFontName" + Quoted(r.FixedFontName));
  lines.push_back("CodePage " + CodePageName(File_Exists(path + "00/Fonts.Map"), fontCharSet, r.CodePage));
  lines.push_back("ModuleCode " + ConvertFromModuleCode(r.ModuleCode));
  if (r.Language != 15) lines.push_back("LanguageCode " + ConvertFromLanguageCode(r.Language));
  if (r.StrongsNumbers) lines.push_back("StrongsBase 0");
  if (r.Variants) lines.push_back("AlternateFlag");
  if (r.FootNotes) lines.push_back("FootnotesFlag");
  if (r.LargeDatabase) lines.push_back("LargeDataBase");
  if (r.ReverseDisplay) lines.push_back("ReverseDisplay");
  if (r.CaseSensitive) lines.push_back("CaseSensitive");
  const std::pair<const char*, const std::string*> described[] = {{"Author", &texts.Author},
                                                                   {"CopyrightHolder", &texts.CopyrightHolder},
                                                                   {"CreationDatPlace", &texts.CreationDatePlace},
                                                                   {"Creator", &texts.Creator},
                                                                   {"Categories", &texts.Categories}};
  for (const auto& [key, value] : described)
    if (!value->empty()) lines.push_back(key + Quoted(*value));
  if (r.FontTranslate == 2) lines.push_back("WindowsCharSet");
  const std::pair<const char*, bool> flags[] = {{"SmartScrolling", checks.SmartScrolling}, {"BlankLines", checks.BlankLines},
                                                {"CheckAns", checks.AnCheck},             {"OrphanCheck", checks.Orphans},
                                                {"CheckGrammar", checks.Grammar},         {"CheckStrict", checks.Strict},
                                                {"ImbeddedBrackets", checks.EmbeddedBrackets}};
  for (const auto& [key, on] : flags)
    if (on) lines.push_back(key);
  if (r.ModuleCode != 22) {
    TInt books = 1, chapters = 1, verses = 1;
    if (type == ntNTS) {
      books = r.ModuleCode == 23 ? 17 : r.ModuleCode == 24 ? 1 : 66;
      chapters = r.ModuleCode == 23 ? 210 : r.ModuleCode == 24 ? 114 : 1189;
      verses = r.ModuleCode == 23 ? 6687 : r.ModuleCode == 24 ? 6239 : 31102;
    } else {
      verses = HighestNoteHeader(path, suffix.empty() ? 't' : suffix[0]) + 1;
      if (verses < 1) verses = 1;
    }
    lines.push_back("NumberOfBooks " + std::to_string(books));
    lines.push_back("NumberOfChapters " + std::to_string(chapters));
    lines.push_back("NumberOfVerses " + std::to_string(verses));
    // The program writes verse notes in its own numbering (note 1 is the associated version's
    // first verse), not numbered from the New Testament as a prepared source is: the builder
    // reads the notes as starting at that verse.
    if (type == ntNTS && r.ModuleCode != 23 && r.ModuleCode != 24) {
      TInt first = 1, total = verses;
      if (!NoteVersionSpan(type, pointer, first, total) || first < 1 || first > verses) first = 1;
      lines.push_back("FirstNTVerse " + std::to_string(first));
    }
  }
  lines.push_back("NoteIndex " + std::to_string(r.ModuleNoteIndex));
  if (!r.AssociatedBibleVersion.empty() && ValidateModuleAbr(r.AssociatedBibleVersion))
    lines.push_back("AssociatedBibleVersion " + r.AssociatedBibleVersion);
  if (r.ModuleCode == 22) {
    TVerseStringList note;
    if (NoteRead(type, pointer, 0, note))
      for (int i = 0; i < note.Count(); ++i) lines.push_back(note[i]);
  }
  // 3
  std::string bytes;
  for (const std::string& l : lines) bytes += l + "\r\n";
  plat::AtomicWriter writer;
  return writer.Open(target) && writer.Write(bytes) && writer.Commit();
}
