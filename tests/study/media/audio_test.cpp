// labels: unit audio
// The audio Bible's rules without a sound card: the time texts and the control-file writer
// (text in, log lines and file or none out), the layout, the play window of a verse, the
// chapter file names of both layouts, the search for the audio folder over a fake mount
// table, the pronunciation index, ReadVerse's refusals, the hard-disk copy and its removal,
// and the media kinds of attachments. The players are fakes that record what they were asked.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>

#include "compiler/driver/systemtools.h"
#include "compiler/maintenance/audiocontrol.h"
#include "engine/codecs/audiocontrol.h"
#include "engine/links/media.h"
#include "engine/versions/versification.h"
#include "foundation/config/configur.h"
#include "foundation/messages/startuplog.h"
#include "foundation/vrntypes.h"
#include "platform/drives.h"
#include "platform/files.h"
#include "study/media/audio.h"
#include "study/links/shellhooks.h"
#include "support/fakeplayer.h"
#include "support/references_support.h"
#include "support/studyrecorder.h"
#include "support/wavwriter.h"

namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

std::string ReadAll(const std::string& path) { return vrntest::Sandbox::Read(path); }

using vrntest::WdsImage;

class Audio : public reftest::RefTest {
 protected:
  TSystemTools tools;
  vrntest::FakeMedia media;
  std::string program;

  void SetUp() override {
    RefTest::SetUp();
    ASSERT_EQ(AddVersion("KJV"), 0);
    program = sandbox.Dir("program");
    gProgramPath = program;
    gUserDataPath = sandbox.Dir("user");  // User.Ini, where the copy clears ScanForAudioCD
    gSystemTools = &tools;
    ResetAudio();
    StudyShell::SetShell(nullptr);
  }
  void TearDown() override {
    ResetAudio();
    ResetSystemTools();
    StudyShell::SetShell(nullptr);
    plat::ResetDriveRoots();
    plat::SetWriteFaultHook(nullptr);
    gProgramPath.clear();
    gUserDataPath.clear();
    RefTest::TearDown();
  }

  TInt Verse(const std::string& reference) { return RefToVrs(5, 0, reference); }

  // Runs tool 18 on the timing text into target; the log's lines.
  std::vector<std::string> Write(const std::string& timing, const std::string& target) {
    tools.SystemLog.clear();
    tools.SourcePath = sandbox.Write("timing.txt", timing);
    tools.DestinationPath = target;
    CreateAudioControlFile();
    return tools.SystemLog;
  }
  bool Logged(const std::string& text) const {
    return std::find(gStartupLogList.begin(), gStartupLogList.end(), text) != gStartupLogList.end();
  }
  // A CD at <sandbox>/drives/media/cd holding the new layout (Audio/Av.Ctl, Audio/Av/Ge1.wav
  // "wave"); the folder of the mounts.
  std::string MountAudioCd() {
    const std::string media = sandbox.root() + "drives/media/";
    plat::SetDriveRoots({sandbox.root() + "drives/media"});
    plat::SetMountsFile(sandbox.Write("mounts", "/dev/sr0 " + media + "cd iso9660 ro 0 0\n"));
    sandbox.Write("drives/media/cd/Audio/Av.Ctl", "ctl");
    sandbox.Write("drives/media/cd/Audio/Av/Ge1.wav", "wave");
    return media;
  }
};

TEST(AudioTimes, TextsBecomeMilliseconds) {
  const struct {
    const char* text;
    int ms;
  } cases[] = {{"1:05.25", 65250}, {"0:07", 7000},      {"7", 7 * 60000},   {"1:0a", -1},
               {"0:00.5", 500},    {"2:03.1239", 123123}, {"", 0},          {"-1:00", -1},
               {"0:1 ", -1},       {"99999999999", -1}};
  for (const auto& c : cases) EXPECT_EQ(ConvertTimeToMilliSeconds(c.text), c.ms) << c.text;
}

