// labels: unit messages
// The language message file: loading and its checks, reading sections, the message and
// question routines and the library-category cross-check.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "foundation/messages/msgs.h"
#include "foundation/vrntypes.h"
#include "support/msgfixture.h"
#include "support/recorders.h"
#include "support/recorders_ext.h"
#include "support/sandbox.h"

namespace {

using vrntest::MessageFileLines;
using vrntest::StandardMessageBodies;

// Hook types of the message dialog.
constexpr int kHookError = 0, kHookWarning = 1, kHookInformation = 2, kHookQuestion = 3;

std::size_t HeaderIndex(const TStringList& lines, int id) {
  const std::string header = std::string("_") + MessageSectionNames[id];
  return static_cast<std::size_t>(std::find(lines.begin(), lines.end(), header) - lines.begin());
}

void InsertBody(TStringList& lines, int id, const TStringList& body) {
  lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(HeaderIndex(lines, id)) + 1, body.begin(), body.end());
}

class MessageFile : public ::testing::Test {
 protected:
  vrntest::Sandbox sandbox;
  vrntest::RecordingHooks hooks;
  vrntest::RecordingHooksExt ext;

  void SetUp() override {
    ResetMsgs();
    gOpt.Language = "ENG";
  }
  void TearDown() override {
    ResetMsgs();
    gOpt = TOpt();
  }
  std::string File() const { return sandbox.root() + "Messages.TST"; }
  std::string Write(const TStringList& lines) { return vrntest::WriteMessageFile(File(), lines); }
  // Loads a file of the standard bodies plus these; answers LoadMessages' answer.
  int Load(TMessageBodies extra = {}, const std::function<void(TStringList&)>& change = nullptr) {
    TMessageBodies bodies = StandardMessageBodies();
    for (auto& [id, body] : extra) bodies[id] = body;
    return LoadMessages(Write(MessageFileLines(bodies, change)));
  }
  std::vector<std::string> Texts() const {
    std::vector<std::string> t;
    for (const auto& m : hooks.messages.shown) t.push_back(m.text);
    return t;
  }
  std::string Read(int id) {
    std::string line;
    GetMessage(id, line);
    return line;
  }
};

// ---- the tables ----

TEST(MessageTables, SectionNamesAndClasses) {
  EXPECT_STREQ(MessageSectionNames[0], "");
  EXPECT_STREQ(MessageSectionNames[1], "Control");
  EXPECT_STREQ(MessageSectionNames[160], "FormConfigureUserSystem");
  EXPECT_STREQ(MessageSectionNames[333], "ZEnd");
  for (int id : {126, 134, 222, 258, 287}) {
    const std::string name = MessageSectionNames[id];
    EXPECT_NE(name.find("Reserved"), std::string::npos) << id;
  }
  // Every name carries the class prefix its number range has.
  const struct {
    int first, last;
    std::uint8_t cls;
  } ranges[] = {{1, 32, 1},    {33, 145, 2},   {146, 269, 3},  {270, 273, 4},  {274, 287, 5},
                {288, 291, 6}, {292, 312, 7}, {313, 318, 8}, {319, 332, 9}, {333, 333, 10}};
  for (const auto& r : ranges)
    for (int id = r.first; id <= r.last; ++id)
      EXPECT_EQ(GetMessageClassFromHeader(std::string("_") + MessageSectionNames[id]), r.cls) << id;
  EXPECT_EQ(std::string(EnglishSiteHost).size(), 15u);
  EXPECT_EQ(std::string(OtherLanguageSiteHost).size(), 15u);
}

TEST_F(MessageFile, HeaderWithoutClassIsReported) {
  EXPECT_EQ(GetMessageClassFromHeader("_Bogus"), 0);
  ASSERT_EQ(Texts().size(), 1u);
  EXPECT_EQ(Texts()[0],
            "Msgs:GetMessageClassFromHeader - ***Internal Error. No message class for <_Bogus> Message file likely "
            "corrupted during installation.");
}

// ---- the check number ----

