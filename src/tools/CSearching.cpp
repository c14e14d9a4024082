/*
 * Runs a text search over the notes and lists the results in a sortable table from which notes can
 * be opened. Search passes the trimmed text to Collect, which gathers note ids as the security
 * level allows, and Fill then copies what the list shows into found. Each row carries its position
 * in found, and Compare and ShowSelected use that position to get back to the note. The check
 * boxes and radio buttons are looked up by object name, so their ids tie the constructor to
 * Options.
 */
#include "tools/CSearching.h"

#include "notes/TitleFormat.h"
#include "platform/NestedLoops.h"
#include "platform/PictureIds.h"
#include "platform/UserMessages.h"
#include "storage/CNotesDatabase.h"
#include "storage/RecordNames.h"
#include "storage/RecordValues.h"
#include "tools/SearchNotes.h"
#include "ui/CCustomList.h"
#include "users/Identification.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace zarpine {

namespace {

// Fill gives each row five texts, beginning with the title, so the number column gets no text from
// there. A change in the order here must be matched in Fill and Compare.
constexpr CCustomList::Column kLook[CSearching::kColumns] = {
    {"N", 40, "Note Number"},    {"title", 200, "Note Title"},        {"user", 50, "User name"},
    {"group", 50, "Group Name"}, {"time", 155, "Note Creation Time"}, {"priority", 50, "Note Priority"},
};

struct CheckLook {
    int id;
    const char* text;
    std::string_view keyword;
    bool checked;
};
// One table serves both the constructor, which makes a check box from each entry, and Options,
// which adds the keyword of each checked one.
constexpr CheckLook kChecks[] = {
    {CSearching::kInTitles, "Search in titles", SearchNotes::kInTitles, true},
    {CSearching::kInNotes, "Search in notes", SearchNotes::kInNotes, true},
    {CSearching::kInAttaches, "Search in attaches", SearchNotes::kInAttaches, false},
    {CSearching::kCaseSensitive, "Case sensitive", SearchNotes::kCaseSensitive, false},
    {CSearching::kWholeWord, "Match whole word", SearchNotes::kWholeWord, false},
};

const QString kNothingFound = QStringLiteral("No notes were found");

// Compares with < alone and without subtracting, so large unsigned values cannot wrap and strings
// work too.
template <class T> int Order(const T& a, const T& b) {
    return a < b ? -1 : (b < a ? 1 : 0);
}

QString Text(const std::string& text) {
    return QString::fromStdString(text);
}

QString PriorityName(std::uint32_t priority) {
    static const char* const names[] = {"low", "normal", "high"};
    // A record may hold a number past the three names, and its cell then stays empty.
    return priority < 3 ? QString::fromLatin1(names[priority]) : QString();
}

// Options without the keyword, for the search of an owner who did not identify.
std::string Without(std::string options, std::string_view keyword) {
    // Removes each occurrence but leaves the spaces around it. The keyword must not be empty,
    // since an empty one would be found at 0 without end.
    for (std::size_t at = options.find(keyword); at != std::string::npos; at = options.find(keyword))
        options.erase(at, keyword.size());
    return options;
}

} // namespace

