// labels: unit notes enginegaps
// The note-map builder's order test: every header is compared with the one taken before it,
// in its file and across files, and each header out of order is reported once.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/files/iolib.h"
#include "foundation/messages/msgs.h"
#include "foundation/files/notefolders.h"
#include "support/msgfixture.h"
#include "support/recorders.h"
#include "support/sandbox.h"

namespace {

TEST(NoteMapSequence, EveryHeaderOutOfOrderIsReportedOnce) {
  struct Case {
    const char* what;
    std::vector<std::pair<const char*, const char*>> files;  // path below the note set, text
    std::vector<int> bits;
    std::vector<std::string> reported;  // the headers of the 122 messages, in order
  } cases[] = {
      {"falling run", {{"Nt00/v00000", "00005\r\n a\r\n00003\r\n b\r\n00002\r\n c\r\n00001\r\n d\r\n"}}, {5},
       {"00003", "00002", "00001"}},
      {"one step back", {{"Nt00/v00000", "00005\r\n a\r\n00007\r\n b\r\n00006\r\n c\r\n00008\r\n d\r\n"}}, {5, 7, 8},
       {"00006"}},
      {"repeated in its file", {{"Nt00/v00000", "00005\r\n a\r\n00005\r\n b\r\n"}}, {5}, {"00005"}},
      {"back across files",
       {{"Nt00/v00000", "00020\r\n a\r\n00030\r\n b\r\n"}, {"Nt03/v03000", "00025\r\n c\r\n03001\r\n d\r\n"}},
       {20, 30, 3001},
       {"00025"}},
      {"in order", {{"Nt00/v00000", "00001\r\n a\r\n00009\r\n b\r\n"}, {"Nt03/v03000", "03000\r\n c\r\n"}},
       {1, 9, 3000},
       {}},
  };
  for (const Case& c : cases) {
    vrntest::Sandbox box;
    vrntest::RecordingHooks hooks;
    InitialIOLib();
    TMessageBodies bodies = vrntest::StandardMessageBodies();
    bodies[122] = {"Note sequence", "Out of order: %1"};
    ASSERT_EQ(LoadMessages(vrntest::WriteMessageFile(box.root() + "Messages.TST", vrntest::MessageFileLines(bodies))), 0);
    for (const auto& [path, text] : c.files) box.Write(std::string("n/") + path, text);
    BldNoteMap("Nt", 50, 0, box.root() + "n/");
    const std::string map = vrntest::Sandbox::Read(box.root() + "n/Nt.Map");
    std::string expected(kNoteMapBytes, '\0');
    for (int v : c.bits) expected[static_cast<std::size_t>(v - 1) / 8] |= static_cast<char>(0x80 >> ((v - 1) % 8));
    EXPECT_TRUE(map.compare(0, kNoteMapBytes, expected) == 0) << c.what;
    std::vector<std::string> reported;
    for (const auto& m : hooks.messages.shown) {
      ASSERT_NE(m.text.find("Out of order: "), std::string::npos) << c.what << ": " << m.text;
      const std::size_t dash = m.text.find(" - ");
      ASSERT_NE(dash, std::string::npos) << m.text;
      reported.push_back(m.text.substr(dash + 3, 5));
    }
    EXPECT_EQ(reported, c.reported) << c.what;
    FinalIOLib();
    ResetMsgs();
  }
}

}  // namespace
