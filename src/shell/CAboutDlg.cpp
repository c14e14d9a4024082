/*
 * Builds a small modal box from a picture, two text labels and a button, and keeps track of the
 * box on screen so that a second request replaces it. Show is the entry point: it ends the earlier
 * box, then runs a new one that lives on the stack until its loop returns.
 */
#include "shell/CAboutDlg.h"

#include "platform/PictureIds.h"
#include "resources/Resources.h"
#include "shell/DataFolder.h"
#include "ui/ModalLoop.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace zarpine {

namespace {
constexpr int kPictureSize = 48;
// A QPointer turns null when the box is destroyed, so no dangling address remains after Show
// returns.
QPointer<CAboutDlg> shownBox;
} // namespace

CAboutDlg::CAboutDlg(QWidget* owner) : QDialog(owner) {
    setObjectName(QString::number(kDialogId));
    setWindowTitle(QStringLiteral("About"));
    setWindowIcon(Resources::Icon(picture::kProgram));

    auto* picture = new QLabel(this);
    picture->setPixmap(Resources::Icon(picture::kProgram).pixmap(kPictureSize, kPictureSize));
    product = new QLabel(QStringLiteral("Zarpine"), this);
    QFont big = product->font();
    big.setBold(true);
    // Scaled from the label's own font, so a 10 point default gives 15 points.
    big.setPointSizeF(big.pointSizeF() * 1.5);
    product->setFont(big);
    version = new QLabel(
        QString::asprintf("version %d.%d", DataFolder::kVersionMajor, DataFolder::kVersionMinor), this);
    ok = new QPushButton(QStringLiteral("Ok"), this);
    ok->setObjectName(QString::number(kIdOk));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    auto* texts = new QVBoxLayout;
    texts->addWidget(product);
    texts->addWidget(version);
    texts->addStretch();
    auto* top = new QHBoxLayout;
    top->addWidget(picture, 0, Qt::AlignTop);
    top->addSpacing(12);
    top->addLayout(texts, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(buttons);
}

void CAboutDlg::Show(QWidget* owner) {
    // done() hides the earlier box and ends its loop, but its Show call is still on the stack and
    // returns after the new box has closed.
    if (shownBox)
        shownBox->done(QDialog::Rejected);
    CAboutDlg box(owner);
    shownBox = &box;
    ModalLoop::Exec(box);
}

QString CAboutDlg::ProductText() const {
    return product->text();
}

QString CAboutDlg::VersionText() const {
    return version->text();
}

} // namespace zarpine
