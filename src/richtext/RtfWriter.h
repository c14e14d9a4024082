#pragma once

#include <string>

class QTextDocument;

namespace zarpine {

// Writes a QTextDocument as 7-bit RTF that rich-edit controls, WordPad,
// LibreOffice and RtfReader read back with the same formatting: non-ASCII text
// as \uN with a code page 1252 fallback, lists in the rich-edit \pn form,
// links as HYPERLINK fields.
class RtfWriter {
public:
    static std::string Write(const QTextDocument& doc);
};

} // namespace zarpine
