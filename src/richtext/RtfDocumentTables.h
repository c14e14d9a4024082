#pragma once

#include "richtext/CodePage.h"
#include "richtext/RtfGroup.h"

#include <QColor>
#include <QString>
#include <QTextCharFormat>

#include <cstddef>
#include <map>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace zarpine {

// What an RTF document declares once and its text refers to by number: the
// code page, the font and colour tables, the list tables and the targets of
// its links. Every table has a limit, so hostile input stays bounded.
class RtfDocumentTables {
public:
    // \ansi, \mac, \pc, \pca, \ansicpg and \deff; false for other words.
    bool ApplyHeaderWord(RtfKeyword keyword, int value);

    // The font table: its words, its text (names ended by ';') and the bytes
    // of \'xx escapes in a name.
    void StartFontTable();
    void FontTableWord(RtfKeyword keyword, bool hasParam, int value);
    void FontTableText(unsigned char byte);
    void FontNameByte(unsigned char byte);
    // Ends the font being read, if any.
    void CommitFont();

    void ColorTableWord(RtfKeyword keyword, int value);
    void ColorTableText(unsigned char byte);

    void ListTableWord(RtfKeyword keyword, int value);
    void ListOverrideWord(RtfKeyword keyword, int value);

    // The link number of a HYPERLINK field's instruction, -1 for other fields.
    int AddLink(const QString& fieldInstruction);

    // The code page of text in the font (-1: the default font).
    int CodePageOfFont(int font) const;
    // The character format of text in the state.
    QTextCharFormat MakeFormat(const RtfCharState& chr) const;
    // The paragraph's list: kind, the list table's number for it (0 when the
    // paragraph numbers itself the rich-edit way), outline level and first number.
    void ResolveList(const RtfParaState& para, ListKind& kind, int& listNumber, int& level, int& start);

private:
    struct FontDef {
        QString name;
        int codePage = 0;
    };
    struct ListLevelDef {
        int nfc = 0;
        int start = 1;
    };
    struct ListDef {
        int id = 0;
        std::vector<ListLevelDef> levels;
    };

    const ListDef* ListOfOverride(int ls);

    int docCodePage = CodePage::kDefault;
    int defaultFont = 0;
    std::map<int, FontDef> fonts;
    int fontNum = -1;
    int fontCharset = -1;
    std::string fontName;
    std::vector<QColor> colors;
    int colorR = 0, colorG = 0, colorB = 0;
    bool colorSet = false;
    std::vector<ListDef> lists;
    bool listFull = false;
    std::vector<std::pair<int, int>> overrides; // list id, \ls number
    bool overridesFull = false;
    bool listTablesChanged = false;
    std::unordered_map<int, std::size_t> listById; // list id -> index in lists
    std::unordered_map<int, int> listIdByLs;       // \ls number -> list id
    std::vector<QString> links;
};

} // namespace zarpine
