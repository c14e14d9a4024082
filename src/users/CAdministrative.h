#pragma once

#include "users/UserManagement.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QSpinBox;

namespace zarpine {

class CNotesDatabase;
class IRegistry;

// "Administrative tools": the users, and the settings only the administrator
// may change. The settings are shown as stored and cannot be changed yet.
class CAdministrative : public QDialog {
    Q_OBJECT
public:
    static constexpr int kDialogId = 101;
    // Controls, known by their numbers.
    static constexpr int kShowNotesModeId = 936;
    static constexpr int kMoveId = 499;
    static constexpr int kStartWithWindowsId = 495;
    static constexpr int kSecurityLevelId = 494;
    static constexpr int kUseRecycleBinId = 498;
    static constexpr int kRecycleCapacityId = 732;
    static constexpr int kRecycleCapacityUpDownId = 733;
    static constexpr int kBackupId = 500;
    static constexpr int kBackupCapacityId = 753;
    static constexpr int kBackupCapacityUpDownId = 754;
    static constexpr int kAutoSaveId = 755;
    static constexpr int kAutoSaveUpDownId = 756;
    static constexpr int kIndependentDatabasesId = 501;
    static constexpr int kDatPathId = 496;
    static constexpr int kBrowseId = 497;
    // Ranges of the up-down controls.
    static constexpr int kCapacityMax = 9999;
    static constexpr int kAutoSaveMin = 5;
    static constexpr int kAutoSaveMax = 999;

    CAdministrative(QWidget* parent, CNotesDatabase& db, IRegistry& registry, UserManagement::Events events);

    UserManagement* Users() const { return users; }

private:
    // Every setting from where it is kept into its control.
    void LoadSettings();
    // Every setting from its control back; false keeps the dialog open.
    bool StoreSettings();
    void OnOk();
    QSpinBox* UpDown(int editId, int upDownId, int min, int max);

    CNotesDatabase& db;
    IRegistry& registry;
    UserManagement* users;
    QComboBox* showNotesMode;
    QCheckBox* moveNotes;
    QCheckBox* startWithWindows;
    QComboBox* securityLevel;
    QCheckBox* useRecycleBin;
    QSpinBox* recycleCapacity;
    QCheckBox* backup;
    QSpinBox* backupCapacity;
    QSpinBox* autoSave;
    QCheckBox* independentDatabases;
    QLineEdit* datPath;
};

} // namespace zarpine
