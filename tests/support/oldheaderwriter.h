// The test writer of older module headers: the 4300-byte version-6 or version-7 record made
// from a current header, so that our own modules can be turned into the older forms and
// read back; and a module folder of that form made from a compiled one. Follows the record
// layout the loader reads (docs/FORMATS.md); not a copy of any other writer.
#pragma once

#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/versions/migrate.h"
#include "engine/versions/oldheaders.h"
#include "support/bytehelpers.h"

namespace vrntest {

struct OldHeaderOptions {
  int format = 7;           // 6 or 7
  int moduleCode = -1;      // the code written; -1 keeps the header's
  std::uint8_t key = 0x5D;  // the cipher key of a version-7 record
  bool escapedCounts = false;  // the escaped verses-per-chapter encoding even when bytes fit
};

// The plain (deciphered) record; a header the old record cannot hold is a fixture error.
inline TVersion7 OldHeaderPlainRecord(const TDBControl& header, const OldHeaderOptions& o = {}) {
  const TVersionStd& v = header.VersionStd;
  const TVersionExt& e = header.VersionExt;
  TVersion7 r;
  const auto fail = [](const char* what) { throw std::logic_error(std::string("old header writer: ") + what); };
  const std::uint8_t code = static_cast<std::uint8_t>(o.moduleCode >= 0 ? o.moduleCode : v.ModuleCode);
  r.SetU8(oldhdr::Format, static_cast<std::uint8_t>(o.format));
  r.SetU8(oldhdr::Revision, 4);
  r.SetU8(oldhdr::CodePage, v.CodePage);
  std::uint8_t flags = 0;
  if (v.FootnotesFlag) flags |= oldhdr::FootnotesBit;
  if (v.LargeDataBase) flags |= oldhdr::LargeDataBaseBit;
  if (v.FoldAllCaps) flags |= oldhdr::FoldAllCapsBit;
  if (v.AlternateFlag) flags |= oldhdr::AlternateBit;
  if (v.NoteText) flags |= oldhdr::NoteTextBit;
  if (v.WindowsCharSet) flags |= oldhdr::WindowsCharSetBit;
  if (v.SmartScrolling) flags |= oldhdr::SmartScrollingBit;
  if (v.StrongsNumbers) flags |= oldhdr::StrongsNumbersBit;
  r.SetU8(oldhdr::Flags, flags);
  r.SetU8(oldhdr::ReverseDisplay, v.ReverseDisplay);
  r.SetU8(oldhdr::HugeDataBase, v.HugeDataBase);
  r.SetU8(oldhdr::CaseSensitive, v.CaseSensitive);
  if (v.StrongsNumbers) {
    const TInt base = v.StrongsBase;
    const TInt stored = v.LargeDataBase ? base / 256 : base;
    if ((v.LargeDataBase && base % 256 != 0) || stored < 0 || stored > 65535) fail("Strong's base");
    r.SetU16(oldhdr::StrongsBase, static_cast<std::uint16_t>(stored));
  }
  const TInt books = v.NumberOfBooks, chapters = v.NumberOfChapters, verses = v.NumberOfVerses;
  if (v.FirstNTVerse < -32768 || v.FirstNTVerse > 32767 || books > 32767 || chapters > 32767) fail("16-bit count");
  r.SetU16(oldhdr::FirstNTVerse, static_cast<std::uint16_t>(v.FirstNTVerse));
  r.SetU16(oldhdr::NumberOfBooks, static_cast<std::uint16_t>(books));
  r.SetU16(oldhdr::NumberOfChapters, static_cast<std::uint16_t>(chapters));
  r.SetU16(oldhdr::EncodingOffset, static_cast<std::uint16_t>(v.EncodingOffset));
  std::copy_n(v.HotTokensCase, sizeof v.HotTokensCase, &r.Bytes[oldhdr::HotTokensCase]);
  std::copy_n(&v.HotTokenTexts[0][0], sizeof v.HotTokenTexts, &r.Bytes[oldhdr::HotTokenTexts]);
  r.SetStr(oldhdr::ModuleShortTitle, oldhdr::ModuleShortTitleLength, e.ModuleShortTitle);
  r.SetStr(oldhdr::AssociatedBibleVersion, oldhdr::AssociatedBibleVersionLength, e.AssociatedBibleVersion);
  r.SetStr(oldhdr::ModuleTitle, oldhdr::ModuleTitleLength, e.ModuleTitle);

  // The book tables as the header answers them (its own or the built-in ones).
  TDBControl asWritten = header;
  if (header.BookCount() > 0 || !e.BookNames.empty()) {
    if (books > static_cast<TInt>(oldhdr::Books)) fail("more books than the record holds");
    for (TInt b = 0; b < books; ++b) {
      r.SetStr(oldhdr::BookNames + static_cast<std::size_t>(b) * (oldhdr::BookNameLength + 1), oldhdr::BookNameLength,
               header.GetBooks(b));
      std::string abbreviation = header.GetBookAbr(b);
      if (abbreviation.size() > oldhdr::BookAbbreviationLength) fail("abbreviation longer than 4");
      abbreviation.resize(oldhdr::BookAbbreviationLength, ' ');
      std::copy(abbreviation.begin(), abbreviation.end(),
                &r.Bytes[oldhdr::BookAbbreviations + static_cast<std::size_t>(b) * oldhdr::BookAbbreviationLength]);
    }
    const TInt factor = verses >= 65536 ? 2 : 1;
    for (TInt b = 0; b <= books; ++b) {
      const TInt first = header.GetBookIndex(b), chapter = header.GetBookChapterIndex(b);
      if (first % factor != 0 || first / factor > 65535 || chapter > 65535 || first < 0 || chapter < 0)
        fail("index value");
      r.SetU16(oldhdr::BookIndex + 2 * static_cast<std::size_t>(b), static_cast<std::uint16_t>(first / factor));
      r.SetU16(oldhdr::ChapterIndex + 2 * static_cast<std::size_t>(b), static_cast<std::uint16_t>(chapter));
    }
    bool bytesFit = !o.escapedCounts && chapters <= static_cast<TInt>(oldhdr::VersesPerChapterEnd - oldhdr::VersesPerChapterData);
    for (TInt c = 1; c <= chapters && bytesFit; ++c) bytesFit = header.GetVersesPerChapter(c) <= 255;
    std::size_t at = oldhdr::VersesPerChapterData;
    r.SetU8(oldhdr::VersesPerChapter, bytesFit ? oldhdr::ByteCounts : oldhdr::EscapedCounts);
    for (TInt c = 1; c <= chapters; ++c) {
      const TInt count = header.GetVersesPerChapter(c);
      if (count < 0 || count > 65535) fail("verse count of a chapter");
      const bool escaped = !bytesFit && (count == 0 || count > 255);
      if (at + (escaped ? 3 : 1) > oldhdr::VersesPerChapterEnd) fail("verses-per-chapter table too long");
      if (escaped) {
        r.SetU8(at, 0);
        r.SetU16(at + 1, static_cast<std::uint16_t>(count));
        at += 3;
      } else {
        r.SetU8(at++, static_cast<std::uint8_t>(count));
      }
    }
  }

  r.SetU8(oldhdr::ModuleCode, code);
  r.SetU8(oldhdr::LanguageCode, v.LanguageCode);
  const std::size_t dateLength = std::min<std::size_t>(v.CompileDate[0], 8);
  r.SetStr(oldhdr::CompileDate, oldhdr::CompileDateLength,
           std::string(reinterpret_cast<const char*>(v.CompileDate + 1), dateLength));
  int owner = kUnknownOwner;
  for (int i = 0; i < kModuleOwnerCount; ++i)
    if (!gModuleOwners[static_cast<std::size_t>(i)].Name.empty() && gModuleOwners[static_cast<std::size_t>(i)].Name == e.Author)
      owner = i;
  r.SetU8(oldhdr::Owner, static_cast<std::uint8_t>(owner));
  if (v.NoteIndex < -32768 || v.NoteIndex > 32767 || v.ErrorCount < 0 || v.ErrorCount > 65535) fail("16-bit field");
  r.SetU16(oldhdr::NoteIndex, static_cast<std::uint16_t>(v.NoteIndex));
  const std::int32_t tools = v.CompileToolsVersion, total = v.NumberOfVerses;
  std::memcpy(&r.Bytes[oldhdr::CompileToolsVersion], &tools, 4);
  std::memcpy(&r.Bytes[oldhdr::NumberOfVerses], &total, 4);
  r.SetU16(oldhdr::ErrorCount, static_cast<std::uint16_t>(v.ErrorCount));
  r.SetU8(oldhdr::CipherKey, o.key);
  return r;
}

// The record as it is stored: a version-7 record enciphered.
inline std::string OldHeaderRecord(const TDBControl& header, const OldHeaderOptions& o = {}) {
  TVersion7 r = OldHeaderPlainRecord(header, o);
  if (o.format == 7) Version7Encipher(r);
  return std::string(reinterpret_cast<const char*>(r.Bytes.data()), r.Bytes.size());
}

// The compiled module of `from` (a folder ending in '/') copied to `to` with its header in the
// older form: Version.Ext dropped, Version.Dat the old record, and for version 6 an Id.Dat
// naming the module. Text.Dat keeps its date (the loader takes the compile date from it).
// With `from` empty or equal to `to` only the header files are written.
inline void WriteOldModule(const std::string& from, const std::string& to, const TDBControl& header,
                           const OldHeaderOptions& o = {}) {
  namespace fs = std::filesystem;
  fs::create_directories(to);
  if (!from.empty() && from != to)
  for (const auto& entry : fs::directory_iterator(from)) {
    const std::string name = entry.path().filename().string();
    if (name == "Version.Dat" || name == "Version.Ext" || !entry.is_regular_file()) continue;
    fs::copy_file(entry.path(), fs::path(to) / name, fs::copy_options::overwrite_existing);
  }
  std::ofstream(to + "Version.Dat", std::ios::binary | std::ios::trunc) << OldHeaderRecord(header, o);
  if (o.format == 6) std::ofstream(to + "Id.Dat", std::ios::binary | std::ios::trunc) << header.VersionExt.ModuleShortTitle << "\r\n";
}

// Damaged forms of a stored record, each of which the loader must refuse as damaged.
struct DamagedOldHeader {
  const char* what;
  std::string bytes;
};
inline std::vector<DamagedOldHeader> DamagedOldHeaders(const TDBControl& ownVersification) {
  std::vector<DamagedOldHeader> out;
  const std::string good = OldHeaderRecord(ownVersification, {.format = 7});
  out.push_back({"short", good.substr(0, kOldHeaderSize - 1)});
  std::string wrongKey = good;
  wrongKey[oldhdr::CipherKey] = static_cast<char>(static_cast<std::uint8_t>(wrongKey[oldhdr::CipherKey]) ^ 0x21);
  out.push_back({"wrong cipher key", wrongKey});
  const auto changed = [&](const char* what, auto&& change) {
    TVersion7 r = OldHeaderPlainRecord(ownVersification, {.format = 7});
    change(r);
    Version7Encipher(r);
    out.push_back({what, std::string(reinterpret_cast<const char*>(r.Bytes.data()), r.Bytes.size())});
  };
  changed("books past the table", [](TVersion7& r) { r.SetU16(oldhdr::NumberOfBooks, 67); });
  changed("chapters past the table", [](TVersion7& r) { r.SetU16(oldhdr::NumberOfChapters, 1300); });
  changed("escaped counts past the table", [](TVersion7& r) {
    r.SetU8(oldhdr::VersesPerChapter, oldhdr::EscapedCounts);
    for (std::size_t at = oldhdr::VersesPerChapterData; at < oldhdr::VersesPerChapterEnd; ++at) r.SetU8(at, 0);
  });
  changed("unknown counts encoding", [](TVersion7& r) { r.SetU8(oldhdr::VersesPerChapter, 2); });
  changed("verse count off the tables", [](TVersion7& r) {
    std::int32_t verses;
    std::memcpy(&verses, &r.Bytes[oldhdr::NumberOfVerses], 4);
    ++verses;
    std::memcpy(&r.Bytes[oldhdr::NumberOfVerses], &verses, 4);
  });
  return out;
}

}  // namespace vrntest
