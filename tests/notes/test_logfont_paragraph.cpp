// Font record arithmetic and the paragraph dialog's start values.
#include "notes/CParagraph.h"
#include "richtext/LogFont.h"

#include <QComboBox>
#include <QSpinBox>

#include <gtest/gtest.h>

using zarpine::CParagraph;
using zarpine::FontRecord;
using zarpine::LogFont;

namespace {

// The height's sign does not matter here, -13 and 13 both give 195. The result is the absolute
// height times 1440 divided by the resolution: 13 × 1440 / 96 = 195, the same height at 120 dpi
// gives 156, and 20 × 1440 / 144 = 200.
TEST(LogFont, HeightToTwipsUsesIntegerDivision) {
    struct Case {
        int height, dpi, twips;
    };
    for (const Case c : {Case{-13, 96, 195}, Case{-16, 96, 240}, Case{13, 96, 195}, Case{-13, 120, 156},
                         Case{-1, 96, 15}, Case{0, 96, 0}, Case{-20, 144, 200}})
        EXPECT_EQ(c.twips, LogFont::HeightToTwips(c.height, c.dpi)) << c.height << " at " << c.dpi;
}

// Twenty twips make a point, and an exact half goes down: 190 twips are 9.5 points and give 9, 210
// are 10.5 and give 10. One twip more tips it, so 211 gives 11. Near zero the same rule turns 9
// twips into 0 points and 11 into 1.
TEST(LogFont, PointsRoundUpOnlyAboveOneHalf) {
    struct Case {
        int twips, points;
    };
    for (const Case c : {Case{200, 10}, Case{195, 10}, Case{190, 9}, Case{210, 10}, Case{211, 11}, Case{0, 0},
                         Case{9, 0}, Case{11, 1}})
        EXPECT_EQ(c.points, LogFont::TwipsToWholePoints(c.twips)) << c.twips;
}

// The height is points × dpi / 72, negated, with an exact half rounded away from zero. 10 points
// at 96 dpi are 13.33 and give -13, 11 points are 14.67 and give -15, and 3 points at 108 dpi are
// exactly 4.5 and give -5. This differs from the twips conversion above, which rounds a half down.
TEST(LogFont, PointsToHeightRoundsLikeMulDiv) {
    struct Case {
        int points, dpi, height;
    };
    for (const Case c : {Case{10, 96, -13}, Case{9, 96, -12}, Case{11, 96, -15}, Case{10, 120, -17},
                         Case{3, 108, -5}, Case{12, 96, -16}, Case{0, 96, 0}})
        EXPECT_EQ(c.height, LogFont::PointsToHeight(c.points, c.dpi)) << c.points << " at " << c.dpi;
}

TEST(LogFont, SelectionFormatBecomesARecordFromZeroBytes) {
    QTextCharFormat format;
    format.setFontFamilies({QStringLiteral("Courier New")});
    format.setFontPointSize(9.75); // 195 twips: 10 points
    format.setFontWeight(QFont::Bold);
    format.setFontItalic(true);
    format.setFontStrikeOut(true);
    const FontRecord font = LogFont::FromCharFormat(format, QFont(), 96);
    // 9.75 × 96 / 72 is exactly 13 pixels, so no rounding hides an error here.
    EXPECT_EQ(-13, font.Height());
    EXPECT_EQ(0, font.Width());
    EXPECT_EQ(700, font.Weight());
    EXPECT_EQ(1, font.Italic());
    EXPECT_EQ(0, font.Underline());
    EXPECT_EQ(1, font.StrikeOut());
    EXPECT_EQ("Courier New", font.FaceName());
    // The face name takes 11 bytes and its terminator one more, so from offset 12 on the field has
    // to be zero. Stale bytes behind the terminator would not show in FaceName(), but they would
    // be part of the record.
    for (std::size_t i = FontRecord::kFaceOffset + 12; i < FontRecord::kSize; ++i)
        EXPECT_EQ(0, font.bytes[i]) << i;

    // The way back does not restore the size that went in: height -13 is 195 twips, or 9.75
    // points, which the whole-point rule turns into 10.
    const QTextCharFormat back = LogFont::ToCharFormat(font, 96);
    EXPECT_EQ(QStringList{QStringLiteral("Courier New")}, back.fontFamilies().toStringList());
    EXPECT_DOUBLE_EQ(10.0, back.fontPointSize()); // 195 twips, shown as the stored body keeps them
    EXPECT_EQ(700, back.fontWeight());
    EXPECT_TRUE(back.fontItalic());
    EXPECT_FALSE(back.fontUnderline());
    EXPECT_TRUE(back.fontStrikeOut());
}

TEST(LogFont, QFontRoundTripKeepsTheOtherFields) {
    FontRecord base = FontRecord::Default();
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPointSize(14);
    font.setUnderline(true);
    // The base record supplies what a QFont does not carry over here, such as output precision and
    // quality; the font replaces the face, height and underline. 14 points are 18.67 pixels, hence
    // -19.
    const FontRecord record = LogFont::FromQFont(font, 96, base);
    EXPECT_EQ(-19, record.Height());
    EXPECT_EQ(base.OutPrecision(), record.OutPrecision());
    EXPECT_EQ(base.Quality(), record.Quality());
    const QFont back = LogFont::ToQFont(record, 96);
    EXPECT_EQ(QStringLiteral("Liberation Sans"), back.families().value(0));
    EXPECT_DOUBLE_EQ(14.0, back.pointSizeF()); // 19 × 1440 / 96 = 285 twips, kept as 14 points
    EXPECT_TRUE(back.underline());
}

// U+00E9 takes two bytes in UTF-8, and the field has room for 31 bytes of name. Fifteen of them
// plus "x" fill it exactly, so "yz" is dropped. With twenty, a sixteenth would need byte 32, so
// the cut falls back to 30 bytes instead of leaving half a character.
TEST(LogFont, LongFaceNamesAreCutAtACharacterBoundary) {
    FontRecord font;
    LogFont::SetFaceName(font, QString(15, QChar(0x00E9)) + QStringLiteral("xyz")); // 30 bytes, then 3
    EXPECT_EQ(QString(15, QChar(0x00E9)) + QStringLiteral("x"), LogFont::FaceName(font));
    LogFont::SetFaceName(font, QString(20, QChar(0x00E9))); // 40 bytes: 15 characters fit
    EXPECT_EQ(QString(15, QChar(0x00E9)), LogFont::FaceName(font));
}

// Spacing comes in twentieths of a line. 20, 30 and 40 have their own entries, and larger values
// open as Multiple with a whole factor: 60 / 20 = 3, while 59 / 20 is cut to 2. Numbering 7 has no
// entry and becomes None. Alignments 1 to 3 map to indexes 0 to 2, 0 and 5 fall back to index 0,
// and 4 gives -1, which for a Qt combo box means no selection.
TEST(Paragraph, StartValuesFromTheParagraphFormat) {
    using V = CParagraph::StartValues;
    struct Case {
        int spacing, numbering, alignment;
        V expected;
    };
    const Case cases[] = {
        {20, 0, 1, V{CParagraph::kSingle, 1, CParagraph::kNone, 0}},
        {30, 1, 2, V{CParagraph::kOneAndHalf, 1, CParagraph::kBullets, 1}},
        {40, 2, 3, V{CParagraph::kDouble, 1, CParagraph::kArabic, 2}},
        {60, 6, 0, V{CParagraph::kMultiple, 3, CParagraph::kUpperRoman, 0}},
        {59, 3, 5, V{CParagraph::kMultiple, 2, CParagraph::kLowerLetters, 0}},
        {25, 7, 4, V{CParagraph::kSingle, 1, CParagraph::kNone, -1}}, // 25 twentieths opens as Single
        {0, 5, 1, V{CParagraph::kSingle, 1, CParagraph::kLowerRoman, 0}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, CParagraph::FromParagraph(c.spacing, c.numbering, c.alignment)) << c.spacing;
}

TEST(Paragraph, NumberBoxOnlyWithMultipleAndTheChosenSpacing) {
    CParagraph dialog;
    EXPECT_EQ(QStringLiteral("Paragraph Settings"), dialog.windowTitle());
    auto* spacing = dialog.findChild<QComboBox*>(QStringLiteral("943"));
    auto* number = dialog.findChild<QSpinBox*>(QStringLiteral("944"));
    ASSERT_NE(nullptr, spacing);
    ASSERT_NE(nullptr, number);
    EXPECT_EQ(1, number->minimum());
    EXPECT_EQ(100, number->maximum());
    const double expected[] = {1.0, 1.5, 2.0, 7.0};
    // The 7 is entered before the loop and stays in the box while other spacings are chosen. It
    // must count for nothing until Multiple is selected, when ChosenSpacing() returns it as 7.0.
    number->setValue(7);
    for (int i = 0; i < 4; ++i) {
        spacing->setCurrentIndex(i);
        EXPECT_EQ(i == CParagraph::kMultiple, number->isEnabled());
        EXPECT_DOUBLE_EQ(expected[i], dialog.ChosenSpacing());
    }
    ASSERT_NE(nullptr, dialog.findChild<QComboBox*>(QStringLiteral("946")));
    EXPECT_EQ(7, dialog.findChild<QComboBox*>(QStringLiteral("946"))->count());
    EXPECT_EQ(QStringLiteral("Center"), dialog.findChild<QComboBox*>(QStringLiteral("949"))->itemText(2));
}

} // namespace
