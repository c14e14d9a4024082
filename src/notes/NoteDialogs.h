#pragma once

class QDialog;

namespace zarpine {

// Runs the modal dialogs of a note window (delete, size, transparency). Tests
// install a set that answers as the user would; the program runs them.
class NoteDialogs {
public:
    NoteDialogs() = default;
    NoteDialogs(const NoteDialogs&) = delete;
    NoteDialogs& operator=(const NoteDialogs&) = delete;
    virtual ~NoteDialogs() = default;

    // QDialog::Accepted or QDialog::Rejected.
    virtual int Exec(QDialog& dialog);

    static NoteDialogs& Current();
    // Returns the previous set; nullptr restores the running of real dialogs.
    static NoteDialogs* Install(NoteDialogs* dialogs);
};

} // namespace zarpine
