#pragma once

#include "storage/FontRecord.h"

#include <QFont>
#include <QTextCharFormat>

namespace zarpine {

// The one place where the stored 60-byte logical-font record meets Qt's fonts
// and character formats, with the rich-edit arithmetic of twips, points and
// the screen's dots per inch.
class LogFont {
public:
    static constexpr int kWeightNormal = 400;
    static constexpr int kWeightBold = 700;
    static constexpr std::uint8_t kDefaultCharset = 1;

    // |height × 1440 / dpiY|, integer division: the size a record gives a selection.
    static int HeightToTwips(std::int32_t height, int dpiY);
    // Points from twips, rounded up only when the fraction exceeds one half.
    static int TwipsToWholePoints(int twips);
    // The point size a font record's twips are shown at: the size the body
    // keeps once stored, so typed text never shows smaller than it will load
    // (a 10-point font record gives 195 twips, shown and kept as 10 points).
    static double ShownPoints(int twips);
    // −MulDiv(points, dpiY, 72): the record height of a size in points.
    static std::int32_t PointsToHeight(int points, int dpiY);

    // Face name, size, weight, italic, underline and strike-out of the record as a
    // character format (the colour is not part of a font record).
    static QTextCharFormat ToCharFormat(const FontRecord& font, int dpiY);
    // The record of a character format: all bytes 0, then height, weight, effects,
    // face, pitch and family and character set. Properties the format lacks come
    // from fallback.
    static FontRecord FromCharFormat(const QTextCharFormat& format, const QFont& fallback, int dpiY);

    static QFont ToQFont(const FontRecord& font, int dpiY);
    // Starts from base so the fields Qt has no notion of (precision, quality) keep their values.
    static FontRecord FromQFont(const QFont& font, int dpiY, const FontRecord& base);

    // The face name as text: UTF-8 when it is valid UTF-8, else code page 1252.
    static QString FaceName(const FontRecord& font);
    // Cut to the record's 31 bytes at a character boundary.
    static void SetFaceName(FontRecord& font, const QString& face);
};

} // namespace zarpine
