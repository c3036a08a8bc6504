#include "shell/documents/ui/dispimg_ui.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QCursor>
#include <QImageReader>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QStyle>
#include <QStyleOption>
#include <QTimer>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

extern "C" {
#include <jpeglib.h>
}

#include "engine/catalogue/biblectl.h"
#include "engine/links/modresources.h"
#include "engine/notes/notecalls.h"
#include "foundation/messages/startuplog.h"
#include "foundation/ui/formdefaults.h"
#include "foundation/vrntypes.h"
#include "foundation/files/winsys_files.h"
#include "platform/qt/modalrunner.h"
#include "shell/documents/dispimg.h"
#include "shell/documents/mdictl.h"
#include "shell/documents/ui/mdichild.h"
#include "shell/documents/ui/mwpbox_ui.h"
#include "shell/mainwindow/winsize.h"

namespace {

constexpr TNoteType kImages = 3, kUnassigned = 12;

// The allocation limit of the picture readers, in bytes.
long long AllocationLimit() {
  const int mb = QImageReader::allocationLimit();
  return mb <= 0 ? (1LL << 40) : static_cast<long long>(mb) * 1024 * 1024;
}

// ---- JPEG through libjpeg ------------------------------------------------------------------
// Plain C below setjmp: nothing with a destructor is alive between setjmp and longjmp.

struct TJpegError {
  jpeg_error_mgr mgr;
  std::jmp_buf jump;
  char warning[JMSG_LENGTH_MAX];
};

extern "C" void JpegErrorExit(j_common_ptr info) {
  TJpegError* e = reinterpret_cast<TJpegError*>(info->err);
  std::longjmp(e->jump, 1);
}

extern "C" void JpegOutputMessage(j_common_ptr info) {
  TJpegError* e = reinterpret_cast<TJpegError*>(info->err);
  if (e->warning[0] == 0) (*info->err->format_message)(info, e->warning);
}

struct TJpegResult {
  unsigned char* pixels;  // RGB rows, malloc'd
  unsigned width, height;
  int failed;
};

void DecodeJpeg(const unsigned char* data, unsigned long size, const TJpegOptions* options, long long limit,
                TJpegResult* out, char* warning) {
  jpeg_decompress_struct info;
  TJpegError err;
  std::memset(&err, 0, sizeof err);
  out->pixels = nullptr;
  out->width = out->height = 0;
  out->failed = 1;
  info.err = jpeg_std_error(&err.mgr);
  err.mgr.error_exit = JpegErrorExit;
  err.mgr.output_message = JpegOutputMessage;
  if (setjmp(err.jump)) {
    jpeg_destroy_decompress(&info);
    std::free(out->pixels);
    out->pixels = nullptr;
    out->failed = 1;
    std::memcpy(warning, err.warning, sizeof err.warning);
    return;
  }
  jpeg_create_decompress(&info);
  // The decoder's own working memory is bounded too: a progressive stream keeps every
  // coefficient of the full-size frame, however small the scaled output.
  info.mem->max_memory_to_use = limit;
  jpeg_mem_src(&info, const_cast<unsigned char*>(data), size);
  jpeg_read_header(&info, TRUE);
  info.scale_num = static_cast<unsigned>(options->scaleNum);
  info.scale_denom = static_cast<unsigned>(options->scaleDenom);
  info.dct_method = options->accurateDct ? JDCT_ISLOW : JDCT_IFAST;
  info.do_fancy_upsampling = options->fancyUpsampling ? TRUE : FALSE;
  info.out_color_space = options->greyscale ? JCS_GRAYSCALE : JCS_RGB;
  jpeg_calc_output_dimensions(&info);
  const long long bytes = 4LL * info.output_width * info.output_height;
  if (info.output_width == 0 || info.output_height == 0 || bytes > limit) {
    jpeg_destroy_decompress(&info);
    return;
  }
  jpeg_start_decompress(&info);
  const unsigned stride = info.output_width * 3;
  out->pixels = static_cast<unsigned char*>(std::malloc(static_cast<std::size_t>(stride) * info.output_height));
  if (!out->pixels) {
    jpeg_destroy_decompress(&info);
    return;
  }
  unsigned char* row = static_cast<unsigned char*>(std::malloc(static_cast<std::size_t>(info.output_width) *
                                                               static_cast<std::size_t>(info.output_components)));
  if (!row) {
    jpeg_destroy_decompress(&info);
    std::free(out->pixels);
    out->pixels = nullptr;
    return;
  }
  while (info.output_scanline < info.output_height) {
    const unsigned y = info.output_scanline;
    JSAMPROW rows[1] = {row};
    if (jpeg_read_scanlines(&info, rows, 1) != 1) break;
    unsigned char* target = out->pixels + static_cast<std::size_t>(y) * stride;
    if (info.output_components == 3) {
      std::memcpy(target, row, stride);
    } else {
      for (unsigned x = 0; x < info.output_width; ++x) target[3 * x] = target[3 * x + 1] = target[3 * x + 2] = row[x];
    }
  }
  std::free(row);
  out->width = info.output_width;
  out->height = info.output_height;
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  out->failed = 0;
  std::memcpy(warning, err.warning, sizeof err.warning);
}

// The Image component holds the picture; left and top edges move for the pan.
QImage PictureOf(const QLabel* image) { return image->property("picture").value<QImage>(); }
QImage PictureOf(const TMdiChild& c) { return PictureOf(c.Image); }

void SetPicture(QLabel* image, const QImage& picture) {
  image->setProperty("picture", QVariant::fromValue(picture));
  image->setPixmap(QPixmap::fromImage(picture));
  image->setScaledContents(false);
  image->setGeometry(0, 0, picture.width(), picture.height());
}

// A picture window as a picture host.
class TChildPictureHost final : public TPictureHost {
 public:
  explicit TChildPictureHost(TMdiChild& c) : c_(c) {}
  TImage* PictureControl() override { return c_.Image; }
  TNotePtr PictureModule() const override { return c_.f.NotePtr; }
  TInt PictureNumber() const override { return c_.f.NoteNmbr; }
  TNoteType HolderType() const override { return c_.f.NoteTypeImage; }
  TNotePtr HolderPtr() const override { return c_.f.NotePtrImage; }
  void SetCaption(const std::string& caption) override { c_.FormCaptionSet(caption); }
  QWidget* Frame() override { return c_.SubWindow() ? static_cast<QWidget*>(c_.SubWindow()) : static_cast<QWidget*>(&c_); }
  QWidget* Client() override { return &c_; }
  void Centre() override { CentreChild(c_); }
  void CloseLater() override;
  QSize PictureView() override { return c_.PictureView(); }
  void MovePicture(int left, int top) override { c_.ScrollPicture(left, top); }

