#include "shell/documents/ui/tabstrip.h"

#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>

#include <algorithm>

#include "engine/catalogue/biblectl.h"
#include "engine/links/modresources.h"
#include "foundation/common.h"
#include "foundation/text/tools.h"
#include "foundation/ui/uitext.h"
#include "foundation/config/windowtabs.h"
#include "shell/mainwindow/mainstate.h"
#include "shell/documents/ui/mdichild.h"
#include "shell/documents/ui/mwpbox_ui.h"
#include "shell/documents/ui/popmenus.h"

namespace {
constexpr int kPadding = 10;    // on each side of a tab's text
constexpr int kMinRowHeight = 20;
}  // namespace

TTabStrip::TTabStrip(QWidget* parent) : QWidget(parent) {
  setObjectName("TabControl");
  setMouseTracking(true);  // hot tracking
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

int TTabStrip::addTab(const QString& text) {
  tabs_.push_back({text, {}});
  if (current_ < 0) current_ = 0;
  Changed();
  return count() - 1;
}

void TTabStrip::removeTab(int index) {
  if (index < 0 || index >= count()) return;
  tabs_.erase(tabs_.begin() + index);
  if (current_ >= count()) current_ = count() - 1;
  else if (current_ > index) --current_;
  hover_ = -1;
  Changed();
}

QString TTabStrip::tabText(int index) const {
  return index >= 0 && index < count() ? tabs_[static_cast<std::size_t>(index)].text : QString();
}

void TTabStrip::setTabText(int index, const QString& text) {
  if (index < 0 || index >= count() || tabs_[static_cast<std::size_t>(index)].text == text) return;
  tabs_[static_cast<std::size_t>(index)].text = text;
  Changed();
}

QVariant TTabStrip::tabData(int index) const {
  return index >= 0 && index < count() ? tabs_[static_cast<std::size_t>(index)].data : QVariant();
}

void TTabStrip::setTabData(int index, const QVariant& data) {
  if (index >= 0 && index < count()) tabs_[static_cast<std::size_t>(index)].data = data;
}

void TTabStrip::setCurrentIndex(int index) {
  if (index < -1 || index >= count() || index == current_) return;
  current_ = index;
  update();
}

void TTabStrip::setMultiLine(bool on) {
  if (multiLine_ == on) return;
  multiLine_ = on;
  Changed();
}

int TTabStrip::rowHeight() const { return std::max(kMinRowHeight, fontMetrics().height() + 8); }

int TTabStrip::TabWidth(int index) const {
  return fontMetrics().horizontalAdvance(tabs_[static_cast<std::size_t>(index)].text) + 2 * kPadding;
}

std::vector<QRect> TTabStrip::Layout(int width) const {
  std::vector<QRect> out;
  out.reserve(tabs_.size());
  const int h = rowHeight();
  int x = 0, row = 0;
  for (int i = 0; i < count(); ++i) {
    const int w = TabWidth(i);
    // A tab wider than the strip still gets a row of its own rather than an endless wrap.
    if (multiLine_ && x > 0 && x + w > width) {
      x = 0;
      ++row;
    }
    out.emplace_back(x, row * h, w, h);
    x += w;
  }
  if (!multiLine_ && current_ >= 0 && current_ < count()) {
    // One row: shift so that the current tab is in view.
    const int shift = std::max(0, out[static_cast<std::size_t>(current_)].right() + 1 - width);
    const int limit = std::max(0, out[static_cast<std::size_t>(current_)].left());
    for (QRect& r : out) r.translate(-std::min(shift, limit), 0);
  }
  return out;
}

int TTabStrip::rowsFor(int width) const {
  if (tabs_.empty()) return 0;
  if (!multiLine_) return 1;
  const std::vector<QRect> rects = Layout(std::max(1, width));
  return rects.back().top() / rowHeight() + 1;
}

QRect TTabStrip::tabRect(int index) const {
  if (index < 0 || index >= count()) return {};
  return Layout(width())[static_cast<std::size_t>(index)];
}

int TTabStrip::tabAt(const QPoint& point) const {
  const std::vector<QRect> rects = Layout(width());
  for (int i = 0; i < count(); ++i)
    if (rects[static_cast<std::size_t>(i)].contains(point)) return i;
  return -1;
}

QSize TTabStrip::sizeHint() const {
  int w = 0;
  for (int i = 0; i < count(); ++i) w += TabWidth(i);
  return {std::max(w, 2 * kPadding), rowHeight() * rowsFor(width())};
}

QSize TTabStrip::minimumSizeHint() const { return {2 * kPadding, rowHeight()}; }

void TTabStrip::paintEvent(QPaintEvent*) {
  // Drawn here rather than by the style's tab-bar control, which assumes a one-row bar.
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing, true);
  const std::vector<QRect> rects = Layout(width());
  const QPalette& pal = palette();
  auto draw = [&](int i) {
    const bool current = i == current_;
    QRectF r = QRectF(rects[static_cast<std::size_t>(i)]).adjusted(0.5, current ? 0.5 : 2.5, -0.5, -0.5);
    QPainterPath shape;
    const qreal radius = 3;
    shape.moveTo(r.bottomLeft());
    shape.lineTo(r.left(), r.top() + radius);
    shape.quadTo(r.topLeft(), QPointF(r.left() + radius, r.top()));
    shape.lineTo(r.right() - radius, r.top());
    shape.quadTo(r.topRight(), QPointF(r.right(), r.top() + radius));
    shape.lineTo(r.bottomRight());
    QColor fill = current ? pal.color(QPalette::Base) : pal.color(QPalette::Button);
    if (!current && i == hover_) fill = fill.lighter(108);
    p.fillPath(shape, fill);
    p.setPen(QPen(pal.color(QPalette::Mid), 1));
    p.drawPath(shape);
    p.setPen(pal.color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
    p.drawText(r, Qt::AlignCenter | Qt::TextSingleLine, tabs_[static_cast<std::size_t>(i)].text);
  };
  // The current tab last, so that its edge lies over its neighbours.
  for (int i = 0; i < count(); ++i)
    if (i != current_) draw(i);
  if (current_ >= 0 && current_ < count()) draw(current_);
}

void TTabStrip::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) {
    QWidget::mousePressEvent(event);
    return;
  }
  const int index = tabAt(event->position().toPoint());
  if (index < 0 || index == current_) return;
  bool allow = true;
  emit changing(current_, allow);
  if (!allow || index >= count()) return;
  current_ = index;
  update();
  emit changed(index);
}

