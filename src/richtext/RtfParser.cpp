/*
 * Reads RTF in a single pass and hands it on as batches of paragraphs. Run looks at the next byte
 * and sends braces, control words and text to their handlers, while a stack of group states
 * decides where text goes and how it looks. Text gathers in one buffer per paragraph, cut into
 * runs where the format changes; a paragraph mark turns both into a paragraph. Bytes of
 * double-byte code pages wait in a pending buffer, which must be flushed before the state they
 * were read under changes. Setting full ends the reading, at the character limit or when the
 * receiver declines.
 */
#include "richtext/RtfParser.h"
#include "storage/HexDigits.h"

#include <algorithm>
#include <cstdint>
#include <utility>

namespace zarpine {

namespace {

// Limits that keep hostile input bounded; real documents stay far below them.
constexpr std::size_t kMaxDepth = 512;
constexpr std::size_t kMaxFields = 64;
constexpr std::size_t kMaxKeywordLength = 32;
constexpr int kMaxFieldInstChars = 4096;

// Paragraphs go on in batches of about this many characters, or this many paragraphs.
constexpr std::size_t kBatchCharacters = 16384;
constexpr std::size_t kBatchParagraphs = 256;

// Printable ASCII that stands for itself in the text.
bool IsPlainByte(unsigned char ch) {
    return ch >= 0x20 && ch < 0x7F && ch != '{' && ch != '}' && ch != '\\';
}

bool IsLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

} // namespace

// The input is read in place, not copied, so data must stay valid until Run returns. A limit of
// zero or less means the largest int.
RtfParser::RtfParser(std::string_view data, int maxChars, Deliver handOn)
    : pos(data.data()), end(data.data() + data.size()), deliver(std::move(handOn)),
      charLimit(maxChars > 0 ? maxChars : INT32_MAX) {}

void RtfParser::Run() {
    stack.reserve(64);
    // This base group lies under the document's own, so Top() has a state to give even for text
    // outside braces.
    stack.push_back(RtfGroup{});
    while (pos < end && !full) {
        const char c = *pos;
        if (c == '{') {
            ++pos;
            OpenGroup();
        } else if (c == '}') {
            ++pos;
            if (CloseGroup())
                break;
        } else if (c == '\\') {
            ++pos;
            ControlToken();
        } else if (c == '\r' || c == '\n') {
            ++pos;
        } else if (Top().dest == RtfDestination::Skip) {
            SkipText();
        } else if (!PlainText()) {
            ++pos;
            TextByte(static_cast<unsigned char>(c));
        }
    }
    FlushBytes();
    FlushRun();
    // A final \par ends the last paragraph; it does not start an empty one.
    if (!runs.empty() || blocks == 0)
        EndParagraph();
    if (!batch.paragraphs.empty())
        deliver(std::move(batch));
}

void RtfParser::OpenGroup() {
    FlushBytes();
    ucSkip = 0;
    if (stack.size() >= kMaxDepth) {
        // Groups beyond the limit are just counted, so that their closing braces still match up;
        // their contents are read in the state of the deepest group on the stack.
        ++overflow;
        return;
    }
    RtfGroup g = Top();
    if (g.dest == RtfDestination::Upr)
        g.dest = RtfDestination::Skip; // the ANSI half of \upr; \ud turns its group back on
    stack.push_back(g);
}

// Returns true at the end of the document's outermost group.
bool RtfParser::CloseGroup() {
    FlushBytes();
    ucSkip = 0;
    if (overflow > 0) {
        --overflow;
        return false;
    }
    if (Top().dest == RtfDestination::FontTable)
        tables.CommitFont();
    if (stack.size() <= 1)
        return true;
    stack.pop_back();
    // A field opened at stack size 3 ends when its group closes and leaves 2; closing its \fldinst
    // group, from 4 to 3, keeps it for \fldrslt.
    while (!fields.empty() && fields.back().depth > stack.size())
        fields.pop_back();
    return false;
}

// A stretch of printable ASCII in the text goes into the run at once.
bool RtfParser::PlainText() {
    const RtfGroup& g = Top();
    // After a waiting lead byte an ASCII byte can be the second half of a character: in code page
    // 932, \'83 and a plain A make one katakana letter. Such bytes, and fallback still to be
    // skipped, go one by one through TextByte.
    if (g.dest != RtfDestination::Text || g.chr.hidden || ucSkip > 0 || !pendingBytes.empty())
        return false;
    const char* start = pos;
    while (pos < end && IsPlainByte(static_cast<unsigned char>(*pos)))
        ++pos;
    auto count = static_cast<int>(pos - start);
    if (count == 0)
        return false;
    // Compared by subtraction, as chars + count could overflow when the limit is INT32_MAX.
    if (count > charLimit - chars) {
        count = charLimit - chars;
        full = true;
    }
    StartRun(TextState(g));
    paragraphText.append(start, start + count);
    chars += count;
    return true;
}

void RtfParser::SkipText() {
    while (pos < end && *pos != '{' && *pos != '}' && *pos != '\\')
        ++pos;
}

void RtfParser::ControlToken() {
    if (pos >= end)
        return;
    if (!IsLetter(*pos)) {
        ControlSymbol(*pos++);
        return;
    }
    const char* start = pos;
    while (pos < end && IsLetter(*pos))
        ++pos;
    const std::string_view name(start, static_cast<std::size_t>(pos - start));
    bool hasParam = false;
    std::int64_t param = 0;
    bool negative = false;
    // A minus belongs to the number only with a digit after it; otherwise it stays in the input
    // and is read as text.
    if (pos < end && *pos == '-' && pos + 1 < end && pos[1] >= '0' && pos[1] <= '9') {
        negative = true;
        ++pos;
    }
    while (pos < end && *pos >= '0' && *pos <= '9') {
        hasParam = true;
        // Digits past this size are read but dropped, which keeps the sum within 64 bits; the
        // clamp below then takes 99999999999999 to INT32_MAX.
        if (param < 100000000000LL)
            param = param * 10 + (*pos - '0');
        ++pos;
    }
    // One space ends the word and is part of it; a second one is text.
    if (pos < end && *pos == ' ')
        ++pos;
    if (negative)
        param = -param;
    const int value = static_cast<int>(std::clamp<std::int64_t>(param, INT32_MIN, INT32_MAX));
    // An overlong name goes on as an empty one, so it still uses up a pending \* and counts as one
    // unit of fallback.
    ControlWord(name.size() > kMaxKeywordLength ? std::string_view() : name, hasParam, value);
}

// A backslash and one character that is not a letter.
void RtfParser::ControlSymbol(char c) {
    // Handled ahead of the flush below, because escapes in a row may be the halves of one
    // double-byte character.
    if (c == '\'') {
        const int hi = pos < end ? HexValue(*pos) : -1;
        const int lo = pos + 1 < end ? HexValue(pos[1]) : -1;
        if (hi < 0 || lo < 0) {
            // An invalid escape: ignore it and read on from the bad character.
            return;
        }
        pos += 2;
        if (Top().dest == RtfDestination::Skip)
            return;
        if (ucSkip > 0) {
            --ucSkip;
            return;
        }
        // \'e9 gives 14 * 16 + 9 = 233, a byte in the font's code page and not yet a character.
        AddByte(static_cast<unsigned char>(hi * 16 + lo));
        return;
    }
    if (c == '*') {
        starPending = true;
        return;
    }
    if (Top().dest == RtfDestination::Skip)
        return;
    FlushBytes();
    if (ucSkip > 0) {
        --ucSkip;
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

void RtfParser::ControlWord(std::string_view name, bool hasParam, int value) {
    const bool star = starPending;
    starPending = false;
    const RtfKeywordInfo info = RtfKeywordTable::Find(name);
    const RtfKeyword keyword = info.keyword;
    RtfGroup& g = Top();

    if (keyword == RtfKeyword::Bin) {
        // Binary data is skipped whatever the destination; its length is bounded by the input.
        const std::int64_t n = hasParam ? std::max(0, value) : 0;
        // The bytes may contain braces and backslashes, so they are jumped over before the rules
        // for skipped groups and fallback apply.
        pos += std::min(n, static_cast<std::int64_t>(end - pos));
        return;
    }
    if (g.dest == RtfDestination::Skip) {
        if (keyword == RtfKeyword::Ud && stack.size() >= 2 &&
            stack[stack.size() - 2].dest == RtfDestination::Upr)
            g.dest = RtfDestination::Text;
        return;
    }
    FlushBytes();
    if (ucSkip > 0) {
        --ucSkip;
        return;
    }
    if (keyword == RtfKeyword::U) {
        // Outside the text (a font name, say) the character is dropped, with its fallback.
        const int code = value < 0 ? value + 65536 : value;
        if (code >= 0 && code <= 0xFFFF)
            EmitChar(QChar(static_cast<char16_t>(code)));
        // Set even if the character was dropped, so that its fallback does not appear in its
        // place.
        ucSkip = g.uc;
        // The usual fallback, one plain character, is passed over at once.
        if (ucSkip == 1 && pos < end && IsPlainByte(static_cast<unsigned char>(*pos))) {
            ++pos;
            ucSkip = 0;
        }
        return;
    }
    // \* marks a group that a reader may ignore: a word that gets this far and is not listed here,
    // known or not, makes the rest of its group skipped.
    if (star) {
        switch (keyword) {
        case RtfKeyword::FldInst:
        case RtfKeyword::ListTable:
        case RtfKeyword::ListOverrideTable:
        case RtfKeyword::Pn:
        case RtfKeyword::Ud:
            break;
        default:
            FlushRun();
            g.dest = RtfDestination::Skip;
            return;
        }
    }
    if (!DestinationWord(g, keyword, hasParam, value))
        TextWord(g, info, hasParam, value);
}

// A word inside one of the tables or a \pn group; false in the text.
bool RtfParser::DestinationWord(RtfGroup& g, RtfKeyword keyword, bool hasParam, int value) {
    switch (g.dest) {
    case RtfDestination::FontTable:
        if (keyword == RtfKeyword::SkipDest)
            g.dest = RtfDestination::Skip;
        else
            tables.FontTableWord(keyword, hasParam, value);
        // True even for words the table has no use for, so that \f or \b in a font entry cannot
        // change the formatting of the text.
        return true;
    case RtfDestination::ColorTable:
        tables.ColorTableWord(keyword, value);
        return true;
    case RtfDestination::ListTable:
        if (keyword == RtfKeyword::SkipDest)
            g.dest = RtfDestination::Skip;
        else
            tables.ListTableWord(keyword, value);
        return true;
    case RtfDestination::ListOverrideTable:
        tables.ListOverrideWord(keyword, value);
        return true;
    case RtfDestination::Pn:
        NumberingWord(keyword, hasParam, value);
        return true;
    default:
        return false;
    }
}

// A word in the text: a destination opening, a character or formatting.
void RtfParser::TextWord(RtfGroup& g, const RtfKeywordInfo& info, bool hasParam, int value) {
    switch (info.keyword) {
    case RtfKeyword::None:
        return;
    case RtfKeyword::Uc:
        g.uc = std::clamp(value, 0, 16);
        return;
    case RtfKeyword::Upr:
        g.dest = RtfDestination::Upr;
        return;
    case RtfKeyword::Ud:
        if (stack.size() >= 2 && stack[stack.size() - 2].dest == RtfDestination::Upr)
            g.dest = RtfDestination::Text;
        return;
    case RtfKeyword::FontTbl:
        g.dest = RtfDestination::FontTable;
        tables.StartFontTable();
        return;
    case RtfKeyword::ColorTbl:
        g.dest = RtfDestination::ColorTable;
        return;
    case RtfKeyword::Field:
        if (fields.size() < kMaxFields)
            fields.push_back({stack.size(), {}});
        return;
    case RtfKeyword::FldInst:
        FlushRun();
        g.dest = RtfDestination::FieldInst;
        return;
    case RtfKeyword::FldRslt:
        if (!fields.empty()) {
            // The instruction was gathered from the \fldinst group that comes before \fldrslt. The
            // link is kept in this group's state, so its runs carry it and the closing brace ends
            // it; a negative answer leaves the state as it was.
            if (const int link = tables.AddLink(fields.back().inst); link >= 0)
                g.chr.link = link;
        }
        return;
    case RtfKeyword::ListTable:
        g.dest = RtfDestination::ListTable;
        return;
    case RtfKeyword::ListOverrideTable:
        g.dest = RtfDestination::ListOverrideTable;
        return;
    case RtfKeyword::Pn:
        g.dest = RtfDestination::Pn;
        // The index of the group around this one: with 5 groups on the stack this one is index 4
        // and the owner 3. Groups opened inside inherit the number with the copied state.
        g.pnOwner = static_cast<int>(stack.size()) - 2;
        NumberingWord(info.keyword, hasParam, value);
        return;
    case RtfKeyword::SkipDest:
        FlushRun();
        g.dest = RtfDestination::Skip;
        return;
    case RtfKeyword::Par:
    case RtfKeyword::Row:
        ParagraphMark();
        return;
    case RtfKeyword::Line:
        EmitChar(QChar(QChar::LineSeparator));
        return;
    case RtfKeyword::Tab:
    case RtfKeyword::Cell:
        EmitChar(QChar::fromLatin1('\t'));
        return;
    case RtfKeyword::Char:
        EmitChar(QChar(info.ch));
        return;
    default:
        if (!tables.ApplyHeaderWord(info.keyword, value))
            g.ApplyFormatting(info.keyword, hasParam, value);
        return;
    }
}

// Old-style numbering: the settings belong to the paragraph around the \pn group.
void RtfParser::NumberingWord(RtfKeyword keyword, bool hasParam, int value) {
    RtfGroup& g = Top();
    if (keyword == RtfKeyword::SkipDest) {
        g.dest = RtfDestination::Skip;
        return;
    }
    g.para.ApplyNumbering(keyword, hasParam, value);
    // The \pn group closes before its paragraph ends and takes its own state with it, so the word
    // is applied to the owner too, whose state is still there at the paragraph mark.
    if (g.pnOwner >= 0 && static_cast<std::size_t>(g.pnOwner) < stack.size())
        stack[static_cast<std::size_t>(g.pnOwner)].para.ApplyNumbering(keyword, hasParam, value);
}

void RtfParser::TextByte(unsigned char byte) {
    if (ucSkip > 0) {
        --ucSkip;
        return;
    }
    const RtfDestination dest = Top().dest;
    if (dest == RtfDestination::ColorTable) {
        tables.ColorTableText(byte);
        return;
    }
    if (dest == RtfDestination::FontTable) {
        tables.FontTableText(byte);
        return;
    }
    if (byte < 0x80 && pendingBytes.empty()) {
        EmitChar(QChar(byte));
        return;
    }
    AddByte(byte);
}

void RtfParser::AddByte(unsigned char byte) {
    const RtfDestination dest = Top().dest;
    if (dest == RtfDestination::FontTable) {
        tables.FontNameByte(byte);
        return;
    }
    if (dest != RtfDestination::Text && dest != RtfDestination::FieldInst)
        return;
    // An escaped byte means nothing without a code page, which goes with the font in force, the
    // associated one included.
    const int cp = tables.CodePageOfFont(TextState(Top()).font);
    if (!CodePage::IsDoubleByte(cp)) {
        QString one;
        const char ch = static_cast<char>(byte);
        CodePage::Decode(cp, &ch, 1, one);
        if (!one.isEmpty())
            EmitChar(one.at(0));
        return;
    }
    if (!pendingBytes.empty() && pendingCodePage != cp)
        FlushBytes();
    pendingCodePage = cp;
    pendingBytes += static_cast<char>(byte);
}

// Decoded characters take the format of the group on top, so this has to run before a brace or a
// control word changes it.
void RtfParser::FlushBytes() {
    if (pendingBytes.empty())
        return;
    QString decoded;
    CodePage::Decode(pendingCodePage, pendingBytes.data(), pendingBytes.size(), decoded);
    pendingBytes.clear();
    for (const QChar ch : decoded)
        EmitChar(ch);
}

void RtfParser::EmitChar(QChar ch) {
    RtfGroup& g = Top();
    if (g.dest == RtfDestination::FieldInst) {
        if (!fields.empty() && fields.back().inst.size() < kMaxFieldInstChars)
            fields.back().inst += ch;
        return;
    }
    if (g.dest != RtfDestination::Text || g.chr.hidden)
        return;
    const char16_t u = ch.unicode();
    if (u < 0x20 && u != '\t')
        return;
    if (u == 0xFFFC || u == 0xFDD0 || u == 0xFDD1 || u == QChar::ParagraphSeparator)
        return; // would be taken for objects, frames or paragraph ends by the document
    // The first character that does not fit sets full, so a text of exactly the limit's length is
    // read to its end.
    if (chars >= charLimit) {
        full = true;
        return;
    }
    StartRun(TextState(g));
    paragraphText.push_back(u);
    ++chars;
}

// Text in another format ends the open run.
void RtfParser::StartRun(const RtfCharState& chr) {
    // Compared when text comes, not when a formatting word is read: a\b\b0 b stays one run.
    if (paragraphText.size() > runStart && !(runState == chr))
        FlushRun();
    runState = chr;
}

void RtfParser::FlushRun() {
    if (paragraphText.size() == runStart)
        return;
    runs.push_back({runStart, paragraphText.size() - runStart, FormatOf(runState)});
    runStart = paragraphText.size();
}

void RtfParser::ParagraphMark() {
    // The open run has to be in runs before they are moved into the paragraph.
    FlushRun();
    EndParagraph();
}

// A paragraph's properties are those in force at its end, so the block is
// made there, from the runs collected since the last paragraph mark.
void RtfParser::EndParagraph() {
    const RtfParaState& para = Top().para;
    ListKind kind = kNoList;
    int level = 0;
    int start = 1;
    int listNumber = 0;
    // Comes before BlockFormat, whose left margin depends on the list kind and level.
    tables.ResolveList(para, kind, listNumber, level, start);
    const QTextBlockFormat bf = para.BlockFormat(kind, level);
    RtfCharState mark = TextState(Top());
    // The paragraph mark is not part of a link, even where one is still open.
    mark.link = -1;
    const int markFormat = FormatOf(mark);
    batch.characters += paragraphText.size();
    batch.paragraphs.push_back(
        {bf, kind, listNumber, level, start, markFormat, std::move(paragraphText), std::move(runs)});
    // A moved-from string or vector has no promised contents, so both are set empty for the next
    // paragraph.
    paragraphText = {};
    runs = {};
    runStart = 0;
    ++blocks;
    if (batch.characters >= kBatchCharacters || batch.paragraphs.size() >= kBatchParagraphs) {
        if (!deliver(std::move(batch)))
            full = true; // nobody takes the rest
        batch = {};
    }
}

} // namespace zarpine
