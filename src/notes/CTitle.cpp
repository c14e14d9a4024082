#include "notes/CTitle.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWindow>

namespace zarpine {

CTitle::CTitle(QWidget* note) : QWidget(note), fontColor(Qt::black), backColor(Qt::yellow) {
    setObjectName(QString::number(kControlId));
}

void CTitle::SetText(const QString& newText) {
    text = newText;
    update();
}

void CTitle::SetColors(const QColor& font, const QColor& back) {
    fontColor = font;
    backColor = back;
    update();
}

void CTitle::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), backColor);
    painter.setPen(fontColor);
    painter.setFont(font());
    painter.drawText(rect().adjusted(4, 0, -4, 0), Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, text);
}

void CTitle::mousePressEvent(QMouseEvent* event) {
    // Ctrl or Shift held: no dragging, so a click can do something else.
    if (event->button() == Qt::LeftButton && !(event->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier)) &&
        window()->windowHandle() && window()->windowHandle()->startSystemMove())
        return;
    QWidget::mousePressEvent(event);
}

} // namespace zarpine
