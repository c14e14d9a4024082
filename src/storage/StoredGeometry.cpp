/*
 * Moves a note's place and size between its database record and a QRect, leaving the values
 * unlimited until Bounded is called.
 */
#include "storage/StoredGeometry.h"
#include "storage/RecordNames.h"

#include <algorithm>

namespace zarpine {

namespace {

int Limit(int value) {
    return std::clamp(value, -StoredGeometry::kMaxCoordinate, StoredGeometry::kMaxCoordinate);
}

} // namespace

StoredGeometry StoredGeometry::Read(CNotesDatabase& db, int nid, DbSource source) {
    return {db.GetNoteAttributeInt(nid, attr::note::kXPos, source),
            db.GetNoteAttributeInt(nid, attr::note::kYPos, source),
            db.GetNoteAttributeInt(nid, attr::note::kWidth, source),
            db.GetNoteAttributeInt(nid, attr::note::kHeight, source)};
}

void StoredGeometry::Write(CNotesDatabase& db, int nid, const QRect& rect, Extent extent) {
    db.SetNoteAttribute(nid, attr::note::kXPos, rect.x());
    db.SetNoteAttribute(nid, attr::note::kYPos, rect.y());
    // Each early end leaves the remaining attributes in the record as they were.
    if (extent == Extent::Position)
        return;
    db.SetNoteAttribute(nid, attr::note::kWidth, rect.width());
    if (extent == Extent::All)
        db.SetNoteAttribute(nid, attr::note::kHeight, rect.height());
}

StoredGeometry StoredGeometry::Of(const QRect& rect) {
    return {rect.x(), rect.y(), rect.width(), rect.height()};
}

QRect StoredGeometry::Bounded() const {
    // QRect keeps its far edges as position plus length minus one, so the values are limited
    // before it is built: 40000 becomes 32767 and -50000 becomes -32767.
    return {Limit(xPos), Limit(yPos), Limit(width), Limit(height)};
}

} // namespace zarpine
