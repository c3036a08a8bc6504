// The Qt side of platform/clipboard.h: QClipboard. A registered format goes under its MIME type
// (MimeTypeOfClipboardFormat), "Rich Text Format" also as text/richtext, with the plain text
// beside it.
#pragma once

namespace plat {

// Installs the QClipboard implementation as plat::clipboard(). Needs a QGuiApplication.
void InstallQtClipboard();

}  // namespace plat
