// The tool bar's buttons as the user sees them: captions or icons, hints, the menu short
// cuts, the main window's caption and the web-site label. The main window answers through
// ButtonHost; without one nothing happens.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/vrntypes.h"
#include "foundation/system/winsys_gui.h"

class ButtonHost {
 public:
  virtual ~ButtonHost() = default;
  // The main window's button array in tool-bar order; null without a main window.
  virtual std::vector<TButtons>* Buttons() { return nullptr; }
  virtual void SetToolBarHint(const std::string&) {}
  virtual void SetButtonCaption(std::size_t, const std::string&) {}
  virtual void SetButtonHint(std::size_t, const std::string&) {}
  virtual void SetSiteLabel(const std::string&) {}
  virtual void SetCaption(const std::string&) {}
  // The caption table: the index of a command's caption (-1 none) and the caption at an index.
  virtual int CaptionIndex(int) const { return -1; }
  virtual std::string CaptionText(int) const { return {}; }
  virtual std::uint16_t MenuShortCut(int) const { return 0; }
  virtual void SetMenuShortCut(int, std::uint16_t) {}
  virtual int ToolBarMode() const { return 0; }  // 1: icon buttons
  virtual int IconSize() const { return 22; }
  // Draws the picture stretched into a glyph of glyphWidth x glyphHeight on a button of
  // buttonSize x buttonSize.
  virtual void DrawGlyph(std::size_t, HANDLE, int, int, int) {}
  virtual void ClearGlyph(std::size_t) {}
};
ButtonHost*& buttonHost();
void ResetButtonHost();

void SetButtons();
void LoadButtonIcon(std::size_t button);
// gProgramPath + "icons/" + name + "." + extension, with the small "_" design at icon
// size 16; empty for a name that would leave the icons folder.
std::string GetIconPath(const std::string& iconName, const std::string& extension);
