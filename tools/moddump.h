// The body of vrn-moddump, shared with its test: opens a module folder into a data set of its
// own (no catalogue) and prints the DoInit result, the header fields, the index geometry and
// the entries asked for:
//   (nothing)    every verse's entry and tokens, every word and its verse list
//   verse N      verse N
//   word W       word record W (a number) or the record whose text is W (without case); W is
//                typed in the terminal's UTF-8 and looked up in the module's code page
//   strongs S    the verse list of Strong's number S
// Module text (words, hot tokens, titles) is printed in UTF-8.
// A damaged module is no dump: what was printed up to the damage stays, the damage goes to
// the error stream naming its file, and the result is 1.
#pragma once

#include <algorithm>
#include <cctype>
#include <ostream>
#include <string>
#include <vector>

#include "engine/data/datafiles.h"
#include "engine/data/mds.h"
#include "engine/enginestate.h"
#include "engine/versions/fontcontrol.h"
#include "foundation/messages/errors.h"
#include "foundation/files/winsys_files.h"
#include "tooltext.h"

namespace moddump {

// The first damage met while dumping (empty while none).
inline std::string gDamage;

inline void NoteDamage(int slot, const std::string& what) {
  if (gDamage.empty()) gDamage = gCurrentMds->SlotPath(slot) + ": " + what;
}

inline bool ParseNumber(const std::string& text, long& value) {
  if (text.empty() || text.size() > 9 || !std::all_of(text.begin(), text.end(), ::isdigit)) return false;
  value = std::stol(text);
  return true;
}

// Module text in UTF-8 and quotes, control bytes as \x escapes.
inline std::string Quoted(const std::string& text) {
  std::string out = "\"";
  for (unsigned char c : tooltext::FromModule(text, 5, 0)) {
    if (c < 0x20 || c == 0x7F) {
      static const char* hex = "0123456789abcdef";
      out += "\\x";
      out += hex[c >> 4];
      out += hex[c & 15];
    } else {
      out += static_cast<char>(c);
    }
  }
  return out + "\"";
}

inline std::string ListText(TInt offset, TInt length) {
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(length));
  ReadXref(offset, length, bytes.data());
  std::vector<TInt> verses(kMaxListVerses);
  TInt count = 0;
  const int r = ListXref(bytes.data(), bytes.size(), gCurrentMds->DBControl->VersionStd.NumberOfVerses, verses.data(),
                         kMaxListVerses, count);
  std::string out = "list " + std::to_string(offset) + "+" + std::to_string(length) + ":";
  for (TInt i = 0; i < count; ++i) out += " " + std::to_string(verses[static_cast<std::size_t>(i)]);
  if (r != 0) {
    out += " (result " + std::to_string(r) + ")";
    NoteDamage(kSlotXref, "the verse list at " + std::to_string(offset) + " is damaged (result " + std::to_string(r) + ")");
  }
  return out;
}

// The text shown for one token of the stream.
inline std::string TokenText(TInt t) {
  const TMds& m = *gCurrentMds;
  const TVersionStd& v = m.DBControl->VersionStd;
  static const char* control[] = {"<footnote>", "<capital>", "<upper>", "<segment>", "<variant>"};
  if (t >= 0 && t < 5) return control[t];
  if (v.StrongsNumbers != 0 && t >= v.StrongsBase) return "<S" + std::to_string(t - v.StrongsBase) + ">";
  if (t >= 5 && t <= 127) return Quoted(m.DBControl->GetHotTokens(t));
  if (t >= 257 && t < 257 + m.WordCount) {
    ReadFil(t - 257);
    return Quoted(gCurrentMds->CurrentWord);
  }
  NoteDamage(kSlotText, "token " + std::to_string(t) + " is outside the module's tokens");
  return "<invalid " + std::to_string(t) + ">";
}

