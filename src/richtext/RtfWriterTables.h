#pragma once

#include "richtext/RtfFormat.h"

#include <QRgb>
#include <QString>
#include <QTextListFormat>

#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

class QColor;
class QTextCharFormat;
class QTextDocument;
class QTextFragment;
class QTextList;

namespace zarpine {

// A run's formatting as the RTF writer gives it: numbers into the font and
// colour tables.
struct RtfRunFormat {
    int font = 0;
    int halfPoints = rtf::kDefaultHalfPoints;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    int vertical = 0; // 1 superscript, 2 subscript
    int fg = 0;       // colour table indices, 0 = automatic
    int bg = 0;
    QString link; // a hyperlink's target, written as a field around the runs
    bool operator==(const RtfRunFormat&) const = default;
};

// The font, colour and list tables of a document about to be written as RTF,
// and the run formats that number into them. The tables come first in the
// file, so Collect looks at the whole document before anything is written.
class RtfWriterTables {
public:
    explicit RtfWriterTables(const QTextDocument& document);

    void Collect();

    // Font names as the font table writes them; the index is the font's number.
    const std::vector<std::string>& Fonts() const { return fonts; }
    // Colours 1, 2, ... of the colour table (0 is automatic).
    const std::vector<QRgb>& Colors() const { return colors; }
    const std::vector<QTextList*>& Lists() const { return lists; }
    // 1, 2, ... in the list table.
    int ListNumber(QTextList* list) const;
    // The Symbol font's number when a bulleted list needs it, else -1.
    int SymbolFont() const { return symbolFont; }

    // Fragments share a few formats; each is looked at once, by the document's index of it.
    const RtfRunFormat& FormatOfFragment(const QTextFragment& fragment);
    RtfRunFormat FormatOf(const QTextCharFormat& fmt);

    static bool IsBullet(QTextListFormat::Style style);
    // Characters with no text to keep: controls, objects (pictures) and frame marks.
    static bool IsDropped(char16_t u);
    static bool HasText(const QString& text);

private:
    QString FamilyOf(const QTextCharFormat& fmt) const;
    int HalfPointsOf(const QTextCharFormat& fmt) const;
    int FontIndex(const QString& family);
    int ColorIndex(const QColor& color);

    const QTextDocument& doc;
    std::vector<std::string> fonts;
    std::map<std::string, int> fontIndex;
    std::vector<QRgb> colors;
    std::map<QRgb, int> colorIndex;
    int symbolFont = -1;
    std::vector<QTextList*> lists;
    std::unordered_map<QTextList*, int> listNumbers;
    std::vector<std::optional<RtfRunFormat>> formatCache;
    RtfRunFormat scratch;
};

} // namespace zarpine
