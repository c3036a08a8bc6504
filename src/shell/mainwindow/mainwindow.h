// The main window's window-free rules: its first bounds, its own maximise toggle, the
// scaling of the saved window sizes on resize, the Bible stories folder and the repaint
// nesting. The Qt window (shell/mainwindow/ui/mdiform.*) applies what these decide.
#pragma once

#include <optional>
#include <string>

#include "shell/mainwindow/mainstate.h"

struct TFormBounds {
  int left, top, width, height;
  bool operator==(const TFormBounds&) const = default;
};

// The window's first bounds on a work area: a twentieth in from its left and top, nine
// tenths of its size.
TFormBounds MdiFormBounds(int areaLeft, int areaTop, int areaWidth, int areaHeight);

// The maximise toggle between the work area and the remembered bounds. Answers the bounds
// to set, if any, and updates DeskTopMaximized and the restore fields.
std::optional<TFormBounds> WindowMaximizeStep(TMdiFormFields& f, const TFormBounds& current,
                                              const TFormBounds& workArea);

// The work area in the window's bounds (its frame's position, its client's size), for a
// frame `frameWidth` and `frameHeight` larger than its client: the whole frame, title bar
// and borders, inside the area. The client keeps at least one pixel each way.
TFormBounds WorkAreaAsWindowBounds(const TFormBounds& workArea, int frameWidth, int frameHeight);

// FormResize's step 4: scales the editor and window-style sizes by the new size over the
// last one (multiply first, then divide) and remembers the new size. True when the size
// changed while a desktop is loaded (the windows are then re-arranged).
bool ScaleDesktopSizes(TMdiFormFields& f, int newWidth, int newHeight);

// Finds the Bible stories folder: the CD's "BibleLnd" then the program folder's (the latter
// wins), each first for "Index.Htm", then for any "BibleLnd.*". Sets BibleLandPath (with a
// trailing '/') and BibleLandIndex; empty when neither has them. Names are found without
// regard to letter case.
void FindBibleLandPath(TMdiFormFields& f, const std::string& cdFolder, const std::string& programFolder);

// Repaint nesting: true when this call is the one that stops (begin) or resumes (end)
// painting.
bool DesktopBeginStep(TMdiFormFields& f);
bool DesktopEndStep(TMdiFormFields& f);
