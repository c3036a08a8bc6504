#include "shell/dictionary/ui/librarytree_ui.h"

#include <QtWidgets/QTreeWidget>

#include <algorithm>
#include <vector>

#include "foundation/ui/uitext.h"

namespace {
// The item data role that holds a tree item's node index.
constexpr int kLibraryNodeRole = Qt::UserRole + 1;
}  // namespace

void FillLibraryTree(QTreeWidget& view, const TLibraryTree& tree) {
  view.clear();
  if (!tree.FontName.empty()) {
    QFont font = view.font();
    font.setFamily(FromCodePage(tree.FontName));
    view.setFont(font);
  }
  std::vector<QTreeWidgetItem*> items, lastAtLevel;
  for (std::size_t i = 0; i < tree.Nodes.size(); ++i) {
    const TLibraryTreeNode& node = tree.Nodes[i];
    const int level = std::max(node.Level, 0);
    QTreeWidgetItem* parent = nullptr;
    for (int up = std::min<int>(level, static_cast<int>(lastAtLevel.size())) - 1; up >= 0 && !parent; --up)
      parent = lastAtLevel[static_cast<std::size_t>(up)];
    auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(&view);
    item->setText(0, FromCodePage(node.Text));
    item->setData(0, kLibraryNodeRole, static_cast<int>(i));
    items.push_back(item);
    lastAtLevel.resize(static_cast<std::size_t>(level) + 1, nullptr);
    lastAtLevel[static_cast<std::size_t>(level)] = item;
  }
  for (std::size_t i = 0; i < items.size(); ++i) items[i]->setExpanded(tree.Nodes[i].Expanded);
  if (tree.Selected >= 0 && tree.Selected < static_cast<int>(items.size()))
    view.setCurrentItem(items[static_cast<std::size_t>(tree.Selected)]);
}

int LibraryNodeIndex(const QTreeWidgetItem* item) { return item ? item->data(0, kLibraryNodeRole).toInt() : -1; }