CSearching::CSearching(QWidget* parent, CNotesDatabase& database, SearchNotes& searchNotes, ShowNote show)
    : QDialog(parent), db(database), search(searchNotes), showNote(std::move(show)),
      searchFor(new QLineEdit(this)), searchButton(new QPushButton(QStringLiteral("Search"), this)),
      showButton(new QPushButton(QStringLiteral("Show Selected Notes"), this)), list(new CCustomList(this)) {
    setWindowTitle(QStringLiteral("Search"));
    setObjectName(QString::number(kDialogId));

    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    auto* label = new QLabel(QStringLiteral("Search for"), this);
    label->setBuddy(searchFor);
    searchFor->setObjectName(QString::number(kSearchFor));
    searchFor->clear();
    searchButton->setObjectName(QString::number(kSearch));
    // Enter in the text field starts the search, as this is the dialog's default button.
    searchButton->setDefault(true);
    top->addWidget(label);
    top->addWidget(searchFor, 1);
    top->addWidget(searchButton);
    layout->addLayout(top);

    auto* checks = new QGridLayout;
    int cell = 0;
    for (const CheckLook& look : kChecks) {
        auto* check = new QCheckBox(QString::fromLatin1(look.text), this);
        check->setObjectName(QString::number(look.id));
        check->setChecked(look.checked);
        // Three boxes to a row: the fifth, cell 4, lands in row 1, column 1.
        checks->addWidget(check, cell / 3, cell % 3);
        ++cell;
    }
    // Attachments are not searched: the choice stays out of sight.
    Check(kInAttaches)->setEnabled(false);
    Check(kInAttaches)->hide();
    layout->addLayout(checks);

    auto* options = new QHBoxLayout;
    // Radio buttons with the same parent exclude one another, so without two groups a choice of
    // users would clear the choice of notes.
    auto* scope = new QButtonGroup(this);
    auto* users = new QButtonGroup(this);
    const struct {
        int id;
        const char* text;
        QButtonGroup* group;
    } radios[] = {{kAllNotes, "All Notes", scope},
                  {kExceptTitleOnly, "Except title only and locked notes", scope},
                  {kAllUsers, "All Users", users},
                  {kSelectedUsers, "Selected Users", users}};
    for (const auto& radio : radios) {
        auto* button = new QRadioButton(QString::fromLatin1(radio.text), this);
        button->setObjectName(QString::number(radio.id));
        radio.group->addButton(button);
        options->addWidget(button);
    }
    Option(kAllNotes)->setChecked(true);
    // The users follow from the security level; the choice has no effect.
    for (const int id : {kAllUsers, kSelectedUsers}) {
        Option(id)->setEnabled(false);
        Option(id)->hide();
    }
    options->addStretch(1);
    layout->addLayout(options);

    list->setObjectName(QString::number(kResultList));
    list->SetColumns(kLook);
    // a and b are positions in found, not places on the screen, so they stay right after the list
    // has been sorted.
    list->SetCompare([this](int a, int b, int column) { return Compare(a, b, column); });
    connect(list, &QTreeWidget::itemSelectionChanged, this, &CSearching::UpdateButtons);
    layout->addWidget(list, 1);

    showButton->setObjectName(QString::number(kShowSelected));
    // An auto-default button becomes the default one when it gets the focus, which would take
    // Enter away from Search.
    showButton->setAutoDefault(false);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addWidget(showButton);
    layout->addLayout(bottom);

    connect(searchButton, &QPushButton::clicked, this, &CSearching::Search);
    connect(showButton, &QPushButton::clicked, this, &CSearching::ShowSelected);
    UpdateButtons();
    searchFor->setFocus();
}

QCheckBox* CSearching::Check(int id) const {
    // The controls are made with the dialog as their parent, so looking at direct children is
    // enough. An id without a check box gives null.
    return findChild<QCheckBox*>(QString::number(id), Qt::FindDirectChildrenOnly);
}

QRadioButton* CSearching::Option(int id) const {
    return findChild<QRadioButton*>(QString::number(id), Qt::FindDirectChildrenOnly);
}

std::string CSearching::Options() const {
    std::string options;
    const auto add = [&options](std::string_view keyword) {
        if (!options.empty())
            options += ' ';
        options += keyword;
    };
    for (const CheckLook& look : kChecks) {
        if (Check(look.id)->isChecked())
            add(look.keyword);
    }
    if (Option(kAllNotes)->isChecked())
        add(SearchNotes::kAllNotes);
    return options;
}

// Up to Low, one search covers everything without a question. From High on, one identification as
// the administrator comes before that search. In between, each user with matching notes is asked
// for in turn. False means that the search was given up and nids must not be shown.
bool CSearching::Collect(const QString& text, std::vector<int>& nids) {
    // Read once before any question, so that each user's notes are searched with the same choices.
    const std::string options = Options();
    const int level = db.GetPropertyInt(attr::prop::kSecurity);
    if (level <= security::Low) {
        nids = search.Run(-1, options, text);
        return true;
    }
    if (level >= security::High) {
        const auto outcome =
            Identification::Confirm(db, Identification::Action::Search, level, builtin::kAdminUid, this);
        if (outcome != Identification::Outcome::Allowed || NestedLoops::Ending())
            return false;
        nids = search.Run(-1, options, text);
        return true;
    }
    for (const int uid : db.ListUsers()) {
        std::vector<int> owned = search.Run(uid, options, text);
        // A user without a match is not asked to identify.
        if (owned.empty())
            continue;
        const auto outcome = Identification::Confirm(db, Identification::Action::Search, level, uid, this);
        // The program is ending: nothing more is asked or listed.
        if (NestedLoops::Ending())
            return false;
        // Without the owner, only the notes anybody sees in full.
        if (outcome != Identification::Outcome::Allowed)
            owned = search.Run(uid, Without(options, SearchNotes::kAllNotes), text);
        // Results are grouped by user in the order of ListUsers, and the list shows them that way
        // until it is sorted.
        nids.insert(nids.end(), owned.begin(), owned.end());
    }
    return true;
}

