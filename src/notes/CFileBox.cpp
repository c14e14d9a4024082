/*
 * Keeps a note's attachments in step in three places: the database record, the entries vector and
 * the rows of the list. LoadEntries rebuilds entries and rows from the record, and the adding and
 * removing commands write the record first and then reload. Rows carry an index into entries,
 * while the selection taken for the menu is kept as fids, which the run and remove commands work
 * through. Watch receives window titles from outside and turns the state of the links into
 * messages to the note and the tray. InitPanel sets the note id and builds the list, so it comes
 * before the commands.
 */
#include "notes/CFileBox.h"

#include "notes/AttachWatcher.h"
#include "notes/BodyDialogs.h"
#include "notes/CAttachUrl.h"
#include "notes/CLinksToW.h"
#include "notes/CNote.h"
#include "notes/NoteColor.h"
#include "notes/NoteCommands.h"
#include "notes/TrayMessages.h"
#include "platform/FileInUse.h"
#include "platform/PictureIds.h"
#include "platform/Services.h"
#include "platform/UserMessages.h"
#include "resources/Resources.h"
#include "storage/CNotesDatabase.h"
#include "ui/DialogRunner.h"
#include "ui/ModalLoop.h"

#include <QContextMenuEvent>
#include <QHeaderView>
#include <QMenu>
#include <QPalette>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace zarpine {

namespace {

enum Column { kType, kFile };

// The combined type is answered first, because the link test below would not recognise it. A type
// that is neither a file nor a window association, such as a web address, gets the attached
// picture.
int PictureOf(int type) {
    if (type == AttachEntries::kBoth)
        return picture::kAttachedAndLinked;
    const bool link = type == CNotesDatabase::kAssociatedFile || type == CNotesDatabase::kAssociatedWindow;
    return link ? picture::kLinked : picture::kAttached;
}

// The %1 stays in the text for the caller to fill with the name. The default wording serves
// attached files and web addresses alike.
QString RemoveQuestion(int type) {
    switch (type) {
    case CNotesDatabase::kAssociatedFile:
        return QStringLiteral("Do you want to remove association with '%1'?");
    case CNotesDatabase::kAssociatedWindow:
        return QStringLiteral("Do you want to remove association for application with window title '%1'?");
    default:
        return QStringLiteral("Do you want to detach '%1' from the note?");
    }
}

} // namespace

CFileBox::CFileBox(CNote& owner, CNotesDatabase& database, TargetPointer trayWindow)
    : QWidget(&owner, Qt::Tool | Qt::FramelessWindowHint), note(owner), db(database), tray(trayWindow) {
    setAttribute(Qt::WA_ShowWithoutActivating);
    setWindowTitle(QString());
    MapCommands();
}

// Register gave the watcher a pointer to this panel, so the panel has to leave it before it goes.
// Existing may return null, and then there is nothing to leave.
CFileBox::~CFileBox() {
    if (AttachWatcher* watcher = AttachWatcher::Existing())
        watcher->Unregister(this);
}

void CFileBox::MapCommands() {
    using namespace notecmd;
    // Wraps each action so that a command arriving after the note has begun closing does nothing;
    // the answer is 0 either way.
    const auto command = [this](unsigned id, auto action) {
        Map(id, [this, action](WParam, LParam) {
            if (!note.IsClosing())
                action();
            return LResult{0};
        });
    };
    command(kPanelReload, [this] { LoadEntries(); });
    command(kPanelColors, [this] { TakeColors(); });
    command(kPanelRun, [this] { RunSelected(); });
    // These handlers serve the panel's own menu, hence true for fromPanel; the note's commands
    // call the same methods with false.
    command(kAttachFile, [this] { AddFile(CNotesDatabase::kAttachedFile, true); });
    command(kAddUrl, [this] { AddUrl(); });
    command(kAssociateFiles, [this] { AddFile(CNotesDatabase::kAssociatedFile, true); });
    command(kAssociateWindows, [this] { AssociateWindows(true); });
    command(kPanelRemove, [this] { RemoveSelected(); });
}

