#include "richtext/RtfWriter.h"

#include "richtext/CodePage.h"
#include "richtext/RtfFormat.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextList>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>
#include <optional>
#include <unordered_map>
#include <vector>

namespace zarpine {

namespace {

constexpr char kSymbolFont[] = "Symbol";

struct RunFormat {
    int font = 0;
    int halfPoints = rtf::kDefaultHalfPoints;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    int vertical = 0;
    int fg = 0;
    int bg = 0;
    QString link; // a hyperlink's target, written as a field around the runs
    bool operator==(const RunFormat&) const = default;
};

constexpr int kMaxCachedFormats = 1 << 20;

int Twips(double pixels) {
    return static_cast<int>(std::lround(pixels * rtf::kTwipsPerPixel));
}

class Writer {
public:
    explicit Writer(const QTextDocument& document) : doc(document) {}

    std::string Run() {
        CollectTables();
        out.reserve(static_cast<std::size_t>(doc.characterCount()) * 2 + 512);
        WriteHeader();
        for (QTextBlock block = doc.begin(); block.isValid(); block = block.next())
            WriteBlock(block);
        out += "}\r\n";
        return std::move(out);
    }

private:
    // A font name as the font table can hold it: no separators, braces, backslashes or controls.
    static QString CleanFamily(const QString& family) {
        QString clean;
        clean.reserve(family.size());
        for (const QChar ch : family) {
            const char16_t u = ch.unicode();
            if (u < 0x20 || u == ';' || u == '{' || u == '}' || u == '\\')
                continue;
            clean += ch;
        }
        return clean.trimmed();
    }

    QString FamilyOf(const QTextCharFormat& fmt) const {
        QString family;
        if (fmt.hasProperty(QTextFormat::FontFamilies))
            family = CleanFamily(fmt.fontFamilies().toStringList().value(0));
        if (family.isEmpty() && fmt.hasProperty(QTextFormat::FontFamily))
            family = CleanFamily(fmt.stringProperty(QTextFormat::FontFamily));
        if (family.isEmpty())
            family = CleanFamily(doc.defaultFont().family());
        return family.isEmpty() ? QStringLiteral("Arial") : family;
    }

    int HalfPointsOf(const QTextCharFormat& fmt) const {
        double points = fmt.hasProperty(QTextFormat::FontPointSize) ? fmt.fontPointSize() : 0.0;
        if (points <= 0)
            points = doc.defaultFont().pointSizeF();
        if (points <= 0)
            return rtf::kDefaultHalfPoints;
        return rtf::HalfPoints(points);
    }

    // A font name as written in the table: code page 1252, '?' for what it lacks,
    // at most 200 characters. Names that are written alike are one font.
    static std::string EncodeFontName(const QString& family) {
        static constexpr char kHex[] = "0123456789abcdef";
        std::string name;
        for (const QChar ch : family.left(200).trimmed()) {
            const char16_t u = ch.unicode();
            if (u < 0x80) {
                name += static_cast<char>(u);
                continue;
            }
            const int b = CodePage::EncodeCp1252(u);
            if (b < 0) {
                name += '?';
                continue;
            }
            name += "\\'";
            name += kHex[(b >> 4) & 0xF];
            name += kHex[b & 0xF];
        }
        return name;
    }

    int FontIndex(const QString& family) {
        std::string name = EncodeFontName(family);
        auto [it, added] = fontIndex.try_emplace(name, static_cast<int>(fonts.size()));
        if (added)
            fonts.push_back(std::move(name));
        return it->second;
    }

    int ColorIndex(const QColor& color) {
        const QRgb rgb = color.rgb() & 0xFFFFFFu;
        auto [it, added] = colorIndex.try_emplace(rgb, static_cast<int>(colors.size()) + 1);
        if (added)
            colors.push_back(rgb);
        return it->second;
    }

    // Fragments share a few formats; each is looked at once, by the document's index of it.
    const RunFormat& FormatOfFragment(const QTextFragment& fragment) {
        const int index = fragment.charFormatIndex();
        if (index >= 0 && index < kMaxCachedFormats) {
            if (static_cast<std::size_t>(index) >= formatCache.size())
                formatCache.resize(static_cast<std::size_t>(index) + 1);
            auto& slot = formatCache[static_cast<std::size_t>(index)];
            if (!slot)
                slot = FormatOf(fragment.charFormat());
            return *slot;
        }
        scratch = FormatOf(fragment.charFormat());
        return scratch;
    }

