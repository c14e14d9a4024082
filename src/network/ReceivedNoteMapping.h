#pragma once

#include "storage/StoredGeometry.h"

#include <QRect>

namespace zarpine {

// The rules by which a received note is taken over: pure, so they are
// checked without a screen or a database.
class ReceivedNoteMapping {
public:
    // The alarm actions that survive: popup, flash and beep. Sound, program,
    // shut-down and read-aloud never run on a note that came from elsewhere.
    static constexpr int kKeptActions = 0x01 | 0x02 | 0x40;
    static int FilterRemindAction(int action) { return action & kKeptActions; }

    // Fits a note into the desktop's client area: a negative position
    // becomes 0; a note wider (higher) than the desktop is placed at 0 with
    // the desktop's width (height); otherwise it is moved left (up) until it fits.
    static QRect FitGeometry(const StoredGeometry& note, const QRect& desktop);
    // A border below 1 takes the program's default border.
    static int FitBorder(int border, int defaultBorder) { return border < 1 ? defaultBorder : border; }
};

} // namespace zarpine
