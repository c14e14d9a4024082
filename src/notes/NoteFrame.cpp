/*
 * Works in two steps: EdgesAt turns a point into the edges it grabs, and CursorFor turns those
 * edges into a cursor, with no state between them.
 */
#include "notes/NoteFrame.h"

namespace zarpine {

Qt::Edges NoteFrame::EdgesAt(const QPoint& pos, const QSize& window, int frame, bool withBody) {
    Qt::Edges edges;
    const int w = window.width();
    const int h = window.height();
    const bool onFrame = pos.x() < frame || pos.x() >= w - frame || pos.y() < frame || pos.y() >= h - frame;
    if (!onFrame)
        return edges;
    // The grip is wider than the frame: with frame 3 in a 200 by 100 window, (5, 1) lies on the
    // top frame and yields left and top.
    if (pos.x() < kCornerGrip)
        edges |= Qt::LeftEdge;
    if (pos.x() >= w - kCornerGrip)
        edges |= Qt::RightEdge;
    if (pos.y() < kCornerGrip && withBody)
        edges |= Qt::TopEdge;
    if (pos.y() >= h - kCornerGrip && withBody)
        edges |= Qt::BottomEdge;
    return edges;
}

Qt::CursorShape NoteFrame::CursorFor(Qt::Edges edges) {
    if (edges == (Qt::LeftEdge | Qt::TopEdge) || edges == (Qt::RightEdge | Qt::BottomEdge))
        return Qt::SizeFDiagCursor;
    if (edges == (Qt::RightEdge | Qt::TopEdge) || edges == (Qt::LeftEdge | Qt::BottomEdge))
        return Qt::SizeBDiagCursor;
    if (edges & (Qt::LeftEdge | Qt::RightEdge))
        return Qt::SizeHorCursor;
    if (edges)
        return Qt::SizeVerCursor;
    return Qt::ArrowCursor;
}

} // namespace zarpine