    RunFormat FormatOf(const QTextCharFormat& fmt) {
        RunFormat f;
        f.font = FontIndex(FamilyOf(fmt));
        f.halfPoints = HalfPointsOf(fmt);
        f.bold = fmt.fontWeight() >= QFont::DemiBold;
        f.italic = fmt.fontItalic();
        f.underline = fmt.fontUnderline();
        f.strike = fmt.fontStrikeOut();
        if (fmt.verticalAlignment() == QTextCharFormat::AlignSuperScript)
            f.vertical = 1;
        else if (fmt.verticalAlignment() == QTextCharFormat::AlignSubScript)
            f.vertical = 2;
        if (fmt.hasProperty(QTextFormat::ForegroundBrush) && fmt.foreground().style() != Qt::NoBrush)
            f.fg = ColorIndex(fmt.foreground().color());
        if (fmt.hasProperty(QTextFormat::BackgroundBrush) && fmt.background().style() != Qt::NoBrush)
            f.bg = ColorIndex(fmt.background().color());
        // A target that would be written empty is no link at all.
        for (const QChar ch : LinkOf(fmt)) {
            if (ch == QLatin1Char('"'))
                f.link += QLatin1String("%22");
            else if (!IsDropped(ch.unicode()))
                f.link += ch;
        }
        return f;
    }

    // The font and colour tables come first in the file, so everything is looked at once beforehand.
    void CollectTables() {
        FontIndex(FamilyOf(QTextCharFormat()));
        for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
            bool hasText = false;
            for (auto it = block.begin(); !it.atEnd(); ++it) {
                if (HasText(it.fragment().text())) {
                    FormatOfFragment(it.fragment());
                    hasText = true;
                }
            }
            if (!hasText)
                FormatOf(block.charFormat());
            if (QTextList* list = block.textList(); list != nullptr) {
                if (listNumbers.try_emplace(list, static_cast<int>(lists.size()) + 1).second)
                    lists.push_back(list);
                if (IsBullet(list->format().style()))
                    symbolFont = FontIndex(QString::fromLatin1(kSymbolFont));
            }
        }
    }

