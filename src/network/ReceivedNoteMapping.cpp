#include "network/ReceivedNoteMapping.h"

namespace zarpine {

namespace {

// One axis: position and length within [0, room).
void FitAxis(int& position, int& length, int room) {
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

QRect ReceivedNoteMapping::FitGeometry(const QRect& note, const QRect& desktop) {
    int x = note.x();
    int y = note.y();
    int width = note.width();
    int height = note.height();
    FitAxis(x, width, desktop.width());
    FitAxis(y, height, desktop.height());
    return {x, y, width, height};
}

} // namespace zarpine
