#pragma once

#include <QDialog>

class QPlainTextEdit;
class QPushButton;

namespace zarpine {

// The question before a received note is taken in (dialog 653).
class CAskForNetReceive : public QDialog {
    Q_OBJECT
public:
    static constexpr int kDialogId = 653;
    static constexpr int kIdYes = 1;
    static constexpr int kIdNo = 2;

    CAskForNetReceive(QWidget* owner, const QString& dottedAddress);

    QString Text() const;

private:
    QPlainTextEdit* text = nullptr;
    QPushButton* yes = nullptr;
    QPushButton* no = nullptr;
};

} // namespace zarpine
