#pragma once

#include <QTextFormat>

#include <algorithm>
#include <cmath>

// What the RTF reader and writer agree on about how a body is kept in a QTextDocument.
namespace zarpine::rtf {

// Indents and spacing are kept in document pixels at 96 dots per inch.
inline constexpr double kTwipsPerPixel = 15.0;
// One list level in the body indents by 360 twips, as the paragraph dialog does.
inline constexpr int kListIndentTwips = 360;
inline constexpr double kListIndentPixels = kListIndentTwips / kTwipsPerPixel;
// Lists have nine outline levels, as in word processors.
inline constexpr int kListLevels = 9;
// RTF's own default size (\fs24) when a document names none.
inline constexpr int kDefaultHalfPoints = 24;
// Sizes are kept in half points. Ties go to the even half point, so sizes that
// came through a font record's pixel height (9.75 from 10, 20.25 from 20)
// return to their whole points.
inline int HalfPoints(double points) {
    return std::max(1, static_cast<int>(std::nearbyint(points * 2)));
}
// Adding a paragraph to a Qt list costs time in proportion to the list's length,
// and so does laying out each of its items: longer runs of list paragraphs are
// split into several lists of this many, so a body that is one long list still
// loads in linear time.
inline constexpr int kMaxListParagraphs = 256;
// Qt 6.4 lists have no start number: the reader keeps it here so it survives a save.
inline constexpr int kListStartProperty = QTextFormat::UserProperty + 1;

} // namespace zarpine::rtf
