#pragma once

#include <QDialog>

class QPlainTextEdit;

namespace zarpine {

// The question before a received note is taken in (dialog 653).
class CAskForNetReceive : public QDialog {
    Q_OBJECT
public:
    static constexpr int kDialogId = 653;

    CAskForNetReceive(QWidget* owner, const QString& dottedAddress);

    QString Text() const;

private:
    QPlainTextEdit* text = nullptr;
};

} // namespace zarpine
