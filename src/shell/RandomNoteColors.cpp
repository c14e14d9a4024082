#include "shell/RandomNoteColors.h"

namespace zarpine {

namespace {

// Black text on light backgrounds, white on dark ones.
uint32_t FontFor(int r, int g, int b) {
    return r + g + b > 333 ? RandomNoteColors::Rgb(0, 0, 0) : RandomNoteColors::Rgb(255, 255, 255);
}

} // namespace

NoteColors RandomNoteColors::Make(const std::function<int()>& next) {
    int r = 0;
    int g = 0;
    int b = 0;
    do { // never all three on: the title would be white
        r = next() % 2;
        g = next() % 2;
        b = next() % 2;
    } while (r == 1 && g == 1 && b == 1);
    int v = next() % 255;
    if (v < 55)
        v += 55;
    else if (v > 225)
        v -= 30;
    const int tr = r ? 255 : v, tg = g ? 255 : v, tb = b ? 255 : v;
    const int br = r ? 255 : v + 11, bg = g ? 255 : v + 11, bb = b ? 255 : v + 11;
    return {Rgb(tr, tg, tb), FontFor(tr, tg, tb), Rgb(br, bg, bb), FontFor(br, bg, bb)};
}

} // namespace zarpine
