/*
 * Asks for a width and a height in two spin boxes that start with the values handed in; the caller
 * reads them back through Width and Height.
 */
#include "notes/CSetSize.h"

#include "ui/OkCancelButtons.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QSpinBox>
#include <QVBoxLayout>

namespace zarpine {

CSetSize::CSetSize(QWidget* parent, int width, int height) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Set note's size"));
    auto make = [this](int id) {
        // A spin box takes digits only, so no entry can be other than a number in range.
        auto* box = new QSpinBox(this);
        box->setObjectName(QString::number(id));
        // The range has to be set before the value: a new spin box runs from 0 to 99 and would cut
        // a width of 300 to 99.
        box->setRange(kMin, kMax);
        return box;
    };
    widthBox = make(kWidthId);
    heightBox = make(kHeightId);
    SetValues(width, height);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Width (pixels)"), widthBox);
    form->addRow(QStringLiteral("Height (pixels)"), heightBox);
    QDialogButtonBox* buttons = OkCancelButtons::Make(*this);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
}

int CSetSize::Width() const {
    return widthBox->value();
}

int CSetSize::Height() const {
    return heightBox->value();
}

// Values outside kMin to kMax are pulled to the nearer end: 0 becomes 1.
void CSetSize::SetValues(int width, int height) {
    widthBox->setValue(width);
    heightBox->setValue(height);
}

} // namespace zarpine
