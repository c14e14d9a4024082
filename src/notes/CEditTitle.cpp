/*
 * Runs a line edit over the title bar until the user is done: Return arrives through the
 * returnPressed signal and Escape through the event filter, and both end in Confirm, which takes
 * the text and calls the callback.
 */
#include "notes/CEditTitle.h"

#include <QKeyEvent>
#include <QLineEdit>

namespace zarpine {

CEditTitle::CEditTitle(QWidget* titleBar, const QString& initial, std::function<void()> confirmed)
    : QWidget(titleBar), text(initial), onConfirm(std::move(confirmed)) {
    edit = new QLineEdit(this);
    edit->setObjectName(QString::number(kEditId));
    edit->setFrame(false);
    edit->setText(text);
    edit->installEventFilter(this);
    connect(edit, &QLineEdit::returnPressed, this, &CEditTitle::Confirm);
    show();
}

void CEditTitle::Confirm() {
    if (done)
        return;
    // Set before the callback runs, so a second confirmation arriving from inside it returns at
    // the test above.
    done = true;
    text = edit->text();
    if (onConfirm)
        onConfirm();
}

void CEditTitle::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    edit->setGeometry(rect());
}

bool CEditTitle::eventFilter(QObject* watched, QEvent* event) {
    if (watched == edit && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        Confirm(); // Escape keeps the typed text as Enter does
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace zarpine
