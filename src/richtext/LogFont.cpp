/*
 * Converts the stored font record to Qt fonts and character formats and back. Reading turns the
 * height into twips and then into half-point sizes, while writing rounds twips to whole points
 * before computing a height. At 96 dots per inch 10 points become height -13, which reads back as
 * 195 twips and shows as 10 points again. Both directions need the same dpiY for sizes to return.
 * The pitch and family byte that PitchAndFamilyOf builds is taken apart again in ToQFont, and no
 * state is kept between calls.
 */
#include "richtext/LogFont.h"

#include "richtext/CodePage.h"
#include "richtext/RtfFormat.h"

#include <QStringDecoder>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace zarpine {

namespace {

// The pitch sits in the low two bits and the family in the high four, so one of each combines with
// | and is read back with a mask.
constexpr std::uint8_t kFixedPitch = 1;
constexpr std::uint8_t kVariablePitch = 2;
constexpr std::uint8_t kFamilyRoman = 0x10;
constexpr std::uint8_t kFamilySwiss = 0x20;
constexpr std::uint8_t kFamilyModern = 0x30;
constexpr std::uint8_t kFamilyScript = 0x40;
constexpr std::uint8_t kFamilyDecorative = 0x50;

// Windows' MulDiv: the 64-bit product divided with rounding half away from zero.
std::int64_t MulDiv(std::int64_t a, std::int64_t b, std::int64_t c) {
    const std::int64_t product = a * b;
    // The divisor must be positive for this half to round the right way. For 11 points at 96 dots
    // per inch, (1056 + 36) / 72 gives 15, where plain division would give 14.
    const std::int64_t half = c / 2;
    return product >= 0 ? (product + half) / c : (product - half) / c;
}

std::uint8_t PitchAndFamilyOf(const QFont& font) {
    std::uint8_t family = 0;
    switch (font.styleHint()) {
    case QFont::Serif:
        family = kFamilyRoman;
        break;
    case QFont::SansSerif:
        family = kFamilySwiss;
        break;
    case QFont::TypeWriter:
    case QFont::Monospace:
        family = kFamilyModern;
        break;
    case QFont::Cursive:
        family = kFamilyScript;
        break;
    case QFont::Decorative:
    case QFont::Fantasy:
        family = kFamilyDecorative;
        break;
    default:
        break;
    }
    // A font that is not fixed counts as variable only when its family is known; with neither
    // known the whole byte stays 0.
    const std::uint8_t pitch = font.fixedPitch() ? kFixedPitch : (family != 0 ? kVariablePitch : 0);
    return static_cast<std::uint8_t>(family | pitch);
}

} // namespace

int LogFont::HeightToTwips(std::int32_t height, int dpiY) {
    if (dpiY <= 0)
        return 0;
    // Widening first keeps the product, and the absolute value of the smallest 32-bit height, from
    // overflowing. Heights of either sign give the same size.
    return static_cast<int>(std::llabs(std::int64_t{height} * 1440 / dpiY));
}

double LogFont::ShownPoints(int twips) {
    return rtf::HalfPoints(twips / 20.0) / 2.0;
}

int LogFont::TwipsToWholePoints(int twips) {
    const int whole = twips / 20;
    const int rest = twips % 20; // twentieths of a point
    // 195 twips leave a rest of 15 and become 10 points; 210 leave exactly 10, a tie, and stay at
    // 10.
    return rest > 10 ? whole + 1 : whole;
}

std::int32_t LogFont::PointsToHeight(int points, int dpiY) {
    return static_cast<std::int32_t>(-MulDiv(points, dpiY, 72));
}

QString LogFont::FaceName(const FontRecord& font) {
    const std::string face = font.FaceName();
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(QByteArrayView(face.data(), static_cast<qsizetype>(face.size())));
    // The decoding runs when its result is converted to a QString, so the error state can only be
    // asked for after that.
    if (!utf8.hasError())
        return text;
    // The failed attempt may have left replacement characters, and Decode appends to what is
    // there.
    text.clear();
    CodePage::Decode(CodePage::kDefault, face.data(), face.size(), text);
    return text;
}

void LogFont::SetFaceName(FontRecord& font, const QString& face) {
    QByteArray bytes = face.toUtf8();
    // One byte of the field stays free for the terminating zero. With 30 ASCII letters and one
    // two-byte character the cut at 31 would split that character, so the loop steps back to 30.
    // When nothing is cut, size equals the length and the loop does not run.
    qsizetype size = std::min<qsizetype>(bytes.size(), FontRecord::kFaceSize - 1);
    // Never leave half a UTF-8 sequence at the cut.
    while (size > 0 && size < bytes.size() && (static_cast<unsigned char>(bytes[size]) & 0xC0) == 0x80)
        --size;
    font.SetFaceName(std::string(bytes.constData(), static_cast<std::size_t>(size)));
}