inline void DumpVerse(std::ostream& out, TInt n) {
  TInt length = 0, offset = 0;
  ReadNdx(n, kSlotTextNdx, length, offset);
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(length));
  DRead(kSlotText, length, bytes.data(), offset);
  if (length < 0 || offset < 0 || static_cast<std::int64_t>(offset) + length > gCurrentMds->SlotSize[kSlotText]) {
    out << "verse " << n << ": offset " << offset << " length " << length << ": <outside Text.Dat>\n";
    NoteDamage(kSlotText, "verse " + std::to_string(n) + " lies outside the file (offset " + std::to_string(offset) +
                              ", length " + std::to_string(length) + ")");
    return;
  }
  out << "verse " << n << ": offset " << offset << " length " << length << ":";
  const TTokenCoding coding = TokenCoding(gCurrentMds->DBControl->VersionStd);
  std::size_t at = 0;
  TInt token = 0;
  while (at < bytes.size()) {
    if (!ReadToken(bytes.data(), bytes.size(), at, coding, token)) {
      out << " <cut token>";
      NoteDamage(kSlotText, "verse " + std::to_string(n) + " ends inside a token");
      break;
    }
    out << " " << token << "=" << TokenText(token);
  }
  out << "\n";
}

inline void DumpWord(std::ostream& out, TInt w) {
  ReadFil(w);
  const TWordIndexEntry e = gWordIndexEntry;
  out << "word " << w << " (token " << w + 257 << "): " << Quoted(gCurrentMds->CurrentWord) << " length "
      << e.WordLength << " text at " << e.TokenOffset << ", " << ListText(e.XrefOffset, e.XrefLength) << "\n";
}

inline void DumpHeader(std::ostream& out) {
  const TMds& m = *gCurrentMds;
  const TDBControl& h = *m.DBControl;
  const TVersionStd& v = h.VersionStd;
  const char* size = v.LargeDataBase ? "large" : v.HugeDataBase ? "medium (16-bit tokens)" : "small";
  out << "Header: format " << int(h.HeaderFormat) << ", code " << int(v.ModuleCode) << ", code page " << int(v.CodePage)
      << ", language " << int(v.LanguageCode) << ", case sensitive " << int(v.CaseSensitive) << "\n"
      << "  short title " << Quoted(h.VersionExt.ModuleShortTitle) << ", title " << Quoted(h.VersionExt.ModuleTitle) << "\n"
      << "  verses " << v.NumberOfVerses << ", books " << v.NumberOfBooks << ", chapters " << v.NumberOfChapters
      << ", first NT verse " << v.FirstNTVerse << "\n"
      << "  encoding offset " << v.EncodingOffset << ", size class " << size << ", Strong's "
      << (v.StrongsNumbers ? "base " + std::to_string(v.StrongsBase) : std::string("none")) << ", compiled by "
      << v.CompileToolsVersion << "\n";
  out << "TextNdx.Dat: " << m.SlotSize[kSlotTextNdx] << " bytes, records of " << m.RecordSize[kSlotTextNdx] << " bytes"
      << (m.DoubledTextIndex ? ", halved units" : "") << "\n";
  out << "XrefNdx.Dat: " << m.SlotSize[kSlotXrefNdx] << " bytes, records of " << m.TokenPartSize << "+" << m.XrefPartSize
      << " bytes, " << m.WordCount << " words, "
      << (m.TokenWorkBytes ? "front-coded, token work " + std::to_string(m.TokenWorkBytes) + " bytes" : std::string("plain"))
      << "\n";
  if (m.SlotOpen[kSlotXrefNdxs])
    out << "XrefNdxs.Dat: " << m.SlotSize[kSlotXrefNdxs] << " bytes, records of " << m.RecordSize[kSlotXrefNdxs] << " bytes\n";
  else
    out << "XrefNdxs.Dat: none\n";
  out << "Text.Dat: " << m.SlotSize[kSlotText] << " bytes; Tokens.Dat: " << m.SlotSize[kSlotTokens]
      << " bytes; Xref.Dat: " << m.SlotSize[kSlotXref] << " bytes\n";
  out << "TextOpt.Dat: last entry " << CacheTableLastEntry(std::string(m.CacheTable.begin(), m.CacheTable.begin() + 4))
      << "; join token " << m.JoinToken << "\n";
}

