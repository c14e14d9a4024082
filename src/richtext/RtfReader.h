#pragma once

#include <cstddef>
#include <string_view>

class QTextDocument;

namespace zarpine {

// Reads the RTF that rich-edit controls, WordPad and LibreOffice write into a
// QTextDocument. Bad input never throws: what can be read is loaded, unknown
// control words are ignored, and every table and nesting level has a limit.
class RtfReader {
public:
    // Whether the bytes start (after white space) with the RTF signature "{\rtf".
    static bool LooksLikeRtf(std::string_view data);

    // Replaces the document's content. Returns false, leaving the document
    // untouched, when the data is not RTF. maxChars > 0 stops the text there, as
    // an edit control's text limit does.
    static bool Read(std::string_view data, QTextDocument& doc, int maxChars = 0);

    // From this size on, reading and filling the document run side by side.
    static constexpr std::size_t kParallelBytes = 256 * 1024;
};

} // namespace zarpine
