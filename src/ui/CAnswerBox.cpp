/*
 * Builds a two-button question box on CBoxDialog: the base constructor measures the message, the
 * buttons are placed from that height, and FinishLayout then sizes and positions the window.
 */
#include "ui/CAnswerBox.h"

#include "platform/PictureIds.h"
#include "resources/Resources.h"

#include <QPushButton>

namespace zarpine {

CAnswerBox::CAnswerBox(QWidget* owner, const QString& title, const QString& frameCaption, const QString& text,
                       int icon)
    : CBoxDialog(owner, title, frameCaption, text, icon) {
    setWindowIcon(Resources::Icon(picture::kWindow));
    yes = new QPushButton(QStringLiteral("Yes"), this);
    yes->setObjectName(QString::number(kIdYes));
    // The frame ends at message height + 30 and the row starts at height + 35, so 5 pixels
    // separate them.
    yes->setGeometry(5, ButtonY(), kButtonWidth, kButtonHeight);
    // A focused button answers Enter, as in any dialog; "No" is the default until the focus moves.
    yes->setAutoDefault(true);
    no = new QPushButton(QStringLiteral("No"), this);
    no->setObjectName(QString::number(kIdNo));
    no->setGeometry(190, ButtonY(), kButtonWidth, kButtonHeight);
    no->setDefault(true);
    no->setFocus();
    connect(yes, &QPushButton::clicked, this, &QDialog::accept);
    connect(no, &QPushButton::clicked, this, &QDialog::reject);
    FinishLayout();
}

} // namespace zarpine
