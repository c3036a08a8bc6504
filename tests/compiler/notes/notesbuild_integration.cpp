// labels: integration compiler notesbuild
// Note-keyed modules of five kinds (verse notes, a Bible text, a book, a dictionary with an
// index note of 200 lines and a Greek lexicon) written as note sources and compiled by
// Compile Notes, once in this process through the System Tools' Run and once by vrn-tools,
// against the whole KJV built once for the program. Each module is catalogued and selected;
// every note reads back as its source; word searches give the notes a scan of the sources
// finds (a book's note 0 included); verse notes land on their verses from Genesis 1:1 to
// Revelation 22:21; the verse-notes map is the notes written; the sources are left as they
// were and a check run leaves a compiled module byte for byte.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "compiler/driver/batch.h"
#include "compiler/driver/enginebinding.h"
#include "compiler/bible/passes.h"
#include "compiler/driver/systemtools.h"
#include "compiler/driver/toolhooks.h"
#include "engine/catalogue/biblectl.h"
#include "engine/catalogue/vocabulary.h"
#include "engine/notes/notes.h"
#include "engine/notes/notetext.h"
#include "engine/search/search.h"
#include "engine/text/callayer.h"
#include "engine/text/engstrings.h"
#include "foundation/dlltypes.h"
#include "foundation/messages/startuplog.h"
#include "foundation/vrntypes.h"
#include "support/kjvmodules.h"
#include "support/references_support.h"
#include "support/sandbox.h"
#include "support/toolrun.h"

extern bool gPowerUser;

namespace {

namespace fs = std::filesystem;
using vrntest::FileTreeImage;
using vrntest::Sandbox;

constexpr TInt kVerses = 31102, kFirstNT = 23146;
constexpr TInt kGenesis1_1 = 1, kMalachi4_6 = 23145, kMatthew1_1 = 23146, kRevelation22_21 = 31102;

// A verse as a source note: the New Testament first.
TInt SourceOfVerse(TInt verse) { return verse >= kFirstNT ? verse - kFirstNT + 1 : verse + (kVerses - kFirstNT + 1); }

// One module as its note sources: source note number -> body lines (without the leading blank).
struct NoteSource {
  std::string abr, codeName;
  std::uint8_t code = 5;
  TInt verses = 0;  // NumberOfVerses of its definition
  std::map<TInt, std::vector<std::string>> notes;
  bool verseKeyed() const { return code == 6 || code == 20; }
  TNoteType compiledType() const { return ModuleCodeToNoteType(ConvertTextModuleCodeToModuleCode(code)); }
  // The note a reader asks for: verse notes by verse, the rest by source number.
  TInt ReadNumber(TInt source) const {
    if (!verseKeyed() || source == 0) return source;
    return source <= kVerses - kFirstNT + 1 ? source + kFirstNT - 1 : source - (kVerses - kFirstNT + 1);
  }
};

char FileLetter(TNoteType type) { return "ghtiv"[type]; }

// The source tree: src/<abr>00/<letter>00000 with every note, headers rising, CR LF lines;
// ctl/<abr>.def the definition.
void WriteSource(const std::string& root, const NoteSource& m) {
  const TNoteType type = ModuleCodeToNoteType(m.code);
  std::string text;
  for (const auto& [note, lines] : m.notes) {
    text += FmtDec(note) + "\r\n";
    for (const std::string& l : lines) text += " " + l + "\r\n";
  }
  fs::create_directories(root + "src/" + m.abr + "00");
  fs::create_directories(root + "ctl");
  fs::create_directories(root + "work");
  fs::create_directories(root + "dst");
  auto write = [](const std::string& path, const std::string& bytes) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr) << path;
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
  };
  write(root + "src/" + m.abr + "00/" + FileLetter(type) + "00000", text);
  std::string def = "ModuleTitle \"" + m.abr + " Module\"\r\nModuleShortTitle " + m.abr + "\r\nModuleCode " +
                    m.codeName + "\r\nLanguageCode English\r\n";
  if (m.verseKeyed()) def += "AssociatedBibleVersion KJV\r\n";
  def += "NumberOfBooks 1 NumberOfChapters 1 NumberOfVerses " + std::to_string(m.verses) + "\r\n";
  write(root + "ctl/" + m.abr + ".def", def);
}