QTextCharFormat LogFont::ToCharFormat(const FontRecord& font, int dpiY) {
    QTextCharFormat format;
    const QString face = FaceName(font);
    if (!face.isEmpty())
        format.setFontFamilies({face});
    const int twips = HeightToTwips(font.Height(), dpiY);
    // A height of 0 sets no size property, so FromCharFormat would later take the size from its
    // fallback font.
    if (twips > 0)
        format.setFontPointSize(ShownPoints(twips));
    // Qt 6 weights use the same 1 to 1000 scale as the record; 0 or less means no weight was given
    // and becomes normal.
    const int weight = font.Weight() > 0 ? std::clamp(font.Weight(), 1, 1000) : kWeightNormal;
    format.setFontWeight(weight);
    format.setFontItalic(font.Italic() != 0);
    format.setFontUnderline(font.Underline() != 0);
    format.setFontStrikeOut(font.StrikeOut() != 0);
    return format;
}

FontRecord LogFont::FromCharFormat(const QTextCharFormat& format, const QFont& fallback, int dpiY) {
    FontRecord font; // all bytes 0
    const double points =
        format.hasProperty(QTextFormat::FontPointSize) ? format.fontPointSize() : fallback.pointSizeF();
    // A fallback font sized in pixels reports -1 points, which ends up as height 0 here.
    const int twips = points > 0 ? static_cast<int>(std::lround(points * 20)) : 0;
    font.SetHeight(PointsToHeight(TwipsToWholePoints(twips), dpiY));
    const int weight = format.hasProperty(QTextFormat::FontWeight) ? format.fontWeight() : fallback.weight();
    // Only two weights are written: 600 and above become 700, everything lighter becomes 400.
    font.SetWeight(weight >= QFont::DemiBold ? kWeightBold : kWeightNormal);
    const bool italic = format.hasProperty(QTextFormat::FontItalic) ? format.fontItalic() : fallback.italic();
    const bool underline =
        format.hasProperty(QTextFormat::TextUnderlineStyle) || format.hasProperty(QTextFormat::FontUnderline)
            ? format.fontUnderline()
            : fallback.underline();
    const bool strike =
        format.hasProperty(QTextFormat::FontStrikeOut) ? format.fontStrikeOut() : fallback.strikeOut();
    font.SetByte(20, italic ? 1 : 0);
    font.SetByte(21, underline ? 1 : 0);
    font.SetByte(22, strike ? 1 : 0);
    font.SetByte(23, kDefaultCharset);
    // The pitch, family and face are worked out on a copy of the fallback that takes over just the
    // font properties the format really has.
    QFont effective = fallback;
    const QStringList families = format.fontFamilies().toStringList();
    if (!families.isEmpty() && !families.front().isEmpty())
        effective.setFamilies(families);
    if (format.hasProperty(QTextFormat::FontFixedPitch))
        effective.setFixedPitch(format.fontFixedPitch());
    if (format.hasProperty(QTextFormat::FontStyleHint))
        effective.setStyleHint(format.fontStyleHint());
    font.SetByte(27, PitchAndFamilyOf(effective));
    SetFaceName(font, effective.families().value(0, effective.family()));
    return font;
}

QFont LogFont::ToQFont(const FontRecord& font, int dpiY) {
    QFont qfont;
    const QString face = FaceName(font);
    if (!face.isEmpty())
        qfont.setFamilies({face});
    const int twips = HeightToTwips(font.Height(), dpiY);
    if (twips > 0)
        qfont.setPointSizeF(ShownPoints(twips));
    qfont.setWeight(
        static_cast<QFont::Weight>(font.Weight() > 0 ? std::clamp(font.Weight(), 1, 1000) : kWeightNormal));
    qfont.setItalic(font.Italic() != 0);
    qfont.setUnderline(font.Underline() != 0);
    qfont.setStrikeOut(font.StrikeOut() != 0);
    const std::uint8_t pitchAndFamily = font.PitchAndFamily();
    // A byte of 0x31, for example, gives fixed pitch here and the typewriter hint below.
    qfont.setFixedPitch((pitchAndFamily & 0x3) == kFixedPitch);
    switch (pitchAndFamily & 0xF0) {
    case kFamilyRoman:
        qfont.setStyleHint(QFont::Serif);
        break;
    case kFamilySwiss:
        qfont.setStyleHint(QFont::SansSerif);
        break;
    case kFamilyModern:
        qfont.setStyleHint(QFont::TypeWriter);
        break;
    case kFamilyScript:
        qfont.setStyleHint(QFont::Cursive);
        break;
    case kFamilyDecorative:
        qfont.setStyleHint(QFont::Decorative);
        break;
    default:
        break;
    }
    return qfont;
}

FontRecord LogFont::FromQFont(const QFont& qfont, int dpiY, const FontRecord& base) {
    // The character set is not overwritten below, so it also stays as base has it, unlike in
    // FromCharFormat.
    FontRecord font = base;
    const double points = qfont.pointSizeF() > 0 ? qfont.pointSizeF() : 0;
    // A font without a point size keeps the height of base.
    font.SetHeight(points > 0
                       ? PointsToHeight(TwipsToWholePoints(static_cast<int>(std::lround(points * 20))), dpiY)
                       : base.Height());
    font.SetWidth(0);
    // The exact weight is kept here, not reduced to normal or bold.
    font.SetWeight(qfont.weight());
    font.SetByte(20, qfont.italic() ? 1 : 0);
    font.SetByte(21, qfont.underline() ? 1 : 0);
    font.SetByte(22, qfont.strikeOut() ? 1 : 0);
    font.SetByte(27, PitchAndFamilyOf(qfont));
    SetFaceName(font, qfont.families().value(0, qfont.family()));
    return font;
}

} // namespace zarpine
