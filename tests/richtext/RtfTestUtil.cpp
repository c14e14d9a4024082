/*
 * Writes a QTextDocument as plain text that tests can compare. DescribeDocument goes through the
 * blocks, prints a "P" line with the paragraph's properties and below it one line for each run of
 * equal formatting, using the small helpers for colours, lengths and characters. The .expected
 * files of the corpus test hold this form, so a change to it means changing them too.
 */
#include "RtfTestUtil.h"

#include "support/TempFolder.h"

#include <QFile>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextList>

#include <cmath>

namespace zarpine::test {

namespace {

// A missing property and an empty brush both give "-", so the two compare as equal. Other colours
// read like "#ff0000".
QString ColorText(const QTextCharFormat& fmt, QTextFormat::Property property) {
    if (!fmt.hasProperty(property))
        return QStringLiteral("-");
    const QBrush brush = fmt.brushProperty(property);
    return brush.style() == Qt::NoBrush ? QStringLiteral("-") : brush.color().name();
}

// Bold underlined Arial of 10 points without colours or link gives
// "Arial|10|B.U..|fg=-|bg=-|href=". The flags keep fixed places, and only the first font family is
// shown.
QString RunFormat(const QTextCharFormat& fmt) {
    const QStringList families = fmt.fontFamilies().toStringList();
    QString flags;
    flags += fmt.fontWeight() >= QFont::DemiBold ? QLatin1Char('B') : QLatin1Char('.');
    flags += fmt.fontItalic() ? QLatin1Char('I') : QLatin1Char('.');
    flags += fmt.fontUnderline() ? QLatin1Char('U') : QLatin1Char('.');
    flags += fmt.fontStrikeOut() ? QLatin1Char('S') : QLatin1Char('.');
    flags += fmt.verticalAlignment() == QTextCharFormat::AlignSuperScript ? QLatin1Char('^')
             : fmt.verticalAlignment() == QTextCharFormat::AlignSubScript ? QLatin1Char('_')
                                                                          : QLatin1Char('.');
    // The last call fills four places in one pass, so a percent sign in one of its texts is not
    // taken for the place of another.
    return QStringLiteral("%1|%2|%3|fg=%4|bg=%5|href=%6")
        .arg(families.value(0))
        .arg(fmt.fontPointSize())
        .arg(flags, ColorText(fmt, QTextFormat::ForegroundBrush),
             ColorText(fmt, QTextFormat::BackgroundBrush), fmt.isAnchor() ? fmt.anchorHref() : QString());
}

// At 96 pixels and 1440 twips to the inch a pixel is 15 twips: 48 px give 720. Rounding hides tiny
// differences between floating-point values.
long Twips(double px) {
    return std::lround(px * 15);
}

// The backslash is escaped as well (\x005c), so an escape in the output cannot be confused with
// text. A character beyond 0xFFFF gives two escapes, one for each surrogate.
QString Escape(const QString& text) {
    QString out;
    for (const QChar ch : text) {
        if (ch.unicode() < 0x20 || ch.unicode() > 0x7E || ch == QLatin1Char('\\'))
            out += QStringLiteral("\\x%1").arg(ch.unicode(), 4, 16, QLatin1Char('0'));
        else
            out += ch;
    }
    return out;
}

} // namespace

std::string DescribeDocument(const QTextDocument& doc) {
    QString out;
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        const QTextBlockFormat bf = block.blockFormat();
        const auto align = bf.alignment() & Qt::AlignHorizontal_Mask;
        const char* alignText = (align & Qt::AlignHCenter)   ? "center"
                                : (align & Qt::AlignRight)   ? "right"
                                : (align & Qt::AlignJustify) ? "justify"
                                                             : "left";
        QString line = QStringLiteral("P %1 li=%2 ri=%3 fi=%4 sb=%5 sa=%6")
                           .arg(QLatin1String(alignText))
                           .arg(Twips(bf.leftMargin()))
                           .arg(Twips(bf.rightMargin()))
                           .arg(Twips(bf.textIndent()))
                           .arg(Twips(bf.topMargin()))
                           .arg(Twips(bf.bottomMargin()));
        switch (bf.lineHeightType()) {
        case QTextBlockFormat::ProportionalHeight:
            // The height is a percentage, and RTF counts 240 as single spacing: 150 gives
            // "sl=360*". 100 percent prints nothing, like a block with no line height set.
            if (std::lround(bf.lineHeight() * 2.4) != 240)
                line += QStringLiteral(" sl=%1*").arg(std::lround(bf.lineHeight() * 2.4));
            break;
        case QTextBlockFormat::MinimumHeight:
            line += QStringLiteral(" sl>=%1").arg(Twips(bf.lineHeight()));
            break;
        case QTextBlockFormat::FixedHeight:
            line += QStringLiteral(" sl=%1").arg(Twips(bf.lineHeight()));
            break;
        default:
            break;
        }
        if (QTextList* list = block.textList())
            line += QStringLiteral(" list=%1/%2 item=%3")
                        .arg(int(list->format().style()))
                        .arg(list->format().indent())
                        .arg(list->itemText(block));
        out += line + QLatin1Char('\n');
        QString text;
        QString format;
        // Prints the collected run under its format. On the first fragment of a block there is no
        // text yet, so nothing is printed.
        auto flush = [&] {
            if (!text.isEmpty())
                out += QStringLiteral("  [%1] %2\n").arg(format, Escape(text));
            text.clear();
        };
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QString f = RunFormat(it.fragment().charFormat());
            // Fragments can differ in properties that RunFormat does not show; those are joined.
            // The flush must come before format changes, as it prints the old one.
            if (f != format)
                flush();
            format = f;
            text += it.fragment().text();
        }
        // No change of format follows the last run, so it is printed here.
        flush();
    }
    return out.toStdString();
}

std::string ReadDataFile(const QString& name) {
    QFile file(DataFile(name));
    // A file that cannot be opened reads as empty, which the corpus test reports as a missing
    // file.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll().toStdString();
}

} // namespace zarpine::test
