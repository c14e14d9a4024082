#include "richtext/RtfReader.h"

#include "richtext/BoundedQueue.h"
#include "richtext/CodePage.h"
#include "richtext/RtfFormat.h"
#include "richtext/RtfParagraph.h"
#include "richtext/RtfParagraphAssembler.h"

#include <QTextDocument>

#include <algorithm>
#include <cstdint>
#include <exception>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <tuple>
#include <unordered_map>
#include <vector>

namespace zarpine {

namespace {

// Limits that keep hostile input bounded; real documents stay far below them.
constexpr std::size_t kMaxDepth = 512;
constexpr std::size_t kMaxFonts = 4096;
constexpr std::size_t kMaxColors = 65536;
constexpr std::size_t kMaxLists = 32768;
constexpr std::size_t kMaxLevels = 9;
constexpr std::size_t kMaxFields = 64;
constexpr std::size_t kMaxLinks = 65536;
constexpr std::size_t kMaxKeywordLength = 32;
constexpr int kMaxFontNameBytes = 256;
constexpr int kMaxFieldInstChars = 4096;
constexpr std::size_t kMaxCachedFormats = 4096;

enum class Kw : std::uint8_t {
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

struct KeywordInfo {
    Kw kw;
    char16_t ch;
};

const std::unordered_map<std::string_view, KeywordInfo>& Keywords() {
    static const std::unordered_map<std::string_view, KeywordInfo> table = [] {
        std::unordered_map<std::string_view, KeywordInfo> t;
        auto add = [&t](std::string_view name, Kw kw, char16_t ch = 0) {
            t.emplace(name, KeywordInfo{kw, ch});
        };
        add("ansi", Kw::Ansi);
        add("mac", Kw::Mac);
        add("pc", Kw::Pc);
        add("pca", Kw::Pca);
        add("ansicpg", Kw::AnsiCpg);
        add("deff", Kw::Deff);
        add("uc", Kw::Uc);
        add("u", Kw::U);
        add("upr", Kw::Upr);
        add("ud", Kw::Ud);
        add("bin", Kw::Bin);
        add("fonttbl", Kw::FontTbl);
        add("colortbl", Kw::ColorTbl);
        add("field", Kw::Field);
        add("fldinst", Kw::FldInst);
        add("fldrslt", Kw::FldRslt);
        add("listtable", Kw::ListTable);
        add("listoverridetable", Kw::ListOverrideTable);
        add("pn", Kw::Pn);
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
            add(skip, Kw::SkipDest);
        add("f", Kw::F);
        add("fcharset", Kw::FCharset);
        add("red", Kw::Red);
        add("green", Kw::Green);
        add("blue", Kw::Blue);
        add("plain", Kw::Plain);
        add("fs", Kw::Fs);
        add("b", Kw::B);
        add("i", Kw::I);
        add("ul", Kw::Ul);
        for (std::string_view ul :
             {"uld", "uldash", "uldashd", "uldashdd", "uldb", "ulhwave", "ulldash", "ulth", "ulthd",
              "ulthdash", "ulthdashd", "ulthdashdd", "ulthldash", "ululdbwave", "ulw", "ulwave"})
            add(ul, Kw::Ul);
        add("ulnone", Kw::UlNone);
        add("strike", Kw::Strike);
        add("striked", Kw::Strike);
        add("cf", Kw::Cf);
        add("highlight", Kw::Highlight);
        add("cb", Kw::Cb);
        add("chcbpat", Kw::Cb);
        add("super", Kw::Super);
        add("sub", Kw::Sub);
        add("nosupersub", Kw::NoSuperSub);
        add("v", Kw::V);
        add("dbch", Kw::AssocOn);
        add("rtlch", Kw::AssocOn);
        add("loch", Kw::AssocOff);
        add("hich", Kw::AssocOff);
        add("ltrch", Kw::AssocOff);
        add("af", Kw::Af);
        add("afs", Kw::Afs);
        add("ab", Kw::Ab);
        add("ai", Kw::Ai);
        add("pard", Kw::Pard);
        add("ql", Kw::Ql);
        add("qc", Kw::Qc);
        add("qr", Kw::Qr);
        add("qj", Kw::Qj);
        add("qd", Kw::Qj);
        add("li", Kw::Li);
        add("lin", Kw::Li);
        add("ri", Kw::Ri);
        add("rin", Kw::Ri);
        add("fi", Kw::Fi);
        add("sb", Kw::Sb);
        add("sa", Kw::Sa);
        add("sl", Kw::Sl);
        add("slmult", Kw::SlMult);
        add("ls", Kw::Ls);
        add("ilvl", Kw::Ilvl);
        add("pnlvlblt", Kw::PnLvlBlt);
        add("pnlvlbody", Kw::PnLvlBody);
        add("pnlvlcont", Kw::PnLvlCont);
        add("pnlvl", Kw::PnLvl);
        add("pndec", Kw::PnDec);
        add("pnucltr", Kw::PnUcLtr);
        add("pnlcltr", Kw::PnLcLtr);
        add("pnucrm", Kw::PnUcRm);
        add("pnlcrm", Kw::PnLcRm);
        add("pnstart", Kw::PnStart);
        add("list", Kw::List);
        add("listlevel", Kw::ListLevel);
        add("listid", Kw::ListId);
        add("levelnfc", Kw::LevelNfc);
        add("levelnfcn", Kw::LevelNfc);
        add("levelstartat", Kw::LevelStartAt);
        add("listoverride", Kw::ListOverride);
        add("par", Kw::Par);
        add("sect", Kw::Par);
        add("page", Kw::Par);
        add("line", Kw::Line);
        add("tab", Kw::Tab);
        add("cell", Kw::Cell);
        add("nestcell", Kw::Cell);
        add("row", Kw::Row);
        add("emdash", Kw::Char, 0x2014);
        add("endash", Kw::Char, 0x2013);
        add("emspace", Kw::Char, 0x2003);
        add("enspace", Kw::Char, 0x2002);
        add("qmspace", Kw::Char, 0x2005);
        add("bullet", Kw::Char, 0x2022);
        add("lquote", Kw::Char, 0x2018);
        add("rquote", Kw::Char, 0x2019);
        add("ldblquote", Kw::Char, 0x201C);
        add("rdblquote", Kw::Char, 0x201D);
        return t;
    }();
    return table;
}

struct CharState {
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
    bool operator==(const CharState&) const = default;
};

struct ParaState {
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
};

enum class Dest : std::uint8_t {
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

// Word processors give the font, size, weight and slant of double-byte (\dbch)
// and right-to-left (\rtlch) text as associated properties (\af, \afs, \ab,
// \ai), and switch back with \loch, \hich or \ltrch; -1 where not given.
struct AssocState {
    int font = -1;
    int halfPoints = -1;
    int bold = -1;
    int italic = -1;
};

struct Group {
    CharState chr;
    AssocState assoc;
    bool associated = false; // the associated properties apply to the text that follows
    ParaState para;
    Dest dest = Dest::Text;
    int uc = 1;
    int pnOwner = -1; // the group whose paragraph takes a \pn group's settings
};

struct FontDef {
    QString name;
    int codePage = 0;
};

struct ListLevelDef {
    int nfc = 0;
    int start = 1;
};

struct ListDef {
    int id = 0;
    std::vector<ListLevelDef> levels;
};

struct FieldState {
    std::size_t depth = 0;
    QString inst;
};

int Clamp(std::int64_t v, int lo, int hi) {
    return static_cast<int>(std::clamp<std::int64_t>(v, lo, hi));
}

// A font size in half points as a control word gives it; 1638 points at most.
int HalfPoints(int value, int otherwise) {
    return value > 0 ? std::min(value, 3276) : otherwise;
}

ListKind KindFromNfc(int nfc) {
    switch (nfc) {
    case 0:
        return kDecimal;
    case 1:
        return kUpperRoman;
    case 2:
        return kLowerRoman;
    case 3:
        return kUpperAlpha;
    case 4:
        return kLowerAlpha;
    case 23:
        return kBullet;
    case 255:
        return kNoList;
    default:
        return kDecimal;
    }
}

// The URL of a HYPERLINK field instruction, empty for other fields.
QString HyperlinkTarget(const QString& inst) {
    QString text = inst.trimmed();
    if (!text.startsWith(QLatin1String("HYPERLINK"), Qt::CaseInsensitive))
        return {};
    text = text.mid(9).trimmed();
    bool local = false;
    QString target;
    while (!text.isEmpty()) {
        if (text.startsWith(QLatin1Char('\\'))) {
            // A switch: \l names a bookmark; the others take one argument we do not need.
            const QChar sw = text.size() > 1 ? text.at(1) : QChar();
            local = local || sw == QLatin1Char('l');
            text = text.mid(2).trimmed();
            if (sw != QLatin1Char('l') && !text.isEmpty() && text.at(0) == QLatin1Char('"')) {
                const auto close = text.indexOf(QLatin1Char('"'), 1);
                text = close < 0 ? QString() : text.mid(close + 1).trimmed();
            }
            continue;
        }
        QString word;
        if (text.at(0) == QLatin1Char('"')) {
            const auto close = text.indexOf(QLatin1Char('"'), 1);
            word = close < 0 ? text.mid(1) : text.mid(1, close - 1);
            text = close < 0 ? QString() : text.mid(close + 1).trimmed();
        } else {
            auto space = text.indexOf(QLatin1Char(' '));
            word = space < 0 ? text : text.left(space);
            text = space < 0 ? QString() : text.mid(space + 1).trimmed();
        }
        if (target.isEmpty())
            target = word;
    }
    if (target.isEmpty())
        return {};
    return local ? QLatin1Char('#') + target : target;
}

// Paragraphs go on in batches of about this many characters.
constexpr std::size_t kBatchCharacters = 16384;

// Reads the RTF into paragraphs and hands them on, a batch at a time. The
// hand-over answers false when no more are wanted.
class Parser {
public:
    using Deliver = std::function<bool(RtfParagraphBatch&&)>;

