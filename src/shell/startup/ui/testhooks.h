// Hooks for the program's own integration tests, inert unless their variables are set:
//   VRN_TEST_READY_FILE  written (atomically) once the deferred start-up steps ran
//   VRN_TEST_MODAL=enter every modal form or box runs its own modal loop and, from inside it,
//                        gets Enter; one still open once its loop ran on is closed; each is
//                        logged to stderr as "VRN_TEST_MODAL: " + objectName + " | " + caption;
//                        a message box also as "VRN_TEST_BOX: " + caption + " | " + its text;
//                        each row of its shown lists and trees as "VRN_TEST_LIST: " +
//                        objectName + "/" + list + " | " + row (two blanks per tree level),
//                        a check list's row also as "VRN_TEST_TICKED: " (or
//                        "VRN_TEST_UNTICKED: ") + the same,
//                        each shown text box's text as "VRN_TEST_FIELD: " + objectName +
//                        "/" + box + " | " + text, and the main window's menu bar behind it as
//                        "VRN_TEST_MENUBAR: " + objectName + " | " + its shown captions;
//                        a form the key left open as "VRN_TEST_UNANSWERED: " + objectName +
//                        " | " + key before it is closed;
//                        the setup's self-closing copy page is only logged
//   VRN_TEST_SETTLE      milliseconds a modal is shown before it is answered (150)
//   VRN_TEST_SHOTS       each such form, and the ready main window, saved there as PNG
//   VRN_TEST_COMMAND     steps run once the window is ready, as a user would: separated by
//                        ";" or line ends, or "@<file>" for a file of them, one a line
//                        ("#" starts a comment line):
//                          <value>[:no]        menu command value as from its item (":no"
//                                              answers the first modal after it with Esc)
//                          menu:<value>        the same through its menu item (the handler
//                                              itself when the item is disabled); noted
//                                              "item disabled" or "item hidden" (it or a
//                                              menu above it not shown) when so
//                          named:<item>        the handler of a menu item without a value
//                          button:<index>      a tool-bar button clicked
//                          key:<keys>          keys pressed where the focus is ("F6", "Ctrl+F1")
//                          type:<text>         the text typed where the focus is, a key press
//                                              with its character each
//                          popup:<kind>:<item> a pop-up item of the first document window of
//                                              the kind (ctVSN, ctSCH, ctXRF, ctNTS, ctIMG);
//                                              "<item>/<n>" the n-th entry of a sub-menu,
//                                              "*" every item the menu shows enabled,
//                                              "*><item>" those after the item
//                          rightclick:<kind>   the right button in the middle of the first
//                                              window of the kind's text, delivered to the
//                                              widget under the mouse; the menu it opened as
//                                              "VRN_TEST_POPUP: <menu> | <item> / <item> ..."
//                          dblclick:<kind>:<text> a double click on the first place the
//                                              first window of the kind shows the text
//                          desktop:<title>     that desktop loaded, as the Desktops dialog does
//                          quickstudy:<text>   the text typed into the Quick Study panel (shown
//                                              first when hidden) and Enter pressed
//                          baseline            the current desktop saved: its windows are the
//                                              ones later steps come back to
//                          rightbutton:<index> the right mouse button on a tool-bar button
//                          menus               each menu of the menu bar with its shown items as
//                                              "VRN_TEST_MENU: <menu> [> <sub-menu>] | <item> / ..."
//                          toolbar             each shown tool-bar button as "VRN_TEST_BUTTON: <n>
//                                              | fits=<0|1> | <text> | <caption> | <tool tip>
//                                              | colour=<#rrggbb of its text>"
//                          state               the state report (below) as "VRN_TEST_STATE:"
//                                              lines
//                          menupaths           each item of the main menu a user can reach
//                                              (it and every menu above it shown) as
//                                              "VRN_TEST_MENUPATH: <caption> > <caption> ..."
//                        A step ending in " escape" answers its modals with Esc, " enter"
//                        with Enter; " type=<text>" at its end types the text into its first
//                        form's text box before that form is answered, " press=<names>" (after
//                        it) clicks those buttons or tabs of its first form first (","
//                        between them); " keep" (last)
//                        makes the windows it leaves the ones later steps come back to;
//                        " do=<action>|<action>" (before " keep") does the actions in its
//                        forms before each is answered, while it stays open: an action is
//                        the step's first form's, or "<objectName>@<action>" the first form
//                        of that name's; a control is named by its objectName or a path of
//                        them ("ExecPath/Value"); "click:<control>" a click at the control's centre
//                        and "type:<control>:<text>" the text typed into the control (its old
//                        text replaced), each logged as "VRN_TEST_ACTION: <objectName> |
//                        <action>" (" | not done" when the control is missing, hidden or
//                        disabled); "read:<control>" what the control shows, a line per row
//                        or line, as "VRN_TEST_READ: <objectName>/<control> | fits=<0|1> |
//                        <line>" (fits: the line is no wider than the control). Each step is framed on stderr and in the start-up log
//                        by "VRN_TEST_STEP: begin <n> <step>" and, on stderr,
//                        "VRN_TEST_STEP: end <n> <step> | active=<kind> | opened=<names> | state=<same|
//                        changed> | windows=<before>-><after>", its start-up log lines
//                        as "VRN_TEST_LOG: <line>" before that; after it the windows it left
//                        open are sent Esc (closed when still open) and the document windows
//                        of the ready point are loaded again when they changed. The main
//                        window (or the step's first form) is saved per step in
//                        VRN_TEST_SHOTS; "VRN_TEST_STEPS: done" ends the run.
//   VRN_TEST_TIMING=1    the moments a user waits for (mapped, ready, a text box painted,
//                        a key delivered) on stderr as "VRN_TEST_TIMING: " lines
//                        (shell/startup/ui/testtiming.h)
//   VRN_TEST_KILL_STEP   n: from the ready point on, each step of a journaled swap (swapj)
//                        and of a file write (the write-fault hook's steps) is written to
//                        stderr as "VRN_TEST_WRITESTEP: <count> <step> <path>", and the n-th
//                        ends the program with SIGKILL, as a kill -9 at that moment (0 only
//                        counts)
//   VRN_TEST_UPCALLS     written at the ready point: one line per up-call of the platform
//                        hooks, the engine's tables and the editor's services still at its
//                        default (empty when the program installed every one)
//   VRN_TEST_STATE_FILE  written at the ready point, before VRN_TEST_READY_FILE: a line of
//                        the main window's mode, tabs, Quick Study width and bounds and the
//                        font of what sets none of its own, then one
//                        line per document window (kind, module, current verse, verse-list
//                        length, rectangle, tab)
#pragma once

#include <string>

class QWidget;

void InstallTestHooks();
// Saves the widget as <VRN_TEST_SHOTS>/<name>.png; nothing when the variable is not set.
void SaveTestShot(QWidget& widget, const std::string& name);
