/*
 * Builds a yes/no question around a login name; it deletes nothing, and the caller acts on the
 * answer.
 */
#include "users/CDelUser.h"

#include "platform/PictureIds.h"
#include "resources/Resources.h"
#include "ui/YesNoButtons.h"

#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

namespace zarpine {

CDelUser::CDelUser(QWidget* parent, const QString& login) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Warning"));
    setObjectName(QString::number(kDialogId));
    setWindowIcon(Resources::Icon(picture::kWindow));
    auto* frame = new QGroupBox(QStringLiteral("Delete user"), this);
    // Plain text: a login is shown as typed, never read as markup.
    loginLabel = new QLabel(login, frame);
    loginLabel->setTextFormat(Qt::PlainText);
    loginLabel->setAlignment(Qt::AlignCenter);
    loginLabel->setWordWrap(true);
    // The label's font is changed in a copy, so it has to be set back to take effect.
    QFont bold = loginLabel->font();
    bold.setBold(true);
    loginLabel->setFont(bold);
    loginLabel->setMinimumWidth(240);
    auto* inner = new QVBoxLayout(frame);
    inner->addWidget(loginLabel);

    // This helper is local to the constructor, so its button pointers are copied into members for
    // the accessors.
    const YesNoButtons answers(*this);
    yes = answers.yes;
    no = answers.no;
    answers.PlaceBelow(*frame);
}

} // namespace zarpine
