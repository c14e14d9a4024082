#include "shell/TrayMenuStyle.h"

#include <QApplication>
#include <QPainter>
#include <QStyleFactory>
#include <QStyleOptionMenuItem>

namespace zarpine {

namespace {

// The header is the one disabled entry without text that is not a separator.
bool IsHeader(const QStyleOptionMenuItem* item) {
    return item->menuItemType != QStyleOptionMenuItem::Separator && item->text.isEmpty() &&
           !(item->state & QStyle::State_Enabled);
}

QFont HeaderFont(const QWidget* widget) {
    QFont font = widget ? widget->font() : QApplication::font();
    font.setBold(true);
    return font;
}

void DrawEdge(QPainter* painter, const QRect& box, bool raised) {
    const QColor light = QApplication::palette().color(QPalette::Light);
    const QColor dark = QApplication::palette().color(QPalette::Dark);
    painter->setPen(raised ? light : dark);
    painter->drawLine(box.topLeft(), box.topRight());
    painter->drawLine(box.topLeft(), box.bottomLeft());
    painter->setPen(raised ? dark : light);
    painter->drawLine(box.bottomLeft(), box.bottomRight());
    painter->drawLine(box.topRight(), box.bottomRight());
}

} // namespace

TrayMenuStyle::TrayMenuStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

int TrayMenuStyle::pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const {
    switch (metric) {
    case PM_MenuHMargin:
    case PM_MenuVMargin:
    case PM_MenuPanelWidth:
        return 0;
    default:
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
}

QSize TrayMenuStyle::sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                                      const QWidget* widget) const {
    const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
    if (type != CT_MenuItem || !item)
        return QProxyStyle::sizeFromContents(type, option, size, widget);
    int height = kItemHeight;
    if (IsHeader(item))
        height = kHeaderHeight;
    else if (item->menuItemType == QStyleOptionMenuItem::Separator)
        height = kSeparatorHeight;
    const int text = QFontMetrics(item->font).horizontalAdvance(item->text);
    return {kPictureWidth + kBannerWidth + std::max(kMinTextWidth, text) + kTextPadding, height};
}

void TrayMenuStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                                const QWidget* widget) const {
    const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
    if (element != CE_MenuItem || !item) {
        QProxyStyle::drawControl(element, option, painter, widget);
        return;
    }
    const QPalette& pal = item->palette;
    const QRect r = item->rect;
    const int L = r.left();
    const int R = r.right();
    painter->save();
    if (IsHeader(item)) {
        QLinearGradient gradient(r.topLeft(), r.topRight());
        gradient.setColorAt(0, kDark);
        gradient.setColorAt(1, kLight);
        painter->fillRect(r, gradient);
        painter->setPen(Qt::white);
        painter->setFont(HeaderFont(widget));
        painter->drawText(r, Qt::AlignCenter | Qt::TextSingleLine, QStringLiteral("Kestrane Zarpine"));
        painter->setPen(kDark);
        painter->drawRect(r.adjusted(0, 0, -1, -1));
        painter->restore();
        return;
    }
    const QRect content(L + 26, r.top(), R - (L + 26) + 1, r.height());
    painter->fillRect(content, pal.color(QPalette::Window));
    if (item->menuItemType == QStyleOptionMenuItem::Separator) {
        const int y = r.top() + r.height() / 2;
        painter->setPen(pal.color(QPalette::Shadow));
        painter->drawLine(L + 28, y, R - 2, y);
        painter->setPen(pal.color(QPalette::Light));
        painter->drawLine(L + 28, y + 1, R - 2, y + 1);
        painter->restore();
        return;
    }
    const bool hasPicture = !item->icon.isNull();
    const bool selected = (item->state & State_Selected) && (item->state & State_Enabled);
    const QRect pictureBox(L + 26, r.top(), 20, r.height());
    const QRect selectionBox = hasPicture ? QRect(L + 46, r.top(), R - (L + 46) + 1, r.height()) : content;
    const QColor back = selected ? pal.color(QPalette::Highlight) : pal.color(QPalette::Window);
    QColor text = selected ? pal.color(QPalette::HighlightedText) : pal.color(QPalette::WindowText);
    if (!(item->state & State_Enabled))
        text = pal.color(QPalette::Disabled, QPalette::WindowText);
    painter->fillRect(selectionBox, back);
    painter->setPen(selected ? QColor(Qt::white) : back);
    painter->drawRect(selectionBox.adjusted(0, 0, -1, -1));
    if (hasPicture) {
        item->icon.paint(painter, QRect(L + 26, r.top(), 20, 20));
        if (selected)
            DrawEdge(painter, pictureBox.adjusted(0, 0, -1, -1), true);
    }
    painter->setPen(text);
    painter->setFont(item->font);
    const QRect textRect(L + 50, r.top(), R - (L + 50), r.height());
    painter->drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine | Qt::TextExpandTabs,
                      item->text);
    if (item->menuItemType == QStyleOptionMenuItem::SubMenu) {
        const int cy = r.center().y();
        painter->setBrush(text);
        painter->setPen(Qt::NoPen);
        painter->drawPolygon(QPolygon({QPoint(R - 9, cy - 4), QPoint(R - 5, cy), QPoint(R - 9, cy + 4)}));
    }
    painter->restore();
}

} // namespace zarpine
