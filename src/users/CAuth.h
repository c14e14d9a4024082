#pragma once

#include <QDialog>

class QComboBox;
class QLineEdit;

namespace zarpine {

class CNotesDatabase;

// "User identification": a login chosen from the list of users and the
// password typed for it. "OK" checks the pair; the caller reads the result.
class CAuth : public QDialog {
    Q_OBJECT
public:
    static constexpr int kDialogId = 103;

    CAuth(QWidget* parent, CNotesDatabase& db, const QString& expectedLogin);

    // The identified user's id, -1 when login and password do not match, 0
    // until "OK" (a dialog closed any other way was cancelled).
    int Result() const { return identified; }

    QComboBox* LoginList() const { return loginList; }
    QLineEdit* PasswordEdit() const { return passwordEdit; }

private:
    void OnOk();

    CNotesDatabase& db;
    QComboBox* loginList;
    QLineEdit* passwordEdit;
    int identified = 0;
};

} // namespace zarpine
