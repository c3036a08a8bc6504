// What the module resource routines ask of the study tools and the shell: the multimedia
// window, the asynchronous sound player and the text viewer. Each member has a default that
// never blocks (shows nothing, plays nothing); the shell installs the real ones, tests
// recorders.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "foundation/basetypes.h"

// One text for the text viewer: always plain text, never read as rich text or HTML.
struct TTextViewerRequest {
  std::string Caption;
  std::string Text;  // lines separated by CR LF, in the program's code page
  std::string FontName;
  std::int32_t FontSize = 0;
  TFontCharSet FontCharSet = 1;
  std::uint8_t FontStyle = 0;
  bool AutoClose = false;  // the viewer's automatic-close timer
};

struct TMediaHooks {
  // Closes an open multimedia window, then shows the file with the title (the path when the
  // title is empty) as caption.
  std::function<void(const std::string& path, const std::string& title)> MultiMediaFormInit;
  // Closes the multimedia window when there is one.
  std::function<void()> MultiMediaClose;
  // Brings the multimedia window to the front when there is one (after tiling).
  std::function<void()> MultiMediaToFront;
  // Stops any sound and starts the wave file; true when it plays.
  std::function<bool(const std::string& path)> AsyncSoundPlayer;
  // Shows a text in the text viewer.
  std::function<void(const TTextViewerRequest&)> ShowText;
};

// The installed hooks; every member is set.
TMediaHooks& MediaHooks();
// Puts the defaults back (tests).
void ResetMediaHooks();