TEST(AudioLayout, ValueVMinusOneIsVerseVAndTheReaderRefusesDamage) {
  std::vector<std::int16_t> values(kAudioControlValues, 0);
  values[0] = 1500;     // Genesis 1:1's lead-in, the key
  values[1] = 4000;     // the length of Genesis 1:1
  values[31101] = 777;  // Revelation 22:21
  const std::string bytes = EncodeAudioControl(values);
  ASSERT_EQ(bytes.size(), 62206u);
  EXPECT_EQ(static_cast<std::uint8_t>(bytes[0]), 1500 & 0xFF) << "value 0 stays plain";
  EXPECT_EQ(static_cast<std::uint8_t>(bytes[1]), 1500 >> 8);
  EXPECT_NE(bytes.substr(2, 2), std::string("\xA0\x0F", 2)) << "the rest is enciphered";
  std::vector<std::int16_t> back;
  ASSERT_TRUE(DecodeAudioControl(bytes, back));
  EXPECT_EQ(back, values);
  EXPECT_EQ(AudioControlIndex(1), 0);
  EXPECT_EQ(AudioControlIndex(31102), 31101);
  // Too short, too long, and a verse's time below 0.
  EXPECT_FALSE(DecodeAudioControl(bytes.substr(0, 62202), back));
  EXPECT_TRUE(back.empty());
  EXPECT_TRUE(DecodeAudioControl(bytes.substr(0, 62204), back)) << "the spare value may be missing";
  EXPECT_FALSE(DecodeAudioControl(bytes + "\0\0"s, back));
  std::vector<std::int16_t> negative = values;
  negative[200] = -5;
  EXPECT_FALSE(DecodeAudioControl(EncodeAudioControl(negative), back));
  negative = values;
  negative[31102] = -5;  // the spare value is never read
  EXPECT_TRUE(DecodeAudioControl(EncodeAudioControl(negative), back));
}

TEST_F(Audio, TheWriterLogsEveryFaultAndWritesOnlyACleanRun) {
  const TInt g11 = Verse("Ge 1:1"), g12 = Verse("Ge 1:2"), g22 = Verse("Ge 2:2"), g23 = Verse("Ge 2:3");
  ASSERT_EQ(g11, 1);
  const struct {
    std::string timing;
    std::vector<std::string> log;
    std::vector<std::pair<TInt, std::int16_t>> values;  // verse -> value; empty log only
  } cases[] = {
      {"Ge 1:1 0:01.000\r\nGe 1:2 0:32.000\r\n\r\nGe 2:2 0:04.000\r\nGe 2:3 0:09.5\r\n",
       {},
       {{g11, 1000}, {g12, 31000}, {g22, 4000}, {g23, 5500}}},
      {"Ge 1:1 0:01.000\nGe 1:2 0:34.000\n", {"Verse Time > 32 seconds at reference: Ge 1:2"}, {}},
      {"Ge 1:2 0:01\nGe 1:1 0:02\n", {"Sequence Error in times at: Ge 1:1"}, {}},
      {"Ge 1:1 0:0x\n", {"Invalid Timing Offset: 0:0x"}, {}},
      {"Xx 1:1 0:01\n", {"Invalid Verse Reference: Xx 1:1"}, {}},
      {"Ge 1:1 0:05\nGe 1:2 0:03\n", {"Timing sequence error at reference: Ge 1:2"}, {}},
  };
  const std::string target = program + "Av.Ctl";
  for (const auto& c : cases) {
    fs::remove(target);
    EXPECT_EQ(Write(c.timing, target), c.log) << c.timing;
    if (!c.log.empty()) {
      EXPECT_FALSE(fs::exists(target)) << c.timing;
      continue;
    }
    std::vector<std::int16_t> expected(kAudioControlValues, 0);
    for (const auto& [v, ms] : c.values) expected[static_cast<std::size_t>(AudioControlIndex(v))] = ms;
    EXPECT_EQ(ReadAll(target), EncodeAudioControl(expected)) << c.timing;
  }
  // A failed run keeps the old file byte for byte and leaves no temporary beside it.
  ASSERT_TRUE(Write("Ge 1:1 0:01\n", target).empty());
  const std::string before = ReadAll(target);
  EXPECT_FALSE(Write("Ge 1:1 0:01\nGe 1:2 5:00\n", target).empty());
  EXPECT_EQ(ReadAll(target), before);
  EXPECT_EQ(std::distance(fs::directory_iterator(program), fs::directory_iterator()), 1);
  EXPECT_EQ(Write("", program + "missing/Av.Ctl"),
            std::vector<std::string>{"Unabled to open file fpout" + program + "missing/Av.Ctl"});
  tools.SourcePath = program + "none.txt";
  tools.SystemLog.clear();
  EXPECT_FALSE(CreateAudioControlFile());
  EXPECT_EQ(tools.SystemLog, std::vector<std::string>{"Unabled to open file: " + program + "none.txt"});
}