    Parser(std::string_view data, int maxChars, Deliver deliver)
        : p_(data.data()), end_(data.data() + data.size()), deliver_(std::move(deliver)),
          maxChars_(maxChars > 0 ? maxChars : INT32_MAX) {}

    void Run() {
        stack_.reserve(64);
        stack_.push_back(Group{});
        while (p_ < end_ && !full_) {
            const char c = *p_;
            if (c == '{') {
                ++p_;
                OpenGroup();
            } else if (c == '}') {
                ++p_;
                if (CloseGroup())
                    break;
            } else if (c == '\\') {
                ++p_;
                ControlToken();
            } else if (c == '\r' || c == '\n') {
                ++p_;
            } else if (Top().dest == Dest::Skip) {
                SkipText();
            } else if (!PlainText()) {
                ++p_;
                TextByte(static_cast<unsigned char>(c));
            }
        }
        FlushBytes();
        FlushRun();
        // A final \par ends the last paragraph; it does not start an empty one.
        if (!runs_.empty() || blocks_ == 0)
            EndParagraph();
        if (!batch_.paragraphs.empty())
            deliver_(std::move(batch_));
    }

private:
    Group& Top() { return stack_.back(); }

    void OpenGroup() {
        FlushBytes();
        ucSkip_ = 0;
        if (stack_.size() >= kMaxDepth) {
            ++overflow_;
            return;
        }
        Group g = Top();
        if (g.dest == Dest::Upr)
            g.dest = Dest::Skip; // the ANSI half of \upr; \ud turns its group back on
        stack_.push_back(g);
    }

