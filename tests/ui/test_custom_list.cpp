/*
 * Checks that a list row keeps the position of its record, however the rows are sorted. The list
 * hands record positions to the compare function and the caller looks up the records, so numbers
 * can be compared as numbers. One sort column and direction are remembered and can be applied
 * again to refilled rows.
 */
#include "ui/CCustomList.h"

#include <QHeaderView>

#include <gtest/gtest.h>

using namespace zarpine;

namespace {

struct Record {
    QString login;
    int maxNotes;
};

// Reads column 1, because column 0 is the "#" column and AddRow's texts start after it.
QStringList FirstColumn(const CCustomList& list) {
    QStringList keys;
    for (int i = 0; i < list.topLevelItemCount(); ++i)
        keys << list.topLevelItem(i)->text(1);
    return keys;
}

} // namespace

TEST(CustomList, RowsFindTheirRecordByPositionAfterSorting) {
    const std::vector<Record> records{
        {QStringLiteral("bob"), 10}, {QStringLiteral("Al"), 100}, {QStringLiteral("cy"), 9}};
    CCustomList list;
    list.setHeaderLabels({QStringLiteral("#"), QStringLiteral("Login"), QStringLiteral("Max")});
    list.InitTips();
    EXPECT_TRUE(list.SetColumnTip(2, QStringLiteral("Maximum number of notes")));
    // Three header labels make columns 0 to 2, so a tip for column 3 is refused.
    EXPECT_FALSE(list.SetColumnTip(3));
    for (int i = 0; i < static_cast<int>(records.size()); ++i)
        list.AddRow(i, {records[i].login, QString::number(records[i].maxNotes)});
    // a and b are positions in records, not row numbers, so records must keep its order while the
    // list uses this function.
    list.SetCompare([&records](int a, int b, int column) {
        if (column == 2) // numbers as numbers
            return records[a].maxNotes - records[b].maxNotes;
        return records[a].login.compare(records[b].login, Qt::CaseSensitive);
    });

    list.SortByColumn(2); // the first click sorts descending
    // Descending by value gives 100, 10, 9; compared as text, "9" would come first.
    EXPECT_EQ(FirstColumn(list),
              (QStringList{QStringLiteral("Al"), QStringLiteral("bob"), QStringLiteral("cy")}));
    list.topLevelItem(0)->setSelected(true);
    list.SortByColumn(2); // and the next reverses, the selection kept
    ASSERT_EQ(list.selectedItems().size(), 1);
    EXPECT_EQ(list.selectedItems().front()->text(1), QStringLiteral("Al"));
    EXPECT_EQ(FirstColumn(list),
              (QStringList{QStringLiteral("cy"), QStringLiteral("bob"), QStringLiteral("Al")}));
    for (int i = 0; i < list.topLevelItemCount(); ++i) {
        const int position = CCustomList::PositionOf(list.topLevelItem(i));
        EXPECT_EQ(records[position].login, list.topLevelItem(i)->text(1));
    }

    list.clear();
    for (int i = 0; i < static_cast<int>(records.size()); ++i)
        list.AddRow(i, {records[i].login, QString::number(records[i].maxNotes)});
    // Sorts the refilled rows by the last column without turning the direction round: 9, 10, 100
    // as before the clearing.
    list.SortAgain();
    EXPECT_EQ(FirstColumn(list),
              (QStringList{QStringLiteral("cy"), QStringLiteral("bob"), QStringLiteral("Al")}));
}
