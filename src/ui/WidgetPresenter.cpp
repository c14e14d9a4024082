/*
 * Creates each box on the stack and runs it through ModalLoop, so a call returns once the box has
 * closed, or at once when loops are ending. The program's own boxes take the owner found by
 * OwnerOf, while the system boxes use the default owner.
 */
#include "ui/WidgetPresenter.h"

#include "ui/CAnswerBox.h"
#include "ui/CMessageBox.h"
#include "ui/ModalLoop.h"

#include <QMessageBox>
#include <QWidget>

namespace zarpine {

namespace {

QMessageBox::Icon ToIcon(SystemIcon icon) {
    switch (icon) {
    case SystemIcon::Error:
        return QMessageBox::Critical;
    case SystemIcon::Warning:
        return QMessageBox::Warning;
    case SystemIcon::Question:
        return QMessageBox::Question;
    case SystemIcon::Information:
        break;
    }
    return QMessageBox::Information;
}

} // namespace

// A null owner, or one that is no widget, falls back on the default owner, which may itself be
// null.
QWidget* WidgetPresenter::OwnerOf(QObject* owner) const {
    if (auto* widget = qobject_cast<QWidget*>(owner))
        return widget;
    return defaultOwner;
}

void WidgetPresenter::ShowMessage(QObject* owner, const QString& title, const QString& frame,
                                  const QString& text, int icon) {
    CMessageBox box(OwnerOf(owner), title, frame, text, icon);
    ModalLoop::Exec(box);
}

bool WidgetPresenter::AskYesNo(QObject* owner, const QString& title, const QString& frame,
                               const QString& text, int icon) {
    CAnswerBox box(OwnerOf(owner), title, frame, text, icon);
    // Closing the box or ending the loop counts as "No".
    return ModalLoop::Exec(box) == QDialog::Accepted;
}

void WidgetPresenter::SystemMessage(const QString& caption, const QString& text, SystemIcon icon) {
    QMessageBox box(ToIcon(icon), caption, text, QMessageBox::Ok, defaultOwner);
    ModalLoop::Exec(box);
}

bool WidgetPresenter::SystemYesNo(const QString& caption, const QString& text, SystemIcon icon) {
    QMessageBox box(ToIcon(icon), caption, text, QMessageBox::Yes | QMessageBox::No, defaultOwner);
    box.setDefaultButton(QMessageBox::No);
    // A message box returns the button pressed, not Accepted; a box rejected by the ending loop
    // gives 0 and so also answers false.
    return ModalLoop::Exec(box) == QMessageBox::Yes;
}

} // namespace zarpine
