// labels: unit notes enginegaps
// A note file that cannot be written does not hold the note buffer: its lines go to a
// recovery file in the user data folder, the user is told where once, and other notes load;
// only when the recovery cannot be written either does the buffer keep the edit and refuse.
#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/notes/notetext.h"
#include "engine/text/engstrings.h"
#include "foundation/vrntypes.h"
#include "foundation/files/winsys_files.h"
#include "platform/files.h"
#include "support/recorders.h"
#include "support/sandbox.h"

namespace fs = std::filesystem;

namespace {

constexpr std::time_t kNoon = 1765800000;  // 2025-12-15 12:00:00 UTC

TVerseStringList L(std::initializer_list<const char*> lines) {
  TVerseStringList out;
  for (const char* l : lines) out.Add(l);
  return out;
}

class NoteRecovery : public ::testing::Test {
 protected:
  vrntest::Sandbox box;
  vrntest::RecordingHooks hooks;
  std::string notes, userData, savedUserData;
  std::vector<std::pair<TInt, bool>> mapUpdates;
  bool mapSaveFails = false;

  void SetUp() override {
    setenv("TZ", "UTC", 1);
    tzset();
    notes = box.Dir("modules");
    userData = box.Dir("user");
    savedUserData = gUserDataPath;
    gUserDataPath = userData;
    NoteTextReset();
    ResetNoteTextSeams();
    TNoteTextSeams& s = NoteTextSeams();
    // Module 0 is "MyNotes", module 1 "Other"; 50 notes to a file.
    s.NotePth = [this](TNoteType type, TNotePtr ptr, TInt n, TNoteFileLocation& loc) {
      const TInt first = 50 * (n / 50);
      loc.Module = ptr == 0 ? "MyNotes" : "Other";
      loc.Path = notes + loc.Module + "00/" + (type == 4 ? "v" : "t") + FmtDec(first);
      loc.FirstNote = first;
      loc.LastNote = first + 49;
      loc.NoteNumber = FmtDec(n);
      loc.NoteName = "Ge1." + std::to_string(n);
      return true;
    };
    s.NoteMapUpdate = [this](TNoteType, TNotePtr, TInt n, bool clear) {
      mapUpdates.emplace_back(n, clear);
      return true;
    };
    s.NoteMapSave = [this](TNoteType, TNotePtr) { return !mapSaveFails; };
    s.Clock = [] { return kNoon; };
  }
  void TearDown() override {
    plat::SetWriteFaultHook(nullptr);
    NoteTextReset();
    ResetNoteTextSeams();
    gUserDataPath = savedUserData;
  }
  // Writes to the module folder fail; with `everything` every atomic write fails.
  void FailWrites(bool everything) {
    plat::SetWriteFaultHook([this, everything](plat::WriteStep step, const std::string& target) {
      return step == plat::WriteStep::Write && (everything || target.rfind(notes, 0) == 0) ? ENOSPC : 0;
    });
  }
  std::vector<std::string> Recovered() const {
    std::vector<std::string> names;
    if (!fs::exists(userData + kRecoveredFolder)) return names;
    for (const auto& e : fs::directory_iterator(userData + kRecoveredFolder)) names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  }
  TStringList ReadNote(TNotePtr ptr, TInt n) {
    std::string stamp;
    TVerseStringList lines;
    EXPECT_TRUE(NoteTextRead(2, ptr, n, stamp, lines)) << n;
    return lines.Strings();
  }
};

TEST_F(NoteRecovery, AnUnwritableNoteGoesToARecoveryFileAndOtherNotesLoad) {
  const std::string file = box.Write("modules/MyNotes00/t00000", "00003 <a>\r\n three\r\n");
  box.Write("modules/Other00/t00000", "00001 <b>\r\n other note\r\n");
  FailWrites(false);
  EXPECT_FALSE(NoteTextWrite(2, 0, 7, L({"seven", "lines"}), "<c>", false, true));

  // A note of another module: the edit is recovered, the user told where, the note read.
  EXPECT_EQ(ReadNote(1, 1), (TStringList{"other note"}));
  const std::string name = "MyNotes-00007-20251215-120000.txt";
  ASSERT_EQ(Recovered(), (std::vector<std::string>{name}));
  const std::string recovered = userData + kRecoveredFolder + name;
  EXPECT_EQ(vrntest::Sandbox::Read(recovered), "00003 <a>\r\n three\r\n00007 <c>\r\n seven\r\n lines\r\n");
  EXPECT_EQ(vrntest::Sandbox::Read(file), "00003 <a>\r\n three\r\n");  // the old file as it was
  ASSERT_EQ(hooks.messages.shown.size(), 1u);
  EXPECT_NE(hooks.messages.shown[0].text.find(recovered), std::string::npos) << hooks.messages.shown[0].text;
  EXPECT_NE(hooks.messages.shown[0].text.find(file), std::string::npos) << hooks.messages.shown[0].text;

  // Reading on tells nothing more; a second failed edit in the same second gets its own file.
  EXPECT_EQ(ReadNote(1, 1), (TStringList{"other note"}));
  EXPECT_EQ(hooks.messages.shown.size(), 1u);
  EXPECT_FALSE(NoteTextWrite(2, 0, 7, L({"again"}), "<d>", false, true));
  EXPECT_EQ(ReadNote(1, 1), (TStringList{"other note"}));
  EXPECT_EQ(Recovered(), (std::vector<std::string>{"MyNotes-00007-20251215-120000-2.txt", name}));  // sorted
  EXPECT_EQ(vrntest::Sandbox::Read(recovered), "00003 <a>\r\n three\r\n00007 <c>\r\n seven\r\n lines\r\n");
  EXPECT_EQ(hooks.messages.shown.size(), 2u);
}

TEST_F(NoteRecovery, WhenTheRecoveryFailsTooTheEditIsKeptAndTheLoadRefused) {
  const std::string file = box.Write("modules/MyNotes00/t00000", "00003 <a>\r\n three\r\n");
  box.Write("modules/Other00/t00000", "00001 <b>\r\n other note\r\n");
  struct Case {
    const char* what;
    bool failEverything;
    std::string userData;
  } cases[] = {{"every write fails", true, ""}, {"no user data folder", false, "-"}};
  for (const Case& c : cases) {
    NoteTextReset();
    gUserDataPath = c.userData == "-" ? std::string() : userData;
    FailWrites(c.failEverything);
    EXPECT_FALSE(NoteTextWrite(2, 0, 7, L({"seven"}), "<c>", false, true)) << c.what;
    TVerseStringList lines;
    std::string stamp;
    EXPECT_FALSE(NoteTextRead(2, 1, 1, stamp, lines)) << c.what;
    EXPECT_TRUE(gNoteTextBuffer.Dirty) << c.what;
    EXPECT_EQ(gNoteTextBuffer.FilePath, file) << c.what;
    EXPECT_TRUE(Recovered().empty()) << c.what;
    EXPECT_TRUE(hooks.messages.shown.empty()) << c.what;
    // Once writes work again the edit reaches its own file.
    plat::SetWriteFaultHook(nullptr);
    EXPECT_EQ(ReadNote(1, 1), (TStringList{"other note"})) << c.what;
    EXPECT_EQ(vrntest::Sandbox::Read(file), "00003 <a>\r\n three\r\n00007 <c>\r\n seven\r\n") << c.what;
    box.Write("modules/MyNotes00/t00000", "00003 <a>\r\n three\r\n");
  }
}

TEST_F(NoteRecovery, VerseNoteMapBitsGoBackToWhatTheFileHas) {
  box.Write("modules/MyNotes00/v00000", "00002-Ge1.2 <a>\r\n two\r\n");
  FailWrites(false);
  EXPECT_FALSE(NoteTextWrite(4, 0, 1, L({"new"}), "<b>", false, true));  // no note before
  EXPECT_FALSE(NoteTextWrite(4, 0, 2, {}, "", false, true));             // had a body
  EXPECT_FALSE(NoteTextWrite(4, 0, 1, L({"newer"}), "<c>", false, true));
  mapUpdates.clear();
  EXPECT_TRUE(NoteTextLoad(2, 1, 1));
  EXPECT_EQ(mapUpdates, (std::vector<std::pair<TInt, bool>>{{1, true}, {2, false}}));
  EXPECT_EQ(Recovered().size(), 1u);
}

TEST_F(NoteRecovery, TheEngineEndRecoversAndAFailedMapDoesNotHoldTheBuffer) {
  FailWrites(false);
  EXPECT_TRUE(NoteTextWrite(2, 0, 7, L({"seven"}), "<c>", false, false));
  EXPECT_FALSE(NoteTextFlushNoteBuffer());
  EXPECT_TRUE(FinalNoteText());
  EXPECT_EQ(Recovered(), (std::vector<std::string>{"MyNotes-00007-20251215-120000.txt"}));
  EXPECT_EQ(hooks.messages.shown.size(), 1u);
  EXPECT_EQ(gNoteTextBuffer.FilePath, "");

  // The note file is written and only its map fails: nothing to recover, the next file loads.
  plat::SetWriteFaultHook(nullptr);
  mapSaveFails = true;
  EXPECT_FALSE(NoteTextWrite(4, 0, 3, L({"three"}), "<d>", false, true));
  EXPECT_EQ(vrntest::Sandbox::Read(notes + "MyNotes00/v00000"), "00003-Ge1.3 <d>\r\n three\r\n");
  EXPECT_TRUE(NoteTextLoad(2, 1, 1));
  EXPECT_FALSE(gNoteTextBuffer.Dirty);
  EXPECT_EQ(Recovered().size(), 1u);
  EXPECT_EQ(hooks.messages.shown.size(), 1u);
}

}  // namespace
