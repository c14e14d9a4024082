// Random documents survive RtfWriter -> RtfReader with the same text and formatting.
#include "RtfTestUtil.h"

#include "richtext/RtfReader.h"
#include "richtext/RtfWriter.h"

#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>

#include <gtest/gtest.h>

#include <random>

using zarpine::RtfReader;
using zarpine::RtfWriter;
using zarpine::test::DescribeDocument;

namespace {

// Builds a document from a seed: every choice is drawn from one generator, so a seed printed by a
// failing test rebuilds the same document in the same build. Adding, removing or reordering a draw
// changes what every seed stands for.
class RandomDocument {
public:
    explicit RandomDocument(unsigned seed) : rng(seed) {}

    // A few paragraphs, or as many as asked for.
    void Fill(QTextDocument& doc, int paragraphs = 0) {
        QTextCursor cursor(&doc);
        if (paragraphs <= 0)
            paragraphs = Pick(1, 8);
        // The list that the previous paragraph belongs to, or null when that paragraph was in
        // none.
        QTextList* list = nullptr;
        for (int p = 0; p < paragraphs; ++p) {
            QTextBlockFormat bf = RandomBlockFormat();
            const bool inList = Pick(0, 3) == 0;
            // A new document already holds one empty block. The first paragraph therefore formats
            // that block; inserting one for it too would leave an empty paragraph on top.
            if (p == 0)
                cursor.setBlockFormat(bf);
            else
                cursor.insertBlock(bf);
            if (inList) {
                const QTextListFormat::Style styles[] = {
                    QTextListFormat::ListDisc,       QTextListFormat::ListDecimal,
                    QTextListFormat::ListLowerAlpha, QTextListFormat::ListUpperAlpha,
                    QTextListFormat::ListLowerRoman, QTextListFormat::ListUpperRoman};
                const auto style = styles[Pick(0, 5)];
                const int indent = Pick(1, 3);
                // Joins only the list of the paragraph just before, and only with equal style and
                // indent. Two separate lists of one kind therefore never stand side by side here;
                // WritingWhatWasReadIsStable feeds that case in by hand.
                if (list != nullptr && list->format().style() == style && list->format().indent() == indent) {
                    list->add(cursor.block());
                } else {
                    QTextListFormat lf;
                    lf.setStyle(style);
                    lf.setIndent(indent);
                    list = cursor.createList(lf);
                }
                // The format is read back from the block because it now carries the list
                // membership. Setting bf again would take the paragraph out of its list. The drawn
                // margins stay and only the text indent is zeroed.
                QTextBlockFormat listBlock = cursor.blockFormat();
                listBlock.setTextIndent(0);
                cursor.setBlockFormat(listBlock);
            } else {
                list = nullptr;
            }
            // Zero runs are wanted too, since they leave paragraphs with no text in the middle of
            // the document or at its end.
            const int runs = Pick(0, 5);
            for (int r = 0; r < runs; ++r)
                cursor.insertText(RandomText(), RandomCharFormat());
        }
    }

private:
    // Both ends are included, so Pick(0, 3) == 0 holds for one draw in four, and an array of six
    // is indexed with Pick(0, 5).
    int Pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); }

    // Each property is set only in some of the draws, so formats that leave it unset are tested as
    // well. Lengths are whole fifteenths of a pixel, which is one twip at 96 dots per inch. RTF
    // counts lengths in whole twips, so 100 / 15.0 pixels can be written as 100 without rounding.
    QTextBlockFormat RandomBlockFormat() {
        QTextBlockFormat bf;
        const Qt::Alignment aligns[] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight, Qt::AlignJustify};
        if (Pick(0, 1) == 1)
            bf.setAlignment(aligns[Pick(0, 3)]);
        if (Pick(0, 2) == 0)
            bf.setLeftMargin(Pick(1, 2000) / 15.0);
        if (Pick(0, 2) == 0)
            bf.setRightMargin(Pick(1, 2000) / 15.0);
        if (Pick(0, 2) == 0)
            bf.setTextIndent(Pick(-500, 500) / 15.0);
        if (Pick(0, 2) == 0)
            bf.setTopMargin(Pick(1, 600) / 15.0);
        if (Pick(0, 2) == 0)
            bf.setBottomMargin(Pick(1, 600) / 15.0);
        // Draws 3 and 4 leave the line height unset. The proportional case gives 25 to 300 percent
        // in steps of five; the other two are lengths in fifteenths of a pixel like the margins.
        switch (Pick(0, 4)) {
        case 0:
            bf.setLineHeight(Pick(5, 60) * 5.0, QTextBlockFormat::ProportionalHeight);
            break;
        case 1:
            bf.setLineHeight(Pick(1, 800) / 15.0, QTextBlockFormat::MinimumHeight);
            break;
        case 2:
            bf.setLineHeight(Pick(1, 800) / 15.0, QTextBlockFormat::FixedHeight);
            break;
        default:
            break;
        }
        return bf;
    }

    QColor RandomColor() { return QColor(Pick(0, 255), Pick(0, 255), Pick(0, 255)); }

    QTextCharFormat RandomCharFormat() {
        static const char* families[] = {"Arial", "Times New Roman", "Courier New", "DejaVu Sans",
                                         "Segoe UI"};
        QTextCharFormat fmt;
        fmt.setFontFamilies({QString::fromLatin1(families[Pick(0, 4)])});
        // Sizes run from 6 to 48 points in half points, the unit of RTF's \fs: a draw of 13 is 6.5
        // points and fits \fs13 exactly.
        fmt.setFontPointSize(Pick(12, 96) / 2.0);
        fmt.setFontWeight(Pick(0, 1) ? QFont::Bold : QFont::Normal);
        fmt.setFontItalic(Pick(0, 1));
        fmt.setFontUnderline(Pick(0, 1));
        fmt.setFontStrikeOut(Pick(0, 3) == 0);
        if (Pick(0, 5) == 0)
            fmt.setVerticalAlignment(Pick(0, 1) ? QTextCharFormat::AlignSuperScript
                                                : QTextCharFormat::AlignSubScript);
        if (Pick(0, 1))
            fmt.setForeground(RandomColor());
        if (Pick(0, 4) == 0)
            fmt.setBackground(RandomColor());
        // About one run in seven is a link. The targets contain an ampersand, a space and a single
        // backslash, which have to come through the quoting of a field instruction and RTF's own
        // escaping unchanged.
        if (Pick(0, 6) == 0) {
            static const char* links[] = {"http://example.com/a?b=c&d=e", "mailto:someone@example.org",
                                          "https://example.net/path with space", "file:///tmp/x\\y"};
            fmt.setAnchor(true);
            fmt.setAnchorHref(QString::fromLatin1(links[Pick(0, 3)]));
        }
        return fmt;
    }

    QString RandomText() {
        static const char16_t pieces[] = {u'a',   u'Z',  u'0',   u' ',   u'\\',  u'{',   u'}',
                                          u';',   u'\t', 0x2028, 0xE9,   0xDF,   0x20AC, 0x3B1,
                                          0x416,  0x5D0, 0x627,  0xE01,  0x4E2D, 0x65E5, 0xAC00,
                                          0x2014, 0xA0,  0xFFFD, 0x7FFF, 0x8000, 0xFFEE};
        QString text;
        const int length = Pick(1, 12);
        for (int i = 0; i < length; ++i) {
            // The pair adds two QChars in one turn, so a text of 12 turns can be up to 24 code
            // units long.
            if (Pick(0, 15) == 0) {
                text += QString::fromUtf16(u"\U0001F600"); // a surrogate pair
                continue;
            }
            text += QChar(pieces[Pick(0, static_cast<int>(std::size(pieces)) - 1)]);
        }
        return text;
    }

    std::mt19937 rng;
};

