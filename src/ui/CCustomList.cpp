/*
 * Shows an owner's records as rows, each carrying its record's array position as text in the first
 * column. SortByColumn stores a column and direction, and Sort reorders the rows by handing those
 * positions to the owner's comparison, not by comparing cell texts. SetColumns stores planned
 * widths, which FitColumns later uses as lower bounds.
 */
#include "ui/CCustomList.h"

#include <QHeaderView>
#include <QPainter>
#include <QStyle>

#include <algorithm>

namespace zarpine {

CCustomList::CCustomList(QWidget* parent) : QTreeWidget(parent) {
    setRootIsDecorated(false);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setAllColumnsShowFocus(true);
    setUniformRowHeights(true);
    header()->setSectionsClickable(true);
    header()->setSortIndicatorShown(false);
    // Qt's own sorting stays off: comparing texts, it would put "10" before "2".
    connect(header(), &QHeaderView::sectionClicked, this, &CCustomList::SortByColumn);
}

void CCustomList::SetColumns(std::span<const Column> columns) {
    QStringList headers;
    for (const Column& column : columns)
        headers << QString::fromLatin1(column.header);
    setHeaderLabels(headers);
    header()->setStretchLastSection(false);
    header()->setDefaultAlignment(Qt::AlignCenter);
    // Room for the frame and a vertical scroll bar comes first. With a frame of 1, a bar of 16 and
    // columns of 40 and 120, the minimum width is 178.
    int width = 2 * frameWidth() + style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    for (int c = 0; c < static_cast<int>(columns.size()); ++c) {
        const Column& column = columns[static_cast<std::size_t>(c)];
        // An empty tip makes SetColumnTip fall back on the caption, so the header labels must
        // already be set.
        SetColumnTip(c, QString::fromLatin1(column.tip));
        headerItem()->setTextAlignment(c, Qt::AlignCenter);
        setColumnWidth(c, column.width);
        width += column.width;
        planned.push_back(column.width);
    }
    setMinimumWidth(width);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
}

void CCustomList::InitTips() {
    for (int c = 0; c < columnCount(); ++c)
        SetColumnTip(c);
}

// The tip is shown as rich text, so it is escaped; otherwise a "<" in a caption would be read as
// markup.
bool CCustomList::SetColumnTip(int column, const QString& text) {
    if (column < 0 || column >= columnCount())
        return false;
    const QString tip = text.isEmpty() ? headerItem()->text(column) : text;
    // Tips wrap at about 100 pixels, as narrow as the header they explain.
    headerItem()->setToolTip(
        column, QStringLiteral("<div style=\"max-width:100px\">%1</div>").arg(tip.toHtmlEscaped()));
    return true;
}

void CCustomList::AutoSizeColumns() {
    for (int c = 0; c < columnCount(); ++c)
        resizeColumnToContents(c);
}

QTreeWidgetItem* CCustomList::AddRow(int position, const QStringList& cells) {
    QStringList row{QString::number(position + 1)};
    row += cells;
    // The list owns the item. It goes in at the end, whatever the current sort; SortAgain puts it
    // in order.
    auto* item = new QTreeWidgetItem(this, row);
    for (int c = 0; c < row.size(); ++c)
        item->setTextAlignment(c, Qt::AlignCenter);
    return item;
}

void CCustomList::FitColumns(int widest) {
    int total = 0;
    for (int c = 0; c < columnCount(); ++c) {
        const int least = c < static_cast<int>(planned.size()) ? planned[static_cast<std::size_t>(c)] : 0;
        resizeColumnToContents(c);
        // The upper bound is raised to the planned width, as std::clamp needs bounds in order.
        // With widest 320, a column planned at 80 with content of 500 gets 320, and one planned at
        // 400 stays at 400.
        const int width = std::clamp(columnWidth(c), least, std::max(least, widest));
        setColumnWidth(c, width);
        total += width;
    }
    setMinimumWidth(total + 2 * frameWidth() + style()->pixelMetric(QStyle::PM_ScrollBarExtent));
}

// "7" gives 6; a null row, a text that is no number, or a number below 1 gives -1.
int CCustomList::PositionOf(const QTreeWidgetItem* row) {
    if (!row)
        return -1;
    bool ok = false;
    const int number = row->text(0).toInt(&ok);
    return ok && number > 0 ? number - 1 : -1;
}

std::vector<int> CCustomList::SelectedPositions(std::size_t count) const {
    std::vector<int> positions;
    for (int i = 0; i < topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = topLevelItem(i);
        const int position = PositionOf(item);
        // The bound keeps a row whose record is no longer in the array from giving the owner an
        // index past its end.
        if (item->isSelected() && position >= 0 && static_cast<std::size_t>(position) < count)
            positions.push_back(position);
    }
    return positions;
}

// The direction carries over between columns: a first click on column 0 sorts descending, and a
// click on column 2 after it sorts ascending.
void CCustomList::SortByColumn(int column) {
    // The first click sorts descending; every click after that reverses.
    descending = sortColumn < 0 ? true : !descending;
    sortColumn = column;
    Sort();
}

void CCustomList::SortAgain() {
    if (sortColumn >= 0)
        Sort();
}

void CCustomList::Sort() {
    if (!ownerCompare || sortColumn < 0)
        return;
    // Rows taken out lose their selection; the user's choice stays through a sort.
    const QList<QTreeWidgetItem*> selected = selectedItems();
    QTreeWidgetItem* current = currentItem();
    QList<QTreeWidgetItem*> rows;
    // Taken items belong to this function until addTopLevelItems returns them to the list. Taking
    // from the top keeps the present order, which decides between equal rows.
    while (topLevelItemCount() > 0)
        rows << takeTopLevelItem(0);
    // Descending flips the test instead of reversing the result, so equal rows keep their order in
    // both directions.
    std::stable_sort(rows.begin(), rows.end(), [this](const QTreeWidgetItem* a, const QTreeWidgetItem* b) {
        const int order = ownerCompare(PositionOf(a), PositionOf(b), sortColumn);
        return descending ? order > 0 : order < 0;
    });
    addTopLevelItems(rows);
    // NoUpdate moves the current row without touching the selection, which is restored row by row
    // below.
    if (current)
        setCurrentItem(current, 0, QItemSelectionModel::NoUpdate);
    for (QTreeWidgetItem* row : selected)
        row->setSelected(true);
}

void CCustomList::drawRow(QPainter* painter, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const {
    QTreeWidget::drawRow(painter, option, index);
    // Grid lines between rows and columns, as a report view draws them.
    painter->save();
    painter->setPen(palette().color(QPalette::Mid));
    painter->drawLine(option.rect.bottomLeft(), option.rect.bottomRight());
    for (int c = 0; c < columnCount(); ++c) {
        // The last pixel inside the column; the viewport position already allows for horizontal
        // scrolling.
        const int x = columnViewportPosition(c) + columnWidth(c) - 1;
        painter->drawLine(x, option.rect.top(), x, option.rect.bottom());
    }
    painter->restore();
}

} // namespace zarpine
