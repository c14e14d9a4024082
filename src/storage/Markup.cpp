/*
 * Finds, reads and replaces pieces of markup by building the exact token text and searching for
 * it. FindElement gives an element's bounds within a section; the attribute and body functions
 * then work on that element's text. The replace functions defuse what they store, so that user
 * text is not taken for structure by a later search. The conversions at the end turn value texts
 * into numbers and font records, with fallback values instead of exceptions for unreadable input.
 */
#include "storage/Markup.h"

#include <algorithm>
#include <array>
#include <limits>

namespace zarpine {

namespace {

constexpr std::size_t npos = std::string_view::npos;

constexpr std::array<std::string_view, 5> kReservedTokens = {
    Markup::kValueOpener, Markup::kValueCloser, Markup::kEndMarker, Markup::kBodyOpener, Markup::kBodyCloser};

// One pass of a global replace, left to right, matches not overlapping:
// every occurrence of the token gets a space after its first character.
bool BreakAll(std::string& text, std::string_view token) {
    std::size_t pos = text.find(token);
    if (pos == npos)
        return false;
    std::string out;
    out.reserve(text.size() + 16);
    std::size_t from = 0;
    while (pos != npos) {
        out.append(text, from, pos - from);
        out += token[0];
        out += ' ';
        out.append(token.substr(1));
        // The search resumes behind the whole token, so an occurrence overlapping this one is left
        // for the caller's next round.
        from = pos + token.size();
        pos = text.find(token, from);
    }
    out.append(text, from, npos);
    text.swap(out);
    return true;
}

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Sign and magnitude of a decimal prefix; the magnitude saturates.
std::int64_t ParseDecimal(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && IsSpace(text[i]))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    // Clamping after each digit keeps value * 10 far from 64-bit overflow, while 2^40 is still
    // beyond every 32-bit range, so the callers' own limits apply. "99999999999" stops at 2^40 and
    // ToInt makes it 2147483647.
    constexpr std::int64_t kLimit = std::int64_t{1} << 40;
    std::int64_t value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        if (value > kLimit)
            value = kLimit;
    }
    return negative ? -value : value;
}

int FontIndex(char c) {
    // A character's position is its 6-bit value: 'a' is 0, 'A' is 1, '=' is 63.
    const std::size_t i = Markup::kFontAlphabet.find(c);
    return i == npos ? -1 : static_cast<int>(i);
}

} // namespace

std::string Markup::EndLine(std::string_view name) {
    std::string line = "\r\n";
    line += kEndMarker;
    line += "\r\n</";
    line += name;
    // The '>' directly after the name keeps this from matching the end line of a longer name that
    // begins the same way.
    line += '>';
    return line;
}

std::string Markup::ElementKey(std::string_view name, std::string_view keyAttribute, int id) {
    std::string key = "<";
    key += name;
    // The closer is part of the key, so a search for id 1 does not stop at id 12.
    key += AttributeText(keyAttribute, FormatInt(id));
    return key;
}

std::string Markup::AttributeLead(std::string_view name) {
    // The leading space and the '=' make the name match whole: "Time" finds neither "RemindTime"
    // nor "Time1". A defused value cannot imitate a lead, because its opener is broken.
    std::string lead = " ";
    lead += name;
    lead += '=';
    lead += kValueOpener;
    return lead;
}

std::string Markup::AttributeText(std::string_view name, std::string_view value) {
    std::string text = AttributeLead(name);
    text += value;
    text += kValueCloser;
    return text;
}

int Markup::FindElement(std::string_view section, std::string_view name, std::string_view keyAttribute,
                        int id, std::size_t& start, std::size_t& end) {
    // The key is one unbroken text, so the key attribute must come first after the element's name.
    const std::string key = ElementKey(name, keyAttribute, id);
    const std::size_t found = section.find(key);
    // A match at position 0 counts as missing, so a section needs some text before its first
    // element.
    if (found == npos || found == 0)
        return kNoElement;
    // The first end line of that name closes the element, so elements of one kind must not be
    // nested.
    const std::size_t endLine = section.find(EndLine(name), found);
    if (endLine == npos || endLine <= found)
        return kNoElementEnd;
    // start is the '<' itself, two characters later than the start of a ScanElements span, which
    // includes the CR LF. Both outputs stay untouched on failure.
    start = found;
    end = endLine;
    return kOk;
}

