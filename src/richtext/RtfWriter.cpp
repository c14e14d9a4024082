/*
 * Turns a QTextDocument into one RTF string, appended to a single buffer from front to back. The
 * font, colour and list tables are collected first, because the header prints them and the body
 * refers to their entries by number. Each text block then becomes a \pard with its paragraph
 * properties, runs of text with a character format wherever that changes, and a closing \par.
 * Links wrap their runs in field groups. Two flags carry state between the steps: whether raised
 * text is still open, and whether the current paragraph needs associated font properties.
 */
#include "richtext/RtfWriter.h"

#include "richtext/CodePage.h"
#include "richtext/RtfFormat.h"
#include "richtext/RtfWriterTables.h"
#include "storage/HexDigits.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextList>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <vector>

namespace zarpine {

namespace {

// Rounds to the nearest twip, halves going away from zero, so a negative indent mirrors the
// positive one of the same size.
int Twips(double pixels) {
    return static_cast<int>(std::lround(pixels * rtf::kTwipsPerPixel));
}

class Writer {
public:
    explicit Writer(const QTextDocument& document) : doc(document), tables(document) {}

    // Works once per Writer, since the finished text is moved out of the buffer. Collect has to
    // run before the header, which prints the tables. The reservation is an estimate that saves
    // regrowth; longer output still fits.
    std::string Run() {
        tables.Collect();
        out.reserve(static_cast<std::size_t>(doc.characterCount()) * 2 + 512);
        WriteHeader();
        for (QTextBlock block = doc.begin(); block.isValid(); block = block.next())
            WriteBlock(block);
        out += "}\r\n";
        return std::move(out);
    }

private:
    // The number format of a list in the list table.
    static int LevelNfc(QTextListFormat::Style style) {
        // Styles without a case of their own become bullets (23) or decimal numbers (0), in step
        // with the \pndec that WriteListMarker falls back to.
        switch (style) {
        case QTextListFormat::ListUpperRoman:
            return 1;
        case QTextListFormat::ListLowerRoman:
            return 2;
        case QTextListFormat::ListUpperAlpha:
            return 3;
        case QTextListFormat::ListLowerAlpha:
            return 4;
        default:
            return RtfWriterTables::IsBullet(style) ? 23 : 0;
        }
    }

    // The levels a list has in the list table: down to its own, nine at most.
    static int TableLevels(const QTextListFormat& lf) { return std::clamp(lf.indent(), 1, rtf::kListLevels); }

    static int StartOf(const QTextListFormat& lf) {
        return lf.hasProperty(rtf::kListStartProperty) ? lf.intProperty(rtf::kListStartProperty) : 1;
    }

    // Each list of the document as a list of its own in the list table, the way
    // word processors number paragraphs: without it they take all the \pn
    // paragraphs of a document for one list. A list deeper in the outline gets
    // the levels above it too, alike.
    void WriteListTables() {
        const std::vector<QTextList*>& lists = tables.Lists();
        if (lists.empty())
            return;
        out += "{\\*\\listtable";
        for (std::size_t i = 0; i < lists.size(); ++i) {
            const QTextListFormat lf = lists[i]->format();
            const int nfc = LevelNfc(lf.style());
            const int levels = TableLevels(lf);
            AppendInt("{\\list\\listtemplateid", static_cast<int>(i) + 1);
            if (levels == 1)
                out += "\\listsimple1";
            // An indent of 3 gives levels 0, 1 and 2, with the same number format and start value
            // but left indents of one, two and three steps.
            for (int level = 0; level < levels; ++level) {
                AppendInt("{\\listlevel\\levelnfc", nfc);
                AppendInt("\\leveljc0\\levelfollow0\\levelstartat", StartOf(lf));
                if (nfc == 23) {
                    // The first byte of \leveltext is the marker's length: one character, the
                    // bullet. It holds no number, so \levelnumbers stays empty.
                    AppendInt("{\\leveltext\\'01\\'b7;}{\\levelnumbers;}\\f", tables.SymbolFont());
                } else {
                    // The marker is two characters long: the level's index, which holds the place
                    // of the number, and a period. \levelnumbers gives the position of that
                    // placeholder, 1. Level 2 comes out as \leveltext\'02\'02.; in this form.
                    out += "{\\leveltext\\'02";
                    AppendEscapedByte(level);
                    out += ".;}{\\levelnumbers\\'01;}";
                }
                AppendInt("\\fi", -rtf::kListIndentTwips);
                AppendInt("\\li", rtf::kListIndentTwips * (level + 1));
                out += "}";
            }
            AppendInt("\\listid", static_cast<int>(i) + 1);
            out += "}";
        }
        out += "}\r\n{\\*\\listoverridetable";
        // Override numbers run from 1 and pair with the \listid values above, so \ls2 leads to the
        // second list.
        for (std::size_t i = 1; i <= lists.size(); ++i) {
            AppendInt("{\\listoverride\\listid", static_cast<int>(i));
            AppendInt("\\listoverridecount0\\ls", static_cast<int>(i));
            out += "}";
        }
        out += "}\r\n";
    }