// The sources of the five modules, their prose taken in turn from the KJV's verses.
std::vector<NoteSource> Sources(const std::vector<std::string>& prose) {
  std::size_t next = 0;
  auto lines = [&](int n) {
    std::vector<std::string> out;
    for (int i = 0; i < n; ++i) {
      std::string line = prose[(next++ * 7) % prose.size()];
      std::replace(line.begin(), line.end(), '\x92', '\'');  // apostrophes as a note writer types them
      out.push_back(line);
    }
    return out;
  };
  std::vector<NoteSource> all;
  for (const auto& [abr, codeName, code] :
       {std::tuple<const char*, const char*, std::uint8_t>{"VN", "Notes", 6}, {"BT", "BibleText", 20}}) {
    NoteSource m{abr, codeName, code, kVerses, {}};
    std::set<TInt> verses = {kGenesis1_1, kMalachi4_6, kMatthew1_1, kRevelation22_21};
    for (TInt v = 50; v < kVerses; v += 211) verses.insert(v);
    for (TInt v : verses) m.notes[SourceOfVerse(v)] = lines(code == 20 ? 1 : 2);
    all.push_back(std::move(m));
  }
  {
    NoteSource m{"BK", "Book", 5, 40, {}};
    for (TInt n = 0; n < 40; ++n)
      if (n != 3 && n != 7) m.notes[n] = lines(6);
    all.push_back(std::move(m));
  }
  {
    NoteSource m{"DC", "Dictionary", 8, 40, {}};
    std::vector<std::string> index = {"$Index"};
    for (int i = 1; i < 200; ++i) index.push_back(FmtDec(1 + i % 39) + " Entry" + std::to_string(i));
    m.notes[0] = index;
    for (TInt n = 1; n < 40; ++n) m.notes[n] = lines(6);
    all.push_back(std::move(m));
  }
  {
    NoteSource m{"GK", "Greek", 2, 60, {}};
    for (TInt n = 1; n < 60; n += 2) m.notes[n] = lines(8);
    all.push_back(std::move(m));
  }
  return all;
}

bool WordChar(unsigned char c) { return std::isalnum(c) != 0; }
std::string LowerWord(std::string w) {
  for (char& c : w) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return w;
}
std::set<std::string> WordsOf(const std::vector<std::string>& lines) {
  std::set<std::string> words;
  for (const std::string& l : lines)
    for (std::size_t i = 0; i < l.size();) {
      if (!WordChar(static_cast<unsigned char>(l[i]))) {
        ++i;
        continue;
      }
      std::size_t j = i;
      while (j < l.size() && WordChar(static_cast<unsigned char>(l[j]))) ++j;
      words.insert(LowerWord(l.substr(i, j - i)));
      i = j;
    }
  return words;
}

struct Built {
  std::string root;                                 // per module: root + abr + "/" with src, ctl, dst
  std::map<std::string, std::string> log;           // what the build printed
  std::map<std::string, int> code;                  // exit code (vrn-tools) or 0/1 (Run)
  std::map<std::string, std::map<std::string, std::string>> srcBefore, ctlBefore;
};