void CFileBox::InitPanel(int noteId) {
    nid = noteId;
    setMinimumHeight(kMinHeight);
    setMaximumHeight(kMaxHeight);
    // The width of 1 is only a start: FollowNote later gives the panel the width of the note's
    // frame.
    resize(1, kMinHeight);
    list = new QTreeWidget(this);
    list->setObjectName(QString::number(kListId));
    list->setHeaderHidden(true);
    list->setRootIsDecorated(false);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list->setHeaderLabels({QStringLiteral("Type"), QStringLiteral("File")});
    list->headerItem()->setToolTip(kType, QStringLiteral("Type of attach"));
    list->headerItem()->setToolTip(kFile, QStringLiteral("Filename"));
    list->setColumnWidth(kType, 40);
    list->setColumnWidth(kFile, 250);
    list->setIconSize(QSize(36, 16));
    list->setContextMenuPolicy(Qt::CustomContextMenu);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->addWidget(list);
    connect(list, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* row, int) {
        if (row && isEnabled())
            OpenEntry(row->data(kType, Qt::UserRole).toInt());
    });
    connect(list, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        if (QMenu* menu = PreparePanelMenu())
            ModalLoop::Exec(*menu, list->viewport()->mapToGlobal(at));
    });

    panelMenu = new QMenu(this);
    panelMenu->setObjectName(QStringLiteral("24"));
    // Each id is stored as its action's data, and the triggered handler passes it to Dispatch, so
    // a menu choice runs the handler that MapCommands set up for that id.
    for (const auto& [text, id] :
         {std::pair{"run", notecmd::kPanelRun}, std::pair{"attach file to note", notecmd::kAttachFile},
          std::pair{"add url to note", notecmd::kAddUrl},
          std::pair{"associate with file", notecmd::kAssociateFiles},
          std::pair{"associate with window", notecmd::kAssociateWindows},
          std::pair{"delete", notecmd::kPanelRemove}}) {
        QAction* action = panelMenu->addAction(QString::fromLatin1(text));
        action->setData(id);
        action->setObjectName(QString::number(id));
    }
    connect(panelMenu, &QMenu::triggered, this,
            [this](QAction* action) { Dispatch(action->data().toUInt(), 0, 0); });

    TakeColors();
    // Set before LoadEntries, which joins the watcher only when this is true. The other way round,
    // a note with links would stay unwatched until the next reload.
    initialized = true;
    LoadEntries();
}

QMenu* CFileBox::PreparePanelMenu() {
    if (note.IsClosing() || !isEnabled())
        return nullptr;
    // The selection is kept as fids because a reload of entries can change which entry an index
    // means before the chosen command gets to use it.
    selectedFids.clear();
    for (QTreeWidgetItem* row : list->selectedItems()) {
        const auto index = static_cast<std::size_t>(row->data(kType, Qt::UserRole).toInt());
        if (index < entries.size())
            selectedFids.push_back(entries[index].fid);
    }
    for (QAction* action : panelMenu->actions()) {
        const unsigned id = action->data().toUInt();
        // Running and deleting need a selection; the adding commands stay enabled without one.
        if (id == notecmd::kPanelRun || id == notecmd::kPanelRemove)
            action->setEnabled(!selectedFids.empty());
    }
    return panelMenu;
}

void CFileBox::TakeColors() {
    if (!list)
        return;
    QPalette palette = list->palette();
    const QColor text = FromColorRef(db.GetNoteAttributeUnsigned(nid, attr::note::kBodyFontColor));
    const QColor back = FromColorRef(db.GetNoteAttributeUnsigned(nid, attr::note::kBodyBackColor));
    palette.setColor(QPalette::Text, text);
    palette.setColor(QPalette::Base, back);
    palette.setColor(QPalette::Window, back);
    list->setPalette(palette);
    list->viewport()->update();
}

