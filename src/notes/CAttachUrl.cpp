/*
 * Builds the dialog that asks for a web address and hands back the line as typed, neither trimmed
 * nor checked.
 */
#include "notes/CAttachUrl.h"

#include "ui/OkCancelButtons.h"

#include <QDialogButtonBox>
#include <QLineEdit>
#include <QVBoxLayout>

namespace zarpine {

CAttachUrl::CAttachUrl(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Add url"));
    edit = new QLineEdit(QString::fromLatin1(kStart), this);
    edit->setObjectName(QString::number(kEditId));
    edit->setMinimumWidth(300);
    // The caret goes after the 7 characters of the prefix, so typing continues the address.
    edit->setCursorPosition(static_cast<int>(qstrlen(kStart)));
    QDialogButtonBox* buttons = OkCancelButtons::Make(*this, QStringLiteral("Add"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(edit);
    layout->addWidget(buttons);
    edit->setFocus();
}

QString CAttachUrl::Url() const {
    return edit->text();
}

} // namespace zarpine