TEST(MessageCheck, CheckNumberCases) {
  const struct {
    TStringList lines;
    bool sound;
  } cases[] = {
      {{"abc", "_ZEnd 00591"}, true},           // 1 + 97*1 + 98*2 + 99*3
      {{"abc   ", "_ZEnd 00591"}, true},        // trailing blanks are trimmed before summing
      {{"abc // x", "_ZEnd 00591"}, false},     // a comment is part of the stored text
      {{"abc", "_ZEnd 00592"}, false},
      {{"abc", "_ZEnd 5x1"}, false},            // unreadable number
      {{"abc", "_Warning 00591"}, false},       // last line not _ZEnd
      {{}, false},
  };
  for (const auto& c : cases) {
    TStringList lines = c.lines;
    EXPECT_EQ(MsgVerifyCrc(lines), c.sound) << (c.lines.empty() ? "" : c.lines[0]);
  }
  TStringList noEnd = {"abc", "def"};
  EXPECT_FALSE(MsgVerifyCrc(noEnd));
  EXPECT_EQ(noEnd.back(), "_ZEnd ?????");
  TStringList trimmed = {"abc  \t", "_ZEnd 00591"};
  MsgVerifyCrc(trimmed);
  EXPECT_EQ(trimmed[0], "abc");
}

TEST(MessageCheck, StripCommentsTable) {
  const struct {
    const char* in;
    const char* out;  // nullptr: the line is removed
  } cases[] = {
      {"plain text   ", "plain text"},
      {"", ""},                                              // an empty line stays
      {"// only a comment", nullptr},
      {"   // indented comment", nullptr},
      {"text // comment", "text"},
      {"see http://www.vorlan.test/x // comment", "see http://www.vorlan.test/x"},
      {"visit //www.vorlan.test now // comment", "visit //www.vorlan.test now"},
      {"two http://a.test and http://b.test", "two http://a.test and http:"},
  };
  TStringList lines;
  for (const auto& c : cases) lines.push_back(c.in);
  StripComments(lines);
  TStringList expected;
  for (const auto& c : cases)
    if (c.out) expected.push_back(c.out);
  EXPECT_EQ(lines, expected);
}

// ---- loading ----

TEST_F(MessageFile, ShippedFileLoadsClean) {
  ASSERT_EQ(LoadMessages(vrntest::StagedMessageFile()), 0);
  EXPECT_TRUE(hooks.messages.shown.empty());
  const std::vector<std::string> captions = {"OK",      "Cancel",   "Help",     "Exit",
                                             "Yes",     "No",       "Browse",   "Apply",
                                             "Question", "Error",   "Information", "Warning"};
  for (int c = 0; c < plat::kStandardCaptionCount; ++c) EXPECT_EQ(ext.mainFields.captions[c], captions[c]) << c;
  const std::string title = Read(1);
  EXPECT_FALSE(title.empty());
  EXPECT_EQ(title.find(':'), std::string::npos);
  EXPECT_NE(Read(0).find("2.00.04"), std::string::npos);
}

TEST_F(MessageFile, MissingFileAnswersOne) {
  const std::string name = sandbox.root() + "Messages.XYZ";
  EXPECT_EQ(LoadMessages(name), 1);
  ASSERT_EQ(hooks.messages.shown.size(), 1u);
  EXPECT_EQ(hooks.messages.shown[0].text, "Message file not found: " + name);
  EXPECT_EQ(hooks.messages.shown[0].caption, name);
  EXPECT_EQ(hooks.messages.shown[0].type, kHookError);
}

TEST_F(MessageFile, DamagedFilesAnswerTwo) {
  const struct {
    const char* what;
    std::function<void(TStringList&)> change;
    std::string text;  // "" : no box at all
  } cases[] = {
      {"a character changed after sealing", [](TStringList& l) { l[2][0] = 'X'; },
       "CRC Check failed for Messages: "},
      {"a comment added", [](TStringList& l) { l[1] += " // note"; }, "CRC Check failed for Messages: "},
      {"the last line is gone", [](TStringList& l) { l.pop_back(); }, "CRC Check failed for Messages: "},
      {"a 334th header", [](TStringList& l) {
         l.insert(l.end() - 1, "_WarningExtra");
         SealMessageFile(l);
       }, ""},
      {"a wrong header name", [](TStringList& l) {
         l[HeaderIndex(l, 200)] = "_FormMailPrintDonationReceit";
         SealMessageFile(l);
       }, "Message File Header Corrupt - _FormMailPrintDonationReceipt _FormMailPrintDonationReceit. Last "
          "match:FormMailOrderSystem"},
  };
  for (const auto& c : cases) {
    hooks.messages.shown.clear();
    EXPECT_EQ(Load({}, c.change), 2) << c.what;
    if (c.text.empty()) {
      EXPECT_TRUE(hooks.messages.shown.empty()) << c.what;
      continue;
    }
    ASSERT_EQ(hooks.messages.shown.size(), 1u) << c.what;
    EXPECT_EQ(hooks.messages.shown[0].text.rfind(c.text, 0), 0u) << c.what << ": " << hooks.messages.shown[0].text;
    EXPECT_EQ(hooks.messages.shown[0].caption, File());
    EXPECT_EQ(hooks.messages.shown[0].type, kHookError);
  }
  hooks.messages.shown.clear();
  Load({}, [](TStringList& l) { l[0][0] = 'X'; });
  EXPECT_EQ(Texts(), std::vector<std::string>{"CRC Check failed for Messages: " + File()});
}

