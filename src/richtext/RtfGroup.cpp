/*
 * Applies formatting words to the state of one RTF group and tells which character state its text
 * has. Character and associated words are handled here, and the rest goes on to the paragraph
 * state. The two sets of character properties are kept side by side; TextState lays the associated
 * ones over the ordinary ones while the associated switch is on.
 */
#include "richtext/RtfGroup.h"

#include <algorithm>

namespace zarpine {

namespace {

// A font size in half points as a control word gives it; 1638 points at most.
int HalfPoints(int value, int otherwise) {
    // A zero or negative size falls back to otherwise; \fs24 gives 24, that is 12 points.
    return value > 0 ? std::min(value, 3276) : otherwise;
}

} // namespace

bool RtfGroup::ApplyFormatting(RtfKeyword keyword, bool hasParam, int value) {
    // A toggle without a parameter turns on: \b and \b1 set bold, \b0 clears it.
    const bool on = !hasParam || value != 0;
    switch (keyword) {
    case RtfKeyword::F:
        chr.font = value;
        return true;
    case RtfKeyword::Plain: {
        // The link comes from the field around the text, not from a formatting word, so \plain
        // keeps it.
        const int link = chr.link;
        chr = RtfCharState{};
        chr.link = link;
        assoc = RtfAssocState{};
        associated = false;
        return true;
    }
    case RtfKeyword::Fs:
        chr.halfPoints = HalfPoints(value, rtf::kDefaultHalfPoints);
        return true;
    case RtfKeyword::B:
        chr.bold = on;
        return true;
    case RtfKeyword::I:
        chr.italic = on;
        return true;
    case RtfKeyword::Ul:
        chr.underline = on;
        return true;
    case RtfKeyword::UlNone:
        chr.underline = false;
        return true;
    case RtfKeyword::Strike:
        chr.strike = on;
        return true;
    case RtfKeyword::Cf:
        chr.fg = std::max(0, value);
        return true;
    case RtfKeyword::Highlight:
    case RtfKeyword::Cb:
        chr.bg = std::max(0, value);
        return true;
    case RtfKeyword::Super:
        chr.vertical = 1;
        return true;
    case RtfKeyword::Sub:
        chr.vertical = 2;
        return true;
    case RtfKeyword::NoSuperSub:
        chr.vertical = 0;
        return true;
    case RtfKeyword::V:
        chr.hidden = on;
        return true;
    case RtfKeyword::AssocOn:
        associated = true;
        return true;
    case RtfKeyword::AssocOff:
        associated = false;
        return true;
    case RtfKeyword::Af:
        // While the switch is off the word is dropped, so \af does not touch the ordinary font.
        if (associated)
            assoc.font = value;
        return true;
    case RtfKeyword::Afs:
        if (associated)
            assoc.halfPoints = HalfPoints(value, -1);
        return true;
    case RtfKeyword::Ab:
        // Stored as 1 or 0, since -1 means not given: \ab0 overrides an ordinary bold.
        if (associated)
            assoc.bold = on ? 1 : 0;
        return true;
    case RtfKeyword::Ai:
        if (associated)
            assoc.italic = on ? 1 : 0;
        return true;
    default:
        return para.ApplyFormatting(keyword, hasParam, value);
    }
}

const RtfCharState& RtfGroup::TextState(RtfCharState& scratch) const {
    if (!associated)
        return chr;
    // From here on the result refers to scratch, not to chr, so scratch has to outlive its use.
    scratch = chr;
    if (assoc.font >= 0)
        scratch.font = assoc.font;
    if (assoc.halfPoints > 0)
        scratch.halfPoints = assoc.halfPoints;
    if (assoc.bold >= 0)
        scratch.bold = assoc.bold != 0;
    if (assoc.italic >= 0)
        scratch.italic = assoc.italic != 0;
    return scratch;
}

} // namespace zarpine
