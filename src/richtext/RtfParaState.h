#pragma once

#include "richtext/RtfKeywordTable.h"
#include "richtext/RtfParagraph.h"

#include <QTextFormat>

namespace zarpine {

// The paragraph formatting in force in an RTF group.
struct RtfParaState {
    int align = 0; // 0 left, 1 centre, 2 right, 3 justified
    int li = 0;
    int ri = 0;
    int fi = 0;
    int sb = 0;
    int sa = 0;
    int sl = 0;
    bool slMult = false;
    // old-style paragraph numbering (\pn)
    ListKind pnKind = kNoList;
    int pnLevel = 0;
    int pnStart = 1;
    // list table numbering (\ls)
    int ls = 0;
    int ilvl = 0;

    // A paragraph formatting word; false when the word is none.
    bool ApplyFormatting(RtfKeyword keyword, bool hasParam, int value);
    // An old-style numbering word (\pn, \pnlvl..., \pnstart), read inside a \pn group.
    void ApplyNumbering(RtfKeyword keyword, bool hasParam, int value);
    // The paragraph's format in the document, all but its list; a list
    // paragraph's indent counts from its list level's own.
    QTextBlockFormat BlockFormat(ListKind kind, int level) const;
};

} // namespace zarpine
