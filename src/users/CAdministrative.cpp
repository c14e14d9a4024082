#include "users/CAdministrative.h"

#include "platform/IRegistry.h"
#include "storage/CNotesDatabase.h"
#include "storage/RecordNames.h"
#include "storage/RecordValues.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace zarpine {

namespace {

template <class Control> Control* Numbered(Control* control, int id) {
    control->setObjectName(QString::number(id));
    return control;
}

QComboBox* DropDown(QWidget* parent, int id, const std::initializer_list<std::pair<QString, int>>& entries) {
    auto* list = Numbered(new QComboBox(parent), id);
    for (const auto& [text, value] : entries)
        list->addItem(text, value);
    return list;
}

void Select(QComboBox& list, int value) {
    const int index = list.findData(value);
    if (index >= 0)
        list.setCurrentIndex(index);
}

} // namespace

CAdministrative::CAdministrative(QWidget* parent, CNotesDatabase& database, IRegistry& installation,
                                 UserManagement::Events events)
    : QDialog(parent), db(database), registry(installation) {
    setWindowTitle(QStringLiteral("Administrative tools"));
    setObjectName(QString::number(kDialogId));
    users = new UserManagement(this, db, std::move(events));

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
    auto* browse = Numbered(new QPushButton(QStringLiteral("Browse.."), this), kBrowseId);
    auto* network = new QPushButton(QStringLiteral("Network and Send/Receive Notes Settings"), this);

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
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(network);
    bottom->addStretch();
    bottom->addWidget(buttons);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(columns, 1);
    layout->addLayout(bottom);

    LoadSettings();
    // Only the users can be managed for now; the settings are shown as they are.
    for (QWidget* control : std::initializer_list<QWidget*>{
             showNotesMode, moveNotes, startWithWindows, securityLevel, useRecycleBin, recycleCapacity,
             backup, backupCapacity, autoSave, independentDatabases, datPath, browse, network})
        control->setEnabled(false);
}

QSpinBox* CAdministrative::UpDown(int editId, int upDownId, int min, int max) {
    // The spin box is the up-down control; its edit field keeps the edit's number.
    auto* upDown = Numbered(new QSpinBox(this), upDownId);
    upDown->findChild<QLineEdit*>()->setObjectName(QString::number(editId));
    upDown->setRange(min, max);
    return upDown;
}

void CAdministrative::LoadSettings() {
    Select(*showNotesMode, db.GetPropertyInt(attr::prop::kShowNotesMode));
    moveNotes->setChecked(db.GetPropertyInt(attr::prop::kMove) != 0);
    startWithWindows->setChecked(
        registry.ReadString(RegistryScope::User, kRunKey, kAutostartValue).has_value());
    Select(*securityLevel, db.GetPropertyInt(attr::prop::kSecurity));
    useRecycleBin->setChecked(db.GetPropertyInt(attr::prop::kDeleteMode) != 0);
    recycleCapacity->setValue(db.GetPropertyInt(attr::prop::kDeleteMax));
    backup->setChecked(db.GetPropertyInt(attr::prop::kBackupMode) != 0);
    backupCapacity->setValue(db.GetPropertyInt(attr::prop::kBackupMax));
    autoSave->setValue(db.GetPropertyInt(attr::prop::kAutoSave));
    independentDatabases->setChecked(db.GetPropertyInt(attr::prop::kIndependentDatabases) != 0);
    datPath->setText(
        registry.ReadString(RegistryScope::Machine, kZarpineKey, kDatPathValue).value_or(QString()));
}

bool CAdministrative::StoreSettings() {
    // The settings cannot be changed here yet, so there is nothing to write.
    return true;
}

void CAdministrative::OnOk() {
    if (StoreSettings())
        accept();
}

} // namespace zarpine