    void WriteHeader() {
        out += "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1033{\\fonttbl";
        const std::vector<std::string>& fonts = tables.Fonts();
        for (std::size_t i = 0; i < fonts.size(); ++i) {
            const bool symbol = static_cast<int>(i) == tables.SymbolFont();
            // A font's place in the vector is the number \f refers to. The symbol font is marked
            // as charset 2, so that its bytes are read as symbol codes and not as Latin letters.
            out += "{\\f" + std::to_string(i) + (symbol ? "\\ftech\\fcharset2 " : "\\fnil\\fcharset0 ");
            out += fonts[i];
            out += ";}";
        }
        out += "}\r\n";
        if (const std::vector<QRgb>& colors = tables.Colors(); !colors.empty()) {
            // The empty entry before the first semicolon is colour 0, the automatic colour, which
            // makes the first collected colour number 1.
            out += "{\\colortbl ;";
            for (const QRgb rgb : colors)
                out += "\\red" + std::to_string(qRed(rgb)) + "\\green" + std::to_string(qGreen(rgb)) +
                       "\\blue" + std::to_string(qBlue(rgb)) + ";";
            out += "}\r\n";
        }
        WriteListTables();
        out += "{\\*\\generator Zarpine;}\\viewkind4\\uc1 \r\n";
    }

    // A byte of the text's code page: \'hh.
    void AppendEscapedByte(int b) {
        out += "\\'";
        AppendHexByte(out, b);
    }

    // The longest int takes 11 characters, so the buffer is large enough. Nothing is written to
    // end the number, so what follows must not begin with a digit.
    void AppendInt(const char* word, int value) {
        out += word;
        char digits[16];
        const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
        out.append(digits, end);
    }

    // \pard resets the paragraph properties, so left alignment and zero margins need no control
    // word of their own.
    void WriteParagraphFormat(const QTextBlock& block) {
        const QTextBlockFormat bf = block.blockFormat();
        out += "\\pard";
        QTextList* list = block.textList();
        if (list != nullptr) {
            WriteListMarker(block, list);
            AppendInt("\\ls", tables.ListNumber(list));
            // \ilvl counts from 0, so an indent of 3 gives \ilvl2. TableLevels caps it, which
            // keeps the number within the levels written to the list table.
            if (const int level = TableLevels(list->format()) - 1; level > 0)
                AppendInt("\\ilvl", level);
        }
        const Qt::Alignment align = bf.alignment() & Qt::AlignHorizontal_Mask;
        if (align & Qt::AlignHCenter)
            out += "\\qc";
        else if (align & Qt::AlignRight)
            out += "\\qr";
        else if (align & Qt::AlignJustify)
            out += "\\qj";
        if (list != nullptr) {
            // The negative first-line indent hangs the marker one step to the left of the text. At
            // indent 2 without a margin, the text starts at two steps and the marker at one. The
            // block's own text indent is not written for list items.
            const int indent = std::max(1, list->format().indent());
            AppendInt("\\fi", -rtf::kListIndentTwips);
            AppendInt("\\li", Twips(bf.leftMargin()) + rtf::kListIndentTwips * indent);
        } else {
            if (const int fi = Twips(bf.textIndent()); fi != 0)
                AppendInt("\\fi", fi);
            if (const int li = Twips(bf.leftMargin()); li != 0)
                AppendInt("\\li", li);
        }
        if (const int ri = Twips(bf.rightMargin()); ri != 0)
            AppendInt("\\ri", ri);
        if (const int sb = Twips(bf.topMargin()); sb != 0)
            AppendInt("\\sb", sb);
        if (const int sa = Twips(bf.bottomMargin()); sa != 0)
            AppendInt("\\sa", sa);
        const double height = bf.lineHeight();
        switch (bf.lineHeightType()) {
        case QTextBlockFormat::ProportionalHeight:
            // RTF counts proportional spacing in 240ths of a line and Qt in percent, hence the
            // 2.4: 150 percent becomes \sl360. Single spacing, 240, is the default after \pard and
            // is left out.
            if (const int sl = static_cast<int>(std::lround(height * 2.4)); sl > 0 && sl != 240) {
                AppendInt("\\sl", sl);
                out += "\\slmult1";
            }
            break;
        case QTextBlockFormat::MinimumHeight:
            if (const int sl = Twips(height); sl > 0) {
                AppendInt("\\sl", sl);
                out += "\\slmult0";
            }
            break;
        case QTextBlockFormat::FixedHeight:
            if (const int sl = Twips(height); sl > 0) {
                // The sign carries the meaning: a negative \sl is an exact height, while the
                // positive one written for MinimumHeight lets taller lines grow.
                AppendInt("\\sl", -sl);
                out += "\\slmult0";
            }
            break;
        default:
            break;
        }
    }

