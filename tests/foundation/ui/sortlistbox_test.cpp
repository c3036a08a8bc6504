// labels: gui foundation
// List-box sorts keep the selected item, move the top row with it and keep check marks.
#include <gtest/gtest.h>

#include <QApplication>
#include <QListWidget>
#include <QStringList>

#include "foundation/ui/sortlistbox.h"
#include "support/testmain.h"

namespace {

// A box that shows exactly `visible` rows, so the top row can move.
class ListBoxFixture : public ::testing::Test {
 protected:
  QListWidget box;
  void Fill(const QStringList& texts, bool checkable) {
    box.clear();
    for (const QString& t : texts) {
      auto* item = new QListWidgetItem(t, &box);
      if (checkable) {
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
      }
    }
    box.setUniformItemSizes(true);
    box.setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    const int rowHeight = box.sizeHintForRow(0);
    box.resize(200, rowHeight * 5 + 2 * box.frameWidth());
    box.show();
    QApplication::processEvents();
  }
  int Top() { return box.row(box.itemAt(QPoint(1, 1))); }
  QStringList Texts() {
    QStringList out;
    for (int i = 0; i < box.count(); ++i) out << box.item(i)->text();
    return out;
  }
};

QStringList Letters() {
  // 20 items in reverse order: t s r ... a, mixed case.
  QStringList out;
  for (char c = 't'; c >= 'a'; --c) out << QString(QChar(c % 2 ? c - 32 : c)) + "item";
  return out;
}

TEST_F(ListBoxFixture, SortKeepsTheSelectionAndShiftsTheTopRow) {
  Fill(Letters(), false);
  box.setCurrentRow(6);  // "Nitem" (t=0, s=1, ... n=6)
  box.scrollToItem(box.item(4), QAbstractItemView::PositionAtTop);
  QApplication::processEvents();
  ASSERT_EQ(Top(), 4);
  const QString selected = box.currentItem()->text();

  SortListBox(&box);
  QApplication::processEvents();

  const QStringList texts = Texts();
  for (int i = 1; i < texts.size(); ++i)
    EXPECT_LT(QString::compare(texts[i - 1], texts[i], Qt::CaseInsensitive), 0) << texts.join(",").toStdString();
  ASSERT_NE(box.currentItem(), nullptr);
  EXPECT_EQ(box.currentItem()->text(), selected);
  EXPECT_TRUE(box.currentItem()->isSelected());
  EXPECT_EQ(box.currentRow(), 13);                  // n is the 14th letter
  EXPECT_EQ(Top(), 4 + (13 - 6));                   // moved by the same amount
}

TEST_F(ListBoxFixture, TopRowNeverGoesBelowZero) {
  Fill(Letters(), false);
  box.setCurrentRow(18);  // "bitem" -> row 1
  box.scrollToItem(box.item(15), QAbstractItemView::PositionAtTop);
  QApplication::processEvents();
  ASSERT_EQ(Top(), 15);
  SortListBox(&box);
  QApplication::processEvents();
  EXPECT_EQ(box.currentRow(), 1);
  EXPECT_EQ(Top(), 0);  // 15 - 17 clamps to 0
}

TEST_F(ListBoxFixture, SortCheckListBoxKeepsCheckMarksAndAnswersTheNewIndex) {
  Fill({"pear", "Apple", "fig", "banana"}, true);
  box.item(0)->setCheckState(Qt::Checked);  // pear
  box.item(3)->setCheckState(Qt::Checked);  // banana
  box.setCurrentRow(2);                     // fig

  EXPECT_EQ(SortCheckListBox(&box), 2);
  EXPECT_EQ(Texts(), (QStringList{"Apple", "banana", "fig", "pear"}));
  EXPECT_EQ(box.item(0)->checkState(), Qt::Unchecked);
  EXPECT_EQ(box.item(1)->checkState(), Qt::Checked);
  EXPECT_EQ(box.item(2)->checkState(), Qt::Unchecked);
  EXPECT_EQ(box.item(3)->checkState(), Qt::Checked);
  EXPECT_EQ(box.currentItem()->text(), "fig");
  EXPECT_TRUE(box.currentItem()->isSelected());
  EXPECT_TRUE(box.updatesEnabled());  // redrawing is back on
}

TEST_F(ListBoxFixture, NothingSelectedOrTooFewItems) {
  Fill({"b", "a"}, true);
  box.setCurrentItem(nullptr);
  box.clearSelection();
  EXPECT_EQ(SortCheckListBox(&box), -1);
  EXPECT_EQ(Texts(), (QStringList{"a", "b"}));
  EXPECT_TRUE(box.selectedItems().isEmpty());

  Fill({"only"}, true);
  box.setCurrentRow(0);
  EXPECT_EQ(SortCheckListBox(&box), 0);
  SortListBox(nullptr);  // no box: nothing happens
}

}  // namespace

VRN_TEST_MAIN({.app = vrntest::TestApp::Gui});
