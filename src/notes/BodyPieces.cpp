#include "notes/BodyPieces.h"

#include <QTextBlock>
#include <QTextBoundaryFinder>
#include <QTextDocument>
#include <QTextList>

#include <algorithm>

namespace zarpine {

namespace {

// Where a piece that starts at `start` ends: after a space in its last stretch
// when there is one (prose then breaks between words), else at the first
// character boundary from kPiece on.
qsizetype PieceEnd(const QString& text, qsizetype start) {
    constexpr qsizetype kLookBack = 512;
    const qsizetype target = start + BodyPieces::kPiece;
    for (qsizetype i = target; i > target - kLookBack; --i)
        if (text.at(i - 1).isSpace())
            return i;
    // Characters form one only with their near neighbours: a short stretch is enough to look at.
    constexpr qsizetype kAround = 32;
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text.mid(target - kAround, 2 * kAround));
    graphemes.setPosition(kAround);
    if (graphemes.isAtBoundary())
        return target;
    const qsizetype next = graphemes.toNextBoundary();
    return next < 0 ? std::min(text.size(), target + kAround) : target - kAround + next;
}

} // namespace

void BodyPieces::Split(QTextDocument& doc) {
    std::vector<QTextBlock> longBlocks;
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next())
        if (block.length() - 1 > kLongest)
            longBlocks.push_back(block);
    // From the end, so that the positions still to come stay where they are.
    for (auto it = longBlocks.rbegin(); it != longBlocks.rend(); ++it) {
        const QTextBlock block = *it;
        const QString text = block.text();
        std::vector<qsizetype> cuts;
        for (qsizetype start = 0; text.size() - start > kPiece + kPiece / 2;) {
            start = PieceEnd(text, start);
            if (start >= text.size())
                break;
            cuts.push_back(start);
        }
        QTextList* list = block.textList();
        for (auto cut = cuts.rbegin(); cut != cuts.rend(); ++cut) {
            QTextCursor cursor(&doc);
            const int at = block.position() + static_cast<int>(*cut);
            cursor.setPosition(at);
            // A piece is not a paragraph of its own: no indent, numbering or space above.
            QTextBlockFormat format = cursor.blockFormat();
            format.setTopMargin(0);
            format.setTextIndent(0);
            if (cut != cuts.rbegin())
                format.setBottomMargin(0);
            cursor.insertBlock(format);
            if (list != nullptr)
                list->remove(cursor.block());
            marks.emplace_back(&doc);
            marks.back().setPosition(at);
        }
    }
}

bool BodyPieces::Join(QTextDocument& doc) {
    if (marks.empty())
        return false;
    std::sort(marks.begin(), marks.end(),
              [](const QTextCursor& a, const QTextCursor& b) { return a.position() > b.position(); });
    // Not an edit of the user's: no undo step, and the modified mark stays as it was.
    const bool undo = doc.isUndoRedoEnabled();
    const bool modified = doc.isModified();
    doc.setUndoRedoEnabled(false);
    QTextCursor edit(&doc);
    edit.beginEditBlock();
    for (const QTextCursor& mark : marks) {
        const int at = mark.position();
        // Only a mark that is still there: nothing may have taken it out, but
        // a paragraph mark of the user's is never joined.
        if (doc.characterAt(at) != QChar::ParagraphSeparator)
            continue;
        QTextCursor join(&doc);
        join.setPosition(at);
        join.deleteChar();
    }
    edit.endEditBlock();
    doc.setUndoRedoEnabled(undo);
    doc.setModified(modified);
    marks.clear();
    return true;
}

} // namespace zarpine
