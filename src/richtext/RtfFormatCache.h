#pragma once

#include "richtext/RtfGroup.h"

#include <QTextCharFormat>

#include <cstddef>
#include <tuple>
#include <unordered_map>
#include <vector>

namespace zarpine {

class RtfDocumentTables;

// The same few character formats recur run after run: each is made once and
// numbered, in the order the reader meets them.
class RtfFormatCache {
public:
    // The number of the state's format; a format not seen before is made from
    // the tables and appended to newFormats.
    int IndexOf(const RtfCharState& chr, const RtfDocumentTables& tables,
                std::vector<QTextCharFormat>& newFormats);

private:
    using FormatKey = std::tuple<int, int, bool, bool, bool, bool, int, int, int, int>;
    struct FormatKeyHash {
        std::size_t operator()(const FormatKey& k) const;
    };

    std::unordered_map<FormatKey, int, FormatKeyHash> formats;
    int formatCount = 0;
    FormatKey lastKey;
    int lastFormat = -1;
};

} // namespace zarpine
