// Unit Dispimg without widgets: which file a picture comes from (expanded or copied to the
// temporary bitmap "tmp.bmp" where it must be), the window size a picture asks for, the pan
// of a large picture, the printed rectangle, and the texts of a failed load. The image
// window's Qt side (shell/documents/ui/dispimg_ui.h) applies them.
#pragma once

#include <string>

#include "foundation/basetypes.h"

using TNoteType = std::uint8_t;

inline constexpr const char* kTempBitmap = "tmp.bmp";

// Resolves path (a picture's path without extension): the first file of its stem with any
// extension, by name without case and first in name order. Without extension it is copied,
// a ".vrn" file expanded, to folder + "tmp.bmp" and path names that (true); another
// extension is appended unless path ends in it already (false). When nothing is found, the
// other places of the image module's copies are tried (NoteRetry); at the end path is empty.
bool DispImg_GetImagePath(std::string& path, const std::string& folder);

// The window the picture asks for: its client area, and the scroll ranges (0 none).
struct TImgFacts {
  int pictureWidth = 0, pictureHeight = 0;
  int usableWidth = 0, usableHeight = 0;  // GetWindowChildSize
  int frameWidth = 0, frameHeight = 0;    // outer size less client size
  int clientWidth = 0, clientHeight = 0;  // now
  int scrollBarWidth = 0;
};
struct TImgSize {
  int clientWidth = 0, clientHeight = 0;
  int windowWidth = -1, windowHeight = -1;  // -1: set by the client size
  int horizontalRange = 0, verticalRange = 0;
};
TImgSize DispImg_ResizeRule(const TImgFacts& facts);

// The picture's new left and top edges after a left click at (x, y) in the control; none in
// a client area below one pixel (a minimised window).
struct TImgPan {
  bool pan = false;
  int left = 0, top = 0;
};
TImgPan DispImg_PanRule(int pictureWidth, int pictureHeight, int clientWidth, int clientHeight, int controlLeft,
                        int controlTop, int left, int top, int x, int y);

// The printed rectangle between one-inch margins: the largest whole enlargement that fits
// the page's width and height; a picture larger than that space scaled down into it with its
// proportions.
struct TImgRect {
  int left = 0, top = 0, width = 0, height = 0;
};
TImgRect DispImg_PrintRect(int pageWidth, int pageHeight, int dpx, int dpy, int pictureWidth, int pictureHeight);

// The two texts of a failed load for the start-up log, in order.
std::string DispImg_ErrorText(const std::string& code, TNotePtr imageNotePtr, TInt number, TNoteType noteTypeImage,
                              TNotePtr notePtrImage);
std::string DispImg_PathText(const std::string& imagePath, const std::string& fileName);
// What the user reads of a failed load (code "1" unreadable, "2" no file, "3" nowhere to look):
// the picture's number, the module's name and the file.
std::string DispImg_MissingText(const std::string& code, TInt number, const std::string& moduleName,
                                const std::string& file);
// Logs the two texts and shows the user's one (SignalContinue); file is the file that was read
// or looked for.
void ErrorRtn(const std::string& code, TNotePtr imageNotePtr, TInt number, const std::string& fileName,
              const std::string& imagePath, TNotePtr notePtrImage, TNoteType noteTypeImage,
              const std::string& file = "");
