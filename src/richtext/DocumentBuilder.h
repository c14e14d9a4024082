#pragma once

#include <QTextFormat>

#include <string_view>

class QTextDocument;
class QTextDocumentPrivate;
class QTextList;

namespace zarpine {

// Appends paragraphs and runs to a document straight through its piece table.
// A 1 MiB body has tens of thousands of runs; through a cursor each one copies,
// re-hashes and compares its format before the text goes in. Here a format is
// entered once and its index reused.
//
// The document must not be edited otherwise while a builder is alive, and
// undo recording must be off.
class DocumentBuilder {
public:
    // Empties the document and opens one edit for the whole build.
    explicit DocumentBuilder(QTextDocument& doc);
    ~DocumentBuilder();
    DocumentBuilder(const DocumentBuilder&) = delete;
    DocumentBuilder& operator=(const DocumentBuilder&) = delete;

    // The index of a character format in the document's own table.
    int CharFormatIndex(const QTextCharFormat& format);
    // Ends the last paragraph and starts a new one; the first call formats the
    // document's first paragraph instead. A block format naming a list's
    // object index puts the paragraph into that list.
    void AddParagraph(const QTextBlockFormat& format, int charFormatIndex);
    // Text without paragraph or frame marks, at the end of the last paragraph.
    void AddText(std::u16string_view text, int charFormatIndex);
    // A list that paragraphs join through their block format.
    QTextList* CreateList(const QTextListFormat& format);

private:
    QTextDocument& doc;
    QTextDocumentPrivate* priv;
    bool firstParagraph = true;
    // Where text goes: before the closing paragraph mark. Kept here, as the
    // piece table finds its length only by walking its tree.
    int end = 0;
};

} // namespace zarpine
