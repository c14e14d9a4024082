#include "richtext/RtfParagraphAssembler.h"

#include "richtext/RtfFormat.h"

#include <QTextList>

#include <algorithm>

namespace zarpine {

namespace {

QTextListFormat::Style StyleOf(ListKind kind) {
    switch (kind) {
    case kBullet:
        return QTextListFormat::ListDisc;
    case kLowerAlpha:
        return QTextListFormat::ListLowerAlpha;
    case kUpperAlpha:
        return QTextListFormat::ListUpperAlpha;
    case kLowerRoman:
        return QTextListFormat::ListLowerRoman;
    case kUpperRoman:
        return QTextListFormat::ListUpperRoman;
    default:
        return QTextListFormat::ListDecimal;
    }
}

} // namespace

RtfParagraphAssembler::RtfParagraphAssembler(QTextDocument& doc) : builder(doc) {}

void RtfParagraphAssembler::Add(RtfParagraphBatch& batch) {
    for (const QTextCharFormat& format : batch.newFormats)
        formatIndex.push_back(builder.CharFormatIndex(format));
    for (RtfParagraph& paragraph : batch.paragraphs) {
        if (QTextList* list = ListFor(paragraph))
            paragraph.format.setObjectIndex(list->objectIndex());
        builder.AddParagraph(paragraph.format,
                             formatIndex.at(static_cast<std::size_t>(paragraph.markFormat)));
        const std::u16string_view text(paragraph.text);
        for (const RtfRun& run : paragraph.runs)
            builder.AddText(text.substr(run.start, run.length),
                            formatIndex.at(static_cast<std::size_t>(run.format)));
    }
}

// Lists nest as an outline: a paragraph continues the open list of its level
// when kind and list number agree, and closes the deeper ones; a paragraph
// outside any list closes them all, as the rich-edit control numbers paragraphs.
// Paragraphs numbered the rich-edit way carry no list number, so adjacent lists
// of one kind are one list there.
QTextList* RtfParagraphAssembler::ListFor(const RtfParagraph& paragraph) {
    const ListKind kind = paragraph.list;
    const int level = paragraph.level;
    if (kind == kNoList) {
        openLists.fill(OpenList{});
        return nullptr;
    }
    const auto index = static_cast<std::size_t>(std::clamp(level, 0, rtf::kListLevels - 1));
    for (std::size_t deeper = index + 1; deeper < openLists.size(); ++deeper)
        openLists[deeper] = OpenList{};
    OpenList& open = openLists[index];
    if (open.list != nullptr && open.kind == kind && open.number == paragraph.listNumber &&
        open.list->count() < rtf::kMaxListParagraphs)
        return open.list;
    QTextListFormat lf;
    lf.setStyle(StyleOf(kind));
    lf.setIndent(level + 1);
    if (kind != kBullet) {
        lf.setNumberSuffix(QStringLiteral("."));
        lf.setProperty(rtf::kListStartProperty, paragraph.start);
    }
    open = OpenList{builder.CreateList(lf), kind, paragraph.listNumber};
    return open.list;
}

} // namespace zarpine
