// labels: unit compiler modtools
// The migration's tables without a catalogue: "Module.Lst" lines into the rename table (sorted,
// repeated lines once, names that could leave their folder refused), the look-up with its
// raised first letter, the hypertext parser's MigrateLookup, and the module keys of a desktop
// file read as text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "compiler/maintenance/migrate2.h"
#include "engine/versions/migrate.h"
#include "foundation/messages/startuplog.h"
#include "foundation/vrntypes.h"
#include "support/recorders.h"
#include "support/sandbox.h"

namespace {

using namespace vrntest;

std::vector<std::string> Shown(const RecordingMessageDialog& dialog) {
  std::vector<std::string> texts;
  for (const ShownMessage& m : dialog.shown) texts.push_back(m.text);
  return texts;
}

TEST(MigrateTables, SetupModulesSortsDropsRepeatsAndRefusesUnsafeNames) {
  RecordingHooks hooks;
  TModules table;
  SetupModules({"zeta Zeta2", "King KJV", "", "King KJV", "alpha Alpha2", "Broken", "Bad ../escape",
                "Sub sub/dir", "Back back\\slash", "Nave NaveTopics"},
               table);
  // A line without a new name and the names that would leave the modules' folder.
  EXPECT_EQ(Shown(hooks.messages),
            (std::vector<std::string>{"Migrate:SetupModules Module Corrupted Back back\\slash",
                                      "Migrate:SetupModules Module Corrupted Bad ../escape",
                                      "Migrate:SetupModules Module Corrupted Broken",
                                      "Migrate:SetupModules Module Corrupted Sub sub/dir"}));
  std::vector<std::string> rows;
  for (const TModule& m : table) rows.push_back(m.Old + ">" + m.New);
  EXPECT_EQ(rows, (std::vector<std::string>{"alpha>Alpha2", "King>KJV", "Nave>NaveTopics", "zeta>Zeta2"}));
  gStartupLogList.clear();
}

TEST(MigrateTables, LookupRaisesTheFirstLetterAndFindsWithoutCase) {
  const TModules table = {{"alpha", "Alpha2"}, {"King", "KJV"}, {"Nave", "NaveTopics"}};
  struct Case {
    const char* name;
    const char* result;
  } cases[] = {
      {"King", "KJV"}, {"king", "KJV"}, {"KING", "KJV"}, {"Alpha", "Alpha2"}, {"nave", "NaveTopics"},
      {"kjv", "Kjv"},  // unlisted: only the first letter raised
      {"Web", "Web"},  {"", ""},        {"-1", "-1"},
  };
  for (const Case& c : cases) EXPECT_EQ(LookupModuleName(c.name, table), c.result) << c.name;
  // Without a table the name comes back raised.
  EXPECT_EQ(LookupModuleName("asv", {}), "Asv");
}

TEST(MigrateTables, MigrateLookupIsEmptyForNamesNotRenamed) {
  RecordingHooks hooks;
  ResetMigrate();
  SetupModules({"King KJV", "Same SAME"}, gModules);
  struct Case {
    const char* name;
    const char* result;
  } cases[] = {
      {"King", "KJV"}, {"king", "KJV"},
      {"kjv", ""},   // unlisted, differing from its raised form only in case
      {"Same", ""},  // renamed to itself without case
      {"Other", ""}, {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(MigrateLookup(c.name), c.result) << c.name;
  ResetMigrate();
  EXPECT_EQ(MigrateLookup("King"), "");
}

TEST(MigrateDeskTop, ModuleKeysFollowTheTable) {
  TModules table = {{"King", "KJV"}};
  struct Case {
    std::string line, out;
  } cases[] = {
      {"VersionId=King", "VersionId=KJV"},
      {"versionid=king", "versionid=king"},  // keys with exact case, as the desktop reader has them
      {"VersionId=king", "VersionId=KJV"},   // the value's first letter raised before the look-up
      {"VersionId =King", "VersionId =King"},
      {"DefaultDictionary=kjv", "DefaultDictionary=Kjv"},
      {"WindowTabModule=Other", "WindowTabModule=Other"},
      {"Title=King", "Title=King"},
      {"=King", "=King"},
      {"NotePtr=", "NotePtr="},
  };
  for (const Case& c : cases) {
    TStringList lines = {c.line};
    EXPECT_EQ(Migrate::MigrateDeskTop(lines, table), c.out != c.line) << c.line;
    EXPECT_EQ(lines[0], c.out);
  }
  // The key check is a seam the desktop unit fills.
  Migrate::MigrateSeams().IsModuleAbrKeyword = [](const std::string& key) { return key == "Title="; };
  TStringList lines = {"Title=King", "VersionId=King"};
  EXPECT_TRUE(Migrate::MigrateDeskTop(lines, table));
  EXPECT_EQ(lines, (TStringList{"Title=KJV", "VersionId=King"}));
  Migrate::ResetMigrateSeams();
}

TEST(MigrateDeskTop, ADesktopFileChangesOnlyItsModuleValues) {
  Sandbox sandbox;
  const std::string folder = sandbox.Dir("Desktops");
  TModules table = {{"King", "KJV"}, {"Nave", "NaveTopics"}};
  // A desktop as the writer lays it out: the fixed head, system keys, the keyboard stack,
  // the module keys, one child block with its topic stack; Windows text with CR LF.
  auto desktop = [](const std::string& version, const std::string& topics, const std::string& tab,
                    const std::string& alt) {
    return "RunNumber=12\r\nDeskTop=Study \xE9vening\r\nProgramVersion=2.00.04 June 21, 2006\r\n"
           "MdiSyncFlg=T\r\nDefaultDirectory=/home/u/King/\r\nWindowTabModule=" + tab +
           "\r\nSearchModules=King\\Nave\r\n\r\n[KeyBoard Stack]\r\nKey=King 1:1\r\n"
           "DefaultVersion=" + version + "\r\nDefaultAltVersion=" + alt + "\r\nDefaultDictionary=-1\r\n"
           "DefaultNotes=-1\r\nVersions=" + version + "\r\nTopics=" + topics + "\r\n"
           "BookMark=King Gen 1:1\r\n\r\n[MdiChild Form]\r\n\r\nFormId=ctVSN\r\nNoteType=ntVSN\r\n"
           "NotePtr=" + version + "\r\nVersionId=" + version + "\r\nAltVersionId=" + alt + "\r\n"
           "[Mdi Topic Stack]\r\nTopicLang=\r\nTopicPtr=" + topics + "\r\nTopicCaption=King\r\n"
           "[MdiChild End]\r\n";
  };
  sandbox.Write("Desktops/Study.Usr", desktop("King", "Nave", "King", "asv"));
  sandbox.Write("Desktops/Plain.Usr", desktop("Web", "Easton", "Web", "Asv"));
  sandbox.Write("Desktops/Study.Bak", desktop("King", "Nave", "King", "asv"));
  const std::string plainBefore = Sandbox::Read(folder + "Plain.Usr");
  EXPECT_TRUE(Migrate::MigrateDesktops(table, folder + "*.Usr"));
  // Module values follow the table (and "asv" gets its capital); a path, a module list, the
  // keyboard stack, a bookmark and a caption naming the module stay as they are.
  EXPECT_EQ(Sandbox::Read(folder + "Study.Usr"), desktop("KJV", "NaveTopics", "KJV", "Asv"));
  EXPECT_EQ(Sandbox::Read(folder + "Plain.Usr"), plainBefore);  // nothing to change: not saved
  EXPECT_EQ(Sandbox::Read(folder + "Study.Bak"), desktop("King", "Nave", "King", "asv"));
  Migrate::ResetMigrateSeams();
}

}  // namespace