    // Returns true at the end of the document's outermost group.
    bool CloseGroup() {
        FlushBytes();
        ucSkip_ = 0;
        if (overflow_ > 0) {
            --overflow_;
            return false;
        }
        const Dest closing = Top().dest;
        if (closing == Dest::FontTable)
            CommitFont();
        if (stack_.size() <= 1)
            return true;
        stack_.pop_back();
        while (!fields_.empty() && fields_.back().depth > stack_.size())
            fields_.pop_back();
        return false;
    }

    // A stretch of printable ASCII in the text goes into the run at once.
    bool PlainText() {
        const Group& g = Top();
        if (g.dest != Dest::Text || g.chr.hidden || ucSkip_ > 0 || !pendingBytes_.empty())
            return false;
        const char* start = p_;
        while (p_ < end_) {
            const auto ch = static_cast<unsigned char>(*p_);
            if (!IsPlainByte(ch))
                break;
            ++p_;
        }
        auto count = static_cast<int>(p_ - start);
        if (count == 0)
            return false;
        if (count > maxChars_ - chars_) {
            count = maxChars_ - chars_;
            full_ = true;
        }
        StartRun(TextState(g));
        text_.append(start, start + count);
        chars_ += count;
        return true;
    }

    void SkipText() {
        while (p_ < end_ && *p_ != '{' && *p_ != '}' && *p_ != '\\')
            ++p_;
    }

    void ControlToken() {
        if (p_ >= end_)
            return;
        const char c = *p_;
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) {
            const char* start = p_;
            while (p_ < end_ && ((*p_ >= 'a' && *p_ <= 'z') || (*p_ >= 'A' && *p_ <= 'Z')))
                ++p_;
            const std::string_view name(start, static_cast<std::size_t>(p_ - start));
            bool hasParam = false;
            std::int64_t param = 0;
            bool negative = false;
            if (p_ < end_ && *p_ == '-' && p_ + 1 < end_ && p_[1] >= '0' && p_[1] <= '9') {
                negative = true;
                ++p_;
            }
            while (p_ < end_ && *p_ >= '0' && *p_ <= '9') {
                hasParam = true;
                if (param < 100000000000LL)
                    param = param * 10 + (*p_ - '0');
                ++p_;
            }
            if (p_ < end_ && *p_ == ' ')
                ++p_;
            if (negative)
                param = -param;
            const int value = Clamp(param, INT32_MIN, INT32_MAX);
            ControlWord(name.size() > kMaxKeywordLength ? std::string_view() : name, hasParam, value);
            return;
        }
        ++p_;
        if (c == '\'') {
            int hi = p_ < end_ ? HexValue(*p_) : -1;
            int lo = p_ + 1 < end_ ? HexValue(p_[1]) : -1;
            if (hi < 0 || lo < 0) {
                // An invalid escape: ignore it and read on from the bad character.
                return;
            }
            p_ += 2;
            if (Top().dest == Dest::Skip)
                return;
            if (ucSkip_ > 0) {
                --ucSkip_;
                return;
            }
            AddByte(static_cast<unsigned char>(hi * 16 + lo));
            return;
        }
        if (c == '*') {
            starPending_ = true;
            return;
        }
        if (Top().dest == Dest::Skip)
            return;
        FlushBytes();
        if (ucSkip_ > 0) {
            --ucSkip_;
            return;
        }
        switch (c) {
        case '\\':
        case '{':
        case '}':
            EmitChar(QChar::fromLatin1(c));
            break;
        case '~':
            EmitChar(QChar(0x00A0));
            break;
        case '_':
            EmitChar(QChar(0x2011));
            break;
        case '\r':
        case '\n':
            ParagraphMark();
            break;
        case '\t':
            EmitChar(QChar::fromLatin1('\t'));
            break;
        default: // \- optional hyphen, \| \: index marks and the unknown ones
            break;
        }
    }

    // Printable ASCII that stands for itself in the text.
    static bool IsPlainByte(unsigned char ch) {
        return ch >= 0x20 && ch < 0x7F && ch != '{' && ch != '}' && ch != '\\';
    }

    static int HexValue(char c) {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        return -1;
    }

    // The words of nearly every run, answered without hashing.
    static Kw FrequentKeyword(std::string_view name) {
        switch (name.size()) {
        case 1:
            switch (name[0]) {
            case 'u':
                return Kw::U;
            case 'f':
                return Kw::F;
            case 'b':
                return Kw::B;
            case 'i':
                return Kw::I;
            default:
                return Kw::None;
            }
        case 2:
            if (name == "fs")
                return Kw::Fs;
            if (name == "cf")
                return Kw::Cf;
            return Kw::None;
        case 3:
            return name == "par" ? Kw::Par : name == "tab" ? Kw::Tab : Kw::None;
        case 4:
            return name == "pard" ? Kw::Pard : Kw::None;
        case 5:
            return name == "plain" ? Kw::Plain : Kw::None;
        default:
            return Kw::None;
        }
    }

