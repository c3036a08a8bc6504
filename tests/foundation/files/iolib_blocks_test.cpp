// labels: unit foundation
// File control blocks: the six open modes, line/record/word rules, the error texts, atomic
// replacement and the sharing locks.
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/files/iolib.h"
#include "foundation/vrntypes.h"
#include "platform/drives.h"
#include "platform/files.h"
#include "support/filesizelimit.h"
#include "support/recorders.h"
#include "support/sandbox.h"

namespace fs = std::filesystem;

namespace {

class IoLibBlocks : public ::testing::Test {
 protected:
  vrntest::Sandbox box;
  vrntest::RecordingHooks hooks;

  void SetUp() override {
    InitialIOLib();
    gPowerUser = false;
  }
  void TearDown() override {
    VBCloseAll();
    gPowerUser = false;
  }
  std::string Path(const std::string& relative) const { return box.root() + relative; }
  // The entries of the sandbox folder, hidden ones included (temp files would show here).
  std::vector<std::string> Entries(const std::string& folder) const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
};

std::vector<std::string> ReadLines(const std::string& path) {
  TFileRec* block = nullptr;
  std::vector<std::string> lines;
  if (!VBOpen(path, 0, block)) return {"<not opened>"};
  std::string line;
  while (GetLine(line, block)) lines.push_back(line);
  VBClose(block);
  return lines;
}

// ---- The six modes -------------------------------------------------------------------------

struct ModeCase {
  const char* title;
  int mode;
  const char* before;  // nullptr: no file
  std::uint8_t kind;
  std::function<void(TFileRec*)> work;
  const char* after;  // the file's bytes once closed
};

TEST_F(IoLibBlocks, EachModeOpensReadsAndWritesAsItsKind) {
  const std::vector<ModeCase> cases = {
      {"0 reads text", 0, "a\r\nb\n", kTextBlock,
       [](TFileRec* b) {
         std::string l;
         ASSERT_TRUE(GetLine(l, b));
         EXPECT_EQ(l, "a");
         ASSERT_TRUE(GetLine(l, b));
         EXPECT_EQ(l, "b");
         EXPECT_FALSE(GetLine(l, b));
       },
       "a\r\nb\n"},
      {"1 reads bytes", 1, "xyz", kBinaryBlock,
       [](TFileRec* b) {
         char buf[8];
         int n = 8;
         ASSERT_TRUE(GetRec(buf, n, b));
         EXPECT_EQ(std::string(buf, n), "xyz");
       },
       "xyz"},
      {"2 replaces text", 2, "old content", kTextBlock,
       [](TFileRec* b) {
         PutLine("x", b);
         PutLine("", b);
         PutLine("y", b);
       },
       "x\r\n\r\ny\r\n"},
      {"2 makes a new file", 2, nullptr, kTextBlock, [](TFileRec* b) { PutLine("new", b); }, "new\r\n"},
      {"3 replaces bytes", 3, "old content", kBinaryBlock,
       [](TFileRec* b) {
         EXPECT_TRUE(PutRec("abc", 3, b));
         EXPECT_TRUE(PutWord(0x4241, b));
       },
       "abcAB"},
      {"4 updates in place", 4, "abcdef", kBinaryBlock,
       [](TFileRec* b) {
         ASSERT_TRUE(IOSeek(2, b));
         EXPECT_TRUE(PutRec("XY", 2, b));
         ASSERT_TRUE(IOSeek(0, b));
         EXPECT_EQ(GetWord(b), 0x6261);
       },
       "abXYef"},
      {"5 appends", 5, "a\r\n", kTextBlock, [](TFileRec* b) { PutLine("b", b); }, "a\r\nb\r\n"},
      {"5 creates a missing file", 5, nullptr, kTextBlock, [](TFileRec* b) { PutLine("b", b); }, "b\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.title);
    const std::string name = Path("mode.dat");
    fs::remove(name);
    if (c.before) box.Write("mode.dat", c.before);
    TFileRec* block = nullptr;
    ASSERT_TRUE(VBOpen(name, c.mode, block));
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block->Kind, c.kind);
    EXPECT_EQ(block->Name, name);
    EXPECT_EQ(IsValidFileCB(block), 0);
    c.work(block);
    VBClose(block);
    EXPECT_EQ(block, nullptr);
    EXPECT_TRUE(gOpenFiles.empty());
    EXPECT_EQ(vrntest::Sandbox::Read(name), c.after);
    EXPECT_EQ(Entries(box.root()), (std::vector<std::string>{"home", "mode.dat", "run"}));  // no temp left
  }
  EXPECT_TRUE(hooks.messages.shown.empty());
}

TEST_F(IoLibBlocks, ReadingModesFailOnAMissingFileWithoutAMessage) {
  for (int mode : {0, 1, 4}) {
    SCOPED_TRACE(mode);
    TFileRec* block = nullptr;
    EXPECT_FALSE(VBOpen(Path("missing.txt"), mode, block));
    EXPECT_EQ(block, nullptr);
  }
  EXPECT_TRUE(gOpenFiles.empty());
  EXPECT_FALSE(fs::exists(Path("missing.txt")));
  EXPECT_TRUE(hooks.messages.shown.empty());
}

TEST_F(IoLibBlocks, AFileIsFoundWithoutRegardToCaseAndWrittenInTheCallersCase) {
  box.Write("Version.Dat", "v1");
  TFileRec* block = nullptr;
  ASSERT_TRUE(VBOpen(Path("VERSION.DAT"), 1, block));
  VBClose(block);

  ASSERT_TRUE(VBOpen(Path("VERSION.DAT"), 3, block));
  PutRec("v2", 2, block);
  VBClose(block);
  EXPECT_FALSE(fs::exists(Path("Version.Dat")));
  EXPECT_EQ(vrntest::Sandbox::Read(Path("VERSION.DAT")), "v2");

  box.Write("Start.Log", "a\r\n");
  ASSERT_TRUE(VBOpen(Path("start.log"), 5, block));
  PutLine("b", block);
  VBClose(block);
  EXPECT_FALSE(fs::exists(Path("Start.Log")));
  EXPECT_EQ(vrntest::Sandbox::Read(Path("start.log")), "a\r\nb\r\n");
}

TEST_F(IoLibBlocks, AReplacedFileStaysWholeUntilTheBlockIsClosed) {
  const std::string name = box.Write("Bible.Ctl", "old\r\n");
  TFileRec* block = nullptr;
  ASSERT_TRUE(VBOpen(name, 2, block));
  for (int i = 0; i < 2000; ++i) PutLine("line " + std::to_string(i), block);
  EXPECT_EQ(vrntest::Sandbox::Read(name), "old\r\n");
  VBClose(block);
  auto lines = ReadLines(name);
  ASSERT_EQ(lines.size(), 2000u);
  EXPECT_EQ(lines.back(), "line 1999");
}

TEST_F(IoLibBlocks, ThePrinterGetsTheLinesInTheFixedPrinterFont) {
  gOpt.PrinterFixedFontName = "Fixed Test";
  gOpt.PrinterFixedFontSize = 9;
  gOpt.PrinterFixedFontCharSet = 238;
  TFileRec* block = nullptr;
  ASSERT_TRUE(VBOpen("prn", 2, block));
  EXPECT_TRUE(IsWindowsPrinter("Prn"));
  PutLine("first", block);
  PutLine("second", block);
  VBClose(block);
  EXPECT_EQ(hooks.printer.fontName, "Fixed Test");
  EXPECT_EQ(hooks.printer.fontSize, 9);
  EXPECT_EQ(hooks.printer.charSet, 238);
  EXPECT_EQ(hooks.printer.lines, (std::vector<std::string>{"first", "second"}));
  EXPECT_TRUE(hooks.printer.ended);
  EXPECT_FALSE(fs::exists("prn"));
  EXPECT_FALSE(fs::exists("PRN"));
  gOpt = TOpt{};
}

// ---- Faults of the text, built soundly ----------------------------------------------------

TEST_F(IoLibBlocks, AFailedWriteInModes2And3KeepsTheOldFileAndSaysSo) {
  for (int mode : {2, 3}) {
    SCOPED_TRACE(mode);
    hooks.messages.shown.clear();
    const std::string name = box.Write("keep.dat", "the old file");
    TFileRec* block = nullptr;
    ASSERT_TRUE(VBOpen(name, mode, block));
    const std::string chunk(1000, 'x');
    bool failed = false;
    {
      vrntest::FileSizeLimit limit(64 * 1024);
      for (int i = 0; i < 200 && !failed; ++i) {
        if (mode == 3) {
          failed = !PutRec(chunk.data(), static_cast<int>(chunk.size()), block);
        } else {
          try {
            PutLine(chunk, block);
          } catch (const VrnError& e) {
            EXPECT_EQ(std::string(e.what()), "IoLib:PutLine - Disk Full: " + name);
            failed = true;
          }
        }
      }
    }
    EXPECT_TRUE(failed);
    EXPECT_NE(block->IOStatus, 0);
    VBClose(block);
    EXPECT_EQ(vrntest::Sandbox::Read(name), "the old file");
    EXPECT_EQ(Entries(box.root()), (std::vector<std::string>{"home", "keep.dat", "run"}));
    ASSERT_EQ(hooks.messages.shown.size(), 1u);
    EXPECT_EQ(hooks.messages.shown[0].caption, "Error");
    EXPECT_NE(hooks.messages.shown[0].text.find(name), std::string::npos);
  }
}

TEST_F(IoLibBlocks, WritingModesRefuseAReadOnlyFile) {
  const std::string name = box.Write("locked.txt", "keep me");
  fs::permissions(name, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  for (int mode : {2, 3, 4, 5}) {
    SCOPED_TRACE(mode);
    TFileRec* block = nullptr;
    EXPECT_FALSE(VBOpen(name, mode, block));
    EXPECT_EQ(block, nullptr);
  }
  EXPECT_EQ(vrntest::Sandbox::Read(name), "keep me");
  EXPECT_TRUE(gOpenFiles.empty());
}

struct MacCase {
  const char* title;
  const char* bytes;
  bool refusedForPowerUser;
};

TEST_F(IoLibBlocks, OnlyCrDelimitedTextIsRefusedAsMacintoshText) {
  const std::vector<MacCase> cases = {
      {"one line without any line end", "a single line", false},
      {"lines ended by CR alone", "first\rsecond\rthird\r", true},
      {"Windows lines", "first\r\nsecond\r\n", false},
      {"Unix lines", "first\nsecond\n", false},
      {"empty file", "", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.title);
    const std::string name = box.Write("text.txt", c.bytes);
    for (bool power : {false, true}) {
      gPowerUser = power;
      hooks.messages.shown.clear();
      TFileRec* block = nullptr;
      const bool refused = power && c.refusedForPowerUser;
      EXPECT_EQ(VBOpen(name, 0, block), !refused) << "power user " << power;
      VBClose(block);
      if (refused) {
        ASSERT_EQ(hooks.messages.shown.size(), 1u);
        EXPECT_EQ(hooks.messages.shown[0].text,
                  "Unable to read Macintosh CR delimited text file (No CRLF characters): " + name);
      } else {
        EXPECT_TRUE(hooks.messages.shown.empty());
      }
    }
  }
  // A first line longer than the 512 bytes looked at is no sign of Macintosh text either.
  gPowerUser = true;
  const std::string longLine = box.Write("long.txt", std::string(2000, 'w') + "\r\nend\r\n");
  EXPECT_FALSE(IsMacFormatTextFile(longLine));
  EXPECT_EQ(ReadLines(longLine).back(), "end");
}

// ---- Line, record and word rules -----------------------------------------------------------

struct LineCase {
  const char* title;
  std::string bytes;
  std::vector<std::string> lines;
};

TEST_F(IoLibBlocks, GetLineTrimsTrailingBlanksButKeepsOneAndAcceptsEveryLineEnd) {
  const std::string wide(4095, 'w');  // its CR ends one buffer, its LF begins the next
  const std::vector<LineCase> cases = {
      {"blanks only read as one blank", "   \r\n", {" "}},
      {"an empty line stays empty", "\r\n\r\n", {"", ""}},
      {"trailing blanks go, leading ones stay", "  ab  \r\n", {"  ab"}},
      {"a tab is not a blank", "ab\t\r\n", {"ab\t"}},
      {"LF lines", "a\nb\n", {"a", "b"}},
      {"CR lines", "a\rb\r", {"a", "b"}},
      {"mixed line ends", "a\r\nb\nc\rd", {"a", "b", "c", "d"}},
      {"a last line without a line end", "a\r\nlast", {"a", "last"}},
      {"CR LF across two buffers", wide + "\r\nnext\r\n", {wide, "next"}},
      {"a line longer than the buffer", std::string(10000, 'z') + "\r\n", {std::string(10000, 'z')}},
      {"empty file", "", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.title);
    EXPECT_EQ(ReadLines(box.Write("lines.txt", c.bytes)), c.lines);
  }
}

TEST_F(IoLibBlocks, GetRecAnswersShortReadsAndThenTheEnd) {
  const std::string name = box.Write("rec.bin", std::string(40, 'r'));
  TFileRec* block = nullptr;
  ASSERT_TRUE(VBOpen(name, 1, block));
  char buffer[100];
  int count = 100;
  EXPECT_TRUE(GetRec(buffer, count, block));
  EXPECT_EQ(count, 40);
  EXPECT_EQ(block->IOStatus, 0);
  count = 100;
  EXPECT_FALSE(GetRec(buffer, count, block));
  EXPECT_EQ(count, 0);
  VBClose(block);
}

TEST_F(IoLibBlocks, WordsAreLittleEndianAndAShortReadGivesZero) {
  const std::string name = box.Write("words.bin", std::string("\x34\x12\xff\x00\x07", 5));
  TFileRec* block = nullptr;
  ASSERT_TRUE(VBOpen(name, 1, block));
  EXPECT_EQ(GetWord(block), 0x1234);
  EXPECT_EQ(GetWord(block), 0x00ff);
  EXPECT_EQ(GetWord(block), 0);  // one byte left
  EXPECT_EQ(GetWord(block), 0);  // end of file
  VBClose(block);
}

TEST_F(IoLibBlocks, NilBlocksAnswerWithoutTouchingAnything) {
  TFileRec* none = nullptr;
  std::string line = "unchanged";
  char buffer[4];
  int count = 4;
  EXPECT_TRUE(PutLine("x", none));
  EXPECT_FALSE(GetLine(line, none));
  EXPECT_FALSE(GetRec(buffer, count, none));
  EXPECT_TRUE(PutRec(buffer, 4, none));
  EXPECT_EQ(GetWord(none), 0);
  EXPECT_TRUE(PutWord(1, none));
  EXPECT_FALSE(IOSeek(0, none));
  VBClose(none);
  EXPECT_EQ(none, nullptr);
  EXPECT_EQ(line, "unchanged");
}

// ---- Error texts ---------------------------------------------------------------------------

struct SignalCase {
  const char* title;
  std::function<void(TFileRec* text, TFileRec* binary, TFileRec* stranger)> call;
  std::string expected;  // "%t" / "%b" stand for the text and binary blocks' names
};

TEST_F(IoLibBlocks, MisusedBlocksRaiseTheirExactTexts) {
  const std::string textName = box.Write("t.txt", "a\r\n");
  const std::string binName = box.Write("b.bin", "bb");
  auto replace = [&](std::string s) {
    for (auto [key, value] : {std::pair<std::string, std::string>{"%t", textName}, {"%b", binName}})
      if (auto p = s.find(key); p != std::string::npos) s.replace(p, 2, value);
    return s;
  };
  std::string line;
  char buffer[4];
  int count = 4;
  const std::vector<SignalCase> cases = {
      {"opening an open block", [&](TFileRec* t, TFileRec*, TFileRec*) { VBOpen(textName, 0, t); },
       "IoLib:VBOpen - File Already Open %t"},
      {"line read from a binary block", [&](TFileRec*, TFileRec* b, TFileRec*) { GetLine(line, b); },
       "IoLib:TCheck1 - Mixed fileType GetLine <%b> "},
      {"line written to a binary block", [&](TFileRec*, TFileRec* b, TFileRec*) { PutLine("x", b); },
       "IoLib:TCheck1 - Mixed fileType PutLine <%b> "},
      {"record read from a text block", [&](TFileRec* t, TFileRec*, TFileRec*) { GetRec(buffer, count, t); },
       "IoLib:TCheck1 - Mixed fileType GetRec <%t> "},
      {"record written to a text block", [&](TFileRec* t, TFileRec*, TFileRec*) { PutRec(buffer, 1, t); },
       "IoLib:TCheck1 - Mixed fileType PutRec <%t> "},
      {"word read from a text block", [&](TFileRec* t, TFileRec*, TFileRec*) { GetWord(t); },
       "IoLib:TCheck1 - Mixed fileType GetWord <%t> "},
      {"word written to a text block", [&](TFileRec* t, TFileRec*, TFileRec*) { PutWord(1, t); },
       "IoLib:TCheck1 - Mixed fileType PutWord <%t> "},
      {"unregistered block read", [&](TFileRec*, TFileRec*, TFileRec* s) { GetLine(line, s); },
       "IoLib:TCheck3 - Invalid FP Pointer at GetLine"},
      {"unregistered block written", [&](TFileRec*, TFileRec*, TFileRec* s) { PutRec(buffer, 1, s); },
       "IoLib:TCheck3 - Invalid FP Pointer at PutRec"},
      {"unregistered block closed",
       [&](TFileRec*, TFileRec*, TFileRec* s) {
         TFileRec* copy = s;
         VBClose(copy);
       },
       "IoLib:TCheck3 - Invalid FP Pointer at VBClose"},
  };
  TFileRec* text = nullptr;
  TFileRec* binary = nullptr;
  ASSERT_TRUE(VBOpen(textName, 0, text));
  ASSERT_TRUE(VBOpen(binName, 1, binary));
  TFileRec stranger;  // never registered
  for (const auto& c : cases) {
    SCOPED_TRACE(c.title);
    try {
      c.call(text, binary, &stranger);
      ADD_FAILURE() << "no error raised";
    } catch (const VrnError& e) {
      EXPECT_EQ(std::string(e.what()), replace(c.expected));
    }
  }
  EXPECT_EQ(gOpenFiles.size(), 2u);
}

TEST_F(IoLibBlocks, ClosingABlockTwiceThroughAStaleCopyRaisesTCheck3) {
  TFileRec* block = nullptr;
  ASSERT_TRUE(VBOpen(box.Write("x.txt", ""), 0, block));
  TFileRec* stale = block;
  VBClose(block);
  try {
    VBClose(stale);
    ADD_FAILURE() << "no error raised";
  } catch (const VrnError& e) {
    EXPECT_EQ(std::string(e.what()), "IoLib:TCheck3 - Invalid FP Pointer at VBClose");
  }
}

// ---- Drives, sharing and the open-file table --------------------------------------------------

TEST_F(IoLibBlocks, AnUnusableDriveLetterAnswersFalseWithoutAMessage) {
  const std::string mounts = box.Write("mounts", "/dev/vda / ext4 rw 0 0\n");
  plat::SetMountsFile(mounts);
  TFileRec* block = nullptr;
  EXPECT_FALSE(VBOpen("q:\\data\\file.txt", 0, block));
  EXPECT_FALSE(VBOpen("q:/data/file.txt", 2, block));
  EXPECT_EQ(block, nullptr);
  EXPECT_TRUE(hooks.messages.shown.empty());
  plat::ResetMountsFile();
}

TEST_F(IoLibBlocks, WritersExcludeEachOtherButLetReadersIn) {
  const std::string name = box.Write("shared.dat", "0123");
  TFileRec* writer = nullptr;
  ASSERT_TRUE(VBOpen(name, 4, writer));
  for (int mode : {2, 3, 4, 5}) {
    SCOPED_TRACE(mode);
    TFileRec* other = nullptr;
    EXPECT_FALSE(VBOpen(name, mode, other));
  }
  TFileRec* reader = nullptr;
  ASSERT_TRUE(VBOpen(name, 1, reader));
  EXPECT_EQ(GetWord(reader), 0x3130);
  VBClose(reader);
  VBClose(writer);
  TFileRec* next = nullptr;
  EXPECT_TRUE(VBOpen(name, 5, next));
  VBClose(next);
  EXPECT_EQ(vrntest::Sandbox::Read(name), "0123");
}

TEST_F(IoLibBlocks, VBCloseAllClosesEveryBlockAndEndsTheFolderIteration) {
  box.Write("d/a.txt", "a");
  box.Write("d/b.txt", "b");
  std::vector<TFileRec*> blocks(3, nullptr);
  ASSERT_TRUE(VBOpen(Path("d/a.txt"), 0, blocks[0]));
  ASSERT_TRUE(VBOpen(Path("d/b.txt"), 1, blocks[1]));
  ASSERT_TRUE(VBOpen(Path("d/c.txt"), 2, blocks[2]));
  EXPECT_EQ(IsValidFileCB(blocks[1]), 1);
  EXPECT_EQ(IsValidFileCB(blocks[2]), 2);
  PutLine("c", blocks[2]);
  std::string name;
  ASSERT_TRUE(ReadDir(Path("d/*.txt"), 0, true, name));
  VBCloseAll();
  EXPECT_TRUE(gOpenFiles.empty());
  EXPECT_FALSE(gReadDirList.has_value());
  EXPECT_FALSE(ReadDir(Path("d/*.txt"), 0, false, name));
  EXPECT_EQ(vrntest::Sandbox::Read(Path("d/c.txt")), "c\r\n");
}

}  // namespace