int Markup::ReadAttributeValue(std::string_view element, std::string_view name, std::string& value) {
    const std::string lead = AttributeLead(name);
    const std::size_t found = element.find(lead);
    if (found == npos || found == 0)
        return kNoAttribute;
    const std::size_t valueStart = found + lead.size();
    const std::size_t closer = element.find(kValueCloser, found);
    if (closer == npos || closer < valueStart)
        return kNoCloser;
    // An empty value is a success: the closer then stands exactly at valueStart. On failure the
    // caller's string keeps its old content.
    value.assign(element.substr(valueStart, closer - valueStart));
    return kOk;
}

int Markup::ReplaceAttributeValue(std::string& element, std::string_view name, std::string_view value) {
    const std::string lead = AttributeLead(name);
    const std::size_t found = element.find(lead);
    if (found == npos || found == 0)
        return kNoAttribute;
    const std::size_t valueStart = found + lead.size();
    const std::size_t closer = element.find(kValueCloser, found);
    if (closer == npos || closer < valueStart)
        return kNoCloser;
    // The element can grow or shrink here, so positions behind the value that were taken earlier
    // no longer hold.
    element.replace(valueStart, closer - valueStart, DefuseAttributeValue(value));
    return kOk;
}

int Markup::ReadBody(std::string_view element, std::string& body) {
    const std::size_t opener = element.find(kBodyOpenerLine);
    if (opener == npos || opener == 0)
        return kNoAttribute;
    const std::size_t closer = element.find(kBodyCloser, opener);
    const std::size_t bodyStart = opener + kBodyOpenerLine.size();
    if (closer == npos || closer < bodyStart)
        return kNoCloser;
    // The text is returned up to the closer, including the CR LF that ReplaceBody puts there:
    // "abc" written by it reads back as "abc\r\n".
    body.assign(element.substr(bodyStart, closer - bodyStart));
    return kOk;
}

int Markup::ReplaceBody(std::string& element, std::string_view body) {
    const std::size_t opener = element.find(kBodyOpenerLine);
    if (opener == npos || opener == 0)
        return kNoAttribute;
    const std::size_t closer = element.find(kBodyCloser, opener);
    // The empty body of a new note has its closer right after the opener's CR LF.
    if (closer == npos || closer < opener + kBodyOpenerLine.size())
        return kNoCloser;
    std::string replacement(kBodyOpenerLine);
    replacement += DefuseValue(body);
    replacement += kCrLf;
    // The range ends before the closer, which stays in place; the opener line is overwritten with
    // an identical one.
    element.replace(opener, closer - opener, replacement);
    return kOk;
}

std::string Markup::DefuseValue(std::string_view text) {
    std::string out(text);
    // The file format has no NUL: decryption ends each 32-byte piece at the
    // first one, so a single NUL in a value would cut the database apart.
    out.erase(std::remove(out.begin(), out.end(), '\0'), out.end());
    for (int pass = 0; pass < 2; ++pass) {
        for (std::string_view token : kReservedTokens) {
            // One round can leave an overlapping token. Six "|<" pairs in a row become "|
            // <|<|<|<|<|<", which still holds five unbroken pairs, and the next round breaks
            // those. The loop ends because no token contains a space, so inserting one cannot form
            // a new token.
            while (BreakAll(out, token)) {
            }
        }
    }
    return out;
}

std::string Markup::DefuseAttributeValue(std::string_view text) {
    std::string out = DefuseValue(text);
    // The closer repeats ">|": any value ending in it joins the closer early.
    if (out.size() >= 2 && out.compare(out.size() - 2, 2, ">|") == 0)
        out.insert(out.size() - 1, 1, ' ');
    return out;
}

std::vector<Markup::Span> Markup::ScanElements(std::string_view text, std::string_view name) {
    std::vector<Span> spans;
    std::string open = "\r\n<";
    open += name;
    // The trailing space keeps longer names with the same beginning out of the list.
    open += ' ';
    const std::string endLine = EndLine(name);
    // Starting at 2 leaves out an element whose CR LF opens the text.
    std::size_t p = 2;
    while (p <= text.size()) {
        const std::size_t start = text.find(open, p);
        if (start == npos)
            break;
        const std::size_t end = text.find(endLine, start);
        // An element without an end line stops the scan; the spans found before it are still
        // returned.
        if (end == npos || end <= start)
            break;
        spans.push_back({start, end});
        // end is always greater than start, so each round moves forward.
        p = end;
    }
    return spans;
}

