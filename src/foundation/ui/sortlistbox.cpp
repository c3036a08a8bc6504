#include "foundation/ui/sortlistbox.h"

#include <QListWidget>
#include <QListWidgetItem>
#include <QPoint>
#include <QScrollBar>

#include <algorithm>
#include <vector>

#include "platform/qt/winsys_qt.h"

namespace {

int TopIndex(QListWidget* box) {
  QListWidgetItem* top = box->itemAt(QPoint(1, 1));
  return top ? box->row(top) : 0;
}

void SetTopIndex(QListWidget* box, int row) {
  if (box->count() == 0) return;
  row = std::clamp(row, 0, box->count() - 1);
  box->scrollToItem(box->item(row), QAbstractItemView::PositionAtTop);
}

// Items travel as objects, so their check state and data go with their text.
int SortItems(QListWidget* box) {
  if (!box) return -1;
  const int count = box->count();
  QListWidgetItem* current = box->currentItem();
  const int oldRow = current ? box->row(current) : -1;
  if (count < 2) return oldRow;

  BeginUpdateEx(box);
  const int oldTop = TopIndex(box);
  const QList<QListWidgetItem*> selected = box->selectedItems();
  const bool signalsWereBlocked = box->blockSignals(true);

  std::vector<QListWidgetItem*> items;
  items.reserve(static_cast<std::size_t>(count));
  while (box->count() > 0) items.push_back(box->takeItem(0));
  std::stable_sort(items.begin(), items.end(), [](QListWidgetItem* a, QListWidgetItem* b) {
    return QString::compare(a->text(), b->text(), Qt::CaseInsensitive) < 0;
  });
  for (QListWidgetItem* item : items) box->addItem(item);

  int newRow = -1;
  if (current) {
    box->setCurrentItem(current, QItemSelectionModel::NoUpdate);
    newRow = box->row(current);
  }
  box->clearSelection();
  for (QListWidgetItem* item : selected) item->setSelected(true);
  box->blockSignals(signalsWereBlocked);

  const int shift = (current && newRow != oldRow) ? newRow - oldRow : 0;
  SetTopIndex(box, std::max(0, oldTop + shift));
  EndUpdateEx(box);
  return newRow;
}

}  // namespace

void SortListBox(QListWidget* listBox) { SortItems(listBox); }

int SortCheckListBox(QListWidget* listBox) { return SortItems(listBox); }
