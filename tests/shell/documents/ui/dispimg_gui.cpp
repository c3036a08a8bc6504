// labels: gui popups
// Image windows in the real main window offscreen over the sandbox library's picture module:
// a BMP, a JPEG (written by libjpeg's compressor, shown in true colour) and a crushed ".vrn"
// picture (tmp.bmp gone afterwards) with caption and size; errors 1, 2 and 3 with their exact
// texts, the window closed or left open; the pan; copying; both print commands into a PDF.
// Picture of the JPEG window in <build>/screenshots/popups/.
#include "shell/documents/ui/dispimg_ui.h"
#include "support/testmain.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QMdiSubWindow>
#include <QPrinter>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

extern "C" {
#include <jpeglib.h>
}

#include "engine/catalogue/biblectl.h"
#include "engine/codecs/crushfile.h"
#include "engine/notes/notecalls.h"
#include "foundation/vrntypes.h"
#include "platform/qt/modalrunner.h"
#include "shell/documents/childwin.h"
#include "shell/documents/dispimg.h"
#include "shell/documents/htstrings.h"
#include "shell/documents/mdictl.h"
#include "shell/documents/ui/mdichild.h"
#include "shell/mainwindow/ui/mdiform.h"
#include "shell/documents/ui/popmenus.h"
#include "support/librarysandbox.h"
#include "support/formtests.h"

namespace {

using vrntest::Pump;

std::string ShotFolder() { return vrntest::ScreenshotFolder("popups"); }

// A JPEG of the picture by libjpeg's compressor.
std::string Jpeg(const QImage& source) {
  const QImage rgb = source.convertToFormat(QImage::Format_RGB888);
  jpeg_compress_struct info;
  jpeg_error_mgr err;
  info.err = jpeg_std_error(&err);
  jpeg_create_compress(&info);
  unsigned char* out = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&info, &out, &size);
  info.image_width = static_cast<JDIMENSION>(rgb.width());
  info.image_height = static_cast<JDIMENSION>(rgb.height());
  info.input_components = 3;
  info.in_color_space = JCS_RGB;
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, 95, TRUE);
  jpeg_start_compress(&info, TRUE);
  while (info.next_scanline < info.image_height) {
    JSAMPROW row = const_cast<JSAMPROW>(rgb.constScanLine(static_cast<int>(info.next_scanline)));
    jpeg_write_scanlines(&info, &row, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  std::string bytes(reinterpret_cast<char*>(out), size);
  std::free(out);
  return bytes;
}

QImage Stripes(int w, int h) {
  QImage image(w, h, QImage::Format_RGB32);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) image.setPixel(x, y, x < w / 2 ? qRgb(200, 30, 40) : qRgb(20, 120, 220));
  return image;
}

class ScriptedPrint : public TImagePrintDialog {
 public:
  std::string file;
  bool answer = true;
  int asked = 0;
  bool Choose(QPrinter& printer, QWidget*) override {
    ++asked;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(file));
    return answer;
  }
};

class RejectingRunner : public plat::ModalRunner {
 public:
  int Run(QDialog& d) override {
    d.reject();
    return d.result();
  }
};

class ImageWindows : public vrntest::LibrarySandbox {
 protected:
  std::unique_ptr<TMdiForm> form;
  RejectingRunner runner;
  ScriptedPrint print;
  TNotePtr image = -1;

