/*
 * Clamps a stored note rectangle into the desktop's size, treating the horizontal and vertical
 * axes independently.
 */
#include "network/ReceivedNoteMapping.h"

namespace zarpine {

namespace {

// One axis: position and length within [0, room).
void FitAxis(int& position, int& length, int room) {
    // Position is raised first, so the sum below starts from zero or more: room 800, position 700,
    // length 300 gives position 500.
    if (position < 0)
        position = 0;
    if (length > room) {
        position = 0;
        length = room;
    } else if (position + length > room) {
        position = room - length;
    }
}

} // namespace

QRect ReceivedNoteMapping::FitGeometry(const StoredGeometry& note, const QRect& desktop) {
    const QRect bounded = note.Bounded();
    int x = bounded.x();
    int y = bounded.y();
    int width = bounded.width();
    int height = bounded.height();
    FitAxis(x, width, desktop.width());
    FitAxis(y, height, desktop.height());
    return {x, y, width, height};
}

} // namespace zarpine
