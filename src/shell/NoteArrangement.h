#pragma once

#include <QRect>
#include <QSize>

#include <optional>
#include <vector>

namespace zarpine {

// Where "Cascade" and "Minimize All" put the notes, in registry order.
// Pure functions of the desktop's client size, so they are tested alone.
class NoteArrangement {
public:
    // Notes of one size in a stair per column; std::nullopt when the desktop
    // is not larger than one note.
    static std::optional<std::vector<QRect>> Cascade(QSize desktop, int count);
    // Title bars in rows from the top left (the height of each rect is the
    // row height; the notes keep their own height).
    static std::optional<std::vector<QRect>> MinimizeAll(QSize desktop, int count);

    static constexpr int kCandidates = 10;
    static constexpr int kTitleRowHeight = 25;
};

} // namespace zarpine
