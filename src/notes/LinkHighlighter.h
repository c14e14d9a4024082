#pragma once

#include <QSyntaxHighlighter>

#include <utility>
#include <vector>

namespace zarpine::notes {

// Shows the web addresses in a body as links, the way the rich-edit control's
// automatic link detection does. The link look is a layout overlay: it is never
// part of the stored text or the undo history.
class LinkHighlighter : public QSyntaxHighlighter {
    Q_OBJECT
public:
    explicit LinkHighlighter(QTextDocument* document);

    // (start, length) of each link in a paragraph's text.
    static std::vector<std::pair<int, int>> FindLinks(const QString& text);
    // The link's text at a document position, or an empty text.
    static QString LinkAt(const QTextDocument& document, int position);

protected:
    void highlightBlock(const QString& text) override;
};

} // namespace zarpine::notes