TEST_F(MessageFile, HeaderOfNoClass) {
  // Section 200's header replaced by one of no class: the class notice, then the header box.
  EXPECT_EQ(Load({}, [](TStringList& l) {
              l[HeaderIndex(l, 200)] = "_Bogus";
              SealMessageFile(l);
            }),
            2);
  ASSERT_EQ(Texts().size(), 2u);
  EXPECT_NE(Texts()[0].find("No message class for <_Bogus>"), std::string::npos);
  EXPECT_EQ(Texts()[1], "Message File Header Corrupt - _FormMailPrintDonationReceipt _Bogus");
}

TEST_F(MessageFile, TrailingBlankKeepsTheFileSound) {
  EXPECT_EQ(Load({}, [](TStringList& l) { l[1] += "   "; }), 0);
  EXPECT_TRUE(hooks.messages.shown.empty());
}

TEST_F(MessageFile, EditorCheckDecidesTheAnswer) {
  ext.mainFields.captions = {};
  vrntest::CountingMessageFileCheck check;
  check.answer = false;
  plat::hooksExt().messageFileCheck = &check;
  EXPECT_EQ(Load(), 2);
  EXPECT_EQ(check.calls, 1);
  EXPECT_EQ(ext.mainFields.captions[plat::kCaptionOk], "");  // captions are not read then
}

TEST_F(MessageFile, CaptionsOnlyWithAMainWindow) {
  hooks.mainWindow.exists = false;
  EXPECT_EQ(Load(), 0);
  EXPECT_EQ(ext.mainFields.captions[plat::kCaptionOk], "");
}

TEST_F(MessageFile, EnglishUsersGetTheEnglishHost) {
  const std::string line = std::string("see http://") + OtherLanguageSiteHost + " or " + OtherLanguageSiteHost;
  const std::string english = std::string("see http://") + EnglishSiteHost + " or " + OtherLanguageSiteHost;
  for (const char* language : {"ENG", "GER"}) {
    ResetMsgs();
    gOpt.Language = language;
    ASSERT_EQ(Load({{33, {"Title", line}}}), 0);
    Read(33);
    EXPECT_EQ(Read(0), std::string(language) == "ENG" ? english : line) << language;
  }
}

// ---- reading ----

TEST_F(MessageFile, ReadingSections) {
  ASSERT_EQ(Load({{146, {"About", "Line two"}}, {33, {"Bible not found", "Text"}}}), 0);
  EXPECT_EQ(Read(146), "About");
  EXPECT_EQ(Read(0), "Line two");
  EXPECT_TRUE(hooks.messages.shown.empty());
  // A Form section read past its end reports it; an Error section answers empty silently.
  EXPECT_EQ(Read(0), "");
  EXPECT_EQ(Texts(), std::vector<std::string>{"Msgs:GetMessage - Not enough lines in Message FormAboutBox"});
  hooks.messages.shown.clear();
  EXPECT_EQ(Read(33), "Bible not found");
  EXPECT_EQ(Read(0), "Text");
  EXPECT_EQ(Read(0), "");
  EXPECT_EQ(Read(0), "");  // stays before the next header
  EXPECT_TRUE(hooks.messages.shown.empty());
  // Out of range and without a section being read: empty.
  EXPECT_EQ(Read(334), "");
  EXPECT_EQ(Read(-1), "");
  ClearExcessMessageLines();
  EXPECT_EQ(Read(0), "");
  EXPECT_TRUE(hooks.messages.shown.empty());
}

TEST_F(MessageFile, DebugModeNamesFormSections) {
  ASSERT_EQ(Load({{146, {"About"}}, {33, {"Error title"}}}), 0);
  hooks.mainWindow.debug = true;
  EXPECT_EQ(Read(146), "About [FormAboutBox]");
  EXPECT_EQ(Read(33), "Error title");
}

TEST_F(MessageFile, BeforeLoadingTheSectionIsNamed) {
  std::string line;
  GetMessage(160, line);
  EXPECT_EQ(line, "Msg: FormConfigureUserSystem");
  EXPECT_EQ(gMessageId, 160);
  GetMessage(0, line);
  EXPECT_EQ(line, "");
}