class NotesBuild : public reftest::RefTest {
 protected:
  static void SetUpTestSuite() {
    box_ = std::make_unique<Sandbox>();
    places_ = vrntest::KjvPlacesOfThisBuild();
    kjv_ = std::make_unique<vrntest::KjvModule>(vrntest::BuildKjv(places_, box_->root(), "kjv.tsv", "KJV", false));
    if (!kjv_->failure.empty()) return;
    sources_ = Sources(kjv_->verses);
    byTool_.root = box_->root() + "tool/";
    byRun_.root = box_->root() + "run/";
    for (Built* b : {&byTool_, &byRun_}) {
      fs::create_directories(b->root + "user");
      fs::copy(kjv_->user, b->root + "user", fs::copy_options::recursive | fs::copy_options::overwrite_existing);
      for (const NoteSource& m : sources_) {
        WriteSource(b->root + m.abr + "/", m);
        b->srcBefore[m.abr] = FileTreeImage(b->root + m.abr + "/src");
        b->ctlBefore[m.abr] = FileTreeImage(b->root + m.abr + "/ctl");
      }
    }
    for (const NoteSource& m : sources_) {
      const std::string r = byTool_.root + m.abr + "/";
      const std::string out = r + "build.txt";
      byTool_.code[m.abr] = vrntest::RunWithOutput(
          {places_.tools + "/vrn-tools", "CompileNotes", "--source", r + "src/", "--destination", r + "dst/", "--working",
           r + "work/", "--control", r + "ctl/", "--user-data", byTool_.root + "user/", "--power-user", m.abr},
          out, true);
      byTool_.log[m.abr] = Sandbox::Read(out);
    }
    RunInProcess();
  }
  static void TearDownTestSuite() {
    kjv_.reset();
    box_.reset();
  }

  // The System Tools as the dialog drives them: Prepare, Show, Run and Exit for tool 4, the
  // catalogue of the run's user data folder open around them and saved after.
  static void RunInProcess() {
    InitialVRNTypes();
    InitialDLLTypes();
    ResetBuildPasses();
    gPowerUser = true;
    const std::string user = byRun_.root + "user/";
    compiler::OpenCatalogue(user);
    struct Log : compiler::LogBox {
      std::string* into;
      std::size_t shown = 0;
      void Show(const std::vector<std::string>& lines) override {
        for (const std::string& l : lines) *into += l + "\n";
      }
    };
    for (const NoteSource& m : sources_) {
      const std::string r = byRun_.root + m.abr + "/";
      auto log = std::make_unique<Log>();
      log->into = &byRun_.log[m.abr];
      compiler::toolHooks().logBox = std::move(log);
      compiler::toolHooks().rememberedPaths->Set({r + "src/", r + "dst/", r + "work/", m.abr, r + "ctl/"});
      TSystemTools tools;
      Prepare(tools, 4, 0, false);
      Show(tools);
      tools.WorkingPath = r + "work/";
      bool ok = false;
      try {
        ok = ::Run();
      } catch (const std::exception& e) {
        byRun_.log[m.abr] += std::string("exception: ") + e.what() + "\n";
      }
      byRun_.log[m.abr] += tools.LastError + "\n";
      if (gSystemTools == &tools) Exit();
      byRun_.code[m.abr] = ok ? 0 : 1;
    }
    std::string failure;
    if (!compiler::SaveCatalogue(user, failure)) byRun_.log["catalogue"] = failure;
    compiler::CloseCatalogue();
    compiler::toolHooks().logBox.reset();
    gPowerUser = false;
  }

  void SetUp() override {
    RefTest::SetUp();
    ASSERT_TRUE(kjv_->failure.empty()) << kjv_->failure;
    InitialDLLNotes();
    gTextArea.VerseData.assign(kVerseSlots, 0);  // as the program's start sizes it
    gTextArea.VerseMarkers.assign(kVerseSlots, 0);
    kjvPtr_ = Pointer(Add("KJV", 0, kjv_->folder, 1));
    gMainVersion = kjvPtr_;
  }
  void TearDown() override {
    ResetNotes();
    NoteTextReset();
    ResetSearch();
    gSearchArea.clear();
    RefTest::TearDown();
  }

  // The module as the built catalogue has it, added to the test's catalogue and selected; its
  // note pointer.
  TNotePtr Use(const Built& b, const NoteSource& m) {
    TBibleCtl catalogue;
    catalogue.FileLoad(b.root + "user/");
    EXPECT_TRUE(catalogue.FindActiveModule(m.abr)) << m.abr;
    EXPECT_EQ(catalogue.GetModuleCode(), ConvertTextModuleCodeToModuleCode(m.code)) << m.abr;
    EXPECT_EQ(catalogue.GetModuleDBCode(), 1) << m.abr;
    const std::string path = catalogue.GetModulePath();
    EXPECT_EQ(fs::path(path), fs::path(b.root + m.abr + "/dst"));
    catalogue.EndAccess();
    const TInt h = Add(m.abr, ConvertTextModuleCodeToModuleCode(m.code), b.root + m.abr + "/dst/", 1);
    ctl().SetModuleHandle(h);
    ctl().SetModuleSelected(true);
    if (m.verseKeyed()) ctl().SetModuleAssociatedBibleVersion("KJV");
    ctl().EndAccess();
    return Pointer(h);
  }

