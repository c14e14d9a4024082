/*
 * Wraps the blocking exec calls of dialogs and menus in a NestedLoops scope that carries a
 * callback to close them. When loops are already ending, each Exec returns its cancelled result
 * without showing anything.
 */
#include "ui/ModalLoop.h"

#include "platform/NestedLoops.h"
#include "ui/DialogFrame.h"

#include <QDialog>
#include <QFileDialog>
#include <QMenu>
#include <QPointer>

namespace zarpine {

int ModalLoop::Exec(QDialog& dialog) {
    if (NestedLoops::Ending())
        return QDialog::Rejected;
    // done() and not reject(): a dialog's own reject may ask a question first.
    QPointer<QDialog> guarded(&dialog);
    // The guarded pointer turns null if the dialog is destroyed, so a late callback does nothing.
    NestedLoops::Scope scope(&dialog, [guarded] {
        if (guarded)
            guarded->done(QDialog::Rejected);
    });
    // Must come before exec, which shows the dialog: Prepare sets window flags, width and
    // position.
    DialogFrame::Prepare(dialog);
    return dialog.exec();
}

QAction* ModalLoop::Exec(QMenu& menu, const QPoint& globalPos) {
    if (NestedLoops::Ending())
        return nullptr;
    QPointer<QMenu> guarded(&menu);
    NestedLoops::Scope scope(&menu, [guarded] {
        if (guarded)
            guarded->close();
    });
    return menu.exec(globalPos);
}

QString ModalLoop::ChooseOpenFile(QWidget* parent, const QString& caption, const QString& folder,
                                  const QString& filter) {
    QFileDialog dialog(parent, caption, folder, filter);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    // Rejected covers both a cancelled dialog and one never shown because loops are ending.
    if (Exec(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}

} // namespace zarpine
