// What the offscreen tests of forms share: their picture (failing the test when it is blank),
// running the event loop, a key press, the shipped lines of a message section, a list box's rows,
// a modal runner that closes every form it is given and one that runs a script per form.
#pragma once

#include <gtest/gtest.h>

#include <QtCore/QElapsedTimer>
#include <QtGui/QImage>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QDialog>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QWidget>

#include <filesystem>
#include <functional>
#include <map>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "foundation/basetypes.h"
#include "platform/qt/modalrunner.h"

namespace vrntest {

// <build>/screenshots/<sub>/, made when missing (ctest runs the tests in <build>/tests).
inline std::string ScreenshotFolder(const std::string& sub) {
  const std::string folder = std::filesystem::current_path().parent_path().string() + "/screenshots/" + sub + "/";
  std::filesystem::create_directories(folder);
  return folder;
}

// Saves the widget as <folder><name>.png once it has painted; a picture of one colour fails.
inline void SaveFormPicture(QWidget& w, const std::string& folder, const std::string& name) {
  for (int i = 0; i < 5; ++i) QApplication::processEvents();
  const QImage image = w.grab().toImage();
  ASSERT_FALSE(image.isNull()) << name;
  const QRgb background = image.pixel(image.width() - 2, image.height() - 2);
  int differing = 0;
  for (int y = 0; y < image.height(); y += 2)
    for (int x = 0; x < image.width(); x += 2) differing += image.pixel(x, y) != background;
  EXPECT_GT(differing, 50) << name << " looks blank";
  EXPECT_TRUE(image.save(QString::fromStdString(folder + name + ".png"))) << name;
}

// Records the name of each modal form it is asked to run and rejects it at once.
class RejectingRunner : public plat::ModalRunner {
 public:
  std::vector<std::string> shown;
  int Run(QDialog& d) override {
    shown.push_back(d.objectName().toStdString());
    d.reject();
    return d.result();
  }
};

// Shows each modal form, runs the step scripted for its objectName, and closes what the step
// left open (rejected, and said in leftOpen).
class ScriptedRunner : public plat::ModalRunner {
 public:
  std::map<std::string, std::function<void(QDialog&)>> steps;
  std::vector<std::string> shown;
  bool leftOpen = false;
  int Run(QDialog& dialog) override {
    shown.push_back(dialog.objectName().toStdString());
    dialog.show();
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
    auto it = steps.find(dialog.objectName().toStdString());
    if (it != steps.end()) it->second(dialog);
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
    if (dialog.isVisible()) {
      leftOpen = true;
      dialog.reject();
    }
    return dialog.result();
  }
};

// Runs the event loop for ms milliseconds, deleting what was scheduled for deletion.
inline void Pump(int ms = 50) {
  QElapsedTimer t;
  t.start();
  do {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  } while (t.elapsed() < ms);
}

// Shows each form, runs the script given for its objectName and records it; a form still open
// after its script (or without one) is recorded in leftOpen and cancelled.
class ScriptedFormRunner : public plat::ModalRunner {
 public:
  std::vector<std::string> shown, leftOpen;
  std::map<std::string, std::function<void(QDialog&)>> scripts;
  int Run(QDialog& d) override {
    const std::string name = d.objectName().toStdString();
    shown.push_back(name);
    d.show();
    Pump(30);
    if (auto it = scripts.find(name); it != scripts.end()) it->second(d);
    if (d.isVisible()) {
      leftOpen.push_back(name);
      d.reject();
    }
    return d.result();
  }
};

inline void Press(QWidget& target, int key) {
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
  QApplication::sendEvent(&target, &press);
}

// The shipped lines of a message section, as data/messages/ENG holds them.
inline TStringList ShippedSection(const std::string& name) {
  std::ifstream in(std::string(VRN_SOURCE_DIR) + "/data/messages/ENG/" + name + ".txt", std::ios::binary);
  TStringList lines;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

inline QStringList Rows(const QListWidget& list) {
  QStringList rows;
  for (int i = 0; i < list.count(); ++i) rows << list.item(i)->text();
  return rows;
}

}  // namespace vrntest
