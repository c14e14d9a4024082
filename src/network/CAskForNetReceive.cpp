#include "network/CAskForNetReceive.h"

#include "platform/PictureIds.h"
#include "resources/Resources.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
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
    colours.setColor(QPalette::Base, colours.color(QPalette::Button));
    text->setPalette(colours);
    text->setFixedHeight(64);
    auto* frameLayout = new QVBoxLayout(frame);
    frameLayout->addWidget(text);

    yes = new QPushButton(QStringLiteral("Yes"), this);
    yes->setObjectName(QString::number(kIdYes));
    yes->setAutoDefault(false);
    no = new QPushButton(QStringLiteral("No"), this);
    no->setObjectName(QString::number(kIdNo));
    no->setDefault(true);
    connect(yes, &QPushButton::clicked, this, &QDialog::accept);
    connect(no, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(yes);
    buttons->addStretch();
    buttons->addWidget(no);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(frame);
    layout->addLayout(buttons);
    no->setFocus();
}

QString CAskForNetReceive::Text() const {
    return text->toPlainText();
}

} // namespace zarpine
