#include "ui/ClampedSpinBox.h"

#include <algorithm>

namespace zarpine {

namespace {

// More digits than any range here needs, few enough to stay an int.
constexpr qsizetype kMaxDigits = 9;

} // namespace

ClampedSpinBox::ClampedSpinBox(QWidget* parent) : QSpinBox(parent) {
    // The value follows the typing; the field shows the forced number once left.
    setKeyboardTracking(true);
    setCorrectionMode(QAbstractSpinBox::CorrectToNearestValue);
}

int ClampedSpinBox::ClampedValue() {
    interpretText();
    return value();
}

QValidator::State ClampedSpinBox::validate(QString& text, int&) const {
    const QString digits = text.trimmed();
    if (digits.isEmpty() || digits == QLatin1String("-"))
        return QValidator::Intermediate;
    const qsizetype start = digits.startsWith(QLatin1Char('-')) ? 1 : 0;
    if (digits.size() - start > kMaxDigits)
        return QValidator::Invalid;
    for (qsizetype i = start; i < digits.size(); ++i) {
        if (!digits.at(i).isDigit() || digits.at(i).unicode() > '9')
            return QValidator::Invalid;
    }
    // Out of range is fine here: the value is bounded when it is taken.
    return QValidator::Acceptable;
}

int ClampedSpinBox::valueFromText(const QString& text) const {
    bool ok = false;
    const int typed = text.trimmed().toInt(&ok);
    return ok ? std::clamp(typed, minimum(), maximum()) : value();
}

} // namespace zarpine