// A default Bible whose Revelation 22 has a 22nd verse: verse 31103, past the control file.
class AudioLongerBible : public reftest::RefTest {
 protected:
  TSystemTools tools;
  void SetUp() override {
    RefTest::SetUp();
    reftest::FixtureModule m = reftest::StandardBible("KJVX");
    const TBuiltInVersification* standard = BuiltInVersification(0);
    ASSERT_NE(standard, nullptr);
    m.header.VersionExt.BookIndex = standard->BookIndex;
    m.header.VersionExt.BookIndex.back() += 1;
    m.header.VersionExt.VersesPerChapter.assign(standard->Table->VersesPerChapter,
                                                standard->Table->VersesPerChapter + standard->Table->ChapterCount);
    m.header.VersionExt.VersesPerChapter.back() += 1;
    m.header.VersionStd.NumberOfVerses = kBibleVerseCount + 1;
    m.verses.push_back({257});
    ASSERT_EQ(AddVersion("KJVX", m), 0);
    gSystemTools = &tools;
  }
  void TearDown() override {
    ResetSystemTools();
    RefTest::TearDown();
  }
};

TEST_F(AudioLongerBible, AVerseAboveTheStandardCountIsRefused) {
  ASSERT_EQ(RefToVrs(5, 0, "Re 22:22"), kAudioControlVerses + 1);
  const std::string target = sandbox.root() + "Av.Ctl";
  tools.SourcePath = sandbox.Write("timing.txt", "Re 22:21 0:01.000\r\nRe 22:22 0:02.000\r\n");
  tools.DestinationPath = target;
  EXPECT_FALSE(CreateAudioControlFile());
  EXPECT_EQ(tools.SystemLog, std::vector<std::string>{"Invalid Verse Reference: Re 22:22"});
  EXPECT_FALSE(fs::exists(target));
}

TEST(AudioWindow, StartAndStopOfAVerse) {
  // Chapter of verses 10..13: lead-in 500, lengths 1000, 2000, 3000; verse 13 ends it.
  std::vector<std::int16_t> t(kAudioControlValues, 0);
  t[9] = 500;
  t[10] = 1000;
  t[11] = 2000;
  t[12] = 3000;
  const struct {
    TInt verse, last;
    bool ends;
    std::int64_t start, stop;
  } cases[] = {
      {10, -1, false, 500, 1500},    // alone: from its lead-in
      {10, 9, false, 0, 1500},       // after the chapter before: from the file's start
      {11, 10, false, 1500, 3500},   {12, -1, false, 3500, 6500},
      {13, 12, true, 6500, 9000},    // the chapter's last verse: to the end of the file
      {31102, -1, true, 0, 0},       // untimed and last: nothing to play
  };
  for (const auto& c : cases) {
    TInt last = c.last;
    const TInt first = c.verse == 31102 ? 31102 : 10;
    const TAudioWindow w = GetStartStopTimeValues(t, c.verse, last, first, c.ends, 9000);
    EXPECT_EQ(w.start, c.start) << c.verse << " after " << c.last;
    EXPECT_EQ(w.stop, c.stop) << c.verse << " after " << c.last;
    EXPECT_EQ(last, c.verse);
  }
}

