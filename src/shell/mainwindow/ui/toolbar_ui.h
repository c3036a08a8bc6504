// The tool bar on Qt: the buttons are QToolButtons on the ToolBarArea frame (objectName and
// property "tag" their index), the invisible short-cut items QActions of the main window
// listed under a hidden QMenu "FormButtonShortCuts". A button's press reaches FXMouseDown,
// its click FXClick; a press on the bar's empty part ToolBarAreaMouseDown; an item's key
// FormButtonShortCutsClick. Mouse moves over the bar are the main window's own filter.
//
// Besides TToolBarView it serves the button half of SetButtons' host (captions, hints,
// glyphs, the bar's hint), which the main window's ButtonHost forwards here.
#pragma once

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtGui/QKeySequence>
#include <QtWidgets/QFrame>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>

#include <cstdint>
#include <string>

#include "foundation/ui/setbuttons.h"
#include "foundation/system/winsys_gui.h"
#include "shell/mainwindow/toolbar.h"

class QAction;
class QKeyEvent;

class QToolButton;
class QWidget;

class TToolBarUi : public QObject, public TToolBarView {
  Q_OBJECT

 public:
  // bar: the ToolBarArea frame; window: the main window that owns the short-cut items;
  // shortCutMenu: the main menu's hidden "FormButtonShortCuts" menu, made here when null.
  TToolBarUi(QFrame* bar, QWidget* window, QMenu* shortCutMenu = nullptr);
  ~TToolBarUi() override;

  // TToolBarView.
  TControlHandle CreateButton(int index) override;
  void FreeButton(TControlHandle control) override;
  void SetButtonIndex(TControlHandle control, int index) override;
  void SetButtonBounds(TControlHandle control, int left, int top, int width, int height) override;
  void SetButtonLeft(TControlHandle control, int left) override;
  int ButtonLeft(TControlHandle control) const override;
  int ButtonWidth(TControlHandle control) const override;
  void SetButtonFontSize(TControlHandle control, int pointSize) override;
  void SetButtonVisible(TControlHandle control, bool on) override;
  bool ButtonVisible(TControlHandle control) const override;
  int BarWidth() const override;
  void SetBarHeight(int height) override;
  int ShortCutItemCount() const override;
  int ShortCutItemTag(int position) const override;
  void SetShortCutItemTag(int position, int tag) override;
  void SetShortCutItemKey(int position, std::uint16_t shortCut) override;
  std::uint16_t ShortCutItemKey(int position) const override;
  void AddShortCutItem(int tag, std::uint16_t shortCut) override;
  void DeleteShortCutItem(int position) override;

  // SetButtons' button half, by index into MdiForm->f.Buttons.
  void SetButtonCaption(std::size_t index, const std::string& caption);
  void SetButtonHint(std::size_t index, const std::string& hint);
  void SetToolBarHint(const std::string& hint);
  void DrawGlyph(std::size_t index, HANDLE picture, int glyphWidth, int glyphHeight, int buttonSize);
  void ClearGlyph(std::size_t index);

  QMenu* ShortCutMenu() const { return shortCuts_; }
  static QToolButton* ButtonOf(TControlHandle control);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QToolButton* ButtonAt(std::size_t index) const;
  QAction* ItemAt(int position) const;
  QPointer<QFrame> bar_;
  QPointer<QWidget> window_;
  QPointer<QMenu> shortCuts_;
};

// SetButtons' host on the main window: the buttons through the view, the caption table and
// the tool-bar settings from MdiForm's fields, the menu short cuts through its menu model,
// the site label and the window's caption on the widgets given.
class TMainButtonHost : public ButtonHost {
 public:
  TMainButtonHost(TToolBarUi& view, QWidget* window, QLabel* webSite);
  std::vector<TButtons>* Buttons() override;
  void SetToolBarHint(const std::string& hint) override { view_.SetToolBarHint(hint); }
  void SetButtonCaption(std::size_t i, const std::string& caption) override { view_.SetButtonCaption(i, caption); }
  void SetButtonHint(std::size_t i, const std::string& hint) override { view_.SetButtonHint(i, hint); }
  void SetSiteLabel(const std::string& text) override;
  void SetCaption(const std::string& text) override;
  int CaptionIndex(int value) const override;
  std::string CaptionText(int index) const override;
  std::uint16_t MenuShortCut(int value) const override;
  void SetMenuShortCut(int value, std::uint16_t shortCut) override;
  int ToolBarMode() const override;
  int IconSize() const override;
  void DrawGlyph(std::size_t i, HANDLE picture, int w, int h, int size) override { view_.DrawGlyph(i, picture, w, h, size); }
  void ClearGlyph(std::size_t i) override { view_.ClearGlyph(i); }

 private:
  TToolBarUi& view_;
  QPointer<QWidget> window_;
  QPointer<QLabel> webSite_;
};

// A key event in the class library's short-cut form (key code + 0x2000 Shift, 0x4000 Ctrl,
// 0x8000 Alt); 0 for a key without a code.
std::uint16_t ShortCutOfKeyEvent(const QKeyEvent& event);
// Steps 1 and 2 of the main window's key preview on a Qt key event.
bool ToolBarFormKeyDown(QKeyEvent* event);
// The Qt key sequence of a short cut (empty for 0 or a key Qt has no code for).
QKeySequence KeySequenceOfShortCut(std::uint16_t shortCut);
