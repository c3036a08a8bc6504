// An X client for the word-processor paste test: a Qt program on xcb whose WM_CLASS class is
// "firefox-vrntest" (the pattern of row 17 of the word-processor table), one window "Verse Pad"
// (or the TITLE given) with a line edit. Started as "xclient OUT [TITLE]", it writes "ready" to
// OUT once its window is shown and then the line edit's text every time it changes. Its window
// carries _NET_WM_PID, as Qt's windows do.
#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

namespace {
void Write(const QString& path, const QString& text) {
  QFile f(path + ".new");
  if (!f.open(QIODevice::WriteOnly)) return;
  f.write(text.toUtf8());
  f.close();
  QFile::remove(path);
  QFile::rename(path + ".new", path);
}
}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QCoreApplication::setApplicationName(QStringLiteral("firefox-vrntest"));
  if (argc != 2 && argc != 3) return 2;
  const QString out = QString::fromLocal8Bit(argv[1]);
  QWidget window;
  window.setWindowTitle(argc == 3 ? QString::fromLocal8Bit(argv[2]) : QStringLiteral("Verse Pad"));
  auto* layout = new QVBoxLayout(&window);
  auto* edit = new QLineEdit(&window);
  edit->setObjectName(QStringLiteral("VersePad"));
  layout->addWidget(edit);
  QObject::connect(edit, &QLineEdit::textChanged, [&](const QString& text) { Write(out, text); });
  window.resize(400, 80);
  window.move(700, 500);
  window.show();
  edit->setFocus();
  QTimer::singleShot(300, [&] { Write(out, QStringLiteral("ready")); });
  return app.exec();
}