void CSearching::Search() {
    std::vector<int> nids;
    // A refused or interrupted search leaves the earlier results in the list.
    if (!Collect(searchFor->text().trimmed(), nids))
        return;
    Fill(nids);
    // The list has already been emptied by Fill when this message appears.
    if (found.empty())
        UserMessages::ShowMessage(this, QStringLiteral("Warning"), QString(), kNothingFound,
                                  picture::kExclamation);
}

// Copies the attributes out of the database once, so that sorting compares the copies and does not
// read the records again.
void CSearching::Fill(const std::vector<int>& nids) {
    found.clear();
    for (const int nid : nids) {
        Found note;
        note.nid = nid;
        note.title = db.GetNoteAttribute(nid, attr::note::kTitle);
        note.login = db.GetUserAttribute(db.GetNoteAttributeInt(nid, attr::note::kUid), attr::user::kLogin);
        note.group = db.GetGroupAttribute(db.GetNoteAttributeInt(nid, attr::note::kGid), attr::group::kGName);
        note.time = db.GetNoteAttributeUnsigned(nid, attr::note::kTime);
        note.priority = db.GetNoteAttributeUnsigned(nid, attr::note::kPriority);
        found.push_back(std::move(note));
    }
    const std::string pattern = TitleFormat::Pattern(db.GetPropertyInt(attr::prop::kTitleDefaults));
    list->clear();
    // In the order found: a new search is not sorted.
    for (std::size_t i = 0; i < found.size(); ++i) {
        const Found& note = found[i];
        // The stored time counts seconds as a signed 32-bit number.
        const auto seconds = static_cast<std::time_t>(static_cast<std::int32_t>(note.time));
        // The position given here is the index into found: the third note gets 2 and keeps it
        // wherever sorting moves its row.
        list->AddRow(static_cast<int>(i),
                     {Text(note.title), Text(note.login), Text(note.group),
                      Text(TitleFormat::Format(pattern, seconds)), PriorityName(note.priority)});
    }
    list->FitColumns();
    UpdateButtons();
}

int CSearching::Compare(int a, int b, int column) const {
    const Found& x = found[static_cast<std::size_t>(a)];
    const Found& y = found[static_cast<std::size_t>(b)];
    // Texts compare the other way round, so that the first click, which sorts
    // descending, lists them from A to Z.
    switch (column) {
    case kNumberColumn:
        // Compared as unsigned, a negative id comes after the positive ones: -1 counts as
        // 4294967295.
        return Order(static_cast<std::uint32_t>(x.nid), static_cast<std::uint32_t>(y.nid));
    case kTitleColumn:
        return Order(y.title, x.title);
    case kUserColumn:
        return Order(y.login, x.login);
    case kGroupColumn:
        return Order(y.group, x.group);
    case kTimeColumn:
        // Compares the stored seconds and not the formatted text, so the order does not depend on
        // the title pattern.
        return Order(x.time, y.time);
    default:
        return Order(x.priority, y.priority);
    }
}

std::vector<int> CSearching::SelectedPositions() const {
    return list->SelectedPositions(found.size());
}

void CSearching::UpdateButtons() {
    // Called by the constructor while the list is still empty, so the button starts out disabled.
    showButton->setEnabled(!SelectedPositions().empty());
}

void CSearching::ShowSelected() {
    // The positions are taken once, before the first note is shown, so a selection that changes
    // meanwhile does not alter which rows are visited.
    for (const int position : SelectedPositions()) {
        // Showing a note may ask a question, in which the program may end.
        if (NestedLoops::Ending())
            return;
        showNote(found[static_cast<std::size_t>(position)].nid);
    }
}

} // namespace zarpine
