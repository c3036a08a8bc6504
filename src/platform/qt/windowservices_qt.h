// The Qt side of platform/windowservices.h: windows are widgets found by address among the
// application's widgets, key and mouse messages become Qt events, device contexts carry a font
// and a painter target, images are QImages, and the window list holds QApplication's visible
// top-level widgets.
#pragma once

#include <cstdint>

#include <QImage>
#include <QString>

class QPaintDevice;
class QWidget;

namespace plat {

// Installs the Qt window services and the Qt window list (plat::hooks().windowList). Needs a
// QApplication; the shell's start-up calls it once.
void InstallQtWindowServices();

// The live widget whose address is the handle; nullptr for any other number (the handle is
// never dereferenced before it is found among the application's widgets).
QWidget* WidgetOfHandle(std::intptr_t handle);
std::intptr_t HandleOfWidget(const QWidget* widget);

// A QPainter target for a device context of the Qt side: an image of the window's (or the
// screen's) size, made on first use and dropped with the context. nullptr for an unknown context.
QPaintDevice* PaintDeviceOfDC(std::intptr_t dc);

// The picture of an image loaded through the Qt side (a null image for an unknown handle).
QImage ImageOfHandle(std::intptr_t image);

// The MIME type under which a registered clipboard format goes to QClipboard: "text/rtf" for
// "Rich Text Format", "text/html" for "HTML Format", a private type naming the format otherwise;
// "" for a number that is not registered.
QString MimeTypeOfClipboardFormat(unsigned format);

// The Qt key code of a virtual-key code (0 when there is none).
int QtKeyOfVirtualKey(int virtualKey);
// The Windows virtual-key code of a Qt key (0 when there is none): letters and digits as
// their capitals, F1 112, Shift 16, Ctrl 17, Alt 18, Enter 13 and the cursor keys 33 to 46.
int VirtualKeyOfQtKey(int qtKey);

}  // namespace plat