  void SetUp() override {
    LibrarySandbox::SetUp();
    AddStandardModules();
    TMessageBodies bodies = SandboxMessageBodies();
    for (const auto& [number, name] : {std::pair<int, const char*>{290, "PopMenuForChildWindow"}, {291, "PopMenuImages"}}) {
      std::ifstream in(std::string(VRN_SOURCE_DIR) + "/data/messages/ENG/" + name + ".txt");
      for (std::string line; std::getline(in, line);) bodies[number].push_back(line);
    }
    LoadSandboxMessages(bodies);
    image = Pointer("Image");
    ASSERT_TRUE(ctl().FindModuleType(3, image));
    ctl().SetModuleRadix(1);  // one picture a file
    ctl().EndAccess();
    ResetMdiCtl();
    InstallDispImg();
    InstallPopMenus();
    plat::modalRunner() = &runner;
    print.file = userData + "print.pdf";
    ImagePrintDialog() = &print;
    form = std::make_unique<TMdiForm>(nullptr, false);
    MdiForm = form.get();
    form->resize(1000, 700);
    form->show();
    Pump(100);
    hooks.messages.shown.clear();
  }
  void TearDown() override {
    if (form) {
      MdiCloseAll();
      Pump();
      form.reset();
    }
    MdiForm = nullptr;
    ResetImagePrintDialog();
    RemoveDispImg();
    RemovePopMenus();
    plat::ResetModalRunner();
    ResetMdiCtl();
    LibrarySandbox::TearDown();
  }
  // The picture's path without extension, its folder made.
  std::string Stem(TInt number) {
    std::string path;
    EXPECT_TRUE(NotePath(3, image, number, path)) << number;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    return path;
  }
  void WriteFile(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }
  TMdiChild* Open(TInt number, TNoteType holdingType = 12, TNotePtr holdingPtr = -1) {
    ChildWindows().TB_Image("", image, number, holdingType, holdingPtr, false);
    Pump(100);
    int cursor = 0;
    TMdiChild* found = nullptr;
    for (TMdiChild* c = nullptr; GetChild(cursor, c);)
      if (c->f.FormId == ctIMG) found = c;
    return found;
  }
  std::vector<std::string> Texts() {
    std::vector<std::string> out;
    for (const auto& m : hooks.messages.shown) out.push_back(m.text);
    return out;
  }
};

TEST_F(ImageWindows, BmpJpegAndCrushedPicturesWithCaptionAndSize) {
  const QImage stripes = Stripes(160, 90);
  ASSERT_TRUE(stripes.save(QString::fromStdString(Stem(5) + ".bmp"), "BMP"));
  TMdiChild* c = Open(5);
  ASSERT_NE(c, nullptr) << ::testing::PrintToString(Texts());
  EXPECT_EQ(c->f.CaptionText, "5 (Image)");
  EXPECT_EQ(DispImg_Picture(*c).size(), QSize(160, 90));
  EXPECT_EQ(c->size(), QSize(160, 90)) << "a small picture: the window is its size";
  EXPECT_TRUE(Texts().empty()) << ::testing::PrintToString(Texts());
  MdiCloseAll();
  Pump();

  // JPEG in true colour.
  WriteFile(Stem(6) + ".JPG", Jpeg(Stripes(240, 120)));
  c = Open(6);
  ASSERT_NE(c, nullptr) << ::testing::PrintToString(Texts());
  const QImage shown = DispImg_Picture(*c);
  ASSERT_EQ(shown.size(), QSize(240, 120));
  EXPECT_EQ(shown.format(), QImage::Format_RGB888);
  const QColor left = shown.pixelColor(30, 60), right = shown.pixelColor(200, 60);
  EXPECT_NEAR(left.red(), 200, 12);
  EXPECT_NEAR(left.green(), 30, 12);
  EXPECT_NEAR(right.blue(), 220, 12);
  EXPECT_NEAR(right.green(), 120, 12);
  Pump(100);
  const QImage shot = c->SubWindow()->grab().toImage();
  EXPECT_TRUE(shot.save(QString::fromStdString(ShotFolder() + "image-jpeg.png")));
  // Copy puts the picture on the clipboard.
  ASSERT_TRUE(PopMenuClick(*c, "PopImgCopy", nullptr));
  EXPECT_EQ(QApplication::clipboard()->image().size(), QSize(240, 120));
  MdiCloseAll();
  Pump();

  // A crushed bitmap goes through tmp.bmp, which is gone afterwards.
  ASSERT_TRUE(Stripes(100, 60).save(QString::fromStdString(userData + "src.bmp"), "BMP"));
  ASSERT_TRUE(CrushFile(userData + "src.bmp", Stem(7) + ".vrn"));
  c = Open(7);
  ASSERT_NE(c, nullptr) << ::testing::PrintToString(Texts());
  EXPECT_EQ(DispImg_Picture(*c).size(), QSize(100, 60));
  EXPECT_FALSE(std::filesystem::exists(userData + "tmp.bmp"));
}

