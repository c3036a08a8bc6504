// labels: gui audio
// Reading aloud through the real pop-up commands of document windows in the real main window
// offscreen, on the real back end with the capture sink, over a hand-built KJV and a Greek
// lexicon: Read Current Verse and Start Reading play exactly their verses (every sample of
// verse v holds v); a key while a verse plays ends the reading after that verse; a missing
// chapter file ends it with one message; a file the player cannot open is logged, no box; a
// form opened over a reading ends it after that verse, one its own step shows does not.
// While a verse plays File > Exit is disabled and the main window refuses to close; after
// every way out Exit is enabled again. Pronounce Word plays an entry listed twice both, in
// order, and one not listed not at all.
#include <gtest/gtest.h>

#include <QtGui/QAction>
#include <QtWidgets/QApplication>
#include <QtWidgets/QDialog>
#include <QtWidgets/QScrollBar>

#include <algorithm>
#include <functional>
#include <memory>

#include "engine/codecs/audiocontrol.h"
#include "engine/notes/noterich.h"
#include "engine/text/callayer.h"
#include "engine/versions/dbcontrol.h"
#include "foundation/messages/startuplog.h"
#include "foundation/ui/formdefaults.h"
#include "foundation/vrntypes.h"
#include "platform/media.h"
#include "platform/qt/media_gst.h"
#include "platform/qt/richbox.h"
#include "shell/documents/childwin.h"
#include "shell/documents/mdictl.h"
#include "shell/documents/ui/dispnote_ui.h"
#include "shell/documents/ui/mdichild.h"
#include "shell/documents/ui/popmenus.h"
#include "shell/links/ui/studyhooks_ui.h"
#include "shell/mainwindow/ui/mdiform.h"
#include "shell/mainwindow/menutable.h"
#include "study/media/audio.h"
#include "support/formtests.h"
#include "support/librarysandbox.h"
#include "support/mainwindowkjv.h"
#include "support/msgfixture.h"
#include "support/testmain.h"
#include "support/wavwriter.h"

namespace {

using vrntest::Pump;

constexpr int kRate = 8000;  // whole milliseconds are whole frames
constexpr int kPerMs = kRate / 1000;
constexpr int kLeadIn = 30, kLength = 40;  // ms: John 3's lead-in and each verse

// Samples as runs, "value x count" each: the whole sound in a line a failure can show.
std::string Runs(const std::vector<std::int16_t>& samples) {
  std::string out;
  for (std::size_t i = 0; i < samples.size();) {
    std::size_t j = i;
    while (j < samples.size() && samples[j] == samples[i]) ++j;
    out += (out.empty() ? "" : " ") + std::to_string(samples[i]) + "x" + std::to_string(j - i);
    i = j;
  }
  return out;
}
// The runs of a sound made of (value, ms) pieces.
std::string Sound(const std::vector<std::pair<TInt, int>>& pieces) {
  std::vector<std::int16_t> samples;
  for (const auto& [v, ms] : pieces) samples.insert(samples.end(), static_cast<std::size_t>(ms * kPerMs), static_cast<std::int16_t>(v));
  return Runs(samples);
}

class AudioReading : public vrntest::LibrarySandbox {
 protected:
  vrntest::MainWindowKjv window;
  std::unique_ptr<TMdiForm>& form = window.form;
  vrntest::RejectingRunner runner;
  TNotePtr greek = -1;
  std::string program, book;
  TInt john31 = 0, verses = 0;  // John 3:1 and John 3's number of verses
  QAction* exitItem = nullptr;
  // What a probe saw from inside a verse's play.
  struct Seen {
    bool exitEnabled = true, active = false, stillOpen = false;
  };
  std::vector<Seen> seen;
  std::function<void()> duringPlay;
  bool probeCloses = true;  // the probe asks the main window to close (and undoes its stop)
  std::string pronounceA = vrntest::WavOfRuns({{11, 80 * kPerMs}}, kRate),
              pronounceB = vrntest::WavOfRuns({{22, 120 * kPerMs}}, kRate);

