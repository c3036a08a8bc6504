// The request interpreter's test bed: a fake engine of two books and three versions, a fake
// main window, the shipped message section 24, and the reply of error n.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "foundation/messages/msgs.h"
#include "foundation/messages/msgwriter.h"
#include "foundation/vrntypes.h"
#include "shell/automation/fserver.h"
#include "shell/mainwindow/mainstate.h"
#include "support/msgfixture.h"
#include "support/sandbox.h"

namespace fservertest {

// Two books: Ge (2 chapters of 3 and 2 verses), Ex (1 chapter of 2 verses); verses 1..7.
struct Book {
  const char* abbr;
  const char* name;
  std::vector<int> verses;
};
inline const std::vector<Book> kBooks = {{"Ge", "Genesis", {3, 2}}, {"Ex", "Exodus", {2}}};

class FakeEngine : public TServerEngine {
 public:
  std::vector<std::string> calls;
  std::map<TInt, std::string> text = {{1, "In the [beginning] God \\_created\\_"},
                                      {4, "blot me \x97 out\x96now \\!x\\!"},
                                      {5, "Error: not really an error"}};
  bool selectFails = false;

  bool FindVersion(const std::string& abbr, TNotePtr& p) override {
    calls.push_back("find " + abbr);
    if (abbr == "KJV") p = 0;
    else if (abbr == "ASV") p = 1;
    else if (abbr == "BAD") p = 9;
    else return false;
    return true;
  }
  bool SelectVersion(TNotePtr p) override { return !selectFails && p != 9; }
  TInt BookCount() override { return static_cast<TInt>(kBooks.size()); }
  std::string DefaultBookAbbreviation(TInt b) override { return kBooks.at(b).abbr; }
  std::string BookName(TInt b) override { return kBooks.at(b).name; }
  TInt BookChapterIndex(TInt b) override {  // running chapter total, entry 0 is 1
    TInt n = 1;
    for (TInt i = 0; i < b; ++i) n += static_cast<TInt>(kBooks[i].verses.size());
    return n;
  }
  TInt VersesPerChapter(TInt c) override {
    for (const Book& b : kBooks)
      for (int v : b.verses)
        if (--c == 0) return v;
    throw std::out_of_range("chapter");
  }
  std::string WinMap(TNotePtr, const std::string& t, int mode) override {
    calls.push_back("map" + std::to_string(mode) + " " + t);
    return t;
  }
  // "<abbr> <c>:<v>", chapter 0 read as 1 as the engine's parser does.
  TInt RefToVrs(TNotePtr, const std::string& ref) override {
    const std::size_t sp = ref.find(' '), colon = ref.find(':');
    if (sp == std::string::npos || colon == std::string::npos) return 0;
    const std::string abbr = ref.substr(0, sp);
    int c = 0, v = 0;
    try {
      c = std::stoi(ref.substr(sp + 1, colon - sp - 1));
      v = std::stoi(ref.substr(colon + 1));
    } catch (...) {
      return abbr == "Ge" ? 1 : 0;  // a reference that still converts
    }
    if (c <= 0) c = 1;
    TInt verse = 0;
    for (const Book& b : kBooks) {
      if (abbr == b.abbr) {
        if (c > static_cast<int>(b.verses.size()) || v < 1 || v > b.verses[c - 1]) return 0;
        for (int i = 0; i < c - 1; ++i) verse += b.verses[i];
        return verse + v;
      }
      for (int n : b.verses) verse += n;
    }
    return 0;
  }
  TInt RefBook(TNotePtr, TInt verse) override { return verse <= 5 ? 1 : 2; }
  bool VerseText(TNotePtr, TInt verse, std::string& t) override {
    const auto it = text.find(verse);
    if (it == text.end()) return false;
    t = it->second;
    return true;
  }
  bool SearchRange(TNotePtr, const std::string& range, const std::string& words, TInt& first, TInt& last) override {
    calls.push_back("range '" + range + "' words '" + words + "'");
    if (range == "bogus") return false;
    first = range == "Ex" ? 6 : 1;
    last = 7;
    return true;
  }
  bool confirm = false;
  std::string lastQuery;
  bool longReferences = false;  // every reference a kilobyte long
  int Search(TNotePtr, bool phrase, const std::string& q, TVerseListArray& list) override {
    calls.push_back(std::string(phrase ? "phrase " : "words ") + q);
    lastQuery = q;
    confirm = q == "unconfirmed" || q == "some";
    if (q == "broken") return 7;
    if (q == "none") list = {0};
    else if (q == "many") {
      list = {31102};
      for (TInt v = 1; v <= 31102; ++v) list.push_back(v);
    } else list = {3, 1, 4, 6};
    return 0;
  }
  bool HitsNeedConfirming(TNotePtr) override { return confirm; }
  void SelectForConfirmation(TNotePtr) override { calls.push_back("select for confirmation"); }
  int VerseHit(TNotePtr, TInt verse, const TVerseListArray&) override { return verse == 4 && lastQuery == "some" ? 0 : 2; }
  std::string Reference(TNotePtr, TInt verse) override {
    return "V" + std::to_string(verse) + (longReferences ? std::string(1024, '.') : std::string());
  }
  bool VersionEntry(TNotePtr p, bool& selected, std::string& abbr, std::string& title) override {
    static const char* names[] = {"KJV", "ASV", "WEB"};
    if (p < 0 || p > 2) return false;
    selected = p != 1;
    abbr = names[p];
    title = abbr + " - The " + abbr;
    return true;
  }
};

class FakeWindow : public TServerWindow {
 public:
  std::vector<std::string> calls;
  bool quickStudy = true;
  void CloseAllWindows() override { calls.push_back("close all"); }
  bool QuickStudyShown() override { return quickStudy; }
  void HideQuickStudy() override {
    calls.push_back("hide quick study");
    quickStudy = false;
  }
  void Minimise() override { calls.push_back("minimise"); }
  void Restore() override { calls.push_back("restore"); }
  void QueueClose() override { calls.push_back("close"); }
  void SetSearchRange(TInt a, TInt b) override {
    calls.push_back("range " + std::to_string(a) + "-" + std::to_string(b));
  }
};

class Host : public TMainWindowHost {
 public:
  void CloseWindow() override {}
  int ClientWidth() const override { return 800; }
  int WindowWidth() const override { return 800; }
  int WindowHeight() const override { return 600; }
  void PostInitialization() override {}
  void SetBusyCursor(bool) override {}
  void FocusWindow() override {}
};

class ServerTest : public ::testing::Test {
 protected:
  vrntest::Sandbox box;
  FakeEngine engine;
  FakeWindow window;
  Host host;
  TMainWindowHost* savedForm = nullptr;