 private:
  TMdiChild& c_;
};

class TPanFilter : public QObject {
 public:
  explicit TPanFilter(TMdiChild& child) : QObject(&child), child_(child) {}

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::MouseButtonPress) {
      auto* m = static_cast<QMouseEvent*>(event);
      DispImg_FormMouseDown(child_, m->button(), static_cast<int>(m->position().x()),
                            static_cast<int>(m->position().y()));
    }
    return false;
  }

 private:
  TMdiChild& child_;
};

TImagePrintDialog gDefaultPrintDialog;
TImagePrintDialog* gPrintDialog = &gDefaultPrintDialog;

// Closes the window once the caller that made it has finished with it.
void CloseLater(TMdiChild& c) {
  QPointer<TMdiChild> guard(&c);
  QTimer::singleShot(0, [guard] {
    if (!guard) return;
    if (QMdiSubWindow* sub = guard->SubWindow())
      sub->close();
    else
      guard->close();
  });
}

void TChildPictureHost::CloseLater() { ::CloseLater(c_); }

}  // namespace

QSize TPictureHost::PictureView() { return Client()->size(); }
void TPictureHost::MovePicture(int left, int top) { PictureControl()->move(left, top); }

bool LoadPictureBytes(const std::string& bytes, const TJpegOptions& options, QImage& picture, std::string& warning) {
  picture = QImage();
  warning.clear();
  if (bytes.size() >= 3 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
      static_cast<unsigned char>(bytes[1]) == 0xD8 && static_cast<unsigned char>(bytes[2]) == 0xFF) {
    TJpegResult r;
    char text[JMSG_LENGTH_MAX] = {0};
    DecodeJpeg(reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<unsigned long>(bytes.size()), &options,
               AllocationLimit(), &r, text);
    warning = text;
    if (r.failed || !r.pixels) return false;
    QImage image(static_cast<int>(r.width), static_cast<int>(r.height), QImage::Format_RGB888);
    for (unsigned y = 0; y < r.height; ++y)
      std::memcpy(image.scanLine(static_cast<int>(y)), r.pixels + static_cast<std::size_t>(y) * r.width * 3,
                  static_cast<std::size_t>(r.width) * 3);
    std::free(r.pixels);
    picture = image;
    return true;
  }
  QByteArray data(bytes.data(), static_cast<qsizetype>(bytes.size()));
  QBuffer buffer(&data);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer);
  reader.setDecideFormatFromContent(true);
  const QSize size = reader.size();
  if (size.isValid() && 4LL * size.width() * size.height() > AllocationLimit()) return false;
  if (!reader.read(&picture)) {
    picture = QImage();
    return false;
  }
  return !picture.isNull();
}

bool LoadPictureFile(const std::string& path, const TJpegOptions& options, QImage& picture, std::string& warning) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return LoadPictureBytes(bytes, options, picture, warning);
}

