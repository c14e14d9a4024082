/*
 * Lists window titles with a check box each and returns the checked ones. The titles are sorted
 * once in the constructor, and Fill builds the rows from them. From then on the rows themselves
 * hold the state: SortAgain moves them about and Checked reads them from top to bottom.
 */
#include "notes/CLinksToW.h"

#include "platform/PictureIds.h"
#include "resources/Resources.h"
#include "ui/OkCancelButtons.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace zarpine {

namespace {

enum Column { kLink, kNumber, kTitle };

// Compares UTF-8 bytes, not the rules of a language: "Zoo" comes before "apple", because Z is 0x5A
// and a is 0x61.
bool ByteOrder(const QString& a, const QString& b) {
    return a.toUtf8() < b.toUtf8();
}

} // namespace

CLinksToW::CLinksToW(QWidget* parent, QStringList windowTitles)
    : QDialog(parent), titles(std::move(windowTitles)) {
    setWindowTitle(QStringLiteral("Associate Note with Windows"));
    setWindowIcon(Resources::Icon(picture::kWindow));
    list = new QTreeWidget(this);
    list->setObjectName(QString::number(kListId));
    list->setRootIsDecorated(false);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setHeaderLabels(
        {QStringLiteral("Link"), QStringLiteral("N"), QStringLiteral("Application Window Title")});
    list->headerItem()->setToolTip(kLink, QStringLiteral("Link with window"));
    list->headerItem()->setToolTip(kNumber, QStringLiteral("Number"));
    list->headerItem()->setTextAlignment(kLink, Qt::AlignCenter);
    list->headerItem()->setTextAlignment(kNumber, Qt::AlignCenter);
    list->setColumnWidth(kLink, 50);
    list->setColumnWidth(kNumber, 40);
    list->setColumnWidth(kTitle, 410);
    list->setMinimumWidth(520);
    list->header()->setSectionsClickable(true);
    connect(list->header(), &QHeaderView::sectionClicked, this, [this](int) { SortAgain(); });
    QDialogButtonBox* buttons = OkCancelButtons::Make(*this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(list);
    layout->addWidget(buttons);
    std::sort(titles.begin(), titles.end(), ByteOrder);
    Fill();
}

void CLinksToW::Fill() {
    list->clear();
    int number = 0;
    for (const QString& title : titles) {
        auto* row = new QTreeWidgetItem(list);
        row->setFlags(row->flags() | Qt::ItemIsUserCheckable);
        row->setCheckState(kLink, Qt::Unchecked);
        // The number belongs to the row, not to its place. SortAgain moves whole rows, so after
        // the first click on three titles the column reads 3, 2, 1.
        row->setText(kNumber, QString::number(++number));
        row->setTextAlignment(kNumber, Qt::AlignCenter);
        // Shown as text, never read as markup.
        row->setText(kTitle, title);
        row->setData(kTitle, Qt::UserRole, title);
    }
}

void CLinksToW::SortAgain() {
    // The first click turns the order round: the rows came sorted ascending.
    descending = !descending;
    const Qt::SortOrder order = descending ? Qt::DescendingOrder : Qt::AscendingOrder;
    // The rows are taken out and put back as the same items, which keeps their check marks.
    // Calling Fill again would clear them.
    std::vector<QTreeWidgetItem*> rows;
    while (list->topLevelItemCount() > 0)
        rows.push_back(list->takeTopLevelItem(0));
    std::stable_sort(rows.begin(), rows.end(), [order](const QTreeWidgetItem* a, const QTreeWidgetItem* b) {
        const QString& ta = a->data(kTitle, Qt::UserRole).toString();
        const QString& tb = b->data(kTitle, Qt::UserRole).toString();
        // Descending swaps the arguments instead of negating the result: equal titles then still
        // compare as false both ways, which the sort requires.
        return order == Qt::AscendingOrder ? ByteOrder(ta, tb) : ByteOrder(tb, ta);
    });
    for (QTreeWidgetItem* row : rows)
        list->addTopLevelItem(row);
}

QStringList CLinksToW::Checked() const {
    QStringList checked;
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* row = list->topLevelItem(i);
        if (row->checkState(kLink) == Qt::Checked)
            checked << row->data(kTitle, Qt::UserRole).toString();
    }
    return checked;
}

} // namespace zarpine