std::string Markup::ListedId(std::string_view element, std::string_view keyAttribute) {
    // Unlike ReadAttributeValue, this accepts a match at position 0, and a missing id looks the
    // same as an empty one.
    const std::string lead = AttributeLead(keyAttribute);
    const std::size_t found = element.find(lead);
    if (found == npos)
        return {};
    const std::size_t valueStart = found + lead.size();
    const std::size_t closer = element.find(kValueCloser, valueStart);
    if (closer == npos)
        return {};
    return std::string(element.substr(valueStart, closer - valueStart));
}

bool Markup::HasAttributeValue(std::string_view element, std::string_view name, std::string_view value) {
    // This compares text, not numbers: "01" does not match "1", and a value that defusing changes
    // must be given in its stored form.
    return element.find(AttributeText(name, value)) != npos;
}

int Markup::ToInt(std::string_view text) {
    const std::int64_t v = ParseDecimal(text);
    if (v < std::numeric_limits<int>::min())
        return std::numeric_limits<int>::min();
    if (v > std::numeric_limits<int>::max())
        return std::numeric_limits<int>::max();
    return static_cast<int>(v);
}

std::uint32_t Markup::ToUnsigned(std::string_view text) {
    // Both spellings of a large value are accepted: "3000000000" and "-1294967296" give the same
    // result.
    std::int64_t v = ParseDecimal(text);
    if (v < 0) {
        // "%d" wrote values above 2^31 as negative numbers: read them back as the same bits.
        if (v < std::numeric_limits<std::int32_t>::min())
            v = std::numeric_limits<std::int32_t>::min();
        return static_cast<std::uint32_t>(static_cast<std::int32_t>(v));
    }
    if (v > std::numeric_limits<std::uint32_t>::max())
        return std::numeric_limits<std::uint32_t>::max();
    return static_cast<std::uint32_t>(v);
}

std::string Markup::FormatInt(int value) {
    return std::to_string(value);
}

std::string Markup::EncodeFont(const FontRecord& font) {
    std::string out;
    out.reserve(kFontValueSize);
    // 60 bytes are 480 bits; every 3 bytes give 4 characters of 6 bits, high bits first.
    for (std::size_t i = 0; i < FontRecord::kSize; i += 3) {
        // The bytes 01 02 03 form 0x010203, whose 6-bit parts 0, 16, 8 and 3 are written as
        // "aieB". 60 divides evenly by 3, so no padding is needed.
        const std::uint32_t group = (std::uint32_t{font.bytes[i]} << 16) |
                                    (std::uint32_t{font.bytes[i + 1]} << 8) |
                                    std::uint32_t{font.bytes[i + 2]};
        for (int shift = 18; shift >= 0; shift -= 6)
            out += kFontAlphabet[(group >> shift) & 0x3F];
    }
    return out;
}

bool Markup::DecodeFont(std::string_view value, FontRecord& font) {
    if (value.size() != kFontValueSize) {
        font = FontRecord::Default();
        return false;
    }
    // Decoding goes into a local record, so a bad character late in the value cannot leave font
    // half filled.
    FontRecord decoded;
    for (std::size_t c = 0, b = 0; c < kFontValueSize; c += 4, b += 3) {
        std::uint32_t group = 0;
        for (std::size_t k = 0; k < 4; ++k) {
            const int index = FontIndex(value[c + k]);
            if (index < 0) {
                font = FontRecord::Default();
                return false;
            }
            group = (group << 6) | static_cast<std::uint32_t>(index);
        }
        decoded.bytes[b] = static_cast<std::uint8_t>(group >> 16);
        decoded.bytes[b + 1] = static_cast<std::uint8_t>(group >> 8);
        decoded.bytes[b + 2] = static_cast<std::uint8_t>(group);
    }
    font = decoded;
    return true;
}

FontRecord Markup::DecodeFont(std::string_view value) {
    FontRecord font;
    // The result flag is dropped: callers of this form cannot tell a stored default font from an
    // unreadable value.
    DecodeFont(value, font);
    return font;
}

} // namespace zarpine
