// labels: gui audio
// The audio Bible end to end on the real back end with the capture sink: a timing text, our
// control-file writer, chapter WAVs whose every sample of verse v holds v (the lead-in 0),
// and ReadVerse. What reaches the sink is compared whole, sample for sample: one index off in
// writer or reader fails it.
#include <gtest/gtest.h>

#include <QtWidgets/QApplication>

#include <cstdio>
#include <map>

#include "compiler/driver/systemtools.h"
#include "compiler/maintenance/audiocontrol.h"
#include "foundation/vrntypes.h"
#include "platform/media.h"
#include "platform/qt/media_gst.h"
#include "study/media/audio.h"
#include "support/references_support.h"
#include "support/testmain.h"
#include "support/wavwriter.h"

namespace {

constexpr int kRate = 8000;  // whole milliseconds are whole frames
constexpr int kPerMs = kRate / 1000;

// The recording of one chapter: its lead-in and each verse's length in ms.
struct Chapter {
  std::string reference;  // "Ge 1"
  std::string file;       // "Ge1.wav"
  TInt firstVerse = 0;
  int verses = 0;
  int leadIn = 0;
  std::vector<int> lengths;
  bool timed = true;
};

class AudioRoundTrip : public reftest::RefTest {
 protected:
  TSystemTools tools;
  std::string program;
  std::map<std::string, Chapter> chapters;

  void SetUp() override {
    RefTest::SetUp();
    ASSERT_EQ(AddVersion("KJV"), 0);
    ASSERT_EQ(plat::InstallMediaBackend({"capture"}), "");
    program = sandbox.Dir("program");
    gProgramPath = program;
    gSystemTools = &tools;
    ResetAudio();
    sandbox.Dir("program/Audio/Av");
    Add({"Ge 1", "Ge1.wav", 1, 31, 120, {}});
    Add({"Ge 2", "Ge2.wav", RefToVrs(5, 0, "Ge 2:1"), 25, 90, {}});
    Add({"Ge 3", "Ge3.wav", RefToVrs(5, 0, "Ge 3:1"), 24, 50, {}, false});
    Add({"Re 22", "Re22.wav", RefToVrs(5, 0, "Re 22:1"), 21, 70, {}});
    std::string timing;
    for (const auto& [name, c] : chapters) {
      if (!c.timed) continue;
      int at = c.leadIn;
      for (int i = 0; i < c.verses; ++i) {
        char time[32];
        std::snprintf(time, sizeof time, "%d:%02d.%03d", at / 60000, at / 1000 % 60, at % 1000);
        timing += c.reference + ":" + std::to_string(i + 1) + " " + time + "\r\n";
        at += c.lengths[static_cast<std::size_t>(i)];
      }
    }
    tools.SourcePath = sandbox.Write("timing.txt", timing);
    tools.DestinationPath = program + "Audio/Av.Ctl";
    ASSERT_TRUE(CreateAudioControlFile()) << (tools.SystemLog.empty() ? "" : tools.SystemLog.front());
    InitialAudio(false);
    ASSERT_TRUE(IsAudioBibleEnabled());
  }
  void TearDown() override {
    ResetAudio();
    ResetSystemTools();
    plat::SetMediaPlayerFactory(nullptr);
    gProgramPath.clear();
    RefTest::TearDown();
  }

  void Add(Chapter c) {
    std::vector<vrntest::WavRun> runs{{0, c.leadIn * kPerMs}};
    for (int i = 0; i < c.verses; ++i) {
      const int ms = 40 + (i * 7) % 30;  // 40 to 69 ms, no two neighbours alike
      c.lengths.push_back(ms);
      runs.push_back({c.firstVerse + i, ms * kPerMs});
    }
    ASSERT_TRUE(vrntest::WriteBytes(program + "Audio/Av/" + c.file, vrntest::WavOfRuns(runs, kRate)));
    chapters[c.reference] = c;
  }

  // The samples ReadVerse sent to the sink.
  std::vector<std::int16_t> Read(TInt verse, TInt& last, bool& ok) {
    plat::ClearCapturedAudio();
    ok = ReadVerse(verse, last);
    return plat::CapturedAudio().samples;
  }

  // n samples of value v.
  static std::vector<std::int16_t> Run(int v, int ms) {
    return std::vector<std::int16_t>(static_cast<std::size_t>(ms * kPerMs), static_cast<std::int16_t>(v));
  }
};

TEST_F(AudioRoundTrip, EverySampleOfTheWindowAndNoneBeside) {
  const Chapter& g1 = chapters["Ge 1"];
  const Chapter& g2 = chapters["Ge 2"];
  const Chapter& r22 = chapters["Re 22"];
  bool ok = false;
  TInt last = -1;
  // Genesis 1:1 alone: from its lead-in to the start of 1:2.
  EXPECT_EQ(Read(1, last, ok), Run(1, g1.lengths[0]));
  EXPECT_TRUE(ok);
  last = -1;
  EXPECT_EQ(Read(2, last, ok), Run(2, g1.lengths[1]));
  // Genesis 1:31, the chapter's last verse, to the end of Ge1.wav.
  last = -1;
  EXPECT_EQ(Read(31, last, ok), Run(31, g1.lengths[30]));
  EXPECT_EQ(last, 31);
  // Genesis 2:1 read on from 1:31 starts the new file from its beginning, lead-in included.
  std::vector<std::int16_t> fromStart = Run(0, g2.leadIn);
  const std::vector<std::int16_t> verse = Run(g2.firstVerse, g2.lengths[0]);
  fromStart.insert(fromStart.end(), verse.begin(), verse.end());
  EXPECT_EQ(Read(g2.firstVerse, last, ok), fromStart);
  EXPECT_TRUE(ok);
  // Alone it starts at its lead-in.
  last = -1;
  EXPECT_EQ(Read(g2.firstVerse, last, ok), verse);
  // Revelation 22:21, the last verse of the Bible, to the end of its file.
  last = -1;
  EXPECT_EQ(Read(31102, last, ok), Run(31102, r22.lengths[20]));
  EXPECT_TRUE(ok);
  // An untimed chapter plays nothing, and that is no failure.
  last = -1;
  EXPECT_TRUE(Read(chapters["Ge 3"].firstVerse + 4, last, ok).empty());
  EXPECT_TRUE(ok);
  EXPECT_FALSE(IsAudioActive());
}

TEST_F(AudioRoundTrip, AMissingChapterFileEndsTheReadingWithItsMessage) {
  bool ok = true;
  TInt last = -1;
  EXPECT_TRUE(Read(RefToVrs(5, 0, "Ex 1:1"), last, ok).empty());
  EXPECT_FALSE(ok);
  ASSERT_FALSE(hooks.messages.shown.empty());
  EXPECT_EQ(hooks.messages.shown.back().text,
            "Audio:GetAudioFileName - Missing Audio File: <" + program + "Audio/Av/Ex1.wav>");
}

}  // namespace

VRN_TEST_MAIN({.app = vrntest::TestApp::Gui});
