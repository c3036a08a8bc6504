// Sorting of list boxes with their selection, scroll position and check marks kept.
#pragma once

class QListWidget;

// Sorts the items without case when there are at least two; the selected items stay
// selected and, when the current item moved, the top row moves by the same amount.
void SortListBox(QListWidget* listBox);
// The same for a list of checkable items; each item keeps its check mark. Answers the
// new row of the current item (-1 when none).
int SortCheckListBox(QListWidget* listBox);
