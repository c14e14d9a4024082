/*
 * Finds web addresses in paragraphs and underlines them in blue through the text layout, leaving
 * the document itself untouched. A change in the document leads to HighlightBlocks, which runs
 * Highlight on each paragraph touched. FindLinks does the searching for both the display and
 * LinkAt, so what is shown and what is found at a position follow the same rules.
 */
#include "notes/LinkHighlighter.h"

#include <QRegularExpression>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

namespace zarpine {

namespace {

// The schemes the rich-edit control recognises, and addresses starting with "www.".
const QRegularExpression& LinkPattern() {
    static const QRegularExpression pattern(
        QStringLiteral("(?<![\\w@.])(?:(?:https?|ftp|file|gopher|nntp|prospero|telnet|wais|news|mailto):"
                       "|www\\.)[^\\s<>\"{}|\\\\^`\\x{2028}]+"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
    return pattern;
}

} // namespace

LinkHighlighter::LinkHighlighter(QTextDocument* doc) : QObject(doc), document(doc) {
    // Told before the layout hears of the change, so the new look costs no second layout.
    connect(doc, &QTextDocument::contentsChange, this,
            [this](int position, int, int added) { HighlightBlocks(position, position + added); });
    // Covers the text that was there before the signal was connected.
    HighlightBlocks(0, doc->characterCount());
}

std::vector<std::pair<int, int>> LinkHighlighter::FindLinks(const QString& text) {
    std::vector<std::pair<int, int>> links;
    auto it = LinkPattern().globalMatch(text);
    while (it.hasNext()) {
        const auto match = it.next();
        int start = static_cast<int>(match.capturedStart());
        int length = static_cast<int>(match.capturedLength());
        // Punctuation that ends a sentence is not part of the address.
        while (length > 0 && QStringLiteral(".,;:!?)'").contains(text.at(start + length - 1)))
            --length;
        const QString found = text.mid(start, length);
        if (found.endsWith(QLatin1Char(':')) || length <= 4)
            continue;
        links.emplace_back(start, length);
    }
    return links;
}

QString LinkHighlighter::LinkAt(const QTextDocument& document, int position) {
    const QTextBlock block = document.findBlock(position);
    if (!block.isValid())
        return {};
    const int offset = position - block.position();
    const QString text = block.text();
    for (const auto& [start, length] : FindLinks(text)) {
        // The end is exclusive: in a paragraph starting at 100, a link (4, 10) covers positions
        // 104 to 113.
        if (offset >= start && offset < start + length)
            return text.mid(start, length);
    }
    return {};
}

// The end counts too, which matters when a paragraph is split: a break inserted at 7 gives the
// range 7 to 8, and the new paragraph starting at 8 is searched as well.
void LinkHighlighter::HighlightBlocks(int from, int to) {
    for (QTextBlock block = document->findBlock(from); block.isValid() && block.position() <= to;
         block = block.next())
        Highlight(block);
}

void LinkHighlighter::Highlight(const QTextBlock& block) {
    QTextLayout* layout = block.layout();
    const QList<QTextLayout::FormatRange> shown = layout->formats();
    const std::vector<std::pair<int, int>> links = FindLinks(block.text());
    // Old formats without links must still go on, or a former link would keep its look.
    if (links.empty() && shown.isEmpty())
        return;
    // Text being composed by an input method sits in the layout's text, not the
    // block's, and keeps the look the editor gave it.
    const int preeditStart = layout->preeditAreaPosition();
    const int preeditLength = static_cast<int>(layout->preeditAreaText().size());
    QList<QTextLayout::FormatRange> ranges;
    if (preeditLength > 0) {
        for (const QTextLayout::FormatRange& range : shown) {
            if (range.start >= preeditStart && range.start + range.length <= preeditStart + preeditLength)
                ranges.append(range);
        }
    }
    QTextCharFormat look;
    look.setForeground(QColor(0, 0, 255));
    look.setFontUnderline(true);
    // Links are measured in the block's text and must be shifted around the composed text. With 3
    // characters composed at 10, a link (12, 8) moves to start 15, and a link (5, 8) grows to
    // length 11.
    for (const auto& [start, length] : links) {
        QTextLayout::FormatRange range{start, length, look};
        if (preeditLength > 0 && start >= preeditStart)
            range.start += preeditLength;
        else if (preeditLength > 0 && start + length >= preeditStart)
            range.length += preeditLength;
        ranges.append(range);
    }
    // Setting equal formats again would only make the layout do needless work.
    if (ranges != shown)
        layout->setFormats(ranges);
}

} // namespace zarpine
