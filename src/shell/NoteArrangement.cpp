/*
 * Computes note rectangles for the two arrange commands by walking a grid of slots whose position
 * carries over from one note to the next. A slot that does not fit moves the walk to a new column
 * or row, or back to the origin, and the same note tries again.
 */
#include "shell/NoteArrangement.h"

namespace zarpine {

std::optional<std::vector<QRect>> NoteArrangement::Cascade(QSize desktop, int count) {
    const int W = desktop.width();
    const int H = desktop.height();
    const int w = W <= 800 ? 150 : (W <= 1024 ? 200 : 230);
    const int h = H <= 600 ? 125 : (H <= 768 ? 150 : 175);
    if (W <= w || H <= h)
        return std::nullopt;
    std::vector<QRect> places;
    int c = 0;
    int k = 0;
    for (int note = 0; note < count; ++note) {
        int x = 0;
        int y = 0;
        for (int candidate = 0; candidate < kCandidates; ++candidate) {
            // On an 800 x 600 desktop notes are 150 x 125: the first 16 step from (0, 0) to (225,
            // 450). The next slot would end at 605, so note 17 starts the second column at (151,
            // 0).
            x = (w + 1) * c + 15 * k;
            y = 30 * k;
            const bool fits = x + w <= W && y + h <= H;
            if (y + h > H) {
                k = 0;
                ++c;
            } else if (x + w <= W) {
                ++k;
            } else if (k > 0) {
                k = 0;
                ++c;
            } else {
                k = 0;
                c = 0;
            }
            if (fits)
                break;
        }
        places.emplace_back(x, y, w, h);
    }
    return places;
}

std::optional<std::vector<QRect>> NoteArrangement::MinimizeAll(QSize desktop, int count) {
    const int W = desktop.width();
    const int H = desktop.height();
    const int w = W <= 800 ? 100 : (W <= 1024 ? 150 : 200);
    const int s = kTitleRowHeight;
    if (W <= w)
        return std::nullopt;
    std::vector<QRect> places;
    int c = 0;
    int r = 0;
    for (int note = 0; note < count; ++note) {
        int x = 0;
        int y = 0;
        for (int candidate = 0; candidate < kCandidates; ++candidate) {
            // At 800 x 600 a row holds 7 bars of 100, so the eighth lies at (0, 25); after 24 rows
            // the walk restarts at the origin.
            x = (w + 1) * c;
            y = s * r;
            const bool fits = x + w <= W && y + s <= H;
            if (x + w > W) {
                ++r;
                c = 0;
            } else if (y + s > H) {
                r = 0;
                c = 0;
            } else {
                ++c;
            }
            if (fits)
                break;
        }
        places.emplace_back(x, y, w, s);
    }
    return places;
}

} // namespace zarpine
