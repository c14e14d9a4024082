#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

namespace zarpine {

// The About box (dialog 100): the program's icon, its name and version, "Ok".
class CAboutDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int kDialogId = 100;
    static constexpr int kIdOk = 1;

    explicit CAboutDlg(QWidget* owner);

    // Closes an About box that is open, then shows a new one modally.
    static void Show(QWidget* owner);

    QString ProductText() const;
    QString VersionText() const;

private:
    QLabel* product = nullptr;
    QLabel* version = nullptr;
    QPushButton* ok = nullptr;
};

} // namespace zarpine
