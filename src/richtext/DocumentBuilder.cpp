#include "richtext/DocumentBuilder.h"

#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>

// Qt's own document internals; the build pins the exact Qt version they belong to.
#include <private/qtextdocument_p.h>

namespace zarpine {

DocumentBuilder::DocumentBuilder(QTextDocument& document)
    : doc(document), priv(QTextDocumentPrivate::get(&document)) {
    doc.clear();
    priv->beginEditBlock();
    // Every cursor on the document stands at its start now, and the start stays
    // where it is while paragraphs are added after it: moving each cursor on
    // every insertion would be wasted work.
    priv->blockCursorAdjustment = true;
}

DocumentBuilder::~DocumentBuilder() {
    priv->blockCursorAdjustment = false;
    priv->endEditBlock();
}

int DocumentBuilder::CharFormatIndex(const QTextCharFormat& format) {
    return priv->formatCollection()->indexForFormat(format);
}

void DocumentBuilder::AddParagraph(const QTextBlockFormat& format, int charFormatIndex) {
    if (firstParagraph) {
        firstParagraph = false;
        QTextCursor cursor(&doc);
        cursor.setBlockFormat(format);
        cursor.setBlockCharFormat(priv->formatCollection()->charFormat(charFormatIndex));
        return;
    }
    // The new paragraph mark goes before the document's closing one.
    Q_ASSERT(end == priv->length() - 1);
    priv->insertBlock(end, priv->formatCollection()->indexForFormat(format), charFormatIndex);
    ++end;
}

void DocumentBuilder::AddText(std::u16string_view text, int charFormatIndex) {
    // The document copies the characters into its own buffer.
    const QString chars = QString::fromRawData(reinterpret_cast<const QChar*>(text.data()),
                                               static_cast<qsizetype>(text.size()));
    Q_ASSERT(end == priv->length() - 1);
    priv->insert(end, chars, charFormatIndex);
    end += static_cast<int>(chars.size());
}

QTextList* DocumentBuilder::CreateList(const QTextListFormat& format) {
    return qobject_cast<QTextList*>(priv->createObject(format));
}

} // namespace zarpine