    void ControlWord(std::string_view name, bool hasParam, int value) {
        const bool star = starPending_;
        starPending_ = false;
        const auto& table = Keywords();
        auto it = table.end();
        Kw kw = FrequentKeyword(name);
        if (kw == Kw::None && !name.empty()) {
            it = table.find(name);
            kw = it == table.end() ? Kw::None : it->second.kw;
        }
        Group& g = Top();

        if (kw == Kw::Bin) {
            // Binary data is skipped whatever the destination; its length is bounded by the input.
            const std::int64_t n = hasParam ? std::max(0, value) : 0;
            const auto left = static_cast<std::int64_t>(end_ - p_);
            p_ += std::min(n, left);
            return;
        }
        if (g.dest == Dest::Skip) {
            if (kw == Kw::Ud && stack_.size() >= 2 && stack_[stack_.size() - 2].dest == Dest::Upr)
                g.dest = Dest::Text;
            return;
        }
        FlushBytes();
        if (ucSkip_ > 0) {
            --ucSkip_;
            return;
        }
        if (kw == Kw::U) {
            // Outside the text (a font name, say) the character is dropped, with its fallback.
            const int code = value < 0 ? value + 65536 : value;
            if (code >= 0 && code <= 0xFFFF)
                EmitChar(QChar(static_cast<char16_t>(code)));
            ucSkip_ = g.uc;
            // The usual fallback, one plain character, is passed over at once.
            if (ucSkip_ == 1 && p_ < end_ && IsPlainByte(static_cast<unsigned char>(*p_))) {
                ++p_;
                ucSkip_ = 0;
            }
            return;
        }
        if (star) {
            switch (kw) {
            case Kw::FldInst:
            case Kw::ListTable:
            case Kw::ListOverrideTable:
            case Kw::Pn:
            case Kw::Ud:
                break;
            default:
                FlushRun();
                g.dest = Dest::Skip;
                return;
            }
        }
        const int param1 = hasParam ? value : 1;

        switch (g.dest) {
        case Dest::FontTable:
            FontTableWord(kw, hasParam, value);
            return;
        case Dest::ColorTable:
            if (kw == Kw::Red || kw == Kw::Green || kw == Kw::Blue) {
                int& component = kw == Kw::Red ? colorR_ : kw == Kw::Green ? colorG_ : colorB_;
                component = Clamp(value, 0, 255);
                colorSet_ = true;
            }
            return;
        case Dest::ListTable:
            ListTableWord(kw, value);
            return;
        case Dest::ListOverrideTable:
            listTablesChanged_ = true;
            if (kw == Kw::ListOverride) {
                overridesFull_ = overrides_.size() >= kMaxLists;
                if (!overridesFull_)
                    overrides_.push_back({0, 0});
            } else if (kw == Kw::ListId && !overrides_.empty() && !overridesFull_) {
                overrides_.back().first = value;
            } else if (kw == Kw::Ls && !overrides_.empty() && !overridesFull_) {
                overrides_.back().second = value;
            }
            return;
        case Dest::Pn:
            PnWord(kw, hasParam, value);
            return;
        default:
            break;
        }

        switch (kw) {
        case Kw::None:
            return;
        case Kw::Ansi:
            docCodePage_ = 1252;
            return;
        case Kw::Mac:
        case Kw::Pc:
        case Kw::Pca:
            docCodePage_ = CodePage::kDefault;
            return;
        case Kw::AnsiCpg:
            docCodePage_ = CodePage::IsKnown(value) ? value : CodePage::kDefault;
            return;
        case Kw::Deff:
            defaultFont_ = value;
            return;
        case Kw::Uc:
            g.uc = Clamp(value, 0, 16);
            return;
        case Kw::Upr:
            g.dest = Dest::Upr;
            return;
        case Kw::Ud:
            if (stack_.size() >= 2 && stack_[stack_.size() - 2].dest == Dest::Upr)
                g.dest = Dest::Text;
            return;
        case Kw::FontTbl:
            g.dest = Dest::FontTable;
            fontNum_ = -1;
            return;
        case Kw::ColorTbl:
            g.dest = Dest::ColorTable;
            return;
        case Kw::Field:
            if (fields_.size() < kMaxFields)
                fields_.push_back({stack_.size(), {}});
            return;
        case Kw::FldInst:
            FlushRun();
            g.dest = Dest::FieldInst;
            return;
        case Kw::FldRslt:
            if (!fields_.empty()) {
                const QString target = HyperlinkTarget(fields_.back().inst);
                if (!target.isEmpty() && links_.size() < kMaxLinks) {
                    links_.push_back(target);
                    g.chr.link = static_cast<int>(links_.size() - 1);
                }
            }
            return;
        case Kw::ListTable:
            g.dest = Dest::ListTable;
            return;
        case Kw::ListOverrideTable:
            g.dest = Dest::ListOverrideTable;
            return;
        case Kw::Pn:
            g.dest = Dest::Pn;
            g.pnOwner = static_cast<int>(stack_.size()) - 2;
            PnWord(kw, hasParam, value);
            return;
        case Kw::SkipDest:
            FlushRun();
            g.dest = Dest::Skip;
            return;
        case Kw::F:
            g.chr.font = value;
            return;
        case Kw::Plain: {
            const int link = g.chr.link;
            g.chr = CharState{};
            g.chr.link = link;
            g.assoc = AssocState{};
            g.associated = false;
            return;
        }
        case Kw::Fs:
            g.chr.halfPoints = HalfPoints(value, rtf::kDefaultHalfPoints);
            return;
        case Kw::B:
            g.chr.bold = param1 != 0;
            return;
        case Kw::I:
            g.chr.italic = param1 != 0;
            return;
        case Kw::Ul:
            g.chr.underline = param1 != 0;
            return;
        case Kw::UlNone:
            g.chr.underline = false;
            return;
        case Kw::Strike:
            g.chr.strike = param1 != 0;
            return;
        case Kw::Cf:
            g.chr.fg = std::max(0, value);
            return;
        case Kw::Highlight:
        case Kw::Cb:
            g.chr.bg = std::max(0, value);
            return;
        case Kw::Super:
            g.chr.vertical = 1;
            return;
        case Kw::Sub:
            g.chr.vertical = 2;
            return;
        case Kw::NoSuperSub:
            g.chr.vertical = 0;
            return;
        case Kw::V:
            g.chr.hidden = param1 != 0;
            return;
        case Kw::AssocOn:
            g.associated = true;
            return;
        case Kw::AssocOff:
            g.associated = false;
            return;
        case Kw::Af:
            if (g.associated)
                g.assoc.font = value;
            return;
        case Kw::Afs:
            if (g.associated)
                g.assoc.halfPoints = HalfPoints(value, -1);
            return;
        case Kw::Ab:
            if (g.associated)
                g.assoc.bold = param1 != 0 ? 1 : 0;
            return;
        case Kw::Ai:
            if (g.associated)
                g.assoc.italic = param1 != 0 ? 1 : 0;
            return;
        case Kw::Pard:
            g.para = ParaState{};
            return;
        case Kw::Ql:
            g.para.align = 0;
            return;
        case Kw::Qc:
            g.para.align = 1;
            return;
        case Kw::Qr:
            g.para.align = 2;
            return;
        case Kw::Qj:
            g.para.align = 3;
            return;
        case Kw::Li:
            g.para.li = Clamp(value, -31680, 31680);
            return;
        case Kw::Ri:
            g.para.ri = Clamp(value, -31680, 31680);
            return;
        case Kw::Fi:
            g.para.fi = Clamp(value, -31680, 31680);
            return;
        case Kw::Sb:
            g.para.sb = Clamp(value, 0, 31680);
            return;
        case Kw::Sa:
            g.para.sa = Clamp(value, 0, 31680);
            return;
        case Kw::Sl:
            g.para.sl = Clamp(value, -31680, 31680);
            return;
        case Kw::SlMult:
            g.para.slMult = param1 != 0;
            return;
        case Kw::Ls:
            g.para.ls = value;
            return;
        case Kw::Ilvl:
            g.para.ilvl = Clamp(value, 0, static_cast<int>(kMaxLevels) - 1);
            return;
        case Kw::Par:
        case Kw::Row:
            ParagraphMark();
            return;
        case Kw::Line:
            EmitChar(QChar(QChar::LineSeparator));
            return;
        case Kw::Tab:
        case Kw::Cell:
            EmitChar(QChar::fromLatin1('\t'));
            return;
        case Kw::Char:
            if (it != table.end())
                EmitChar(QChar(it->second.ch));
            return;
        default:
            return;
        }
    }

