// The main window's tool bar: buttons 0 to 11 answer Ctrl+F1 and F2 to F12, buttons from 12
// on are the user's hypertext short cuts, each with an invisible short-cut item that keeps
// its key working while the button is hidden. A button runs a menu command (kind 1..106), a
// hypertext command (kind 107) or, without a kind, offers to be configured.
//
// Window-free: the routines work on MdiForm->f.Buttons and drive the bar through
// TToolBarView (MdiForm->ToolBar()); without a main window or a view they do nothing. The
// layout is a pure function the view applies.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "foundation/vrntypes.h"

class TMainWindowHost;

inline constexpr int kFunctionKeyButtons = 12;  // buttons 0..11; user short cuts from 12 on
inline constexpr int kMsgConfigureButton = 128;  // "you may not configure" with the key name
inline constexpr int kButtonExecCaller = 74;

// The bar as the window-free code drives it. Button controls are the TButtons::Control
// handles the view made; a control's tag and objectName are its index in the button array.
class TToolBarView {
 public:
  virtual ~TToolBarView() = default;
  // A new button control for the index: hidden, on the tool bar, the standard font, hints
  // shown; its mouse-down reaches FXMouseDown, its mouse move FormMouseMove, its click FXClick.
  virtual TControlHandle CreateButton(int index) = 0;
  virtual void FreeButton(TControlHandle control) = 0;
  // The tag and objectName of a control that moved to another index.
  virtual void SetButtonIndex(TControlHandle control, int index) = 0;
  virtual void SetButtonBounds(TControlHandle control, int left, int top, int width, int height) = 0;
  virtual void SetButtonLeft(TControlHandle control, int left) = 0;
  virtual int ButtonLeft(TControlHandle control) const = 0;
  virtual int ButtonWidth(TControlHandle control) const = 0;
  virtual void SetButtonFontSize(TControlHandle control, int pointSize) = 0;
  virtual void SetButtonVisible(TControlHandle control, bool on) = 0;
  virtual bool ButtonVisible(TControlHandle control) const = 0;
  // The tool-bar area.
  virtual int BarWidth() const = 0;
  virtual void SetBarHeight(int height) = 0;
  // The short-cut items under FormButtonShortCuts, in list order: caption and tag an index,
  // the key in the class library's short-cut form (0: none). Their click reaches
  // FormButtonShortCutsClick with the tag.
  virtual int ShortCutItemCount() const = 0;
  virtual int ShortCutItemTag(int position) const = 0;
  virtual void SetShortCutItemTag(int position, int tag) = 0;  // caption follows the tag
  virtual void SetShortCutItemKey(int position, std::uint16_t shortCut) = 0;
  virtual std::uint16_t ShortCutItemKey(int position) const = 0;
  virtual void AddShortCutItem(int tag, std::uint16_t shortCut) = 0;
  virtual void DeleteShortCutItem(int position) = 0;
};

// ---- layout (step 1 of the main window's resize) ----
struct TToolBarLayoutIn {
  int IconToolBar = 2;    // 1 icons in one row, 2 text in two rows
  int IconSize = 22;
  int ButtonsPerRow = 6;  // text bar; below 1 counts as 1
  int BarWidth = 0;
  int ButtonCount = 0;
  int StandardFontSize = 0;  // gOpt's, the text buttons' font size
};
struct TButtonPlace {
  bool LaidOut = false;  // false: the button keeps its bounds
  int Left = 0, Top = 0, Width = 0, Height = 0, FontSize = 0;
  int Visible = -1;      // 1 show, 0 hide, -1 leave (buttons 0..11 follow ShowToolBar)
};
struct TToolBarLayout {
  int Rows = 0, ButtonHeight = 0, BarHeight = 0;
  std::vector<TButtonPlace> Buttons;
};
TToolBarLayout ToolBarLayout(const TToolBarLayoutIn& in);
// Lays the main window's bar out through its view.
void ToolBarLayoutApply();

// ---- buttons and short-cut items ----
// Creates (or keeps) the control of entry index, lengthening the array when needed; a new
// control starts hidden and the entry without a kind. Function-key entries get their key
// ("Ctrl+F1", "F2".."F12") and lose any hypertext command.
void FormButtonAdd(int index);
// The same on a window that is not MdiForm yet (its own creation).
void FormButtonAdd(TMainWindowHost& host, int index);
// Removes user short cut index (12 and above): its item, its control, and every later entry
// moves one place down, its control to the left of the one before it.
void FormButtonDelete(int index);
void FormButtonShortCutAdd(int index);
void FormButtonShortCutDelete(int index);
void FormButtonShortCutsClick(int tag);

// ---- clicks, mouse and keys ----
void FXClick(int index);
// A menu caption as words: "&Maps && Charts$Maps" gives "Maps & Charts".
std::string MenuCaptionText(const std::string& caption);
// mouseButton: 1 left, 2 right, 3 middle; doubleClick: the press is a double click's second.
void FXMouseDown(int index, int mouseButton, bool doubleClick);
void ButtonConfig(int mouseButton, bool doubleClick, int index);
void ButtonConfigure(int index);
void ToolBarAreaMouseDown(int mouseButton);
void ButtonExec(int index);
// Steps 1 and 2 of the main window's key preview: Ctrl+F1 clicks button 0; a user short cut
// of kind 107 runs its button. The key is in the class library's short-cut form (key code +
// 0x2000 Shift, 0x4000 Ctrl, 0x8000 Alt). True when the key was consumed.
bool ToolBarKeyDown(std::uint16_t key);

// The Configure Button dialog (power users): edits entry index and answers whether it was
// accepted. Until that dialog is bound the hook logs one line and answers false, so a new
// button keeps no kind.
std::function<bool(int index)>& ButtonConfigureDialog();
void ResetToolBarHooks();

// The key of function-key button index: Ctrl+F1 for 0, F2..F12 for 1..11.
std::uint16_t FunctionKeyShortCut(int index);
