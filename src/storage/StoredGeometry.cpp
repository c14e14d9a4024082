#include "storage/StoredGeometry.h"

#include <algorithm>

namespace zarpine {

namespace {

int Limit(int value) {
    return std::clamp(value, -StoredGeometry::kMaxCoordinate, StoredGeometry::kMaxCoordinate);
}

} // namespace

StoredGeometry StoredGeometry::Read(CNotesDatabase& db, int nid, DbSource source) {
    return {db.GetNoteAttributeInt(nid, "xPos", source), db.GetNoteAttributeInt(nid, "yPos", source),
            db.GetNoteAttributeInt(nid, "width", source), db.GetNoteAttributeInt(nid, "height", source)};
}

StoredGeometry StoredGeometry::Of(const QRect& rect) {
    return {rect.x(), rect.y(), rect.width(), rect.height()};
}

QRect StoredGeometry::Bounded() const {
    return {Limit(xPos), Limit(yPos), Limit(width), Limit(height)};
}

} // namespace zarpine
