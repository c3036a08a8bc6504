// The modules of the whole-program tests, made once per build tree by our own tools under
// <build>/tests/wholeprogram/modules/, one folder each as it goes into the program folder:
//   KJV     the King James Version (tsv2vrn, vrn-tools BuildModule)
//   KJVS    the same with Strong's numbers
//   MHC     verse notes on the KJV, Genesis 1:1 and John 3:16 with cross references
//   TSK     the cross-reference module (module code "Xrefs"): John 3:16, Romans 5:8 and
//           1 John 4:9 refer to one another; no other verse has any (some have prose)
//   Greek   a Greek lexicon keyed by Strong's numbers
//   Easton  a dictionary with its "$Index" word list
//   Guide   a library index: a table of contents of two levels linking into Easton
//           (the four from note sources of KJV prose, compiled by vrn-tools CompileNotes)
//   Image00 the first note folder of the picture module "Image" the start-up makes: two
//           pictures of our own bitmap writer, one of them crushed by vrntool
// Tests running side by side wait for one another on a lock file; a failed build is
// reported by every test that needs it.
#pragma once

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "support/kjvmodules.h"
#include "support/programrun.h"
#include "support/toolrun.h"

namespace vrntest {

inline constexpr const char* kSweepModuleNames[] = {"KJV", "KJVS", "MHC", "TSK", "Greek", "Easton", "Guide", "Image00"};

// The verse numbers the tests and the module sources share.
inline constexpr TInt kGenesis1_1 = 1, kJohn3_16 = 26137, kJohn3_17 = 26138, kRomans5_8 = 28056,
                      kFirstJohn4_9 = 30613;

// Note sources: "number" header lines of five digits, body lines with one leading blank.
inline std::string NoteSourceText(const std::map<TInt, std::vector<std::string>>& notes) {
  std::string text;
  for (const auto& [number, lines] : notes) {
    std::string n = std::to_string(number);
    text += std::string(n.size() < 5 ? 5 - n.size() : 0, '0') + n + "\r\n";
    for (const std::string& l : lines) text += " " + l + "\r\n";
  }
  return text;
}

inline void WriteBytes(const std::string& path, const std::string& bytes) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

inline std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// A 24-bit bitmap of w x h pixels: bands of colour, so a blank picture shows as a fault.
inline std::string BitmapBytes(int w, int h) {
  const int row = (w * 3 + 3) / 4 * 4;
  const std::uint32_t size = 54 + static_cast<std::uint32_t>(row * h);
  std::string b(size, '\0');
  auto put32 = [&](std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + static_cast<std::size_t>(i)] = static_cast<char>((v >> (8 * i)) & 0xFF);
  };
  b[0] = 'B';
  b[1] = 'M';
  put32(2, size);
  put32(10, 54);
  put32(14, 40);
  put32(18, static_cast<std::uint32_t>(w));
  put32(22, static_cast<std::uint32_t>(h));
  b[26] = 1;
  b[28] = 24;
  put32(34, static_cast<std::uint32_t>(row * h));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const std::size_t at = 54 + static_cast<std::size_t>(y * row + x * 3);
      const int band = (x * 4 / w + y * 3 / h) % 3;
      b[at] = static_cast<char>(band == 0 ? 200 : 40);
      b[at + 1] = static_cast<char>(band == 1 ? 180 : 60);
      b[at + 2] = static_cast<char>(band == 2 ? 220 : 30);
    }
  return b;
}

class SweepModules {
 public:
  // <build>/tests/wholeprogram/.
  static std::string Root() { return ProgramBuildFolder() + "tests/wholeprogram/"; }
  static std::string Folder() { return Root() + "modules/"; }

