// The arithmetic of the form layer, free of widgets: hot-key pages, the font shrink loop,
// the bounding box of a form's components and the size fitted to it, centring, the menu
// short-cut text and the icon paths of the tool bar. The Qt side (formdefaults.h) applies it.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// One page per tab page of a form (page 0 for controls on no tab page); entry c is 1 when
// the character code c (upper-cased) already serves as a hot key there.
using THotKeyPage = std::array<std::uint8_t, 256>;
using THotKeys = std::vector<THotKeyPage>;

extern std::int32_t gOkButtonWidth;       // 75 until an OK button is captioned
extern std::int32_t gScreenWarningsLeft;  // 3 per run
void ResetFormRules();

// Gives the caption a hot key unique on its page. `page` is the tab-page index of the
// control's parent (0 when none). A caption that brings its own "&x" keeps it; x is marked
// under its raw code and its upper case, so a later "Save" cannot take the S of "&save".
void AddHotKey(THotKeys& hotKeys, const std::string& caption, int page, std::string& result);

// The size AutoFontSize settles on. `measure` answers the text's width and height at a size.
struct TextExtent {
  int width = 0, height = 0;
};
struct FontFit {
  int size = 0;
  bool tooLarge = false;  // still too wide or too high at the size found
};
FontFit AutoFontSizeFit(int size, int width, int height, const std::function<TextExtent(int size)>& measure);

// Bounding box of the components (FindFormDomain) and the form size fitted to it.
struct FormDomain {
  int right = 0, bottom = 0;
  int smallestLeft = 1 << 30, smallestTop = 1 << 30;
  bool any = false;
  // The largest panel (both sides larger than the one remembered) and its frame widths.
  int panelWidth = 0, panelHeight = 0, panelBevel = 0, panelBorder = 0;
};
void ExtendDomain(FormDomain& domain, int left, int top, int width, int height);
void RememberPanel(FormDomain& domain, int width, int height, int bevelWidth, int borderWidth);

struct FormSize {
  int width = 0, height = 0;
};
// `current` is the form's present outer size, `clientHeight` its client height; the answer
// is cut to the work area.
FormSize FittedFormSize(const FormDomain& domain, FormSize current, int clientHeight, int screenWidth,
                        int screenHeight);

// The top-left corner that puts a control of the given size over the area: horizontally
// centred, its middle at nine twentieths of the area's height.
struct FormRect {
  int left = 0, top = 0, width = 0, height = 0;
};
FormRect CentredRect(const FormRect& area, int width, int height);
// The rectangle moved (not resized) so that it lies in the work area as far as it fits, its
// top-left corner (a window's title bar) always inside: a form centred over a main window
// near an edge keeps its title bar on the screen.
FormRect KeptInArea(const FormRect& r, const FormRect& work);

// Menu short cuts: key code + 0x2000 Shift, 0x4000 Ctrl, 0x8000 Alt, written "Shift+Ctrl+Alt+Key".
inline constexpr std::uint16_t kShortCutShift = 0x2000, kShortCutCtrl = 0x4000, kShortCutAlt = 0x8000;
// Empty for 0 and for a key without a name.
std::string ShortCutToText(std::uint16_t shortCut);
// 0 for a text that names no key; modifiers and key names without case.
std::uint16_t TextToShortCut(const std::string& text);

// The icon file of a tool-bar button: `iconsFolder` + name + "." + extension, the "_" design
// at icon size 16, confined to the folder. Empty when the name would leave the folder.
// `exists` answers whether a path names a file.
std::string IconPath(const std::string& iconsFolder, const std::string& name, const std::string& extension,
                     int iconSize, const std::function<bool(const std::string&)>& exists);

// Line count and height of the message box text (text width w, box width W, Help button width).
struct MessageTextBox {
  int lineHeight = 0, lines = 0, height = 0, grow = 0;  // grow: how far the form and buttons move
};
MessageTextBox MessageTextSize(int textWidth, int boxWidth, int helpButtonWidth);