TEST(RtfRoundTrip, RandomDocumentsKeepTextAndFormatting) {
    for (unsigned seed = 1; seed <= 300; ++seed) {
        QTextDocument original;
        RandomDocument(seed).Fill(original);
        const std::string rtf = RtfWriter::Write(original);
        // RTF is a 7-bit format here, so anything beyond ASCII has to leave the writer as an
        // escape. The cast matters where char is signed: a byte such as 0xE9 would be negative and
        // pass the comparison.
        for (const char c : rtf)
            ASSERT_LT(static_cast<unsigned char>(c), 0x80) << "seed " << seed;
        QTextDocument copy;
        ASSERT_TRUE(RtfReader::Read(rtf, copy));
        // Stops at the first seed that differs, and prints the RTF along with it.
        ASSERT_EQ(DescribeDocument(original), DescribeDocument(copy)) << "seed " << seed << "\n" << rtf;
        // A second trip is stable byte for byte.
        EXPECT_EQ(rtf, RtfWriter::Write(copy)) << "seed " << seed;
    }
}

// A long body is read on a second thread while the document fills; nothing may
// come out different, or in another order, and the text limit still holds.
TEST(RtfRoundTrip, LongBodiesComeOutTheSame) {
    QTextDocument original;
    RandomDocument(2026).Fill(original, 3000);
    const std::string rtf = RtfWriter::Write(original);
    // Guards the test itself: a body below this size would not reach the threaded path, and the
    // comparisons would pass without having tried it.
    ASSERT_GE(rtf.size(), RtfReader::kParallelBytes);
    QTextDocument copy;
    ASSERT_TRUE(RtfReader::Read(rtf, copy));
    EXPECT_EQ(DescribeDocument(original), DescribeDocument(copy));
    EXPECT_EQ(rtf, RtfWriter::Write(copy));

    // The count includes one separator per block, while the limit is checked against text alone.
    // copy still holds the whole document from the read before, so the check also shows that a
    // read replaces the old content.
    const int limit = original.characterCount() / 2;
    ASSERT_TRUE(RtfReader::Read(rtf, copy, limit));
    const QString text = copy.toPlainText();
    // Takes the line breaks out of the count: "ab\nc" has size 4 in 2 blocks, which gives 3
    // characters of text.
    EXPECT_LE(text.size() - copy.blockCount() + 1, limit);
    // The last character before the cut is left out of the comparison; all the text ahead of it
    // must be the beginning of the original.
    EXPECT_TRUE(original.toPlainText().startsWith(text.left(text.size() - 1)));
}

