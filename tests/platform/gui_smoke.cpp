// labels: gui foundation
// The Qt stack the forms stand on works headless: signals reach slots, widgets paint,
// the printer writes PDF.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTimer>
#include <QObject>

#include "support/testmain.h"


class Pinger : public QObject {
  Q_OBJECT
 public:
  void fire(int v) { emit ping(v); }
 signals:
  void ping(int v);
};

class Catcher : public QObject {
  Q_OBJECT
 public:
  int got = 0;
 public slots:
  void onPing(int v) { got = v; }
};

TEST(GuiSmoke, SignalReachesSlot) {
  Pinger p;
  Catcher c;
  QObject::connect(&p, &Pinger::ping, &c, &Catcher::onPing);
  p.fire(41);
  EXPECT_EQ(c.got, 41);
}

TEST(GuiSmoke, LabelRendersPixels) {
  QLabel label("In the beginning");
  label.resize(200, 40);
  QImage img(label.size(), QImage::Format_ARGB32);
  img.fill(Qt::white);
  label.render(&img);
  int dark = 0;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x)
      if (qGray(img.pixel(x, y)) < 128) ++dark;
  EXPECT_GT(dark, 10);
}

TEST(GuiSmoke, PrinterWritesPdf) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  QString path = dir.filePath("out.pdf");
  {
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    QPainter painter(&printer);
    painter.drawText(100, 100, "Genesis 1:1");
  }
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.read(4), QByteArray("%PDF"));
}

VRN_TEST_MAIN({.app = vrntest::TestApp::Gui});

#include "gui_smoke.moc"