    void FontTableWord(Kw kw, bool hasParam, int value) {
        if (kw == Kw::F) {
            CommitFont();
            fontNum_ = hasParam ? value : 0;
            fontCharset_ = -1;
            fontName_.clear();
        } else if (kw == Kw::FCharset) {
            fontCharset_ = value;
        } else if (kw == Kw::SkipDest) {
            Top().dest = Dest::Skip;
        }
    }

    void CommitFont() {
        if (fontNum_ < 0)
            return;
        std::string raw = fontName_;
        while (!raw.empty() && (raw.back() == ' ' || raw.back() == ';'))
            raw.pop_back();
        if (fonts_.size() < kMaxFonts || fonts_.count(fontNum_) != 0) {
            FontDef def;
            def.codePage = fontCharset_ >= 0 ? CodePage::FromCharset(fontCharset_) : 0;
            CodePage::Decode(def.codePage != 0 ? def.codePage : docCodePage_, raw.data(), raw.size(),
                             def.name);
            def.name = def.name.trimmed();
            fonts_[fontNum_] = def;
        }
        fontNum_ = -1;
        fontName_.clear();
    }

    void ListTableWord(Kw kw, int value) {
        listTablesChanged_ = true;
        switch (kw) {
        case Kw::List:
            if (lists_.size() < kMaxLists)
                lists_.push_back({});
            else
                listFull_ = true;
            return;
        case Kw::ListLevel:
            if (!lists_.empty() && !listFull_ && lists_.back().levels.size() < kMaxLevels)
                lists_.back().levels.push_back({});
            return;
        case Kw::ListId:
            if (!lists_.empty() && !listFull_)
                lists_.back().id = value;
            return;
        case Kw::LevelNfc:
            if (!lists_.empty() && !listFull_ && !lists_.back().levels.empty())
                lists_.back().levels.back().nfc = value;
            return;
        case Kw::LevelStartAt:
            if (!lists_.empty() && !listFull_ && !lists_.back().levels.empty())
                lists_.back().levels.back().start = value;
            return;
        case Kw::SkipDest:
            Top().dest = Dest::Skip;
            return;
        default:
            return;
        }
    }

