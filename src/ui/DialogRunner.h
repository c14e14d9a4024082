#pragma once

class QDialog;

namespace zarpine {

// Runs the program's modal dialogs (a note's, the users' and groups'). Tests
// install a runner that answers as the user would; the program runs them.
class DialogRunner {
public:
    DialogRunner() = default;
    DialogRunner(const DialogRunner&) = delete;
    DialogRunner& operator=(const DialogRunner&) = delete;
    virtual ~DialogRunner() = default;

    // QDialog::Accepted or QDialog::Rejected.
    virtual int Exec(QDialog& dialog);

    static DialogRunner& Current();
    // Returns the previous set; nullptr restores the running of real dialogs.
    static DialogRunner* Install(DialogRunner* dialogs);
};

} // namespace zarpine
