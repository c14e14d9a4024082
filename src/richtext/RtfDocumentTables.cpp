/*
 * Collects the tables of an RTF document word by word and byte by byte, then answers lookups by
 * the numbers its text uses. A font name is decoded when its entry ends, so the document's code
 * page has to be set before the font table is read. List words only mark the tables as changed,
 * and the next list lookup rebuilds its two maps. Entries beyond a limit are dropped, and most
 * lookups treat a number without an entry as unset or fall back to a default.
 */
#include "richtext/RtfDocumentTables.h"

#include <algorithm>

namespace zarpine {

namespace {

// Limits that keep hostile input bounded; real documents stay far below them.
constexpr std::size_t kMaxFonts = 4096;
constexpr std::size_t kMaxColors = 65536;
constexpr std::size_t kMaxLists = 32768;
constexpr std::size_t kMaxLinks = 65536;
constexpr std::size_t kMaxFontNameBytes = 256;

// Takes the number of \levelnfc. Styles without a kind of their own count as decimal, so such a
// list still shows numbers.
ListKind KindFromNfc(int nfc) {
    switch (nfc) {
    case 0:
        return kDecimal;
    case 1:
        return kUpperRoman;
    case 2:
        return kLowerRoman;
    case 3:
        return kUpperAlpha;
    case 4:
        return kLowerAlpha;
    case 23:
        return kBullet;
    case 255:
        return kNoList;
    default:
        return kDecimal;
    }
}

// The URL of a HYPERLINK field instruction, empty for other fields.
QString HyperlinkTarget(const QString& inst) {
    QString text = inst.trimmed();
    if (!text.startsWith(QLatin1String("HYPERLINK"), Qt::CaseInsensitive))
        return {};
    text = text.mid(9).trimmed();
    bool local = false;
    QString target;
    // Every round removes at least one character, so the loop ends for malformed instructions too.
    // An instruction of HYPERLINK \l "top" first sets local, then reads top as the target, and the
    // result is #top.
    while (!text.isEmpty()) {
        if (text.startsWith(QLatin1Char('\\'))) {
            // A switch: \l names a bookmark; the others take one argument we do not need.
            const QChar sw = text.size() > 1 ? text.at(1) : QChar();
            local = local || sw == QLatin1Char('l');
            text = text.mid(2).trimmed();
            if (sw != QLatin1Char('l') && !text.isEmpty() && text.at(0) == QLatin1Char('"')) {
                const auto close = text.indexOf(QLatin1Char('"'), 1);
                // An argument whose quote is never closed swallows the rest of the instruction.
                text = close < 0 ? QString() : text.mid(close + 1).trimmed();
            }
            continue;
        }
        QString word;
        if (text.at(0) == QLatin1Char('"')) {
            const auto close = text.indexOf(QLatin1Char('"'), 1);
            word = close < 0 ? text.mid(1) : text.mid(1, close - 1);
            text = close < 0 ? QString() : text.mid(close + 1).trimmed();
        } else {
            auto space = text.indexOf(QLatin1Char(' '));
            word = space < 0 ? text : text.left(space);
            text = space < 0 ? QString() : text.mid(space + 1).trimmed();
        }
        // The first word that is not a switch is the target; later ones are read past.
        if (target.isEmpty())
            target = word;
    }
    if (target.isEmpty())
        return {};
    return local ? QLatin1Char('#') + target : target;
}

} // namespace

bool RtfDocumentTables::ApplyHeaderWord(RtfKeyword keyword, int value) {
    switch (keyword) {
    case RtfKeyword::Ansi:
        docCodePage = 1252;
        return true;
    case RtfKeyword::Mac:
    case RtfKeyword::Pc:
    case RtfKeyword::Pca:
        docCodePage = CodePage::kDefault;
        return true;
    case RtfKeyword::AnsiCpg:
        // Storing only known pages means the fallback to 1252 is settled here for all later
        // decoding.
        docCodePage = CodePage::IsKnown(value) ? value : CodePage::kDefault;
        return true;
    case RtfKeyword::Deff:
        defaultFont = value;
        return true;
    default:
        return false;
    }
}

void RtfDocumentTables::StartFontTable() {
    // -1 means no entry is open: name bytes are ignored until \f opens one.
    fontNum = -1;
}

void RtfDocumentTables::FontTableWord(RtfKeyword keyword, bool hasParam, int value) {
    if (keyword == RtfKeyword::F) {
        // An entry whose name was not closed by ';' is saved before the next one starts.
        CommitFont();
        fontNum = hasParam ? value : 0;
        fontCharset = -1;
        fontName.clear();
    } else if (keyword == RtfKeyword::FCharset) {
        fontCharset = value;
    }
}

void RtfDocumentTables::FontTableText(unsigned char byte) {
    // The test for ';' is made here and not in FontNameByte, so an escaped byte with that value
    // does not end the name.
    if (byte == ';')
        CommitFont();
    else
        FontNameByte(byte);
}

void RtfDocumentTables::FontNameByte(unsigned char byte) {
    if (fontNum >= 0 && fontName.size() < kMaxFontNameBytes)
        fontName += static_cast<char>(byte);
}

void RtfDocumentTables::CommitFont() {
    if (fontNum < 0)
        return;
    std::string raw = fontName;
    while (!raw.empty() && (raw.back() == ' ' || raw.back() == ';'))
        raw.pop_back();
    // When the table is full, a font number already in it can still be redefined.
    if (fonts.size() < kMaxFonts || fonts.count(fontNum) != 0) {
        FontDef def;
        def.codePage = fontCharset >= 0 ? CodePage::FromCharset(fontCharset) : 0;
        // The name is decoded as a whole because a double-byte character spans two bytes. The
        // stored page stays 0 when the character set names none, which lets CodePageOfFont answer
        // with the document's page.
        CodePage::Decode(def.codePage != 0 ? def.codePage : docCodePage, raw.data(), raw.size(), def.name);
        def.name = def.name.trimmed();
        fonts[fontNum] = def;
    }
    // Closing the entry makes a second call harmless, such as one at the end of the table after
    // the last ';'.
    fontNum = -1;
    fontName.clear();
}

void RtfDocumentTables::ColorTableWord(RtfKeyword keyword, int value) {
    if (keyword == RtfKeyword::Red || keyword == RtfKeyword::Green || keyword == RtfKeyword::Blue) {
        int& component = keyword == RtfKeyword::Red ? colorR : keyword == RtfKeyword::Green ? colorG : colorB;
        component = std::clamp(value, 0, 255);
        colorSet = true;
    }
}

// A ';' ends an entry, and one without components becomes an invalid colour that holds its place.
// The text ;\red255; gives an invalid entry 0 and red as entry 1.
void RtfDocumentTables::ColorTableText(unsigned char byte) {
    if (byte != ';')
        return;
    if (colors.size() < kMaxColors)
        colors.push_back(colorSet ? QColor(colorR, colorG, colorB) : QColor());
    colorR = colorG = colorB = 0;
    colorSet = false;
}

void RtfDocumentTables::ListTableWord(RtfKeyword keyword, int value) {
    listTablesChanged = true;
    switch (keyword) {
    case RtfKeyword::List:
        // Once a list is refused, listFull keeps its level and id words from altering the last
        // list that was accepted.
        if (lists.size() < kMaxLists)
            lists.push_back({});
        else
            listFull = true;
        return;
    case RtfKeyword::ListLevel:
        if (!lists.empty() && !listFull &&
            lists.back().levels.size() < static_cast<std::size_t>(rtf::kListLevels))
            lists.back().levels.push_back({});
        return;
    case RtfKeyword::ListId:
        if (!lists.empty() && !listFull)
            lists.back().id = value;
        return;
    case RtfKeyword::LevelNfc:
        if (!lists.empty() && !listFull && !lists.back().levels.empty())
            lists.back().levels.back().nfc = value;
        return;
    case RtfKeyword::LevelStartAt:
        if (!lists.empty() && !listFull && !lists.back().levels.empty())
            lists.back().levels.back().start = value;
        return;
    default:
        return;
    }
}

void RtfDocumentTables::ListOverrideWord(RtfKeyword keyword, int value) {
    listTablesChanged = true;
    if (keyword == RtfKeyword::ListOverride) {
        // Set anew for every override, so the words of a refused one do not change the last stored
        // pair. The two numbers may follow in either order, as the pair already exists.
        overridesFull = overrides.size() >= kMaxLists;
        if (!overridesFull)
            overrides.push_back({0, 0});
    } else if (keyword == RtfKeyword::ListId && !overrides.empty() && !overridesFull) {
        overrides.back().first = value;
    } else if (keyword == RtfKeyword::Ls && !overrides.empty() && !overridesFull) {
        overrides.back().second = value;
    }
}

int RtfDocumentTables::AddLink(const QString& fieldInstruction) {
    const QString target = HyperlinkTarget(fieldInstruction);
    // The link number is an index into links; -1 leaves the text without an anchor.
    if (target.isEmpty() || links.size() >= kMaxLinks)
        return -1;
    links.push_back(target);
    return static_cast<int>(links.size() - 1);
}

int RtfDocumentTables::CodePageOfFont(int font) const {
    // An undeclared font, or one whose character set names no page, is read in the document's
    // page.
    const auto it = fonts.find(font >= 0 ? font : defaultFont);
    if (it != fonts.end() && it->second.codePage != 0)
        return it->second.codePage;
    return docCodePage;
}

QTextCharFormat RtfDocumentTables::MakeFormat(const RtfCharState& chr) const {
    QTextCharFormat fmt;
    const auto font = fonts.find(chr.font >= 0 ? chr.font : defaultFont);
    if (font != fonts.end() && !font->second.name.isEmpty())
        fmt.setFontFamilies({font->second.name});
    fmt.setFontPointSize(chr.halfPoints / 2.0);
    fmt.setFontWeight(chr.bold ? QFont::Bold : QFont::Normal);
    fmt.setFontItalic(chr.italic);
    fmt.setFontUnderline(chr.underline);
    fmt.setFontStrikeOut(chr.strike);
    // Colour 0, numbers beyond the table and invalid entries leave the property unset, so the text
    // keeps the default colour.
    if (chr.fg > 0 && static_cast<std::size_t>(chr.fg) < colors.size() && colors[chr.fg].isValid())
        fmt.setForeground(colors[chr.fg]);
    if (chr.bg > 0 && static_cast<std::size_t>(chr.bg) < colors.size() && colors[chr.bg].isValid())
        fmt.setBackground(colors[chr.bg]);
    if (chr.vertical == 1)
        fmt.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
    else if (chr.vertical == 2)
        fmt.setVerticalAlignment(QTextCharFormat::AlignSubScript);
    if (chr.link >= 0) {
        fmt.setAnchor(true);
        // The index is not checked here, so a link number has to come from AddLink on this same
        // object.
        fmt.setAnchorHref(links[static_cast<std::size_t>(chr.link)]);
    }
    return fmt;
}

// The list table's definition that a \ls number names, or none.
const RtfDocumentTables::ListDef* RtfDocumentTables::ListOfOverride(int ls) {
    // The maps are rebuilt only after a list word came in, so looking up each paragraph's list
    // costs no scan. With list id 7 at index 0 and an override pairing 7 with \ls3, number 3 leads
    // to 7 and then to lists[0]. The returned pointer holds only until another list is added.
    if (listTablesChanged) {
        listTablesChanged = false;
        listById.clear();
        for (std::size_t i = 0; i < lists.size(); ++i) {
            // ResolveList subtracts 1 from the number of levels, which would wrap around for a
            // list without any. For duplicate ids or \ls numbers try_emplace keeps the first
            // entry.
            if (!lists[i].levels.empty())
                listById.try_emplace(lists[i].id, i);
        }
        listIdByLs.clear();
        for (const auto& [listId, number] : overrides)
            listIdByLs.try_emplace(number, listId);
    }
    const auto override = listIdByLs.find(ls);
    if (override == listIdByLs.end())
        return nullptr;
    const auto def = listById.find(override->second);
    return def == listById.end() ? nullptr : &lists[def->second];
}

void RtfDocumentTables::ResolveList(const RtfParaState& para, ListKind& kind, int& listNumber, int& level,
                                    int& start) {
    // The outputs are left alone where nothing applies, so the caller has to set them beforehand.
    // A definition that is found decides alone, even when its kind is kNoList.
    if (para.ls > 0) {
        listNumber = para.ls;
        if (const ListDef* def = ListOfOverride(para.ls)) {
            // A paragraph deeper than the list's definition takes the style and start of the last
            // level but keeps its own depth: level 3 in a one-level list uses entry 0 and stays at
            // level 3.
            const auto index =
                std::min<std::size_t>(static_cast<std::size_t>(para.ilvl), def->levels.size() - 1);
            kind = KindFromNfc(def->levels[index].nfc);
            level = para.ilvl;
            start = def->levels[index].start;
            return;
        }
        // A list we have no definition for still shows as a list: as the
        // paragraph's own numbering says, or with bullets.
        if (para.pnKind == kNoList) {
            kind = kBullet;
            level = para.ilvl;
            return;
        }
        // The paragraph's own numbering takes over below, so the number set above must not tie it
        // to a table list.
        listNumber = 0;
    }
    if (para.pnKind != kNoList) {
        kind = para.pnKind;
        level = para.pnLevel;
        start = para.pnStart;
    }
}

} // namespace zarpine
