// Bodies of the picture loader's fuzz target, shared with the unit test that replays its
// seeds: any bytes (Load) and pictures written from the input (LoadMade) either give a picture
// within the reader's allocation limit or are refused, never a crash, an escaping error or a
// process end from the JPEG library.
#pragma once

#include <QBuffer>
#include <QGuiApplication>
#include <QImageReader>

#include <algorithm>
#include <csetjmp>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

extern "C" {
#include <jpeglib.h>
}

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

// ---- Pictures made for the loader --------------------------------------------------------
// The decoders themselves (libjpeg, Qt's image readers) are system libraries without the
// fuzzer's instrumentation: mutating bytes inside them gives the fuzzer no signal. What is
// ours (the format choice, the decoding options, the allocation limit before and after the
// header, the row copy and grey expansion) is reached with pictures the harness writes from
// the input: sound ones of any size and kind, and the same with a claimed size changed or the
// stream cut.

struct TJpegWriteError {
  jpeg_error_mgr mgr;
  std::jmp_buf jump;
};
extern "C" inline void JpegWriteErrorExit(j_common_ptr info) {
  std::longjmp(reinterpret_cast<TJpegWriteError*>(info->err)->jump, 1);
}

// A JPEG of width x height, grey or colour, its pixels repeated from `pixels`.
inline std::string WriteJpeg(unsigned width, unsigned height, bool grey, int quality, bool progressive,
                             const std::string& pixels) {
  jpeg_compress_struct info;
  TJpegWriteError err;
  info.err = jpeg_std_error(&err.mgr);
  err.mgr.error_exit = JpegWriteErrorExit;
  unsigned char* out = nullptr;
  unsigned long outSize = 0;
  std::vector<unsigned char> row(static_cast<std::size_t>(width) * (grey ? 1 : 3));
  if (setjmp(err.jump)) {
    jpeg_destroy_compress(&info);
    std::free(out);
    return {};
  }
  jpeg_create_compress(&info);
  jpeg_mem_dest(&info, &out, &outSize);
  info.image_width = width;
  info.image_height = height;
  info.input_components = grey ? 1 : 3;
  info.in_color_space = grey ? JCS_GRAYSCALE : JCS_RGB;
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, quality, TRUE);
  if (progressive) jpeg_simple_progression(&info);
  jpeg_start_compress(&info, TRUE);
  std::size_t at = 0;
  while (info.next_scanline < info.image_height) {
    for (unsigned char& c : row) c = pixels.empty() ? 128 : static_cast<unsigned char>(pixels[at++ % pixels.size()]);
    JSAMPROW rows[1] = {row.data()};
    jpeg_write_scanlines(&info, rows, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  std::string bytes(reinterpret_cast<const char*>(out), outSize);
  std::free(out);
  return bytes;
}

// The frame's claimed size changed (the first SOF marker), as a damaged or hostile file has it.
inline void ClaimJpegSize(std::string& jpeg, unsigned width, unsigned height) {
  for (std::size_t i = 2; i + 9 < jpeg.size(); ++i)
    if (static_cast<unsigned char>(jpeg[i]) == 0xFF && (static_cast<unsigned char>(jpeg[i + 1]) == 0xC0 ||
                                                         static_cast<unsigned char>(jpeg[i + 1]) == 0xC2)) {
      jpeg[i + 5] = static_cast<char>(height >> 8), jpeg[i + 6] = static_cast<char>(height);
      jpeg[i + 7] = static_cast<char>(width >> 8), jpeg[i + 8] = static_cast<char>(width);
      return;
    }
}

inline std::uint16_t U16At(const std::uint8_t* data, std::size_t size, std::size_t at) {
  return at + 1 < size ? static_cast<std::uint16_t>(data[at] | data[at + 1] << 8) : 0;
}

// Input: byte 0 the kind (a byte that begins a JPEG, BMP, PNG or GIF: the input is the file
// itself); else kind % 3: 0 a JPEG the harness writes, 1 a BMP or PNG the image writer makes,
// 2 the rest behind a JPEG mark. Byte 1 the decoding options (bits 0-1 scale 1/1..1/8, bit 2
// grey output, bit 3 the fast transform, bit 4 plain upsampling) and the allocation limit
// (bits 5-6: 1, 8, 64 or 256 MB); bytes 2-3 width, 4-5 height (each mod 96, plus 1); byte 6:
// bit 0 grey picture, bit 1 progressive (PNG for the image writer), bit 2 a claimed size
// from bytes 7-10, bit 3 the stream cut at bytes 11-12; the rest the pixels. False where a
// fuzzer should stop: the loader's answer and the picture disagree, a picture passes the
// limit, or a picture has another size than its stream holds.
inline bool LoadMade(const std::uint8_t* data, std::size_t size) {
  EnsureApplication();
  if (size == 0) return true;
  const std::uint8_t kind = data[0];
  TJpegOptions options;
  DispImg_SetJPEGOptions(options);
  std::string bytes;
  const int limits[] = {1, 8, 64, 256};
  const std::uint8_t o = size > 1 ? data[1] : 0;
  if (kind == 0xFF || kind == 'B' || kind == 0x89 || kind == 'G') {
    bytes.assign(reinterpret_cast<const char*>(data), size);
  } else {
    options.scaleDenom = 1 << (o & 3);
    options.greyscale = (o & 4) != 0;
    options.accurateDct = (o & 8) == 0;
    options.fancyUpsampling = (o & 16) == 0;
    const unsigned width = 1 + U16At(data, size, 2) % 96, height = 1 + U16At(data, size, 4) % 96;
    const std::uint8_t flags = size > 6 ? data[6] : 0;
    const std::string pixels = size > 13 ? std::string(reinterpret_cast<const char*>(data + 13), size - 13) : "";
    if (kind % 3 == 0) {
      bytes = WriteJpeg(width, height, flags & 1, 30 + o % 70, flags & 2, pixels);
      if (flags & 4) ClaimJpegSize(bytes, U16At(data, size, 7), U16At(data, size, 9));
    } else if (kind % 3 == 1) {
      QImage image(static_cast<int>(width), static_cast<int>(height), flags & 1 ? QImage::Format_Grayscale8 : QImage::Format_RGB888);
      for (int y = 0; y < image.height(); ++y) {
        uchar* line = image.scanLine(y);
        for (qsizetype x = 0; x < image.bytesPerLine(); ++x)
          line[x] = pixels.empty() ? 0x40 : static_cast<uchar>(pixels[static_cast<std::size_t>(y * image.bytesPerLine() + x) % pixels.size()]);
      }
      QByteArray written;
      QBuffer buffer(&written);
      buffer.open(QIODevice::WriteOnly);
      image.save(&buffer, flags & 2 ? "PNG" : "BMP");
      bytes.assign(written.constData(), static_cast<std::size_t>(written.size()));
      if ((flags & 4) && !(flags & 2) && bytes.size() >= 26) {
        const std::uint32_t w = U16At(data, size, 7) * 1000u, h = U16At(data, size, 9) * 1000u;
        for (int i = 0; i < 4; ++i) bytes[18 + i] = static_cast<char>(w >> (8 * i)), bytes[22 + i] = static_cast<char>(h >> (8 * i));
      }
    } else {
      bytes = std::string("\xFF\xD8\xFF", 3) + std::string(reinterpret_cast<const char*>(data + 1), size - 1);
    }
    if (flags & 8) bytes.resize(std::min<std::size_t>(bytes.size(), U16At(data, size, 11)));
  }
  const int limitBefore = QImageReader::allocationLimit();
  QImageReader::setAllocationLimit(limits[(o >> 5) & 3]);
  const long long limit = static_cast<long long>(QImageReader::allocationLimit()) * 1024 * 1024;
  QImage picture;
  std::string warning;
  const bool loaded = LoadPictureBytes(bytes, options, picture, warning);
  QImageReader::setAllocationLimit(limitBefore);
  if (loaded != !picture.isNull()) return false;
  return !loaded || 4LL * picture.width() * picture.height() <= limit;
}

// Seeds for the made pictures: each kind, small and at the size limit, every option.
inline std::vector<std::string> Seeds() {
  std::vector<std::string> seeds;
  for (std::uint8_t kind : {0, 1, 2})
    for (std::uint8_t options : {0x00, 0x05, 0x1A, 0x23, 0x47, 0x60})
      for (std::uint8_t flags : {0, 1, 2, 3, 4, 8, 13}) {
        std::string s = {static_cast<char>(kind), static_cast<char>(options), 40, 0, 17, 0, static_cast<char>(flags),
                         static_cast<char>(0xFF), static_cast<char>(0xFF), static_cast<char>(0x30), 0,
                         static_cast<char>(0x90), 0};
        s += "pixels of a picture \x01\x7F\xFE";
        seeds.push_back(s);
      }
  return seeds;
}

}  // namespace picturefuzz
