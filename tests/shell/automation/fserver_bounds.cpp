// labels: unit shell automation hardening
// What a client sends is bounded: the separator, the reply a search builds, the request
// itself (refused without its echo); and the replies the protocol fixes.
#include <gtest/gtest.h>

#include <string>

#include "fserver_fakes.h"
#include "shell/automation/fserver.h"

namespace {

using namespace fservertest;

TEST_F(ServerTest, ASeparatorIsCutToSixteenBytes) {
  Run("OpenServer");
  // The longest separator a request can carry; a longer request is refused whole (below).
  EXPECT_EQ(Run("Options " + std::string(kMaxRequestBytes - 8, ';')), "Reply: ");
  EXPECT_EQ(gListSeparator.size(), kMaxSeparatorBytes);
  EXPECT_EQ(Run("GetVersionList"), "Reply: KJV" + std::string(16, ';') + "WEB");
}

TEST_F(ServerTest, ASearchListLongerThanAReplyIsTheSearchsError) {
  Run("OpenServer");
  // Every verse of a module with very long references, more than 16 MB of them.
  engine.longReferences = true;
  EXPECT_EQ(Run("GetSearchList KJV many 0 *"), Err(4, "many"));
  engine.longReferences = false;
  EXPECT_EQ(Run("GetSearchList KJV god 0 *"), "Reply: V1\r\nV4\r\nV6");
}

TEST_F(ServerTest, ARequestOverSixtyFourKilobytesIsRefusedWithoutItsEcho) {
  Run("OpenServer");
  const std::string huge = "GetVerseText KJV \"" + std::string(20 * 1024 * 1024, 'x') + "\"";
  EXPECT_EQ(Run(huge), Err(0, ""));
  // One at the bound is still a request.
  std::string atBound = "Nonsense " + std::string(kMaxRequestBytes - 9, 'y');
  ASSERT_EQ(atBound.size(), kMaxRequestBytes);
  EXPECT_EQ(Run(atBound), Err(0, atBound));
  EXPECT_EQ(engine.calls.size(), 0u) << "nothing reached the engine";
}

}  // namespace