  void SetUp() override {
    TMessageBodies bodies;
    std::string error;
    ASSERT_TRUE(ReadMessageSources(VRN_SOURCE_DIR "/data/messages/ENG", bodies, error)) << error;
    ASSERT_EQ(LoadMessages(vrntest::WriteMessageFile(box.root() + "Messages.TST", vrntest::MessageFileLines(bodies))),
              0);
    ResetServer();
    SetServerEngine(&engine);
    SetServerWindow(&window);
    gVerseList = {0};
    savedForm = MdiForm;
    host.f.ReadyFlag = true;
    MdiForm = &host;
  }
  void TearDown() override {
    MdiForm = savedForm;
    SetServerEngine(nullptr);
    SetServerWindow(nullptr);
    ResetServer();
  }
  static std::string Run(const std::string& request) {
    std::string reply = "stale";
    ExecuteRemoteRequest(request, reply);
    return reply;
  }
};

// The shipped lines of section 24: line n + 2 for error n.
inline const char* const kLine[] = {"Invalid Command", "Version Not Found", "Invalid Reference", "No Verses Found",
                             "Search Failed",   "Invalid Range",     "Server Not Open"};
inline std::string Err(int n, const std::string& data) {
  return "Error: (" + std::to_string(n) + ") " + kLine[n] + (data.empty() ? "" : " <" + data + ">");
}

}  // namespace fservertest
