/*
 * Draws a small picture with one colour left out, as a button that never takes the keyboard focus.
 * SetPicture prepares the pixmap once, and painting just copies it, fainter while the button is
 * disabled.
 */
#include "notes/CTitleButton.h"

#include "resources/Resources.h"

#include <QImage>
#include <QPainter>

namespace zarpine {

CTitleButton::CTitleButton(int buttonId, QWidget* parent) : QAbstractButton(parent), id(buttonId) {
    setObjectName(QString::number(id));
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_NoSystemBackground);
    setGeometry(0, 0, 15, 15);
}

void CTitleButton::SetPicture(int resourceId) {
    pictureId = resourceId;
    // The 32-bit format is required by the cast to QRgb below.
    QImage image = Resources::Pixmap(resourceId, kSize).toImage().convertToFormat(QImage::Format_ARGB32);
    // Pure blue is the transparent colour of the button pictures.
    const QRgb key = kTransparent.rgb();
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            // Both tests together accept only fully opaque blue: 0xff0000ff becomes transparent,
            // while the half-transparent 0x800000ff stays as it is.
            if ((line[x] | 0xff000000u) == key && qAlpha(line[x]) == 255)
                line[x] = 0;
        }
    }
    bitmap = QPixmap::fromImage(image);
    update();
}

void CTitleButton::paintEvent(QPaintEvent*) {
    if (bitmap.isNull())
        return;
    QPainter painter(this);
    if (!isEnabled())
        painter.setOpacity(0.4); // shown, but there is nothing it can do yet
    painter.drawPixmap(0, 0, bitmap);
}

} // namespace zarpine
