// labels: gui shell mainwindow partdetails
// The main window keeps a dialog at the size its form defaults gave it while it is shown, unless
// the dialog has a resize handler of its own (the message box sizes itself to its text); the
// window's fields start as the form does.
#include <gtest/gtest.h>

#include <QtWidgets/QApplication>
#include <QtWidgets/QDialog>
#include <QtWidgets/QPushButton>

#include "foundation/ui/formdefaults.h"
#include "foundation/vrntypes.h"
#include "shell/dialogs/ui/messagedialog.h"
#include "shell/mainwindow/menumodel.h"
#include "shell/mainwindow/menus.h"
#include "shell/mainwindow/ui/mdiform.h"
#include "support/formtests.h"
#include "support/recorders.h"
#include "support/sandbox.h"
#include "support/testmain.h"

namespace {

class ResizeRuleTest : public ::testing::Test {
 protected:
  vrntest::Sandbox box;
  vrntest::RecordingHooks hooks;
  vrntest::ScriptedFormRunner runner;
  void SetUp() override {
    gUserDataPath = box.Dir("user");
    gProgramPath = box.Dir("pgm");
    plat::modalRunner() = &runner;
  }
  void TearDown() override {
    plat::ResetModalRunner();
    gUserDataPath.clear();
    gProgramPath.clear();
  }
};

QDialog* PlainDialog(const char* name) {
  auto* d = new QDialog;
  d->setObjectName(name);
  d->resize(300, 160);
  PlacedButton(d, "CmdOk", "OK", {20, 100, 75, 25});
  return d;
}

// Each dialog is resized by its script while shown; `kept` says whether the size comes back.
TEST_F(ResizeRuleTest, ADialogWithoutAResizeHandlerKeepsItsSize) {
  TMdiForm form(nullptr, false);
  MdiForm = &form;
  form.resize(900, 640);
  form.show();
  vrntest::Pump(50);
  struct Case {
    const char* what;
    std::function<QDialog*()> make;
    bool kept;
  };
  const Case cases[] = {
      {"a plain dialog", [] { return PlainDialog("PlainDialog"); }, true},
      {"the multimedia viewer", [] { return PlainDialog("MultiMedia"); }, false},
      {"the message box",
       [] {
         auto* m = new TMessageDialog;
         m->FormInit("A line of text for the box.", "Caption", 2, "");
         return m;
       },
       false},
  };
  for (const Case& c : cases) {
    QDialog* d = c.make();
    SetFormDefaults(*d);
    const QSize given = d->size();
    const void* remembered = nullptr;
    QSize after;
    runner.scripts[d->objectName().toStdString()] = [&](QDialog& shown) {
      remembered = form.f.FixedSizeControl;
      shown.resize(given.width() + 120, given.height() + 80);
      vrntest::Pump(30);
      after = shown.size();
      shown.accept();
    };
    QPointer<QWidget> p(d);
    ShowForm(p);
    EXPECT_EQ(p, nullptr) << c.what;
    if (c.kept) {
      EXPECT_EQ(after, given) << c.what;
      EXPECT_EQ(remembered, static_cast<const void*>(d)) << c.what;
    } else {
      EXPECT_EQ(after, QSize(given.width() + 120, given.height() + 80)) << c.what;
      EXPECT_EQ(remembered, nullptr) << c.what;
    }
    // Closed, the dialog is forgotten: nothing of it is kept for the next one.
    EXPECT_EQ(form.f.FixedSizeControl, nullptr) << c.what;
  }
  MdiForm = nullptr;
}

// A dialog the next one replaced resizes freely; one deleted without ShowForm is forgotten.
TEST_F(ResizeRuleTest, OnlyTheRememberedDialogIsHeld) {
  TMdiForm form(nullptr, false);
  MdiForm = &form;
  form.show();
  std::unique_ptr<QDialog> first(PlainDialog("First"));
  std::unique_ptr<QDialog> second(PlainDialog("Second"));
  SetFormDefaults(*first);
  const QSize firstSize = first->size();
  SetFormDefaults(*second);
  const QSize secondSize = second->size();
  EXPECT_EQ(form.f.FixedSizeControl, second.get());
  first->show();
  second->show();
  first->resize(firstSize.width() + 50, firstSize.height());
  second->resize(secondSize.width() + 50, secondSize.height());
  vrntest::Pump(30);
  EXPECT_EQ(first->size(), QSize(firstSize.width() + 50, firstSize.height()));
  EXPECT_EQ(second->size(), secondSize);
  second.reset();
  EXPECT_EQ(form.f.FixedSizeControl, nullptr);
  MdiForm = nullptr;
}

TEST_F(ResizeRuleTest, TheFieldsStartAsTheWindowShows) {
  TMdiForm form(nullptr, false);
  MdiForm = &form;
  MenuInit();
  // The copy dialog's "include verse numbers" starts off, as a desktop without the line has it.
  EXPECT_FALSE(form.f.CopyIncludeVerseNumbers);
  MdiForm = nullptr;
}

}  // namespace

VRN_TEST_MAIN({.app = vrntest::TestApp::Gui});
