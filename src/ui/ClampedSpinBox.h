#pragma once

#include <QSpinBox>

namespace zarpine {

// An up-down control whose field takes any whole number while it is typed;
// leaving the field (or reading it) forces the number into the range, as
// the user typed it rather than the last number that happened to fit.
class ClampedSpinBox : public QSpinBox {
    Q_OBJECT
public:
    explicit ClampedSpinBox(QWidget* parent = nullptr);

    // The typed number forced into the range, also while the field is being edited.
    int ClampedValue();

protected:
    QValidator::State validate(QString& text, int& pos) const override;
    int valueFromText(const QString& text) const override;
};

} // namespace zarpine
