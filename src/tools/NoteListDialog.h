#pragma once

#include "users/Identification.h"

#include <QDialog>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

class QAction;
class QMenu;
class QPushButton;

namespace zarpine {

class CCustomList;
class CNotesDatabase;

// What the deletion and recycle bin lists share: one row per note, read again
// from the database after every action; sorting with one direction for all
// columns; the selection; and the identification the selected notes need.
class NoteListDialog : public QDialog {
    Q_OBJECT
public:
    // The fields a column shows.
    enum class Field { Number, Title, User, Group, Created, Deleted, Priority };
    struct Column {
        Field field;
        const char* header;
        int width;
        const char* tip;
    };
    struct Row {
        int nid = 0;
        int uid = 0;
        std::string title;
        std::string login;
        std::string group;
        std::uint32_t created = 0;
        std::uint32_t deleted = 0;
        std::uint32_t priority = 0;
    };

    CCustomList* List() const { return list; }
    const std::vector<Row>& Rows() const { return rows; }
    // Note ids of the selected rows, top to bottom.
    std::vector<int> SelectedNids() const;
    // Reads the notes again, fills the list and sorts it as the last header click did.
    void Reload();

    // Byte order for texts, reversed, so that the first (descending) click
    // sorts them from A to Z while numbers and times go from the largest down.
    static int Compare(const Row& a, const Row& b, Field field);

protected:
    // inBin: the notes of the recycle bin, otherwise those outside it.
    NoteListDialog(QWidget* parent, CNotesDatabase& db, bool inBin, std::vector<Column> columns, int listId);

    // Acts on each of the notes that pass the identification and still are
    // where the list showed them (a note may expire or be deleted while a box
    // is open); then the list is read again. Nothing when the program is ending.
    void Apply(Identification::Action action, const std::vector<int>& nids,
               const std::function<void(int)>& act);
    // The question box; false when answered "No" or when the program is ending.
    bool Ask(const QString& question);
    // Runs the menu that prepare makes ready for a right click at pos, on a
    // row or beside the rows; the chosen entry, nullptr when none or when the
    // program is ending.
    QAction* RunContextMenu(const QPoint& pos, const std::function<QMenu*(bool onRow)>& prepare);
    // A button of the dialog, known by its control id.
    QPushButton* AddButton(const QString& text, int id);
    // Tab walks from the list through the buttons in this order.
    void SetTabOrder(std::initializer_list<QPushButton*> buttons);
    // Runs after every reload and selection change.
    virtual void UpdateButtons() = 0;

    CNotesDatabase& db;

private:
    QString Cell(const Row& row, Field field) const;

    bool inBin;
    std::vector<Column> columns;
    CCustomList* list;
    std::vector<Row> rows;
    int timeFormat = 0; // the date format of default titles, read at each reload
};

} // namespace zarpine