  void SetUp() override {
    LibrarySandbox::SetUp();
    TMessageBodies bodies = SandboxMessageBodies();
    bodies[290] = vrntest::ShippedSection("PopMenuForChildWindow");
    bodies[291] = vrntest::ShippedSection("PopMenuImages");
    LoadSandboxMessages(bodies);
    greek = AddTextModule({"Greek", 2, "Greek Lexicon", "Strong", {200}, 0, 0, {{3056, {"logos: word"}}, {4015, {"other"}}}});
    ASSERT_EQ(plat::InstallMediaBackend({"capture"}), "");
    program = sandbox.Dir("program");
    gProgramPath = program;
    ResetAudio();
    john31 = RefToVrs(5, kjv, "Joh 3:1");
    verses = RefToVrs(5, kjv, "Joh 4:1") - john31;
    ASSERT_EQ(verses, 36);
    book = DefaultBookAbbreviation(RefBook(5, kjv, john31) - 1);
    // Value v - 1 belongs to verse v: John 3:1's lead-in, then the length of each verse before.
    std::vector<std::int16_t> values(kAudioControlValues, 0);
    values[static_cast<std::size_t>(AudioControlIndex(john31))] = kLeadIn;
    std::vector<vrntest::WavRun> runs{{0, kLeadIn * kPerMs}};
    for (TInt v = john31; v < john31 + verses; ++v) {
      if (v > john31) values[static_cast<std::size_t>(AudioControlIndex(v))] = kLength;
      runs.push_back({v, kLength * kPerMs});
    }
    sandbox.Write("program/Audio/Av.Ctl", EncodeAudioControl(values));
    sandbox.Write("program/Audio/Av/" + book + "3.wav", vrntest::WavOfRuns(runs, kRate));
    sandbox.Write("program/Audio/Av/" + book + "5.wav", "This is no sound.\r\n");
    sandbox.Write("program/Audio/Greek.Wds", vrntest::WdsImage({{3056, pronounceA}, {9, pronounceA}, {3056, pronounceB}}));
    InitialAudio(false);
    ASSERT_TRUE(IsAudioBibleEnabled());
    ASSERT_TRUE(IsAudioLexiconEnabled());

    plat::modalRunner() = &runner;
    window.Open({.popMenus = true,
                 .install =
                     [] {
                       InstallDispNote();
                       InstallStudyShell();
                     }},
                [](TMdiForm& f) { f.f.ProcessMessagesFlag = true; });  // the start-up has finished
    exitItem = form->findChild<QAction*>("FileExit");
    ASSERT_NE(exitItem, nullptr);
    ASSERT_TRUE(exitItem->isEnabled());
    // Each time a play disables Exit, a probe queued then runs inside the play's wait: it
    // looks at the menu item and the flag, and asks the main window to close.
    QObject::connect(exitItem, &QAction::changed, form.get(), [this] {
      if (exitItem->isEnabled()) return;
      QMetaObject::invokeMethod(
          form.get(),
          [this] {
            Seen s;
            s.exitEnabled = exitItem->isEnabled();
            s.active = IsAudioActive();
            if (s.active && probeCloses) {  // without the flag the close would go through: the test fails on the flag
              form->close();
              s.stillOpen = form->isVisible();
              // The refused close also asked the reading to stop (the program's close stops a
              // reading first, its own test); this probe only looks, so the reading goes on.
              int cursor = 0;
              TMdiChild* child = nullptr;
              while (GetChild(cursor, child)) child->f.AudioInterrupt = false;
            }
            seen.push_back(s);
            if (duringPlay) duringPlay();
          },
          Qt::QueuedConnection);
    });
    hooks.messages.shown.clear();
    gStartupLogList.clear();
  }
  void TearDown() override {
    window.Close();
    RemoveStudyShell();
    RemoveDispNote();
    ResetNoteRichHooks();
    ResetAudio();
    plat::SetMediaPlayerFactory(nullptr);
    gProgramPath.clear();
    LibrarySandbox::TearDown();
  }