TEST_F(Audio, ChapterFilesOfBothLayoutsAndAMissingOne) {
  // New layout: Audio/Av.Ctl and Audio/Av/<abbreviation><chapter>.wav.
  sandbox.Write("program/Audio/Av.Ctl", std::string(62206, '\0'));
  sandbox.Write("program/Audio/Av/GE1.WAV", "x");
  InitialAudio(false);
  ASSERT_EQ(GetAudioPath(), program + "Audio/");
  EXPECT_TRUE(NewAudioFormat());
  EXPECT_EQ(GetAudioFileName(Verse("Ge 1:3")), program + "Audio/Av/GE1.WAV") << "found without case";
  EXPECT_EQ(GetAudioFileName(Verse("Ge 2:1")), "");
  EXPECT_EQ(hooks.messages.shown.back().text,
            "Audio:GetAudioFileName - Missing Audio File: <" + program + "Audio/Av/Ge2.wav>");
  // Old layout: book.ccc on a drive's Tellwick/Resource/Bible, Av.Ctl in the program folder.
  ResetAudio();
  fs::remove_all(program + "Audio");
  sandbox.Write("program/Av.Ctl", "");
  // The disc's mount point names "audio": the layout is still the one the search found.
  const std::string bible = sandbox.Dir("drives/media/audiodisk/Tellwick/Resource/Bible");
  for (const char* f : {"Genesis.001", "psalm.023", "levitic.001", "philipp.001", "genesis.050"})
    sandbox.Write("drives/media/audiodisk/Tellwick/Resource/Bible/" + std::string(f), "x");
  plat::SetDriveRoots({sandbox.root() + "drives/media"});
  plat::SetMountsFile(sandbox.Write("mounts", "/dev/sr0 " + sandbox.root() + "drives/media/audiodisk iso9660 ro 0 0\n"));
  InitialAudio(true);
  ASSERT_EQ(GetAudioPath(), bible);
  EXPECT_FALSE(NewAudioFormat());
  const struct {
    const char* reference;
    const char* file;
  } cases[] = {{"Ps 23:1", "psalm.023"}, {"Le 1:1", "levitic.001"}, {"Php 1:1", "philipp.001"},
               {"Ge 50:2", "genesis.050"}, {"Ge 1:1", "Genesis.001"}};
  for (const auto& c : cases) EXPECT_EQ(GetAudioFileName(Verse(c.reference)), bible + c.file) << c.reference;
}

TEST_F(Audio, TheSearchTriesTheHardDiskCopyFirstAndScansOnlyWhenAsked) {
  const std::string media = sandbox.root() + "drives/media/";
  plat::SetDriveRoots({sandbox.root() + "drives/media"});
  plat::SetMountsFile(sandbox.Write("mounts", "/dev/sdb1 " + media + "a ext4 rw 0 0\n/dev/sr0 " + media +
                                                  "b iso9660 ro 0 0\n/dev/sr1 " + media + "c iso9660 ro 0 0\n"));
  // Drive e holds the new layout (two control files: the first by name), drive f the old.
  sandbox.Write("drives/media/b/Audio/Zz.Ctl", "");
  sandbox.Write("drives/media/b/Audio/Bb.ctl", "");
  sandbox.Write("drives/media/b/Audio/Greek.Wds", WdsImage({{5, "ab"}}));
  sandbox.Write("drives/media/c/Tellwick/Resource/Bible/Genesis.001", "x");
  sandbox.Write("program/Av.Ctl", "");
  IniRegistryWrite("ScanForAudioCD", "0");
  InitialAudio(false);
  EXPECT_EQ(GetAudioPath(), "") << "no scan without the key or the flag";
  EXPECT_TRUE(gGreekWordIndex.empty());
  InitialAudio(true);
  EXPECT_EQ(GetAudioPath(), media + "b/Audio/") << "the new layout before the old";
  EXPECT_EQ(gAudioControlFile, "Bb.ctl");
  EXPECT_TRUE(IsAudioLexiconEnabled());
  EXPECT_TRUE(AudioBibleOnCDDrive());
  EXPECT_FALSE(AudioBibleOnHardDrive());
  fs::remove_all(media + "b/Audio");
  IniRegistryWrite("ScanForAudioCD", "1");
  InitialAudio(false);
  EXPECT_EQ(GetAudioPath(), media + "c/Tellwick/Resource/Bible/") << "the key scans too";
  EXPECT_FALSE(AudioBibleOnCDDrive()) << "the old layout is no CD copy to install";
  // The hard-disk copy wins over every drive.
  sandbox.Write("drives/media/b/Audio/Av.Ctl", "");
  sandbox.Write("program/Audio/Av.Ctl", "");
  InitialAudio(true);
  EXPECT_EQ(GetAudioPath(), program + "Audio/");
  EXPECT_TRUE(AudioBibleOnHardDrive());
  EXPECT_EQ(GetAudioControlFileName(sandbox.Dir("empty")), "Av.Ctl");
}

