#pragma once

#include <QDialog>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace zarpine {

class CCustomList;
class CNotesDatabase;
class SearchNotes;

// "Search": notes found by their text or title, over the notes each
// identified owner may show; the found ones brought to the front on request.
// Rows find their note by the number in column 0, its position in the found
// array plus 1.
class CSearching : public QDialog {
    Q_OBJECT
public:
    static constexpr int kDialogId = 156;
    // Control ids.
    static constexpr int kSearchFor = 1161;
    static constexpr int kInTitles = 1168;
    static constexpr int kInNotes = 1178;
    static constexpr int kInAttaches = 1176;
    static constexpr int kCaseSensitive = 1166;
    static constexpr int kWholeWord = 1164;
    static constexpr int kAllNotes = 810;
    static constexpr int kExceptTitleOnly = 806;
    static constexpr int kAllUsers = 1171;
    static constexpr int kSelectedUsers = 1174;
    static constexpr int kSearch = 1;
    static constexpr int kShowSelected = 1182;
    static constexpr int kResultList = 1159;

    enum Column {
        kNumberColumn,
        kTitleColumn,
        kUserColumn,
        kGroupColumn,
        kTimeColumn,
        kPriorityColumn,
        kColumns
    };

    // Brings one note to the front, by its id; the tray window does it.
    using ShowNote = std::function<void(int nid)>;

    struct Found {
        int nid = 0;
        std::string title;
        std::string login;
        std::string group;
        std::uint32_t time = 0;
        std::uint32_t priority = 0;
    };

    CSearching(QWidget* parent, CNotesDatabase& db, SearchNotes& search, ShowNote showNote);

    // "Search": the search by the security level, its results in the list.
    void Search();
    // "Show Selected Notes".
    void ShowSelected();

    // The options text of the checks as they stand.
    std::string Options() const;
    QLineEdit* SearchFor() const { return searchFor; }
    QCheckBox* Check(int id) const;
    QRadioButton* Option(int id) const;
    QPushButton* SearchButton() const { return searchButton; }
    QPushButton* ShowButton() const { return showButton; }
    CCustomList* List() const { return list; }
    const std::vector<Found>& Results() const { return found; }
    std::vector<int> SelectedPositions() const;

private:
    // The notes found by the level's rule; false when nothing is to be listed.
    bool Collect(const QString& text, std::vector<int>& nids);
    void Fill(const std::vector<int>& nids);
    void UpdateButtons();
    int Compare(int positionA, int positionB, int column) const;

    CNotesDatabase& db;
    SearchNotes& search;
    ShowNote showNote;
    QLineEdit* searchFor;
    QPushButton* searchButton;
    QPushButton* showButton;
    CCustomList* list;
    std::vector<Found> found;
};

} // namespace zarpine