// Word processors take all the \\pn paragraphs of a file for one list; the list
// table tells them where each list starts and how it counts.
TEST(RtfRoundTrip, EveryListHasItsOwnEntryInTheListTable) {
    struct Item {
        const char* text;
        QTextListFormat::Style style; // ListStyleUndefined: no list
        int indent;
    };
    // These items make five lists: "one" and "two" share the first, "alpha" is the second, "again"
    // the third, "sub" the fourth and "bullet" the fifth. The plain "middle" is what parts "again"
    // from the first decimal list.
    const Item items[] = {
        {"one", QTextListFormat::ListDecimal, 1},      {"two", QTextListFormat::ListDecimal, 1},
        {"alpha", QTextListFormat::ListLowerAlpha, 1}, {"middle", QTextListFormat::ListStyleUndefined, 0},
        {"again", QTextListFormat::ListDecimal, 1},    {"sub", QTextListFormat::ListUpperRoman, 2},
        {"bullet", QTextListFormat::ListDisc, 1}};
    QTextDocument original;
    QTextCursor cursor(&original);
    QTextCharFormat font;
    font.setFontFamilies({QStringLiteral("Arial")});
    font.setFontPointSize(10);
    QTextList* list = nullptr;
    for (const Item& item : items) {
        // Compares addresses, not letters: only the first item is written into the block the
        // document starts with.
        if (item.text != items[0].text)
            cursor.insertBlock(QTextBlockFormat());
        if (item.style == QTextListFormat::ListStyleUndefined) {
            list = nullptr;
        } else if (list != nullptr && list->format().style() == item.style) {
            // Style alone decides here, which is enough because no neighbouring items share a
            // style at different indents.
            list->add(cursor.block());
        } else {
            QTextListFormat lf;
            lf.setStyle(item.style);
            lf.setIndent(item.indent);
            list = cursor.createList(lf);
        }
        cursor.insertText(QString::fromLatin1(item.text), font);
    }

    const std::string rtf = RtfWriter::Write(original);
    // The \fi after each \ls number makes the match exact, so a paragraph with \ilvl between them
    // cannot stand in for one without. Indent 2 becomes \ilvl1, as levels count from zero. In
    // \leveltext the first byte is the length: \'02\'00. means two characters, the number of level
    // 0 and a full stop, and \'01\'b7 is a single bullet.
    for (const char* expected :
         {"\\ls1\\fi", "\\ls2\\fi", "\\ls3\\fi", "\\ls4\\ilvl1\\fi", "\\ls5\\fi",
          "{\\listoverride\\listid5\\listoverridecount0\\ls5}",
          "{\\listlevel\\levelnfc4\\leveljc0\\levelfollow0\\levelstartat1{\\leveltext\\'02\\'00.;}",
          "{\\listlevel\\levelnfc1\\leveljc0\\levelfollow0\\levelstartat1{\\leveltext\\'02\\'01.;}",
          "{\\listlevel\\levelnfc23\\leveljc0\\levelfollow0\\levelstartat1{\\leveltext\\'01\\'b7;}"})
        EXPECT_NE(std::string::npos, rtf.find(expected)) << expected << "\n" << rtf;
    QTextDocument copy;
    ASSERT_TRUE(RtfReader::Read(rtf, copy));
    EXPECT_EQ(DescribeDocument(original), DescribeDocument(copy)) << rtf;
}

