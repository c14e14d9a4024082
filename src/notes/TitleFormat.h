#pragma once

#include <ctime>
#include <string>

namespace zarpine {

// The date formats of default note titles.
class TitleFormat {
public:
    static constexpr int kCount = 41;
    static constexpr std::size_t kMaxTitleChars = 127;

    // The strftime pattern of an index 0..40; empty outside.
    static const char* Pattern(int index);
    // The title of a new note: the text and the date pattern in the chosen
    // order, expanded for the local time t, cut to 127 characters.
    static std::string DefaultTitle(const std::string& text, int index, bool textFirst, std::time_t t);
    // strftime without its size trap: the whole expansion, however long.
    static std::string Format(const std::string& pattern, std::time_t t);
};

} // namespace zarpine
