// Forms run as the program runs them, for the tests that must see what a real modal loop does:
// each form's own exec(), its script's steps run from inside that loop one after another (so a
// step that ends the loop keeps the steps after it from running), keys and mouse clicks handed
// to the window system's input queue of the form's window (short cuts and mnemonics included),
// and the mnemonics of a form that more than one shown control claims.
#pragma once

#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtTest/QTest>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QApplication>
#include <QtWidgets/QDialog>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QTabWidget>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/qt/modalrunner.h"
#include "support/formtests.h"

namespace vrntest {

// Runs each form's exec(). The steps scripted for its objectName run in turn from its loop,
// each posted once the one before has returned; what is still open after the last is
// recorded in leftOpen and cancelled. stepsRun counts the steps each form ran.
class ExecFormRunner : public plat::ModalRunner {
 public:
  std::map<std::string, std::vector<std::function<void(QDialog&)>>> scripts;
  std::vector<std::string> shown, leftOpen;
  std::map<std::string, int> stepsRun;

  int Run(QDialog& dialog) override {
    const std::string name = dialog.objectName().toStdString();
    shown.push_back(name);
    Next(&dialog, name, 0);
    return dialog.exec();
  }

 private:
  void Next(QPointer<QDialog> dialog, const std::string& name, std::size_t step) {
    QTimer::singleShot(0, dialog.data(), [this, dialog, name, step] {
      if (!dialog) return;
      Pump(30);  // shown and painted, as a user sees it before answering
      if (!dialog) return;
      const auto it = scripts.find(name);
      if (it != scripts.end() && step < it->second.size()) {
        it->second[step](*dialog);
        ++stepsRun[name];
        if (dialog) Next(dialog, name, step + 1);
        return;
      }
      if (dialog->isVisible()) {
        leftOpen.push_back(name);
        dialog->reject();
      }
    });
  }
};

// A key as the window system delivers it to the window of w: to its focus widget, a short cut
// or a mnemonic first.
inline void KeyToWindow(QWidget& w, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  QTest::keyClick(w.window()->windowHandle(), key, modifiers);
  Pump(20);
}

// Alt and a letter as the window system delivers them. A button's mnemonic shows the button
// pressed and clicks it from the button's own timer: this returns once that click has run
// (and whatever dialog it ran has ended).
inline void MnemonicToWindow(QWidget& w, Qt::Key letter) {
  QPointer<QWidget> top = w.window();
  KeyToWindow(w, letter, Qt::AltModifier);
  auto pressed = [&top] {
    if (!top) return false;
    for (const QAbstractButton* b : top->findChildren<QAbstractButton*>())
      if (b->isDown()) return true;
    return false;
  };
  while (pressed()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  Pump(20);
}

// A click at a point of w as the window system delivers it (to the widget under the point).
inline void ClickInWindow(QWidget& w, QPoint at, Qt::MouseButton button = Qt::LeftButton) {
  QWidget* top = w.window();
  QTest::mouseClick(top->windowHandle(), button, Qt::NoModifier, w.mapTo(top, at));
  Pump(20);
}

// The mouse moved to a point of w as the window system delivers the move.
inline void MoveInWindow(QWidget& w, QPoint at) {
  QWidget* top = w.window();
  QTest::mouseMove(top->windowHandle(), w.mapTo(top, at));
  Pump(20);
}

// The letter a caption's "&" marks, lower-cased; 0 when none ("&&" is a plain "&").
inline QChar MnemonicOf(const QString& text) {
  for (qsizetype i = 0; i + 1 < text.size(); ++i) {
    if (text[i] != '&') continue;
    if (text[i + 1] == '&') {
      ++i;
      continue;
    }
    return text[i + 1].toLower();
  }
  return QChar();
}

// Each Alt letter that more than one control the user sees claims (buttons, labels with a
// buddy, group boxes, tabs), with their texts: such a letter moves the focus between them and
// presses neither. The tabs of a tab widget are tried one by one, as a user turns them.
inline std::vector<std::string> DuplicateMnemonics(QWidget& form) {
  std::vector<std::string> out;
  std::set<std::string> said;
  auto check = [&] {
    std::map<QChar, std::vector<QString>> claims;
    auto claim = [&](const QWidget* w, const QString& text) {
      if (!w->isVisible()) return;
      if (const QChar c = MnemonicOf(text); !c.isNull()) claims[c].push_back(text);
    };
    for (const QAbstractButton* b : form.findChildren<QAbstractButton*>()) claim(b, b->text());
    for (const QLabel* l : form.findChildren<QLabel*>())
      if (l->buddy()) claim(l, l->text());
    for (const QGroupBox* g : form.findChildren<QGroupBox*>()) claim(g, g->title());
    for (const QTabWidget* t : form.findChildren<QTabWidget*>())
      for (int i = 0; t->isVisible() && i < t->count(); ++i) claims[MnemonicOf(t->tabText(i))].push_back(t->tabText(i));
    claims.erase(QChar());
    for (const auto& [letter, texts] : claims) {
      if (texts.size() < 2) continue;
      QString line = QString("Alt+") + letter + ":";
      for (const QString& t : texts) line += " \"" + t + "\"";
      if (said.insert(line.toStdString()).second) out.push_back(line.toStdString());
    }
  };
  const QList<QTabWidget*> tabs = form.findChildren<QTabWidget*>();
  check();
  for (QTabWidget* t : tabs) {
    const int was = t->currentIndex();
    for (int i = 0; i < t->count(); ++i) {
      t->setCurrentIndex(i);
      Pump(10);
      check();
    }
    t->setCurrentIndex(was);
  }
  return out;
}

}  // namespace vrntest
