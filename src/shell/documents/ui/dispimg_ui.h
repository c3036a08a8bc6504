// The image window's picture (unit Dispimg on the window): the picture loader, which takes
// the format from the content (JPEG through libjpeg with the window's decoding options, every
// other format through QImageReader) and refuses a picture above the reader's allocation
// limit; the window's first filling (DispImg_FormInit), its size, the pan of a large
// picture, copying and the two print commands. Installed into the child-window displays.
#pragma once

#include <QImage>

#include <string>

#include "foundation/basetypes.h"

class QPainter;
class QPrinter;
class QWidget;
class TImage;
class TMdiChild;
using TNoteType = std::uint8_t;

// The window a picture is shown in: a picture window (TMdiChild) or a floating look-up window.
class TPictureHost {
 public:
  virtual ~TPictureHost() = default;
  virtual TImage* PictureControl() = 0;
  // The picture module's pointer and the entry; a picture kept beside another module's notes
  // names that module (type 12 when none).
  virtual TNotePtr PictureModule() const = 0;
  virtual TInt PictureNumber() const = 0;
  virtual TNoteType HolderType() const = 0;
  virtual TNotePtr HolderPtr() const = 0;
  virtual void SetCaption(const std::string& caption) = 0;
  // The widget whose outer size follows the picture, and the client inside it.
  virtual QWidget* Frame() = 0;
  virtual QWidget* Client() = 0;
  // After a load: placed in the child area; a failed load closes the window (once the caller
  // has finished with it) where the window is one of its own.
  virtual void Centre() {}
  virtual void CloseLater() {}
  // The part of the client the picture shows in (less its scroll bars), and the picture's
  // left and top edges moved there (0 or below) for a pan.
  virtual QSize PictureView();
  virtual void MovePicture(int left, int top);
};

// The decoding options DispImg_SetJPEGOptions gives: full size, the accurate integer
// transform with fancy upsampling, colour kept, true-colour output.
struct TJpegOptions {
  int scaleNum = 1, scaleDenom = 1;
  bool accurateDct = true;
  bool fancyUpsampling = true;
  bool greyscale = false;
};

// The picture in the bytes; false (the picture null) for bytes no reader takes, a damaged
// JPEG stream or a picture above the allocation limit. A JPEG warning goes to `warning`.
bool LoadPictureBytes(const std::string& bytes, const TJpegOptions& options, QImage& picture, std::string& warning);
bool LoadPictureFile(const std::string& path, const TJpegOptions& options, QImage& picture, std::string& warning);

void DispImg_SetJPEGOptions(TJpegOptions& options);
// Steps of the first filling; errors 1 and 2 close the window, error 3 leaves it empty.
void DispImg_FormInit(TPictureHost& host);
void DispImg_Resize(TPictureHost& host);
// Left button at (x, y) of the picture control.
void DispImg_FormMouseDown(TPictureHost& host, Qt::MouseButton button, int x, int y);
// The same for a picture window (which pans its picture on a press).
void DispImg_FormInit(TMdiChild& child);
void DispImg_Resize(TMdiChild& child);
void DispImg_FormMouseDown(TMdiChild& child, Qt::MouseButton button, int x, int y);
void DispImg_Copy(TMdiChild& child);

// The print dialog before both print commands; Cancel prints nothing. Tests script it.
class TImagePrintDialog {
 public:
  virtual ~TImagePrintDialog() = default;
  // The system print dialog over the owner through the modal runner; true after OK.
  virtual bool Choose(QPrinter& printer, QWidget* owner);
};
TImagePrintDialog*& ImagePrintDialog();
void ResetImagePrintDialog();

// Portrait, the job begun and the painter's font replaced by a plain one of its face and
// height; PrintEnd puts the kept font back and ends the job.
bool DispImg_PrintStart(QPrinter& printer, QPainter& painter, QFont& kept);
void DispImg_PrintEnd(QPainter& painter, const QFont& kept);
// Stretched by the largest whole enlargement between one-inch margins; PrintAsIS unscaled at
// the page's top left. False when nothing was printed.
bool DispImg_Print(TMdiChild& child, QWidget* owner);
bool DispImg_PrintAsIS(TMdiChild& child, QWidget* owner);

// The picture a window shows (null when none).
QImage DispImg_Picture(const TMdiChild& child);
QImage DispImg_Picture(TPictureHost& host);

void InstallDispImg();
void RemoveDispImg();
