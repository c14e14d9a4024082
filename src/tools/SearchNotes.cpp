#include "tools/SearchNotes.h"

#include "richtext/RtfReader.h"
#include "storage/CNotesDatabase.h"
#include "storage/RecordNames.h"

#include <QStringMatcher>
#include <QTextDocument>

#include <mutex>

namespace zarpine {

namespace {

bool Has(std::string_view options, std::string_view keyword) {
    return options.find(keyword) != std::string_view::npos;
}

// Letters (of any script) and digits make words; a combining mark belongs to
// the letter it follows.
bool IsWordChar(char32_t c) {
    if (QChar::isLetterOrNumber(c))
        return true;
    const QChar::Category category = QChar::category(c);
    return category == QChar::Mark_NonSpacing || category == QChar::Mark_SpacingCombining ||
           category == QChar::Mark_Enclosing;
}

// The code point that ends just before pos, and the one that starts at pos.
char32_t CodePointBefore(const QString& text, qsizetype pos) {
    const QChar low = text.at(pos - 1);
    if (low.isLowSurrogate() && pos >= 2 && text.at(pos - 2).isHighSurrogate())
        return QChar::surrogateToUcs4(text.at(pos - 2), low);
    return low.unicode();
}

char32_t CodePointAt(const QString& text, qsizetype pos) {
    const QChar high = text.at(pos);
    if (high.isHighSurrogate() && pos + 1 < text.size() && text.at(pos + 1).isLowSurrogate())
        return QChar::surrogateToUcs4(high, text.at(pos + 1));
    return high.unicode();
}

// Only a word character on both sides of an end joins the match to a word.
bool IsWholeWord(const QString& text, qsizetype start, qsizetype length) {
    const qsizetype end = start + length;
    if (start > 0 && IsWordChar(CodePointBefore(text, start)) && IsWordChar(CodePointAt(text, start)))
        return false;
    if (end < text.size() && IsWordChar(CodePointBefore(text, end)) && IsWordChar(CodePointAt(text, end)))
        return false;
    return true;
}

// A case-sensitive find in texts already folded where case does not count.
// The matcher's skip table makes a long text cheap to pass over.
qsizetype FindExact(const QString& text, const QStringMatcher& what, bool wholeWord, qsizetype from) {
    const qsizetype length = what.pattern().size();
    if (length == 0)
        return -1;
    for (qsizetype at = what.indexIn(text, from); at >= 0; at = what.indexIn(text, at + 1)) {
        if (!wholeWord || IsWholeWord(text, at, length))
            return at;
    }
    return -1;
}

} // namespace

SearchNotes::SearchNotes(CNotesDatabase& database) : db(database) {}

QString SearchNotes::BodyText(std::string_view body) {
    QTextDocument doc;
    doc.setUndoRedoEnabled(false);
    if (RtfReader::Read(body, doc, kTextLimit))
        return doc.toPlainText();
    return QString::fromUtf8(body.data(), static_cast<qsizetype>(body.size())).left(kTextLimit);
}

QString SearchNotes::TitleText(std::string_view title) {
    QString text = QString::fromUtf8(title.data(), static_cast<qsizetype>(title.size()));
    for (QChar& c : text) {
        if (c == u'\r' || c == u'\n' || c == u'\t')
            c = u' ';
    }
    for (int pass = 0; pass < 2; ++pass)
        text.replace(QStringLiteral("  "), QStringLiteral(" "));
    return text.trimmed();
}

qsizetype SearchNotes::Find(const QString& text, const QString& what, bool caseSensitive, bool wholeWord,
                            qsizetype from) {
    if (caseSensitive)
        return FindExact(text, QStringMatcher(what), wholeWord, from);
    return FindExact(text.toCaseFolded(), QStringMatcher(what.toCaseFolded()), wholeWord, from);
}

bool SearchNotes::Matches(const QString& text, const QString& folded, const Pattern& pattern,
                          qsizetype after) const {
    const QString& where = pattern.caseSensitive ? text : folded;
    return FindExact(where, pattern.text, pattern.wholeWord, after + 1) > after;
}

const SearchNotes::Shown& SearchNotes::BodyOf(int nid) {
    const std::uint64_t stamp = db.NoteBodyStamp(nid);
    Shown& entry = shown[nid];
    if (entry.stamp != stamp) {
        // One blank ahead of the text, so that a word at the very start is
        // whole too and every real match lies after position 0.
        entry.text = QLatin1Char(' ') + BodyText(db.GetNoteBody(nid));
        entry.folded = entry.text.toCaseFolded();
        entry.stamp = stamp;
    }
    return entry;
}

void SearchNotes::DropGoneNotes(const std::vector<int>& notes) {
    // Notes in the recycle bin are never searched: their text goes too.
    if (shown.size() <= notes.size())
        return;
    std::unordered_map<int, Shown> kept;
    for (const int nid : notes) {
        const auto found = shown.find(nid);
        if (found != shown.end())
            kept.emplace(nid, std::move(found->second));
    }
    shown = std::move(kept);
}

std::vector<int> SearchNotes::Run(int ownerUid, std::string_view options, const QString& text) {
    std::vector<int> found;
    const bool inNotes = Has(options, kInNotes);
    const bool inTitles = Has(options, kInTitles);
    if (text.isEmpty() || (!inNotes && !inTitles))
        return found;
    Pattern pattern;
    pattern.caseSensitive = Has(options, kCaseSensitive);
    pattern.wholeWord = Has(options, kWholeWord);
    pattern.text.setPattern(pattern.caseSensitive ? text : text.toCaseFolded());
    const bool allNotes = Has(options, kAllNotes);

    std::lock_guard lock(db.DataLock());
    const std::vector<int> notes = db.ListNotes();
    for (const int nid : notes) {
        if (ownerUid != -1 && db.GetNoteAttributeInt(nid, attr::note::kUid) != ownerUid)
            continue;
        if (!allNotes && (db.GetNoteAttributeInt(nid, attr::note::kIsBody) != 1 ||
                          db.GetNoteAttributeInt(nid, attr::note::kIsEdit) != 1))
            continue;
        bool match = false;
        if (inNotes) {
            const Shown& body = BodyOf(nid);
            match = Matches(body.text, body.folded, pattern, 0);
        }
        if (!match && inTitles) {
            const QString title = TitleText(db.GetNoteAttribute(nid, attr::note::kTitle));
            match = Matches(title, pattern.caseSensitive ? title : title.toCaseFolded(), pattern, -1);
        }
        if (match)
            found.push_back(nid);
    }
    DropGoneNotes(notes);
    return found;
}

} // namespace zarpine
