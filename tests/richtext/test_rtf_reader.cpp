// The RTF reader on hostile and odd input: it never crashes or loops, and
// loads what can be read.
#include "richtext/RtfReader.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>

#include <gtest/gtest.h>

using zarpine::RtfReader;

namespace {

// Reads into a fresh document and returns its text, with paragraphs separated by "\n". A refusal
// fails the test but does not stop it. With maxChars at 0 the text is not cut.
QString Load(const std::string& rtf, int maxChars = 0) {
    QTextDocument doc;
    EXPECT_TRUE(RtfReader::Read(rtf, doc, maxChars));
    return doc.toPlainText();
}

TEST(RtfReader, TextThatIsNotRtfIsRefusedAndTheDocumentKept) {
    // In turn: nothing, no brace, no backslash, no brace before the control word, and a control
    // word cut short.
    for (const char* text : {"", "hello", "{rtf1 x}", "\\rtf1", "{\\rt"}) {
        QTextDocument doc;
        doc.setPlainText(QStringLiteral("kept"));
        EXPECT_FALSE(RtfReader::Read(text, doc)) << text;
        EXPECT_EQ(QStringLiteral("kept"), doc.toPlainText());
    }
    // Blanks and line ends before the opening brace are allowed.
    EXPECT_TRUE(RtfReader::LooksLikeRtf(" \r\n{\\rtf1}"));
}

// The input is a std::string because it may contain NUL, and the expected text is UTF-16 so that
// it can hold a lone surrogate.
struct BadInput {
    const char* name;
    std::string rtf;
    const char16_t* text;
};

// GoogleTest finds this function by its name and the argument's type, and prints the case's name
// in place of the raw bytes of the struct.
void PrintTo(const BadInput& input, std::ostream* os) {
    *os << input.name;
}

class RtfReaderBadInput : public ::testing::TestWithParam<BadInput> {};

TEST_P(RtfReaderBadInput, LoadsWhatCanBeRead) {
    EXPECT_EQ(QString::fromUtf16(GetParam().text), Load(GetParam().rtf)) << GetParam().name;
}

// Builds the inputs that are too large to write out, such as 200000 nested groups.
std::string Repeat(const std::string& piece, std::size_t count) {
    std::string out;
    out.reserve(piece.size() * count);
    for (std::size_t i = 0; i < count; ++i)
        out += piece;
    return out;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RtfReaderBadInput,
    ::testing::Values(
        BadInput{"unclosed groups", "{\\rtf1 abc{\\b def{\\i ghi", u"abcdefghi"},
        BadInput{"extra closing braces end the document", "{\\rtf1 abc}}}def", u"abc"},
        BadInput{"huge parameters", "{\\rtf1\\fs99999999999999999999 a\\li-99999999999999 b\\u99999999999 c}",
                 u"ab"},
        BadInput{"outline levels at the ends of the range",
                 "{\\rtf1{\\*\\pn\\pnlvlbody\\pnlvl-99999999999}a{\\*\\pn\\pnlvl99999999999}b}", u"ab"},
        BadInput{"huge \\uc skips no more than a group", "{\\rtf1 {\\uc999999999\\u65 xyz}q}", u"Aq"},
        BadInput{"absurd \\bin length", "{\\rtf1 a\\bin999999999999999 bcd}", u"a"},
        BadInput{"negative \\bin length", "{\\rtf1 a\\bin-5 bc}", u"abc"},
        BadInput{"\\bin data with braces", "{\\rtf1 a{\\pict\\bin4 }}{\\}b}c}", u"ab"},
        BadInput{"deep nesting", "{\\rtf1 " + Repeat("{", 200000) + "x" + Repeat("}", 200000) + "y}", u"xy"},
        BadInput{"invalid hex escapes", "{\\rtf1 a\\'zzb\\'4}", u"azzb4"},
        BadInput{"escape cut off", "{\\rtf1 a\\'", u"a"},
        BadInput{"backslash at the end", "{\\rtf1 a\\", u"a"},
        BadInput{"over-long control word", "{\\rtf1 a\\" + std::string(5000, 'x') + "12 b}", u"ab"},
        BadInput{"control characters and NUL", std::string("{\\rtf1 a\x01\x00\x1f b}", 14), u"a b"},
        BadInput{"50 MB picture",
                 "{\\rtf1 a{\\*\\shppict{\\pict\\pngblip " + std::string(50u << 20, '0') + "}}b}", u"ab"},
        BadInput{"many fonts and colours",
                 "{\\rtf1{\\fonttbl" + Repeat("{\\f7 X;}", 20000) + "}{\\colortbl" +
                     Repeat("\\red1;", 20000) + "}\\f7\\cf19999 z}",
                 u"z"},
        BadInput{"field without result", "{\\rtf1 {\\field{\\*\\fldinst HYPERLINK \"x\"}}a}", u"a"},
        BadInput{"lone surrogates", "{\\rtf1 \\u-10179?a}",
                 u"\xd83d"
                 u"a"},
        BadInput{"unknown code page falls back to 1252", "{\\rtf1\\ansi\\ansicpg99999 \\'e9}", u"\u00e9"},
        BadInput{"paragraph mark at the end adds no paragraph", "{\\rtf1 a\\par}", u"a"},
        BadInput{"empty paragraphs are kept", "{\\rtf1 a\\par\\par b\\par\\par}", u"a\n\nb\n"}));

TEST(RtfReader, DoubleByteCodePagesTakeTwoBytesPerCharacter) {
    const QString text = Load("{\\rtf1\\ansi\\ansicpg932 \\'82\\'a0x}");
    // The two escaped bytes make one character and x the second.
    ASSERT_EQ(2, text.size());
    // U+3042 is what the bytes mean in code page 932. The replacement character passes too, for a
    // system that cannot convert that code page; the pair must still count as one.
    EXPECT_TRUE(text.at(0) == QChar(0x3042) || text.at(0) == QChar::ReplacementCharacter);
    EXPECT_EQ(QLatin1Char('x'), text.at(1));
}

TEST(RtfReader, TextStopsAtTheLimit) {
    // Only the first five letters are compared here, with the paragraph break taken out.
    EXPECT_EQ(QStringLiteral("abcde"), Load("{\\rtf1 abc\\par defgh}", 6).remove(QLatin1Char('\n')).left(5));
    // Three letters, the break and two more letters come through a limit of 5, so the break does
    // not count towards it.
    EXPECT_EQ(QStringLiteral("abc\nde"), Load("{\\rtf1 abc\\par defgh}", 5));
}

TEST(RtfReader, ParagraphPropertiesAreThoseInForceAtTheParagraphMark) {
    QTextDocument doc;
    // \qc stands after "one" but before its \par, so it still centres that paragraph. "three" has
    // neither \pard nor \par of its own and keeps the \qr of the paragraph before.
    ASSERT_TRUE(RtfReader::Read("{\\rtf1\\pard one\\qc\\par\\pard\\qr two\\par three}", doc));
    ASSERT_EQ(3, doc.blockCount());
    EXPECT_EQ(Qt::AlignHCenter,
              doc.findBlockByNumber(0).blockFormat().alignment() & Qt::AlignHorizontal_Mask);
    EXPECT_EQ(Qt::AlignRight, doc.findBlockByNumber(1).blockFormat().alignment() & Qt::AlignHorizontal_Mask);
    EXPECT_EQ(Qt::AlignRight, doc.findBlockByNumber(2).blockFormat().alignment() & Qt::AlignHorizontal_Mask);
}

// A body loaded into a note that is open: the old text goes, the cursors the
// window holds stand at the start of the new text, and nothing can be undone.
TEST(RtfReader, LoadingReplacesTheDocumentAndPutsItsCursorsAtTheStart) {
    QTextDocument doc;
    doc.setPlainText(QStringLiteral("an older body\nof two lines"));
    // One cursor stands at the end and one holds a selection from 3 to 9, so both have to be moved
    // by the loading.
    QTextCursor held(&doc);
    held.movePosition(QTextCursor::End);
    QTextCursor selecting(&doc);
    selecting.setPosition(3);
    selecting.setPosition(9, QTextCursor::KeepAnchor);

    // The \pntext groups hold the numbers as plain text for readers that do not know lists. They
    // must not end up in the body, since the \pn groups already make the paragraphs list items.
    ASSERT_TRUE(RtfReader::Read("{\\rtf1\\pard{\\pntext 1.}{\\*\\pn\\pnlvlbody\\pndec}first\\par"
                                "{\\pntext 2.}{\\*\\pn\\pnlvlbody\\pndec}second\\par\\pard after}",
                                doc));
    EXPECT_EQ(QStringLiteral("first\nsecond\nafter"), doc.toPlainText());
    EXPECT_EQ(0, held.position());
    EXPECT_FALSE(selecting.hasSelection());
    EXPECT_FALSE(doc.isUndoAvailable());
    QTextList* list = doc.findBlockByNumber(0).textList();
    ASSERT_NE(nullptr, list);
    // Both items must share one list object, or each would start its own numbering. The \pard
    // before "after" ends the list.
    EXPECT_EQ(list, doc.findBlockByNumber(1).textList());
    EXPECT_EQ(2, list->count());
    EXPECT_EQ(nullptr, doc.findBlockByNumber(2).textList());

    // The old cursor must remain usable: what it inserts lands at the start of the new text.
    held.insertText(QStringLiteral(">"));
    EXPECT_EQ(QStringLiteral(">first\nsecond\nafter"), doc.toPlainText());
}

} // namespace
