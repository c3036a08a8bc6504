// The document window's tab strip (component "TabControl"): one tab per module abbreviation,
// laid out left to right, ragged right. With multi-line on the tabs wrap into as many rows as
// the strip's width needs (the window's layout gives the strip rows x row height); with it off
// they stay in one row, scrolled so that the current tab is in view. Each tab carries a value
// (the window stores the first visible line's offset in the tab it leaves).
//
// Setting the current tab from code sends nothing; a click first sends `changing` with the tab
// being left (the handler may refuse) and then `changed` with the new one.
#pragma once

#include <QtCore/QVariant>
#include <QtWidgets/QWidget>

#include <vector>

class TTabStrip : public QWidget {
  Q_OBJECT

 public:
  explicit TTabStrip(QWidget* parent = nullptr);

  int addTab(const QString& text);
  void removeTab(int index);
  int count() const { return static_cast<int>(tabs_.size()); }
  QString tabText(int index) const;
  void setTabText(int index, const QString& text);
  QVariant tabData(int index) const;
  void setTabData(int index, const QVariant& data);
  int currentIndex() const { return current_; }
  // -1 or a tab; anything else is ignored. No signal.
  void setCurrentIndex(int index);

  bool multiLine() const { return multiLine_; }
  void setMultiLine(bool on);
  // The height of one row of tabs.
  int rowHeight() const;
  // Rows the tabs take at a width (0 when there is no tab, 1 when multi-line is off).
  int rowsFor(int width) const;
  int rowCount() const { return rowsFor(width()); }
  // The tab's rectangle as laid out at the strip's width; empty for no tab.
  QRect tabRect(int index) const;
  int tabAt(const QPoint& point) const;

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 signals:
  // Before a click changes the tab; set allow to false to keep the current one.
  void changing(int leaving, bool& allow);
  void changed(int index);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  struct Tab {
    QString text;
    QVariant data;
  };
  int TabWidth(int index) const;
  // The rectangles of every tab at a width, rows from the top.
  std::vector<QRect> Layout(int width) const;
  void Changed();

  std::vector<Tab> tabs_;
  int current_ = -1;
  int hover_ = -1;
  bool multiLine_ = true;
};
