#pragma once

#include <QColor>
#include <QWidget>

namespace zarpine {

// The note's title bar: its text in the note's title colours. Dragging it
// moves the note.
class CTitle : public QWidget {
    Q_OBJECT
public:
    static constexpr int kControlId = 10201;

    explicit CTitle(QWidget* note);

    void SetText(const QString& text);
    QString Text() const { return text; }
    void SetColors(const QColor& fontColor, const QColor& backColor);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    QString text;
    QColor fontColor;
    QColor backColor;
};

} // namespace zarpine
