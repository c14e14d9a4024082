/*
 * Builds default note titles from a text and one of a fixed table of strftime patterns.
 * DefaultTitle joins the two into a single pattern before calling Format, so strftime codes inside
 * the text are expanded as well, and cuts the title only after the expansion.
 */
#include "notes/TitleFormat.h"

#include <QString>

#include <vector>

namespace zarpine {

namespace {

// An index picks its pattern by position, so a pattern inserted midway would shift all later ones.
// kCount must match the list: a missing entry would be a null pointer, from which DefaultTitle
// would build a string. Entry 0 gives a title without a date.
const char* const kPatterns[TitleFormat::kCount] = {
    "",
    "%b %d, %Y - %I:%M:%S %p",
    "%B %d, %Y - %I:%M:%S %p",
    "%m-%d-%Y - %I:%M:%S %p",
    "%A, %B %d, %Y - %I:%M:%S %p",
    "%b %d, %Y - %I:%M %p",
    "%B %d, %Y - %I:%M %p",
    "%m-%d-%Y - %I:%M %p",
    "%A, %B %d, %Y - %I:%M %p",
    "%d-%m-%Y, - %I:%M:%S %p",
    "%d %b %Y, - %I:%M:%S %p",
    "%d %B %Y - %I:%M:%S %p",
    "%d-%m-%Y, - %I:%M %p",
    "%d %b %Y, - %I:%M %p",
    "%d %B %Y - %I:%M %p",
    "%Y-%m-%d - %I:%M:%S %p",
    "%Y %b %d - %I:%M:%S %p",
    "%Y %B %d - %I:%M:%S %p",
    "%Y-%m-%d - %I:%M %p",
    "%Y %b %d - %I:%M %p",
    "%Y %B %d - %I:%M %p",
    "%b %d, %Y - %H:%M:%S",
    "%B %d, %Y - %H:%M:%S",
    "%m-%d-%Y - %H:%M:%S",
    "%A, %B %d, %Y - %H:%M:%S",
    "%b %d, %Y - %H:%M",
    "%B %d, %Y - %H:%M",
    "%m-%d-%Y - %H:%M",
    "%A, %B %d, %Y - %H:%M",
    "%d-%m-%Y, - %H:%M:%S",
    "%d %b %Y, - %H:%M:%S",
    "%d %B %Y - %H:%M:%S",
    "%d-%m-%Y, - %H:%M",
    "%d %b %Y, - %H:%M",
    "%d %B %Y - %H:%M",
    "%Y-%m-%d - %H:%M:%S",
    "%Y %b %d - %H:%M:%S",
    "%Y %B %d - %H:%M:%S",
    "%Y-%m-%d - %H:%M",
    "%Y %b %d - %H:%M",
    "%Y %B %d - %H:%M",
};

} // namespace

const char* TitleFormat::Pattern(int index) {
    return index >= 0 && index < kCount ? kPatterns[index] : "";
}

std::string TitleFormat::Format(const std::string& pattern, std::time_t t) {
    if (pattern.empty())
        return {};
    // localtime_r fills this local struct instead of one shared by the whole process.
    std::tm local{};
    localtime_r(&t, &local);
    // strftime returns 0 both for an empty result and for a buffer too small;
    // a marker character tells the two apart.
    const std::string marked = pattern + "\x01";
    // Tries 256, 1024 and so on up to 1048576 bytes; an expansion too long even for the last gives
    // an empty string.
    for (std::size_t size = 256; size <= 1u << 20; size *= 4) {
        std::vector<char> buffer(size);
        // The pattern is the user's by design; strftime only reads the time from it.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
        const std::size_t n = std::strftime(buffer.data(), size, marked.c_str(), &local);
#pragma GCC diagnostic pop
        // n counts the marker but not the closing zero: "%H:%M" at 09:05 gives n = 6, and the
        // first 5 characters are returned.
        if (n > 0)
            return std::string(buffer.data(), n - 1);
    }
    return {};
}

std::string TitleFormat::DefaultTitle(const std::string& text, int index, bool textFirst, std::time_t t) {
    const std::string date = Pattern(index);
    const std::string pattern = textFirst ? text + " " + date : date + " " + text;
    // Cut at 127 characters, never inside a character.
    const QString title = QString::fromStdString(Format(pattern, t));
    return title.left(static_cast<qsizetype>(kMaxTitleChars)).toStdString();
}

} // namespace zarpine
