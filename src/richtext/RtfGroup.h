#pragma once

#include "richtext/RtfFormat.h"
#include "richtext/RtfKeywordTable.h"
#include "richtext/RtfParaState.h"

#include <cstdint>

namespace zarpine {

// Where the text of a group goes.
enum class RtfDestination : std::uint8_t {
    Text,
    Skip,
    FontTable,
    ColorTable,
    FieldInst,
    ListTable,
    ListOverrideTable,
    Pn,
    Upr
};

struct RtfCharState {
    int font = -1; // -1: the document's default font
    int halfPoints = rtf::kDefaultHalfPoints;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    bool hidden = false;
    int vertical = 0; // 1 superscript, 2 subscript
    int fg = 0;       // colour table indices, 0 = automatic
    int bg = 0;
    int link = -1; // index into the links of the document
    bool operator==(const RtfCharState&) const = default;
};

// Word processors give the font, size, weight and slant of double-byte (\dbch)
// and right-to-left (\rtlch) text as associated properties (\af, \afs, \ab,
// \ai), and switch back with \loch, \hich or \ltrch; -1 where not given.
struct RtfAssocState {
    int font = -1;
    int halfPoints = -1;
    int bold = -1;
    int italic = -1;
};

// The state one RTF group passes on to the groups inside it.
struct RtfGroup {
    RtfCharState chr;
    RtfAssocState assoc;
    bool associated = false; // the associated properties apply to the text that follows
    RtfParaState para;
    RtfDestination dest = RtfDestination::Text;
    int uc = 1;
    int pnOwner = -1; // the group whose paragraph takes a \pn group's settings

    // A character, associated-character or paragraph formatting word; false
    // when the word is none of these.
    bool ApplyFormatting(RtfKeyword keyword, bool hasParam, int value);
    // The formatting of the group's text: its own, or after \dbch or \rtlch the
    // associated properties where they were given (made in scratch).
    const RtfCharState& TextState(RtfCharState& scratch) const;
};

} // namespace zarpine
