#pragma once

#include <QString>

class QWidget;

namespace zarpine {

// How the program's dialogs meet the window manager's frame: every dialog
// stays above the notes (a High note is top-most, and a modal box under it
// could not be reached), and is wide enough for its caption, so the frame
// does not cut the caption short.
class DialogFrame {
public:
    // Room the frame takes beside the caption: its window-menu, minimise,
    // maximise and close buttons and the margins around the caption.
    static constexpr int kFrameButtons = 4;
    static constexpr int kFrameButtonWidth = 24;
    static constexpr int kCaptionMargins = 32;

    // Applies both to a dialog before it is shown.
    static void Prepare(QWidget& dialog);
    // The smallest window width that shows the caption whole.
    static int CaptionWidth(const QString& caption);
};

} // namespace zarpine
