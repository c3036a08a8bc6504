// labels: unit shell automation
// The request interpreter over a fake engine and window: one request -> reply table run in
// order from a fresh server (errors 0-6, every command, "*" and quoted tokens, separators,
// markup and dashes, the confirmation step), then the faults the interpreter must not have
// and the automation method's two failures.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <stdexcept>
#include <vector>

#include "foundation/messages/msgs.h"
#include "foundation/messages/msgwriter.h"
#include "foundation/vrntypes.h"
#include "shell/automation/fserver.h"
#include "shell/mainwindow/mainstate.h"
#include "support/msgfixture.h"
#include "support/sandbox.h"
#include "fserver_fakes.h"

namespace {

using namespace fservertest;

TEST_F(ServerTest, RequestSequence) {
  struct Row {
    const char* request;
    std::string reply;
  };
  const std::vector<Row> rows = {
      {"GetVersionList", Err(6, "GetVersionList")},
      {"GetVerseText KJV \"Ge 1:1\"", Err(6, "GetVerseText KJV \"Ge 1:1\"")},
      {"", Err(0, "")},
      {"Nonsense here", Err(0, "Nonsense here")},
      {"OpenServer", "Reply: 2.10"},
      {"getversionlist", Err(0, "getversionlist")},
      {"GetVersionListX", Err(0, "GetVersionListX")},
      {"GetVersionList", "Reply: KJV\r\nWEB"},
      {"GetVersionTitleList", "Reply: KJV - The KJV\r\nWEB - The WEB"},
      {"GetBookAbbreviationsForVersion KJV", "Reply: Ge\r\nEx"},
      {"GetBookNamesForVersion \"KJV extra words\"", "Reply: Genesis\r\nExodus"},
      {"GetBookNamesForVersion NIV", Err(1, "NIV")},
      {"GetBookNamesForVersion BAD", Err(1, "BAD")},
      {"GetBookNamesForVersion", Err(1, "")},
      {"Options ;", "Reply: "},
      {"GetVersionList", "Reply: KJV;WEB"},
      {"Options \"; \"", "Reply: "},
      {"GetBookAbbreviationsForVersion KJV", "Reply: Ge; Ex"},
      {"Options *", "Reply: "},
      {"GetVersionList", "Reply: KJVWEB"},
      {"GetChapterCountForBook KJV Ge", "Reply: 2"},
      {"GetChapterCountForBook KJV Ex", "Reply: 1"},
      {"GetChapterCountForBook KJV Zz", Err(2, "Zz 1:1")},
      {"GetVerseCountForChapter KJV Ge 1", "Reply: 3"},
      {"GetVerseCountForChapter KJV Ge 2", "Reply: 2"},
      {"GetVerseCountForChapter KJV Ex 1", "Reply: 2"},
      {"GetVerseCountForChapter KJV Ge 3", Err(2, "Ge 3:1")},
      {"GetVerseCountForChapter KJV Ge 0", Err(2, "Ge 0:1")},
      {"GetVerseCountForChapter KJV Ex -1", Err(2, "Ex -1:1")},
      {"GetVerseText KJV \"Ge 1:1\"", "Reply: In the beginning God created"},
      {"GetVerseText KJV \"Ge 2:1\"", "Reply: blot me -- out-now x"},
      // The reply's own first seven characters decide the prefix; a verse without text
      // leaves the reply empty.
      {"GetVerseText KJV \"Ge 2:2\"", "Error: not really an error"},
      {"GetVerseText KJV \"Ge 1:3\"", "Reply: "},
      {"GetVerseText KJV \"Ge 9:9\"", Err(2, "Ge 9:9")},
      {"GetVerseText NIV \"Ge 1:1\"", Err(1, "NIV")},
      {"Options ,", "Reply: "},
      {"GetSearchList KJV god 0 *", "Reply: V1,V4,V6"},
      {"GetSearchList KJV \"in the beginning\" T Ex", "Reply: V1,V4,V6"},
      {"GetSearchList KJV some 0 *", "Reply: V4"},
      {"GetSearchList KJV unconfirmed 0 *", Err(3, "unconfirmed")},
      {"GetSearchList KJV none 0 *", Err(3, "none")},
      {"GetSearchList KJV broken 0 *", Err(4, "broken")},
      {"GetSearchList KJV god 0 bogus", Err(5, "bogus")},
      {"GetSearchList NIV god 0 *", Err(1, "NIV")},
      {"OpenServer", "Reply: 2.10"},
      {"GetVersionList", "Reply: KJV\r\nWEB"},
      {"CloseServer", "Reply: CloseServer"},
      {"CloseServer", "Reply: CloseServer"},
      {"GetVersionList", "Reply: KJV\r\nWEB"},
  };
  for (const Row& r : rows) EXPECT_EQ(Run(r.request), r.reply) << "request: " << r.request;
  EXPECT_TRUE(IsServerOpen());
  EXPECT_EQ(gServerSessionCount, 0);
}

TEST_F(ServerTest, OpenAndCloseDriveTheWindow) {
  EXPECT_EQ(Run("OpenServer"), "Reply: 2.10");
  EXPECT_EQ(window.calls, (std::vector<std::string>{"close all", "hide quick study", "minimise"}));
  window.calls.clear();
  EXPECT_EQ(Run("OpenServer"), "Reply: 2.10");  // Quick Study already hidden
  EXPECT_EQ(window.calls, (std::vector<std::string>{"close all", "minimise"}));
  EXPECT_EQ(gServerSessionCount, 2);
  window.calls.clear();
  Run("CloseServer");
  EXPECT_TRUE(window.calls.empty()) << "the first of two closes leaves the program running";
  Run("CloseServer");
  EXPECT_EQ(window.calls, (std::vector<std::string>{"restore", "close"}));
  window.calls.clear();
  Run("CloseServer");  // one more than opened: nothing the client opened is left to close
  EXPECT_EQ(gServerSessionCount, 0);
  EXPECT_TRUE(window.calls.empty());
}

// Sessions are counted per client connection: a client closes only what it opened, so one
// that never opened the server cannot end the program under another.
TEST_F(ServerTest, AClientClosesOnlyTheSessionsItOpened) {
  const auto run = [](const std::string& request, const std::string& client) {
    std::string reply;
    ExecuteRemoteRequest(request, reply, client);
    return reply;
  };
  EXPECT_EQ(run("OpenServer", ":1.7"), "Reply: 2.10");
  window.calls.clear();
  EXPECT_EQ(run("CloseServer", ":1.9"), "Reply: CloseServer");
  EXPECT_EQ(run("CloseServer", ":1.9"), "Reply: CloseServer");
  EXPECT_TRUE(window.calls.empty());
  EXPECT_EQ(gServerSessionCount, 1);
  EXPECT_EQ(run("GetVersionList", ":1.9"), "Reply: KJV\r\nWEB");  // the server is still open
  // Two clients with a session each: the program ends with the last one's close.
  EXPECT_EQ(run("OpenServer", ":1.9"), "Reply: 2.10");
  window.calls.clear();
  EXPECT_EQ(run("CloseServer", ":1.7"), "Reply: CloseServer");
  EXPECT_EQ(run("CloseServer", ":1.7"), "Reply: CloseServer");
  EXPECT_TRUE(window.calls.empty());
  EXPECT_EQ(run("CloseServer", ":1.9"), "Reply: CloseServer");
  EXPECT_EQ(window.calls, (std::vector<std::string>{"restore", "close"}));
  EXPECT_EQ(gServerSessionCount, 0);
}

TEST_F(ServerTest, OpenServerResetsTheSeparator) {
  Run("OpenServer");
  Run("Options ;");
  EXPECT_EQ(Run("GetVersionList"), "Reply: KJV;WEB");
  Run("OpenServer");  // another client
  EXPECT_EQ(Run("GetVersionList"), "Reply: KJV\r\nWEB");
}

TEST_F(ServerTest, SearchArgumentsReachTheEngine) {
  Run("OpenServer");
  gVerseList = {0};
  EXPECT_EQ(Run("GetSearchList KJV \"in the beginning\" t *"), "Reply: V1\r\nV4\r\nV6");
  // The range "*" is empty and the range words are line 1 of section 11.
  EXPECT_NE(std::find(engine.calls.begin(), engine.calls.end(), "range '' words 'All OldTestament NewTestament'"),
            engine.calls.end());
  EXPECT_NE(std::find(engine.calls.begin(), engine.calls.end(), "phrase in the beginning"), engine.calls.end());
  EXPECT_EQ(window.calls.back(), "range 1-7");
  EXPECT_EQ(gVerseList, (TVerseListArray{3, 1, 4, 6})) << "the hits stay in the verse list";
  for (const char* flag : {"1", "T", "true"}) {
    Run(std::string("GetSearchList KJV x ") + flag + " Ex");
    EXPECT_EQ(engine.calls[engine.calls.size() - 1], "phrase x") << flag;
  }
  for (const char* flag : {"0", "F", "yes", "*"}) {
    Run(std::string("GetSearchList KJV x ") + flag + " Ex");
    EXPECT_EQ(engine.calls[engine.calls.size() - 1], "words x") << flag;
  }
  // Confirmation removes the failing hits and keeps the list's count in element 0.
  Run("GetSearchList KJV some 0 *");
  EXPECT_EQ(gVerseList, (TVerseListArray{1, 4}));
  // The book argument is mapped to module characters, the verse text back to Windows.
  engine.calls.clear();
  Run("GetVerseText KJV \"Ge 1:1\"");
  EXPECT_EQ(engine.calls, (std::vector<std::string>{"find KJV", "map2 Ge 1:1", "map0 In the [beginning] God \\_created\\_"}));
}

TEST_F(ServerTest, ADataSetThatCannotBeSelectedIsError1) {
  Run("OpenServer");
  engine.selectFails = true;
  for (const char* r : {"GetBookAbbreviationsForVersion KJV", "GetBookNamesForVersion KJV",
                        "GetChapterCountForBook KJV Ge", "GetVerseCountForChapter KJV Ge 1"})
    EXPECT_EQ(Run(r), Err(1, "KJV")) << r;
  // Verse text and search select through the reference conversion and the search.
  EXPECT_EQ(Run("GetVerseText KJV \"Ge 1:1\""), "Reply: In the beginning God created");
}

TEST_F(ServerTest, AutomationMethodFailures) {
  host.f.ReadyFlag = false;
  TRequestResult r = ExecuteRequest("OpenServer");
  EXPECT_EQ(r.status, TRequestStatus::NotReady);
  EXPECT_EQ(r.reply, "    VorlanBible Not Ready");
  EXPECT_FALSE(IsServerOpen()) << "nothing ran";
  MdiForm = nullptr;
  EXPECT_EQ(ExecuteRequest("OpenServer").status, TRequestStatus::NotReady);
  MdiForm = &host;
  host.f.ReadyFlag = true;
  r = ExecuteRequest("OpenServer");
  EXPECT_EQ(r.status, TRequestStatus::Done);
  EXPECT_EQ(r.reply, "Reply: 2.10");
  // A chapter that is no decimal number, on a reference that still converts.
  r = ExecuteRequest("GetVerseCountForChapter KJV Ge x");
  EXPECT_EQ(r.status, TRequestStatus::Unexpected);
  EXPECT_NE(r.reply.find("'x' is not a valid integer value"), std::string::npos) << r.reply;
  // The server goes on after a failure.
  EXPECT_EQ(ExecuteRequest("GetChapterCountForBook KJV Ge").reply, "Reply: 2");
}

TEST_F(ServerTest, ErrorMessageForm) {
  std::string reply;
  ErrorMessage(6, "", reply);
  EXPECT_EQ(reply, "Error: (6) Server Not Open");
  ErrorMessage(0, "a b", reply);
  EXPECT_EQ(reply, "Error: (0) Invalid Command <a b>");
  ErrorMessage(7, "x", reply);  // no such line: the form stays
  EXPECT_EQ(reply, "Error: (7)  <x>");
}

TEST_F(ServerTest, TransportLayerDeletesTheServerFile) {
  const std::string saved = gUserDataPath;
  gUserDataPath = box.root();
  std::ofstream(box.root() + "Server.Vrn") << "x";
  OpenServerTransportLayer();
  EXPECT_FALSE(std::filesystem::exists(box.root() + "Server.Vrn"));
  OpenServerTransportLayer();  // a missing file is no error
  CloseServerTransportLayer();
  gUserDataPath = saved;
}

}  // namespace
