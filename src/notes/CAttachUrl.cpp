#include "notes/CAttachUrl.h"

#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace zarpine {

CAttachUrl::CAttachUrl(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Add url"));
    edit = new QLineEdit(QString::fromLatin1(kStart), this);
    edit->setObjectName(QString::number(kEditId));
    edit->setMinimumWidth(300);
    edit->setCursorPosition(static_cast<int>(qstrlen(kStart)));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("Add"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Cancel"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(edit);
    layout->addWidget(buttons);
    edit->setFocus();
}

QString CAttachUrl::Url() const {
    return edit->text();
}

} // namespace zarpine