  static std::vector<std::string> Lines(const TVerseStringList& list) {
    std::vector<std::string> out;
    for (int i = 0; i < list.Count(); ++i) out.push_back(list[i]);
    return out;
  }

  void EachBuild(const std::function<void(const Built&, const NoteSource&)>& check) {
    for (const Built* b : {&byRun_, &byTool_})
      for (const NoteSource& m : sources_) {
        SCOPED_TRACE((b == &byRun_ ? "Run " : "vrn-tools ") + m.abr);
        ASSERT_EQ(b->code.at(m.abr), 0) << b->log.at(m.abr);
        check(*b, m);
      }
  }

  static inline std::unique_ptr<Sandbox> box_;
  static inline vrntest::KjvPlaces places_;
  static inline std::unique_ptr<vrntest::KjvModule> kjv_;
  static inline std::vector<NoteSource> sources_;
  static inline Built byTool_, byRun_;
  TNotePtr kjvPtr_ = -1;
};

TEST_F(NotesBuild, EveryNoteReadsBackAsItsSource) {
  EachBuild([&](const Built& b, const NoteSource& m) {
    const TNotePtr p = Use(b, m);
    const TNoteType type = m.compiledType();
    if (m.code == 20) return;  // a Bible text is read by verse (below)
    int failures = 0;
    for (const auto& [source, lines] : m.notes) {
      TVerseStringList list;
      const TInt n = m.ReadNumber(source);
      ASSERT_TRUE(NoteRead(type, p, n, list)) << "note " << n << ::testing::PrintToString(gStartupLogList);
      std::vector<std::string> want;
      for (const std::string& l : lines) want.push_back(" " + l);
      const std::vector<std::string> got = Lines(list);
      if (got != want && failures++ < 3) {
        std::size_t k = 0;
        while (k < got.size() && k < want.size() && got[k] == want[k]) ++k;
        ADD_FAILURE() << "note " << n << " line " << k << ": "
                      << ::testing::PrintToString(k < got.size() ? got[k] : std::string("(none)")) << " want "
                      << ::testing::PrintToString(k < want.size() ? want[k] : std::string("(none)"));
      }
    }
    if (m.code == 8) EXPECT_TRUE(fs::exists(b.root + m.abr + "/dst/x00000"));  // the index note's own file
  });
}

TEST_F(NotesBuild, VerseNotesLandOnTheirVerses) {
  EachBuild([&](const Built& b, const NoteSource& m) {
    if (!m.verseKeyed()) return;
    const TNotePtr p = Use(b, m);
    for (TInt verse : {kGenesis1_1, kMalachi4_6, kMatthew1_1, kRevelation22_21}) {
      SCOPED_TRACE(verse);
      const std::vector<std::string>& lines = m.notes.at(SourceOfVerse(verse));
      if (m.code == 6) {
        TVerseStringList list;
        ASSERT_TRUE(NoteRead(4, p, NoteMap(4, p, verse), list));
        EXPECT_EQ(Lines(list).at(0), " " + lines.at(0));
      } else {
        std::string text;
        ASSERT_EQ(VerseTxt(5, p, verse, 0, text, 4, false, TAltVersion{}, true), 0) << VerseTxtFailure();
        EXPECT_NE(text.find(lines.at(0).substr(0, 20)), std::string::npos) << text;
      }
    }
  });
}