void DispImg_SetJPEGOptions(TJpegOptions& options) { options = TJpegOptions(); }

QImage DispImg_Picture(const TMdiChild& child) { return PictureOf(child); }
QImage DispImg_Picture(TPictureHost& host) { return PictureOf(host.PictureControl()); }

void DispImg_FormInit(TPictureHost& host) {
  TImage* control = host.PictureControl();
  // 1. An empty caption, the picture control in front.
  host.SetCaption("");
  control->show();
  control->raise();
  control->setEnabled(true);
  const TInt number = host.PictureNumber();
  const TNoteType holderType = host.HolderType();
  const TNotePtr holderPtr = host.HolderPtr(), module = host.PictureModule();
  // 2. A picture kept beside another module's notes.
  std::string fileName;
  if (holderType != kUnassigned) GetImagePath(holderType, holderPtr, number, fileName);
  // 3. The image module's own picture.
  std::string imagePath;
  if (!NotePath(kImages, module, number, imagePath)) imagePath.clear();
  // 4. Nowhere to look.
  if (imagePath.empty() && fileName.empty()) {
    ErrorRtn("3", module, number, fileName, imagePath, holderPtr, holderType);
    QApplication::restoreOverrideCursor();
    return;
  }
  // 5. The caption.
  const std::string name = gBibleCtl ? (fileName.empty() ? gBibleCtl->Name(kImages, module)
                                                         : gBibleCtl->Name(holderType, holderPtr))
                                     : std::string();
  host.SetCaption(std::to_string(number) + " (" + name + ")");
  // 6. The file, through the temporary bitmap where it must.
  const std::string temp = gUserDataPath + kTempBitmap;
  FileDelete(temp);
  std::string resolved = fileName.empty() ? imagePath : fileName;
  // A path of the image module carries its extension: the stem is what is looked for.
  if (fileName.empty()) {
    const std::size_t slash = resolved.find_last_of('/'), dot = resolved.find_last_of('.');
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) resolved.erase(dot);
  }
  const std::string lookedFor = resolved;
  const bool usedTemp = DispImg_GetImagePath(resolved, gUserDataPath);
  // 7. Load, size and centre; a failure closes the window.
  if (!resolved.empty() && File_Exists(resolved)) {
    TJpegOptions options;
    DispImg_SetJPEGOptions(options);
    QImage picture;
    std::string warning;
    const bool loaded = LoadPictureFile(resolved, options, picture, warning);
    if (!warning.empty()) StartupLog("DispImg: " + warning + " <" + resolved + ">");
    if (usedTemp) FileDelete(temp);
    if (!loaded) {
      ErrorRtn("1", module, number, fileName, imagePath, holderPtr, holderType, usedTemp ? lookedFor : resolved);
      host.CloseLater();
    } else {
      SetPicture(control, picture);
      DispImg_Resize(host);
      host.Centre();
      control->show();
    }
  } else {
    if (usedTemp) FileDelete(temp);
    ErrorRtn("2", module, number, fileName, imagePath, holderPtr, holderType, lookedFor);
    host.CloseLater();
  }
  // 8.
  QApplication::restoreOverrideCursor();
}

void DispImg_FormInit(TMdiChild& c) {
  if (!c.property("panFilter").toBool()) {
    c.setProperty("panFilter", true);
    c.Image->installEventFilter(new TPanFilter(c));
  }
  TChildPictureHost host(c);
  DispImg_FormInit(host);
}

void DispImg_Resize(TPictureHost& host) {
  const QImage image = PictureOf(host.PictureControl());
  if (image.isNull()) return;
  QWidget* frame = host.Frame();
  QWidget* client = host.Client();
  const TWinRect usable = GetWindowChildSize();
  TImgFacts facts;
  facts.pictureWidth = image.width();
  facts.pictureHeight = image.height();
  facts.usableWidth = usable.width;
  facts.usableHeight = usable.height;
  // A document window's frame (its title bar and borders) as its sub-window lays it out: the
  // sizes of the two widgets differ by it only once the sub-window has laid its child out.
  facts.frameWidth = frame == client ? 0 : frame->width() - client->width();
  facts.frameHeight = frame == client ? 0 : frame->height() - client->height();
  if (auto* sub = qobject_cast<QMdiSubWindow*>(frame)) {
    QMargins m = sub->contentsMargins();
    if (m.isNull()) {
      QStyleOptionTitleBar title;
      title.initFrom(sub);
      const int border = sub->style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, sub);
      m = QMargins(border, sub->style()->pixelMetric(QStyle::PM_TitleBarHeight, &title, sub), border, border);
    }
    facts.frameWidth = std::max(facts.frameWidth, m.left() + m.right());
    facts.frameHeight = std::max(facts.frameHeight, m.top() + m.bottom());
  }
  facts.clientWidth = client->width();
  facts.clientHeight = client->height();
  facts.scrollBarWidth = client->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
  const TImgSize s = DispImg_ResizeRule(facts);
  // A picture larger than this size gets its scroll bars from the window's layout; the
  // window never grows past the document area.
  frame->resize(std::min(s.clientWidth + facts.frameWidth, std::max(usable.width, 1)),
                std::min(s.clientHeight + facts.frameHeight, std::max(usable.height, 1)));
}

