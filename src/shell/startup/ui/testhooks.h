// Hooks for the program's own integration tests, inert unless their variables are set:
//   VRN_TEST_READY_FILE  written (atomically) once the deferred start-up steps ran
//   VRN_TEST_MODAL=enter every modal form or box gets Enter, is closed if still open, and is
//                        logged to stderr as "VRN_TEST_MODAL: " + objectName + " | " + caption
//                        (platform/qt/testmodal.h; the setup's self-closing copy page is only
//                        logged)
//   VRN_TEST_SHOTS       each such form, and the ready main window, saved there as PNG
//   VRN_TEST_COMMAND     a menu command value run once the window is ready, as from its item;
//                        "<value>:no" answers the first modal after it with Esc; the window
//                        is then saved as "MdiForm-command" in VRN_TEST_SHOTS
//   VRN_TEST_STATE_FILE  written at the ready point, before VRN_TEST_READY_FILE: a line of
//                        the main window's mode, tabs, Quick Study width and bounds, then one
//                        line per document window (kind, module, current verse, verse-list
//                        length, rectangle, tab)
#pragma once

#include <string>

class QWidget;

void InstallTestHooks();
// Saves the widget as <VRN_TEST_SHOTS>/<name>.png; nothing when the variable is not set.
void SaveTestShot(QWidget& widget, const std::string& name);
