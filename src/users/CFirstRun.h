#pragma once

#include <QDialog>

#include <functional>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace zarpine {

class CNotesDatabase;
class IRegistry;

// The set-up of a new installation: the security level and the
// administrator's password. "OK" stores both and enters the program into
// the session's autostart; the dialog stays open while the passwords are
// refused. Closing it any other way is a cancel.
class CFirstRun : public QDialog {
    Q_OBJECT
public:
    static constexpr int kDialogId = 109;

    // help opens the manual.
    CFirstRun(QWidget* parent, CNotesDatabase& db, IRegistry& registry, std::function<void()> help);

    QComboBox* LevelList() const { return levelList; }
    QLineEdit* PasswordEdit() const { return passwordEdit; }
    QLineEdit* ConfirmEdit() const { return confirmEdit; }
    QPushButton* OkButton() const { return okButton; }
    QPushButton* HelpButton() const { return helpButton; }

private:
    void OnOk();
    void Refuse(const QString& text);

    CNotesDatabase& db;
    IRegistry& registry;
    QComboBox* levelList;
    QLineEdit* passwordEdit;
    QLineEdit* confirmEdit;
    QPushButton* okButton = nullptr;
    QPushButton* helpButton = nullptr;
};

} // namespace zarpine