TEST(AudioWds, OnlyWholeEntriesAreKept) {
  const struct {
    std::string bytes;
    std::vector<std::pair<int, int>> entries;  // entry, length
  } cases[] = {
      {WdsImage({{7, "abc"}, {-3, "de"}}), {{7, 3}, {-3, 2}}},
      {WdsImage({{7, "abc"}}, 1000), {{7, 3}}},  // n past the file: only what it holds
      {WdsImage({{7, "abc"}, {8, "d"}}).substr(0, 10), {{7, 3}}},
      {std::string("\x01\x00", 2), {}},
      {"", {}},
  };
  for (const auto& c : cases) {
    const std::vector<TWordIndexEntry> index = ReadWordIndex(c.bytes);
    std::vector<std::pair<int, int>> got;
    for (std::size_t i = 1; i < index.size(); ++i) got.push_back({index[i].Entry, index[i].Length});
    EXPECT_EQ(got, c.entries);
    if (!index.empty()) {
      EXPECT_EQ(index[0].Entry, static_cast<std::int16_t>(got.size()));
    }
  }
}

TEST_F(Audio, PronunciationsPlayInIndexOrderAndOnlyInsideTheFile) {
  const std::string a = vrntest::WavOfRuns({{1, 10}}, 8000), b = vrntest::WavOfRuns({{2, 20}}, 8000);
  sandbox.Write("program/Audio/Av.Ctl", "");
  sandbox.Write("program/Audio/Greek.Wds", WdsImage({{5, a}, {6, "zz"}, {5, b}}));
  // Hebrew: the second entry's sound runs past the file's end.
  std::string hebrew = WdsImage({{9, a}, {10, b}});
  sandbox.Write("program/Audio/Hebrew.Wds", hebrew.substr(0, hebrew.size() - 4));
  InitialAudio(false);
  ASSERT_TRUE(IsAudioLexiconEnabled());
  vrntest::StudyRecorderShell shell;
  EXPECT_TRUE(PronounceWord(0, 5));
  EXPECT_EQ(media.images, (std::vector<std::string>{a, b})) << "both, in order";
  EXPECT_EQ(shell.exit, (std::vector<bool>{false, true}));
  media.images.clear();
  EXPECT_TRUE(PronounceWord(0, 99)) << "absent: true, silent";
  EXPECT_TRUE(media.images.empty());
  EXPECT_TRUE(PronounceWord(1, 9));
  EXPECT_FALSE(PronounceWord(1, 10)) << "a sound past the file's end";
  EXPECT_TRUE(Logged("Audio: Pronunciation outside Hebrew.Wds: " + std::to_string(12 + a.size()) + " " +
                     std::to_string(b.size())));
  EXPECT_FALSE(PronounceWord(2, 5));
  EXPECT_FALSE(IsAudioActive());
}

TEST_F(Audio, ReadVerseRefusesADamagedControlFileAndAMissingChapter) {
  const std::string control = program + "Audio/Av.Ctl";
  sandbox.Dir("program/Audio/Av");
  sandbox.Write("program/Audio/Av/Ge1.wav", "x");
  const struct {
    std::string bytes;
    bool valid;
  } files[] = {{std::string(100, '\0'), false},
               {EncodeAudioControl(std::vector<std::int16_t>(kAudioControlValues, -1)), false},
               {EncodeAudioControl(std::vector<std::int16_t>(kAudioControlValues, 0)), true}};
  for (const auto& f : files) {
    sandbox.Write("program/Audio/Av.Ctl", f.bytes);
    InitialAudio(false);
    gStartupLogList.clear();
    TInt last = -1;
    EXPECT_EQ(ReadVerse(1, last), f.valid);
    EXPECT_EQ(IsAudioBibleEnabled(), f.valid) << "a damaged control file disables the audio Bible";
    EXPECT_EQ(Logged("Audio: Invalid Audio Control File: " + control), !f.valid);
  }
  TInt last = -1;
  EXPECT_FALSE(ReadVerse(31103, last)) << "a verse past the table";
  EXPECT_FALSE(ReadVerse(0, last));
  // A missing chapter: the message, false, nothing played.
  media.log.clear();
  EXPECT_FALSE(ReadVerse(Verse("Ge 2:1"), last));
  EXPECT_EQ(hooks.messages.shown.back().text,
            "Audio:GetAudioFileName - Missing Audio File: <" + program + "Audio/Av/Ge2.wav>");
  // A failed open forgets the file, so the next verse opens it again.
  InitialAudio(false);
  media.failOpen = "Could not determine type of stream.";
  EXPECT_FALSE(ReadVerse(2, last));
  EXPECT_EQ(gAudioCurrentFile, "");
  EXPECT_TRUE(Logged("Audio: Error: Open Could not determine type of stream."));
  media.failOpen.clear();
  media.log.clear();
  EXPECT_TRUE(ReadVerse(2, last));
  EXPECT_NE(std::find(media.log.begin(), media.log.end(), "open " + program + "Audio/Av/Ge1.wav"), media.log.end());
}

