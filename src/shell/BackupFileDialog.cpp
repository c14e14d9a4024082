/*
 * Hands out the dialog that asks for a backup file: an installed replacement if there is one,
 * otherwise a shared default that runs Qt's chooser modally.
 */
#include "shell/BackupFileDialog.h"

#include "ui/ModalLoop.h"

namespace zarpine {

namespace {

BackupFileDialog*& Installed() {
    static BackupFileDialog* dialog = nullptr;
    return dialog;
}

} // namespace

QString BackupFileDialog::ChooseOpenFile(QWidget* parent, const QString& folder, const QString& filter) {
    // A registered loop: the session's end during start-up closes it too.
    return ModalLoop::ChooseOpenFile(parent, QStringLiteral("Open"), folder, filter);
}

BackupFileDialog& BackupFileDialog::Current() {
    static BackupFileDialog qtDialog;
    BackupFileDialog* installed = Installed();
    return installed != nullptr ? *installed : qtDialog;
}

// Just the pointer is kept, so the caller must keep the dialog alive while it is installed.
// Passing the returned value back later undoes the installation.
BackupFileDialog* BackupFileDialog::Install(BackupFileDialog* dialog) {
    BackupFileDialog* previous = Installed();
    Installed() = dialog;
    return previous;
}

} // namespace zarpine
