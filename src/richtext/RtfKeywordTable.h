#pragma once

#include <cstdint>
#include <string_view>

namespace zarpine {

// The control words the RTF reader acts on; every other word is ignored.
enum class RtfKeyword : std::uint8_t {
    None,
    // header and character sets
    Ansi,
    Mac,
    Pc,
    Pca,
    AnsiCpg,
    Deff,
    Uc,
    U,
    Upr,
    Ud,
    Bin,
    // destinations we read
    FontTbl,
    ColorTbl,
    Field,
    FldInst,
    FldRslt,
    ListTable,
    ListOverrideTable,
    Pn,
    // destinations we skip
    SkipDest,
    // font table
    F,
    FCharset,
    // colour table
    Red,
    Green,
    Blue,
    // character formatting
    Plain,
    Fs,
    B,
    I,
    Ul,
    UlNone,
    Strike,
    Cf,
    Highlight,
    Cb,
    Super,
    Sub,
    NoSuperSub,
    V,
    // associated character formatting, for double-byte and right-to-left text
    AssocOn,
    AssocOff,
    Af,
    Afs,
    Ab,
    Ai,
    // paragraph formatting
    Pard,
    Ql,
    Qc,
    Qr,
    Qj,
    Li,
    Ri,
    Fi,
    Sb,
    Sa,
    Sl,
    SlMult,
    Ls,
    Ilvl,
    PnLvlBlt,
    PnLvlBody,
    PnLvlCont,
    PnLvl,
    PnDec,
    PnUcLtr,
    PnLcLtr,
    PnUcRm,
    PnLcRm,
    PnStart,
    // list table
    List,
    ListLevel,
    ListId,
    LevelNfc,
    LevelStartAt,
    ListOverride,
    // text
    Par,
    Line,
    Tab,
    Cell,
    Row,
    Char, // a named character, the code point is in the table
};

struct RtfKeywordInfo {
    RtfKeyword keyword = RtfKeyword::None;
    char16_t ch = 0; // the code point of a named character (RtfKeyword::Char)
};

// The reader's table of control words, built once and shared by every reader.
class RtfKeywordTable {
public:
    // What a control word means; RtfKeyword::None for an unknown or empty name.
    static RtfKeywordInfo Find(std::string_view name);
};

} // namespace zarpine
