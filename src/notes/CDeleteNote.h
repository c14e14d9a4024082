#pragma once

#include <QDialog>

class QTextEdit;

namespace zarpine {

// Asks whether a note goes: its owner, group, creation time, priority and
// title with bold labels; "No" is the default answer.
class CDeleteNote : public QDialog {
    Q_OBJECT
public:
    static constexpr int kTextId = 1000;

    CDeleteNote(QWidget* parent, const QString& login, const QString& group, const QString& created,
                const QString& priority, const QString& title);

    // The shown text as plain text.
    QString Text() const;
    // "Low", "Normal", "High" for "0", "1", "2"; empty for anything else.
    static QString PriorityName(const QString& stored);

private:
    QTextEdit* text;
};

} // namespace zarpine