  TMdiChild* OpenPassage(const std::string& reference) {
    ChildWindows().TB_Text(RefToVrs(5, kjv, reference), kjv, {}, 0);
    Pump(100);
    return LastOpenedChild();
  }
  TMdiChild* OpenLexicon(TInt entry) {
    ChildWindows().TB_Note("ENG", 0, greek, entry, "", false);
    Pump(100);
    int cursor = 0;
    TMdiChild* found = nullptr;
    for (TMdiChild* c = nullptr; GetChild(cursor, c);)
      if (c && c->f.FormId == ctNTS && c->f.NoteNmbr == entry) found = c;
    return found;
  }
  // The pop-up as it opens over the window, then the item clicked; the runs of what reached
  // the sink.
  std::string Click(TMdiChild& c, const char* item) {
    PopupPopup(c);
    QAction* action = c.Item(item);
    EXPECT_TRUE(action && action->isVisible() && action->isEnabled()) << item;
    plat::ClearCapturedAudio();
    seen.clear();
    if (action) action->trigger();
    return Runs(plat::CapturedAudio().samples);
  }
  // Every probe saw Exit disabled, the flag set and the main window refusing to close.
  void ExpectGuardedPlays(std::size_t plays) {
    ASSERT_EQ(seen.size(), plays);
    for (const Seen& s : seen) {
      EXPECT_FALSE(s.exitEnabled);
      EXPECT_TRUE(s.active);
      EXPECT_TRUE(s.stillOpen);
    }
    EXPECT_TRUE(exitItem->isEnabled()) << "Exit enabled again";
    EXPECT_FALSE(IsAudioActive());
    EXPECT_TRUE(form->isVisible());
  }
  static bool LoggedStartingWith(const std::string& prefix) {
    return std::any_of(gStartupLogList.begin(), gStartupLogList.end(),
                       [&](const std::string& l) { return l.rfind(prefix, 0) == 0; });
  }
};

TEST_F(AudioReading, ReadCurrentVersePlaysThatVerseWhileExitIsDisabled) {
  TMdiChild* c = OpenPassage("Joh 3:16");
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(Click(*c, "PopMenuReadCurrentVerse"), Sound({{john31 + 15, kLength}}));
  ExpectGuardedPlays(1);
  // The chapter's first verse alone starts at its lead-in.
  c = OpenPassage("Joh 3:1");
  ASSERT_NE(c, nullptr);
  ASSERT_EQ(c->CurrentVerse(), john31);
  EXPECT_EQ(Click(*c, "PopMenuReadCurrentVerse"), Sound({{john31, kLength}}));
  ExpectGuardedPlays(1);
  EXPECT_TRUE(hooks.messages.shown.empty());
}

TEST_F(AudioReading, AKeyEndsStartReadingAfterTheVerseThatPlays) {
  TMdiChild* c = OpenPassage("Joh 3:16");
  ASSERT_NE(c, nullptr);
  QPointer<TMdiChild> window(c);
  duringPlay = [window] {
    if (!window) return;
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier);
    QApplication::sendEvent(window->MWPBox, &press);
  };
  EXPECT_EQ(Click(*c, "PopMenuStartReadingFromCurrentVerse"), Sound({{john31 + 15, kLength}})) << "3:16 whole, 3:17 not";
  ExpectGuardedPlays(1);
  EXPECT_FALSE(c->f.AudioBusy);
  EXPECT_TRUE(hooks.messages.shown.empty());
}

