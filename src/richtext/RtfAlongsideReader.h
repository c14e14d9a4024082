#pragma once

#include <string_view>

namespace zarpine {

class RtfParagraphAssembler;

// Reads a long body on a second thread while the calling thread puts the
// paragraphs read so far into the document; the document never leaves the
// calling thread. An exception on either side ends both and is passed on.
class RtfAlongsideReader {
public:
    static void Read(std::string_view data, int maxChars, RtfParagraphAssembler& assembler);
};

} // namespace zarpine
