#pragma once

#include "richtext/DocumentBuilder.h"
#include "richtext/RtfFormat.h"
#include "richtext/RtfParagraph.h"

#include <array>
#include <vector>

class QTextList;

namespace zarpine {

// Puts the paragraphs the RTF reader has read into a document, in order, and
// gathers them into lists.
class RtfParagraphAssembler {
public:
    // Empties the document; it stays in one edit until the assembler is gone.
    explicit RtfParagraphAssembler(QTextDocument& doc);

    void Add(RtfParagraphBatch& batch);

private:
    QTextList* ListFor(const RtfParagraph& paragraph);

    struct OpenList {
        QTextList* list = nullptr;
        ListKind kind = kNoList;
        int number = 0;
    };

    DocumentBuilder builder;
    std::vector<int> formatIndex; // the reader's format number -> the document's index
    std::array<OpenList, rtf::kListLevels> openLists{};
};

} // namespace zarpine