  // Makes the modules unless a complete set is there; "" when they are there, else what failed.
  static std::string Ensure() {
    namespace fs = std::filesystem;
    fs::create_directories(Root());
    const int lock = ::open((Root() + "modules.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (lock < 0 || ::flock(lock, LOCK_EX) != 0) return "cannot lock " + Root() + "modules.lock";
    std::string failure;
    if (ReadBytes(Folder() + ".complete") != SetName()) failure = Build();
    ::flock(lock, LOCK_UN);
    ::close(lock);
    return failure;
  }

 private:
  // The marker names the set it completes, so a build tree made before a module joined the set
  // makes it again.
  static std::string SetName() {
    std::string names;
    for (const char* m : kSweepModuleNames) names += std::string(m) + "\n";
    return names;
  }

  static std::string Build() {
    namespace fs = std::filesystem;
    const std::string work = Root() + "build/";
    fs::remove_all(work);
    fs::remove_all(Folder());
    fs::create_directories(work);
    const KjvPlaces places = KjvPlacesOfThisBuild();
    const KjvModule kjv = BuildKjv(places, work, "kjv.tsv", "KJV", false);
    if (!kjv.failure.empty()) return kjv.failure;
    const KjvModule kjvs = BuildKjv(places, work, "kjv-strongs.tsv", "KJVS", true);
    if (!kjvs.failure.empty()) return kjvs.failure;
    fs::create_directories(Folder());
    fs::copy(kjv.folder, Folder() + "KJV", fs::copy_options::recursive);
    fs::copy(kjvs.folder, Folder() + "KJVS", fs::copy_options::recursive);

    // Prose for the notes: the KJV's own verses in turn.
    std::size_t next = 0;
    auto prose = [&](int n) {
      std::vector<std::string> out;
      for (int i = 0; i < n; ++i) out.push_back(kjv.verses[(next++ * 7) % kjv.verses.size()]);
      return out;
    };
    // Verse notes: note 1 is Matthew 1:1 (the New Testament first), as the builder numbers them.
    const auto source = [](TInt verse) { return verse >= 23146 ? verse - 23145 : verse + (31102 - 23146 + 1); };
    std::map<TInt, std::vector<std::string>> mhc = {{0, {"Commentary notes of the whole-program tests."}}};
    for (TInt v = 2; v <= 31102; v += 97) mhc[source(v)] = prose(2);
    mhc[source(kGenesis1_1)] = {"In the beginning: God made all things. See \\\\#Ge 1:2\\\\ for the deep."};
    mhc[source(kJohn3_16)] = {"God so loved the world: see \\\\#Ro 5:8\\\\ and \\\\#1Jo 4:9\\\\."};
    std::map<TInt, std::vector<std::string>> tsk = {{0, {"Cross references of the whole-program tests."}}};
    tsk[source(kJohn3_16)] = {"#Ro 5:8; 1Jo 4:9"};
    tsk[source(kRomans5_8)] = {"#Joh 3:16; 1Jo 4:9"};
    tsk[source(kFirstJohn4_9)] = {"#Joh 3:16; Ro 5:8"};
    std::map<TInt, std::vector<std::string>> greek;
    for (TInt n = 1; n < 5600; n += 17) greek[n] = prose(3);
    greek[25] = {"agapao: to love, in a social or moral sense."};
    greek[2316] = {"theos: a deity; God."};
    greek[3056] = {"logos: something said; a word, speech."};
    std::map<TInt, std::vector<std::string>> easton = {{0, {"$Index"}}};
    for (int i = 1; i < 200; ++i) easton[0].push_back(FiveDigits(1 + i % 39) + " Entry" + std::to_string(i));
    easton[0].insert(easton[0].begin() + 1, {"00001 Abraham", "00002 grace", "00003 love"});
    for (TInt n = 4; n < 40; ++n) easton[n] = prose(6);
    easton[1] = {"Abraham: the father of many nations."};
    easton[2] = {"grace: favour that is not earned."};
    easton[3] = {"love: see John 3:16."};
    // The library's contents: note 0 with its "$Library" header, titles two blanks a level.
    // The dictionary's other entries under a third title, and chapters of prose of its own
    // (notes 1 on), make it as large as the builder compiles.
    std::map<TInt, std::vector<std::string>> guide = {
        {0,
         {"$Library", "Study Guide", "  People", "    Abraham \\\\==> Easton 1\\\\", "  Words",
          "    grace \\\\==> Easton 2\\\\", "    love \\\\==> Easton 3\\\\", "  More entries"}}};
    for (TInt n = 4; n < 40; ++n)
      guide[0].push_back("    Entry " + std::to_string(n) + " of the dictionary, a word of the Bible explained \\\\==> Easton " +
                         std::to_string(n) + "\\\\");
    for (TInt n = 1; n < 40; ++n) guide[n] = prose(6);
    // Prose for the builder's size (lines without a "#" name no cross references), taken last
    // so that the other modules' texts stay what they were.
    for (TInt v = 2; v <= 31102; v += 97)
      if (!tsk.count(source(v))) tsk[source(v)] = prose(2);
    const struct {
      const char *abr, *code;
      char letter;
      int count;
      bool verseKeyed;
      const std::map<TInt, std::vector<std::string>>& notes;
    } sources[] = {{"MHC", "Notes", 'v', 31102, true, mhc},
                   {"TSK", "Xrefs", 'v', 31102, true, tsk},
                   {"Greek", "Greek", 'g', 5624, false, greek},
                   {"Easton", "Dictionary", 't', 40, false, easton},
                   {"Guide", "LibraryIndex", 't', 40, false, guide}};
    const std::string user = work + "notes-user/";
    fs::copy(kjv.user, user, fs::copy_options::recursive);
    for (const auto& m : sources) {
      const std::string r = work + m.abr + "/";
      WriteBytes(r + "src/" + m.abr + "00/" + m.letter + "00000", NoteSourceText(m.notes));
      std::string def = "ModuleTitle \"" + std::string(m.abr) + " Module\"\r\nModuleShortTitle " + m.abr +
                        "\r\nModuleCode " + m.code + "\r\nLanguageCode English\r\n";
      if (m.verseKeyed) def += "AssociatedBibleVersion KJV\r\n";
      def += "NumberOfBooks 1 NumberOfChapters 1 NumberOfVerses " + std::to_string(m.count) + "\r\n";
      WriteBytes(r + "ctl/" + m.abr + ".def", def);
      for (const char* d : {"dst", "work"}) fs::create_directories(r + d);
      if (RunWithOutput({places.tools + "/vrn-tools", "CompileNotes", "--source", r + "src/", "--destination",
                         r + "dst/", "--working", r + "work/", "--control", r + "ctl/", "--user-data", user,
                         "--power-user", m.abr},
                        r + "build.txt", true) != 0)
        return std::string("vrn-tools CompileNotes ") + m.abr + ": " + KjvReadFile(r + "build.txt");
      fs::copy(r + "dst", Folder() + m.abr, fs::copy_options::recursive);
    }

    // The picture module: the basic module "Image" ("&hd\Image") keeps its pictures as
    // i<number> files in its first note folder, the program folder's "Image00".
    const std::string pictures = Folder() + "Image00/";
    WriteBytes(pictures + "i00001.bmp", BitmapBytes(160, 120));
    WriteBytes(work + "i00002.bmp", BitmapBytes(96, 64));
    if (RunWithOutput({places.tools + "/vrntool", "crush", work + "i00002.bmp", pictures + "i00002.vrn"},
                      work + "crush.txt", true) != 0)
      return "vrntool crush: " + KjvReadFile(work + "crush.txt");
    WriteBytes(Folder() + ".complete", SetName());
    return "";
  }

  static std::string FiveDigits(int n) {
    const std::string s = std::to_string(n);
    return std::string(s.size() < 5 ? 5 - s.size() : 0, '0') + s;
  }
};

}  // namespace vrntest
