// labels: gui mainwindow
// The help viewer shows pages of the help folder and follows links only inside it.
#include "platform/qt/helpviewer_qt.h"

#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QUrl>
#include <QtWidgets/QApplication>
#include <QtWidgets/QTextBrowser>

#include "support/sandbox.h"
#include "support/testmain.h"

namespace {

struct HelpTree {
  vrntest::Sandbox box;
  std::string root = box.Dir("help/ENG");
  std::string index = box.Write("help/ENG/index.htm",
                                "<html><body><h1>Contents</h1><a href='topics/start.htm'>Getting started</a></body></html>");
  std::string start = box.Write("help/ENG/topics/start.htm", "<html><body><h1>Getting started</h1></body></html>");
  std::string secret = box.Write("private.htm", "<html><body><h1>Private</h1></body></html>");
};

std::string Shown(QTextBrowser* b) { return b ? b->source().toLocalFile().toStdString() : std::string(); }

TEST(HelpViewer, ShowsAPageAndFollowsLinksInsideTheHelpFolderOnly) {
  HelpTree t;
  plat::QtHelpViewer viewer;
  ASSERT_TRUE(viewer.Show(t.index, "Table of Contents"));
  QTextBrowser* b = viewer.Window();
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->objectName(), "HelpViewer");
  EXPECT_EQ(b->windowTitle(), "Table of Contents");
  EXPECT_EQ(Shown(b), t.index);
  EXPECT_TRUE(b->toPlainText().contains("Contents"));

  struct Link {
    const char* url;
    bool followed;
  } links[] = {
      {"topics/start.htm", true},
      {"../index.htm", true},           // from topics/start.htm back up, still inside
      {"../../private.htm", false},     // from index.htm: leaves the folder
      {"https://www.example.test/", false},
      {"missing.htm", false},
  };
  for (const Link& l : links) {
    const std::string before = Shown(b);
    emit b->anchorClicked(QUrl(QString::fromUtf8(l.url)));
    if (l.followed)
      EXPECT_NE(Shown(b), before) << l.url;
    else
      EXPECT_EQ(Shown(b), before) << l.url;
  }
  // An absolute file link outside the folder is refused too.
  emit b->anchorClicked(QUrl::fromLocalFile(QString::fromStdString(t.secret)));
  EXPECT_NE(Shown(b), t.secret);

  b->resize(640, 400);
  QDir().mkpath(QDir::current().absoluteFilePath("../screenshots/mainwindow"));
  b->grab().save(QDir::current().absoluteFilePath("../screenshots/mainwindow/help-viewer.png"));
  viewer.Close();
}

TEST(HelpViewer, RefusesWhatIsNoFile) {
  HelpTree t;
  plat::QtHelpViewer viewer;
  EXPECT_FALSE(viewer.Show("", "x"));
  EXPECT_FALSE(viewer.Show("relative.htm", "x"));
  EXPECT_FALSE(viewer.Show(t.root + "none.htm", "x"));
  EXPECT_FALSE(viewer.Show(t.root, "x")) << "a folder";
  EXPECT_EQ(viewer.Window(), nullptr);
}

}  // namespace

VRN_TEST_MAIN({.app = vrntest::TestApp::Gui});
