// labels: unit notesio hardening
// Notes exchange over the whole KJV: the export file's pieces (headers, the SOH rule, the Mac
// variant, dates, the remap list), the round trip of a verse-notes module and a lexicon in
// batch and single-file mode into empty sets of the same kind, the From Date, the check pass
// over small damaged files (tests/data/notesio, one fault each), the remap file, and the
// failures: a note write or flush that fails, a read error, a fault at each step of the
// atomic replace during an Append export.
#include "study/notes/in_notes.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "engine/notes/notemaps.h"
#include "engine/notes/notetext.h"
#include "foundation/messages/msgs.h"
#include "fuzz/notes_exchange_fuzz.h"
#include "foundation/vrntypes.h"
#include "platform/files.h"
#include "support/compiledkjvsandbox.h"
#include "support/msgfixture.h"
#include "support/sandbox.h"

namespace {

namespace fs = std::filesystem;
using namespace InNotes;

std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void Spit(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

std::string Fixture(const std::string& name) { return std::string(VRN_TEST_DATA_DIR) + "/notesio/" + name; }

// Every file below a folder, by its relative path, with its bytes.
std::map<std::string, std::string> Tree(const std::string& folder) {
  std::map<std::string, std::string> files;
  std::error_code ec;
  for (const auto& e : fs::recursive_directory_iterator(folder, ec))
    if (e.is_regular_file()) files[fs::relative(e.path(), folder).string()] = Slurp(e.path().string());
  return files;
}

// A module's files with its name taken out of their paths, without the control data (which
// names the module).
std::map<std::string, std::string> Comparable(const std::map<std::string, std::string>& files, const std::string& abr) {
  std::map<std::string, std::string> out;
  for (const auto& [path, bytes] : files) {
    if (bytes.rfind("ModuleAbr=", 0) == 0) continue;
    std::string p = path;
    for (std::size_t at; (at = p.find(abr)) != std::string::npos;) p.replace(at, abr.size(), "*");
    out[p] = bytes;
  }
  return out;
}

TEST(NotesExchangeText, HeadersBodyLinesAndDates) {
  const struct {
    const char* line;
    bool keyless;
    const char* key;
    const char* stamp;
    const char* second;
  } headers[] = {
      {"$$$ Ge 1:1 <2004/12/31 10:00>", false, "Ge 1:1", "<2004/12/31 10:00>", "Ge"},
      {"  $$$   Gen1:1  ", false, "Gen 1:1", "", "Gen1:1"},
      {"$$$ 1Jo 2:3", false, "1Jo 2:3", "", "1Jo"},
      {"$$$ 3056 < 2005/01/01 09:00>", false, "3056", "<2005/01/01 09:00>", "3056"},
      {"$$$", true, "", "", ""},
      {"$$$   ", true, "", "", ""},
      {"$$$$ Ge 1:1", false, "$ Ge 1:1", "", "Ge"},
      {"$$$ <2001/01/01 01:01>", false, "", "<2001/01/01 01:01>", "<2001/01/01"},
  };
  for (const auto& h : headers) {
    ASSERT_TRUE(IsExportHeader(TrimBlanks(h.line))) << h.line;
    const TExportHeader p = ParseExportHeader(h.line);
    EXPECT_EQ(p.keyless, h.keyless) << h.line;
    EXPECT_EQ(p.key, h.key) << h.line;
    EXPECT_EQ(p.stamp, h.stamp) << h.line;
    EXPECT_EQ(p.secondToken, h.second) << h.line;
  }
  for (const char* line : {"$$", "x $$$", "", "\x01$$$ Ge 1:1"}) EXPECT_FALSE(IsExportHeader(line)) << line;

  const struct {
    const char* key;
    const char* blanked;
  } blanks[] = {{"Gen1:1", "Gen 1:1"}, {"Ge 1:1", "Ge 1:1"}, {"1Jo2:3", "1Jo 2:3"}, {"3056", "3056"},
                {"Ps<1", "Ps<1"},      {"abc", "abc"},       {"", ""}};
  for (const auto& b : blanks) EXPECT_EQ(InsertKeyBlank(b.key), b.blanked) << b.key;

  // Body lines: SOH before what reads as a header and before a line that starts with SOH.
  const struct {
    std::string stored, written;
  } body[] = {{"$$$ looks like a header", "\x01$$$ looks like a header"},
              {"  $$$x", "\x01  $$$x"},
              {"\x01starts with SOH", "\x01\x01starts with SOH"},
              {"  leading blanks", "  leading blanks"},
              {"", ""},
              {"a $$$ inside", "a $$$ inside"}};
  for (const auto& b : body) {
    EXPECT_EQ(ExportBodyLine(b.stored), b.written) << b.stored;
    EXPECT_EQ(ImportBodyLine(b.written), b.stored) << b.stored;
  }
  // An older file's SOH line (one SOH) still reads without it.
  EXPECT_EQ(ImportBodyLine("\x01$$$ old"), "$$$ old");

  // Mac variant.
  EXPECT_TRUE(IsMacVariant("\fGe 1:1"));
  EXPECT_FALSE(IsMacVariant("$$$ Ge 1:1"));
  EXPECT_EQ(MacLine("\fGe 1:1", true), "$$$ Ge 1:1");
  EXPECT_EQ(MacLine("\f 3056", false), "$$$ 3056");
  EXPECT_EQ(MacLine("a # b | c", true), "a \\# b \\ c");
  EXPECT_EQ(MacLine("\f", true), "$$$ ");

  const struct {
    const char* date;
    bool valid;
  } dates[] = {{"2005/01/01", true},  {"1990/01/01", true},  {"1989/12/31", false}, {"2005/13/01", false},
               {"2005/12/32", false}, {"2005-01-01", false}, {"2005/1/01", false},  {"20a5/01/01", false},
               {"", false},           {"2005/01/011", false}, {"9999/12/31", true}, {"2005/00/00", true}};
  for (const auto& d : dates) EXPECT_EQ(IsValidDate(d.date), d.valid) << d.date;
}

TEST(NotesExchangeText, RemapLines) {
  TStringList lines = {"Ps 10.1, Ps 9.22", "", "  ", "Ge 1.1   Ge 1.5", "ex 2.1 Ex 3.1", "Ps 10.2,Ps 9.23"};
  NormaliseRemapLines(lines);
  EXPECT_EQ(lines, (TStringList{"ex 2:1 Ex 3:1", "Ge 1:1 Ge 1:5", "Ps 10:1 Ps 9:22", "Ps 10:2 Ps 9:23"}));
  TStringList again = lines;
  NormaliseRemapLines(again);
  EXPECT_EQ(again, lines);
  const struct {
    const char* key;
    const char* mapped;
  } keys[] = {{"Ps 10:1", "Ps 9:22"}, {"ps 10:1", "Ps 9:22"},  {"  Ps   10:1 ", "Ps 9:22"}, {"Ps 10:2", "Ps 9:23"},
              {"Ex 2:1", "Ex 3:1"},   {"Ge 1:1", "Ge 1:5"},    {"Ps 10", "Ps 10"},        {"Ps 10:11", "Ps 10:11"},
              {"Re 1:1", "Re 1:1"},   {"Ge 1:1:1", "Ge 1:1:1"}};
  for (const auto& k : keys) EXPECT_EQ(RemapVerses(k.key, lines), k.mapped) << k.key;
  EXPECT_EQ(RemapVerses("Ps 10:1", {}), "Ps 10:1");
}

// The fuzz target's rules over its seeds (the fixtures) and a few shaped inputs.
TEST(NotesExchangeText, TheFuzzSeedsHoldTheRules) {
  int seeds = 0;
  for (const auto& e : fs::directory_iterator(std::string(VRN_TEST_DATA_DIR) + "/notesio")) {
    const std::string bytes = "\x00" + Slurp(e.path().string());
    for (const char kind : {'\x00', '\x01'}) {
      std::string input = bytes;
      input[0] = kind;
      EXPECT_TRUE(notesexchangefuzz::NotesExchange(reinterpret_cast<const std::uint8_t*>(input.data()), input.size()))
          << e.path();
    }
    ++seeds;
  }
  EXPECT_GE(seeds, 10);
  for (const std::string input : {std::string("\x00\x01\x01$$$\n\x01"), std::string("\x01\f\n\f$$$ <>\n$$$ < >"),
                                  std::string("\x00a b\nA b\na  c\n, . ,\n")})
    EXPECT_TRUE(notesexchangefuzz::NotesExchange(reinterpret_cast<const std::uint8_t*>(input.data()), input.size()));
}

// The engine's notes, with a chosen write or flush failing and a chosen line unreadable.
class FaultyStore : public TNoteStore {
 public:
  int failWrite = -1;  // the n-th write (from 1) fails
  bool failFlush = false;
  // The n-th line of the n-th text file opened (from 1) gives a read error.
  int unreadableOpen = -1, unreadableLine = -1;
  int writes = 0, opens = 0;
  bool TextWrite(TNoteType t, TNotePtr p, TInt n, const TVerseStringList& lines, const std::string& stamp, bool append,
                 bool flush) override {
    if (++writes == failWrite) return false;
    return TNoteStore::TextWrite(t, p, n, lines, stamp, append, flush);
  }
  bool Flush() override { return !failFlush && TNoteStore::Flush(); }
  std::unique_ptr<TLineSource> OpenText(const std::string& path) override {
    auto inner = TNoteStore::OpenText(path);
    if (!inner || ++opens != unreadableOpen) return inner;
    return std::make_unique<Breaking>(std::move(inner), unreadableLine);
  }

 private:
  class Breaking : public TLineSource {
   public:
    Breaking(std::unique_ptr<TLineSource> inner, int at) : inner_(std::move(inner)), at_(at) {}
    bool Next(std::string& line, bool& error) override {
      if (++read_ == at_) {
        error = true;
        errno = EIO;
        return false;
      }
      return inner_->Next(line, error);
    }

   private:
    std::unique_ptr<TLineSource> inner_;
    int at_, read_ = 0;
  };
};

// The run's events: every status, and a stop after a chosen number of notes.
class Events : public TRunEvents {
 public:
  std::vector<std::string> statuses;
  int pumps = 0, stopAt = -1;
  void Status(const std::string& text) override { statuses.push_back(text); }
  bool Pump() override { return ++pumps == stopAt; }
};

class NotesExchange : public vrntest::CompiledKjvSandbox {
 protected:
  std::string folder;  // the transfer folder
  FaultyStore store;
  Events events;
  const TInt john316 = 26137;

  void SetUp() override {
    CompiledKjvSandbox::SetUp();
    ASSERT_EQ(LoadMessages(vrntest::StagedMessageFile()), 0) << "build program_files first";
    folder = sandbox.Dir("xfer");
    SetNoteStore(&store);
    ResetInNotes();
    gVerseList = {0};
    gUserVerseList = {0};
  }
  void TearDown() override {
    SetNoteStore(nullptr);
    plat::SetWriteFaultHook(nullptr);
    LibrarySandbox::TearDown();
  }

  // A verse-notes module on KJV, or a Greek lexicon, with the given notes and stamps.
  void AddNotes(const std::string& abr, std::uint8_t code, const std::map<TInt, std::pair<TStringList, std::string>>& notes) {
    AddTextModule({abr, code, abr + " title", "Author", {}, 0, 0, {}});
    for (const auto& [n, note] : notes)
      ASSERT_TRUE(NoteTextWrite(TypeOf(abr), Pointer(abr), n, TVerseStringList(note.first), note.second, false, true))
          << abr << " " << n;
  }
  TExchange Take(const std::string& abr, bool append = false) {
    TExchange x;
    EXPECT_TRUE(TakeModule(x, abr)) << abr;
    x.AppendMode = append;
    x.WorkDirectory = folder;
    return x;
  }
  std::pair<TStringList, std::string> Read(const std::string& abr, TInt n) {
    std::string stamp;
    TVerseStringList lines;
    EXPECT_TRUE(NoteTextRead(TypeOf(abr), Pointer(abr), n, stamp, lines));
    return {lines.Strings(), stamp};
  }
  std::vector<std::string> Shown() const {
    std::vector<std::string> texts;
    for (const vrntest::ShownMessage& m : hooks.messages.shown) texts.push_back(m.text);
    return texts;
  }
  // The message as shown with its insert (the showing itself not recorded).
  std::string Text(int id, const std::string& insert) {
    std::string shown;
    ErrMsgRtn(id, insert, shown);
    hooks.messages.shown.pop_back();
    return shown;
  }
  const std::map<TInt, std::pair<TStringList, std::string>> kVerseNotes = {
      {1, {{"In the beginning: a note."}, "<2004/12/31 23:59>"}},
      {2, {{"$$$ a body line that reads as a header", "\x01starts with byte 1", "  leading blanks", "",
            "after an empty line"},
           "<2005/01/01 00:00>"}},
      {26137, {{"For God so loved", "$$$", "  $$$ indented"}, "<2019/05/06 07:08>"}},
      {31102, {{"The last verse."}, "<1999/01/01 12:00>"}},
  };
  const std::map<TInt, std::pair<TStringList, std::string>> kGreekNotes = {
      {1, {{"alpha"}, "<2001/02/03 04:05>"}},
      {3056, {{"logos: word", "$$$ 3057", "", "  the end"}, "<2010/10/10 10:10>"}},
      {5000, {{"last"}, "<2020/12/31 23:59>"}},
  };
};

TEST_F(NotesExchange, BatchRoundTripGivesBackEveryNoteByteForByte) {
  for (const auto& [source, target, code, range, notes] :
       {std::tuple{"VNotes", "VNotes2", std::uint8_t{6}, "ge - re", &kVerseNotes},
        std::tuple{"Greek", "Greek2", std::uint8_t{2}, "1 - 5600", &kGreekNotes}}) {
    SCOPED_TRACE(source);
    AddNotes(source, code, *notes);
    AddNotes(target, code, {});
    TExchange out = Take(source);
    IN_BatchOUT(out, range, events);
    FinishRun(out);
    ASSERT_FALSE(out.KeepOpen);
    EXPECT_EQ(out.Count, static_cast<int>(notes->size()));
    // The file as the user gets it.
    std::string expected;
    for (const auto& [n, note] : *notes) {
      std::string key = std::to_string(n);
      if (code == 6) VrsToRef(5, kjv, n, key, 2);
      expected += "$$$ " + key + " " + note.second + "\r\n";
      for (const std::string& line : note.first) expected += ExportBodyLine(line) + "\r\n";
    }
    const std::string exp = Slurp(folder + source + ".Exp");
    ASSERT_EQ(exp, expected);
    if (code == 6) EXPECT_EQ(exp.substr(0, 11), "$$$ Ge 1:1 ");
    // gVerseList keeps the exported range.
    EXPECT_EQ(gVerseList.size(), static_cast<std::size_t>(out.LastNote - out.FirstNote + 2));

    Spit(folder + target + ".Exp", exp);
    TExchange in = Take(target);
    in.Sequence = false;
    IN_BatchIN(in, events);
    FinishRun(in);
    ASSERT_TRUE(Shown().empty()) << Shown().front();
    EXPECT_FALSE(in.KeepOpen);
    EXPECT_EQ(in.Count, static_cast<int>(notes->size()));
    for (const auto& [n, note] : *notes) EXPECT_EQ(Read(target, n), Read(source, n)) << n;
    for (const auto& [n, note] : *notes) EXPECT_EQ(Read(target, n), note) << n;
    // The note files of both sets are the same bytes (the control files name their module).
    std::map<std::string, std::string> a = Tree(userData + source), b = Tree(userData + target);
    EXPECT_EQ(Comparable(a, source), Comparable(b, target));
    EXPECT_GE(a.size(), 3u);
    // Clicked OK: the file stays.
    EXPECT_TRUE(fs::exists(folder + target + ".Exp"));
  }
}

TEST_F(NotesExchange, SingleFileRoundTripRemovesExactlyTheImportedFiles) {
  AddNotes("VNotes", 6, kVerseNotes);
  AddNotes("VNotes2", 6, {});
  TExchange out = Take("VNotes");
  IN_Module(out, false, "ge - re", events);
  FinishRun(out);
  ASSERT_FALSE(out.KeepOpen);
  EXPECT_EQ(out.Count, 4);
  std::map<std::string, std::string> files = Tree(folder);
  ASSERT_EQ(files.size(), 4u);
  for (const auto& [n, note] : kVerseNotes) {
    const std::string name = noteStore().FileName(4, Pointer("VNotes"), n);
    ASSERT_TRUE(files.count(name)) << name;
    std::string bytes;
    for (const std::string& line : note.first) bytes += line + "\r\n";
    EXPECT_EQ(files[name], bytes) << name;
  }
  // A stray file the range does not reach stays; one whose write fails stays too.
  Spit(folder + "Zz9.9", "stray\r\n");
  store.failWrite = 3;
  TExchange in = Take("VNotes2");
  IN_Module(in, true, "ge - re", events);
  EXPECT_TRUE(in.Failed);
  EXPECT_TRUE(in.KeepOpen);
  EXPECT_EQ(in.Count, 2);
  EXPECT_EQ(Shown(), (std::vector<std::string>{Text(121, noteStore().FileName(4, Pointer("VNotes2"), john316))}));
  EXPECT_EQ(Tree(folder).size(), 3u);
  // The rest afterwards.
  store.failWrite = -1;
  TExchange again = Take("VNotes2");
  IN_Module(again, true, "ge - re", events);
  FinishRun(again);
  EXPECT_FALSE(again.KeepOpen);
  EXPECT_EQ(again.Count, 2);
  EXPECT_EQ(Tree(folder), (std::map<std::string, std::string>{{"Zz9.9", "stray\r\n"}}));
  for (const auto& [n, note] : kVerseNotes) EXPECT_EQ(Read("VNotes2", n).first, note.first) << n;
  // Nothing there: 327 with the folder, and 326 for a range without notes.
  hooks.messages.shown.clear();
  TExchange none = Take("VNotes2");
  IN_Module(none, true, "ge - re", events);
  TExchange empty = Take("VNotes");
  IN_Module(empty, false, "ex 1:1 - ex 2:1", events);
  EXPECT_TRUE(none.KeepOpen && empty.KeepOpen);
  EXPECT_EQ(Shown(), (std::vector<std::string>{Text(327, folder), Text(326, "VNotes")}));
}

TEST_F(NotesExchange, FromDateAndRangeAndVerseList) {
  AddNotes("VNotes", 6, kVerseNotes);
  TExchange x = Take("VNotes");
  x.FromDateText = "2005/01/01";
  IN_BatchOUT(x, "ge - re", events);
  EXPECT_EQ(x.Count, 2);
  const std::string exp = Slurp(folder + "VNotes.Exp");
  EXPECT_EQ(exp.find("In the beginning"), std::string::npos);
  EXPECT_EQ(exp.find("The last verse"), std::string::npos);
  EXPECT_EQ(exp.substr(0, 30), "$$$ Ge 1:2 <2005/01/01 00:00>\r");

  // Bad date and bad range: 75 and 82, nothing written.
  for (const auto& [date, range, id, insert] :
       {std::tuple{"2005/1/1", "ge - re", 75, "2005/1/1"}, std::tuple{"2005/01/01", "zz 1:1", 82, "zz 1:1"}}) {
    hooks.messages.shown.clear();
    TExchange bad = Take("VNotes");
    bad.FromDateText = date;
    IN_BatchOUT(bad, range, events);
    EXPECT_TRUE(bad.KeepOpen);
    EXPECT_EQ(Shown(), (std::vector<std::string>{Text(id, insert)}));
    EXPECT_EQ(Slurp(folder + "VNotes.Exp"), exp);
  }

  // The user's verse list, sorted and without duplicates, in place of a range.
  gUserVerseList = {5, john316, 2, 1, john316, 2};
  TExchange list = Take("VNotes");
  list.VerseList = true;
  IN_BatchOUT(list, "", events);
  EXPECT_EQ(gVerseList, (TVerseListArray{3, 1, 2, john316}));
  EXPECT_EQ(list.Count, 3);
  EXPECT_EQ(Slurp(folder + "VNotes.Exp").find("$$$ Re 22:21"), std::string::npos);
}

TEST_F(NotesExchange, AppendExportKeepsTheOldBytesAndEveryFaultKeepsTheFile) {
  AddNotes("VNotes", 6, kVerseNotes);
  const std::string path = folder + "VNotes.Exp";
  const std::string old = "old bytes without a line end";
  Spit(path, old);
  TExchange x = Take("VNotes", true);
  IN_BatchOUT(x, "ge 1:1", events);
  EXPECT_EQ(Slurp(path), old + "\r\n$$$ Ge 1:1 <2004/12/31 23:59>\r\nIn the beginning: a note.\r\n");
  const std::string before = Slurp(path);
  for (const plat::WriteStep step : {plat::WriteStep::Write, plat::WriteStep::Sync, plat::WriteStep::Rename}) {
    hooks.messages.shown.clear();
    plat::SetWriteFaultHook([step](plat::WriteStep s, const std::string&) { return s == step ? EIO : 0; });
    TExchange f = Take("VNotes", true);
    IN_BatchOUT(f, "ge - re", events);
    plat::SetWriteFaultHook(nullptr);
    EXPECT_TRUE(f.Failed && f.KeepOpen) << static_cast<int>(step);
    EXPECT_EQ(Slurp(path), before) << static_cast<int>(step);
    EXPECT_EQ(Tree(folder).size(), 1u) << "no staging file left";
    EXPECT_EQ(hooks.messages.shown.size(), 1u);
  }
  // A stopped export leaves the file as it was.
  events.pumps = 0;
  events.stopAt = 2;
  TExchange s = Take("VNotes", true);
  IN_BatchOUT(s, "ge - re", events);
  EXPECT_TRUE(s.Stopped);
  EXPECT_EQ(Slurp(path), before);
  // A link planted in the folder that leads out of it is refused, never written through;
  // one that stays inside is replaced by the file.
  events.stopAt = -1;
  const std::string elsewhere = sandbox.Dir("elsewhere") + "target";
  Spit(elsewhere, "not yours");
  fs::remove(path);
  fs::create_symlink(elsewhere, path);
  hooks.messages.shown.clear();
  TExchange l = Take("VNotes", false);
  IN_BatchOUT(l, "ge 1:1", events);
  EXPECT_TRUE(l.Failed);
  EXPECT_EQ(hooks.messages.shown.size(), 1u);
  EXPECT_EQ(Slurp(elsewhere), "not yours");
  fs::remove(path);
  Spit(folder + "inside", "inside");
  fs::create_symlink(folder + "inside", path);
  TExchange in = Take("VNotes", false);
  IN_BatchOUT(in, "ge 1:1", events);
  EXPECT_FALSE(in.Failed);
  EXPECT_FALSE(fs::is_symlink(path));
  EXPECT_EQ(Slurp(folder + "inside"), "inside");
  EXPECT_EQ(Slurp(path), "$$$ Ge 1:1 <2004/12/31 23:59>\r\nIn the beginning: a note.\r\n");
}

TEST_F(NotesExchange, TheCheckPassReportsEachFaultWithFileAndLine) {
  AddNotes("VNotes2", 6, {{5, {{"kept"}, "<2010/01/01 00:00>"}}});
  AddNotes("Greek2", 2, {{7, {{"kept too"}, "<2010/01/01 00:00>"}}});
  const struct {
    const char* file;
    const char* module;
    bool sequence;
    std::vector<std::pair<int, std::string>> errors;  // message, the insert after "<path>, line "
  } cases[] = {
      {"bad-key.Exp", "VNotes2", true, {{84, "3: $$$ Gen1:1"}}},
      {"range.Exp", "VNotes2", false, {{85, "1: $$$ Ge 1:1-2"}}},
      {"keyless-first.Exp", "Greek2", false, {{113, "1: $$$"}}},
      {"sequence.Exp", "VNotes2", true, {{117, "5: $$$ Ge 1:4"}}},
      {"first-not-header.Exp", "VNotes2", false, {{84, "2: $$$ Ge 1:1"}, {84, "4: $$$ Ge 1:2"}}},
      {"open-sequence.Exp", "VNotes2", true, {{114, ""}}},
      // A file cut in its last header, or right after it; a NUL byte in a note's text.
      {"cut-stamp.Exp", "VNotes2", false, {{84, "3: $$$ Ge 1:2 <2020/01/0"}}},
      {"cut-after-header.Exp", "VNotes2", false, {{84, "3: $$$ Ge 1:2 <2020/01/02 03:05>"}}},
      {"nul.Exp", "VNotes2", false, {{327, "2 (a NUL byte)"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    hooks.messages.shown.clear();
    fs::remove(userData + kErrorFile);
    const std::string exp = folder + std::string(c.module) + ".Exp";
    fs::copy_file(Fixture(c.file), exp, fs::copy_options::overwrite_existing);
    const std::map<std::string, std::string> notes = Tree(userData);
    TExchange x = Take(c.module);
    x.Sequence = c.sequence;
    x.OkByKey = true;
    IN_BatchIN(x, events);
    FinishRun(x);
    EXPECT_TRUE(x.KeepOpen);
    std::vector<std::string> expected;
    std::string err;
    for (const auto& [id, where] : c.errors) {
      expected.push_back(Text(id, where.empty() ? exp : exp + ", line " + where));
      err += expected.back() + "\r\n";
    }
    EXPECT_EQ(Shown(), expected);
    EXPECT_EQ(Slurp(userData + kErrorFile), err);
    // Nothing stored changed, the file stays.
    std::map<std::string, std::string> after = Tree(userData);
    after.erase(kErrorFile);
    EXPECT_EQ(after, notes);
    EXPECT_TRUE(fs::exists(exp));
  }

  // The check stops at the 11th error.
  hooks.messages.shown.clear();
  fs::copy_file(Fixture("twelve-errors.Exp"), folder + "VNotes2.Exp", fs::copy_options::overwrite_existing);
  TExchange x = Take("VNotes2");
  IN_BatchIN(x, events);
  EXPECT_EQ(Shown().size(), kMaxCheckErrors);
  EXPECT_EQ(Shown().back(), Text(84, folder + "VNotes2.Exp, line 23: $$$ Zz 11:1"));
  std::string err;
  for (const std::string& s : Shown()) err += s + "\r\n";
  EXPECT_EQ(Slurp(userData + kErrorFile), err);
}

TEST_F(NotesExchange, AppendingOverExistingNotesAsksFirst) {
  AddNotes("VNotes2", 6, {{1, {{"one"}, "<2010/01/01 00:00>"}}, {2, {{"two"}, "<2010/01/01 00:00>"}}});
  Spit(folder + "VNotes2.Exp", "$$$ Ge 1:1\r\nmore one\r\n$$$ Ge 1:2\r\nmore two\r\n$$$ Ge 1:3\r\nthree\r\n");
  const std::map<std::string, std::string> notes = Tree(userData);
  hooks.messages.answers = {plat::kAnswerNo};
  TExchange no = Take("VNotes2", true);
  IN_BatchIN(no, events);
  FinishRun(no);
  EXPECT_TRUE(no.KeepOpen);
  ASSERT_EQ(hooks.messages.shown.size(), 1u);
  EXPECT_NE(hooks.messages.shown[0].text.find("2/3"), std::string::npos) << hooks.messages.shown[0].text;
  EXPECT_EQ(Tree(userData), notes);

  hooks.messages.answers = {plat::kAnswerYes};
  TExchange yes = Take("VNotes2", true);
  yes.OkByKey = true;
  IN_BatchIN(yes, events);
  FinishRun(yes);
  EXPECT_FALSE(yes.KeepOpen);
  EXPECT_TRUE(yes.Trashed);
  EXPECT_FALSE(fs::exists(folder + "VNotes2.Exp"));
  EXPECT_EQ(Read("VNotes2", 1).first, (TStringList{"one", "more one"}));
  EXPECT_EQ(Read("VNotes2", 3).first, (TStringList{"three"}));
}

TEST_F(NotesExchange, MacFilesLexiconSequencesAndTheRemapFile) {
  AddNotes("VNotes2", 6, {});
  AddNotes("Greek2", 2, {});
  fs::copy_file(Fixture("mac.Exp"), folder + "VNotes2.Exp");
  TExchange mac = Take("VNotes2");
  IN_BatchIN(mac, events);
  FinishRun(mac);
  ASSERT_TRUE(Shown().empty()) << Shown().front();
  EXPECT_EQ(Read("VNotes2", 1).first, (TStringList{"a \\# b \\ c"}));
  EXPECT_EQ(Read("VNotes2", 2).first, (TStringList{"next"}));

  fs::copy_file(Fixture("lexicon-keyless.Exp"), folder + "Greek2.Exp");
  TExchange lex = Take("Greek2");
  IN_BatchIN(lex, events);
  FinishRun(lex);
  ASSERT_TRUE(Shown().empty()) << Shown().front();
  EXPECT_EQ(Read("Greek2", 10).first, (TStringList{"ten", "more of ten"}));
  EXPECT_EQ(Read("Greek2", 11).first, (TStringList{"eleven"}));

  // The remap file: "." and "," read as ":" and a blank, the file written back sorted.
  fs::copy_file(Fixture("remap.Exp"), folder + "VNotes2.Exp", fs::copy_options::overwrite_existing);
  fs::copy_file(Fixture("remap.RMP"), folder + "VNotes2.RMP");
  TExchange re = Take("VNotes2");
  re.Sequence = true;
  IN_BatchIN(re, events);
  FinishRun(re);
  ASSERT_TRUE(Shown().empty()) << Shown().front();
  EXPECT_EQ(Slurp(folder + "VNotes2.RMP"), "Ge 1:1 Ge 1:5\r\nPs 9:22 Ps 10:1\r\n");
  const TInt ps101 = RefToVrs(5, kjv, "Ps 10:1"), ge15 = 5;
  EXPECT_EQ(Read("VNotes2", ps101), (std::pair<TStringList, std::string>{{"moved"}, "<2019/05/06 07:08>"}));
  EXPECT_EQ(Read("VNotes2", ge15).first, (TStringList{"also moved"}));
  EXPECT_EQ(Read("VNotes2", 2).first, (TStringList{"stays"}));
  EXPECT_EQ(Read("VNotes2", 1).first, (TStringList{"a \\# b \\ c"}));
  // A Bible-text notes module marks a remapped note with the key as written.
  AddNotes("BText", 20, {});
  fs::copy_file(Fixture("remap.Exp"), folder + "BText.Exp");
  fs::copy_file(Fixture("remap.RMP"), folder + "BText.RMP");
  TExchange bt = Take("BText");
  ASSERT_TRUE(bt.TextBibleModule);
  IN_BatchIN(bt, events);
  FinishRun(bt);
  EXPECT_EQ(Read("BText", ps101).first, (TStringList{"(9:22)", "moved"}));
  EXPECT_EQ(Read("BText", 2).first, (TStringList{"stays"}));
}

// The import is one change of the module: a failed write, a commit that cannot put a file in
// place or a read error leaves every note as it was and the file where it is.
TEST_F(NotesExchange, AFailedWriteCommitOrReadImportsNothingAndKeepsTheFile) {
  AddNotes("VNotes", 6, kVerseNotes);
  TExchange out = Take("VNotes");
  IN_BatchOUT(out, "ge - re", events);
  const std::string exp = Slurp(folder + "VNotes.Exp");
  // The file's lines: Ge 1:1 at 1-2, Ge 1:2 at 3-8, Joh 3:16 at 9-12, Re 22:21 at 13-14.
  const struct {
    const char* name;
    int failWrite;
    bool failPlacing;  // the commit's first rename of a note file fails
    int unreadableOpen, unreadableLine;
    TInt failedNote;  // the note 121 names (-1: a read error; -2: the file the commit failed at)
  } cases[] = {
      {"the second write", 2, false, -1, -1, 2},
      {"the commit putting the first note file in place", -1, true, -1, -1, -2},
      {"a read error in the check pass", -1, false, 1, 3, -1},
      {"a read error in the import pass", -1, false, 2, 9, -1},
  };
  int module = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string target = "Into" + std::to_string(++module);
    AddNotes(target, 6, {});
    Spit(folder + target + ".Exp", exp);
    const std::map<std::string, std::string> stored = Tree(userData);
    hooks.messages.shown.clear();
    store.writes = store.opens = 0;
    store.failWrite = c.failWrite;
    store.unreadableOpen = c.unreadableOpen;
    store.unreadableLine = c.unreadableLine;
    std::string placing;
    if (c.failPlacing)
      plat::SetWriteFaultHook([&](plat::WriteStep step, const std::string& path) {
        // A missing map made at the module's first use is no part of the commit.
        if (step != plat::WriteStep::Rename || !placing.empty() || path.ends_with(".Map")) return 0;
        placing = path;
        return EIO;
      });
    TExchange in = Take(target);
    in.OkByKey = true;
    IN_BatchIN(in, events);
    FinishRun(in);
    plat::SetWriteFaultHook(nullptr);
    store = FaultyStore{};
    NoteTextReset();
    EXPECT_TRUE(in.KeepOpen);
    EXPECT_FALSE(in.Trashed);
    EXPECT_EQ(in.Count, 0);
    EXPECT_EQ(Slurp(folder + target + ".Exp"), exp);
    ASSERT_EQ(hooks.messages.shown.size(), 1u) << ::testing::PrintToString(Shown());
    if (c.failedNote >= 0) {
      EXPECT_TRUE(in.Failed);
      EXPECT_EQ(Shown().front(), Text(121, noteStore().FileName(4, Pointer(target), c.failedNote)));
    } else if (c.failedNote == -2) {
      EXPECT_TRUE(in.Failed);
      ASSERT_FALSE(placing.empty());
      EXPECT_EQ(Shown().front(), Text(121, placing));
    } else {
      EXPECT_NE(Shown().front().find(folder + target + ".Exp, line " + std::to_string(c.unreadableLine)),
                std::string::npos)
          << Shown().front();
    }
    for (const auto& [n, note] : kVerseNotes) EXPECT_EQ(Read(target, n).first, TStringList{}) << n;
    // Nothing of the run stayed behind: every file as it was, no staging folder. A missing map
    // is made, without a note in it, at the module's first use.
    std::map<std::string, std::string> left = Tree(userData);
    const std::string map = target + "/" + target + ".Map";
    if (!stored.count(map) && left.count(map) && left[map].find_first_not_of('\0') >= static_cast<std::size_t>(kVerseNoteMapBytes))
      left.erase(map);
    EXPECT_EQ(left, stored);
    for (const auto& e : fs::recursive_directory_iterator(userData))
      EXPECT_NE(e.path().filename().string().rfind(".vrnstage", 0), 0u) << e.path();
  }
}

TEST_F(NotesExchange, AStoppedImportWritesNothingAndKeepsTheFile) {
  AddNotes("VNotes", 6, kVerseNotes);
  AddNotes("VNotes2", 6, {});
  TExchange out = Take("VNotes");
  IN_BatchOUT(out, "ge - re", events);
  fs::copy_file(folder + "VNotes.Exp", folder + "VNotes2.Exp");
  // The check pass pumps once a header (4), the import pass once a header too.
  events.pumps = 0;
  events.stopAt = 4 + 2;
  TExchange in = Take("VNotes2");
  in.OkByKey = true;
  IN_BatchIN(in, events);
  FinishRun(in);
  EXPECT_TRUE(in.Stopped);
  EXPECT_TRUE(fs::exists(folder + "VNotes2.Exp"));
  EXPECT_EQ(in.Count, 0);
  for (const auto& [n, note] : kVerseNotes) EXPECT_TRUE(Read("VNotes2", n).first.empty()) << n;
}

}  // namespace