TEST_F(Audio, ExitIsDisabledOnlyWhileAVersePlays) {
  std::vector<std::int16_t> values(kAudioControlValues, 0);
  values[0] = 100;
  values[1] = 200;
  sandbox.Write("program/Audio/Av.Ctl", EncodeAudioControl(values));
  sandbox.Write("program/Audio/Av/Ge1.wav", "x");
  InitialAudio(false);
  vrntest::StudyRecorderShell shell;
  TInt last = -1;
  EXPECT_TRUE(ReadVerse(1, last));
  EXPECT_EQ(media.log.back(), "play 100 300");
  EXPECT_EQ(shell.exit, (std::vector<bool>{false, true, true}));
  shell.exit.clear();
  media.failPlay = "Internal data stream error.";
  EXPECT_FALSE(ReadVerse(1, last));
  EXPECT_TRUE(Logged("Audio: Error: Play; Internal data stream error."));
  EXPECT_EQ(shell.exit.back(), true);
  EXPECT_FALSE(IsAudioActive());
}

TEST_F(Audio, StartupLogLines) {
  InitialAudio(false);
  gStartupLogList.clear();
  AudioBibleStartupLog();
  EXPECT_EQ(gStartupLogList, (TStringList{"Audio: Audio Not Enabled", "Audio: Audio Lexicons Disabled"}));
  sandbox.Write("program/Audio/Av.Ctl", "");
  sandbox.Write("program/Audio/Hebrew.Wds", WdsImage({{1, "ab"}}));
  InitialAudio(false);
  gStartupLogList.clear();
  AudioBibleStartupLog();
  EXPECT_EQ(gStartupLogList, (TStringList{"Audio: Audio Path: " + program + "Audio/", "Audio: Audio Lexicons Enabled"}));
  vrntest::StudyRecorderShell shell;
  AudioEnableMenu();
  EXPECT_TRUE(StudyShell::shell().MenuItemEnabled("AudioReadCurrentVerse"));
  AudioBibleDisable();
  AudioEnableMenu();
  EXPECT_FALSE(StudyShell::shell().MenuItemEnabled("AudioStartReadingFromCurrentVerse"));
}

TEST_F(Audio, TheHardDiskCopyIsStagedAndOnlyItIsEverRemoved) {
  const std::string media = MountAudioCd();
  sandbox.Write("drives/media/cd/Audio/filechk.lst", "list");
  InitialAudio(true);
  ASSERT_EQ(GetAudioPath(), media + "cd/Audio/");
  EXPECT_FALSE(DeleteAudioBibleFromHardDrive()) << "a CD's folder is never removed";
  EXPECT_TRUE(fs::exists(media + "cd/Audio/Av.Ctl"));
  EXPECT_TRUE(CopyAudioBibleToHardDrive(0));
  EXPECT_EQ(GetAudioPath(), program + "Audio/");
  EXPECT_EQ(ReadAll(program + "Audio/Av/Ge1.wav"), "wave");
  EXPECT_FALSE(fs::exists(program + "Audio/filechk.lst"));
  EXPECT_EQ(IniRegistryRead("ScanForAudioCD", 1), "0");
  for (const auto& e : fs::directory_iterator(program))
    EXPECT_EQ(e.path().filename().string().rfind(".Audio", 0), std::string::npos) << "no staging folder left";
  // With the copy present the source is the target: nothing is copied.
  EXPECT_TRUE(CopyAudioBibleToHardDrive(0));
  EXPECT_EQ(ReadAll(program + "Audio/Av/Ge1.wav"), "wave");
  // The old layout is no copy to make.
  fs::remove_all(program + "Audio");
  fs::remove_all(media + "cd/Audio");
  sandbox.Write("program/Av.Ctl", "");
  sandbox.Write("drives/media/cd/Tellwick/Resource/Bible/Genesis.001", "x");
  gStartupLogList.clear();
  EXPECT_FALSE(CopyAudioBibleToHardDrive(0));
  EXPECT_TRUE(Logged("Audio: Path " + media + "cd/Tellwick/Resource/Bible/ Invalid Format"));
  EXPECT_FALSE(DeleteAudioBibleFromHardDrive());
  EXPECT_TRUE(fs::exists(media + "cd/Tellwick/Resource/Bible/Genesis.001"));
}