void CFileBox::LoadEntries() {
    std::vector<AttachEntries::Element> elements;
    for (const int fid : db.GetNoteAttachedFiles(nid, CNotesDatabase::kAllAttachments))
        elements.push_back({fid, db.GetNoteAttachedFiletype(nid, fid),
                            QString::fromStdString(db.GetNoteAttachedFilename(nid, fid))});
    entries = AttachEntries::Load(elements);
    // Only a note with a file or window to watch keeps the watcher running.
    const bool watched = std::any_of(entries.begin(), entries.end(), [](const AttachEntries::Entry& e) {
        return AttachEntries::IsWatched(e.type);
    });
    // Membership follows the entries just read, so removing the last watched link also takes the
    // panel out of the watcher. Before InitPanel has set initialized, even a panel with links
    // takes the second branch.
    if (watched && initialized)
        AttachWatcher::Current().Register(this);
    else if (AttachWatcher* watcher = AttachWatcher::Existing())
        watcher->Unregister(this);
    if (!list)
        return;
    list->clear();
    // Indexes are sorted, not the entries, so the number stored in a row stays a valid index into
    // entries. If the sort gives 2, 0, 1, the first row shows entries[2] and stores 2. Entries
    // that ShownBefore ranks equal keep their order.
    std::vector<int> order(entries.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = static_cast<int>(i);
    std::stable_sort(order.begin(), order.end(), [this](int a, int b) {
        return AttachEntries::ShownBefore(entries[static_cast<std::size_t>(a)],
                                          entries[static_cast<std::size_t>(b)]);
    });
    for (const int index : order) {
        const AttachEntries::Entry& entry = entries[static_cast<std::size_t>(index)];
        auto* row = new QTreeWidgetItem(list);
        row->setData(kType, Qt::UserRole, index);
        row->setIcon(kType, Resources::Icon(PictureOf(entry.type)));
        row->setText(kFile, entry.name);
        row->setToolTip(kFile, entry.name);
    }
}

// Closing is tested after the dialog has returned, since the program may end while it is open.
// Callers that get false return without writing to the record.
template <typename F> bool CFileBox::Modal(F&& run) {
    note.BeginModal();
    run();
    note.EndModal();
    return !note.IsClosing();
}

// Both ways end in LoadEntries. The message goes through the command wrapper, which skips the
// reload when the note is closing, while the panel's own commands have already passed that test.
void CFileBox::Added(bool fromPanel, bool readAttached) {
    if (readAttached)
        PostMessage(&note, notecmd::kReadAttached);
    if (fromPanel)
        LoadEntries();
    else
        SendMessage(this, notecmd::kPanelReload);
}

void CFileBox::AddFile(int type, bool fromPanel) {
    QString path;
    // Every type other than an attached file gets the filter for associations. An empty path from
    // the dialog attaches nothing.
    const char* filter = type == CNotesDatabase::kAttachedFile ? kAttachFilter : kAssociateFilter;
    if (!Modal([&] { path = BodyDialogs::Current().ChooseOpenFile(&note, QString::fromLatin1(filter)); }) ||
        path.isEmpty())
        return;
    db.AttachFileToNote(nid, type, path.toStdString());
    Added(fromPanel, type == CNotesDatabase::kAssociatedFile);
}

void CFileBox::AddUrl() {
    CAttachUrl dialog(&note);
    int answer = QDialog::Rejected;
    if (!Modal([&] { answer = DialogRunner::Current().Exec(dialog); }))
        return;
    if (answer != QDialog::Accepted || dialog.Url().isEmpty())
        return;
    db.AttachFileToNote(nid, CNotesDatabase::kWebAddress, dialog.Url().toStdString());
    LoadEntries();
}

void CFileBox::AssociateWindows(bool fromPanel) {
    // The panel takes the published titles; the note's own command reads them now.
    const QStringList titles =
        fromPanel ? AttachWatcher::Current().Titles() : Services::Desktop().VisibleWindowTitles();
    CLinksToW dialog(&note, titles);
    int answer = QDialog::Rejected;
    if (!Modal([&] { answer = DialogRunner::Current().Exec(dialog); }) || answer != QDialog::Accepted)
        return;
    // Each checked title becomes a record of its own and is followed by its own reload, so the
    // list is current after every step.
    for (const QString& title : dialog.Checked()) {
        db.AttachFileToNote(nid, CNotesDatabase::kAssociatedWindow, title.toStdString());
        Added(fromPanel, fromPanel);
    }
}

void CFileBox::RunSelected() {
    // A copy, so that a change to selectedFids while an entry is being opened cannot disturb the
    // loop.
    const std::vector<int> fids = selectedFids;
    for (const int fid : fids) {
        const auto found = std::find_if(entries.begin(), entries.end(),
                                        [fid](const AttachEntries::Entry& e) { return e.fid == fid; });
        // A fid taken when the menu opened may have left entries since then; it is passed over.
        if (found == entries.end())
            continue;
        note.OpenNamed(found->type, found->name);
        if (note.IsClosing())
            return;
    }
}

void CFileBox::OpenEntry(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= entries.size())
        return;
    lastClicked = index;
    // The entry is copied because OpenNamed can ask a question, and a reload while that is open
    // would replace the vector's contents.
    const AttachEntries::Entry entry = entries[static_cast<std::size_t>(index)];
    if (!AttachEntries::IsWindow(entry.type))
        note.OpenNamed(entry.type, entry.name);
}

