/*
 * Creates two buttons as children of a dialog and wires them to accept or reject it. The
 * constructor gives them no position; PlaceBelow does that.
 */
#include "ui/YesNoButtons.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace zarpine {

YesNoButtons::YesNoButtons(QDialog& dialog)
    : yes(new QPushButton(QStringLiteral("Yes"), &dialog)),
      no(new QPushButton(QStringLiteral("No"), &dialog)) {
    yes->setObjectName(QString::number(kIdYes));
    no->setObjectName(QString::number(kIdNo));
    // Enter without moving the focus answers "No".
    yes->setAutoDefault(false);
    no->setDefault(true);
    no->setFocus();
    QObject::connect(yes, &QPushButton::clicked, &dialog, &QDialog::accept);
    QObject::connect(no, &QPushButton::clicked, &dialog, &QDialog::reject);
}

void YesNoButtons::PlaceBelow(QWidget& frame) const {
    auto* row = new QHBoxLayout;
    row->addWidget(yes);
    row->addStretch();
    row->addWidget(no);
    // Built on the dialog, this becomes its layout, so the dialog must not have one yet. It also
    // takes over the row.
    auto* layout = new QVBoxLayout(yes->parentWidget());
    layout->addWidget(&frame);
    layout->addLayout(row);
}

} // namespace zarpine
