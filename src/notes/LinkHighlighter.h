#pragma once

#include <QObject>

#include <utility>
#include <vector>

class QTextBlock;
class QTextDocument;

namespace zarpine {

// Shows the web addresses in a body as links, the way the rich-edit control's
// automatic link detection does. The link look is a layout overlay: it is never
// part of the stored text or the undo history. Only the paragraphs a change
// touches are looked at again, before they are laid out, and one without links
// costs a search of its text and nothing more.
class LinkHighlighter : public QObject {
    Q_OBJECT
public:
    explicit LinkHighlighter(QTextDocument* document);

    // (start, length) of each link in a paragraph's text.
    static std::vector<std::pair<int, int>> FindLinks(const QString& text);
    // The link's text at a document position, or an empty text.
    static QString LinkAt(const QTextDocument& document, int position);

private:
    void HighlightBlocks(int from, int to);
    static void Highlight(const QTextBlock& block);

    QTextDocument* document;
};

} // namespace zarpine