// Works by name: for each selected fid, every element of the note with the same name is asked
// about in turn, in the words for its own type. A file both attached and linked under one name
// therefore brings two questions, and Yes detaches only the element just asked about.
void CFileBox::RemoveSelected() {
    const std::vector<int> fids = selectedFids;
    for (const int fid : fids) {
        const std::string name = db.GetNoteAttachedFilename(nid, fid);
        // An empty name is skipped, as it would match every other element without a name.
        if (name.empty())
            continue;
        for (const int element : db.GetNoteAttachedFiles(nid, CNotesDatabase::kAllAttachments)) {
            if (db.GetNoteAttachedFilename(nid, element) != name)
                continue;
            const QString text =
                RemoveQuestion(db.GetNoteAttachedFiletype(nid, element)).arg(QString::fromStdString(name));
            bool yes = false;
            if (!Modal([&] {
                    yes = UserMessages::AskYesNo(&note, QStringLiteral("Warning"), QString(), text,
                                                 picture::kQuestion);
                }))
                return;
            if (yes)
                db.DetachFileFromNote(nid, element);
        }
    }
    PostMessage(&note, notecmd::kReadAttached);
    LoadEntries();
}

void CFileBox::Watch(const QStringList& titles, bool titlesReady) {
    // SendMessage below is answered before it returns, so watchBusy keeps a second run from
    // starting inside the first.
    if (watchBusy || note.IsClosing() || !initialized)
        return;
    // Only window links need the titles. A note with nothing but file links is checked even while
    // the titles are being read again.
    const bool windows = std::any_of(entries.begin(), entries.end(), [](const AttachEntries::Entry& e) {
        return AttachEntries::IsWindow(e.type);
    });
    if (windows && !titlesReady)
        return; // tried again at the next run
    watchBusy = true;
    const AttachEntries::Run run = AttachEntries::Watch(entries, &FileInUse::IsHeldOpen, titles);
    switch (AttachEntries::Decide(run, note.isVisible())) {
    // The user is opening the document or window: the keyboard stays with it.
    case AttachEntries::NoteAction::BringToFront:
        PostMessage(&note, notecmd::kBringToFront, notecmd::kKeepFocus);
        break;
    case AttachEntries::NoteAction::Hide:
        SendMessage(&note, notecmd::kHideSelf);
        break;
    case AttachEntries::NoteAction::Show:
        SendMessage(&note, notecmd::kBringToFront, notecmd::kKeepFocus);
        // After hiding, the note's own kHideSelf handler tells the tray; after showing, that is
        // done here, once the note is visible.
        if (tray.Object())
            PostMessage(tray.Object(), tray::kRefreshTrayIcon);
        break;
    case AttachEntries::NoteAction::None:
        break;
    }
    watchBusy = false;
}

// A note frame at 100, 50 that is 300 wide and 200 high puts the panel at 100, 250 with a width of
// 300. The panel keeps its own height within its limits.
void CFileBox::FollowNote() {
    const QRect frame = note.frameGeometry();
    const int h = std::clamp(height(), kMinHeight, kMaxHeight);
    setGeometry(frame.x(), frame.y() + frame.height(), frame.width(), h);
}

} // namespace zarpine