TEST_F(Audio, AFailedCopyRemovesOnlyItsStagingFolder) {
  const std::string media = MountAudioCd();
  sandbox.Write("program/Audio/keep.txt", "mine");  // a folder Audio without a control file
  // The disk fills while the chapter file is written (root is refused too).
  std::vector<std::string> written;
  plat::SetWriteFaultHook([&](plat::WriteStep step, const std::string& target) {
    if (step != plat::WriteStep::Write) return 0;
    written.push_back(target);
    return target.find("/Av/Ge1.wav") != std::string::npos ? ENOSPC : 0;
  });
  EXPECT_FALSE(CopyAudioBibleToHardDrive(0));
  plat::SetWriteFaultHook(nullptr);
  ASSERT_FALSE(written.empty());
  EXPECT_EQ(written.back().rfind(program + ".Audio.new.", 0), 0u) << "copied into the staging folder: " << written.back();
  EXPECT_EQ(ReadAll(program + "Audio/keep.txt"), "mine");
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(program)) names.push_back(e.path().filename().string());
  EXPECT_EQ(names, std::vector<std::string>{"Audio"}) << "only the staging folder went";
  EXPECT_EQ(ReadAll(media + "cd/Audio/Av/Ge1.wav"), "wave");
  EXPECT_EQ(IniRegistryRead("ScanForAudioCD", 1), "") << "the setting stays as it was";
}

TEST(AudioMedia, NoteTypesOfAttachments) {
  const struct {
    const char* extension;
    int noteType;
  } cases[] = {{"wav", 7}, {".WAV", 7}, {".wav", 7}, {".mp3", 6}, {".mpg", 6}, {".avi", 6},
               {".jpg", 3}, {".vrn", 3}, {".doc", 12}, {"", 12}};
  for (const auto& c : cases) EXPECT_EQ(GetMultiMediaNoteType(c.extension), c.noteType) << c.extension;
}

}  // namespace

namespace {

// The fuzz targets' seeds, replayed: what each holds.
TEST(AudioSeeds, ControlAndPronunciationSeedsReadAsTheyShould) {
  const std::string data = std::string(VRN_TEST_DATA_DIR);
  const struct {
    const char* file;
    bool valid;
    std::size_t values;
  } controls[] = {{"timed.ctl", true, 31103}, {"untimed.ctl", true, 31103}, {"nospare.ctl", true, 31102},
                  {"short.ctl", false, 0}};
  for (const auto& c : controls) {
    std::vector<std::int16_t> values;
    EXPECT_EQ(DecodeAudioControl(vrntest::Sandbox::Read(data + "/audio_control-corpus/" + c.file), values), c.valid)
        << c.file;
    EXPECT_EQ(values.size(), c.values) << c.file;
  }
  std::vector<std::int16_t> timed;
  ASSERT_TRUE(DecodeAudioControl(vrntest::Sandbox::Read(data + "/audio_control-corpus/timed.ctl"), timed));
  EXPECT_EQ(timed[0], 1500);
  EXPECT_EQ(timed[1], 4000);
  EXPECT_EQ(timed[31101], 700);
  const struct {
    const char* file;
    std::size_t entries;
  } wds[] = {{"two.wds", 2}, {"declared_past.wds", 1}, {"empty.wds", 0}};
  for (const auto& w : wds)
    EXPECT_EQ(ReadWordIndex(vrntest::Sandbox::Read(data + "/audio_wds-corpus/" + w.file)).size(), w.entries + 1) << w.file;
}

}  // namespace
