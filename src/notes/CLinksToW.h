#pragma once

#include <QDialog>
#include <QStringList>

class QTreeWidget;

namespace zarpine {

// "Associate Note with Windows": the titles of the desktop's windows, each
// with a check box; OK gives the checked titles in the shown order.
class CLinksToW : public QDialog {
    Q_OBJECT
public:
    static constexpr int kListId = 1158;

    CLinksToW(QWidget* parent, QStringList titles);
    QStringList Checked() const;
    QTreeWidget* List() const { return list; }
    // A header click: the rows by title again, the other way round each time.
    void SortAgain();

private:
    void Fill();

    QTreeWidget* list;
    QStringList titles;
    bool descending = false;
};

} // namespace zarpine
