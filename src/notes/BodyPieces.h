#pragma once

#include <QTextCursor>

#include <vector>

class QTextDocument;

namespace zarpine {

// A paragraph is laid out as a whole, at a cost that grows with it: a
// paragraph of a million characters takes a fifth of a second and tens of MB
// each time. Until the body is first touched, such a paragraph is shown as
// pieces of a few thousand characters, divided by paragraph marks that are
// not the user's; they are taken out again, and the paragraph laid out once,
// before anything reads, stores or changes the text.
class BodyPieces {
public:
    // A paragraph longer than this is shown in pieces of about kPiece characters.
    static constexpr int kLongest = 65536;
    static constexpr int kPiece = 8192;

    // Divides the document's long paragraphs. Call it with undo off, inside an
    // edit block that also holds the loading, so that nothing is laid out twice.
    void Split(QTextDocument& doc);
    // Takes out every mark Split made, in one edit block that is not an undo
    // step and keeps the modified mark; the document is as before Split.
    // False when there was nothing to join.
    bool Join(QTextDocument& doc);
    bool Any() const { return !marks.empty(); }
    // Forgets the marks of a document that is being replaced.
    void Forget() { marks.clear(); }

private:
    // Each stands just before one of the marks; cursors follow any edit.
    std::vector<QTextCursor> marks;
};

} // namespace zarpine