    // Old-style numbering: the settings belong to the paragraph around the \pn group.
    void PnWord(Kw kw, bool hasParam, int value) {
        Group& g = Top();
        if (kw == Kw::SkipDest) {
            g.dest = Dest::Skip;
            return;
        }
        auto apply = [&](auto&& change) {
            change(g.para);
            if (g.pnOwner >= 0 && static_cast<std::size_t>(g.pnOwner) < stack_.size())
                change(stack_[static_cast<std::size_t>(g.pnOwner)].para);
        };
        switch (kw) {
        case Kw::Pn:
            apply([](ParaState& p) {
                if (p.pnKind == kNoList)
                    p.pnKind = kDecimal;
            });
            return;
        case Kw::PnLvlBlt:
            apply([](ParaState& p) { p.pnKind = kBullet; });
            return;
        case Kw::PnLvlBody:
            apply([](ParaState& p) {
                if (p.pnKind == kNoList || p.pnKind == kBullet)
                    p.pnKind = kDecimal;
            });
            return;
        case Kw::PnLvlCont:
            apply([](ParaState& p) { p.pnKind = kNoList; });
            return;
        case Kw::PnLvl: {
            const int level = Clamp(value - 1, 0, static_cast<int>(kMaxLevels) - 1);
            apply([level](ParaState& p) { p.pnLevel = level; });
            return;
        }
        case Kw::PnDec:
        case Kw::PnLcLtr:
        case Kw::PnUcLtr:
        case Kw::PnLcRm:
        case Kw::PnUcRm: {
            const ListKind kind = kw == Kw::PnDec     ? kDecimal
                                  : kw == Kw::PnLcLtr ? kLowerAlpha
                                  : kw == Kw::PnUcLtr ? kUpperAlpha
                                  : kw == Kw::PnLcRm  ? kLowerRoman
                                                      : kUpperRoman;
            apply([kind](ParaState& p) {
                if (p.pnKind != kBullet)
                    p.pnKind = kind;
            });
            return;
        }
        case Kw::PnStart: {
            const int start = hasParam ? Clamp(value, 0, 32767) : 1;
            apply([start](ParaState& p) { p.pnStart = start; });
            return;
        }
        default:
            return;
        }
    }

    int CurrentCodePage() {
        const CharState& chr = TextState(Top());
        const int font = chr.font >= 0 ? chr.font : defaultFont_;
        const auto it = fonts_.find(font);
        if (it != fonts_.end() && it->second.codePage != 0)
            return it->second.codePage;
        return docCodePage_;
    }

    void TextByte(unsigned char byte) {
        if (ucSkip_ > 0) {
            --ucSkip_;
            return;
        }
        const Dest dest = Top().dest;
        if (dest == Dest::ColorTable) {
            if (byte == ';')
                CommitColor();
            return;
        }
        if (dest == Dest::FontTable) {
            if (byte == ';')
                CommitFont();
            else if (fontNum_ >= 0 && fontName_.size() < static_cast<std::size_t>(kMaxFontNameBytes))
                fontName_ += static_cast<char>(byte);
            return;
        }
        if (byte < 0x80 && pendingBytes_.empty()) {
            EmitChar(QChar(byte));
            return;
        }
        AddByte(byte);
    }

    void CommitColor() {
        if (colors_.size() < kMaxColors)
            colors_.push_back(colorSet_ ? QColor(colorR_, colorG_, colorB_) : QColor());
        colorR_ = colorG_ = colorB_ = 0;
        colorSet_ = false;
    }

    void AddByte(unsigned char byte) {
        const Dest dest = Top().dest;
        if (dest == Dest::FontTable) {
            if (fontNum_ >= 0 && fontName_.size() < static_cast<std::size_t>(kMaxFontNameBytes))
                fontName_ += static_cast<char>(byte);
            return;
        }
        if (dest != Dest::Text && dest != Dest::FieldInst)
            return;
        const int cp = CurrentCodePage();
        if (!CodePage::IsDoubleByte(cp)) {
            QString one;
            const char ch = static_cast<char>(byte);
            CodePage::Decode(cp, &ch, 1, one);
            if (!one.isEmpty())
                EmitChar(one.at(0));
            return;
        }
        if (!pendingBytes_.empty() && pendingCodePage_ != cp)
            FlushBytes();
        pendingCodePage_ = cp;
        pendingBytes_ += static_cast<char>(byte);
    }

    void FlushBytes() {
        if (pendingBytes_.empty())
            return;
        QString text;
        CodePage::Decode(pendingCodePage_, pendingBytes_.data(), pendingBytes_.size(), text);
        pendingBytes_.clear();
        for (const QChar ch : text)
            EmitChar(ch);
    }

    void EmitChar(QChar ch) {
        Group& g = Top();
        if (g.dest == Dest::FieldInst) {
            if (!fields_.empty() && fields_.back().inst.size() < kMaxFieldInstChars)
                fields_.back().inst += ch;
            return;
        }
        if (g.dest != Dest::Text || g.chr.hidden)
            return;
        const char16_t u = ch.unicode();
        if (u < 0x20 && u != '\t')
            return;
        if (u == 0xFFFC || u == 0xFDD0 || u == 0xFDD1 || u == QChar::ParagraphSeparator)
            return; // would be taken for objects, frames or paragraph ends by the document
        if (chars_ >= maxChars_) {
            full_ = true;
            return;
        }
        StartRun(TextState(g));
        text_.push_back(u);
        ++chars_;
    }

    // The same few formats recur run after run: each is made once, and numbered.
    int FormatOf(const CharState& chr) {
        const FormatKey key(chr.font, chr.halfPoints, chr.bold, chr.italic, chr.underline, chr.strike,
                            chr.vertical, chr.fg, chr.bg, chr.link);
        if (lastFormat_ >= 0 && lastFormatKey_ == key)
            return lastFormat_;
        auto it = formats_.find(key);
        if (it == formats_.end()) {
            if (formats_.size() > kMaxCachedFormats)
                formats_.clear();
            batch_.newFormats.push_back(MakeFormat(chr));
            it = formats_.emplace(key, formatCount_++).first;
        }
        lastFormatKey_ = key;
        lastFormat_ = it->second;
        return lastFormat_;
    }

