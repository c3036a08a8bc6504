// Body of the link-parser fuzz target, shared with the unit test that replays its seeds: any
// text parsed by HTGetX in any caller context over a small catalogue (a Bible version of the
// standard versification, topic, picture, lexicon and note modules, a word list and a topic
// index served from memory). False where a fuzzer should stop: an exception, or a verse list
// whose count does not match its elements or that expands without bound.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "catalogue_fuzz.h"
#include "engine/catalogue/biblectl.h"
#include "engine/catalogue/biblectl_queries.h"
#include "engine/links/dictionary.h"
#include "engine/enginestate.h"
#include "engine/versions/fontcontrol.h"
#include "engine/links/htcommon.h"
#include "engine/links/hypertext.h"
#include "engine/data/mds.h"
#include "engine/versions/versification.h"
#include "foundation/vrntypes.h"
#include "../support/modulebytes.h"

namespace htfuzz {

using vrntest::modbytes::FixtureModule;

// The Bible version's folder, written once per process.
inline const std::string& VersionFolder() {
  static const std::string folder = [] {
    const std::string f = catfuzz::Folder() + "KJV/";
    ::mkdir(f.c_str(), 0755);
    // The standard versification; verse v holds word record v mod 37.
    FixtureModule m;
    m.header.VersionExt.ModuleShortTitle = "KJV";
    TVersionStd& v = m.header.VersionStd;
    // (the header is packed: its fields are assigned one by one, never bound to references)
    v.NumberOfBooks = kBibleBookCount, v.NumberOfChapters = kBibleChapterCount;
    v.NumberOfVerses = kBibleVerseCount, v.FirstNTVerse = kFirstNTVerse;
    m.verses.resize(kBibleVerseCount);
    for (int verse = 1; verse <= kBibleVerseCount; ++verse) m.verses[verse - 1] = {257 + verse % 37};
    vrntest::modbytes::WriteFolder(f, m.Files());
    return f;
  }();
  return folder;
}

inline std::map<std::pair<TNotePtr, TInt>, TStringList>& Notes() {
  static std::map<std::pair<TNotePtr, TInt>, TStringList> notes = {
      {{0, 0}, {" Words $Index", " $Index 1 Topics", " 00012 alpha", " 00014 gamma", " 00015 gamma", " 100020 love"}},
      {{0, kTopicIndexNote}, {" Index", " a \\\\100001\\\\", " l \\\\200002\\\\"}},
      {{0, 1}, {" A", " apple \\\\555\\\\"}},
      {{1, 2}, {" L", " love \\\\777\\\\"}},
  };
  return notes;
}

// A fresh catalogue over the version folder, the links installed, the notes served.
inline void MakeWorld(bool defaultDictionary) {
  catfuzz::Silence();
  ResetDataSets();
  FreeFontControlList();
  ResetDictionaries();
  ResetHtCommonHooks();
  delete gBibleCtl;
  gBibleCtl = new TBibleCtl;
  InstallCatalogueQueries();
  InstallDataSetSelector();
  gMainVersion = 0;
  gRef = TRef{};
  TBibleCtl& ctl = *gBibleCtl;
  auto add = [&ctl](const std::string& name, std::uint8_t code, const std::string& path, std::uint8_t db) {
    ctl.AddModuleWithModuleCode(name, code);
    ctl.SetModuleCode(code);
    ctl.SetModuleDBCode(db);
    ctl.SetModulePath(path);
    ctl.SetModuleFontTranslate(2);
    ctl.EndAccess();
  };
  add("KJV", 0, VersionFolder(), 1);
  for (const char* name : {"Dict", "Topics", "3Topic"}) add(name, 8, "*", 0);
  for (const char* name : {"Maps", "Image"}) add(name, 10, "*", 0);
  add("Greek", 2, "*", 0);
  add("Hebrew", 3, "*", 0);
  add("Notes", 6, "*", 0);
  add("Notes_", 6, "*", 0);
  ctl.DefaultDictionary = defaultDictionary ? 0 : -1;
  static TStringList reading;
  static std::size_t at = 0;
  DictionaryNoteSource().NoteOpen = [](TNoteType t, TNotePtr p, TInt n) {
    auto it = Notes().find({p, n});
    if (t != 2 || it == Notes().end()) return false;
    reading = it->second;
    at = 0;
    return true;
  };
  DictionaryNoteSource().NoteGet = [](std::string& line, bool) {
    if (at >= reading.size()) return false;
    line = reading[at++];
    return true;
  };
  DictionaryNoteSource().NoteCls = [] {};
}

// The data sets, font tables and dictionaries a run opened, closed again.
inline void ClearWorld() {
  ResetDataSets();
  FreeFontControlList();
  ResetDictionaries();
}

inline bool ListSound(const TVerseListArray& list) {
  if (list.empty()) return false;
  if (list[0] == -1 && list.size() == 1) return true;
  return list[0] >= 0 && static_cast<std::size_t>(list[0]) == list.size() - 1;
}

// Byte 0: caller's note type and the default dictionary; byte 1: note pointer; bytes 2-3:
// entry or verse; the rest is the link text.
inline bool ParseArbitrary(const std::uint8_t* data, std::size_t size) {
  if (size < 4) return true;
  MakeWorld((data[0] & 0x80) != 0);
  const TNoteType noteType = static_cast<TNoteType>((data[0] & 0x7F) % 13);
  const TNotePtr notePtr = static_cast<TNotePtr>(data[1] % 5) - 1;
  const TInt nmbr = static_cast<TInt>(data[2] | data[3] << 8) - 100;
  const std::string text(reinterpret_cast<const char*>(data + 4), size - 4);
  bool fine = true;
  try {
    Tht link;
    const bool resolved = HTGetX(text, link, noteType, notePtr, nmbr);
    if (resolved && !ListSound(link.VerseList)) fine = false;
    TVerseListArray expanded{0};
    HTCOPY(expanded, link);
    if (!ListSound(expanded) || expanded.size() > link.VerseList.size() * 31103) fine = false;
  } catch (...) {
    fine = false;
  }
  ClearWorld();
  return fine;
}

// Link texts as the program writes them (the word look-up of a double click, a verse-list
// entry, a cross-reference) and as module texts hold them, good and damaged.
inline const std::vector<std::string>& LinkTexts() {
  static const std::vector<std::string> texts = {
      "see 305012", "see image 1000012 @@ avi", "(#Rom 8:28)", "#Gen 1:1-3 /KJV Exo 2", "see definition love",
      "see definition apples", "see note Gen.1.1", "exec \"a b", "\\\\\\", "#", "#/", "see 1 @@",
      "see _ @@ x", "\\*", "#Gen 1:1 $", "#Rev 22:21-Gen 1:1", "see definition 0999999999", "goto \"\"",
      std::string("see\0 12", 8), "((([[[{{{", "#Gen 1:1\\#Exo 1:1\\", "see_ x", "#5-@ @ @"};
  return texts;
}

// The target's inputs for a text in the callers' contexts: the heads of the Bible, note and
// lexicon windows, with and without the default dictionary.
inline std::string Input(std::uint8_t head, const std::string& text) {
  std::string input;
  input += static_cast<char>(head);
  input += static_cast<char>(2);
  input += static_cast<char>(0x20);
  input += static_cast<char>(0x00);
  return input + text;
}

inline std::vector<std::string> Seeds() {
  std::vector<std::string> seeds;
  for (const std::string& text : LinkTexts())
    for (std::uint8_t head : {0x00, 0x02, 0x05, 0x08, 0x8C, 0x84}) seeds.push_back(Input(head, text));
  // The words of the served lists and index as a double click asks for them.
  for (const auto& [key, lines] : Notes())
    for (const std::string& line : lines) {
      const std::size_t word = line.find_last_of(' ');
      if (word != std::string::npos && word + 1 < line.size() && line[word + 1] != '\\')
        seeds.push_back(Input(0x80, "see definition " + line.substr(word + 1)));
    }
  return seeds;
}

}  // namespace htfuzz
