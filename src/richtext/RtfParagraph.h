#pragma once

#include <QTextFormat>

#include <cstdint>
#include <string>
#include <vector>

namespace zarpine {

// List kinds, in the order of the paragraph dialog's numbering list.
enum ListKind : std::uint8_t {
    kNoList,
    kBullet,
    kDecimal,
    kLowerAlpha,
    kUpperAlpha,
    kLowerRoman,
    kUpperRoman
};

// A stretch of a paragraph's text in one character format. Formats are
// numbered in the order the reader met them, over the whole document.
struct RtfRun {
    std::size_t start = 0;
    std::size_t length = 0;
    int format = 0;
};

// A paragraph as the RTF reader has read it, not yet in any document.
struct RtfParagraph {
    QTextBlockFormat format; // everything but the list
    ListKind list = kNoList;
    int listNumber = 0; // the list's number in the file, 0 when the paragraph numbers itself
    int level = 0;      // outline level of the list, 0 at the top
    int start = 1;      // first number of a numbered list
    int markFormat = 0;
    std::u16string text;
    std::vector<RtfRun> runs;
};

// Paragraphs handed on together, with the character formats first used in them.
struct RtfParagraphBatch {
    std::vector<QTextCharFormat> newFormats; // numbered on from the previous batch
    std::vector<RtfParagraph> paragraphs;
    std::size_t characters = 0;
};

} // namespace zarpine
