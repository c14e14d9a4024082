/*
 * Builds a small question box that names the sending computer's address in a read-only text field,
 * with the answer buttons placed below the frame by YesNoButtons. The constructor does all the
 * work; Text() only reads the field back.
 */
#include "network/CAskForNetReceive.h"

#include "platform/PictureIds.h"
#include "resources/Resources.h"
#include "ui/YesNoButtons.h"

#include <QGroupBox>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace zarpine {

CAskForNetReceive::CAskForNetReceive(QWidget* owner, const QString& dottedAddress) : QDialog(owner) {
    setObjectName(QString::number(kDialogId));
    setWindowTitle(QStringLiteral("Warning"));
    setWindowIcon(Resources::Icon(picture::kWindow));

    auto* frame = new QGroupBox(QStringLiteral("Do you want to receive note"), this);
    text = new QPlainTextEdit(frame);
    text->setReadOnly(true);
    text->setPlainText(QStringLiteral("\nFrom PC with IP: %1\n").arg(dottedAddress));
    QPalette colours = text->palette();
    // This changes a copy of the palette, so the new background takes effect only through
    // setPalette() below.
    colours.setColor(QPalette::Base, colours.color(QPalette::Button));
    text->setPalette(colours);
    text->setFixedHeight(64);
    auto* frameLayout = new QVBoxLayout(frame);
    frameLayout->addWidget(text);

    const YesNoButtons answers(*this);
    answers.PlaceBelow(*frame);
}

QString CAskForNetReceive::Text() const {
    return text->toPlainText();
}

} // namespace zarpine
