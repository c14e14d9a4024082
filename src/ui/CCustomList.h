#pragma once

#include <QTreeWidget>

#include <functional>
#include <span>
#include <vector>

namespace zarpine {

// The report list of the program's dialogs: header tips, full-row selection,
// grid lines, the first column holding the row's position in the owner's
// array plus 1, and sorting by the owner's comparison.
class CCustomList : public QTreeWidget {
    Q_OBJECT
public:
    // Compares the records at two array positions by a column: <0, 0 or >0.
    using Compare = std::function<int(int positionA, int positionB, int column)>;

    // A column as a dialog lays it out: caption, width in pixels, header tip.
    struct Column {
        const char* header;
        int width;
        const char* tip;
    };

    explicit CCustomList(QWidget* parent = nullptr);

    // Captions, widths and tips, centred; the list is made wide enough for
    // all columns and lets several rows be selected.
    void SetColumns(std::span<const Column> columns);

    void InitTips();
    // The column's caption when text is empty; false when the column does not exist.
    bool SetColumnTip(int column, const QString& text = QString());
    void AutoSizeColumns();

    // Appends a row for the record at an array position (shown as position + 1),
    // every cell centred.
    QTreeWidgetItem* AddRow(int position, const QStringList& cells);
    // Each column as wide as its caption and its widest cell, never narrower
    // than the width it was given and never wider than `widest` (a very long
    // text is cut rather than stretching the dialog off the screen); the list
    // is at least wide enough to show them all.
    void FitColumns(int widest = kWidestColumn);
    static constexpr int kWidestColumn = 320;
    // The array position of a row, read back from its first column; -1 when none.
    static int PositionOf(const QTreeWidgetItem* row);
    // Array positions (below count) of the selected rows, top to bottom.
    std::vector<int> SelectedPositions(std::size_t count) const;

    void SetCompare(Compare compare) { ownerCompare = std::move(compare); }
    // A header click: sorts by the column, the direction reversing at each click.
    void SortByColumn(int column);
    // After the owner reloaded its rows: the last column and direction again.
    void SortAgain();
    int SortColumn() const { return sortColumn; }
    bool SortDescending() const { return descending; }

protected:
    void drawRow(QPainter* painter, const QStyleOptionViewItem& option,
                 const QModelIndex& index) const override;

private:
    void Sort();

    Compare ownerCompare;
    std::vector<int> planned;
    int sortColumn = -1;
    bool descending = false;
};

} // namespace zarpine
