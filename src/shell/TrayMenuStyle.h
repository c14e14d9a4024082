#pragma once

#include <QProxyStyle>

namespace zarpine {

// Measures and draws the entries of the tray menu's main popup: a header
// with a gradient, 20x20 pictures, a selection box and etched separators.
class TrayMenuStyle : public QProxyStyle {
    Q_OBJECT
public:
    static constexpr int kHeaderHeight = 25;
    static constexpr int kItemHeight = 20;
    static constexpr int kSeparatorHeight = 6;
    static constexpr int kMinTextWidth = 100;
    static constexpr int kBannerWidth = 25;
    static constexpr int kPictureWidth = 20;
    // The text starts 5 pixels after the picture column; as much again after it.
    static constexpr int kTextPadding = 10;
    static inline const QColor kDark{30, 30, 136};
    static inline const QColor kLight{129, 129, 255};

    TrayMenuStyle();

    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                           const QWidget* widget) const override;
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override;
    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override;
};

} // namespace zarpine