// 0 done, 1 the module does not open or a reader raised, 2 bad arguments.
inline int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  if (args.empty() || (args.size() != 1 && args.size() != 3)) {
    err << "usage: vrn-moddump FOLDER [verse N | word W | strongs S]\n";
    return 2;
  }
  std::string folder = args[0];
  if (folder.empty()) {
    err << "usage: vrn-moddump FOLDER [verse N | word W | strongs S]\n";
    return 2;
  }
  if (folder.back() != '/') folder += '/';
  gCurrentMds = MDSCreate(-1);
  gDamage.clear();
  int rc = 0;
  try {
    const int code = DoInit(5, 0, folder);
    out << "DoInit: " << code << "\n";
    if (code != kDoInitOk) {
      std::string why = folder + gSlotFileNames[kSlotVersion] + ": the module header cannot be loaded";
      for (int slot = kMdsSlots - 1; slot >= 0; --slot)
        if (slot != kSlotXrefNdxs && !File_Exists(folder + gSlotFileNames[slot]))
          why = folder + gSlotFileNames[slot] + ": missing";
      if (code == kDoInitUnopenable) why = folder + ": a module file cannot be opened";
      if (code == kDoInitDamaged && !gLastDamagedFile.empty()) why = gLastDamagedFile + ": damaged";
      err << "vrn-moddump: " << why << " (DoInit " << code << ")\n";
      rc = 1;
    } else {
      DumpHeader(out);
      const TMds& m = *gCurrentMds;
      const TInt verses = m.DBControl->VersionStd.NumberOfVerses;
      long n = 0;
      if (args.size() == 1) {
        for (TInt v = 1; v <= verses; ++v) DumpVerse(out, v);
        for (TInt w = 0; w < m.WordCount; ++w) DumpWord(out, w);
      } else if (args[1] == "verse" && ParseNumber(args[2], n) && n >= 1 && n <= verses) {
        DumpVerse(out, static_cast<TInt>(n));
      } else if (args[1] == "word" && ParseNumber(args[2], n) && n < m.WordCount) {
        DumpWord(out, static_cast<TInt>(n));
      } else if (args[1] == "word") {
        std::string word, why;
        if (!tooltext::ToModule(args[2], 5, 0, word, why)) {
          err << "vrn-moddump: " << why << "\n";
          rc = 2;
        } else {
          // Without case, by the module's own small letters.
          const TCharTable& lower = GetTranslateTable(5, 0, 1)->LowerTable;
          auto fold = [&lower](std::string s) {
            for (char& c : s) c = static_cast<char>(lower[static_cast<unsigned char>(c)]);
            return s;
          };
          TInt found = -1;
          for (TInt w = 0; w < m.WordCount && found < 0; ++w) {
            ReadFil(w);
            if (fold(gCurrentMds->CurrentWord) == fold(word)) found = w;
          }
          if (found >= 0)
            DumpWord(out, found);
          else
            out << "word " << Quoted(word) << ": not in the word list\n";
        }
      } else if (args[1] == "strongs" && ParseNumber(args[2], n)) {
        TInt offset = 0, length = 0;
        if (!StrongsNdx(static_cast<TInt>(n), offset, length))
          out << "strongs " << n << ": the module has no XrefNdxs.Dat\n";
        else
          out << "strongs " << n << ": " << ListText(offset, length) << "\n";
      } else {
        err << "usage: vrn-moddump FOLDER [verse N | word W | strongs S]\n";
        rc = 2;
      }
    }
  } catch (const std::exception& e) {
    err << "vrn-moddump: " << e.what() << "\n";
    rc = 1;
  }
  if (rc == 0 && !gDamage.empty()) {
    err << "vrn-moddump: " << gDamage << "\n";
    rc = 1;
  }
  MDSDestroy(-1);
  FreeFontControlList();
  return rc;
}

}  // namespace moddump
