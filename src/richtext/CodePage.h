#pragma once

#include <QString>

#include <cstddef>

namespace zarpine {

// Windows code pages as RTF names them (\ansicpg, \fcharset). Single-byte pages
// come from our own tables; the East Asian double-byte pages go through
// QStringDecoder when this Qt knows them, otherwise each character becomes U+FFFD.
class CodePage {
public:
    static constexpr int kDefault = 1252;

    // The code page of an RTF/Windows character set number; 0 when the character
    // set names none (default, symbol, OEM), so the document's page applies.
    static int FromCharset(int charset);
    static bool IsKnown(int codePage);
    static bool IsDoubleByte(int codePage);
    static bool IsLeadByte(int codePage, unsigned char byte);

    // Appends the text of the bytes in the code page (1252 for pages we do not know).
    static void Decode(int codePage, const char* data, std::size_t size, QString& out);

    // The byte that stands for the character in code page 1252, or -1.
    static int EncodeCp1252(char16_t c);
};

} // namespace zarpine