    QTextCharFormat MakeFormat(const CharState& chr) const {
        QTextCharFormat fmt;
        const auto font = fonts_.find(chr.font >= 0 ? chr.font : defaultFont_);
        if (font != fonts_.end() && !font->second.name.isEmpty())
            fmt.setFontFamilies({font->second.name});
        fmt.setFontPointSize(chr.halfPoints / 2.0);
        fmt.setFontWeight(chr.bold ? QFont::Bold : QFont::Normal);
        fmt.setFontItalic(chr.italic);
        fmt.setFontUnderline(chr.underline);
        fmt.setFontStrikeOut(chr.strike);
        if (chr.fg > 0 && static_cast<std::size_t>(chr.fg) < colors_.size() && colors_[chr.fg].isValid())
            fmt.setForeground(colors_[chr.fg]);
        if (chr.bg > 0 && static_cast<std::size_t>(chr.bg) < colors_.size() && colors_[chr.bg].isValid())
            fmt.setBackground(colors_[chr.bg]);
        if (chr.vertical == 1)
            fmt.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
        else if (chr.vertical == 2)
            fmt.setVerticalAlignment(QTextCharFormat::AlignSubScript);
        if (chr.link >= 0) {
            fmt.setAnchor(true);
            fmt.setAnchorHref(links_[static_cast<std::size_t>(chr.link)]);
        }
        return fmt;
    }

    // The formatting of the group's text: its own, or after \dbch or \rtlch the
    // associated properties where they were given.
    const CharState& TextState(const Group& g) {
        if (!g.associated)
            return g.chr;
        assocState_ = g.chr;
        if (g.assoc.font >= 0)
            assocState_.font = g.assoc.font;
        if (g.assoc.halfPoints > 0)
            assocState_.halfPoints = g.assoc.halfPoints;
        if (g.assoc.bold >= 0)
            assocState_.bold = g.assoc.bold != 0;
        if (g.assoc.italic >= 0)
            assocState_.italic = g.assoc.italic != 0;
        return assocState_;
    }

    // Text in another format ends the open run.
    void StartRun(const CharState& chr) {
        if (text_.size() > runStart_ && !(runChr_ == chr))
            FlushRun();
        runChr_ = chr;
    }

    void FlushRun() {
        if (text_.size() == runStart_)
            return;
        runs_.push_back({runStart_, text_.size() - runStart_, FormatOf(runChr_)});
        runStart_ = text_.size();
    }

    void ParagraphMark() {
        FlushRun();
        EndParagraph();
    }

    // A paragraph's properties are those in force at its end, so the block is
    // made there, from the runs collected since the last paragraph mark.
    void EndParagraph() {
        const ParaState& para = Top().para;
        QTextBlockFormat bf;
        ListKind kind = kNoList;
        int level = 0;
        int start = 1;
        int listNumber = 0;
        ResolveList(para, kind, listNumber, level, start);
        const double px = rtf::kTwipsPerPixel;
        switch (para.align) {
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
            const int left = para.li - rtf::kListIndentTwips * (level + 1);
            if (left > 0)
                bf.setLeftMargin(left / px);
        } else {
            if (para.li != 0)
                bf.setLeftMargin(para.li / px);
            if (para.fi != 0)
                bf.setTextIndent(para.fi / px);
        }
        if (para.ri != 0)
            bf.setRightMargin(para.ri / px);
        if (para.sb != 0)
            bf.setTopMargin(para.sb / px);
        if (para.sa != 0)
            bf.setBottomMargin(para.sa / px);
        if (para.sl != 0) {
            if (para.slMult && para.sl > 0)
                bf.setLineHeight(para.sl * 100.0 / 240.0, QTextBlockFormat::ProportionalHeight);
            else if (para.sl > 0)
                bf.setLineHeight(para.sl / px, QTextBlockFormat::MinimumHeight);
            else if (!para.slMult)
                bf.setLineHeight(-para.sl / px, QTextBlockFormat::FixedHeight);
        }
        CharState mark = TextState(Top());
        mark.link = -1;
        const int markFormat = FormatOf(mark);
        batch_.characters += text_.size();
        batch_.paragraphs.push_back(
            {bf, kind, listNumber, level, start, markFormat, std::move(text_), std::move(runs_)});
        text_ = {};
        runs_ = {};
        runStart_ = 0;
        ++blocks_;
        if (batch_.characters >= kBatchCharacters || batch_.paragraphs.size() >= 256) {
            if (!deliver_(std::move(batch_)))
                full_ = true; // nobody takes the rest
            batch_ = {};
        }
    }

    // The list table's definition that a \ls number names, or none.
    const ListDef* ListOfOverride(int ls) {
        if (listTablesChanged_) {
            listTablesChanged_ = false;
            listById_.clear();
            for (std::size_t i = 0; i < lists_.size(); ++i) {
                if (!lists_[i].levels.empty())
                    listById_.try_emplace(lists_[i].id, i);
            }
            listIdByLs_.clear();
            for (const auto& [listId, number] : overrides_)
                listIdByLs_.try_emplace(number, listId);
        }
        const auto override = listIdByLs_.find(ls);
        if (override == listIdByLs_.end())
            return nullptr;
        const auto def = listById_.find(override->second);
        return def == listById_.end() ? nullptr : &lists_[def->second];
    }

