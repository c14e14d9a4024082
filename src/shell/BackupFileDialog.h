#pragma once

#include <QString>

class QWidget;

namespace zarpine {

// The open-file dialog in which the user picks a backup to restore. Tests
// install a scripted one that answers as the user would and records what the
// dialog was opened with; the program uses Qt's dialog.
class BackupFileDialog {
public:
    BackupFileDialog() = default;
    BackupFileDialog(const BackupFileDialog&) = delete;
    BackupFileDialog& operator=(const BackupFileDialog&) = delete;
    virtual ~BackupFileDialog() = default;

    // An existing file below folder, or an empty name when the user cancels.
    virtual QString ChooseOpenFile(QWidget* parent, const QString& folder, const QString& filter);

    static BackupFileDialog& Current();
    // Returns the previous one; nullptr restores Qt's dialog.
    static BackupFileDialog* Install(BackupFileDialog* dialog);
};

} // namespace zarpine