// LibreOffice drops the rest of a paragraph after \\super unless the raised text
// is ended with \\nosupersub (\\plain is not enough): "\\super one\\plain two\\par"
// loses both words there.
TEST(RtfRoundTrip, RaisedTextIsEndedBeforeAnythingElse) {
    QTextDocument original;
    QTextCursor cursor(&original);
    QTextCharFormat plain;
    plain.setFontFamilies({QStringLiteral("Arial")});
    plain.setFontPointSize(10);
    QTextCharFormat raised = plain;
    raised.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
    QTextCharFormat raisedLink = raised;
    raisedLink.setAnchor(true);
    raisedLink.setAnchorHref(QStringLiteral("https://example.com/"));
    // The order puts raised text before plain text, before a link, after a link and before a
    // paragraph end, so each kind of change is met once.
    cursor.insertText(QStringLiteral("a"), plain);
    cursor.insertText(QStringLiteral("b"), raised);
    cursor.insertText(QStringLiteral("c"), plain);
    cursor.insertText(QStringLiteral("d"), raisedLink);
    cursor.insertText(QStringLiteral("e"), raised);
    cursor.insertBlock(QTextBlockFormat(), raised);
    cursor.insertText(QStringLiteral("f"), raised);
    cursor.insertBlock(QTextBlockFormat(), raised); // an empty line typed in raised text

    const std::string rtf = RtfWriter::Write(original);
    // Searching on from at + 1 keeps the loop from finding the same place again. The \nosupersub
    // that ends a run is no match, because its backslash is not followed by "super".
    for (std::size_t at = rtf.find("\\super"); at != std::string::npos; at = rtf.find("\\super", at + 1)) {
        // The nearest of the four ends the stretch to be searched. A missing one yields npos, the
        // largest value, so min passes over it; with all four missing the stretch runs to the end
        // of the text.
        const std::size_t next =
            std::min({rtf.find("\\plain", at), rtf.find("\\par", at), rtf.find('{', at), rtf.find('}', at)});
        EXPECT_NE(std::string::npos, rtf.substr(at, next - at).find("\\nosupersub")) << at << "\n" << rtf;
    }
    QTextDocument copy;
    ASSERT_TRUE(RtfReader::Read(rtf, copy));
    EXPECT_EQ(DescribeDocument(original), DescribeDocument(copy)) << rtf;
    EXPECT_EQ(rtf, RtfWriter::Write(copy));
}

TEST(RtfRoundTrip, EmptyDocumentAndTrailingEmptyParagraphs) {
    // Each newline starts another block, so "a\n\n" has three and even "" has one. Taking the
    // closing \par for a separator, or dropping it, would change these counts.
    for (const char* text : {"", "a", "a\n", "a\n\n", "\n", "\n\na"}) {
        QTextDocument original;
        original.setPlainText(QString::fromLatin1(text));
        QTextDocument copy;
        ASSERT_TRUE(RtfReader::Read(RtfWriter::Write(original), copy));
        EXPECT_EQ(original.blockCount(), copy.blockCount()) << text;
        EXPECT_EQ(original.toPlainText(), copy.toPlainText()) << text;
    }
}

} // namespace

namespace {

// What the reader made of any input is written so that a second read gives the same document.
TEST(RtfRoundTrip, WritingWhatWasReadIsStable) {
    // Hand-made input for states that RandomDocument does not produce. No expected document is
    // given, because the reader may tidy what it gets; the test asks only that the tidied form no
    // longer changes.
    const std::string inputs[] = {
        // two list-table lists of one kind, side by side
        "{\\rtf1{\\*\\listtable{\\list{\\listlevel\\levelnfc0}\\listid1}{\\list{\\listlevel\\levelnfc0}"
        "\\listid2}}"
        "{\\*\\listoverridetable{\\listoverride\\listid1\\ls1}{\\listoverride\\listid2\\ls2}}"
        "\\pard\\ls1 a\\par\\pard\\ls2 b\\par}",
        // a list interrupted by a deeper level and by a plain paragraph
        "{\\rtf1\\pard\\ls1 a\\par\\pard\\ls1\\ilvl1 b\\par\\pard\\ls1 c\\par\\pard x\\par\\pard\\ls1 "
        "d\\par}",
        // DEL and an object mark alone in runs of their own
        "{\\rtf1{\\fonttbl{\\f0 A;}{\\f1 B;}}\\f0\\u127?\\f1 ar\\f0\\u65532?\\par}",
        // a link whose target is only a control character
        "{\\rtf1 {\\field{\\*\\fldinst HYPERLINK \"\\'01\"}{\\fldrslt x}}\\par}",
        // a long font name whose cut ends in a space
        "{\\rtf1{\\fonttbl{\\f0 " + std::string(199, 'a') + " bbbb;}}\\f0 x\\par}",
        // a font name with controls and spaces
        "{\\rtf1{\\fonttbl{\\f0 A \x01;}}\\f0 x\\par}",
    };
    for (const std::string& input : inputs) {
        QTextDocument doc;
        ASSERT_TRUE(RtfReader::Read(input, doc));
        const std::string once = RtfWriter::Write(doc);
        QTextDocument again;
        ASSERT_TRUE(RtfReader::Read(once, again));
        // Compares the two written forms with each other, never with the input.
        EXPECT_EQ(once, RtfWriter::Write(again)) << input;
    }
}

} // namespace
