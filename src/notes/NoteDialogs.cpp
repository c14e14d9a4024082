/*
 * Sends dialogs through one replaceable object; Install keeps just the pointer and takes no
 * ownership, so an installed object must stay alive until it is replaced.
 */
#include "notes/NoteDialogs.h"

#include "ui/ModalLoop.h"

#include <QDialog>

namespace zarpine {

namespace {
NoteDialogs* installed = nullptr;
} // namespace

int NoteDialogs::Exec(QDialog& dialog) {
    return ModalLoop::Exec(dialog);
}

NoteDialogs& NoteDialogs::Current() {
    static NoteDialogs real;
    return installed ? *installed : real;
}

NoteDialogs* NoteDialogs::Install(NoteDialogs* dialogs) {
    NoteDialogs* previous = installed;
    installed = dialogs;
    return previous;
}

} // namespace zarpine
