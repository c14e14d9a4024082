/*
 * Loads RTF bytes into a QTextDocument while undo recording is off, then puts the setting back.
 * Read checks the signature, drops the outer brace and chooses a route by the bytes left: below
 * kParallelBytes the parser feeds the assembler directly, batch by batch, and otherwise
 * RtfAlongsideReader drives it.
 */
#include "richtext/RtfReader.h"

#include "richtext/RtfAlongsideReader.h"
#include "richtext/RtfParagraph.h"
#include "richtext/RtfParagraphAssembler.h"
#include "richtext/RtfParser.h"

#include <QTextDocument>

namespace zarpine {

bool RtfReader::LooksLikeRtf(std::string_view data) {
    std::size_t i = 0;
    while (i < data.size() && (data[i] == ' ' || data[i] == '\t' || data[i] == '\r' || data[i] == '\n'))
        ++i;
    return data.substr(i, 5) == "{\\rtf";
}

bool RtfReader::Read(std::string_view data, QTextDocument& doc, int maxChars) {
    if (!LooksLikeRtf(data))
        return false;
    // Only white space can stand before the brace, because LooksLikeRtf has just found it there.
    while (!data.empty() && data.front() != '{')
        data.remove_prefix(1);
    data.remove_prefix(1); // the outer group is the document itself
    // Loading is not an edit the user could undo; recording it would only cost time.
    const bool undo = doc.isUndoRedoEnabled();
    doc.setUndoRedoEnabled(false);
    {
        RtfParagraphAssembler assembler(doc);
        if (data.size() < RtfReader::kParallelBytes) {
            RtfParser(data, maxChars, [&assembler](RtfParagraphBatch&& batch) {
                assembler.Add(batch);
                return true;
            }).Run();
        } else {
            RtfAlongsideReader::Read(data, maxChars, assembler);
        }
    }
    doc.setUndoRedoEnabled(undo);
    return true;
}

} // namespace zarpine