    // The rich-edit form: the shown number in \pntext for readers that know no
    // numbering, the numbering itself in \pn.
    void WriteListMarker(const QTextBlock& block, QTextList* list) {
        const QTextListFormat lf = list->format();
        // Counted from 0 here, while \pnlvl counts from 1: an indent of 3 gives level 2 and
        // \pnlvl3. An indent of 0 is treated as 1.
        const int level = std::max(1, lf.indent()) - 1;
        const bool bullet = RtfWriterTables::IsBullet(lf.style());
        if (bullet) {
            out += "{\\pntext\\f" + std::to_string(tables.SymbolFont()) + "\\'b7\\tab}";
            out += "{\\*\\pn\\pnlvlblt\\pnf" + std::to_string(tables.SymbolFont()) + "\\pnindent0";
            if (level > 0)
                AppendInt("\\pnlvl", level + 1);
            out += "{\\pntxtb\\'b7}}";
            return;
        }
        const int start = StartOf(lf);
        out += "{\\pntext\\f0 ";
        // The marker as Qt shows it for this item; AppendText escapes whatever RTF would take for
        // syntax.
        AppendText(list->itemText(block));
        out += "\\tab}{\\*\\pn\\pnlvlbody\\pnf0\\pnindent0";
        if (level > 0)
            AppendInt("\\pnlvl", level + 1);
        AppendInt("\\pnstart", start);
        switch (lf.style()) {
        case QTextListFormat::ListLowerAlpha:
            out += "\\pnlcltr";
            break;
        case QTextListFormat::ListUpperAlpha:
            out += "\\pnucltr";
            break;
        case QTextListFormat::ListLowerRoman:
            out += "\\pnlcrm";
            break;
        case QTextListFormat::ListUpperRoman:
            out += "\\pnucrm";
            break;
        default:
            out += "\\pndec";
            break;
        }
        out += "{\\pntxta .}}";
    }

    // Word processors take the font, size, weight and slant of right-to-left and
    // other complex scripts from associated properties (\\af, \\afs, \\ab, \\ai)
    // given after \\rtlch; in paragraphs with such text the run's own are given
    // there too, the way they write them.
    void WriteRunFormat(const RtfRunFormat& f) {
        EndSuperscript();
        // \plain clears the character properties, so only those that are set need writing and
        // nothing carries over from the run before.
        out += "\\plain";
        if (complexScript) {
            AppendInt("\\rtlch\\fcs1 \\af", f.font);
            AppendInt("\\afs", f.halfPoints);
            if (f.bold)
                out += "\\ab";
            if (f.italic)
                out += "\\ai";
            out += " \\ltrch\\fcs0 ";
        }
        AppendInt("\\f", f.font);
        AppendInt("\\fs", f.halfPoints);
        if (f.bold)
            out += "\\b";
        if (f.italic)
            out += "\\i";
        if (f.underline)
            out += "\\ul";
        if (f.strike)
            out += "\\strike";
        // Only raised text sets the flag; lowered text is left for the next \plain or the end of
        // the paragraph's runs.
        if (f.vertical == 1) {
            out += "\\super";
            superscript = true;
        } else if (f.vertical == 2)
            out += "\\sub";
        if (f.fg != 0)
            AppendInt("\\cf", f.fg);
        if (f.bg != 0)
            AppendInt("\\highlight", f.bg);
        // Ends the last control word, and the reader swallows it. Without it, text beginning with
        // a digit would join the number: \fs24 and a 5 would read as \fs245.
        out += ' ';
    }

