/*
 * Opens the body's dialogs through ModalLoop and turns a cancelled one into an empty result.
 * Callers go through Current, which gives the installed set, or the built-in one when none is
 * installed.
 */
#include "notes/BodyDialogs.h"

#include "notes/CParagraph.h"
#include "ui/ModalLoop.h"

#include <QColorDialog>
#include <QFontDialog>

namespace zarpine {

namespace {

// A dialog opens over its note, not in a corner of the screen.
void CenterOn(QWidget& dialog, const QWidget* parent) {
    if (parent == nullptr)
        return;
    // The size must be settled before centring, or the dialog would be centred by its old size.
    dialog.adjustSize();
    QRect frame = dialog.frameGeometry();
    frame.moveCenter(parent->frameGeometry().center());
    dialog.move(frame.topLeft());
}

// Returns a reference, so Install can assign through it. The set is not owned: it must outlive its
// use here.
BodyDialogs*& Installed() {
    static BodyDialogs* dialogs = nullptr;
    return dialogs;
}

} // namespace

std::optional<QFont> BodyDialogs::ChooseFont(QWidget* parent, const QFont& initial) {
    QFontDialog dialog(initial, parent);
    CenterOn(dialog, parent);
    if (ModalLoop::Exec(dialog) != QDialog::Accepted)
        return std::nullopt;
    return dialog.selectedFont();
}

std::optional<QColor> BodyDialogs::ChooseColor(QWidget* parent, const QColor& initial) {
    QColorDialog dialog(initial, parent);
    CenterOn(dialog, parent);
    // An accepted dialog without a valid colour counts as cancelled, so callers get only valid
    // colours.
    if (ModalLoop::Exec(dialog) != QDialog::Accepted || !dialog.selectedColor().isValid())
        return std::nullopt;
    return dialog.selectedColor();
}

QString BodyDialogs::ChooseOpenFile(QWidget* parent, const QString& filter) {
    return ModalLoop::ChooseOpenFile(parent, QString(), QString(), filter);
}

bool BodyDialogs::RunParagraph(CParagraph& dialog) {
    return ModalLoop::Exec(dialog) == QDialog::Accepted;
}

BodyDialogs& BodyDialogs::Current() {
    static BodyDialogs qtDialogs;
    BodyDialogs* installed = Installed();
    return installed != nullptr ? *installed : qtDialogs;
}

BodyDialogs* BodyDialogs::Install(BodyDialogs* dialogs) {
    BodyDialogs* previous = Installed();
    Installed() = dialogs;
    return previous;
}

} // namespace zarpine
