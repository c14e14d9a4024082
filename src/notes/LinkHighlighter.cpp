#include "notes/LinkHighlighter.h"

#include <QRegularExpression>
#include <QTextBlock>
#include <QTextDocument>

namespace zarpine::notes {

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

LinkHighlighter::LinkHighlighter(QTextDocument* document) : QSyntaxHighlighter(document) {}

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
        if (offset >= start && offset < start + length)
            return text.mid(start, length);
    }
    return {};
}

void LinkHighlighter::highlightBlock(const QString& text) {
    QTextCharFormat link;
    link.setForeground(QColor(0, 0, 255));
    link.setFontUnderline(true);
    for (const auto& [start, length] : FindLinks(text))
        setFormat(start, length, link);
}

} // namespace zarpine::notes