// A form opened over a reading (Verses To Clipboard, as the user opens it while a verse
// plays) ends the reading after that verse, as a key does; a form the reading's own step to
// its next verse shows (a window that follows it) leaves it reading.
TEST_F(AudioReading, AFormOpenedOverStartReadingEndsItAndOneOfItsOwnStepDoesNot) {
  TMdiChild* c = OpenPassage("Joh 3:34");
  ASSERT_NE(c, nullptr);
  duringPlay = [this] {
    if (seen.size() == 1) form->RunCommand(miExportVerses, nullptr);
  };
  EXPECT_EQ(Click(*c, "PopMenuStartReadingFromCurrentVerse"), Sound({{john31 + 33, kLength}})) << "3:34 whole, 3:35 not";
  ExpectGuardedPlays(1);
  EXPECT_EQ(runner.shown, std::vector<std::string>{"Export2ClipBoard"});
  EXPECT_FALSE(c->f.AudioBusy);
  EXPECT_TRUE(hooks.messages.shown.empty());

  duringPlay = nullptr;
  probeCloses = false;  // nothing but the box may stop this reading
  runner.shown.clear();
  c = OpenPassage("Joh 3:34");
  ASSERT_NE(c, nullptr);
  QPointer<QWidget> own = new QDialog(form.get());
  own->setObjectName("FollowingWindowsBox");
  const QMetaObject::Connection step = QObject::connect(c->VScrollBar, &QScrollBar::valueChanged, form.get(), [&own] {
    if (own) ShowForm(own);
  });
  EXPECT_EQ(Click(*c, "PopMenuStartReadingFromCurrentVerse"),
            Sound({{john31 + 33, kLength}, {john31 + 34, kLength}, {john31 + 35, kLength}}));
  EXPECT_EQ(seen.size(), 3u);
  QObject::disconnect(step);
  EXPECT_EQ(runner.shown, std::vector<std::string>{"FollowingWindowsBox"}) << "shown once, then freed";
  EXPECT_EQ(hooks.messages.shown.size(), 1u) << "the reading went on to the chapter's end";
  EXPECT_FALSE(c->f.AudioBusy);
}

TEST_F(AudioReading, AMissingChapterFileEndsStartReadingWithOneMessage) {
  TMdiChild* c = OpenPassage("Joh 3:34");
  ASSERT_NE(c, nullptr);
  // 3:34, 3:35 and 3:36 to the end of the chapter's file; John 4 has no file.
  EXPECT_EQ(Click(*c, "PopMenuStartReadingFromCurrentVerse"),
            Sound({{john31 + 33, kLength}, {john31 + 34, kLength}, {john31 + 35, kLength}}));
  ExpectGuardedPlays(3);
  ASSERT_EQ(hooks.messages.shown.size(), 1u);
  EXPECT_EQ(hooks.messages.shown[0].text,
            "Audio:GetAudioFileName - Missing Audio File: <" + program + "Audio/Av/" + book + "4.wav>");
  EXPECT_FALSE(c->f.AudioBusy);
}

TEST_F(AudioReading, AFileThePlayerCannotOpenIsLoggedAndExitStaysEnabled) {
  TMdiChild* c = OpenPassage("Joh 5:1");
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(Click(*c, "PopMenuReadCurrentVerse"), "");
  ExpectGuardedPlays(0);
  EXPECT_TRUE(hooks.messages.shown.empty()) << "a player error shows no box";
  EXPECT_TRUE(LoggedStartingWith("Audio: Error: Open ")) << ::testing::PrintToString(gStartupLogList);
  // The next verse of a good chapter plays: the failed file was forgotten.
  c = OpenPassage("Joh 3:2");
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(Click(*c, "PopMenuReadCurrentVerse"), Sound({{john31 + 1, kLength}}));
  ExpectGuardedPlays(1);
}

TEST_F(AudioReading, PronounceWordPlaysEveryListingInOrderAndNothingForAnAbsentOne) {
  TMdiChild* c = OpenLexicon(3056);
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(Click(*c, "PopMenuPronounceWord"), Sound({{11, 80}, {22, 120}})) << "both, in order";
  EXPECT_FALSE(c->Item("PopMenuReadCurrentVerse")->isVisible()) << "a lexicon is no Bible";
  ExpectGuardedPlays(1);  // one disabling of Exit around both sounds
  c = OpenLexicon(4015);
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(Click(*c, "PopMenuPronounceWord"), "") << "not listed: silent";
  EXPECT_TRUE(exitItem->isEnabled());
  EXPECT_FALSE(IsAudioActive());
  EXPECT_TRUE(hooks.messages.shown.empty());
  EXPECT_FALSE(LoggedStartingWith("Audio: ")) << ::testing::PrintToString(gStartupLogList);
}

}  // namespace

VRN_TEST_MAIN({.app = vrntest::TestApp::Gui});
