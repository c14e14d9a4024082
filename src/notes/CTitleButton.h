#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QPixmap>

namespace zarpine {

// A small picture button of the title bar. The picture's pure blue pixels are
// left out, so the title bar's background shows through; the button paints
// no background of its own.
class CTitleButton : public QAbstractButton {
    Q_OBJECT
public:
    static constexpr int kSize = 16;
    static inline const QColor kTransparent{0, 0, 255};

    CTitleButton(int id, QWidget* parent);

    int Id() const { return id; }
    // Takes the picture of a bitmap resource and repaints.
    void SetPicture(int resourceId);
    int Picture() const { return pictureId; }
    const QPixmap& Bitmap() const { return bitmap; }

    QSize sizeHint() const override { return {kSize, kSize}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int id;
    int pictureId = 0;
    QPixmap bitmap;
};

} // namespace zarpine
