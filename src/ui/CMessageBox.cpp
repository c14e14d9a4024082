/*
 * Adds one accepting button to the base box, placed from the message height that the base
 * constructor measured.
 */
#include "ui/CMessageBox.h"

#include <QPushButton>

namespace zarpine {

CMessageBox::CMessageBox(QWidget* owner, const QString& title, const QString& frameCaption,
                         const QString& text, int icon)
    : CBoxDialog(owner, title, frameCaption, text, icon) {
    ok = new QPushButton(QStringLiteral("Ok"), this);
    ok->setObjectName(QString::number(kIdOk));
    // (300 - 100) / 2 = 100 centres the button.
    ok->setGeometry(100, ButtonY(), kButtonWidth, kButtonHeight);
    ok->setDefault(true);
    ok->setFocus();
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    FinishLayout();
}

} // namespace zarpine
