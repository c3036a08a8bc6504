// Body of the picture loader's fuzz target, shared with the unit test that replays its seeds:
// any bytes either give a picture within the reader's allocation limit or are refused, never
// a crash, an escaping error or a process end from the JPEG library.
#pragma once

#include <QGuiApplication>
#include <QImageReader>

#include <cstddef>
#include <cstdint>
#include <string>

#include "shell/documents/ui/dispimg_ui.h"

namespace picturefuzz {

// The readers want an application object; one for the whole run.
inline void EnsureApplication() {
  static int argc = 1;
  static char name[] = "picture_fuzz";
  static char* argv[] = {name, nullptr};
  if (!QCoreApplication::instance()) new QGuiApplication(argc, argv);
}

// False where a fuzzer should stop with a crash.
inline bool Load(const std::uint8_t* data, std::size_t size, bool& loaded) {
  EnsureApplication();
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  TJpegOptions options;
  DispImg_SetJPEGOptions(options);
  QImage picture;
  std::string warning;
  loaded = LoadPictureBytes(bytes, options, picture, warning);
  if (loaded != !picture.isNull()) return false;
  const long long limit = static_cast<long long>(QImageReader::allocationLimit()) * 1024 * 1024;
  return !loaded || limit <= 0 || 4LL * picture.width() * picture.height() <= limit;
}

}  // namespace picturefuzz
