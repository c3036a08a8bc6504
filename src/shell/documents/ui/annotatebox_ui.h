// The annotation dialog's verse box filled by the shell's paragraph box: the display header of
// the main version (its fonts and the colour table the dialog's codes index), the verse as
// paragraph 1 and the Bible trailer, streamed through the box's reader. Also the reference
// style of the main window's menu captions for the dialog's title.
#pragma once

// Sets the dialog's hooks (study/annotation/ui/annotate_ui.h); ResetAnnotateHooks takes them away.
void InstallAnnotateBox();