    void AppendText(const QString& text) {
        for (const QChar ch : text) {
            const char16_t u = ch.unicode();
            if (u >= 0x20 && u < 0x7F) {
                if (u == '\\' || u == '{' || u == '}')
                    out += '\\';
                out += static_cast<char>(u);
            } else if (u == '\t') {
                out += "\\tab ";
            } else if (u == QChar::LineSeparator) {
                out += "\\line ";
            } else if (RtfWriterTables::IsDropped(u)) {
                continue; // objects and frame marks have no text to keep
            } else {
                AppendInt("\\u", u > 32767 ? int(u) - 65536 : int(u));
                const int b = CodePage::EncodeCp1252(u);
                if (b >= 0x80)
                    AppendEscapedByte(b);
                else
                    out += '?';
            }
        }
    }

    // Leaves three groups open: the field, its result and an inner group for the result's text.
    // WriteBlock closes them with three braces in two places, so a change to the nesting here must
    // be matched in both.
    void OpenField(const QString& href) {
        out += "{\\field{\\*\\fldinst{HYPERLINK \"";
        AppendText(href);
        out += "\"}}{\\fldrslt{";
    }

    // One such character is enough for the whole paragraph. Those below U+0590 are turned away
    // before the script lookup, which keeps plain Latin text cheap to scan.
    static bool HasComplexScript(const QString& text) {
        return std::any_of(text.begin(), text.end(), [](QChar ch) {
            if (ch.unicode() < 0x0590) // Latin, Greek, Cyrillic, Armenian
                return false;
            switch (ch.script()) {
            case QChar::Script_Arabic:
            case QChar::Script_Hebrew:
            case QChar::Script_Syriac:
            case QChar::Script_Thaana:
            case QChar::Script_Nko:
            case QChar::Script_Devanagari:
            case QChar::Script_Bengali:
            case QChar::Script_Gurmukhi:
            case QChar::Script_Gujarati:
            case QChar::Script_Oriya:
            case QChar::Script_Tamil:
            case QChar::Script_Telugu:
            case QChar::Script_Kannada:
            case QChar::Script_Malayalam:
            case QChar::Script_Sinhala:
            case QChar::Script_Thai:
            case QChar::Script_Lao:
            case QChar::Script_Tibetan:
            case QChar::Script_Myanmar:
            case QChar::Script_Khmer:
                return true;
            default:
                return false;
            }
        });
    }

    // Neighbouring fragments with equal formats share one run header. Within the loop the link
    // comes before the format, because opening or closing a field changes the group in which the
    // next format applies.
    void WriteBlock(const QTextBlock& block) {
        complexScript = HasComplexScript(block.text());
        WriteParagraphFormat(block);
        bool haveFormat = false;
        bool haveAnyRun = false;
        RtfRunFormat last;
        QString link;
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QString text = fragment.text();
            if (!RtfWriterTables::HasText(text))
                continue; // a picture or other object alone: nothing of it is kept
            haveAnyRun = true;
            const RtfRunFormat& f = tables.FormatOfFragment(fragment);
            const QString& href = f.link;
            // A link may start, end or give way to another, and the last case closes the old field
            // and opens the new one in a single pass. Raised text is ended first, so that
            // \nosupersub lands in the same group as its \super.
            if (href != link) {
                EndSuperscript();
                if (!link.isEmpty()) {
                    out += "}}}";
                    haveFormat = false; // the field's group ended, and its formatting with it
                }
                if (!href.isEmpty())
                    OpenField(href);
                link = href;
            }
            if (!haveFormat || !(f == last)) {
                WriteRunFormat(f);
                last = f;
                haveFormat = true;
            }
            AppendText(text);
        }
        EndSuperscript();
        if (!link.isEmpty())
            out += "}}}";
        if (!haveAnyRun) {
            // The format of the empty line; raised text is not kept there, as it
            // would have to be ended again before the paragraph mark.
            RtfRunFormat mark = tables.FormatOf(block.charFormat());
            mark.vertical = mark.vertical == 1 ? 0 : mark.vertical;
            WriteRunFormat(mark);
        }
        out += "\\par\r\n";
    }

    // LibreOffice drops the rest of a paragraph after \\super unless the raised
    // text is ended explicitly, by \\nosupersub or the end of a group.
    void EndSuperscript() {
        // No space is needed after the word, as what comes next, \plain, \par or a brace, ends it.
        if (superscript)
            out += "\\nosupersub";
        superscript = false;
    }

    // Held by reference, so the document has to outlive the Writer.
    const QTextDocument& doc;
    std::string out;
    RtfWriterTables tables;
    bool superscript = false;   // raised text not yet ended
    bool complexScript = false; // the paragraph has right-to-left or other complex-script text
};

} // namespace

// Each call has a Writer of its own, so no tables or flags carry over from one document to the
// next.
std::string RtfWriter::Write(const QTextDocument& doc) {
    return Writer(doc).Run();
}

} // namespace zarpine
