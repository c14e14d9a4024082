#pragma once

#include <QDialog>
#include <QList>
#include <QPointer>

class QCheckBox;
class QSlider;

namespace zarpine {

// The "Transparency" dialog: on or off and a level from 0 (opaque) to 200
// (nearly transparent). Every change is shown at once on the target windows,
// or on the dialog itself when it has none.
class CTransparency : public QDialog {
    Q_OBJECT
public:
    static constexpr int kCheckId = 470;
    static constexpr int kSliderId = 471;

    CTransparency(QWidget* parent, bool on, int level, QList<QWidget*> targets);

    bool On() const { return on; }
    int Level() const { return level; }
    QCheckBox* CheckBox() const { return check; }
    QSlider* Slider() const { return slider; }

    // The opacity a window shows for the flag and level.
    static qreal Opacity(bool on, int level);
    static void Apply(QWidget* window, bool on, int level);

private:
    void Preview();

    bool on;
    int level;
    QList<QPointer<QWidget>> targets;
    QCheckBox* check;
    QSlider* slider;
};

} // namespace zarpine
