#pragma once

#include "users/GroupRules.h"

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace zarpine {

class CNotesDatabase;

// "Add/Modify notes group": the group's id (read-only, "new" for a new
// group), its name and whether it is the default group. "Ok" runs the checks
// and keeps the dialog open on a refusal; "Cancel" asks before it drops a
// change. The caller stores the result.
class CModGroup : public QDialog {
    Q_OBJECT
public:
    static constexpr int kDialogId = 127;

    CModGroup(QWidget* parent, CNotesDatabase& db, const GroupRules::Opened& opened);

    // The name without surrounding blanks, and the box.
    QString Name() const;
    bool SetAsDefault() const;

    QLineEdit* GidEdit() const { return gidEdit; }
    QLineEdit* NameEdit() const { return nameEdit; }
    QCheckBox* DefaultBox() const { return defaultBox; }
    QPushButton* OkButton() const { return okButton; }
    QPushButton* CancelButton() const { return cancelButton; }

    // "Cancel" and the close box.
    void reject() override;

private:
    void OnOk();
    bool Changed() const;

    CNotesDatabase& db;
    GroupRules::Opened opened;
    QLineEdit* gidEdit;
    QLineEdit* nameEdit;
    QCheckBox* defaultBox;
    QPushButton* okButton;
    QPushButton* cancelButton;
};

} // namespace zarpine