    // The paragraph's list: kind, the list table's number for it (0 when the
    // paragraph numbers itself the rich-edit way), outline level and first number.
    void ResolveList(const ParaState& para, ListKind& kind, int& listNumber, int& level, int& start) {
        if (para.ls > 0) {
            listNumber = para.ls;
            if (const ListDef* def = ListOfOverride(para.ls)) {
                const auto index =
                    std::min<std::size_t>(static_cast<std::size_t>(para.ilvl), def->levels.size() - 1);
                kind = KindFromNfc(def->levels[index].nfc);
                level = para.ilvl;
                start = def->levels[index].start;
                return;
            }
            // A list we have no definition for still shows as a list: as the
            // paragraph's own numbering says, or with bullets.
            if (para.pnKind == kNoList) {
                kind = kBullet;
                level = para.ilvl;
                return;
            }
            listNumber = 0;
        }
        if (para.pnKind != kNoList) {
            kind = para.pnKind;
            level = para.pnLevel;
            start = para.pnStart;
        }
    }

    const char* p_;
    const char* end_;
    Deliver deliver_;
    RtfParagraphBatch batch_;
    int formatCount_ = 0;
    const int maxChars_;
    int chars_ = 0;
    bool full_ = false;

    std::vector<Group> stack_;
    std::size_t overflow_ = 0;
    bool starPending_ = false;
    int ucSkip_ = 0;

    int docCodePage_ = CodePage::kDefault;
    int defaultFont_ = 0;
    std::map<int, FontDef> fonts_;
    int fontNum_ = -1;
    int fontCharset_ = -1;
    std::string fontName_;
    std::vector<QColor> colors_;
    int colorR_ = 0, colorG_ = 0, colorB_ = 0;
    bool colorSet_ = false;
    std::vector<ListDef> lists_;
    bool listFull_ = false;
    std::vector<std::pair<int, int>> overrides_; // list id, \ls number
    bool overridesFull_ = false;
    bool listTablesChanged_ = false;
    std::unordered_map<int, std::size_t> listById_; // list id -> index in lists_
    std::unordered_map<int, int> listIdByLs_;       // \ls number -> list id
    std::vector<FieldState> fields_;
    std::vector<QString> links_;

    std::string pendingBytes_;
    int pendingCodePage_ = 0;

    using FormatKey = std::tuple<int, int, bool, bool, bool, bool, int, int, int, int>;
    struct FormatKeyHash {
        std::size_t operator()(const FormatKey& k) const {
            std::size_t h = 0;
            auto mix = [&h](std::size_t v) { h = (h ^ v) * 1099511628211ULL; };
            mix(static_cast<std::size_t>(std::get<0>(k)));
            mix(static_cast<std::size_t>(std::get<1>(k)));
            mix((std::get<2>(k) ? 1u : 0u) | (std::get<3>(k) ? 2u : 0u) | (std::get<4>(k) ? 4u : 0u) |
                (std::get<5>(k) ? 8u : 0u));
            mix(static_cast<std::size_t>(std::get<6>(k)));
            mix(static_cast<std::size_t>(std::get<7>(k)));
            mix(static_cast<std::size_t>(std::get<8>(k)));
            mix(static_cast<std::size_t>(std::get<9>(k)));
            return h;
        }
    };
    std::unordered_map<FormatKey, int, FormatKeyHash> formats_;
    FormatKey lastFormatKey_;
    int lastFormat_ = -1;

    // The paragraph being read: its text, and its runs as stretches of it.
    std::u16string text_;
    std::size_t runStart_ = 0;
    CharState runChr_;
    CharState assocState_;
    std::vector<RtfRun> runs_;
    int blocks_ = 0;
};

// A long body is read on a second thread while this one puts the paragraphs
// read so far into the document; the document never leaves this thread.
void ReadAlongside(std::string_view data, int maxChars, RtfParagraphAssembler& assembler) {
    BoundedQueue<RtfParagraphBatch> queue(4);
    std::exception_ptr failure;
    std::thread reader([&] {
        try {
            Parser(data, maxChars, [&queue](RtfParagraphBatch&& batch) {
                return queue.Push(std::move(batch));
            }).Run();
        } catch (...) {
            failure = std::current_exception();
        }
        queue.Close();
    });
    try {
        while (std::optional<RtfParagraphBatch> batch = queue.Pop())
            assembler.Add(*batch);
    } catch (...) {
        queue.Close();
        reader.join();
        throw;
    }
    reader.join();
    if (failure)
        std::rethrow_exception(failure);
}

} // namespace

bool RtfReader::LooksLikeRtf(std::string_view data) {
    std::size_t i = 0;
    while (i < data.size() && (data[i] == ' ' || data[i] == '\t' || data[i] == '\r' || data[i] == '\n'))
        ++i;
    return data.substr(i, 5) == "{\\rtf";
}

bool RtfReader::Read(std::string_view data, QTextDocument& doc, int maxChars) {
    if (!LooksLikeRtf(data))
        return false;
    while (!data.empty() && data.front() != '{')
        data.remove_prefix(1);
    data.remove_prefix(1); // the outer group is the document itself
    // Loading is not an edit the user could undo; recording it would only cost time.
    const bool undo = doc.isUndoRedoEnabled();
    doc.setUndoRedoEnabled(false);
    {
        RtfParagraphAssembler assembler(doc);
        if (data.size() < RtfReader::kParallelBytes) {
            Parser(data, maxChars, [&assembler](RtfParagraphBatch&& batch) {
                assembler.Add(batch);
                return true;
            }).Run();
        } else {
            ReadAlongside(data, maxChars, assembler);
        }
    }
    doc.setUndoRedoEnabled(undo);
    return true;
}

} // namespace zarpine
