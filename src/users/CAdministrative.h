#pragma once

#include "users/UserManagement.h"

#include <QDialog>

#include <functional>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace zarpine {

class ClampedSpinBox;
class CNotesDatabase;
class IRegistry;

// "Administrative tools": the users, and the settings only the administrator
// may change. "Ok" stores the settings step by step; a step that is refused or
// fails keeps the dialog open, with what the earlier steps stored kept.
class CAdministrative : public QDialog {
    Q_OBJECT
public:
    // What the tray window does about a stored change.
    struct Events {
        UserManagement::Events users;
        std::function<void()> securityChanged;
        std::function<void()> autoSaveChanged;
        // The running program now uses this notes database file and its folder.
        std::function<void(const QString& notesDbPath)> databaseMoved;
        // Opens the network settings over the dialog; without it the button is disabled.
        std::function<void(QWidget* parent)> networkSettings;
    };
    // Where each user's own database lies, and the version named in kept copies.
    struct Places {
        QString perUserNotesDbPath;
        QString programVersion;
    };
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
    static constexpr int kNetworkId = 910;
    // Ranges of the up-down controls.
    static constexpr int kCapacityMax = 9999;
    static constexpr int kAutoSaveMin = 5;
    static constexpr int kAutoSaveMax = 999;

    CAdministrative(QWidget* parent, CNotesDatabase& db, IRegistry& registry, Events events,
                    Places places = {});

    UserManagement* Users() const { return users; }

    // Asks "Discard changes?" when one of the values it compares changed.
    void reject() override;

private:
    // The values "Ok" and "Cancel" compare with; each is renewed once stored.
    struct Opened {
        int security = 0;
        QString datPath;
        bool startWithWindows = false;
        bool useRecycleBin = false;
        int recycleCapacity = 0;
        int autoSave = 0;
        bool independentDatabases = false;
    };

    // Every setting from where it is kept into its control.
    void LoadSettings();
    // Every setting from its control back; false keeps the dialog open.
    bool StoreSettings();
    bool StoreSecurityLevel();
    bool StoreDatabasePath();
    void StoreStartUpAndKeeping();
    bool StoreIndependentDatabases();
    // The running program's database file and folder become these.
    void UseDatabase(const QString& notesDbPath);
    void OnOk();
    void Browse();
    // Capacities follow their boxes; the path is the shared database's only.
    void UpdateEnabling();
    ClampedSpinBox* UpDown(int editId, int upDownId, int min, int max);

    CNotesDatabase& db;
    IRegistry& registry;
    Events events;
    Places places;
    Opened opened;
    UserManagement* users;
    QComboBox* showNotesMode;
    QCheckBox* moveNotes;
    QCheckBox* startWithWindows;
    QComboBox* securityLevel;
    QCheckBox* useRecycleBin;
    ClampedSpinBox* recycleCapacity;
    QCheckBox* backup;
    ClampedSpinBox* backupCapacity;
    ClampedSpinBox* autoSave;
    QCheckBox* independentDatabases;
    QLineEdit* datPath;
    QPushButton* browse;
};

} // namespace zarpine
