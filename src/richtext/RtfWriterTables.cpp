#include "richtext/RtfWriterTables.h"

#include "richtext/CodePage.h"
#include "storage/HexDigits.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextList>

#include <algorithm>

namespace zarpine {

namespace {

constexpr char kSymbolFont[] = "Symbol";
// Formats are remembered by the document's index of them, up to this index.
constexpr int kMaxCachedFormats = 1 << 20;

// A font name as the font table can hold it: no separators, braces, backslashes or controls.
QString CleanFamily(const QString& family) {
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

// A font name as written in the table: code page 1252, '?' for what it lacks,
// at most 200 characters. Names that are written alike are one font.
std::string EncodeFontName(const QString& family) {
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
        AppendHexByte(name, b);
    }
    return name;
}

QString LinkOf(const QTextCharFormat& fmt) {
    return fmt.isAnchor() ? fmt.anchorHref() : QString();
}

} // namespace

RtfWriterTables::RtfWriterTables(const QTextDocument& document) : doc(document) {}

// The font and colour tables come first in the file, so everything is looked at once beforehand.
void RtfWriterTables::Collect() {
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

int RtfWriterTables::ListNumber(QTextList* list) const {
    return listNumbers.at(list);
}

// Fragments share a few formats; each is looked at once, by the document's index of it.
const RtfRunFormat& RtfWriterTables::FormatOfFragment(const QTextFragment& fragment) {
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

RtfRunFormat RtfWriterTables::FormatOf(const QTextCharFormat& fmt) {
    RtfRunFormat f;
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

QString RtfWriterTables::FamilyOf(const QTextCharFormat& fmt) const {
    QString family;
    if (fmt.hasProperty(QTextFormat::FontFamilies))
        family = CleanFamily(fmt.fontFamilies().toStringList().value(0));
    if (family.isEmpty() && fmt.hasProperty(QTextFormat::FontFamily))
        family = CleanFamily(fmt.stringProperty(QTextFormat::FontFamily));
    if (family.isEmpty())
        family = CleanFamily(doc.defaultFont().family());
    return family.isEmpty() ? QStringLiteral("Arial") : family;
}

int RtfWriterTables::HalfPointsOf(const QTextCharFormat& fmt) const {
    double points = fmt.hasProperty(QTextFormat::FontPointSize) ? fmt.fontPointSize() : 0.0;
    if (points <= 0)
        points = doc.defaultFont().pointSizeF();
    if (points <= 0)
        return rtf::kDefaultHalfPoints;
    return rtf::HalfPoints(points);
}

int RtfWriterTables::FontIndex(const QString& family) {
    std::string name = EncodeFontName(family);
    auto [it, added] = fontIndex.try_emplace(name, static_cast<int>(fonts.size()));
    if (added)
        fonts.push_back(std::move(name));
    return it->second;
}

int RtfWriterTables::ColorIndex(const QColor& color) {
    const QRgb rgb = color.rgb() & 0xFFFFFFu;
    auto [it, added] = colorIndex.try_emplace(rgb, static_cast<int>(colors.size()) + 1);
    if (added)
        colors.push_back(rgb);
    return it->second;
}

bool RtfWriterTables::IsBullet(QTextListFormat::Style style) {
    return style == QTextListFormat::ListDisc || style == QTextListFormat::ListCircle ||
           style == QTextListFormat::ListSquare;
}

// Characters with no text to keep: controls, objects (pictures) and frame marks.
bool RtfWriterTables::IsDropped(char16_t u) {
    return (u < 0x20 && u != '\t') || u == QChar::ObjectReplacementCharacter || u == 0xFDD0 || u == 0xFDD1 ||
           u == QChar::ParagraphSeparator;
}

bool RtfWriterTables::HasText(const QString& text) {
    return std::any_of(text.begin(), text.end(), [](QChar ch) { return !IsDropped(ch.unicode()); });
}

} // namespace zarpine
