#include "users/CDelUser.h"

#include "platform/PictureIds.h"
#include "resources/Resources.h"

#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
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
    QFont bold = loginLabel->font();
    bold.setBold(true);
    loginLabel->setFont(bold);
    loginLabel->setMinimumWidth(240);
    auto* inner = new QVBoxLayout(frame);
    inner->addWidget(loginLabel);

    auto* buttons = new QDialogButtonBox(this);
    yes = buttons->addButton(QStringLiteral("Yes"), QDialogButtonBox::YesRole);
    no = buttons->addButton(QStringLiteral("No"), QDialogButtonBox::NoRole);
    yes->setObjectName(QString::number(kIdYes));
    no->setObjectName(QString::number(kIdNo));
    yes->setAutoDefault(false);
    no->setDefault(true);
    no->setFocus();
    connect(yes, &QPushButton::clicked, this, &QDialog::accept);
    connect(no, &QPushButton::clicked, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(frame);
    layout->addWidget(buttons);
}

} // namespace zarpine
