#include "ui/DialogFrame.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLayout>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace zarpine {

int DialogFrame::CaptionWidth(const QString& caption) {
    // Window managers draw the active caption in the title font, often bold.
    QFont font = QFontDatabase::systemFont(QFontDatabase::TitleFont);
    font.setBold(true);
    return QFontMetrics(font).horizontalAdvance(caption) + kFrameButtons * kFrameButtonWidth +
           kCaptionMargins;
}

void DialogFrame::Prepare(QWidget& dialog) {
    dialog.setWindowFlag(Qt::WindowStaysOnTopHint, true);
    // The layout's own minimum first: a minimum set here would replace it, and
    // a window sized to fit the screen could then cut its content.
    if (QLayout* layout = dialog.layout())
        layout->activate();
    const int needed = CaptionWidth(dialog.windowTitle());
    if (dialog.minimumWidth() < needed) {
        // A box of fixed size stays fixed, only wider.
        if (dialog.minimumWidth() == dialog.maximumWidth())
            dialog.setFixedWidth(needed);
        else
            dialog.setMinimumWidth(std::min(needed, dialog.maximumWidth()));
    }
    // A dialog of the hidden tray window comes up in the middle of the
    // screen, not around the place the tray window never shows at.
    const QWidget* owner = dialog.parentWidget() ? dialog.parentWidget()->window() : nullptr;
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (owner && !owner->isVisible() && !dialog.testAttribute(Qt::WA_Moved) && screen) {
        dialog.adjustSize();
        dialog.move(screen->availableGeometry().center() - dialog.rect().center());
    }
}

} // namespace zarpine
