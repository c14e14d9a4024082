#pragma once

#include <QString>
#include <QStringMatcher>

#include <cstdint>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace zarpine {

class CNotesDatabase;

// Finds the notes whose body or title holds a text, matching what the user
// sees: a rich-text body as the reader renders it, not its stored markup.
//
// Rendering a body is the slow part, so each note's text is kept until the
// database reports a new stamp for its body. One object serves one database
// and is used on one thread (the tray window's).
class SearchNotes {
public:
    // Keywords of the options text; each counts wherever it occurs in it.
    static constexpr std::string_view kInTitles = "search_in_titles";
    static constexpr std::string_view kInNotes = "search_in_notes";
    static constexpr std::string_view kInAttaches = "search_in_attaches";
    static constexpr std::string_view kCaseSensitive = "case_sensitive";
    static constexpr std::string_view kWholeWord = "whole_word";
    static constexpr std::string_view kAllNotes = "all_notes";

    // The edit control's text limit, which a body is cut to as it is shown.
    static constexpr int kTextLimit = 1048576;

    explicit SearchNotes(CNotesDatabase& db);

    // The notes of an owner (-1: of every owner) that match, in database
    // order; nothing for an empty text. Holds the data lock throughout.
    std::vector<int> Run(int ownerUid, std::string_view options, const QString& text);

    // The text a stored body shows: rich text read, anything else as plain text.
    static QString BodyText(std::string_view body);
    // A title as searched: line breaks and tabs as blanks, blanks halved
    // twice over, trimmed.
    static QString TitleText(std::string_view title);
    // The first match of what in text at or after from, as the edit control
    // finds it; -1 when none. A whole word has no letter or digit joined to
    // its ends.
    static qsizetype Find(const QString& text, const QString& what, bool caseSensitive, bool wholeWord,
                          qsizetype from = 0);

private:
    struct Shown {
        std::uint64_t stamp = 0;
        QString text;   // the body's text after one blank
        QString folded; // the same, case-folded
    };
    struct Pattern {
        QStringMatcher text; // folded unless case counts
        bool caseSensitive = false;
        bool wholeWord = false;
    };

    const Shown& BodyOf(int nid);
    bool Matches(const QString& text, const QString& folded, const Pattern& pattern, qsizetype after) const;
    // Forgets the notes not among these (the ones not in the recycle bin).
    void DropGoneNotes(const std::vector<int>& notes);

    CNotesDatabase& db;
    std::unordered_map<int, Shown> shown;
};

} // namespace zarpine
