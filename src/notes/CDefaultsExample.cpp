/*
 * Paints one centred line of sample text over a filled background, in a widget of fixed size. The
 * setters only store a value and call update(), so several changes in a row can end in a single
 * repaint, and paintEvent draws from whatever the members hold by then.
 */
#include "notes/CDefaultsExample.h"

#include "richtext/LogFont.h"

#include <QPainter>

namespace zarpine {

namespace {
// 339 x 12 dialog units in the dialogs' usual font.
constexpr int kWidth = 508;
constexpr int kHeight = 20;
} // namespace

CDefaultsExample::CDefaultsExample(QWidget* parent, QColor textColor, QColor backColor,
                                   const FontRecord& font)
    : QWidget(parent), text(textColor), background(backColor), record(font) {
    setFixedSize(kWidth, kHeight);
}

void CDefaultsExample::SetTextColor(QColor color) {
    text = color;
    update();
}

void CDefaultsExample::SetBackColor(QColor color) {
    background = color;
    update();
}

void CDefaultsExample::SetFont(const FontRecord& font) {
    record = font;
    update();
}

QFont CDefaultsExample::ShownFont() const {
    // Converted on each call with this widget's own vertical resolution, so the record stays as it
    // was given.
    return LogFont::ToQFont(record, logicalDpiY());
}

void CDefaultsExample::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), background);
    painter.setFont(ShownFont());
    painter.setPen(text);
    painter.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine,
                     QStringLiteral("Sample Text. Sample Text. Sample Text."));
}

} // namespace zarpine