void TTabStrip::mouseMoveEvent(QMouseEvent* event) {
  const int index = tabAt(event->position().toPoint());
  if (index != hover_) {
    hover_ = index;
    update();
  }
  QWidget::mouseMoveEvent(event);
}

void TTabStrip::leaveEvent(QEvent* event) {
  if (hover_ != -1) {
    hover_ = -1;
    update();
  }
  QWidget::leaveEvent(event);
}

void TTabStrip::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  update();
}

void TTabStrip::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) Changed();
}

void TTabStrip::Changed() {
  updateGeometry();
  update();
}

// ---- the document window's tabs ------------------------------------------------------------

namespace {

constexpr TNoteType kGreek = 0, kHebrew = 1, kNotes = 4, kBible = 5;

std::string ModuleAbr(TNoteType noteType, TNotePtr notePtr) {
  if (!gBibleCtl) return "";
  std::string abr;
  if (gBibleCtl->FindModuleType(noteType, notePtr)) abr = gBibleCtl->GetModuleAbr();
  gBibleCtl->EndAccess();
  return abr;
}

// The abbreviation a sub-menu caption starts with, without the menu's hot-key marks.
std::string CaptionAbr(const QAction* item) {
  std::string abr = Tools::Token(ToCodePage(item->text()), 1);
  abr.erase(std::remove(abr.begin(), abr.end(), '&'), abr.end());
  return abr;
}

bool Listed(const QAction* item) { return item->isVisible() && item->isEnabled(); }

}  // namespace

