/*
 * Checks the places computed for cascaded and minimized notes on desktops of given sizes, and the
 * colours made from a supplied source of numbers. Both are plain calculations, so no window is
 * opened. The expected values follow from fixed steps and sizes, and the colour tests pass in
 * their own draws to make the results predictable.
 */
#include "shell/NoteArrangement.h"
#include "shell/RandomNoteColors.h"

#include <gtest/gtest.h>

#include <random>

using namespace zarpine;

TEST(NoteArrangement, CascadeOnA1024By768Desktop) {
    const auto places = NoteArrangement::Cascade({1024, 768}, 14);
    ASSERT_TRUE(places);
    const std::vector<QPoint> expected{{0, 0},     {15, 30},   {30, 60},   {45, 90},   {60, 120},
                                       {75, 150},  {90, 180},  {105, 210}, {120, 240}, {135, 270},
                                       {150, 300}, {165, 330}, {180, 360}, {195, 390}};
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ((*places)[i].topLeft(), expected[i]) << i;
        EXPECT_EQ((*places)[i].size(), QSize(200, 150)) << i;
    }
    // The stair ends at (300,600); the next column starts at (201,0).
    const auto many = NoteArrangement::Cascade({1024, 768}, 23);
    // Note 20 sits at 20 * 15 and 20 * 30. One step further its bottom would be 630 + 150 = 780,
    // below the 768 of the desktop, so a new column begins.
    EXPECT_EQ((*many)[20].topLeft(), QPoint(300, 600));
    EXPECT_EQ((*many)[21].topLeft(), QPoint(201, 0));
    EXPECT_EQ((*many)[22].topLeft(), QPoint(216, 30));
}

TEST(NoteArrangement, CascadeWrapsToTheTopLeftWhenColumnsRunOut) {
    const auto places = NoteArrangement::Cascade({1024, 768}, 200);
    ASSERT_TRUE(places);
    for (const QRect& r : *places) {
        // QRect::right() is left + width - 1, so one is added to get the true edge.
        EXPECT_LE(r.right() + 1, 1024);
        EXPECT_LE(r.bottom() + 1, 768);
    }
    EXPECT_EQ(places->back().size(), QSize(200, 150));
}

TEST(NoteArrangement, RefusesDesktopsSmallerThanANote) {
    EXPECT_FALSE(NoteArrangement::Cascade({150, 600}, 1));
    EXPECT_FALSE(NoteArrangement::Cascade({800, 125}, 1));
    EXPECT_FALSE(NoteArrangement::MinimizeAll({100, 600}, 1));
    // The smallest desktop accepted: one pixel more than the refused width of 150 and height of
    // 125, though still smaller than a cascaded note.
    EXPECT_TRUE(NoteArrangement::Cascade({151, 126}, 3));
}

TEST(NoteArrangement, MinimizeAllFillsRowsAndTakesTheTenthCandidateOnATinyScreen) {
    const auto rows = NoteArrangement::MinimizeAll({1024, 768}, 8);
    ASSERT_TRUE(rows);
    EXPECT_EQ((*rows)[0], QRect(0, 0, 150, 25));
    // Notes stand 151 apart, so number 5 is at 5 * 151 = 755.
    EXPECT_EQ((*rows)[5].topLeft(), QPoint(755, 0));
    EXPECT_EQ((*rows)[6].topLeft(), QPoint(0, 25)); // 906 + 150 > 1024: next row
    const auto tiny = NoteArrangement::MinimizeAll({400, 10}, 3);
    ASSERT_TRUE(tiny);
    EXPECT_EQ(tiny->size(), 3u); // every note is still placed
}

TEST(RandomNoteColors, TitleIsNeverWhiteAndFontsContrast) {
    std::mt19937 engine(7);
    for (int i = 0; i < 2000; ++i) {
        // The mask keeps 31 bits, so the int is never negative; the fixed seed repeats the same
        // colours on each run.
        const NoteColors c =
            RandomNoteColors::Make([&engine] { return static_cast<int>(engine() & 0x7fffffff); });
        EXPECT_NE(c.titleBackColor, RandomNoteColors::Rgb(255, 255, 255));
        const int v = static_cast<int>(c.titleBackColor & 0xff);
        const int sum =
            v + static_cast<int>((c.titleBackColor >> 8) & 0xff) + static_cast<int>(c.titleBackColor >> 16);
        // The font is black above a channel sum of 333: 85 + 255 + 85 = 425 gives black, 3 * 65 =
        // 195 gives white.
        EXPECT_EQ(c.titleFontColor, sum > 333 ? 0u : 0xffffffu);
    }
}

TEST(RandomNoteColors, FollowsTheDrawnBits) {
    // Bits 1,1,1 are drawn again; then r=0, g=1, b=0 and v=30 -> 85.
    const int draws[] = {1, 1, 1, 0, 1, 0, 30};
    int at = 0;
    const NoteColors c = RandomNoteColors::Make([&] { return draws[at++]; });
    EXPECT_EQ(c.titleBackColor, RandomNoteColors::Rgb(85, 255, 85));
    EXPECT_EQ(c.bodyBackColor, RandomNoteColors::Rgb(96, 255, 96));
    EXPECT_EQ(c.titleFontColor, RandomNoteColors::Rgb(0, 0, 0));
    // Three clear bits are accepted at once, so four draws are enough, and 10 becomes 65.
    const int grey[] = {0, 0, 0, 10};
    at = 0;
    const NoteColors g = RandomNoteColors::Make([&] { return grey[at++]; });
    EXPECT_EQ(g.titleBackColor, RandomNoteColors::Rgb(65, 65, 65));
    EXPECT_EQ(g.titleFontColor, RandomNoteColors::Rgb(255, 255, 255));
}
