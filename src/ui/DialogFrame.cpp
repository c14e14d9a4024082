#include "ui/DialogFrame.h"

#include <QFontDatabase>
#include <QFontMetrics>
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
    const int needed = CaptionWidth(dialog.windowTitle());
    if (dialog.minimumWidth() >= needed)
        return;
    // A box of fixed size stays fixed, only wider.
    if (dialog.minimumWidth() == dialog.maximumWidth())
        dialog.setFixedWidth(needed);
    else
        dialog.setMinimumWidth(std::min(needed, dialog.maximumWidth()));
}

} // namespace zarpine
