/*
 * Translates the name of an RTF control word into the keyword the reader switches on. Find first
 * tries a handful of very common words by length and letters, then looks in a hash table that is
 * filled on first use and just read after that. Several names may share one keyword, which is how
 * variants are folded together, and named characters carry their code point beside the keyword.
 * Names are matched exactly, case included, and a name found in neither place comes back as None.
 */
#include "richtext/RtfKeywordTable.h"

#include <unordered_map>

namespace zarpine {

namespace {

const std::unordered_map<std::string_view, RtfKeywordInfo>& Keywords() {
    // Filled by the first call that gets this far; C++ runs the initialization of a function's
    // static once, even when several threads arrive together. The keys are views into string
    // literals, which live as long as the program, so no name is copied.
    static const std::unordered_map<std::string_view, RtfKeywordInfo> table = [] {
        std::unordered_map<std::string_view, RtfKeywordInfo> t;
        auto add = [&t](std::string_view name, RtfKeyword keyword, char16_t ch = 0) {
            // emplace keeps the first entry of a name, so adding the same name again with another
            // meaning has no effect.
            t.emplace(name, RtfKeywordInfo{keyword, ch});
        };
        add("ansi", RtfKeyword::Ansi);
        add("mac", RtfKeyword::Mac);
        add("pc", RtfKeyword::Pc);
        add("pca", RtfKeyword::Pca);
        add("ansicpg", RtfKeyword::AnsiCpg);
        add("deff", RtfKeyword::Deff);
        add("uc", RtfKeyword::Uc);
        add("u", RtfKeyword::U);
        add("upr", RtfKeyword::Upr);
        add("ud", RtfKeyword::Ud);
        add("bin", RtfKeyword::Bin);
        add("fonttbl", RtfKeyword::FontTbl);
        add("colortbl", RtfKeyword::ColorTbl);
        add("field", RtfKeyword::Field);
        add("fldinst", RtfKeyword::FldInst);
        add("fldrslt", RtfKeyword::FldRslt);
        add("listtable", RtfKeyword::ListTable);
        add("listoverridetable", RtfKeyword::ListOverrideTable);
        add("pn", RtfKeyword::Pn);
        // Destinations whose text must not show up in the document. An entry matters most when the
        // word comes without \*: a starred group with an unknown word is skipped anyway, but an
        // unstarred one would spill its contents into the text. Some, such as falt, panose and
        // leveltext, occur inside the font and list tables, where the reader checks for this
        // keyword as well.
        for (std::string_view skip : {"stylesheet",   "info",
                                      "pict",         "object",
                                      "header",       "headerl",
                                      "headerr",      "headerf",
                                      "footer",       "footerl",
                                      "footerr",      "footerf",
                                      "footnote",     "annotation",
                                      "atnid",        "atnauthor",
                                      "pntext",       "listtext",
                                      "nonshppict",   "shprslt",
                                      "shpinst",      "xe",
                                      "tc",           "txe",
                                      "rxe",          "ftnsep",
                                      "ftnsepc",      "ftncn",
                                      "aftnsep",      "aftnsepc",
                                      "aftncn",       "template",
                                      "revtbl",       "rsidtbl",
                                      "pnseclvl",     "pntxta",
                                      "pntxtb",       "leveltext",
                                      "levelnumbers", "listname",
                                      "themedata",    "datastore",
                                      "latentstyles", "generator",
                                      "xmlnstbl",     "colorschememapping",
                                      "defchp",       "defpap",
                                      "mmathPr",      "pgdsctbl",
                                      "userprops",    "docvar",
                                      "bkmkstart",    "bkmkend",
                                      "private",      "filetbl",
                                      "listpicture",  "fchars",
                                      "lchars",       "wgrffmtfilter",
                                      "protusertbl",  "operator",
                                      "author",       "title",
                                      "subject",      "keywords",
                                      "comment",      "doccomm",
                                      "company",      "category",
                                      "falt",         "panose",
                                      "fname",        "blipuid",
                                      "passwordhash", "mhtmltag",
                                      "htmltag"})
            add(skip, RtfKeyword::SkipDest);
        // Goes to the font table or sets the font of the text, as the destination of the group
        // decides.
        add("f", RtfKeyword::F);
        add("fcharset", RtfKeyword::FCharset);
        add("red", RtfKeyword::Red);
        add("green", RtfKeyword::Green);
        add("blue", RtfKeyword::Blue);
        add("plain", RtfKeyword::Plain);
        add("fs", RtfKeyword::Fs);
        add("b", RtfKeyword::B);
        add("i", RtfKeyword::I);
        add("ul", RtfKeyword::Ul);
        for (std::string_view ul :
             {"uld", "uldash", "uldashd", "uldashdd", "uldb", "ulhwave", "ulldash", "ulth", "ulthd",
              "ulthdash", "ulthdashd", "ulthdashdd", "ulthldash", "ululdbwave", "ulw", "ulwave"})
            add(ul, RtfKeyword::Ul);
        // Needs a keyword of its own: it comes without a parameter, and as Ul it would turn
        // underlining on.
        add("ulnone", RtfKeyword::UlNone);
        add("strike", RtfKeyword::Strike);
        add("striked", RtfKeyword::Strike);
        add("cf", RtfKeyword::Cf);
        add("highlight", RtfKeyword::Highlight);
        add("cb", RtfKeyword::Cb);
        // Character shading ends up in the same background colour as \cb and \highlight, so the
        // last one read wins.
        add("chcbpat", RtfKeyword::Cb);
        add("super", RtfKeyword::Super);
        add("sub", RtfKeyword::Sub);
        add("nosupersub", RtfKeyword::NoSuperSub);
        add("v", RtfKeyword::V);
        // Double-byte and right-to-left text share one switch, so the group does not know which of
        // the two it is in.
        add("dbch", RtfKeyword::AssocOn);
        add("rtlch", RtfKeyword::AssocOn);
        add("loch", RtfKeyword::AssocOff);
        add("hich", RtfKeyword::AssocOff);
        add("ltrch", RtfKeyword::AssocOff);
        add("af", RtfKeyword::Af);
        add("afs", RtfKeyword::Afs);
        add("ab", RtfKeyword::Ab);
        add("ai", RtfKeyword::Ai);
        add("pard", RtfKeyword::Pard);
        add("ql", RtfKeyword::Ql);
        add("qc", RtfKeyword::Qc);
        add("qr", RtfKeyword::Qr);
        add("qj", RtfKeyword::Qj);
        // Distributed text is shown as justified.
        add("qd", RtfKeyword::Qj);
        add("li", RtfKeyword::Li);
        // The bidirectional form sets the same indent; where a file gives both \li and \lin, the
        // later one counts.
        add("lin", RtfKeyword::Li);
        add("ri", RtfKeyword::Ri);
        add("rin", RtfKeyword::Ri);
        add("fi", RtfKeyword::Fi);
        add("sb", RtfKeyword::Sb);
        add("sa", RtfKeyword::Sa);
        add("sl", RtfKeyword::Sl);
        add("slmult", RtfKeyword::SlMult);
        add("ls", RtfKeyword::Ls);
        add("ilvl", RtfKeyword::Ilvl);
        add("pnlvlblt", RtfKeyword::PnLvlBlt);
        add("pnlvlbody", RtfKeyword::PnLvlBody);
        add("pnlvlcont", RtfKeyword::PnLvlCont);
        add("pnlvl", RtfKeyword::PnLvl);
        add("pndec", RtfKeyword::PnDec);
        add("pnucltr", RtfKeyword::PnUcLtr);
        add("pnlcltr", RtfKeyword::PnLcLtr);
        add("pnucrm", RtfKeyword::PnUcRm);
        add("pnlcrm", RtfKeyword::PnLcRm);
        add("pnstart", RtfKeyword::PnStart);
        add("list", RtfKeyword::List);
        add("listlevel", RtfKeyword::ListLevel);
        add("listid", RtfKeyword::ListId);
        add("levelnfc", RtfKeyword::LevelNfc);
        add("levelnfcn", RtfKeyword::LevelNfc);
        add("levelstartat", RtfKeyword::LevelStartAt);
        add("listoverride", RtfKeyword::ListOverride);
        add("par", RtfKeyword::Par);
        // Section and page breaks are taken as paragraph ends, since the reader hands on nothing
        // but paragraphs.
        add("sect", RtfKeyword::Par);
        add("page", RtfKeyword::Par);
        add("line", RtfKeyword::Line);
        add("tab", RtfKeyword::Tab);
        add("cell", RtfKeyword::Cell);
        // The reader writes a tab for a cell, nested or not, and ends the paragraph at \row:
        // a\cell b\cell\row becomes one paragraph of a, tab, b, tab.
        add("nestcell", RtfKeyword::Cell);
        add("row", RtfKeyword::Row);
        // These share the keyword Char and differ in the code point alone, so a new one needs no
        // case in the reader.
        add("emdash", RtfKeyword::Char, 0x2014);
        add("endash", RtfKeyword::Char, 0x2013);
        add("emspace", RtfKeyword::Char, 0x2003);
        add("enspace", RtfKeyword::Char, 0x2002);
        add("qmspace", RtfKeyword::Char, 0x2005);
        add("bullet", RtfKeyword::Char, 0x2022);
        add("lquote", RtfKeyword::Char, 0x2018);
        add("rquote", RtfKeyword::Char, 0x2019);
        add("ldblquote", RtfKeyword::Char, 0x201C);
        add("rdblquote", RtfKeyword::Char, 0x201D);
        return t;
    }();
    return table;
}

// The words of nearly every run, answered without hashing.
RtfKeyword FrequentKeyword(std::string_view name) {
    // The length is tested first, so a name is compared with two strings at most. Find returns
    // these answers without looking in the table, so each has to agree with the table's entry for
    // the same name.
    switch (name.size()) {
    case 1:
        switch (name[0]) {
        case 'u':
            return RtfKeyword::U;
        case 'f':
            return RtfKeyword::F;
        case 'b':
            return RtfKeyword::B;
        case 'i':
            return RtfKeyword::I;
        default:
            return RtfKeyword::None;
        }
    case 2:
        if (name == "fs")
            return RtfKeyword::Fs;
        if (name == "cf")
            return RtfKeyword::Cf;
        return RtfKeyword::None;
    case 3:
        return name == "par" ? RtfKeyword::Par : name == "tab" ? RtfKeyword::Tab : RtfKeyword::None;
    case 4:
        return name == "pard" ? RtfKeyword::Pard : RtfKeyword::None;
    case 5:
        return name == "plain" ? RtfKeyword::Plain : RtfKeyword::None;
    default:
        return RtfKeyword::None;
    }
}

} // namespace

RtfKeywordInfo RtfKeywordTable::Find(std::string_view name) {
    if (const RtfKeyword frequent = FrequentKeyword(name); frequent != RtfKeyword::None)
        return {frequent, 0};
    // The reader passes an empty name for a word that is too long; it is unknown without a lookup.
    if (name.empty())
        return {};
    const auto& table = Keywords();
    const auto it = table.find(name);
    return it == table.end() ? RtfKeywordInfo{} : it->second;
}

} // namespace zarpine