void TMdiChild::TabControlAdd(int& cursor, TStringList& tabs, bool force, const std::string& text) {
  if (!(gWindowTabModules.empty() || (f.NoteType != kNotes && f.NoteType != kBible) || force ||
        IsWindowTabModule(text)))
    return;
  const QString shown = FromCodePage(text);
  if (cursor >= TabControl->count())
    TabControl->addTab(shown);
  else if (TabControl->tabText(cursor) != shown)
    TabControl->setTabText(cursor, shown);
  if (static_cast<std::size_t>(cursor) < tabs.size())
    tabs[static_cast<std::size_t>(cursor)] = text;
  else
    tabs.push_back(text);
  ++cursor;
}

void TMdiChild::TabControlDelete(int cursor, TStringList& tabs) {
  while (TabControl->count() > cursor && TabControl->count() > 0) TabControl->removeTab(TabControl->count() - 1);
  if (tabs.size() > static_cast<std::size_t>(std::max(cursor, 0))) tabs.resize(static_cast<std::size_t>(std::max(cursor, 0)));
}

void TMdiChild::ShowTabs() {
  int cursor = 0;
  TStringList tabs;
  // An empty strip hides the panel; tabs are still written whenever the layout wants them.
  const bool wanted = MdiForm && MdiForm->f.ShowTabs && !gWindowTabModules.empty();
  if (!TabControlPanel->isHidden() || wanted) {
    f.TabIndex = -1;
    const std::string own = ModuleAbr(f.NoteType, f.NotePtr);
    if (f.FormId <= ctVSN && Item("PopMenuVrsn")->isVisible()) {
      TabControlAdd(cursor, tabs, true, own);
      for (const QAction* item : ItemArrays[paVersions])
        if (Listed(item)) TabControlAdd(cursor, tabs, false, CaptionAbr(item));
      f.TabIndex = SortStrings(tabs, 0);
      for (int i = 0; i < cursor; ++i) TabControl->setTabText(i, FromCodePage(tabs[static_cast<std::size_t>(i)]));
    } else if (f.FormId == ctNTS && (f.NoteType == kGreek || f.NoteType == kHebrew || f.NoteType == kNotes)) {
      for (const QAction* item : ItemArrays[paNotes]) {
        if (!Listed(item)) continue;
        const std::string abr = CaptionAbr(item);
        const bool isOwn = abr == own;
        if (!(item->isChecked() || f.NoteType == kGreek || f.NoteType == kHebrew || isOwn)) continue;
        if (isOwn) f.TabIndex = cursor;
        TabControlAdd(cursor, tabs, isOwn, abr);
      }
      if (f.TabIndex < 0 && !own.empty()) {
        f.TabIndex = cursor;
        TabControlAdd(cursor, tabs, true, own);
      }
    }
    TabControl->setCurrentIndex(f.TabIndex < cursor ? f.TabIndex : -1);
  }
  TabControlDelete(cursor, tabs);
  // The strip's font can change after the window was made (the form defaults, a preference).
  f.TabHeight = TabControl->rowHeight();
  FormControls_Resize();
}

void TMdiChild::TabControlChanging() {
  const int leaving = TabControl->currentIndex();
  if (leaving < 0) return;
  const auto box = reinterpret_cast<std::intptr_t>(MWPBox);
  TabControl->setTabData(leaving, MWPBox_MGetLine2Offset(box, MWPBox_GetFirstVisibleLine(box)));
}

void TMdiChild::TabControlChange() {
  if (f.FormId <= ctVSN)
    PopMenuClick(*this, "PopMenuVrsn", nullptr);
  else if (f.FormId == ctNTS)
    PopMenuClick(*this, "PopMenuNote", nullptr);
  f.TabIndex = TabControl->currentIndex();
}
