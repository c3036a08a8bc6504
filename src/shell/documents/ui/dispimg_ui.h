// The image window's picture (unit Dispimg on the window): the picture loader, which takes
// the format from the content (JPEG through libjpeg with the window's decoding options, every
// other format through QImageReader) and refuses a picture above the reader's allocation
// limit; the window's first filling (DispImg_FormInit), its size, the pan of a large
// picture, copying and the two print commands. Installed into the child-window displays.
#pragma once

#include <QImage>

#include <string>

class QPainter;
class QPrinter;
class QWidget;
class TMdiChild;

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
void DispImg_FormInit(TMdiChild& child);
void DispImg_Resize(TMdiChild& child);
// Left button at (x, y) of the picture control.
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

void InstallDispImg();
void RemoveDispImg();
