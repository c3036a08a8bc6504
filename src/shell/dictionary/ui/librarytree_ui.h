// A library's contents tree shown in a tree view, as the Quick Study panel and the View
// Dictionary window both show it.
#pragma once

#include "engine/links/library.h"

class QTreeWidget;
class QTreeWidgetItem;

// Refills the view: the tree's font, each node below the nearest earlier node of one level
// less, expanded and selected as the tree says; each item keeps its node index.
void FillLibraryTree(QTreeWidget& view, const TLibraryTree& tree);
// The node index of an item, -1 for none.
int LibraryNodeIndex(const QTreeWidgetItem* item);