TEST_F(MessageFile, SurplusLines) {
  ASSERT_EQ(Load({{33, {"Title", "Text", "/*", "surplus"}}, {1, {"Title", "Version 2.00.04", "more"}}}), 0);
  std::string text;
  Read(33);
  GetMessageText(text);
  EXPECT_EQ(text, "Text");
  CheckExcessMessageLines();
  EXPECT_EQ(Texts(), std::vector<std::string>{
                         "Msg:CheckExcessMessageLines - Too many lines in Message: <ErrorAssociatedBibleNotFound>"});
  EXPECT_EQ(gMessageLine, -1);
  // The box that shows the report checks its own lines, as a form does: it finds the read
  // ended, so it reports nothing again.
  struct CheckingBox : plat::MessageDialog {
    int shows = 0;
    int Show(const std::string&, const std::string&, const std::string&, int) override {
      if (++shows < 3) CheckExcessMessageLines();
      return plat::kAnswerYes;
    }
  } box;
  plat::MessageDialog* saved = plat::hooks().messageDialog;
  plat::hooks().messageDialog = &box;
  Read(33);
  GetMessageText(text);
  CheckExcessMessageLines();
  plat::hooks().messageDialog = saved;
  EXPECT_EQ(box.shows, 1);
  hooks.messages.shown.clear();
  Read(1);
  Read(34);  // starting a section checks the previous one; section 1 may hold more
  EXPECT_TRUE(hooks.messages.shown.empty());
}

TEST_F(MessageFile, TextsAndLists) {
  ASSERT_EQ(Load({{33, {"Title", "one", "", "two", "/*", "gone"}},
                  {274, {"first %1", "second %1 and %1", "third", "/*", "x"}},
                  {17, {"005 Commentaries", "200 Dictionaries", "/*"}},
                  {28, {"Library", "5 200 text", "/*"}}}),
            0);
  std::string text;
  Read(33);
  GetMessageText(text);
  EXPECT_EQ(text, "one  two");
  ClearExcessMessageLines();

  TStringList list = {"kept"};
  GetMessageList(274, list, "X");
  EXPECT_EQ(list, (TStringList{"kept", "first %1", "second X and %1", "third"}));
  ClearExcessMessageLines();

  TStringList names = {"old"};
  std::vector<std::int32_t> numbers = {1};
  GetMessageList(17, names, numbers, "");
  EXPECT_EQ(names, (TStringList{"Commentaries", "Dictionaries"}));
  EXPECT_EQ(numbers, (std::vector<std::int32_t>{5, 200}));

  TStringList none;
  GetMessageList(287, none, "");
  EXPECT_TRUE(none.empty());

  // A control section listed to its end without "/*": its end ends the list, silently.
  ClearExcessMessageLines();
  hooks.messages.shown.clear();
  ASSERT_EQ(Load({{16, {"Scanning", "Loading", "Saving"}}}), 0);
  TStringList titles;
  GetMessageList(16, titles, "");
  EXPECT_EQ(titles, (TStringList{"Scanning", "Loading", "Saving"}));
  EXPECT_TRUE(hooks.messages.shown.empty()) << Texts().front();
  EXPECT_EQ(AssignMessageId("Text", 33), "Text [ErrorAssociatedBibleNotFound]");
}

TEST_F(MessageFile, CategoryCrossCheck) {
  ASSERT_EQ(Load({{17, {"005 Commentaries", "200 Dictionaries", "300 Maps", "000 None", "/*"}},
                  {28, {"Library", "5 200 text", "7 more", "/*"}}}),
            0);
  EXPECT_EQ(Texts(), (std::vector<std::string>{"Invalid Library Category: 7", "Missing Library Category: 300"}));
}

// ---- messages and questions ----

