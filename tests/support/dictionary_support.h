// What the dictionary and library tests share: a sandboxed catalogue with a main version and
// three topic modules, and index notes written as small files into the sandbox and served
// through the loader's note source.
#pragma once

#include <fstream>
#include <map>

#include "support/catalogue_support.h"
#include "engine/catalogue/biblectl_queries.h"
#include "engine/links/dictionary.h"
#include "engine/enginelinks.h"
#include "engine/versions/fontcontrol.h"
#include "engine/links/library.h"

namespace dicttest {

using cattest::CatalogueTest;

class DictionaryTest : public CatalogueTest {
 protected:
  std::map<std::pair<int, int>, std::string> noteFiles;  // (note pointer, note) -> file
  TStringList reading;
  std::size_t readPos = 0;
  int opens = 0, closes = 0;

  void SetUp() override {
    CatalogueTest::SetUp();
    ResetDictionaries();
    FreeFontControlList();
    InstallSource();
    InstallCatalogueQueries();
    Add("KJV", 0);  // the main version, whose tables topic modules without a map take
    for (const char* name : {"Dict", "Topics", "Other"}) {
      Add(name, std::string(name) == "Dict" ? 8 : 5);
      Select(name);
      ctl().SetModuleFontTranslate(2);  // no character mapping
      ctl().EndAccess();
    }
  }
  void TearDown() override {
    ResetEngineLinks();
    ResetDictionaries();
    ResetLibrary();
    FreeFontControlList();
    CatalogueTest::TearDown();
  }

  void InstallSource() {
    DictionaryNoteSource().NoteOpen = [this](TNoteType t, TNotePtr p, TInt n) { return Open(t, p, n); };
    DictionaryNoteSource().NoteGet = [this](std::string& line, bool) {
      if (readPos >= reading.size()) return false;
      line = reading[readPos++];
      return true;
    };
    DictionaryNoteSource().NoteCls = [this] { ++closes; };
    DictionaryNoteSource().Unreadable = nullptr;  // a test that wants the report sets its own
  }

  bool Open(TNoteType noteType, TNotePtr notePtr, TInt note) {
    ++opens;
    auto it = noteFiles.find({notePtr, note});
    if (noteType != 2 || it == noteFiles.end()) return false;
    std::ifstream in(it->second, std::ios::binary);
    if (!in) return false;
    reading.clear();
    readPos = 0;
    std::string line;
    while (std::getline(in, line)) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      reading.push_back(line);
    }
    return true;
  }

  TNotePtr PtrOf(const std::string& name) {
    EXPECT_TRUE(ctl().FindModule(name)) << name;
    const TNotePtr p = ctl().GetModuleNotePtr();
    ctl().EndAccess();
    return p;
  }

  // Writes an index note of a topic module as a note file in the sandbox (body lines as read,
  // each with its one leading blank).
  void WriteNote(const std::string& module, TInt note, const TStringList& body) {
    std::string bytes;
    for (const std::string& l : body) bytes += " " + l + "\r\n";
    const std::string path =
        sandbox.Write("notes/" + module + "/" + std::to_string(note) + ".txt", bytes);
    noteFiles[{PtrOf(module), note}] = path;
  }

  const TLoadedDictionary& Loaded(int index) { return (*LoadedDictionaries)[static_cast<std::size_t>(index)]; }
  TStringList Texts(const TVerseStringList& list) { return list.Strings(); }
  std::vector<TInt> Numbers(const TVerseStringList& list) {
    std::vector<TInt> out;
    for (int i = 0; i < list.Count(); ++i) out.push_back(ItemNumber(list, i));
    return out;
  }
};

}  // namespace dicttest
