/*
 * Lets the user pick a window opacity and shows each change immediately. The check box and the
 * slider write to on and level and then call Preview, which applies them to the target windows.
 * The caller reads the outcome from On() and Level().
 */
#include "notes/CTransparency.h"

#include "notes/NoteGeometry.h"
#include "platform/PictureIds.h"
#include "resources/Resources.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

namespace zarpine {

// A start level out of range is pulled to the nearest end: -5 becomes 0.
CTransparency::CTransparency(QWidget* parent, bool onFlag, int startLevel, QList<QWidget*> windows)
    : QDialog(parent), on(onFlag), level(std::clamp(startLevel, 0, NoteGeometry::kMaxLevel)) {
    setWindowTitle(QStringLiteral("Transparency"));
    setWindowIcon(Resources::Icon(picture::kWindow));
    // Held as guarded pointers, so a window destroyed while the dialog is open turns into null and
    // Apply skips it.
    for (QWidget* w : windows)
        targets << w;
    check = new QCheckBox(QStringLiteral("Transparency"), this);
    check->setObjectName(QString::number(kCheckId));
    check->setChecked(on);
    slider = new QSlider(Qt::Horizontal, this);
    slider->setObjectName(QString::number(kSliderId));
    slider->setRange(0, NoteGeometry::kMaxLevel);
    slider->setPageStep(20);
    slider->setValue(level);
    slider->setMinimumWidth(180);
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("MIN"), this));
    row->addWidget(slider, 1);
    row->addWidget(new QLabel(QStringLiteral("MAX"), this));
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("1"));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(check);
    layout->addLayout(row);
    layout->addWidget(buttons);

    // Connected after the starting values are set, so building the dialog does not trigger a
    // preview.
    connect(check, &QCheckBox::toggled, this, [this](bool checked) {
        on = checked;
        Preview();
    });
    connect(slider, &QSlider::valueChanged, this, [this](int value) {
        level = value;
        Preview();
    });
}

// Qt wants a fraction from 0 to 1, hence the division: an alpha of 51 gives 0.2. With the flag off
// the level is ignored.
qreal CTransparency::Opacity(bool onFlag, int forLevel) {
    if (!onFlag)
        return 1.0;
    return NoteGeometry::SaneAlpha(NoteGeometry::AlphaFromLevel(forLevel)) / 255.0;
}

void CTransparency::Apply(QWidget* window, bool onFlag, int forLevel) {
    if (window)
        window->setWindowOpacity(Opacity(onFlag, forLevel));
}

void CTransparency::Preview() {
    // Targets that have been destroyed still count as entries, so the dialog fades itself only if
    // it was given none.
    if (targets.isEmpty()) {
        Apply(this, on, level);
        return;
    }
    for (const QPointer<QWidget>& w : targets)
        Apply(w, on, level);
}

} // namespace zarpine
