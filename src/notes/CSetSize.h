#pragma once

#include <QDialog>

class QSpinBox;

namespace zarpine {

// "Set note's size": width and height in pixels, each 1 to 10000.
class CSetSize : public QDialog {
    Q_OBJECT
public:
    static constexpr int kWidthId = 937;
    static constexpr int kHeightId = 947;
    static constexpr int kMin = 1;
    static constexpr int kMax = 10000;

    CSetSize(QWidget* parent, int width, int height);

    int Width() const;
    int Height() const;
    void SetValues(int width, int height);

private:
    QSpinBox* widthBox;
    QSpinBox* heightBox;
};

} // namespace zarpine
