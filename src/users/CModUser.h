#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace zarpine {

class CNotesDatabase;

// "Add/Modify user": login, password twice and the most notes the user may
// have. "Ok" checks what was typed and leaves the writing to the caller.
class CModUser : public QDialog {
    Q_OBJECT
public:
    static constexpr int kDialogId = 111;
    static constexpr int kNewUser = -1;
    static constexpr int kMaxNotesLimit = 9999;

    // uid kNewUser adds a user; the built-in accounts keep their logins, and
    // the guest his empty password too.
    CModUser(QWidget* parent, CNotesDatabase& db, int uid);

    QString Login() const;
    // Empty when nothing was typed: the stored password then stays.
    QString Password() const;
    int MaxNotes() const;

    // "Max notes" as it is kept: a number in 0..9999.
    static int BoundedMaxNotes(const QString& text);

    QLineEdit* UidEdit() const { return uidEdit; }
    QLineEdit* LoginEdit() const { return loginEdit; }
    QLineEdit* PasswordEdit() const { return passwordEdit; }
    QLineEdit* ConfirmEdit() const { return confirmEdit; }
    QLineEdit* MaxNotesEdit() const { return maxNotesEdit; }
    QPushButton* OkButton() const { return okButton; }
    QPushButton* CancelButton() const { return cancelButton; }

    // Cancel, Escape and the close box ask before typed changes are lost.
    void reject() override;

protected:
    // Leaving "Max notes" bounds it, whatever the field holds.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void OnOk();
    void BoundMaxNotesField();
    bool Changed() const;
    void Refuse(const QString& title, const QString& text);

    CNotesDatabase& db;
    QLineEdit* uidEdit;
    QLineEdit* loginEdit;
    QLineEdit* passwordEdit;
    QLineEdit* confirmEdit;
    QLineEdit* maxNotesEdit;
    QPushButton* okButton;
    QPushButton* cancelButton;
    QString openedLogin;
    QString openedMaxNotes;
};

} // namespace zarpine
