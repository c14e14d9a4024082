/*
 * Converts text between Windows code pages and UTF-16. Decode sends double-byte pages through Qt's
 * decoder and single-byte pages through tables for the upper 128 bytes, while EncodeCp1252 goes
 * the other way for page 1252 by a reverse table. FromCharset supplies the page number for a font
 * charset, and the two lookup helpers decide which pages count as known.
 */
#include "richtext/CodePage.h"

#include "richtext/CodePageTables.h"

#include <QStringDecoder>

#include <array>
#include <cstdint>

namespace zarpine {

namespace {

const char16_t* SingleByteTable(int codePage) {
    switch (codePage) {
    case 874:
        return codepages::kCp874;
    case 1250:
        return codepages::kCp1250;
    case 1251:
        return codepages::kCp1251;
    case 1252:
        return codepages::kCp1252;
    case 1253:
        return codepages::kCp1253;
    case 1254:
        return codepages::kCp1254;
    case 1255:
        return codepages::kCp1255;
    case 1256:
        return codepages::kCp1256;
    case 1257:
        return codepages::kCp1257;
    case 1258:
        return codepages::kCp1258;
    default:
        return nullptr;
    }
}

const char* DoubleByteName(int codePage) {
    switch (codePage) {
    case 932:
        return "Shift_JIS";
    case 936:
        return "GBK";
    case 949:
        return "EUC-KR";
    case 950:
        return "Big5";
    default:
        return nullptr;
    }
}

// Reverse of the 1252 table for the writer's ANSI fallback, built once.
struct Cp1252Reverse {
    // Indexed by UTF-16 unit, so any char16_t is within range; -1 means page 1252 has no byte for
    // it.
    std::array<std::int16_t, 0x10000> byteOf{};
    Cp1252Reverse() {
        byteOf.fill(-1);
        for (int b = 0; b < 0x80; ++b)
            byteOf[static_cast<std::size_t>(b)] = static_cast<std::int16_t>(b);
        // Slot b of the table belongs to byte 0x80 + b: the character in slot 0x69 gets byte 0xE9.
        for (int b = 0; b < 0x80; ++b)
            byteOf[codepages::kCp1252[b]] = static_cast<std::int16_t>(0x80 + b);
    }
};

} // namespace

int CodePage::FromCharset(int charset) {
    switch (charset) {
    case 0:
        return 1252;
    case 128:
        return 932;
    case 129:
        return 949;
    case 134:
        return 936;
    case 136:
        return 950;
    case 161:
        return 1253;
    case 162:
        return 1254;
    case 163:
        return 1258;
    case 177:
        return 1255;
    case 178:
        return 1256;
    case 186:
        return 1257;
    case 204:
        return 1251;
    case 222:
        return 874;
    case 238:
        return 1250;
    default:
        // 0 is no known page: IsKnown rejects it, and Decode would read it as 1252.
        return 0;
    }
}

bool CodePage::IsKnown(int codePage) {
    return SingleByteTable(codePage) != nullptr || IsDoubleByte(codePage);
}

bool CodePage::IsDoubleByte(int codePage) {
    return DoubleByteName(codePage) != nullptr;
}

bool CodePage::IsLeadByte(int codePage, unsigned char byte) {
    // Page 932 has a gap between its two lead ranges: bytes 0xA0 to 0xDF stand alone there, so the
    // general range below would swallow the byte after them.
    if (codePage == 932)
        return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
    if (IsDoubleByte(codePage))
        return byte >= 0x81 && byte <= 0xFE;
    return false;
}

void CodePage::Decode(int codePage, const char* data, std::size_t size, QString& out) {
    if (const char* name = DoubleByteName(codePage)) {
        // The decoder lives for this call only, so data must hold whole characters: a lead byte at
        // the end is not joined to a trail byte passed in the next call.
        QStringDecoder decoder(name);
        if (decoder.isValid()) {
            out += decoder.decode(QByteArrayView(data, static_cast<qsizetype>(size)));
            return;
        }
        // This Qt cannot convert the page: keep one replacement per character.
        for (std::size_t i = 0; i < size; ++i) {
            const auto byte = static_cast<unsigned char>(data[i]);
            if (byte < 0x80) {
                out += QChar(byte);
            } else {
                out += QChar(QChar::ReplacementCharacter);
                // The trail byte is skipped with its lead byte: in page 932 the bytes 41 82 A0
                // give "A" and one replacement character. A lead byte at the very end gives one
                // too.
                if (IsLeadByte(codePage, byte) && i + 1 < size)
                    ++i;
            }
        }
        return;
    }
    const char16_t* table = SingleByteTable(codePage);
    // An unknown page is read as 1252 rather than refused; callers that care ask IsKnown first.
    if (table == nullptr)
        table = codepages::kCp1252;
    for (std::size_t i = 0; i < size; ++i) {
        const auto byte = static_cast<unsigned char>(data[i]);
        out += QChar(byte < 0x80 ? char16_t(byte) : table[byte - 0x80]);
    }
}

int CodePage::EncodeCp1252(char16_t c) {
    // Built on the first call and shared by later ones, since filling 65536 entries each time
    // would be costly.
    static const Cp1252Reverse reverse;
    return reverse.byteOf[c];
}

} // namespace zarpine
