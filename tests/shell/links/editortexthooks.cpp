// labels: unit editortext
// The shell's sides for the editor's text units: copied verses are laid out by the editor's
// paragraph formatter, and the editor reads the verse style and right margin of the shell.
#include <gtest/gtest.h>

#include "editor/editorshell.h"
#include "editor/text/paragraph.h"
#include "shell/links/ui/editorhooks_ui.h"
#include "shell/links/ui/studyhooks_ui.h"
#include "study/links/shellhooks.h"

namespace {

TEST(EditorTextHooks, CopiedVersesUseTheParagraphFormatter) {
  InstallStudyShell();
  TStringList lines;
  std::string error = "stale";
  EXPECT_TRUE(StudyShell::shell().FormatParagraph("   In the beginning God created the heaven ( and the earth ) .",
                                                  "     ", lines, error, 30, 0));
  EXPECT_EQ(lines, (TStringList{"   In the beginning God", "     created the heaven (and", "     the earth)."}));
  EXPECT_EQ(error, "");
  lines.clear();
  EXPECT_FALSE(StudyShell::shell().FormatParagraph(R"(a \@b)", "", lines, error, 30, 0));
  EXPECT_EQ(error, std::string(R"(\@ <<a \@b>>)"));
  EXPECT_EQ(lines, TStringList{R"(a \@b)"});
  RemoveStudyShell();
}

TEST(EditorTextHooks, WithoutAMainWindowTheDefaults) {
  InstallEditorShell();
  EXPECT_EQ(EditorShell::shell().VerseStyle(), 0);
  EXPECT_EQ(EditorRightMargin(), 75);
  EditorShell::shell().StatusText("Formatting Orphans");  // no main window: nothing to show it
  RemoveEditorShell();
}

}  // namespace