void DispImg_Resize(TMdiChild& c) {
  TChildPictureHost host(c);
  DispImg_Resize(host);
}

void DispImg_FormMouseDown(TPictureHost& host, Qt::MouseButton button, int x, int y) {
  const QImage image = PictureOf(host.PictureControl());
  TImage* control = host.PictureControl();
  if (button != Qt::LeftButton || image.isNull() || !control->isVisible()) return;
  const QSize view = host.PictureView();
  const TImgPan p = DispImg_PanRule(image.width(), image.height(), view.width(), view.height(), control->x(),
                                    control->y(), control->x(), control->y(), x, y);
  if (p.pan) host.MovePicture(p.left, p.top);
}

void DispImg_FormMouseDown(TMdiChild& c, Qt::MouseButton button, int x, int y) {
  TChildPictureHost host(c);
  DispImg_FormMouseDown(host, button, x, y);
}

void DispImg_Copy(TMdiChild& c) {
  const QImage picture = PictureOf(c);
  if (!picture.isNull()) QApplication::clipboard()->setImage(picture);
}

bool TImagePrintDialog::Choose(QPrinter& printer, QWidget* owner) {
  QPrintDialog dialog(&printer, owner);
  return plat::modalRunner()->Run(dialog) == QDialog::Accepted;
}

TImagePrintDialog*& ImagePrintDialog() { return gPrintDialog; }
void ResetImagePrintDialog() { gPrintDialog = &gDefaultPrintDialog; }

bool DispImg_PrintStart(QPrinter& printer, QPainter& painter, QFont& kept) {
  printer.setPageOrientation(QPageLayout::Portrait);
  if (!painter.begin(&printer)) return false;
  kept = painter.font();
  QFont plain(kept.family());
  plain.setPixelSize(kept.pixelSize() > 0 ? kept.pixelSize() : QFontInfo(kept).pixelSize());
  plain.setWeight(QFont::Normal);
  plain.setItalic(false);
  plain.setUnderline(false);
  plain.setStrikeOut(false);
  plain.setStyleStrategy(QFont::StyleStrategy(QFont::PreferQuality | QFont::PreferOutline));
  plain.setFixedPitch(false);
  painter.setFont(plain);
  return true;
}

void DispImg_PrintEnd(QPainter& painter, const QFont& kept) {
  painter.setFont(kept);
  painter.end();
}

namespace {

// The job between the start and the end, the font back whatever happens in between.
class TPrintJob {
 public:
  explicit TPrintJob(QPrinter& printer) { started_ = DispImg_PrintStart(printer, painter_, kept_); }
  ~TPrintJob() {
    if (started_) DispImg_PrintEnd(painter_, kept_);
  }
  TPrintJob(const TPrintJob&) = delete;
  TPrintJob& operator=(const TPrintJob&) = delete;
  bool Started() const { return started_; }
  QPainter& Painter() { return painter_; }

 private:
  QPainter painter_;
  QFont kept_;
  bool started_ = false;
};

bool PrintPicture(TMdiChild& c, QWidget* owner, bool asIs) {
  const QImage image = PictureOf(c);
  if (image.isNull()) return false;
  const QImage* picture = &image;
  QPrinter printer(QPrinter::HighResolution);
  if (!gPrintDialog->Choose(printer, owner ? owner : &c)) return false;
  TPrintJob job(printer);
  if (!job.Started()) return false;
  if (asIs) {
    job.Painter().drawImage(QPoint(0, 0), *picture);
    return true;
  }
  const QRect page = printer.pageLayout().paintRectPixels(printer.resolution());
  const TImgRect r = DispImg_PrintRect(page.width(), page.height(), printer.logicalDpiX(), printer.logicalDpiY(),
                                       picture->width(), picture->height());
  job.Painter().drawImage(QRect(r.left, r.top, r.width, r.height), *picture);
  return true;
}

}  // namespace

bool DispImg_Print(TMdiChild& child, QWidget* owner) { return PrintPicture(child, owner, false); }
bool DispImg_PrintAsIS(TMdiChild& child, QWidget* owner) { return PrintPicture(child, owner, true); }

void InstallDispImg() {
  ChildDisplays().DispImg_FormInit = [](TMdiChild& c) { DispImg_FormInit(c); };
}

void RemoveDispImg() { ChildDisplays().DispImg_FormInit = nullptr; }
