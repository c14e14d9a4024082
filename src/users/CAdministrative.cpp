/*
 * Builds the administrator's settings dialog and moves values between its controls, the database's
 * properties and the registry. LoadSettings fills the controls and then takes a snapshot, opened,
 * which the storing steps and reject() compare with. "Ok" runs StoreSettings, whose steps go from
 * the security level to the database path, the start-up and keeping options, and last the switch
 * between a shared and a per-user database. A step that stores a value held in opened renews it
 * there, so a later refusal does not make that value look unsaved. Both steps that can change the
 * database file end in UseDatabase, which redirects the running program.
 */
#include "users/CAdministrative.h"

#include "platform/DurableFile.h"
#include "platform/IRegistry.h"
#include "platform/NestedLoops.h"
#include "platform/Paths.h"
#include "platform/PictureIds.h"
#include "platform/UserMessages.h"
#include "storage/CNotesDatabase.h"
#include "storage/RecordNames.h"
#include "storage/RecordValues.h"
#include "ui/ClampedSpinBox.h"
#include "ui/DialogRunner.h"
#include "ui/Numbered.h"
#include "users/DatabasePlace.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <cerrno>

namespace zarpine {

namespace {

QComboBox* DropDown(QWidget* parent, int id, const std::initializer_list<std::pair<QString, int>>& entries) {
    auto* list = Numbered(new QComboBox(parent), id);
    for (const auto& [text, value] : entries)
        list->addItem(text, value);
    return list;
}

void Select(QComboBox& list, int value) {
    const int index = list.findData(value);
    // An unknown value leaves the selection alone, which after DropDown is the first entry. A
    // stored start-up mode of 5, for example, finds no entry, so "Normal mode" stays selected and
    // "Ok" writes 0.
    if (index >= 0)
        list.setCurrentIndex(index);
}

int Chosen(const QComboBox& list) {
    return list.currentData().toInt();
}

// The question runs its own event loop, so the storing steps test NestedLoops::Ending() after an
// answer before they touch anything more.
bool Ask(QObject* owner, const QString& title, const QString& frame, const QString& text) {
    return UserMessages::AskYesNo(owner, title, frame, text, picture::kQuestion);
}

// Two names of one file, whether or not it still exists.
bool SamePath(const QString& a, const QString& b) {
    // The second test compares the paths as text, which also works when a file is already gone:
    // "C:/notes/sub/../sticker.dat" and "C:/notes/sticker.dat" both clean to the latter. Callers
    // rely on this before they delete one of the two.
    return DatabasePlace::SameFile(a, b) || QDir::cleanPath(QFileInfo(a).absoluteFilePath()) ==
                                                QDir::cleanPath(QFileInfo(b).absoluteFilePath());
}

// The address book has a fixed file name, so a folder is enough to find it;
// StoreIndependentDatabases uses this for the side that is not in use.
QString AddressBookIn(const QString& folder) {
    return Paths::Join(folder, QString::fromLatin1(CNotesDatabase::kAddressBookFileName));
}

} // namespace

// The controls must exist before LoadSettings fills them. The database and registry are held by
// reference and must outlive the dialog, while the callbacks and places are moved into it.
CAdministrative::CAdministrative(QWidget* parent, CNotesDatabase& database, IRegistry& installation,
                                 Events changes, Places locations)
    : QDialog(parent), db(database), registry(installation), events(std::move(changes)),
      places(std::move(locations)) {
    setWindowTitle(QStringLiteral("Administrative tools"));
    setObjectName(QString::number(kDialogId));
    users = new UserManagement(this, db, events.users);

    showNotesMode = DropDown(this, kShowNotesModeId,
                             {{QStringLiteral("Normal mode"), 0},
                              {QStringLiteral("Show all Notes on Start Up"), 1},
                              {QStringLiteral("Hide all Notes on Start Up"), 2}});
    moveNotes = Numbered(
        new QCheckBox(QStringLiteral("Move outside screen resolution notes to visible area"), this), kMoveId);
    startWithWindows =
        Numbered(new QCheckBox(QStringLiteral("Start with Windows"), this), kStartWithWindowsId);
    securityLevel = DropDown(this, kSecurityLevelId,
                             {{QStringLiteral("High"), security::High},
                              {QStringLiteral("Normal"), security::Normal},
                              {QStringLiteral("Low"), security::Low}});
    useRecycleBin = Numbered(new QCheckBox(QStringLiteral("Use Recycle Bin"), this), kUseRecycleBinId);
    recycleCapacity = UpDown(kRecycleCapacityId, kRecycleCapacityUpDownId, 0, kCapacityMax);
    backup = Numbered(new QCheckBox(QStringLiteral("Backup Databases on Exit"), this), kBackupId);
    backupCapacity = UpDown(kBackupCapacityId, kBackupCapacityUpDownId, 0, kCapacityMax);
    autoSave = UpDown(kAutoSaveId, kAutoSaveUpDownId, kAutoSaveMin, kAutoSaveMax);
    independentDatabases =
        Numbered(new QCheckBox(QStringLiteral("Store independent databases for each PC user"), this),
                 kIndependentDatabasesId);
    datPath = Numbered(new QLineEdit(this), kDatPathId);
    browse = Numbered(new QPushButton(QStringLiteral("Browse.."), this), kBrowseId);
    auto* network = Numbered(new QPushButton(QStringLiteral("Network and Send/Receive Notes Settings"), this),
                             kNetworkId);

    // The controls were created as children of the dialog; adding them to a group's layout makes
    // the group box their parent, so they move and hide with it.
    auto* startUp = new QGroupBox(QStringLiteral("Start up"), this);
    auto* startUpLayout = new QGridLayout(startUp);
    startUpLayout->addWidget(new QLabel(QStringLiteral("Show Notes Mode"), startUp), 0, 0);
    startUpLayout->addWidget(showNotesMode, 0, 1);
    startUpLayout->addWidget(moveNotes, 1, 0, 1, 2);
    startUpLayout->addWidget(startWithWindows, 2, 0, 1, 2);

    auto* securityGroup = new QGroupBox(QStringLiteral("Security"), this);
    auto* securityLayout = new QHBoxLayout(securityGroup);
    securityLayout->addWidget(new QLabel(QStringLiteral("Security level"), securityGroup));
    securityLayout->addWidget(securityLevel, 1);

    auto* keeping = new QGroupBox(QStringLiteral("Recycle Bin and backups"), this);
    auto* keepingLayout = new QGridLayout(keeping);
    keepingLayout->addWidget(useRecycleBin, 0, 0);
    keepingLayout->addWidget(new QLabel(QStringLiteral("Capacity"), keeping), 0, 1, Qt::AlignRight);
    keepingLayout->addWidget(recycleCapacity, 0, 2);
    keepingLayout->addWidget(backup, 1, 0);
    keepingLayout->addWidget(new QLabel(QStringLiteral("Capacity"), keeping), 1, 1, Qt::AlignRight);
    keepingLayout->addWidget(backupCapacity, 1, 2);
    auto* autoSaveRow = new QHBoxLayout;
    autoSaveRow->addWidget(new QLabel(QStringLiteral("Auto save data every"), keeping));
    autoSaveRow->addWidget(autoSave);
    autoSaveRow->addWidget(new QLabel(QStringLiteral("minutes"), keeping));
    autoSaveRow->addStretch();
    // The row has no parent until this call, which also hands the auto-save control over to the
    // group box.
    keepingLayout->addLayout(autoSaveRow, 2, 0, 1, 3);
    keepingLayout->setColumnStretch(0, 1);

    auto* databaseGroup = new QGroupBox(QStringLiteral("Notes database"), this);
    auto* databaseLayout = new QGridLayout(databaseGroup);
    databaseLayout->addWidget(independentDatabases, 0, 0, 1, 2);
    databaseLayout->addWidget(datPath, 1, 0);
    databaseLayout->addWidget(browse, 1, 1);

    auto* settings = new QVBoxLayout;
    settings->addWidget(startUp);
    settings->addWidget(securityGroup);
    settings->addWidget(keeping);
    settings->addWidget(databaseGroup);
    settings->addStretch();
    auto* columns = new QHBoxLayout;
    columns->addWidget(users, 1);
    columns->addLayout(settings);

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(QStringLiteral("Ok"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    ok->setDefault(true);
    // Not the list: focused, it would show its first row as if chosen.
    ok->setFocus();
    connect(buttons, &QDialogButtonBox::accepted, this, &CAdministrative::OnOk);
    // Goes to the override below, so "Cancel" asks before it drops changes.
    connect(buttons, &QDialogButtonBox::rejected, this, &CAdministrative::reject);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(network);
    bottom->addStretch();
    bottom->addWidget(buttons);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(columns, 1);
    layout->addLayout(bottom);

    // The click handler calls the callback without testing it, and calling an empty std::function
    // throws. Disabling the button is what keeps that call from happening.
    network->setEnabled(static_cast<bool>(events.networkSettings));
    connect(network, &QPushButton::clicked, this, [this] { events.networkSettings(this); });
    connect(browse, &QPushButton::clicked, this, &CAdministrative::Browse);
    for (QCheckBox* box : {useRecycleBin, backup, independentDatabases})
        connect(box, &QCheckBox::toggled, this, &CAdministrative::UpdateEnabling);

    LoadSettings();
    // Needed although the boxes are connected: toggled is not emitted when setChecked leaves the
    // state as it was. With a stored delete mode of 0 the box stays unchecked, no signal comes,
    // and the capacity would remain enabled.
    UpdateEnabling();
}

ClampedSpinBox* CAdministrative::UpDown(int editId, int upDownId, int min, int max) {
    // The spin box is the up-down control; its edit field keeps the edit's number.
    auto* upDown = Numbered(new ClampedSpinBox(this), upDownId);
    // The line edit is the one the spin box creates for itself, so the name can be set as soon as
    // the box is built.
    upDown->findChild<QLineEdit*>()->setObjectName(QString::number(editId));
    // The range also bounds values loaded later: a stored auto-save interval of 2 is shown as 5,
    // the minimum.
    upDown->setRange(min, max);
    return upDown;
}

// Reads from three places: database properties, the user's registry for autostart and the
// machine's registry for the database path. The snapshot must be taken last, from the filled
// controls.
void CAdministrative::LoadSettings() {
    Select(*showNotesMode, db.GetPropertyInt(attr::prop::kShowNotesMode));
    moveNotes->setChecked(db.GetPropertyInt(attr::prop::kMove) != 0);
    // The presence of the value decides, not the path in it.
    startWithWindows->setChecked(
        registry.ReadString(RegistryScope::User, kRunKey, kAutostartValue).has_value());
    Select(*securityLevel, db.GetPropertyInt(attr::prop::kSecurity));
    useRecycleBin->setChecked(db.GetPropertyInt(attr::prop::kDeleteMode) != 0);
    recycleCapacity->setValue(db.GetPropertyInt(attr::prop::kDeleteMax));
    backup->setChecked(db.GetPropertyInt(attr::prop::kBackupMode) != 0);
    backupCapacity->setValue(db.GetPropertyInt(attr::prop::kBackupMax));
    autoSave->setValue(db.GetPropertyInt(attr::prop::kAutoSave));
    independentDatabases->setChecked(db.GetPropertyInt(attr::prop::kIndependentDatabases) != 0);
    // A missing path shows as an empty field. StoreDatabasePath reads a missing value the same
    // way, so an untouched empty field counts as unchanged.
    datPath->setText(
        registry.ReadString(RegistryScope::Machine, kZarpineKey, kDatPathValue).value_or(QString()));
    // As shown: a stored value out of range is compared as the control holds it.
    opened = {Chosen(*securityLevel),           datPath->text(),          startWithWindows->isChecked(),
              useRecycleBin->isChecked(),       recycleCapacity->value(), autoSave->value(),
              independentDatabases->isChecked()};
}

// Derives the enabled state from the boxes alone, so it can be called at any time and in any
// order. Disabling a field keeps its value.
void CAdministrative::UpdateEnabling() {
    recycleCapacity->setEnabled(useRecycleBin->isChecked());
    backupCapacity->setEnabled(backup->isChecked());
    // Browse fills the path field, so it goes with it.
    datPath->setEnabled(!independentDatabases->isChecked());
    browse->setEnabled(!independentDatabases->isChecked());
}

// Only fills the field; no file is copied and nothing is recorded until "Ok" reaches
// StoreDatabasePath.
void CAdministrative::Browse() {
    QFileDialog dialog(this, QString(), QFileInfo(datPath->text()).absolutePath(),
                       QStringLiteral("Dat Files (*.dat);;All Files (*)"));
    // Save mode with any file lets the user name a database that does not exist yet.
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(QStringLiteral("dat"));
    // "Ok" asks about an existing file itself.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    // With the default suffix set above, accepting this name as it stands gives "sticker.dat".
    dialog.selectFile(QStringLiteral("sticker"));
    const int answer = DialogRunner::Current().Exec(dialog);
    if (NestedLoops::Ending() || answer != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    datPath->setText(dialog.selectedFiles().constFirst());
}

// The order matters. Switching back to the shared database reads its path from the registry, so
// StoreDatabasePath must have recorded a new path by then. Switching to a per-user one copies from
// the database in use, which the same step may just have changed.
bool CAdministrative::StoreSettings() {
    if (!StoreSecurityLevel() || !StoreDatabasePath())
        return false;
    StoreStartUpAndKeeping();
    // The recycle bin question in the step before may have run an event loop, hence the test
    // before the databases are touched.
    if (NestedLoops::Ending() || !StoreIndependentDatabases())
        return false;
    // Written after the switch has succeeded, so a refused or failed copy leaves the property as
    // it was.
    db.SetProperty(attr::prop::kIndependentDatabases, independentDatabases->isChecked() ? 1 : 0);
    return true;
}

bool CAdministrative::StoreSecurityLevel() {
    const int level = Chosen(*securityLevel);
    if (level == opened.security)
        return true;
    // Leaving Low takes two confirmations, and refusing either returns before anything is stored.
    // Going from Low to Normal asks both questions; going from High to Normal asks none.
    if (opened.security == security::Low && level != security::Low) {
        const QString title = QStringLiteral("Warning");
        const QString frame = QStringLiteral("Attention!");
        if (!Ask(this, title, frame,
                 QStringLiteral("If you change security level from Low to higher one, you have to remember "
                                "admin password.")) ||
            NestedLoops::Ending() ||
            !Ask(this, title, frame, QStringLiteral("Are you sure? (You have to remember admin password)")) ||
            NestedLoops::Ending())
            return false;
    }
    db.SetProperty(attr::prop::kSecurity, level);
    // Renewed before the callback runs, so a second "Ok" after a later step fails neither asks
    // again nor reports the same change twice.
    opened.security = level;
    if (events.securityChanged)
        events.securityChanged();
    return true;
}

// Moves the shared database in a fixed order: copy, record the new path, remove the old file.
// Until the path is recorded the old file is untouched, so a failure before that point loses
// nothing.
bool CAdministrative::StoreDatabasePath() {
    const QString stored =
        registry.ReadString(RegistryScope::Machine, kZarpineKey, kDatPathValue).value_or(QString());
    if (datPath->text() == stored)
        return true;
    const DatabasePlace place(this);
    // An empty result means no move took place and keeps the dialog open. Otherwise the path
    // returned, not the text typed, is what gets recorded and shown from here on.
    const std::optional<QString> moved = place.CopyToNewPath(stored, datPath->text());
    if (!moved || NestedLoops::Ending())
        return false;
    if (!registry.WriteString(RegistryScope::Machine, kZarpineKey, kDatPathValue, *moved)) {
        // Unrecorded, the new file is not the database: the old one stays in use.
        if (!SamePath(stored, *moved))
            QFile::remove(*moved);
        // The registry call tells only success or failure, so there is no error code to pass on; a
        // refused access is what gets reported.
        place.ShowSystemError(EACCES);
        return false;
    }
    // Must be worked out before UseDatabase changes the path the database reports, and before the
    // old file is removed.
    const bool current = SamePath(stored, db.NotesDbPath());
    // The new path may be another spelling of the old one; removing the file then would delete the
    // only database.
    if (!SamePath(stored, *moved))
        QFile::remove(stored);
    datPath->setText(*moved);
    opened.datPath = *moved;
    // Only the database in use moves the program along: with each user's own
    // in use, the shared one moves alone.
    if (current)
        UseDatabase(*moved);
    return true;
}

void CAdministrative::StoreStartUpAndKeeping() {
    // Written even when the box did not change, so the entry takes the path of the program now
    // running.
    if (startWithWindows->isChecked())
        registry.WriteString(RegistryScope::User, kRunKey, kAutostartValue,
                             QCoreApplication::applicationFilePath());
    else
        registry.DeleteValue(RegistryScope::User, kRunKey, kAutostartValue);
    opened.startWithWindows = startWithWindows->isChecked();

    const bool recycle = useRecycleBin->isChecked();
    // Read before the next line overwrites it: the question below is for the moment the bin is
    // switched off, not for each "Ok" while it is off.
    const bool wasRecycling = db.GetPropertyInt(attr::prop::kDeleteMode) != 0;
    db.SetProperty(attr::prop::kDeleteMode, recycle ? 1 : 0);
    opened.useRecycleBin = recycle;
    if (wasRecycling && !recycle && !db.ListDeletedNotes().empty() &&
        Ask(this, QStringLiteral("Recycle Bin"), QString(),
            QStringLiteral("Recycle Bin is not empty. Do you want clean it?")) &&
        !NestedLoops::Ending()) {
        // The list is read again after the answer, because events may have been handled while the
        // question was open. Answering "No" keeps the deleted notes and still leaves the bin
        // switched off.
        for (int nid : db.ListDeletedNotes())
            db.DeleteNote(nid);
    }
    // With the bin off its capacity is not written, so the stored number is still there when the
    // bin is switched on again. The backup capacity below is treated alike.
    if (recycle) {
        opened.recycleCapacity = recycleCapacity->ClampedValue();
        db.SetProperty(attr::prop::kDeleteMax, opened.recycleCapacity);
    }

    db.SetProperty(attr::prop::kBackupMode, backup->isChecked() ? 1 : 0);
    if (backup->isChecked())
        db.SetProperty(attr::prop::kBackupMax, backupCapacity->ClampedValue());

    const int minutes = autoSave->ClampedValue();
    db.SetProperty(attr::prop::kAutoSave, minutes);
    // The interval is written each time but reported only when it differs: changing 5 to 10 calls
    // autoSaveChanged once, and a further "Ok" with 10 does not.
    if (minutes != opened.autoSave) {
        opened.autoSave = minutes;
        if (events.autoSaveChanged)
            events.autoSaveChanged();
    }

    db.SetProperty(attr::prop::kShowNotesMode, Chosen(*showNotesMode));
    db.SetProperty(attr::prop::kMove, moveNotes->isChecked() ? 1 : 0);
}

// Copies notes and address book to the other place, then makes that place the one in use. Checking
// the box copies from the current files to the per-user folder; clearing it copies from the
// per-user folder to the path in the registry. The source files are not removed here.
bool CAdministrative::StoreIndependentDatabases() {
    const bool perUser = independentDatabases->isChecked();
    if (perUser == opened.independentDatabases)
        return true;
    const DatabasePlace place(this);
    const QString perUserFolder = QFileInfo(places.perUserNotesDbPath).absolutePath();
    QString fromDb;
    QString toDb;
    QString fromBook;
    QString toBook;
    if (perUser) {
        fromDb = db.NotesDbPath();
        fromBook = db.AddressBookPath();
        toDb = places.perUserNotesDbPath;
        toBook = AddressBookIn(perUserFolder);
    } else {
        fromDb = places.perUserNotesDbPath;
        fromBook = AddressBookIn(perUserFolder);
        toDb = registry.ReadString(RegistryScope::Machine, kZarpineKey, kDatPathValue).value_or(QString());
        toBook = AddressBookIn(QFileInfo(toDb).absolutePath());
    }
    // Without a place to go to, the program would lose track of its database.
    if (places.perUserNotesDbPath.isEmpty() || toDb.isEmpty()) {
        UserMessages::ShowMessage(this, QStringLiteral("Error"), QString(), QStringLiteral("Wrong Dat path."),
                                  picture::kExclamation);
        return false;
    }
    using Kind = DatabasePlace::Kind;
    // Both copies must succeed before the choice is recorded and the paths change. If the address
    // book fails after the notes were copied, the program goes on with the database it had.
    if (!place.CopyForSwitch(fromDb, toDb, Kind::Notes, places.programVersion) || NestedLoops::Ending() ||
        !place.CopyForSwitch(fromBook, toBook, Kind::AddressBook, places.programVersion) ||
        NestedLoops::Ending())
        return false;
    registry.WriteString(RegistryScope::Machine, kZarpineVersionKey, kDatabaseValue,
                         perUser ? QStringLiteral("1") : QStringLiteral("0"));
    opened.independentDatabases = perUser;
    UseDatabase(toDb);
    return true;
}

// The paths are set first, because the address book is then looked up, and if need be saved, in
// the new folder. The callback comes last and finds the database already redirected.
void CAdministrative::UseDatabase(const QString& notesDbPath) {
    db.SetPaths(Paths::FolderOf(notesDbPath), notesDbPath);
    // The contacts lie beside the database in use; a folder without them gets the ones in memory.
    if (!DurableFile::Exists(db.AddressBookPath()))
        db.SaveAddressBook();
    if (events.databaseMoved)
        events.databaseMoved(notesDbPath);
}

// Escape and the window's close button arrive here too, as QDialog routes both through reject().
// Values stored by an "Ok" that later failed are already in opened: if the security level was
// stored and the path refused, the question comes up for the path, and discarding does not undo
// the level.
void CAdministrative::reject() {
    const bool changed = datPath->text() != opened.datPath ||
                         startWithWindows->isChecked() != opened.startWithWindows ||
                         useRecycleBin->isChecked() != opened.useRecycleBin ||
                         recycleCapacity->ClampedValue() != opened.recycleCapacity ||
                         Chosen(*securityLevel) != opened.security;
    if (changed && !Ask(this, QStringLiteral("Warning"), QString(), QStringLiteral("Discard changes?")))
        return;
    QDialog::reject();
}

void CAdministrative::OnOk() {
    if (StoreSettings())
        accept();
}

} // namespace zarpine
