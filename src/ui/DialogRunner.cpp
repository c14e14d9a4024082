/*
 * Current() gives the installed runner, or else a built-in one that passes dialogs to ModalLoop.
 */
#include "ui/DialogRunner.h"

#include "ui/ModalLoop.h"

#include <QDialog>

namespace zarpine {

namespace {
// Not owned: an installed runner must outlive its installation.
DialogRunner* installed = nullptr;
} // namespace

int DialogRunner::Exec(QDialog& dialog) {
    return ModalLoop::Exec(dialog);
}

DialogRunner& DialogRunner::Current() {
    static DialogRunner real;
    return installed ? *installed : real;
}

DialogRunner* DialogRunner::Install(DialogRunner* dialogs) {
    DialogRunner* previous = installed;
    installed = dialogs;
    return previous;
}

} // namespace zarpine