TEST_F(NotesBuild, WordSearchesGiveTheNotesTheSourcesHold) {
  EachBuild([&](const Built& b, const NoteSource& m) {
    const TNotePtr p = Use(b, m);
    const TNoteType type = m.compiledType();
    std::map<std::string, std::vector<int>> hits;
    for (const auto& [source, lines] : m.notes) {
      // An index note of 200 lines or more is read from its own file; the text keeps a stand-in.
      const bool moved = lines.size() >= 200 && lines[0] == "$Index";
      for (const std::string& w : WordsOf(moved ? std::vector<std::string>{"Index Optimised"} : lines))
        hits[w].push_back(static_cast<int>(m.ReadNumber(source)));
    }
    // Words of the first and last note and a few common ones.
    std::vector<std::string> sample;
    for (const auto& entry : {m.notes.begin()->second, m.notes.rbegin()->second})
      for (const std::string& w : WordsOf(entry.size() >= 200 ? std::vector<std::string>{"Index Optimised"} : entry))
        if (w.size() > 3 && !std::isdigit(static_cast<unsigned char>(w[0])) && sample.size() < 12) sample.push_back(w);
    for (const std::string& w : {"lord", "water", "light", "beginning"})
      if (hits.count(w)) sample.push_back(w);
    for (const std::string& w : sample) {
      SCOPED_TRACE(w);
      std::vector<int> want = hits[w];
      std::sort(want.begin(), want.end());
      want.erase(std::unique(want.begin(), want.end()), want.end());
      ASSERT_TRUE(SetMdsPtr(type, p, 0, 1));
      gSearch.RangeStart = 0;
      gSearch.RangeEnd = 0;
      TVerseListArray list;
      ASSERT_EQ(DoSearch(w, list, 0), 0) << gSearch.ErrorText;
      const std::vector<int> found(list.begin() + 1, list.begin() + 1 + list[0]);
      EXPECT_EQ(found, want);
    }
  });
}

TEST_F(NotesBuild, TheVerseNotesMapIsTheNotesWritten) {
  EachBuild([&](const Built& b, const NoteSource& m) {
    if (m.code != 6) return;
    std::string map(3888, '\0');
    for (const auto& entry : m.notes) {
      const TInt bit = m.ReadNumber(entry.first) - 1;
      map[static_cast<std::size_t>(bit / 8)] = static_cast<char>(map[static_cast<std::size_t>(bit / 8)] | (0x80 >> (bit % 8)));
    }
    EXPECT_EQ(Sandbox::Read(b.root + m.abr + "/dst/Index.Dat"), map);
  });
}

TEST_F(NotesBuild, TheSourcesStayAsTheyWereAndTheWorkFolderIsEmptied) {
  EachBuild([&](const Built& b, const NoteSource& m) {
    EXPECT_EQ(FileTreeImage(b.root + m.abr + "/src"), b.srcBefore.at(m.abr));
    EXPECT_EQ(FileTreeImage(b.root + m.abr + "/ctl"), b.ctlBefore.at(m.abr));
    EXPECT_TRUE(fs::is_empty(b.root + m.abr + "/work"));
  });
}

// A check run (CheckNotes) of a compiled module's sources writes into its work folder only.
TEST_F(NotesBuild, ACheckRunLeavesTheCompiledModuleByteForByte) {
  for (const NoteSource& m : sources_) {
    SCOPED_TRACE(m.abr);
    const std::string r = byTool_.root + m.abr + "/";
    ASSERT_EQ(byTool_.code.at(m.abr), 0) << byTool_.log.at(m.abr);
    const auto before = FileTreeImage(r + "dst");
    const int code = vrntest::RunWithOutput(
        {places_.tools + "/vrn-tools", "CheckNotes", "--source", r + "src/", "--destination", r + "dst/", "--working",
         r + "work/", "--control", r + "ctl/", "--user-data", byTool_.root + "user/", "--power-user", m.abr},
        r + "check.txt", true);
    EXPECT_EQ(code, 0) << Sandbox::Read(r + "check.txt");
    EXPECT_EQ(FileTreeImage(r + "dst"), before);
    EXPECT_TRUE(fs::is_empty(r + "work"));
    EXPECT_EQ(FileTreeImage(r + "src"), byTool_.srcBefore.at(m.abr));
  }
}

}  // namespace
