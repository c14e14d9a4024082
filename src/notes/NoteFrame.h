#pragma once

#include <QPoint>
#include <QSize>
#include <Qt>

namespace zarpine {

// Hit-testing of a note's sizing border: which edges a point of the window
// grabs, and the cursor that shows it.
class NoteFrame {
public:
    // Corners grab this much of each side for diagonal sizing.
    static constexpr int kCornerGrip = 12;

    // frame is the border's thickness; a note reduced to its title bar
    // (withBody false) only grows sideways.
    static Qt::Edges EdgesAt(const QPoint& pos, const QSize& window, int frame, bool withBody);
    // No cursor shape (Qt::ArrowCursor) away from the border.
    static Qt::CursorShape CursorFor(Qt::Edges edges);
};

} // namespace zarpine
