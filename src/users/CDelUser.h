#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

namespace zarpine {

// Asks whether a user goes, his login in bold; "No" is the default answer.
class CDelUser : public QDialog {
    Q_OBJECT
public:
    static constexpr int kDialogId = 108;

    CDelUser(QWidget* parent, const QString& login);

    QLabel* LoginLabel() const { return loginLabel; }
    QPushButton* YesButton() const { return yes; }
    QPushButton* NoButton() const { return no; }

private:
    QLabel* loginLabel;
    QPushButton* yes;
    QPushButton* no;
};

} // namespace zarpine
