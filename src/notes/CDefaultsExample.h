#pragma once

#include "storage/FontRecord.h"

#include <QColor>
#include <QWidget>

namespace zarpine {

// A preview strip of the default settings: a line of sample text in a font
// and text colour on a background colour.
class CDefaultsExample : public QWidget {
    Q_OBJECT
public:
    CDefaultsExample(QWidget* parent, QColor text, QColor background, const FontRecord& font);

    QColor TextColor() const { return text; }
    QColor BackColor() const { return background; }
    const FontRecord& Font() const { return record; }
    void SetTextColor(QColor color);
    void SetBackColor(QColor color);
    void SetFont(const FontRecord& font);
    // The font as it is drawn.
    QFont ShownFont() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor text;
    QColor background;
    FontRecord record;
};

} // namespace zarpine
