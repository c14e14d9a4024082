#pragma once

#include <QPoint>
#include <QString>

class QAction;
class QDialog;
class QMenu;
class QWidget;

namespace zarpine {

// Runs a dialog's or a menu's own event loop as a registered nested loop, so
// that ending the program inside it ends the loop first (the dialog is
// rejected, the menu closed) and nothing it uses is destroyed under it.
// While the program is ending no new loop is entered.
class ModalLoop {
public:
    // QDialog::Accepted or QDialog::Rejected.
    static int Exec(QDialog& dialog);
    // The chosen action, or nullptr.
    static QAction* Exec(QMenu& menu, const QPoint& globalPos);
    // An open-file dialog for an existing file, run as above; empty when cancelled.
    static QString ChooseOpenFile(QWidget* parent, const QString& caption, const QString& folder,
                                  const QString& filter);
};

} // namespace zarpine