    // The number format of a list in the list table.
    static int LevelNfc(QTextListFormat::Style style) {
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
            return IsBullet(style) ? 23 : 0;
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
            for (int level = 0; level < levels; ++level) {
                AppendInt("{\\listlevel\\levelnfc", nfc);
                AppendInt("\\leveljc0\\levelfollow0\\levelstartat", StartOf(lf));
                if (nfc == 23) {
                    AppendInt("{\\leveltext\\'01\\'b7;}{\\levelnumbers;}\\f", symbolFont);
                } else {
                    out += "{\\leveltext\\'02";
                    AppendHexByte(level);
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
        for (std::size_t i = 1; i <= lists.size(); ++i) {
            AppendInt("{\\listoverride\\listid", static_cast<int>(i));
            AppendInt("\\listoverridecount0\\ls", static_cast<int>(i));
            out += "}";
        }
        out += "}\r\n";
    }

    static bool IsBullet(QTextListFormat::Style style) {
        return style == QTextListFormat::ListDisc || style == QTextListFormat::ListCircle ||
               style == QTextListFormat::ListSquare;
    }

    void WriteHeader() {
        out += "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1033{\\fonttbl";
        for (std::size_t i = 0; i < fonts.size(); ++i) {
            const bool symbol = static_cast<int>(i) == symbolFont;
            out += "{\\f" + std::to_string(i) + (symbol ? "\\ftech\\fcharset2 " : "\\fnil\\fcharset0 ");
            out += fonts[i];
            out += ";}";
        }
        out += "}\r\n";
        if (!colors.empty()) {
            out += "{\\colortbl ;";
            for (const QRgb rgb : colors)
                out += "\\red" + std::to_string(qRed(rgb)) + "\\green" + std::to_string(qGreen(rgb)) +
                       "\\blue" + std::to_string(qBlue(rgb)) + ";";
            out += "}\r\n";
        }
        WriteListTables();
        out += "{\\*\\generator Zarpine;}\\viewkind4\\uc1 \r\n";
    }

    void AppendHexByte(int b) {
        static constexpr char kHex[] = "0123456789abcdef";
        out += "\\'";
        out += kHex[(b >> 4) & 0xF];
        out += kHex[b & 0xF];
    }

    void AppendInt(const char* word, int value) {
        out += word;
        char digits[16];
        const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
        out.append(digits, end);
    }

    void WriteParagraphFormat(const QTextBlock& block) {
        const QTextBlockFormat bf = block.blockFormat();
        out += "\\pard";
        QTextList* list = block.textList();
        if (list != nullptr) {
            WriteListMarker(block, list);
            AppendInt("\\ls", listNumbers.at(list));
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
        const int level = std::max(1, lf.indent()) - 1;
        const bool bullet = IsBullet(lf.style());
        if (bullet) {
            out += "{\\pntext\\f" + std::to_string(symbolFont) + "\\'b7\\tab}";
            out += "{\\*\\pn\\pnlvlblt\\pnf" + std::to_string(symbolFont) + "\\pnindent0";
            if (level > 0)
                AppendInt("\\pnlvl", level + 1);
            out += "{\\pntxtb\\'b7}}";
            return;
        }
        const int start = StartOf(lf);
        out += "{\\pntext\\f0 ";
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
    void WriteRunFormat(const RunFormat& f) {
        EndSuperscript();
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
        if (f.vertical == 1) {
            out += "\\super";
            superscript = true;
        } else if (f.vertical == 2)
            out += "\\sub";
        if (f.fg != 0)
            AppendInt("\\cf", f.fg);
        if (f.bg != 0)
            AppendInt("\\highlight", f.bg);
        out += ' ';
    }

    // Characters with no text to keep: controls, objects (pictures) and frame marks.
    static bool IsDropped(char16_t u) {
        return (u < 0x20 && u != '\t') || u == QChar::ObjectReplacementCharacter || u == 0xFDD0 ||
               u == 0xFDD1 || u == QChar::ParagraphSeparator;
    }

    static bool HasText(const QString& text) {
        return std::any_of(text.begin(), text.end(), [](QChar ch) { return !IsDropped(ch.unicode()); });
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
            } else if (IsDropped(u)) {
                continue; // objects and frame marks have no text to keep
            } else {
                AppendInt("\\u", u > 32767 ? int(u) - 65536 : int(u));
                const int b = CodePage::EncodeCp1252(u);
                if (b >= 0x80)
                    AppendHexByte(b);
                else
                    out += '?';
            }
        }
    }

    static QString LinkOf(const QTextCharFormat& fmt) {
        return fmt.isAnchor() ? fmt.anchorHref() : QString();
    }

    void OpenField(const QString& href) {
        out += "{\\field{\\*\\fldinst{HYPERLINK \"";
        AppendText(href);
        out += "\"}}{\\fldrslt{";
    }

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

    void WriteBlock(const QTextBlock& block) {
        complexScript = HasComplexScript(block.text());
        WriteParagraphFormat(block);
        bool haveFormat = false;
        bool haveAnyRun = false;
        RunFormat last;
        QString link;
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QString text = fragment.text();
            if (!HasText(text))
                continue; // a picture or other object alone: nothing of it is kept
            haveAnyRun = true;
            const RunFormat& f = FormatOfFragment(fragment);
            const QString& href = f.link;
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
            RunFormat mark = FormatOf(block.charFormat());
            mark.vertical = mark.vertical == 1 ? 0 : mark.vertical;
            WriteRunFormat(mark);
        }
        out += "\\par\r\n";
    }

    // LibreOffice drops the rest of a paragraph after \\super unless the raised
    // text is ended explicitly, by \\nosupersub or the end of a group.
    void EndSuperscript() {
        if (superscript)
            out += "\\nosupersub";
        superscript = false;
    }

    const QTextDocument& doc;
    std::string out;
    std::vector<std::string> fonts;
    std::map<std::string, int> fontIndex;
    std::vector<QRgb> colors;
    std::map<QRgb, int> colorIndex;
    int symbolFont = -1;
    bool superscript = false;   // raised text not yet ended
    bool complexScript = false; // the paragraph has right-to-left or other complex-script text
    std::vector<QTextList*> lists;
    std::unordered_map<QTextList*, int> listNumbers; // 1, 2, ... in the list table
    std::vector<std::optional<RunFormat>> formatCache;
    RunFormat scratch;
};

} // namespace

std::string RtfWriter::Write(const QTextDocument& doc) {
    return Writer(doc).Run();
}

} // namespace zarpine