TEST_F(MessageFile, ErrMsgRtnCases) {
  ASSERT_EQ(Load({{33, {"Bible missing", "The Bible %1 was", "not found: %1."}},
                  {89, {"Invalid Print Range", "The range to print is not valid: %1.", "Type a reference."}},
                  {319, {"New modules", "Modules were added."}},
                  {313, {"Licence", "Terms."}},
                  {146, {"About"}}}),
            0);
  const std::string longInsert(300, 'y');
  const struct {
    int id;
    std::string insert;
    bool debug;
    std::string text, caption;
    int type;
  } cases[] = {
      {33, "KJV", false, "The Bible KJV was not found: KJV.", "Bible missing [ErrorAssociatedBibleNotFound]",
       kHookError},
      {319, " KJV ", false, "Modules were added. <<KJV>>", "New modules [WarningAddNewModules]", kHookWarning},
      {319, "KJV", true, "Modules were added. <<KJV,WarningAddNewModules>>", "New modules [WarningAddNewModules]",
       kHookWarning},
      {313, "", false, "Terms.", "Licence [StatusConsumerLicence]", kHookInformation},
      // With nothing to insert the colon that would announce it goes with the place.
      {89, "", false, "The range to print is not valid. Type a reference.", "Invalid Print Range [ErrorInvalidPrintRange]",
       kHookError},
      {89, "Gen 99", false, "The range to print is not valid: Gen 99. Type a reference.",
       "Invalid Print Range [ErrorInvalidPrintRange]", kHookError},
      {319, longInsert, false, "Modules were added. <<" + std::string(256, 'y') + "...>>",
       "New modules [WarningAddNewModules]", kHookWarning},
  };
  for (const auto& c : cases) {
    hooks.messages.shown.clear();
    hooks.mainWindow.debug = c.debug;
    std::string shown;
    ErrMsgRtn(c.id, c.insert, shown);
    ASSERT_EQ(hooks.messages.shown.size(), 1u) << c.id;
    EXPECT_EQ(hooks.messages.shown[0].text, c.text);
    EXPECT_EQ(hooks.messages.shown[0].caption, c.caption);
    EXPECT_EQ(hooks.messages.shown[0].type, c.type);
    EXPECT_EQ(shown, c.text);
  }
  hooks.mainWindow.debug = false;
  hooks.messages.shown.clear();
  const int resets = hooks.mainWindow.cursorResets;
  std::string shown;
  ErrMsgRtn(146, "ins", shown);
  ASSERT_EQ(hooks.messages.shown.size(), 1u);
  EXPECT_EQ(hooks.messages.shown[0].text, "***Internal Error. Incorrect message type passed to error routine: FormAboutBox");
  EXPECT_EQ(hooks.messages.shown[0].caption, "ins");
  EXPECT_GT(hooks.mainWindow.cursorResets, resets);
}

TEST_F(MessageFile, QueryMessageCases) {
  ASSERT_EQ(Load({{308, {"Reset the program?", "All settings", "go."}},
                  {33, {"Not a question", "x"}},
                  {292, {"Show the module %1 in the tab row?", "Yes adds a tab."}}}),
            0);
  ext.mainFields.captions[plat::kCaptionQuestion] = "Question";
  hooks.messages.answers = {plat::kAnswerYes, plat::kAnswerNo};
  EXPECT_TRUE(QueryMessage(308, " now ", 89));
  ASSERT_EQ(hooks.messages.shown.size(), 1u);
  EXPECT_EQ(hooks.messages.shown[0].text, "Reset the program? All settings go. <<now>>");
  EXPECT_EQ(hooks.messages.shown[0].caption, "Question [QueryResetProgram]");
  EXPECT_EQ(hooks.messages.shown[0].helpTopic, "HelpResetProgram");
  EXPECT_EQ(hooks.messages.shown[0].type, kHookQuestion);
  // A section of another class is reported and still asked.
  EXPECT_FALSE(QueryMessage(33, "", 0));
  ASSERT_EQ(Texts().size(), 3u);
  EXPECT_EQ(Texts()[1], "Msgs:Query - MessageType Error for: ErrorAssociatedBibleNotFound");
  EXPECT_EQ(Texts()[2], "Not a question x");
  EXPECT_EQ(hooks.messages.shown[2].helpTopic, "");
  // A question with a place for its insert reads it there.
  hooks.messages.answers = {plat::kAnswerYes};
  EXPECT_TRUE(QueryMessage(292, "MHC", 0));
  EXPECT_EQ(hooks.messages.shown.back().text, "Show the module MHC in the tab row? Yes adds a tab.");
}

TEST_F(MessageFile, MessageBoxTypes) {
  hooks.messages.answers = {plat::kAnswerYes, plat::kAnswerYes, plat::kAnswerNo};
  EXPECT_TRUE(MessageBox("w", kMsgWarning, kMsgStylePlain, "c"));
  EXPECT_TRUE(MessageBox("e", kMsgError, kMsgStyleQuestion, "c"));
  EXPECT_FALSE(MessageBox("i", kMsgInformation, kMsgStylePlain, "c"));
  ASSERT_EQ(hooks.messages.shown.size(), 3u);
  EXPECT_EQ(hooks.messages.shown[0].type, kHookWarning);
  EXPECT_EQ(hooks.messages.shown[1].type, kHookQuestion);
  EXPECT_EQ(hooks.messages.shown[2].type, kHookInformation);
}

}  // namespace