TEST_F(ImageWindows, ErrorsOneTwoAndThree) {
  // Each failure is one box in words; what the code knows goes to the start-up log.
  // 1: a ".jpg" holding text; the window closes.
  WriteFile(Stem(8) + ".jpg", "this is no picture");
  EXPECT_EQ(Open(8), nullptr);
  EXPECT_EQ(Texts(), std::vector<std::string>{"Picture 8 of \"Image\" cannot be shown: " + Stem(8) +
                                               ".jpg is not a picture this program reads."});
  EXPECT_EQ(GetChildCount(), 0);

  // 2: nothing of the stem; closed.
  hooks.messages.shown.clear();
  Stem(9);
  EXPECT_EQ(Open(9), nullptr);
  EXPECT_EQ(Texts(), std::vector<std::string>{"Picture 9 of \"Image\" is not installed: there is no file " + Stem(9) + "."});
  EXPECT_EQ(GetChildCount(), 0);

  // 3: no path at all (a number no module can name); the window stays, empty.
  hooks.messages.shown.clear();
  TMdiChild* c = Open(-4);
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(Texts(), std::vector<std::string>{"Picture -4 of \"Image\" is not installed: the module has no place for it."});
  EXPECT_TRUE(DispImg_Picture(*c).isNull());
}

TEST_F(ImageWindows, PanOnlyWithTheLeftButton) {
  ASSERT_TRUE(Stripes(3000, 2000).save(QString::fromStdString(Stem(10) + ".bmp"), "BMP"));
  TMdiChild* c = Open(10);
  ASSERT_NE(c, nullptr);
  // The picture's view is the client less its scroll bars.
  const QSize view = c->PictureView();
  ASSERT_LT(view.width(), 3000);
  DispImg_FormMouseDown(*c, Qt::RightButton, c->width(), c->height());
  EXPECT_EQ(c->Image->pos(), QPoint(0, 0));
  DispImg_FormMouseDown(*c, Qt::LeftButton, c->width(), c->height());
  EXPECT_EQ(c->Image->x(), -(3000 - view.width()));
  EXPECT_EQ(c->Image->y(), -(2000 - view.height()));
}

// A picture larger than its window both ways: the square between the two scroll bars is the
// window's, not a corner of the picture showing through.
TEST_F(ImageWindows, TheCornerBetweenTheScrollBarsShowsNoPicture) {
  ASSERT_TRUE(Stripes(3000, 2000).save(QString::fromStdString(Stem(12) + ".bmp"), "BMP"));
  TMdiChild* c = Open(12);
  ASSERT_NE(c, nullptr);
  const QSize view = c->PictureView();
  ASSERT_LT(view.width(), c->width());
  ASSERT_LT(view.height(), c->height());
  const QPoint corner((view.width() + c->width()) / 2, (view.height() + c->height()) / 2);
  QWidget* shown = c->childAt(corner);
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->objectName().toStdString(), "ImageCorner");
  Pump(50);
  const QImage shot = c->grab().toImage();
  EXPECT_EQ(shot.pixelColor(corner), c->palette().color(QPalette::Window));
}

TEST_F(ImageWindows, BothPrintCommandsIntoAPdfAndCancelPrintsNothing) {
  ASSERT_TRUE(Stripes(200, 100).save(QString::fromStdString(Stem(11) + ".bmp"), "BMP"));
  TMdiChild* c = Open(11);
  ASSERT_NE(c, nullptr);
  for (const char* item : {"PopImgPrint", "PopImgPrintAsIs"}) {
    std::filesystem::remove(print.file);
    ASSERT_TRUE(PopMenuClick(*c, item, nullptr));
    ASSERT_TRUE(std::filesystem::exists(print.file)) << item;
    std::ifstream in(print.file, std::ios::binary);
    std::string head(5, '\0');
    in.read(head.data(), 5);
    EXPECT_EQ(head, "%PDF-") << item;
  }
  std::filesystem::remove(print.file);
  print.answer = false;
  EXPECT_FALSE(DispImg_Print(*c, nullptr));
  EXPECT_FALSE(std::filesystem::exists(print.file));
  EXPECT_EQ(print.asked, 3);
}

}  // namespace

VRN_TEST_MAIN({.app = vrntest::TestApp::Gui});
