#pragma once

#include "storage/CNotesDatabase.h"

#include <QRect>

namespace zarpine {

// A note's xPos, yPos, width and height as its record holds them. A record
// may hold any int (a damaged file, a note from another PC), so the four are
// kept apart and limited before anything adds one to another.
struct StoredGeometry {
    // Past what a window system addresses (X11 coordinates are 16-bit), and
    // small enough that a position plus a length always fits an int.
    static constexpr int kMaxCoordinate = 32767;

    int xPos = 0;
    int yPos = 0;
    int width = 0;
    int height = 0;

    // How much of a rectangle a change stores: a moved note only its place,
    // a note reduced to its title bar keeps its height.
    enum class Extent { Position, WithoutHeight, All };

    static StoredGeometry Read(CNotesDatabase& db, int nid, DbSource source = DbSource::Main);
    static void Write(CNotesDatabase& db, int nid, const QRect& rect, Extent extent = Extent::All);
    static StoredGeometry Of(const QRect& rect);
    // The rectangle with every value limited to +-kMaxCoordinate.
    QRect Bounded() const;

    bool operator==(const StoredGeometry&) const = default;
};

} // namespace zarpine
