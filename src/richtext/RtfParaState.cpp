/*
 * Keeps the paragraph formatting of an RTF group and turns it into a Qt block format.
 * ApplyFormatting and ApplyNumbering just record what the words say, with indents and spacing
 * clamped as they come in. BlockFormat converts them at a paragraph's end, once the list kind and
 * level are known, because a list brings part of the indent itself.
 */
#include "richtext/RtfParaState.h"

#include "richtext/RtfFormat.h"

#include <algorithm>

namespace zarpine {

namespace {

// Indents and spacing beyond 22 inches are taken as 22 inches.
constexpr int kMaxTwips = 31680;

} // namespace

bool RtfParaState::ApplyFormatting(RtfKeyword keyword, bool hasParam, int value) {
    switch (keyword) {
    // The whole state starts afresh, so \pard also drops the old-style and the list table
    // numbering.
    case RtfKeyword::Pard:
        *this = RtfParaState{};
        return true;
    case RtfKeyword::Ql:
        align = 0;
        return true;
    case RtfKeyword::Qc:
        align = 1;
        return true;
    case RtfKeyword::Qr:
        align = 2;
        return true;
    case RtfKeyword::Qj:
        align = 3;
        return true;
    case RtfKeyword::Li:
        li = std::clamp(value, -kMaxTwips, kMaxTwips);
        return true;
    case RtfKeyword::Ri:
        ri = std::clamp(value, -kMaxTwips, kMaxTwips);
        return true;
    case RtfKeyword::Fi:
        fi = std::clamp(value, -kMaxTwips, kMaxTwips);
        return true;
    case RtfKeyword::Sb:
        sb = std::clamp(value, 0, kMaxTwips);
        return true;
    case RtfKeyword::Sa:
        sa = std::clamp(value, 0, kMaxTwips);
        return true;
    case RtfKeyword::Sl:
        sl = std::clamp(value, -kMaxTwips, kMaxTwips);
        return true;
    case RtfKeyword::SlMult:
        slMult = !hasParam || value != 0;
        return true;
    case RtfKeyword::Ls:
        ls = value;
        return true;
    case RtfKeyword::Ilvl:
        ilvl = std::clamp(value, 0, rtf::kListLevels - 1);
        return true;
    default:
        return false;
    }
}

void RtfParaState::ApplyNumbering(RtfKeyword keyword, bool hasParam, int value) {
    switch (keyword) {
    case RtfKeyword::Pn:
        // Decimal holds until a later word says otherwise; a kind already set is kept.
        if (pnKind == kNoList)
            pnKind = kDecimal;
        return;
    case RtfKeyword::PnLvlBlt:
        pnKind = kBullet;
        return;
    case RtfKeyword::PnLvlBody:
        // A letter or roman kind set before \pnlvlbody stays; just none and bullet turn into
        // decimal.
        if (pnKind == kNoList || pnKind == kBullet)
            pnKind = kDecimal;
        return;
    case RtfKeyword::PnLvlCont:
        pnKind = kNoList;
        return;
    case RtfKeyword::PnLvl:
        // The file counts levels from 1, the state from 0: \pnlvl1 is stored as 0, and so is
        // \pnlvl0.
        pnLevel = std::clamp(value, 1, rtf::kListLevels) - 1;
        return;
    case RtfKeyword::PnDec:
    case RtfKeyword::PnLcLtr:
    case RtfKeyword::PnUcLtr:
    case RtfKeyword::PnLcRm:
    case RtfKeyword::PnUcRm:
        // A bullet wins over a number style that follows it.
        if (pnKind != kBullet)
            pnKind = keyword == RtfKeyword::PnDec     ? kDecimal
                     : keyword == RtfKeyword::PnLcLtr ? kLowerAlpha
                     : keyword == RtfKeyword::PnUcLtr ? kUpperAlpha
                     : keyword == RtfKeyword::PnLcRm  ? kLowerRoman
                                                      : kUpperRoman;
        return;
    case RtfKeyword::PnStart:
        pnStart = hasParam ? std::clamp(value, 0, 32767) : 1;
        return;
    default:
        return;
    }
}

QTextBlockFormat RtfParaState::BlockFormat(ListKind kind, int level) const {
    QTextBlockFormat bf;
    const double px = rtf::kTwipsPerPixel;
    switch (align) {
    case 1:
        bf.setAlignment(Qt::AlignHCenter);
        break;
    case 2:
        bf.setAlignment(Qt::AlignRight);
        break;
    case 3:
        bf.setAlignment(Qt::AlignJustify);
        break;
    default:
        break;
    }
    if (kind != kNoList) {
        // The list's own format indents by level + 1 steps, so just what \li adds beyond them
        // becomes a margin: at level 1 two steps are taken off. With nothing left over the margin
        // stays unset, and \fi is not used for lists.
        const int left = li - rtf::kListIndentTwips * (level + 1);
        if (left > 0)
            bf.setLeftMargin(left / px);
    } else {
        if (li != 0)
            bf.setLeftMargin(li / px);
        if (fi != 0)
            bf.setTextIndent(fi / px);
    }
    if (ri != 0)
        bf.setRightMargin(ri / px);
    if (sb != 0)
        bf.setTopMargin(sb / px);
    if (sa != 0)
        bf.setBottomMargin(sa / px);
    // The sign and \slmult choose the rule: \sl360\slmult1 is 360 * 100 / 240 = 150 percent,
    // \sl360 alone a minimum height of 18 points, \sl-360 alone a fixed one. A negative value with
    // \slmult1 leaves the line height unset.
    if (sl != 0) {
        if (slMult && sl > 0)
            bf.setLineHeight(sl * 100.0 / 240.0, QTextBlockFormat::ProportionalHeight);
        else if (sl > 0)
            bf.setLineHeight(sl / px, QTextBlockFormat::MinimumHeight);
        else if (!slMult)
            bf.setLineHeight(-sl / px, QTextBlockFormat::FixedHeight);
    }
    return bf;
}

} // namespace zarpine
